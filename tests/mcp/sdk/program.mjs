// Drives the MCP endpoint of the running program with the official TypeScript SDK client:
// a wrong key is refused with 401; with the key the client connects, lists the published
// tools, calls velmorax_project_tree_get on the project the program opened (the SDK checks
// the answer against the tool's output schema, and so does Ajv here, on its own) and
// opens the pool's unit of work, whose lock file must then exist. Ends the session with
// DELETE. With RECORDS it first calls every view tool (view state, time scale, outline,
// rows, columns, window layout, properties panel, favourites), validates each answer with
// Ajv beside the SDK's own check, and writes the calls with their answers and output schemas
// to RECORDS for a second validator; the views work on RESOURCEPROJECT, a project with
// employee assignments opened for them. Usage: node program.mjs PORT KEY LOCKFILE
// [PROJECTNAME [RECORDS RESOURCEPROJECT]]. With RESOURCEPROJECT it also opens broken project
// files made beside it (refused, the project kept, a second client answered meanwhile). Exit 0
// when every step holds.
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StreamableHTTPClientTransport } from "@modelcontextprotocol/sdk/client/streamableHttp.js";
import Ajv from "ajv";
import { existsSync, readFileSync, truncateSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";

const [port, key, lockFile, projectName, recordsFile, resourceProject] = process.argv.slice(2);
const url = new URL(`http://127.0.0.1:${port}/mcp`);

function check(condition, what) {
  if (!condition) {
    console.error(`FAILED: ${what}`);
    process.exit(1);
  }
  console.log(`ok: ${what}`);
}

// A bound for a hung program only, far above any answer on a loaded machine.
const timer = setTimeout(() => {
  console.error("FAILED: no answer within 300 s");
  process.exit(1);
}, 300000);

const initialize = (bearer) => fetch(url, {
  method: "POST",
  headers: {
    "Content-Type": "application/json",
    Accept: "application/json, text/event-stream",
    Authorization: `Bearer ${bearer}`,
  },
  body: JSON.stringify({ jsonrpc: "2.0", id: 1, method: "initialize",
    params: { protocolVersion: "2025-06-18", capabilities: {}, clientInfo: { name: "wrong-key", version: "1" } } }),
});
check((await initialize(`${key}x`)).status === 401, "a wrong key gets 401");
check((await initialize(key.toUpperCase() === key ? key.toLowerCase() : key.toUpperCase())).status === 401,
  "the key in another case gets 401");

const transport = new StreamableHTTPClientTransport(url, {
  requestInit: { headers: { Authorization: `Bearer ${key}` } },
});
const client = new Client({ name: "velmorax-program-check", version: "1.0.0" });
await client.connect(transport);
check(client.getServerVersion()?.name === "velmorax-project", "connected to the program");

const { tools } = await client.listTools();
const byName = new Map(tools.map((tool) => [tool.name, tool]));
check(["velmorax_project_tree_get", "velmorax_resource_pool_edit_open", "velmorax_task_create"]
  .every((name) => byName.has(name)), `the project, task and pool tools are published (${tools.length} tools)`);
check(tools.every((tool) => tool.name.startsWith("velmorax_") && tool.outputSchema?.type === "object"),
  "every published tool is a catalogue tool with an output schema");
const treeTool = byName.get("velmorax_project_tree_get");
check(treeTool !== undefined, "velmorax_project_tree_get is listed");

const tree = await client.callTool({ name: "velmorax_project_tree_get", arguments: {} });
check(!tree.isError && typeof tree.structuredContent === "object", "the tree answered and the SDK validated it");
const validate = new Ajv({ strict: false, allErrors: true }).compile(treeTool.outputSchema);
check(validate(tree.structuredContent), `the tree matches the output schema ${JSON.stringify(validate.errors ?? [])}`);
const text = JSON.stringify(tree.structuredContent);
check(JSON.stringify(JSON.parse(tree.content[0].text)) === text, "the text content carries the same tree");
if (projectName)
  check(text.includes(JSON.stringify(projectName)), `the tree is the opened project "${projectName}"`);
const countElements = (node) => (node && typeof node === "object")
  ? (Array.isArray(node) ? node.reduce((sum, item) => sum + countElements(item), 0)
    : (typeof node.uuid === "string" ? 1 : 0) + Object.values(node).reduce((sum, item) => sum + countElements(item), 0))
  : 0;
check(countElements(tree.structuredContent) >= 2, "the tree holds the project's elements");

const unit = await client.callTool({ name: "velmorax_resource_pool_edit_open", arguments: {} });
check(!unit.isError, `the pool's unit of work opened ${unit.isError ? unit.content?.[0]?.text : ""}`);
check(existsSync(lockFile), "the pool's lock file is held");

// Files that are no project this program can read, each opened through the tool: the call is
// answered with its error (no box waits for a user), the open project stays as it was, and a
// second client is answered meanwhile. Made beside RESOURCEPROJECT from small.kpj, whose
// schema number stands after the signature at byte 28.
if (resourceProject) {
  const folder = dirname(resourceProject);
  const small = readFileSync(join(folder, "small.kpj"));
  const withSchema = (schema) => {
    const bytes = Buffer.from(small);
    bytes.writeUInt32LE(schema, 28);
    return bytes;
  };
  const notProject = "The file is not a Velmorax project or resource pool file.";
  const broken = [
    { name: "no bytes", bytes: Buffer.alloc(0), text: "could not be opened" },
    { name: "16 zero bytes", bytes: Buffer.alloc(16), text: notProject },
    { name: "sparse", sparse: 1 << 20, text: notProject },
    { name: "schema too new", bytes: withSchema(200), text: "written by a newer version" },
    { name: "schema too old", bytes: withSchema(3), text: "a version of the program too old" },
    { name: "cut in half", bytes: small.subarray(0, small.length >> 1), text: "could not be opened" },
    { name: "text", bytes: Buffer.from("A text file, no project.\n".repeat(20)), text: notProject },
  ];
  const treeText = async () => JSON.stringify((await client.callTool({ name: "velmorax_project_tree_get", arguments: {} }))
    .structuredContent);
  const treeBefore = await treeText();
  for (const [index, file] of broken.entries()) {
    const path = join(folder, `broken-${index}.kpj`);
    writeFileSync(path, file.bytes ?? Buffer.alloc(0));
    if (file.sparse)
      truncateSync(path, file.sparse);
    const answer = await client.callTool({ name: "velmorax_project_file_open", arguments: { path, discardChanges: true } });
    const message = answer.content?.[0]?.text ?? "";
    check(answer.isError && message.includes(file.text), `${file.name}: refused with "${file.text}" (${message})`);
    const second = new Client({ name: "velmorax-second-client", version: "1.0.0" });
    const secondTransport = new StreamableHTTPClientTransport(url, {
      requestInit: { headers: { Authorization: `Bearer ${key}` } },
    });
    await second.connect(secondTransport);
    check((await second.listTools()).tools.length === tools.length, `${file.name}: a second client is answered`);
    await secondTransport.terminateSession();
    await second.close();
    check(await treeText() === treeBefore, `${file.name}: the open project is unchanged`);
  }
}

if (recordsFile) {
  const ajv = new Ajv({ strict: false, allErrors: true });
  const records = [];
  const call = async (name, args = {}) => {
    const answer = await client.callTool({ name, arguments: args });
    check(!answer.isError, `${name} ${JSON.stringify(args)} answered ${answer.isError ? answer.content?.[0]?.text : ""}`);
    const schema = byName.get(name).outputSchema;
    const validateAnswer = ajv.compile(schema);
    check(validateAnswer(answer.structuredContent),
      `${name} matches its output schema ${JSON.stringify(validateAnswer.errors ?? [])}`);
    records.push({ name, arguments: args, result: answer.structuredContent, schema });
    return answer.structuredContent;
  };
  await call("velmorax_project_file_open", { path: resourceProject, discardChanges: true });
  const before = await call("velmorax_view_state_get");
  const options = await call("velmorax_analysis_option_list", { view: "employee" });
  const grouping = options.views[0].groupings.find((levels) => levels.join() === "role,employee") ??
    options.views[0].groupings.find((levels) => levels.length === 2);
  check(grouping !== undefined, "the employee view offers a grouping of two levels");
  await call("velmorax_view_state_apply", { view: { name: "employee", grouping, taskChart: true } });
  await call("velmorax_timescale_apply", { unit: "day", subdivision: 2 });
  await call("velmorax_outline_get");
  const outline = await call("velmorax_outline_apply", { outline: "expanded" });
  const row = outline.openRows[0];
  check(row !== undefined, `the employee view has an open group row ${JSON.stringify(outline)}`);
  await call("velmorax_row_selection_apply", { row });
  await call("velmorax_row_selection_get");
  await call("velmorax_outline_row_apply", { row, action: "collapse" });
  const columns = await call("velmorax_view_columns_get");
  await call("velmorax_view_columns_apply", { order: columns.order });
  await call("velmorax_window_layout_get");
  await call("velmorax_window_layout_apply", { statusBar: true, infoPanel: true });
  await call("velmorax_property_panel_open", {});
  await call("velmorax_property_panel_get");
  await call("velmorax_property_panel_close");
  await call("velmorax_view_favorite_create", { name: "SDK check" });
  await call("velmorax_view_state_apply", { view: { name: "gantt" } });
  const selected = await call("velmorax_view_favorite_select", { name: "SDK check" });
  check(selected.current === "SDK check", "the favourite is shown");
  await call("velmorax_view_favorite_list");
  await call("velmorax_view_state_apply", { view: { name: before.view.name } });
  await call("velmorax_view_favorite_delete", { name: "SDK check" });
  const back = await call("velmorax_view_state_apply", before);
  check(JSON.stringify(back.view) === JSON.stringify(before.view), "the view state read first is back");
  writeFileSync(recordsFile, JSON.stringify(records));
  // Back to the project the program opened, the changed one discarded, so that the end
  // asks nothing.
  await call("velmorax_project_file_open",
    { path: join(dirname(resourceProject), "small.kpj"), discardChanges: true });
}

await transport.terminateSession();
check(transport.sessionId === undefined, "session ended with DELETE");
await client.close();
clearTimeout(timer);
console.log("MCP program check passed");
