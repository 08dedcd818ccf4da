// Display texts of a shape: number texts, the label placeholder expansion (the common text
// engine of bar labels, formula user fields and tooltips), resource name lists, label
// templates and the chart tooltip.
#include "BaseCalss/model/Shape.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/pool/MapResources.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "BaseCalss/model/Task.h"
#include "foundation/DateTimeText.h"
#include "foundation/DisplayFormats.h"
#include "foundation/Format.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/StaticTables.h"

#include <QList>
#include <QStringList>

namespace
{
constexpr unsigned IDS_CURRENCY = 24910;
constexpr unsigned IDS_DURATION_UNIT_FIRST = 24995; // unit 0; units 1-4 follow
constexpr unsigned s_effortUnitIds[] = {24980, 24990, 24992, 24993, 24994};
constexpr int UNIT_COUNT = 5;

constexpr unsigned IDS_TIP_START = 24612;
constexpr unsigned IDS_TIP_FINISH = 24613;
constexpr unsigned IDS_TIP_DURATION = 24614;
constexpr unsigned IDS_TIP_PERCENT = 24615;
constexpr unsigned IDS_TIP_EFFORT = 24616;
// Tooltip switches 0-5 with their label and the placeholder of their resource list.
struct STipResourceLine {
    unsigned nLabelId;
    int nPlaceholder;
};
constexpr STipResourceLine s_tipResourceLines[] = {
    {24617, 56}, {24618, 57}, {24619, 59}, {24620, 60}, {24621, 61}, {24622, 63},
};
constexpr int TIP_USER_FIELDS = 6;
constexpr int TIP_NOTES = 7;
constexpr int TIP_TIMES = 8;
constexpr int TIP_DURATION = 10;
constexpr int TIP_EFFORT = 11;
constexpr int TIP_PERCENT = 12;
constexpr int TIP_CONFLICT_BASE = 12; // switch of conflict kind k is 12 + k
// Labels of the conflict kinds 1-6.
constexpr unsigned s_conflictLabelIds[] = {23164, 23162, 23163, 23161, 23165, 23166};

constexpr int PLACEHOLDER_FIRST_USER_FIELD = 28;
constexpr qint64 SECONDS_PER_DAY = 86400;
constexpr double SECONDS_PER_WORKING_DAY = 28800.0;
// The C library's formatting writes into 25 characters, 24 of them text.
constexpr qsizetype MAX_DATE_TEXT = 24;

// Formula user fields being expanded right now, innermost last. A formula that reaches its
// own field again (directly or through other formula fields of value 0) would otherwise
// expand without end; the repeated field expands to an empty text instead. The model lives
// on the user-interface thread, so one list serves.
struct SActiveField {
    const CShape* pShape;
    int nIndex;
};
QList<SActiveField> s_arrActiveFields;

class CActiveFieldScope
{
public:
    CActiveFieldScope(const CShape* pShape, int nIndex) { s_arrActiveFields.append({pShape, nIndex}); }
    ~CActiveFieldScope() { s_arrActiveFields.removeLast(); }
    CActiveFieldScope(const CActiveFieldScope&) = delete;
    CActiveFieldScope& operator=(const CActiveFieldScope&) = delete;

    static bool IsActive(const CShape* pShape, int nIndex)
    {
        for (const SActiveField& field : s_arrActiveFields) {
            if (field.pShape == pShape && field.nIndex == nIndex)
                return true;
        }
        return false;
    }
};

// A WBS code or id as "%I64d", "*" when its lower 32 bits read as a signed number are
// negative (an unset -1 among them).
QString CodeText(qint64 nCode)
{
    if (qint32(quint32(quint64(nCode) & 0xFFFFFFFFu)) < 0)
        return QStringLiteral("*");
    return FormatText(u"%I64d", nCode);
}

QString DateText(qint64 t, QStringView strFormat)
{
    return FormatDate(t, strFormat).left(MAX_DATE_TEXT);
}

QString TimeOfDayText(qint64 t)
{
    qint64 nSeconds = t % SECONDS_PER_DAY;
    if (nSeconds < 0)
        nSeconds += SECONDS_PER_DAY;
    return FormatSecondsHMS(nSeconds, TimeFormat());
}

QString WithoutLeadingZeros(QString strText)
{
    qsizetype nZeros = 0;
    while (nZeros < strText.size() && strText[nZeros] == u'0')
        ++nZeros;
    return strText.mid(nZeros);
}

// The four date and time forms of rows 12-15 and 16-19; nForm 0-3.
QString TimeFormText(qint64 t, int nForm)
{
    switch (nForm) {
    case 0:
        return TimeOfDayText(t);
    case 1:
        return DateText(t, DateFormat());
    case 2:
        return WithoutLeadingZeros(DateText(t, u"%d. %b. %Y"));
    default:
        return WithoutLeadingZeros(DateText(t, u"%d. %b."));
    }
}

QString UnitName(unsigned nFirstId, const unsigned* pIds, int nUnit)
{
    if (nUnit < 0 || nUnit >= UNIT_COUNT)
        return QString();
    return LoadResourceString(pIds ? pIds[nUnit] : nFirstId + unsigned(nUnit));
}

QString CostText(double dCost)
{
    return FormatTwoDecimals(dCost, LoadResourceString(IDS_CURRENCY), true);
}

const CTask* AsTask(const CShape* pShape)
{
    return pShape->IsPack() ? nullptr : static_cast<const CTask*>(pShape);
}

// The ancestors below the root, the one directly below the root first.
QList<const CShape*> AncestorsBelowRoot(const CShape* pShape)
{
    QList<const CShape*> arrAncestors;
    for (const CShape* pAncestor = pShape->m_pParent; pAncestor && pAncestor->m_pParent;
         pAncestor = pAncestor->m_pParent)
        arrAncestors.prepend(pAncestor);
    return arrAncestors;
}

QString TipLine(unsigned nLabelId, const QString& strValue)
{
    return LoadResourceString(nLabelId) + QStringLiteral("\r\t") + strValue + QStringLiteral("\r\r");
}
} // namespace

QString CShape::GetNumberText() const
{
    switch (g_settings.Editor.nTypeId) {
    case 0:
        return CodeText(m_nId);
    case 1: {
        if (!m_pParent)
            return CodeText(m_nWbsCode);
        QStringList arrCodes;
        for (const CShape* pShape = this; pShape->m_pParent; pShape = pShape->m_pParent)
            arrCodes.prepend(CodeText(pShape->m_nWbsCode));
        return arrCodes.join(u'.');
    }
    default:
        return QString();
    }
}

QString CShape::GetNumberName() const
{
    return FormatText(u"%s %s", GetNumberText(), m_strName);
}

QString CShape::ExpandPlaceholders(const QString& strTemplate, bool bNumbersOnly, QStringView strSeparator) const
{
    const QStringView strListSeparator = strSeparator.isNull() ? QStringView(u"; ") : strSeparator;
    const CTask* pTask = AsTask(this);
    const CPack* pProject = GetProject();
    const CConfig* pConfig = GetConfig();
    QString strResult = strTemplate;
    for (int nIndex = 0; nIndex < g_nLabelPlaceholderCount; ++nIndex) {
        const QStringView strPlaceholder = g_strLabelPlaceholders[nIndex];
        if (!strResult.contains(strPlaceholder))
            continue;
        QString strValue;
        switch (nIndex) {
        case 0:
            strValue = m_strName;
            break;
        case 1:
            strValue = GetNumberName();
            break;
        case 2:
            if (m_pParent && m_pParent->m_pParent)
                strValue = m_pParent->m_strName;
            break;
        case 3: {
            const QList<const CShape*> arrAncestors = AncestorsBelowRoot(this);
            if (!arrAncestors.isEmpty())
                strValue = arrAncestors.first()->m_strName;
            break;
        }
        case 4: {
            QStringList arrNames;
            for (const CShape* pAncestor : AncestorsBelowRoot(this))
                arrNames += pAncestor->m_strName;
            strValue = arrNames.join(QStringLiteral(": "));
            break;
        }
        case 5:
            if (pProject)
                strValue = pProject->m_strName;
            break;
        case 6:
        case 7:
        case 8:
            if (pProject) {
                CResourceReference* pReference = pProject->GetReference();
                const int nId = nIndex == 6   ? pProject->GetCategoryId()
                                : nIndex == 7 ? pProject->GetStatusId()
                                              : pProject->GetCustomerId();
                if (pReference)
                    strValue = pReference->GetResourceName(nIndex, nId, 0, 0);
            }
            break;
        case 9:
            if (pProject)
                strValue = DoubleToText(pProject->m_dPriority * 100.0);
            break;
        case 10:
            if (pProject)
                strValue = pProject->m_strCode;
            break;
        case 11:
            strValue = m_strCode;
            break;
        case 12:
        case 13:
        case 14:
        case 15:
            strValue = TimeFormText(m_timeStart, nIndex - 12);
            break;
        case 16:
        case 17:
        case 18:
        case 19:
            strValue = TimeFormText(m_timeFinish, nIndex - 16);
            break;
        case 20:
        case 21:
            if (g_settings.Builder.bReserve)
                strValue = TimeFormText(m_timeEarliestStart, nIndex - 20);
            break;
        case 22:
        case 23:
            if (g_settings.Builder.bReserve)
                strValue = TimeFormText(m_timeLatestFinish, nIndex - 22);
            break;
        case 24:
            if (pTask) {
                strValue = DoubleToText(RoundDouble(pTask->GetResource().GetPhysicalVolume(), 2));
                if (!bNumbersOnly)
                    strValue += u' ' + pTask->GetResource().GetPhysicalMetric();
            }
            break;
        case 25:
            strValue = DoubleToText(GetLabourIntensityInUnits());
            if (!bNumbersOnly)
                strValue += u' ' + UnitName(0, s_effortUnitIds, pConfig ? pConfig->m_nScalePosVolume : -1);
            break;
        case 26:
            strValue = DoubleToText(GetDurationInUnits());
            if (!bNumbersOnly)
                strValue +=
                    u' ' + UnitName(IDS_DURATION_UNIT_FIRST, nullptr, pConfig ? pConfig->m_nScalePosDuration : -1);
            break;
        case 27:
            if (pTask)
                strValue = FormatPercentValue(GetPercent(), {}, -1) + u'%';
            break;
        case 48:
            strValue = CostText(GetResourceCost(true, false, false, false, false, false, false));
            break;
        case 49:
            strValue = CostText(GetResourceCost(false, true, true, true, false, false, false));
            break;
        case 50:
            strValue = CostText(GetResourceCost(false, false, false, false, true, false, false));
            break;
        case 51:
            strValue = CostText(GetResourceCost(false, false, false, false, false, true, true));
            break;
        case 52:
            strValue = CostText(GetResourceCost(true, true, true, true, true, true, true));
            break;
        case 53:
            if (pTask)
                strValue = CostText(GetPaymentCost());
            break;
        case 54:
            if (pTask)
                strValue = DoubleToText(RoundDouble(double(GetPaymentDelay()) / SECONDS_PER_WORKING_DAY, 2));
            break;
        case 55:
            if (pTask && pTask->GetResource().GetPaymentDate() != 0)
                strValue = DateText(pTask->GetResource().GetPaymentDate(), DateFormat());
            break;
        case 56:
        case 57:
        case 58:
        case 60:
        case 61:
        case 62:
            strValue = GetResourcesText(nIndex < 59 ? nIndex - 56 : nIndex - 57, strListSeparator, false);
            break;
        case 59:
            strValue = GetResourcesText(2, strListSeparator, true);
            break;
        case 63:
            strValue = GetResourcesText(5, strListSeparator, true);
            break;
        default: {
            // The user fields, rows 28-47.
            const int nField = nIndex - PLACEHOLDER_FIRST_USER_FIELD;
            if (!CActiveFieldScope::IsActive(this, nField)) {
                CActiveFieldScope scope(this, nField);
                strValue = GetUserFieldText(nField, true);
            }
            break;
        }
        }
        strResult.replace(strPlaceholder.toString(), strValue);
    }
    return strResult;
}

QString CShape::GetResourcesText(int nKind, QStringView strSeparator, bool bWithRole) const
{
    if (nKind < 0 || nKind >= g_nResourceKindCount)
        return QString();
    CResourceReference* pReference = GetReference();
    CResourceFilter filter;
    AddResourcesToFilter(filter, 0);
    CMapResources& map = filter.GetMapResources(nKind);
    map.SortItems(1, pReference, nKind);
    const CTask* pTask = AsTask(this);
    const bool bWithQuantity = pTask && (nKind == 0 || nKind == 4);
    QString strText;
    for (int i = 0; i < map.m_arraySort.GetSize(); ++i) {
        const int nId = int(map.m_arraySort[i].m_nId);
        if (i > 0)
            strText += strSeparator;
        if (bWithQuantity) {
            if (const CResourceVirtual* pVirtual = pTask->GetResource().GetResourceVirtuals(nKind).Find(nId))
                strText += FormatText(u"%d ", int(pVirtual->GetQuantity()));
        }
        if (pReference)
            strText += pReference->GetResourceName(nKind, nId, 0, bWithRole ? 1 : 0);
    }
    return strText;
}

QString CShape::GetTextPosition(int nIndex, bool bOwnOnly) const
{
    if (nIndex < 0 || nIndex >= nTextPositions)
        return QString();
    if (bOwnOnly || !m_strTextPosition[nIndex].isEmpty())
        return m_strTextPosition[nIndex];
    const bool bPack = IsPack();
    const CShape* pBase = bPack ? this : m_pParent;
    const CPack* pProject = pBase ? pBase->GetProject() : nullptr;
    if (!pProject)
        return m_strTextPosition[nIndex];
    return pProject->m_strTextDefaultPosition[bPack ? 1 : 0][nIndex];
}

QString CShape::GetToolTipText() const
{
    const bool* pSwitch = g_settings.bTooltips;
    const bool bPack = IsPack();
    QString strTip;
    if (pSwitch[TIP_TIMES]) {
        strTip += TipLine(IDS_TIP_START, QStringLiteral("%start_date% %start_time%"));
        strTip += TipLine(IDS_TIP_FINISH, QStringLiteral("%finish_date% %finish_time%"));
    }
    if (pSwitch[TIP_DURATION])
        strTip += TipLine(IDS_TIP_DURATION, QStringLiteral("%duration%"));
    if (pSwitch[TIP_EFFORT])
        strTip += TipLine(IDS_TIP_EFFORT, QStringLiteral("%labour_intensity%"));
    if (pSwitch[TIP_PERCENT])
        strTip += TipLine(IDS_TIP_PERCENT, QStringLiteral("%percent%"));
    for (int nSwitch = 0; nSwitch < int(std::size(s_tipResourceLines)); ++nSwitch) {
        if (!pSwitch[nSwitch])
            continue;
        const QString strPlaceholder = g_strLabelPlaceholders[s_tipResourceLines[nSwitch].nPlaceholder].toString();
        if (!ExpandPlaceholders(strPlaceholder, true).isEmpty())
            strTip += TipLine(s_tipResourceLines[nSwitch].nLabelId, strPlaceholder);
    }
    if (pSwitch[TIP_USER_FIELDS]) {
        const CPack* pRoot = GetRootPack();
        for (int nField = 0; nField < nUserFields; ++nField) {
            const QString strText = GetUserFieldText(nField, true);
            if (strText.isEmpty())
                continue;
            strTip += (pRoot ? pRoot->m_strUserFieldName[nField] : QString()) + QStringLiteral(": ") + strText +
                      QStringLiteral("\r\r");
        }
    }
    if (pSwitch[TIP_NOTES] && !m_strNotes.isEmpty()) {
        QString strNotes = m_strNotes;
        while (strNotes.endsWith(u'\n'))
            strNotes.chop(1);
        while (strNotes.endsWith(u'\r'))
            strNotes.chop(1);
        strTip += strNotes + QStringLiteral("\r\r");
    }
    for (int nKind = 1; nKind <= 6; ++nKind) {
        if (!pSwitch[TIP_CONFLICT_BASE + nKind] || GetConflictState(nKind) == 0)
            continue;
        strTip += LoadResourceString(s_conflictLabelIds[nKind - 1]) +
                  (bPack ? QStringLiteral(":") : QStringLiteral(":\r\t")) + GetConflictText(nKind) +
                  QStringLiteral("\r\r");
    }
    return ExpandPlaceholders(strTip, false, u"\r\t");
}
