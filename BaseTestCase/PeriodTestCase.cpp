// The Period suite: inserting working periods into a period list keeps it ordered and free
// of overlaps, whether a new period repeats, splits or fills up the ones there.
#include "BaseCalss/calendar/Periods.h"
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseTestCase/ModelSuiteChecks.h"
#include "BaseTestCase/SuiteAssertion.h"
#include "foundation/DateTimeText.h"

#include <cppunit/extensions/HelperMacros.h>

#include <string>

// Failures name the suite's own file, whichever build ran it.
#undef CPPUNIT_SOURCELINE
#define CPPUNIT_SOURCELINE() CPPUNIT_NS::SourceLine("BaseTestCase\\PeriodTestCase", __LINE__)

namespace
{
constexpr const char* pszLocation = "BaseTestCase\\PeriodTestCase";

std::string Show(qint64 t)
{
    return FormatDateTime(t).toStdString();
}
} // namespace

void CheckPeriodWalk(const CPeriods& periods)
{
    for (const CPeriod* pCursorPeriod = periods.GetHead(); pCursorPeriod; pCursorPeriod = pCursorPeriod->GetNext()) {
        const QString strPeriod =
            QString::fromStdString(Show(pCursorPeriod->GetStartTime()) + " - " + Show(pCursorPeriod->GetFinishTime()));
        SuiteAssert(pCursorPeriod->GetStartTime() < pCursorPeriod->GetFinishTime(), pszLocation, __LINE__,
                    QStringLiteral("pCursorPeriod->GetStartTime() < pCursorPeriod->GetFinishTime()"), strPeriod);
        SuiteAssert(pCursorPeriod->GetNext() == nullptr ||
                        pCursorPeriod->GetFinishTime() <= pCursorPeriod->GetNext()->GetStartTime(),
                    pszLocation, __LINE__,
                    QStringLiteral("pCursorPeriod->GetNext() == NULL || pCursorPeriod->GetFinishTime() <= "
                                   "pCursorPeriod->GetNext()->GetStartTime()"),
                    strPeriod);
    }
}

class CPeriodTestCase : public CppUnit::TestCase
{
    CPPUNIT_TEST_SUITE(CPeriodTestCase);
    CPPUNIT_TEST(testAddPeriod);
    CPPUNIT_TEST_SUITE_END();

public:
    ~CPeriodTestCase() override { m_periods.RemoveAll(); }

    void testAddPeriod()
    {
        static const char16_t* const arrPeriods[8][2] = {
            {u"01.01.12 08:00", u"01.01.12 12:00"}, {u"01.01.12 13:00", u"01.01.12 17:00"},
            {u"01.01.12 08:00", u"01.01.12 12:00"}, {u"01.01.12 13:00", u"01.01.12 17:00"},
            {u"02.01.12 08:00", u"02.01.12 12:00"}, {u"02.01.12 13:00", u"02.01.12 17:00"},
            {u"02.01.12 09:00", u"02.01.12 11:00"}, {u"02.01.12 12:00", u"02.01.12 18:00"},
        };
        for (const auto& period : arrPeriods)
            m_periods.AddPeriod(MakeDateTime(period[0]), MakeDateTime(period[1]), 1);

        CheckPeriodWalk(m_periods);

        // The list the insertion rules give: repeats add nothing, an inner period splits the
        // one it lies in, a period over a gap fills it and appends the rest.
        static const char16_t* const arrExpected[8][2] = {
            {u"01.01.12 08:00", u"01.01.12 12:00"}, {u"01.01.12 13:00", u"01.01.12 17:00"},
            {u"02.01.12 08:00", u"02.01.12 09:00"}, {u"02.01.12 09:00", u"02.01.12 11:00"},
            {u"02.01.12 11:00", u"02.01.12 12:00"}, {u"02.01.12 12:00", u"02.01.12 13:00"},
            {u"02.01.12 13:00", u"02.01.12 17:00"}, {u"02.01.12 17:00", u"02.01.12 18:00"},
        };
        CPPUNIT_ASSERT_EQUAL(8, m_periods.GetCount());
        const CPeriod* pPeriod = m_periods.GetHead();
        for (const auto& expected : arrExpected) {
            CPPUNIT_ASSERT_EQUAL(Show(MakeDateTime(expected[0])) + " - " + Show(MakeDateTime(expected[1])),
                                 Show(pPeriod->GetStartTime()) + " - " + Show(pPeriod->GetFinishTime()));
            pPeriod = pPeriod->GetNext();
        }

        CResourceQuantitys quantitys;
        m_periods.AddToQuantitys(quantitys, 1.0);
    }

private:
    CPeriods m_periods;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPeriodTestCase, "Period");
