#include "BaseCalss/model/EnumTexts.h"

#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/PoolTexts.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/DateTimeText.h"
#include "foundation/DisplayFormats.h"
#include "foundation/Format.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"

#include <span>

namespace
{
struct SIdEntry {
    int nValue;
    unsigned nStringId;
};

constexpr SIdEntry s_viewTypeIds[] = {
    {0, 11230}, {1, 11231}, {2, 11232}, {3, 11233}, {16, 11234}, {17, 11235}, {4, 11236},
    {5, 11237}, {6, 11238}, {7, 11239}, {8, 11240}, {9, 11241},  {12, 11244}, {13, 11245},
};

constexpr unsigned s_resourceKindIds[] = {26210, 26211, 26212, 26213, 26214, 26215, 26238, 26239, 26240, 26241};
constexpr unsigned s_teamTypeIds[] = {26020, 26021, 26022, 26023};
constexpr unsigned s_typeFixedIds[] = {25885, 25886, 25887};
constexpr unsigned s_calculationTypeIds[] = {26355, 26356, 26357, 26358};
constexpr unsigned IDS_TIMESHEET_TYPE_FIRST = 25130; // type 1; types 1-7 follow
constexpr unsigned IDS_IMPORT_COLUMN_FIRST = 26090;  // column kind 0
constexpr unsigned IDS_WORK_FINISH_CONFLICT = 26574;
constexpr unsigned IDS_FIXED_TIME_CONFLICT = 26595;

struct SMenuIndex {
    int nViewType;
    int nMenuIndex;
};
constexpr SMenuIndex s_contextMenuIndexes[] = {
    {0, 5},  {1, 5},  {2, 5},  {14, 5}, {3, 6},  {16, 6}, {17, 6},  {4, 9},   {5, 10},
    {6, 11}, {7, 12}, {8, 13}, {9, 14}, {10, 7}, {11, 8}, {12, 15}, {13, 16},
};
constexpr int CONTEXT_MENU_OTHER = 23;

// The loaded text of the first id of the list that equals the text exactly gives its
// index; nFallback when none does.
int ParseByIds(QStringView strText, std::span<const unsigned> arrIds, int nFallback)
{
    for (std::size_t i = 0; i < arrIds.size(); ++i) {
        if (LoadResourceString(arrIds[i]) == strText)
            return int(i);
    }
    return nFallback;
}

QString TextOfIndex(std::span<const unsigned> arrIds, int nIndex)
{
    if (nIndex < 0 || std::size_t(nIndex) >= arrIds.size())
        return QString();
    return LoadResourceString(arrIds[std::size_t(nIndex)]);
}

QString TaskNumberName(CTask* pTask)
{
    return FormatText(u"%s %s", pTask->GetNumberText(), pTask->GetName());
}
} // namespace

QString GetViewTypeText(int nViewType)
{
    for (const SIdEntry& entry : s_viewTypeIds) {
        if (entry.nValue == nViewType)
            return LoadResourceString(entry.nStringId);
    }
    return QString();
}

QString GetResourceKindText(int nKind)
{
    return TextOfIndex(s_resourceKindIds, nKind);
}

QString GetTeamTypeText(int nTeamType)
{
    return TextOfIndex(s_teamTypeIds, nTeamType);
}

QString GetTypeFixedText(int nTypeFixed)
{
    return TextOfIndex(s_typeFixedIds, nTypeFixed);
}

QString GetTimeSheetTypeText(int nType)
{
    if (nType < 1 || nType > 7)
        return QString();
    return LoadResourceString(IDS_TIMESHEET_TYPE_FIRST + unsigned(nType - 1));
}

int ParseResourceKindText(QStringView strText)
{
    return ParseByIds(strText, std::span<const unsigned>(s_resourceKindIds).first(6), 6);
}

int ParseTeamTypeText(QStringView strText)
{
    return ParseByIds(strText, s_teamTypeIds, 3);
}

int ParseCalculationTypeText(QStringView strText)
{
    return ParseByIds(strText, s_calculationTypeIds, 4);
}

int ParseImportColumnTitle(QStringView strText)
{
    for (int nKind = 0; nKind < g_nImportColumnKinds; ++nKind) {
        if (LoadResourceString(IDS_IMPORT_COLUMN_FIRST + unsigned(nKind)) == strText)
            return nKind;
    }
    return 0;
}

bool IsVarianceViewType(int nViewType)
{
    return nViewType == 3 || nViewType == 16 || nViewType == 17;
}

int GetContextMenuIndexForView(int nViewType)
{
    for (const SMenuIndex& entry : s_contextMenuIndexes) {
        if (entry.nViewType == nViewType)
            return entry.nMenuIndex;
    }
    return CONTEXT_MENU_OTHER;
}

QString GetLanguageCode(int nLanguageId)
{
    switch (nLanguageId) {
    case 1031:
        return QStringLiteral("DE");
    case 1033:
        return QStringLiteral("EN");
    case 1049:
        return QStringLiteral("RU");
    default:
        return QString();
    }
}

void ListImportColumnTitles(int nStructType, QStringList& arrTitles)
{
    QList<int> arrKinds;
    if (nStructType == 0) {
        arrKinds = {0, 1, 2, 13, 24, 65};
        for (int nKind = 45; nKind <= 64; ++nKind)
            arrKinds += nKind;
    } else if (nStructType == 1) {
        arrKinds = {0};
        for (int nKind = 3; nKind <= 12; ++nKind)
            arrKinds += nKind;
        for (int nKind = 14; nKind <= 23; ++nKind)
            arrKinds += nKind;
        for (int nKind = 25; nKind <= 65; ++nKind)
            arrKinds += nKind;
    }
    for (const int nKind : arrKinds)
        arrTitles += LoadResourceString(IDS_IMPORT_COLUMN_FIRST + unsigned(nKind));
}

QString JoinColumnsOfKind(const QList<uint32_t>& arrColumnKinds, const QStringList& arrCells, int nKind)
{
    QStringList arrParts;
    const qsizetype nCount = qMin(arrColumnKinds.size(), arrCells.size());
    for (qsizetype i = 0; i < nCount; ++i) {
        if (qint64(arrColumnKinds[i]) == qint64(nKind))
            arrParts += arrCells[i];
    }
    return arrParts.join(u' ');
}

QString GetTextBeforeFirstPoint(QStringView strText)
{
    const qsizetype nPoint = strText.indexOf(u'.');
    if (nPoint <= 0)
        return QString();
    return strText.left(nPoint).toString();
}

QString GetTextAfterFirstPoint(QStringView strText)
{
    const qsizetype nPoint = strText.indexOf(u'.');
    if (nPoint <= 0)
        return strText.toString();
    return strText.mid(nPoint + 1).toString();
}

QString BuildPoolSearchXPath(int nKind, const QString& strSearch, const QString& strExtra, CPack* pPack)
{
    if (!pPack || nKind < 0 || nKind >= g_nPoolKindCount)
        return BuildPoolSearchXPath(nKind, strSearch, strExtra, static_cast<const QList<int>*>(nullptr));
    CResourceFilter filter;
    pPack->AddResourcesToFilter(filter, 0);
    QList<int> arrIds;
    const CMapResources& map = filter.GetMapResources(nKind);
    for (const auto& pair : map)
        arrIds += pair.key;
    return BuildPoolSearchXPath(nKind, strSearch, strExtra, &arrIds);
}

QString FormatWorkFinishConflictText(CTask* pTask, int nKind, int nId)
{
    CResourceReference* pReference = pTask->GetReference();
    QString strGroup;
    QString strDate;
    if (pReference) {
        strGroup = pReference->GetResourceGroupName(nKind, nId);
        strDate = FormatDate(pReference->GetWorkFinishDate(nKind, nId), DateFormat()).left(24);
    }
    return FormatNumberedInserts(LoadResourceString(IDS_WORK_FINISH_CONFLICT),
                                 {TaskNumberName(pTask), strGroup, strDate});
}

QString FormatFixedTimeConflictText(CTask* pTask, qint64 timeRecorded)
{
    return FormatNumberedInserts(
        LoadResourceString(IDS_FIXED_TIME_CONFLICT),
        {TaskNumberName(pTask), FormatDateTime(timeRecorded), FormatDateTime(pTask->GetStartTime())});
}

QString FormatSignedDifference(double dFirst, double dSecond)
{
    if (dSecond > dFirst)
        return u'+' + DoubleToText(RoundDouble(dSecond - dFirst, 2));
    if (dSecond < dFirst)
        return u'-' + DoubleToText(RoundDouble(dFirst - dSecond, 2));
    return QString();
}

QString FormatSignedCostDifference(double dFirst, double dSecond)
{
    if (dSecond > dFirst)
        return u'+' + FormatTwoDecimals(dSecond - dFirst, {}, true);
    if (dSecond < dFirst)
        return u'-' + FormatTwoDecimals(dFirst - dSecond, {}, true);
    return QString();
}
