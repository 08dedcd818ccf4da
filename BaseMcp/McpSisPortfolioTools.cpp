// The integration server's portfolio tools and the tools over the project folder tree of the
// logged-in client.
#include "BaseMcp/McpArrayLimits.h"
#include "BaseMcp/McpInputSchemas.h"
#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpSisDocumentSchemas.h"
#include "BaseMcp/McpSisPortfolioSchemas.h"
#include "BaseMcp/McpToolFamilies.h"

namespace
{
void RegisterPortfolioSisList(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    properties["combine"] = McpSchemaDefault(
        McpSchemaEnum(
            McpJsonStringArray({u"all", u"portfolio", u"combine"}),
            u"all (the default) lists both kinds, portfolio only project portfolios, combine only summary projects"),
        McpJsonString(u"all"));
    McpRegisterTool(
        table, u"velmorax_portfolio_sis_list", mcpAccessRead, mcpHintIdempotent | mcpHintOpenWorld, nullptr,
        u"List SIS portfolios",
        u"Lists the portfolios of the logged-in client on the Velmorax Integration Server - project "
        u"portfolios and summary projects - with their folders, the projects they resolve to and the "
        u"portfolioId that velmorax_portfolio_sis_open takes. Runs with the login of the desktop session and "
        u"never asks for credentials; the answer names server, userName and clientId. A portfolio file (.kpp) "
        u"is opened through velmorax_portfolio_file_open instead. Read-only, no undo step.",
        properties, McpSchemaRequired(), McpSchemaSisPortfolioList(), CMcpJson::null());
}

void RegisterPortfolioSisCreate(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    properties["name"] = McpSchemaStringMaxLength(u"name of the new portfolio; must not be in use at the client", 255);
    properties["combine"] = McpSchemaDefault(
        McpSchemaProperty(
            u"boolean",
            u"true = a summary project that may take part in cross-project merging; false = a project portfolio. "
            u"Cannot be changed later"),
        CMcpJson::boolean(false));
    properties["folderIds"] = McpSchemaIntegerArray(
        u"folders of the client whose projects belong to the portfolio, from velmorax_project_sis_list",
        g_nMcpMaxServerRecords);
    properties["projectIds"] = McpSchemaIntegerArray(
        u"single projects of the client that belong to the portfolio, from velmorax_project_sis_list",
        g_nMcpMaxServerRecords);
    McpRegisterTool(
        table, u"velmorax_portfolio_sis_create", mcpAccessWrite, mcpHintOpenWorld, nullptr, u"Create SIS portfolio",
        u"Creates a portfolio of the logged-in client on the Velmorax Integration Server - the 'New' button "
        u"of the portfolio dialog - with its kind, folders and projects. Takes effect on the server at once: "
        u"no undo step; velmorax_portfolio_sis_delete removes it, velmorax_portfolio_sis_open loads it. A "
        u"duplicate name and unknown folder or project ids are refused before anything is sent. Runs with the "
        u"login of the desktop session.",
        properties, McpSchemaRequired(u"name"), McpSchemaSisPortfolioResult(), CMcpJson::null());
}

void RegisterPortfolioSisUpdate(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    properties["portfolioId"] = McpSchemaIntegerMinimum(u"id of the portfolio, from velmorax_portfolio_sis_list", 1);
    properties["name"] = McpSchemaStringMaxLength(u"new name", 255);
    properties["folderIds"] = McpSchemaIntegerArray(
        u"the folders the portfolio shall hold from now on (replaces the list; an empty list clears it)",
        g_nMcpMaxServerRecords);
    properties["projectIds"] = McpSchemaIntegerArray(
        u"the single projects the portfolio shall hold from now on (replaces the list; an empty list clears "
        u"it)",
        g_nMcpMaxServerRecords);
    McpRegisterTool(
        table, u"velmorax_portfolio_sis_update", mcpAccessWrite, mcpHintIdempotent | mcpHintOpenWorld, nullptr,
        u"Update SIS portfolio",
        u"Renames a portfolio of the logged-in client on the Velmorax Integration Server and/or replaces its "
        u"folder and project selection - the properties dialog and the in-place rename of the portfolio "
        u"dialog. At least one of name, folderIds and projectIds is required; the kind (summary project or "
        u"portfolio) cannot be changed. Takes effect on the server at once: no undo step. Where the portfolio "
        u"is open right now, the change shows with the next velmorax_portfolio_sis_open and note says so. "
        u"Runs with the login of the desktop session.",
        properties, McpSchemaRequired(u"portfolioId"), McpSchemaSisPortfolioResult(), CMcpJson::null());
}

void RegisterPortfolioSisDelete(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    properties["portfolioId"] = McpSchemaIntegerMinimum(u"id of the portfolio, from velmorax_portfolio_sis_list", 1);
    McpRegisterTool(
        table, u"velmorax_portfolio_sis_delete", mcpAccessWrite,
        mcpHintDestructive | mcpHintIdempotent | mcpHintOpenWorld, nullptr, u"Delete SIS portfolio",
        u"Deletes a portfolio of the logged-in client on the Velmorax Integration Server - the 'Delete' "
        u"button of the portfolio dialog. The server deactivates the portfolio record (soft delete); the "
        u"projects stay untouched. The portfolio that is open right now is refused (portfolio_is_open; call "
        u"velmorax_project_create first). Takes effect at once: no undo step. velmorax_portfolio_sis_create "
        u"is the counterpart. Runs with the login of the desktop session.",
        properties, McpSchemaRequired(u"portfolioId"), McpSchemaSisPortfolioDeleted(), CMcpJson::null());
}

void RegisterPortfolioSisOpen(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    properties["portfolioId"] = McpSchemaIntegerMinimum(u"id of the portfolio, from velmorax_portfolio_sis_list", 1);
    properties["projectIds"] = McpSchemaIntegerArray(
        u"subset of the portfolio's projects to load; missing = every project, ordered by start date",
        g_nMcpMaxServerRecords);
    properties["readOnlyProjectIds"] = McpSchemaIntegerArray(
        u"projects to open read-only inside the portfolio (no lock, left out by velmorax_portfolio_sis_save); "
        u"must be among the loaded ones",
        g_nMcpMaxServerRecords);
    properties["lock"] = McpSchemaDefault(
        McpSchemaEnum(
            McpSisLockModeNames(),
            u"optimistic (the default) takes no locks; pessimistic locks every loaded project that is not "
            u"read-only on the server for this user until another document is opened - where a lock is already "
            u"held by someone else, note[] says so"),
        McpJsonString(u"optimistic"));
    properties["discardChanges"] =
        McpSchemaProperty(u"boolean", u"true = discard unsaved changes of the current document");
    McpRegisterTool(
        table, u"velmorax_portfolio_sis_open", mcpAccessWrite,
        mcpHintDestructive | mcpHintIdempotent | mcpHintOpenWorld, nullptr, u"Open SIS portfolio",
        u"Opens a portfolio of the logged-in client from the Velmorax Integration Server - all of its "
        u"projects or a subset - and replaces the current document with a portfolio: the tools work there as "
        u"in a single project, with the limits of the user interface (nothing directly below the portfolio, "
        u"no task or subproject changes its project, a dependency across the project boundary becomes a SIS "
        u"link, no baseline, no 'save as'; documents of the loaded projects can be listed, downloaded, "
        u"updated and deleted, not created). Projects with a foreign resource pool or that cannot be read are "
        u"left out and named in skipped. With unsaved changes pending, discardChanges:true is required. "
        u"Saving goes back through velmorax_portfolio_sis_save; a portfolio file is opened through "
        u"velmorax_portfolio_file_open instead. No undo step - the command history starts over. Runs with the "
        u"login of the desktop session.",
        properties, McpSchemaRequired(u"portfolioId"), McpSchemaSisPortfolioOpened(), CMcpJson::null());
}

void RegisterPortfolioSisSave(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    properties["notes"] =
        McpSchemaStringMaxLength(u"version notes stored with every new project version; at most 2000 characters", 2000);
    McpRegisterTool(
        table, u"velmorax_portfolio_sis_save", mcpAccessWrite,
        mcpHintDestructive | mcpHintIdempotent | mcpHintOpenWorld, nullptr, u"Save SIS portfolio",
        u"Writes the open portfolio of the Velmorax Integration Server back: every project that changed and "
        u"is not read-only gets a new version on the server (saved names them), cross-project links and the "
        u"portfolio's configuration, favourites and signature are written along, then the portfolio is "
        u"reloaded from the server keeping its display state. Nothing changed means nothing written and a "
        u"note. Refused where the open document is not a portfolio of the server (sis_portfolio_not_open; a "
        u"single project is saved through velmorax_project_sis_save, a portfolio file through "
        u"velmorax_portfolio_project_files_save). A link cycle stops the save and is named in note. Runs with "
        u"the login of the desktop session. No undo step.",
        properties, McpSchemaRequired(), McpSchemaSisPortfolioSaved(), CMcpJson::null());
}

void RegisterFolderSisList(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    properties["permission"] = McpSchemaDefault(
        McpSchemaEnum(McpSisPermissionNames(),
                      u"only folders the logged-in user holds this permission for; project_read is the default"),
        McpJsonString(u"project_read"));
    McpRegisterTool(
        table, u"velmorax_folder_sis_list", mcpAccessRead, mcpHintIdempotent | mcpHintOpenWorld, nullptr,
        u"List SIS folders",
        u"Lists the project folder tree of the logged-in client on the Velmorax Integration Server - the tree "
        u"of the 'Open from database' dialog - with parentFolderId, path and depth per folder, so no "
        u"nested-set arithmetic is needed; the folderId is what velmorax_project_sis_save_as and the other "
        u"folder tools take. Not the DMS folder tree of the documents (velmorax_document_sis_list). Runs with "
        u"the login of the desktop session. Read-only, no undo step.",
        properties, McpSchemaRequired(), McpSchemaSisFolderList(), CMcpJson::null());
}

void RegisterFolderSisCreate(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    properties["name"] = McpSchemaStringMaxLength(u"name of the new folder", 255);
    properties["parentFolderId"] = McpSchemaIntegerMinimum(
        u"id of the folder the new one goes into, from velmorax_folder_sis_list; root folders cannot be "
        u"created",
        1);
    McpRegisterTool(
        table, u"velmorax_folder_sis_create", mcpAccessWrite, mcpHintOpenWorld, nullptr, u"Create SIS folder",
        u"Creates a subfolder in the project folder tree of the logged-in client on the Velmorax Integration "
        u"Server - the 'New folder' button of the folder dialog. Takes effect on the server at once: no undo "
        u"step; velmorax_folder_sis_delete removes it. An unknown parent is refused before anything is sent. "
        u"Runs with the login of the desktop session.",
        properties, McpSchemaRequired(u"name", u"parentFolderId"), McpSchemaSisFolder(), CMcpJson::null());
}

void RegisterFolderSisUpdate(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    properties["folderId"] = McpSchemaIntegerMinimum(u"id of the folder, from velmorax_folder_sis_list", 1);
    properties["name"] = McpSchemaStringMaxLength(u"new name", 255);
    McpRegisterTool(
        table, u"velmorax_folder_sis_update", mcpAccessWrite, mcpHintIdempotent | mcpHintOpenWorld, nullptr,
        u"Rename SIS folder",
        u"Renames a project folder of the logged-in client on the Velmorax Integration Server - editing the "
        u"label in the folder dialog. The same name again sends nothing. Moving a folder is "
        u"velmorax_folder_sis_move. Takes effect on the server at once: no undo step. Runs with the login of "
        u"the desktop session.",
        properties, McpSchemaRequired(u"folderId", u"name"), McpSchemaSisFolder(), CMcpJson::null());
}

void RegisterFolderSisMove(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    properties["folderId"] = McpSchemaIntegerMinimum(u"id of the folder to move, from velmorax_folder_sis_list", 1);
    properties["targetFolderId"] = McpSchemaIntegerMinimum(
        u"the folder it is placed under (first_child, last_child) or next to (prev_sibling, next_sibling)", 1);
    properties["position"] = McpSchemaDefault(
        McpSchemaEnum(
            McpSisFolderPositionNames(),
            u"where it lands relative to targetFolderId; last_child (the default) is what dragging in the dialog "
            u"does"),
        McpJsonString(u"last_child"));
    McpRegisterTool(table, u"velmorax_folder_sis_move", mcpAccessWrite, mcpHintIdempotent | mcpHintOpenWorld, nullptr,
                    u"Move SIS folder",
                    u"Moves a project folder of the logged-in client on the Velmorax Integration Server under another "
                    u"folder or next to it, with its subfolders and projects - dragging in the folder dialog, plus the "
                    u"sibling positions the server offers. A folder cannot go under itself or one of its subfolders "
                    u"(sis_folder_cycle). Renaming is velmorax_folder_sis_update; a project changes its folder through "
                    u"velmorax_project_sis_save_as. Takes effect at once: no undo step. Runs with the login of the "
                    u"desktop session.",
                    properties, McpSchemaRequired(u"folderId", u"targetFolderId"), McpSchemaSisFolder(),
                    CMcpJson::null());
}

void RegisterFolderSisDelete(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    properties["folderId"] = McpSchemaIntegerMinimum(u"id of the folder, from velmorax_folder_sis_list", 1);
    McpRegisterTool(
        table, u"velmorax_folder_sis_delete", mcpAccessWrite, mcpHintDestructive | mcpHintIdempotent | mcpHintOpenWorld,
        nullptr, u"Delete SIS folder",
        u"Deletes an empty project folder of the logged-in client on the Velmorax Integration Server - the "
        u"'Delete folder' button of the folder dialog. A folder that still holds subfolders or projects is "
        u"refused (sis_folder_not_empty); nothing disappears silently. The server deactivates the folder "
        u"(soft delete). Takes effect at once: no undo step. velmorax_folder_sis_create is the counterpart. "
        u"Runs with the login of the desktop session.",
        properties, McpSchemaRequired(u"folderId"), McpSchemaSisFolderDeleted(), CMcpJson::null());
}
} // namespace

void McpRegisterSisPortfolioTools(CMcpToolTable& table)
{
    RegisterPortfolioSisList(table);
    RegisterPortfolioSisCreate(table);
    RegisterPortfolioSisUpdate(table);
    RegisterPortfolioSisDelete(table);
    RegisterPortfolioSisOpen(table);
    RegisterPortfolioSisSave(table);
    RegisterFolderSisList(table);
    RegisterFolderSisCreate(table);
    RegisterFolderSisUpdate(table);
    RegisterFolderSisMove(table);
    RegisterFolderSisDelete(table);
}
