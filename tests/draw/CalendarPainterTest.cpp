#include "BaseCalss/calendar/MapPeriods.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/ProgressLine.h"
#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/draw/ChartGeometry.h"
#include "BaseCalss/draw/CycleDraw.h"
#include "foundation/CivilTime.h"
#include "foundation/ColorHls.h"
#include "foundation/RecordingDC.h"
#include "tests/AssignmentFixture.h"
#include "tests/ModelFixture.h"
#include "tests/draw/PainterFixture.h"

#include <limits>
#include <map>
#include <random>

namespace
{
constexpr qint64 nDay = 86400;

QString Fill(int l, int t, int r, int b, COLORREF colour)
{
    return QStringLiteral("FillSolidRect([%1,%2,%3,%4],%5)").arg(l).arg(t).arg(r).arg(b).arg(
        CRecordingDC::FormatColour(colour));
}

// A clip of nDays days from the time origin and 100 pixels high.
RECT DaysClip(int nDays, int nFirstDay = 0)
{
    return RECT{int(nFirstDay * nDay), 0, int((nFirstDay + nDays) * nDay), 100};
}

void FreeProgressLine(CProgressLine& line)
{
    line.FreeAll();
}
} // namespace

class CCalendarPainterTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CCalendarPainterTest);
    CPPUNIT_TEST(testWeekendsByScalePosition);
    CPPUNIT_TEST(testGridLinesAtStepEnds);
    CPPUNIT_TEST(testNowStepAndItsNonWorkingPart);
    CPPUNIT_TEST(testStopTimeOutsideAvailability);
    CPPUNIT_TEST(testAbsenceNamesOnlyAtFineScalesWithTheFlag);
    CPPUNIT_TEST(testLongAbsenceNameIsElided);
    CPPUNIT_TEST(testTaskRowShowsTheAbsencesOfItsWorkers);
    CPPUNIT_TEST(testCycleDaysFillTheRowBandOncePerStep);
    CPPUNIT_TEST(testGeneratedCyclesFillThePlainWalksColumns);
    CPPUNIT_TEST(testTimeMarkerAtClipEdges);
    CPPUNIT_TEST(testTimeMarkerHitTest);
    CPPUNIT_TEST(testProgressLineSegments);
    CPPUNIT_TEST(testProgressLineHugeDeviationStaysOnItsSide);
    CPPUNIT_TEST(testNowIsLocalWallTime);
    CPPUNIT_TEST_SUITE_END();

public:
    void testWeekendsByScalePosition()
    {
        CPainterSettings settings;
        CModelFixture fx;
        CConfig& config = *fx.Root()->GetConfig();
        const COLORREF w = g_settings.Calendar.colorrefWeekend;
        const qint64 tOrigin = July2024(1); // a Monday
        // Days of 1-14 July 2024 at three levels, and the holiday 3 October 2024 at a step
        // that starts at its midnight.
        static const struct {
            const char* pszName;
            int nLevel;
            int nFirstDay;
            QStringList listExpected;
            QStringList listAbsent;
        } cases[] = {
            {"level 6: no day shading", 6, 0, {}, {}},
            {"level 7: weekend days inside the week step", 7, 0,
             {Fill(30, 0, 36, 100, w), Fill(36, 0, 42, 100, w)}, {}},
            {"level 10: day steps of 32 pixels, from one pixel right of the grid", 10, 0,
             {Fill(161, 0, 192, 100, w), Fill(193, 0, 224, 100, w), Fill(385, 0, 416, 100, w)},
             {Fill(160, 0, 192, 100, w)}},
            {"level 10: holiday at its step's start", 10, 90, {Fill(3009, 0, 3040, 100, w)}, {}},
        };
        for (const auto& c : cases) {
            config.m_nScalePosTime = c.nLevel;
            CRecordingDC dc;
            CCalendar::DrawNonWorkingTime(dc, QPoint(), DaysClip(14, c.nFirstDay), config, nullptr, 2, 10,
                                                 tOrigin, fx.Calendar(), true, tOrigin - 100 * nDay);
            const QStringList listFills = dc.GetCalls(QStringLiteral("FillSolidRect"));
            if (c.nLevel <= 6)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(0), listFills.size());
            for (const QString& strFill : c.listExpected)
                CPPUNIT_ASSERT_MESSAGE(std::string(c.pszName) + ": " + strFill.toStdString(),
                                       listFills.contains(strFill));
            for (const QString& strFill : c.listAbsent)
                CPPUNIT_ASSERT_MESSAGE(std::string(c.pszName) + ": not " + strFill.toStdString(),
                                       !listFills.contains(strFill));
        }
    }

    void testGridLinesAtStepEnds()
    {
        CPainterSettings settings;
        CModelFixture fx;
        CConfig& config = *fx.Root()->GetConfig();
        config.m_nScalePosTime = 10;
        CRecordingDC dc;
        CCalendar::DrawNonWorkingTime(dc, QPoint(0, 5), DaysClip(3), config, nullptr, 2, 10, July2024(1),
                                             fx.Calendar(), false);
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), dc.GetCalls(QStringLiteral("FillSolidRect")).size());
        const QStringList listLines = dc.GetCalls(QStringLiteral("LineTo"));
        // Band 0..100 less the vertical scroll of 5; one line per step end (32 pixels a day)
        // at or right of 0, up to one step past the clip.
        for (const int x : {0, 32, 64, 96, 128})
            CPPUNIT_ASSERT_MESSAGE(std::to_string(x), listLines.contains(QStringLiteral("LineTo(%1,95) pen=0/1/#c0c0c0").arg(x)));
    }

    void testNowStepAndItsNonWorkingPart()
    {
        CPainterSettings settings;
        CModelFixture fx;
        CConfig& config = *fx.Root()->GetConfig();
        config.m_nScalePosTime = 10;
        const COLORREF n = g_settings.Calendar.colorrefNow;
        const COLORREF dark = LowerLuminance(n, 20);
        static const struct {
            const char* pszName;
            qint64 tNow;
            QStringList listExpected;
        } cases[] = {
            {"a working day", July2024(3) + 36000, {Fill(65, 0, 96, 100, n)}},
            {"a Saturday, darker over its non-working part", July2024(6) + 36000,
             {Fill(161, 0, 192, 100, n), Fill(161, 0, 192, 100, dark)}},
        };
        for (const auto& c : cases) {
            CRecordingDC dc;
            for (qint64 t = July2024(1); t < July2024(8); t += nDay)
                CCalendar::DrawNow(dc, QPoint(), config, fx.Calendar(), n, 0, 100, t, t + nDay, July2024(1),
                                          c.tNow);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.listExpected, dc.GetCalls(QStringLiteral("FillSolidRect")));
        }
    }

    void testStopTimeOutsideAvailability()
    {
        CPainterSettings settings;
        CModelFixture fx;
        CConfig& config = *fx.Root()->GetConfig();
        config.m_nScalePosTime = 10;
        const COLORREF s = g_settings.Calendar.colorrefStop;
        CRecordingDC dc;
        // Row 1 of the Gantt view (20 pixels): available from 3 July to 5 July 12:00.
        CCalendar::DrawStopTime(dc, QPoint(), DaysClip(7), config, 2, 1, July2024(3), July2024(5) + 43200,
                                       false, July2024(1));
        const QStringList listFills = dc.GetCalls(QStringLiteral("FillSolidRect"));
        for (const QString& strFill : {Fill(1, 20, 32, 39, s), Fill(33, 20, 64, 39, s), Fill(145, 20, 160, 39, s),
                                       Fill(161, 20, 192, 39, s)})
            CPPUNIT_ASSERT_MESSAGE(strFill.toStdString(), listFills.contains(strFill));
        for (const QString& strCall : listFills) {
            const int nLeft = strCall.section(QLatin1Char('['), 1).section(QLatin1Char(','), 0, 0).toInt();
            CPPUNIT_ASSERT_MESSAGE(strCall.toStdString(), nLeft < 65 || nLeft >= 145);
        }

        dc.ClearCalls();
        CCalendar::DrawStopTime(dc, QPoint(), DaysClip(7), config, 2, 1, July2024(3), July2024(5), true,
                                       July2024(1));
        CPPUNIT_ASSERT(dc.GetCalls(QStringLiteral("FillSolidRect")).contains(Fill(33, 20, 64, 39, LowerLuminance(s, 20))));

        // Row -1, a row below the clip, and availability over everything draw nothing.
        dc.ClearCalls();
        CCalendar::DrawStopTime(dc, QPoint(), DaysClip(7), config, 2, -1, July2024(3), July2024(5), false,
                                       July2024(1));
        CCalendar::DrawStopTime(dc, QPoint(), DaysClip(7), config, 2, 5, July2024(3), July2024(5), false,
                                       July2024(1));
        CCalendar::DrawStopTime(dc, QPoint(), DaysClip(7), config, 2, 1, 0,
                                       std::numeric_limits<qint64>::max(), false, July2024(1));
        CPPUNIT_ASSERT_EQUAL(QStringList(), dc.GetCalls());
    }

    void testAbsenceNamesOnlyAtFineScalesWithTheFlag()
    {
        CPainterSettings settings;
        CModelFixture fx;
        CConfig& config = *fx.Root()->GetConfig();
        CMapPeriods map;
        map.AddRange(July2024(4), July2024(4), QStringLiteral("Leave"));
        const COLORREF h = g_settings.Calendar.colorrefHoliday;
        static const struct {
            const char* pszName;
            int nLevel;
            bool bText;
            bool bDarken;
            QString strFill;
            bool bName;
        } cases[] = {
            {"level 10 with names", 10, true, false, Fill(96, 0, 128, 19, h), true},
            {"level 10 without the flag", 10, false, false, Fill(96, 0, 128, 19, h), false},
            {"level 7: the day inside the week step, no name", 7, true, false, Fill(18, 0, 24, 19, h), false},
            {"darkened", 10, false, true, Fill(96, 0, 128, 19, LowerLuminance(h, 20)), false},
        };
        for (const auto& c : cases) {
            config.m_nScalePosTime = c.nLevel;
            CRecordingDC dc;
            map.DrawAbsences(dc, QPoint(), DaysClip(14), config, 2, c.bText, 0, c.bDarken,
                                           July2024(1));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QStringList{c.strFill}, dc.GetCalls(QStringLiteral("FillSolidRect")));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(c.bName ? 1 : 0), dc.GetCalls(QStringLiteral("DrawText")).size());
        }
    }

    void testLongAbsenceNameIsElided()
    {
        CPainterSettings settings;
        CModelFixture fx;
        CConfig& config = *fx.Root()->GetConfig();
        config.m_nScalePosTime = 10;
        CMapPeriods map;
        map.AddRange(July2024(4), July2024(4), QStringLiteral("Parental leave of several weeks"));
        QImage image = MakePainterCanvas(200, 40);
        QStringList listTexts;
        {
            QPainter painter(&image);
            CRecordingDC dc(&painter);
            map.DrawAbsences(dc, QPoint(), DaysClip(7), config, 2, true, 0, false, July2024(1));
            listTexts = dc.GetCalls(QStringLiteral("DrawText"));
        }
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), listTexts.size());
        CPPUNIT_ASSERT_MESSAGE(listTexts[0].toStdString(), listTexts[0].contains(QStringLiteral("...\",[96,0,128,19]")));
        const QRgb background = ToRgb(g_settings.Calendar.colorrefHoliday);
        int nInk = 0;
        for (int y = 0; y < 19; ++y)
            for (int x = 0; x < 200; ++x)
                if (image.pixel(x, y) != background && image.pixel(x, y) != qRgb(255, 255, 255)) {
                    ++nInk;
                    VELM_ASSERT_PAINT(image, "absence text inside its day", x >= 96 && x < 128);
                }
        VELM_ASSERT_PAINT(image, "absence text drawn", nInk > 0);
    }

    // A task's Gantt row shows the absence days of its employees, else of its teams, each day
    // once. In the fixture pool employees 1101 and 1102 are one person (absent on 3 July, "U")
    // of Team A (absent 1-5 July, "T", the person's own day first); employee 1201 has no
    // absences.
    void testTaskRowShowsTheAbsencesOfItsWorkers()
    {
        CPainterSettings settings;
        CModelFixture fx;
        CConfig& config = *fx.Root()->GetConfig();
        config.m_nScalePosTime = 10;
        const COLORREF h = g_settings.Calendar.colorrefHoliday;
        QStringList listTeamDays;
        for (int nDay = 0; nDay < 5; ++nDay)
            listTeamDays << Fill(32 * nDay, 0, 32 * nDay + 32, 19, h);
        static const struct {
            const char* pszName;
            std::vector<std::pair<int, int>> assignments; // kind, id
            int nFills;
            QString strThirdDay;
        } cases[] = {
            {"a team alone", {{typeResourceTeam, 11001}}, 5, QStringLiteral("T")},
            {"employees before teams", {{typeResourceEmployee, 1201}, {typeResourceTeam, 11001}}, 0, QString()},
            {"two entries of one person: each day once",
             {{typeResourceEmployee, 1101}, {typeResourceEmployee, 1102}},
             5,
             QStringLiteral("U")},
        };
        qint64 nId = 100;
        for (const auto& c : cases) {
            CTask* pTask = fx.AddTask(fx.Root(), ++nId, July2024(1) + 8 * 3600, 40 * 3600);
            pTask->m_nRow = 0;
            for (const auto& [nKind, nId] : c.assignments)
                AddTestAssignment(pTask, nKind, nId, 40 * 3600);
            CRecordingDC dc;
            pTask->DrawCalendarExeptions(dc, QPoint(), DaysClip(7), config, 2, true, July2024(1));
            const QStringList listFills = dc.GetCalls(QStringLiteral("FillSolidRect"));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nFills == 0 ? QStringList() : listTeamDays, listFills);
            const QStringList listTexts = dc.GetCalls(QStringLiteral("DrawText"));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(c.nFills), listTexts.size());
            if (c.nFills > 0)
                CPPUNIT_ASSERT_MESSAGE(c.pszName, listTexts[2].contains(u'"' + c.strThirdDay + u'"'));
        }
    }

    // Shift cycles: per time-scale step the first day with a cycle fills the row's whole band
    // in its calendar's colour; the left edge moves one pixel right when that day starts the
    // step. Cycles on 3 July (calendar 2, red), 4 July (calendar 3, green) and 8 July (green).
    void testCycleDaysFillTheRowBandOncePerStep()
    {
        CPainterSettings settings;
        CModelFixture fx;
        CConfig& config = *fx.Root()->GetConfig();
        CMapPeriods map;
        map.AddRange(July2024(3), July2024(3), QStringLiteral("2"));
        map.AddRange(July2024(4), July2024(4), QStringLiteral("3"));
        map.AddRange(July2024(8), July2024(8), QStringLiteral("3"));
        const COLORREF red = GetCycleColour(*fx.Pool(), 2);
        const COLORREF green = GetCycleColour(*fx.Pool(), 3);
        CPPUNIT_ASSERT(red != green);
        static const struct {
            const char* pszName;
            int nLevel;
            bool bDarken;
            int nRow;
            QStringList listExpected;
        } cases[] = {
            {"level 10: every day its own step", 10, false, 0,
             {Fill(65, 0, 96, 20, red), Fill(97, 0, 128, 20, green), Fill(225, 0, 256, 20, green)}},
            {"level 10, second row, darkened", 10, true, 1,
             {Fill(65, 20, 96, 40, LowerLuminance(red, 20)), Fill(97, 20, 128, 40, LowerLuminance(green, 20)),
              Fill(225, 20, 256, 40, LowerLuminance(green, 20))}},
            {"level 7: the first cycle day of each week", 7, false, 0,
             {Fill(12, 0, 18, 20, red), Fill(43, 0, 48, 20, green)}},
        };
        for (const auto& c : cases) {
            config.m_nScalePosTime = c.nLevel;
            CRecordingDC dc;
            map.DrawCycles(dc, QPoint(), DaysClip(14), config, 2, *fx.Pool(), c.nRow, c.bDarken, July2024(1));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.listExpected, dc.GetCalls(QStringLiteral("FillSolidRect")));
        }
    }

    // Generated cycle days, scales, origins, scrolls, clips and rows: the pixel columns the
    // painting fills, each with its colour, are those of a plain walk over the time-scale
    // steps: per step its first day with a cycle, across the step when the step is shorter
    // than a day, else across that day; one pixel in when the day starts the step; at least one
    // column. Every fill covers the row's band exactly.
    void testGeneratedCyclesFillThePlainWalksColumns()
    {
        CPainterSettings settings;
        CModelFixture fx;
        CConfig& config = *fx.Root()->GetConfig();
        std::mt19937 random(1912);
        static const int arrCalendars[] = {1, 2, 3, 7};
        for (int nCase = 0; nCase < 400; ++nCase) {
            const int nLevel = int(random() % 22);
            config.m_nScalePosTime = nLevel;
            const double dSecondsPerPixel = CConfig::GetSecondsPerPixel(nLevel);
            // Origins at midnight and within a day.
            const qint64 tOrigin =
                July2024(1) + qint64(random() % 900) * nDay + (random() % 2 ? qint64(random() % 4) * 21600 : 0);
            const CChartGeometry geometry(&config, 2, tOrigin, QPoint());
            const int nRowHeight = geometry.GetRowHeight();
            const QPoint scroll(int(random() % 1500), int(random() % (2 * nRowHeight)));
            const int nRow = int(random() % 6);
            const bool bDarken = random() % 2;
            const int nMaxColumns = int(std::min<double>(1500, 3 * 365 * nDay / dSecondsPerPixel));
            const int nLeftColumn = scroll.x() + int(random() % 200) - 100;
            const int nColumns = 1 + int(random() % std::max(1, nMaxColumns));
            const RECT clip{int(nLeftColumn * dSecondsPerPixel), 0,
                            int((nLeftColumn + nColumns) * dSecondsPerPixel), 10000};
            const qint64 tLeft = tOrigin + clip.left;
            const qint64 tRight = tOrigin + clip.right;
            const std::string strCase = "case " + std::to_string(nCase) + ", level " + std::to_string(nLevel) +
                                        ", origin " + std::to_string(tOrigin) + ", scroll " +
                                        std::to_string(scroll.x()) + ", clip " + std::to_string(clip.left) + "-" +
                                        std::to_string(clip.right);
            // Cycle days around the clip, sparse to dense, in several calendars.
            CMapPeriods map;
            std::map<qint64, COLORREF> cycles;
            const unsigned nDensity = 1 + random() % 99;
            const qint64 tFirstDay = tLeft - FloorMod(tLeft, nDay) - 120 * nDay;
            for (qint64 tDay = tFirstDay; tDay < tRight + 120 * nDay; tDay += nDay) {
                if (random() % 100 >= nDensity)
                    continue;
                const int nCalendar = arrCalendars[random() % std::size(arrCalendars)];
                map.AddRange(tDay, tDay, QString::number(nCalendar));
                const COLORREF base = GetCycleColour(*fx.Pool(), nCalendar);
                cycles[tDay] = bDarken ? LowerLuminance(base, 20) : base;
            }
            const auto pixel = [&](qint64 t) {
                return int(double(t - tOrigin) / dSecondsPerPixel - double(scroll.x()));
            };
            const int nFirstColumn = std::max(0, pixel(tLeft));
            const int nEndColumn = pixel(tRight);
            if (nEndColumn <= nFirstColumn)
                continue;
            // The plain walk, from a few steps left of the clip to its right end.
            std::vector<QString> expected(size_t(nEndColumn - nFirstColumn));
            const auto fill = [&](std::vector<QString>& columns, int x1, int x2, const QString& strColour) {
                for (int x = std::max(x1, nFirstColumn); x < std::min(x2, nEndColumn); ++x)
                    columns[size_t(x - nFirstColumn)] = strColour;
            };
            qint64 tStep = config.GetPrevScaleTime(tLeft, -1);
            for (int i = 0; i < 2; ++i)
                tStep = config.GetPrevScaleTime(tStep - 1, -1);
            while (tStep <= tRight) {
                const qint64 tNext = config.GetNextScaleTime(tStep + 1, -1);
                CPPUNIT_ASSERT_MESSAGE(strCase, tNext > tStep);
                const auto it = cycles.lower_bound(tStep - FloorMod(tStep, nDay));
                if (it != cycles.end() && it->first < tNext) {
                    const bool bShort = tNext - tStep < nDay;
                    const int x1 = pixel(bShort ? tStep : it->first) + (it->first == tStep ? 1 : 0);
                    const int x2 = pixel(bShort ? tNext : it->first + nDay);
                    fill(expected, x1, std::max(x2, x1 + 1), CRecordingDC::FormatColour(it->second));
                }
                tStep = tNext;
            }
            CRecordingDC dc;
            map.DrawCycles(dc, scroll, clip, config, 2, *fx.Pool(), nRow, bDarken, tOrigin);
            std::vector<QString> actual(expected.size());
            const int nTop = nRow * nRowHeight - scroll.y();
            for (const QString& strCall : dc.GetCalls(QStringLiteral("FillSolidRect"))) {
                const QStringList edges = strCall.section(u'[', 1).section(u']', 0, 0).split(u',');
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": " + strCall.toStdString(), qsizetype(4), edges.size());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": top of " + strCall.toStdString(), nTop, edges[1].toInt());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": bottom of " + strCall.toStdString(), nTop + nRowHeight,
                                             edges[3].toInt());
                fill(actual, edges[0].toInt(), edges[2].toInt(), strCall.section(u']', 1).section(u',', 1).left(7));
            }
            for (size_t i = 0; i < expected.size(); ++i) {
                if (expected[i] != actual[i])
                    CPPUNIT_FAIL(strCase + ": column " + std::to_string(nFirstColumn + int(i)) + " expected \"" +
                                 expected[i].toStdString() + "\", painted \"" + actual[i].toStdString() + "\"");
            }
        }
    }

    void testTimeMarkerAtClipEdges()
    {
        CPainterSettings settings;
        CModelFixture fx;
        CConfig& config = *fx.Root()->GetConfig();
        config.m_nScalePosTime = 9; // 3600 seconds per pixel
        const qint64 tOrigin = July2024(1);
        static const struct {
            const char* pszName;
            int nKind;
            qint64 nOffset;
            bool bDrawn;
            int x;
            const char* pszPen;
        } cases[] = {
            {"at the clip's left time", 1, 0, true, 0, "0/1/#00ff00"},
            {"at the clip's right time", 2, 7 * nDay, true, 168, "0/1/#ff0000"},
            {"one second past the right", 3, 7 * nDay + 1, false, 0, ""},
            {"one second before the left", 4, -1, false, 0, ""},
            {"period time inside", 5, 36000, true, 10, "0/1/#00ffff"},
        };
        for (const auto& c : cases) {
            CTimeLine marker(c.nKind, 10);
            marker.m_time = tOrigin + c.nOffset;
            CRecordingDC dc;
            marker.Draw(dc, QPoint(0, 4), DaysClip(7), config, 2, tOrigin);
            const QStringList listLines = dc.GetCalls(QStringLiteral("LineTo"));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(c.bDrawn ? 1 : 0), listLines.size());
            if (c.bDrawn)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QStringLiteral("LineTo(%1,96) pen=%2").arg(c.x).arg(QLatin1String(c.pszPen)),
                                             listLines[0]);
        }
        // Far times never wrap into the visible range.
        for (const qint64 t : {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(),
                               qint64(253402300799) /* 9999-12-31 23:59:59 */}) {
            CTimeLine marker(1, 10);
            marker.m_time = t;
            CRecordingDC dc;
            marker.Draw(dc, QPoint(), DaysClip(7), config, 2, tOrigin);
            CPPUNIT_ASSERT_EQUAL(QStringList(), dc.GetCalls());
        }
    }

    void testTimeMarkerHitTest()
    {
        CPainterSettings settings;
        CModelFixture fx;
        CConfig& config = *fx.Root()->GetConfig();
        config.m_nScalePosTime = 9; // 3600 seconds per pixel
        const qint64 tOrigin = July2024(1);
        CTimeLine marker(1, 10);
        marker.m_time = tOrigin + 100000;
        // b = 20: y strictly between 9 and 19; |time - (x + origin)| < 5 x 3600.
        static const struct {
            const char* pszName;
            int x;
            int y;
            bool bHit;
        } cases[] = {
            {"on the line", 100000, 15, true},
            {"just inside the grip's width", 100000 + 17999, 15, true},
            {"at the grip's width", 100000 + 18000, 15, false},
            {"left side", 100000 - 17999, 15, true},
            {"bottom of the band", 100000, 18, true},
            {"at b - 1", 100000, 19, false},
            {"top of the band", 100000, 10, true},
            {"at b - height - 1", 100000, 9, false},
        };
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bHit,
                                         marker.HitTest(config, QPoint(c.x, c.y), tOrigin));
    }

    void testProgressLineSegments()
    {
        CPainterSettings settings;
        CModelFixture fx;
        CConfig& config = *fx.Root()->GetConfig();
        config.m_nScalePosTime = 9; // 3600 seconds per pixel
        const qint64 tOrigin = July2024(1);
        const qint64 tStatus = July2024(3);
        const int nRow = config.GetRowHeight(3); // 31
        // Tall enough for the return below the last row (77 + 31) and the run down after it.
        const RECT rectClip{0, 0, int(7 * nDay), 200};
        static const struct {
            const char* pszName;
            qint64 nLastDifference;
            int nSegments;
        } cases[] = {
            {"last task without deviation ends without a return", 0, 3},
            {"last task late returns to the status date", -nDay, 4},
        };
        for (const auto& c : cases) {
            CProgressLine line;
            line.AddTail(new CDiff{0, 2 * nDay});
            line.AddTail(new CDiff{2, c.nLastDifference});
            CRecordingDC dc;
            line.Draw(dc, QPoint(), rectClip, config, 3, tOrigin, tStatus);
            const QStringList listLines = dc.GetCalls(QStringLiteral("LineTo"));
            FreeProgressLine(line);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(c.nSegments), listLines.size());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QStringLiteral("LineTo(96,%1) pen=0/2/#0000ff").arg(nRow / 2),
                                         listLines[0]);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, listLines.last().startsWith(QStringLiteral("LineTo(48,199)")));
        }
        // Without entries: one vertical from the top to the clip's bottom.
        CProgressLine line;
        CRecordingDC dc;
        line.Draw(dc, QPoint(), rectClip, config, 3, tOrigin, tStatus);
        CPPUNIT_ASSERT_EQUAL((QStringList{QStringLiteral("LineTo(48,199) pen=0/2/#0000ff")}),
                             dc.GetCalls(QStringLiteral("LineTo")));
    }

    void testProgressLineHugeDeviationStaysOnItsSide()
    {
        CPainterSettings settings;
        CModelFixture fx;
        CConfig& config = *fx.Root()->GetConfig();
        config.m_nScalePosTime = 9; // 3600 seconds per pixel
        const qint64 tOrigin = July2024(1);
        // A deviation that wrapped in 32 bits would swing the line to the left.
        for (const qint64 nDifference : {std::numeric_limits<qint64>::max(), qint64(1) << 32, qint64(3) << 31}) {
            CProgressLine line;
            line.AddTail(new CDiff{3, nDifference});
            CRecordingDC dc;
            line.Draw(dc, QPoint(), DaysClip(7, 0), config, 3, tOrigin, July2024(3));
            const QStringList listMoves = dc.GetCalls(QStringLiteral("MoveTo"));
            const QStringList listLines = dc.GetCalls(QStringLiteral("LineTo"));
            line.FreeAll();
            CPPUNIT_ASSERT(!listLines.isEmpty());
            // The first segment starts at the status date and leaves to the right edge.
            CPPUNIT_ASSERT_EQUAL(QStringLiteral("MoveTo(48,0)"), listMoves[0]);
            const int xEnd = listLines[0].section(QLatin1Char('('), 1).section(QLatin1Char(','), 0, 0).toInt();
            CPPUNIT_ASSERT_EQUAL(167, xEnd);
            for (const QString& strCall : listMoves + listLines) {
                const int x = strCall.section(QLatin1Char('('), 1).section(QLatin1Char(','), 0, 0).toInt();
                CPPUNIT_ASSERT_MESSAGE(strCall.toStdString(), x >= 48 && x <= 168);
            }
        }
    }

    void testNowIsLocalWallTime()
    {
        // The painters' "now" is the local wall time read as model time, bracketed by two
        // readings of the clock (the test zone, Europe/Berlin, is ahead of UTC).
        const QDateTime before = QDateTime::currentDateTime();
        const qint64 tNow = CCalendar::GetNow();
        const QDateTime after = QDateTime::currentDateTime();
        CPPUNIT_ASSERT(before.offsetFromUtc() > 0);
        CPPUNIT_ASSERT(tNow >= before.toSecsSinceEpoch() + before.offsetFromUtc());
        CPPUNIT_ASSERT(tNow <= after.toSecsSinceEpoch() + after.offsetFromUtc());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CCalendarPainterTest, "Draw");
