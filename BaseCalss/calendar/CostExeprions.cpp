#include "BaseCalss/calendar/CostExeprions.h"

#include "foundation/DateTimeText.h"
#include "foundation/Format.h"

#include <QList>

#include <optional>

CCostExeprions::~CCostExeprions()
{
    RemoveAllDelete();
}

void CCostExeprions::RemoveAllDelete()
{
    for (POSITION position = GetHeadPosition(); position;)
        delete GetNext(position);
    RemoveAll();
}

void CCostExeprions::ParseText(QStringView strText)
{
    (void)TryParseText(strText);
}

CStatus CCostExeprions::TryParseText(QStringView strText)
{
    QString strProblem;
    for (QStringView strItem : strText.split(u';')) {
        if (strItem.isEmpty())
            break;
        const qsizetype nSlash = strItem.indexOf(u'/');
        const QStringView strDate = nSlash < 0 ? strItem : strItem.left(nSlash);
        QStringView strCoefficient = nSlash < 0 ? QStringView() : strItem.mid(nSlash + 1);
        if (const qsizetype nSecond = strCoefficient.indexOf(u'/'); nSecond >= 0)
            strCoefficient = strCoefficient.left(nSecond);
        const std::optional<qint64> tDate = TryMakeDate(strDate);
        if (!tDate) {
            if (strProblem.isEmpty())
                strProblem = FormatText(u"\"%s\" holds no valid date", strItem.toString());
            continue;
        }
        bool bOk = false;
        double dCoefficient = strCoefficient.toDouble(&bOk);
        if (!bOk) {
            dCoefficient = 0;
            if (strProblem.isEmpty())
                strProblem = FormatText(u"\"%s\" holds no valid coefficient", strItem.toString());
        }
        InsertSorted(new CCostExeprion(*tDate, dCoefficient));
    }
    return strProblem.isEmpty() ? CStatus() : CStatus::Failure(strProblem);
}

double CCostExeprions::GetCostAt(qint64 t) const
{
    double dCoefficient = 1.0;
    for (POSITION position = GetHeadPosition(); position;) {
        const CCostExeprion* pEntry = GetNext(position);
        if (pEntry->m_tDate > t)
            break;
        dCoefficient = pEntry->m_dCoefficient;
    }
    return m_dCost * dCoefficient;
}
