#include "foundation/WeekNumber.h"

#include "foundation/CivilTime.h"
#include "foundation/DisplayFormats.h"
#include "foundation/Format.h"
#include "foundation/ResourceStrings.h"

#include <QDateTime>

namespace
{
QString WeekTemplate()
{
    QString strTemplate = LoadResourceStringOrId(24922);
    strTemplate += u' ';
    strTemplate += WeekFormat();
    return strTemplate;
}

// Where the week and the year stand in a text made from the template: "%n" gives two
// digits, "%yy" four and "%y" two.
struct SWeekLayout {
    qsizetype nWeekPos = -1;
    qsizetype nYearPos = -1;
    int nYearWidth = 0;
};

SWeekLayout MakeWeekLayout(QStringView strTemplate)
{
    SWeekLayout layout;
    qsizetype nOut = 0;
    for (qsizetype i = 0; i < strTemplate.size(); ++i, ++nOut) {
        const QStringView strRest = strTemplate.mid(i);
        if (strRest.startsWith(u"%n")) {
            if (layout.nWeekPos < 0)
                layout.nWeekPos = nOut;
            ++i;
            ++nOut;
        } else if (strRest.startsWith(u"%yy")) {
            if (layout.nYearPos < 0) {
                layout.nYearPos = nOut;
                layout.nYearWidth = 4;
            }
            i += 2;
            nOut += 3;
        } else if (strRest.startsWith(u"%y")) {
            if (layout.nYearPos < 0) {
                layout.nYearPos = nOut;
                layout.nYearWidth = 2;
            }
            ++i;
            ++nOut;
        }
    }
    return layout;
}

std::optional<int> ReadNumber(QStringView strText, qsizetype nPos, int nWidth)
{
    if (nPos < 0 || nPos + nWidth > strText.size())
        return std::nullopt;
    int nValue = 0;
    for (QChar ch : strText.mid(nPos, nWidth)) {
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
        nValue = nValue * 10 + (ch.unicode() - u'0');
    }
    return nValue;
}
} // namespace

int GetWeekNumber(const QDate& date)
{
    if (!date.isValid())
        return 0;
    return IsoWeekOfDay(DaysFromCivil(date.year(), date.month(), date.day())).nWeek;
}

int GetWeekNumber(const QDateTime& dateTime)
{
    return dateTime.isValid() ? GetWeekNumber(dateTime.date()) : 0;
}

qint64 GetWeekStart(qint64 t)
{
    const qint64 nDay = FloorDiv(t, SECONDS_PER_DAY);
    const qint64 nDaysSinceMonday = FloorMod(nDay + 3, 7); // 1970-01-01 was a Thursday
    return (nDay - nDaysSinceMonday) * SECONDS_PER_DAY;
}

QString FormatWeek(qint64 t)
{
    const SIsoWeek week = IsoWeekOfDay(FloorDiv(t, SECONDS_PER_DAY));
    const QString strYear = FormatText(u"%I64d", week.nYear);
    QString strText = WeekTemplate();
    strText.replace(QStringLiteral("%n"), FormatText(u"%02d", week.nWeek));
    strText.replace(QStringLiteral("%yy"), strYear);
    strText.replace(QStringLiteral("%y"), strYear.right(2));
    return strText;
}

std::optional<qint64> TryParseWeekText(QStringView strText)
{
    const SWeekLayout layout = MakeWeekLayout(WeekTemplate());
    const std::optional<int> nWeek = ReadNumber(strText, layout.nWeekPos, 2);
    std::optional<int> nYear = ReadNumber(strText, layout.nYearPos, layout.nYearWidth);
    if (!nWeek || !nYear)
        return std::nullopt;
    if (*nYear < 70)
        *nYear += 2000;
    else if (*nYear <= 1900)
        *nYear += 1900;
    if (*nWeek < 1 || *nWeek > IsoWeeksInYear(*nYear))
        return std::nullopt;
    const qint64 tMonday = (IsoFirstMonday(*nYear) + (*nWeek - 1) * 7) * SECONDS_PER_DAY;
    // Only the text the week itself would show is accepted: a wrong label, a missing
    // leading zero or trailing characters would otherwise be read at the wrong columns.
    if (FormatWeek(tMonday) != strText)
        return std::nullopt;
    return tMonday;
}

qint64 ParseWeekText(QStringView strText)
{
    return TryParseWeekText(strText).value_or(0);
}
