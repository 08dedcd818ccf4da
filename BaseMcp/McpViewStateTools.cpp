// The tools that read and set what the main window shows: the analysis options, the view
// state, the time scale and the window layout.

#include "BaseMcp/McpDisplaySchemas.h"
#include "BaseMcp/McpKeywords.h"
#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpToolFamilies.h"
#include "BaseMcp/McpViewStateSchemas.h"
#include "BaseMcp/McpSchemaShorthand.h"

namespace
{
using namespace McpSchemaShorthand;

void Register(CMcpToolTable& table, QStringView strName, EMcpAccess access, QStringView strTitle,
              QStringView strDescription, const CMcpJson& properties, const CMcpJson& outputSchema,
              const CMcpJson& extraKeys)
{
    McpRegisterTool(table, strName, access, mcpHintIdempotent, nullptr, strTitle, strDescription, properties,
                    McpSchemaRequired(), outputSchema, extraKeys);
}

void RegisterAnalysisOptions(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"view",
        McpSchemaEnum(McpViewNames(), u"restrict views[] to this one view; omit for all views. Pass it whenever you "
                                      u"already know which view you are going to set - the full list is large (about "
                                      u"1 400 level sequences)"));
    Register(table, u"velmorax_analysis_option_list", mcpAccessRead, u"List analysis options",
             u"Reports the supported views with the groupings (named ones and every 2D/3D/4D combination of the "
             u"grouping menu), presentations and secondary views each of them permits, the value sets for "
             u"secondaryChart and costCurve, and the view state currently set (view, grouping, presentation, time "
             u"filter, secondary view). Ask this before velmorax_view_state_apply to learn which combinations exist; "
             u"pass view to get only the one view you need. Read-only, no undo step.",
             properties, McpSchemaAnalysisOptionList(), CMcpJson::null());
}

void RegisterViewState(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"view",
        McpSchemaObjectDescribed(McpSchemaViewPartProperties(true),
                                 u"the view part in the shape of the velmorax_view_state_get answer: name, grouping, "
                                 u"display, secondaryView, secondaryChart, costCurve and the view options; everything "
                                 u"but the cost curve together forms exactly one undo step"));
    Add(properties, u"timeFilter",
        McpSchemaObjectDescribed(McpSchemaTimeFilterProperties(),
                                 u"{ active, from, to }; active:false turns the filter off. Part of that same undo "
                                 u"step"));
    Add(properties, u"taskFilter",
        McpSchemaObjectDescribed(McpSchemaTaskFilterProperties(true),
                                 u"the task filter in the shape of the answer; active:false clears it, the id lists "
                                 u"are absolute - what is not named is deselected. Set on the view named under 'view' "
                                 u"and part of that same undo step; a call that carries nothing but taskFilter is no "
                                 u"undo step at all, just like the filter dialog"));
    Add(properties, u"timescale",
        McpSchemaDescribe(McpSchemaObject(McpSchemaTimeScaleProperties(), McpJsonStringArray({u"level"})),
                          u"{ level } as in the answer; a step of its own, with the command semantics of "
                          u"velmorax_timescale_apply"));
    Add(properties, u"application",
        McpSchemaObjectDescribed(McpSchemaApplicationProperties(1),
                                 u"application-wide visibilities including tooltips; persistent and outside undo, "
                                 u"just like the ribbon switches"));
    Add(properties, u"baseline",
        McpSchemaObjectDescribed(McpSchemaBaselineSelectionProperties(),
                                 u"informational field of the answer, ignored here; velmorax_baseline_select is what "
                                 u"switches the baseline"));
    Add(properties, u"note", McpSchemaProperty(u"string", u"informational field of the answer, ignored here"));
    Register(table, u"velmorax_view_state_apply", mcpAccessWrite, u"Apply view state",
             u"Switches the visible view ('view.name', for example gantt or employee) and sets its state - grouping, "
             u"presentation, secondary view, time and task filter, time scale, application-wide switches - in the "
             u"shape of the velmorax_view_state_get answer: reading it and applying it back restores the state "
             u"exactly. Informational fields (baseline, note, favorite) are ignored; velmorax_baseline_select is what "
             u"switches the baseline, and velmorax_view_favorite_select is what switches to a favourite view. At "
             u"least one section is required. One undo step.",
             properties, McpSchemaViewState(), CMcpJson::null());

    Register(table, u"velmorax_view_state_get", mcpAccessRead, u"Read view state",
             u"Reads the complete visible view state in one answer: 'view' (its name including the task views, "
             u"grouping, presentation, secondary view together with secondary chart and cost curve; while a favourite "
             u"view is visible also 'favorite' with its name next to the underlying view), 'timescale', 'timeFilter', "
             u"'taskFilter' and 'baseline'. Read-only, no undo step.",
             CMcpJson::object(), McpSchemaViewState(), CMcpJson::null());
}

void RegisterTimeScale(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"level",
        McpSchemaProperty(u"integer",
                          u"level of the time axis (0 = year, up to the finest level); unit is the alternative"));
    Add(properties, u"unit",
        McpSchemaEnum(McpTimeScaleUnitNames(), u"time unit of the time axis; level is the alternative"));
    Add(properties, u"subdivision",
        McpSchemaDefault(
            McpSchemaIntegerRange(u"subdivision of the time unit, 1 to 3 (defaults to 1); year has none", 1, 3),
            CMcpJson::number(1)));
    Register(table, u"velmorax_timescale_apply", mcpAccessWrite, u"Apply time scale",
             u"Applies the time scale of the time axis - either through level or through unit plus subdivision. A "
             u"pure display property: tasks, dates, assignments, calendars and baselines stay untouched. One undo "
             u"step; a level already set creates none.",
             properties, McpSchemaTimeScale(),
             McpSchemaMerge(McpSchemaOneOf({u"level", u"unit"}), McpSchemaDependentRequired(u"subdivision", u"unit")));
}

void RegisterWindowLayout(CMcpToolTable& table)
{
    Register(table, u"velmorax_window_layout_get", mcpAccessRead, u"Read window layout",
             u"Reads the window state: width and height of the visible client area, windowWidth and windowHeight "
             u"including the frame, dpi, maximized, infoPanel (the docking bar holding the property sheet), statusBar "
             u"and ribbon (normal or minimized). Read-only, no undo step.",
             CMcpJson::object(), McpSchemaWindowLayout(), CMcpJson::null());

    CMcpJson properties = CMcpJson::object();
    Add(properties, u"width",
        McpSchemaProperty(u"integer", u"width of the visible client area in pixels; give it together with height"));
    Add(properties, u"height",
        McpSchemaProperty(u"integer", u"height of the visible client area in pixels; give it together with width"));
    Add(properties, u"infoPanel",
        McpSchemaProperty(u"boolean", u"show or hide the info window, the docking bar holding the property sheet"));
    Add(properties, u"statusBar",
        McpSchemaProperty(u"boolean",
                          u"show or hide the status bar; among other things it shows the path of the resource pool "
                          u"file"));
    Add(properties, u"ribbon",
        McpSchemaEnum(McpJsonStringArray({u"normal", u"minimized"}),
                      u"state of the ribbon; minimized shows the tab row only"));
    Register(table, u"velmorax_window_layout_apply", mcpAccessRead, u"Apply window layout",
             u"Applies the window state for reproducible screenshots; at least one parameter is required, and sizes "
             u"left out stay as they are. It answers like velmorax_window_layout_get. No undo step, no change to the "
             u"project. The state holds for the running session only.",
             properties, McpSchemaWindowLayout(),
             McpSchemaAnyOf({u"width", u"height", u"infoPanel", u"statusBar", u"ribbon"}));
}
} // namespace

void McpRegisterViewStateTools(CMcpToolTable& table)
{
    RegisterAnalysisOptions(table);
    RegisterViewState(table);
    RegisterTimeScale(table);
    RegisterWindowLayout(table);
}
