// The tools over the documents the integration server's document management holds for the
// open project.
#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpSisDocumentSchemas.h"
#include "BaseMcp/McpToolFamilies.h"

namespace
{
void RegisterDocumentSisList(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    properties["uuid"] = McpSchemaProperty(
        u"string", u"UUID of a task, subproject or the project itself: only the documents hanging on that element; "
                   u"missing = every document of the project");
    McpRegisterTool(
        table, u"velmorax_document_sis_list", mcpAccessRead, mcpHintIdempotent | mcpHintOpenWorld, nullptr,
        u"List SIS documents",
        u"Lists the documents the document management (DMS) of the Velmorax Integration Server holds for the "
        u"open project - files hanging on a task, a subproject or the project itself - together with the DMS "
        u"folder tree of the client. In an open SIS portfolio it lists the documents of every loaded project "
        u"(each names its projectId; the answer carries portfolioId), and downloading, updating and deleting "
        u"work there too - only creating is refused, as in the documents dialog. Each document names the "
        u"element it hangs on (uuid), its folder (folderId, folderPath) and the documentId the other document "
        u"tools take. Requires a project opened from the server (velmorax_project_sis_open) or stored there "
        u"(velmorax_project_sis_save_as); a new or file-based project has no documents. Reads the server "
        u"every time; runs with the login of the desktop session. Read-only, no undo step. Not to be confused "
        u"with the project files velmorax_project_file_open handles.",
        properties, McpSchemaRequired(), McpSchemaSisDocumentList(), CMcpJson::null());
}

void RegisterDocumentSisGet(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    properties["documentId"] = McpSchemaIntegerMinimum(u"id of the document, from velmorax_document_sis_list", 1);
    properties["path"] = McpSchemaProperty(
        u"string", u"absolute path of the file to write, including the file name; the file is written, not opened");
    properties["overwrite"] = McpSchemaDefault(
        McpSchemaProperty(u"boolean", u"true = replace a file that already exists at path"), CMcpJson::boolean(false));
    McpRegisterTool(
        table, u"velmorax_document_sis_get", mcpAccessRead, mcpHintIdempotent | mcpHintOpenWorld, nullptr,
        u"Download SIS document",
        u"Downloads one document of the open project from the document management of the Velmorax Integration "
        u"Server into a local file - the 'Download' button of the documents page, with the target path given "
        u"instead of asked. An existing file at path is refused unless overwrite:true; on any failure no "
        u"partial file is left behind. The document itself is not changed; velmorax_document_sis_list names "
        u"the ids. Runs with the login of the desktop session. No undo step.",
        properties, McpSchemaRequired(u"documentId", u"path"), McpSchemaSisDocumentDownload(), CMcpJson::null());
}

void RegisterDocumentSisCreate(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    properties["path"] = McpSchemaProperty(
        u"string", u"absolute path of the local file to store; its file name becomes the document name");
    properties["folderId"] = McpSchemaIntegerMinimum(
        u"id of the DMS folder the document goes into, from folders[] of velmorax_document_sis_list", 1);
    properties["uuid"] = McpSchemaProperty(
        u"string", u"UUID of the task or subproject the document hangs on; missing = the project itself");
    properties["description"] = McpSchemaProperty(u"string", u"description stored with the document");
    McpRegisterTool(
        table, u"velmorax_document_sis_create", mcpAccessWrite, mcpHintOpenWorld, nullptr, u"Attach SIS document",
        u"Stores a local file as a new document in the document management of the Velmorax Integration Server "
        u"and hangs it on a task, a subproject or the project itself - the 'Add' button of the documents "
        u"page. Today the server accepts documents on tasks only: a subproject or the project itself answers "
        u"sis_not_found (the text says why), so give the uuid of a task. Takes effect on the server at once: "
        u"no undo step, the project itself is not marked as changed, and velmorax_history_undo does not take "
        u"it back; velmorax_document_sis_delete removes it. Requires the project to be stored on the server "
        u"(velmorax_project_sis_save_as first for a new one) and the create role; refused in an open "
        u"portfolio, as in the documents dialog; the answer is the document as the server holds it afterwards.",
        properties, McpSchemaRequired(u"path", u"folderId"), McpSchemaSisDocumentResult(), CMcpJson::null());
}

void RegisterDocumentSisUpdate(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    properties["documentId"] = McpSchemaIntegerMinimum(u"id of the document, from velmorax_document_sis_list", 1);
    properties["description"] = McpSchemaProperty(u"string", u"new description");
    properties["folderId"] = McpSchemaIntegerMinimum(u"id of the DMS folder to move the document into", 1);
    properties["path"] = McpSchemaProperty(
        u"string", u"absolute path of a local file whose content replaces the stored file; the document takes that "
                   u"file's name");
    McpRegisterTool(
        table, u"velmorax_document_sis_update", mcpAccessWrite, mcpHintDestructive | mcpHintOpenWorld, nullptr,
        u"Update SIS document",
        u"Changes the description, the DMS folder and/or the content of one document in the document "
        u"management of the Velmorax Integration Server - editing the description in the list, dragging it "
        u"into a folder and the 'Upload' button of the documents page. At least one of description, folderId "
        u"and path is required; the element the document hangs on cannot be changed (delete and attach "
        u"again). Replacing the content with path is destructive: the stored file is overwritten and its name "
        u"follows the new file. Takes effect on the server at once - no undo step, the project itself is not "
        u"marked as changed. Without a path and without a difference nothing is sent. Runs with the login of "
        u"the desktop session; needs the modify role.",
        properties, McpSchemaRequired(u"documentId"), McpSchemaSisDocumentResult(), CMcpJson::null());
}

void RegisterDocumentSisDelete(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    properties["documentId"] = McpSchemaIntegerMinimum(u"id of the document, from velmorax_document_sis_list", 1);
    McpRegisterTool(
        table, u"velmorax_document_sis_delete", mcpAccessWrite,
        mcpHintDestructive | mcpHintIdempotent | mcpHintOpenWorld, nullptr, u"Delete SIS document",
        u"Deletes one document of the open project from the document management of the Velmorax Integration "
        u"Server - the 'Delete' button of the documents page. The server deactivates it (soft delete; an "
        u"administrator can restore it there). Takes effect at once: no undo step, the project itself is not "
        u"marked as changed. A document that is already gone answers sis_not_found. "
        u"velmorax_document_sis_create is the counterpart. Runs with the login of the desktop session; needs "
        u"the delete role.",
        properties, McpSchemaRequired(u"documentId"), McpSchemaSisDocumentDeleted(), CMcpJson::null());
}
} // namespace

void McpRegisterSisDocumentTools(CMcpToolTable& table)
{
    RegisterDocumentSisList(table);
    RegisterDocumentSisGet(table);
    RegisterDocumentSisCreate(table);
    RegisterDocumentSisUpdate(table);
    RegisterDocumentSisDelete(table);
}
