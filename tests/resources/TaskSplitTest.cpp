// Splitting tasks over the fixture pool: the measures of the share, whether a split leaves
// a second part, the cut points after pauses, and the split itself (proportional and
// booked), with the parts' UUID, WBS codes, links, groups and shared assignments.
// Calendar "Standard": Mon-Fri 08-12, 13-17; 1 July 2024 is a Monday.
#include "tests/ModelFixture.h"

#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "foundation/Settings.h"
#include "foundation/SettingsStore.h"

#include <cppunit/extensions/HelperMacros.h>

#include <string>

namespace
{
constexpr qint64 nHour = 3600;
constexpr int nEmployeeBen = 1401;
constexpr int nEmployeeCleo = 1501;
constexpr int nMachine = 1101;

qint64 At(int nDay, int nHourOfDay, int nMinute = 0)
{
    return July2024(nDay) + nHourOfDay * nHour + nMinute * 60;
}

std::string Str(const QString& strText)
{
    return strText.toStdString();
}

// Hours as the duration unit and the effort unit, the given step time.
void SetHourUnits(CModelFixture& fx, qint64 nStep)
{
    fx.Root()->m_config->m_nScalePosDuration = 1;
    fx.Root()->m_config->m_nScalePosVolume = 1;
    fx.Root()->m_config->m_nStepTime = nStep;
}

CResourceVirtual* AddVirtual(CTask* pTask, int nKind, int nId, qint64 nVolume, double dUtilization)
{
    auto* pVirtual = new CResourceVirtual(nId);
    pVirtual->SetUtilization(dUtilization);
    pVirtual->SetEfficiency(1.0);
    pVirtual->SetQuantity(1);
    pVirtual->SetVolume(nVolume);
    pTask->GetResource().EditResourceVirtuals(nKind).InsertSorted(pVirtual);
    return pVirtual;
}
} // namespace

class CTaskSplitTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CTaskSplitTest);
    CPPUNIT_TEST(testCanSplit);
    CPPUNIT_TEST(testRatioUnitAndValueTexts);
    CPPUNIT_TEST(testSplitPoints);
    CPPUNIT_TEST(testProportionalShares);
    CPPUNIT_TEST(testProportionalCostsAndVolumes);
    CPPUNIT_TEST(testSplitUnderEffortFirstTypes);
    CPPUNIT_TEST(testTreeLinksAndGroups);
    CPPUNIT_TEST(testBookedSplit);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override { CSettingsStore::PreSettings(g_settings); }

    void testCanSplit()
    {
        CModelFixture fx;
        SetHourUnits(fx, 60);
        CTask* p90 = fx.AddTask(fx.Root(), 11, At(1, 8), 90 * 60);
        CTask* p200 = fx.AddTask(fx.Root(), 12, At(1, 8), 200 * 60);
        CTask* pCost = fx.AddTask(fx.Root(), 13, At(1, 8), 8 * nHour);
        pCost->GetResource().SetExtraCost(5.0);
        pCost->GetResource().SetTypeExtraCost(typeExtraCostFix);

        struct SCase {
            const char* szName;
            CTask* pTask;
            int nKind;
            double dRatio;
            bool bExpected;
        };
        const SCase cases[] = {
            {"duration 90 min at 0.99: one minute left", p90, 3, 0.99, false},
            {"duration 200 min at 0.99: two minutes left", p200, 3, 0.99, true},
            {"effort 90 min at 0.99", p90, 2, 0.99, false},
            {"effort 200 min at 0.99", p200, 2, 0.99, true},
            {"percent at 1.0", p90, 0, 1.0, false},
            {"percent at 0.5", p90, 0, 0.5, true},
            {"physical quantity below 1.0", p90, 1, 0.9999, true},
            {"cost 5.0 at 0.999", pCost, 4, 0.999, false},
            {"cost 5.0 at 0.5", pCost, 4, 0.5, true},
            {"cost 0.0 at 0.5", p90, 4, 0.5, false},
            {"unknown kind", p200, 5, 0.1, false},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.szName, c.bExpected, c.pTask->CanSplit(c.nKind, c.dRatio));
    }

    void testRatioUnitAndValueTexts()
    {
        CModelFixture fx;
        SetHourUnits(fx, nHour);
        CTask* pTask = fx.AddTask(fx.Root(), 11, At(1, 8), 10 * nHour);
        pTask->GetResource().SetLabourIntensity(40 * nHour);
        pTask->GetResource().SetPhysicalMetric(QStringLiteral("m3"));
        pTask->GetResource().SetPhysicalVolume(8.0);
        pTask->GetResource().SetExtraCost(5.0);
        CTask* pEmpty = fx.AddTask(fx.Root(), 12, At(1, 8), 0);
        pEmpty->GetResource().SetLabourIntensity(0);

        struct SRatio {
            const char* szName;
            CTask* pTask;
            int nKind;
            double dValue;
            double dExpected;
        };
        const SRatio ratios[] = {
            {"percent 25", pTask, 0, 25.0, 0.25},
            {"2 of 8 m3", pTask, 1, 2.0, 0.25},
            {"10 of 40 effort hours", pTask, 2, 10.0, 0.25},
            {"2.5 of 10 hours", pTask, 3, 2.5, 0.25},
            {"1.25 of cost 5", pTask, 4, 1.25, 0.25},
            {"unknown kind keeps the value", pTask, 9, 0.7, 0.7},
            {"no physical volume keeps the value", pEmpty, 1, 3.0, 3.0},
            {"no duration keeps the value", pEmpty, 3, 2.0, 2.0},
        };
        for (const SRatio& r : ratios)
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(r.szName, r.dExpected, r.pTask->GetSplitRatio(r.nKind, r.dValue),
                                                 1e-12);

        const QString strEffortUnit = g_settings.strUnitTexts[1][1];
        const QString strDurationUnit = g_settings.strUnitTexts[0][1];
        struct SText {
            const char* szName;
            CTask* pTask;
            int nKind;
            double dRatio;
            bool bUnit;
            QString strExpected;
        };
        const SText texts[] = {
            {"99.996 % shows as 99", pTask, 0, 0.99996, false, QStringLiteral("99")},
            {"50 % with unit", pTask, 0, 0.5, true, QStringLiteral("50 %")},
            {"whole 100 %", pTask, 0, 1.0, false, QStringLiteral("100")},
            {"quarter of 8 m3", pTask, 1, 0.25, true, QStringLiteral("2 m3")},
            {"quarter of 40 effort hours", pTask, 2, 0.25, true, QStringLiteral("10 ") + strEffortUnit},
            {"third of 10 hours", pTask, 3, 1.0 / 3.0, false, QStringLiteral("3.33")},
            {"quarter of 10 hours", pTask, 3, 0.25, true, QStringLiteral("2.5 ") + strDurationUnit},
            {"quarter of cost 5", pTask, 4, 0.25, true, QStringLiteral("1.25 ") + g_settings.Editor.strCostMetric},
            {"no physical volume", pEmpty, 1, 0.5, true, QString()},
            {"unknown kind", pTask, 7, 0.5, true, QString()},
        };
        for (const SText& t : texts)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(t.szName, Str(t.strExpected),
                                         Str(t.pTask->GetSplitValueText(t.nKind, t.dRatio, t.bUnit)));

        CPPUNIT_ASSERT_EQUAL(std::string("%"), Str(pTask->GetSplitUnitText(0)));
        CPPUNIT_ASSERT_EQUAL(std::string("m3"), Str(pTask->GetSplitUnitText(1)));
        CPPUNIT_ASSERT_EQUAL(Str(strEffortUnit), Str(pTask->GetSplitUnitText(2)));
        CPPUNIT_ASSERT_EQUAL(Str(strDurationUnit), Str(pTask->GetSplitUnitText(3)));
        CPPUNIT_ASSERT_EQUAL(Str(g_settings.Editor.strCostMetric), Str(pTask->GetSplitUnitText(4)));
        CPPUNIT_ASSERT(pTask->GetSplitUnitText(5).isEmpty());
        CPPUNIT_ASSERT(!strEffortUnit.isEmpty() && !strDurationUnit.isEmpty());
    }

    void testSplitPoints()
    {
        CModelFixture fx;
        SetHourUnits(fx, nHour);
        // Friday 5 July 08:00, 16 hours: Fri 08-12, 13-17, Mon 08-12, 13-17.
        CTask* pTask = fx.AddTask(fx.Root(), 11, At(5, 8), 16 * nHour);
        CPPUNIT_ASSERT_EQUAL(At(8, 17), pTask->m_timeFinish);

        QList<CTask::SSplitPoint> points;
        points.append(CTask::SSplitPoint{1, 0.5});
        pTask->GetSplitPoints(points, 0);
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), points.size());
        const qint64 arrTimes[] = {At(5, 13), At(8, 8), At(8, 13)};
        const double arrRatios[] = {0.25, 0.5, 0.75};
        for (int i = 0; i < 3; ++i) {
            CPPUNIT_ASSERT_EQUAL_MESSAGE("time of point " + std::to_string(i), arrTimes[i], points[i].time);
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE("ratio of point " + std::to_string(i), arrRatios[i], points[i].dRatio,
                                                 1e-12);
        }

        pTask->GetSplitPoints(points, 2);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), points.size());
        CPPUNIT_ASSERT_EQUAL(At(8, 8), points[1].time);

        // At 60 % the progress has reached Monday morning: only the afternoon is left.
        pTask->SetPercent(0.6);
        pTask->GetSplitPoints(points, 0);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), points.size());
        CPPUNIT_ASSERT_EQUAL(At(8, 13), points[0].time);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.75, points[0].dRatio, 1e-12);

        // A milestone has no work and no points.
        CTask* pMilestone = fx.AddTask(fx.Root(), 12, At(5, 8), 0);
        pMilestone->GetSplitPoints(points, 0);
        CPPUNIT_ASSERT(points.isEmpty());
    }

    void testProportionalShares()
    {
        struct SCase {
            const char* szName;
            qint64 nStep;
            qint64 nDuration;
            qint64 nEffort;
            double dPercent;
            double dRatio;
            qint64 nFirstDuration;
            qint64 nFirstEffort;
            double dFirstPercent;
            qint64 nSecondDuration;
            qint64 nSecondEffort;
        };
        const SCase cases[] = {
            {"10 h with 40 h effort at 0.25", 900, 10 * nHour, 40 * nHour, 0.0, 0.25, 9000, 36000, 0.0, 27000, 108000},
            {"3630 s at 0.5 rounds to the minute", 30, 3630, 3630, 0.0, 0.5, 1800, 1800, 0.0, 1830, 1830},
            {"30 % at 0.5 keeps the work done", nHour, 10 * nHour, 10 * nHour, 0.3, 0.5, 5 * nHour, 5 * nHour, 0.6,
             5 * nHour, 5 * nHour},
            {"70 % at 0.5 completes the first part", nHour, 10 * nHour, 10 * nHour, 0.7, 0.5, 5 * nHour, 5 * nHour, 1.0,
             5 * nHour, 5 * nHour},
            {"step rounding of both parts", nHour, 10 * nHour, 10 * nHour, 0.0, 0.25, 3 * nHour, 3 * nHour, 0.0,
             8 * nHour, 8 * nHour},
        };
        for (const SCase& c : cases) {
            CModelFixture fx;
            SetHourUnits(fx, c.nStep);
            CTask* pFirst = fx.AddTask(fx.Root(), 11, At(1, 8), c.nDuration);
            pFirst->GetResource().SetLabourIntensity(c.nEffort);
            pFirst->SetPercent(c.dPercent);
            CTask* pSecond = pFirst->Split(c.dRatio, false, false);
            const std::string strName = c.szName;
            CPPUNIT_ASSERT_MESSAGE(strName, pSecond && pSecond != pFirst);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName + ": first duration", c.nFirstDuration, pFirst->GetDuration());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName + ": first effort", c.nFirstEffort, pFirst->GetLabourIntensity());
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(strName + ": first percent", c.dFirstPercent, pFirst->GetPercent(),
                                                 1e-12);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName + ": second duration", c.nSecondDuration, pSecond->GetDuration());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName + ": second effort", c.nSecondEffort, pSecond->GetLabourIntensity());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName + ": second percent", 0.0, pSecond->GetPercent());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName + ": first starts as before", At(1, 8), pFirst->m_timeStart);
            CPPUNIT_ASSERT_MESSAGE(strName + ": second follows", pSecond->m_timeStart >= pFirst->m_timeFinish);
        }
    }

    void testProportionalCostsAndVolumes()
    {
        CModelFixture fx;
        SetHourUnits(fx, 900);
        CTask* pFirst = fx.AddTask(fx.Root(), 11, At(1, 8), 10 * nHour);
        CResource& resource = pFirst->GetResource();
        resource.SetLabourIntensity(10 * nHour);
        resource.SetExtraCost(100.0);
        resource.SetTypeExtraCost(typeExtraCostFix);
        resource.SetPhysicalVolume(8.0);
        // Employee roles below the leading employees are divided by the share.
        AddVirtual(pFirst, typeResourceEmployee, nEmployeeBen, 10 * nHour, 1.0);
        CResourceVirtual* pRole = AddVirtual(pFirst, typeResourceEmployeeRole, 11002, 10 * nHour, 1.0);
        pRole->GetTimeSheets().AddPeriod(At(1, 8), At(1, 9), 0);
        pRole->SetVolumeOpen(7 * nHour);
        CResourceVirtual* pMaterial = AddVirtual(pFirst, typeResourceMaterial, 11001, 0, 0.0);
        pMaterial->SetTypeCalculate(typeCalculateFix);
        pMaterial->SetAmount(40.0);
        CResourceVirtual* pMaterialByHour = AddVirtual(pFirst, typeResourceMaterial, 11002, 0, 0.0);
        pMaterialByHour->SetTypeCalculate(typeCalculateDuration);
        pMaterialByHour->SetAmount(40.0);
        const double dCostBefore = pFirst->GetCost(nullptr, nullptr, 0);

        CTask* pSecond = pFirst->Split(0.25, false, false);
        CPPUNIT_ASSERT_EQUAL(qint64(9000), pFirst->GetDuration());
        CPPUNIT_ASSERT_EQUAL(qint64(27000), pSecond->GetDuration());
        CPPUNIT_ASSERT_DOUBLES_EQUAL(25.0, pFirst->GetResource().GetExtraCost(), 1e-9);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(75.0, pSecond->GetResource().GetExtraCost(), 1e-9);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(2.0, pFirst->GetResource().GetPhysicalVolume(), 1e-12);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(6.0, pSecond->GetResource().GetPhysicalVolume(), 1e-12);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(10.0, pFirst->GetResource().FindResourceVirtual(3, 11001)->GetAmount(), 1e-12);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(30.0, pSecond->GetResource().FindResourceVirtual(3, 11001)->GetAmount(), 1e-12);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(40.0, pFirst->GetResource().FindResourceVirtual(3, 11002)->GetAmount(), 1e-12);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(40.0, pSecond->GetResource().FindResourceVirtual(3, 11002)->GetAmount(), 1e-12);

        const CResourceVirtual* pFirstRole = pFirst->GetResource().FindResourceVirtual(0, 11002);
        const CResourceVirtual* pSecondRole = pSecond->GetResource().FindResourceVirtual(0, 11002);
        CPPUNIT_ASSERT_EQUAL(qint64(9000), pFirstRole->GetVolume());
        CPPUNIT_ASSERT_EQUAL(qint64(27000), pSecondRole->GetVolume());
        // With time sheets the open volume is the time sheets' business.
        CPPUNIT_ASSERT_EQUAL(7 * nHour, pFirstRole->GetVolumeOpen());
        // The leading employees follow the effort and duration of each part.
        CPPUNIT_ASSERT_EQUAL(qint64(9000), pFirst->GetResource().FindResourceVirtual(2, nEmployeeBen)->GetVolume());
        CPPUNIT_ASSERT_EQUAL(qint64(27000), pSecond->GetResource().FindResourceVirtual(2, nEmployeeBen)->GetVolume());

        // Costs split in the same proportion.
        const double dCostFirst = pFirst->GetCost(nullptr, nullptr, 0);
        const double dCostSecond = pSecond->GetCost(nullptr, nullptr, 0);
        CPPUNIT_ASSERT(dCostBefore > 0.0);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(dCostBefore, dCostFirst + dCostSecond, 1e-6);
    }

    // Under a fixed effort (and under both fixed) the parts take the effort first and their
    // durations follow from it: effort, duration and the employee's volume are shared in
    // the ratio, and the two parts add up to the whole.
    void testSplitUnderEffortFirstTypes()
    {
        struct SCase {
            const char* szName;
            int nTypeFixed;
            double dUtilization;
            qint64 nEffort;
            qint64 nDuration;
            double dRatio;
        };
        const SCase cases[] = {
            {"fixed effort, full utilisation", typeFixedLabourIntensity, 1.0, 10 * nHour, 10 * nHour, 0.25},
            {"fixed effort, half utilisation", typeFixedLabourIntensity, 0.5, 5 * nHour, 10 * nHour, 0.5},
            {"fixed both, full utilisation", typeFixedAll, 1.0, 10 * nHour, 10 * nHour, 0.25},
            {"fixed both, half utilisation", typeFixedAll, 0.5, 5 * nHour, 10 * nHour, 0.5},
        };
        for (const SCase& c : cases) {
            CModelFixture fx;
            SetHourUnits(fx, 900);
            CTask* pFirst = fx.AddTask(fx.Root(), 11, At(1, 8), c.nDuration);
            CResource& resource = pFirst->GetResource();
            resource.SetTypeFixed(c.nTypeFixed);
            resource.SetLabourIntensity(c.nEffort);
            AddVirtual(pFirst, typeResourceEmployee, nEmployeeBen, c.nEffort, c.dUtilization);
            CTask* pSecond = pFirst->Split(c.dRatio, false, false);
            const std::string strName = c.szName;
            CPPUNIT_ASSERT_MESSAGE(strName, pSecond && pSecond != pFirst);
            const qint64 nFirstEffort = qint64(double(c.nEffort) * c.dRatio);
            const qint64 nFirstDuration = qint64(double(c.nDuration) * c.dRatio);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName + ": first effort", nFirstEffort, pFirst->GetLabourIntensity());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName + ": second effort", c.nEffort - nFirstEffort,
                                         pSecond->GetLabourIntensity());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName + ": first duration", nFirstDuration, pFirst->GetDuration());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName + ": second duration", c.nDuration - nFirstDuration,
                                         pSecond->GetDuration());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(
                strName + ": first employee", nFirstEffort,
                pFirst->GetResource().FindResourceVirtual(typeResourceEmployee, nEmployeeBen)->GetVolume());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(
                strName + ": second employee", c.nEffort - nFirstEffort,
                pSecond->GetResource().FindResourceVirtual(typeResourceEmployee, nEmployeeBen)->GetVolume());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName + ": fixed type kept", c.nTypeFixed,
                                         pSecond->GetResource().GetTypeFixed());
        }
    }

    void testTreeLinksAndGroups()
    {
        CModelFixture fx;
        SetHourUnits(fx, nHour);
        CPack* pRoot = fx.Root();
        CTask* pFirst = fx.AddTask(pRoot, 11, At(1, 8), 8 * nHour);
        CTask* pNext = fx.AddTask(pRoot, 12, At(3, 8), 8 * nHour);
        CTask* pOther = fx.AddTask(pRoot, 13, At(1, 8), 8 * nHour);
        CPack* pSub = fx.AddPack(pRoot, 20);
        CTask* pDeep = fx.AddTask(pSub, 21, At(4, 8), 8 * nHour);
        CSerial* pLink = fx.AddLink(pFirst, pNext, 3);
        pLink->m_nDelayTime = nHour;
        fx.AddLink(pFirst, pDeep, 0);
        fx.AddLink(pOther, pFirst, 0);
        auto* pGroup = new CIncompatibl;
        pGroup->AddTask(pFirst);
        pGroup->AddTask(pOther);
        pRoot->m_incompatibls.AddTail(pGroup);
        auto* pShared = new CResourceShared(nMachine, 1.0);
        pShared->GetTasks().AddTail(pFirst);
        pRoot->GetResourceShareds(typeResourceMachine).AddTail(pShared);
        pFirst->m_pointPert = POINT{100, 200};

        CTask* pSecond = pFirst->Split(0.5, true, true);
        CPPUNIT_ASSERT_EQUAL(qint64(22), pSecond->m_nId);
        CPPUNIT_ASSERT_EQUAL(Str(pFirst->m_strUUID), Str(pSecond->m_strUUID));
        CPPUNIT_ASSERT_EQUAL(Str(pFirst->m_strName), Str(pSecond->m_strName));
        CPPUNIT_ASSERT(pSecond->m_pParent == pRoot);
        CPPUNIT_ASSERT(pRoot->GetTaskById(22) == pSecond);
        CPPUNIT_ASSERT_EQUAL(1, int(pSecond->m_bSubItem));
        CPPUNIT_ASSERT_EQUAL(long(100 + g_settings.Editor.nStepShapePRTV / 10), long(pSecond->m_pointPert.x));
        CPPUNIT_ASSERT_EQUAL(long(200 + g_settings.Editor.nStepShapePRTH / 10), long(pSecond->m_pointPert.y));

        // WBS codes: 11 -> 1, the second part 2, the later siblings one up.
        CPPUNIT_ASSERT_EQUAL(qint64(1), pFirst->m_nWbsCode);
        CPPUNIT_ASSERT_EQUAL(qint64(2), pSecond->m_nWbsCode);
        CPPUNIT_ASSERT_EQUAL(qint64(3), pNext->m_nWbsCode);
        CPPUNIT_ASSERT_EQUAL(qint64(4), pOther->m_nWbsCode);
        CPPUNIT_ASSERT_EQUAL(qint64(5), pSub->m_nWbsCode);

        // The successors follow the second part (same type, no delay), held by the deepest
        // common pack; the first part keeps its predecessor and gets the connecting link.
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), qsizetype(pSecond->m_serialsNext.GetCount()));
        const CSerial* pMovedNext = nullptr;
        for (const CSerial* pSerial : pSecond->m_serialsNext) {
            if (pSerial->m_pFinish == pNext)
                pMovedNext = pSerial;
        }
        CPPUNIT_ASSERT(pMovedNext);
        CPPUNIT_ASSERT_EQUAL(3, int(pMovedNext->m_nTypeLink));
        CPPUNIT_ASSERT_EQUAL(qint64(0), pMovedNext->m_nDelayTime);
        CPPUNIT_ASSERT_EQUAL(0, int(pMovedNext->m_nTypeDelay));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), qsizetype(pNext->m_serialsPrevious.GetCount()));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), qsizetype(pDeep->m_serialsPrevious.GetCount()));
        CPPUNIT_ASSERT(pDeep->m_serialsPrevious.GetHead()->m_pStart == pSecond);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), qsizetype(pFirst->m_serialsNext.GetCount()));
        const CSerial* pConnect = pFirst->m_serialsNext.GetHead();
        CPPUNIT_ASSERT(pConnect->m_pFinish == pSecond);
        CPPUNIT_ASSERT_EQUAL(0, int(pConnect->m_nTypeLink));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), qsizetype(pFirst->m_serialsPrevious.GetCount()));
        CPPUNIT_ASSERT_EQUAL(qsizetype(4), qsizetype(pRoot->m_serials.GetCount()));
        for (const CSerial* pSerial : pRoot->m_serials)
            CPPUNIT_ASSERT(pSerial->m_pStart != pFirst || pSerial->m_pFinish == pSecond);

        // The group and the parent's shared assignment take the second part in.
        CPPUNIT_ASSERT(pSecond->m_pIncompatibl == pGroup);
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), qsizetype(pGroup->m_tasks.GetCount()));
        CPPUNIT_ASSERT(pShared->ContainsTask(pSecond));
        CPPUNIT_ASSERT(pShared->ContainsTask(pFirst));

        // Repeated splits keep the UUID of the task first split.
        CTask* pThird = pSecond->Split(0.5, false, false);
        CPPUNIT_ASSERT_EQUAL(Str(pFirst->m_strUUID), Str(pThird->m_strUUID));
        CPPUNIT_ASSERT_EQUAL(qint64(23), pThird->m_nId);
        CPPUNIT_ASSERT_EQUAL(qint64(3), pThird->m_nWbsCode);
        CPPUNIT_ASSERT_EQUAL(qint64(4), pNext->m_nWbsCode);
        CPPUNIT_ASSERT(pNext->m_serialsPrevious.GetHead()->m_pStart == pThird);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), qsizetype(pSecond->m_serialsPrevious.GetCount()));
        CPPUNIT_ASSERT(pSecond->m_serialsNext.IsEmpty());
    }

    void testBookedSplit()
    {
        CModelFixture fx;
        SetHourUnits(fx, nHour);
        // Monday 08:00 for 16 hours; Ben booked Monday morning and has 12 hours open, Cleo
        // booked nothing.
        CTask* pFirst = fx.AddTask(fx.Root(), 11, At(1, 8), 16 * nHour);
        pFirst->GetResource().SetPhysicalVolume(16.0);
        pFirst->GetResource().SetLabourIntensity(24 * nHour);
        CResourceVirtual* pBen = AddVirtual(pFirst, typeResourceEmployee, nEmployeeBen, 16 * nHour, 1.0);
        pBen->GetTimeSheets().AddPeriod(At(1, 8), At(1, 12), 1);
        pBen->SetVolumeOpen(12 * nHour);
        AddVirtual(pFirst, typeResourceEmployee, nEmployeeCleo, 8 * nHour, 1.0);

        CTask* pSecond = pFirst->Split(-1.0, true, true);

        // The booked part: Ben's booked time, complete, spanning the booking.
        const CResourceVirtuals& firstEmployees = pFirst->GetResource().GetResourceVirtuals(typeResourceEmployee);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), qsizetype(firstEmployees.GetCount()));
        CPPUNIT_ASSERT_EQUAL(4 * nHour, firstEmployees.GetHead()->GetVolume());
        CPPUNIT_ASSERT_EQUAL(4 * nHour, pFirst->GetLabourIntensity());
        CPPUNIT_ASSERT_EQUAL(1.0, pFirst->GetPercent());
        CPPUNIT_ASSERT_EQUAL(At(1, 8), pFirst->m_timeStart);
        CPPUNIT_ASSERT_EQUAL(At(1, 12), pFirst->m_timeFinish);
        CPPUNIT_ASSERT_EQUAL(4 * nHour, pFirst->GetDuration());
        CPPUNIT_ASSERT_DOUBLES_EQUAL(4.0, pFirst->GetResource().GetPhysicalVolume(), 1e-12);

        // The open part: both employees with their open volumes, no time sheets, after it.
        const CResourceVirtuals& secondEmployees = pSecond->GetResource().GetResourceVirtuals(typeResourceEmployee);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), qsizetype(secondEmployees.GetCount()));
        CPPUNIT_ASSERT_EQUAL(12 * nHour, secondEmployees.Find(nEmployeeBen)->GetVolume());
        CPPUNIT_ASSERT_EQUAL(8 * nHour, secondEmployees.Find(nEmployeeCleo)->GetVolume());
        for (const CResourceVirtual* pVirtual : secondEmployees)
            CPPUNIT_ASSERT(!pVirtual->HasTimeSheets());
        CPPUNIT_ASSERT_EQUAL(20 * nHour, pSecond->GetLabourIntensity());
        CPPUNIT_ASSERT_EQUAL(0.0, pSecond->GetPercent());
        CPPUNIT_ASSERT_DOUBLES_EQUAL(16.0 * 20.0 / 24.0, pSecond->GetResource().GetPhysicalVolume(), 1e-12);
        CPPUNIT_ASSERT(pSecond->m_timeStart >= pFirst->m_timeFinish);
        CPPUNIT_ASSERT_EQUAL(Str(pFirst->m_strUUID), Str(pSecond->m_strUUID));
        CPPUNIT_ASSERT(pFirst->m_serialsNext.GetHead()->m_pFinish == pSecond);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CTaskSplitTest, "Model");
