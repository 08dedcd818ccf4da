// The tools that steer the display of the open project the way a user does with the mouse:
// outline and row selection of a resource view, the columns of the list, the property
// sheet, and the message-box recording mode of the session. All of them are reading tools.

#include "BaseMcp/McpArrayLimits.h"
#include "BaseMcp/McpDisplaySchemas.h"
#include "BaseMcp/McpKeywords.h"
#include "BaseMcp/McpResultSchemas.h"
#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpSchemaShorthand.h"
#include "BaseMcp/McpToolFamilies.h"

namespace
{
using namespace McpSchemaShorthand;

void Register(CMcpToolTable& table, QStringView strName, qint32 nHints, QStringView strTitle,
              QStringView strDescription, const CMcpJson& properties, const CMcpJson& required,
              const CMcpJson& outputSchema, const CMcpJson& extraKeys)
{
    McpRegisterTool(table, strName, mcpAccessRead, nHints, nullptr, strTitle, strDescription, properties, required,
                    outputSchema, extraKeys);
}

// The closing sentences of every tool that changes only how the project is displayed.
#define DISPLAY_ONLY(WHAT, WRITES)                                                                                     \
    u"No undo step and no change to the plan itself - no task, no assignment, no date moves; that is why this tool "   \
    u"counts as read-only. What it does change is the way the project is displayed: " WHAT u" is stored with the "     \
    u"project, and going through the user interface marks the document as changed, so a later save writes " WRITES

void RegisterOutline(CMcpToolTable& table)
{
    Register(table, u"velmorax_outline_get", mcpHintIdempotent, u"Read outline state",
             u"Reads how far the visible resource or capacity view is expanded: outline names the absolute state "
             u"where the view is in one (collapsed, level_1 to level_3, expanded) and mixed where it is not, "
             u"openRows[] names every group row that is open in the same coordinates the report uses per row, "
             u"levels[] gives the grouping of the view outermost first, and canExpand and canCollapse say whether "
             u"anything is left to do. In any other view the call fails and points at velmorax_view_state_apply. "
             u"Read-only, no undo step.",
             CMcpJson::object(), McpSchemaRequired(), McpSchemaOutline(), CMcpJson::null());

    CMcpJson properties = CMcpJson::object();
    Add(properties, u"outline",
        McpSchemaEnum(McpOutlineStateNames(true),
                      u"collapsed closes everything, level_1 to level_3 open down to that level, expanded opens "
                      u"everything. step_expand and step_collapse move one step, exactly like the ribbon buttons - "
                      u"they depend on where the view stands and are therefore not repeatable. Give either this or "
                      u"openRows"));
    Add(properties, u"openRows",
        McpSchemaArray(McpSchemaGroupRow(u"coordinates of one row to open", false),
                       u"exactly these group rows end up open, every other one closed. Give either this or outline",
                       g_nMcpMaxElements));
    Register(table, u"velmorax_outline_apply", 0, u"Apply outline state",
             u"Expands or collapses the visible resource or capacity view - the same effect as the expand and "
             u"collapse buttons of the ribbon. Give exactly one of outline and openRows; openRows restores a state "
             u"read before, row by row, which outline alone cannot do once someone has opened rows by hand. In any "
             u"other view the call fails and points at velmorax_view_state_apply. " DISPLAY_ONLY(
                 u"the outline state", u"the new state along.") u" It answers like velmorax_outline_get.",
             properties, McpSchemaRequired(), McpSchemaOutline(), McpSchemaOneOf({u"outline", u"openRows"}));

    CMcpJson rowProperties = CMcpJson::object();
    Add(rowProperties, u"row",
        McpSchemaGroupRow(u"coordinates of the group row to open or close, as velmorax_outline_get reports them "
                          u"under openRows",
                          false));
    Add(rowProperties, u"action",
        McpSchemaEnum(McpJsonStringArray({u"expand", u"collapse"}), u"expand opens the row, collapse closes it"));
    Register(table, u"velmorax_outline_row_apply", mcpHintIdempotent, u"Apply outline state of one row",
             u"Opens or closes one single group row of the visible resource or capacity view - the same effect as "
             u"clicking the plus or minus in front of it. Every other row keeps its state, which is what sets this "
             u"apart from velmorax_outline_apply. Rows that become visible this way can be opened the same way, level "
             u"by level. A row already in the wanted state is left alone and reported back, so the call can be "
             u"repeated. A row whose parent is still closed is not addressable; open the parent first. In any other "
             u"view the call fails and points at velmorax_view_state_apply. Like a click it moves the selection to "
             u"that row and the property sheet of the info window follows. " DISPLAY_ONLY(
                 u"the outline state", u"the new state along.") u" It answers like velmorax_outline_get.",
             rowProperties, McpSchemaRequired(u"row", u"action"), McpSchemaOutline(), CMcpJson::null());
}

void RegisterRowSelection(CMcpToolTable& table)
{
    Register(table, u"velmorax_row_selection_get", mcpHintIdempotent, u"Read row selection",
             u"Reads which row of the visible resource or capacity view is selected, in the same coordinates the "
             u"report uses per row. selected:false means none is. In any other view the call fails and points at "
             u"velmorax_view_state_apply. Read-only, no undo step.",
             CMcpJson::object(), McpSchemaRequired(), McpSchemaRowSelection(), CMcpJson::null());

    CMcpJson properties = CMcpJson::object();
    Add(properties, u"row",
        McpSchemaGroupRow(u"coordinates of the row to select, as velmorax_outline_get reports them under openRows; "
                          u"add taskUuid to select a task listed under that row instead",
                          true));
    Register(table, u"velmorax_row_selection_apply", mcpHintIdempotent, u"Apply row selection",
             u"Selects one row of the visible resource or capacity view - the same effect as clicking it. The row is "
             u"scrolled into view and the property sheet of the info window follows, exactly as it does on a click. "
             u"A row whose parent is collapsed is not addressable; open it first through velmorax_outline_apply. In "
             u"any other view the call fails and points at velmorax_view_state_apply. " DISPLAY_ONLY(
                 u"the selected row", u"it along.") u" Pass taskUuid inside row to select a task listed under that "
                                                    u"row instead of the row itself - the detail rows have no "
                                                    u"coordinate of their own, they hang below their "
                                                    u"group row; that is what makes the gantt secondary view show the "
                                                    u"task with its links. It answers like "
                                                    u"velmorax_row_selection_get.",
             properties, McpSchemaRequired(u"row"), McpSchemaRowSelection(), CMcpJson::null());
}

void RegisterColumns(CMcpToolTable& table)
{
    Register(table, u"velmorax_view_columns_get", mcpHintIdempotent, u"Read columns of the view",
             u"Reads the columns of the list on the left of the visible view - the Gantt chart, the three variance "
             u"views and the resource and capacity views carry one. Per column it gives name (the contract name), "
             u"caption (the heading in the language of the running program), visible, width in neutral units and "
             u"toggleable, in display order and hidden columns included. The field order repeats that display order "
             u"as a plain list of names, ready to be passed back to velmorax_view_columns_apply. In the network "
             u"diagram and the bar network diagram there is no such list and the call fails, pointing at "
             u"velmorax_view_state_apply. Read-only, no undo step.",
             CMcpJson::object(), McpSchemaRequired(), McpSchemaColumnOutput(), CMcpJson::null());

    CMcpJson properties = CMcpJson::object();
    Add(properties, u"order",
        McpSchemaStringArray(u"display order of the columns from left to right: the contract names of ALL columns of "
                             u"the view, each exactly once - the same array velmorax_view_columns_get reports under "
                             u"order. This arranges the column headers; it does not sort the rows, and it does not "
                             u"show or hide anything - a hidden column keeps its place in the list and takes it up "
                             u"once it is shown. A list that leaves a column out or names one twice is rejected, "
                             u"never completed",
                             g_nMcpMaxColumns));
    Add(properties, u"columns",
        McpSchemaArray(McpSchemaColumnInput(u"one column to change; give visible, width or both"),
                       u"the columns to change - every column left out stays as it is. Each entry needs name and at "
                       u"least one of visible and width",
                       g_nMcpMaxColumns));
    Register(table, u"velmorax_view_columns_apply", mcpHintIdempotent, u"Apply columns of the view",
             u"Shows, hides, sizes and arranges columns of the list on the left of the visible view - the same effect "
             u"as the context menu of the column header, dragging its edge and the column arrangement dialog. Give "
             u"order, columns or both; a call with neither is rejected. Under columns only the columns named are "
             u"touched, and a column that already stands as asked is left alone, so the call can be repeated. "
             u"Rejected in plain words: an unknown column name, hiding a column the context menu greys out, a width "
             u"on a column that stays hidden ({ visible: true, width: X } in one entry shows it and sizes it in one "
             u"go), and an order that leaves a column out or names one twice. The list at the bottom of a view with a "
             u"second chart is not addressable. " DISPLAY_ONLY(u"the column state",
                                                               u"it along.") u" It answers like "
                                                                             u"velmorax_view_columns_get.",
             properties, McpSchemaRequired(), McpSchemaColumnOutput(), McpSchemaAnyOf({u"order", u"columns"}));
}

void RegisterPropertyPanel(CMcpToolTable& table)
{
    Register(table, u"velmorax_property_panel_get", mcpHintIdempotent, u"Read property sheet",
             u"Reads the property sheet in the info window: type (info, task, project, subproject, portfolio, "
             u"combination, other), uuid, number and name of the element shown, activeTab, availableTabs[] and "
             u"infoPanelVisible. Read-only, no undo step.",
             CMcpJson::object(), McpSchemaRequired(), McpSchemaPropertyPanel(), CMcpJson::null());

    CMcpJson properties = CMcpJson::object();
    Add(properties, u"uuid",
        McpSchemaProperty(u"string", u"UUID of the task, subproject or project; empty = the main project"));
    Add(properties, u"number",
        McpSchemaProperty(u"integer", u"number of the part where the UUID is ambiguous (a task that was split)"));
    Add(properties, u"tab",
        McpSchemaProperty(u"string", u"the tab that shall come to the front; velmorax_property_panel_get reports the "
                                     u"names in availableTabs[]"));
    Register(table, u"velmorax_property_panel_open", mcpHintIdempotent, u"Open property sheet",
             u"Shows a task, a subproject or the project in the property sheet of the info window, optionally on a "
             u"named tab. A hidden info window is shown for that (for the running session only). The element gets "
             u"selected and scrolled into view along the way - the selection is part of the picture. Purely "
             u"navigational: values are set through velmorax_task_update, velmorax_subproject_update and the other "
             u"writing tools. No undo step, no change to the project. It answers like velmorax_property_panel_get.",
             properties, McpSchemaRequired(), McpSchemaPropertyPanel(), CMcpJson::null());

    Register(table, u"velmorax_property_panel_close", mcpHintIdempotent, u"Close property sheet",
             u"Switches the property sheet back to the info sheet. Where the info sheet is open already it does "
             u"nothing, and that is not an error. No undo step, no change to the project. It answers like "
             u"velmorax_property_panel_get.",
             CMcpJson::object(), McpSchemaRequired(), McpSchemaPropertyPanel(), CMcpJson::null());
}

void RegisterSessionDialogs(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"visible",
        McpSchemaProperty(u"boolean", u"true switches the recording mode on, false switches it off. While it is on, "
                                      u"every call of this session that would show a message box in the user "
                                      u"interface shows that same box on screen, and a timer closes it"));
    Add(properties, u"autoCloseSeconds",
        McpSchemaDefault(McpSchemaIntegerRange(u"seconds a box stays on screen before the timer answers it, 1 to 60 "
                                               u"(defaults to 10); ignored when visible is false",
                                               1, 60),
                         CMcpJson::number(10)));
    Add(properties, u"scope",
        McpSchemaDefault(McpSchemaEnum(McpJsonStringArray({u"next", u"session"}),
                                       u"next (the default) holds for the next mutating call of this session only "
                                       u"and is used up by it, whether it showed a box or not; session holds until "
                                       u"visible is set to false or the session ends. Ignored when visible is false"),
                         McpJsonString(u"next")));
    Add(properties, u"autoAnswer",
        McpSchemaDefault(
            McpSchemaEnum(McpJsonStringArray({u"escape", u"enter"}),
                          u"escape (the default) presses what the Escape key would press - Cancel where there is one, "
                          u"else No, else OK - which is exactly the answer a call gives without the mode, so error "
                          u"code, text and project stay the same. enter presses the default button of the box; on the "
                          u"question about moving fixed dates that is Yes, so the command is carried out and the fixed "
                          u"elements move along - the result then differs from a call without the mode. Ignored when "
                          u"visible is false"),
            McpJsonString(u"escape")));
    Register(table, u"velmorax_session_dialogs_set", mcpHintIdempotent, u"Set recording mode for message boxes",
             u"Switches the recording mode of this session: with visible true, every following call that would show "
             u"a message box in the user interface - a warning, a hint, the question about moving fixed dates - shows "
             u"the real box on screen for screenshots, and a timer closes it after autoCloseSeconds with the answer "
             u"chosen by autoAnswer. A person who clicks earlier wins. The call that showed a box returns only once "
             u"the box is closed, so run it in the background and take the picture meanwhile; every other tools/call "
             u"sent while a box stands is refused with dialog_open and the remaining seconds. Each box shown is "
             u"reported in _meta.dialogs[] of the answer with title, text, buttons, answer and shownMs. After a "
             u"server start the mode is off. No undo step, no change to the project. It answers with the state now "
             u"in force.",
             properties, McpSchemaRequired(u"visible"), McpSchemaSessionDialogs(), CMcpJson::null());
}

#undef DISPLAY_ONLY
} // namespace

void McpRegisterDisplayTools(CMcpToolTable& table)
{
    RegisterOutline(table);
    RegisterRowSelection(table);
    RegisterColumns(table);
    RegisterPropertyPanel(table);
    RegisterSessionDialogs(table);
}
