#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfigXml.h"
#include "BaseCalss/config/ZoomTableOverride.h"

#include "foundation/CivilTime.h"
#include "foundation/DateTimeText.h"
#include "foundation/Format.h"
#include "foundation/RegistryKey.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/TextSplit.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlAttributeReader.h"
#include "foundation/XmlHelpers.h"
#include "platform/Archive.h"

#include <array>
#include <cmath>
#include <vector>

CConfig g_configDefault;

namespace
{
constexpr int nLevels = 22;
constexpr qint64 nDecade = 314496000; // nominal lengths: 3640, 364, 84, 27 and 6 days
constexpr qint64 nYear = 31449600;
constexpr qint64 nQuarter = 7257600;
constexpr qint64 nMonth = 2332800;
constexpr qint64 nWeek = 518400;
constexpr qint64 nDay = 86400;
constexpr qint64 nShift = 28800;
constexpr qint64 nHour = 3600;
constexpr qint64 nTenMinutes = 600;

// Nominal cell length per header row and level, used for spacing, snapping and export
// columns; rows whose cells have a fixed length also cut their cells by it.
constexpr qint64 arrScaleStep[CConfig::nScaleRowCount][nLevels] = {
    {nDecade, nDecade, nDecade, nDecade, nYear, nYear, nYear, nYear, nYear, nYear, nMonth,
     nMonth,  nMonth,  nDay,    nDay,    nDay,  nDay,  nDay,  nDay,  nDay,  nDay,  nDay},
    {nYear, nYear, nYear, nYear, nMonth, nMonth, nMonth, nMonth, nMonth, nMonth, nDay,
     nDay,  nDay,  nDay,  nDay,  nDay,   nShift, nShift, nShift, nHour,  nHour,  nHour},
    {14515200, nQuarter, nQuarter, nQuarter, nMonth, nMonth, nMonth, nWeek, nWeek,       nWeek,       nDay,
     nDay,     nDay,     nShift,   nShift,   nShift, nHour,  nHour,  nHour, nTenMinutes, nTenMinutes, nTenMinutes},
};

// Label formats: strftime patterns with the program's tokens "$NW$" (week number), "$Q$"
// (quarter), "$01$".."$12$" (month names) and "$0$".."$6$" (weekday initials).
constexpr QStringView arrScaleFormat[CConfig::nScaleRowCount][nLevels] = {
    {u"",        u"",        u"", u"", u"%Y", u"%Y", u"%Y", u"%Y", u"%Y", u"%Y", u"$%m$ %Y",
     u"$%m$ %Y", u"$%m$ %Y", u"", u"", u"",   u"",   u"",   u"",   u"",   u"",   u""},
    {u"",   u"%Y", u"%Y",   u"%Y",   u"$Q$",  u"$Q$", u"$Q$", u"$%m$ %Y", u"$%m$ %Y", u"$%m$ %Y", u"%d",
     u"%d", u"%d", u"$%w$", u"$%w$", u"$%w$", u"%H",  u"%H",  u"%H",      u"%H",      u"%H",      u"%H"},
    {u"%Y",   u"$Q$",  u"$Q$", u"$Q$", u"%m", u"%m", u"%m", u"$NW$", u"$NW$", u"$NW$", u"$%w$",
     u"$%w$", u"$%w$", u"%H",  u"%H",  u"%H", u"%H", u"%H", u"%H",   u"%M",   u"%M",   u"%M"},
};

constexpr unsigned nIdMonthFirst = 25000;   // month names, January first
constexpr unsigned nIdWeekdayFirst = 25130; // weekday names, Sunday first

// Decade start year: the last year ending in 0 (floor, so years before 1900 work too).
qint64 DecadeYear(qint64 nYearValue)
{
    return 1900 + FloorDiv(nYearValue - 1900, 10) * 10;
}

// Next boundary of fixed-length cells: t itself on a boundary.
qint64 NextFixed(qint64 t, qint64 d)
{
    const qint64 r = FloorMod(t, d);
    return r > 0 ? t + d - r : t;
}

// Previous boundary of fixed-length cells: strictly before t.
qint64 PrevFixed(qint64 t, qint64 d)
{
    const qint64 r = FloorMod(t, d);
    return r > 0 ? t - r : t - d;
}

bool IsHexDigit(QChar ch)
{
    const char16_t c = ch.unicode();
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool IsLevel(int nLevel)
{
    return nLevel >= 0 && nLevel < nLevels;
}

bool IsRow(int nRow)
{
    return nRow >= 0 && nRow < CConfig::nScaleRowCount;
}

QString RecordSuffixReg(int n, bool bAdd)
{
    return bAdd ? FormatText(u".%d.add", n) : FormatText(u".%d", n);
}

QString RecordSuffixXML(int n, bool bAdd)
{
    // Made once: every pack of a project reads and writes them.
    static const std::vector<std::array<QString, 2>> s_suffixes = [] {
        std::vector<std::array<QString, 2>> suffixes(static_cast<size_t>(CConfig::nControls));
        for (int i = 0; i < CConfig::nControls; ++i)
            suffixes[size_t(i)] = {FormatText(u"_%d", i), FormatText(u"_%d_add", i)};
        return suffixes;
    }();
    if (n < 0 || n >= CConfig::nControls)
        return bAdd ? FormatText(u"_%d_add", n) : FormatText(u"_%d", n);
    return s_suffixes[size_t(n)][bAdd ? 1 : 0];
}

// Records of the view types that have no stored layout of their own.
bool IsUnstoredViewType(int n)
{
    return n == 10 || n == 11 || n == 14 || n == 15;
}

void SkipInt32(CArchive& ar, int nCount = 1)
{
    for (int i = 0; i < nCount; ++i) {
        qint32 n = 0;
        ar >> n;
    }
}

void SkipText(CArchive& ar, int nCount = 1)
{
    for (int i = 0; i < nCount; ++i) {
        QString strText;
        ar >> strText;
    }
}

// One per-view record of archives from schema 60 to 83, read and dropped.
void SkipOldViewRecord(CArchive& ar, unsigned nSchema)
{
    SkipInt32(ar, 2);
    SkipText(ar, 3);
    SkipInt32(ar);
    if (nSchema < 82)
        SkipInt32(ar, 3);
    SkipInt32(ar);
    if (nSchema > 70)
        SkipInt32(ar);
    if (nSchema <= 82)
        SkipInt32(ar);
    SkipInt32(ar, 2);
    if (nSchema > 65)
        SkipInt32(ar);
    SkipInt32(ar, 2);
    if (nSchema > 81)
        SkipInt32(ar, 12);
    if (nSchema > 72)
        SkipText(ar, ar.ReadInt32Count(1));
}

// Reads one layout record, or reads it into a scratch record and drops it.
void LoadRecord(CArchive& ar, CControlConfig* pRecord)
{
    if (pRecord != nullptr) {
        pRecord->LoadArchive(ar);
        return;
    }
    CControlConfig scratch;
    scratch.LoadArchive(ar);
}
} // namespace

// The default main records, built once: a configuration copies them (their texts are
// shared), so that making one costs no text building.
const CControlConfig* CConfig::DefaultMainRecords()
{
    static const auto s_records = [] {
        std::array<CControlConfig, CConfig::nControls> records;
        for (int n = 0; n < CConfig::nControls; ++n) {
            CControlConfig& record = records[size_t(n)];
            record.m_nWidthLeft = n == 11 ? 300 : (n == 15 || n == 18) ? 0 : 200;
            record.m_nHeightBottom = 200;
            record.ApplyDefault(n);
        }
        return records;
    }();
    return s_records.data();
}

CConfig::CConfig()
{
    const CControlConfig* pDefaults = DefaultMainRecords();
    for (int n = 0; n < nControls; ++n)
        m_arrControlConfig[n] = pDefaults[n];
}

CConfig::~CConfig() = default;

void CConfig::Copy(const CConfig& other)
{
    if (&other == this)
        return;
    m_nScalePosDuration = other.m_nScalePosDuration;
    m_nScalePosVolume = other.m_nScalePosVolume;
    m_nScalePosTime = other.m_nScalePosTime;
    m_dScalePrint = other.m_dScalePrint;
    m_nStepTime = other.m_nStepTime;
    m_bEditPhysicalVolume = other.m_bEditPhysicalVolume;
    m_bEditLabourIntensity = other.m_bEditLabourIntensity;
    for (int n = 0; n < nControls; ++n) {
        m_arrControlConfig[n].Copy(other.m_arrControlConfig[n]);
        m_arrControlConfigAdd[n].Copy(other.m_arrControlConfigAdd[n]);
    }
}

void CConfig::Normalize(unsigned nSchema)
{
    CTraceScope scope(u"CConfig::Normalize");
    for (int n = 0; n < nControls; ++n)
        m_arrControlConfig[n].Normalize(n, nSchema);
    // Values from a damaged file must not index the scale and unit tables or divide by 0.
    m_nScalePosTime = qBound(0, m_nScalePosTime, GetScalePosTimeCount());
    m_nScalePosDuration = qBound(0, m_nScalePosDuration, 4);
    m_nScalePosVolume = qBound(0, m_nScalePosVolume, 4);
    m_nScaleRows = nScaleRowCount;
    if (m_nStepTime < 1)
        m_nStepTime = 3600;
    if (!std::isfinite(m_dScalePrint) || m_dScalePrint <= 0.0)
        m_dScalePrint = 5.0;
}

bool CConfig::CheckColumnWarning1() const
{
    if (m_bEditPhysicalVolume != 0)
        return false;
    STextTokenizer tokenizer{m_arrControlConfig[2].m_strColumnVisibles, u',', 0};
    QList<quint32> visibles;
    SplitTextToNumbers(tokenizer, visibles);
    for (int nColumn : {10, 16, 17}) {
        if (nColumn < visibles.size() && visibles[nColumn] == 1)
            return true;
    }
    return false;
}

bool CConfig::CheckColumnWarning2() const
{
    if (m_bEditLabourIntensity != 0)
        return false;
    STextTokenizer tokenizer{m_arrControlConfig[2].m_strColumnVisibles, u',', 0};
    QList<quint32> visibles;
    SplitTextToNumbers(tokenizer, visibles);
    return 19 < visibles.size() && visibles[19] == 1;
}

namespace
{
// Seconds per pixel of the 22 time-scale levels; levels 1 and 4 are one second short of the
// round values, as the stored projects expect.
constexpr double g_arrSecondsPerPixel[22] = {262080, 196559, 131040, 86400, 64799, 43200, 21600, 14400,
                                             7200,   3600,   2700,   1800,  1200,  900,   600,   120,
                                             90,     60,     30,     20,    10,    5};
} // namespace

double CConfig::GetSecondsPerPixel(int nLevel)
{
    const int n = qBound(0, nLevel, 21);
    const double dPrinting = CZoomTableOverride::Get(n);
    return dPrinting > 0 ? dPrinting : g_arrSecondsPerPixel[n];
}

double CConfig::GetDisplayScale()
{
    return g_settings.Editor.dScaleStep * qMax(1.0, g_settings.dDpiFactor);
}

int CConfig::GetStepTimeNameId(qint64 nStepSeconds)
{
    switch (nStepSeconds) {
    case 60:
        return 25380;
    case 300:
        return 25390;
    case 600:
        return 25400;
    case 900:
        return 25410;
    case 1800:
        return 25420;
    case 3600:
        return 25430;
    default:
        return -1;
    }
}

int CConfig::GetFirstRowOffset(int nViewType)
{
    if ((nViewType >= 2 && nViewType <= 9) || nViewType == 12 || nViewType == 13 || nViewType == 16 || nViewType == 17)
        return 0;
    if (nViewType == 14)
        return g_settings.nGanttListRowHeight;
    return 1;
}

int CConfig::GetRowHeight(int nViewType) const
{
    const double s = GetDisplayScale();
    const int f = int(-double(g_settings.Table.logfontList.lfHeight) * s);
    const int i = int(double(g_settings.Layout.nHeightItem) * s);
    switch (nViewType) {
    case 2:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 14:
        return qMax(f + 2, i);
    case 3:
    case 16:
    case 17:
        return qMax(2 * f + 7, i);
    case 12:
    case 13:
        return qMax(2 * f + 3, i);
    default:
        return 1;
    }
}

qint64 CConfig::GetWeekStart(qint64 t)
{
    const int nWeekday = SplitModelTime(t).nWeekday;
    return DayStart(t) - (nWeekday == 0 ? 6 : nWeekday - 1) * SECONDS_PER_DAY;
}

qint64 CConfig::GetNextWeekStart(qint64 t)
{
    const int nWeekday = SplitModelTime(t).nWeekday;
    return DayStart(t) + (nWeekday == 0 ? 1 : 8 - nWeekday) * SECONDS_PER_DAY;
}

qint64 CConfig::GetMonthStart(qint64 t)
{
    const SCivilTime civil = SplitModelTime(t);
    return MakeModelTime(civil.nYear, civil.nMonth, 1);
}

qint64 CConfig::GetNextMonthStart(qint64 t)
{
    const SCivilTime civil = SplitModelTime(t);
    return MakeModelTime(civil.nYear, civil.nMonth + 1, 1);
}

qint64 CConfig::GetQuarterStart(qint64 t)
{
    const SCivilTime civil = SplitModelTime(t);
    return MakeModelTime(civil.nYear, (civil.nMonth - 1) / 3 * 3 + 1, 1);
}

qint64 CConfig::GetNextQuarterStart(qint64 t)
{
    const SCivilTime civil = SplitModelTime(t);
    return MakeModelTime(civil.nYear, (civil.nMonth - 1) / 3 * 3 + 4, 1);
}

qint64 CConfig::GetYearStart(qint64 t)
{
    return MakeModelTime(SplitModelTime(t).nYear, 1, 1);
}

qint64 CConfig::GetNextYearStart(qint64 t)
{
    return MakeModelTime(SplitModelTime(t).nYear + 1, 1, 1);
}

qint64 CConfig::GetDecadeStart(qint64 t)
{
    return MakeModelTime(DecadeYear(SplitModelTime(t).nYear), 1, 1);
}

qint64 CConfig::GetNextDecadeStart(qint64 t)
{
    return MakeModelTime(DecadeYear(SplitModelTime(t).nYear) + 10, 1, 1);
}

qint64 CConfig::GetScaleStep(int nRow, int nLevel)
{
    return IsRow(nRow) && IsLevel(nLevel) ? arrScaleStep[nRow][nLevel] : 0;
}

QString CConfig::GetScaleFormat(int nRow, int nLevel)
{
    return IsRow(nRow) && IsLevel(nLevel) ? arrScaleFormat[nRow][nLevel].toString() : QString();
}

namespace
{
// Calendar unit that cuts the cells of a header row at a level: its start and the next
// start. Empty where the cells have the fixed length of arrScaleStep.
struct SCellUnit {
    qint64 (*pfnStart)(qint64) = nullptr;
    qint64 (*pfnNextStart)(qint64) = nullptr;
};

SCellUnit ScaleCellUnit(int nRow, int nLevel)
{
    constexpr SCellUnit decade{&CConfig::GetDecadeStart, &CConfig::GetNextDecadeStart};
    constexpr SCellUnit year{&CConfig::GetYearStart, &CConfig::GetNextYearStart};
    constexpr SCellUnit quarter{&CConfig::GetQuarterStart, &CConfig::GetNextQuarterStart};
    constexpr SCellUnit month{&CConfig::GetMonthStart, &CConfig::GetNextMonthStart};
    constexpr SCellUnit week{&CConfig::GetWeekStart, &CConfig::GetNextWeekStart};
    switch (nRow) {
    case 0:
        if (nLevel <= 3)
            return decade;
        if (nLevel <= 9)
            return year;
        if (nLevel <= 12)
            return month;
        break;
    case 1:
        if (nLevel == 0)
            return decade;
        if (nLevel <= 3)
            return year;
        if (nLevel <= 6)
            return quarter;
        if (nLevel <= 9)
            return month;
        break;
    default:
        if (nLevel == 0)
            return year;
        if (nLevel <= 3)
            return quarter;
        if (nLevel <= 6)
            return month;
        if (nLevel <= 9)
            return week;
        break;
    }
    return {};
}
} // namespace

qint64 CConfig::GetNextScaleTime(qint64 t, int nRow) const
{
    const int nLevel = m_nScalePosTime;
    nRow = ResolveRow(nRow);
    if (!IsRow(nRow) || !IsLevel(nLevel))
        return 0;
    const SCellUnit unit = ScaleCellUnit(nRow, nLevel);
    return unit.pfnNextStart != nullptr ? unit.pfnNextStart(t) : NextFixed(t, arrScaleStep[nRow][nLevel]);
}

qint64 CConfig::GetPrevScaleTime(qint64 t, int nRow) const
{
    const int nLevel = m_nScalePosTime;
    nRow = ResolveRow(nRow);
    if (!IsRow(nRow) || !IsLevel(nLevel))
        return 0;
    const SCellUnit unit = ScaleCellUnit(nRow, nLevel);
    return unit.pfnStart != nullptr ? unit.pfnStart(t) : PrevFixed(t, arrScaleStep[nRow][nLevel]);
}

QString CConfig::FormatScaleText(qint64 t, int nRow) const
{
    const int nLevel = m_nScalePosTime;
    nRow = ResolveRow(nRow);
    if (!IsRow(nRow) || !IsLevel(nLevel))
        return QString();
    QString strFormat = arrScaleFormat[nRow][nLevel].toString();
    if (nRow == 0 && nLevel >= 13)
        strFormat = (strFormat + u' ' + g_settings.strShortDateFormat).trimmed();

    // The C library's formatting wrote into a buffer of 100 characters.
    QString strText = FormatDate(t, strFormat).left(99);
    const SCivilTime civil = SplitModelTime(t);
    if (strText.contains(u"$NW$")) {
        // Calendar weeks after ISO 8601.
        const int nWeekNumber = IsoWeekOfDay(FloorDiv(t, SECONDS_PER_DAY)).nWeek;
        strText.replace(QStringLiteral("$NW$"), FormatText(u"%02d", nWeekNumber));
    }
    strText.replace(QStringLiteral("$Q$"), FormatText(u"%d", (civil.nMonth - 1) / 3 + 1));
    for (int m = 1; m <= 12 && strText.contains(u'$'); ++m)
        strText.replace(FormatText(u"$%02d$", m), LoadResourceString(nIdMonthFirst + unsigned(m - 1)));
    for (int d = 0; d <= 6 && strText.contains(u'$'); ++d)
        strText.replace(FormatText(u"$%d$", d), LoadResourceString(nIdWeekdayFirst + unsigned(d)).left(1));
    return strText;
}

qint64 CConfig::TruncateToScaleUnit(qint64 t) const
{
    const int nLevel = m_nScalePosTime;
    const qint64 u = (nLevel >= 0 && nLevel <= 9) ? nDay : (nLevel >= 10 && nLevel <= 15) ? nHour : 60;
    return t - FloorMod(t, u);
}

qint64 CConfig::RoundToScaleUnit(qint64 t) const
{
    const int nLevel = m_nScalePosTime;
    qint64 u = 60;
    if (nLevel >= 0 && nLevel <= 12)
        u = nDay;
    else if (nLevel >= 13 && nLevel <= 15)
        u = nShift;
    else if (nLevel >= 16 && nLevel <= 18)
        u = nHour;
    const qint64 r = FloorMod(t, u);
    return t - r + (r > u / 2 ? u : 0);
}

qint64 CConfig::GetDurationUnit() const
{
    if (m_nScalePosDuration == 0)
        return 60;
    if (m_nScalePosDuration == 1)
        return 3600;
    if (m_nScalePosDuration >= 4)
        return 604800;
    return 86400;
}

void CConfig::SaveReg(CRegistryKey& key) const
{
    CTraceScope scope(u"CConfig::SaveReg");
    key.WriteInt(QStringLiteral("ScalePosDuration"), m_nScalePosDuration);
    key.WriteInt(QStringLiteral("ScalePosVolume"), m_nScalePosVolume);
    key.WriteInt(QStringLiteral("ScalePosTime"), m_nScalePosTime);
    key.WriteDouble(QStringLiteral("ScalePrint"), m_dScalePrint);
    key.WriteInt64(QStringLiteral("StepTime64"), m_nStepTime);
    key.WriteInt(QStringLiteral("EditPhysicalVolume"), m_bEditPhysicalVolume);
    key.WriteInt(QStringLiteral("EditLabourIntensity"), m_bEditLabourIntensity);
    for (int n = 0; n < nControls; ++n) {
        m_arrControlConfig[n].SaveReg(key, RecordSuffixReg(n, false));
        m_arrControlConfigAdd[n].SaveReg(key, RecordSuffixReg(n, true));
    }
}

void CConfig::LoadReg(CRegistryKey& key)
{
    CTraceScope scope(u"CConfig::LoadReg");
    m_nScalePosDuration = key.ReadInt(QStringLiteral("ScalePosDuration"), m_nScalePosDuration);
    m_nScalePosVolume = key.ReadInt(QStringLiteral("ScalePosVolume"), m_nScalePosVolume);
    m_nScalePosTime = key.ReadInt(QStringLiteral("ScalePosTime"), m_nScalePosTime);
    m_dScalePrint = key.ReadDouble(QStringLiteral("ScalePrint"), m_dScalePrint);
    // Older programs kept the step as an unsigned 4-byte value.
    qint64 nStepDefault = m_nStepTime;
    if (key.HasValue(QStringLiteral("StepTime")))
        nStepDefault = key.ReadDword(QStringLiteral("StepTime"), quint32(m_nStepTime));
    m_nStepTime = key.ReadInt64(QStringLiteral("StepTime64"), nStepDefault);
    m_bEditPhysicalVolume = key.ReadInt(QStringLiteral("EditPhysicalVolume"), m_bEditPhysicalVolume);
    m_bEditLabourIntensity = key.ReadInt(QStringLiteral("EditLabourIntensity"), m_bEditLabourIntensity);
    for (int n = 0; n < nControls; ++n) {
        if (IsUnstoredViewType(n))
            continue;
        m_arrControlConfig[n].LoadReg(key, RecordSuffixReg(n, false));
        m_arrControlConfigAdd[n].LoadReg(key, RecordSuffixReg(n, true));
    }
    Normalize();
}

void CConfig::SaveXML(const CXmlNode& element) const
{
    CTraceScope scope(u"CConfig::SaveXML");
    SetAttributIntXML(element, u"scale_pos_duration", m_nScalePosDuration);
    SetAttributIntXML(element, u"scale_pos_volume", m_nScalePosVolume);
    SetAttributIntXML(element, u"scale_pos_time", m_nScalePosTime);
    SetAttributDoubleXML(element, u"scale_print", m_dScalePrint);
    SetAttributInt64XML(element, u"step_time", m_nStepTime);
    SetAttributBoolXML(element, u"edit_physical_volume", m_bEditPhysicalVolume != 0);
    SetAttributBoolXML(element, u"edit_labour_intensity", m_bEditLabourIntensity != 0);
    for (int n = 0; n < nControls; ++n) {
        m_arrControlConfig[n].SaveXML(element, RecordSuffixXML(n, false));
        m_arrControlConfigAdd[n].SaveXML(element, RecordSuffixXML(n, true));
    }
}

void CConfig::LoadXML(const CXmlNode& element)
{
    CTraceScope scope(u"CConfig::LoadXML");
    if (!element.IsNull()) {
        CXmlAttributeReader reader(element);
        m_nScalePosDuration = reader.GetInt(QLatin1StringView("scale_pos_duration"), m_nScalePosDuration);
        m_nScalePosVolume = reader.GetInt(QLatin1StringView("scale_pos_volume"), m_nScalePosVolume);
        m_nScalePosTime = reader.GetInt(QLatin1StringView("scale_pos_time"), m_nScalePosTime);
        m_dScalePrint = reader.GetDouble(QLatin1StringView("scale_print"), m_dScalePrint);
        m_nStepTime = reader.GetInt64(QLatin1StringView("step_time"), m_nStepTime);
        const auto readFlag = [&reader](QLatin1StringView strName, int& bField) {
            bool bValue = false;
            if (reader.TryGetBool(strName, bValue))
                bField = bValue ? 1 : 0;
        };
        readFlag(QLatin1StringView("edit_physical_volume"), m_bEditPhysicalVolume);
        readFlag(QLatin1StringView("edit_labour_intensity"), m_bEditLabourIntensity);
        // In the order SaveXML writes them.
        std::array<CControlConfig*, 2 * nControls> records;
        std::array<QString, 2 * nControls> suffixes;
        int nRecords = 0;
        for (int n = 0; n < nControls; ++n) {
            if (IsUnstoredViewType(n))
                continue;
            records[size_t(nRecords)] = &m_arrControlConfig[n];
            suffixes[size_t(nRecords++)] = RecordSuffixXML(n, false);
            records[size_t(nRecords)] = &m_arrControlConfigAdd[n];
            suffixes[size_t(nRecords++)] = RecordSuffixXML(n, true);
        }
        LoadControlConfigsXML(element, records.data(), suffixes.data(), nRecords);
    }
    Normalize();
}

void CConfig::StoreArchive(CArchive& ar) const
{
    ar << qint32(m_nScalePosDuration) << qint32(m_nScalePosVolume) << qint32(m_nScalePosTime);
    ar << m_dScalePrint;
    ar << qint64(m_nStepTime);
    ar << qint32(m_bEditPhysicalVolume) << qint32(m_bEditLabourIntensity);
    for (int n = 0; n < nControls; ++n) {
        if (IsUnstoredViewType(n))
            continue;
        m_arrControlConfig[n].StoreArchive(ar);
        m_arrControlConfigAdd[n].StoreArchive(ar);
    }
}

void CConfig::LoadArchive(CArchive& ar)
{
    const unsigned nSchema = ar.GetSchema();
    qint32 nValue = 0;
    ar >> nValue;
    m_nScalePosDuration = nValue;
    ar >> nValue;
    m_nScalePosVolume = nValue;
    if (nSchema < 116)
        SkipInt32(ar, 3);
    ar >> nValue;
    // Older archives had one level less at the coarse end.
    m_nScalePosTime = nSchema < 113 ? nValue + 1 : nValue;
    ar >> m_dScalePrint;
    if (nSchema < 47) {
        quint32 nStep = 0;
        ar >> nStep;
        m_nStepTime = nStep;
    } else {
        qint64 nStep = 0;
        ar >> nStep;
        m_nStepTime = nStep;
    }
    if (nSchema >= 107 && nSchema <= 109)
        SkipInt32(ar);
    ar >> nValue;
    m_bEditPhysicalVolume = nValue;
    ar >> nValue;
    m_bEditLabourIntensity = nValue;
    if (nSchema >= 67 && nSchema <= 99)
        SkipInt32(ar);

    const int nLast = nSchema < 104 ? 16 : nControls - 1;
    const bool bWithAdd = nSchema > 92;
    for (int n = 0; n <= nLast; ++n) {
        CControlConfig* pMain = &m_arrControlConfig[n];
        CControlConfig* pAdd = &m_arrControlConfigAdd[n];
        if (n == 10 || n == 11 || n == 14) {
            // Lower-pane views kept layouts of their own in older archives; dropped.
            if (nSchema >= 95 || (n == 14 && nSchema <= 84))
                continue;
            pMain = nullptr;
            pAdd = nullptr;
        } else if (n == 15) {
            continue;
        } else if ((n == 12 && nSchema <= 26) || ((n == 9 || n == 13) && nSchema <= 35)) {
            continue;
        }
        LoadRecord(ar, pMain);
        if (bWithAdd)
            LoadRecord(ar, pAdd);
    }
    if (nSchema >= 60 && nSchema <= 83) {
        for (int i = 0; i < 8; ++i)
            SkipOldViewRecord(ar, nSchema);
    }
    Normalize(nSchema);
}

bool CConfig::IsUuidShape(const QString& strText)
{
    if (strText.size() != 36)
        return false;
    for (int i = 0; i < 36; ++i) {
        const QChar ch = strText.at(i);
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (ch != u'-')
                return false;
        } else if (!IsHexDigit(ch)) {
            return false;
        }
    }
    return true;
}

int CConfig::PurgeOpenItems(const std::function<void(QSet<QString>& setUuids)>& gatherPackUuids)
{
    QSet<QString> setUuids;
    bool bGathered = false;
    int nRemoved = 0;
    auto purge = [&](CControlConfig& record) {
        CStringListExt& list = record.m_lstOpenItems;
        for (qsizetype i = 0; i < list.GetCount();) {
            const QString& strItem = list.GetAt(i);
            if (!IsUuidShape(strItem)) {
                ++i;
                continue;
            }
            if (!bGathered) {
                QSet<QString> setGathered;
                if (gatherPackUuids)
                    gatherPackUuids(setGathered);
                for (const QString& strUuid : setGathered)
                    setUuids.insert(strUuid.toLower());
                bGathered = true;
            }
            if (setUuids.contains(strItem.toLower())) {
                ++i;
                continue;
            }
            list.RemoveAt(i);
            ++nRemoved;
        }
    };
    for (int n = 0; n < nControls; ++n) {
        purge(m_arrControlConfig[n]);
        purge(m_arrControlConfigAdd[n]);
    }
    return nRemoved;
}

void SkipLegacyViewRecord(CArchive& ar)
{
    if (!ar.IsLoading())
        return;
    SkipInt32(ar);
    SkipText(ar);
    SkipInt32(ar, 2);
    const int nCount = ar.ReadInt32Count(4);
    SkipInt32(ar, nCount);
}
