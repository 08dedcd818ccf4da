// The walks of the dynamic variant matrix: the bounded walk's choice of days against a plain
// check over generated calendars and absences, and a walk whose entries are a day off the
// task's calendar failing with the walk's own expression text and place.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseTestCase/TaskResourceShortTimeTestCase.h"
#include "foundation/DateTimeText.h"
#include "foundation/XmlHelpers.h"
#include "tests/main/MainFixture.h"

#include <cppunit/Exception.h>

#include <QApplication>
#include <QDate>

#include <random>

namespace
{
constexpr qint64 nSecondsPerDay = 86400;

QDate DateOf(qint64 t)
{
    return QDate(1970, 1, 1).addDays(t / nSecondsPerDay);
}

// The short-time suite's fixture, run by hand.
class CShortTime : public CTaskResourceShortTimeTestCase
{
public:
    void runTest() override {}
};
} // namespace

class CTaskResourceDynamicWalkTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CTaskResourceDynamicWalkTest);
    CPPUNIT_TEST(testWalkDaysOfGeneratedSpans);
    CPPUNIT_TEST(testWalkDaysOfTheLongTimeYear);
    CPPUNIT_TEST(testWalkOffTheTaskCalendarFails);
    CPPUNIT_TEST_SUITE_END();

public:
    // Every working day is entered exactly when one of the rules asks for it, checked day by
    // day with dates rather than the walk's own neighbour tests.
    void testWalkDaysOfGeneratedSpans()
    {
        std::mt19937 random(9090);
        for (int nRound = 0; nRound < 300; ++nRound) {
            const qint64 tFrom = (20000 + qint64(random() % 3000)) * nSecondsPerDay;
            const int nDays = 1 + int(random() % 400);
            const int nWorkingPercent = 30 + int(random() % 71);
            std::vector<qint64> working;
            for (int d = 0; d < nDays; ++d) {
                if (int(random() % 100) < nWorkingPercent)
                    working.push_back(tFrom + d * nSecondsPerDay);
            }
            std::vector<std::pair<qint64, qint64>> absences;
            const int nAbsences = int(random() % 5);
            for (int a = 0; a < nAbsences; ++a) {
                const qint64 tFirst = tFrom + (qint64(random() % (nDays + 40)) - 20) * nSecondsPerDay;
                absences.emplace_back(tFirst, tFirst + qint64(random() % 40) * nSecondsPerDay);
            }
            const int nEnd = 1 + int(random() % 12);
            const int nStride = 1 + int(random() % 9);
            const std::set<qint64> chosen =
                CTaskResourceDynamicTestCase::ChooseWalkDays(working, absences, nEnd, nStride);

            const int nCount = int(working.size());
            std::set<qint64> expected;
            for (int i = 0; i < nCount; ++i) {
                const QDate date = DateOf(working[i]);
                bool bFirstOfMonth = true;
                bool bLastOfMonth = true;
                for (qint64 w : working) {
                    const QDate other = DateOf(w);
                    if (other.year() == date.year() && other.month() == date.month()) {
                        bFirstOfMonth = bFirstOfMonth && other >= date;
                        bLastOfMonth = bLastOfMonth && other <= date;
                    }
                }
                bool bAbsenceEdge = false;
                for (const auto& [tFirst, tLast] : absences) {
                    for (const qint64 tEdge : {tFirst, tLast + nSecondsPerDay}) {
                        // The nearest working day before the edge and the nearest from it.
                        qint64 tBefore = -1;
                        qint64 tFromEdge = -1;
                        for (qint64 w : working) {
                            if (w < tEdge)
                                tBefore = w;
                            else if (tFromEdge < 0)
                                tFromEdge = w;
                        }
                        bAbsenceEdge = bAbsenceEdge || working[i] == tBefore || working[i] == tFromEdge;
                    }
                }
                if (i < nEnd || nCount - i <= nEnd || bFirstOfMonth || bLastOfMonth || i % nStride == 0 || bAbsenceEdge)
                    expected.insert(working[i]);
            }
            CPPUNIT_ASSERT_MESSAGE("round " + std::to_string(nRound), expected == chosen);
            // A stride of one enters every working day.
            CPPUNIT_ASSERT(CTaskResourceDynamicTestCase::ChooseWalkDays(working, absences, nEnd, 1).size() ==
                           working.size());
        }
    }

    // The long-time suite's year: 262 working days of 2036, Monday to Friday; the bounded walk
    // keeps both ends, every month's first and last working day and the days around the
    // absences of virtual employees 4 and 7, and leaves out no more than four days in a row.
    void testWalkDaysOfTheLongTimeYear()
    {
        std::vector<qint64> working;
        for (qint64 t = MakeDate(u"01.01.36"); t < MakeDate(u"01.01.37"); t += nSecondsPerDay) {
            if (DateOf(t).dayOfWeek() <= 5)
                working.push_back(t);
        }
        CPPUNIT_ASSERT_EQUAL(size_t(262), working.size());
        const std::vector<std::pair<qint64, qint64>> absences = {
            {MakeDate(u"01.02.36"), MakeDate(u"01.03.36")}, {MakeDate(u"01.04.36"), MakeDate(u"01.06.36")},
            {MakeDate(u"01.03.36"), MakeDate(u"01.04.36")}, {MakeDate(u"01.05.36"), MakeDate(u"01.06.36")},
            {MakeDate(u"01.07.36"), MakeDate(u"01.09.36")},
        };
        const std::set<qint64> chosen = CTaskResourceDynamicTestCase::ChooseWalkDays(working, absences, 10, 5);
        for (const char16_t* pszDay : {u"01.01.36", u"14.01.36", u"31.12.36", u"18.12.36", u"31.01.36", u"03.03.36",
                                       u"29.02.36", u"31.03.36", u"01.04.36", u"02.06.36", u"01.09.36", u"30.06.36"})
            CPPUNIT_ASSERT_MESSAGE(QString::fromUtf16(pszDay).toStdString(), chosen.count(MakeDate(pszDay)) == 1);
        int nRun = 0;
        for (qint64 t : working) {
            nRun = chosen.count(t) ? 0 : nRun + 1;
            CPPUNIT_ASSERT(nRun <= 4);
        }
        CPPUNIT_ASSERT(chosen.size() < working.size() / 2);
    }

    // The project calendar, which the walk follows, makes Saturdays working days while the
    // task keeps a Monday-to-Friday calendar of its own: the finish entered on Saturday 6
    // January cannot stay, and the walk fails there with its own expression.
    void testWalkOffTheTaskCalendarFails()
    {
        CMainFixture fx;
        CKalmoroDoc* pDoc = fx.OpenNew();
        fx.Frame()->resize(1400, 900);
        fx.Frame()->show();
        QApplication::setActiveWindow(fx.Frame());
        CSimulationTestCase::PumpMessages();

        CShortTime fixture;
        fixture.setUp();
        CPack* pRoot = pDoc->m_pBase->m_pMainPack;
        CResourceReference* pPool = pRoot->GetReference();
        const int nWeekdaysOnly = GetAttributIntXML(pPool->GetNode(QStringLiteral("calendars/calendar")), u"id", 0);
        CPPUNIT_ASSERT(nWeekdaysOnly != pRoot->m_nCalendarId);
        CSimulationTestCase::PanelTask().m_nCalendarId = nWeekdaysOnly;
        pRoot->m_tasks.GetTail()->m_nCalendarId = nWeekdaysOnly;
        const CXmlNode saturday =
            pPool->GetNodeCalendar(pRoot->m_nCalendarId).SelectSingleNode(QStringLiteral("week/dayweek[ @id = '7' ]"));
        SetAttributStringXML(saturday, u"shift", QStringLiteral("08:00-12:00;13:00-17:00"));
        pPool->ClearCaches();
        pPool->BuildCaches();

        bool bFailed = false;
        try {
            fixture.changeFinishTime();
        } catch (const CppUnit::Exception& e) {
            bFailed = true;
            CPPUNIT_ASSERT_EQUAL(std::string("assertion failed"), e.message().shortDescription());
            const std::string strDetails = e.message().details();
            CPPUNIT_ASSERT_MESSAGE(strDetails,
                                   strDetails.find("Expression: nTime == "
                                                   "g_pSuperDialog->m_task.GetFinishTime()") != std::string::npos);
            CPPUNIT_ASSERT_MESSAGE(strDetails, strDetails.find("06.01.35 17:00") != std::string::npos);
            CPPUNIT_ASSERT_EQUAL(std::string("BaseTestCase\\VirtualProjectTestCase"), e.sourceLine().fileName());
            CPPUNIT_ASSERT_EQUAL(213, e.sourceLine().lineNumber());
        }
        CPPUNIT_ASSERT(bFailed);
        CPPUNIT_ASSERT_EQUAL(3, fixture.m_nWalkSteps);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CTaskResourceDynamicWalkTest, "SelfTest");
