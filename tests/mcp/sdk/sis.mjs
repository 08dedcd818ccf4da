// Drives the server tools (projects, pools, documents, portfolios, folders) with the official
// TypeScript SDK client against the MCP test host logged in to the stand-in integration
// server: each tool of the family is called once in a working order and the SDK validates
// its structured content against the published output schema. Usage: node sis.mjs PORT KEY
// DIR, DIR a scratch folder for the document files. Exit 0 when every step holds.
import { writeFileSync, existsSync } from "node:fs";
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StreamableHTTPClientTransport } from "@modelcontextprotocol/sdk/client/streamableHttp.js";

const [port, key, dir] = process.argv.slice(2);
const transport = new StreamableHTTPClientTransport(new URL(`http://127.0.0.1:${port}/mcp`), {
  requestInit: { headers: { Authorization: `Bearer ${key}` } },
});
const client = new Client({ name: "velmorax-sdk-sis-check", version: "1.0.0" });

function check(condition, what) {
  if (!condition) {
    console.error(`FAILED: ${what}`);
    process.exit(1);
  }
  console.log(`ok: ${what}`);
}

const timer = setTimeout(() => {
  console.error("FAILED: timed out");
  process.exit(1);
}, 120000);

await client.connect(transport);
const called = new Set();
const ok = async (name, args) => {
  const answer = await client.callTool({ name, arguments: args });
  const text = answer.content?.[0]?.text ?? "";
  check(!answer.isError && typeof answer.structuredContent === "object", `${name} validated ${answer.isError ? text : ""}`);
  called.add(name);
  return answer.structuredContent;
};
const refused = async (name, args, code) => {
  const answer = await client.callTool({ name, arguments: args });
  check(answer.isError && answer._meta?.errorCode === code, `${name} refused with ${code}`);
};

const { tools } = await client.listTools();
const family = tools.map((tool) => tool.name).filter((name) => /^velmorax_[a-z_]+_sis(_[a-z_]+)?$/.test(name));
check(family.length === 23, `the server family is published (${family.length} tools)`);

const pools = await ok("velmorax_resource_pool_sis_list", {});
const client_ = pools.clients.find((entry) => entry.name === "MCPTestCase");
check(client_ && pools.server && pools.userName === "tester", "client list with the session block");

const folders = await ok("velmorax_folder_sis_list", {});
const root = folders.folders.find((folder) => folder.depth === 0);
const made = await ok("velmorax_folder_sis_create", { name: "Sdk", parentFolderId: root.folderId });
check(made.path === `${root.name} / Sdk` && made.parentFolderId === root.folderId, "folder created below the root");
await ok("velmorax_folder_sis_update", { folderId: made.folderId, name: "Sdk2" });
const sub = await ok("velmorax_folder_sis_create", { name: "Sub", parentFolderId: root.folderId });
const moved = await ok("velmorax_folder_sis_move", { folderId: sub.folderId, targetFolderId: made.folderId });
check(moved.depth === 2, "folder moved under its new parent");
await refused("velmorax_folder_sis_move", { folderId: made.folderId, targetFolderId: sub.folderId }, "sis_folder_cycle");

const projects = await ok("velmorax_project_sis_list", {});
const seeded = projects.projects[0];
const opened = await ok("velmorax_project_sis_open", { projectId: seeded.projectId, discardChanges: true });
check(opened.projectId === seeded.projectId && opened.lock === "optimistic", "server project opened");
await ok("velmorax_project_sis_save", { notes: "sdk" });
const copy = await ok("velmorax_project_sis_save_as", { folderId: made.folderId });
check(copy.projectId !== seeded.projectId && copy.folderId === made.folderId, "stored as a new project");

const documents = await ok("velmorax_document_sis_list", {});
const file = `${dir}/sdk-document.txt`;
writeFileSync(file, "document of the SDK check");
// The server keeps documents on tasks only.
const tree = await ok("velmorax_project_tree_get", {});
const task = tree.elements.find((element) => element.type === "task");
check(task !== undefined, "the stored copy holds a task");
const created = await ok("velmorax_document_sis_create", { path: file, folderId: documents.folders[0].folderId,
  uuid: task.uuid, description: "sdk" });
await ok("velmorax_document_sis_update", { documentId: created.documentId, description: "sdk 2" });
const got = await ok("velmorax_document_sis_get", { documentId: created.documentId, path: `${dir}/sdk-copy.txt`,
  overwrite: true });
check(got.bytesWritten === 25 && existsSync(`${dir}/sdk-copy.txt`), "document downloaded");
await ok("velmorax_document_sis_delete", { documentId: created.documentId });

const portfolio = await ok("velmorax_portfolio_sis_create", { name: "Sdk portfolio",
  projectIds: [seeded.projectId, copy.projectId] });
await ok("velmorax_portfolio_sis_list", {});
await ok("velmorax_portfolio_sis_update", { portfolioId: portfolio.portfolioId, name: "Sdk portfolio 2" });
const loaded = await ok("velmorax_portfolio_sis_open", { portfolioId: portfolio.portfolioId, discardChanges: true });
check(loaded.portfolio === true && loaded.projects.length === 2, "portfolio opened with both projects");
await ok("velmorax_portfolio_sis_save", {});
await refused("velmorax_portfolio_sis_delete", { portfolioId: portfolio.portfolioId }, "portfolio_is_open");

await ok("velmorax_project_sis_open", { projectId: seeded.projectId, discardChanges: true });
await ok("velmorax_portfolio_sis_delete", { portfolioId: portfolio.portfolioId });
await ok("velmorax_project_sis_delete", { projectId: copy.projectId });
await ok("velmorax_folder_sis_delete", { folderId: sub.folderId });
await ok("velmorax_folder_sis_delete", { folderId: made.folderId });

// The pool switch last (the client's server pool replaces the file pool), on a new project.
await refused("velmorax_resource_pool_sis_select", { clientId: client_.clientId }, "rejected");
await client.callTool({ name: "velmorax_project_create", arguments: { discardChanges: true } });
const selected = await ok("velmorax_resource_pool_sis_select", { clientId: client_.clientId });
check(selected.versionId >= 1, "server pool selected");
check((await ok("velmorax_resource_pool_sis_list", {})).selectedClientId === client_.clientId, "pool's client listed");

const missing = family.filter((name) => !called.has(name));
check(missing.length === 0, `every tool of the family called and validated ${missing.join(" ")}`);
clearTimeout(timer);
await transport.terminateSession();
await client.close();
