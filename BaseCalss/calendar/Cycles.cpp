#include "BaseCalss/calendar/Cycles.h"

#include "foundation/Format.h"
#include "foundation/PeriodText.h"
#include "foundation/TextSplit.h"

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
    for (QStringView strItem : SplitTextUpToEmpty(strText, u';')) {
        QStringView strRange, strId;
        CutTextAt(strItem, u'/', strRange, strId);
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
