#include "BaseCalss/files/ArrFavorit.h"
#include "BaseCalss/files/Favorit.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/PackReserveRollUp.h"
#include "BaseCalss/pool/ResourceColor.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/resources/TreeResources.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "tests/AssignmentFixture.h"
#include "tests/ModelFixture.h"
#include "foundation/Settings.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"

#include <cppunit/extensions/HelperMacros.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr qint64 nHour = 3600;

std::string Std(const QString& str)
{
    return str.toStdString();
}

// Ids of a list of shapes joined by blanks.
template <class TList> std::string Ids(const TList& list)
{
    QStringList ids;
    for (const CShape* pShape : list)
        ids += QString::number(pShape->m_nId);
    return Std(ids.join(QLatin1Char(' ')));
}

// The lookups as the tree walk defines them: the oracle for the index.
CShape* WalkShapeById(const CPack* pPack, qint64 nId)
{
    if (pPack->m_nId == nId)
        return const_cast<CPack*>(pPack);
    for (CPack* pChild : pPack->m_packs) {
        if (pChild->m_nId == nId)
            return pChild;
    }
    for (CTask* pTask : pPack->m_tasks) {
        if (pTask->m_nId == nId)
            return pTask;
    }
    for (const CPack* pChild : pPack->m_packs) {
        if (CShape* pFound = WalkShapeById(pChild, nId))
            return pFound;
    }
    return nullptr;
}

CPack* WalkPackById(const CPack* pPack, qint64 nId)
{
    if (pPack->m_nId == nId)
        return const_cast<CPack*>(pPack);
    for (const CPack* pChild : pPack->m_packs) {
        if (CPack* pFound = WalkPackById(pChild, nId))
            return pFound;
    }
    return nullptr;
}

CTask* WalkTaskByUuid(const CPack* pPack, const QString& strUuid)
{
    for (CTask* pTask : pPack->m_tasks) {
        if (pTask->m_strUUID == strUuid)
            return pTask;
    }
    for (const CPack* pChild : pPack->m_packs) {
        if (CTask* pFound = WalkTaskByUuid(pChild, strUuid))
            return pFound;
    }
    return nullptr;
}

QByteArray StoreSettings(CPack& pack)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    pack.SerializeSettings(ar);
    ar << qint32(0x5EED);
    ar.Close();
    return file.GetData();
}

void LoadSettings(CPack& pack, const QByteArray& bytes, unsigned nSchema)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    ar.SetSchema(nSchema);
    pack.SerializeSettings(ar);
    qint32 nSentinel = 0;
    ar >> nSentinel;
    CPPUNIT_ASSERT_EQUAL_MESSAGE("the record is read exactly", qint32(0x5EED), nSentinel);
}

qint64 At(int nDay, int nHourOfDay, int nMinute = 0)
{
    return July2024(nDay) + nHourOfDay * nHour + nMinute * 60;
}

// The roll-up written plainly, one pack after the other, for generated trees.
bool PlainAnchor(const CPack* pPack, qint64& timeAnchor)
{
    for (const CPack* pNode = pPack; pNode; pNode = pNode->m_pParent) {
        if (pNode->m_bFixTime || (!pNode->m_pParent && (pNode->m_nId == 0 || pNode->m_bFixTime))) {
            timeAnchor = pNode->m_timeStart;
            return true;
        }
    }
    return false;
}

qint64 PlainRoundUp(qint64 t, qint64 nStep)
{
    const qint64 nRemainder = nStep > 0 ? t % nStep : 0;
    return nRemainder > 0 ? t + nStep - nRemainder : t;
}

void PlainRollUp(CPack* pPack, qint64 nStep)
{
    const bool bDerive = !(pPack->m_nId == 0 || pPack->m_bFixTime);
    if (bDerive) {
        if (!pPack->m_tasks.IsEmpty() || !pPack->m_packs.IsEmpty()) {
            pPack->m_timeStart = pPack->m_timeEarliestStart = std::numeric_limits<qint64>::max();
            pPack->m_timeFinish = pPack->m_timeLatestFinish = 0;
        } else {
            pPack->m_timeFinish = pPack->m_timeStart;
            pPack->m_timeEarliestStart = pPack->m_timeLatestFinish = 0;
        }
    }
    pPack->m_timeLastFinish = pPack->m_timeFinish;
    const auto take = [&](qint64 timeStart, qint64 timeFinish, qint64 timeEarliest, qint64 timeLatest, qint64 timeLast) {
        if (bDerive) {
            pPack->m_timeStart = std::min(pPack->m_timeStart, timeStart);
            pPack->m_timeFinish = std::max({pPack->m_timeFinish, timeFinish, timeLast});
            pPack->m_timeEarliestStart = std::min(pPack->m_timeEarliestStart, timeEarliest);
            pPack->m_timeLatestFinish = std::max(pPack->m_timeLatestFinish, timeLatest);
        }
        pPack->m_timeLastFinish = std::max(pPack->m_timeLastFinish, timeLast);
    };
    for (const CTask* pTask : pPack->m_tasks)
        take(pTask->m_timeStart, pTask->m_timeFinish, pTask->m_timeEarliestStart, pTask->m_timeLatestFinish,
             pTask->m_timeFinish);
    for (CPack* pChild : pPack->m_packs) {
        qint64 timeAnchor = 0;
        if (PlainAnchor(pPack, timeAnchor) && pChild->m_timeStart < timeAnchor) {
            pChild->m_timeStart = timeAnchor;
            if (!pChild->m_bFixTime)
                pChild->m_timeFinish = timeAnchor;
            else if (pChild->m_timeFinish < pChild->m_timeStart)
                pChild->m_timeFinish = pChild->m_timeStart;
        }
        if (pChild->m_bFixTime) {
            pChild->m_timeStart = PlainRoundUp(pChild->m_timeStart, nStep);
            pChild->m_timeFinish = PlainRoundUp(pChild->m_timeFinish, nStep);
        }
        PlainRollUp(pChild, nStep);
        take(pChild->m_timeStart, pChild->m_timeFinish, pChild->m_timeEarliestStart, pChild->m_timeLatestFinish,
             pChild->m_timeLastFinish);
    }
    if (pPack->m_bFixTime) {
        pPack->m_timeEarliestStart = pPack->m_timeStart;
        pPack->m_timeLatestFinish = pPack->m_timeFinish;
    }
}

// A tree of more than 9,000 tasks in sub-packs three deep, some fixed (off the step, some
// starting before their fixed parent), some empty; alike for the same seed.
void MakeLargeTree(CModelFixture& fx, unsigned nSeed)
{
    std::mt19937 random(nSeed);
    const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    qint64 nId = 100;
    std::vector<CPack*> packs{fx.Root()};
    for (int n = 0; n < 40; ++n) {
        CPack* pParent = packs[size_t(pick(int(packs.size())))];
        CPack* pPack = fx.AddPack(pParent, ++nId, At(1 + pick(10), 8 + pick(9), pick(60)), At(12 + pick(10), 9));
        pPack->m_bFixTime = pick(4) == 0 ? 1 : 0;
        packs.push_back(pPack);
    }
    for (int n = 0; n < 9300; ++n) {
        CPack* pPack = packs[size_t(1 + pick(int(packs.size()) - 1))];
        CTask* pTask = fx.AddTask(pPack, ++nId, At(1 + pick(20), 8 + pick(9)), qint64(pick(60)) * nHour);
        pTask->m_timeEarliestStart = pick(3) == 0 ? pTask->m_timeStart - nHour : 0;
        pTask->m_timeLatestFinish = pick(3) == 0 ? pTask->m_timeFinish + nHour : 0;
    }
}
} // namespace

class CPackTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPackTest);
    CPPUNIT_TEST(testNewPackDefaults);
    CPPUNIT_TEST(testIds);
    CPPUNIT_TEST(testLookupsByIdAndUuid);
    CPPUNIT_TEST(testLookupsMatchTreeWalk);
    CPPUNIT_TEST(testLookupsFollowEdits);
    CPPUNIT_TEST(testKeyChangesKeepIndexRight);
    CPPUNIT_TEST(testViewOrderAndChildrenSorted);
    CPPUNIT_TEST(testCollectors);
    CPPUNIT_TEST(testStartAndEndTasks);
    CPPUNIT_TEST(testExpandAndCollapse);
    CPPUNIT_TEST(testCorridors);
    CPPUNIT_TEST(testEmptyPackFigures);
    CPPUNIT_TEST(testCalendarFigures);
    CPPUNIT_TEST(testProjectFilterAndResources);
    CPPUNIT_TEST(testResourcesOfTreeAsPlainWalk);
    CPPUNIT_TEST(testSettingsAsPlainWrites);
    CPPUNIT_TEST(testRollUp);
    CPPUNIT_TEST(testRollUpFixedSubPacks);
    CPPUNIT_TEST(testLargeRollUpAsPlainRollUp);
    CPPUNIT_TEST(testReserveRollUpAsFullRollUp);
    CPPUNIT_TEST(testShiftFixedChildren);
    CPPUNIT_TEST(testRoundDurationsToStep);
    CPPUNIT_TEST(testIncompatiblSerials);
    CPPUNIT_TEST(testFormulaUserFields);
    CPPUNIT_TEST(testSettingsRoundTrip);
    CPPUNIT_TEST(testSettingsOldSchema);
    CPPUNIT_TEST(testDestructorLeavesApplicationPool);
    CPPUNIT_TEST(testExtentByViewType);
    CPPUNIT_TEST_SUITE_END();

public:
    // The extent of a subtree: in the network the boxes and the sub-packs' corridor bands,
    // which reach below their last boxes; in the Gantt view the rows of tasks and sub-packs;
    // in a resource view the tasks alone.
    void testExtentByViewType()
    {
        CModelFixture fx;
        CPack* pRoot = fx.Root();
        CPack* pSub = fx.AddPack(pRoot, 10, July2024(1), July2024(2));
        CTask* pTask = fx.AddTask(pSub, 11, July2024(1) + 8 * 3600, 8 * 3600);
        pTask->m_pointPert = POINT{100, 200};
        pSub->m_pointPert = POINT{100, 50};
        pSub->m_nCorridorTop = 0;
        pSub->m_nCorridorBottom = 900;
        pTask->m_nRow = 1;
        pSub->m_nRow = 4;
        const qint64 tOrigin = July2024(1);

        const QSize network = pRoot->GetExtent(0);
        CPPUNIT_ASSERT_EQUAL(100 + std::max(g_settings.Task.nPRTH, g_settings.Pack.nPRTH), network.width());
        CPPUNIT_ASSERT_EQUAL(900, network.height());

        RECT task{};
        pTask->GetRect(task, 2, CShape::nRectWhole, tOrigin, false);
        RECT pack{};
        pSub->GetRect(pack, 2, CShape::nRectWhole, tOrigin, false);
        const QSize gantt = pRoot->GetExtent(2, tOrigin);
        CPPUNIT_ASSERT_EQUAL(int(std::max(task.right, pack.right)), gantt.width());
        CPPUNIT_ASSERT_EQUAL(int(pack.bottom), gantt.height());

        RECT resource{};
        pTask->GetRect(resource, 4, CShape::nRectWhole, tOrigin, false);
        const QSize resources = pRoot->GetExtent(4, tOrigin);
        CPPUNIT_ASSERT_EQUAL(int(resource.right), resources.width());
        CPPUNIT_ASSERT_EQUAL(int(resource.bottom), resources.height());
    }

    // A root in pool mode 0 that points at the application's pool (not a copy of its own)
    // goes without deleting it; one holding its own copy deletes that.
    void testDestructorLeavesApplicationPool()
    {
        const qsizetype nCalendars = g_reference.m_pXmlDocument.GetXml().size();
        auto* pPack = new CPack;
        pPack->m_nReferenceMode = 0;
        pPack->m_pReference = &g_reference;
        delete pPack;
        CPPUNIT_ASSERT_EQUAL(nCalendars, g_reference.m_pXmlDocument.GetXml().size());
        auto* pOwner = new CPack;
        pOwner->SetReference(0, &g_reference);
        CPPUNIT_ASSERT(pOwner->m_pReference != nullptr && pOwner->m_pReference != &g_reference);
        delete pOwner;
    }

    void testNewPackDefaults()
    {
        CPack pack;
        CPPUNIT_ASSERT_EQUAL(1, pack.m_bExpanded);
        CPPUNIT_ASSERT_EQUAL(1, pack.m_nTypeReference);
        CPPUNIT_ASSERT_EQUAL(1, pack.m_nReferenceMode);
        CPPUNIT_ASSERT(pack.m_pReference == nullptr);
        CPPUNIT_ASSERT_EQUAL(std::string("%name%"), Std(pack.m_strTextDefaultPosition[0][2]));
        CPPUNIT_ASSERT_EQUAL(std::string("%name%"), Std(pack.m_strTextDefaultPosition[1][2]));
        CPPUNIT_ASSERT(pack.m_strTextDefaultPosition[1][0].isEmpty());
        CPPUNIT_ASSERT_EQUAL(qint64(3600), pack.m_config->m_nStepTime);
        CPPUNIT_ASSERT(pack.IsPack());
        CPPUNIT_ASSERT_EQUAL(0, pack.GetBuildMark());
        CPPUNIT_ASSERT(pack.GetConfig() == &pack.m_config.Get());
    }

    void testIds()
    {
        CPack empty;
        CPPUNIT_ASSERT_EQUAL_MESSAGE("empty root with id 0", qint64(4294967295), empty.GetMinId());
        CPPUNIT_ASSERT_EQUAL(qint64(0), empty.GetMaxId());

        CModelFixture fx;
        fx.Root()->m_nId = -7;
        CPack* pA = fx.AddPack(fx.Root(), 20);
        fx.AddTask(fx.Root(), 5, At(1, 8), 8 * nHour);
        fx.AddTask(pA, 31, At(1, 8), 8 * nHour);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("negative root counts as 0", qint64(31), fx.Root()->GetMaxId());
        CPPUNIT_ASSERT_EQUAL(qint64(31), pA->GetMaxId());
        CPPUNIT_ASSERT_EQUAL(qint64(5), fx.Root()->GetMinId());
        fx.AddTask(pA, 40, At(1, 8), 8 * nHour);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("a registered task raises the largest id", qint64(40), fx.Root()->GetMaxId());

        fx.Root()->OffsetIds(100);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("negative ids keep their value", qint64(-7), fx.Root()->m_nId);
        CPPUNIT_ASSERT_EQUAL(qint64(120), pA->m_nId);
        CPPUNIT_ASSERT_EQUAL(qint64(140), fx.Root()->GetMaxId());
        CPPUNIT_ASSERT(fx.Root()->GetTaskById(131) == pA->m_tasks.GetHead());
        CPPUNIT_ASSERT(fx.Root()->GetTaskById(31) == nullptr);
    }

    void testLookupsByIdAndUuid()
    {
        CModelFixture fx;
        CPack* pA = fx.AddPack(fx.Root(), 10);
        CPack* pB = fx.AddPack(pA, 12);
        CTask* pT = fx.AddTask(pA, 11, At(1, 8), 8 * nHour);
        CTask* pU = fx.AddTask(pB, 13, At(1, 8), 8 * nHour);
        CTask* pV = fx.AddTask(fx.Root(), 2, At(1, 8), 8 * nHour);

        CPPUNIT_ASSERT_MESSAGE("own id gives the pack", fx.Root()->GetShapeById(1) == fx.Root());
        CPPUNIT_ASSERT_MESSAGE("a task lookup never gives a pack", fx.Root()->GetTaskById(10) == nullptr);
        CPPUNIT_ASSERT_MESSAGE("a pack lookup never gives a task", fx.Root()->GetPackById(11) == nullptr);
        CPPUNIT_ASSERT(fx.Root()->GetPackById(12) == pB);
        CPPUNIT_ASSERT(fx.Root()->GetTaskById(13) == pU);
        CPPUNIT_ASSERT_MESSAGE("outside the subtree", pB->GetTaskById(11) == nullptr);
        CPPUNIT_ASSERT(pA->GetShapeById(13) == pU);
        CPPUNIT_ASSERT(pA->GetShapeById(2) == nullptr);
        CPPUNIT_ASSERT(fx.Root()->GetShapeById(999) == nullptr);

        CPPUNIT_ASSERT_MESSAGE("uuid finds tasks", fx.Root()->GetShapeByUUID(pT->m_strUUID) == pT);
        CPPUNIT_ASSERT(fx.Root()->GetShapeByUUID(pB->m_strUUID) == pB);
        CPPUNIT_ASSERT_MESSAGE("packs only", fx.Root()->GetPackByUUID(pT->m_strUUID) == nullptr);
        CPPUNIT_ASSERT(fx.Root()->GetPackByUUID(pB->m_strUUID) == pB);
        CPPUNIT_ASSERT(fx.Root()->GetTaskByUUID(pV->m_strUUID) == pV);
        CPPUNIT_ASSERT_MESSAGE("case-sensitive", fx.Root()->GetTaskByUUID(pV->m_strUUID.toUpper()) == nullptr);
        CPPUNIT_ASSERT(fx.Root()->GetTaskByUUID(QString()) == nullptr);

        // Shared keys: the search order decides.
        pU->m_strUUID = pT->m_strUUID; // the two parts of a split task
        pV->m_nId = 10;                // a task with a sub-pack's id
        fx.Root()->InvalidateIndex();
        CPPUNIT_ASSERT_MESSAGE("split parts: the shallower first", fx.Root()->GetTaskByUUID(pT->m_strUUID) == pT);
        CPPUNIT_ASSERT_MESSAGE("sub-packs before tasks", fx.Root()->GetShapeById(10) == pA);
        CPPUNIT_ASSERT(fx.Root()->GetTaskById(10) == pV);
        CPPUNIT_ASSERT(pB->GetTaskByUUID(pT->m_strUUID) == pU);
    }

    void testLookupsMatchTreeWalk()
    {
        // Random trees with repeated ids and uuids, against the walk the lookups define.
        std::mt19937 random(20240701);
        for (int nRound = 0; nRound < 20; ++nRound) {
            CModelFixture fx;
            std::vector<CPack*> packs{fx.Root()};
            std::vector<CTask*> tasks;
            for (int i = 0; i < 60; ++i) {
                CPack* pParent = packs[random() % packs.size()];
                const qint64 nId = qint64(random() % 40);
                if (random() % 3 == 0) {
                    packs.push_back(fx.AddPack(pParent, nId));
                } else {
                    tasks.push_back(fx.AddTask(pParent, nId, At(1, 8), 0));
                    if (random() % 4 == 0 && tasks.size() > 1)
                        tasks.back()->m_strUUID = tasks[random() % (tasks.size() - 1)]->m_strUUID;
                }
            }
            fx.Root()->InvalidateIndex();
            for (CPack* pTop : packs) {
                for (qint64 nId = 0; nId < 40; ++nId) {
                    const std::string strCase = "round " + std::to_string(nRound) + " id " + std::to_string(nId);
                    CPPUNIT_ASSERT_MESSAGE(strCase, pTop->GetShapeById(nId) == WalkShapeById(pTop, nId));
                    CPPUNIT_ASSERT_MESSAGE(strCase, pTop->GetPackById(nId) == WalkPackById(pTop, nId));
                }
                for (CTask* pTask : tasks) {
                    CPPUNIT_ASSERT_MESSAGE("uuid", pTop->GetTaskByUUID(pTask->m_strUUID) ==
                                                       WalkTaskByUuid(pTop, pTask->m_strUUID));
                }
            }
        }
    }

    void testLookupsFollowEdits()
    {
        CModelFixture fx;
        CPack* pA = fx.AddPack(fx.Root(), 10);
        CTask* pT = fx.AddTask(pA, 11, At(1, 8), 8 * nHour);
        CTask* pU = fx.AddTask(pA, 12, At(1, 8), 8 * nHour);
        CPPUNIT_ASSERT(fx.Root()->GetTaskById(11) == pT);

        // An id changed behind the index's back is noticed at the next hit.
        pT->m_nId = 50;
        CPPUNIT_ASSERT(fx.Root()->GetTaskById(11) == nullptr);
        CPPUNIT_ASSERT(fx.Root()->GetTaskById(50) == pT);

        // A removed and deleted task leaves the index.
        pA->RemoveShape(pU);
        delete pU;
        CPPUNIT_ASSERT(fx.Root()->GetTaskById(12) == nullptr);

        // Renewed uuids are found.
        const QString strOld = pT->m_strUUID;
        pA->RenewUUID();
        CPPUNIT_ASSERT(pT->m_strUUID != strOld);
        CPPUNIT_ASSERT(fx.Root()->GetTaskByUUID(strOld) == nullptr);
        CPPUNIT_ASSERT(fx.Root()->GetTaskByUUID(pT->m_strUUID) == pT);

        // EnsureUUIDs fills empty ones only, and they are found.
        const QString strKept = pA->m_strUUID;
        pT->m_strUUID.clear();
        fx.Root()->EnsureUUIDs();
        CPPUNIT_ASSERT_EQUAL(Std(strKept), Std(pA->m_strUUID));
        CPPUNIT_ASSERT(!pT->m_strUUID.isEmpty());
        CPPUNIT_ASSERT(fx.Root()->GetShapeByUUID(pT->m_strUUID) == pT);

        // A deleted sub-pack takes its subtree out of the index.
        fx.Root()->RemoveShape(pA);
        delete pA;
        CPPUNIT_ASSERT(fx.Root()->GetShapeById(10) == nullptr);
        CPPUNIT_ASSERT(fx.Root()->GetShapeById(50) == nullptr);
        CPPUNIT_ASSERT_EQUAL(qint64(1), fx.Root()->GetMaxId());
    }

    void testKeyChangesKeepIndexRight()
    {
        // A renewed uuid and a changed id are found at once, and the next new task never
        // gets a used id.
        {
            CModelFixture fx;
            CTask* pT = fx.AddTask(fx.Root(), 5, At(1, 8), 8 * nHour);
            CPPUNIT_ASSERT(fx.Root()->GetTaskById(5) == pT);
            pT->RenewUUID();
            CPPUNIT_ASSERT(fx.Root()->GetTaskByUUID(pT->m_strUUID) == pT);
            pT->SetId(70);
            CPPUNIT_ASSERT(fx.Root()->GetTaskById(70) == pT);
            CPPUNIT_ASSERT_EQUAL(qint64(70), fx.Root()->GetMaxId());
            CTask* pNew = fx.Root()->NewTask(fx.Root(), 2, QPoint(0, 0), At(1, 8), 0, nHour, false, 0);
            CPPUNIT_ASSERT_EQUAL(qint64(71), pNew->m_nId);
            pT->SetId(3);
            CPPUNIT_ASSERT_EQUAL_MESSAGE("the old largest id is gone", qint64(71), fx.Root()->GetMaxId());
            pNew->SetId(4);
            CPPUNIT_ASSERT_EQUAL(qint64(4), fx.Root()->GetMaxId());
            CPPUNIT_ASSERT(fx.Root()->GetTaskById(71) == nullptr);
        }
        // Random key changes against the tree walk and the largest id by hand; the lookup
        // of the new key comes first, so a stale entry would not be noticed.
        std::mt19937 random(20261213);
        for (int nRound = 0; nRound < 10; ++nRound) {
            CModelFixture fx;
            std::vector<CPack*> packs{fx.Root()};
            std::vector<CShape*> shapes{fx.Root()};
            for (int i = 0; i < 40; ++i) {
                CPack* pParent = packs[random() % packs.size()];
                if (random() % 4 == 0) {
                    packs.push_back(fx.AddPack(pParent, 100 + i));
                    shapes.push_back(packs.back());
                } else {
                    shapes.push_back(fx.AddTask(pParent, 100 + i, At(1, 8), 0));
                }
            }
            for (int nStep = 0; nStep < 200; ++nStep) {
                CShape* pShape = shapes[random() % shapes.size()];
                const std::string strCase = "round " + std::to_string(nRound) + " step " + std::to_string(nStep);
                switch (random() % 4) {
                case 0:
                    pShape->SetId(qint64(random() % 300));
                    CPPUNIT_ASSERT_MESSAGE(strCase, fx.Root()->GetShapeById(pShape->m_nId) ==
                                                        WalkShapeById(fx.Root(), pShape->m_nId));
                    break;
                case 1:
                    pShape->RenewUUID();
                    CPPUNIT_ASSERT_MESSAGE(strCase, fx.Root()->GetShapeByUUID(pShape->m_strUUID) == pShape);
                    break;
                case 2:
                    fx.Root()->OffsetIds(qint64(random() % 5));
                    break;
                default:
                    pShape->SetUUID(shapes[random() % shapes.size()]->m_strUUID);
                    if (!pShape->IsPack())
                        CPPUNIT_ASSERT_MESSAGE(strCase, fx.Root()->GetTaskByUUID(pShape->m_strUUID) ==
                                                            WalkTaskByUuid(fx.Root(), pShape->m_strUUID));
                    break;
                }
                qint64 nMax = 0;
                for (const CShape* pEach : shapes)
                    nMax = std::max(nMax, pEach->m_nId);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nMax, fx.Root()->GetMaxId());
            }
        }
    }

    void testViewOrderAndChildrenSorted()
    {
        CModelFixture fx;
        CTask* pT1 = fx.AddTask(fx.Root(), 7, At(1, 8), 0);
        CPack* pA = fx.AddPack(fx.Root(), 3);
        CTask* pT2 = fx.AddTask(fx.Root(), 4, At(1, 8), 0);
        CTask* pInner = fx.AddTask(pA, 9, At(1, 8), 0);
        pT1->m_nWbsCode = 2;
        pA->m_nWbsCode = 1;
        pT2->m_nWbsCode = 2; // same code as id 7: the smaller id first

        CShapes children;
        fx.Root()->GetChildrenSorted(children);
        CPPUNIT_ASSERT_EQUAL(std::string("3 4 7"), Ids(children));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("sort key = WBS code", qint64(2), pT1->m_nSortKey);

        CPPUNIT_ASSERT_EQUAL_MESSAGE("next free number", qint64(15), fx.Root()->SetViewOrder(10));
        CPPUNIT_ASSERT_EQUAL(qint64(10), fx.Root()->m_nViewOrder);
        CPPUNIT_ASSERT_EQUAL(qint64(11), pA->m_nViewOrder);
        CPPUNIT_ASSERT_EQUAL(qint64(12), pInner->m_nViewOrder);
        CPPUNIT_ASSERT_EQUAL(qint64(13), pT2->m_nViewOrder);
        CPPUNIT_ASSERT_EQUAL(qint64(14), pT1->m_nViewOrder);
    }

    void testCollectors()
    {
        CModelFixture fx;
        CPack* pA = fx.AddPack(fx.Root(), 10);
        CPack* pB = fx.AddPack(fx.Root(), 20);
        CPack* pA1 = fx.AddPack(pA, 11);
        CTask* pT = fx.AddTask(fx.Root(), 2, At(1, 8), 8 * nHour);
        CTask* pU = fx.AddTask(pA, 12, At(1, 8), 8 * nHour);
        CTask* pV = fx.AddTask(pA1, 13, At(1, 8), 8 * nHour);
        CTask* pW = fx.AddTask(pB, 21, At(1, 8), 8 * nHour);
        fx.AddLink(pU, pV, 0);
        fx.AddLink(pT, pW, 2);
        fx.AddLink(pV, pU, 3);

        CShapes shapes;
        shapes.AddTail(pB); // collectors append
        fx.Root()->GetAllShapes(shapes);
        CPPUNIT_ASSERT_EQUAL(std::string("20 2 10 12 11 13 20 21"), Ids(shapes));

        CPacks packs;
        fx.Root()->GetAllPacks(packs);
        CPPUNIT_ASSERT_EQUAL(std::string("10 20 11"), Ids(packs));

        CTasks tasks;
        fx.Root()->GetAllTasks(tasks);
        CPPUNIT_ASSERT_EQUAL(std::string("2 12 13 21"), Ids(tasks));
        CPPUNIT_ASSERT_EQUAL(qsizetype(4), fx.Root()->GetTaskCount());

        CSerials all;
        fx.Root()->GetAllSerials(all, 6, false);
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), all.GetCount());
        CSerials fs;
        fx.Root()->GetAllSerials(fs, 0, false);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fs.GetCount());
        pA->m_bExpanded = 0;
        CSerials open;
        fx.Root()->GetAllSerials(open, 6, true);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("closed pack adds nothing", qsizetype(1), open.GetCount());
        pA->m_bExpanded = 1;

        pA1->m_nWbsCode = 5;
        pU->m_nWbsCode = 1;
        CTasks sorted;
        fx.Root()->GetAllTasksSorted(sorted);
        CPPUNIT_ASSERT_EQUAL(std::string("12 13 21 2"), Ids(sorted));

        pA1->m_bExpanded = 0;
        CShapes visible;
        fx.Root()->GetVisibleShapesInOutline(visible);
        CPPUNIT_ASSERT_EQUAL(std::string("10 12 11 20 21 2"), Ids(visible));

        pV->m_nRow = 4;
        pW->m_nRow = 4;
        pB->m_nRow = 4;
        CPPUNIT_ASSERT_EQUAL_MESSAGE("packs are not counted", 2, fx.Root()->CountShapesInRow(4));
        CPPUNIT_ASSERT(fx.Root()->IsAncestorOf(pV));
        CPPUNIT_ASSERT(!pB->IsAncestorOf(pV));
        CPPUNIT_ASSERT(!pA->IsAncestorOf(pA));
        CPPUNIT_ASSERT(!fx.Root()->HasTimeSheetTasks());
        pV->m_nTimeSheet = 1;
        CPPUNIT_ASSERT(fx.Root()->HasTimeSheetTasks());
    }

    void testStartAndEndTasks()
    {
        CModelFixture fx;
        CPack* pA = fx.AddPack(fx.Root(), 10);
        CTask* pT = fx.AddTask(fx.Root(), 2, At(1, 8), 8 * nHour);
        CTask* pU = fx.AddTask(pA, 11, At(1, 8), 8 * nHour);
        CTask* pV = fx.AddTask(pA, 12, At(1, 8), 8 * nHour);
        fx.AddLink(pT, pU);
        fx.AddLink(pU, pV);
        CTasks starts;
        fx.Root()->GetStartTasks(starts);
        CPPUNIT_ASSERT_EQUAL(std::string("2"), Ids(starts));
        CTasks ends;
        fx.Root()->GetEndTasks(ends);
        CPPUNIT_ASSERT_EQUAL(std::string("12"), Ids(ends));
        // Inside pA the link from the root's task is not one of the subtree's.
        CTasks startsA;
        pA->GetStartTasks(startsA);
        CPPUNIT_ASSERT_EQUAL(std::string("11"), Ids(startsA));
    }

    void testExpandAndCollapse()
    {
        CModelFixture fx;
        CPack* pA = fx.AddPack(fx.Root(), 10);
        CPack* pA1 = fx.AddPack(pA, 11);
        CPack* pA2 = fx.AddPack(pA1, 12);
        CPack* pB = fx.AddPack(fx.Root(), 20);

        CPPUNIT_ASSERT_MESSAGE("all open: nothing to open", !fx.Root()->ExpandNextLevel());
        CPPUNIT_ASSERT(fx.Root()->HasOpenSubpack());
        CPPUNIT_ASSERT(!fx.Root()->HasClosedSubpack());

        pA->SetExpanded(false);
        CPPUNIT_ASSERT_MESSAGE("closing closes the subtree", !pA1->m_bExpanded && !pA2->m_bExpanded);
        CPPUNIT_ASSERT(fx.Root()->ExpandNextLevel());
        CPPUNIT_ASSERT_MESSAGE("one level only", pA->m_bExpanded && !pA1->m_bExpanded && !pA2->m_bExpanded);

        fx.Root()->m_bExpanded = 0;
        CPPUNIT_ASSERT_MESSAGE("closed pack opens its ancestors", pA2->ExpandNextLevel());
        CPPUNIT_ASSERT(pA2->m_bExpanded && pA1->m_bExpanded && fx.Root()->m_bExpanded);

        CPPUNIT_ASSERT(fx.Root()->ExpandAll());
        CPPUNIT_ASSERT(fx.Root()->CollapseLastLevel());
        CPPUNIT_ASSERT_MESSAGE("deepest open packs close", !pA2->m_bExpanded && !pB->m_bExpanded);
        CPPUNIT_ASSERT(pA1->m_bExpanded && pA->m_bExpanded);

        CPPUNIT_ASSERT(fx.Root()->ExpandToLevel(1));
        CPPUNIT_ASSERT(pA->m_bExpanded && pB->m_bExpanded && !pA1->m_bExpanded && !pA2->m_bExpanded);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("depth as sort key", qint64(3), pA2->m_nSortKey);
        CPPUNIT_ASSERT_EQUAL(qint64(1), pB->m_nSortKey);

        fx.Root()->m_bExpanded = 0;
        CPPUNIT_ASSERT(pA->ExpandToLevel(0));
        CPPUNIT_ASSERT_MESSAGE("depth 0 closes every sub-pack", !pA1->m_bExpanded && !pA2->m_bExpanded);
        CPPUNIT_ASSERT_MESSAGE("and opens the pack and its ancestors", pA->m_bExpanded && fx.Root()->m_bExpanded);

        CPPUNIT_ASSERT(fx.Root()->CollapseAll());
        CPPUNIT_ASSERT(!pA->m_bExpanded && !pB->m_bExpanded && fx.Root()->m_bExpanded);
        CPPUNIT_ASSERT(!fx.Root()->HasOpenSubpack());
    }

    void testCorridors()
    {
        CModelFixture fx;
        CPack* pA = fx.AddPack(fx.Root(), 10);
        CPack* pB = fx.AddPack(fx.Root(), 20);
        pA->m_nWbsCode = 2;
        pB->m_nWbsCode = 1;
        pA->m_nCorridorTop = 300;
        pA->m_nCorridorBottom = 500;
        pB->m_nCorridorTop = 100;
        pB->m_nCorridorBottom = 299;
        fx.Root()->m_nCorridorBottom = 900;

        const int nOldStart = g_settings.Editor.nStepStartCorridorPRTV;
        const int nOldGantt = g_settings.Editor.nStepStartCorridorGNTV;
        const double dOldRatio = g_settings.dNetworkToGanttRatio;
        g_settings.Editor.nStepStartCorridorPRTV = 100;
        g_settings.Editor.nStepStartCorridorGNTV = 3;
        g_settings.dNetworkToGanttRatio = 4.0;
        CPPUNIT_ASSERT_EQUAL(300, pA->GetCorridorTop(false));
        CPPUNIT_ASSERT_EQUAL(53, pA->GetCorridorTop(true)); // (300 - 100) / 4 + 3
        CPPUNIT_ASSERT_EQUAL(500, pA->GetCorridorBottom(false));
        CPPUNIT_ASSERT_EQUAL(103, pA->GetCorridorBottom(true));
        CPack empty;
        CPPUNIT_ASSERT_EQUAL_MESSAGE("top 0 stays 0", 0, empty.GetCorridorTop(true));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("bottom 0 converts (truncated toward zero)", -22, empty.GetCorridorBottom(true));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("first sub-pack in outline order", 100, fx.Root()->GetCorridorFirstTop(false));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("no sub-packs: own bottom", 500, pA->GetCorridorFirstTop(false));
        fx.Root()->m_bExpanded = 0;
        CPPUNIT_ASSERT_EQUAL_MESSAGE("closed: own bottom", 900, fx.Root()->GetCorridorFirstTop(false));
        g_settings.Editor.nStepStartCorridorPRTV = nOldStart;
        g_settings.Editor.nStepStartCorridorGNTV = nOldGantt;
        g_settings.dNetworkToGanttRatio = dOldRatio;

        CPPUNIT_ASSERT_MESSAGE("closed root: no sub-pack counts", fx.Root()->GetPackAtCorridorY(400) == fx.Root());
        fx.Root()->m_bExpanded = 1;
        CPPUNIT_ASSERT(fx.Root()->GetPackAtCorridorY(400) == pA);
        CPPUNIT_ASSERT(fx.Root()->GetPackAtCorridorY(299) == pB);
        CPPUNIT_ASSERT(fx.Root()->GetPackAtCorridorY(50) == fx.Root());

        // Free network positions step past the children standing there.
        pA->m_pointPert = {g_settings.Editor.nStepStartShapePRTH, g_settings.Editor.nStepStartShapePRTV};
        pB->m_pointPert = {g_settings.Editor.nStepStartShapePRTH,
                           g_settings.Editor.nStepStartShapePRTV + g_settings.Editor.nStepShapePRTV};
        const QPoint point = fx.Root()->GetFreePertPosition(0);
        CPPUNIT_ASSERT_EQUAL(g_settings.Editor.nStepStartShapePRTH, point.x());
        CPPUNIT_ASSERT_EQUAL(g_settings.Editor.nStepStartShapePRTV + 2 * g_settings.Editor.nStepShapePRTV, point.y());
        const QPoint pointRow = fx.Root()->GetFreePertPosition(777);
        CPPUNIT_ASSERT_EQUAL(g_settings.Editor.nStepStartShapePRTH, pointRow.x());
        CPPUNIT_ASSERT_EQUAL(777, pointRow.y());
    }

    void testEmptyPackFigures()
    {
        CModelFixture fx;
        CPack* pA = fx.AddPack(fx.Root(), 10, At(2, 9), At(2, 12));
        CPPUNIT_ASSERT_EQUAL(0.0, pA->GetPercent());
        CPPUNIT_ASSERT_EQUAL(qint64(0), pA->GetLabourIntensity());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("progress time = start", At(2, 9), pA->GetProgressTime());
        CPPUNIT_ASSERT_EQUAL(0, pA->GetConflictState(7));
        CPPUNIT_ASSERT_EQUAL(0, pA->GetConflictState(6));
        CPPUNIT_ASSERT(pA->GetConflictText(7).isEmpty());
        CPPUNIT_ASSERT(pA->IsResourceTypeEmpty(2));

        // Cross-project reserves below 0 give conflict 6.
        CTask* pT = fx.AddTask(pA, 11, At(1, 8), 8 * nHour);
        CPPUNIT_ASSERT_EQUAL(0, fx.Root()->GetConflictState(6));
        pT->m_timeDBReserveAfter = -1;
        CPPUNIT_ASSERT_EQUAL(6, fx.Root()->GetConflictState(6));
    }

    void testCalendarFigures()
    {
        CModelFixture fx;
        CPack* pA = fx.AddPack(fx.Root(), 10, At(1, 8), At(3, 12)); // Mon 08:00 - Wed 12:00
        CPPUNIT_ASSERT_EQUAL_MESSAGE("inherited calendar 1", qint64(20 * nHour), pA->GetDuration());
        CPPUNIT_ASSERT_EQUAL(qint64(8 * nHour), pA->GetWorkSecondsPerDay());
        CPPUNIT_ASSERT_EQUAL(qint64(40 * nHour), pA->GetWorkSecondsPerWeek());
        // Unit seconds through the root configuration: 3 = working day.
        CPPUNIT_ASSERT_EQUAL(qint64(8 * nHour), pA->GetDurationUnitSeconds());
        CTask* pT = fx.AddTask(pA, 11, At(1, 8), 16 * nHour);
        pT->m_dPercent = 0.5;
        fx.AddTask(pA, 12, At(1, 8), 8 * nHour);
        CPPUNIT_ASSERT_EQUAL(qint64(24 * nHour), pA->GetLabourIntensity());
        CPPUNIT_ASSERT_DOUBLES_EQUAL(8.0 / 24.0, pA->GetPercent(), 1e-12);
    }

    void testProjectFilterAndResources()
    {
        CModelFixture fx;
        CPack* pRoot = fx.Root();
        pRoot->m_nCalendarId = 2;
        pRoot->m_nCategoryId = 5;
        pRoot->m_nStatusId = 6;
        pRoot->m_nCustomerId = 0;
        pRoot->m_resourceShareds[4].AddTail(new CResourceShared(4001, 1, 1.0));

        CResourceFilter filter1;
        pRoot->AddResourcesToFilter(filter1, 1);
        CPPUNIT_ASSERT_EQUAL(1, filter1.IsSelected(6, 5));
        CPPUNIT_ASSERT_EQUAL(1, filter1.IsSelected(7, 6));
        CPPUNIT_ASSERT_MESSAGE("customer 0 not added", !filter1.HasSelection(8));
        CPPUNIT_ASSERT_MESSAGE("mode 1 leaves the own assignments out", filter1.IsSelected(4, 4001) == 0);
        CResourceFilter filter2;
        pRoot->AddResourcesToFilter(filter2, 2);
        CPPUNIT_ASSERT_EQUAL(1, filter2.IsSelected(4, 4001));

        CResourceFilter filter;
        CPPUNIT_ASSERT(pRoot->IsInProjectFilter(filter));
        filter.AddResource(6, 5, 1);
        CPPUNIT_ASSERT(pRoot->IsInProjectFilter(filter));
        filter.AddResource(7, 99, 1);
        CPPUNIT_ASSERT_MESSAGE("status 6 not selected", !pRoot->IsInProjectFilter(filter));
    }

    // Generated trees (calendars, categories, statuses and customers on packs, shared
    // resources of every kind with some of the tasks below, tasks with calendars and
    // assignments of every kind, ids repeating across the tree), into an empty filter and one
    // listing some ids already: AddTreeResourcesToFilter lists what the plain walk of
    // AddResourcesToFilter lists, with the same values in the same order; from a sub-pack too.
    void testResourcesOfTreeAsPlainWalk()
    {
        std::mt19937 random(113);
        const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
        const auto entries = [](const CMapResources& map) {
            std::vector<std::pair<int, int>> list;
            for (const auto& entry : map)
                list.emplace_back(entry.key, entry.value);
            return list;
        };
        for (int nCase = 0; nCase < 80; ++nCase) {
            CModelFixture fx;
            std::vector<CPack*> packs{fx.Root()};
            qint64 nId = 10;
            for (int n = pick(8); n > 0; --n)
                packs.push_back(fx.AddPack(packs[size_t(pick(int(packs.size())))], ++nId));
            std::vector<CTask*> tasks;
            for (int n = pick(30); n > 0; --n) {
                CTask* pTask = fx.AddTask(packs[size_t(pick(int(packs.size())))], ++nId, July2024(1), 8 * nHour);
                pTask->m_nCalendarId = pick(3) == 0 ? 1 + pick(4) : 0;
                for (int nAssigned = pick(5); nAssigned > 0; --nAssigned)
                    AddTestAssignment(pTask, pick(6), 1 + pick(40), 8 * nHour);
                tasks.push_back(pTask);
            }
            for (CPack* pPack : packs) {
                pPack->m_nCalendarId = pick(2) == 0 ? pick(5) : 0;
                pPack->m_nCategoryId = pick(2) == 0 ? pick(4) : 0;
                pPack->m_nStatusId = pick(2) == 0 ? pick(4) : 0;
                pPack->m_nCustomerId = pick(2) == 0 ? pick(4) : 0;
                for (int n = pick(4); n > 0; --n) {
                    const int nKind = pick(6);
                    auto* pShared = new CResourceShared(1 + pick(40), 1 + pick(2), 1.0);
                    for (CTask* pTask : tasks) {
                        bool bBelow = false;
                        for (const CPack* pUp = pTask->m_pParent; pUp && !bBelow; pUp = pUp->m_pParent)
                            bBelow = pUp == pPack;
                        if (bBelow && pick(2) == 0)
                            pShared->GetTasks().AddTail(pTask);
                    }
                    pPack->m_resourceShareds[nKind].AddTail(pShared);
                }
            }
            const CPack* pStart = pick(4) == 0 ? packs[size_t(pick(int(packs.size())))] : fx.Root();
            CResourceFilter plain;
            CResourceFilter tree;
            if (pick(3) == 0) {
                for (int n = pick(6); n > 0; --n) {
                    const int nKind = pick(9);
                    const int nListed = 1 + pick(40);
                    const int nValue = pick(2);
                    plain.AddResource(nKind, nListed, nValue);
                    tree.AddResource(nKind, nListed, nValue);
                }
                plain.AddCalendar(2);
                tree.AddCalendar(2);
            }
            pStart->AddResourcesToFilter(plain, 0);
            AddTreeResourcesToFilter(pStart, tree);
            const std::string strCase = "case " + std::to_string(nCase);
            for (int nKind = 0; nKind < g_nPoolKindCount; ++nKind)
                CPPUNIT_ASSERT_MESSAGE(strCase + " kind " + std::to_string(nKind),
                                       entries(plain.GetMapResources(nKind)) == entries(tree.GetMapResources(nKind)));
            CPPUNIT_ASSERT_MESSAGE(strCase, entries(plain.GetMapCalendars()) == entries(tree.GetMapCalendars()));
        }
    }

    // Generated packs (texts empty, short and long, times, ids, a configuration never made,
    // made as the defaults or changed): the settings record is exactly the plain
    // field-by-field form, and a configuration never made writes as the defaults made.
    void testSettingsAsPlainWrites()
    {
        std::mt19937 random(142);
        const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
        const auto text = [&]() {
            static const int s_lengths[] = {0, 0, 0, 3, 254, 255, 600};
            return QString(s_lengths[pick(int(std::size(s_lengths)))], QChar(u'A' + pick(26)));
        };
        const auto written = [](const std::function<void(CArchive&)>& fWrite) {
            CMemFile file;
            CArchive ar(&file, CArchive::store);
            fWrite(ar);
            ar.Close();
            return file.GetData();
        };
        for (int nCase = 0; nCase < 60; ++nCase) {
            CPack pack;
            pack.m_nPlanSelect = pick(3);
            pack.m_timeStatus = qint64(random()) * 7;
            pack.m_timeUpdate = qint64(random());
            pack.m_timeRead = -qint64(random());
            for (QString& strText : pack.m_strSignature)
                strText = text();
            for (QString& strText : pack.m_strUserFieldName)
                strText = text();
            for (auto& group : pack.m_strTextDefaultPosition)
                for (QString& strText : group)
                    strText = text();
            pack.m_nCategoryId = pick(5);
            pack.m_nStatusId = pick(5);
            pack.m_nCustomerId = pick(5);
            pack.m_timeLastFinish = qint64(random()) * 5;
            pack.m_bPortfolio = pick(2);
            pack.m_bCombine = pick(2);
            pack.m_bPrimaryColor = pick(2);
            pack.m_bTrustedScheduling = pick(2);
            pack.m_bRedistributionDynamic = pick(2);
            const int nConfig = pick(3);
            if (nConfig > 0)
                pack.m_config.Get();
            if (nConfig == 2) {
                pack.m_config->m_nScalePosTime = 3 + pick(10);
                pack.m_config->m_arrControlConfig[pick(4)].m_strColumnWidths = text();
            }
            const QByteArray bytes = written([&](CArchive& ar) { pack.SerializeSettings(ar); });
            const QByteArray plain = written([&](CArchive& ar) {
                ar << pack.m_nPlanSelect << pack.m_timeStatus << pack.m_timeUpdate << pack.m_timeRead;
                for (const QString& strText : pack.m_strSignature)
                    ar << strText;
                for (const QString& strText : pack.m_strUserFieldName)
                    ar << strText;
                pack.m_resourceColors.Write(ar);
                for (const auto& group : pack.m_strTextDefaultPosition)
                    for (const QString& strText : group)
                        ar << strText;
                ar << qint32(pack.m_nCategoryId) << qint32(pack.m_nStatusId) << qint32(pack.m_nCustomerId);
                ar << pack.m_timeLastFinish;
                if (pack.m_config.IsMade())
                    pack.m_config.Peek().StoreArchive(ar);
                else
                    CConfig().StoreArchive(ar);
                ar << qint32(pack.m_bPortfolio) << qint32(pack.m_bCombine) << qint32(pack.m_bPrimaryColor)
                   << qint32(pack.m_bTrustedScheduling) << qint32(pack.m_bRedistributionDynamic);
                pack.m_arrFavorit.Serialize(ar);
            });
            CPPUNIT_ASSERT_MESSAGE("case " + std::to_string(nCase), bytes == plain);
        }
    }

    void testRollUp()
    {
        CModelFixture fx;
        CPack* pA = fx.AddPack(fx.Root(), 10);
        CPack* pEmpty = fx.AddPack(fx.Root(), 20, At(5, 9), At(5, 17));
        CTask* pT = fx.AddTask(pA, 11, At(1, 8), 16 * nHour); // to Tue 17:00
        CTask* pU = fx.AddTask(pA, 12, At(3, 8), 8 * nHour);  // Wed
        pT->m_timeEarliestStart = At(1, 8);
        pU->m_timeLatestFinish = At(4, 17);
        fx.Root()->UpdateTimeFromChildren();

        CPPUNIT_ASSERT_EQUAL(At(1, 8), pA->m_timeStart);
        CPPUNIT_ASSERT_EQUAL(At(3, 17), pA->m_timeFinish);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("earliest start of unscheduled tasks is 0", qint64(0), pA->m_timeEarliestStart);
        CPPUNIT_ASSERT_EQUAL(At(4, 17), pA->m_timeLatestFinish);
        CPPUNIT_ASSERT_EQUAL(At(3, 17), pA->GetLastFinishTime());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("no children: finish = start", At(5, 9), pEmpty->m_timeFinish);
        CPPUNIT_ASSERT_EQUAL(qint64(0), pEmpty->m_timeEarliestStart);
        CPPUNIT_ASSERT_EQUAL(qint64(0), pEmpty->m_timeLatestFinish);
        CPPUNIT_ASSERT_EQUAL(At(1, 8), fx.Root()->m_timeStart);
        CPPUNIT_ASSERT_EQUAL(At(5, 9), fx.Root()->m_timeFinish);

        // A pack with id 0 keeps its times; only its last finish follows the children.
        fx.Root()->m_nId = 0;
        fx.Root()->m_timeStart = At(1, 0);
        fx.Root()->m_timeFinish = At(2, 0);
        fx.Root()->UpdateTimeFromChildren();
        CPPUNIT_ASSERT_EQUAL(At(1, 0), fx.Root()->m_timeStart);
        CPPUNIT_ASSERT_EQUAL(At(2, 0), fx.Root()->m_timeFinish);
        CPPUNIT_ASSERT_EQUAL(At(5, 9), fx.Root()->m_timeLastFinish);

        // A fixed pack keeps its times and takes them as earliest start and latest finish.
        pA->m_bFixTime = 1;
        pA->m_timeStart = At(1, 10);
        pA->m_timeFinish = At(2, 10);
        pA->UpdateTimeFromChildren();
        CPPUNIT_ASSERT_EQUAL(At(1, 10), pA->m_timeEarliestStart);
        CPPUNIT_ASSERT_EQUAL(At(2, 10), pA->m_timeLatestFinish);
        CPPUNIT_ASSERT_EQUAL(At(3, 17), pA->m_timeLastFinish);
    }

    // A root over thousands of tasks rolls its sub-packs up on several threads: every pack as
    // the plain roll-up leaves it, for roots that keep their times and roots that follow them.
    void testLargeRollUpAsPlainRollUp()
    {
        for (unsigned nSeed = 1; nSeed <= 6; ++nSeed) {
            CModelFixture fxProgram;
            CModelFixture fxPlain;
            MakeLargeTree(fxProgram, nSeed);
            MakeLargeTree(fxPlain, nSeed);
            for (CModelFixture* pFx : {&fxProgram, &fxPlain}) {
                pFx->Root()->m_nId = nSeed % 2 == 0 ? 0 : 1;
                pFx->Root()->m_timeStart = At(2, 8);
                pFx->Root()->m_timeFinish = At(30, 17);
            }
            fxProgram.Root()->UpdateTimeFromChildren();
            PlainRollUp(fxPlain.Root(), fxPlain.Root()->GetConfig()->m_nStepTime);
            CPacks packsProgram, packsPlain;
            fxProgram.Root()->GetAllPacks(packsProgram);
            fxPlain.Root()->GetAllPacks(packsPlain);
            packsProgram.AddTail(fxProgram.Root());
            packsPlain.AddTail(fxPlain.Root());
            CPPUNIT_ASSERT_EQUAL(packsPlain.GetCount(), packsProgram.GetCount());
            std::vector<const CPack*> plain;
            for (const CPack* pPack : packsPlain)
                plain.push_back(pPack);
            size_t nPack = 0;
            for (const CPack* pPack : packsProgram) {
                const CPack* pPlain = plain[nPack++];
                const std::string strWhere = "seed " + std::to_string(nSeed) + ", pack " + std::to_string(pPack->m_nId);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, pPlain->m_nId, pPack->m_nId);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere + " start", pPlain->m_timeStart, pPack->m_timeStart);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere + " finish", pPlain->m_timeFinish, pPack->m_timeFinish);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere + " earliest", pPlain->m_timeEarliestStart,
                                             pPack->m_timeEarliestStart);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere + " latest", pPlain->m_timeLatestFinish, pPack->m_timeLatestFinish);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere + " last finish", pPlain->m_timeLastFinish, pPack->m_timeLastFinish);
            }
        }
    }

    // The roll-up of the earliest starts and latest finishes alone (an undo's snapshot keeps
    // its dates) gives every pack what the full roll-up gives, and moves no date.
    void testReserveRollUpAsFullRollUp()
    {
        for (unsigned nSeed = 11; nSeed <= 14; ++nSeed) {
            CModelFixture fx;
            MakeLargeTree(fx, nSeed);
            CPack* pRoot = fx.Root();
            pRoot->m_nId = nSeed % 2 == 0 ? 0 : 1;
            pRoot->m_timeStart = At(2, 8);
            pRoot->m_timeFinish = At(30, 17);
            pRoot->UpdateTimeFromChildren();
            CPacks packs;
            pRoot->GetAllPacks(packs);
            packs.AddTail(pRoot);
            std::vector<std::array<qint64, 4>> expected;
            for (CPack* pPack : packs) {
                expected.push_back(
                    {pPack->m_timeStart, pPack->m_timeFinish, pPack->m_timeEarliestStart, pPack->m_timeLatestFinish});
                // As a pack read from an archive has them.
                if (pPack != pRoot)
                    pPack->m_timeEarliestStart = pPack->m_timeLatestFinish = 0;
            }
            UpdateReserveFromChildren(pRoot);
            size_t nPack = 0;
            for (const CPack* pPack : packs) {
                const std::array<qint64, 4>& e = expected[nPack++];
                const std::string strWhere = "seed " + std::to_string(nSeed) + ", pack " + std::to_string(pPack->m_nId);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere + " start", e[0], pPack->m_timeStart);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere + " finish", e[1], pPack->m_timeFinish);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere + " earliest", e[2], pPack->m_timeEarliestStart);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere + " latest", e[3], pPack->m_timeLatestFinish);
            }
        }
    }

    void testRollUpFixedSubPacks()
    {
        CModelFixture fx;
        CPack* pFixed = fx.AddPack(fx.Root(), 10, At(2, 9), At(4, 17));
        pFixed->m_bFixTime = 1;
        CPack* pInner = fx.AddPack(pFixed, 11);
        CTask* pT = fx.AddTask(pInner, 12, At(2, 13), 4 * nHour);
        CPack* pEarly = fx.AddPack(pFixed, 13, At(1, 8), At(1, 12));
        CPack* pRound = fx.AddPack(pFixed, 14, At(3, 9, 20), At(3, 12, 5));
        pRound->m_bFixTime = 1;
        CPack* pOnStep = fx.AddPack(pFixed, 15, At(3, 10), At(3, 12));
        pOnStep->m_bFixTime = 1;
        pInner->m_timeStart = At(1, 8); // before the fixed parent

        fx.Root()->UpdateTimeFromChildren();
        CPPUNIT_ASSERT_EQUAL_MESSAGE("moved to the anchor, then widened by its task", At(2, 13), pInner->m_timeStart);
        CPPUNIT_ASSERT_EQUAL(pT->m_timeFinish, pInner->m_timeFinish);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("empty early pack collapsed at the anchor", At(2, 9), pEarly->m_timeStart);
        CPPUNIT_ASSERT_EQUAL(At(2, 9), pEarly->m_timeFinish);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("09:20 rounds up to 10:00", At(3, 10), pRound->m_timeStart);
        CPPUNIT_ASSERT_EQUAL(At(3, 13), pRound->m_timeFinish);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("10:00 stays", At(3, 10), pOnStep->m_timeStart);
        CPPUNIT_ASSERT_EQUAL(At(2, 9), pFixed->m_timeStart);
        CPPUNIT_ASSERT_EQUAL(At(4, 17), pFixed->m_timeFinish);
        CPPUNIT_ASSERT_EQUAL(At(2, 9), fx.Root()->m_timeStart);
        CPPUNIT_ASSERT_EQUAL(At(4, 17), fx.Root()->m_timeFinish);

        // A fixed sub-pack starting before the anchor moves; its finish follows when it
        // would come first.
        CPack* pFixedEarly = fx.AddPack(pFixed, 16, At(1, 8), At(1, 9));
        pFixedEarly->m_bFixTime = 1;
        fx.Root()->UpdateTimeFromChildren();
        CPPUNIT_ASSERT_EQUAL(At(2, 9), pFixedEarly->m_timeStart);
        CPPUNIT_ASSERT_EQUAL(At(2, 9), pFixedEarly->m_timeFinish);
    }

    void testShiftFixedChildren()
    {
        CModelFixture fx;
        CPack* pParent = fx.AddPack(fx.Root(), 10, At(10, 9), At(12, 17));
        CPack* pChild = fx.AddPack(pParent, 11, At(8, 8), At(8, 16));
        pChild->m_bFixTime = 1;
        CPack* pLater = fx.AddPack(pParent, 12, At(8, 10), At(8, 11));
        pLater->m_bFixTime = 1;
        CPack* pLoose = fx.AddPack(pParent, 13, At(8, 8), At(8, 9));
        pParent->ShiftFixedChildren();
        CPPUNIT_ASSERT_EQUAL_MESSAGE("08:00 of the day after", At(11, 8), pChild->m_timeStart);
        CPPUNIT_ASSERT_EQUAL(At(11, 16), pChild->m_timeFinish);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("10:00 fits the start day", At(10, 10), pLater->m_timeStart);
        CPPUNIT_ASSERT_EQUAL(At(10, 11), pLater->m_timeFinish);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("not fixed: unchanged", At(8, 8), pLoose->m_timeStart);
    }

    void testRoundDurationsToStep()
    {
        CModelFixture fx;
        CPack* pA = fx.AddPack(fx.Root(), 10);
        struct SCase {
            const char* pszName;
            qint64 nDuration;
            qint64 nExpected;
        };
        static const SCase cases[] = {
            {"one and a half hours", 5400, 7200},
            {"on the step", 7200, 7200},
            {"zero", 0, 0},
            {"one second", 1, 3600},
        };
        std::vector<CTask*> tasks;
        qint64 nId = 20;
        for (const SCase& c : cases)
            tasks.push_back(fx.AddTask(pA, nId++, At(1, 8), c.nDuration));
        fx.Root()->RoundDurationsToStep();
        for (size_t i = 0; i < tasks.size(); ++i)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(cases[i].pszName, cases[i].nExpected, tasks[i]->m_resource.GetDuration());
    }

    void testIncompatiblSerials()
    {
        CModelFixture fx;
        CPack* pA = fx.AddPack(fx.Root(), 10);
        CTask* pT5 = fx.AddTask(pA, 5, At(1, 8), 8 * nHour);
        CTask* pT3 = fx.AddTask(pA, 3, At(1, 8), 8 * nHour);
        CTask* pT9 = fx.AddTask(pA, 9, At(1, 8), 8 * nHour);
        pT9->m_bFixTime = 1;
        auto* pGroup = new CIncompatibl;
        pGroup->AddTask(pT5);
        pGroup->AddTask(pT3);
        pGroup->AddTask(pT9);
        pA->m_incompatibls.AddTail(pGroup);

        fx.Root()->BuildIncompatiblSerials();
        CSerials links;
        fx.Root()->GetAllIncompatiblSerials(links);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), links.GetCount());
        const CSerial* pFirst = links.GetHead();
        const CSerial* pSecond = links.GetTail();
        CPPUNIT_ASSERT_EQUAL_MESSAGE("fixed task first", qint64(9), pFirst->m_pStart->m_nId);
        CPPUNIT_ASSERT_EQUAL(qint64(3), pFirst->m_pFinish->m_nId);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("then by id", qint64(3), pSecond->m_pStart->m_nId);
        CPPUNIT_ASSERT_EQUAL(qint64(5), pSecond->m_pFinish->m_nId);
        CPPUNIT_ASSERT_EQUAL(qint32(0), pFirst->m_nTypeLink);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("key kept as sort key", At(1, 8) - 1, pT9->m_nSortKey);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), pT3->m_serialsPrevious.GetCount());
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), pT3->m_serialsNext.GetCount());

        fx.Root()->ClearIncompatiblSerials();
        CSerials after;
        fx.Root()->GetAllIncompatiblSerials(after);
        CPPUNIT_ASSERT(after.IsEmpty());
        CPPUNIT_ASSERT_MESSAGE("the links left the tasks", pT3->m_serialsPrevious.IsEmpty() && pT3->m_serialsNext.IsEmpty());
        CPPUNIT_ASSERT(pT9->m_serialsNext.IsEmpty());
    }

    void testFormulaUserFields()
    {
        CModelFixture fx;
        CPack* pA = fx.AddPack(fx.Root(), 10);
        CPack* pB = fx.AddPack(pA, 20);
        CTask* pT = fx.AddTask(pA, 11, At(1, 8), 0);
        CTask* pU = fx.AddTask(pA, 12, At(1, 8), 0);
        CTask* pV = fx.AddTask(pB, 21, At(1, 8), 0);
        pT->m_strName = QStringLiteral("3");
        pU->m_strName = QStringLiteral("4");
        pV->m_strName = QStringLiteral("10");
        fx.Root()->m_strUserField[0] = QStringLiteral("%name%*2");
        fx.Root()->m_strUserField[1] = QStringLiteral("1/(%name%-4)");
        fx.Root()->m_strUserField[2] = QStringLiteral("%name%+");
        fx.Root()->m_strUserField[3] = QStringLiteral("plain text");
        pT->m_dUserField[3] = 42.0;
        fx.Root()->EvaluateUserFieldFormulas();

        CPPUNIT_ASSERT_EQUAL(6.0, pT->m_dUserField[0]);
        CPPUNIT_ASSERT_EQUAL(20.0, pV->m_dUserField[0]);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("sub-pack sum", 20.0, pB->m_dUserField[0]);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("tasks plus sub-packs", 34.0, pA->m_dUserField[0]);
        CPPUNIT_ASSERT_EQUAL(34.0, fx.Root()->m_dUserField[0]);

        CPPUNIT_ASSERT_MESSAGE("infinite value kept by the task", std::isinf(pU->m_dUserField[1]));
        CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE("and left out of the sum", -1.0 + 1.0 / 6.0, pA->m_dUserField[1], 1e-12);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("parser error gives 0", 0.0, pT->m_dUserField[2]);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("no formula: untouched", 42.0, pT->m_dUserField[3]);

        // An undefined result stays with its task and out of the sums.
        fx.Root()->m_strUserField[4] = QStringLiteral("0/(%name%-3)");
        fx.Root()->EvaluateUserFieldFormulas();
        CPPUNIT_ASSERT(std::isnan(pT->m_dUserField[4]));
        CPPUNIT_ASSERT_EQUAL(0.0, pA->m_dUserField[4]);
    }

    void testSettingsRoundTrip()
    {
        CPack pack;
        pack.m_nPlanSelect = 5000000000LL;
        pack.m_timeStatus = At(3, 12);
        pack.m_timeUpdate = At(4, 1);
        pack.m_timeRead = At(4, 2);
        for (int i = 0; i < 6; ++i)
            pack.m_strSignature[i] = QStringLiteral("sig %1").arg(i);
        for (int i = 0; i < 20; ++i)
            pack.m_strUserFieldName[i] = QStringLiteral("field %1").arg(i);
        pack.m_resourceColors.AddTail(new CResourceColor(2, 1201, 0x00FF00));
        pack.m_strTextDefaultPosition[0][6] = QStringLiteral("%code%");
        pack.m_nCategoryId = 7;
        pack.m_nStatusId = 8;
        pack.m_nCustomerId = 9;
        pack.m_timeLastFinish = At(9, 17);
        pack.m_config->m_nStepTime = 900;
        pack.m_bPortfolio = 1;
        pack.m_bCombine = 1;
        pack.m_bPrimaryColor = 1;
        pack.m_bTrustedScheduling = 1;
        pack.m_bRedistributionDynamic = 1;
        auto* pFavorit = new CFavorit;
        pFavorit->m_strName = QStringLiteral("My view");
        pFavorit->m_typeControl = 2;
        pFavorit->m_timeStart = At(1, 0);
        pFavorit->m_nScalePosTime = 12;
        pFavorit->m_strFilterText = QStringLiteral("abc");
        // Reading normalizes the layouts for their view type: start from normalized ones.
        pFavorit->m_configControl.Normalize(pFavorit->m_typeControl);
        if (pFavorit->m_configControl.m_typeControlAdd != 20)
            pFavorit->m_configControlAdd.Normalize(pFavorit->m_configControl.m_typeControlAdd);
        pack.m_arrFavorit.Add(pFavorit);
        pack.m_bExpanded = 0; // not part of the record

        const QByteArray bytes = StoreSettings(pack);
        CPack copy;
        LoadSettings(copy, bytes, 127);
        CPPUNIT_ASSERT_EQUAL(pack.m_nPlanSelect, copy.m_nPlanSelect);
        CPPUNIT_ASSERT_EQUAL(pack.m_timeStatus, copy.m_timeStatus);
        CPPUNIT_ASSERT_EQUAL(pack.m_timeUpdate, copy.m_timeUpdate);
        CPPUNIT_ASSERT_EQUAL(pack.m_timeRead, copy.m_timeRead);
        CPPUNIT_ASSERT_EQUAL(std::string("sig 5"), Std(copy.m_strSignature[5]));
        CPPUNIT_ASSERT_EQUAL(std::string("field 19"), Std(copy.m_strUserFieldName[19]));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), copy.m_resourceColors.GetCount());
        CPPUNIT_ASSERT_EQUAL(1201, copy.m_resourceColors.GetHead()->m_nId);
        CPPUNIT_ASSERT_EQUAL(2, copy.m_resourceColors.GetHead()->m_nKind);
        CPPUNIT_ASSERT_EQUAL(0x00FF00, copy.m_resourceColors.GetHead()->m_nColor);
        CPPUNIT_ASSERT_EQUAL(std::string("%code%"), Std(copy.m_strTextDefaultPosition[0][6]));
        CPPUNIT_ASSERT_EQUAL(std::string("%name%"), Std(copy.m_strTextDefaultPosition[1][2]));
        CPPUNIT_ASSERT_EQUAL(7, copy.m_nCategoryId);
        CPPUNIT_ASSERT_EQUAL(8, copy.m_nStatusId);
        CPPUNIT_ASSERT_EQUAL(9, copy.m_nCustomerId);
        CPPUNIT_ASSERT_EQUAL(pack.m_timeLastFinish, copy.m_timeLastFinish);
        CPPUNIT_ASSERT_EQUAL(qint64(900), copy.m_config->m_nStepTime);
        CPPUNIT_ASSERT(copy.m_bPortfolio && copy.m_bCombine && copy.m_bPrimaryColor && copy.m_bTrustedScheduling &&
                       copy.m_bRedistributionDynamic);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("open state is not stored", 1, copy.m_bExpanded);
        CPPUNIT_ASSERT(copy.m_arrFavorit.IsEqual(pack.m_arrFavorit));
        CPPUNIT_ASSERT_EQUAL(std::string("My view"), Std(copy.m_arrFavorit[0]->m_strName));
        CPPUNIT_ASSERT_EQUAL(12, copy.m_arrFavorit[0]->m_nScalePosTime);
        CPPUNIT_ASSERT_MESSAGE("identical bytes when written again", StoreSettings(copy) == bytes);
    }

    void testSettingsOldSchema()
    {
        // Schema 22: no baseline id or status date yet, signatures followed by two dropped
        // int32, 10 user-field names, 5 default texts per group, a 32-bit last finish, the
        // open state and corridors, and no configuration, flags or saved views.
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            for (int i = 0; i < 6; ++i)
                ar << QStringLiteral("s%1").arg(i);
            ar << qint32(-1) << qint32(-1);
            for (int i = 0; i < 10; ++i)
                ar << QStringLiteral("u%1").arg(i);
            ar << qint32(1) << qint32(1201) << qint32(2) << qint32(0x0000FF); // one colour
            for (int g = 0; g < 2; ++g) {
                for (int i = 0; i < 5; ++i)
                    ar << QStringLiteral("d%1%2").arg(g).arg(i);
            }
            ar << quint32(4000000000u);
            ar << qint32(0) << qint32(77) << qint32(88);
            ar << qint32(0x5EED);
            ar.Close();
        }
        CPack pack;
        pack.m_config->m_nStepTime = 900;
        LoadSettings(pack, file.GetData(), 22);
        CPPUNIT_ASSERT_EQUAL(qint64(0), pack.m_nPlanSelect);
        CPPUNIT_ASSERT_EQUAL(std::string("s5"), Std(pack.m_strSignature[5]));
        CPPUNIT_ASSERT_EQUAL(std::string("u9"), Std(pack.m_strUserFieldName[9]));
        CPPUNIT_ASSERT(pack.m_strUserFieldName[10].isEmpty());
        CPPUNIT_ASSERT_EQUAL(1201, pack.m_resourceColors.GetHead()->m_nId);
        CPPUNIT_ASSERT_EQUAL(std::string("d14"), Std(pack.m_strTextDefaultPosition[1][4]));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("positions 5 and 6 are not in the record", std::string(),
                                     Std(pack.m_strTextDefaultPosition[1][5]));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("zero-extended", qint64(4000000000LL), pack.m_timeLastFinish);
        CPPUNIT_ASSERT_EQUAL(0, pack.m_bExpanded);
        CPPUNIT_ASSERT_EQUAL(77, pack.m_nCorridorTop);
        CPPUNIT_ASSERT_EQUAL(88, pack.m_nCorridorBottom);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("no configuration in the record", qint64(900), pack.m_config->m_nStepTime);

        // Schema 12: one signature text, into the fourth header/footer text.
        CMemFile file12;
        {
            CArchive ar(&file12, CArchive::store);
            ar << QStringLiteral("footer") << quint32(1234) << qint32(0x5EED);
            ar.Close();
        }
        CPack pack12;
        LoadSettings(pack12, file12.GetData(), 12);
        CPPUNIT_ASSERT_EQUAL(std::string("footer"), Std(pack12.m_strSignature[3]));
        CPPUNIT_ASSERT_EQUAL(qint64(1234), pack12.m_timeLastFinish);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPackTest, "Model");
