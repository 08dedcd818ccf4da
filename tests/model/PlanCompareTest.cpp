#include "BaseCalss/model/Plan.h"
#include "BaseCalss/model/PlanSnapshot.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "foundation/Uuid.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"
#include "tests/ModelFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QRegularExpression>

#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace
{

constexpr qint64 nHour = 3600;
constexpr qint64 nDay = 24 * nHour;

template <class TList> CShape* FindByUuid(const TList& list, const QString& strUuid)
{
    for (CShape* pShape : list) {
        if (pShape->m_strUUID == strUuid)
            return pShape;
    }
    return nullptr;
}


// A value of the kinds a record can hold, the awkward ones included (both zeros, a NaN).
double AnyDouble(std::mt19937& random)
{
    const unsigned nPick = random() % 40;
    if (nPick == 0)
        return std::numeric_limits<double>::quiet_NaN();
    if (nPick < 5)
        return -0.0;
    if (nPick < 10)
        return 0.0;
    if (nPick == 10)
        return 1e300;
    return double(random() % 1000) / 8.0;
}

QString AnyText(std::mt19937& random)
{
    static const QString texts[] = {QString(), QStringLiteral(""), QStringLiteral("m3"),
                                    QStringLiteral("Fl\u00e4che \u0416"), QString(300, QLatin1Char('x'))};
    return texts[random() % 5];
}

void AddAnyPeriods(CPeriods& periods, std::mt19937& random)
{
    const int nCount = int(random() % 3);
    for (int i = 0; i < nCount; ++i)
        periods.AddTail(qint64(random() % 100) * nHour, qint64(100 + random() % 100) * nHour, int(random() % 2));
    if (random() % 6 == 0)
        periods.m_strName = QStringLiteral("named");
}

void FillAnyResource(CResource& resource, std::mt19937& random)
{
    resource.m_strPhysicalMetric = AnyText(random);
    resource.m_dPhysicalNorm = AnyDouble(random);
    resource.m_dPhysicalVolume = AnyDouble(random);
    resource.m_nLabourIntensity = qint64(random() % 50) * nHour;
    resource.m_nDuration = qint64(random() % 50) * nHour;
    resource.m_dExtraCost = AnyDouble(random);
    resource.m_dPaymentCost = AnyDouble(random);
    resource.m_nPaymentDelay = qint64(random() % 3) * nDay;
    resource.m_tPaymentDate = random() % 2 ? 0 : July2024(5);
    resource.m_nTypeExtraCost = int(random() % 4);
    resource.m_nArchiveReserve = int(random() % 3) - 1;
    resource.m_nTypeFixed = int(random() % 3);
    resource.m_nRedistributionDynamic = int(random() % 2);
    for (int nType = 0; nType < g_nResourceKindCount; ++nType) {
        if (random() % 3 != 0)
            continue;
        const int nCount = 1 + int(random() % 3);
        for (int i = 0; i < nCount; ++i) {
            auto* pVirtual = new CResourceVirtual(100 + int(random() % 5));
            pVirtual->SetQuantity(quint32(random() % 4));
            pVirtual->SetUtilization(AnyDouble(random));
            pVirtual->SetUtilizationAdd(AnyDouble(random));
            pVirtual->SetVolume(qint64(random() % 40) * nHour);
            pVirtual->SetEfficiency(AnyDouble(random));
            pVirtual->SetProductivity(AnyDouble(random));
            pVirtual->SetOwner(int(random() % 2));
            pVirtual->SetTypeCalculate(int(random() % 3));
            pVirtual->SetAmount(AnyDouble(random));
            AddAnyPeriods(pVirtual->GetCalendarDisables(), random);
            AddAnyPeriods(pVirtual->GetTimeSheets(), random);
            pVirtual->SetTimeSheetNotes(AnyText(random));
            pVirtual->SetNotes(AnyText(random));
            pVirtual->SetSubstitutionId(int(random() % 2) * 101);
            resource.EditResourceVirtuals(nType).AddTail(pVirtual);
        }
    }
}

// One change of the kinds an open can make to a record, or none.
void ChangeResource(CResource& resource, std::mt19937& random)
{
    CResourceVirtual* pVirtual = nullptr;
    for (int nType = 0; nType < g_nResourceKindCount && !pVirtual; ++nType) {
        if (!resource.GetResourceVirtuals(nType).IsEmpty())
            pVirtual = resource.EditResourceVirtuals(nType).GetHead();
    }
    switch (random() % 14) {
    case 0:
        resource.m_dPhysicalNorm = resource.m_dPhysicalNorm == 0.0 ? -resource.m_dPhysicalNorm : 0.0;
        break;
    case 1:
        resource.m_dExtraCost = std::numeric_limits<double>::quiet_NaN();
        break;
    case 2:
        resource.m_nDuration += nHour;
        break;
    case 3:
        resource.m_strPhysicalMetric = AnyText(random);
        break;
    case 4:
        if (pVirtual)
            pVirtual->SetUtilization(pVirtual->GetUtilization() == 0.0 ? -pVirtual->GetUtilization() : 0.5);
        break;
    case 5:
        if (pVirtual)
            pVirtual->GetTimeSheets().m_strName = random() % 2 ? QStringLiteral("sheet") : QString();
        break;
    case 6:
        if (pVirtual)
            pVirtual->GetCalendarDisables().AddTail(July2024(2), July2024(3), 1);
        break;
    case 7:
        if (pVirtual)
            pVirtual->SetNotes(AnyText(random));
        break;
    case 8:
        resource.EditResourceVirtuals(int(random() % g_nResourceKindCount)).AddTail(new CResourceVirtual(107));
        break;
    case 9:
        resource.m_nArchiveReserve += 1;
        break;
    default:
        break;
    }
}

// A uuid text of the forms a file may hold: lower or upper case, with or without braces,
// mixed case, or no uuid at all; sometimes one differing from another only in case.
QString AnyUuidText(std::mt19937& random, const std::vector<QString>& used)
{
    if (!used.empty() && random() % 3 == 0) {
        const QString& strOther = used[random() % used.size()];
        switch (random() % 3) {
        case 0:
            return strOther;
        case 1:
            return strOther.toUpper() == strOther ? strOther.toLower() : strOther.toUpper();
        default:
            break;
        }
    }
    QString strText = CUuid::CreateRandom().ToText();
    switch (random() % 5) {
    case 0:
        strText = strText.toUpper();
        break;
    case 1:
        strText = QLatin1Char('{') + strText + QLatin1Char('}');
        break;
    case 2: {
        const qsizetype nAt = strText.indexOf(QRegularExpression(QStringLiteral("[a-f]")));
        if (nAt >= 0)
            strText[nAt] = strText[nAt].toUpper();
        break;
    }
    case 3:
        strText = QStringLiteral("shape-%1").arg(random() % 7);
        break;
    default:
        break;
    }
    return strText;
}

} // namespace

class CPlanCompareTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPlanCompareTest);
    CPPUNIT_TEST(testComparisonStates);
    CPPUNIT_TEST(testMergedBaseline);
    CPPUNIT_TEST(testSyncPlanUnits);
    CPPUNIT_TEST(testSnapshotsCompareAsBaselineCopies);
    CPPUNIT_TEST(testSnapshotResourcesMatchAsArchiveCopies);
    CPPUNIT_TEST(testLiveShapesFoundByUuidTextAsAPlainSearch);
    CPPUNIT_TEST_SUITE_END();

public:
    // Over generated resource records (both zeros, NaNs, named period lists, long and
    // non-Latin texts, every assignment kind) changed at random after the snapshot, the
    // snapshot's answer for each task is what comparing the live record with a copy read
    // back from the archive at the snapshot's moment answers, and the duration is the copy's.
    void testSnapshotResourcesMatchAsArchiveCopies()
    {
        std::mt19937 random(20261217);
        int nEqual = 0;
        int nUnequal = 0;
        for (int nRound = 0; nRound < 40; ++nRound) {
            CModelFixture fx;
            CPack* pRoot = fx.Root();
            std::vector<CTask*> tasks;
            const int nTasks = 1 + int(random() % 30);
            for (int i = 0; i < nTasks; ++i) {
                CTask* pTask = fx.AddTask(pRoot, 2 + i, July2024(1), 8 * nHour);
                FillAnyResource(pTask->m_resource, random);
                tasks.push_back(pTask);
            }
            CPlanSnapshot snapshot;
            snapshot.Capture(*pRoot);
            std::vector<std::unique_ptr<CResource>> copies;
            for (const CTask* pTask : tasks) {
                CMemFile file;
                {
                    CArchive ar(&file, CArchive::store);
                    pTask->m_resource.StoreArchive(ar);
                    ar.Close();
                }
                file.SeekToBegin();
                CArchive ar(&file, CArchive::load);
                copies.push_back(std::make_unique<CResource>());
                copies.back()->LoadArchive(ar);
            }
            for (CTask* pTask : tasks)
                ChangeResource(pTask->m_resource, random);

            CPPUNIT_ASSERT_EQUAL(tasks.size(), snapshot.m_tasks.size());
            CPlanSnapshot::CResourceMatch match(snapshot);
            for (size_t i = 0; i < tasks.size(); ++i) {
                const CPlanSnapshot::STask& plan = snapshot.m_tasks[i];
                CPPUNIT_ASSERT(plan.m_strUUID == tasks[i]->m_strUUID);
                CPPUNIT_ASSERT_EQUAL(copies[i]->GetDuration(), plan.GetDuration());
                const bool bExpected = copies[i]->IsEqual(tasks[i]->m_resource);
                (bExpected ? nEqual : nUnequal) += 1;
                CPPUNIT_ASSERT_EQUAL_MESSAGE("round " + std::to_string(nRound) + " task " + std::to_string(i),
                                             bExpected, match.IsEqual(plan, tasks[i]->m_resource));
                CResource loaded;
                snapshot.LoadResource(plan, loaded);
                CPPUNIT_ASSERT(loaded.IsEqual(*copies[i]) == copies[i]->IsEqual(*copies[i]));
            }
        }
        // Both answers were asked about often.
        CPPUNIT_ASSERT(nEqual > 50 && nUnequal > 50);
    }

    // Over generated projects changed at random after a baseline was taken (times,
    // durations, resource fields and assignments, pack times, uuids, new and deleted
    // tasks), comparing with a snapshot taken at the same moment gives every live shape the
    // state ComparePlan gives it against the baseline copy.
    void testSnapshotsCompareAsBaselineCopies()
    {
        std::mt19937 random(20261215);
        for (int nRound = 0; nRound < 30; ++nRound) {
            CModelFixture fx;
            CPack* pRoot = fx.Root();
            pRoot->m_timeStart = July2024(1);
            pRoot->m_timeFinish = July2024(20);
            std::vector<CPack*> packs{pRoot};
            std::vector<CTask*> tasks;
            qint64 nId = 2;
            const int nShapes = 3 + int(random() % 40);
            for (int i = 0; i < nShapes; ++i) {
                CPack* pParent = packs[random() % packs.size()];
                if (random() % 5 == 0) {
                    packs.push_back(fx.AddPack(pParent, nId++, July2024(1), July2024(10)));
                    continue;
                }
                CTask* pTask = fx.AddTask(pParent, nId++, July2024(1 + int(random() % 9)) + 8 * nHour,
                                          qint64(random() % 3) * 8 * nHour);
                if (random() % 3 == 0) {
                    auto* pEmployee = new CResourceVirtual(101 + int(random() % 3));
                    pEmployee->SetUtilization(0.5 * double(1 + random() % 2));
                    pTask->m_resource.EditResourceVirtuals(typeResourceEmployee).AddTail(pEmployee);
                }
                if (random() % 10 == 0 && !tasks.empty())
                    pTask->SetUUID(tasks[random() % tasks.size()]->m_strUUID);
                tasks.push_back(pTask);
            }

            CPlanSnapshot snapshot;
            snapshot.Capture(*pRoot);
            CPPUNIT_ASSERT(pRoot->AddPlan(QStringLiteral("copy")) != nullptr);

            for (CTask* pTask : tasks) {
                switch (random() % 9) {
                case 0:
                    pTask->m_timeStart += nDay;
                    pTask->m_timeFinish += nDay;
                    break;
                case 1:
                    pTask->m_resource.SetDuration(pTask->m_resource.GetDuration() + 8 * nHour);
                    break;
                case 2:
                    pTask->m_resource.m_dExtraCost += 10.0;
                    break;
                case 3: {
                    CResourceVirtuals& employees = pTask->m_resource.EditResourceVirtuals(typeResourceEmployee);
                    if (employees.IsEmpty())
                        employees.AddTail(new CResourceVirtual(102));
                    else
                        employees.GetHead()->SetUtilizationAdd(0.25);
                    break;
                }
                case 4:
                    pTask->SetUUID(QStringLiteral("renamed-%1").arg(pTask->m_nId));
                    break;
                default:
                    break;
                }
            }
            for (CPack* pPack : packs) {
                if (random() % 3 == 0)
                    pPack->m_timeFinish += nDay;
                if (random() % 4 == 0)
                    pPack->m_timeLastFinish = July2024(15);
            }
            fx.AddTask(packs[random() % packs.size()], nId++, July2024(3), 8 * nHour);
            if (tasks.size() > 2 && random() % 2 == 0) {
                CTask* pGone = tasks[random() % tasks.size()];
                pGone->m_pParent->m_tasks.Remove(pGone);
                pGone->m_pParent->UnregisterShape(pGone);
                delete pGone;
            }

            CShapes live;
            live.AddTail(pRoot);
            pRoot->GetAllShapes(live);
            pRoot->UpdatePlanShapes();
            pRoot->ComparePlan();
            QList<int> listCopy;
            for (CShape* pShape : live) {
                listCopy.append(pShape->m_nPlanState);
                pShape->m_nPlanState = -1;
            }
            pRoot->ComparePlanSnapshots({&snapshot});
            QList<int> listSnapshot;
            for (const CShape* pShape : live)
                listSnapshot.append(pShape->m_nPlanState);
            CPPUNIT_ASSERT_MESSAGE("round " + std::to_string(nRound), listSnapshot == listCopy);
        }
    }

    // Over generated trees whose uuids come in every form (cases, braces, texts that are no
    // uuid, duplicates, texts differing only in case), changed after the snapshot and the
    // baseline: each live shape gets the state of a plain search that, per record, takes the
    // last live shape of the walk with exactly that uuid text.
    void testLiveShapesFoundByUuidTextAsAPlainSearch()
    {
        std::mt19937 random(20261217);
        int nMatched = 0;
        for (int nRound = 0; nRound < 30; ++nRound) {
            CModelFixture fx;
            CPack* pRoot = fx.Root();
            pRoot->m_timeStart = July2024(1);
            pRoot->m_timeFinish = July2024(20);
            std::vector<CPack*> packs{pRoot};
            std::vector<CTask*> tasks;
            std::vector<QString> used;
            qint64 nId = 2;
            const int nShapes = 3 + int(random() % 60);
            for (int i = 0; i < nShapes; ++i) {
                CPack* pParent = packs[random() % packs.size()];
                CShape* pShape = nullptr;
                if (random() % 5 == 0) {
                    packs.push_back(fx.AddPack(pParent, nId++, July2024(1), July2024(10)));
                    pShape = packs.back();
                } else {
                    tasks.push_back(fx.AddTask(pParent, nId++, July2024(1 + int(random() % 9)) + 8 * nHour,
                                               qint64(random() % 3) * 8 * nHour));
                    pShape = tasks.back();
                }
                if (random() % 2 == 0) {
                    used.push_back(AnyUuidText(random, used));
                    pShape->SetUUID(used.back());
                }
            }
            CPlanSnapshot snapshot;
            snapshot.Capture(*pRoot);
            CPPUNIT_ASSERT(pRoot->AddPlan(QStringLiteral("copy")) != nullptr);
            for (CTask* pTask : tasks) {
                if (random() % 4 == 0)
                    pTask->SetUUID(AnyUuidText(random, used));
                if (random() % 4 == 0) {
                    pTask->m_timeStart += nDay;
                    pTask->m_timeFinish += nDay;
                }
                if (random() % 6 == 0)
                    pTask->m_resource.SetDuration(pTask->m_resource.GetDuration() + 8 * nHour);
            }
            for (CPack* pPack : packs) {
                if (random() % 4 == 0)
                    pPack->SetUUID(AnyUuidText(random, used));
                if (random() % 3 == 0)
                    pPack->m_timeFinish += nDay;
            }

            CPacks livePacks;
            pRoot->GetAllPacks(livePacks);
            livePacks.AddTail(pRoot);
            CTasks liveTasks;
            pRoot->GetAllTasks(liveTasks);
            auto lastLive = [](const auto& list, const QString& strUuid) {
                std::remove_cvref_t<decltype(*list.begin())> pFound = nullptr;
                for (auto* pShape : list) {
                    if (pShape->m_strUUID.ToText() == strUuid)
                        pFound = pShape;
                }
                return pFound;
            };

            // Against the snapshot.
            std::map<const CShape*, int> expected;
            for (const CShape* pShape : livePacks)
                expected[pShape] = 3;
            for (const CShape* pShape : liveTasks)
                expected[pShape] = 3;
            for (const CPlanSnapshot::SPack& plan : snapshot.m_packs) {
                if (CPack* pLive = lastLive(livePacks, plan.m_strUUID)) {
                    expected[pLive] = plan.m_timeStart == pLive->m_timeStart && plan.m_timeFinish == pLive->m_timeFinish
                                              && plan.GetLastFinishTime() == pLive->GetLastFinishTime()
                                          ? 0
                                          : 1;
                }
            }
            CPlanSnapshot::CResourceMatch match(snapshot);
            for (const CPlanSnapshot::STask& plan : snapshot.m_tasks) {
                if (CTask* pLive = lastLive(liveTasks, plan.m_strUUID)) {
                    ++nMatched;
                    if (plan.GetDuration() != pLive->GetDuration() || !match.IsEqual(plan, pLive->m_resource))
                        expected[pLive] = 2;
                    else
                        expected[pLive] = plan.m_timeStart == pLive->m_timeStart && plan.m_timeFinish == pLive->m_timeFinish ? 0 : 1;
                }
            }
            pRoot->ComparePlanSnapshots({&snapshot});
            for (const auto& [pShape, nState] : expected)
                CPPUNIT_ASSERT_EQUAL_MESSAGE("snapshot, round " + std::to_string(nRound), nState, int(pShape->m_nPlanState));

            // Against the baseline copy.
            pRoot->UpdatePlanShapes();
            CPacks planPacks;
            pRoot->GetPlanPacks(planPacks);
            CTasks planTasks;
            pRoot->GetPlanTasks(planTasks);
            std::map<const CShape*, int> expectedCopy;
            for (const CShape* pShape : livePacks)
                expectedCopy[pShape] = 3;
            for (const CShape* pShape : liveTasks)
                expectedCopy[pShape] = 3;
            for (CPack* pPlan : planPacks) {
                CPack* pLive = lastLive(livePacks, pPlan->m_strUUID.ToText());
                const int nState = !pLive ? 3
                                   : pPlan->m_timeStart == pLive->m_timeStart && pPlan->m_timeFinish == pLive->m_timeFinish
                                           && pPlan->GetLastFinishTime() == pLive->GetLastFinishTime()
                                       ? 0
                                       : 1;
                expectedCopy[pPlan] = nState;
                if (pLive)
                    expectedCopy[pLive] = nState;
            }
            for (CTask* pPlan : planTasks) {
                CTask* pLive = lastLive(liveTasks, pPlan->m_strUUID.ToText());
                int nState = 3;
                if (pLive) {
                    if (pPlan->GetDuration() != pLive->GetDuration() || !pPlan->m_resource.IsEqual(pLive->m_resource))
                        nState = 2;
                    else
                        nState = pPlan->m_timeStart == pLive->m_timeStart && pPlan->m_timeFinish == pLive->m_timeFinish ? 0 : 1;
                }
                expectedCopy[pPlan] = nState;
                if (pLive)
                    expectedCopy[pLive] = nState;
            }
            pRoot->ComparePlan();
            for (const auto& [pShape, nState] : expectedCopy)
                CPPUNIT_ASSERT_EQUAL_MESSAGE("baseline, round " + std::to_string(nRound), nState, int(pShape->m_nPlanState));
        }
        CPPUNIT_ASSERT(nMatched > 100);
    }

    void testComparisonStates()
    {
        CModelFixture fx;
        CPack* pRoot = fx.Root();
        CPack* pSub = fx.AddPack(pRoot, 10, July2024(1), July2024(6));
        CTask* pMoved = fx.AddTask(pSub, 11, July2024(1) + 8 * nHour, 8 * nHour);
        CTask* pLonger = fx.AddTask(pSub, 12, July2024(2) + 8 * nHour, 8 * nHour);
        CTask* pSame = fx.AddTask(pSub, 13, July2024(3) + 8 * nHour, 8 * nHour);
        CTask* pGone = fx.AddTask(pRoot, 14, July2024(4) + 8 * nHour, 8 * nHour);
        CPack* pOther = fx.AddPack(pRoot, 20, July2024(1), July2024(2));
        CPlan* pPlan = pRoot->AddPlan(QStringLiteral("Baseline"));
        CPPUNIT_ASSERT(pPlan != nullptr);

        pMoved->m_timeStart += nDay;
        pMoved->m_timeFinish += nDay;
        pLonger->m_resource.SetDuration(16 * nHour);
        pOther->m_timeLastFinish = July2024(9);
        const QString strGone = pGone->m_strUUID;
        pRoot->RemoveShape(pGone);
        delete pGone;
        CTask* pNew = fx.AddTask(pSub, 15, July2024(5) + 8 * nHour, 8 * nHour);

        pRoot->ComparePlan();
        CPack& plan = pPlan->m_pack;
        struct SCase {
            const char* pszName;
            const CShape* pShape;
            int nState;
        };
        const SCase cases[] = {
            {"moved task", pMoved, 1},
            {"moved task, baseline side", plan.GetTaskById(11), 1},
            {"longer task", pLonger, 2},
            {"longer task, baseline side", plan.GetTaskById(12), 2},
            {"unchanged task", pSame, 0},
            {"unchanged task, baseline side", plan.GetTaskById(13), 0},
            {"new task", pNew, 3},
            {"deleted task, baseline side", plan.GetTaskByUUID(strGone), 3},
            {"pack with a new last finish", pOther, 1},
            {"pack with a new last finish, baseline side", plan.GetPackById(20), 1},
        };
        for (const SCase& c : cases) {
            CPPUNIT_ASSERT_MESSAGE(c.pszName, c.pShape != nullptr);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nState, int(c.pShape->m_nPlanState));
        }
        CPPUNIT_ASSERT(pRoot->GetPlanPack() == &plan);
        CPPUNIT_ASSERT(pSub->GetPlanPack() == plan.GetPackById(10));
        CPPUNIT_ASSERT(pMoved->GetPlanTask() == plan.GetTaskById(11));
    }

    void testMergedBaseline()
    {
        CModelFixture fx;
        CPack* pRoot = fx.Root();
        CPack* pSub = fx.AddPack(pRoot, 10, July2024(1), July2024(6));
        CTask* pLess = fx.AddTask(pSub, 11, July2024(1) + 8 * nHour, 8 * nHour);
        CTask* pEqual = fx.AddTask(pSub, 12, July2024(2) + 8 * nHour, 8 * nHour);

        CTasks noTasks;
        CPacks noPacks;
        pRoot->UpdatePlanShapes();
        pRoot->GetPlanTasks(noTasks);
        pRoot->GetPlanPacks(noPacks);
        CPPUNIT_ASSERT_MESSAGE("no baseline, no tasks", noTasks.IsEmpty());
        CPPUNIT_ASSERT_MESSAGE("no baseline, no packs", noPacks.IsEmpty());

        pLess->m_dPercent = 0.2;
        pEqual->m_dPercent = 0.3;
        CPlan* pFirst = pRoot->AddPlan(QStringLiteral("First"));
        pLess->m_dPercent = 0.5;
        pLess->m_timeFinish += nDay;
        CPlan* pSecond = pRoot->AddPlan(QStringLiteral("Second"));
        CPPUNIT_ASSERT(pFirst && pSecond);
        // A sub-pack none of whose tasks is in a baseline.
        CPack* pLater = fx.AddPack(pRoot, 20, July2024(8), July2024(9));
        fx.AddTask(pLater, 21, July2024(8) + 8 * nHour, 8 * nHour);

        pRoot->m_nPlanSelect = 0;
        pRoot->UpdatePlanShapes();
        CTasks tasks;
        pRoot->GetPlanTasks(tasks);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), tasks.GetCount());
        CPPUNIT_ASSERT_MESSAGE("smaller percent wins",
                               FindByUuid(tasks, pLess->m_strUUID) == pFirst->m_pack.GetTaskById(11));
        CPPUNIT_ASSERT_MESSAGE("equal percents: the later baseline",
                               FindByUuid(tasks, pEqual->m_strUUID) == pSecond->m_pack.GetTaskById(12));

        CPacks packs;
        pRoot->GetPlanPacks(packs);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), packs.GetCount());
        CPPUNIT_ASSERT(FindByUuid(packs, pLater->m_strUUID) == nullptr);
        auto* pWhole = static_cast<CPack*>(FindByUuid(packs, pRoot->m_strUUID));
        auto* pSubPlan = static_cast<CPack*>(FindByUuid(packs, pSub->m_strUUID));
        CPPUNIT_ASSERT(pWhole && pSubPlan);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), pSubPlan->m_tasks.GetCount());
        CPPUNIT_ASSERT_EQUAL(-1, int(pSubPlan->m_nRow));
        CPPUNIT_ASSERT_EQUAL(pFirst->m_pack.GetTaskById(11)->m_timeStart, pSubPlan->m_timeStart);
        CPPUNIT_ASSERT_EQUAL(pSecond->m_pack.GetTaskById(12)->m_timeFinish, pSubPlan->m_timeFinish);
        CPPUNIT_ASSERT(pSub->GetPlanPack() == pSubPlan);

        // The comparison against the merged baseline: task 11 is 0.5 done live, 0.2 in it.
        pRoot->ComparePlan();
        CPPUNIT_ASSERT_EQUAL(1, int(pLess->m_nPlanState));
        CPPUNIT_ASSERT_EQUAL(0, int(pEqual->m_nPlanState));
        CPPUNIT_ASSERT_EQUAL(3, int(pLater->m_nPlanState));

        // Selecting a baseline bypasses the merged one without deleting it.
        pRoot->m_nPlanSelect = pSecond->m_nId;
        CTasks selected;
        pRoot->GetPlanTasks(selected);
        CPPUNIT_ASSERT(FindByUuid(selected, pLess->m_strUUID) == pSecond->m_pack.GetTaskById(11));
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), pRoot->m_planPacks.GetCount());

        pRoot->ClearPlanShapes();
        CPPUNIT_ASSERT(pRoot->m_planPacks.IsEmpty());
        CPPUNIT_ASSERT(pRoot->m_planTasks.IsEmpty());
        CPPUNIT_ASSERT(pFirst->m_pack.GetTaskById(11) != nullptr);
    }

    void testSyncPlanUnits()
    {
        struct SCase {
            const char* pszName;
            int nPosition;
            int nExpected;
        };
        static const SCase cases[] = {{"above 21", 25, 21}, {"below 1", -3, 0}, {"inside", 12, 12}};
        for (const SCase& c : cases) {
            CModelFixture fx;
            CPack* pRoot = fx.Root();
            fx.AddTask(pRoot, 11, July2024(1) + 8 * nHour, 8 * nHour);
            CPlan* pPlan = pRoot->AddPlan(QStringLiteral("Units"));
            CPPUNIT_ASSERT(pPlan != nullptr);
            pRoot->m_config->m_nScalePosTime = c.nPosition;
            pRoot->m_config->m_nScalePosDuration = 5;
            pRoot->m_config->m_nScalePosVolume = 6;
            pRoot->SyncPlanUnits();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nExpected, pPlan->m_pack.m_config->m_nScalePosTime);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 5, pPlan->m_pack.m_config->m_nScalePosDuration);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 6, pPlan->m_pack.m_config->m_nScalePosVolume);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPlanCompareTest, "Model");
