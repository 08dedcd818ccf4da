#pragma once

#include "foundation/WinRecords.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <map>

// A colour, 0x00BBGGRR (the same alias as the colour helpers').
using COLORREF = quint32;

// Box sizes, colours and fonts of one kind of shape (tasks or packs) in the network and
// Gantt charts. Sizes are pixels at 96 dpi.
struct SSettingsShape {
    int nPRTH = 0;  // half width of a network box
    int nPRTV1 = 0; // network box extent above its middle line
    int nPRTV2 = 0; // network box extent below its middle line
    int nGNTV1 = 0; // Gantt network box extent above the middle line
    int nGNTV2 = 0; // Gantt network box extent below the middle line
    COLORREF colorrefFill = 0;
    COLORREF colorrefFontIn = 0;
    COLORREF colorrefFontOut = 0;
    LOGFONTW logfontIn{};
    LOGFONTW logfontOut{};
};

// Remembered message-box answers: message id -> the answer given while the box's
// "do not ask again" option was ticked. Ordered, so its stored text is deterministic.
using CMessageBoxResultMap = std::map<int, int>;

// The program-wide record of display and editing options, with its one instance
// g_settings. A plain value type: the option pages copy it and assign it back.
//
// Every stored field is named by its value in the settings key: a group prefix is a
// nested member ("Editor.nAutoSaveTime" is g_settings.Editor.nAutoSaveTime), a value
// family with an index appended is an array ("bDrawText.5" is bDrawText[5]). The layout
// values of dialogs, pages and sheets and the remembered message-box answers live here
// too, under their value names. CSettingsStore moves the record to and from the store;
// the run-time fields at the end are never stored.
//
// Colours are 0x00BBGGRR; flags are one byte unless they are declared int (those are
// stored and read as integers, so a stored 2 stays 2).
class CSettings
{
public:
    enum {
        nViewTypes = 20,
        nDialogTaskPages = 13,
        nDialogPackPages = 10,
        nDialogConflictPages = 7,
        nTooltipFields = 19,
        nPaneBackColors = 4,
        nUnitTables = 3,
        nUnitTexts = 5,
    };

    CSettings();

    // Row background of a resource kind (TYPERESOURCE 0-8, 9 the project); 0 otherwise.
    COLORREF GetBarColor(int nTypeResource) const;
    // The same colour with its luminance lowered by 20 on the 0-240 scale.
    COLORREF GetBarColorDark(int nTypeResource) const;

    // Recomputes the network and Gantt grid steps and the row ratio from the box sizes
    // and spacings; their stored values never survive a start.
    void Normalize();

    // First day of the week, 1 Sunday to 7 Saturday (run-time only).
    int nFirstDayOfWeek = 2;

    SSettingsShape Task;
    SSettingsShape Pack;

    struct {
        bool bDrawWeekend = true;
        bool bDrawHoliday = true;
        bool bUpdateControlTime = false;
        COLORREF colorrefWeekend = 0xEEEEEE;
        COLORREF colorrefStop = 0xB4B4B4;
        COLORREF colorrefNow = 0xCFFFF4;
        COLORREF colorrefHoliday = 0xDCDCDC;
        COLORREF colorrefCrow = 0xFFDFE2;
        COLORREF colorrefFont = 0x3B3B3B;
        COLORREF colorrefPen = 0;
        LOGFONTW logfont{};
        LOGPEN logpenNet{};
        LOGPEN logpenControlTime{};
        LOGPEN logpenStartTime{};
        LOGPEN logpenFinishTime{};
        LOGPEN logpenPeriodTime{};
    } Calendar;

    struct {
        COLORREF colorrefFont = 0x3B3B3B;
        LOGFONTW logfont{};
        LOGPEN logpenNet{};
    } Ruler;

    struct {
        COLORREF colorrefFontList = 0x3B3B3B;
        COLORREF colorrefFontResource = 0x3B3B3B;
        LOGFONTW logfontList{};
        LOGFONTW logfontResource{};
    } Table;

    struct {
        double fMaterialVolume = 1.0;
        qint64 nDuration = 28800; // seconds of work
        quint32 ulResourceQuantity = 1;
        bool bPrimaryCalendar = false;
        bool bPrimaryStart = false;
        int nTypeResourceFixed = 0; // TYPEFIXED
    } Default;

    struct {
        bool bReserve = true;
        bool bResourceKeep = true;
    } Builder;

    struct {
        bool bDialogHideOnEscape = false;
        bool bDialogHideOnOk = false;
        bool bDialogHideOnCancel = false;
        bool bDialogHideOnDelete = false;
        bool bDialogShowOnNewShape = false;
        bool bDialogShowOnLBDblClk = true;
        bool bReadOnlyColorGray = true;
        double dScaleStep = 1.0;
        int nQuantityUndo = 100;
        qint64 nCriticalPathSensitivity = 0; // seconds of float; stored as 4 bytes
        int nSensitivity = 10;
        int nYearFTE = 1500;
        int nShade = 20;
        int nSpacePRT = 30;
        int nSpaceGNT = 20;
        int nStepShapePRTH = 180;
        int nStepShapePRTV = 150;
        int nStepStartShapePRTH = 100;
        int nStepStartShapePRTV = 100;
        int nStepStartShapeGNTV = 32;
        int nStepStartCorridorPRTV = 0;
        int nStepStartCorridorGNTV = 0;
        int nOffsetTuning = 4;
        int nMarker = 40;
        int nAutoSaveTime = 5;           // minutes; 0 or less: no backups
        int nClearStatusbarInfoTime = 5; // seconds
        int nTypeId = 1;
        QString strCostMetric;
    } Editor;

    struct {
        QString strEncoding;
        QString strSchema;
    } XML;

    // Stylesheet reference of generated project XML (no stored value).
    QString strXmlStylesheet;

    struct {
        int bActive = 0;
        int nPort = 3928;
        int bReadOnly = 0;
        QString strApiKey;
        int nMaxResponseBytes = 900000; // read, never written back
    } Mcp;

    struct {
        int nBorderLeft = 0;
        int nBorderRight = 0;
        int nBorderTop = 0;
        int nBorderBottom = 0;
        int nRetryTableColumn = 2;
        int bPageNumber = 0;
        int bPageBorderMarker = 0;
        int bHeaderFrame = 0;
        int bFooterFrame = 1;
        int bRetryHeader = 1;
        int bRetryFooter = 1;
        int bRetryCalendar = 1;
        int bRetryTable = 1;
        int bRetryFrame = 1;
        QString strDeviceName;
        int nOrientation = 2;    // landscape
        int nPaperSize = 9;      // A4
        int nPaperLength = 2100; // tenths of a millimetre
        int nPaperWidth = 2970;
    } Print;

    struct {
        int nHeightCrowd = 20;
        int nHeightItem = 20;
    } Layout;

    bool bDrawStraightLine = false;
    bool bDrawMilestoneInPack = false;
    bool bDrawMilestoneInResouece = false;
    bool bDrawMilestoneInCalendar = false;
    bool bDrawOnlyDifference = false;
    bool bDrawProgressStart = false;
    bool bDrawProgressFinish = false;
    bool bDrawChartAll = true;
    bool bShowTooltip = true; // read, never written back
    bool bDraw3D = false;
    bool bDrawStartTime = false;
    bool bDrawFinishTime = true;
    bool bDrawControlTime = true;
    bool bDrawNowTime = true;
    bool bDrawRulerMap = false;
    bool bDrawMaxQuantity = true;
    bool bDrawShapeWorkTime = true;
    bool bDrawSelectBorder = true;
    bool bAdjustReference = true;
    bool bVersionNotes = false;
    bool bCheckUpdate = true;

    // Indexed by view type.
    bool bDrawReserve[nViewTypes]{};
    bool bDrawCritical[nViewTypes]{};
    bool bDrawText[nViewTypes]{};
    bool bDrawConnect[nViewTypes]{};
    bool bShowControl[nViewTypes]{};
    bool bDrawHolidayType[nViewTypes]{}; // run-time only

    // Indexed by page of the properties panel and by tooltip field.
    bool bShowDialogTask[nDialogTaskPages]{};
    bool bShowDialogPack[nDialogPackPages]{};
    bool bShowDialogConflict[nDialogConflictPages]{};
    bool bTooltips[nTooltipFields]{};

    COLORREF colorrefHighlight = 0xD0FFCF;
    COLORREF colorrefCostPlan = 0x800040;
    COLORREF colorrefCostFact = 0x0000FF;
    COLORREF colorrefCritical = 0x354BEA;
    COLORREF colorrefPercent = 0x000000;
    COLORREF colorrefDifferenz = 0xDDF2FF;
    COLORREF colorrefBGResourceEmployeeRole = 0xFAF0E2;
    COLORREF colorrefBGResourceTeam = 0xDFF2FD;
    COLORREF colorrefBGResourceEmployee = 0xDDFFDD;
    COLORREF colorrefBGResourceMaterial = 0xDDFFDD;
    COLORREF colorrefBGResourceMachineRole = 0xF1EDD2;
    COLORREF colorrefBGResourceMachine = 0xDDFFDD;
    COLORREF colorrefBGProject = 0xDDFFFF;
    COLORREF colorrefBProjectCategory = 0xE6E6FF;
    COLORREF colorrefBGProjectStatus = 0xFAFFE6;
    COLORREF colorrefBGProjectCustomer = 0xFFEBF5; // stored as "colorrefBGProjectCustomer "
    COLORREF colorrefBGWarning = 0xFFCCFF;
    COLORREF colorrefBGConflict = 0xCCFFFF;
    COLORREF colorrefChartOverflow = 0x5780FF;
    COLORREF colorrefChartHiring = 0x00C5F3;
    COLORREF colorrefChartDemand = 0x97623E;
    COLORREF colorrefChartOffer = 0x6DCF1F;
    COLORREF colorrefChartAll = 0xFF0080;
    COLORREF colorrefFolder = 0xA2E9FF;

    LOGPEN logpenParallel{};
    LOGPEN logpenIncompatibl{};
    LOGPEN logpenResourceNet{};
    LOGPEN logpenGanttNet{};
    LOGPEN logpenReservePlus{};
    LOGPEN logpenReserveMinus{};
    LOGPEN logpenPayment{};
    LOGPEN logpenDeadlines{};

    // Layout values of dialogs, pages and sheets, one field per stored value. Pages that
    // exist once per resource kind are named with the kind. The texts are the owners'
    // own forms; the store passes them through unchanged.
    struct {
        QString ResourceEmployeeRolePage, ResourceTeamPage, ResourceEmployeePage, ResourceMaterialPage,
            ResourceMachineRolePage, ResourceMachinePage, ProjectCategoryPage, ProjectStatusPage, ProjectCustomerPage;
        QString TaskEmployeeRolePage_Enable, TaskTeamPage_Enable, TaskEmployeePage_Enable, TaskMaterialPage_Enable,
            TaskMachineRolePage_Enable, TaskMachinePage_Enable, TaskEmployeeRoleEmployeePage_Enable;
        QString PackEmployeeRolePage_Enable, PackTeamPage_Enable, PackEmployeePage_Enable, PackMaterialPage_Enable,
            PackMachineRolePage_Enable, PackMachinePage_Enable;
        QString TaskEmployeeRolePage_Selected, TaskTeamPage_Selected, TaskEmployeePage_Selected,
            TaskMaterialPage_Selected, TaskMachineRolePage_Selected, TaskMachinePage_Selected,
            TaskEmployeeRoleEmployeePage_Selected;
        QString TaskEmployeeRolePage_Private, TaskTeamPage_Private, TaskEmployeePage_Private, TaskMaterialPage_Private,
            TaskMachineRolePage_Private, TaskMachinePage_Private, TaskEmployeeRoleEmployeePage_Private;
        QString PackEmployeeRolePage_Selected, PackTeamPage_Selected, PackEmployeePage_Selected,
            PackMaterialPage_Selected, PackMachineRolePage_Selected, PackMachinePage_Selected;
        QString PackEmployeeRolePage_Private, PackTeamPage_Private, PackEmployeePage_Private, PackMaterialPage_Private,
            PackMachineRolePage_Private, PackMachinePage_Private;
        QString PlanTaskEmployeeRolePage, PlanTaskTeamPage, PlanTaskEmployeePage, PlanTaskMaterialPage,
            PlanTaskMachineRolePage, PlanTaskMachinePage;
        QString PlanPackEmployeeRolePage, PlanPackTeamPage, PlanPackEmployeePage, PlanPackMaterialPage,
            PlanPackMachineRolePage, PlanPackMachinePage;
        QString UseResourceEmployeeRolePage, UseResourceTeamPage, UseResourceEmployeePage, UseResourceMaterialPage,
            UseResourceMachineRolePage, UseResourceMachinePage;
        QString FilterDialog, ResourceCalendarPage, UseEmployeeTeamPage, UseMachineTeamPage, AssistantEmployeePage,
            AssistantTaskPage, AssistantEmployeeRolePage, SelectTaskDialog, SplitDialog, PositionPackPage,
            PositionTaskPage, PortfolioDialog, DBFolderDialog, DBPortfolioDialog, DBPortfolioPropertyDialog,
            ChangeCalendarCycleDialog, ChangeCalendarExeptionDialog, ChangeCostDialog, ChangeUtilizationDialog;
        QString UseTasksEmployeeRolePage, UseTasksTeamPage, UseTasksEmployeePage, UseTasksMaterialPage,
            UseTasksMachineRolePage, UseTasksMachinePage, UseTasksDummyPage;
        QString InfoConflictBalancePage, InfoConflictResourceOverloadPage, InfoConflictResourceLossPage,
            InfoConflictPercentPage, InfoConflictConsictecyPage;
        QString InfoPortfolioPage, InfoDBLinkPage, DBDocumentPage, DBLinksDialog, DBDocumentDialog;
    } ColumnWidths;

    struct {
        QString PortfolioDialog, DBFolderDialog, DBPortfolioDialog;
        QString CompareEmployeeRolePage, CompareTeamPage, CompareEmployeePage, CompareMaterialPage,
            CompareMachineRolePage, CompareMachinePage, CompareCalendarPage;
        QString NormalizeEmployeeRolePage_Local, NormalizeTeamPage_Local, NormalizeEmployeePage_Local,
            NormalizeMaterialPage_Local, NormalizeMachineRolePage_Local, NormalizeMachinePage_Local,
            NormalizeCalendarPage_Local;
        QString NormalizeEmployeeRolePage_Global, NormalizeTeamPage_Global, NormalizeEmployeePage_Global,
            NormalizeMaterialPage_Global, NormalizeMachineRolePage_Global, NormalizeMachinePage_Global,
            NormalizeCalendarPage_Global;
        QString TaskEmployeeRolePage_Enable, TaskTeamPage_Enable, TaskEmployeePage_Enable, TaskMaterialPage_Enable,
            TaskMachineRolePage_Enable, TaskMachinePage_Enable, TaskEmployeeRoleEmployeePage_Enable;
        QString PackEmployeeRolePage_Enable, PackTeamPage_Enable, PackEmployeePage_Enable, PackMaterialPage_Enable,
            PackMachineRolePage_Enable, PackMachinePage_Enable;
        QString TaskEmployeeRolePage_Selected, TaskTeamPage_Selected, TaskEmployeePage_Selected,
            TaskMaterialPage_Selected, TaskMachineRolePage_Selected, TaskMachinePage_Selected,
            TaskEmployeeRoleEmployeePage_Selected;
        QString TaskEmployeeRolePage_Private, TaskTeamPage_Private, TaskEmployeePage_Private, TaskMaterialPage_Private,
            TaskMachineRolePage_Private, TaskMachinePage_Private, TaskEmployeeRoleEmployeePage_Private;
        QString PackEmployeeRolePage_Selected, PackTeamPage_Selected, PackEmployeePage_Selected,
            PackMaterialPage_Selected, PackMachineRolePage_Selected, PackMachinePage_Selected;
        QString PackEmployeeRolePage_Private, PackTeamPage_Private, PackEmployeePage_Private, PackMaterialPage_Private,
            PackMachineRolePage_Private, PackMachinePage_Private;
        QString UseTasksEmployeeRolePage, UseTasksTeamPage, UseTasksEmployeePage, UseTasksMaterialPage,
            UseTasksMachineRolePage, UseTasksMachinePage, UseTasksDummyPage;
        QString InfoConflictBalancePage, InfoConflictResourceOverloadPage, InfoConflictResourceLossPage,
            InfoConflictPercentPage, InfoConflictConsictecyPage;
        QString InfoPortfolioPage, InfoDBLinkPage, DBDocumentPage, DBLinksDialog, DBDocumentDialog;
    } ColumnVisibles;

    struct {
        int ResourceEmployeeRolePage = 0, ResourceTeamPage = 0, ResourceEmployeePage = 0, ResourceMaterialPage = 0,
            ResourceMachineRolePage = 0, ResourceMachinePage = 0, ProjectCategoryPage = 0, ProjectStatusPage = 0,
            ProjectCustomerPage = 0;
        int UseTasksEmployeeRolePage = 5, UseTasksTeamPage = 5, UseTasksEmployeePage = 5, UseTasksMaterialPage = 5,
            UseTasksMachineRolePage = 5, UseTasksMachinePage = 5, UseTasksDummyPage = 5;
        int InfoConflictBalancePage = 8, InfoConflictResourceOverloadPage = 8, InfoConflictResourceLossPage = 8,
            InfoConflictPercentPage = 8, InfoConflictConsictecyPage = 0;
        int InfoPortfolioPage = 8, InfoDBLinkPage = 2, DBDocumentPage = 0, DBFolderDialog = 0, DBPortfolioDialog = 12,
            DBLinksDialog = 3, DBDocumentDialog = 8;
    } ColumnSort;

    struct {
        bool ResourceEmployeeRolePage = true, ResourceTeamPage = true, ResourceEmployeePage = true,
             ResourceMaterialPage = true, ResourceMachineRolePage = true, ResourceMachinePage = true,
             ProjectCategoryPage = true, ProjectStatusPage = true, ProjectCustomerPage = true;
        int UseTasksEmployeeRolePage = 0, UseTasksTeamPage = 0, UseTasksEmployeePage = 0, UseTasksMaterialPage = 0,
            UseTasksMachineRolePage = 0, UseTasksMachinePage = 0, UseTasksDummyPage = 0;
        int InfoConflictBalancePage = 0, InfoConflictResourceOverloadPage = 0, InfoConflictResourceLossPage = 0,
            InfoConflictPercentPage = 0, InfoConflictConsictecyPage = 0;
        bool InfoPortfolioPage = false, InfoDBLinkPage = false, DBDocumentPage = false, DBFolderDialog = false,
             DBPortfolioDialog = false, DBLinksDialog = false, DBDocumentDialog = false;
    } ColumnAsc;

    struct {
        int UseTasksEmployeeRolePage = 0, UseTasksTeamPage = 0, UseTasksEmployeePage = 0, UseTasksMaterialPage = 0,
            UseTasksMachineRolePage = 0, UseTasksMachinePage = 0, UseTasksDummyPage = 1;
    } UseTask;

    struct {
        int UseRollesEmployeeRolePage = 0, UseRollesTeamPage = 0, UseRollesEmployeePage = 1, UseRollesMaterialPage = 0,
            UseRollesMachineRolePage = 0, UseRollesMachinePage = 1, UseRollesDummyPage = 0;
    } UseRolle;

    struct {
        int DBDocumentPage = 1, DBDocumentDialog = 1;
    } LastFolderId;

    struct {
        int DBFolderDialog = 0, DBPortfolioDialog = 1;
    } TypeLock;

    struct {
        int DBFolderDialog = 1;
    } Plan;

    struct {
        int DBFolderDialog = -1;
    } FolderId;

    struct {
        QString FilterDialog, ResourceSheet, CompareDialog, AssistantSheet, SelectTaskDialog, NormalizeSheet,
            ARPSDialog, RPTDialog, MainFrame, SplitDialog, PositionSheet, PortfolioDialog, ImportSheet, DBLinksDialog,
            DBDocumentDialog, DBFolderDialog, DBLoginDialog, DBPortfolioDialog, DBPortfolioPropertyDialog,
            DBVersionNotesDialog, ChangeCalendarCycleDialog, ChangeCalendarExeptionDialog, ChangeCostDialog,
            ChangeUtilizationDialog;
    } Placement;

    struct {
        QString CDBPortfolioDialog;
    } ReadOnlyIds;

    struct {
        QString ImportDelimiterPage = QStringLiteral(";");
    } Delimiter;

    struct {
        QString ImportDelimiterPage = QStringLiteral("DD.MM.YY hh:mm");
    } TimeFormat;

    struct {
        int ImportDelimiterPage = 0;
    } Header;

    struct {
        int ImportDelimiterPage = 0;
    } TypeStruct;

    struct {
        int ImportDelimiterPage = 2;
    } WeekStart;

    struct {
        int SplitDialog = 1;
    } SubItem;

    struct {
        int SplitDialog = 1;
    } Connect;

    struct {
        int SplitDialog = 0;
    } TypeSplit;

    // Filter entries of the assignment pages.
    struct {
        QStringList TaskEmployeeRolePage, TaskTeamPage, TaskEmployeePage, TaskMaterialPage, TaskMachineRolePage,
            TaskMachinePage;
        QStringList PackEmployeeRolePage, PackTeamPage, PackEmployeePage, PackMaterialPage, PackMachineRolePage,
            PackMachinePage;
    } Filter;

    // Column list of the delimited-text import.
    struct {
        QList<quint32> ImportAssignmentPage;
    } Assignment;

    CMessageBoxResultMap MessageBoxResult;

    // Run-time fields, never stored.
    LOGPEN logpenLabel{};
    COLORREF colorrefCalendarBack = 0;
    COLORREF colorrefPaneBack[nPaneBackColors]{};
    COLORREF colorrefPaneLine = 0;
    COLORREF colorrefPaneFrame = 0;
    COLORREF colorrefRowMark = 0xFAE6E6;
    COLORREF colorrefProjectFill = 0x808080;
    double dNetworkToGanttRatio = 150.0 / 56.0;
    double dDpiFactor = 1.0;
    double dDpiFactorDialog = 1.0;
    double dPrintFactor = 1.5;
    int nGanttListRowHeight = 0;
    // [0] duration units, [1] volume (effort) units, [2] the second unit table; each
    // indexed by the scale position of the view configuration.
    QString strUnitTexts[nUnitTables][nUnitTexts];
    double dOptimizationLimit1 = 10.0;
    double dOptimizationLimit2 = 10.0;
    int nScrollBarHeight = 0;
    int nScrollBarWidth = 0;
    int nPaneGap = 3;
    int nScrollMin = 0;
    int nScrollMax = 8000;
    int nScrollUnit = 5;
    int nAutoScrollZone = 0;
    QString strShortDateFormat; // the user's short date as "%d.%m.%y"; 8 characters or empty
    int nBuild = 0;             // build stamp of the program that last saved the settings
    int bRegisteredCloud = 0;   // "RegisteredCloud": the maker's cloud service is the server
};

extern CSettings g_settings;

// The remembered message-box answers, under the name the message box uses for them.
extern CMessageBoxResultMap& g_mapMessageBoxResult;

// The base font of the settings: "Arial", the given height and weight, default
// character set, pitch-and-family 1, everything else 0.
LOGFONTW MakeSettingsFont(int nHeight, int nWeight);
LOGPEN MakeSettingsPen(quint32 nStyle, int nWidth, COLORREF colorref);
