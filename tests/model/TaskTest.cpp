#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/EnumTexts.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/TaskInfo.h"
#include "BaseCalss/model/TaskLists.h"
#include "BaseCalss/model/Tasks.h"
#include "tests/ModelFixture.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNode.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"

#include <cppunit/extensions/HelperMacros.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <utility>

namespace
{
constexpr qint64 nHour = 3600;

std::string Std(const QString& str)
{
    return str.toStdString();
}

// Restores the settings a test changes.
class CSettingsGuard
{
public:
    CSettingsGuard() : m_saved(g_settings) {}
    ~CSettingsGuard() { g_settings = m_saved; }

private:
    CSettings m_saved;
};

CResourceVirtual* Assign(CTask* pTask, int nKind, int nId, quint32 nQuantity = 0)
{
    auto* pVirtual = new CResourceVirtual(nId);
    pVirtual->SetQuantity(nQuantity);
    pVirtual->SetUtilization(1.0);
    pTask->m_resource.EditResourceVirtuals(nKind).InsertSorted(pVirtual);
    return pVirtual;
}

QByteArray StoreTask(CTask& task)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        task.Serialize(ar, nullptr);
        ar.Close();
    }
    return file.Detach();
}
} // namespace

class CTaskTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CTaskTest);
    CPPUNIT_TEST(testNewTaskIsEmptyMilestone);
    CPPUNIT_TEST(testSetDurationRoundsUpToStep);
    CPPUNIT_TEST(testValuesInUnitsRoundToMinutes);
    CPPUNIT_TEST(testLabourIntensityAndPhysicalNorm);
    CPPUNIT_TEST(testSetPercentClamps);
    CPPUNIT_TEST(testPaymentDateFixedAndReleased);
    CPPUNIT_TEST(testPercentFromProgress);
    CPPUNIT_TEST(testPropagateFinishStart);
    CPPUNIT_TEST(testPropagateStartStart);
    CPPUNIT_TEST(testCopyAndIsEqual);
    CPPUNIT_TEST(testClearContentsKeepsLinks);
    CPPUNIT_TEST(testDeleteTakesLinksAndGroup);
    CPPUNIT_TEST(testPreviousAndNextText);
    CPPUNIT_TEST(testRedistributionDynamic);
    CPPUNIT_TEST(testPlanTask);
    CPPUNIT_TEST(testTextMatchClimbsAncestors);
    CPPUNIT_TEST(testHitTestsOfNoDelayChain);
    CPPUNIT_TEST(testHandleZone);
    CPPUNIT_TEST(testXmlRoundTrip);
    CPPUNIT_TEST(testXmlWithoutResource);
    CPPUNIT_TEST(testArchiveRoundTrip);
    CPPUNIT_TEST(testGeneratedFieldTextsReadBack);
    CPPUNIT_TEST(testGeneratedRecordsAgainstPlainWrites);
    CPPUNIT_TEST(testArchiveSchema8);
    CPPUNIT_TEST(testArchiveSchema60);
    CPPUNIT_TEST(testIdsAndNumbersText);
    CPPUNIT_TEST(testParseIdsText);
    CPPUNIT_TEST(testTasksSerialize);
    CPPUNIT_TEST(testResourcesText);
    CPPUNIT_TEST(testOverlapLanes);
    CPPUNIT_TEST(testTaskInfosSerialize);
    CPPUNIT_TEST(testWorkFinishConflictsText);
    CPPUNIT_TEST(testTimeRangeXml);
    CPPUNIT_TEST_SUITE_END();

public:
    void testNewTaskIsEmptyMilestone()
    {
        CTask task;
        CPPUNIT_ASSERT_EQUAL(0.0, task.GetPercent());
        CPPUNIT_ASSERT(task.m_serialsPrevious.IsEmpty() && task.m_serialsNext.IsEmpty());
        CPPUNIT_ASSERT(task.m_pIncompatibl == nullptr);
        CPPUNIT_ASSERT_EQUAL(0, int(task.m_bPrimaryCalendar));
        CPPUNIT_ASSERT_EQUAL(0, int(task.m_bPrimaryStart));
        CPPUNIT_ASSERT_EQUAL(0, int(task.m_nTimeSheet));
        CPPUNIT_ASSERT_EQUAL(0, task.GetBuildMark());
        CPPUNIT_ASSERT(task.m_resource.IsEmpty());
        CPPUNIT_ASSERT_EQUAL(qint64(0), task.GetDuration());
        CPPUNIT_ASSERT_EQUAL(qint64(0), task.GetLabourIntensity());
        CPPUNIT_ASSERT(!task.IsPack());
        for (int nKind = 0; nKind < 6; ++nKind)
            CPPUNIT_ASSERT(task.IsResourceTypeEmpty(nKind));

        const QString strUUID = task.GetUUID();
        task.RenewUUID();
        CPPUNIT_ASSERT(!task.GetUUID().isEmpty());
        CPPUNIT_ASSERT(task.GetUUID() != strUUID);
    }

    void testSetDurationRoundsUpToStep()
    {
        struct SCase {
            const char* pszName;
            qint64 nStep;
            qint64 nValue;
            qint64 nExpected;
        };
        static const SCase cases[] = {
            {"5000 at step 3600", 3600, 5000, 7200}, {"7200 at step 3600", 3600, 7200, 7200}, {"0 stays", 3600, 0, 0},
            {"negative stays", 3600, -5000, -5000},  {"5000 at step 60", 60, 5000, 5040},
        };
        for (const SCase& c : cases) {
            CModelFixture fx;
            fx.Root()->m_config->m_nStepTime = c.nStep;
            CTask* pTask = fx.AddTask(fx.Root(), 2, July2024(1) + 8 * nHour, 0);
            pTask->SetDuration(c.nValue);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nExpected, pTask->GetDuration());
        }
    }

    void testValuesInUnitsRoundToMinutes()
    {
        struct SCase {
            const char* pszName;
            int nScalePos; // 0 minutes, 1 hours
            qint64 nStep;
            double dValue;
            qint64 nExpected;
        };
        static const SCase cases[] = {
            {"1.5 h at step 3600", 1, 3600, 1.5, 7200},
            {"1.5 h at step 60", 1, 60, 1.5, 5400},
            {"1.5 min: 30 s round up", 0, 60, 1.5, 120},
            {"1.25 min: 15 s round down", 0, 60, 1.25, 60},
        };
        for (const SCase& c : cases) {
            CModelFixture fx;
            fx.Root()->m_config->m_nStepTime = c.nStep;
            fx.Root()->m_config->m_nScalePosDuration = c.nScalePos;
            fx.Root()->m_config->m_nScalePosVolume = c.nScalePos;
            CTask* pTask = fx.AddTask(fx.Root(), 2, July2024(1) + 8 * nHour, 0);
            pTask->SetDurationInUnits(c.dValue);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string(c.pszName) + " duration", c.nExpected, pTask->GetDuration());
            pTask->SetLabourIntensityInUnits(c.dValue);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string(c.pszName) + " effort", c.nExpected, pTask->GetLabourIntensity());
        }
    }

    void testLabourIntensityAndPhysicalNorm()
    {
        CModelFixture fx;
        CTask* pTask = fx.AddTask(fx.Root(), 2, July2024(1) + 8 * nHour, 0);
        pTask->m_resource.SetPhysicalNorm(2.0);
        pTask->SetLabourIntensity(5000);
        CPPUNIT_ASSERT_EQUAL(qint64(7200), pTask->GetLabourIntensity());
        CPPUNIT_ASSERT_EQUAL(3600.0, pTask->m_resource.GetPhysicalVolume());

        // Effort from norm x volume, rounded to whole seconds but not to the step.
        pTask->m_resource.SetPhysicalVolume(10.0);
        pTask->SetPhysicalNorm(1000.45);
        CPPUNIT_ASSERT_EQUAL(1000.45, pTask->GetPhysicalNorm());
        CPPUNIT_ASSERT_EQUAL(qint64(10005), pTask->GetLabourIntensity());

        // A norm of 0 leaves the effort alone.
        pTask->SetPhysicalNorm(0.0);
        CPPUNIT_ASSERT_EQUAL(qint64(10005), pTask->GetLabourIntensity());

        pTask->m_dPercent = 0.25;
        CPPUNIT_ASSERT_EQUAL(7.5, pTask->GetPhysicalVolumeRemaining());
    }

    void testSetPercentClamps()
    {
        struct SCase {
            const char* pszName;
            double dValue;
            double dExpected;
        };
        static const SCase cases[] = {
            {"above 1", 1.7, 1.0},
            {"below 0", -0.2, 0.0},
            {"inside", 0.5, 0.5},
            {"NaN", std::numeric_limits<double>::quiet_NaN(), 0.0},
            {"+inf", std::numeric_limits<double>::infinity(), 1.0},
        };
        for (const SCase& c : cases) {
            CTask task;
            task.m_dPercent = 0.3;
            task.SetPercent(c.dValue);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.dExpected, task.GetPercent());
        }
    }

    void testPaymentDateFixedAndReleased()
    {
        CModelFixture fx;
        CTask* pTask = fx.AddTask(fx.Root(), 2, July2024(1) + 8 * nHour, 16 * nHour);
        pTask->m_resource.SetPaymentCost(100.0);
        pTask->SetPercent(1.0);
        // No payment delay: the planned payment date is the finish.
        CPPUNIT_ASSERT_EQUAL(pTask->GetFinishTime(), pTask->m_resource.GetPaymentDate());
        CPPUNIT_ASSERT_EQUAL(pTask->GetFinishTime(), pTask->GetPaymentDate(true));
        pTask->SetPercent(0.5);
        CPPUNIT_ASSERT_EQUAL(qint64(0), pTask->m_resource.GetPaymentDate());

        CTask* pFree = fx.AddTask(fx.Root(), 3, July2024(1) + 8 * nHour, 16 * nHour);
        pFree->SetPercent(1.0);
        CPPUNIT_ASSERT_EQUAL(qint64(0), pFree->m_resource.GetPaymentDate());

        // A delay of one 8-hour day on the 8-hour "Standard" calendar: one working day after
        // the work: Mon 08:00 + 16 h work + 8 h delay = Wed 17:00.
        CTask* pDelayed = fx.AddTask(fx.Root(), 4, July2024(1) + 8 * nHour, 16 * nHour);
        pDelayed->m_resource.SetPaymentDelay(28800);
        CPPUNIT_ASSERT_EQUAL(July2024(3) + 17 * nHour, pDelayed->GetPaymentDate(true));
        CPPUNIT_ASSERT_EQUAL(pDelayed->GetFinishTime(), pDelayed->GetPaymentDate(false));
    }

    void testPercentFromProgress()
    {
        struct SCase {
            const char* pszName;
            int nTypeFixed;
            qint64 nDurationDone;
            qint64 nEffortDone;
            bool bUseDuration;
            bool bUseEffort;
            double dExpected;
        };
        // Duration 8 h, effort 16 h, starting percent 0.1.
        static const SCase cases[] = {
            {"duration fixed, half the duration", 0, 4 * nHour, 0, true, false, 0.5},
            {"duration fixed, beyond the duration", 0, 9 * nHour, 0, true, false, 1.0},
            {"duration fixed, duration not used", 0, 4 * nHour, 4 * nHour, false, true, 0.1},
            {"duration fixed, nothing done", 0, 0, 0, true, true, 0.1},
            {"effort fixed, a quarter of the effort", 1, 0, 4 * nHour, false, true, 0.25},
            {"both fixed, all the effort", 2, 0, 16 * nHour, false, true, 1.0},
            {"effort fixed, effort not used", 1, 4 * nHour, 4 * nHour, true, false, 0.1},
            {"other fixed type", 3, 4 * nHour, 4 * nHour, true, true, 0.1},
        };
        for (const SCase& c : cases) {
            CTask task;
            task.m_resource.SetDuration(8 * nHour);
            task.m_resource.SetLabourIntensity(16 * nHour);
            task.m_resource.SetTypeFixed(c.nTypeFixed);
            task.m_dPercent = 0.1;
            task.SetPercentFromProgress(c.nDurationDone, c.nEffortDone, c.bUseDuration, c.bUseEffort);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.dExpected, task.GetPercent());
        }
    }

    void testPropagateFinishStart()
    {
        CModelFixture fx;
        CTask* pA = fx.AddTask(fx.Root(), 2, July2024(1) + 8 * nHour, 16 * nHour);
        CTask* pB = fx.AddTask(fx.Root(), 3, July2024(3) + 8 * nHour, 8 * nHour);
        fx.AddLink(pA, pB, 0);
        pB->SetPercentPropagate(0.3);
        CPPUNIT_ASSERT_EQUAL(0.3, pB->GetPercent());
        CPPUNIT_ASSERT_EQUAL(1.0, pA->GetPercent());

        pA->SetPercentPropagate(0.5);
        CPPUNIT_ASSERT_EQUAL(0.5, pA->GetPercent());
        CPPUNIT_ASSERT_EQUAL(0.0, pB->GetPercent());
    }

    void testPropagateStartStart()
    {
        CModelFixture fx;
        CTask* pA = fx.AddTask(fx.Root(), 2, July2024(1) + 8 * nHour, 16 * nHour);
        CTask* pB = fx.AddTask(fx.Root(), 3, July2024(1) + 8 * nHour, 8 * nHour);
        fx.AddLink(pA, pB, 2);
        pB->SetPercentPropagate(0.3);
        // One step (1 h) of A's 16 working hours.
        CPPUNIT_ASSERT_EQUAL(1.0 / 16.0, pA->GetPercent());
        CPPUNIT_ASSERT_EQUAL(0.3, pB->GetPercent());

        // Taking A back to 0 takes the start-start successor back too.
        pA->SetPercentPropagate(0.0);
        CPPUNIT_ASSERT_EQUAL(0.0, pB->GetPercent());
    }

    void testCopyAndIsEqual()
    {
        CModelFixture fx;
        CTask* pA = fx.AddTask(fx.Root(), 2, July2024(1) + 8 * nHour, 16 * nHour);
        CTask* pB = fx.AddTask(fx.Root(), 3, July2024(3) + 8 * nHour, 8 * nHour);
        fx.AddLink(pA, pB, 0);
        pB->m_dPercent = 0.25;
        pB->m_nTimeSheet = 1;
        pB->m_bPrimaryStart = 1;
        pB->m_strUserField[15] = QStringLiteral("x");
        Assign(pB, typeResourceEmployee, 1101);

        struct SCase {
            const char* pszName;
            void (*pChange)(CTask&);
        };
        static const SCase cases[] = {
            {"user field 15", [](CTask& t) { t.m_strUserField[15] = QStringLiteral("y"); }},
            {"percent", [](CTask& t) { t.m_dPercent = 0.5; }},
            {"time sheet", [](CTask& t) { t.m_nTimeSheet = 0; }},
            {"primary calendar", [](CTask& t) { t.m_bPrimaryCalendar = 1; }},
            {"primary start", [](CTask& t) { t.m_bPrimaryStart = 0; }},
            {"build mark", [](CTask& t) { t.m_nBuildMark = 4; }},
            {"resource duration", [](CTask& t) { t.m_resource.SetDuration(1); }},
            {"name", [](CTask& t) { t.m_strName = QStringLiteral("other"); }},
            {"uuid", [](CTask& t) { t.RenewUUID(); }},
        };
        for (const SCase& c : cases) {
            CTask copy;
            copy.Copy(*pB);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, copy.IsEqual(*pB));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, copy.m_serialsPrevious.GetCount() == 1 &&
                                                  copy.m_serialsPrevious.GetHead() == pB->m_serialsPrevious.GetHead());
            CPPUNIT_ASSERT_MESSAGE(c.pszName, copy.m_pParent == pB->m_pParent);
            c.pChange(copy);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !copy.IsEqual(*pB));
            copy.ClearContents();
        }
    }

    void testClearContentsKeepsLinks()
    {
        CModelFixture fx;
        CTask* pA = fx.AddTask(fx.Root(), 2, July2024(1) + 8 * nHour, 8 * nHour);
        CTask* pB = fx.AddTask(fx.Root(), 3, July2024(2) + 8 * nHour, 8 * nHour);
        CSerial* pLink = fx.AddLink(pA, pB, 0);
        auto* pCopy = new CTask;
        pCopy->Copy(*pB);
        pCopy->ClearContents();
        CPPUNIT_ASSERT(pCopy->m_serialsPrevious.IsEmpty());
        CPPUNIT_ASSERT(pCopy->m_pParent == nullptr);
        delete pCopy;
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.Root()->m_serials.GetCount());
        CPPUNIT_ASSERT(pB->m_serialsPrevious.GetHead() == pLink);
        CPPUNIT_ASSERT(pA->m_serialsNext.GetHead() == pLink);
    }

    void testDeleteTakesLinksAndGroup()
    {
        CModelFixture fx;
        CTask* pA = fx.AddTask(fx.Root(), 2, July2024(1) + 8 * nHour, 8 * nHour);
        CTask* pB = fx.AddTask(fx.Root(), 3, July2024(2) + 8 * nHour, 8 * nHour);
        CTask* pC = fx.AddTask(fx.Root(), 4, July2024(3) + 8 * nHour, 8 * nHour);
        fx.AddLink(pA, pB, 0);
        fx.AddLink(pB, pC, 0);
        fx.AddLink(pA, pC, 2);
        auto* pGroup = new CIncompatibl;
        pGroup->AddTask(pA);
        pGroup->AddTask(pB);
        pGroup->AddTask(pC);
        fx.Root()->m_incompatibls.AddTail(pGroup);
        auto* pShared = new CResourceShared(11001, 1, 1.0);
        pShared->m_tasks.AddTail(pB);
        fx.Root()->GetResourceShareds(typeResourceMachineRole).AddTail(pShared);

        fx.Root()->RemoveShape(pB);
        delete pB;

        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.Root()->m_serials.GetCount());
        CPPUNIT_ASSERT(pA->m_serialsNext.GetCount() == 1 && pA->m_serialsNext.GetHead()->m_pFinish == pC);
        CPPUNIT_ASSERT(pC->m_serialsPrevious.GetCount() == 1 && pC->m_serialsPrevious.GetHead()->m_pStart == pA);
        CPPUNIT_ASSERT(fx.Root()->m_incompatibls.IsEmpty());
        CPPUNIT_ASSERT(pA->m_pIncompatibl == nullptr);
        CPPUNIT_ASSERT(pC->m_pIncompatibl == nullptr);
        // The shared assignment lost its only task and went with it.
        CPPUNIT_ASSERT(fx.Root()->GetResourceShareds(typeResourceMachineRole).IsEmpty());
    }

    void testPreviousAndNextText()
    {
        CSettingsGuard guard;
        g_settings.Editor.nTypeId = 0;
        CModelFixture fx;
        CTask* pA = fx.AddTask(fx.Root(), 2, July2024(1) + 8 * nHour, 8 * nHour);
        CTask* pB = fx.AddTask(fx.Root(), 3, July2024(2) + 8 * nHour, 8 * nHour);
        CTask* pC = fx.AddTask(fx.Root(), 4, July2024(1) + 8 * nHour, 8 * nHour);
        fx.AddLink(pA, pB, 0);
        fx.AddLink(pC, pB, 2);
        CPPUNIT_ASSERT_EQUAL(std::string("2, 4SS"), Std(pB->GetPreviousText()));
        CPPUNIT_ASSERT_EQUAL(std::string("3"), Std(pA->GetNextText()));
        CPPUNIT_ASSERT_EQUAL(std::string("3SS"), Std(pC->GetNextText()));
        CPPUNIT_ASSERT_EQUAL(std::string(), Std(pA->GetPreviousText()));
    }

    void testRedistributionDynamic()
    {
        struct SCase {
            const char* pszName;
            int bTrusted;
            int bProject;
            int bTask;
            bool bEmployee;
            bool bExpected;
        };
        static const SCase cases[] = {
            {"project flag with employee", 0, 1, 0, true, true},
            {"task flag with employee", 0, 0, 1, true, true},
            {"no flag", 0, 0, 0, true, false},
            {"no employee", 0, 1, 1, false, false},
            {"deadline-driven", 1, 1, 1, true, false},
        };
        for (const SCase& c : cases) {
            CModelFixture fx;
            fx.Root()->m_bTrustedScheduling = c.bTrusted;
            fx.Root()->m_bRedistributionDynamic = c.bProject;
            CTask* pTask = fx.AddTask(fx.Root(), 2, July2024(1) + 8 * nHour, 8 * nHour);
            pTask->m_resource.SetRedistributionDynamic(c.bTask);
            if (c.bEmployee)
                Assign(pTask, typeResourceEmployee, 1101);
            else
                Assign(pTask, typeResourceTeam, 11001);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bExpected, pTask->IsRedistributionDynamic());
        }
    }

    void testPlanTask()
    {
        CModelFixture fx;
        CTask* pTask = fx.AddTask(fx.Root(), 2, July2024(1) + 8 * nHour, 8 * nHour);
        CPPUNIT_ASSERT(pTask->GetPlanTask() == nullptr);
        CPPUNIT_ASSERT(pTask->IsPlanDifferent());

        auto* pPlan = new CPlan;
        pPlan->m_nId = 7;
        auto* pTwin = new CTask;
        pTwin->m_nId = 2;
        pTwin->m_strUUID = pTask->m_strUUID;
        pTwin->m_pParent = &pPlan->m_pack;
        pPlan->m_pack.m_tasks.AddTail(pTwin);
        auto* pOther = new CTask;
        pOther->m_strUUID =
            pTask->m_strUUID.toLower() == pTask->m_strUUID ? pTask->m_strUUID.toUpper() : pTask->m_strUUID.toLower();
        pOther->m_pParent = &pPlan->m_pack;
        pPlan->m_pack.m_tasks.AddHead(pOther);
        fx.Root()->m_plans.AddTail(pPlan);

        // No baseline selected: the merged baseline's tasks.
        CPPUNIT_ASSERT(pTask->GetPlanTask() == nullptr);
        fx.Root()->m_planTasks.AddTail(pOther);
        CPPUNIT_ASSERT_MESSAGE("case differs", pTask->GetPlanTask() == nullptr);
        fx.Root()->m_planTasks.AddTail(pTwin);
        CPPUNIT_ASSERT(pTask->GetPlanTask() == pTwin);
        CPPUNIT_ASSERT(!pTask->IsPlanDifferent());
        pTask->m_nPlanState = 2;
        CPPUNIT_ASSERT(pTask->IsPlanDifferent());
        pTask->m_nPlanState = 0;

        // The selected baseline's own tree.
        fx.Root()->m_planTasks.RemoveAll();
        fx.Root()->m_nPlanSelect = 7;
        CPPUNIT_ASSERT(pTask->GetPlanTask() == pTwin);
        // A task never finds itself.
        fx.Root()->m_nPlanSelect = 0;
        fx.Root()->m_planTasks.AddTail(pTask);
        CPPUNIT_ASSERT(pTask->GetPlanTask() == nullptr);
        fx.Root()->m_planTasks.RemoveAll();
    }

    void testTextMatchClimbsAncestors()
    {
        CModelFixture fx;
        CPack* pPack = fx.AddPack(fx.Root(), 10);
        pPack->m_strName = QStringLiteral("Foundation works");
        CTask* pTask = fx.AddTask(pPack, 11, July2024(1) + 8 * nHour, 8 * nHour);
        pTask->m_strName = QStringLiteral("Pour concrete");
        CPPUNIT_ASSERT(pTask->IsTextMatch(QStringLiteral("concrete")));
        CPPUNIT_ASSERT(pTask->IsTextMatch(QStringLiteral("FOUNDATION")));
        CPPUNIT_ASSERT(!pTask->IsTextMatch(QStringLiteral("roof")));
    }

    // A no-delay link (type 1) glues a bar's side: no start handle after one coming in, no
    // finish handle before one going out, and no bar grip with both; other links glue
    // nothing. The points lie on the bar and in its handle zones, so every miss is the rule's.
    void testHitTestsOfNoDelayChain()
    {
        struct SCase {
            const char* pszName;
            int nLinkIn; // -1: no link
            int nLinkOut;
            bool bBar;
            bool bStart;
            bool bFinish;
        };
        static const SCase cases[] = {
            {"no links", -1, -1, true, true, true},
            {"no delay coming in", 1, -1, true, false, true},
            {"no delay going out", -1, 1, true, true, false},
            {"no delay on both sides", 1, 1, false, false, false},
            {"ordinary links on both sides", 0, 0, true, true, true},
            {"no delay in, ordinary out", 1, 0, true, false, true},
        };
        for (const SCase& c : cases) {
            CModelFixture fx;
            CTask* pA = fx.AddTask(fx.Root(), 2, July2024(1) + 8 * nHour, 8 * nHour);
            CTask* pB = fx.AddTask(fx.Root(), 3, July2024(2) + 8 * nHour, 8 * nHour);
            CTask* pC = fx.AddTask(fx.Root(), 4, July2024(3) + 8 * nHour, 8 * nHour);
            if (c.nLinkIn >= 0)
                fx.AddLink(pA, pB, c.nLinkIn);
            if (c.nLinkOut >= 0)
                fx.AddLink(pB, pC, c.nLinkOut);
            const qint64 tOrigin = July2024(1);
            RECT upper;
            pB->GetRect(upper, 1, CShape::nRectUpper, tOrigin, true);
            RECT whole;
            pB->GetRect(whole, 1, CShape::nRectWhole, tOrigin, true);
            const QPoint bar(int((upper.left + upper.right) / 2), int((upper.top + upper.bottom) / 2));
            const QPoint start(int(whole.left), int(whole.top));
            const QPoint finish(int(whole.right - 1), int(whole.top));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bBar, pB->HitTestBar(bar, 1, tOrigin));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bStart, pB->HitTestStart(start, 1, tOrigin));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bFinish, pB->HitTestFinish(finish, 1, tOrigin));
        }
    }

    void testHandleZone()
    {
        // Bar [36000, 72000) x [10, 30), crowd height 20 px, 60 s per pixel: inner width
        // min(9000, 1200) = 1200, outer width (20 / 4) x 60 = 300.
        struct SCase {
            const char* pszName;
            int x;
            int y;
            bool bStart;
            bool bExpected;
        };
        static const SCase cases[] = {
            {"start outer edge", 35700, 10, true, true},         {"before the start zone", 35699, 10, true, false},
            {"start inner end", 37199, 29, true, true},          {"past the start zone", 37200, 20, true, false},
            {"below the bar", 36000, 30, true, false},           {"finish inner edge", 70800, 20, false, true},
            {"before the finish zone", 70799, 20, false, false}, {"finish outer end", 72299, 20, false, true},
            {"past the finish zone", 72300, 20, false, false},
        };
        for (const SCase& c : cases) {
            CPPUNIT_ASSERT_EQUAL_MESSAGE(
                c.pszName, c.bExpected,
                CTask::IsInHandleZone(QPoint(c.x, c.y), 36000, 72000, 10, 30, 20, 60.0, c.bStart));
        }
        // A short bar: a quarter of its width limits the inner part.
        CPPUNIT_ASSERT(CTask::IsInHandleZone(QPoint(36099, 10), 36000, 36400, 10, 30, 20, 60.0, true));
        CPPUNIT_ASSERT(!CTask::IsInHandleZone(QPoint(36100, 10), 36000, 36400, 10, 30, 20, 60.0, true));
    }

    void testXmlRoundTrip()
    {
        CModelFixture fx;
        CTask* pTask = fx.AddTask(fx.Root(), 2, July2024(1) + 8 * nHour, 16 * nHour);
        pTask->m_dPercent = 0.5;
        pTask->m_nTimeSheet = 3;
        pTask->m_bPrimaryCalendar = 1;
        pTask->m_bPrimaryStart = 0;
        pTask->m_resource.SetPaymentCost(12.5);
        Assign(pTask, typeResourceEmployee, 1101);

        CXmlDocument document = CXmlDocument::Create();
        InitDocumentXML(document, u"project");
        const CXmlNode root = document.GetDocumentElement();
        const CXmlNode element = pTask->SaveXML(root);
        CPPUNIT_ASSERT_EQUAL(std::string("task"), Std(element.GetNodeName()));
        CPPUNIT_ASSERT(element.GetParentNode() == root);
        CPPUNIT_ASSERT_EQUAL(std::string("3"), Std(GetAttributStringXML(element, u"time_sheet")));
        CPPUNIT_ASSERT_EQUAL(std::string("-1"), Std(GetAttributStringXML(element, u"primary_calendar")));
        CPPUNIT_ASSERT_EQUAL(std::string("0"), Std(GetAttributStringXML(element, u"primary_start")));
        CPPUNIT_ASSERT_EQUAL(0.5, GetAttributDoubleXML(element, u"percent", 0.0));
        CPPUNIT_ASSERT(!element.SelectSingleNode(u"resource").IsNull());

        CMapShapes map;
        map.SetAt(1, fx.Root());
        CTask loaded;
        loaded.LoadXML(element, map);
        CPPUNIT_ASSERT_EQUAL(0.5, loaded.m_dPercent);
        CPPUNIT_ASSERT_EQUAL(3, int(loaded.m_nTimeSheet));
        CPPUNIT_ASSERT_EQUAL(1, int(loaded.m_bPrimaryCalendar));
        CPPUNIT_ASSERT_EQUAL(0, int(loaded.m_bPrimaryStart));
        CPPUNIT_ASSERT_EQUAL(std::string(Std(pTask->m_strUUID)), Std(loaded.m_strUUID));
        CPPUNIT_ASSERT_EQUAL(qint64(16 * nHour), loaded.GetDuration());
        CPPUNIT_ASSERT_EQUAL(12.5, loaded.m_resource.GetPaymentCost());
        CPPUNIT_ASSERT(loaded.m_resource.FindResourceVirtual(typeResourceEmployee, 1101) != nullptr);
        CPPUNIT_ASSERT(loaded.m_pParent == fx.Root());
        loaded.ClearContents();
    }

    void testXmlWithoutResource()
    {
        CXmlDocument document = CXmlDocument::Create();
        InitDocumentXML(document, u"project");
        const CXmlNode element = document.GetDocumentElement().AppendChild(document.CreateElement(u"task"));
        SetAttributStringXML(element, u"percent", u"1.7");
        SetAttributStringXML(element, u"primary_start", u"-1");
        CMapShapes map;
        CTask task;
        task.LoadXML(element, map);
        // Stored as read, without clamping.
        CPPUNIT_ASSERT_EQUAL(1.7, task.m_dPercent);
        CPPUNIT_ASSERT_EQUAL(0, int(task.m_nTimeSheet));
        CPPUNIT_ASSERT_EQUAL(0, int(task.m_bPrimaryCalendar));
        CPPUNIT_ASSERT_EQUAL(1, int(task.m_bPrimaryStart));
        CPPUNIT_ASSERT(task.m_resource.IsEmpty());
        CPPUNIT_ASSERT_EQUAL(qint64(0), task.GetDuration());
        CPPUNIT_ASSERT_EQUAL(qint64(0), task.m_resource.GetPaymentDate());
    }

    // Over generated tasks whose user fields and text positions are mostly empty, some
    // long (beyond the one-byte length) or non-Latin, some arrays made but left empty: a task
    // read from the record holds every text as written, makes its arrays only when a text is
    // not empty, and gives the same record again; read over a task whose arrays are made, it
    // keeps them made and every text is overwritten.
    void testGeneratedFieldTextsReadBack()
    {
        std::mt19937 random(20261217);
        const QString texts[] = {QStringLiteral("x"), QStringLiteral("Fl\u00e4che \u0416"), QString(300, QLatin1Char('w')),
                                 QStringLiteral("%name%"), QString(254, QChar(0x4E2D))};
        int nMade = 0;
        int nUnmade = 0;
        for (int nRun = 0; nRun < 200; ++nRun) {
            CModelFixture fx;
            CTask* pTask = fx.AddTask(fx.Root(), 2, July2024(1), 8 * nHour);
            const unsigned nDensity = random() % 4; // 0: all empty ... 3: about a third set
            bool bAnyText = false;
            for (int i = 0; i < CShape::nUserFields; ++i) {
                if (nDensity > 0 && random() % (12 / nDensity) == 0) {
                    pTask->m_strUserField[i] = texts[random() % 5];
                    bAnyText = true;
                }
            }
            for (int i = 0; i < CShape::nTextPositions; ++i) {
                if (nDensity > 0 && random() % (12 / nDensity) == 0) {
                    pTask->m_strTextPosition[i] = texts[random() % 5];
                    bAnyText = true;
                }
            }
            if (random() % 5 == 0)
                pTask->m_strTextPosition[int(random() % CShape::nTextPositions)] = QString(); // made, empty
            const QByteArray bytes = StoreTask(*pTask);

            for (const bool bPrefilled : {false, true}) {
                const std::string strCase = "run " + std::to_string(nRun) + (bPrefilled ? " prefilled" : " fresh");
                CTask loaded;
                if (bPrefilled) {
                    for (int i = 0; i < CShape::nUserFields; ++i)
                        loaded.m_strUserField[i] = QStringLiteral("old %1").arg(i);
                    for (int i = 0; i < CShape::nTextPositions; ++i)
                        loaded.m_strTextPosition[i] = QStringLiteral("old %1").arg(i);
                }
                CMemFile file(bytes);
                CArchive ar(&file, CArchive::load);
                CMapShapes map;
                map.SetAt(1, fx.Root());
                loaded.Serialize(ar, &map);
                const CTask& view = loaded;
                for (int i = 0; i < CShape::nUserFields; ++i)
                    CPPUNIT_ASSERT_MESSAGE(strCase, view.m_strUserField[i] == std::as_const(*pTask).m_strUserField[i]);
                for (int i = 0; i < CShape::nTextPositions; ++i)
                    CPPUNIT_ASSERT_MESSAGE(strCase,
                                           view.m_strTextPosition[i] == std::as_const(*pTask).m_strTextPosition[i]);
                const bool bMade = view.m_strUserField.IsAllocated() || view.m_strTextPosition.IsAllocated();
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, bPrefilled || bAnyText, bMade);
                if (!bPrefilled)
                    (bMade ? nMade : nUnmade) += 1;
                CPPUNIT_ASSERT_MESSAGE(strCase, StoreTask(loaded) == bytes);
            }
        }
        CPPUNIT_ASSERT(nMade > 40 && nUnmade > 40);
    }

    void testArchiveRoundTrip()
    {
        CModelFixture fx;
        CTask* pTask = fx.AddTask(fx.Root(), 2, July2024(1) + 8 * nHour, 16 * nHour);
        pTask->m_dPercent = 0.375;
        pTask->m_nTimeSheet = 1;
        pTask->m_bPrimaryCalendar = 1;
        pTask->m_bPrimaryStart = 1;
        pTask->m_resource.SetPhysicalMetric(QStringLiteral("m²"));
        Assign(pTask, typeResourceEmployeeRole, 11001, 2);
        pTask->m_dDurationBefore = 5.0; // working values are not part of the record

        const QByteArray bytes = StoreTask(*pTask);
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        CMapShapes map;
        map.SetAt(1, fx.Root());
        CTask loaded;
        loaded.Serialize(ar, &map);
        CPPUNIT_ASSERT_EQUAL(qint64(0), ar.GetBytesLeft());
        CPPUNIT_ASSERT_EQUAL(0.375, loaded.m_dPercent);
        CPPUNIT_ASSERT_EQUAL(0.0, loaded.m_dDurationBefore);
        CPPUNIT_ASSERT(loaded.m_pParent == fx.Root());
        CPPUNIT_ASSERT(map.FindShape(2) == &loaded);
        pTask->m_nBuildMark = 0;
        loaded.m_nRow = pTask->m_nRow;
        CPPUNIT_ASSERT(loaded.IsEqual(*pTask));
        loaded.ClearContents();
    }

    // 300 generated tasks and their links: the records the model writes (each in one piece)
    // against the same fields written one by one, with the archive's buffer smaller and
    // larger than a record; and the record read back writes the same bytes again.
    void testGeneratedRecordsAgainstPlainWrites()
    {
        std::mt19937 random(5150);
        const auto pick = [&random](unsigned n) { return unsigned(random() % n); };
        const auto text = [&pick](QChar ch) {
            const unsigned nShape = pick(10);
            const int nLength = nShape < 5   ? 0
                                : nShape < 8 ? int(pick(12))
                                : nShape < 9 ? int(250 + pick(10))
                                             : int(pick(70000));
            return QString(nLength, ch);
        };
        const QString uuidForms[] = {QStringLiteral("5c3a1f0e-0000-4000-8000-00000000%1"),
                                     QStringLiteral("5C3A1F0E-0000-4000-8000-00000000%1"),
                                     QStringLiteral("{5c3a1f0e-0000-4000-8000-00000000%1}"),
                                     QStringLiteral("{5C3A1F0E-0000-4000-8000-00000000%1}"),
                                     QStringLiteral("kept as text %1"),
                                     QStringLiteral("5c3A1f0e-0000-4000-8000-00000000%1")};
        CModelFixture fx;
        CPack* pPack = fx.AddPack(fx.Root(), 10);
        const auto written = [](int nBuffer, const std::function<void(CArchive&)>& fWrite) {
            CMemFile file;
            CArchive ar(&file, CArchive::store, nBuffer);
            fWrite(ar);
            ar.Close();
            return file.Detach();
        };
        for (int nRun = 0; nRun < 300; ++nRun) {
            CTask* pTask =
                fx.AddTask(pPack, 100 + nRun, July2024(1) + qint64(pick(100)) * nHour, qint64(pick(50)) * nHour);
            CTask* pOther = fx.AddTask(pPack, 1000 + nRun, July2024(1), nHour);
            CTask& task = *pTask;
            task.m_strName = text(u'n');
            task.m_strNotes = text(u'\u00e4');
            task.m_strCode = text(u'c');
            task.m_dPriority = double(pick(1000)) / 7.0;
            task.m_nCalendarId = qint32(pick(5));
            task.m_bFixTime = qint32(pick(2));
            task.m_bSubItem = qint32(pick(2));
            task.m_nSortKey = qint64(random()) - qint64(random());
            task.m_colorrefFill = COLORREF(random());
            const unsigned nFields = pick(3); // 0: never set, 1: set then cleared, 2: some set
            for (int i = 0; i < CShape::nUserFields && nFields > 0; ++i)
                task.m_strUserField[i] = nFields == 1 || pick(3) ? QString() : text(u'u');
            for (int i = 0; i < CShape::nTextPositions && pick(2); ++i)
                task.m_strTextPosition[i] = text(u'p');
            const unsigned nUuidForm = pick(7);
            task.SetUUID(nUuidForm == 6 ? QString() : uuidForms[nUuidForm].arg(nRun, 4, 10, QLatin1Char('0')));
            task.m_dPercent = double(pick(101)) / 100.0;
            task.m_nTimeSheet = qint32(pick(3));
            task.m_bPrimaryCalendar = qint32(pick(2));
            task.m_bPrimaryStart = qint32(pick(2));
            CResource& resource = task.m_resource;
            resource.SetPhysicalMetric(text(u'm'));
            resource.SetPhysicalNorm(double(random()) / 3.0);
            resource.SetPhysicalVolume(-double(random()) / 9.0);
            resource.SetLabourIntensity(qint64(random()) * 1000);
            resource.SetExtraCost(double(pick(10000)) / 4.0);
            resource.SetTypeExtraCost(int(pick(3)));
            resource.SetPaymentCost(double(pick(10000)) / 8.0);
            resource.SetPaymentDelay(qint64(pick(100000)));
            resource.SetPaymentDate(qint64(random()));
            resource.SetTypeFixed(int(pick(3)));
            resource.SetRedistributionDynamic(int(pick(2)));
            for (int i = int(pick(4)); i > 0; --i)
                Assign(pTask, int(pick(unsigned(g_nResourceKindCount))), 11000 + int(pick(50)), pick(4));
            auto* pLink = new CSerial(pOther, pTask, int(pick(5)));
            pLink->m_nDelayTime = qint64(pick(100000)) - 50000;
            pLink->m_dDelayRelative = double(pick(100)) / 3.0;
            pLink->m_nTypeDelay = int(pick(3));
            pLink->m_colorref = COLORREF(random());
            pLink->m_bBold = int(pick(2));
            pPack->m_serials.AddTail(pLink);

            const auto plainShape = [&](CArchive& ar) {
                ar << qint64(pPack->m_nId) << task.m_strName << task.m_nId << task.m_timeStart << task.m_timeFinish
                   << task.m_strNotes << task.m_nWbsCode;
                ar << qint32(task.m_nCalendarId) << qint32(task.m_bFixTime) << qint32(task.m_bSubItem);
                ar << task.m_strCode << task.m_dPriority;
                for (int i = 0; i < CShape::nUserFields; ++i)
                    ar << std::as_const(task.m_strUserField)[i];
                ar << qint32(task.m_colorrefFill);
                for (int i = 0; i < CShape::nTextPositions; ++i)
                    ar << std::as_const(task.m_strTextPosition)[i];
                ar << task.m_strUUID.ToText() << task.m_nSortKey;
            };
            const auto plainTask = [&](CArchive& ar) {
                plainShape(ar);
                ar << task.m_dPercent << task.m_nTimeSheet << task.m_bPrimaryCalendar << task.m_bPrimaryStart;
                ar << resource.GetPhysicalMetric() << resource.GetPhysicalNorm() << resource.GetPhysicalVolume()
                   << qint64(resource.GetLabourIntensity()) << qint64(resource.GetDuration()) << resource.GetExtraCost()
                   << qint32(resource.GetTypeExtraCost()) << resource.GetPaymentCost()
                   << qint64(resource.GetPaymentDelay()) << qint64(resource.m_tPaymentDate)
                   << qint32(resource.m_nArchiveReserve) << qint32(resource.GetTypeFixed())
                   << qint32(resource.GetRedistributionDynamic());
                for (int nKind = 0; nKind < g_nResourceKindCount; ++nKind) {
                    const CResourceVirtuals& virtuals = std::as_const(resource.m_arrVirtuals)[nKind];
                    ar << qint32(virtuals.GetCount());
                    for (const CResourceVirtual* pVirtual : virtuals)
                        pVirtual->StoreArchive(ar);
                }
            };
            const auto plainLink = [&](CArchive& ar) {
                ar << qint64(pOther->m_nId) << qint64(pTask->m_nId) << qint32(pLink->m_nTypeLink)
                   << qint64(pLink->m_nDelayTime) << pLink->m_dDelayRelative << qint32(pLink->m_nTypeDelay)
                   << qint32(pLink->m_colorref) << qint32(pLink->m_bBold);
            };
            const std::string strRun = "run " + std::to_string(nRun);
            for (const int nBuffer : {8, 4096}) {
                const QByteArray record = written(nBuffer, [&](CArchive& ar) {
                    task.Serialize(ar, nullptr);
                    pLink->Serialize(ar, nullptr);
                    task.CShape::Serialize(ar, nullptr);
                });
                const QByteArray plain = written(nBuffer, [&](CArchive& ar) {
                    plainTask(ar);
                    plainLink(ar);
                    plainShape(ar);
                });
                CPPUNIT_ASSERT_MESSAGE(strRun, record == plain);
            }
            // Read back, the task writes the same bytes.
            const QByteArray bytes = StoreTask(task);
            CMemFile file(bytes);
            CArchive ar(&file, CArchive::load);
            CMapShapes map;
            CTask loaded(CShape::SUuidFromReader{});
            loaded.Serialize(ar, &map);
            loaded.m_pParent = pPack;
            CPPUNIT_ASSERT_MESSAGE(strRun, StoreTask(loaded) == bytes);
            loaded.ClearContents();
        }
    }

    void testArchiveSchema8()
    {
        // The oldest readable form: 32-bit ids and times, network position, percent as an
        // integer percentage, a dropped integer after it and after the switches; the
        // resource record without metric and effort and without machines.
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            ar << qint32(1) << QStringLiteral("Old task") << qint32(5) << qint32(1000) << qint32(2000);
            ar << qint32(0) << qint32(0); // network position
            ar << QStringLiteral("line\nnext") << qint32(3) << qint32(0) << qint32(1);
            ar << qint32(40) << qint32(0);           // percent, dropped
            ar << qint32(1) << qint32(0);            // primary calendar, primary start
            ar << qint32(99);                        // dropped
            ar << quint32(7200) << 0.0 << qint32(0); // duration, extra cost and its type
            for (int n = 0; n < 5; ++n)
                ar << qint32(0);
            ar.Close();
        }
        CMemFile input(file.Detach());
        CArchive ar(&input, CArchive::load);
        ar.SetSchema(8);
        CMapShapes map;
        CTask task;
        task.Serialize(ar, &map);
        CPPUNIT_ASSERT_EQUAL(qint64(0), ar.GetBytesLeft());
        CPPUNIT_ASSERT_EQUAL(std::string("Old task"), Std(task.m_strName));
        CPPUNIT_ASSERT_EQUAL(qint64(5), task.m_nId);
        CPPUNIT_ASSERT_EQUAL(0.4, task.m_dPercent);
        CPPUNIT_ASSERT_EQUAL(0, int(task.m_nTimeSheet));
        CPPUNIT_ASSERT_EQUAL(1, int(task.m_bPrimaryCalendar));
        CPPUNIT_ASSERT_EQUAL(0, int(task.m_bPrimaryStart));
        CPPUNIT_ASSERT_EQUAL(qint64(7200), task.GetDuration());
    }

    void testArchiveSchema60()
    {
        // Schema 60: 64-bit ids and times, the text dropped between 54 and 67, the timesheet
        // flag, no dropped value after the switches.
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            ar << qint64(0) << QStringLiteral("Task") << qint64(6) << qint64(1000) << qint64(2000);
            ar << qint32(0) << qint32(0);                                        // network position
            ar << QString() << qint64(1) << qint32(0) << qint32(0) << qint32(0); // notes .. sub item
            ar << QStringLiteral("C-6") << 2.0;                                  // code, priority
            for (int n = 0; n < 10; ++n)
                ar << QString();     // user fields
            ar << quint32(0xFFFFFF); // colour
            for (int n = 0; n < 5; ++n)
                ar << QString(); // text positions
            ar << 0.75 << qint32(0) << qint32(2) << QStringLiteral("dropped") << qint32(0) << qint32(1);
            // Resource record of schema 60: metric, norm, volume, effort, duration, extra cost
            // and type, payment cost, delay, date, reserve, fixed type, dynamic flag, 6 lists.
            ar << QString() << 0.0 << 0.0 << qint64(3600) << qint64(3600) << 0.0 << qint32(0);
            ar << 0.0 << qint64(0) << qint64(0) << qint32(0) << qint32(1) << qint32(0);
            for (int n = 0; n < 6; ++n)
                ar << qint32(0);
            ar.Close();
        }
        CMemFile input(file.Detach());
        CArchive ar(&input, CArchive::load);
        ar.SetSchema(60);
        CMapShapes map;
        CTask task;
        task.Serialize(ar, &map);
        CPPUNIT_ASSERT_EQUAL(qint64(0), ar.GetBytesLeft());
        CPPUNIT_ASSERT_EQUAL(0.75, task.m_dPercent);
        CPPUNIT_ASSERT_EQUAL(2, int(task.m_nTimeSheet));
        CPPUNIT_ASSERT_EQUAL(0, int(task.m_bPrimaryCalendar));
        CPPUNIT_ASSERT_EQUAL(1, int(task.m_bPrimaryStart));
        CPPUNIT_ASSERT_EQUAL(qint64(3600), task.GetLabourIntensity());
        CPPUNIT_ASSERT_EQUAL(1, task.m_resource.GetTypeFixed());
    }

    void testIdsAndNumbersText()
    {
        CSettingsGuard guard;
        CModelFixture fx;
        CPack* pPack = fx.AddPack(fx.Root(), 10);
        CTask* p3 = fx.AddTask(pPack, 3, July2024(1), 0);
        CTask* p17 = fx.AddTask(pPack, 17, July2024(1), 0);
        CTask* p12 = fx.AddTask(pPack, 12, July2024(1), 0);
        CShapes list;
        CPPUNIT_ASSERT_EQUAL(std::string(), Std(list.GetIdsText()));
        CPPUNIT_ASSERT_EQUAL(std::string(), Std(list.GetNumbersText()));
        list.AddTail(p3);
        list.AddTail(p17);
        list.AddTail(p12);
        CPPUNIT_ASSERT_EQUAL(std::string("3 17 12"), Std(list.GetIdsText()));

        g_settings.Editor.nTypeId = 1;
        CShapes numbers;
        numbers.AddTail(p17);
        numbers.AddTail(p12);
        CPPUNIT_ASSERT_EQUAL(std::string("1.2;1.3"), Std(numbers.GetNumbersText()));
    }

    void testParseIdsText()
    {
        CModelFixture fx;
        CPack* pPack = fx.AddPack(fx.Root(), 5);
        CTask* p3 = fx.AddTask(pPack, 3, July2024(1), 0);
        CTask* p17 = fx.AddTask(pPack, 17, July2024(1), 0);
        CMapShapes map;
        map.SetAt(3, p3);
        map.SetAt(17, p17);
        map.SetAt(5, pPack);

        struct SCase {
            const char* pszName;
            const char* pszText;
            const char* pszExpected;
        };
        static const SCase cases[] = {
            {"unknown id skipped", "3 17 99", "3 17"},
            {"pack skipped", "5 17", "17"},
            {"empty pieces", "17  3 ", "17 3"},
            {"not a number", "x3 3", "3"},
            {"empty text", "", ""},
        };
        for (const SCase& c : cases) {
            CTasks tasks;
            tasks.ParseIdsText(QString::fromUtf8(c.pszText), map);
            QStringList ids;
            for (const CTask* pTask : tasks)
                ids += QString::number(pTask->m_nId);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszExpected), Std(ids.join(u' ')));
        }
    }

    void testTasksSerialize()
    {
        CModelFixture fx;
        CTask* pA = fx.AddTask(fx.Root(), 2, July2024(1) + 8 * nHour, 8 * nHour);
        CTask* pB = fx.AddTask(fx.Root(), 3, July2024(2) + 8 * nHour, 16 * nHour);
        pB->m_dPercent = 0.5;
        CTasks tasks;
        tasks.AddTail(pA);
        tasks.AddTail(pB);
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            tasks.Serialize(ar, nullptr);
            ar.Close();
        }
        CMemFile input(file.Detach());
        CArchive ar(&input, CArchive::load);
        CMapShapes map;
        CTasks loaded;
        loaded.Serialize(ar, &map);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), loaded.GetCount());
        CPPUNIT_ASSERT_EQUAL(qint64(2), loaded.GetHead()->m_nId);
        CPPUNIT_ASSERT_EQUAL(qint64(3), loaded.GetTail()->m_nId);
        CPPUNIT_ASSERT_EQUAL(0.5, loaded.GetTail()->m_dPercent);
        CPPUNIT_ASSERT_EQUAL(qint64(16 * nHour), loaded.GetTail()->GetDuration());
        CPPUNIT_ASSERT(map.FindShape(3) == loaded.GetTail());
        while (!loaded.IsEmpty())
            delete loaded.RemoveHead();
    }

    void testResourcesText()
    {
        CModelFixture fx;
        CTask* pA = fx.AddTask(fx.Root(), 2, July2024(1) + 8 * nHour, 8 * nHour);
        CTask* pB = fx.AddTask(fx.Root(), 3, July2024(2) + 8 * nHour, 8 * nHour);
        Assign(pA, typeResourceEmployeeRole, 11001, 2);
        Assign(pB, typeResourceEmployeeRole, 11001, 1);
        Assign(pB, typeResourceEmployeeRole, 11002, 4);
        Assign(pA, typeResourceEmployee, 1101);
        Assign(pB, typeResourceEmployee, 1401);
        CTasks tasks;
        tasks.AddTail(pA);
        tasks.AddTail(pB);

        CResourceReference* pPool = fx.Pool();
        const QString strRole1 = pPool->GetResourceName(typeResourceEmployeeRole, 11001, 0, 0);
        const QString strRole2 = pPool->GetResourceName(typeResourceEmployeeRole, 11002, 0, 0);
        CPPUNIT_ASSERT(!strRole1.isEmpty() && strRole1 != strRole2);
        const QString strRoles1 = QStringLiteral("3 ") + strRole1;
        const QString strRoles2 = QStringLiteral("4 ") + strRole2;
        // By display name, ties and prefixes decided by the id behind the name.
        const QString strKey1 = strRole1 + QStringLiteral("%1").arg(11001, 9, 10, QLatin1Char('0'));
        const QString strKey2 = strRole2 + QStringLiteral("%1").arg(11002, 9, 10, QLatin1Char('0'));
        const QString strExpectedRoles = strKey1 < strKey2 ? strRoles1 + QStringLiteral("; ") + strRoles2
                                                           : strRoles2 + QStringLiteral("; ") + strRoles1;
        QString strText;
        tasks.GetResourcesText(strText, typeResourceEmployeeRole);
        CPPUNIT_ASSERT_EQUAL(Std(strExpectedRoles), Std(strText));

        const QString strE1 = pPool->GetResourceName(typeResourceEmployee, 1101, 0, 0);
        const QString strE2 = pPool->GetResourceName(typeResourceEmployee, 1401, 0, 0);
        const QString strExpectedEmployees = strE1 + QStringLiteral("000001101") < strE2 + QStringLiteral("000001401")
                                                 ? strE1 + QStringLiteral("; ") + strE2
                                                 : strE2 + QStringLiteral("; ") + strE1;
        tasks.GetResourcesText(strText, typeResourceEmployee);
        CPPUNIT_ASSERT_EQUAL(Std(strExpectedEmployees), Std(strText));

        tasks.GetResourcesText(strText, typeResourceMachine);
        CPPUNIT_ASSERT_EQUAL(std::string(), Std(strText));
        CTasks empty;
        empty.GetResourcesText(strText, typeResourceEmployee);
        CPPUNIT_ASSERT_EQUAL(std::string(), Std(strText));
    }

    void testOverlapLanes()
    {
        CTask t1, t2, t3;
        t1.m_timeStart = 0;
        t1.m_timeFinish = 10;
        t2.m_timeStart = 5;
        t2.m_timeFinish = 15;
        t3.m_timeStart = 1;
        t3.m_timeFinish = 4; // overlaps only the first
        CTaskInfos list;
        list.AddTail(new CTaskInfo(&t1));
        list.AddTail(new CTaskInfo(&t2));
        list.AddTail(new CTaskInfo(&t3));

        AssignOverlapLanes(list, true);
        CPPUNIT_ASSERT_EQUAL(2, int(list.m_nLanes));
        const int lanesOverlap[] = {0, 1, 1};
        int n = 0;
        for (const CTaskInfo* pInfo : list)
            CPPUNIT_ASSERT_EQUAL_MESSAGE("with overlap", lanesOverlap[n++], int(pInfo->m_nLane));

        AssignOverlapLanes(list, false);
        CPPUNIT_ASSERT_EQUAL(3, int(list.m_nLanes));
        n = 0;
        for (const CTaskInfo* pInfo : list)
            CPPUNIT_ASSERT_EQUAL_MESSAGE("by position", n++, int(pInfo->m_nLane));

        // Touching bars do not overlap: the third takes lane 0 again, the fourth (inside the
        // third only) lane 1.
        CTask t4, t5;
        t4.m_timeStart = 10;
        t4.m_timeFinish = 20;
        t5.m_timeStart = 15;
        t5.m_timeFinish = 16;
        CTaskInfos chain;
        chain.AddTail(new CTaskInfo(&t1));
        chain.AddTail(new CTaskInfo(&t2));
        chain.AddTail(new CTaskInfo(&t4));
        chain.AddTail(new CTaskInfo(&t5));
        AssignOverlapLanes(chain, true);
        const int lanesChain[] = {0, 1, 0, 1};
        n = 0;
        for (const CTaskInfo* pInfo : chain)
            CPPUNIT_ASSERT_EQUAL_MESSAGE("chain", lanesChain[n++], int(pInfo->m_nLane));
        CPPUNIT_ASSERT_EQUAL(2, int(chain.m_nLanes));
    }

    void testTaskInfosSerialize()
    {
        CModelFixture fx;
        CTask* pTask = fx.AddTask(fx.Root(), 2, July2024(1), 0);
        CTask stranger;
        stranger.m_nId = 77;
        CTaskInfos list;
        auto* pFirst = new CTaskInfo(pTask);
        pFirst->m_nValue = -3;
        pFirst->m_nValue1 = qint64(1) << 40;
        pFirst->m_nValue2 = -5;
        pFirst->m_nValue3 = 9;
        pFirst->m_strText = QStringLiteral("not stored");
        pFirst->m_nLane = 4;
        list.AddTail(pFirst);
        list.AddTail(new CTaskInfo(&stranger));
        list.AddTail(new CTaskInfo(nullptr));
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            list.Serialize(ar, nullptr);
            ar.Close();
        }
        CMemFile input(file.Detach());
        CArchive ar(&input, CArchive::load);
        CMapShapes map;
        map.SetAt(1, fx.Root());
        map.SetAt(2, pTask);
        CTaskInfos loaded;
        loaded.Serialize(ar, &map);
        CPPUNIT_ASSERT_EQUAL(qint64(0), ar.GetBytesLeft());
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), loaded.GetCount());
        POSITION pos = loaded.GetHeadPosition();
        const CTaskInfo* pInfo = loaded.GetNext(pos);
        CPPUNIT_ASSERT(pInfo->m_pTask == pTask);
        CPPUNIT_ASSERT_EQUAL(-3, int(pInfo->m_nValue));
        CPPUNIT_ASSERT_EQUAL(qint64(1) << 40, pInfo->m_nValue1);
        CPPUNIT_ASSERT_EQUAL(qint64(-5), pInfo->m_nValue2);
        CPPUNIT_ASSERT_EQUAL(qint64(9), pInfo->m_nValue3);
        CPPUNIT_ASSERT(pInfo->m_strText.isEmpty());
        CPPUNIT_ASSERT_EQUAL(-1, int(pInfo->m_nLane));
        CPPUNIT_ASSERT_MESSAGE("unknown id", loaded.GetNext(pos)->m_pTask == nullptr);
        CPPUNIT_ASSERT_MESSAGE("null task: id 0 is no task", loaded.GetNext(pos)->m_pTask == nullptr);
    }

    void testWorkFinishConflictsText()
    {
        CModelFixture fx;
        CTask* pTask = fx.AddTask(fx.Root(), 2, July2024(1), 0);
        struct SCase {
            const char* pszName;
            int nEntries;
            int nLines;
            bool bCountLine;
        };
        static const SCase cases[] = {
            {"twelve", 12, 11, true},
            {"ten", 10, 11, true},
            {"nine", 9, 9, false},
            {"none", 0, 0, false},
        };
        const QString strEntry = FormatWorkFinishConflictText(pTask, typeResourceEmployee, 1101);
        for (const SCase& c : cases) {
            CConflictWorkTasks list;
            for (int n = 0; n < c.nEntries; ++n)
                list.append(CConflictWorkTask{pTask, typeResourceEmployee, 1101});
            const QString strText = GetWorkFinishConflictsText(list);
            const QStringList lines = strText.split(u'\n', Qt::SkipEmptyParts);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nLines, int(lines.size()));
            if (c.nEntries > 0)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Std(strEntry), Std(lines.first()));
            if (c.bCountLine) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Std(FormatResourceString(26598, c.nEntries)),
                                             Std(lines.last()));
                CPPUNIT_ASSERT_MESSAGE(c.pszName, lines.last().contains(QString::number(c.nEntries)));
            }
        }
    }

    void testTimeRangeXml()
    {
        CXmlDocument document = CXmlDocument::Create();
        InitDocumentXML(document, u"favorit");
        const CXmlNode element = document.GetDocumentElement();
        SaveTimeRangeXML(July2024(1) + 8 * nHour, July2024(31) + 17 * nHour + 30 * 60, element);
        CPPUNIT_ASSERT_EQUAL(std::string("2024-07-01T08:00:00"), Std(GetAttributStringXML(element, u"start_datetime")));
        CPPUNIT_ASSERT_EQUAL(std::string("2024-07-31T17:30:00"),
                             Std(GetAttributStringXML(element, u"finish_datetime")));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CTaskTest, "Model");
