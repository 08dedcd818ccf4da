#include "BaseMcp/McpPoolSchemas.h"

#include "BaseMcp/McpKeywords.h"
#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpSchemaShorthand.h"

namespace
{
using namespace McpSchemaShorthand;

} // namespace

CMcpJson McpSchemaPoolSummaryProperties()
{
    CMcpJson properties = CMcpJson::object();
    properties["source"] = McpSchemaEnum(McpJsonStringArray({u"file", u"sis"}), u"origin of the resource pool");
    properties["client"] = Str(u"tenant; only with source sis");
    properties["path"] = Str(u"path of the pool file; only with source file");
    properties["roles"] = Int(u"number of qualifications");
    properties["teams"] = Int(u"number of teams");
    properties["employees"] = Int(u"number of people");
    properties["calendars"] = Int(u"number of calendars");
    properties["workUnit"] =
        McpSchemaEnum(McpJsonStringArray({u"open", u"closed"}), u"state of the unit of work on the pool");
    return properties;
}

CMcpJson McpPoolSummaryKeys()
{
    return McpJsonStringArray({u"source", u"roles", u"teams", u"employees", u"calendars", u"workUnit"});
}

CMcpJson McpSchemaPoolSummary()
{
    return McpSchemaObject(McpSchemaPoolSummaryProperties(), McpPoolSummaryKeys());
}

CMcpJson McpSchemaPoolSaveResult()
{
    CMcpJson properties = McpSchemaPoolSummaryProperties();
    properties["versionId"] = Int(u"id of the created pool version; only with source sis");
    properties["note"] = Str(u"hint on conflicts with foreign changes; only when some occurred");
    return McpSchemaObject(properties, McpPoolSummaryKeys());
}

CMcpJson McpSchemaPoolRecordResult()
{
    CMcpJson properties = CMcpJson::object();
    properties["type"] = McpSchemaEnum(McpCatalogTypeEnum(false), u"catalog of the element");
    properties["outcome"] =
        McpSchemaEnum(McpJsonStringArray({u"created", u"updated", u"deleted", u"unchanged"}), u"what the call did");
    properties["id"] = Int(u"internal id of the element");
    properties["code"] = Str(u"code of the element; missing when none is set");
    properties["name"] = Str(u"name of the element");
    properties["group"] = Str(u"name of the group; missing for people and without a group name");
    return McpSchemaObject(properties, McpJsonStringArray({u"type", u"outcome"}));
}
