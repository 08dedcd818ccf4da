#pragma once

// Small projects in memory over the fixture pool (tests/PoolCacheFixture.h).
//
//   CModelFixture fx;                       // root pack: id 1, uses the fixture pool
//                                           // (pool mode 1, borrowed), calendar 1
//                                           // "Standard" (Mon-Fri 08-12, 13-17)
//   CPack* pA = fx.AddPack(fx.Root(), 10);  // sub-pack id 10, next WBS code, no times
//   CTask* pT = fx.AddTask(pA, 11, July2024(1) + 8 * 3600, 16 * 3600);
//                                           // task id 11 starting Mon 1 Jul 08:00 with
//                                           // 16 working hours: finish Tue 2 Jul 17:00
//   CSerial* pL = fx.AddLink(pT, pU);       // finish_start link, held by the deepest
//                                           // pack common to both tasks
//   fx.Root()->UpdateTimeFromChildren();    // roll-up of the pack dates
//
// Ids are the caller's; WBS codes count 1, 2, 3 ... per pack in creation order; every
// shape is entered in the root's lookup index. Effort equals the duration. The fixture
// deletes the tree before the pool.
#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"
#include "tests/PoolCacheFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <memory>
#include <vector>

class CModelFixture
{
public:
    CModelFixture() : m_pPool(LoadPoolCacheFixture()), m_pRoot(new CPack)
    {
        m_pRoot->m_nId = 1;
        m_pRoot->m_strName = QStringLiteral("Project");
        m_pRoot->m_nReferenceMode = 1;
        m_pRoot->m_pReference = m_pPool.get();
        m_pRoot->m_nCalendarId = 1;
    }
    ~CModelFixture() { delete m_pRoot; }
    CModelFixture(const CModelFixture&) = delete;
    CModelFixture& operator=(const CModelFixture&) = delete;

    CPack* Root() const { return m_pRoot; }
    CResourceReference* Pool() const { return m_pPool.get(); }
    // The pool calendar 1 ("Standard").
    CCalendar* Calendar() const { return m_pPool->GetCalendar(1, 1, 6, 0); }

    // A sub-pack of pParent with times [timeStart, timeFinish) (both 0 when not given).
    CPack* AddPack(CPack* pParent, qint64 nId, qint64 timeStart = 0, qint64 timeFinish = 0)
    {
        CPack* pPack = new CPack;
        pPack->m_nId = nId;
        pPack->m_strName = QStringLiteral("Pack %1").arg(nId);
        pPack->m_nWbsCode = NextWbsCode(pParent);
        pPack->m_nReferenceMode = 2;
        pPack->m_timeStart = timeStart;
        pPack->m_timeFinish = timeFinish;
        pPack->m_pParent = pParent;
        pParent->m_packs.AddTail(pPack);
        pParent->RegisterShape(pPack);
        return pPack;
    }

    // A task of pParent starting at timeStart with nDuration working seconds on the
    // calendar "Standard"; the finish is the end of that work.
    CTask* AddTask(CPack* pParent, qint64 nId, qint64 timeStart, qint64 nDuration)
    {
        CTask* pTask = new CTask;
        pTask->m_nId = nId;
        pTask->m_strName = QStringLiteral("Task %1").arg(nId);
        pTask->m_nWbsCode = NextWbsCode(pParent);
        pTask->m_timeStart = timeStart;
        pTask->m_timeFinish =
            nDuration > 0 ? Calendar()->GetFinishTime(nullptr, nDuration, timeStart, 0, typeTimeAlignRight) : timeStart;
        pTask->m_resource.SetDuration(nDuration);
        pTask->m_resource.SetLabourIntensity(nDuration);
        pTask->m_pParent = pParent;
        pParent->m_tasks.AddTail(pTask);
        pParent->RegisterShape(pTask);
        return pTask;
    }

    // Baseline 1 ("Baseline 1", a fixed uuid) of the root, copied through the archive as a new
    // baseline is, and selected.
    void AddBaselineCopy()
    {
        auto* pPlan = new CPlan;
        pPlan->m_nId = 1;
        pPlan->m_strName = QStringLiteral("Baseline 1");
        pPlan->m_strUuid = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
        {
            CMemFile file(4096);
            CArchive ar(&file, CArchive::store);
            m_pRoot->SetSortKeyAll(0);
            m_pRoot->Serialize(ar, nullptr, true, false);
            ar.Close();
            file.SeekToBegin();
            CArchive arRead(&file, CArchive::load);
            CMapShapes mapShapes;
            CPPUNIT_ASSERT(pPlan->m_pack.Serialize(arRead, &mapShapes, true, false));
        }
        pPlan->ClearSignatures();
        m_pRoot->m_plans.AddTail(pPlan);
        m_pRoot->m_nPlanSelect = 1;
    }

    // A link from pStart to pFinish (entered in both tasks' lists), held by the deepest
    // pack that contains both.
    CSerial* AddLink(CTask* pStart, CTask* pFinish, int nTypeLink = 0)
    {
        CSerial* pSerial = new CSerial(pStart, pFinish, nTypeLink);
        CPack* pOwner = pSerial->GetCommonPack();
        (pOwner ? pOwner : m_pRoot)->m_serials.AddTail(pSerial);
        return pSerial;
    }

private:
    static qint64 NextWbsCode(const CPack* pParent) { return pParent->m_tasks.GetCount() + pParent->m_packs.GetCount() + 1; }

    std::unique_ptr<CResourceReference> m_pPool;
    CPack* m_pRoot;
};

// The pack and every pack below it, in the tree's order.
inline std::vector<CPack*> PacksOf(CPack* pMain)
{
    CPacks list;
    pMain->GetAllPacks(list);
    std::vector<CPack*> packs{pMain};
    for (CPack* pPack : list)
        packs.push_back(pPack);
    return packs;
}
