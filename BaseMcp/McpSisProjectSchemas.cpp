#include "BaseMcp/McpSisProjectSchemas.h"

#include "BaseMcp/McpInputSchemas.h"
#include "BaseMcp/McpPoolSchemas.h"
#include "BaseMcp/McpResultSchemas.h"
#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpSchemaShorthand.h"

namespace
{
using namespace McpSchemaShorthand;

void Append(CMcpJson& array, QStringView strName)
{
    array[array.size()] = McpJsonString(strName);
}

CMcpJson Folder()
{
    CMcpJson properties = CMcpJson::object();
    properties["folderId"] = Int(u"id of the folder");
    properties["name"] = Str(u"name of the folder");
    properties["description"] = Str(u"description; empty when none is set");
    properties["left"] = Int(u"left index of the nested-set tree; a folder contains every folder whose left and "
                             u"right lie between its own");
    properties["right"] = Int(u"right index of the nested-set tree");
    return McpSchemaObject(properties, McpJsonStringArray({u"folderId", u"name", u"description", u"left", u"right"}));
}

CMcpJson Project()
{
    CMcpJson properties = CMcpJson::object();
    properties["projectId"] = Int(u"id of the project on the server; what velmorax_project_sis_open takes");
    properties["versionId"] = Int(u"id of the current version; every save creates a new one");
    properties["uuid"] = Str(u"UUID of the project");
    properties["name"] = Str(u"name of the project");
    properties["code"] = Str(u"code of the project; empty when none is set. Codes are not unique");
    properties["path"] = Str(u"virtual path of the project, folder names joined by '/'");
    properties["folderId"] = Int(u"id of the folder the project lies in");
    properties["start"] = Str(u"start of the project, DD.MM.YYYY hh:mm; empty when the server reports none");
    properties["finish"] = Str(u"finish of the project, DD.MM.YYYY hh:mm; empty when the server reports none");
    properties["isTemplate"] = Bool(u"true = a template project; velmorax_project_sis_open refuses it");
    properties["isReadOnly"] = Bool(u"true = the logged-in user may read but not save it");
    properties["lockUserName"] = Str(u"user holding the pessimistic lock; empty when the project is not locked");
    properties["lockAt"] = Str(u"time the lock was taken, DD.MM.YYYY hh:mm; empty when the project is not locked");
    return McpSchemaObject(properties, McpJsonStringArray({u"projectId", u"versionId", u"uuid", u"name", u"code",
                                                           u"path", u"folderId", u"start", u"finish", u"isTemplate",
                                                           u"isReadOnly", u"lockUserName", u"lockAt"}));
}

CMcpJson Client()
{
    CMcpJson properties = CMcpJson::object();
    properties["clientId"] = Int(u"id of the client; what velmorax_resource_pool_sis_select takes");
    properties["name"] = Str(u"name of the client");
    properties["description"] = Str(u"description; empty when none is set");
    return McpSchemaObject(properties, McpJsonStringArray({u"clientId", u"name", u"description"}));
}
} // namespace

CMcpJson McpSchemaSisSessionProperties()
{
    CMcpJson properties = CMcpJson::object();
    properties["server"] = Str(u"URL of the Velmorax Integration Server the desktop session is logged in to");
    properties["userName"] = Str(u"user name of the desktop session");
    properties["clientId"] = Int(u"id of the logged-in client; -1 while none is selected");
    return properties;
}

CMcpJson McpSchemaSisProjectList()
{
    CMcpJson properties = McpSchemaSisSessionProperties();
    properties["clientName"] = Str(u"name of the logged-in client; empty when the server did not answer the lookup");
    properties["permission"] = McpSchemaEnum(McpSisPermissionNames(), u"the permission the list was filtered by");
    properties["folders"] = McpSchemaArray(Folder(), u"every folder of the client the user may see, root first");
    properties["projects"] =
        McpSchemaArray(Project(), u"every project the permission allows, at most 10000; more than that is an error");
    properties["openProjectId"] = Int(u"projectId of the open document; only when it is a project of this server");
    return McpSchemaObject(properties, McpJsonStringArray({u"server", u"userName", u"clientId", u"clientName",
                                                           u"permission", u"folders", u"projects"}));
}

CMcpJson McpSchemaSisClientList()
{
    CMcpJson properties = McpSchemaSisSessionProperties();
    properties["clients"] = McpSchemaArray(Client(), u"every client whose resource pool the user may read");
    properties["selectedClientId"] = Int(u"client of the active resource pool; missing while a pool file is active");
    return McpSchemaObject(properties, McpJsonStringArray({u"server", u"userName", u"clientId", u"clients"}));
}

CMcpJson McpSchemaSisProjectResult()
{
    CMcpJson properties = McpSchemaElementProperties();
    properties["projectId"] = Int(u"id of the project on the server");
    properties["versionId"] = Int(u"id of the version the document holds");
    properties["clientId"] = Int(u"id of the client the project belongs to");
    properties["lock"] = McpSchemaEnum(McpSisLockModeNames(), u"lock mode of the open document");
    properties["readOnly"] = Bool(u"true = the document is read-only; velmorax_project_sis_save refuses it");
    properties["note"] =
        McpSchemaStringArray(u"hints of the loader, such as a lock that was not granted; missing when there were none");
    CMcpJson required = McpElementKeys();
    for (const char16_t* pszName : {u"projectId", u"versionId", u"clientId", u"lock", u"readOnly"})
        Append(required, pszName);
    return McpSchemaObject(properties, required);
}

CMcpJson McpSchemaSisProjectSaveAsResult()
{
    CMcpJson schema = McpSchemaSisProjectResult();
    schema["properties"]["folderId"] = Int(u"id of the folder the project was stored in");
    Append(schema["required"], u"folderId");
    return schema;
}

CMcpJson McpSchemaSisPoolSelectResult()
{
    CMcpJson properties = McpSchemaPoolSummaryProperties();
    properties["versionId"] = Int(u"id of the pool version that was loaded from the server");
    CMcpJson required = McpPoolSummaryKeys();
    Append(required, u"versionId");
    return McpSchemaObject(properties, required);
}

CMcpJson McpSchemaSisProjectDeleted()
{
    CMcpJson properties = CMcpJson::object();
    properties["projectId"] = Int(u"id of the project that was deleted");
    properties["deleted"] = Bool(u"always true - a failure is an error, not a false");
    return McpSchemaObject(properties, McpJsonStringArray({u"projectId", u"deleted"}));
}
