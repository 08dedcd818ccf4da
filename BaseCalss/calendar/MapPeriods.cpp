#include "BaseCalss/calendar/MapPeriods.h"

#include "BaseCalss/calendar/Periods.h"
#include "foundation/CivilTime.h"
#include "foundation/DateTimeText.h"
#include "foundation/Format.h"

#include <QList>

#include <optional>

CMapPeriods::~CMapPeriods()
{
    RemoveAll();
}

CPeriods* CMapPeriods::GetDay(qint64 tDay) const
{
    const CPair* pPair = PLookup(tDay);
    return pPair ? pPair->value : nullptr;
}

void CMapPeriods::RemoveAll()
{
    RemoveAllDelete();
}

void CMapPeriods::Append(const CMapPeriods& other)
{
    if (&other == this)
        return;
    for (const CPair& pair : other) {
        CPeriods*& pPeriods = (*this)[pair.key];
        if (!pPeriods)
            pPeriods = new CPeriods;
        pPeriods->Copy(*pair.value);
    }
}

void CMapPeriods::ParseText(QStringView strText)
{
    (void)TryParseText(strText);
}

CStatus CMapPeriods::TryParseText(QStringView strText)
{
    QString strProblem;
    for (QStringView strItem : strText.split(u';')) {
        if (strItem.isEmpty())
            break;
        const qsizetype nSlash = strItem.indexOf(u'/');
        const QStringView strDates = nSlash < 0 ? strItem : strItem.left(nSlash);
        QStringView strValue = nSlash < 0 ? QStringView() : strItem.mid(nSlash + 1);
        if (const qsizetype nSecond = strValue.indexOf(u'/'); nSecond >= 0)
            strValue = strValue.left(nSecond);
        const qsizetype nDash = strDates.indexOf(u'-');
        const QStringView strFrom = nDash < 0 ? strDates : strDates.left(nDash);
        const QStringView strTo = nDash < 0 ? QStringView() : strDates.mid(nDash + 1);
        const std::optional<qint64> tFrom = TryMakeDate(strFrom);
        const std::optional<qint64> tTo = strTo.isEmpty() ? tFrom : TryMakeDate(strTo);
        if (!tFrom || !tTo) {
            if (strProblem.isEmpty())
                strProblem = FormatText(u"\"%s\" holds no valid date", strItem.toString());
            continue;
        }
        if (*tFrom > *tTo && strProblem.isEmpty())
            strProblem = FormatText(u"\"%s\" ends before it starts", strItem.toString());
        const QString strName = strValue.toString();
        for (qint64 tDay = *tFrom; tDay <= *tTo; tDay += SECONDS_PER_DAY) {
            CPeriods*& pPeriods = (*this)[tDay];
            if (!pPeriods) {
                pPeriods = new CPeriods;
                pPeriods->m_strName = strName;
            }
        }
    }
    return strProblem.isEmpty() ? CStatus() : CStatus::Failure(strProblem);
}

qint64 CMapPeriods::GetTimeStep() const
{
    qint64 nStep = 3600;
    for (const CPair& pair : *this)
        nStep = qMin(nStep, pair.value->GetTimeStep());
    return nStep;
}
