#include "BaseMcp/McpSplitSchemas.h"

#include "BaseMcp/McpKeywords.h"
#include "BaseMcp/McpResultSchemas.h"
#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpSchemaShorthand.h"

namespace
{
using namespace McpSchemaShorthand;

CMcpJson ProgressPoint()
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"splitTime", McpSchemaDateTimeOrEmpty(u"point of progress, DD.MM.YYYY hh:mm"));
    Add(properties, u"progressPercent", Num(u"progress in percent"));
    return McpSchemaObject(properties, McpJsonStringArray({u"splitTime", u"progressPercent"}));
}

CMcpJson ShiftStart()
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"splitTime", McpSchemaDateTimeOrEmpty(u"start of a shift, DD.MM.YYYY hh:mm"));
    return McpSchemaObject(properties, McpJsonStringArray({u"splitTime"}));
}

CMcpJson ConflictPoint()
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"splitTime", McpSchemaDateTimeOrEmpty(u"start of the colliding task, DD.MM.YYYY hh:mm"));
    Add(properties, u"uuid", Str(u"UUID of the colliding task"));
    Add(properties, u"name", Str(u"name of the colliding task"));
    Add(properties, u"resourceType",
        McpSchemaEnum(McpCatalogTypeNames(), u"resource type of the conflict; missing where it is undetermined"));
    return McpSchemaObject(properties, McpJsonStringArray({u"splitTime", u"uuid", u"name"}));
}

CMcpJson Criterion()
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"criterion", Str(u"criterion of the split"));
    Add(properties, u"metric", Str(u"metric the values of the criterion are given in"));
    Add(properties, u"totalValue", Num(u"total value of the task in this metric"));
    return McpSchemaObject(properties, McpJsonStringArray({u"criterion", u"metric", u"totalValue"}));
}
} // namespace

CMcpJson McpSchemaSplitOptions()
{
    const CMcpJson progressPoint = ProgressPoint();
    const CMcpJson shiftStart = ShiftStart();
    const CMcpJson conflictPoint = ConflictPoint();
    const CMcpJson criterion = Criterion();
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"uuid", Str(u"UUID of the task"));
    Add(properties, u"name", Str(u"name of the task"));
    Add(properties, u"splittable", Bool(u"true = at least one way to split is possible"));
    Add(properties, u"timeSheet", Bool(u"true = recorded times are attached to the task"));
    Add(properties, u"reason", Str(u"why splitting is impossible; only with splittable:false"));
    Add(properties, u"completedPart",
        McpSchemaDescribe(progressPoint, u"split at the point of progress; missing without usable progress"));
    Add(properties, u"shiftStarts", McpSchemaArray(shiftStart, u"starting shifts from the quantity profile"));
    Add(properties, u"conflicts", McpSchemaArray(conflictPoint, u"start times of colliding tasks"));
    Add(properties, u"criteria", McpSchemaArray(criterion, u"criteria for 'proportions'"));
    return McpSchemaObject(properties, McpJsonStringArray({u"uuid", u"name", u"splittable", u"timeSheet",
                                                           u"shiftStarts", u"conflicts", u"criteria"}));
}

CMcpJson McpSchemaSplitResult()
{
    CMcpJson part = McpSchemaElementProperties();
    Add(part, u"durationHours", Num(u"duration of the part in hours"));
    Add(part, u"progressPercent", Num(u"progress of the part in percent"));
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"parts",
        McpSchemaArray(McpSchemaObject(part, McpJsonStringArray({u"uuid", u"wbs", u"number", u"name", u"start",
                                                                 u"finish", u"durationHours", u"progressPercent"})),
                       u"the parts in WBS order; all carry the UUID of the original task"));
    Add(properties, u"count", McpSchemaProperty(u"integer", u"number of parts"));
    return McpSchemaObject(properties, McpJsonStringArray({u"parts", u"count"}));
}
