#include "BaseMcp/McpStructureSchemas.h"

#include "BaseMcp/McpKeywords.h"
#include "BaseMcp/McpResultSchemas.h"
#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpSchemaShorthand.h"

namespace
{
using namespace McpSchemaShorthand;

CMcpJson ParentUuid()
{
    return Str(u"UUID of the parent project or subproject");
}

// The properties only the root of the tree carries, and its replacement of
// dynamicRedistribution, in published order.
void AddRootProperties(CMcpJson& properties)
{
    Add(properties, u"portfolio", Bool(u"true = the open document is a portfolio"));
    Add(properties, u"statusDate", McpSchemaDateTimeOrEmpty(u"status date, DD.MM.YYYY hh:mm"));
    Add(properties, u"categoryId", Int(u"id of the project category; not reported in a portfolio"));
    Add(properties, u"statusId", Int(u"id of the project status; not reported in a portfolio"));
    Add(properties, u"customerId", Int(u"id of the customer; not reported in a portfolio"));
    Add(properties, u"priority", McpSchemaProperty(u"number", u"priority in percent; not reported in a portfolio"));
    Add(properties, u"planNumber", Int(u"number of the plan variant; not reported in a portfolio"));
    Add(properties, u"schedulingMode",
        McpSchemaEnum(McpJsonStringArray({u"capacity_driven", u"deadline_driven"}),
                      u"scheduling mode; not reported in a portfolio"));
    Add(properties, u"dynamicRedistribution", Bool(u"redistribute effort dynamically; not reported in a portfolio"));
    Add(properties, u"timeStepMinutes", Int(u"input time grid in minutes"));
    Add(properties, u"durationStepUnit", McpSchemaEnum(McpDurationUnitNames(), u"unit used to enter a duration"));
    Add(properties, u"quantityStepUnit", McpSchemaEnum(McpDurationUnitNames(), u"unit used to enter a quantity"));
    Add(properties, u"effortEditable", Bool(u"effort may be entered on the task"));
    Add(properties, u"outputQuantityEditable", Bool(u"output quantity may be entered on the task"));
    Add(properties, u"dependencies", McpSchemaDependency());
}
} // namespace

CMcpJson McpSchemaProjectTree()
{
    CMcpJson defs = CMcpJson::object();
    defs["element"] = McpSchemaObject(McpSchemaElementTreeNode(), McpElementTreeKeys());
    CMcpJson properties = McpSchemaElementTreeNode();
    AddRootProperties(properties);
    CMcpJson schema = McpSchemaObject(
        properties, McpJsonStringArray({u"uuid", u"wbs", u"number", u"name", u"start", u"finish", u"type", u"fixed",
                                        u"portfolio", u"statusDate", u"elements", u"dependencies"}));
    schema["$defs"] = defs;
    return schema;
}

CMcpJson McpSchemaFixedElementList()
{
    CMcpJson element = McpSchemaElementProperties();
    Add(element, u"type", McpSchemaEnum(McpJsonStringArray({u"subproject", u"task"}), u"kind of the fixed element"));
    Add(element, u"milestone", Bool(u"true = milestone"));
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"projectFixed", Bool(u"true = the main project itself is fixed"));
    Add(properties, u"fixedElements",
        McpSchemaArray(McpSchemaObject(element, McpElementTreeKeys()), u"all fixed tasks, milestones and subprojects"));
    Add(properties, u"count", Int(u"number of fixed elements"));
    return McpSchemaObject(properties, McpJsonStringArray({u"projectFixed", u"fixedElements", u"count"}));
}

CMcpJson McpSchemaMovedElements(QStringView strDescription)
{
    CMcpJson element = McpSchemaElementProperties();
    Add(element, u"parentUuid", ParentUuid());
    return McpSchemaArray(McpSchemaObject(element, McpJsonStringArray({u"uuid", u"wbs", u"number", u"name", u"start",
                                                                       u"finish", u"parentUuid"})),
                          strDescription);
}

CMcpJson McpSchemaElementMoveResult()
{
    CMcpJson properties = McpSchemaElementProperties();
    Add(properties, u"parentUuid", ParentUuid());
    Add(properties, u"elements", McpSchemaMovedElements(u"all moved elements with their new parent"));
    Add(properties, u"moved", Bool(u"false = the row was already at the edge; 'reason' says why"));
    Add(properties, u"reason", Str(u"why nothing was moved; only with moved:false"));
    return McpSchemaObject(properties, McpJsonStringArray({u"moved"}));
}

CMcpJson McpSchemaSubprojectGroupResult()
{
    CMcpJson properties = McpSchemaElementProperties();
    Add(properties, u"parentUuid", ParentUuid());
    Add(properties, u"elements", McpSchemaMovedElements(u"the elements grouped into the new subproject"));
    return McpSchemaObject(properties, McpJsonStringArray({u"uuid", u"wbs", u"number", u"name", u"start", u"finish",
                                                           u"parentUuid", u"elements"}));
}

CMcpJson McpSchemaReorderResult()
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"parentUuid", Str(u"UUID of the project or subproject whose children were reordered"));
    Add(properties, u"children", McpSchemaArray(McpSchemaElement(), u"the direct children in their new order"));
    return McpSchemaObject(properties, McpJsonStringArray({u"parentUuid", u"children"}));
}

CMcpJson McpSchemaDeletedResult(QStringView strDescription)
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"deleted", Str(strDescription));
    return McpSchemaObject(properties, McpJsonStringArray({u"deleted"}));
}

CMcpJson McpSchemaStatusDateResult()
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"statusDate", McpSchemaDateTimeOrEmpty(u"status date of the project, DD.MM.YYYY hh:mm"));
    return McpSchemaObject(properties, McpJsonStringArray({u"statusDate"}));
}

CMcpJson McpSchemaYamlReport(QStringView strDescription)
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"yaml", Str(strDescription));
    return McpSchemaObject(properties, McpJsonStringArray({u"yaml"}));
}

CMcpJson McpSchemaDependencyCreated()
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"predecessorUuid", Str(u"UUID of the predecessor"));
    Add(properties, u"successorUuid", Str(u"UUID of the successor"));
    Add(properties, u"type",
        McpSchemaEnum(McpDependencyTypeNames(), u"kind of the created dependency; finish_start is the default"));
    return McpSchemaObject(properties, McpJsonStringArray({u"predecessorUuid", u"successorUuid", u"type"}));
}
