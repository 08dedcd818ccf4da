#include "BaseCalss/pool/CalendarEdit.h"
#include "BaseCalss/calendar/CalendarCycle.h"
#include "BaseCalss/calendar/CalendarDay.h"
#include "BaseCalss/calendar/CalendarExeption.h"
#include "BaseCalss/calendar/CalendarWeekDay.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "tests/PoolCacheFixture.h"
#include "foundation/CivilTime.h"
#include "foundation/DateTimeText.h"
#include "foundation/McpText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/XmlHelpers.h"

#include <cppunit/extensions/HelperMacros.h>

#include <string>

namespace
{
std::string Std(const QString& str)
{
    return str.toStdString();
}

// "dd.mm.yy" (years 20yy) -> model time; 0 when the text is no such date.
qint64 Day(QStringView strDay)
{
    if (strDay.size() != 8 || strDay[2] != u'.' || strDay[5] != u'.')
        return 0;
    bool bDay = false, bMonth = false, bYear = false;
    const int nDay = strDay.mid(0, 2).toInt(&bDay);
    const int nMonth = strDay.mid(3, 2).toInt(&bMonth);
    const int nYear = strDay.mid(6, 2).toInt(&bYear);
    if (!bDay || !bMonth || !bYear)
        return 0;
    return MakeModelTime(2000 + nYear, nMonth, nDay);
}

// Absences in the pool's one-line text form "dd.mm.yy[-dd.mm.yy]/T;...".
CArray<SCalendarExeption> Exeptions(const char* pszText)
{
    CArray<SCalendarExeption> arrExeptions;
    const QString strText = QString::fromUtf8(pszText);
    for (QStringView strEntry : QStringView(strText).split(u';', Qt::SkipEmptyParts)) {
        const qsizetype nSlash = strEntry.indexOf(u'/');
        const QStringView strDates = strEntry.left(nSlash);
        const qsizetype nDash = strDates.indexOf(u'-');
        SCalendarExeption exeption;
        exeption.m_timeStart = Day(nDash < 0 ? strDates : strDates.left(nDash));
        exeption.m_timeFinish = nDash < 0 ? exeption.m_timeStart : Day(strDates.mid(nDash + 1));
        exeption.m_strType = strEntry.mid(nSlash + 1).toString();
        arrExeptions.Add(exeption);
    }
    return arrExeptions;
}

QString DaysText(const CXmlNode& calendar)
{
    CArray<SCalendarDay> arrDays;
    CResourceReference::GetNodeExeptionDayArray(calendar, arrDays);
    QStringList entries;
    for (const SCalendarDay& day : arrDays)
        entries.append(FormatIsoDate(day.m_timeDate) + u'/' + day.m_strShift + u'/' + day.m_strWeekDay);
    return entries.join(u';');
}

SCalendarDay NewDay(const char* pszDay, const char* pszShift = "", const char* pszWeekDay = "")
{
    return {Day(QString::fromUtf8(pszDay)), QString::fromUtf8(pszShift), QString::fromUtf8(pszWeekDay)};
}

std::string Counters(const SCalendarExeptionResult& result)
{
    return Std(FormatText(u"created %d removed %d split %d unchanged %d", result.m_nCreated, result.m_nRemoved,
                          result.m_nSplit, result.m_nUnchanged));
}

std::string Counters(const SExeptionDayResult& result)
{
    return Std(
        FormatText(u"created %d removed %d unchanged %d", result.m_nCreated, result.m_nRemoved, result.m_nUnchanged));
}
} // namespace

class CCalendarEditTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CCalendarEditTest);
    CPPUNIT_TEST(testAbsenceSequence);
    CPPUNIT_TEST(testAbsenceSplits);
    CPPUNIT_TEST(testAbsenceRefusals);
    CPPUNIT_TEST(testSortCalendarExeptions);
    CPPUNIT_TEST(testExeptionDays);
    CPPUNIT_TEST(testExeptionDayRefusals);
    CPPUNIT_TEST(testCyclesAndLists);
    CPPUNIT_TEST(testWeekDays);
    CPPUNIT_TEST(testQuotedCalendarCode);
    CPPUNIT_TEST(testMcpText);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override { m_pPool = LoadPoolCacheFixture(); }
    void tearDown() override { m_pPool.reset(); }

    // A team and a person without absences go through the same sequence of window edits.
    void testAbsenceSequence()
    {
        struct SStep {
            const char* pszName;
            const char* pszFrom;
            const char* pszTo;
            const char* pszNew;
            const char* pszExpected;
            const char* pszCounters;
        };
        static const SStep steps[] = {
            {"year", "01.01.26", "31.12.26", "25.07.26-05.08.26/U;20.12.26-31.12.26/U",
             "25.07.26-05.08.26/U;20.12.26-31.12.26/U", "created 2 removed 0 split 0 unchanged 0"},
            {"August", "01.08.26", "31.08.26", "10.08.26-14.08.26/U",
             "25.07.26-31.07.26/U;10.08.26-14.08.26/U;20.12.26-31.12.26/U", "created 1 removed 1 split 1 unchanged 1"},
            {"August again", "01.08.26", "31.08.26", "10.08.26-14.08.26/U",
             "25.07.26-31.07.26/U;10.08.26-14.08.26/U;20.12.26-31.12.26/U", "created 1 removed 1 split 0 unchanged 2"},
            {"August emptied", "01.08.26", "31.08.26", "", "25.07.26-31.07.26/U;20.12.26-31.12.26/U",
             "created 0 removed 1 split 0 unchanged 2"},
            {"August sickness", "01.08.26", "31.08.26", "03.08.26-07.08.26/K",
             "25.07.26-31.07.26/U;03.08.26-07.08.26/K;20.12.26-31.12.26/U", "created 1 removed 0 split 0 unchanged 2"},
            {"merged with July", "01.08.26", "31.08.26", "01.08.26-05.08.26/U",
             "25.07.26-05.08.26/U;20.12.26-31.12.26/U", "created 1 removed 1 split 0 unchanged 2"},
        };
        const CXmlNode elements[] = {m_pPool->GetNodeResource(1, 11002),
                                     m_pPool->GetNode(QStringLiteral("employees/employee_group[@id='1300']"))};
        for (const CXmlNode& element : elements) {
            CPPUNIT_ASSERT(!element.IsNull());
            QString strXmlBefore;
            for (const SStep& step : steps) {
                const std::string strName = Std(element.GetNodeName()) + " " + step.pszName;
                SCalendarExeptionResult result;
                QString strError;
                strXmlBefore = element.GetXml();
                CPPUNIT_ASSERT_MESSAGE(strName, CResourceReference::UpdateNodeCalendarExeption(
                                                    element, Day(QString::fromUtf8(step.pszFrom)),
                                                    Day(QString::fromUtf8(step.pszTo)), Exeptions(step.pszNew), result,
                                                    strError));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, std::string(step.pszExpected),
                                             Std(CResourceReference::GetNodeCalendarExeption(element)));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, std::string(step.pszCounters), Counters(result));
                CPPUNIT_ASSERT_MESSAGE(strName, strError.isEmpty());
                if (std::string(step.pszName) == "August again")
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, Std(strXmlBefore), Std(element.GetXml()));
            }
        }
    }

    void testAbsenceSplits()
    {
        struct SCase {
            const char* pszName;
            const char* pszCurrent;
            const char* pszFrom;
            const char* pszTo;
            const char* pszNew;
            const char* pszExpected;
            const char* pszCounters;
        };
        static const SCase cases[] = {
            {"both sides remain", "01.07.26-30.09.26/U", "01.08.26", "31.08.26", "",
             "01.07.26-31.07.26/U;01.09.26-30.09.26/U", "created 0 removed 1 split 1 unchanged 0"},
            {"end remains", "20.08.26-10.09.26/U", "01.08.26", "31.08.26", "", "01.09.26-10.09.26/U",
             "created 0 removed 1 split 1 unchanged 0"},
            {"other type inside", "01.09.26-10.09.26/U", "01.09.26", "07.09.26", "05.09.26-06.09.26/K",
             "05.09.26-06.09.26/K;08.09.26-10.09.26/U", "created 1 removed 1 split 1 unchanged 0"},
            {"new entries of one type merge", "", "01.08.26", "31.08.26", "03.08.26-06.08.26/U;06.08.26-09.08.26/U",
             "03.08.26-09.08.26/U", "created 2 removed 0 split 0 unchanged 0"},
            {"one-day window", "01.08.26-31.08.26/U", "05.08.26", "05.08.26", "05.08.26/K",
             "01.08.26-04.08.26/U;05.08.26/K;06.08.26-31.08.26/U", "created 1 removed 1 split 1 unchanged 0"},
            {"days next to the window stay", "31.07.26/U;01.09.26/K", "01.08.26", "31.08.26", "",
             "31.07.26/U;01.09.26/K", "created 0 removed 0 split 0 unchanged 2"},
        };
        const CXmlNode team = m_pPool->GetNodeResource(1, 11003);
        for (const SCase& c : cases) {
            CResourceReference::SetNodeCalendarExeptionArray(team, Exeptions(c.pszCurrent));
            SCalendarExeptionResult result;
            QString strError;
            CPPUNIT_ASSERT_MESSAGE(
                c.pszName, CResourceReference::UpdateNodeCalendarExeption(team, Day(QString::fromUtf8(c.pszFrom)),
                                                                          Day(QString::fromUtf8(c.pszTo)),
                                                                          Exeptions(c.pszNew), result, strError));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszExpected),
                                         Std(CResourceReference::GetNodeCalendarExeption(team)));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszCounters), Counters(result));
        }
    }

    // Every refused edit names the first failing check and leaves the element as it was.
    void testAbsenceRefusals()
    {
        struct SCase {
            const char* pszName;
            const char* pszFrom;
            const char* pszTo;
            const char* pszNew;
            const char* pszExpected;
        };
        static const SCase cases[] = {
            {"window reversed", "31.08.26", "01.08.26", "10.08.26-14.08.26/U",
             "The last day of the absence window lies before its first day."},
            {"no start date", "01.08.26", "31.08.26", "10.08.26/U;xx.08.26-12.08.26/U",
             "Absence 2: the start and the finish must be valid dates."},
            {"finish before start", "01.08.26", "31.08.26", "10.08.26-05.08.26/U",
             "Absence 1: the finish lies before the start."},
            {"empty type", "01.08.26", "31.08.26", "10.08.26-14.08.26/",
             "Absence 1: the type must be exactly one character."},
            {"long type", "01.08.26", "31.08.26", "10.08.26-14.08.26/UK",
             "Absence 1: the type must be exactly one character."},
            {"outside the window", "01.08.26", "31.08.26", "10.09.26-12.09.26/U",
             "Absence 1 lies outside the time window."},
            {"finish after the window", "01.08.26", "31.08.26", "30.08.26-01.09.26/U",
             "Absence 1 lies outside the time window."},
            {"types overlap", "01.08.26", "31.08.26", "03.08.26-05.08.26/U;10.08.26-12.08.26/U;05.08.26-06.08.26/K",
             "Absence 3 overlaps absence 1, which has another type."},
            {"first check of the entry wins", "01.08.26", "31.08.26", "01.08.26/U;10.09.26-05.08.26/",
             "Absence 2: the finish lies before the start."},
        };
        const CXmlNode person = m_pPool->GetNode(QStringLiteral("employees/employee_group[@id='1200']"));
        CResourceReference::SetNodeCalendarExeption(person, QStringLiteral("25.07.26-05.08.26/U;20.12.26-31.12.26/U"));
        const QString strXml = person.GetXml();
        for (const SCase& c : cases) {
            SCalendarExeptionResult result;
            QString strError;
            CPPUNIT_ASSERT_MESSAGE(
                c.pszName, !CResourceReference::UpdateNodeCalendarExeption(person, Day(QString::fromUtf8(c.pszFrom)),
                                                                           Day(QString::fromUtf8(c.pszTo)),
                                                                           Exeptions(c.pszNew), result, strError));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszExpected), Std(strError));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string("created 0 removed 0 split 0 unchanged 0"),
                                         Counters(result));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Std(strXml), Std(person.GetXml()));
        }
    }

    void testSortCalendarExeptions()
    {
        struct SCase {
            const char* pszName;
            const char* pszInput;
            const char* pszExpected;
        };
        static const SCase cases[] = {
            {"ordered by start", "10.08.26/U;01.08.26/K", "01.08.26/K;10.08.26/U"},
            {"equal starts keep their order", "01.08.26-02.08.26/K;01.08.26-02.08.26/U",
             "01.08.26-02.08.26/K;01.08.26-02.08.26/U"},
            {"next day merges", "01.08.26-03.08.26/U;04.08.26-05.08.26/U", "01.08.26-05.08.26/U"},
            {"a free day keeps them apart", "01.08.26-03.08.26/U;05.08.26-06.08.26/U",
             "01.08.26-03.08.26/U;05.08.26-06.08.26/U"},
            {"chain merges into the first", "05.08.26-10.08.26/U;01.08.26-03.08.26/U;04.08.26-05.08.26/U;02.08.26/U",
             "01.08.26-10.08.26/U"},
            {"contained entry", "01.08.26-10.08.26/U;03.08.26-04.08.26/U", "01.08.26-10.08.26/U"},
            {"types compared exactly", "01.08.26-03.08.26/U;02.08.26-05.08.26/u",
             "01.08.26-03.08.26/U;02.08.26-05.08.26/u"},
        };
        for (const SCase& c : cases) {
            CArray<SCalendarExeption> arrExeptions = Exeptions(c.pszInput);
            SortCalendarExeptions(arrExeptions);
            QStringList entries;
            for (const SCalendarExeption& exeption : arrExeptions) {
                QString strEntry = FormatDate(exeption.m_timeStart, u"%d.%m.%y");
                if (exeption.m_timeFinish != exeption.m_timeStart)
                    strEntry += u'-' + FormatDate(exeption.m_timeFinish, u"%d.%m.%y");
                entries.append(strEntry + u'/' + exeption.m_strType);
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszExpected), Std(entries.join(u';')));
        }
    }

    void testExeptionDays()
    {
        const CXmlNode calendar = m_pPool->GetNodeCalendar(1);
        CPPUNIT_ASSERT(SetCalendarExeptionDay(calendar, Day(u"24.12.24"), QString(), QStringLiteral("1")));
        CPPUNIT_ASSERT_EQUAL(std::string("2024-10-03//;2024-12-24//1"), Std(DaysText(calendar)));

        CArray<SCalendarDay> arrNew;
        arrNew.Add(NewDay("31.10.24", "08:00-12:00"));
        arrNew.Add(NewDay("03.10.24", "", "7"));
        SExeptionDayResult result;
        QString strError;
        CPPUNIT_ASSERT(CResourceReference::UpdateNodeExeptionDays(calendar, Day(u"01.10.24"), Day(u"31.10.24"), arrNew,
                                                                  result, strError));
        CPPUNIT_ASSERT_EQUAL(std::string("2024-10-03//7;2024-10-31/08:00-12:00/;2024-12-24//1"),
                             Std(DaysText(calendar)));
        CPPUNIT_ASSERT_EQUAL(std::string("created 2 removed 1 unchanged 1"), Counters(result));

        // An existing day is never updated.
        CPPUNIT_ASSERT(!SetCalendarExeptionDay(calendar, Day(u"31.10.24"), QStringLiteral("06:00-07:00"), QString()));
        CPPUNIT_ASSERT_EQUAL(std::string("2024-10-03//7;2024-10-31/08:00-12:00/;2024-12-24//1"),
                             Std(DaysText(calendar)));

        // An empty list of new days clears the range.
        CPPUNIT_ASSERT(CResourceReference::UpdateNodeExeptionDays(calendar, Day(u"01.12.24"), Day(u"31.12.24"),
                                                                  CArray<SCalendarDay>(), result, strError));
        CPPUNIT_ASSERT_EQUAL(std::string("2024-10-03//7;2024-10-31/08:00-12:00/"), Std(DaysText(calendar)));
        CPPUNIT_ASSERT_EQUAL(std::string("created 2 removed 2 unchanged 3"), Counters(result));
    }

    void testExeptionDayRefusals()
    {
        struct SCase {
            const char* pszName;
            const char* pszFrom;
            const char* pszTo;
            const char* pszDays; // dates separated by ";"
            bool bWithoutExeption;
            const char* pszExpected;
        };
        static const SCase cases[] = {
            {"range reversed", "31.10.24", "01.10.24", "05.10.24", false,
             "The last day of the date range lies before its first day."},
            {"no date", "01.10.24", "31.10.24", "05.10.24;xx", false,
             "Exception day 2: the date must be a valid date."},
            {"outside the range", "01.10.24", "31.10.24", "01.11.24", false,
             "Exception day 1 lies outside the date range."},
            {"date repeated", "01.10.24", "31.10.24", "05.10.24;06.10.24;05.10.24", false,
             "Exception day 3 has the same date as an earlier exception day."},
            {"calendar without list", "01.10.24", "31.10.24", "05.10.24", true,
             "The calendar has no list of exception days."},
            {"day checks come first", "01.10.24", "31.10.24", "05.10.24;05.10.24", true,
             "Exception day 2 has the same date as an earlier exception day."},
        };
        const CXmlNode calendar = m_pPool->GetNodeCalendar(2);
        const CXmlNode bare = m_pPool->GetNodeCalendar(3);
        bare.RemoveChild(bare.SelectSingleNode(u"exeption"));
        for (const SCase& c : cases) {
            const CXmlNode target = c.bWithoutExeption ? bare : calendar;
            const QString strXml = target.GetXml();
            CArray<SCalendarDay> arrNew;
            for (const QString& strDay : QString::fromUtf8(c.pszDays).split(u';'))
                arrNew.Add({Day(strDay), QString(), QString()});
            SExeptionDayResult result;
            QString strError;
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !CResourceReference::UpdateNodeExeptionDays(
                                                  target, Day(QString::fromUtf8(c.pszFrom)),
                                                  Day(QString::fromUtf8(c.pszTo)), arrNew, result, strError));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszExpected), Std(strError));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string("created 0 removed 0 unchanged 0"), Counters(result));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Std(strXml), Std(target.GetXml()));
        }
        CPPUNIT_ASSERT(!SetCalendarExeptionDay(bare, Day(u"05.10.24"), QString(), QString()));
        CPPUNIT_ASSERT(bare.SelectSingleNode(u"exeption").IsNull());
    }

    void testCyclesAndLists()
    {
        const CXmlNode person = m_pPool->GetNode(QStringLiteral("employees/employee_group[@id='1100']"));
        CArray<SCalendarCycle> arrCycles;
        CResourceReference::GetNodeCalendarCycleArray(person, arrCycles);
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), arrCycles.GetSize());
        CPPUNIT_ASSERT_EQUAL(July2024(10), arrCycles[0].m_timeStart);
        CPPUNIT_ASSERT_EQUAL(July2024(11), arrCycles[0].m_timeFinish);
        CPPUNIT_ASSERT_EQUAL(3, arrCycles[0].m_nCalendarId);

        // A cycle without finish is one day long; one without calendar has -1.
        const CXmlNode second = person.SelectSingleNode(u"calendar_cycles/calendar_cycle[2]");
        second.RemoveAttribute(u"finish_date");
        second.SetAttribute(u"idref_calendar", u"");
        CResourceReference::GetNodeCalendarCycleArray(person, arrCycles);
        CPPUNIT_ASSERT_EQUAL(July2024(16), arrCycles[1].m_timeFinish);
        CPPUNIT_ASSERT_EQUAL(-1, arrCycles[1].m_nCalendarId);

        arrCycles.RemoveAt(2);
        arrCycles[1].m_nCalendarId = 1;
        CResourceReference::SetNodeCalendarCycleArray(person, arrCycles);
        CPPUNIT_ASSERT_EQUAL(std::string("10.07.24-11.07.24/3;16.07.24/1"),
                             Std(CResourceReference::GetNodeCalendarCycle(person)));
        CPPUNIT_ASSERT_EQUAL(std::string("<calendar_cycle start_date=\"2024-07-16\" finish_date=\"2024-07-16\" "
                                         "idref_calendar=\"1\"/>"),
                             Std(person.SelectSingleNode(u"calendar_cycles/calendar_cycle[2]").GetXml()));

        CResourceReference::SetNodeCalendarCycleArray(person, CArray<SCalendarCycle>());
        CPPUNIT_ASSERT(person.SelectSingleNode(u"calendar_cycles").IsNull());
        CResourceReference::SetNodeCalendarExeptionArray(person, CArray<SCalendarExeption>());
        CPPUNIT_ASSERT_EQUAL(1, person.SelectNodes(u"calendar_exeptions").GetLength());
        CPPUNIT_ASSERT(!person.SelectSingleNode(u"calendar_exeptions").HasChildNodes());

        // Absences read back in document order with absent attributes as 0 and empty.
        const CXmlNode team = m_pPool->GetNodeResource(1, 11001);
        team.SelectSingleNode(u"calendar_exeptions/calendar_exeption").RemoveAttribute(u"type");
        team.SelectSingleNode(u"calendar_exeptions/calendar_exeption").SetAttribute(u"finish_date", u"never");
        CArray<SCalendarExeption> arrExeptions;
        CResourceReference::GetNodeCalendarExeptionArray(team, arrExeptions);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), arrExeptions.GetSize());
        CPPUNIT_ASSERT_EQUAL(July2024(1), arrExeptions[0].m_timeStart);
        CPPUNIT_ASSERT_EQUAL(qint64(0), arrExeptions[0].m_timeFinish);
        CPPUNIT_ASSERT(arrExeptions[0].m_strType.isEmpty());
    }

    void testWeekDays()
    {
        const CXmlNode calendar = m_pPool->GetNodeCalendar(2);
        calendar.SelectSingleNode(u"week/dayweek[7]").RemoveAttribute(u"id");
        CArray<SCalendarWeekDay> arrWeekDays;
        CResourceReference::GetNodeWeekDayArray(calendar, arrWeekDays);
        CPPUNIT_ASSERT_EQUAL(qsizetype(7), arrWeekDays.GetSize());
        CPPUNIT_ASSERT_EQUAL(2, arrWeekDays[1].m_nWeekDay);
        CPPUNIT_ASSERT_EQUAL(std::string("06:00-14:00"), Std(arrWeekDays[1].m_strShift));
        CPPUNIT_ASSERT(arrWeekDays[0].m_strShift.isEmpty());
        CPPUNIT_ASSERT_EQUAL(0, arrWeekDays[6].m_nWeekDay);
    }

    // A calendar found by a code holding quotes and brackets is edited like any other; the
    // code cannot widen or break the lookup.
    void testQuotedCalendarCode()
    {
        const QList<int>* pIds = m_pPool->FindCalendarIdsByCode(QString::fromUtf8("Q'\"[1]"));
        CPPUNIT_ASSERT(pIds != nullptr);
        CPPUNIT_ASSERT_EQUAL(1, int(pIds->size()));
        CPPUNIT_ASSERT_EQUAL(3, pIds->at(0));
        CPPUNIT_ASSERT(m_pPool->FindCalendarIdsByCode(QString::fromUtf8("Q' or @id='1")) == nullptr);
        CPPUNIT_ASSERT(m_pPool->FindCalendarIdsByCode(QString::fromUtf8("']|//calendar[@code='STD")) == nullptr);

        const CXmlNode calendar = m_pPool->GetNodeCalendar(pIds->at(0));
        CArray<SCalendarDay> arrNew;
        arrNew.Add(NewDay("01.05.26"));
        SExeptionDayResult result;
        QString strError;
        CPPUNIT_ASSERT(CResourceReference::UpdateNodeExeptionDays(calendar, Day(u"01.01.26"), Day(u"31.12.26"), arrNew,
                                                                  result, strError));
        CPPUNIT_ASSERT(SetCalendarExeptionDay(calendar, Day(u"25.12.26"), QString(), QString()));
        CPPUNIT_ASSERT(!SetCalendarExeptionDay(calendar, Day(u"01.05.26"), QStringLiteral("08:00-12:00"), QString()));
        CPPUNIT_ASSERT_EQUAL(std::string("2026-05-01//;2026-12-25//"), Std(DaysText(calendar)));
        CPPUNIT_ASSERT_EQUAL(std::string("2024-10-03//"), Std(DaysText(m_pPool->GetNodeCalendar(1))));
    }

    void testMcpText()
    {
        const unsigned nMissing = 4294967295u;
        CPPUNIT_ASSERT(!HasResourceString(nMissing));
        CPPUNIT_ASSERT_EQUAL(std::string("<IDS 4294967295>"), Std(CMcpText::Load(nMissing)));
        CPPUNIT_ASSERT_EQUAL(std::string("<IDS 4294967295>"), Std(CMcpText::Format(nMissing, 12, "%s%n")));
        CPPUNIT_ASSERT_EQUAL(std::string("Absence 7 lies outside the time window."), Std(CMcpText::Format(34614, 7)));
        CPPUNIT_ASSERT_EQUAL(Std(LoadResourceString(34615)), Std(CMcpText::Load(34615)));
    }

private:
    std::unique_ptr<CResourceReference> m_pPool;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CCalendarEditTest, "Pool");
