#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/calendar/Periods.h"
#include "BaseCalss/calendar/ResourceQuantitysCache.h"
#include "BaseCalss/pool/TypeResource.h"
#include "foundation/Settings.h"
#include "foundation/XmlHelpers.h"
#include "platform/Archive.h"
#include "platform/ArchiveException.h"
#include "platform/MemFile.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QDateTime>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr qint64 H = 3600;
constexpr qint64 DAY = 86400;
constexpr qint64 MAX = INT64_MAX;

qint64 T(int nYear, int nMonth, int nDay, int nHour = 0, int nMinute = 0)
{
    return QDateTime(QDate(nYear, nMonth, nDay), QTime(nHour, nMinute), Qt::UTC).toSecsSinceEpoch();
}

struct SPoint {
    qint64 nTime;
    double dValue;
    int nCount;
};
using CPoints = std::vector<SPoint>;

void Fill(CResourceQuantitys& curve, const CPoints& points)
{
    for (const SPoint& point : points)
        curve.AddTail(point.nTime, point.dValue, point.nCount);
}

// "time:value:count" per point, so that a failing case shows the whole curve.
std::string Show(const CResourceQuantitys& curve)
{
    std::string strText;
    for (const CResourceQuantity* p = curve.GetFirst(); p; p = p->m_pNext)
        strText +=
            std::to_string(p->m_nTime) + ':' + std::to_string(p->m_dValue) + ':' + std::to_string(p->m_nCount) + ' ';
    return strText;
}

std::string Show(const CPoints& points)
{
    CResourceQuantitys curve;
    Fill(curve, points);
    return Show(curve);
}

// The links must agree with the count in both directions.
void CheckLinks(const std::string& strName, const CResourceQuantitys& curve)
{
    int nCount = 0;
    const CResourceQuantity* pPrev = nullptr;
    for (const CResourceQuantity* p = curve.GetFirst(); p; pPrev = p, p = p->m_pNext) {
        CPPUNIT_ASSERT_MESSAGE(strName, p->m_pPrev == pPrev);
        ++nCount;
    }
    CPPUNIT_ASSERT_MESSAGE(strName, curve.GetLast() == pPrev);
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, curve.GetCount(), nCount);
}

// A time scale of fixed steps from 0.
class CFixedScale : public CScaleBoundaries
{
public:
    explicit CFixedScale(qint64 nStep) : m_nStep(nStep) {}
    qint64 GetPrevScaleTime(qint64 t) const override { return Floor(t); }
    qint64 GetNextScaleTime(qint64 t) const override { return Floor(t) + m_nStep; }

private:
    qint64 Floor(qint64 t) const { return (t >= 0 ? t / m_nStep : -((-t + m_nStep - 1) / m_nStep)) * m_nStep; }
    qint64 m_nStep;
};

// Monday to Friday with the given shift.
void LoadWeekdays(CCalendar& calendar, const QString& strShift)
{
    QString strXml = u"<calendar id='1'><week>"_qs;
    for (int nDay = 2; nDay <= 6; ++nDay)
        strXml += QStringLiteral("<dayweek id='%1' shift='%2'/>").arg(nDay).arg(strShift);
    strXml += u"</week><exeption/></calendar>"_qs;
    CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document);
    CPPUNIT_ASSERT(document.LoadXml(strXml));
    calendar.LoadXML(document.GetDocumentElement());
}

QByteArray Stored(const CResourceQuantitysCache& cache)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    cache.Store(ar);
    ar.Close();
    return file.GetData();
}

// -1 when the bytes load, else the archive exception's cause.
int LoadCause(const QByteArray& bytes, CResourceQuantitysCache& cache)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    try {
        cache.Load(ar);
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return -1;
}

// The curve used by the range tables: 1 on [0,10), 3 on [10,20), 0 on [20,30), 2 on [30,40).
const CPoints s_steps = {{0, 1, 1}, {10, 3, 1}, {20, 0, 1}, {30, 2, 1}, {40, 0, 1}};
} // namespace

class CResourceQuantitysTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CResourceQuantitysTest);
    CPPUNIT_TEST(testAdd);
    CPPUNIT_TEST(testAddKeepsDurationOfCalendarCurve);
    CPPUNIT_TEST(testSubtractAddedDemand);
    CPPUNIT_TEST(testClip);
    CPPUNIT_TEST(testFlattenAndSmooth);
    CPPUNIT_TEST(testVolumeAndPeakOverCutSteps);
    CPPUNIT_TEST(testScaleVolumesMatchIntegral);
    CPPUNIT_TEST(testDisplayValues);
    CPPUNIT_TEST(testFullTimeEquivalents);
    CPPUNIT_TEST(testOverloadVolume);
    CPPUNIT_TEST(testLimitKeepsDuration);
    CPPUNIT_TEST(testStepVolumesAndStepwiseAdd);
    CPPUNIT_TEST(testStepRatesFilledOnRead);
    CPPUNIT_TEST(testArchiveRoundTrip);
    CPPUNIT_TEST(testArchiveRefusesBadData);
    CPPUNIT_TEST_SUITE_END();

public:
    void testAdd()
    {
        struct SCase {
            const char* pszName;
            CPoints own;
            CPoints other;
            double dFactor;
            qint64 tFrom;
            qint64 tTo;
            CPoints expected;
        };
        const SCase cases[] = {
            {"into empty, whole range", {}, {{10, 1, 1}, {20, 0, 1}}, 1, 0, MAX, {{10, 1, 1}, {20, 0, 1}}},
            {"counts carried", {}, {{10, 1, 2}, {20, 0, 3}}, 1, 0, MAX, {{10, 1, 2}, {20, 0, 3}}},
            {"same times sum values and counts",
             {{10, 1, 1}, {20, 0, 1}},
             {{10, 2, 1}, {20, 0, 1}},
             1,
             0,
             MAX,
             {{10, 3, 2}, {20, 0, 2}}},
            {"interleaved",
             {{10, 1, 1}, {30, 0, 1}},
             {{20, 2, 1}, {40, 0, 1}},
             1,
             0,
             MAX,
             {{10, 1, 1}, {20, 3, 1}, {30, 2, 1}, {40, 0, 1}}},
            {"own point inside the other's interval",
             {{0, 1, 1}, {20, 1, 1}, {40, 0, 1}},
             {{10, 1, 1}, {30, 0, 1}},
             1,
             0,
             MAX,
             {{0, 1, 1}, {10, 2, 1}, {20, 2, 1}, {30, 1, 1}, {40, 0, 1}}},
            {"factor", {{10, 3, 1}, {20, 0, 1}}, {{10, 1, 1}, {20, 0, 1}}, -0.5, 0, MAX, {{10, 2.5, 2}, {20, 0, 2}}},
            {"range inside one step of the other", {}, {{10, 2, 1}, {30, 0, 1}}, 1, 15, 25, {{15, 2, 1}, {25, 0, 1}}},
            {"range cuts steps of both",
             {{0, 1, 1}, {40, 0, 1}},
             {{10, 2, 1}, {30, 0, 1}},
             1,
             15,
             25,
             {{0, 1, 1}, {15, 3, 1}, {25, 1, 1}, {40, 0, 1}}},
            {"range end on an own point",
             {{0, 1, 1}, {25, 4, 1}, {40, 0, 1}},
             {{10, 2, 1}, {30, 0, 1}},
             1,
             15,
             25,
             {{0, 1, 1}, {15, 3, 1}, {25, 4, 2}, {40, 0, 1}}},
            {"from exactly on a point of the other",
             {},
             {{10, 2, 1}, {20, 1, 4}, {30, 0, 1}},
             1,
             20,
             MAX,
             {{20, 1, 4}, {30, 0, 1}}},
            {"other entirely before the range",
             {{0, 1, 1}, {50, 0, 1}},
             {{0, 5, 1}, {10, 0, 1}},
             1,
             20,
             MAX,
             {{0, 1, 1}, {50, 0, 1}}},
            {"other entirely after the range", {}, {{30, 5, 1}, {40, 0, 1}}, 1, 0, 30, {}},
            {"own points after the range keep their values",
             {{0, 0, 1}, {50, 1, 1}, {60, 0, 1}},
             {{10, 2, 1}, {40, 0, 1}},
             1,
             0,
             30,
             {{0, 0, 1}, {10, 2, 1}, {30, 0, 1}, {50, 1, 1}, {60, 0, 1}}},
            {"zero sums stay as points",
             {{10, 1, 1}, {20, 0, 1}},
             {{10, 1, 1}, {20, 0, 1}},
             -1,
             0,
             MAX,
             {{10, 0, 2}, {20, 0, 2}}},
        };
        for (const SCase& c : cases) {
            CResourceQuantitys own;
            CResourceQuantitys other;
            Fill(own, c.own);
            Fill(other, c.other);
            own.Add(other, c.dFactor, c.tFrom, c.tTo);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Show(c.expected), Show(own));
            CheckLinks(c.pszName, own);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Show(c.other), Show(other));
        }
    }

    // The levelling pass takes back a demand it added: the values at this curve's points fall
    // by the demand in force there.
    void testSubtractAddedDemand()
    {
        CResourceQuantitys load;
        Fill(load, {{0, 1, 1}, {30, 0, 1}});
        CResourceQuantitys demand;
        Fill(demand, {{10, 2, 1}, {20, 0, 1}});
        load.Add(demand, 1.0);
        CPPUNIT_ASSERT_EQUAL(Show(CPoints{{0, 1, 1}, {10, 3, 1}, {20, 1, 1}, {30, 0, 1}}), Show(load));
        load.SubtractInForce(demand);
        CPPUNIT_ASSERT_EQUAL(Show(CPoints{{0, 1, 1}, {10, 1, 1}, {20, 1, 1}, {30, 0, 1}}), Show(load));
        CPPUNIT_ASSERT_EQUAL(30.0, load.GetVolume(0, 30));
    }

    // An all-day calendar over January 2012 is one run of 1.0, summed into an empty curve
    // without losing a second.
    void testAddKeepsDurationOfCalendarCurve()
    {
        CCalendar calendar;
        for (int i = 0; i < 7; ++i) {
            calendar.m_arrWeek.Add(new CPeriods);
            calendar.m_arrWeek[i]->ParseTimeText(u"00:00-24:00");
        }
        const qint64 tStart = T(2012, 1, 1);
        const qint64 tFinish = T(2012, 1, 31);
        CResourceQuantitys month;
        calendar.GetQuantitys(nullptr, nullptr, month, tStart, tFinish, 1.0);
        CPPUNIT_ASSERT_EQUAL(tFinish - tStart, month.GetDuration());
        CResourceQuantitys sum;
        sum.Add(month);
        CPPUNIT_ASSERT_EQUAL(month.GetDuration(), sum.GetDuration());
        CPPUNIT_ASSERT_EQUAL(30 * DAY, sum.GetDuration());

        // Repeated and overlapping periods do not change the duration of a sum either.
        CPeriods periods;
        const qint64 tDay = T(2012, 1, 2);
        periods.AddPeriod(tDay + 8 * H, tDay + 12 * H, 1);
        periods.AddPeriod(tDay + 8 * H, tDay + 12 * H, 1);
        periods.AddPeriod(tDay + 9 * H, tDay + 11 * H, 1);
        periods.AddPeriod(tDay + 12 * H, tDay + 18 * H, 1);
        CResourceQuantitys sheet;
        periods.AddToQuantitys(sheet, 1.0);
        CResourceQuantitys sheetSum;
        sheetSum.Add(sheet);
        CPPUNIT_ASSERT_EQUAL(sheet.GetDuration(), sheetSum.GetDuration());
    }

    void testClip()
    {
        struct SCase {
            const char* pszName;
            CPoints points;
            qint64 tFrom;
            qint64 tTo;
            CPoints expected;
        };
        const SCase cases[] = {
            {"inside one step", {{10, 2, 1}, {50, 0, 1}}, 20, 30, {{20, 2, 1}, {30, 0, 1}}},
            {"ends on points", {{10, 1, 3}, {20, 2, 1}, {30, 0, 1}}, 10, 30, {{10, 1, 1}, {20, 2, 1}, {30, 0, 1}}},
            {"zero at from is not carried", {{10, 0, 1}, {20, 1, 1}, {30, 0, 1}}, 15, 25, {{20, 1, 1}, {25, 0, 1}}},
            {"negative at from is not carried", {{10, -1, 1}, {20, 0, 1}}, 15, 30, {{20, 0, 1}}},
            {"range after the curve", {{10, 1, 1}, {20, 0, 1}}, 30, 40, {}},
            {"range covers the curve", {{10, 1, 1}, {20, 0, 1}}, 0, 100, {{10, 1, 1}, {20, 0, 1}}},
        };
        for (const SCase& c : cases) {
            CResourceQuantitys curve;
            Fill(curve, c.points);
            curve.Clip(c.tFrom, c.tTo);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Show(c.expected), Show(curve));
            CheckLinks(c.pszName, curve);
        }
    }

    void testFlattenAndSmooth()
    {
        CResourceQuantitys curve;
        Fill(curve, {{0, 1, 1}, {10, 2, 1}, {20, 0, 1}, {30, 4, 1}, {40, 0, 1}});
        curve.Flatten(3.0);
        CPPUNIT_ASSERT_EQUAL(Show(CPoints{{0, 3, 1}, {20, 0, 1}, {30, 3, 1}, {40, 0, 1}}), Show(curve));
        CheckLinks("flatten", curve);

        struct SCase {
            const char* pszName;
            CPoints points;
            qint64 nGap;
            CPoints expected;
        };
        const SCase cases[] = {
            {"dip of exactly the gap goes",
             {{0, 1, 1}, {10, 0, 1}, {15, 1, 1}, {25, 0, 1}},
             5,
             {{0, 1, 1}, {25, 0, 1}}},
            {"dip one second longer stays",
             {{0, 1, 1}, {10, 0, 1}, {16, 1, 1}, {26, 0, 1}},
             5,
             {{0, 1, 1}, {10, 0, 1}, {16, 1, 1}, {26, 0, 1}}},
            {"low dip between higher values",
             {{0, 2, 1}, {10, 1, 1}, {12, 2, 1}, {20, 0, 1}},
             5,
             {{0, 2, 1}, {20, 0, 1}}},
            {"equal neighbours merge", {{0, 1, 1}, {10, 1, 1}, {20, 0, 1}}, 0, {{0, 1, 1}, {20, 0, 1}}},
        };
        for (const SCase& c : cases) {
            CResourceQuantitys smooth;
            Fill(smooth, c.points);
            smooth.Smooth(c.nGap);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Show(c.expected), Show(smooth));
            CheckLinks(c.pszName, smooth);
        }
    }

    void testVolumeAndPeakOverCutSteps()
    {
        CResourceQuantitys curve;
        Fill(curve, s_steps);
        struct SCase {
            const char* pszName;
            qint64 tFrom;
            qint64 tTo;
            double dVolume;
            double dPeak;
        };
        const SCase cases[] = {
            {"whole curve", 0, 40, 60, 3},
            {"cuts the first two steps", 5, 15, 20, 3},
            {"inside one step", 12, 18, 18, 3},
            {"from a cut step over a gap into a cut step", 15, 35, 25, 3},
            {"the gap only", 20, 30, 0, 0},
            {"before the curve into it", -10, 5, 5, 1},
            {"past the last point", 35, 50, 10, 2},
            {"after the curve", 45, 50, 0, 0},
            {"point at the range end not included", 5, 10, 5, 1},
            {"empty range", 25, 25, 0, 0},
            {"the whole time line", std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), 60, 3},
        };
        for (const SCase& c : cases) {
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.dVolume, curve.GetVolume(c.tFrom, c.tTo));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.dPeak, curve.GetPeak(c.tFrom, c.tTo));
        }
        CPPUNIT_ASSERT_EQUAL(qint64(30), curve.GetDuration());

        CResourceQuantitys empty;
        CPPUNIT_ASSERT_EQUAL(0.0, empty.GetPeak(0, 100));
        CPPUNIT_ASSERT_EQUAL(0.0, empty.GetVolume(0, 100));
        CResourceQuantitys negative;
        Fill(negative, {{0, -1, 1}, {10, -2, 1}, {20, 0, 1}});
        CPPUNIT_ASSERT_EQUAL(0.0, negative.GetPeak(0, 30));
    }

    void testScaleVolumesMatchIntegral()
    {
        CResourceQuantitys curve;
        Fill(curve, s_steps);
        curve.BuildScaleVolumes(CFixedScale(8));
        // Steps [0,8), [8,16), [16,24), [24,32) and [32,40): the last holds the last point.
        const double expected[] = {8, 2 + 18, 12, 4, 16};
        CPPUNIT_ASSERT_EQUAL(qsizetype(5), curve.GetVolumeCache().GetCount());
        for (int i = 0; i < 5; ++i) {
            double dCached = -1;
            CPPUNIT_ASSERT(curve.GetVolumeCache().Lookup(i * 8, i * 8 + 8, dCached));
            CPPUNIT_ASSERT_EQUAL(expected[i], dCached);
        }
        // Ranges that are not steps are integrated, not answered with 0.
        CPPUNIT_ASSERT_EQUAL(20.0, curve.GetVolume(5, 15));
        CPPUNIT_ASSERT_EQUAL(25.0, curve.GetVolume(15, 35));
        // An exact step is answered from the cache.
        curve.GetVolumeCache().SetAt(8, 16, 99.0);
        CPPUNIT_ASSERT_EQUAL(99.0, curve.GetVolume(8, 16));
        curve.RemoveAll();
        CPPUNIT_ASSERT(curve.GetVolumeCache().IsEmpty());

        // A year of irregular shifts at odd rates: every cached step equals the integral
        // exactly, for day and week steps alike.
        CResourceQuantitys year;
        quint32 nSeed = 12345;
        const auto next = [&nSeed](quint32 nRange) {
            nSeed = nSeed * 1103515245u + 12345u;
            return (nSeed >> 8) % nRange;
        };
        const qint64 tYear = T(2012, 1, 1);
        for (int nDay = 0; nDay < 365; ++nDay) {
            CResourceQuantitys day;
            const qint64 tStart = tYear + nDay * DAY + qint64(next(40000));
            const qint64 tFinish = tStart + 60 + qint64(next(40000));
            day.AddTail(tStart, 0.7 + 0.01 * next(50));
            day.AddTail(tFinish, 0.0);
            year.Add(day, 1.3);
        }
        for (const qint64 nStep : {DAY, 7 * DAY, 3 * H}) {
            CResourceQuantitys cached;
            cached.Add(year);
            const CFixedScale scale(nStep);
            cached.BuildScaleVolumes(scale);
            // A cell per step; a range that is no step is not answered from the cache.
            CPPUNIT_ASSERT(cached.GetVolumeCache().GetCount() > 17);
            const qint64 tFirstStep = scale.GetPrevScaleTime(year.GetFirst()->m_nTime);
            double dNone = 0;
            CPPUNIT_ASSERT(!cached.GetVolumeCache().Lookup(tFirstStep, tFirstStep + nStep + 1, dNone));
            CPPUNIT_ASSERT(!cached.GetVolumeCache().Lookup(tFirstStep + 1, tFirstStep + nStep, dNone));
            for (qint64 t = scale.GetPrevScaleTime(year.GetFirst()->m_nTime); t < year.GetLast()->m_nTime; t += nStep) {
                double dCached = 0;
                CPPUNIT_ASSERT(cached.GetVolumeCache().Lookup(t, t + nStep, dCached) ||
                               t + nStep > year.GetLast()->m_nTime);
                CPPUNIT_ASSERT_EQUAL(year.GetVolume(t, t + nStep), cached.GetVolume(t, t + nStep));
            }
        }
    }

    void testDisplayValues()
    {
        CCalendar office;
        LoadWeekdays(office, u"08:00-16:00"_qs);
        CCalendar half;
        LoadWeekdays(half, u"08:00-12:00"_qs);
        CCalendar none;
        const qint64 tMonday = T(2024, 1, 8);
        const qint64 tSaturday = T(2024, 1, 13);
        CResourceQuantitys curve;
        Fill(curve, {{tMonday + 8 * H, 1, 1},
                     {tMonday + 16 * H, 0, 1},
                     {tSaturday + 10 * H, 1, 1},
                     {tSaturday + 12 * H, 0, 1}});
        struct SCase {
            const char* pszName;
            int nType;
            qint64 tFrom;
            qint64 tTo;
            CCalendar* pCalendar;
            double dExpected;
        };
        const SCase cases[] = {
            {"absolute in hours", CResourceQuantitys::displayAbsolute, tMonday, tMonday + DAY, &office, 8},
            {"percent of role as absolute", CResourceQuantitys::displayPercentRole, tMonday, tMonday + DAY, &office, 8},
            {"peak", CResourceQuantitys::displayMax, tMonday, tMonday + DAY, &office, 1},
            {"average over a working week", CResourceQuantitys::displayAverage, tMonday, tSaturday, &office, 0.2},
            {"relative over a working week", CResourceQuantitys::displayRelative, tMonday, tSaturday, &office, 20},
            {"average on a day off: typical day", CResourceQuantitys::displayAverage, tSaturday, tSaturday + DAY, &half,
             0.5},
            {"average without any working time: 28800", CResourceQuantitys::displayAverage, tSaturday, tSaturday + DAY,
             &none, 0.25},
            {"average without calendar: 28800", CResourceQuantitys::displayAverage, tSaturday, tSaturday + DAY, nullptr,
             0.25},
            {"average of nothing", CResourceQuantitys::displayAverage, tMonday + DAY, tSaturday, &office, 0},
            {"unknown type", 9, tMonday, tSaturday, &office, 0},
        };
        for (const SCase& c : cases) {
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(
                c.pszName, c.dExpected, curve.GetDisplayValue(c.nType, c.tFrom, c.tTo, c.pCalendar, c.pCalendar, H, 10),
                1e-12);
        }
        // Without a pool the item value rates against 28800 seconds per day.
        SItemValueSource source;
        source.nVolumeUnitSeconds = H;
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.25,
                                     curve.GetItemValue(source, CResourceQuantitys::displayAverage, tSaturday,
                                                        tSaturday + DAY, typeResourceEmployee, 1),
                                     1e-12);
    }

    void testFullTimeEquivalents()
    {
        const int nSavedYearFte = g_settings.Editor.nYearFTE;
        g_settings.Editor.nYearFTE = 1720;
        CCalendar office;
        LoadWeekdays(office, u"08:00-16:00"_qs);
        const qint64 tMonday = T(2024, 1, 8);
        CResourceQuantitys curve;
        Fill(curve, {{tMonday + 8 * H, 1, 1}, {tMonday + 16 * H, 0, 1}});
        // 2024 has 262 weekdays (2096 working hours); January 23, the first quarter 65.
        const double dDay = 1720.0 / 262;
        struct SCase {
            const char* pszName;
            int nLevel;
            qint64 tFrom;
            qint64 tTo;
            double dExpected;
        };
        const SCase cases[] = {
            {"year steps", 0, T(2024, 1, 1), T(2025, 1, 1), 8.0 / 1720},
            {"quarter steps", 2, T(2024, 1, 1), T(2024, 4, 1), 8 / (dDay * 65)},
            {"month steps", 5, T(2024, 1, 1), T(2024, 2, 1), 8 / (dDay * 23)},
            {"week steps", 8, tMonday, tMonday + 7 * DAY, 8 / (dDay * 5)},
            {"day steps", 10, tMonday, tMonday + DAY, 8 / dDay},
            {"8-hour steps divide the day figure by 3", 13, tMonday + 8 * H, tMonday + 16 * H, 8 / (dDay / 3)},
            {"hour steps", 17, tMonday + 8 * H, tMonday + 9 * H, 1 / (1720.0 / 2096)},
            {"10-minute steps", 20, tMonday + 8 * H, tMonday + 8 * H + 600, (600.0 / 3600) / (1720.0 / (2096 * 60))},
            {"unknown level", 22, tMonday, tMonday + DAY, 8},
        };
        for (const SCase& c : cases) {
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(
                c.pszName, c.dExpected,
                curve.GetDisplayValue(CResourceQuantitys::displayFte, c.tFrom, c.tTo, &office, &office, H, c.nLevel),
                1e-12);
        }
        // The figures are cached in the calendar per period start.
        qint64 nDays = 0;
        CPPUNIT_ASSERT(office.m_mapWork[0].Lookup(T(2024, 1, 1), nDays));
        CPPUNIT_ASSERT_EQUAL(qint64(262), nDays);
        CPPUNIT_ASSERT(office.m_mapWork[3].Lookup(tMonday, nDays));
        CPPUNIT_ASSERT_EQUAL(qint64(5), nDays);

        g_settings.Editor.nYearFTE = 0;
        CPPUNIT_ASSERT_EQUAL(0.0, curve.GetDisplayValue(CResourceQuantitys::displayFte, tMonday, tMonday + DAY, &office,
                                                        &office, H, 10));
        g_settings.Editor.nYearFTE = nSavedYearFte;
    }

    void testOverloadVolume()
    {
        // The member works 1.0 on [0,10); its group is 2.0 on [0,5) and 1.0 on [5,10): the
        // member carries half of the excess of 1.0 over 5 seconds.
        CResourceQuantitys member;
        Fill(member, {{0, 1, 1}, {10, 0, 1}, {20, 0.5, 1}, {30, 0, 1}});
        CResourceQuantitys group;
        Fill(group, {{0, 2, 1}, {5, 1, 1}, {10, 0, 1}, {20, 2, 1}, {30, 0, 1}});
        CPPUNIT_ASSERT_DOUBLES_EQUAL(2.5 + 0.5 / 2 * 10, member.GetOverloadVolume(group), 1e-12);
        CResourceQuantitys light;
        Fill(light, {{0, 1, 1}, {10, 0, 1}});
        CPPUNIT_ASSERT_EQUAL(0.0, member.GetOverloadVolume(light));
    }

    // A curve of 2.0 limited by a curve of 1.0 keeps its duration; extra points of the limit
    // that do not fall below the curve add nothing.
    void testLimitKeepsDuration()
    {
        CResourceQuantitys curve;
        Fill(curve, {{T(2022, 9, 20, 13), 2, 1},
                     {T(2022, 9, 20, 17), 0, 1},
                     {T(2022, 9, 26, 8), 1, 1},
                     {T(2022, 9, 26, 12), 0, 1},
                     {T(2022, 9, 26, 13), 1, 1},
                     {T(2022, 9, 26, 17), 0, 1}});
        CResourceQuantitys limit;
        limit.AddTail(T(2022, 9, 20, 12, 59), 0);
        for (const int nHour : {13, 14, 15})
            limit.AddTail(T(2022, 9, 20, nHour), 1);
        limit.AddTail(T(2022, 9, 20, 17), 0);
        for (const int nDay : {21, 22, 23, 26}) {
            limit.AddTail(T(2022, 9, nDay, 8), 1);
            limit.AddTail(T(2022, 9, nDay, 12), 0);
            for (const int nHour : {13, 14, 15})
                limit.AddTail(T(2022, 9, nDay, nHour), 1);
            limit.AddTail(T(2022, 9, nDay, 17), 0);
        }
        limit.AddTail(T(2022, 9, 26, 17), 0);
        CPPUNIT_ASSERT_EQUAL(30, limit.GetCount());
        const qint64 nDuration = curve.GetDuration();
        CPPUNIT_ASSERT_EQUAL(12 * H, nDuration);
        curve.Limit(limit);
        CPPUNIT_ASSERT_EQUAL(nDuration, curve.GetDuration());
        CPPUNIT_ASSERT_EQUAL(6, curve.GetCount());
        CPPUNIT_ASSERT_EQUAL(1.0, curve.GetFirst()->m_dValue);

        // A limit that drops between two points of the curve inserts a point.
        CResourceQuantitys high;
        Fill(high, {{0, 2, 1}, {20, 0, 1}});
        CResourceQuantitys drop;
        Fill(drop, {{0, 3, 1}, {10, 1, 1}, {30, 0, 1}});
        high.Limit(drop);
        CPPUNIT_ASSERT_EQUAL(Show(CPoints{{0, 2, 1}, {10, 1, 1}, {20, 0, 1}}), Show(high));
    }

    void testStepVolumesAndStepwiseAdd()
    {
        CResourceQuantitysCache cache;
        Fill(cache, {{10, 1, 1}, {20, 2.5, 3}, {30, 0, 1}});
        const SStepSpan steps[] = {{0, 10}, {10, 10}, {20, 10}, {30, 10}, {40, 10}};
        cache.BuildStepVolumes(steps, 5);
        const double expected[] = {0, 10, 25, 0, 0};
        for (int i = 0; i < 5; ++i)
            CPPUNIT_ASSERT_EQUAL(expected[i], cache.GetStepVolume(steps[i].m_tStart));
        CPPUNIT_ASSERT_EQUAL(0.0, cache.GetStepVolume(5));
        // Steps that cut the points: [15,25) and [25,35).
        CResourceQuantitysCache cut;
        Fill(cut, {{10, 1, 1}, {20, 2.5, 3}, {30, 0, 1}});
        const SStepSpan cutSteps[] = {{15, 10}, {25, 10}};
        cut.BuildStepVolumes(cutSteps, 2);
        CPPUNIT_ASSERT_EQUAL(5 + 12.5, cut.GetStepVolume(15));
        CPPUNIT_ASSERT_EQUAL(12.5, cut.GetStepVolume(25));

        CResourceQuantitysCache own;
        Fill(own, {{0, 1, 1}, {100, 0, 1}});
        own.EditPointIndex()[50] = own.GetFirst();
        CResourceQuantitysCache other;
        Fill(other, {{0, 2, 1}, {100, 0, 1}});
        other.AddStepwise(own, 1, 70, 80); // own has no index at 70: nothing
        CPPUNIT_ASSERT_EQUAL(2, other.GetCount());
        other.EditPointIndex()[50] = other.GetFirst();
        own.AddStepwise(other, 1, 50, 60);
        CPPUNIT_ASSERT_EQUAL(Show(CPoints{{0, 1, 1}, {50, 3, 1}, {60, 1, 1}, {100, 0, 1}}), Show(own));
        CResourceQuantity* pIndexed = nullptr;
        CPPUNIT_ASSERT(own.GetPointIndex().Lookup(50, pIndexed) && pIndexed && pIndexed->m_nTime == 50);
        CPPUNIT_ASSERT(own.GetPointIndex().Lookup(60, pIndexed) && pIndexed && pIndexed->m_nTime == 60);
        CPPUNIT_ASSERT(own.GetPointIndex().Lookup(100, pIndexed) && pIndexed == own.GetLast());
    }

    // Step rates set as due are filled on the first read from the points as they are then;
    // emptying the curve or setting no starts leaves none.
    void testStepRatesFilledOnRead()
    {
        CResourceQuantitysCache cache;
        Fill(cache, {{10, 2, 1}, {20, 0.5, 1}, {30, 0, 1}});
        const auto pStarts = std::make_shared<const std::vector<qint64>>(std::vector<qint64>{0, 10, 15, 20, 30, 40});
        cache.SetStepRateStarts(pStarts);
        CPPUNIT_ASSERT(cache.m_mapStepRate.IsEmpty());
        const std::pair<qint64, double> expected[] = {{0, 0}, {10, 2}, {15, 2}, {20, 0.5}, {30, 0}, {40, 0}};
        for (const auto& [t, dRate] : expected) {
            double d = -1.0;
            CPPUNIT_ASSERT(cache.GetStepRates().Lookup(t, d));
            CPPUNIT_ASSERT_EQUAL(dRate, d);
        }
        CPPUNIT_ASSERT_EQUAL(qsizetype(6), qsizetype(cache.GetStepRates().GetCount()));
        CPPUNIT_ASSERT_EQUAL(17, int(cache.GetStepRates().GetHashTableSize()));
        // Filled once: a later point change does not reach the rates.
        cache.GetFirst()->m_dValue = 7;
        double d = -1.0;
        CPPUNIT_ASSERT(cache.GetStepRates().Lookup(15, d) && d == 2);
        // Due again: the points as they are at the read.
        cache.SetStepRateStarts(pStarts);
        CPPUNIT_ASSERT(cache.GetStepRates().Lookup(15, d) && d == 7);
        cache.SetStepRateStarts(pStarts);
        cache.RemoveAll();
        CPPUNIT_ASSERT(cache.GetStepRates().IsEmpty());
        Fill(cache, {{10, 2, 1}});
        cache.SetStepRateStarts(nullptr);
        CPPUNIT_ASSERT(cache.GetStepRates().IsEmpty());
    }

    void testArchiveRoundTrip()
    {
        CResourceQuantitysCache cache;
        Fill(cache, {{-86400, 0.25, 1}, {10, 1, 2}, {20, 2.5, 3}, {30, 0, 1}});
        const SStepSpan steps[] = {{0, 10}, {10, 10}, {20, 10}};
        cache.BuildStepVolumes(steps, 3);
        cache.m_mapStepRate[10] = 1.0; // not stored
        for (const qint64 t : {-100000, 5, 20, 30, 35})
            cache.EditPointIndex()[t] = nullptr;

        CResourceQuantitysCache loaded;
        CPPUNIT_ASSERT_EQUAL(-1, LoadCause(Stored(cache), loaded));
        CPPUNIT_ASSERT(loaded.IsEqual(cache));
        CPPUNIT_ASSERT(cache.IsEqual(loaded));
        CPPUNIT_ASSERT_EQUAL(Show(cache), Show(loaded));
        CPPUNIT_ASSERT(loaded.m_mapStepRate.IsEmpty());
        // Index times bind to the point before the first point at or after them.
        struct SBinding {
            const char* pszName;
            qint64 nTime;
            qint64 nBoundTime; // -1: null
        };
        const SBinding bindings[] = {
            {"before the first point: the first point", -100000, -86400},
            {"between points: the point before", 5, -86400},
            {"on a middle point: the point before it", 20, 10},
            {"on the last point: the point before it", 30, 20},
            {"after the last point: none", 35, -1},
        };
        for (const SBinding& b : bindings) {
            CResourceQuantity* pPoint = nullptr;
            CPPUNIT_ASSERT_MESSAGE(b.pszName, loaded.GetPointIndex().Lookup(b.nTime, pPoint));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(b.pszName, b.nBoundTime, pPoint ? pPoint->m_nTime : qint64(-1));
        }

        CResourceQuantitysCache changed;
        LoadCause(Stored(cache), changed);
        changed.GetFirst()->m_pNext->m_dValue = 1.0000001;
        CPPUNIT_ASSERT(!changed.IsEqual(cache));
        LoadCause(Stored(cache), changed);
        changed.SetStepVolume(10, 11);
        CPPUNIT_ASSERT(!changed.IsEqual(cache));
        LoadCause(Stored(cache), changed);
        changed.SetStepVolume(50, 0);
        CPPUNIT_ASSERT(!changed.IsEqual(cache));

        // Loading replaces what the cache held.
        CResourceQuantitysCache empty;
        CPPUNIT_ASSERT_EQUAL(-1, LoadCause(Stored(empty), loaded));
        CPPUNIT_ASSERT(loaded.IsEmpty() && loaded.GetStepVolumeCount() == 0 && loaded.GetPointIndex().IsEmpty());
    }

    void testArchiveRefusesBadData()
    {
        CResourceQuantitysCache cache;
        Fill(cache, {{10, 1, 1}, {20, 0, 1}});
        const SStepSpan steps[] = {{0, 10}, {10, 10}};
        cache.BuildStepVolumes(steps, 2);
        cache.EditPointIndex()[10] = nullptr;
        const QByteArray bytes = Stored(cache);
        for (qsizetype nLength = 0; nLength < bytes.size(); ++nLength) {
            CResourceQuantitysCache loaded;
            CPPUNIT_ASSERT_EQUAL_MESSAGE("truncated to " + std::to_string(nLength), int(CArchiveException::endOfFile),
                                         LoadCause(bytes.left(nLength), loaded));
        }
        // Points out of order.
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            ar << qint32(2) << qint64(20) << 1.0 << qint32(1) << qint64(10) << 0.0 << qint32(1) << qint32(0)
               << qint32(0);
            ar.Close();
        }
        CResourceQuantitysCache loaded;
        CPPUNIT_ASSERT_EQUAL(int(CArchiveException::genericException), LoadCause(file.GetData(), loaded));
        // A count far beyond the data.
        CMemFile huge;
        {
            CArchive ar(&huge, CArchive::store);
            ar << qint32(0x7FFFFFFF);
            ar.Close();
        }
        CPPUNIT_ASSERT(LoadCause(huge.GetData(), loaded) != -1);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CResourceQuantitysTest, "Model");
