// The integration server's project and resource-pool tools: listing, opening, saving and
// deleting server projects and selecting a client's pool.
#include "BaseMcp/McpInputSchemas.h"
#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpSisProjectSchemas.h"
#include "BaseMcp/McpToolFamilies.h"

namespace
{
void RegisterProjectSisList(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    properties["permission"] = McpSchemaDefault(
        McpSchemaEnum(McpSisPermissionNames(),
                      u"only projects the logged-in user holds this permission for: project_read (the default) lists "
                      u"everything readable, project_modify what may be saved back through velmorax_project_sis_save, "
                      u"project_create what may be replaced"),
        McpJsonString(u"project_read"));
    McpRegisterTool(
        table, u"velmorax_project_sis_list", mcpAccessRead, mcpHintIdempotent | mcpHintOpenWorld, nullptr,
        u"List SIS projects",
        u"Lists the folders and projects of the logged-in client on the Velmorax Integration Server (SIS) "
        u"with projectId, versionId, uuid, name, code, path, lock and template flags - the projectId is what "
        u"velmorax_project_sis_open takes. Runs with the login of the desktop session and never asks for "
        u"credentials; the answer names server, userName and clientId. Local project files are opened through "
        u"velmorax_project_file_open instead. Read-only, no undo step.",
        properties, McpSchemaRequired(), McpSchemaSisProjectList(), CMcpJson::null());
}

void RegisterResourcePoolSisList(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    McpRegisterTool(
        table, u"velmorax_resource_pool_sis_list", mcpAccessRead, mcpHintIdempotent | mcpHintOpenWorld, nullptr,
        u"List SIS clients",
        u"Lists the clients of the Velmorax Integration Server whose resource pool the logged-in user may "
        u"read - the clientId is what velmorax_resource_pool_sis_select takes - and reports selectedClientId "
        u"where the active pool already comes from the server. Runs with the login of the desktop session and "
        u"never asks for credentials. A pool file is selected through velmorax_resource_pool_file_select "
        u"instead. Read-only, no undo step.",
        properties, McpSchemaRequired(), McpSchemaSisClientList(), CMcpJson::null());
}

void RegisterProjectSisOpen(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    properties["projectId"] =
        McpSchemaIntegerMinimum(u"id of the project on the server, from velmorax_project_sis_list", 1);
    properties["lock"] = McpSchemaDefault(
        McpSchemaEnum(
            McpSisLockModeNames(),
            u"optimistic (the default) takes no lock and lets the server refuse a save whose version is stale "
            u"(sis_conflict); pessimistic locks the project on the server for this user until another project is "
            u"opened - where the lock is already held by someone else, the project opens read-only and note[] "
            u"says so"),
        McpJsonString(u"optimistic"));
    properties["readOnly"] = McpSchemaDefault(
        McpSchemaProperty(u"boolean", u"true = open without any lock and refuse velmorax_project_sis_save"),
        CMcpJson::boolean(false));
    properties["discardChanges"] =
        McpSchemaProperty(u"boolean", u"true = discard unsaved changes of the current project");
    McpRegisterTool(
        table, u"velmorax_project_sis_open", mcpAccessWrite, mcpHintDestructive | mcpHintIdempotent | mcpHintOpenWorld,
        nullptr, u"Open SIS project",
        u"Opens a project of the logged-in client from the Velmorax Integration Server by its projectId (see "
        u"velmorax_project_sis_list) and replaces the current project. Templates are refused "
        u"(sis_template_unsupported); a local .kpj file is opened through velmorax_project_file_open instead. "
        u"With unsaved changes pending, discardChanges:true is required. Runs with the login of the desktop "
        u"session and never asks for credentials. Saving goes back to the server through "
        u"velmorax_project_sis_save. No undo step - the command history starts over. Whatever the loader has "
        u"to say ends up in note.",
        properties, McpSchemaRequired(u"projectId"), McpSchemaSisProjectResult(), CMcpJson::null());
}

void RegisterProjectSisSave(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    properties["notes"] = McpSchemaStringMaxLength(
        u"version notes stored with the new version on the server; at most 2000 characters", 2000);
    McpRegisterTool(
        table, u"velmorax_project_sis_save", mcpAccessWrite, mcpHintDestructive | mcpHintIdempotent | mcpHintOpenWorld,
        nullptr, u"Save SIS project",
        u"Writes the open project back to the Velmorax Integration Server as a new version of the project it "
        u"was opened from (velmorax_project_sis_open). Creates one new version on the server per call; the "
        u"document is then reloaded from the server; the UUIDs of every element stay valid, and the command "
        u"history is kept, so the last steps can still be undone afterwards. Refused where the open document "
        u"is not a project of the server (sis_project_not_open; use velmorax_project_sis_save_as to store it "
        u"there as a new project), where it is open read-only (sis_read_only), or where the server holds a "
        u"newer version or a foreign lock (sis_conflict - reopen it). A local file is saved through "
        u"velmorax_project_file_save. An open portfolio is refused (a portfolio of the Integration Server is "
        u"saved through velmorax_portfolio_sis_save). Runs with the login of the desktop session and never "
        u"asks for credentials. No undo step.",
        properties, McpSchemaRequired(), McpSchemaSisProjectResult(), CMcpJson::null());
}

void RegisterProjectSisSaveAs(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    properties["folderId"] = McpSchemaIntegerMinimum(
        u"id of the folder on the server the new project goes into, from velmorax_project_sis_list", 1);
    properties["notes"] =
        McpSchemaStringMaxLength(u"version notes stored with the first version; at most 2000 characters", 2000);
    properties["template"] = McpSchemaDefault(
        McpSchemaProperty(
            u"boolean",
            u"true = store it as a template project (gets a new UUID); templates cannot be opened through MCP "
            u"afterwards"),
        CMcpJson::boolean(false));
    McpRegisterTool(
        table, u"velmorax_project_sis_save_as", mcpAccessWrite,
        mcpHintDestructive | mcpHintIdempotent | mcpHintOpenWorld, nullptr, u"Save SIS project as",
        u"Stores the open single project - new, a local file or a project of the server - as a new project in "
        u"a folder of the logged-in client on the Velmorax Integration Server. Creates one new project with "
        u"version 1 per call, even when called twice. The document becomes that server project afterwards: "
        u"velmorax_project_sis_save writes further versions, a former file path no longer applies; the "
        u"command history is kept. The new project is held in the optimistic lock mode; reopen it with "
        u"velmorax_project_sis_open lock:pessimistic to lock it. A portfolio is refused; a local copy is "
        u"written through velmorax_project_file_save_as. Runs with the login of the desktop session and never "
        u"asks for credentials. No undo step.",
        properties, McpSchemaRequired(u"folderId"), McpSchemaSisProjectSaveAsResult(), CMcpJson::null());
}

void RegisterResourcePoolSisSelect(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    properties["clientId"] =
        McpSchemaIntegerMinimum(u"id of the client on the server whose resource pool becomes the global pool, from "
                                u"velmorax_resource_pool_sis_list",
                                1);
    McpRegisterTool(
        table, u"velmorax_resource_pool_sis_select", mcpAccessWrite, mcpHintIdempotent | mcpHintOpenWorld, nullptr,
        u"Select SIS resource pool",
        u"Switches the global resource pool to the pool of a client on the Velmorax Integration Server and "
        u"makes that client the logged-in client of the session (clientId of the other SIS tools). Possible "
        u"only on a new, unmodified project and without an open unit of work, so call velmorax_project_create "
        u"first. A pool file is selected through velmorax_resource_pool_file_select instead. Runs with the "
        u"login of the desktop session and never asks for credentials. No undo step; the setting holds "
        u"application-wide and survives a restart.",
        properties, McpSchemaRequired(u"clientId"), McpSchemaSisPoolSelectResult(), CMcpJson::null());
}

void RegisterProjectSisDelete(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    properties["projectId"] =
        McpSchemaIntegerMinimum(u"id of the project on the server, from velmorax_project_sis_list", 1);
    McpRegisterTool(
        table, u"velmorax_project_sis_delete", mcpAccessWrite,
        mcpHintDestructive | mcpHintIdempotent | mcpHintOpenWorld, nullptr, u"Delete SIS project",
        u"Deletes a project of the logged-in client on the Velmorax Integration Server - the 'Delete project' "
        u"button of the folder dialog. The server deactivates it with all its versions (soft delete; an "
        u"administrator can restore it there). The project that is open right now, alone or inside the open "
        u"portfolio, is refused (sis_project_is_open; call velmorax_project_create first). "
        u"velmorax_project_sis_save_as is the counterpart that creates projects; a local file is not touched. "
        u"Takes effect at once: no undo step. Runs with the login of the desktop session.",
        properties, McpSchemaRequired(u"projectId"), McpSchemaSisProjectDeleted(), CMcpJson::null());
}
} // namespace

void McpRegisterSisProjectTools(CMcpToolTable& table)
{
    RegisterProjectSisList(table);
    RegisterResourcePoolSisList(table);
    RegisterProjectSisOpen(table);
    RegisterProjectSisSave(table);
    RegisterProjectSisSaveAs(table);
    RegisterResourcePoolSisSelect(table);
    RegisterProjectSisDelete(table);
}
