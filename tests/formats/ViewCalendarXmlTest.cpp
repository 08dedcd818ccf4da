// The time-scale rows of the project XML: the worked cases of each level family, the week
// labels at year ends, an empty range, a range before 1970, generated ranges against the
// rules' invariants, and generated starts on both sides of 1970 against plain civil dates.
#include "BaseCalss/config/Config.h"
#include "BaseCalss/formats/ProjectXml.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "foundation/CivilTime.h"
#include "foundation/DateTimeText.h"
#include "foundation/XmlHelpers.h"

#include <cppunit/extensions/HelperMacros.h>

#include <chrono>
#include <random>
#include <string>

namespace
{

qint64 Date(int nYear, int nMonth, int nDay)
{
    return MakeModelTime(nYear, nMonth, nDay);
}

struct SRows {
    QStringList bottom; // "yyyy-mm-dd label" per cell
    QStringList top;    // "count" per group
    CXmlDocument document;
};

SRows Rows(int nLevel, qint64 timeStart, qint64 timeFinish)
{
    CPack pack;
    pack.m_timeStart = timeStart;
    pack.m_timeFinish = timeFinish;
    pack.m_config->m_nScalePosTime = nLevel;
    SRows rows;
    rows.document = CXmlDocument::Create();
    InitDocumentXML(rows.document, u"subproject");
    SaveViewCalendarXml(&pack, rows.document.GetDocumentElement());
    const CXmlNode view = rows.document.SelectSingleNode(u"subproject/view_calendar");
    for (const CXmlNode step : view.SelectNodes(u"level_bottom/step")) {
        const qint64 t = GetAttributInt64XML(step, u"view_start", 0);
        rows.bottom.append(FormatIsoDateTime(t).left(10) + u' ' + step.GetText());
    }
    for (const CXmlNode step : view.SelectNodes(u"level_top/step"))
        rows.top.append(step.GetAttribute(u"count"));
    return rows;
}

std::string Std(const QStringList& list)
{
    return list.join(u" | ").toStdString();
}

// The quotient rounded down, whatever the signs.
qint64 FloorQuotient(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

class CViewCalendarXmlTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CViewCalendarXmlTest);
    CPPUNIT_TEST(testWorkedCases);
    CPPUNIT_TEST(testWeekLabelsAtYearEnds);
    CPPUNIT_TEST(testEmptyRange);
    CPPUNIT_TEST(testDayLevelGroupsByMonth);
    CPPUNIT_TEST(testRangesBefore1970);
    CPPUNIT_TEST(testGeneratedRangesCoverTheProject);
    CPPUNIT_TEST(testGeneratedStartsAroundEpochAgainstCivilDates);
    CPPUNIT_TEST_SUITE_END();

public:
    void testWorkedCases()
    {
        SRows months = Rows(4, Date(2024, 1, 1), Date(2024, 7, 1));
        CPPUNIT_ASSERT_EQUAL(std::string("2024-01-01 01 | 2024-02-03 02 | 2024-03-05 03 | 2024-04-03 04 | "
                                         "2024-05-04 05 | 2024-06-03 06"),
                             Std(months.bottom));
        CPPUNIT_ASSERT_EQUAL(std::string("6"), Std(months.top));

        SRows quarters = Rows(2, Date(2024, 2, 15), Date(2024, 12, 31));
        CPPUNIT_ASSERT_EQUAL(std::string("2023-12-22 IV | 2024-03-09 I | 2024-06-08 II | 2024-09-08 III | "
                                         "2024-12-09 IV"),
                             Std(quarters.bottom));
        CPPUNIT_ASSERT_EQUAL(std::string("1 | 4"), Std(quarters.top));

        SRows years = Rows(0, Date(2024, 3, 15), Date(2027, 1, 1));
        CPPUNIT_ASSERT_EQUAL(std::string("2024-01-02 2024 | 2025-01-01 2025 | 2026-01-02 2026"), Std(years.bottom));
        CPPUNIT_ASSERT_EQUAL(std::string("1 | 1 | 1"), Std(years.top));

        // Each bottom cell ends where the next begins.
        const CXmlNodeList steps = months.document.SelectNodes(u"subproject/view_calendar/level_bottom/step");
        for (int i = 0; i + 1 < steps.GetLength(); ++i)
            CPPUNIT_ASSERT_EQUAL(steps.GetItem(i).GetAttribute(u"view_finish").toStdString(),
                                 steps.GetItem(i + 1).GetAttribute(u"view_start").toStdString());
    }

    void testWeekLabelsAtYearEnds()
    {
        CPPUNIT_ASSERT_EQUAL(std::string("2024-12-23 52 | 2024-12-30 01"),
                             Std(Rows(8, Date(2024, 12, 25), Date(2025, 1, 2)).bottom));
        CPPUNIT_ASSERT_EQUAL(std::string("2020-12-28 53"), Std(Rows(8, Date(2020, 12, 28), Date(2021, 1, 1)).bottom));
        // The week cells of L 8 group by the calendar year of their Monday.
        CPPUNIT_ASSERT_EQUAL(std::string("2"), Std(Rows(8, Date(2024, 12, 25), Date(2025, 1, 2)).top));
    }

    void testEmptyRange()
    {
        SRows rows = Rows(4, Date(2024, 5, 1), Date(2024, 5, 1));
        CPPUNIT_ASSERT(rows.bottom.isEmpty());
        CPPUNIT_ASSERT(rows.top.isEmpty());
        const CXmlNode view = rows.document.SelectSingleNode(u"subproject/view_calendar");
        CPPUNIT_ASSERT(view.SelectSingleNode(u"level_top"));
        CPPUNIT_ASSERT(view.SelectSingleNode(u"level_bottom"));
    }

    void testDayLevelGroupsByMonth()
    {
        SRows rows = Rows(12, Date(2024, 1, 30), Date(2024, 3, 2));
        CPPUNIT_ASSERT_EQUAL(std::string("2 | 29 | 1"), Std(rows.top));
        CPPUNIT_ASSERT_EQUAL(32, int(rows.bottom.size()));
        CPPUNIT_ASSERT_EQUAL(std::string("2024-01-30 30"), rows.bottom.front().toStdString());
    }

    // A project before 1970 gets the cells a later one gets: its first day, week, month and
    // year start where the project's do, not a day or a week later.
    void testRangesBefore1970()
    {
        const qint64 timeStart = Date(1969, 6, 15) + 10 * 3600;
        const struct {
            int nLevel;
            const char* pszBottom;
        } cases[] = {
            {0, "1969-01-02 1969"},
            {4, "1969-06-01 06"},
            {8, "1969-06-09 24 | 1969-06-16 25"},
            {12, "1969-06-15 15 | 1969-06-16 16 | 1969-06-17 17"},
        };
        for (const auto& c : cases) {
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(c.nLevel), std::string(c.pszBottom),
                                         Std(Rows(c.nLevel, timeStart, Date(1969, 6, 18)).bottom));
        }
    }

    // For every level and random ranges: the first cell starts at or before the project
    // start, cells follow without gaps, the last cell reaches the project's latest finish,
    // and the group counts add up to the cells.
    void testGeneratedRangesCoverTheProject()
    {
        std::mt19937 random(104);
        for (int nRound = 0; nRound < 200; ++nRound) {
            const int nLevel = int(random() % 22);
            const qint64 timeStart = Date(2020, 1, 1) + qint64(random() % (6 * 365)) * 86400 + (random() % 86400);
            const qint64 timeFinish = timeStart + qint64(random() % 400) * 86400 + 3600;
            CPack pack;
            pack.m_timeStart = timeStart;
            pack.m_timeFinish = timeStart + 3600;
            auto* pTask = new CTask;
            pTask->m_timeStart = timeStart;
            pTask->m_timeFinish = timeFinish;
            pTask->m_pParent = &pack;
            pack.m_tasks.AddTail(pTask);
            pack.m_config->m_nScalePosTime = nLevel;
            CXmlDocument document = CXmlDocument::Create();
            InitDocumentXML(document, u"subproject");
            SaveViewCalendarXml(&pack, document.GetDocumentElement());
            const CXmlNodeList cells = document.SelectNodes(u"subproject/view_calendar/level_bottom/step");
            CPPUNIT_ASSERT(cells.GetLength() > 0);
            CPPUNIT_ASSERT(GetAttributInt64XML(cells.GetItem(0), u"view_start", 0) <= timeStart);
            int64_t previous = GetAttributInt64XML(cells.GetItem(0), u"view_start", 0);
            for (const CXmlNode cell : cells) {
                CPPUNIT_ASSERT_EQUAL(previous, GetAttributInt64XML(cell, u"view_start", 0));
                previous = GetAttributInt64XML(cell, u"view_finish", 0);
                CPPUNIT_ASSERT(previous > GetAttributInt64XML(cell, u"view_start", 0));
            }
            CPPUNIT_ASSERT(previous >= timeFinish);
            int nSum = 0;
            for (const CXmlNode group : document.SelectNodes(u"subproject/view_calendar/level_top/step"))
                nSum += GetAttributIntXML(group, u"count", 0);
            CPPUNIT_ASSERT_EQUAL(cells.GetLength(), nSum);
        }
    }

    // Project starts from 1900 to 2040, many close around 1970, at every time of day: the
    // rows written, saved as text and read back begin with the project's own day, its week's
    // Monday, its month's first day or its year's second, found by plain floor division and the
    // civil calendar of the standard library, and label that cell with its day, ISO week,
    // month or year.
    void testGeneratedStartsAroundEpochAgainstCivilDates()
    {
        using namespace std::chrono;
        constexpr qint64 nDay = 86400;
        std::mt19937 random(1970);
        const int levels[] = {0, 4, 5, 6, 7, 8, 9, 10, 12, 15, 21};
        for (int nRound = 0; nRound < 400; ++nRound) {
            const int nLevel = levels[size_t(nRound) % std::size(levels)];
            const qint64 nSpan = nRound % 2 == 0 ? 40 * 365 * nDay : 3 * 366 * nDay;
            const qint64 timeStart = Date(1970, 1, 1) - nSpan + qint64(random() % quint64(2 * nSpan)) +
                                     (nRound % 5 == 0 ? -qint64(random() % 3) : 0);
            const qint64 nDays = FloorQuotient(timeStart - Date(1970, 1, 1), nDay);
            const year_month_day civil{sys_days{days{nDays}}};
            const qint64 timeDay = Date(1970, 1, 1) + nDays * nDay;
            qint64 timeFirst = timeDay;
            QString strLabel = QString::asprintf("%02u", unsigned(civil.day()));
            if (nLevel == 0) {
                // The rule subtracts the day of the year less one from a count that starts at
                // 0 for 1 January: the cell begins on 2 January.
                const qint64 nYearDay = nDays - sys_days{civil.year() / January / 1}.time_since_epoch().count();
                timeFirst = timeDay - (nYearDay - 1) * nDay;
                strLabel = QString::number(int(civil.year()));
            } else if (nLevel <= 6) {
                timeFirst = Date(int(civil.year()), int(unsigned(civil.month())), 1);
                strLabel = QString::asprintf("%02u", unsigned(civil.month()));
            } else if (nLevel <= 9) {
                // 1970-01-05 was a Monday.
                const qint64 nMonday = 4 + FloorQuotient(nDays - 4, 7) * 7;
                timeFirst = Date(1970, 1, 1) + nMonday * nDay;
                // The ISO week: that of the week's Thursday, counted from its year's first one.
                const year_month_day thursday{sys_days{days{nMonday + 3}}};
                const qint64 nYearStart = sys_days{thursday.year() / January / 1}.time_since_epoch().count();
                strLabel = QString::asprintf("%02lld", (nMonday + 3 - nYearStart) / 7 + 1);
            }

            CPack pack;
            pack.m_timeStart = timeStart;
            pack.m_timeFinish = timeStart + 3 * nDay;
            pack.m_config->m_nScalePosTime = nLevel;
            const CXmlDocument written = CXmlDocument::Create();
            InitDocumentXML(written, u"subproject");
            SaveViewCalendarXml(&pack, written.GetDocumentElement());
            const CXmlDocument read = CXmlDocument::Create();
            CPPUNIT_ASSERT(read.LoadXml(written.GetXml()));
            const CXmlNode first = read.SelectSingleNode(u"subproject/view_calendar/level_bottom/step");
            const std::string strCase = "level " + std::to_string(nLevel) + ", start " +
                                        FormatIsoDateTime(timeStart).toStdString();
            CPPUNIT_ASSERT_MESSAGE(strCase, !first.IsNull());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, FormatIsoDateTime(timeFirst).toStdString(),
                                         FormatIsoDateTime(GetAttributInt64XML(first, u"view_start", 0)).toStdString());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, strLabel.toStdString(), first.GetText().toStdString());
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CViewCalendarXmlTest, "Formats");
