// Switching a task's dynamic redistribution on and off again: the task returns to the
// static result it had before, dates, duration, volumes and utilisations alike. The pool is
// tests/data/model/tasktime.xml: employees 1101 (Mon-Fri 08-12, 13-17, Wednesday 10 July
// 2024 off), 1201 (Mon-Fri 08-14), 1301 and 1401 (no calendar of their own), all of role
// 11001. 1 July 2024 is a Monday.
#include "tests/PoolCacheFixture.h"

#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"

#include <QDateTime>
#include <QFile>

#include <cppunit/extensions/HelperMacros.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr qint64 nHour = 3600;
constexpr int nRole = 11001;

qint64 At(int nDay, int nHourOfDay)
{
    return July2024(nDay) + nHourOfDay * nHour;
}

std::string Txt(qint64 t)
{
    return QDateTime::fromSecsSinceEpoch(t, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
}

// One employee of the role on the task: its pool id, efficiency and, when the day is not 0,
// an absence of whole days from that day of July on.
struct SPerson {
    int nId;
    double dEfficiency;
    int nAbsentFrom;
    int nAbsentDays;
};

// What a scheduled task shows: its dates and duration, and per employee volume and
// utilisation.
struct SState {
    qint64 tStart = 0;
    qint64 tFinish = 0;
    qint64 nDuration = 0;
    std::vector<qint64> volumes;
    std::vector<double> utilizations;
};

// A capacity-driven project root over the pool with one task: the role at quantity 2 and
// utilisation 0.5 demanding the effort, and the employees with equal shares at the role's
// utilisation, the durations then fitted as an assignment leaves them.
class CSwitchProject
{
public:
    CSwitchProject(int nFixed, qint64 nEffort, int nStartDay, const std::vector<SPerson>& people, qint64 nStep = 60)
        : m_pPool(std::make_unique<CResourceReference>()), m_pRoot(new CPack)
    {
        QFile file(qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/model/tasktime.xml"));
        CPPUNIT_ASSERT_MESSAGE("task time pool", file.open(QIODevice::ReadOnly));
        CPPUNIT_ASSERT_MESSAGE("task time pool parses", m_pPool->m_pXmlDocument.LoadBytes(file.readAll()));
        m_pPool->BuildCaches();
        m_pRoot->m_nId = 1;
        m_pRoot->m_nReferenceMode = 1;
        m_pRoot->m_pReference = m_pPool.get();
        m_pRoot->m_nCalendarId = 1;
        m_pRoot->m_bTrustedScheduling = 0;
        m_pRoot->m_bRedistributionDynamic = 0;
        m_pRoot->m_config->m_nStepTime = nStep;

        m_pTask = new CTask;
        m_pTask->m_nId = 11;
        m_pTask->m_timeStart = At(nStartDay, 8);
        m_pTask->m_timeFinish = At(nStartDay, 8) + nEffort;
        m_pTask->m_pParent = m_pRoot;
        m_pRoot->m_tasks.AddTail(m_pTask);
        m_pRoot->RegisterShape(m_pTask);
        CResource& resource = m_pTask->m_resource;
        resource.SetTypeFixed(nFixed);
        resource.SetLabourIntensity(nEffort);
        resource.SetDuration(nEffort);

        auto* pRole = new CResourceVirtual(nRole);
        pRole->SetQuantity(2);
        pRole->SetUtilization(0.5);
        pRole->SetVolume(nEffort);
        resource.EditResourceVirtuals(typeResourceEmployeeRole).InsertSorted(pRole);
        const qint64 nShare = nEffort / qint64(people.size());
        for (const SPerson& person : people) {
            auto* pVirtual = new CResourceVirtual(person.nId);
            pVirtual->SetUtilization(0.5);
            pVirtual->SetEfficiency(person.dEfficiency);
            pVirtual->SetVolume(nFixed == typeFixedDuration ? std::llround(double(nEffort) * person.dEfficiency * 0.5) : nShare);
            if (person.nAbsentFrom > 0)
                pVirtual->GetCalendarDisables().AddTail(July2024(person.nAbsentFrom),
                                                        July2024(person.nAbsentFrom + person.nAbsentDays), 1);
            resource.EditResourceVirtuals(typeResourceEmployee).InsertSorted(pVirtual);
            m_people.push_back(pVirtual);
        }
        m_pTask->SetDuration(nEffort);
    }
    ~CSwitchProject() { delete m_pRoot; }
    CSwitchProject(const CSwitchProject&) = delete;
    CSwitchProject& operator=(const CSwitchProject&) = delete;

    CTask* Task() const { return m_pTask; }

    // The task scheduled from its start of before, then read.
    SState Schedule() const
    {
        m_pTask->ChangeStartTime(m_pTask->m_timeStart);
        SState state;
        state.tStart = m_pTask->GetStartTime();
        state.tFinish = m_pTask->GetFinishTime();
        state.nDuration = m_pTask->GetDuration();
        for (const CResourceVirtual* pVirtual : m_people) {
            state.volumes.push_back(pVirtual->GetVolume());
            state.utilizations.push_back(pVirtual->GetUtilization());
        }
        return state;
    }

    // The switch as the panel and the tools set it: off refreshes the employees' factors.
    void Switch(bool bOn) const
    {
        m_pTask->m_resource.SetRedistributionDynamic(bOn ? 1 : 0);
        if (!bOn)
            m_pTask->UpdateEmployeeRoleFactors();
    }

private:
    std::unique_ptr<CResourceReference> m_pPool;
    CPack* m_pRoot;
    CTask* m_pTask = nullptr;
    std::vector<CResourceVirtual*> m_people;
};

void AssertSameState(const std::string& strCase, const SState& expected, const SState& actual)
{
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " start", Txt(expected.tStart), Txt(actual.tStart));
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " finish", Txt(expected.tFinish), Txt(actual.tFinish));
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " duration", expected.nDuration, actual.nDuration);
    for (size_t i = 0; i < expected.volumes.size(); ++i) {
        const std::string strWho = strCase + " employee " + std::to_string(i);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strWho + " volume", expected.volumes[i], actual.volumes[i]);
        CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(strWho + " utilisation", expected.utilizations[i], actual.utilizations[i],
                                             1e-9);
    }
}

// Static, dynamic, static again: the second static state is the first; the dynamic one
// keeps the role's work.
void CheckRoundTrip(const std::string& strCase, int nFixed, qint64 nEffort, int nStartDay,
                    const std::vector<SPerson>& people, bool bDynamicDiffers)
{
    CSwitchProject project(nFixed, nEffort, nStartDay, people);
    const SState statisch = project.Schedule();
    CPPUNIT_ASSERT_MESSAGE(strCase + " static", !project.Task()->IsRedistributionDynamic());

    project.Switch(true);
    CPPUNIT_ASSERT_MESSAGE(strCase + " dynamic", project.Task()->IsRedistributionDynamic());
    const SState dynamisch = project.Schedule();
    qint64 nStatic = 0, nDynamic = 0;
    for (size_t i = 0; i < people.size(); ++i) {
        nStatic += statisch.volumes[i];
        nDynamic += dynamisch.volumes[i];
    }
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " work kept", nStatic, nDynamic);
    if (bDynamicDiffers)
        CPPUNIT_ASSERT_MESSAGE(strCase + " dynamic finish " + Txt(dynamisch.tFinish) + " before static " +
                                   Txt(statisch.tFinish),
                               dynamisch.tFinish < statisch.tFinish);

    project.Switch(false);
    AssertSameState(strCase + " switched off", statisch, project.Schedule());
}
} // namespace

class CRedistributionSwitchTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CRedistributionSwitchTest);
    CPPUNIT_TEST(testSwitchOffRestoresStaticResult);
    CPPUNIT_TEST(testSwitchOffRestoresStaticResultOverGeneratedTasks);
    CPPUNIT_TEST(testDynamicMoveKeepsAskedStart);
    CPPUNIT_TEST_SUITE_END();

public:
    // A move of the start under dynamic redistribution on a coarse step: the employees are
    // rebalanced forward to find the finish and backward again for the start, and the two
    // balances need not agree. The start may come later than asked when the work still ends
    // at that finish (both employees of the first case start only at 08:30 on the way back),
    // but never earlier than the valid start, whose own work reaches that finish; the same
    // for a move of the finish, mirrored.
    void testDynamicMoveKeepsAskedStart()
    {
        const qint64 nStep = 1800;
        CSwitchProject project(typeFixedAll, 263700, 3, {{1101, 0.5, 0, 0}, {1201, 0.5, 4, 2}}, nStep);
        project.Switch(true);
        const SState state = project.Schedule();
        CPPUNIT_ASSERT_EQUAL(Txt(At(3, 8) + nStep), Txt(state.tStart));
        CPPUNIT_ASSERT_EQUAL(Txt(At(19, 8) + nStep), Txt(state.tFinish));

        std::mt19937 random(7);
        const int nIds[] = {1101, 1201, 1301, 1401};
        for (int nRound = 0; nRound < 300; ++nRound) {
            const int nFirst = std::uniform_int_distribution<int>(0, 3)(random);
            const int nSecond = (nFirst + std::uniform_int_distribution<int>(1, 3)(random)) % 4;
            std::vector<SPerson> people;
            for (int nIndex : {nFirst, nSecond}) {
                const double dEfficiency = std::uniform_int_distribution<int>(5, 15)(random) / 10.0;
                const bool bAbsent = std::uniform_int_distribution<int>(0, 1)(random) == 1;
                people.push_back({nIds[nIndex], dEfficiency, bAbsent ? std::uniform_int_distribution<int>(1, 12)(random) : 0,
                                  std::uniform_int_distribution<int>(1, 4)(random)});
            }
            const qint64 nRoundStep = std::uniform_int_distribution<int>(0, 1)(random) ? 1800 : 60;
            const qint64 nEffort = std::uniform_int_distribution<int>(4, 80)(random) * nHour + (nRoundStep == 1800 ? 900 : 0);
            const int nStartDay = std::uniform_int_distribution<int>(1, 12)(random);
            CSwitchProject generated(typeFixedAll, nEffort, nStartDay, people, nRoundStep);
            generated.Switch(true);
            CTask* pTask = generated.Task();
            // Both calendars work from 08:00 on working days; the first working instant at
            // or after the asked start is the valid start.
            const qint64 tValid = pTask->m_resource.GetCalendarStartTime(pTask->GetReference(), pTask->GetCalendarId(true),
                                                                         pTask->m_bPrimaryCalendar, pTask->m_timeStart);
            const SState moved = generated.Schedule();
            const std::string strCase = "round " + std::to_string(nRound) + " ids " + std::to_string(people[0].nId) + "/" +
                                        std::to_string(people[1].nId) + " asked " + Txt(tValid) + " got " +
                                        Txt(moved.tStart);
            CPPUNIT_ASSERT_MESSAGE(strCase, moved.tStart >= tValid);
            CPPUNIT_ASSERT_MESSAGE(strCase + " finish " + Txt(moved.tFinish), moved.tFinish > moved.tStart);

            // The mirror image: a move of the finish to a point a day later never ends after
            // the latest working instant at or before it.
            const qint64 tAsked = moved.tFinish + 86400 + 1800;
            const qint64 tValidFinish = pTask->m_resource.GetCalendarFinishTime(
                pTask->GetReference(), pTask->GetCalendarId(true), pTask->m_bPrimaryCalendar, tAsked);
            pTask->ChangeFinishTime(tAsked);
            CPPUNIT_ASSERT_MESSAGE(strCase + " finish asked " + Txt(tValidFinish) + " got " + Txt(pTask->GetFinishTime()),
                                   pTask->GetFinishTime() <= tValidFinish);
            CPPUNIT_ASSERT_MESSAGE(strCase + " start after the finish move", pTask->GetStartTime() < pTask->GetFinishTime());
        }
    }

    // One of two employees absent (or on a shorter day): statically the task waits for her
    // share, dynamically the other takes work over, and switched off the static result is
    // back. An efficiency other than 1 made the shares follow the efficiencies after the
    // switch, and the effort-fixed task grew longer.
    void testSwitchOffRestoresStaticResult()
    {
        struct SCase {
            const char* pszName;
            int nFixed;
            std::vector<SPerson> people;
        };
        const std::vector<SCase> cases = {
            {"effort, absence, efficiency 0.9", typeFixedLabourIntensity, {{1101, 0.9, 3, 3}, {1301, 1.0, 0, 0}}},
            {"effort, shorter day", typeFixedLabourIntensity, {{1101, 1.0, 0, 0}, {1201, 1.0, 0, 0}}},
            {"effort and duration, absence, efficiency 1.2", typeFixedAll, {{1201, 1.2, 2, 2}, {1401, 1.0, 0, 0}}},
            {"duration, absence, efficiency 0.8", typeFixedDuration, {{1101, 0.8, 2, 1}, {1301, 1.0, 0, 0}}},
        };
        for (const SCase& c : cases)
            CheckRoundTrip(c.pszName, c.nFixed, 40 * nHour, 1, c.people, c.nFixed != typeFixedDuration);
    }

    // Any efficiencies, calendars, absences, efforts and starts: switching on and off again
    // gives the static result back.
    void testSwitchOffRestoresStaticResultOverGeneratedTasks()
    {
        std::mt19937 random(20240701);
        const int nIds[] = {1101, 1201, 1301, 1401};
        const int nFixedTypes[] = {typeFixedDuration, typeFixedLabourIntensity, typeFixedAll};
        for (int nRound = 0; nRound < 200; ++nRound) {
            const int nFirst = std::uniform_int_distribution<int>(0, 3)(random);
            const int nSecond = (nFirst + std::uniform_int_distribution<int>(1, 3)(random)) % 4;
            std::vector<SPerson> people;
            for (int nIndex : {nFirst, nSecond}) {
                const double dEfficiency = std::uniform_int_distribution<int>(5, 15)(random) / 10.0;
                const bool bAbsent = std::uniform_int_distribution<int>(0, 1)(random) == 1;
                people.push_back({nIds[nIndex], dEfficiency, bAbsent ? std::uniform_int_distribution<int>(1, 12)(random) : 0,
                                  std::uniform_int_distribution<int>(1, 4)(random)});
            }
            const int nFixed = nFixedTypes[std::uniform_int_distribution<int>(0, 2)(random)];
            const qint64 nEffort = std::uniform_int_distribution<int>(4, 80)(random) * nHour;
            const int nStartDay = std::uniform_int_distribution<int>(1, 12)(random);
            const std::string strCase = "round " + std::to_string(nRound) + " fixed " + std::to_string(nFixed) + " ids " +
                                        std::to_string(people[0].nId) + "/" + std::to_string(people[1].nId);
            CheckRoundTrip(strCase, nFixed, nEffort, nStartDay, people, false);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CRedistributionSwitchTest, "Model");
