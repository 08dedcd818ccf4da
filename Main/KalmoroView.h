#pragma once

// The one view of the one document: it owns the view window of the current view type
// (m_pBaseWnd, one of the four view-window classes of CViewWindowFactory), lays it over its
// whole client area and replaces it when the view type changes (message 1025). It is the
// document's first view (CDocumentView): the document's refresh, reload and switch
// messages arrive here by their numbers.
//
// Every rebuild of the view window (1025 and the reload 1068) runs inside a
// CViewRebuildScope, so MCP tool calls are refused as busy meanwhile and the count is
// lowered again on every way out, an exception included.
#include "BaseCalss/document/DocumentView.h"
#include "BaseCalss/document/LinkValues.h"
#include "BaseMcp/tools/McpViewWindow.h"
#include "platform/ui/MessageWnd.h"
#include "platform/ui/PrintLoop.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <initializer_list>
#include <memory>
#include <vector>

class CBase;
class CBaseWnd;
class CSerial;
class CTask;
class CShape;
class CShapes;
class CTask;
class CKalmoroDoc;
class CPack;
class CKalmoroViewCommands;
class CResourceFilter;
class CCmdUI;
class CRibbonElement;

// The effective view type of the last switch (the crash report prints it).
extern quint16 g_nLastView;

class CDC;
class CPrintDialog;
class CPrintPreviewWnd;

class CKalmoroView : public QWidget, public CMessageWnd, public CDocumentView, public CPrintClient
{
public:
    // Messages of the view (WM_USER + n).
    static constexpr unsigned nMsgChangeControl = 1025;      // +1: wParam the view type
    static constexpr unsigned nMsgFitListWidth = 1031;       // +7: forwarded with lParam 3
    static constexpr unsigned nMsgReloadCtrl = 1068;         // +44
    static constexpr unsigned nMsgUpdateCtrl = 1088;         // +64
    static constexpr unsigned nMsgChangeHeightBottom = 1126; // +102: wParam the height
    static constexpr unsigned nMsgChangeWidthLeft = 1127;    // +103: wParam the width
    static constexpr unsigned nMsgReloadModelCtrl = 1134;    // +110
    static constexpr unsigned nMsgUpdateScrollRange = 1108;  // +84 to the view window
    static constexpr unsigned nMsgTakeTopRow = 1111;         // +87 to the view window
    static constexpr unsigned nMsgWarning = 1109;            // +85: wParam 1 or 2
    static constexpr unsigned nMsgOpenPack = 1100;           // +76: wParam the pack
    static constexpr unsigned nMsgClosePack = 1101;          // +77: wParam the pack
    static constexpr unsigned nMsgChangeSerialType = 1030;   // +6: wParam the link, lParam the type
    static constexpr unsigned nMsgEditIncompatibl = 1045;    // +21: wParam the group
    static constexpr unsigned nMsgEditSerial = 1048;         // +24: wParam the link
    static constexpr unsigned nMsgNewConnect = 1063;         // +39: wParam start id, lParam finish id
    static constexpr unsigned nMsgEditShape = 1046;          // +22: wParam the shape id
    static constexpr unsigned nMsgMoveInPack = 1057;
    static constexpr unsigned nMsgNewShape = 1066;           // +42: wParam x, lParam y of a click
    static constexpr unsigned nMsgEditPack = 1047;           // +23: wParam the pack
    static constexpr unsigned nMsgEditTask = 1050;           // +26: wParam the task
    // Deleting, editing, moving, selecting and showing (WM_USER + n). A shape parameter is
    // the shape's id as the panes post it, or its address as the document and lists send it;
    // either is looked up again in the live project, and a shape no longer there is ignored.
    static constexpr unsigned nMsgDeleteGroup = 1034;         // +10: the selection
    static constexpr unsigned nMsgDeleteIncompatibl = 1035;   // +11: wParam the group
    static constexpr unsigned nMsgDeletePack = 1036;          // +12: wParam the pack
    static constexpr unsigned nMsgDeleteSerial = 1037;        // +13: wParam the link
    static constexpr unsigned nMsgDeleteTask = 1038;          // +14: wParam the task
    static constexpr unsigned nMsgDialogInfo = 1039;          // +15: wParam the kind
    static constexpr unsigned nMsgEditCalendar = 1044;        // +20
    static constexpr unsigned nMsgMoveControlTime = 1054;     // +30: wParam the time
    static constexpr unsigned nMsgMoveFinishTime = 1056;      // +32: wParam the time
    static constexpr unsigned nMsgMoveShapeFinishGNT = 1058;  // +34: wParam the shape
    static constexpr unsigned nMsgMoveShapeGNT = 1059;        // +35: wParam the dragged shape
    static constexpr unsigned nMsgMoveShapePRT = 1060;        // +36: wParam x, lParam y
    static constexpr unsigned nMsgMoveShapeStartGNT = 1061;   // +37: wParam the shape
    static constexpr unsigned nMsgSelectionDraw = 1069;       // +45 to the view window
    static constexpr unsigned nMsgSelectionDrop = 1070;       // +46 to the view window
    static constexpr unsigned nMsgCheckSelect = 1076;         // +52: wParam the shape or 0
    static constexpr unsigned nMsgShowShape = 1078;           // +54: wParam the shape
    static constexpr unsigned nMsgHideSuperDialog = 1079;     // +55
    static constexpr unsigned nMsgMovePeriodTime = 1098;      // +74: wParam, lParam the ends
    static constexpr unsigned nMsgShowTime = 1117;            // +93: wParam the time
    static constexpr unsigned nMsgEditGrid = 1154;            // +130
    static constexpr unsigned nMsgEndListEdit = 1224;         // +200 to the left pane
    static constexpr unsigned nMsgChangeResource = 1027;      // +3: the pool in use changed
    static constexpr unsigned nMsgMakeResource = 1097;        // +73: wParam the filter to fill
    // The properties panel's requests and confirmed edits (Main/KalmoroViewPanel.cpp).
    static constexpr unsigned nMsgDialogPlan = 1040;          // +16: wParam baseline, lParam live shape
    static constexpr unsigned nMsgDialogUseResource = 1042;   // +18: wParam kind, lParam id
    static constexpr unsigned nMsgPromptSaveChange = 1067;    // +43
    static constexpr unsigned nMsgResetSelectShape = 1070;    // +46
    static constexpr unsigned nMsgSaveChange = 1072;          // +48
    static constexpr unsigned nMsgSuperDialogHide = 1079;     // +55
    static constexpr unsigned nMsgSuperDialogShow = 1080;     // +56
    static constexpr unsigned nMsgSuperDialogCancel = 1081;   // +57
    static constexpr unsigned nMsgSuperDialogPackOk = 1084;   // +60
    static constexpr unsigned nMsgSuperDialogSerialOk = 1085; // +61
    static constexpr unsigned nMsgSuperDialogTaskOk = 1086;   // +62
    static constexpr unsigned nMsgDialogInfoResource = 1091;  // +67: wParam kind, lParam id
    static constexpr unsigned nMsgReportTask = 1107;          // +83
    static constexpr unsigned nMsgDialogUseTasks = 1116;      // +92: wParam kind or pack, lParam id or 0
    static constexpr unsigned nMsgSuperDialogUseTasksOk = 1123; // +99
    static constexpr unsigned nMsgDialogReset = 1138;         // +114
    static constexpr unsigned nMsgCheckTrustedColumn = 1142;  // +118, posted
    static constexpr unsigned nMsgSelectItem = 1149;          // +125: wParam the virtual key
    static constexpr int nCommandKindProjectOk = 23223;
    static constexpr int nCommandKindSubprojectOk = 23224;
    static constexpr int nCommandKindTaskOk = 23226;
    static constexpr int nCommandKindSerialCrossOk = 23283;
    static constexpr int nCommandKindUseTasksOk = 23284;
    // Commands.
    static constexpr unsigned nIdEditUndo = 57643;
    static constexpr unsigned nIdEditRedo = 57644;
    static constexpr unsigned nIdControlFirst = 11140;
    static constexpr unsigned nIdControlLast = 11159;
    static constexpr unsigned nIdAddGantt = 11171;
    static constexpr unsigned nIdAddLoad = 11172;
    static constexpr unsigned nIdAddCost = 11173;
    static constexpr unsigned nIdChartFirst = 11175;
    static constexpr unsigned nIdChartLast = 11180;
    static constexpr int nCommandKindAddControl = 23281;
    static constexpr int nCommandKindChart = 23287;
    static constexpr int nCommandKindOpenPack = 23271;
    static constexpr int nCommandKindClosePack = 23273;
    static constexpr int nCommandKindNewSerial = 23244;      // + the link type
    static constexpr int nCommandKindNewIncompatibl = 23242;
    static constexpr int nCommandKindChangeSerialType = 23225;
    static constexpr int nCommandKindMoveInPack = 23233;
    static constexpr int nCommandKindNewTask = 23249;
    static constexpr int nCommandKindNewPack = 23243;
    static constexpr int nCommandKindDeleteGroup = 23212;
    static constexpr int nCommandKindDeleteIncompatibl = 23213;
    static constexpr int nCommandKindDeletePack = 23214;
    static constexpr int nCommandKindDeleteSerial = 23216;   // + the link type
    static constexpr int nCommandKindDeleteTask = 23221;
    static constexpr int nCommandKindMoveControlTime = 23229;
    static constexpr int nCommandKindMoveFinishTime = 23231;
    static constexpr int nCommandKindMoveShapePRT = 23232;
    static constexpr int nCommandKindMoveShapeGNT = 23236;
    static constexpr int nCommandKindMoveFinishPack = 23237;
    static constexpr int nCommandKindMoveStartPack = 23238;
    static constexpr int nCommandKindMoveFinishTask = 23239;
    static constexpr int nCommandKindMoveStartTask = 23241;
    static constexpr int nCommandKindMovePeriod = 23291;
    // The commands that are not remembered as the last command.
    static constexpr unsigned nIdsNotLastCommand[] = {11280, 11313, 11316};

    explicit CKalmoroView(CKalmoroDoc* pDocument, QWidget* pParent = nullptr);
    ~CKalmoroView() override;

    CKalmoroDoc* GetDocument() const { return m_pDocument; }
    CBaseWnd* GetViewWindow() const { return m_pBaseWnd; }

    // Creation: the view window of the document's view type as an empty visible child.
    bool OnCreate();
    // After the document was opened: the view type shown again through ChangeControl.
    void OnInitialUpdate();
    // Runs a reload of the view window that is waiting in the queue now (the window's rows
    // before its first picture); nothing when none waits.
    void ReloadNowIfPosted();
    // Whether the window made at creation, which the set-up replaces before it is ever shown,
    // leaves reloads to the set-up's window (on unless a test compares with a first window
    // that is reloaded as every other window).
    static void SetFirstWindowLeavesReloads(bool bLeaves) { s_bFirstWindowLeavesReloads = bLeaves; }

    // The context category of the view type is shown, then 1025 is sent.
    void ChangeControl(int nTypeControl);
    // Toggles the lower pane kind (10 load chart, 11 cost chart, 14 second Gantt).
    void ChangeAddControl(int nKind);
    // The resource kind of the lower chart (commands 11175-11180).
    void ChangeChart(unsigned nId);

    // The ribbon's selectors and the menus the view fills (KalmoroViewSelectors.cpp).
    // Update handlers of the view, lower-pane, resource-kind and saved-view commands.
    void OnUpdateStartControl(CCmdUI* pCmdUI);
    void OnUpdateStartChart(CCmdUI* pCmdUI);
    void OnUpdateStartCustomControl(CCmdUI* pCmdUI);
    // The registered before-show-menu message: fills the structures (10531), split points
    // (10745) and saved views (11162); any other element is left alone. Answers 1.
    qintptr OnBeforeShowRibbonItemMenu(CRibbonElement* pElement);
    // A split point's menu text: date, time of day and the share of the work before it.
    static QString SplitPointText(qint64 t, double dShare);
    // Shows saved view nIndex (commands 15100-15199); std::invalid_argument when there is
    // no such view.
    void FavoritSelect(int nIndex);
    // Structure commands 27200-27999, one undo step each.
    void OnStartStructure(unsigned nId);
    // The sort criterion of a table list, one undo step.
    void TableSortItem(int nList, int nCriterion);
    // The time scale (clamped to 0-21), one undo step; false when refused or rolled back.
    bool ChangeScaleTime(int nPosition);
    // As ChangeScaleTime, but nothing at all when the scale is already at the position.
    bool McpApplyTimeScale(int nPosition);
    // Table-view options and the Excel export of the view window (KalmoroViewTable.cpp).
    static constexpr unsigned nIdTableExportExcel = 11389;
    static constexpr unsigned nIdTableStructure = 11390;
    // The structure of the ribbon's combo box 11390, one undo step; nothing without it.
    void OnTableStructure();
    // The save dialog, then the workbook of the view window with every task a row of its own
    // and tasks not grouped; no undo step, the modified flag untouched.
    void OnTableExportExcel();
    // The export itself, without the dialog (false when the workbook could not be written).
    bool ExportViewToExcel(const QString& strPath);
    // Zoom, tooltip groups, the column editor and the review prompt (KalmoroViewZoom.cpp).
    static constexpr unsigned nMsgReviewPrompt = 1155; // +131, posted after printing
    // The screen zoom factor (Editor.dScaleStep); below 0.5 nothing happens.
    void SetScaleStep(double dFactor);
    // Asks for a review when the program is a store installation, the project is no sample,
    // has more than nine tasks and the stored review time has come. Answers TRUE.
    qintptr OnReviewPrompt();
    // An analysis view that an MCP client describes; every part says whether it was given.
    using SAnalysisView = SMcpAnalysisView;
    // Applies it in one undo step (kind 23291 when only the filter is asked for, else 23276),
    // then switches the view or rebuilds what changed; false when refused or rolled back.
    bool McpApplyAnalysisView(const SAnalysisView& request);

    // Handlers.
    qintptr OnChangeControl(quintptr wParam, qintptr lParam);
    qintptr OnReloadCtrl();
    qintptr OnReloadModelCtrl();
    qintptr OnUpdateCtrl();
    qintptr OnChangeWidthLeft(quintptr wParam);
    qintptr OnChangeHeightBottom(quintptr wParam);
    // Opens the next closed level below the pack; closes the pack and every pack below it.
    // Each runs in its command bracket (undo step, redraw of the view); false when the
    // bracket was refused or rolled back.
    qintptr OnOpenPack(CPack* pPack);
    qintptr OnClosePack(CPack* pPack);

    // A link (kinds 0-4) or incompatibility group (kind 5, the context's link kind) between
    // two tasks, in one command bracket, followed by forward scheduling. False when a check
    // refused it (its message shown), the bracket refused or rolled back.
    qintptr OnNewConnect(CShape* pStart, CShape* pFinish);
    // The link's type, then forward scheduling, in one bracket.
    qintptr OnChangeSerialType(CSerial* pSerial, int nTypeLink);
    // The selection without nested shapes into the pack, in one bracket; a single moved shape
    // is shown in the panel afterwards (network and Gantt views).
    qintptr OnMoveInPack(CPack* pTarget);
    // A new task or pack (the context's insertion mode 0 or 6), or a project from a file or
    // the server as tasks or a subproject (2-5), at the click (network views) or below the
    // selection or insertion row, in one bracket; it becomes the selection.
    qintptr OnNewShape(int x, int y);
    // Panel requests: each switches the properties panel (its objects in CBase cleared
    // first) and returns true.
    qintptr OnDialogInfo(int nMode);
    qintptr OnDialogReset();
    qintptr OnDialogPlan(CShape* pPlan, CShape* pLive);
    qintptr OnDialogInfoResource(int nKind, int nId);
    qintptr OnDialogUseResource(int nKind, int nId);
    qintptr OnDialogUseResourceTasks(int nKind, int nId);
    qintptr OnDialogUseTasksOfPack(CPack* pPack);
    qintptr OnResetSelectShape();
    // The panel's working task, pack, link or use items applied in one command bracket with
    // the scheduling they need; true when applied, false when refused (with its message) or
    // rolled back.
    qintptr OnSuperDialogTaskOk();
    qintptr OnSuperDialogPackOk();
    qintptr OnSuperDialogSerialOk();
    qintptr OnSuperDialogUseTasksOk();
    // After trusted scheduling was switched on: offers to show the Gantt list's compensator
    // column.
    qintptr OnCheckTrustedColumn();
    // A positive delay that is not a whole number of steps, raised to the next one.
    static qint64 RoundDelayToStep(qint64 nDelay, qint64 nStep);

    // Deleting (each one command bracket; false when refused or rolled back). The shared
    // state forgets every deleted shape (selection, edit pointers, filters' lists).
    qintptr OnDeleteTask(CTask* pTask);
    qintptr OnDeletePack(CPack* pPack);
    qintptr OnDeleteSerial(CSerial* pSerial);
    qintptr OnDeleteIncompatibl(class CIncompatibl* pGroup);
    // The selection without nested shapes.
    qintptr OnDeleteGroup();
    // Showing in the properties panel; the shape is selected and scrolled into view.
    qintptr OnEditPack(CPack* pPack);
    qintptr OnEditTask(CTask* pTask);
    qintptr OnEditShape(qint64 nId);
    qintptr OnEditGrid();
    // Moves from the chart panes. The Gantt moves read the new start and finish the pane
    // wrote into the insertion context (words 1 and 2).
    qintptr OnMoveShapeGNT(CShape* pDragged);
    qintptr OnMoveShapeStartGNT(CShape* pShape);
    qintptr OnMoveShapeFinishGNT(CShape* pShape);
    qintptr OnMoveShapePRT(int x, int y);
    qintptr OnMoveControlTime(qint64 t);
    qintptr OnMoveFinishTime(qint64 t);
    qintptr OnMovePeriodTime(qint64 tFirst, qint64 tSecond);
    // The forward pass of the chart moves: roll-ups around a pass in mode 0 from the project
    // start, inside the temporary links of the incompatibility groups.
    static void RunForwardPass(CPack* pRoot);

    // Selecting and showing (no command bracket). bModifier: Shift or Ctrl held.
    qintptr OnCheckSelect(CShape* pShape, bool bModifier);
    qintptr OnShowShape(CShape* pShape);
    qintptr OnShowTime(qint64 t);
    // The horizontal origin that brings [nLeft, nRight) into the visible [nAreaLeft,
    // nAreaRight) from nOrigin; never below 0.
    static int ScrollToShow(int nOrigin, int nLeft, int nRight, int nAreaLeft, int nAreaRight);
    // Width of the chart area of a view type inside a view window nWidth wide.
    int GetChartAreaWidth(int nViewType, int nWidth) const;

    // Keys and mouse before they reach the panes: true when consumed.
    bool PreTranslateMessage(QObject* pReceiver, QEvent* pEvent) override;
    // Before a command runs: an in-place edit of the list ends keeping its value, the
    // panel's pending changes are settled and the command is remembered as the last one.
    void BeforeCommand(unsigned nId, int nCode, void* pExtra, bool bProbe);
    // After the pool in use was edited or reloaded: the project follows the pool in one
    // bracket, then the undo history is emptied (CKalmoroDoc::ApplyResourcePoolChange).
    qintptr OnChangeResource();
    // Fills the filter with what the project takes from the program's pool (pool mode 1
    // only): its employee roles and every record it uses selected, its employee times.
    // The filter's shape list is emptied. Always TRUE.
    qintptr OnMakeResource(CResourceFilter* pFilter);
    // WM_USER+71 (KalmoroViewPool.cpp): the pool editor over a copy of the project's pool,
    // on the page of kind nKind (0-5; 6 the calendars) with record nId as search text; OK
    // makes the copy the project's own pool. Always TRUE.
    static constexpr unsigned nMsgEditReference = 1095;
    qintptr OnEditReference(int nKind, int nId);
    // Notices and passed-on requests (KalmoroViewNotices.cpp): WM_USER+85 kinds 0-3,
    // WM_USER+86, WM_USER+127 (TRUE when the replay succeeded) and WM_USER+119.
    qintptr OnWarning(int nKind);
    qintptr OnModified();
    qintptr OnLoadTestCase();
    qintptr OnCheckStructure();
    // The resource kind a view type lists (6: none).
    static int GetExpectedResourceKind(int nViewType);
    // The document's build, insert and display-option commands (CKalmoroViewCommands).
    CKalmoroViewCommands* GetDocumentCommands() const { return m_pCommands.get(); }

    // CDocumentView.
    void SendMessage(int nMessage, quint64 wParam, bool bPurge) override;
    void PostMessage(int nMessage, quint64 wParam, quint64 lParam = 0) override;
    void SendMessageParams(int nMessage, quint64 wParam, quint64 lParam) override;
    qint64 QueryMessage(int nMessage, quint64 wParam, quint64 lParam) override;
    void Freeze() override;
    void Thaw() override;
    void PumpOneMessage() override;
    void SetFocus() override;
    bool RunDocumentCommand(unsigned nId, bool bHandlerQuery) override;

    // Routing: the view's own map.
    bool OnCmdMsg(unsigned nId, int nCode, void* pExtra, bool bProbe) override;

    // Printing and the print preview of the current view (KalmoroViewPrint.cpp).
    static constexpr unsigned nIdFilePrint = 57607;
    static constexpr unsigned nIdFilePrintDirect = 57608;
    static constexpr unsigned nIdFilePrintPreview = 57609;
    bool OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(QPainter* pPainter, CPrintInfo* pInfo) override;
    void OnPrint(QPainter* pPainter, CPrintInfo* pInfo) override;
    void OnEndPrinting(QPainter* pPainter, CPrintInfo* pInfo) override;
    void OnEndPrintPreview();
    // The print dialog, the printout, then the review prompt is posted.
    void OnFilePrint();
    // Prints on the device without a dialog; returns the pages printed.
    unsigned PrintToDevice(QPagedPaintDevice& device, CPrintInfo& info);
    // Opens the print preview (false when it has no page); the preview is a child window
    // of the view until it is closed.
    bool OnFilePrintPreview();
    CPrintPreviewWnd* GetPrintPreview() const;
    // The page size of the preview in pixels at its resolution, from the print settings.
    static constexpr int nPreviewDpi = 300;
    static QSize GetPreviewPageSize();
    // A file the print dialog's printer writes to as PDF instead of printing (empty: the
    // chosen printer).
    QString m_strPrintOutputFile;

protected:
    bool event(QEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void focusInEvent(QFocusEvent* pEvent) override;

private:
    void RegisterPrintCommands();
    // Sets the printed mapping on the context for the page in device pixels.
    void SetPrintMapping(CDC& dc, const CPrintInfo& info) const;
    CPrintDialog* m_pPrintDialog = nullptr;
    QPointer<CPrintPreviewWnd> m_pPreview;
    void RegisterSelectorCommands();
    void RegisterTableCommands();
    void RegisterZoomCommands();
    void OnUpdateAddControl(CCmdUI* pCmdUI, std::initializer_list<int> views, int nKind);
    // The task of the split menu: the one selected task, not complete, without time sheets.
    const CTask* GetSplitTask() const;
    // The horizontal origin at which the analysis period starts.
    int PeriodOrigin(qint64 tStart) const;
    void InstallPanelHandlers();
    // Undo and redo (57643, 57644) with their keys.
    void InstallUndoCommands();
    // The forward pass over the project after a task edit, with the groups' links.
    void Reschedule();
    void OnSize(int cx, int cy);
    void RebuildPanelForCurrentKind();
    // The pack of a request when it is still in the project tree, else null.
    CPack* PackInTree(quintptr nPack) const;
    // The same for a task or pack, and for a link.
    CShape* ShapeInTree(quintptr nShape) const;
    // A shape named by its id or its address, when still in the project.
    CShape* ShapeFromParam(quintptr nShape) const;
    // Registers the edit, move, select and key handlers (constructor).
    void RegisterEditMessages();
    // The outline requests of the document (KalmoroViewOutline.cpp): the resource table's
    // rows (1128-1133) and the scroll request after a change of the tree's levels (1102).
    void RegisterOutlineMessages();
    void RegisterNoticeMessages();
    // Drops every pointer of the shared state into the shapes and the subtrees below them.
    void ForgetShapes(const CShapes& listGone);
    // F5: the computed and the expected capacity data of a loaded test case exchanged.
    void ToggleExpectedCapacity();
    // A click swallowed by the panel's question, replayed as a left click (posted).
    void ReplayClick(QWidget* pTarget, QPoint point);
    // The replayed button events (compared only, never read).
    const QEvent* m_pReplayPress = nullptr;
    const QEvent* m_pReplayRelease = nullptr;
    // Context reset, selection and the filters' shape lists after an insertion; bJoin: the
    // shape joins the selection, the context stays.
    static void ShowNewShape(CBase* pBase, CShape* pShape, bool bJoin = false);
    // Insertion modes 2-5 of OnNewShape: a project file or server project into pTarget.
    qintptr InsertProject(int nMode, CPack* pTarget, qint64 nWbsCode, QPoint point, qint64 tStart);
    bool ReadInsertProject(int nMode, CPack* pInsert);
    // A link of the packs' lists by its address; with bServerLinks also one of the links
    // between two projects that the server holds, kept apart from those lists.
    CSerial* SerialInTree(quintptr nSerial, bool bServerLinks = false) const;
    class CIncompatibl* GroupInTree(quintptr nGroup) const;
    // The chart context menu's commands (KalmoroViewMenu.cpp).
    void RegisterMenuCommands();
    CTask* GetSingleSelectedTask() const;
    void PostSerialDeleteOf(bool bIncoming, int nIndex);
    void DeleteAllSerialsOf(bool bIncoming);
    // The keyboard focus to the view window's left pane (the list) when it has one.
    void FocusLeftPane();
    // Ends an open or close bracket: without an undo step when the packs' open flags are
    // those taken before (ExpandedFlags); false when the bracket rolled back.
    bool EndOutlineCommand(int nKind, const std::vector<char>& flagsBefore);
    CBase* GetBase() const;
    // The document's commands and the pool messages (KalmoroViewCommandsPool.cpp).
    void MapDocumentCommands();

    CKalmoroDoc* m_pDocument;
    CBase* m_pBase = nullptr;
    CBaseWnd* m_pBaseWnd = nullptr;
    // The window is the one made at creation and the set-up has not replaced it yet.
    bool m_bWindowAwaitsSetUp = false;
    static inline bool s_bFirstWindowLeavesReloads = true;
    std::unique_ptr<CKalmoroViewCommands> m_pCommands;
};
