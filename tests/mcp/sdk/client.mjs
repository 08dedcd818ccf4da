// Drives the MCP endpoint with the official TypeScript SDK client: connects with the key,
// lists the tools (the SDK parses every descriptor), calls tools (the SDK validates their
// structured content against the published output schema), gets a tool failure as a
// result, and ends the session with DELETE. Usage: node client.mjs PORT KEY TOOLS, TOOLS
// the number of tools the server publishes; with POOLDIR and HOLIDAYS as well, the pool and
// calendar tools (served by their real handlers on POOLDIR/pool.xml) are called one by one
// and their results validated, and then the file, history, baseline, report and dialog-mode
// tools on the document, with their files in POOLDIR (fixture.kpp there names fixture.kpj and
// a missing file). Exit 0 when every step holds.
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StreamableHTTPClientTransport } from "@modelcontextprotocol/sdk/client/streamableHttp.js";

const [port, key, published, poolDir, holidays] = process.argv.slice(2);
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
for (const [name, args] of [["velmorax_project_tree_get", { depth: 2 }]]) {
  if (!names.includes(name)) continue;
  const answer = await client.callTool({ name, arguments: args });
  check(!answer.isError && typeof answer.structuredContent === "object", `${name} answered and validated`);
}

check(tools.every((tool) => !tool.inputSchema.oneOf && !tool.inputSchema.anyOf), "no top-level oneOf/anyOf published");

// The pool family with its real handlers: a unit of work from open to close, each tool once.
if (poolDir) {
  const pool = async (name, args) => {
    const answer = await client.callTool({ name, arguments: args });
    const text = answer.content?.[0]?.text ?? "";
    check(!answer.isError && typeof answer.structuredContent === "object", `${name} validated ${answer.isError ? text : ""}`);
    return answer.structuredContent;
  };
  await pool("velmorax_resource_pool_get", {});
  // The switch needs the new, unchanged project, so it comes before the unit of work.
  await pool("velmorax_resource_pool_file_select", { path: `${poolDir}/other.xml` });
  await pool("velmorax_resource_pool_edit_open", {});
  await pool("velmorax_resource_pool_catalog_list", {});
  await pool("velmorax_resource_pool_resource_get", { type: "employee", id: 1101 });
  const role = await pool("velmorax_resource_pool_resource_create", { type: "role", fields: { group: "Sdk", code: "SDK" } });
  await pool("velmorax_resource_pool_resource_update", { type: "role", code: "SDK", fields: { cost: 12.5 } });
  await pool("velmorax_resource_absence_sync", { timeWindow: { from: "01.01.2026", to: "31.12.2026" },
    entries: [{ id: 1101, periods: [{ from: "09.02.2026", to: "13.02.2026", type: "U" }] }] });
  await pool("velmorax_resource_absence_list", { id: 1101, includeTeams: true });
  const calendar = await pool("velmorax_calendar_create", { name: "Sdk", code: "SDKC", color: "#20A0FF", week: { sat: "08:00-12:00" } });
  await pool("velmorax_calendar_update", { id: calendar.id, notes: "n", range: { year: 2027 }, exceptionDays: [{ date: "14.08.2027" }] });
  await pool("velmorax_calendar_list", { id: calendar.id });
  await pool("velmorax_calendar_source_get", { source: holidays });
  await pool("velmorax_calendar_source_import", { source: holidays, sourceCalendar: "TC Land A", years: [2026],
    targetCalendar: { id: calendar.id } });
  await pool("velmorax_calendar_delete", { id: calendar.id });
  await pool("velmorax_resource_pool_resource_delete", { type: "role", id: role.id });
  await pool("velmorax_resource_pool_edit_save", {});
  await pool("velmorax_resource_pool_edit_close", {});
  const refused = await client.callTool({ name: "velmorax_calendar_create", arguments: {} });
  check(refused.isError && refused._meta?.errorCode === "rejected", "writing pool tool refused without a unit of work");
}

// The file, history, baseline, report and dialog-mode tools run their real handlers on the
// document, written to and read from POOLDIR.
if (poolDir) {
  const refused = async (name, args, what) => {
    const answer = await client.callTool({ name, arguments: args });
    check(answer.isError && answer._meta?.errorCode === "rejected", `${name} ${what}`);
  };
  const ok = async (name, args) => {
    const answer = await client.callTool({ name, arguments: args });
    if (answer.isError)
      console.error(answer.content?.[0]?.text);
    check(!answer.isError && typeof answer.structuredContent === "object", `${name} answered and validated`);
    return answer.structuredContent;
  };
  const dialogs = await ok("velmorax_session_dialogs_set", { visible: true, autoCloseSeconds: 3 });
  check(dialogs.visible === true && dialogs.scope === "next", "dialog mode on for this session");
  check((await ok("velmorax_session_dialogs_set", { visible: false })).visible === false, "dialog mode off");
  await ok("velmorax_project_file_save_as", { path: `${poolDir}/fixture.kpj`, overwrite: true });
  const opened = await ok("velmorax_project_file_open", { path: `${poolDir}/fixture.kpj`, discardChanges: true });
  check(opened.portfolio === false && opened.path.endsWith("fixture.kpj"), "project opened");
  await refused("velmorax_history_undo", {}, "refused on a fresh document");
  await refused("velmorax_history_redo", {}, "refused without a step to redo");
  await refused("velmorax_project_file_open", { path: "fixture.kpj" }, "refuses a relative path");
  await ok("velmorax_project_file_save_as", { path: `${poolDir}/copy.kpj`, overwrite: true });
  await refused("velmorax_project_file_save_as", { path: `${poolDir}/copy.kpj` }, "refuses to overwrite");
  await ok("velmorax_project_file_save", {});
  await ok("velmorax_project_file_export_xml", { path: `${poolDir}/copy.xml`, overwrite: true });
  const conflicts = await ok("velmorax_project_conflict_list", {});
  check(conflicts.yaml.startsWith("report:\n"), "conflict report as YAML");
  for (const name of ["velmorax_analysis_report_get", "velmorax_variance_report_get"]) {
    const answer = await client.callTool({ name, arguments: {} });
    check(answer.isError ? answer._meta?.errorCode === "rejected" : answer.structuredContent.yaml.startsWith("report:"),
      `${name} answered or refused for the visible view`);
  }
  check((await ok("velmorax_baseline_list", {})).plans.length === 0, "no baselines yet");
  const created = await ok("velmorax_baseline_create", { name: "SDK" });
  check(created.number === 1 && created.selection.number === 1, "baseline created and selected");
  check((await ok("velmorax_baseline_select", { number: 0 })).selection.dynamic === true, "dynamic baseline selected");
  check((await ok("velmorax_baseline_delete", { number: 1 })).plans.length === 0, "baseline deleted");
  const portfolio = await ok("velmorax_portfolio_file_open", { path: `${poolDir}/fixture.kpp`, discardChanges: true });
  check(portfolio.portfolio === true && portfolio.projects.length === 1 && portfolio.skipped?.length === 1,
    "portfolio opened with its missing member skipped");
  const saved = await ok("velmorax_portfolio_project_files_save", {});
  check(saved.portfolio === true && Array.isArray(saved.saved), "portfolio members saved");
}

// The project tools with their real handlers (after the pool tools, whose switch needs the
// project untouched) on a fixture the calls build: three levels of
// subprojects, tasks linked by all five types, a split task; then every tool of the family.
const called = new Set();
async function call(name, args) {
  const answer = await client.callTool({ name, arguments: args });
  check(!answer.isError && typeof answer.structuredContent === "object",
    `${name} answered and validated${answer.isError ? ": " + JSON.stringify(answer.content) : ""}`);
  called.add(name);
  return answer.structuredContent;
}
if (names.includes("velmorax_task_create")) {
  await call("velmorax_project_create", { name: "SDK fixture", discardChanges: true });
  const level1 = await call("velmorax_subproject_create", { name: "Level 1" });
  const level2 = await call("velmorax_subproject_create", { name: "Level 2", parentUuid: level1.uuid });
  const level3 = await call("velmorax_subproject_create", { name: "Level 3", parentUuid: level2.uuid });
  const tasks = [];
  for (const [name, parent] of [["A", level1], ["B", level2], ["C", level3], ["D", level3], ["E", null],
    ["F", null], ["G", null]]) {
    tasks.push(await call("velmorax_task_create",
      { name, durationHours: 8, ...(parent ? { parentUuid: parent.uuid } : {}) }));
  }
  const [a, b, c, d, e, f, g] = tasks;
  for (const [from, to, type] of [[a, b, "finish_start"], [b, c, "finish_start_no_delay"], [c, d, "start_start"],
    [e, f, "finish_finish"], [a, e, "start_finish"]]) {
    const link = await call("velmorax_task_dependency_create",
      { predecessorUuid: from.uuid, successorUuid: to.uuid, type, dependencyDistanceHours: 0.3 });
    check(link.type === type, `dependency ${type}`);
  }
  await call("velmorax_task_split_options_get", { uuid: g.uuid });
  const split = await call("velmorax_task_split",
    { uuid: g.uuid, proportions: { criterion: "percent", values: [25] } });
  check(split.count === 2, "split into two parts");
  const tree = await call("velmorax_project_tree_get", {});
  check(tree.dependencies.length >= 6, "tree lists every dependency");
  await call("velmorax_project_tree_get", { depth: 1 });
  await call("velmorax_project_tree_get", { rootUuids: [level2.uuid] });
  await call("velmorax_fixed_element_list", {});
  await call("velmorax_project_update", { priority: 50, color: "#12AB05" });
  await call("velmorax_task_update", { uuid: f.uuid, durationHours: 12, notes: "longer" });
  await call("velmorax_subproject_update", { uuid: level3.uuid, code: "L3" });
  await call("velmorax_project_reschedule", { direction: "late" });
  await call("velmorax_project_dates_from_tasks", {});
  await call("velmorax_subproject_dates_from_tasks", { recursive: true });
  await call("velmorax_project_sort", { criterion: "name" });
  await call("velmorax_project_renumber", {});
  await call("velmorax_task_progress_set", { uuid: a.uuid, progressPercent: 50 });
  await call("velmorax_project_status_date_set", { statusDate: tree.start });
  await call("velmorax_task_progress_recalculate", {});
  await call("velmorax_project_status_date_reschedule", {});
  await call("velmorax_element_move", { uuid: e.uuid, direction: "up" });
  await call("velmorax_element_move", { uuid: f.uuid, newParentUuid: level3.uuid });
  await call("velmorax_element_move", { uuid: f.uuid, extractFromSubproject: true });
  const group = await call("velmorax_element_subproject_group", { uuid: e.uuid, name: "Group" });
  const top = await call("velmorax_project_tree_get", { depth: 1 });
  await call("velmorax_element_reorder", { orderedUuids: top.elements.map((element) => element.uuid).reverse(),
    dissolveRows: true });
  await call("velmorax_task_dependency_delete", { predecessorUuid: c.uuid, successorUuid: d.uuid });
  await call("velmorax_task_delete", { uuid: d.uuid });
  await call("velmorax_subproject_delete", { uuid: group.uuid });
  await call("velmorax_element_delete", { uuid: level1.uuid });
  await call("velmorax_project_create", { name: "Fresh", discardChanges: true });
  check(called.size === 27, `every tool of the project family called (${called.size} of 27)`);
}

// The assignment tools with their real handlers: a machine role, a machine and a material
// added to the pool in use, a new project of three tasks, then every tool of the family.
if (names.includes("velmorax_task_resource_assignment_fill") && poolDir) {
  const assigned = new Set();
  const use = async (name, args) => {
    const answer = await client.callTool({ name, arguments: args });
    check(!answer.isError && typeof answer.structuredContent === "object",
      `${name} answered and validated${answer.isError ? ": " + JSON.stringify(answer.content) : ""}`);
    assigned.add(name);
    return answer.structuredContent;
  };
  await use("velmorax_project_create", { name: "SDK assignments", discardChanges: true });
  assigned.delete("velmorax_project_create");
  await use("velmorax_resource_pool_edit_open", {});
  const crane = await use("velmorax_resource_pool_resource_create",
    { type: "machine_role", fields: { group: "Cranes", code: "CRN", name: "Crane" } });
  const machine = await use("velmorax_resource_pool_resource_create",
    { type: "machine", fields: { group: "Tower cranes", code: "TC1", machineRoleId: crane.id } });
  const material = await use("velmorax_resource_pool_resource_create",
    { type: "material", fields: { group: "Stock", code: "CON", name: "Concrete", metric: "m3" } });
  await use("velmorax_resource_pool_edit_save", {});
  await use("velmorax_resource_pool_edit_close", {});
  for (const name of ["velmorax_resource_pool_edit_open", "velmorax_resource_pool_resource_create",
    "velmorax_resource_pool_edit_save", "velmorax_resource_pool_edit_close"]) assigned.delete(name);
  const a = await use("velmorax_task_create", { name: "A", durationHours: 16 });
  const b = await use("velmorax_task_create", { name: "B", durationHours: 8 });
  assigned.delete("velmorax_task_create");
  await use("velmorax_task_role_assignment_set", { taskUuid: a.uuid, roleId: 11001, quantity: 2 });
  await use("velmorax_task_role_assignment_set", { taskUuid: b.uuid, roleId: 11002, quantity: 1 });
  await use("velmorax_task_machine_role_assignment_set", { taskUuid: a.uuid, machineRoleId: crane.id, quantity: 1 });
  await use("velmorax_task_machine_assignment_set", { taskUuid: a.uuid, machineId: machine.id, quantity: 1 });
  await use("velmorax_task_machine_assignment_set", { taskUuid: b.uuid, machineId: machine.id, quantity: 1 });
  const concrete = await use("velmorax_task_material_assignment_set",
    { taskUuid: a.uuid, materialId: material.id, quantity: 2.5, calculationMode: "effort", notes: "pump" });
  check(concrete.materialAssignments[0].quantity === 2.5, "material quantity kept");
  await use("velmorax_task_employee_assignment_set", { taskUuid: b.uuid, employeeId: 1102, quantity: 1 });
  await use("velmorax_project_team_preference_set", { teamId: 11001 });
  await use("velmorax_project_team_preference_remove", { teamId: 11001 });
  const shared = await use("velmorax_machine_sharing_create",
    { type: "machine", resourceId: machine.id, taskUuids: [a.uuid, b.uuid] });
  check(shared.tasks.length === 2, "two tasks share the machine");
  await use("velmorax_machine_sharing_release", { type: "machine", resourceId: machine.id, taskUuid: b.uuid });
  const candidates = await use("velmorax_task_resource_candidate_list", { taskUuid: a.uuid });
  check(candidates.tasks[0].candidates.length > 0, "candidates of the masons");
  const fill = await use("velmorax_task_resource_assignment_fill", {});
  check(fill.assigned > 0, "the fill assigned employees");
  await use("velmorax_task_resource_assignment_fill",
    { mode: "selection", assignments: [{ taskUuid: a.uuid, resourceId: 1101 }] });
  await use("velmorax_task_role_assignment_derive", {});
  await use("velmorax_task_machine_role_assignment_derive", {});
  await use("velmorax_resource_usage_list", { type: "employee", resourceId: 1101 });
  await use("velmorax_resource_usage_set", { type: "employee", resourceId: 1201,
    assignments: [{ taskUuid: b.uuid, quantity: 1, utilization: 0.5, notes: "sdk" }] });
  await use("velmorax_task_resource_assignment_remove", { resourceIds: [1101, 1201] });
  check(assigned.size === 16, `every tool of the assignment family called (${assigned.size} of 16)`);
}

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
