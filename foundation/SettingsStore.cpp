#include "foundation/SettingsStore.h"

#include "foundation/Logger.h"
#include "foundation/RegistryKey.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"

#include <QMap>

#include <cmath>
#include <cstring>
#include <type_traits>

namespace
{
enum EValueFlags : unsigned {
    ValuePlain = 0,
    ValueNotWritten = 1,   // read at start, never written back
    ValueColumnWidths = 2, // applied only from keys of a recent enough build
    ValueStoredAs32 = 4,   // a 64-bit field stored as a 4-byte integer
    ValueScale = 8,        // a scale factor: at least 0.5
};

constexpr double dMinimumScale = 0.5;

// Resource texts of the record.
constexpr unsigned nIdCostMetric = 24910;
constexpr unsigned nIdXmlEncoding = 25882;
constexpr unsigned nIdXmlSchema = 25883;
constexpr unsigned nIdXmlStylesheet = 25884;
constexpr unsigned nIdDurationUnits[CSettings::nUnitTexts] = {24995, 24996, 24997, 24998, 24999};
constexpr unsigned nIdVolumeUnits[CSettings::nUnitTexts] = {24980, 24990, 24992, 24993, 24994};
constexpr unsigned nIdSecondUnits[CSettings::nUnitTexts] = {24930, 24940, 24942, 24943, 24944};

QString IndexedName(QStringView strFamily, int nIndex)
{
    return FormatText(u"%s.%d", strFamily.toString(), nIndex);
}

// Every stored value of the record, in load and save order, as (name, field, flags).
// TSettings is CSettings for the load and const CSettings for the save; the one list keeps
// both directions on the same names, kinds and order. A field's name is the path of the
// field in the record, so the macros spell it only once.
#define VELM_VALUE(path) visit(QStringLiteral(#path), settings.path)
#define VELM_VALUE_FLAGS(path, flags) visit(QStringLiteral(#path), settings.path, flags)
#define VELM_SHAPE(group)                                                                                              \
    VELM_VALUE(group.colorrefFill);                                                                                    \
    VELM_VALUE(group.colorrefFontIn);                                                                                  \
    VELM_VALUE(group.colorrefFontOut);                                                                                 \
    VELM_VALUE(group.logfontIn);                                                                                       \
    VELM_VALUE(group.logfontOut);                                                                                      \
    VELM_VALUE(group.nGNTV1);                                                                                          \
    VELM_VALUE(group.nGNTV2);                                                                                          \
    VELM_VALUE(group.nPRTH);                                                                                           \
    VELM_VALUE(group.nPRTV1);                                                                                          \
    VELM_VALUE(group.nPRTV2)

template <typename TSettings, typename TVisitor> void VisitRecordValues(TSettings& settings, TVisitor& visit)
{
    VELM_SHAPE(Task);
    VELM_SHAPE(Pack);

    VELM_VALUE(Calendar.bUpdateControlTime);
    VELM_VALUE(Calendar.bDrawWeekend);
    VELM_VALUE(Calendar.bDrawHoliday);
    VELM_VALUE(Calendar.colorrefFont);
    VELM_VALUE(Calendar.colorrefPen);
    VELM_VALUE(Calendar.colorrefWeekend);
    VELM_VALUE(Calendar.colorrefStop);
    VELM_VALUE(Calendar.colorrefNow);
    VELM_VALUE(Calendar.colorrefHoliday);
    VELM_VALUE(Calendar.colorrefCrow);
    VELM_VALUE(Calendar.logfont);
    VELM_VALUE(Calendar.logpenNet);
    VELM_VALUE(Calendar.logpenControlTime);
    VELM_VALUE(Calendar.logpenStartTime);
    VELM_VALUE(Calendar.logpenFinishTime);
    VELM_VALUE(Calendar.logpenPeriodTime);

    VELM_VALUE(Ruler.colorrefFont);
    VELM_VALUE(Ruler.logfont);
    VELM_VALUE(Ruler.logpenNet);

    VELM_VALUE(Table.colorrefFontList);
    VELM_VALUE(Table.colorrefFontResource);
    VELM_VALUE(Table.logfontList);
    VELM_VALUE(Table.logfontResource);

    VELM_VALUE(Default.fMaterialVolume);
    VELM_VALUE(Default.nDuration);
    VELM_VALUE(Default.ulResourceQuantity);
    VELM_VALUE(Default.bPrimaryCalendar);
    VELM_VALUE(Default.bPrimaryStart);
    VELM_VALUE(Default.nTypeResourceFixed);

    VELM_VALUE(Builder.bReserve);
    VELM_VALUE(Builder.bResourceKeep);

    VELM_VALUE(Editor.bDialogHideOnEscape);
    VELM_VALUE(Editor.bDialogHideOnOk);
    VELM_VALUE(Editor.bDialogHideOnCancel);
    VELM_VALUE(Editor.bDialogHideOnDelete);
    VELM_VALUE(Editor.bDialogShowOnNewShape);
    VELM_VALUE(Editor.bDialogShowOnLBDblClk);
    VELM_VALUE(Editor.bReadOnlyColorGray);
    VELM_VALUE_FLAGS(Editor.dScaleStep, ValueScale);
    VELM_VALUE(Editor.nQuantityUndo);
    VELM_VALUE_FLAGS(Editor.nCriticalPathSensitivity, ValueStoredAs32);
    VELM_VALUE(Editor.nSensitivity);
    VELM_VALUE(Editor.nYearFTE);
    VELM_VALUE(Editor.nShade);
    VELM_VALUE(Editor.nSpacePRT);
    VELM_VALUE(Editor.nSpaceGNT);
    VELM_VALUE(Editor.nStepShapePRTH);
    VELM_VALUE(Editor.nStepShapePRTV);
    VELM_VALUE(Editor.nOffsetTuning);
    VELM_VALUE(Editor.nStepStartCorridorGNTV);
    VELM_VALUE(Editor.nStepStartCorridorPRTV);
    VELM_VALUE(Editor.nStepStartShapeGNTV);
    VELM_VALUE(Editor.nStepStartShapePRTH);
    VELM_VALUE(Editor.nStepStartShapePRTV);
    VELM_VALUE(Editor.nAutoSaveTime);
    VELM_VALUE(Editor.nClearStatusbarInfoTime);
    VELM_VALUE(Editor.nMarker);
    VELM_VALUE(Editor.nTypeId);
    VELM_VALUE(Editor.strCostMetric);

    VELM_VALUE(XML.strEncoding);
    VELM_VALUE(XML.strSchema);

    VELM_VALUE(Mcp.bActive);
    VELM_VALUE(Mcp.nPort);
    VELM_VALUE(Mcp.bReadOnly);
    VELM_VALUE(Mcp.strApiKey);
    VELM_VALUE_FLAGS(Mcp.nMaxResponseBytes, ValueNotWritten);

    VELM_VALUE(bDrawStraightLine);
    VELM_VALUE(bDrawMilestoneInCalendar);
    VELM_VALUE(bDrawMilestoneInPack);
    VELM_VALUE(bDrawMilestoneInResouece);
    VELM_VALUE(bDrawOnlyDifference);
    VELM_VALUE(bDrawProgressStart);
    VELM_VALUE(bDrawProgressFinish);
    VELM_VALUE(bDrawChartAll);

    // The five per-view arrays go index by index, the five arrays at each index.
    for (int nView = 0; nView < CSettings::nViewTypes; ++nView) {
        visit(IndexedName(u"bDrawReserve", nView), settings.bDrawReserve[nView]);
        visit(IndexedName(u"bDrawCritical", nView), settings.bDrawCritical[nView]);
        visit(IndexedName(u"bDrawText", nView), settings.bDrawText[nView]);
        visit(IndexedName(u"bDrawConnect", nView), settings.bDrawConnect[nView]);
        visit(IndexedName(u"bShowControl", nView), settings.bShowControl[nView]);
    }
    for (int nPage = 0; nPage < CSettings::nDialogTaskPages; ++nPage)
        visit(IndexedName(u"bShowDialogTask", nPage), settings.bShowDialogTask[nPage]);
    for (int nPage = 0; nPage < CSettings::nDialogPackPages; ++nPage)
        visit(IndexedName(u"bShowDialogPack", nPage), settings.bShowDialogPack[nPage]);
    for (int nPage = 0; nPage < CSettings::nDialogConflictPages; ++nPage)
        visit(IndexedName(u"bShowDialogConflict", nPage), settings.bShowDialogConflict[nPage]);
    VELM_VALUE_FLAGS(bShowTooltip, ValueNotWritten);
    for (int nField = 0; nField < CSettings::nTooltipFields; ++nField)
        visit(IndexedName(u"bTooltips", nField), settings.bTooltips[nField]);

    VELM_VALUE(bDraw3D);
    VELM_VALUE(bDrawStartTime);
    VELM_VALUE(bDrawFinishTime);
    VELM_VALUE(bDrawControlTime);
    VELM_VALUE(bDrawNowTime);
    VELM_VALUE(bDrawRulerMap);
    VELM_VALUE(bDrawMaxQuantity);
    VELM_VALUE(bDrawShapeWorkTime);
    VELM_VALUE(bDrawSelectBorder);
    VELM_VALUE(bAdjustReference);
    VELM_VALUE(bVersionNotes);
    VELM_VALUE(bCheckUpdate);

    VELM_VALUE(colorrefHighlight);
    VELM_VALUE(colorrefCostPlan);
    VELM_VALUE(colorrefCostFact);
    VELM_VALUE(colorrefCritical);
    VELM_VALUE(colorrefPercent);
    VELM_VALUE(colorrefDifferenz);
    VELM_VALUE(colorrefBGResourceEmployeeRole);
    VELM_VALUE(colorrefBGResourceTeam);
    VELM_VALUE(colorrefBGResourceEmployee);
    VELM_VALUE(colorrefBGResourceMaterial);
    VELM_VALUE(colorrefBGResourceMachineRole);
    VELM_VALUE(colorrefBGResourceMachine);
    VELM_VALUE(colorrefBGWarning);
    VELM_VALUE(colorrefBGConflict);
    VELM_VALUE(colorrefBGProject);
    VELM_VALUE(colorrefBProjectCategory);
    VELM_VALUE(colorrefBGProjectStatus);
    // The stored name has always ended in a blank.
    visit(QStringLiteral("colorrefBGProjectCustomer "), settings.colorrefBGProjectCustomer);
    VELM_VALUE(colorrefChartOverflow);
    VELM_VALUE(colorrefChartHiring);
    VELM_VALUE(colorrefChartDemand);
    VELM_VALUE(colorrefChartOffer);
    VELM_VALUE(colorrefChartAll);
    VELM_VALUE(colorrefFolder);

    VELM_VALUE(logpenIncompatibl);
    VELM_VALUE(logpenParallel);
    VELM_VALUE(logpenResourceNet);
    VELM_VALUE(logpenGanttNet);
    VELM_VALUE(logpenReservePlus);
    VELM_VALUE(logpenReserveMinus);
    VELM_VALUE(logpenPayment);
    VELM_VALUE(logpenDeadlines);

    VELM_VALUE(Print.nBorderLeft);
    VELM_VALUE(Print.nBorderRight);
    VELM_VALUE(Print.nBorderTop);
    VELM_VALUE(Print.nBorderBottom);
    VELM_VALUE(Print.nRetryTableColumn);
    VELM_VALUE(Print.bHeaderFrame);
    VELM_VALUE(Print.bFooterFrame);
    VELM_VALUE(Print.bPageNumber);
    VELM_VALUE(Print.bPageBorderMarker);
    VELM_VALUE(Print.bRetryHeader);
    VELM_VALUE(Print.bRetryFooter);
    VELM_VALUE(Print.bRetryCalendar);
    VELM_VALUE(Print.bRetryTable);
    VELM_VALUE(Print.bRetryFrame);
    VELM_VALUE(Print.strDeviceName);
    VELM_VALUE(Print.nOrientation);
    VELM_VALUE(Print.nPaperSize);
    VELM_VALUE(Print.nPaperLength);
    VELM_VALUE(Print.nPaperWidth);

    VELM_VALUE(Layout.nHeightCrowd);
    VELM_VALUE(Layout.nHeightItem);
}

// The layout values of dialogs, pages and sheets, the filter lists and the import column
// list, in load and save order. Families with one page per resource kind are spelled
// through VELM_KINDS6 (kinds 0-5) and VELM_KINDS9 (the pool editor's kinds 0-8).
#define VELM_WIDTHS(field)                                                                                             \
    visit(QStringLiteral("ColumnWidths." #field), settings.ColumnWidths.field, ValueColumnWidths);
#define VELM_VISIBLES(field) visit(QStringLiteral("ColumnVisibles." #field), settings.ColumnVisibles.field);
#define VELM_SORT(field) visit(QStringLiteral("ColumnSort." #field), settings.ColumnSort.field);
#define VELM_ASC(field) visit(QStringLiteral("ColumnAsc." #field), settings.ColumnAsc.field);
#define VELM_USETASK(field) visit(QStringLiteral("UseTask." #field), settings.UseTask.field);
#define VELM_USEROLLE(field) visit(QStringLiteral("UseRolle." #field), settings.UseRolle.field);
#define VELM_PLACEMENT(field) visit(QStringLiteral("Placement." #field), settings.Placement.field);
#define VELM_FILTER(field) visit(QStringLiteral("Filter." #field), settings.Filter.field);
#define VELM_KINDS6(M, pre, post)                                                                                      \
    M(pre##EmployeeRolePage##post)                                                                                     \
    M(pre##TeamPage##post)                                                                                             \
    M(pre##EmployeePage##post)                                                                                         \
    M(pre##MaterialPage##post)                                                                                         \
    M(pre##MachineRolePage##post)                                                                                      \
    M(pre##MachinePage##post)
#define VELM_KINDS9(M)                                                                                                 \
    VELM_KINDS6(M, Resource, )                                                                                         \
    M(ProjectCategoryPage)                                                                                             \
    M(ProjectStatusPage)                                                                                               \
    M(ProjectCustomerPage)
// The three lists of the seven task and six pack assignment pages.
#define VELM_ASSIGNMENT_PAGES(M)                                                                                       \
    VELM_KINDS6(M, Task, _Enable)                                                                                      \
    M(TaskEmployeeRoleEmployeePage_Enable)                                                                             \
    VELM_KINDS6(M, Pack, _Enable)                                                                                      \
    VELM_KINDS6(M, Task, _Selected)                                                                                    \
    M(TaskEmployeeRoleEmployeePage_Selected)                                                                           \
    VELM_KINDS6(M, Task, _Private)                                                                                     \
    M(TaskEmployeeRoleEmployeePage_Private)                                                                            \
    VELM_KINDS6(M, Pack, _Selected)                                                                                    \
    VELM_KINDS6(M, Pack, _Private)
#define VELM_INFO_CONFLICT(M)                                                                                          \
    M(InfoConflictBalancePage)                                                                                         \
    M(InfoConflictResourceOverloadPage)                                                                                \
    M(InfoConflictResourceLossPage)                                                                                    \
    M(InfoConflictPercentPage)                                                                                         \
    M(InfoConflictConsictecyPage)

template <typename TSettings, typename TVisitor> void VisitLayoutValues(TSettings& settings, TVisitor& visit)
{
    VELM_KINDS9(VELM_WIDTHS)
    VELM_KINDS9(VELM_SORT)
    VELM_KINDS9(VELM_ASC)

    VELM_ASSIGNMENT_PAGES(VELM_WIDTHS)

    VELM_KINDS6(VELM_WIDTHS, PlanTask, )
    VELM_KINDS6(VELM_WIDTHS, PlanPack, )

    VELM_KINDS6(VELM_WIDTHS, UseResource, )
    VELM_WIDTHS(FilterDialog)
    VELM_WIDTHS(ResourceCalendarPage)
    VELM_WIDTHS(UseEmployeeTeamPage)
    VELM_WIDTHS(UseMachineTeamPage)
    VELM_WIDTHS(AssistantEmployeePage)
    VELM_WIDTHS(AssistantTaskPage)
    VELM_WIDTHS(AssistantEmployeeRolePage)
    VELM_WIDTHS(SelectTaskDialog)
    VELM_WIDTHS(SplitDialog)
    VELM_WIDTHS(PositionPackPage)
    VELM_WIDTHS(PositionTaskPage)
    VELM_WIDTHS(PortfolioDialog)
    VELM_WIDTHS(DBFolderDialog)
    VELM_WIDTHS(DBPortfolioDialog)
    VELM_WIDTHS(DBPortfolioPropertyDialog)
    VELM_WIDTHS(ChangeCalendarCycleDialog)
    VELM_WIDTHS(ChangeCalendarExeptionDialog)
    VELM_WIDTHS(ChangeCostDialog)
    VELM_WIDTHS(ChangeUtilizationDialog)

    VELM_VISIBLES(PortfolioDialog)
    VELM_VISIBLES(DBFolderDialog)
    VELM_VISIBLES(DBPortfolioDialog)

    VELM_KINDS6(VELM_VISIBLES, Compare, )
    VELM_VISIBLES(CompareCalendarPage)

    VELM_KINDS6(VELM_VISIBLES, Normalize, _Local)
    VELM_VISIBLES(NormalizeCalendarPage_Local)
    VELM_KINDS6(VELM_VISIBLES, Normalize, _Global)
    VELM_VISIBLES(NormalizeCalendarPage_Global)

    VELM_ASSIGNMENT_PAGES(VELM_VISIBLES)

    VELM_KINDS6(VELM_WIDTHS, UseTasks, )
    VELM_WIDTHS(UseTasksDummyPage)
    VELM_KINDS6(VELM_VISIBLES, UseTasks, )
    VELM_VISIBLES(UseTasksDummyPage)
    VELM_KINDS6(VELM_SORT, UseTasks, )
    VELM_SORT(UseTasksDummyPage)
    VELM_KINDS6(VELM_ASC, UseTasks, )
    VELM_ASC(UseTasksDummyPage)
    VELM_KINDS6(VELM_USETASK, UseTasks, )
    VELM_USETASK(UseTasksDummyPage)
    VELM_KINDS6(VELM_USEROLLE, UseRolles, )
    VELM_USEROLLE(UseRollesDummyPage)

    VELM_INFO_CONFLICT(VELM_WIDTHS)
    VELM_INFO_CONFLICT(VELM_VISIBLES)
    VELM_INFO_CONFLICT(VELM_SORT)
    VELM_INFO_CONFLICT(VELM_ASC)

    VELM_WIDTHS(InfoPortfolioPage)
    VELM_VISIBLES(InfoPortfolioPage)
    VELM_SORT(InfoPortfolioPage)
    VELM_ASC(InfoPortfolioPage)
    VELM_WIDTHS(InfoDBLinkPage)
    VELM_VISIBLES(InfoDBLinkPage)
    VELM_SORT(InfoDBLinkPage)
    VELM_ASC(InfoDBLinkPage)
    VELM_WIDTHS(DBDocumentPage)
    VELM_VISIBLES(DBDocumentPage)
    VELM_SORT(DBDocumentPage)
    VELM_ASC(DBDocumentPage)
    VELM_VALUE(LastFolderId.DBDocumentPage);
    VELM_SORT(DBFolderDialog)
    VELM_ASC(DBFolderDialog)
    VELM_VALUE(TypeLock.DBFolderDialog);
    VELM_VALUE(Plan.DBFolderDialog);
    VELM_VALUE(FolderId.DBFolderDialog);
    VELM_SORT(DBPortfolioDialog)
    VELM_ASC(DBPortfolioDialog)
    VELM_VALUE(TypeLock.DBPortfolioDialog);
    VELM_WIDTHS(DBLinksDialog)
    VELM_VISIBLES(DBLinksDialog)
    VELM_SORT(DBLinksDialog)
    VELM_ASC(DBLinksDialog)
    VELM_WIDTHS(DBDocumentDialog)
    VELM_VISIBLES(DBDocumentDialog)
    VELM_SORT(DBDocumentDialog)
    VELM_ASC(DBDocumentDialog)
    VELM_VALUE(LastFolderId.DBDocumentDialog);

    VELM_PLACEMENT(FilterDialog)
    VELM_PLACEMENT(ResourceSheet)
    VELM_PLACEMENT(CompareDialog)
    VELM_PLACEMENT(AssistantSheet)
    VELM_PLACEMENT(SelectTaskDialog)
    VELM_PLACEMENT(NormalizeSheet)
    VELM_PLACEMENT(ARPSDialog)
    VELM_PLACEMENT(RPTDialog)
    VELM_PLACEMENT(MainFrame)
    VELM_PLACEMENT(SplitDialog)
    VELM_PLACEMENT(PositionSheet)
    VELM_PLACEMENT(PortfolioDialog)
    VELM_PLACEMENT(ImportSheet)
    VELM_PLACEMENT(DBLinksDialog)
    VELM_PLACEMENT(DBDocumentDialog)
    VELM_PLACEMENT(DBFolderDialog)
    VELM_PLACEMENT(DBLoginDialog)
    VELM_PLACEMENT(DBPortfolioDialog)
    VELM_PLACEMENT(DBPortfolioPropertyDialog)
    VELM_PLACEMENT(DBVersionNotesDialog)
    VELM_PLACEMENT(ChangeCalendarCycleDialog)
    VELM_PLACEMENT(ChangeCalendarExeptionDialog)
    VELM_PLACEMENT(ChangeCostDialog)
    VELM_PLACEMENT(ChangeUtilizationDialog)

    VELM_VALUE(ReadOnlyIds.CDBPortfolioDialog);
    VELM_VALUE(Delimiter.ImportDelimiterPage);
    VELM_VALUE(TimeFormat.ImportDelimiterPage);
    VELM_VALUE(Header.ImportDelimiterPage);
    VELM_VALUE(TypeStruct.ImportDelimiterPage);
    VELM_VALUE(WeekStart.ImportDelimiterPage);
    VELM_VALUE(SubItem.SplitDialog);
    VELM_VALUE(Connect.SplitDialog);
    VELM_VALUE(TypeSplit.SplitDialog);

    VELM_KINDS6(VELM_FILTER, Task, )
    VELM_KINDS6(VELM_FILTER, Pack, )

    VELM_VALUE(Assignment.ImportAssignmentPage);
}

#undef VELM_VALUE
#undef VELM_VALUE_FLAGS
#undef VELM_SHAPE
#undef VELM_WIDTHS
#undef VELM_VISIBLES
#undef VELM_SORT
#undef VELM_ASC
#undef VELM_USETASK
#undef VELM_USEROLLE
#undef VELM_PLACEMENT
#undef VELM_FILTER
#undef VELM_KINDS6
#undef VELM_KINDS9
#undef VELM_ASSIGNMENT_PAGES
#undef VELM_INFO_CONFLICT

template <typename T> bool SameBytes(const T& first, const T& second)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&first, &second, sizeof(T)) == 0;
}

// A value of the same kind that differs from value in its lowest bit.
template <typename T> T OtherBytes(const T& value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    T other = value;
    unsigned char* pByte = reinterpret_cast<unsigned char*>(&other);
    *pByte ^= 1u;
    return other;
}

void TraceUnusable(const QString& strName)
{
    theLogger.Log(1000, u"CSettingsStore::Load: value \"%s\" has the wrong size or kind; the field keeps its value",
                  strName);
}

void TraceRefused(const QString& strName)
{
    theLogger.Log(1000, u"CSettingsStore::Load: value \"%s\" is out of range; the field keeps its value", strName);
}

// Reads each value into its field. A read that gives back the field's own value is asked
// again with another default: when that comes back too, the store held no usable value,
// and a value that exists all the same is reported as unusable.
class CLoadVisitor
{
public:
    CLoadVisitor(CRegistryKey& key, int nBuild) : m_key(key), m_nBuild(nBuild) {}

    void operator()(const QString& strName, bool& bField, unsigned = ValuePlain)
    {
        const bool bValue = m_key.ReadBool(strName, bField);
        if (bValue != bField)
            bField = bValue;
        else if (m_key.ReadBool(strName, !bField) != bField)
            CheckMissing(strName);
    }

    void operator()(const QString& strName, int& nField, unsigned = ValuePlain)
    {
        ReadBinary(strName, nField,
                   [this](const QString& strValue, int nDefault) { return m_key.ReadInt(strValue, nDefault); });
    }

    void operator()(const QString& strName, quint32& nField, unsigned = ValuePlain)
    {
        ReadBinary(strName, nField,
                   [this](const QString& strValue, quint32 nDefault) { return m_key.ReadDword(strValue, nDefault); });
    }

    void operator()(const QString& strName, qint64& nField, unsigned nFlags = ValuePlain)
    {
        if (nFlags & ValueStoredAs32) {
            int nValue = int(nField);
            ReadBinary(strName, nValue,
                       [this](const QString& strValue, int nDefault) { return m_key.ReadInt(strValue, nDefault); });
            nField = nValue;
            return;
        }
        ReadBinary(strName, nField,
                   [this](const QString& strValue, qint64 nDefault) { return m_key.ReadInt64(strValue, nDefault); });
    }

    void operator()(const QString& strName, double& dField, unsigned nFlags = ValuePlain)
    {
        double dValue = dField;
        ReadBinary(strName, dValue,
                   [this](const QString& strValue, double dDefault) { return m_key.ReadDouble(strValue, dDefault); });
        if (SameBytes(dValue, dField))
            return;
        if (!std::isfinite(dValue) || ((nFlags & ValueScale) && !(dValue >= dMinimumScale))) {
            TraceRefused(strName);
            return;
        }
        dField = dValue;
    }

    void operator()(const QString& strName, LOGFONTW& font, unsigned = ValuePlain)
    {
        ReadBinary(strName, font, [this](const QString& strValue, const LOGFONTW& fontDefault) {
            return m_key.ReadFont(strValue, fontDefault);
        });
    }

    void operator()(const QString& strName, LOGPEN& pen, unsigned = ValuePlain)
    {
        ReadBinary(strName, pen, [this](const QString& strValue, const LOGPEN& penDefault) {
            return m_key.ReadRect(strValue, penDefault);
        });
    }

    void operator()(const QString& strName, QString& strField, unsigned nFlags = ValuePlain)
    {
        if ((nFlags & ValueColumnWidths)) {
            strField = CSettingsStore::ReadColumnWidths(m_key, strName, strField, m_nBuild);
            return;
        }
        ReadText(strName, strField);
    }

    void operator()(const QString& strName, QStringList& array, unsigned = ValuePlain)
    {
        if (CheckText(strName))
            m_key.ReadStringArray(strName, array);
    }

    void operator()(const QString& strName, QList<quint32>& array, unsigned = ValuePlain)
    {
        if (CheckText(strName))
            m_key.ReadIntArray(strName, array);
    }

    void ReadText(const QString& strName, QString& strField)
    {
        const QString strValue = m_key.ReadString(strName, strField);
        if (strValue != strField)
            strField = strValue;
        else
            CheckText(strName);
    }

private:
    template <typename T, typename FnRead> void ReadBinary(const QString& strName, T& field, FnRead fnRead)
    {
        const T value = fnRead(strName, field);
        if (!SameBytes(value, field)) {
            field = value;
            return;
        }
        if (!SameBytes(fnRead(strName, OtherBytes(field)), field))
            CheckMissing(strName);
    }

    // False when a value of that name exists but is not a text.
    bool CheckText(const QString& strName)
    {
        // No stored text ends in U+0001, so getting it back means no text was read.
        const QString strProbe(QChar(1));
        if (m_key.ReadString(strName, strProbe) != strProbe)
            return true;
        CheckMissing(strName);
        return false;
    }

    void CheckMissing(const QString& strName)
    {
        if (m_key.HasValue(strName))
            TraceUnusable(strName);
    }

    CRegistryKey& m_key;
    int m_nBuild;
};

class CSaveVisitor
{
public:
    explicit CSaveVisitor(CRegistryKey& key) : m_key(key) {}

    void operator()(const QString& strName, const bool& bField, unsigned nFlags = ValuePlain)
    {
        if (!(nFlags & ValueNotWritten))
            m_key.WriteInt(strName, bField ? 1 : 0);
    }

    void operator()(const QString& strName, const int& nField, unsigned nFlags = ValuePlain)
    {
        if (!(nFlags & ValueNotWritten))
            m_key.WriteInt(strName, nField);
    }

    void operator()(const QString& strName, const quint32& nField, unsigned = ValuePlain)
    {
        m_key.WriteInt(strName, int(nField));
    }

    void operator()(const QString& strName, const qint64& nField, unsigned nFlags = ValuePlain)
    {
        if (nFlags & ValueStoredAs32)
            m_key.WriteInt(strName, int(nField));
        else
            m_key.WriteInt64(strName, nField);
    }

    void operator()(const QString& strName, const double& dField, unsigned = ValuePlain)
    {
        m_key.WriteDouble(strName, dField);
    }

    void operator()(const QString& strName, const LOGFONTW& font, unsigned = ValuePlain)
    {
        m_key.WriteFont(strName, font);
    }

    void operator()(const QString& strName, const LOGPEN& pen, unsigned = ValuePlain) { m_key.WriteRect(strName, pen); }

    void operator()(const QString& strName, const QString& strField, unsigned = ValuePlain)
    {
        m_key.WriteString(strName, strField);
    }

    void operator()(const QString& strName, const QStringList& array, unsigned = ValuePlain)
    {
        m_key.WriteStringArray(strName, array);
    }

    void operator()(const QString& strName, const QList<quint32>& array, unsigned = ValuePlain)
    {
        m_key.WriteIntArray(strName, array);
    }

private:
    CRegistryKey& m_key;
};

class CListVisitor
{
public:
    explicit CListVisitor(QList<SSettingsValue>& values) : m_values(values) {}

    template <typename T> void operator()(const QString& strName, T& field, unsigned nFlags = ValuePlain)
    {
        m_values.append({strName, &field, (nFlags & ValueNotWritten) == 0, (nFlags & ValueColumnWidths) != 0});
    }

private:
    QList<SSettingsValue>& m_values;
};

constexpr char16_t szBuild[] = u"nBuild";
constexpr char16_t szMessageBoxResult[] = u"MessageBoxResult";
} // namespace

QString CSettingsStore::GetSettingsKeyPath()
{
    return QString::fromUtf16(VELM_REGISTRY_KEY) + QStringLiteral("\\Settings");
}

void CSettingsStore::PreSettings(CSettings& settings)
{
    CTraceScope scope(u"CSettingsStore::PreSettings");
    settings.Editor.strCostMetric = LoadResourceString(nIdCostMetric);
    for (int nUnit = 0; nUnit < CSettings::nUnitTexts; ++nUnit) {
        settings.strUnitTexts[0][nUnit] = LoadResourceString(nIdDurationUnits[nUnit]);
        settings.strUnitTexts[1][nUnit] = LoadResourceString(nIdVolumeUnits[nUnit]);
        settings.strUnitTexts[2][nUnit] = LoadResourceString(nIdSecondUnits[nUnit]);
    }
}

bool CSettingsStore::Load(CSettings& settings, CRegistryKey& key)
{
    CTraceScope scope(u"CSettingsStore::Load");
    settings.XML.strEncoding = LoadResourceString(nIdXmlEncoding);
    settings.strXmlStylesheet = LoadResourceString(nIdXmlStylesheet);
    settings.XML.strSchema = LoadResourceString(nIdXmlSchema);

    if (!key.SetRootKey(HKEY_CURRENT_USER, KEY_READ) || !key.SetKey(GetSettingsKeyPath(), false))
        return false;

    CLoadVisitor visitor(key, 0);
    int nBuild = 0;
    visitor(QString::fromUtf16(szBuild), nBuild);
    settings.nBuild = nBuild;
    if (settings.nBuild < nBuildFirstRead) {
        theLogger.Log(1000, u"CSettingsStore::Load: settings of build %d are ignored", settings.nBuild);
        return false;
    }

    CLoadVisitor recordVisitor(key, settings.nBuild);
    VisitRecordValues(settings, recordVisitor);
    VisitLayoutValues(settings, recordVisitor);

    // Answers are never remembered under id 0, and a missing value adds nothing.
    QString strAnswers;
    recordVisitor.ReadText(QString::fromUtf16(szMessageBoxResult), strAnswers);
    if (!strAnswers.isEmpty()) {
        QMap<int, int> mapAnswers;
        IntMapFromText(strAnswers, mapAnswers);
        for (auto it = mapAnswers.cbegin(); it != mapAnswers.cend(); ++it) {
            if (it.key() != 0)
                settings.MessageBoxResult[it.key()] = it.value();
        }
    }
    return true;
}

void CSettingsStore::Normalize(CSettings& settings)
{
    CTraceScope scope(u"CSettingsStore::Normalize");
    settings.Normalize();
}

namespace
{
// The text of the failed write to the trace log and to the caller; false.
bool ReportWriteFailure(QString* pstrError)
{
    const QString strError = CRegistryKey::TakeWriteError();
    theLogger.Log(1000, u"%s", strError);
    if (pstrError)
        *pstrError = strError;
    return false;
}
} // namespace

bool CSettingsStore::Save(const CSettings& settings, CRegistryKey& key, int nBuild, QString* pstrError)
{
    CTraceScope scope(u"CSettingsStore::Save");
    if (!key.SetRootKey(HKEY_CURRENT_USER, KEY_WRITE))
        return false;
    if (!key.SetKey(GetSettingsKeyPath(), true)) {
        key.NoteUnwritableKey();
        return ReportWriteFailure(pstrError);
    }

    key.WriteInt(QString::fromUtf16(szBuild), nBuild);
    CSaveVisitor visitor(key);
    VisitRecordValues(settings, visitor);
    VisitLayoutValues(settings, visitor);

    QMap<int, int> mapAnswers;
    for (const auto& [nKey, nAnswer] : settings.MessageBoxResult)
        mapAnswers.insert(nKey, nAnswer);
    key.WriteString(QString::fromUtf16(szMessageBoxResult), IntMapToText(mapAnswers));
    return key.Flush() || ReportWriteFailure(pstrError);
}

QList<SSettingsValue> CSettingsStore::GetValues(CSettings& settings)
{
    QList<SSettingsValue> values;
    CListVisitor visitor(values);
    VisitRecordValues(settings, visitor);
    VisitLayoutValues(settings, visitor);
    return values;
}

QString CSettingsStore::ReadColumnWidths(CRegistryKey& key, const QString& strName, const QString& strCurrent,
                                         int nBuild)
{
    if (nBuild < nBuildColumnWidths)
        return strCurrent;
    QString strValue = strCurrent;
    CLoadVisitor(key, nBuild).ReadText(strName, strValue);
    return strValue;
}
