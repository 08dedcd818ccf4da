// Editing the project tree: new shapes, detaching, baselines, order and numbering, the
// placing of links, groups and shared assignments, links from import texts, pack copies.
#include "BaseCalss/model/DmsDocument.h"
#include "BaseCalss/files/Favorit.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/model/ShapeHelperInt.h"
#include "BaseCalss/model/Shapes.h"
#include "tests/ModelFixture.h"
#include "foundation/Settings.h"
#include "platform/Archive.h"
#include "platform/QArray.h"

#include <QPoint>

#include <cerrno>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr qint64 nHour = 3600;

// A link that is held by no pack, for tests that place links themselves.
CSerial* NewLooseLink(CTask* pStart, CTask* pFinish)
{
    return new CSerial(pStart, pFinish, 0);
}

// A baseline whose pack is a copy in miniature: one sub-pack with a signature, one task.
CPlan* NewPlanWithTree(qint64 nTaskId)
{
    auto* pPlan = new CPlan;
    auto* pSub = new CPack;
    pSub->m_nId = nTaskId + 1;
    pSub->m_strSignature[0] = QStringLiteral("header");
    pSub->m_pParent = &pPlan->m_pack;
    pPlan->m_pack.m_packs.AddTail(pSub);
    pPlan->m_pack.m_strSignature[0] = QStringLiteral("root header");
    return pPlan;
}

// The archive bytes of a baseline's tree (with its pool, without baselines).
QByteArray TreeBytes(CPack& pack)
{
    CMemFile file(4096);
    CArchive ar(&file, CArchive::store);
    pack.Serialize(ar, nullptr, true, false);
    ar.Close();
    return file.GetData();
}

} // namespace

class CPackEditTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPackEditTest);
    CPPUNIT_TEST(testNewTaskShiftsSiblingCodes);
    CPPUNIT_TEST(testNewTaskTimes);
    CPPUNIT_TEST(testNewTaskBeforeFixedPackStart);
    CPPUNIT_TEST(testNewPack);
    CPPUNIT_TEST(testRemoveShapeDetachesOnly);
    CPPUNIT_TEST(testAddSerialChoosesList);
    CPPUNIT_TEST(testRemoveAllSerials);
    CPPUNIT_TEST(testRemoveTaskFromShareds);
    CPPUNIT_TEST(testRemoveAllDocuments);
    CPPUNIT_TEST(testPlanIdsAndSelection);
    CPPUNIT_TEST(testAttachNewPlanCleansCopy);
    CPPUNIT_TEST(testAddPlanCopiesProject);
    CPPUNIT_TEST(testAddPlanMatchesFullCopyOverGeneratedTrees);
    CPPUNIT_TEST(testSortChildren);
    CPPUNIT_TEST(testRenumberWbsCodes);
    CPPUNIT_TEST(testMoveShapeOrder);
    CPPUNIT_TEST(testGetInsertWbsCode);
    CPPUNIT_TEST(testFindPackAboveRow);
    CPPUNIT_TEST(testRehomeSerialsAndGroups);
    CPPUNIT_TEST(testRehomeResourceShareds);
    CPPUNIT_TEST(testLinksFromImportTexts);
    CPPUNIT_TEST(testGroupsFromImportTexts);
    CPPUNIT_TEST(testCopyAndIsEqual);
    CPPUNIT_TEST(testRelinkParents);
    CPPUNIT_TEST(testBulkResets);
    CPPUNIT_TEST(testShapeHelperSort);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override { m_savedDefault = g_settings.Default.nDuration; }
    void tearDown() override { g_settings.Default.nDuration = m_savedDefault; }

    // Inserting at code 3 among children 1..5 moves 3, 4, 5 (tasks and packs) to 4, 5, 6.
    void testNewTaskShiftsSiblingCodes()
    {
        CModelFixture fx;
        fx.Root()->m_bTrustedScheduling = 1;
        fx.Root()->m_timeStart = July2024(1) + 8 * nHour;
        CTask* pT1 = fx.AddTask(fx.Root(), 2, July2024(1) + 8 * nHour, 8 * nHour);
        CPack* pP2 = fx.AddPack(fx.Root(), 3);
        CTask* pT3 = fx.AddTask(fx.Root(), 4, July2024(1) + 8 * nHour, 8 * nHour);
        CPack* pP4 = fx.AddPack(fx.Root(), 5);
        CTask* pT5 = fx.AddTask(pP4, 40, July2024(1) + 8 * nHour, 8 * nHour);
        pT5->m_nWbsCode = 1;
        CTask* pT6 = fx.AddTask(fx.Root(), 6, July2024(1) + 8 * nHour, 8 * nHour);
        CPPUNIT_ASSERT_EQUAL(qint64(5), pT6->m_nWbsCode);

        CTask* pNew = fx.Root()->NewTask(fx.Root(), 3, QPoint(7, 9), 0, 0, 8 * nHour, false, 1);
        struct SCase {
            const char* pszName;
            CShape* pShape;
            qint64 nCode;
        };
        const SCase cases[] = {{"code 1 stays", pT1, 1},
                               {"code 2 stays", pP2, 2},
                               {"code 3 -> 4", pT3, 4},
                               {"pack code 4 -> 5", pP4, 5},
                               {"code 5 -> 6", pT6, 6},
                               {"new task", pNew, 3},
                               {"child of a sibling untouched", pT5, 1}};
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nCode, c.pShape->m_nWbsCode);

        CPPUNIT_ASSERT_EQUAL_MESSAGE("largest id + 1", qint64(41), pNew->m_nId);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("appended", pNew, fx.Root()->m_tasks.GetTail());
        CPPUNIT_ASSERT_EQUAL(fx.Root(), pNew->m_pParent);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("in the lookup", static_cast<CShape*>(pNew), fx.Root()->GetShapeById(41));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("by uuid", pNew, fx.Root()->GetTaskByUUID(pNew->m_strUUID));
        CPPUNIT_ASSERT(!pNew->m_strUUID.isEmpty());
        CPPUNIT_ASSERT(pNew->m_strUUID != pT1->m_strUUID);
        CPPUNIT_ASSERT_EQUAL(qint32(7), pNew->m_pointPert.x);
        CPPUNIT_ASSERT_EQUAL(qint32(9), pNew->m_pointPert.y);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("fixed type", 1, pNew->m_resource.GetTypeFixed());

        // A second task right after gets the next id again.
        CTask* pNext = fx.Root()->NewTask(fx.Root(), 1, QPoint(), 0, 0, 8 * nHour, false, 0);
        CPPUNIT_ASSERT_EQUAL(qint64(42), pNext->m_nId);
        CPPUNIT_ASSERT_EQUAL(qint64(2), pT1->m_nWbsCode);
        CPPUNIT_ASSERT_EQUAL(qint64(4), pNew->m_nWbsCode);
    }

    // Milestone, default duration, given finish; Monday 1 July 2024 on Mon-Fri 08-12, 13-17.
    void testNewTaskTimes()
    {
        CModelFixture fx;
        fx.Root()->m_bTrustedScheduling = 1;
        fx.Root()->m_timeStart = July2024(1) + 8 * nHour;
        g_settings.Default.nDuration = 16 * nHour;

        // A fixed milestone asked for Saturday 10:00 starts and ends Monday 8 July 08:00.
        CTask* pMilestone = fx.Root()->NewTask(fx.Root(), 1, QPoint(), July2024(6) + 10 * nHour, 0, 8 * nHour, true, 0);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("milestone start", July2024(8) + 8 * nHour, pMilestone->m_timeStart);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("milestone finish", pMilestone->m_timeStart, pMilestone->m_timeFinish);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("milestone duration", qint64(0), pMilestone->GetDuration());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("milestone fixed", qint32(1), pMilestone->m_bFixTime);

        // A negative duration takes Default.nDuration: 16 working hours from Mon 08:00.
        CTask* pDefault = fx.Root()->NewTask(fx.Root(), 2, QPoint(), 0, 0, -1, false, 0);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("default start = pack start", July2024(1) + 8 * nHour, pDefault->m_timeStart);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("default duration", 16 * nHour, pDefault->GetDuration());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("default finish", July2024(2) + 17 * nHour, pDefault->m_timeFinish);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("effort = duration", 16 * nHour, pDefault->GetLabourIntensity());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("not fixed", qint32(0), pDefault->m_bFixTime);

        // A given finish: the duration is the working time between start and finish.
        CTask* pSpan = fx.Root()->NewTask(fx.Root(), 3, QPoint(), July2024(2) + 8 * nHour, July2024(3) + 12 * nHour,
                                          8 * nHour, false, 0);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("span start", July2024(2) + 8 * nHour, pSpan->m_timeStart);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("span finish", July2024(3) + 12 * nHour, pSpan->m_timeFinish);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("span duration", 12 * nHour, pSpan->GetDuration());
    }

    void testNewTaskBeforeFixedPackStart()
    {
        CModelFixture fx;
        fx.Root()->m_bTrustedScheduling = 1;
        fx.Root()->m_timeStart = July2024(1) + 8 * nHour;
        CPack* pPack = fx.AddPack(fx.Root(), 2, July2024(3) + 8 * nHour, July2024(10) + 17 * nHour);
        pPack->m_bFixTime = 1;
        CTask* pTask = pPack->NewTask(fx.Root(), 1, QPoint(), July2024(1) + 8 * nHour, 0, 8 * nHour, false, 0);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("moved to the pack's start", July2024(3) + 8 * nHour, pTask->m_timeStart);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("duration kept", 8 * nHour, pTask->GetDuration());
        CPPUNIT_ASSERT_EQUAL(July2024(3) + 17 * nHour, pTask->m_timeFinish);

        // Below a pack without fixed times, the nearest fixed shape above decides.
        CPack* pInner = fx.AddPack(pPack, 5);
        CTask* pDeep = pInner->NewTask(fx.Root(), 1, QPoint(), July2024(2) + 8 * nHour, 0, 8 * nHour, false, 0);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("nearest fixed start", July2024(3) + 8 * nHour, pDeep->m_timeStart);
    }

    void testNewPack()
    {
        CModelFixture fx;
        fx.Root()->m_config->m_nStepTime = 900;
        CTask* pT = fx.AddTask(fx.Root(), 7, July2024(1) + 8 * nHour, 8 * nHour);
        CPack* pNew = fx.Root()->NewPack(fx.Root(), 1, QPoint(3, 4), July2024(1), July2024(5));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("id", qint64(8), pNew->m_nId);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("fixed", qint32(1), pNew->m_bFixTime);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("pool mode", 2, pNew->m_nReferenceMode);
        CPPUNIT_ASSERT_MESSAGE("no pool", pNew->m_pReference == nullptr);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("last finish", July2024(5), pNew->m_timeLastFinish);
        CPPUNIT_ASSERT_EQUAL(July2024(1), pNew->m_timeStart);
        CPPUNIT_ASSERT_EQUAL(July2024(5), pNew->m_timeFinish);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("step time", qint64(900), pNew->m_config->m_nStepTime);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("sibling moved up", qint64(2), pT->m_nWbsCode);
        CPPUNIT_ASSERT_EQUAL(qint64(1), pNew->m_nWbsCode);
        CPPUNIT_ASSERT_EQUAL(fx.Root(), pNew->m_pParent);
        CPPUNIT_ASSERT_EQUAL(pNew, fx.Root()->GetPackById(8));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("the pool is still the root's", fx.Pool(), pNew->GetReference());
    }

    void testRemoveShapeDetachesOnly()
    {
        CModelFixture fx;
        CTask* pTask = fx.AddTask(fx.Root(), 2, July2024(1) + 8 * nHour, 8 * nHour);
        CPack* pPack = fx.AddPack(fx.Root(), 3);
        CTask* pInner = fx.AddTask(pPack, 4, July2024(1) + 8 * nHour, 8 * nHour);

        fx.Root()->RemoveShape(pTask);
        fx.Root()->RemoveShape(pPack);
        CPPUNIT_ASSERT(fx.Root()->m_tasks.IsEmpty());
        CPPUNIT_ASSERT(fx.Root()->m_packs.IsEmpty());
        CPPUNIT_ASSERT_MESSAGE("task left the lookup", fx.Root()->GetShapeById(2) == nullptr);
        CPPUNIT_ASSERT_MESSAGE("pack subtree left the lookup", fx.Root()->GetShapeById(4) == nullptr);
        CPPUNIT_ASSERT_MESSAGE("not deleted", pPack->m_tasks.GetHead() == pInner);
        pTask->m_pParent = nullptr;
        pPack->m_pParent = nullptr;
        delete pTask;
        delete pPack;
    }

    void testAddSerialChoosesList()
    {
        CModelFixture fx;
        CTask* pA = fx.AddTask(fx.Root(), 2, July2024(1) + 8 * nHour, 8 * nHour);
        CTask* pB = fx.AddTask(fx.Root(), 3, July2024(2) + 8 * nHour, 8 * nHour);
        CSerial* pTaskLink = NewLooseLink(pA, pB);
        auto* pUuidLink = new CSerial;
        pUuidLink->m_strStartUuid = pA->m_strUUID;
        pUuidLink->m_strFinishUuid = QStringLiteral("other-project-task");

        fx.Root()->AddSerial(pTaskLink);
        fx.Root()->AddSerial(pUuidLink);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("task link", qsizetype(1), fx.Root()->m_serials.GetCount());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("uuid link", qsizetype(1), fx.Root()->m_sortSerials.GetCount());
        CPPUNIT_ASSERT(fx.Root()->m_serials.GetHead() == pTaskLink);

        fx.Root()->RemoveSerial(pUuidLink);
        fx.Root()->RemoveSerial(pTaskLink);
        CPPUNIT_ASSERT(fx.Root()->m_serials.IsEmpty() && fx.Root()->m_sortSerials.IsEmpty());
        CPPUNIT_ASSERT_MESSAGE("detached, not deleted", pA->m_serialsNext.GetHead() == pTaskLink);
        delete pTaskLink;
        delete pUuidLink;
    }

    void testRemoveAllSerials()
    {
        CModelFixture fx;
        CPack* pPack = fx.AddPack(fx.Root(), 2);
        CTask* pA = fx.AddTask(pPack, 3, July2024(1) + 8 * nHour, 8 * nHour);
        CTask* pB = fx.AddTask(pPack, 4, July2024(2) + 8 * nHour, 8 * nHour);
        CTask* pC = fx.AddTask(fx.Root(), 5, July2024(3) + 8 * nHour, 8 * nHour);
        fx.AddLink(pA, pB);
        fx.AddLink(pB, pC);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), pPack->m_serials.GetCount());
        fx.Root()->RemoveAllSerials();
        CPPUNIT_ASSERT(fx.Root()->m_serials.IsEmpty() && pPack->m_serials.IsEmpty());
        CPPUNIT_ASSERT_MESSAGE("tasks' lists emptied", pA->m_serialsNext.IsEmpty() && pB->m_serialsPrevious.IsEmpty() &&
                                                           pB->m_serialsNext.IsEmpty() &&
                                                           pC->m_serialsPrevious.IsEmpty());
    }

    void testRemoveTaskFromShareds()
    {
        CModelFixture fx;
        CPack* pPack = fx.AddPack(fx.Root(), 2);
        CTask* pA = fx.AddTask(pPack, 3, July2024(1) + 8 * nHour, 8 * nHour);
        CTask* pB = fx.AddTask(pPack, 4, July2024(2) + 8 * nHour, 8 * nHour);
        auto* pRootShared = new CResourceShared(5, 2, 0.5);
        pRootShared->m_tasks.AddTail(pA);
        pRootShared->m_tasks.AddTail(pB);
        fx.Root()->m_resourceShareds[4].AddTail(pRootShared);
        auto* pOwnShared = new CResourceShared(6, 1.0);
        pOwnShared->m_tasks.AddTail(pA);
        pPack->m_resourceShareds[5].AddTail(pOwnShared);

        pPack->RemoveTaskFromShareds(pA);
        CPPUNIT_ASSERT_MESSAGE("emptied entry deleted", pPack->m_resourceShareds[5].IsEmpty());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("ancestor's entry keeps B", qsizetype(1), pRootShared->m_tasks.GetCount());
        CPPUNIT_ASSERT(pRootShared->m_tasks.GetHead() == pB);
        pPack->RemoveTaskFromShareds(pB);
        CPPUNIT_ASSERT_MESSAGE("ancestor's emptied entry deleted", fx.Root()->m_resourceShareds[4].IsEmpty());
    }

    void testRemoveAllDocuments()
    {
        CModelFixture fx;
        CPack* pPack = fx.AddPack(fx.Root(), 2);
        CTask* pTask = fx.AddTask(pPack, 3, July2024(1) + 8 * nHour, 8 * nHour);
        fx.Root()->m_arrDBDocument.Add(new CDmsDocument);
        pPack->m_arrDBDocument.Add(new CDmsDocument);
        pTask->m_arrDBDocument.Add(new CDmsDocument);
        pTask->m_arrDBDocument.Add(new CDmsDocument);
        fx.Root()->RemoveAllDocuments();
        CPPUNIT_ASSERT(fx.Root()->m_arrDBDocument.IsEmpty());
        CPPUNIT_ASSERT(pPack->m_arrDBDocument.IsEmpty());
        CPPUNIT_ASSERT(pTask->m_arrDBDocument.IsEmpty());
    }

    // Baselines 1, 2, 5 in that order: the next is 6; removing 6 gives 6 again.
    void testPlanIdsAndSelection()
    {
        CModelFixture fx;
        CPack* pRoot = fx.Root();
        for (const qint64 nId : {1, 2, 5}) {
            auto* pPlan = new CPlan;
            pPlan->m_nId = nId;
            pRoot->m_plans.AddTail(pPlan);
        }
        auto* pSixth = new CPlan;
        pRoot->AttachNewPlan(pSixth, QStringLiteral("Sixth"));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("after 1, 2, 5", qint64(6), pSixth->m_nId);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("selected", qint64(6), pRoot->m_nPlanSelect);
        CPPUNIT_ASSERT(pSixth->m_strName == QLatin1String("Sixth"));
        CPPUNIT_ASSERT_MESSAGE("uuid given", !pSixth->m_strUuid.isEmpty());
        CPPUNIT_ASSERT(pRoot->m_plans.GetTail() == pSixth);

        pRoot->RemovePlan(6);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("selection cleared", qint64(0), pRoot->m_nPlanSelect);
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), pRoot->m_plans.GetCount());
        auto* pAgain = new CPlan;
        pRoot->AttachNewPlan(pAgain, QStringLiteral("Again"));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("6 comes back", qint64(6), pAgain->m_nId);

        // Removing a baseline that is not selected keeps the selection.
        pRoot->RemovePlan(2);
        CPPUNIT_ASSERT_EQUAL(qint64(6), pRoot->m_nPlanSelect);
        CPPUNIT_ASSERT(pRoot->m_plans.FindPlan(2) == nullptr);
        pRoot->RemovePlan(99);
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), pRoot->m_plans.GetCount());

        pRoot->RemoveAllPlans();
        CPPUNIT_ASSERT(pRoot->m_plans.IsEmpty());
        CPPUNIT_ASSERT_EQUAL(qint64(0), pRoot->m_nPlanSelect);
        auto* pFirst = new CPlan;
        pRoot->AttachNewPlan(pFirst, QStringLiteral("First"));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("first baseline", qint64(1), pFirst->m_nId);
    }

    // The copy loses its own baselines, links, the root's groups and the sub-packs' texts.
    void testAttachNewPlanCleansCopy()
    {
        CModelFixture fx;
        CPlan* pPlan = NewPlanWithTree(10);
        CPack& copy = pPlan->m_pack;
        CPack* pSub = copy.m_packs.GetHead();
        auto* pA = new CTask;
        pA->m_nId = 20;
        pA->m_pParent = pSub;
        pSub->m_tasks.AddTail(pA);
        auto* pB = new CTask;
        pB->m_nId = 21;
        pB->m_pParent = pSub;
        pSub->m_tasks.AddTail(pB);
        pSub->m_serials.AddTail(new CSerial(pA, pB, 0));
        auto* pGroup = new CIncompatibl;
        pGroup->AddTask(pA);
        pGroup->AddTask(pB);
        copy.m_incompatibls.AddTail(pGroup);
        copy.m_plans.AddTail(new CPlan);

        fx.Root()->AttachNewPlan(pPlan, QStringLiteral("Base"));
        CPPUNIT_ASSERT_MESSAGE("links deleted", pSub->m_serials.IsEmpty() && pA->m_serialsNext.IsEmpty());
        CPPUNIT_ASSERT_MESSAGE("groups deleted", copy.m_incompatibls.IsEmpty() && pA->m_pIncompatibl == nullptr);
        CPPUNIT_ASSERT_MESSAGE("nested baselines deleted", copy.m_plans.IsEmpty());
        CPPUNIT_ASSERT_MESSAGE("sub-pack texts emptied", pSub->m_strSignature[0].isEmpty());
        CPPUNIT_ASSERT_MESSAGE("root texts kept", copy.m_strSignature[0] == QLatin1String("root header"));
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), pSub->m_tasks.GetCount());
    }

    // The baseline is a copy through the archive: same ids and uuids, other objects, no
    // links, no groups of its root, no nested baselines, no texts of its sub-packs.
    void testAddPlanCopiesProject()
    {
        CModelFixture fx;
        CPack* pRoot = fx.Root();
        CPack* pP = fx.AddPack(pRoot, 2, July2024(1), July2024(5));
        CTask* pA = fx.AddTask(pP, 3, July2024(1) + 8 * nHour, 8 * nHour);
        CTask* pB = fx.AddTask(pP, 4, July2024(2) + 8 * nHour, 8 * nHour);
        CTask* pC = fx.AddTask(pRoot, 5, July2024(3) + 8 * nHour, 8 * nHour);
        fx.AddLink(pA, pB);
        fx.AddLink(pB, pC);
        auto* pGroup = new CIncompatibl;
        pGroup->AddTask(pA);
        pGroup->AddTask(pC);
        pRoot->m_incompatibls.AddTail(pGroup);
        pRoot->m_strSignature[1] = QStringLiteral("root header");
        pP->m_strSignature[1] = QStringLiteral("sub header");
        pA->m_nSortKey = 17;
        for (const qint64 nId : {1, 2, 5}) {
            auto* pOld = new CPlan;
            pOld->m_nId = nId;
            pRoot->m_plans.AddTail(pOld);
        }

        CPlan* pPlan = pRoot->AddPlan(QStringLiteral("Plan A"));
        CPPUNIT_ASSERT(pPlan != nullptr);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("after 1, 2, 5", qint64(6), pPlan->m_nId);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("selected", qint64(6), pRoot->m_nPlanSelect);
        CPPUNIT_ASSERT(pPlan->m_strName == QLatin1String("Plan A"));
        CPPUNIT_ASSERT(pRoot->m_plans.GetTail() == pPlan);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("sort keys reset", qint64(0), pA->m_nSortKey);

        CPack& copy = pPlan->m_pack;
        CPPUNIT_ASSERT_EQUAL(qint64(1), copy.m_nId);
        CPPUNIT_ASSERT(copy.m_strUUID == pRoot->m_strUUID);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), copy.m_packs.GetCount());
        CPack* pCopyP = copy.m_packs.GetHead();
        CPPUNIT_ASSERT(pCopyP != pP && pCopyP->m_nId == 2 && pCopyP->m_strUUID == pP->m_strUUID);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), pCopyP->m_tasks.GetCount());
        CTask* pCopyA = pCopyP->m_tasks.GetHead();
        CPPUNIT_ASSERT(pCopyA != pA && pCopyA->m_nId == 3 && pCopyA->m_strUUID == pA->m_strUUID);
        CPPUNIT_ASSERT_EQUAL(pA->m_timeFinish, pCopyA->m_timeFinish);
        CPPUNIT_ASSERT_MESSAGE("links deleted", copy.m_serials.IsEmpty() && pCopyP->m_serials.IsEmpty() &&
                                                    pCopyA->m_serialsNext.IsEmpty());
        CPPUNIT_ASSERT_MESSAGE("root groups deleted",
                               copy.m_incompatibls.IsEmpty() && pCopyA->m_pIncompatibl == nullptr);
        CPPUNIT_ASSERT_MESSAGE("no nested baselines", copy.m_plans.IsEmpty());
        CPPUNIT_ASSERT_MESSAGE("sub-pack texts emptied", pCopyP->m_strSignature[1].isEmpty());
        CPPUNIT_ASSERT_MESSAGE("root texts kept", copy.m_strSignature[1] == QLatin1String("root header"));

        CPPUNIT_ASSERT_MESSAGE("the project keeps its links and groups", pP->m_serials.GetCount() == 1 &&
                                                                             pRoot->m_serials.GetCount() == 1 &&
                                                                             pA->m_pIncompatibl == pGroup);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("four baselines", qsizetype(4), pRoot->m_plans.GetCount());
    }

    // Over generated trees (nested packs, links of every type across packs, groups, tasks
    // without a uuid), GetMaxIdByWalk agrees with GetMaxId, and the baseline AddPlan makes
    // equals the plain copy: the whole project
    // through the archive, links and all, cleaned by AttachNewPlan. Both are compared by
    // their archive bytes; the copy's tasks keep the live uuids and hold no links.
    void testAddPlanMatchesFullCopyOverGeneratedTrees()
    {
        std::mt19937 random(20261213);
        for (int nRound = 0; nRound < 25; ++nRound) {
            CModelFixture fx;
            CPack* pRoot = fx.Root();
            std::vector<CPack*> packs{pRoot};
            std::vector<CTask*> tasks;
            qint64 nId = 2;
            const int nShapes = 5 + int(random() % 60);
            for (int i = 0; i < nShapes; ++i) {
                CPack* pParent = packs[random() % packs.size()];
                if (random() % 4 == 0 && packs.size() < 12) {
                    packs.push_back(fx.AddPack(pParent, nId++, July2024(1), July2024(20)));
                    continue;
                }
                CTask* pTask = fx.AddTask(pParent, nId++, July2024(1 + int(random() % 10)) + 8 * nHour,
                                          qint64(random() % 4) * 8 * nHour);
                if (random() % 10 == 0)
                    pTask->SetUUID(QString());
                tasks.push_back(pTask);
            }
            for (size_t i = 1; i < tasks.size(); ++i) {
                for (int k = int(random() % 3); k > 0; --k) {
                    CSerial* pLink = fx.AddLink(tasks[random() % i], tasks[i], int(random() % 4));
                    pLink->m_nTypeDelay = int(random() % 3);
                    pLink->m_nDelayTime = qint64(random() % 3) * nHour;
                }
            }
            if (tasks.size() > 3) {
                auto* pGroup = new CIncompatibl;
                pGroup->AddTask(tasks[0]);
                pGroup->AddTask(tasks[tasks.size() - 1]);
                CPack* pOwner = pGroup->GetCommonPack();
                (pOwner ? pOwner : pRoot)->m_incompatibls.AddTail(pGroup);
            }

            // The walk answers what the index answers, negative and large ids included.
            if (!tasks.empty() && random() % 2 == 0)
                tasks[random() % tasks.size()]->SetId(random() % 2 == 0 ? -7 : 50000);
            CPPUNIT_ASSERT_EQUAL(pRoot->GetMaxId(), pRoot->GetMaxIdByWalk());
            for (const CPack* pPack : packs)
                CPPUNIT_ASSERT_EQUAL(pPack->GetMaxId(), pPack->GetMaxIdByWalk());

            auto* pPlain = new CPlan;
            {
                pRoot->SetSortKeyAll(0);
                CMemFile file(4096);
                CArchive ar(&file, CArchive::store);
                pRoot->Serialize(ar, nullptr, true, false);
                ar.Close();
                file.SeekToBegin();
                CArchive arRead(&file, CArchive::load);
                CMapShapes mapShapes;
                CPPUNIT_ASSERT(pPlain->m_pack.Serialize(arRead, &mapShapes, true, false));
            }
            pRoot->AttachNewPlan(pPlain, QStringLiteral("plain"));
            CPlan* pPlan = pRoot->AddPlan(QStringLiteral("fast"));
            CPPUNIT_ASSERT(pPlan != nullptr);
            CPPUNIT_ASSERT_MESSAGE("round " + std::to_string(nRound),
                                   TreeBytes(pPlan->m_pack) == TreeBytes(pPlain->m_pack));
            CTasks copied;
            pPlan->m_pack.GetAllTasks(copied);
            CPPUNIT_ASSERT_EQUAL(qsizetype(tasks.size()), copied.GetCount());
            for (const CTask* pCopy : copied) {
                CPPUNIT_ASSERT(pCopy->m_serialsNext.IsEmpty() && pCopy->m_serialsPrevious.IsEmpty());
                const CTask* pLive = pRoot->GetTaskById(pCopy->m_nId);
                CPPUNIT_ASSERT(pLive != nullptr && pLive != pCopy && pLive->m_strUUID == pCopy->m_strUUID);
            }
        }
    }

    void testSortChildren()
    {
        CModelFixture fx;
        for (const qint64 nId : {10, 4, 8})
            fx.AddTask(fx.Root(), nId, July2024(1) + 8 * nHour, 8 * nHour);
        for (const qint64 nId : {30, 20})
            fx.AddPack(fx.Root(), nId);
        fx.Root()->SortChildren();
        QList<qint64> lstTasks, lstPacks;
        for (CTask* pTask : fx.Root()->m_tasks)
            lstTasks.append(pTask->m_nId);
        for (CPack* pPack : fx.Root()->m_packs)
            lstPacks.append(pPack->m_nId);
        CPPUNIT_ASSERT(lstTasks == (QList<qint64>{4, 8, 10}));
        CPPUNIT_ASSERT(lstPacks == (QList<qint64>{20, 30}));
    }

    // Codes 2, 2, 7 with ids 10, 4, 8 become 4:1, 10:2, 8:3; sub-packs are numbered too.
    void testRenumberWbsCodes()
    {
        CModelFixture fx;
        CTask* p10 = fx.AddTask(fx.Root(), 10, July2024(1) + 8 * nHour, 8 * nHour);
        CTask* p4 = fx.AddTask(fx.Root(), 4, July2024(1) + 8 * nHour, 8 * nHour);
        CPack* p8 = fx.AddPack(fx.Root(), 8);
        CTask* pInnerA = fx.AddTask(p8, 20, July2024(1) + 8 * nHour, 8 * nHour);
        CTask* pInnerB = fx.AddTask(p8, 21, July2024(1) + 8 * nHour, 8 * nHour);
        p10->m_nWbsCode = 2;
        p4->m_nWbsCode = 2;
        p8->m_nWbsCode = 7;
        pInnerA->m_nWbsCode = 9;
        pInnerB->m_nWbsCode = 5;
        fx.Root()->RenumberWbsCodes();
        struct SCase {
            const char* pszName;
            CShape* pShape;
            qint64 nCode;
        };
        const SCase cases[] = {
            {"id 4", p4, 1}, {"id 10", p10, 2}, {"id 8", p8, 3}, {"inner 21", pInnerB, 1}, {"inner 20", pInnerA, 2}};
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nCode, c.pShape->m_nWbsCode);
    }

    // Six tasks; A = codes 3, 4 and B = codes 5, 6 (4 and 6 are sub items).
    void testMoveShapeOrder()
    {
        CModelFixture fx;
        CTask* pTasks[6];
        for (int i = 0; i < 6; ++i)
            pTasks[i] = fx.AddTask(fx.Root(), 2 + i, July2024(1) + 8 * nHour, 8 * nHour);
        pTasks[3]->m_bSubItem = 1;
        pTasks[5]->m_bSubItem = 1;
        auto codes = [&]() {
            QList<qint64> lst;
            for (CTask* pTask : pTasks)
                lst.append(pTask->m_nWbsCode);
            return lst;
        };

        fx.Root()->MoveShapeOrder(pTasks[2], true);
        CPPUNIT_ASSERT_MESSAGE("A down past B", codes() == (QList<qint64>{1, 2, 5, 6, 3, 4}));
        fx.Root()->MoveShapeOrder(pTasks[2], false);
        CPPUNIT_ASSERT_MESSAGE("A up past B", codes() == (QList<qint64>{1, 2, 3, 4, 5, 6}));
        // Moving a sub item moves its whole group.
        fx.Root()->MoveShapeOrder(pTasks[5], false);
        CPPUNIT_ASSERT_MESSAGE("B up past A", codes() == (QList<qint64>{1, 2, 5, 6, 3, 4}));
        fx.Root()->MoveShapeOrder(pTasks[4], true);
        CPPUNIT_ASSERT_MESSAGE("B down again", codes() == (QList<qint64>{1, 2, 3, 4, 5, 6}));

        fx.Root()->MoveShapeOrder(pTasks[0], false);
        CPPUNIT_ASSERT_MESSAGE("first stays", codes() == (QList<qint64>{1, 2, 3, 4, 5, 6}));
        fx.Root()->MoveShapeOrder(pTasks[4], true);
        CPPUNIT_ASSERT_MESSAGE("last group stays", codes() == (QList<qint64>{1, 2, 3, 4, 5, 6}));
    }

    void testGetInsertWbsCode()
    {
        CModelFixture fx;
        CPack* pRoot = fx.Root();
        pRoot->m_nRow = 0;
        CTask* pT1 = fx.AddTask(pRoot, 2, July2024(1) + 8 * nHour, 8 * nHour);
        CTask* pT2 = fx.AddTask(pRoot, 3, July2024(3) + 8 * nHour, 8 * nHour);
        CTask* pT2Sub = fx.AddTask(pRoot, 4, July2024(4) + 8 * nHour, 8 * nHour);
        pT2Sub->m_bSubItem = 1;
        CPack* pPack = fx.AddPack(pRoot, 5, July2024(2), July2024(5));
        CTask* pInner = fx.AddTask(pPack, 6, July2024(2) + 8 * nHour, 8 * nHour);
        pT1->m_nRow = 1;
        pT2->m_nRow = 2;
        pT2Sub->m_nRow = 3;
        pPack->m_nRow = 4;
        pInner->m_nRow = 5;

        struct SCase {
            const char* pszName;
            int nRow;
            qint64 time;
            qint64 nCode;
        };
        const SCase cases[] = {
            {"own row", 0, July2024(1), 1},
            {"row of a task starting after the time", 2, July2024(1), 2},
            {"row of a task starting before the time: after its group", 2, July2024(10), 4},
            {"row of a sub item: its group decides", 3, July2024(10), 4},
            {"row of a pack", 4, July2024(1), 4},
            {"row inside a sub-pack: the inner code", 5, July2024(1), 1},
            {"no shape at the row", 9, July2024(1), 5},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nCode, pRoot->GetInsertWbsCode(c.nRow, c.time));
    }

    void testFindPackAboveRow()
    {
        CModelFixture fx;
        CPack* pRoot = fx.Root();
        pRoot->m_nRow = 0;
        CTask* pT1 = fx.AddTask(pRoot, 2, July2024(1) + 8 * nHour, 8 * nHour);
        CPack* pPack = fx.AddPack(pRoot, 3, July2024(3), July2024(5));
        CTask* pInner = fx.AddTask(pPack, 4, July2024(3) + 8 * nHour, 8 * nHour);
        CTask* pT2 = fx.AddTask(pRoot, 5, July2024(1) + 8 * nHour, 8 * nHour);
        CPack* pHidden = fx.AddPack(pRoot, 6);
        pT1->m_nRow = 1;
        pPack->m_nRow = 2;
        pInner->m_nRow = 3;
        pT2->m_nRow = 4;

        struct SCase {
            const char* pszName;
            int nRow;
            qint64 time;
            CPack* pExpected;
        };
        const SCase cases[] = {
            {"below a task of the root", 1, 0, pRoot},
            {"at an open pack, time 0", 2, 0, pPack},
            {"at an open pack starting before the time", 2, July2024(4), pPack},
            {"at a pack starting after the time", 2, July2024(2), pRoot},
            {"at a task inside the pack", 3, 0, pPack},
            {"past the last row", 8, 0, pRoot},
            {"above every shown shape; hidden shapes do not count", 0, 0, pRoot},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.pExpected, pRoot->FindPackAboveRow(c.nRow, c.time));

        pInner->m_nRow = -1;
        CPPUNIT_ASSERT_EQUAL_MESSAGE("a closed pack gives its parent", pRoot, pRoot->FindPackAboveRow(2, 0));
        CPPUNIT_ASSERT(pHidden->m_nRow == -1);
    }

    // Links and groups go to the deepest pack common to their tasks.
    void testRehomeSerialsAndGroups()
    {
        CModelFixture fx;
        CPack* pRoot = fx.Root();
        CPack* pP = fx.AddPack(pRoot, 2);
        CPack* pQ = fx.AddPack(pP, 3);
        CPack* pR = fx.AddPack(pP, 4);
        CTask* pA = fx.AddTask(pQ, 5, July2024(1) + 8 * nHour, 8 * nHour);
        CTask* pB = fx.AddTask(pQ, 6, July2024(2) + 8 * nHour, 8 * nHour);
        CTask* pC = fx.AddTask(pR, 7, July2024(3) + 8 * nHour, 8 * nHour);
        CSerial* pAB = NewLooseLink(pA, pB);
        CSerial* pBC = NewLooseLink(pB, pC);
        pRoot->m_serials.AddTail(pAB);
        pQ->m_serials.AddTail(pBC);
        auto* pGroup = new CIncompatibl;
        pGroup->AddTask(pA);
        pGroup->AddTask(pC);
        pR->m_incompatibls.AddTail(pGroup);

        pRoot->RehomeSerials();
        CPPUNIT_ASSERT_MESSAGE("root link moved down", pRoot->m_serials.IsEmpty());
        CPPUNIT_ASSERT_MESSAGE("into the sub-pack of both",
                               pQ->m_serials.GetCount() == 1 && pQ->m_serials.GetHead() == pAB);
        CPPUNIT_ASSERT_MESSAGE("link across sub-packs moved up",
                               pP->m_serials.GetCount() == 1 && pP->m_serials.GetHead() == pBC);
        CPPUNIT_ASSERT_MESSAGE("group moved to the parent",
                               pR->m_incompatibls.IsEmpty() && pP->m_incompatibls.GetCount() == 1);
        CPPUNIT_ASSERT_MESSAGE("identity kept", pA->m_pIncompatibl == pGroup && pA->m_serialsNext.GetHead() == pAB);
    }

    void testRehomeResourceShareds()
    {
        CModelFixture fx;
        CPack* pRoot = fx.Root();
        CPack* pP = fx.AddPack(pRoot, 2);
        CTask* pA = fx.AddTask(pP, 3, July2024(1) + 8 * nHour, 8 * nHour);
        CTask* pB = fx.AddTask(pP, 4, July2024(2) + 8 * nHour, 8 * nHour);
        auto* pRole = new CResourceShared(1, 2, 1.0);
        pRole->m_tasks.AddTail(pA);
        pRole->m_tasks.AddTail(pB);
        pRoot->m_resourceShareds[4].AddTail(pRole);
        auto* pMachine = new CResourceShared(2, 1.0);
        pMachine->m_tasks.AddTail(pA);
        pRoot->m_resourceShareds[5].AddTail(pMachine);

        pRoot->RehomeResourceShareds();
        CPPUNIT_ASSERT_MESSAGE("machine role moved",
                               pRoot->m_resourceShareds[4].IsEmpty() && pP->m_resourceShareds[4].GetCount() == 1);
        CPPUNIT_ASSERT_MESSAGE("machine stays",
                               pRoot->m_resourceShareds[5].GetCount() == 1 && pP->m_resourceShareds[5].IsEmpty());
    }

    // Predecessor texts: unknown ids are dropped; the link lands in its deepest pack.
    void testLinksFromImportTexts()
    {
        CModelFixture fx;
        CPack* pRoot = fx.Root();
        CPack* pP = fx.AddPack(pRoot, 2);
        CTask* pA = fx.AddTask(pP, 3, July2024(1) + 8 * nHour, 8 * nHour);
        CTask* pB = fx.AddTask(pP, 4, July2024(2) + 8 * nHour, 8 * nHour);
        CTask* pC = fx.AddTask(pRoot, 5, July2024(3) + 8 * nHour, 8 * nHour);
        CMapShapes mapIds;
        mapIds.SetAt(103, pA);
        mapIds.SetAt(104, pB);
        mapIds.SetAt(105, pC);
        pB->m_strImportSerial[0] = QStringLiteral("103 999");
        pC->m_strImportSerial[2] = QStringLiteral("104;3600 abc");

        pRoot->BuildLinksFromImportTexts(mapIds);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("A -> B only", qsizetype(1), pB->m_serialsPrevious.GetCount());
        CSerial* pAB = pB->m_serialsPrevious.GetHead();
        CPPUNIT_ASSERT(pAB->m_pStart == pA && pAB->m_nTypeLink == 0);
        CPPUNIT_ASSERT_MESSAGE("held by the sub-pack", pP->m_serials.GetCount() == 1 && pP->m_serials.GetHead() == pAB);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("B -> C start-start", qsizetype(1), pC->m_serialsPrevious.GetCount());
        CSerial* pBC = pC->m_serialsPrevious.GetHead();
        CPPUNIT_ASSERT(pBC->m_pStart == pB && pBC->m_nTypeLink == 2 && pBC->m_nDelayTime == 3600);
        CPPUNIT_ASSERT_MESSAGE("held by the root",
                               pRoot->m_serials.GetCount() == 1 && pRoot->m_serials.GetHead() == pBC);
        CPPUNIT_ASSERT_MESSAGE("no link with a missing end", pA->m_serialsPrevious.IsEmpty());
    }

    // Groups: members the map does not hold are skipped; a group left with fewer than two
    // tasks is not kept; a task of another group is not taken from it.
    void testGroupsFromImportTexts()
    {
        CModelFixture fx;
        CPack* pRoot = fx.Root();
        CTask* pC = fx.AddTask(pRoot, 5, July2024(3) + 8 * nHour, 8 * nHour);
        CTask* pD = fx.AddTask(pRoot, 6, July2024(4) + 8 * nHour, 8 * nHour);
        CTask* pE = fx.AddTask(pRoot, 7, July2024(5) + 8 * nHour, 8 * nHour);
        CTask* pF = fx.AddTask(pRoot, 8, July2024(5) + 8 * nHour, 8 * nHour);
        CPack* pP = fx.AddPack(pRoot, 2);
        CTask* pA = fx.AddTask(pP, 3, July2024(1) + 8 * nHour, 8 * nHour);
        CTask* pB = fx.AddTask(pP, 4, July2024(2) + 8 * nHour, 8 * nHour);
        auto* pExisting = new CIncompatibl;
        pExisting->AddTask(pD);
        pExisting->AddTask(pE);
        pRoot->m_incompatibls.AddTail(pExisting);
        CMapShapes mapIds;
        for (CTask* pTask : {pA, pB, pC, pD, pE, pF})
            mapIds.SetAt(pTask->m_nId, pTask);
        mapIds.SetAt(2, pP);
        pC->m_strImportIncompatibl = QStringLiteral("5 6 88 2");
        pE->m_strImportIncompatibl = QStringLiteral("7 5");
        pF->m_strImportIncompatibl = QStringLiteral("x");
        pA->m_strImportIncompatibl = QStringLiteral("3  4 77");
        pB->m_strImportIncompatibl = QStringLiteral("3 4");

        pRoot->BuildLinksFromImportTexts(mapIds);
        CPPUNIT_ASSERT_MESSAGE("A and B grouped", pA->m_pIncompatibl && pA->m_pIncompatibl == pB->m_pIncompatibl);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), pA->m_pIncompatibl->m_tasks.GetCount());
        CPPUNIT_ASSERT_MESSAGE("in the deepest common pack", pP->m_incompatibls.GetCount() == 1 &&
                                                                 pP->m_incompatibls.GetHead() == pA->m_pIncompatibl);
        CPPUNIT_ASSERT_MESSAGE("C alone is no group", pC->m_pIncompatibl == nullptr);
        CPPUNIT_ASSERT_MESSAGE("D stays in its group",
                               pD->m_pIncompatibl == pExisting && pE->m_pIncompatibl == pExisting);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), pExisting->m_tasks.GetCount());
        CPPUNIT_ASSERT_MESSAGE("F has no group", pF->m_pIncompatibl == nullptr);
        CPPUNIT_ASSERT_MESSAGE("only the old group in the root",
                               pRoot->m_incompatibls.GetCount() == 1 && pRoot->m_incompatibls.GetHead() == pExisting);
    }

    void testCopyAndIsEqual()
    {
        CModelFixture fx;
        CPack* pSource = fx.AddPack(fx.Root(), 2, July2024(1), July2024(5));
        CTask* pTask = fx.AddTask(pSource, 3, July2024(1) + 8 * nHour, 8 * nHour);
        pSource->m_strCode = QStringLiteral("P-2");
        pSource->m_strSignature[4] = QStringLiteral("footer");
        pSource->m_nPlanSelect = 3;
        pSource->m_bExpanded = 0;
        pSource->m_nCorridorBottom = 40;
        pSource->m_strUserFieldName[19] = QStringLiteral("Cost centre");
        pSource->m_strTextDefaultPosition[1][6] = QStringLiteral("%code%");
        pSource->m_nCustomerId = 12;
        pSource->m_timeStatus = July2024(2);
        pSource->m_bTrustedScheduling = 1;
        pSource->m_config->m_nStepTime = 900;
        pSource->m_config->m_arrControlConfig[2].m_nWidthLeft = 333;
        pSource->m_resourceColors.AddTail(new CResourceColor(2, 7, 0x00FF00));
        auto* pShared = new CResourceShared(9, 2, 0.5);
        pShared->m_tasks.AddTail(pTask);
        pShared->m_strNotes = QStringLiteral("shared");
        pSource->m_resourceShareds[4].AddTail(pShared);
        auto* pFavorit = new CFavorit;
        pFavorit->m_strName = QStringLiteral("View");
        pSource->m_arrFavorit.Add(pFavorit);
        pSource->m_arrDBDocument.Add(new CDmsDocument);

        CPack copy;
        copy.m_resourceColors.AddTail(new CResourceColor(1, 1, 1));
        CPPUNIT_ASSERT(!CPack::IsEqual(&copy, pSource));
        copy.Copy(pSource);
        CPPUNIT_ASSERT_MESSAGE("equal after the copy", CPack::IsEqual(&copy, pSource));
        CPPUNIT_ASSERT_MESSAGE("no children copied", copy.m_tasks.IsEmpty());
        CPPUNIT_ASSERT_MESSAGE("colours replaced", copy.m_resourceColors.GetCount() == 1);
        CPPUNIT_ASSERT_MESSAGE("deep copies", copy.m_resourceShareds[4].GetHead() != pShared &&
                                                  copy.m_arrFavorit[0] != pFavorit &&
                                                  copy.m_arrDBDocument[0] != pSource->m_arrDBDocument[0]);
        CPPUNIT_ASSERT(copy.m_resourceShareds[4].GetHead()->m_tasks.GetHead() == pTask);

        struct SChange {
            const char* pszName;
            void (*change)(CPack&);
        };
        static const SChange changes[] = {
            {"name", [](CPack& p) { p.m_strName += QLatin1Char('x'); }},
            {"signature", [](CPack& p) { p.m_strSignature[4].clear(); }},
            {"open flag", [](CPack& p) { p.m_bExpanded = 1; }},
            {"user field name", [](CPack& p) { p.m_strUserFieldName[19].clear(); }},
            {"default label", [](CPack& p) { p.m_strTextDefaultPosition[1][6].clear(); }},
            {"customer", [](CPack& p) { p.m_nCustomerId = 0; }},
            {"status date", [](CPack& p) { p.m_timeStatus = 0; }},
            {"shared notes", [](CPack& p) { p.m_resourceShareds[4].GetHead()->m_strNotes.clear(); }},
            {"shared utilisation", [](CPack& p) { p.m_resourceShareds[4].GetHead()->m_dUtilization = 0.25; }},
            {"shared tasks", [](CPack& p) { p.m_resourceShareds[4].GetHead()->m_tasks.RemoveAll(); }},
            {"colour", [](CPack& p) { p.m_resourceColors.GetHead()->m_nColor = 0; }},
            {"step time", [](CPack& p) { p.m_config->m_nStepTime = 3600; }},
            {"layout", [](CPack& p) { p.m_config->m_arrControlConfig[2].m_nWidthLeft = 334; }},
            {"second layout set", [](CPack& p) { p.m_config->m_arrControlConfigAdd[7].m_nHeightBottom = 9; }},
            {"saved view", [](CPack& p) { p.m_arrFavorit[0]->m_strName.clear(); }},
            {"scheduling mode", [](CPack& p) { p.m_bTrustedScheduling = 0; }},
            {"read only", [](CPack& p) { p.m_bReadOnly = 1; }},
        };
        for (const SChange& c : changes) {
            CPack changed;
            changed.Copy(pSource);
            c.change(changed);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !CPack::IsEqual(&changed, pSource));
            changed.m_pParent = nullptr;
        }
        copy.m_pParent = nullptr;
    }

    void testRelinkParents()
    {
        CModelFixture fx;
        CPack* pP = fx.AddPack(fx.Root(), 2);
        CTask* pA = fx.AddTask(pP, 3, July2024(1) + 8 * nHour, 8 * nHour);
        CTask* pB = fx.AddTask(fx.Root(), 4, July2024(1) + 8 * nHour, 8 * nHour);
        CPlan* pPlan = NewPlanWithTree(30);
        fx.Root()->m_plans.AddTail(pPlan);
        CPack* pPlanSub = pPlan->m_pack.m_packs.GetHead();
        pA->m_pParent = nullptr;
        pB->m_pParent = pP;
        pP->m_pParent = nullptr;
        pPlanSub->m_pParent = nullptr;
        fx.Root()->RelinkParents();
        CPPUNIT_ASSERT(pA->m_pParent == pP && pB->m_pParent == fx.Root() && pP->m_pParent == fx.Root());
        CPPUNIT_ASSERT_MESSAGE("baseline tree", pPlanSub->m_pParent == &pPlan->m_pack);
    }

    void testBulkResets()
    {
        CModelFixture fx;
        CPack* pP = fx.AddPack(fx.Root(), 2);
        CPack* pQ = fx.AddPack(pP, 3);
        CTask* pA = fx.AddTask(pQ, 4, July2024(1) + 8 * nHour, 8 * nHour);
        CTask* pB = fx.AddTask(fx.Root(), 5, July2024(1) + 8 * nHour, 8 * nHour);
        CPlan* pPlan = NewPlanWithTree(30);
        fx.Root()->m_plans.AddTail(pPlan);
        CShape* pShapes[] = {fx.Root(), pP, pQ, pA, pB};
        for (CShape* pShape : pShapes) {
            pShape->m_nRow = 3;
            pShape->m_pPassLink = pShape;
            pShape->m_nPassValue = 5;
            pShape->m_pointPert = POINT{10, 20};
        }
        pPlan->m_pack.m_packs.GetHead()->m_nRow = 2;
        pA->m_bDBNextMissing = 1;
        pA->m_timeDBReserveBefore = -5;
        pB->m_nBuildMark = 4;
        pQ->m_nCorridorTop = 8;

        fx.Root()->SetSortKeyAll(7);
        fx.Root()->SetViewOrderAll(8);
        fx.Root()->SetScheduleMarkAll(9);
        fx.Root()->ClearPassValues();
        fx.Root()->ClearPassLinks();
        fx.Root()->ClearRows();
        fx.Root()->ClearPertPositions();
        fx.Root()->ClearCrossProjectMarks();
        fx.Root()->ClearBuildMarks();
        for (CShape* pShape : pShapes) {
            CPPUNIT_ASSERT_EQUAL(qint64(7), pShape->m_nSortKey);
            CPPUNIT_ASSERT_EQUAL(qint64(8), pShape->m_nViewOrder);
            CPPUNIT_ASSERT_EQUAL(qint64(9), pShape->m_nScheduleMark);
            CPPUNIT_ASSERT_EQUAL(qint64(0), pShape->m_nPassValue);
            CPPUNIT_ASSERT(pShape->m_pPassLink == nullptr);
            CPPUNIT_ASSERT_EQUAL(qint32(-1), pShape->m_nRow);
            CPPUNIT_ASSERT_EQUAL(qint32(-1), pShape->m_pointPert.x);
            CPPUNIT_ASSERT_EQUAL(qint32(-1), pShape->m_pointPert.y);
        }
        CPPUNIT_ASSERT_EQUAL_MESSAGE("baseline rows", qint32(-1), pPlan->m_pack.m_packs.GetHead()->m_nRow);
        CPPUNIT_ASSERT_EQUAL(-1, pQ->m_nCorridorTop);
        CPPUNIT_ASSERT_EQUAL(-1, pQ->m_nCorridorBottom);
        CPPUNIT_ASSERT_EQUAL(qint32(0), pA->m_bDBNextMissing);
        CPPUNIT_ASSERT_EQUAL(CShape::timeNoDate, pA->m_timeDBReserveBefore);
        CPPUNIT_ASSERT_EQUAL(qint32(0), pB->m_nBuildMark);

        fx.Root()->SetDepthKeys(0);
        CPPUNIT_ASSERT_EQUAL(qint64(0), fx.Root()->m_nSortKey);
        CPPUNIT_ASSERT_EQUAL(qint64(1), pP->m_nSortKey);
        CPPUNIT_ASSERT_EQUAL(qint64(2), pQ->m_nSortKey);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("tasks untouched", qint64(7), pA->m_nSortKey);
    }

    // Sort arrays: key first, equal keys in outline order; fewer than two elements refused.
    void testShapeHelperSort()
    {
        CModelFixture fx;
        CPack* pP = fx.AddPack(fx.Root(), 2);
        CTask* pA = fx.AddTask(pP, 3, July2024(1) + 8 * nHour, 8 * nHour);
        CTask* pB = fx.AddTask(fx.Root(), 4, July2024(1) + 8 * nHour, 8 * nHour);
        pB->m_nWbsCode = 0;
        CQArray<CShapeHelperInt> arr;
        arr.Add(CShapeHelperInt(pA, 5));
        arr.Add(CShapeHelperInt(pP, 5));
        arr.Add(CShapeHelperInt(pB, 9));
        arr.Add(CShapeHelperInt(fx.Root(), 5));
        arr.Sort();
        CPPUNIT_ASSERT_MESSAGE("root, pack, its task, then key 9", arr[0].m_pShape == fx.Root() &&
                                                                       arr[1].m_pShape == pP && arr[2].m_pShape == pA &&
                                                                       arr[3].m_pShape == pB);

        errno = 0;
        CPPUNIT_ASSERT(!CQArray<CShapeHelperInt>::QuickSort(arr.GetData(), 1));
        CPPUNIT_ASSERT_EQUAL(EINVAL, errno);

        CShapes list;
        list.AddTail(pA);
        list.AddTail(pB);
        list.AddTail(pP);
        list.AddTail(fx.Root());
        SortShapesByOutline(list);
        CPPUNIT_ASSERT_MESSAGE("outline order", list.GetHead() == fx.Root());
        POSITION position = list.GetHeadPosition();
        list.GetNext(position);
        CPPUNIT_ASSERT(list.GetNext(position) == pB);
        CPPUNIT_ASSERT(list.GetNext(position) == pP);
        CPPUNIT_ASSERT(list.GetNext(position) == pA);
    }

private:
    qint64 m_savedDefault = 0;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPackEditTest, "Model");
