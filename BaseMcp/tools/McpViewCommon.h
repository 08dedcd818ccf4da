#pragma once

// What the view tools share: the view families of the effective view type, the window side
// of a document's main view (McpFindView), the main frame (McpFindMainFrame), the keyword
// forms of the view state and the panel state. User-interface thread, inside a tool call.
#include "BaseMcp/McpJson.h"

#include <QList>
#include <QString>
#include <QStringView>

class CBase;
class CKalmoroDoc;
class CMcpViewWindow;
class CResourceFilter;
struct SMcpRequest;

bool McpIsTaskView(int nViewType);
bool McpIsVarianceView(int nViewType);
// Resource views 4-9.
bool McpIsResourceView(int nViewType);
bool McpIsCapacityView(int nViewType);
bool McpIsResourceOrCapacityView(int nViewType);
// Which lower panes (10, 11, 14, 20) and display modes (0-6) a view type accepts.
bool McpAcceptsSecondaryView(int nViewType, int nChart);
bool McpAcceptsDisplay(int nViewType, int nDisplayMode);
// The chart keyword of a lower-pane value ("none" for anything but 10, 11, 14).
QString McpChartName(int nChart);
// The grouping level kind (0-9) of a keyword; -1 for none.
int McpGroupingLevelFromName(const QString& strName);
// The key of tooltip switch nIndex (0-18, in the settings' order); empty outside.
QStringView McpTooltipKey(int nIndex);

// The window side when the document's first view is a main view with a view window;
// otherwise message 34271 on the request and null.
CMcpViewWindow* McpFindView(CKalmoroDoc& doc, SMcpRequest& request);
// The window side when the main frame exists; otherwise message 34272 and null.
CMcpViewWindow* McpFindMainFrame(SMcpRequest& request);

// The cost-curve filter and the task filter record of the view shown.
CResourceFilter* McpCostCurveFilter(const CBase& base);
CResourceFilter* McpTaskFilterRecord(const CBase& base);

CMcpJson McpTimeScaleJson(CKalmoroDoc& doc);
CMcpJson McpTaskFilterJson(const CBase& base);
CMcpJson McpViewStateJson(CKalmoroDoc& doc);
CMcpJson McpAnalysisOptionsJson(CKalmoroDoc& doc);
CMcpJson McpPanelStateJson(CKalmoroDoc& doc);
