#pragma once

// The document's commands of the build, insert and view-option groups of the ribbon, as the
// running program routes them: the main view owns one instance and hands every command and
// update-UI request that its own map does not serve to it, before the routing goes on to the
// document and the frame. Each command handler writes the document handler's entry and exit
// trace lines and runs the document operation that already does the work (its bracket gives
// the undo step and the refusals); each update handler says whether the command applies to
// the current state and, for the switches and modes, whether it is ticked.
//
// Three kinds of state are read and written here: the shared state CBase (selection, view
// type, insertion and link-drawing modes, layouts, filters), the program settings g_settings
// (display switches, per view type or global) and the application pool g_reference (whether
// it comes from the integration server).
//
// Display options never open a bracket: they are no part of the undo history and leave the
// document's modified flag alone.
#include "platform/ui/CmdTarget.h"

#include <QString>

#include <functional>

class CBase;
class CCmdUI;
class CKalmoroDoc;
class CKalmoroView;
class CResourceFilter;

class CKalmoroViewCommands : public CCmdTarget
{
public:
    // Scheduling passes and the related build commands.
    static constexpr unsigned nIdBuildArrangeNumber = 10020;
    static constexpr unsigned nIdBuildAssistantAddEmployee = 10040;
    static constexpr unsigned nIdBuildAssistantRemoveEmployee = 10042;
    static constexpr unsigned nIdBuildAssistantAddMachine = 10044;
    static constexpr unsigned nIdBuildAssistantRemoveMachine = 10046;
    static constexpr unsigned nIdBuildAssistantKeepEmployeeRole = 10048;
    static constexpr unsigned nIdBuildAssistantKeepMachineRole = 10050;
    static constexpr unsigned nIdBuildPosition = 10055;
    static constexpr unsigned nIdBuildControlTime = 10060;
    static constexpr unsigned nIdBuildTaskPercent = 10063;
    static constexpr unsigned nIdBuildConnects = 10065;
    static constexpr unsigned nIdBuildKeepTime = 10075;
    static constexpr unsigned nIdBuildLeftTime = 10080;
    static constexpr unsigned nIdBuildLeftChain = 10082;
    static constexpr unsigned nIdBuildRightChain = 10084;
    static constexpr unsigned nIdBuildOptimization = 10090;
    static constexpr unsigned nIdBuildRightTime = 10100;
    static constexpr unsigned nIdBuildWBSArrangeNet = 10110;
    static constexpr unsigned nIdBuildWBSArrangeNumber = 10120;
    static constexpr unsigned nIdBuildWBSArrangeTime = 10130;
    static constexpr unsigned nIdBuildWBSArrangeCode = 10132;
    static constexpr unsigned nIdBuildWBSArrangeName = 10134;

    // Insertion: context-menu inserts and links, ribbon inserts, ribbon link-drawing modes.
    static constexpr unsigned nIdContextNewIncompatibl = 10165;
    static constexpr unsigned nIdContextNewSerial0 = 10170;
    static constexpr unsigned nIdContextNewSerial1 = 10180;
    static constexpr unsigned nIdContextNewSerial2 = 10190;
    static constexpr unsigned nIdContextNewSerial3 = 10200;
    static constexpr unsigned nIdContextNewSerial4 = 10210;
    static constexpr unsigned nIdContextNewPack = 10240;
    static constexpr unsigned nIdContextNewTask = 10241;
    static constexpr unsigned nIdContextFileTask = 10242;
    static constexpr unsigned nIdContextFilePack = 10243;
    static constexpr unsigned nIdContextDBTask = 10244;
    static constexpr unsigned nIdContextDBPack = 10245;
    static constexpr unsigned nIdStartNewTask = 10600;
    static constexpr unsigned nIdStartNewPack = 10601;
    static constexpr unsigned nIdStartNewConnects = 10602;
    static constexpr unsigned nIdStartFileTask = 10900;
    static constexpr unsigned nIdStartDBTask = 10901;
    static constexpr unsigned nIdStartFilePack = 10902;
    static constexpr unsigned nIdStartDBPack = 10903;
    static constexpr unsigned nIdStartSerial0 = 10904; // ... 10908 the link types 0-4
    static constexpr unsigned nIdStartIncompatibl = 10909;

    // Display options.
    static constexpr unsigned nIdDrawReserve = 10153;
    static constexpr unsigned nIdDrawProgressStart = 10154;
    static constexpr unsigned nIdDrawProgressFinish = 10155;
    static constexpr unsigned nIdDrawText = 10156;
    static constexpr unsigned nIdDrawConnect = 10157;
    static constexpr unsigned nIdDrawConnect2 = 10158;
    static constexpr unsigned nIdDrawCritical = 10159;
    static constexpr unsigned nIdDrawHolidayType = 10160;
    static constexpr unsigned nIdDrawStartTime = 10252;
    static constexpr unsigned nIdDrawFinishTime = 10254;
    static constexpr unsigned nIdDrawOnlyDifference = 10255;
    static constexpr unsigned nIdDrawControlTime = 10256;
    static constexpr unsigned nIdDrawMilestoneInCalendar = 10257;
    static constexpr unsigned nIdDrawMilestoneInPack = 10258;
    static constexpr unsigned nIdDrawMilestoneInResouece = 10259;
    static constexpr unsigned nIdDrawNowTime = 10260;
    static constexpr unsigned nIdDrawOnlyCompleted = 10280;
    static constexpr unsigned nIdDrawCalendarCycle = 10282;
    static constexpr unsigned nIdDrawPaymentCost = 10538;
    static constexpr unsigned nIdDrawLatePaymentCost = 10539;

    // Progress and split, links, packs under the mouse, outline, baselines, shared resources.
    static constexpr unsigned nIdTaskSplit = 10732;
    static constexpr unsigned nIdTaskSplitTimeMenu = 10745;
    static constexpr unsigned nIdTaskDetachIncompatibl = 10730;
    static constexpr unsigned nIdSubprojectFileOpen = 10722;
    static constexpr unsigned nIdOutlineFirst = 10540;
    static constexpr unsigned nIdOutlineCollapse = 10545;
    static constexpr unsigned nIdOutlineLast = 10546;
    static constexpr unsigned nIdStartDelete = 10547;
    static constexpr unsigned nIdStructure = 10531;
    static constexpr unsigned nIdStartShapeMoveInPack = 10606;
    static constexpr unsigned nIdStartShapeMoveOutPack = 10607;
    static constexpr unsigned nIdStartShapeMoveWBSCodeUp = 10150;
    static constexpr unsigned nIdStartShapeMoveWBSCodeDown = 10140;
    static constexpr unsigned nIdStartProject = 10478;
    static constexpr unsigned nIdStartInfo = 10925;
    static constexpr unsigned nIdStartShowControlTime = 10608;
    static constexpr unsigned nIdStartShowNow = 10609;
    static constexpr unsigned nIdStartShowStart = 10610;
    static constexpr unsigned nIdStartShowFinish = 10611;
    static constexpr unsigned nIdFavoritCreate = 11160;
    static constexpr unsigned nIdFavoritManage = 11161;
    static constexpr unsigned nIdBuildAddPlan = 10010;
    static constexpr unsigned nIdBuildSelectPlan = 10015;
    static constexpr unsigned nIdBuildDeletePlan = 10070;
    static constexpr unsigned nIdResourceShared = 11310;
    static constexpr unsigned nIdResourceExclusive = 11311;
    // Edit group.
    static constexpr unsigned nIdEditCopy = 57634;
    static constexpr unsigned nIdEditCut = 57635;
    static constexpr unsigned nIdEditFind = 57636;
    static constexpr unsigned nIdEditPaste = 57637;
    static constexpr unsigned nIdEditSelectAll = 57642;

    // Filter group.
    static constexpr unsigned nIdStartFilter = 10479;
    static constexpr unsigned nIdStartFilterDeleteAll = 10480;
    static constexpr unsigned nIdStartFilterDeletePeriod = 10500;
    static constexpr unsigned nIdStartFilterDeleteResource = 10510;
    static constexpr unsigned nIdStartFilterDeletePack = 10520;
    static constexpr unsigned nIdStartFilterDeleteTask = 10525;
    static constexpr unsigned nIdStartFilterDeleteText = 10526;

    // Insertion modes of CBase::m_typeNewShape and link-drawing modes of m_typeNewSerial.
    static constexpr int nNewShapeTask = 0;
    static constexpr int nNewShapeFileTask = 2;
    static constexpr int nNewShapeFilePack = 3;
    static constexpr int nNewShapeDBTask = 4;
    static constexpr int nNewShapeDBPack = 5;
    static constexpr int nNewShapePack = 6;
    static constexpr int nNewSerialIncompatibl = 5;

    CKalmoroViewCommands(CKalmoroView* pView, CKalmoroDoc* pDocument);
    ~CKalmoroViewCommands() override;

    // A command about to run first lets the document take the properties panel's pending
    // changes, as every command routed to the document does.
    bool OnCmdMsg(unsigned nId, int nCode, void* pExtra, bool bProbe) override;
    // A command the document routes itself (it has taken the panel's changes already): runs
    // it by the map alone; with bProbe only whether the map has it.
    bool RunForDocument(unsigned nId, bool bProbe);

    // The enable rules that more than one command shares (effective view type t).
    static bool IsChartView(int t) { return t == 0 || t == 1 || t == 2; }
    static bool IsResourceView(int t) { return (t >= 4 && t <= 9) || t == 12 || t == 13; }
    static bool IsWbsArrangeView(int t) { return t == 2 || t == 3 || t == 16 || t == 17; }
    // A task whose completion the progress commands may set: no timesheet data.
    static bool IsProgressTask(const class CTask* pTask);
    // Opens a project file by its path as the application does (command 10722); the
    // application registers it.
    static void SetSubprojectFileOpener(std::function<void(const QString&)> opener);
    // The undo (redo) command's text: string 23255 (23252) with the name of the newest
    // step's command kind put in; nothing put in when the list is empty.
    static QString HistoryCaption(const CBase* pBase, bool bUndo);
    // Registers the desktop's clipboard as the element clipboard (once; start-up).
    static void InstallDesktopClipboard();

private:
    // KalmoroViewCommandsEdit.cpp
    void MapEditCommands();
    // KalmoroViewCommandsFilter.cpp
    void MapFilterCommands();

    // KalmoroViewCommandsBuild.cpp
    void MapBuildCommands();
    void RunPackPass(const char16_t* pszName, void (CKalmoroDoc::*pPass)(class CPack*));
    void RunChainPass(const char16_t* pszName, bool bLeft);
    void OnBuildConnects();
    void OnUpdateBuildChain(CCmdUI* pCmdUI, bool bLeft) const;
    void OnUpdateBuildKeepTime(CCmdUI* pCmdUI) const;
    void OnUpdateBuildOptimization(CCmdUI* pCmdUI) const;

    // KalmoroViewCommandsInsert.cpp
    void MapInsertCommands();
    void OnContextNewShape(const char16_t* pszName, int nTypeNewShape);
    void OnContextNewSerial(const char16_t* pszName, int nTypeNewSerial);
    void OnStartSerial(const char16_t* pszName, int nTypeNewSerial);
    bool HasSecondGantt() const;
    bool CanStartNewPack() const;

    // KalmoroViewCommandsProgress.cpp, ...Links.cpp, ...Subproject.cpp, ...Outline.cpp,
    // ...Baseline.cpp, ...Shared.cpp
    void MapProgressCommands();
    void MapLinkCommands();
    void MapSubprojectCommands();
    void MapOutlineCommands();
    void MapBaselineCommands();
    void MapSharedCommands();

    // KalmoroViewCommandsDraw.cpp
    void MapDrawCommands();
    // The view gets 1088 posted (redraw), or 1068 sent or posted (reload the panes).
    void Redraw();
    void Reload();
    void PostReload();
    CResourceFilter* CurrentFilter() const;

    CBase* Base() const;
    // Effective view type t (a saved view's base type) and raw view type r.
    int ViewType() const;
    int RawViewType() const;

    CKalmoroView* m_pView;
    CKalmoroDoc* m_pDocument;
};
