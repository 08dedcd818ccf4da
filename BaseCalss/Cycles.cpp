#include "BaseCalss/Cycles.h"

#include "foundation/Format.h"
#include "foundation/PeriodText.h"

#include <QList>

CCycles::~CCycles()
{
    RemoveAllDelete();
}

void CCycles::RemoveAllDelete()
{
    for (POSITION position = GetHeadPosition(); position;)
        delete GetNext(position);
    RemoveAll();
}

void CCycles::ParseText(QStringView strText)
{
    (void)TryParseText(strText);
}

CStatus CCycles::TryParseText(QStringView strText)
{
    RemoveAllDelete();
    QString strProblem;
    for (QStringView strItem : strText.split(u';')) {
        if (strItem.isEmpty())
            break;
        const qsizetype nSlash = strItem.indexOf(u'/');
        const QStringView strRange = nSlash < 0 ? strItem : strItem.left(nSlash);
        QStringView strId = nSlash < 0 ? QStringView() : strItem.mid(nSlash + 1);
        if (const qsizetype nSecond = strId.indexOf(u'/'); nSecond >= 0)
            strId = strId.left(nSecond);
        qint64 tFrom = 0, tTo = 0;
        if (!ParseDateRangeText(tFrom, tTo, strRange)) {
            if (strProblem.isEmpty())
                strProblem = FormatText(u"\"%s\" is not a date range", strItem.toString());
            continue;
        }
        AddTail(new CCycle(tFrom, tTo, strId.toString()));
    }
    return strProblem.isEmpty() ? CStatus() : CStatus::Failure(strProblem);
}

QString CCycles::GetText() const
{
    QString strText;
    for (POSITION position = GetHeadPosition(); position;) {
        const CCycle* pCycle = GetNext(position);
        if (!strText.isEmpty())
            strText += u';';
        strText += FormatDateRange(pCycle->m_tFrom, pCycle->m_tTo, true) + u'/' + pCycle->m_strText;
    }
    return strText;
}
