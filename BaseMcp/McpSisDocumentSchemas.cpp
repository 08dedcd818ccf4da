#include "BaseMcp/McpSisDocumentSchemas.h"

#include "BaseMcp/McpInputSchemas.h"
#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpSisProjectSchemas.h"
#include "BaseMcp/McpSchemaShorthand.h"

namespace
{
using namespace McpSchemaShorthand;

CMcpJson ProductNote()
{
    return McpSchemaStringArray(u"hints of the product path; missing when there were none");
}

CMcpJson Document()
{
    return McpSchemaObject(McpSchemaSisDocumentProperties(), McpSisDocumentKeys());
}

CMcpJson DmsFolder()
{
    CMcpJson properties = CMcpJson::object();
    properties["folderId"] = Int(u"id of the DMS folder; what velmorax_document_sis_create and _update take");
    properties["name"] = Str(u"name of the folder");
    properties["path"] = Str(u"names from the root, joined by ' / '");
    properties["parentFolderId"] = Int(u"id of the parent folder; missing at a root folder");
    return McpSchemaObject(properties, McpJsonStringArray({u"folderId", u"name", u"path"}));
}
} // namespace

CMcpJson McpSchemaSisDocumentProperties()
{
    CMcpJson properties = CMcpJson::object();
    properties["documentId"] = Int(u"id of the document on the server; what _get, _update and _delete take");
    properties["projectId"] = Int(u"id of the project the document belongs to");
    properties["uuid"] = Str(u"UUID of the element the document hangs on - a task, a subproject or the project itself");
    properties["elementName"] = Str(u"name of that element");
    properties["folderId"] = Int(u"id of the DMS folder the document lies in");
    properties["folderPath"] =
        Str(u"names of the DMS folders from the root, joined by ' / '; empty when the folder is unknown to the tree");
    properties["name"] = Str(u"file name of the document");
    properties["description"] = Str(u"description; empty when none is set");
    properties["fileSize"] = Int(u"size of the stored file in bytes");
    properties["createdAt"] =
        Str(u"time the document was stored, DD.MM.YYYY hh:mm; empty when the server reports none");
    properties["createdUserName"] = Str(u"user who stored it; empty when the server reports none");
    return properties;
}

CMcpJson McpSisDocumentKeys()
{
    return McpJsonStringArray({u"documentId", u"projectId", u"uuid", u"elementName", u"folderId", u"folderPath",
                               u"name", u"description", u"fileSize", u"createdAt", u"createdUserName"});
}

CMcpJson McpSchemaSisDocumentResult()
{
    CMcpJson properties = McpSchemaSisDocumentProperties();
    properties["note"] = ProductNote();
    return McpSchemaObject(properties, McpSisDocumentKeys());
}

CMcpJson McpSchemaSisDocumentList()
{
    CMcpJson properties = McpSchemaSisSessionProperties();
    properties["projectId"] =
        Int(u"id of the open project on the server; -1 while a portfolio is open, each document then names its own");
    properties["portfolioId"] = Int(u"id of the open portfolio on the server; only while a SIS portfolio is open");
    properties["folders"] = McpSchemaArray(DmsFolder(), u"the DMS folder tree of the client, root first");
    properties["documents"] = McpSchemaArray(Document(), u"the documents of the open project, or of the one element "
                                                         u"given by uuid; at most 10000, more than that is an error");
    return McpSchemaObject(
        properties, McpJsonStringArray({u"server", u"userName", u"clientId", u"projectId", u"folders", u"documents"}));
}

CMcpJson McpSchemaSisDocumentDownload()
{
    CMcpJson properties = McpSchemaSisDocumentProperties();
    properties["path"] = Str(u"path of the file that was written");
    properties["bytesWritten"] = Int(u"bytes written to that file");
    CMcpJson required = McpSisDocumentKeys();
    for (const char16_t* pszName : {u"path", u"bytesWritten"})
        required[required.size()] = McpJsonString(pszName);
    return McpSchemaObject(properties, required);
}

CMcpJson McpSchemaSisDocumentDeleted()
{
    CMcpJson properties = CMcpJson::object();
    properties["documentId"] = Int(u"id of the document that was deleted");
    properties["deleted"] = Bool(u"always true - a failure is an error, not a false");
    properties["remaining"] = Int(u"documents still hanging on the same element");
    properties["note"] = ProductNote();
    return McpSchemaObject(properties, McpJsonStringArray({u"documentId", u"deleted", u"remaining"}));
}

CMcpJson McpSchemaSisFolderProperties()
{
    CMcpJson properties = CMcpJson::object();
    properties["folderId"] =
        Int(u"id of the folder on the server; what the other folder tools and velmorax_project_sis_save_as take");
    properties["uuid"] = Str(u"UUID of the folder");
    properties["name"] = Str(u"name of the folder");
    properties["description"] = Str(u"description; empty when none is set");
    properties["parentFolderId"] = Int(u"id of the parent folder; missing at a root folder");
    properties["path"] = Str(u"names from the root, joined by ' / '");
    properties["depth"] = Int(u"0 at a root folder, 1 below it, and so on");
    properties["projectCount"] = Int(u"projects lying directly in this folder (subfolders not counted)");
    properties["folderCount"] = Int(u"subfolders directly below this folder");
    properties["left"] = Int(u"left index of the nested-set tree");
    properties["right"] = Int(u"right index of the nested-set tree");
    return properties;
}

CMcpJson McpSisFolderKeys()
{
    return McpJsonStringArray({u"folderId", u"uuid", u"name", u"description", u"path", u"depth", u"projectCount",
                               u"folderCount", u"left", u"right"});
}

CMcpJson McpSchemaSisFolder()
{
    return McpSchemaObject(McpSchemaSisFolderProperties(), McpSisFolderKeys());
}

CMcpJson McpSchemaSisFolderList()
{
    CMcpJson properties = McpSchemaSisSessionProperties();
    properties["permission"] = McpSchemaEnum(McpSisPermissionNames(), u"the permission the tree was filtered by");
    properties["folders"] = McpSchemaArray(McpSchemaSisFolder(), u"every folder the permission allows, in tree order "
                                                                 u"(root first, children right after their parent)");
    return McpSchemaObject(properties,
                           McpJsonStringArray({u"server", u"userName", u"clientId", u"permission", u"folders"}));
}

CMcpJson McpSchemaSisFolderDeleted()
{
    CMcpJson properties = CMcpJson::object();
    properties["folderId"] = Int(u"id of the folder that was deleted");
    properties["deleted"] = Bool(u"always true - a failure is an error, not a false");
    return McpSchemaObject(properties, McpJsonStringArray({u"folderId", u"deleted"}));
}
