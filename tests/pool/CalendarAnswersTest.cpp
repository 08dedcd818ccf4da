// The pool's calendar lookups remember their recent answers: over random questions (pool
// calendars, employees, teams and other kinds, ids the pool holds and ids it does not,
// explicit and inherited calendar ids, more questions than are remembered at once) every
// answer is the one the caches gave the first time it was asked, and after the caches are
// emptied none is given any more, and once they are rebuilt the answers are the new
// caches' calendars, which work as the old ones did.
#include "tests/PoolCacheFixture.h"

#include "BaseCalss/calendar/Calendar.h"

#include <cppunit/extensions/HelperMacros.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace
{

using CQuestion = std::tuple<int, int, int, int>; // calendar id, explicit, kind, id

std::string Text(const CQuestion& question)
{
    return "calendar " + std::to_string(std::get<0>(question)) + ", explicit " + std::to_string(std::get<1>(question)) +
           ", kind " + std::to_string(std::get<2>(question)) + ", id " + std::to_string(std::get<3>(question));
}

// What a calendar does with a day's work from a few times of a July week; empty for none.
std::vector<qint64> Behaviour(CCalendar* pCalendar)
{
    if (!pCalendar)
        return {};
    std::vector<qint64> finishes;
    for (int nDay = 1; nDay <= 9; nDay += 2)
        finishes.push_back(
            pCalendar->GetFinishTime(nullptr, 8 * 3600, July2024(nDay) + 7 * 3600, 0, typeTimeAlignRight));
    return finishes;
}

} // namespace

class CCalendarAnswersTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CCalendarAnswersTest);
    CPPUNIT_TEST(testAnswersAsTheCachesGiveThem);
    CPPUNIT_TEST_SUITE_END();

public:
    void testAnswersAsTheCachesGiveThem()
    {
        std::unique_ptr<CResourceReference> pPool = LoadPoolCacheFixture();
        std::unique_ptr<CResourceReference> pOther = LoadPoolCacheFixture();
        const int known[] = {1100, 1101, 1102, 1200, 1201, 1300, 1301, 1400, 1401, 1500, 1501, 11000, 11001, 11002};
        std::mt19937 random(4711);
        auto pick = [&](int n) { return int(random() % unsigned(n)); };
        std::map<CQuestion, CCalendar*> answers;            // since the caches were last built
        std::map<CQuestion, std::vector<qint64>> behaviour; // of the first answer ever
        int nCalendars = 0;
        size_t nMostAnswers = 0;
        for (int nRound = 0; nRound < 60000; ++nRound) {
            if (nRound % 15000 == 14999) {
                nMostAnswers = std::max(nMostAnswers, answers.size());
                pPool->ClearCaches();
                // Emptied caches hold no calendar: no answer of theirs is given any more.
                for (const auto& [asked, pAnswer] : answers)
                    CPPUNIT_ASSERT_MESSAGE(Text(asked) + ": nothing after the caches were emptied",
                                           !pPool->GetCalendar(std::get<0>(asked), std::get<1>(asked),
                                                               std::get<2>(asked), std::get<3>(asked)));
                pPool->BuildCaches();
                answers.clear();
            }
            const int nKind = pick(9);
            const int nId = pick(3) == 0 ? 1 + pick(2000) : known[pick(int(std::size(known)))];
            const CQuestion question{pick(5), pick(2), nKind, nKind == 6 ? 0 : nId};
            const std::string strWhere = "round " + std::to_string(nRound) + ", " + Text(question);
            // Another pool's questions in between share the remembered answers' places.
            pOther->GetCalendar(std::get<0>(question), std::get<1>(question), std::get<2>(question), nId + 1);
            CCalendar* pCalendar = pPool->GetCalendar(std::get<0>(question), std::get<1>(question),
                                                      std::get<2>(question), std::get<3>(question));
            const auto [it, bFirst] = answers.emplace(question, pCalendar);
            CPPUNIT_ASSERT_MESSAGE(strWhere + ": the same calendar as before", bFirst || it->second == pCalendar);
            const std::vector<qint64> finishes = Behaviour(pCalendar);
            const auto [itBehaviour, bNew] = behaviour.emplace(question, finishes);
            CPPUNIT_ASSERT_MESSAGE(strWhere + ": works as before the caches were rebuilt",
                                   bNew || itBehaviour->second == finishes);
            if (pCalendar)
                ++nCalendars;
        }
        CPPUNIT_ASSERT_MESSAGE("more questions than answers remembered at once", nMostAnswers > 4096);
        CPPUNIT_ASSERT(nCalendars > 0);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CCalendarAnswersTest, "Pool");
