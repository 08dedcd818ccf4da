#include "BaseMcp/McpAbsenceSchemas.h"

#include "BaseMcp/McpPoolResourceSchemas.h"
#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpSchemaShorthand.h"

namespace
{
using namespace McpSchemaShorthand;

CMcpJson ResourceType()
{
    return McpSchemaEnum(McpJsonStringArray({u"employee", u"team"}), u"resource type");
}
} // namespace

CMcpJson McpSchemaAbsenceList()
{
    CMcpJson team = CMcpJson::object();
    team["id"] = Int(u"id of the team");
    team["name"] = Str(u"name of the team");
    team["absences"] = McpSchemaAbsencePeriods(u"absences of the team");

    CMcpJson properties = CMcpJson::object();
    properties["type"] = ResourceType();
    properties["id"] = Int(u"id of the person or team");
    properties["name"] = Str(u"name of the person or team");
    properties["absences"] = McpSchemaAbsencePeriods(u"own absences within the queried period");
    properties["teams"] = McpSchemaArray(McpSchemaObject(team, McpJsonStringArray({u"id", u"name", u"absences"})),
                                         u"absences of the teams of the person; only with includeTeams:true");
    return McpSchemaObject(properties, McpJsonStringArray({u"type", u"id", u"name", u"absences"}));
}

CMcpJson McpSchemaAbsenceSyncResult()
{
    CMcpJson window = CMcpJson::object();
    window["from"] = McpSchemaDateOrEmpty(u"begin of the time window, DD.MM.YYYY");
    window["to"] = McpSchemaDateOrEmpty(u"finish of the time window, DD.MM.YYYY");

    CMcpJson entry = CMcpJson::object();
    entry["type"] = ResourceType();
    entry["id"] = Int(u"id of the person or team");
    entry["name"] = Str(u"name of the person or team");
    entry["timeWindow"] = McpSchemaDescribe(McpSchemaObject(window, McpJsonStringArray({u"from", u"to"})),
                                            u"the time window that was replaced");
    entry["created"] = Int(u"absences created");
    entry["removed"] = Int(u"absences removed");
    entry["split"] = Int(u"absences split at the window boundary");
    entry["unchanged"] = Int(u"absences left unchanged");
    const CMcpJson entryKeys =
        McpJsonStringArray({u"type", u"id", u"name", u"timeWindow", u"created", u"removed", u"split", u"unchanged"});

    CMcpJson properties = CMcpJson::object();
    properties["entries"] = McpSchemaArray(McpSchemaObject(entry, entryKeys), u"balance per reconciled entry");
    return McpSchemaObject(properties, McpJsonStringArray({u"entries"}));
}
