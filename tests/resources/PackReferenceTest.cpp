// The project's pool (own copy or the application's), the comparison with the application's
// pool, employees outside their working dates and resource demand over the fixture pool
// (calendar "Standard": Mon-Fri 08-12 and 13-17; 1 July 2024 is a Monday).
#include "BaseCalss/pool/ListDiffId.h"
#include "BaseCalss/model/LoadedPortfolios.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "BaseCalss/model/Task.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNode.h"
#include "tests/AssignmentFixture.h"
#include "tests/ModelFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QFile>

#include <random>
#include <string>
#include <vector>

namespace
{
constexpr qint64 nHour = 3600;
constexpr int nEmployeeX = 1101;    // person "X, Y" with 1102; efficiency 0.8
constexpr int nEmployeeY = 1102;    // efficiency 1.2
constexpr int nEmployeeAnna = 1201; // works 2024-07-03 to 2024-07-10, team 11002
constexpr int nEmployeeBen = 1401;  // role 11002, team 11003, no working dates
constexpr int nEmployeeCleo = 1501; // role 11002, team 11003
constexpr int nRoleEngineer = 11002;
constexpr int nTeamCrew = 11003;
constexpr int nCrane = 1101;      // machine of machine role 11001
constexpr int nCraneRole = 11001;

qint64 At(int nDay, int nHourOfDay)
{
    return July2024(nDay) + nHourOfDay * nHour;
}

void Assign(CTask* pTask, int nKind, int nId, double dUtilization, qint64 nVolume)
{
    AddTestAssignment(pTask, nKind, nId, nVolume, dUtilization);
}

// Ben at 1.0 on Monday and Tuesday, 2.0 more on Tuesday and 2.0 on Wednesday: his demand
// steps 1, 3, 2 over the working hours of the three days.
struct SBenWeek {
    CTask* pMonTue;
    CTask* pTue;
    CTask* pWed;
};

SBenWeek AddBenWeek(CModelFixture& fx, CPack* pParent)
{
    SBenWeek week{};
    week.pMonTue = fx.AddTask(pParent, 11, At(1, 8), 16 * nHour);
    Assign(week.pMonTue, typeResourceEmployee, nEmployeeBen, 1.0, 16 * nHour);
    week.pTue = fx.AddTask(pParent, 12, At(2, 8), 8 * nHour);
    Assign(week.pTue, typeResourceEmployee, nEmployeeBen, 2.0, 16 * nHour);
    week.pWed = fx.AddTask(pParent, 13, At(3, 8), 8 * nHour);
    Assign(week.pWed, typeResourceEmployee, nEmployeeBen, 2.0, 16 * nHour);
    return week;
}

bool Contains(const CTasks& list, const CTask* pTask)
{
    for (const CTask* p : list) {
        if (p == pTask)
            return true;
    }
    return false;
}

std::string Ids(const CTasks& list)
{
    std::string str;
    for (const CTask* p : list)
        str += std::to_string(p->m_nId) + ' ';
    return str;
}
} // namespace

class CPackReferenceTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPackReferenceTest);
    CPPUNIT_TEST(testSetReference);
    CPPUNIT_TEST(testCompareResourceIdentical);
    CPPUNIT_TEST(testCompareResourceDifferentCalendar);
    CPPUNIT_TEST(testMissingRecordForbidsAdjusting);
    CPPUNIT_TEST(testEmployeesOutsideWorkDates);
    CPPUNIT_TEST(testEmployeesOutsideWorkDatesGenerated);
    CPPUNIT_TEST(testEmployeesOutsideWorkDatesFollowPoolAnswers);
    CPPUNIT_TEST(testAdjustStepTime);
    CPPUNIT_TEST(testResourceLoad);
    CPPUNIT_TEST(testResourceLoadOfGroup);
    CPPUNIT_TEST(testResourceLoadDuration);
    CPPUNIT_TEST(testResourceFreeRatio);
    CPPUNIT_TEST(testOtherLoadedProjects);
    CPPUNIT_TEST(testCollectResourceTasks);
    CPPUNIT_TEST(testCollectWithOtherProjects);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        m_strSavedPool = g_reference.m_pXmlDocument.GetXml();
        QFile file(PoolCacheDataPath());
        CPPUNIT_ASSERT(file.open(QIODevice::ReadOnly));
        CPPUNIT_ASSERT(g_reference.m_pXmlDocument.LoadBytes(file.readAll()));
        g_reference.BuildCaches();
    }

    void tearDown() override
    {
        g_loadedPortfolioPacks.RemoveAll();
        g_reference.m_pXmlDocument.LoadXml(m_strSavedPool);
        g_reference.BuildCaches();
    }

    void testSetReference()
    {
        CModelFixture fx;
        CPack* pRoot = fx.Root();
        pRoot->SetReference(0, fx.Pool());
        CPPUNIT_ASSERT_EQUAL(0, pRoot->m_nReferenceMode);
        CPPUNIT_ASSERT(pRoot->m_pReference && pRoot->m_pReference != fx.Pool());
        CPPUNIT_ASSERT_EQUAL(fx.Pool()->GetCalendarCount(), pRoot->m_pReference->GetCalendarCount());
        CPPUNIT_ASSERT_EQUAL(fx.Pool()->GetResourceCount(typeResourceEmployee),
                             pRoot->m_pReference->GetResourceCount(typeResourceEmployee));
        CPPUNIT_ASSERT(!pRoot->m_pReference->GetNodeResource(typeResourceEmployee, nEmployeeBen).IsNull());

        // Copying the pool the pack already owns keeps its content.
        pRoot->SetReference(0, pRoot->m_pReference);
        CPPUNIT_ASSERT(pRoot->m_pReference != fx.Pool());
        CPPUNIT_ASSERT_EQUAL(fx.Pool()->GetCalendarCount(), pRoot->m_pReference->GetCalendarCount());

        pRoot->SetReference(1, fx.Pool());
        CPPUNIT_ASSERT_EQUAL(1, pRoot->m_nReferenceMode);
        CPPUNIT_ASSERT(pRoot->m_pReference == fx.Pool());

        pRoot->SetReference(2, nullptr);
        CPPUNIT_ASSERT_EQUAL(2, pRoot->m_nReferenceMode);
        CPPUNIT_ASSERT(!pRoot->m_pReference);
        pRoot->SetReference(1, fx.Pool());
    }

    void testCompareResourceIdentical()
    {
        CModelFixture fx;
        CPack* pRoot = PrivateCopyProject(fx);
        CPPUNIT_ASSERT(pRoot->CanAdjustReference());
        CPPUNIT_ASSERT(pRoot->CompareResource());
        CPPUNIT_ASSERT_EQUAL(1, pRoot->m_nReferenceMode);
        CPPUNIT_ASSERT(pRoot->m_pReference == &g_reference);
        pRoot->SetReference(1, fx.Pool());
    }

    void testCompareResourceDifferentCalendar()
    {
        CModelFixture fx;
        CPack* pRoot = PrivateCopyProject(fx);
        CResourceReference* pCopy = pRoot->m_pReference;
        pCopy->GetNode(QStringLiteral("calendars/calendar[@id=2]/week/dayweek[@id=3]"))
            .SetAttribute(u"shift", u"07:00-15:00");
        pCopy->BuildCaches();

        CListDiffId arrLists[10];
        pRoot->GetDiffResource(g_reference, arrLists);
        CPPUNIT_ASSERT_EQUAL(1, arrLists[9].m_nState);
        CPPUNIT_ASSERT(arrLists[9].contains(2));
        for (int nKind = 0; nKind < 9; ++nKind)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(nKind), 0, arrLists[nKind].m_nState);

        CPPUNIT_ASSERT(pRoot->CanAdjustReference());
        CPPUNIT_ASSERT(!pRoot->CompareResource());
        CPPUNIT_ASSERT_EQUAL(0, pRoot->m_nReferenceMode);
        CPPUNIT_ASSERT(pRoot->m_pReference == pCopy);
    }

    // A record of the project's pool that the application's pool lacks.
    void testMissingRecordForbidsAdjusting()
    {
        CModelFixture fx;
        CPack* pRoot = PrivateCopyProject(fx);
        const CXmlNode group = g_reference.GetNode(QStringLiteral("employees/employee_group[@id=1500]"));
        CPPUNIT_ASSERT(!group.IsNull());
        group.GetParentNode().RemoveChild(group);
        g_reference.BuildCaches();

        CListDiffId arrLists[10];
        pRoot->GetDiffResource(g_reference, arrLists);
        CPPUNIT_ASSERT_EQUAL(2, arrLists[typeResourceEmployee].m_nState);
        CPPUNIT_ASSERT(arrLists[typeResourceEmployee].contains(nEmployeeCleo));
        CPPUNIT_ASSERT(!pRoot->CanAdjustReference());
        CPPUNIT_ASSERT(!pRoot->CompareResource());
        CPPUNIT_ASSERT_EQUAL(0, pRoot->m_nReferenceMode);
    }

    void testEmployeesOutsideWorkDates()
    {
        CModelFixture fx;
        CPack* pRoot = fx.Root();
        CPack* pSub = fx.AddPack(pRoot, 10);
        static const struct {
            const char* name;
            int nDayStart;
            int nDayFinish;
            bool bOutside;
        } cases[] = {
            {"within the dates", 3, 10, false},
            {"finishes a day after the last work day", 4, 11, true},
            {"starts a day before the first work day", 2, 5, true},
        };
        qint64 nId = 20;
        for (const auto& c : cases) {
            CModelFixture one;
            CTask* pTask = one.AddTask(one.Root(), 11, July2024(c.nDayStart), 8 * nHour);
            pTask->m_timeFinish = July2024(c.nDayFinish);
            Assign(pTask, typeResourceEmployee, nEmployeeAnna, 1.0, 8 * nHour);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bOutside, one.Root()->GetEmployeesOutsideWorkDates(nullptr));

            CTask* pCopy = fx.AddTask(c.bOutside ? pSub : pRoot, ++nId, July2024(c.nDayStart), 8 * nHour);
            pCopy->m_timeFinish = July2024(c.nDayFinish);
            Assign(pCopy, typeResourceEmployee, nEmployeeAnna, 1.0, 8 * nHour);
            Assign(pCopy, typeResourceEmployee, nEmployeeBen, 1.0, 8 * nHour);
        }

        QList<CPack::SResourceUseRecord> list;
        CPPUNIT_ASSERT(pRoot->GetEmployeesOutsideWorkDates(&list));
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), list.size());
        for (const CPack::SResourceUseRecord& record : list) {
            CPPUNIT_ASSERT(record.pTask->m_pParent == pSub);
            CPPUNIT_ASSERT_EQUAL(int(typeResourceEmployee), record.nKind);
            CPPUNIT_ASSERT_EQUAL(nEmployeeAnna, record.nId);
        }
        CPPUNIT_ASSERT(list[0].pTask != list[1].pTask);
    }

    // Generated trees of nested packs, tasks on either side of the work dates with one or two
    // employees: the records are those of a plain look at every task of the task list, in its
    // order; without a list, whether there is one.
    void testEmployeesOutsideWorkDatesGenerated()
    {
        std::mt19937 random(40);
        for (int nCase = 0; nCase < 60; ++nCase) {
            CModelFixture fx;
            std::vector<CPack*> packs{fx.Root()};
            qint64 nId = 10;
            const int nPacks = int(random() % 6);
            for (int n = 0; n < nPacks; ++n)
                packs.push_back(fx.AddPack(packs[random() % packs.size()], ++nId));
            const int nTasks = 1 + int(random() % 12);
            for (int n = 0; n < nTasks; ++n) {
                const int nDayStart = 1 + int(random() % 5);
                CTask* pTask = fx.AddTask(packs[random() % packs.size()], ++nId, July2024(nDayStart), 8 * nHour);
                pTask->m_timeFinish = July2024(nDayStart + 1 + int(random() % 10));
                if (random() % 4 != 0)
                    Assign(pTask, typeResourceEmployee, nEmployeeAnna, 1.0, 8 * nHour);
                if (random() % 2 == 0)
                    Assign(pTask, typeResourceEmployee, nEmployeeBen, 1.0, 8 * nHour);
            }
            CPack* pRoot = fx.Root();
            CResourceReference* pReference = pRoot->GetReference();
            std::vector<std::pair<CTask*, int>> expected;
            CTasks tasks;
            pRoot->GetAllTasks(tasks);
            for (CTask* pTask : tasks)
                for (const CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(typeResourceEmployee)) {
                    const int nEmployee = pVirtual->GetId();
                    if (pTask->m_timeStart < pReference->GetWorkStartDate(typeResourceEmployee, nEmployee) ||
                        pReference->GetWorkFinishDate(typeResourceEmployee, nEmployee) < pTask->m_timeFinish)
                        expected.emplace_back(pTask, nEmployee);
                }
            const std::string strCase = "case " + std::to_string(nCase);
            QList<CPack::SResourceUseRecord> list;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, !expected.empty(), pRoot->GetEmployeesOutsideWorkDates(&list));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, !expected.empty(), pRoot->GetEmployeesOutsideWorkDates(nullptr));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, qsizetype(expected.size()), list.size());
            for (size_t i = 0; i < expected.size(); ++i) {
                CPPUNIT_ASSERT_MESSAGE(strCase, list[qsizetype(i)].pTask == expected[i].first);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, int(typeResourceEmployee), list[qsizetype(i)].nKind);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, expected[i].second, list[qsizetype(i)].nId);
            }
        }
    }

    // Generated work dates on the fixture's persons (some open), tasks of employees in the pool
    // and not in it, then pool edits without dropping the caches: a person's dates changed
    // (the kept answers stay), a person added whose employee tasks use already (found now),
    // a person removed (its kept answers stay), and sometimes the caches dropped. After each
    // step the records are those of a plain look at every assignment through the pool's own
    // answers, in task order.
    void testEmployeesOutsideWorkDatesFollowPoolAnswers()
    {
        static const int arrPersons[] = {1100, 1200, 1300, 1400, 1500};
        static const int arrEmployees[] = {1101, 1102, 1201, 1301, 1401, 1501, 1601, 1999};
        std::mt19937 random(77);
        const auto dateText = [](int nDay) { return QStringLiteral("2024-07-%1").arg(nDay, 2, 10, QChar(u'0')); };
        const auto setDates = [&](const CXmlNode& person) {
            const int nStart = int(random() % 8);
            const int nFinish = int(random() % 8);
            SetAttributStringXML(person, u"work_start_date", nStart == 0 ? QString() : dateText(nStart));
            SetAttributStringXML(person, u"work_finish_date", nFinish == 0 ? QString() : dateText(6 + nFinish));
        };
        for (int nCase = 0; nCase < 50; ++nCase) {
            CModelFixture fx;
            CResourceReference* pPool = fx.Pool();
            const CXmlNode employees = pPool->GetNode(QStringLiteral("employees"));
            for (const int nPerson : arrPersons)
                setDates(pPool->GetNode(QStringLiteral("employees/employee_group[@id=%1]").arg(nPerson)));
            pPool->BuildCaches();

            std::vector<CPack*> packs{fx.Root()};
            qint64 nId = 10;
            for (int n = int(random() % 4); n > 0; --n)
                packs.push_back(fx.AddPack(packs[random() % packs.size()], ++nId));
            for (int n = 1 + int(random() % 14); n > 0; --n) {
                const int nDayStart = 1 + int(random() % 9);
                CTask* pTask = fx.AddTask(packs[random() % packs.size()], ++nId, July2024(nDayStart), 8 * nHour);
                pTask->m_timeFinish = July2024(nDayStart + 1 + int(random() % 6));
                for (int nAssigned = int(random() % 3); nAssigned > 0; --nAssigned)
                    Assign(pTask, typeResourceEmployee, arrEmployees[random() % std::size(arrEmployees)], 1.0,
                           8 * nHour);
            }

            for (int nStep = 0; nStep < 4; ++nStep) {
                const std::string strCase = "case " + std::to_string(nCase) + " step " + std::to_string(nStep);
                QList<CPack::SResourceUseRecord> list;
                const bool bAny = fx.Root()->GetEmployeesOutsideWorkDates(&list);
                const bool bAnyWithoutList = fx.Root()->GetEmployeesOutsideWorkDates(nullptr);
                std::vector<std::pair<CTask*, int>> expected;
                CTasks tasks;
                fx.Root()->GetAllTasks(tasks);
                for (CTask* pTask : tasks)
                    for (const CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(typeResourceEmployee)) {
                        const int nEmployee = pVirtual->GetId();
                        if (pTask->m_timeStart < pPool->GetWorkStartDate(typeResourceEmployee, nEmployee) ||
                            pPool->GetWorkFinishDate(typeResourceEmployee, nEmployee) < pTask->m_timeFinish)
                            expected.emplace_back(pTask, nEmployee);
                    }
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, !expected.empty(), bAny);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, !expected.empty(), bAnyWithoutList);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, qsizetype(expected.size()), list.size());
                for (size_t i = 0; i < expected.size(); ++i) {
                    CPPUNIT_ASSERT_MESSAGE(strCase, list[qsizetype(i)].pTask == expected[i].first);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, expected[i].second, list[qsizetype(i)].nId);
                }

                switch (random() % 4) {
                case 0: {
                    const CXmlNode person = pPool->GetNode(QStringLiteral("employees/employee_group[@id=%1]")
                                                               .arg(arrPersons[random() % std::size(arrPersons)]));
                    if (!person.IsNull())
                        setDates(person);
                    break;
                }
                case 1:
                    if (pPool->GetNode(QStringLiteral("employees/employee_group[@id=1600]")).IsNull()) {
                        const CXmlNode person = employees.AppendChild(pPool->NewElement(QStringLiteral("employee_group")));
                        SetAttributIntXML(person, u"id", 1600);
                        SetAttributStringXML(person, u"work_start_date", dateText(6));
                        SetAttributStringXML(person, u"work_finish_date", dateText(7));
                        const CXmlNode item = person.AppendChild(pPool->NewElement(QStringLiteral("employee")));
                        SetAttributIntXML(item, u"id", 1601);
                    }
                    break;
                case 2: {
                    const CXmlNode person = pPool->GetNode(QStringLiteral("employees/employee_group[@id=%1]")
                                                               .arg(arrPersons[random() % std::size(arrPersons)]));
                    if (!person.IsNull())
                        employees.RemoveChild(person);
                    break;
                }
                default:
                    pPool->ClearCaches();
                    break;
                }
            }
        }
    }

    // The fixture pool's finest step is a quarter of an hour (calendar "Quarter" starts 07:45).
    void testAdjustStepTime()
    {
        static const struct {
            const char* name;
            qint64 nStep;
            bool bChanged;
            qint64 nAfter;
        } cases[] = {
            {"hour to quarter", 3600, true, 900},
            {"quarter stays", 900, false, 900},
            {"finer stays", 300, false, 300},
        };
        for (const auto& c : cases) {
            CModelFixture fx;
            fx.Root()->m_config->m_nStepTime = c.nStep;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bChanged, fx.Root()->AdjustStepTimeToReference());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nAfter, fx.Root()->m_config->m_nStepTime);
        }
    }

    void testResourceLoad()
    {
        CModelFixture fx;
        CPack* pSub = fx.AddPack(fx.Root(), 10);
        const SBenWeek week = AddBenWeek(fx, pSub);
        static const struct {
            const char* name;
            int nExclude; // 0 none, 2 Tuesday's task
            qint64 tFrom;
            qint64 tTo;
            double dLoad;
        } cases[] = {
            {"before any demand", 0, At(1, 0) - 7 * 86400, At(1, 0), 0.0},
            {"three days", 0, At(1, 0), At(4, 0), 3.0},
            {"Monday", 0, At(1, 0), At(2, 0), 1.0},
            {"from inside Tuesday", 0, At(2, 10), At(2, 11), 3.0},
            {"Wednesday", 0, At(3, 0), At(4, 0), 2.0},
            {"three days without Tuesday's task", 2, At(1, 0), At(4, 0), 2.0},
            {"Tuesday without its task", 2, At(2, 0), At(3, 0), 1.0},
            {"lunch break", 0, At(2, 12), At(2, 13), 0.0},
        };
        for (const auto& c : cases) {
            const CTask* pExclude = c.nExclude == 2 ? week.pTue : nullptr;
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(
                c.name, c.dLoad, fx.Root()->GetResourceLoad(pExclude, typeResourceEmployee, nEmployeeBen, c.tFrom, c.tTo),
                1e-9);
        }
        // Another employee is not loaded by Ben's tasks.
        CPPUNIT_ASSERT_EQUAL(0.0, fx.Root()->GetResourceLoad(nullptr, typeResourceEmployee, nEmployeeCleo, At(1, 0), At(4, 0)));

        // The curve receives the demand and the answer is its peak.
        CResourceQuantitys curve;
        CPPUNIT_ASSERT_DOUBLES_EQUAL(
            3.0, fx.Root()->BuildResourceDemand(curve, nullptr, typeResourceEmployee, nEmployeeBen, At(1, 0), At(4, 0)), 1e-9);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(24.0 * nHour * 2, curve.GetVolume(At(1, 0), At(4, 0)), 1e-6);
    }

    // Employees of one person share their load; another person is not loaded.
    void testResourceLoadOfGroup()
    {
        CModelFixture fx;
        // Wednesday 17 July: no absence or shift cycle of person "X, Y" or its team.
        CTask* pTask = fx.AddTask(fx.Root(), 11, At(17, 8), 8 * nHour);
        Assign(pTask, typeResourceEmployee, nEmployeeX, 1.0, 8 * nHour);
        Assign(pTask, typeResourceEmployee, nEmployeeY, 0.5, 4 * nHour);
        static const struct {
            const char* name;
            int nKind;
            int nId;
            double dLoad;
        } cases[] = {
            {"employee X with Y", typeResourceEmployee, nEmployeeX, 1.5},
            {"employee Y with X", typeResourceEmployee, nEmployeeY, 1.5},
            {"Ben", typeResourceEmployee, nEmployeeBen, 0.0},
        };
        for (const auto& c : cases) {
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(
                c.name, c.dLoad, fx.Root()->GetResourceLoad(nullptr, c.nKind, c.nId, At(17, 0), At(18, 0)), 1e-9);
        }
    }

    void testResourceLoadDuration()
    {
        CModelFixture fx;
        AddBenWeek(fx, fx.Root());
        static const struct {
            const char* name;
            qint64 tFrom;
            qint64 tTo;
            double dQuantity;
            qint64 nSeconds;
        } cases[] = {
            {"at 3 over the week", At(1, 0), At(4, 0), 3.0, 8 * nHour},
            {"at 1 over the week", At(1, 0), At(4, 0), 1.0, 8 * nHour},
            {"at 2 over the week", At(1, 0), At(4, 0), 2.0, 8 * nHour},
            {"idle over the three days", At(1, 0), At(4, 0), 0.0, 72 * nHour - 24 * nHour},
            {"at 3 from inside Tuesday", At(2, 10), At(2, 14), 3.0, 3 * nHour},
            {"before any demand", At(1, 0) - 86400, At(1, 0), 0.0, 86400},
            {"a value never taken", At(1, 0), At(4, 0), 1.5, 0},
        };
        for (const auto& c : cases) {
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nSeconds,
                                         fx.Root()->GetResourceLoadDuration(typeResourceEmployee, nEmployeeBen, c.tFrom,
                                                                            c.tTo, c.dQuantity));
        }
    }

    void testResourceFreeRatio()
    {
        CModelFixture fx;
        AddBenWeek(fx, fx.Root());
        CTask* pX = fx.AddTask(fx.Root(), 14, At(17, 8), 8 * nHour);
        Assign(pX, typeResourceEmployee, nEmployeeX, 0.4, 8 * nHour);
        CResourceFilter filter;
        filter.AddResource(typeResourceEmployee, nEmployeeBen, 1);
        filter.AddResource(typeResourceEmployee, nEmployeeX, 1);
        filter.AddResource(typeResourceEmployee, nEmployeeCleo, 0);
        static const struct {
            const char* name;
            int nId;
            qint64 tFrom;
            qint64 tTo;
            double dRatio;
        } cases[] = {
            {"Ben on Monday", nEmployeeBen, At(1, 0), At(2, 0), 0.0},
            {"Ben over three days", nEmployeeBen, At(1, 0), At(4, 0), -2.0},
            {"Ben before his tasks", nEmployeeBen, At(1, 0) - 86400, At(1, 0), 1.0},
            {"X at efficiency 0.8", nEmployeeX, At(17, 0), At(18, 0), 0.5},
            {"Cleo listed but not selected", nEmployeeCleo, At(1, 0), At(2, 0), 1.0},
            {"Anna not listed", nEmployeeAnna, At(1, 0), At(2, 0), 1.0},
        };
        for (const auto& c : cases) {
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(
                c.name, c.dRatio,
                fx.Root()->GetResourceFreeRatio(filter, nullptr, typeResourceEmployee, c.nId, c.tFrom, c.tTo), 1e-9);
        }
        // A resource the filter does not select is free whatever its load.
        CResourceFilter other;
        other.AddResource(typeResourceEmployee, nEmployeeCleo, 1);
        CPPUNIT_ASSERT_EQUAL(
            1.0, fx.Root()->GetResourceFreeRatio(other, nullptr, typeResourceEmployee, nEmployeeBen, At(1, 0), At(4, 0)));
    }

    // Listed portfolio projects with sort key 1 and another path add their demand in
    // application-pool mode.
    void testOtherLoadedProjects()
    {
        CModelFixture fx;
        fx.Root()->m_strPath = QStringLiteral("/projects/a.prj");
        AddBenWeek(fx, fx.Root());
        CModelFixture other;
        other.Root()->m_strPath = QStringLiteral("/projects/b.prj");
        other.Root()->m_nSortKey = 1;
        CTask* pOther = other.AddTask(other.Root(), 11, At(2, 8), 8 * nHour);
        Assign(pOther, typeResourceEmployee, nEmployeeBen, 0.5, 4 * nHour);
        CModelFixture same;
        same.Root()->m_strPath = fx.Root()->m_strPath;
        same.Root()->m_nSortKey = 1;
        Assign(same.AddTask(same.Root(), 11, At(2, 8), 8 * nHour), typeResourceEmployee, nEmployeeBen, 4.0, 32 * nHour);
        g_loadedPortfolioPacks.AddTail(other.Root());
        g_loadedPortfolioPacks.AddTail(same.Root());

        static const struct {
            const char* name;
            int nMode;
            int bPortfolio;
            qint64 nSortKey;
            double dLoad;
        } cases[] = {
            {"shared pool", 1, 0, 1, 3.5},
            {"not taking part", 1, 0, 0, 3.0},
            {"own pool", 0, 0, 1, 3.0},
            {"portfolio root", 1, 1, 1, 3.0},
        };
        CResourceReference* pPool = fx.Root()->m_pReference;
        for (const auto& c : cases) {
            fx.Root()->m_nReferenceMode = c.nMode;
            fx.Root()->m_bPortfolio = c.bPortfolio;
            other.Root()->m_nSortKey = c.nSortKey;
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(
                c.name, c.dLoad, fx.Root()->GetResourceLoad(nullptr, typeResourceEmployee, nEmployeeBen, At(1, 0), At(4, 0)),
                1e-9);
        }
        fx.Root()->m_nReferenceMode = 1;
        fx.Root()->m_pReference = pPool;
    }

    void testCollectResourceTasks()
    {
        CModelFixture fx;
        CPack* pSub = fx.AddPack(fx.Root(), 10);
        const SBenWeek week = AddBenWeek(fx, pSub);
        CTask* pCleo = fx.AddTask(fx.Root(), 14, At(1, 8), 8 * nHour);
        Assign(pCleo, typeResourceEmployee, nEmployeeCleo, 1.0, 8 * nHour);
        CTask* pX = fx.AddTask(fx.Root(), 15, At(1, 8), 8 * nHour);
        Assign(pX, typeResourceEmployee, nEmployeeX, 1.0, 8 * nHour);
        CTask* pCrane = fx.AddTask(pSub, 16, At(3, 8), 8 * nHour);
        Assign(pCrane, typeResourceMachine, nCrane, 1.0, 8 * nHour);
        CTask* pFree = fx.AddTask(pSub, 17, At(5, 8), 8 * nHour);

        static const struct {
            const char* name;
            int nKind;
            int nId;
            bool bGroup;
            qint64 tFrom;
            qint64 tTo;
            std::string strIds; // the ids, tasks of the root first
        } cases[] = {
            {"every task", typeProjectCategory, 0, false, 0, 0, "14 15 11 12 13 16 17 "},
            {"every task on Wednesday", typeProjectCategory, 0, false, At(3, 0), At(4, 0), "13 16 "},
            {"Ben", typeResourceEmployee, nEmployeeBen, false, 0, 0, "11 12 13 "},
            {"Ben on Tuesday", typeResourceEmployee, nEmployeeBen, false, At(2, 0), At(3, 0), "11 12 "},
            {"employee Y alone", typeResourceEmployee, nEmployeeY, false, 0, 0, ""},
            {"employee Y with its person", typeResourceEmployee, nEmployeeY, true, 0, 0, "15 "},
            {"role Engineer through its employees", typeResourceEmployeeRole, nRoleEngineer, false, 0, 0,
             "14 15 11 12 13 "},
            {"team Crew through its employees", typeResourceTeam, nTeamCrew, false, 0, 0, "14 11 12 13 "},
            {"machine role through its machines", typeResourceMachineRole, nCraneRole, false, 0, 0, "16 "},
        };
        for (const auto& c : cases) {
            CTasks list;
            fx.Root()->CollectResourceTasks(list, false, c.bGroup, c.tFrom, c.tTo, c.nKind, c.nId);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.strIds, Ids(list));
        }
        CPPUNIT_ASSERT(week.pMonTue && pFree);

        // The list is appended to, and a sub-pack searches its own subtree.
        CTasks list;
        list.AddTail(pCleo);
        pSub->CollectResourceTasks(list, false, false, 0, 0, typeResourceEmployee, nEmployeeCleo);
        CPPUNIT_ASSERT_EQUAL(std::string("14 "), Ids(list));
        pSub->CollectResourceTasks(list, false, false, 0, 0, typeResourceMachine, nCrane);
        CPPUNIT_ASSERT_EQUAL(std::string("14 16 "), Ids(list));
    }

    void testCollectWithOtherProjects()
    {
        CModelFixture fx;
        fx.Root()->m_strPath = QStringLiteral("/projects/a.prj");
        CTask* pOwn = fx.AddTask(fx.Root(), 11, At(1, 8), 8 * nHour);
        Assign(pOwn, typeResourceEmployee, nEmployeeBen, 1.0, 8 * nHour);
        CModelFixture other;
        other.Root()->m_strPath = QStringLiteral("/projects/b.prj");
        other.Root()->m_nSortKey = 1;
        CTask* pOther = other.AddTask(other.Root(), 11, At(2, 8), 8 * nHour);
        Assign(pOther, typeResourceEmployee, nEmployeeBen, 1.0, 8 * nHour);
        g_loadedPortfolioPacks.AddTail(other.Root());

        CTasks list;
        fx.Root()->CollectResourceTasks(list, true, false, 0, 0, typeResourceEmployee, nEmployeeBen);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), list.GetCount());
        CPPUNIT_ASSERT(Contains(list, pOwn) && Contains(list, pOther));

        CTasks without;
        fx.Root()->CollectResourceTasks(without, false, false, 0, 0, typeResourceEmployee, nEmployeeBen);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), without.GetCount());

        fx.Root()->m_nReferenceMode = 0;
        CTasks ownPool;
        fx.Root()->CollectResourceTasks(ownPool, true, false, 0, 0, typeResourceEmployee, nEmployeeBen);
        fx.Root()->m_nReferenceMode = 1;
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), ownPool.GetCount());
    }

private:
    // A project holding a private copy of the fixture pool (the application's pool holds the
    // same records), its dates in July 2024.
    static CPack* PrivateCopyProject(CModelFixture& fx)
    {
        CPack* pRoot = fx.Root();
        pRoot->m_timeStart = At(1, 8);
        pRoot->m_timeFinish = At(12, 17);
        pRoot->SetReference(0, fx.Pool());
        return pRoot;
    }

    QString m_strSavedPool;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPackReferenceTest, "Model");
