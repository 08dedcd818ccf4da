// Drives the MCP endpoint with the official TypeScript SDK client: connects with the key,
// lists the tools (the SDK parses every descriptor), calls tools (the SDK validates their
// structured content against the published output schema), gets a tool failure as a
// result, and ends the session with DELETE. Usage: node client.mjs PORT KEY TOOLS, TOOLS
// the number of tools the server publishes. Exit 0 when every step holds.
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StreamableHTTPClientTransport } from "@modelcontextprotocol/sdk/client/streamableHttp.js";

const [port, key, published] = process.argv.slice(2);
const url = new URL(`http://127.0.0.1:${port}/mcp`);
const transport = new StreamableHTTPClientTransport(url, {
  requestInit: { headers: { Authorization: `Bearer ${key}` } },
});
const client = new Client({ name: "velmorax-sdk-check", version: "1.0.0" });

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
}, 30000);

await client.connect(transport);
check(transport.sessionId && /^[0-9a-f]{32}$/.test(transport.sessionId), "session id of 32 hexadecimal digits");
check(client.getServerVersion()?.name === "velmorax-project", "server name");

const { tools } = await client.listTools();
const names = tools.map((tool) => tool.name);
check(names.includes("sdk_echo") && names.includes("sdk_write"), "tools listed");
check(tools.length === Number(published), `every published tool listed (${tools.length} of ${published})`);
check(names.every((name, index) => index === 0 || names[index - 1] < name), "tools in ascending name order");
const catalogue = tools.filter((tool) => tool.name.startsWith("velmorax_"));
check(catalogue.length > 0 && catalogue.every((tool) => tool.title && tool.annotations?.title === tool.title
  && tool.inputSchema.type === "object" && tool.outputSchema?.type === "object"), "catalogue descriptors complete");

// Catalogue tools answer example results that the SDK checks against their output schemas.
for (const [name, args] of [["velmorax_history_undo", {}], ["velmorax_project_tree_get", { depth: 2 }],
  ["velmorax_task_split_options_get", { uuid: "u1" }]]) {
  if (!names.includes(name)) continue;
  const answer = await client.callTool({ name, arguments: args });
  check(!answer.isError && typeof answer.structuredContent === "object", `${name} answered and validated`);
}
check(tools.every((tool) => !tool.inputSchema.oneOf && !tool.inputSchema.anyOf), "no top-level oneOf/anyOf published");

const echo = await client.callTool({ name: "sdk_echo", arguments: { text: "hello" } });
check(!echo.isError && echo.structuredContent?.echo === "hello", "call validated against the output schema");

const failed = await client.callTool({ name: "sdk_echo", arguments: {} });
check(failed.isError && failed._meta?.errorCode === "rejected", "tool failure reported as a result");

let refused = false;
try {
  await client.callTool({ name: "sdk_echo", arguments: { text: 5 } });
} catch (error) {
  refused = error.code === -32602;
}
check(refused, "invalid arguments refused with -32602");

await transport.terminateSession();
check(transport.sessionId === undefined, "session ended with DELETE");
await client.close();
clearTimeout(timer);
console.log("MCP SDK check passed");
