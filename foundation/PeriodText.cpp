#include "foundation/PeriodText.h"

#include "foundation/CivilTime.h"
#include "foundation/DateTimeText.h"
#include "foundation/DisplayFormats.h"
#include "foundation/TextSplit.h"

#include <QList>

#include <optional>
#include <vector>

namespace
{
bool IsMidnight(qint64 t)
{
    return FloorMod(t, SECONDS_PER_DAY) == 0;
}

qsizetype DateLength()
{
    return FormatDate(0).size();
}
} // namespace

void CutTextAt(QStringView strText, QChar chSeparator, QStringView& strFirst, QStringView& strSecond)
{
    const qsizetype nFirst = strText.indexOf(chSeparator);
    if (nFirst < 0) {
        strFirst = strText;
        strSecond = QStringView();
        return;
    }
    strFirst = strText.left(nFirst);
    strSecond = strText.mid(nFirst + 1);
    const qsizetype nSecond = strSecond.indexOf(chSeparator);
    if (nSecond >= 0)
        strSecond = strSecond.left(nSecond);
}

QString FormatDateRange(qint64 tStart, qint64 tFinish, bool bDateOnly)
{
    QString strText = IsMidnight(tStart) && bDateOnly ? FormatDate(tStart) : FormatDateTime(tStart);
    if (!IsMidnight(tStart) || tFinish != tStart + SECONDS_PER_DAY) {
        strText += u'-';
        strText += IsMidnight(tFinish) && bDateOnly ? FormatDate(tFinish - SECONDS_PER_DAY) : FormatDateTime(tFinish);
    }
    return strText;
}

bool ParseDateRangeText(qint64& tStartOut, qint64& tFinishOut, QStringView strText)
{
    QStringView strStart, strFinish;
    CutTextAt(strText, u'-', strStart, strFinish);
    const std::optional<qint64> tStart = TryParseDateTimeTextLoose(strStart);
    tStartOut = tStart.value_or(0);
    std::optional<qint64> tFinish;
    if (strFinish.isEmpty())
        tFinish = tStart ? std::optional<qint64>(FloorDiv(*tStart, SECONDS_PER_DAY) * SECONDS_PER_DAY + SECONDS_PER_DAY)
                         : std::nullopt;
    else if (strFinish.size() == DateLength()) {
        tFinish = TryParseDateTimeTextLoose(strFinish); // a last day covered, not a finish
        if (tFinish)
            *tFinish += SECONDS_PER_DAY;
    } else
        tFinish = TryParseDateTimeTextLoose(strFinish);
    tFinishOut = tFinish.value_or(0);
    // The first day of model time is no day of a range (0 stands for "no date").
    if (!tStart || !tFinish || *tStart < SECONDS_PER_DAY || *tStart >= *tFinish)
        return false;
    return FormatDateRange(*tStart, *tFinish, true) == strText;
}

qint64 ParseWorkingTimesText(QStringView strText)
{
    std::vector<qint64> starts, ends;
    for (QStringView strItem : SplitTextUpToEmpty(strText, u';')) {
        QStringView strStart, strEnd;
        CutTextAt(strItem, u'-', strStart, strEnd);
        for (auto [strPart, pList] : {std::pair(strStart, &starts), std::pair(strEnd, &ends)}) {
            if (strPart.isEmpty())
                continue;
            const std::optional<qint64> nTime = TryParseTimeText(strPart);
            if (!nTime)
                return -1;
            pList->push_back(*nTime);
        }
    }
    if (starts.size() != ends.size())
        return -1;
    for (size_t i = 0; i < starts.size(); ++i) {
        if (starts[i] >= SECONDS_PER_DAY || ends[i] > SECONDS_PER_DAY)
            return -1;
    }

    // Walking the ranges around the day from the end of the last one must cover the day
    // exactly once; more means overlap or ranges out of order.
    qint64 nCovered = 0, nWorking = 0;
    qint64 nLast = ends.empty() ? 0 : ends.back();
    QString strCanonical;
    for (size_t i = 0; i < starts.size(); ++i) {
        const qint64 nGap = starts[i] - nLast + (starts[i] < nLast ? SECONDS_PER_DAY : 0);
        qint64 nSpan = ends[i] - starts[i];
        if (ends[i] < starts[i])
            nSpan += SECONDS_PER_DAY;
        else if (ends[i] == starts[i])
            nSpan = SECONDS_PER_DAY;
        nCovered += nGap + nSpan;
        nWorking += nSpan;
        nLast = ends[i];
        if (i > 0)
            strCanonical += u';';
        strCanonical += FormatSecondsHMS(starts[i], u"%H:%M") + u'-' + FormatSecondsHMS(ends[i], u"%H:%M");
    }
    if (!starts.empty() && nCovered != SECONDS_PER_DAY)
        return -1;
    return strCanonical == strText ? nWorking : -1;
}

std::optional<SShiftRange> ReadShiftRange(QStringView strItem)
{
    QStringView strFrom, strTo;
    CutTextAt(strItem, u'-', strFrom, strTo);
    if (strFrom.isEmpty() || strTo.isEmpty())
        return std::nullopt;
    const std::optional<qint64> nFrom = TryParseTimeText(strFrom);
    const std::optional<qint64> nTo = TryParseTimeText(strTo);
    if (!nFrom || !nTo)
        return std::nullopt;
    const qint64 nLength = *nTo > *nFrom ? *nTo - *nFrom : *nTo + SECONDS_PER_DAY - *nFrom;
    return SShiftRange{*nFrom, nLength};
}

qint64 FormatWorkingTimes(QStringView strShift)
{
    qint64 nSeconds = 0;
    for (QStringView strItem : SplitTextUpToEmpty(strShift, u';')) {
        if (const std::optional<SShiftRange> range = ReadShiftRange(strItem))
            nSeconds += range->nLength;
    }
    return nSeconds;
}

qint64 ParseDatePeriodsText(QStringView strText)
{
    qint64 nSum = 0;
    std::optional<qint64> tPreviousEnd;
    QString strCanonical;
    for (QStringView strItem : SplitTextUpToEmpty(strText, u';')) {
        QStringView strRange, strNote, strFirst, strLast;
        CutTextAt(strItem, u'/', strRange, strNote);
        CutTextAt(strRange, u'-', strFirst, strLast);
        const std::optional<qint64> tStart = TryMakeDate(strFirst);
        const std::optional<qint64> tLastDay = TryMakeDate(strLast.isEmpty() ? strFirst : strLast);
        if (!tStart || !tLastDay)
            return -1;
        const qint64 tEnd = *tLastDay + SECONDS_PER_DAY;
        if (*tStart >= tEnd || (tPreviousEnd && *tStart < *tPreviousEnd))
            return -1;
        nSum += tEnd - *tStart;
        tPreviousEnd = tEnd;
        if (!strCanonical.isEmpty())
            strCanonical += u';';
        strCanonical += FormatDate(*tStart);
        if (tEnd != *tStart + SECONDS_PER_DAY)
            strCanonical += u'-' + FormatDate(tEnd - SECONDS_PER_DAY);
        if (!strNote.isEmpty())
            strCanonical += u'/' + strNote.toString();
    }
    return strCanonical == strText ? nSum : -1;
}
