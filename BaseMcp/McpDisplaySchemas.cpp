#include "BaseMcp/McpDisplaySchemas.h"

#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpSchemaShorthand.h"

namespace
{
using namespace McpSchemaShorthand;

CMcpJson Plain(QStringView strType, QStringView strDescription)
{
    return McpSchemaProperty(strType, strDescription);
}

CMcpJson SelectionDescribed(QStringView strDescription)
{
    return McpSchemaDescribe(McpSchemaBaselineSelection(), strDescription);
}
} // namespace

CMcpJson McpSchemaBaselineSelectionProperties()
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"number", Plain(u"integer", u"number of the selected baseline; 0 = none"));
    Add(properties, u"dynamic", Plain(u"boolean", u"true = dynamic selection"));
    Add(properties, u"name", Plain(u"string", u"name of the selected baseline; missing when none is selected"));
    return properties;
}

CMcpJson McpSchemaBaselineSelection()
{
    return McpSchemaObject(McpSchemaBaselineSelectionProperties(), McpJsonStringArray({u"number", u"dynamic"}));
}

CMcpJson McpSchemaBaselineArray()
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"number", Plain(u"integer", u"number of the baseline"));
    Add(properties, u"name", Plain(u"string", u"name of the baseline"));
    Add(properties, u"uuid", Plain(u"string", u"UUID of the baseline"));
    return McpSchemaArray(McpSchemaObject(properties, McpJsonStringArray({u"number", u"name", u"uuid"})),
                          u"all baselines of the project");
}

CMcpJson McpSchemaBaselineList()
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"selection", SelectionDescribed(u"the selected baseline"));
    Add(properties, u"plans", McpSchemaBaselineArray());
    return McpSchemaObject(properties, McpJsonStringArray({u"selection", u"plans"}));
}

CMcpJson McpSchemaBaselineSelectResult()
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"selection", SelectionDescribed(u"the selected baseline"));
    return McpSchemaObject(properties, McpJsonStringArray({u"selection"}));
}

CMcpJson McpSchemaBaselineCreated()
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"number", Plain(u"integer", u"number of the created baseline"));
    Add(properties, u"name", Plain(u"string", u"name of the created baseline"));
    Add(properties, u"uuid", Plain(u"string", u"UUID of the created baseline"));
    Add(properties, u"selection", SelectionDescribed(u"the selected baseline"));
    return McpSchemaObject(properties, McpJsonStringArray({u"number", u"name", u"uuid", u"selection"}));
}

CMcpJson McpSchemaFavoriteView()
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"name",
        Plain(u"string", u"name of the favourite view; the key for velmorax_view_favorite_select and "
                         u"velmorax_view_favorite_delete"));
    Add(properties, u"view",
        McpSchemaNullableString(u"MCP name of the view the favourite was saved from (as in velmorax_view_state_get); "
                                u"null for a view without MCP name"));
    return McpSchemaObject(properties, McpJsonStringArray({u"name"}));
}

CMcpJson McpSchemaFavoriteList()
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"favorites",
        McpSchemaArray(McpSchemaFavoriteView(), u"all favourite views of the project in menu order"));
    Add(properties, u"storage",
        McpSchemaEnum(McpJsonStringArray({u"project", u"user", u"client"}),
                      u"where the favourites live: in the project file, or per user or per client on the Integration "
                      u"Server"));
    Add(properties, u"current",
        McpSchemaNullableString(u"name of the favourite view currently visible; null while a regular view is visible"));
    return McpSchemaObject(properties, McpJsonStringArray({u"favorites", u"storage"}));
}

CMcpJson McpSchemaWindowLayout()
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"width", Plain(u"integer", u"width of the visible area in pixels"));
    Add(properties, u"height", Plain(u"integer", u"height of the visible area in pixels"));
    Add(properties, u"windowWidth", Plain(u"integer", u"width of the window in pixels"));
    Add(properties, u"windowHeight", Plain(u"integer", u"height of the window in pixels"));
    Add(properties, u"dpi", Plain(u"integer", u"screen resolution in dpi"));
    Add(properties, u"maximized", Plain(u"boolean", u"true = window maximized"));
    Add(properties, u"infoPanel", Plain(u"boolean", u"info window visible"));
    Add(properties, u"statusBar", Plain(u"boolean", u"status bar visible"));
    Add(properties, u"ribbon", McpSchemaEnum(McpJsonStringArray({u"normal", u"minimized"}), u"state of the ribbon"));
    return McpSchemaObject(properties, McpJsonStringArray({u"width", u"height", u"windowWidth", u"windowHeight", u"dpi",
                                                           u"maximized", u"infoPanel", u"statusBar", u"ribbon"}));
}

CMcpJson McpSchemaPropertyPanel()
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"type", Plain(u"string", u"kind of the open property sheet; 'other' for an unknown one"));
    Add(properties, u"uuid", Plain(u"string", u"UUID of the shown element; missing when there is none"));
    Add(properties, u"number", Plain(u"integer", u"number of the shown element; missing when there is none"));
    Add(properties, u"name", Plain(u"string", u"name of the shown element; missing when there is none"));
    Add(properties, u"activeTab", Plain(u"string", u"the tab in front; missing when no property sheet is open"));
    Add(properties, u"availableTabs", McpSchemaStringArray(u"names of all tabs of the open property sheet"));
    Add(properties, u"infoPanelVisible", Plain(u"boolean", u"true = the docking bar is visible"));
    return McpSchemaObject(properties, McpJsonStringArray({u"type", u"availableTabs", u"infoPanelVisible"}));
}

CMcpJson McpSchemaSessionDialogs()
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"visible", Plain(u"boolean", u"true = the recording mode is on for this session"));
    Add(properties, u"autoCloseSeconds",
        Plain(u"integer", u"seconds a box stays on screen before the timer answers; missing while the mode is off"));
    Add(properties, u"scope",
        McpSchemaEnum(McpJsonStringArray({u"next", u"session"}),
                      u"next = the next mutating call uses the mode up, session = it holds until switched off; "
                      u"missing while the mode is off"));
    Add(properties, u"autoAnswer",
        McpSchemaEnum(McpJsonStringArray({u"escape", u"enter"}),
                      u"what the timer presses: escape = Cancel, else No, else OK; enter = the default button; "
                      u"missing while the mode is off"));
    return McpSchemaObject(properties, McpJsonStringArray({u"visible"}));
}
