// The text reports of the visible view and the info sheet, the baselines and the favourite
// views of the project.

#include "BaseMcp/McpDisplaySchemas.h"
#include "BaseMcp/McpKeywords.h"
#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpStructureSchemas.h"
#include "BaseMcp/McpToolFamilies.h"
#include "BaseMcp/McpSchemaShorthand.h"

namespace
{
using namespace McpSchemaShorthand;

void Register(CMcpToolTable& table, QStringView strName, EMcpAccess access, qint32 nHints, QStringView strTitle,
              QStringView strDescription, const CMcpJson& properties, const CMcpJson& required,
              const CMcpJson& outputSchema)
{
    McpRegisterTool(table, strName, access, nHints, nullptr, strTitle, strDescription, properties, required,
                    outputSchema, CMcpJson::null());
}

void RegisterViewReports(CMcpToolTable& table)
{
    Register(table, u"velmorax_analysis_report_get", mcpAccessRead, mcpHintIdempotent, u"Read analysis report",
             u"Reads the resource or capacity view currently visible as a flat YAML report: reference lists plus "
             u"items carrying demand (and in capacity views supply) in the time grid of the visible calendar scale. "
             u"The scope is that one visible view, not the whole project - which view it is comes from "
             u"velmorax_view_state_get, and velmorax_view_state_apply switches it. It takes no parameters. "
             u"Read-only, no undo step.",
             CMcpJson::object(), McpSchemaRequired(),
             McpSchemaYamlReport(u"the report as YAML, the same text as in content[0].text"));
}

void RegisterBaselines(CMcpToolTable& table)
{
    Register(table, u"velmorax_baseline_list", mcpAccessRead, mcpHintIdempotent, u"List baselines",
             u"Reads the baselines of the project (number, name, uuid) and the active selection (number, dynamic, "
             u"name). Number 0 while baselines exist means the dynamic baseline. Read-only, no undo step.",
             CMcpJson::object(), McpSchemaRequired(), McpSchemaBaselineList());

    CMcpJson createProperties = CMcpJson::object();
    Add(createProperties, u"name",
        McpSchemaProperty(u"string", u"name of the baseline; defaults to the project name plus a timestamp"));
    Add(createProperties, u"replaceAll",
        McpSchemaDefault(
            McpSchemaProperty(u"boolean", u"true = delete the existing baselines first (defaults to false)"),
            CMcpJson::boolean(false)));
    Register(table, u"velmorax_baseline_create", mcpAccessWrite, mcpHintDestructive, u"Create baseline",
             u"Creates a baseline as a snapshot of the current state of the project and selects it. With "
             u"replaceAll:true the existing baselines are deleted first - that is the destructive part of this tool. "
             u"Switching between existing baselines goes through velmorax_baseline_select, and the planned-versus-"
             u"actual comparison itself through velmorax_variance_report_get. Refused in a portfolio: there is no "
             u"baseline there, not even per project. One undo step.",
             createProperties, McpSchemaRequired(), McpSchemaBaselineCreated());

    CMcpJson selectProperties = CMcpJson::object();
    Add(selectProperties, u"number",
        McpSchemaProperty(u"integer", u"baseline number from velmorax_baseline_list; 0 = the dynamic baseline, "
                                      u"combined per task out of all baselines"));
    Register(table, u"velmorax_baseline_select", mcpAccessWrite, mcpHintIdempotent, u"Select baseline",
             u"Selects the baseline used for the planned-versus-actual comparison. It only moves the selection; no "
             u"baseline is created or deleted here (velmorax_baseline_create and velmorax_baseline_delete do that), "
             u"and the comparison itself is read through velmorax_variance_report_get. Refused in a portfolio: there "
             u"is no baseline there, not even per project. One undo step.",
             selectProperties, McpSchemaRequired(u"number"), McpSchemaBaselineSelectResult());

    CMcpJson deleteProperties = CMcpJson::object();
    Add(deleteProperties, u"number", McpSchemaProperty(u"integer", u"baseline number from velmorax_baseline_list"));
    Register(table, u"velmorax_baseline_delete", mcpAccessWrite, mcpHintDestructive, u"Delete baseline",
             u"Deletes a baseline; where it was the selected one, the selection falls back to the dynamic baseline. "
             u"Only that snapshot goes - the project keeps its planning data untouched. Listing what exists goes "
             u"through velmorax_baseline_list. Refused in a portfolio: there is no baseline there, not even per "
             u"project. One undo step.",
             deleteProperties, McpSchemaRequired(u"number"), McpSchemaBaselineList());
}

// { name } of a favourite view, with the property's description.
CMcpJson FavoriteName(QStringView strDescription)
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"name", McpSchemaProperty(u"string", strDescription));
    return properties;
}

void RegisterFavorites(CMcpToolTable& table)
{
    Register(table, u"velmorax_view_favorite_list", mcpAccessRead, mcpHintIdempotent, u"List favourite views",
             u"Reads the favourite views of the project (name and the view each one was saved from), where they are "
             u"stored, and which one is visible right now. Switching to one goes through "
             u"velmorax_view_favorite_select. Read-only, no undo step.",
             CMcpJson::object(), McpSchemaRequired(), McpSchemaFavoriteList());

    Register(table, u"velmorax_view_favorite_create", mcpAccessWrite, 0, u"Create favourite view",
             u"Saves the visible view as a favourite view under 'name': view type, grouping, filter, time window, "
             u"column layout and time scale as they are right now - velmorax_view_state_apply and "
             u"velmorax_view_columns_apply shape it beforehand. The visible view stays as it is; switching to the "
             u"favourite goes through velmorax_view_favorite_select, removing it through "
             u"velmorax_view_favorite_delete. One undo step.",
             FavoriteName(u"name of the new favourite view; must not be empty and must not exist yet"),
             McpSchemaRequired(u"name"), McpSchemaFavoriteList());

    Register(table, u"velmorax_view_favorite_select", mcpAccessWrite, mcpHintIdempotent, u"Select favourite view",
             u"Switches the visible view to the favourite view 'name', the same way as the favourites menu: "
             u"afterwards velmorax_view_state_get reports 'favorite' next to the underlying view name. It only "
             u"changes what is shown, nothing in the project - and like every view switch it is no undo step. "
             u"Creating and deleting favourites go through velmorax_view_favorite_create and "
             u"velmorax_view_favorite_delete.",
             FavoriteName(u"name of the favourite view from velmorax_view_favorite_list"), McpSchemaRequired(u"name"),
             McpSchemaFavoriteList());

    Register(table, u"velmorax_view_favorite_delete", mcpAccessWrite, mcpHintDestructive, u"Delete favourite view",
             u"Deletes the favourite view 'name' from the project. The favourite view that is visible right now "
             u"cannot be deleted - switch to another view with velmorax_view_state_apply first; any other favourite "
             u"can go while it stays visible. Only the saved view goes; the project keeps its planning data "
             u"untouched. Listing what exists goes through velmorax_view_favorite_list. One undo step.",
             FavoriteName(u"name of the favourite view from velmorax_view_favorite_list"), McpSchemaRequired(u"name"),
             McpSchemaFavoriteList());
}

void RegisterVarianceAndConflicts(CMcpToolTable& table)
{
    Register(table, u"velmorax_variance_report_get", mcpAccessRead, mcpHintIdempotent, u"Read variance report",
             u"Reads the visible variance view (time_variance, effort_variance or cost_variance) as a flat YAML "
             u"report: per element the planned value from the active baseline, the actual value from the current "
             u"computed state, and the variance between them. The scope is that one visible view, not the whole "
             u"project - velmorax_view_state_apply switches it, and velmorax_baseline_select decides which baseline "
             u"the comparison uses. It takes no parameters. Read-only, no undo step.",
             CMcpJson::object(), McpSchemaRequired(),
             McpSchemaYamlReport(u"the variance report as YAML, the same text as in content[0].text"));

    CMcpJson properties = CMcpJson::object();
    Add(properties, u"category",
        McpSchemaEnum(McpConflictCategoryNames(), u"narrows the report to one category; omit it to get all of them"));
    Register(table, u"velmorax_project_conflict_list", mcpAccessRead, mcpHintIdempotent, u"List conflicts",
             u"Reads the six conflict lists of the info sheet as a flat YAML report: delayed (tasks lagging behind "
             u"the status date), overload (overallocated resources), resourceLoss (failed resources), unassigned "
             u"(unassigned resources), partiallyAssigned (partially assigned resources) and crossProjectDependencies "
             u"(cross-project dependencies together with their float). The same selection as the tabs of that sheet; "
             u"one task can appear in several lists. Numbers in hours, dates as everywhere else. Read-only, no undo "
             u"step.",
             properties, McpSchemaRequired(),
             McpSchemaYamlReport(u"the conflict report as YAML, the same text as in content[0].text"));
}
} // namespace

void McpRegisterReportTools(CMcpToolTable& table)
{
    RegisterViewReports(table);
    RegisterBaselines(table);
    RegisterFavorites(table);
    RegisterVarianceAndConflicts(table);
}
