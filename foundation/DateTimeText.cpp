#include "foundation/DateTimeText.h"

#include "foundation/CivilTime.h"
#include "foundation/DisplayFormats.h"
#include "foundation/Format.h"

#include <QDateTime>

#include <limits>
#include <stdexcept>
#include <vector>

namespace
{
// The fixed-column layout of a format: which field stands at which character of the
// text it produces, and what the other characters are.
struct SLayout {
    struct SField {
        char16_t chToken;
        qsizetype nPos;
        int nWidth;
    };
    QString strText; // the text the format produces, field columns filled with '0'
    std::vector<SField> fields;
};

int TokenWidth(char16_t chToken)
{
    return chToken == u'Y' ? 4 : 2;
}

// Builds the layout of a format whose conversions are all among strTokens; nothing when
// the format holds another conversion.
std::optional<SLayout> MakeLayout(QStringView strFormat, QStringView strTokens)
{
    SLayout layout;
    for (qsizetype i = 0; i < strFormat.size(); ++i) {
        const QChar ch = strFormat[i];
        if (ch != u'%') {
            layout.strText += ch;
            continue;
        }
        if (++i >= strFormat.size())
            return std::nullopt;
        const char16_t chToken = strFormat[i].unicode();
        if (chToken == u'%') {
            layout.strText += u'%';
            continue;
        }
        if (!strTokens.contains(QChar(chToken)))
            return std::nullopt;
        const int nWidth = TokenWidth(chToken);
        layout.fields.push_back({chToken, layout.strText.size(), nWidth});
        layout.strText += QString(nWidth, u'0');
    }
    return layout;
}

bool IsDigit(QChar ch)
{
    return ch >= u'0' && ch <= u'9';
}

// Reads exactly nWidth digits at nPos.
std::optional<int> ReadDigits(QStringView strText, qsizetype nPos, int nWidth)
{
    if (nPos < 0 || nPos + nWidth > strText.size())
        return std::nullopt;
    int nValue = 0;
    for (qsizetype i = nPos; i < nPos + nWidth; ++i) {
        if (!IsDigit(strText[i]))
            return std::nullopt;
        nValue = nValue * 10 + (strText[i].unicode() - u'0');
    }
    return nValue;
}

// Matches a text against a layout; the field values by token, -1 for absent fields.
struct SFieldValues {
    int nDay = -1, nMonth = -1, nYear2 = -1, nYear4 = -1, nHour = -1, nMinute = -1, nSecond = -1;
};

std::optional<SFieldValues> ReadLayout(const SLayout& layout, QStringView strText)
{
    if (strText.size() != layout.strText.size())
        return std::nullopt;
    QString strLiterals = strText.toString();
    SFieldValues values;
    for (const SLayout::SField& field : layout.fields) {
        const std::optional<int> nValue = ReadDigits(strText, field.nPos, field.nWidth);
        if (!nValue)
            return std::nullopt;
        strLiterals.replace(field.nPos, field.nWidth, QString(field.nWidth, u'0'));
        switch (field.chToken) {
        case u'd':
            values.nDay = *nValue;
            break;
        case u'm':
            values.nMonth = *nValue;
            break;
        case u'y':
            values.nYear2 = *nValue;
            break;
        case u'Y':
            values.nYear4 = *nValue;
            break;
        case u'H':
            values.nHour = *nValue;
            break;
        case u'M':
            values.nMinute = *nValue;
            break;
        case u'S':
            values.nSecond = *nValue;
            break;
        default:
            break;
        }
    }
    if (strLiterals != layout.strText)
        return std::nullopt;
    return values;
}

// Hours of any size, but 24 only as 24:00:00; minutes and seconds 0-59.
std::optional<qint64> TimeOfDaySeconds(qint64 nHours, qint64 nMinutes, qint64 nSeconds)
{
    if (nMinutes < 0 || nMinutes > 59 || nSeconds < 0 || nSeconds > 59 || nHours < 0)
        return std::nullopt;
    if (nHours == 24 && (nMinutes != 0 || nSeconds != 0))
        return std::nullopt;
    return nHours * 3600 + nMinutes * 60 + nSeconds;
}

// Two-digit years: below 70 is 20xx, otherwise 19xx.
int PivotYear(int nYear)
{
    return nYear < 70 ? 2000 + nYear : 1900 + nYear;
}

std::optional<qint64> DateMidnight(qint64 nYear, int nMonth, int nDay)
{
    if (nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > DaysInMonth(nYear, nMonth))
        return std::nullopt;
    return DaysFromCivil(nYear, nMonth, nDay) * SECONDS_PER_DAY;
}

qsizetype LayoutLength(QStringView strFormat, QStringView strTokens)
{
    const std::optional<SLayout> layout = MakeLayout(strFormat, strTokens);
    return layout ? layout->strText.size() : -1;
}

constexpr QStringView DATE_TOKENS = u"dmyY";
constexpr QStringView TIME_TOKENS = u"HMS";

const char16_t* const s_pszWeekdays[7] = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                          u"Thursday", u"Friday", u"Saturday"};
const char16_t* const s_pszMonths[12] = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                                         u"July",    u"August",   u"September", u"October", u"November", u"December"};

QString Number(qint64 nValue, int nWidth, bool bNoLeadingZeros)
{
    return bNoLeadingZeros ? FormatText(u"%I64d", nValue) : FormatText(u"%0*I64d", nWidth, nValue);
}

QString FormatCivil(const SCivilTime& civil, QStringView strFormat)
{
    QString strText;
    for (qsizetype i = 0; i < strFormat.size(); ++i) {
        const QChar ch = strFormat[i];
        if (ch != u'%' || i + 1 >= strFormat.size()) {
            strText += ch;
            continue;
        }
        qsizetype j = i + 1;
        const bool bAlternate = strFormat[j] == u'#';
        if (bAlternate && ++j >= strFormat.size()) {
            strText += strFormat.mid(i);
            break;
        }
        const int nHour12 = civil.nHour % 12 == 0 ? 12 : civil.nHour % 12;
        switch (strFormat[j].unicode()) {
        case u'a':
            strText += QStringView(s_pszWeekdays[civil.nWeekday]).left(3);
            break;
        case u'A':
            strText += QStringView(s_pszWeekdays[civil.nWeekday]);
            break;
        case u'b':
            strText += QStringView(s_pszMonths[civil.nMonth - 1]).left(3);
            break;
        case u'B':
            strText += QStringView(s_pszMonths[civil.nMonth - 1]);
            break;
        case u'c':
            strText += FormatCivil(civil, u"%m/%d/%y %H:%M:%S");
            break;
        case u'd':
            strText += Number(civil.nDay, 2, bAlternate);
            break;
        case u'D':
            strText += FormatCivil(civil, u"%m/%d/%y");
            break;
        case u'e':
            strText += FormatText(u"%2d", civil.nDay);
            break;
        case u'F':
            strText += FormatCivil(civil, u"%Y-%m-%d");
            break;
        case u'H':
            strText += Number(civil.nHour, 2, bAlternate);
            break;
        case u'I':
            strText += Number(nHour12, 2, bAlternate);
            break;
        case u'j':
            strText += Number(civil.nYearDay + 1, 3, bAlternate);
            break;
        case u'm':
            strText += Number(civil.nMonth, 2, bAlternate);
            break;
        case u'M':
            strText += Number(civil.nMinute, 2, bAlternate);
            break;
        case u'n':
            strText += u'\n';
            break;
        case u'p':
            strText += civil.nHour < 12 ? u"AM" : u"PM";
            break;
        case u'R':
            strText += FormatCivil(civil, u"%H:%M");
            break;
        case u'S':
            strText += Number(civil.nSecond, 2, bAlternate);
            break;
        case u't':
            strText += u'\t';
            break;
        case u'T':
        case u'X':
            strText += FormatCivil(civil, u"%H:%M:%S");
            break;
        case u'u':
            strText += Number(civil.nWeekday == 0 ? 7 : civil.nWeekday, 1, true);
            break;
        case u'w':
            strText += Number(civil.nWeekday, 1, true);
            break;
        case u'x':
            strText += FormatCivil(civil, u"%m/%d/%y");
            break;
        case u'y':
            strText += Number(FloorMod(civil.nYear, 100), 2, bAlternate);
            break;
        case u'Y':
            strText += Number(civil.nYear, civil.nYear >= 0 ? 4 : 1, bAlternate);
            break;
        case u'%':
            strText += u'%';
            break;
        default:
            strText += strFormat.mid(i, j - i + 1);
            break;
        }
        i = j;
    }
    return strText;
}

void CheckIsoRange(qint64 t)
{
    static const qint64 s_tFirst = DaysFromCivil(1, 1, 1) * SECONDS_PER_DAY;
    static const qint64 s_tEnd = DaysFromCivil(10000, 1, 1) * SECONDS_PER_DAY;
    if (t < s_tFirst || t >= s_tEnd)
        throw std::invalid_argument("model time outside the years 1 to 9999");
}

std::optional<qint64> TryParseIsoTimeOfDay(QStringView strText)
{
    const QList<QStringView> parts = strText.split(u':');
    if (parts.size() > 3)
        return std::nullopt;
    qint64 nValues[3] = {0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // Nine digits at most keep the value far inside 64 bits.
        if (parts[i].isEmpty() || parts[i].size() > 9)
            return std::nullopt;
        const std::optional<int> nValue = ReadDigits(parts[i], 0, int(parts[i].size()));
        if (!nValue)
            return std::nullopt;
        nValues[i] = *nValue;
    }
    return TimeOfDaySeconds(nValues[0], nValues[1], nValues[2]);
}

unsigned CharCode(char16_t ch)
{
    return ch;
}

unsigned CharCode(char ch)
{
    return static_cast<unsigned char>(ch);
}

// The nWidth digits at p as a number; -1 when one is not a digit.
template <class Char> int FixedDigits(const Char* p, int nWidth)
{
    int nValue = 0;
    bool bDigits = true;
    for (int i = 0; i < nWidth; ++i) {
        const unsigned nDigit = CharCode(p[i]) - unsigned('0');
        bDigits = bDigits && nDigit <= 9;
        nValue = nValue * 10 + int(nDigit);
    }
    return bDigits ? nValue : -1;
}

// "YYYY-MM-DD" in the first ten of the n characters at p; what follows (the time of a
// date-time, a zone) is not read.
template <class Char> std::optional<qint64> IsoDate(const Char* p, qsizetype n)
{
    if (n < 10 || CharCode(p[4]) != '-' || CharCode(p[7]) != '-')
        return std::nullopt;
    const int nYear = FixedDigits(p, 4);
    const int nMonth = FixedDigits(p + 5, 2);
    const int nDay = FixedDigits(p + 8, 2);
    // Year 0000 has no ISO text to be written back in (FormatIsoDate takes 1 to 9999).
    if (nYear < 1 || nMonth < 0 || nDay < 0)
        return std::nullopt;
    return DateMidnight(nYear, nMonth, nDay);
}

// "YYYY-MM-DDTHH:MM:SS" or with a blank for the "T" at p, n characters; a date alone is
// its midnight; 0 when invalid.
template <class Char> qint64 IsoDateTime(const Char* p, qsizetype n)
{
    if (n == 10)
        return IsoDate(p, n).value_or(0);
    if (n != 19 || (CharCode(p[10]) != 'T' && CharCode(p[10]) != ' ') || CharCode(p[13]) != ':' ||
        CharCode(p[16]) != ':')
        return 0;
    const std::optional<qint64> tDate = IsoDate(p, 10);
    // A time of that day: two digits each, at most 23:59:59.
    const int nHour = FixedDigits(p + 11, 2);
    const int nMinute = FixedDigits(p + 14, 2);
    const int nSecond = FixedDigits(p + 17, 2);
    if (!tDate || nHour < 0 || nMinute < 0 || nSecond < 0 || nHour > 23 || nMinute > 59 || nSecond > 59)
        return 0;
    return *tDate + nHour * 3600 + nMinute * 60 + nSecond;
}

std::optional<qint64> TryParseIsoDate(QStringView strText)
{
    return IsoDate(strText.utf16(), strText.size());
}

// A year field of the import mask: two or four digits.
std::optional<int> ReadMaskYear(QStringView strText, qsizetype nPos)
{
    if (nPos < 0 || nPos >= strText.size())
        return std::nullopt;
    int nDigits = 0;
    while (nDigits < 4 && nPos + nDigits < strText.size() && IsDigit(strText[nPos + nDigits]))
        ++nDigits;
    if (nDigits != 2 && nDigits != 4)
        return std::nullopt;
    const int nYear = *ReadDigits(strText, nPos, nDigits);
    if (nYear < 70)
        return 2000 + nYear;
    return nYear > 1000 ? nYear : 1900 + nYear;
}

std::optional<qint64> TryParseDateByMask(QStringView strText, QStringView strMask)
{
    auto field = [&](QStringView strToken, int nDefault) -> std::optional<int> {
        const qsizetype nPos = strMask.indexOf(strToken);
        if (nPos < 0)
            return nDefault;
        return ReadDigits(strText, nPos, 2);
    };
    const std::optional<int> nDay = field(u"DD", 1);
    const std::optional<int> nMonth = field(u"MM", 1);
    const std::optional<int> nHour = field(u"hh", 0);
    const std::optional<int> nMinute = field(u"mm", 0);
    qsizetype nYearPos = strMask.indexOf(u"YYYY");
    if (nYearPos < 0)
        nYearPos = strMask.indexOf(u"YY");
    const std::optional<int> nYear = ReadMaskYear(strText, qMax<qsizetype>(nYearPos, 0));
    if (!nDay || !nMonth || !nHour || !nMinute || !nYear)
        return std::nullopt;
    if (*nHour > 24 || (*nHour == 24 && *nMinute != 0) || *nMinute > 59)
        return std::nullopt;
    const std::optional<qint64> tMidnight = DateMidnight(*nYear, *nMonth, *nDay);
    if (!tMidnight)
        return std::nullopt;
    const qint64 t = *tMidnight + *nHour * 3600 + *nMinute * 60;
    const qsizetype nWeekPos = strMask.indexOf(u"WW");
    if (nWeekPos < 0)
        return t;

    // The first day of ISO week w on or after the fields' date; the search starts three
    // weeks before the earliest Monday week w can have and ends 366 days into the year.
    const std::optional<int> nWeek = ReadDigits(strText, nWeekPos, 2);
    if (!nWeek || *nWeek < 1 || *nWeek > 53)
        return std::nullopt;
    for (int i = 7 * *nWeek >= 22 ? 7 * *nWeek - 21 : 0; i <= 366; ++i) {
        const qint64 tDay = t + i * SECONDS_PER_DAY;
        if (IsoWeekOfDay(FloorDiv(tDay, SECONDS_PER_DAY)).nWeek == *nWeek)
            return tDay;
    }
    return std::nullopt;
}
} // namespace

QString FormatSecondsHMS(qint64 nSeconds, QStringView strFormat)
{
    if (strFormat.isNull())
        strFormat = TimeFormat();
    if (nSeconds < 0) {
        // The amount of a negative duration, not "00:-1" from truncating each part.
        const quint64 nAmount = 0 - quint64(nSeconds);
        if (nAmount > quint64(std::numeric_limits<qint64>::max()))
            return u'-' + FormatSecondsHMS(std::numeric_limits<qint64>::max(), strFormat);
        return u'-' + FormatSecondsHMS(qint64(nAmount), strFormat);
    }
    QString strText = strFormat.toString();
    strText.replace(QStringLiteral("%S"), FormatText(u"%02I64d", nSeconds % 60));
    strText.replace(QStringLiteral("%M"), FormatText(u"%02I64d", nSeconds / 60 % 60));
    strText.replace(QStringLiteral("%H"), FormatText(u"%02I64d", nSeconds / 3600));
    return strText;
}

std::optional<qint64> TryParseTimeText(QStringView strText)
{
    const std::optional<SLayout> layout = MakeLayout(TimeFormat(), TIME_TOKENS);
    if (!layout)
        return std::nullopt;
    const std::optional<SFieldValues> values = ReadLayout(*layout, strText);
    if (!values)
        return std::nullopt;
    return TimeOfDaySeconds(qMax(values->nHour, 0), qMax(values->nMinute, 0), qMax(values->nSecond, 0));
}

qint64 ParseTimeText(QStringView strText)
{
    return TryParseTimeText(strText).value_or(0);
}

qint64 ParseIsoTimeOfDay(QStringView strText)
{
    return TryParseIsoTimeOfDay(strText).value_or(0);
}

int ParseXmlDurationText(QStringView strText)
{
    // P[nD][T[nH][nM][nS]]: each unit at most once and in this order.
    static const QStringView s_strUnits = u"DHMS";
    static const qint64 s_nUnitSeconds[] = {SECONDS_PER_DAY, 3600, 60, 1};
    if (!strText.startsWith(u'P'))
        return 0;
    qint64 nTotal = 0;
    bool bTime = false;
    qsizetype nNextUnit = 0; // units before this one are used up
    qsizetype i = 1;
    while (i < strText.size()) {
        if (strText[i] == u'T') {
            if (bTime)
                return 0;
            bTime = true;
            nNextUnit = 1;
            ++i;
            continue;
        }
        const qsizetype nStart = i;
        while (i < strText.size() && IsDigit(strText[i]))
            ++i;
        if (i == nStart || i - nStart > 9 || i >= strText.size())
            return 0;
        const qsizetype nUnit = s_strUnits.indexOf(strText[i]);
        if (nUnit < nNextUnit || (nUnit == 0) == bTime)
            return 0;
        nTotal += *ReadDigits(strText, nStart, int(i - nStart)) * s_nUnitSeconds[nUnit];
        nNextUnit = nUnit + 1;
        ++i;
    }
    if (nNextUnit == 0 || (bTime && nNextUnit == 1) || nTotal > std::numeric_limits<int>::max())
        return 0;
    return int(nTotal);
}

QString FormatDate(qint64 t, QStringView strFormat)
{
    if (strFormat.isNull())
        strFormat = DateFormat();
    return FormatCivil(SplitModelTime(t), strFormat);
}

QString FormatDateTime(qint64 t)
{
    return FormatDate(t) + u' ' + FormatSecondsHMS(FloorMod(t, SECONDS_PER_DAY));
}

namespace
{

// Writes nValue as nWidth decimal digits, zero-padded, and returns the end; the value fits.
char16_t* PutDigits(char16_t* pOut, int nValue, int nWidth)
{
    for (int i = nWidth - 1; i >= 0; --i) {
        pOut[i] = char16_t(u'0' + nValue % 10);
        nValue /= 10;
    }
    return pOut + nWidth;
}

// "YYYY-MM-DD" of a year 1-9999, the text FormatCivil gives for "%Y-%m-%d".
char16_t* PutIsoDate(char16_t* pOut, const SCivilTime& civil)
{
    pOut = PutDigits(pOut, int(civil.nYear), 4);
    *pOut++ = u'-';
    pOut = PutDigits(pOut, civil.nMonth, 2);
    *pOut++ = u'-';
    return PutDigits(pOut, civil.nDay, 2);
}

// "HH:MM:SS", the text FormatCivil gives for "%H:%M:%S".
char16_t* PutIsoTime(char16_t* pOut, const SCivilTime& civil)
{
    pOut = PutDigits(pOut, civil.nHour, 2);
    *pOut++ = u':';
    pOut = PutDigits(pOut, civil.nMinute, 2);
    *pOut++ = u':';
    return PutDigits(pOut, civil.nSecond, 2);
}

} // namespace

// The ISO texts are written digit by digit: the project files carry one per date field, and
// the general formatter costs a text per field.
QString FormatIsoDateTime(qint64 t)
{
    CheckIsoRange(t);
    const SCivilTime civil = SplitModelTime(t);
    char16_t buffer[19];
    char16_t* pOut = PutIsoDate(buffer, civil);
    *pOut++ = u'T';
    pOut = PutIsoTime(pOut, civil);
    return QString(reinterpret_cast<const QChar*>(buffer), qsizetype(pOut - buffer));
}

QString FormatIsoDate(qint64 t)
{
    CheckIsoRange(t);
    char16_t buffer[10];
    const char16_t* pEnd = PutIsoDate(buffer, SplitModelTime(t));
    return QString(reinterpret_cast<const QChar*>(buffer), qsizetype(pEnd - buffer));
}

QString FormatIsoTime(qint64 t)
{
    CheckIsoRange(t);
    char16_t buffer[8];
    const char16_t* pEnd = PutIsoTime(buffer, SplitModelTime(t));
    return QString(reinterpret_cast<const QChar*>(buffer), qsizetype(pEnd - buffer));
}

std::optional<qint64> TryMakeDate(QStringView strText)
{
    const std::optional<SLayout> layout = MakeLayout(DateFormat(), DATE_TOKENS);
    if (!layout)
        return std::nullopt;
    const std::optional<SFieldValues> values = ReadLayout(*layout, strText);
    if (!values || values->nDay < 0 || values->nMonth < 0 || (values->nYear2 < 0 && values->nYear4 < 0))
        return std::nullopt;
    const int nYear = values->nYear4 >= 0 ? values->nYear4 : PivotYear(values->nYear2);
    return DateMidnight(nYear, values->nMonth, values->nDay);
}

qint64 MakeDate(QStringView strText)
{
    return TryMakeDate(strText).value_or(0);
}

std::optional<qint64> TryParseDateTimeTextLoose(QStringView strText)
{
    const qsizetype nDateLength = LayoutLength(DateFormat(), DATE_TOKENS);
    const qsizetype nTimeLength = LayoutLength(TimeFormat(), TIME_TOKENS);
    if (nDateLength < 0 || nTimeLength < 0)
        return std::nullopt;
    if (strText.size() == nDateLength)
        return TryMakeDate(strText);
    if (strText.size() != nDateLength + 1 + nTimeLength || strText[nDateLength] != u' ')
        return std::nullopt;
    const std::optional<qint64> tDate = TryMakeDate(strText.left(nDateLength));
    const std::optional<qint64> nTime = TryParseTimeText(strText.right(nTimeLength));
    if (!tDate || !nTime)
        return std::nullopt;
    return *tDate + *nTime;
}

qint64 MakeDateTime(QStringView strText)
{
    const qsizetype nDateLength = LayoutLength(DateFormat(), DATE_TOKENS);
    if (nDateLength < 0 || strText.size() <= nDateLength)
        return 0;
    return TryParseDateTimeTextLoose(strText).value_or(0);
}

qint64 ParseDateTimeTextLoose(QStringView strText)
{
    return TryParseDateTimeTextLoose(strText).value_or(0);
}

qint64 ParseIsoDate(QStringView strText)
{
    return TryParseIsoDate(strText).value_or(0);
}

qint64 ParseIsoDateTime(QStringView strText)
{
    return IsoDateTime(strText.utf16(), strText.size());
}

qint64 ParseIsoDate(QLatin1StringView strText)
{
    return IsoDate(strText.data(), strText.size()).value_or(0);
}

qint64 ParseIsoDateTime(QLatin1StringView strText)
{
    return IsoDateTime(strText.data(), strText.size());
}

qint64 OleDateToTime(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return 0;
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    int nYear = date.year();
    if (nYear < 1970)
        nYear += 100;
    const std::optional<qint64> tMidnight = DateMidnight(nYear, date.month(), date.day());
    if (!tMidnight)
        return 0;
    return *tMidnight + time.hour() * 3600 + time.minute() * 60;
}

qint64 ParseDateByMask(QStringView strText, QStringView strMask)
{
    return TryParseDateByMask(strText, strMask).value_or(0);
}
