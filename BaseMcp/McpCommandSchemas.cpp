#include "BaseMcp/McpCommandSchemas.h"

#include "BaseMcp/McpKeywords.h"
#include "BaseMcp/McpResultSchemas.h"
#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpSchemaShorthand.h"

#include <initializer_list>

namespace
{
using namespace McpSchemaShorthand;

// The six element keys followed by the given names.
CMcpJson ElementKeysAnd(std::initializer_list<const char16_t*> names)
{
    CMcpJson keys = McpElementKeys();
    for (const char16_t* psz : names)
        keys[keys.size()] = McpJsonString(QStringView(psz));
    return keys;
}
} // namespace

CMcpJson McpSchemaTaskCreated()
{
    CMcpJson properties = McpSchemaElementProperties();
    Add(properties, u"milestone", Bool(u"true = the task that was created is a milestone"));
    return McpSchemaObject(properties, ElementKeysAnd({u"milestone"}));
}

CMcpJson McpSchemaTaskProgressResult()
{
    CMcpJson properties = McpSchemaElementProperties();
    Add(properties, u"progressPercent", Num(u"actual progress in percent"));
    Add(properties, u"effortHours", Num(u"effort in hours"));
    Add(properties, u"effortDoneHours", Num(u"completed effort in hours"));
    return McpSchemaObject(properties, ElementKeysAnd({u"progressPercent", u"effortHours", u"effortDoneHours"}));
}

CMcpJson McpSchemaRescheduleResult()
{
    CMcpJson properties = McpSchemaElementProperties();
    Add(properties, u"direction",
        McpSchemaEnum(McpJsonStringArray({u"early", u"late"}), u"scheduling direction that was applied"));
    Add(properties, u"statusDate", McpSchemaDateTimeOrEmpty(u"status date, DD.MM.YYYY hh:mm"));
    return McpSchemaObject(properties, ElementKeysAnd({u"direction", u"statusDate"}));
}

CMcpJson McpSchemaDateChangeProperties()
{
    CMcpJson properties = McpSchemaElementProperties();
    Add(properties, u"previousStart", McpSchemaDateTimeOrEmpty(u"start before the call, DD.MM.YYYY hh:mm"));
    Add(properties, u"previousFinish", McpSchemaDateTimeOrEmpty(u"finish before the call, DD.MM.YYYY hh:mm"));
    Add(properties, u"changed", Bool(u"true = start or finish moved"));
    return properties;
}

CMcpJson McpSchemaProjectDatesResult()
{
    CMcpJson properties = McpSchemaDateChangeProperties();
    Add(properties, u"statusDate",
        McpSchemaDateTimeOrEmpty(
            u"status date afterwards, DD.MM.YYYY hh:mm; moved up to the new start where it lay before it"));
    return McpSchemaObject(properties,
                           ElementKeysAnd({u"previousStart", u"previousFinish", u"changed", u"statusDate"}));
}

CMcpJson McpSchemaSubprojectDatesResult()
{
    CMcpJson subproject = McpSchemaDateChangeProperties();
    Add(subproject, u"fixed",
        Bool(u"false = not fixed; such a subproject already follows its children and is left "
             u"as it is"));
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"items",
        McpSchemaArray(
            McpSchemaObject(subproject, ElementKeysAnd({u"previousStart", u"previousFinish", u"changed", u"fixed"})),
            u"every subproject addressed, in WBS order"));
    Add(properties, u"changedCount", McpSchemaProperty(u"integer", u"number of subprojects whose dates moved"));
    return McpSchemaObject(properties, McpJsonStringArray({u"items", u"changedCount"}));
}

CMcpJson McpSchemaSortResult()
{
    CMcpJson properties = McpSchemaElementProperties();
    Add(properties, u"criterion", McpSchemaEnum(McpSortCriterionEnum(), u"ordering criterion that was applied"));
    return McpSchemaObject(properties, ElementKeysAnd({u"criterion"}));
}
