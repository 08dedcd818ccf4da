// Editing the project tree: new shapes, detaching, baselines, order and numbering, the
// placing of links, groups and shared assignments, links from import texts and the bulk
// resets of working fields. Copy and comparison of packs are in PackCopy.cpp.
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/model/PlanCopy.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/ShapeHelperInt.h"
#include "BaseCalss/model/RowLayoutEdits.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/TaskTreeWalk.h"
#include "foundation/Logger.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"
#include "foundation/UuidText.h"
#include "platform/Archive.h"
#include "platform/Exception.h"
#include "platform/MemFile.h"
#include "platform/QArray.h"

#include <QPoint>

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace
{
// The memory file of a baseline copy grows in steps of 512 KiB; its archive buffers 4 KiB.
constexpr qint64 nPlanCopyGrowBytes = 524288;
constexpr int nPlanCopyBufferSize = 4096;

// Every sibling (task or sub-pack) whose WBS code is at least nWbsCode moves up by one, to
// make room for a new child with that code.
void ShiftWbsCodes(CPack& pack, qint64 nWbsCode)
{
    for (CTask* pTask : pack.m_tasks) {
        if (pTask->m_nWbsCode >= nWbsCode)
            ++pTask->m_nWbsCode;
    }
    for (CPack* pSub : pack.m_packs) {
        if (pSub->m_nWbsCode >= nWbsCode)
            ++pSub->m_nWbsCode;
    }
}

// The direct tasks and sub-packs ordered by WBS code, then id; unlike
// CPack::GetChildrenSorted it leaves the sort keys alone.
std::vector<CShape*> ChildrenByWbsCode(const CPack& pack)
{
    std::vector<CShape*> vecChildren;
    vecChildren.reserve(size_t(pack.m_tasks.GetCount() + pack.m_packs.GetCount()));
    for (CTask* pTask : pack.m_tasks)
        vecChildren.push_back(pTask);
    for (CPack* pSub : pack.m_packs)
        vecChildren.push_back(pSub);
    std::stable_sort(vecChildren.begin(), vecChildren.end(), [](const CShape* pFirst, const CShape* pSecond) {
        if (pFirst->m_nWbsCode != pSecond->m_nWbsCode)
            return pFirst->m_nWbsCode < pSecond->m_nWbsCode;
        return pFirst->m_nId < pSecond->m_nId;
    });
    return vecChildren;
}

// Every pack of the subtree, the pack itself first, then depth-first (tasks before
// sub-packs does not matter here: only packs are collected).
void CollectPacks(CPack* pPack, std::vector<CPack*>& vecPacks)
{
    vecPacks.push_back(pPack);
    for (CPack* pSub : pPack->m_packs)
        CollectPacks(pSub, vecPacks);
}

// Whether the pack's children are shown: its first task and its first sub-pack, where
// present, have a row.
bool IsShownOpen(const CPack* pPack)
{
    if (!pPack->m_tasks.IsEmpty() && pPack->m_tasks.GetHead()->m_nRow == -1)
        return false;
    if (!pPack->m_packs.IsEmpty() && pPack->m_packs.GetHead()->m_nRow == -1)
        return false;
    return true;
}

// Applies fn to the pack and every shape below it: the pack, its tasks, then recursively
// its sub-packs.
template <class TFunction> void ForEachShape(CPack* pPack, const TFunction& fn)
{
    fn(static_cast<CShape*>(pPack));
    for (CTask* pTask : pPack->m_tasks)
        fn(static_cast<CShape*>(pTask));
    for (CPack* pSub : pPack->m_packs)
        ForEachShape(pSub, fn);
}
} // namespace

// --- Creating shapes --------------------------------------------------------------------

CTask* CPack::NewTask(CPack* pRoot, qint64 nWbsCode, const QPoint& pointPert, qint64 timeStart, qint64 timeFinish,
                      qint64 nDuration, bool bFixed, int nTypeFixed)
{
    CTraceScope trace(u"CPack::NewTask");
    auto* pTask = new CTask;
    pTask->m_pParent = this;
    pTask->SetId((pRoot ? pRoot : this)->GetMaxId() + 1);
    pTask->m_nWbsCode = nWbsCode;
    pTask->m_pointPert.x = pointPert.x();
    pTask->m_pointPert.y = pointPert.y();
    pTask->RenewUUID();

    const qint64 timeWished = timeStart != 0 ? timeStart : m_timeStart;
    if (bFixed) {
        const qint64 timeValid = pTask->GetValidStartTime(timeWished);
        pTask->SetStartTime(timeValid);
        pTask->SetFinishTime(timeValid);
        pTask->SetDuration(0);
        pTask->m_bFixTime = 1;
    } else if (timeFinish != 0) {
        pTask->SetDuration(pTask->GetStepTime());
        pTask->SetStartTime(pTask->GetValidStartTime(timeWished));
        pTask->SetFinishTime(pTask->GetValidFinishTime(timeFinish));
        pTask->SetDuration(pTask->GetWorkDuration(pTask->m_timeStart, pTask->m_timeFinish));
    } else {
        pTask->SetStartTime(pTask->GetValidStartTime(timeWished));
        pTask->SetDuration(nDuration < 0 ? g_settings.Default.nDuration : nDuration);
        pTask->SetFinishTime(pTask->GetCalendarBalanceFinishTime2(pTask->m_timeStart, 1));
    }

    // A task may not start before the nearest fixed start above it.
    const qint64 timeAnchor = GetChildStartBound();
    if (pTask->m_timeStart < timeAnchor)
        pTask->ChangeStartTime(timeAnchor);

    pTask->SetLabourIntensity(pTask->GetDuration());
    pTask->m_bPrimaryCalendar = g_settings.Default.bPrimaryCalendar ? 1 : 0;
    pTask->m_bPrimaryStart = g_settings.Default.bPrimaryStart ? 1 : 0;
    pTask->m_resource.SetTypeFixed(nTypeFixed);
    // Aligns the start again now that the calendar switches are set.
    pTask->ChangeStartTime(pTask->m_timeStart);

    ShiftWbsCodes(*this, nWbsCode);
    m_tasks.AddTail(pTask);
    pTask->m_pParent = this;
    RegisterShape(pTask);
    return pTask;
}

CPack* CPack::NewPack(CPack* pRoot, qint64 nWbsCode, const QPoint& pointPert, qint64 timeStart, qint64 timeFinish)
{
    CTraceScope trace(u"CPack::NewPack");
    auto* pPack = new CPack;
    pPack->SetStartTime(timeStart);
    pPack->SetFinishTime(timeFinish);
    pPack->m_timeLastFinish = timeFinish;
    pPack->m_bFixTime = 1;
    pPack->m_nWbsCode = nWbsCode;
    pPack->m_pointPert.x = pointPert.x();
    pPack->m_pointPert.y = pointPert.y();
    if (const CConfig* pConfig = GetConfig(); pConfig && pPack->m_config.Peek().m_nStepTime != pConfig->m_nStepTime)
        pPack->m_config.Get().m_nStepTime = pConfig->m_nStepTime;
    pPack->SetId((pRoot ? pRoot : this)->GetMaxId() + 1);
    pPack->SetUUID(CreateUuidText());

    ShiftWbsCodes(*this, nWbsCode);
    m_packs.AddTail(pPack);
    pPack->m_pParent = this;

    if (pPack->m_nReferenceMode == 0)
        delete pPack->m_pReference;
    pPack->m_pReference = nullptr;
    pPack->m_nReferenceMode = 2;
    RegisterShape(pPack);
    return pPack;
}

// --- Nesting ---------------------------------------------------------------------------

int CPack::GetDepth() const
{
    int nDepth = 0;
    for (const CPack* pParent = m_pParent; pParent; pParent = pParent->m_pParent)
        ++nDepth;
    return nDepth;
}

int CPack::GetLevelsBelow() const
{
    // Breadth first, one level of packs at a time.
    int nLevels = 0;
    std::vector<const CPack*> level{this};
    std::vector<const CPack*> next;
    for (;;) {
        next.clear();
        for (const CPack* pPack : level) {
            for (const CPack* pSub : pPack->m_packs)
                next.push_back(pSub);
        }
        if (next.empty())
            return nLevels;
        ++nLevels;
        level.swap(next);
    }
}

int CPack::GetDepthWith(const CPack& pack) const
{
    return GetDepth() + 1 + pack.GetLevelsBelow();
}

int CPack::GetDepthWith(const CShapes& shapes) const
{
    int nDeepest = GetDepth();
    for (const CShape* pShape : shapes) {
        if (pShape->IsPack())
            nDeepest = std::max(nDeepest, GetDepthWith(*static_cast<const CPack*>(pShape)));
    }
    return nDeepest;
}

// --- Detaching and attaching ------------------------------------------------------------

void CPack::RemoveShape(CShape* pShape)
{
    if (!pShape)
        return;
    if (pShape->IsPack()) {
        auto* pPack = static_cast<CPack*>(pShape);
        if (m_packs.Contains(pPack)) {
            UnregisterShape(pPack);
            m_packs.Remove(pPack);
        }
    } else {
        auto* pTask = static_cast<CTask*>(pShape);
        if (m_tasks.Contains(pTask)) {
            UnregisterShape(pTask);
            m_tasks.Remove(pTask);
        }
    }
}

void CPack::AddSerial(CSerial* pSerial)
{
    if (pSerial->IsTaskListLink())
        m_serials.AddTail(pSerial);
    else
        m_sortSerials.AddTail(pSerial);
}

void CPack::RemoveSerial(CSerial* pSerial)
{
    if (pSerial->IsTaskListLink())
        m_serials.Remove(pSerial);
    else
        m_sortSerials.Remove(pSerial);
}

// --- Deleting ----------------------------------------------------------------------------

void CPack::RemoveAllSerials()
{
    CTraceScope trace(u"CPack::RemoveAllSerials");
    m_serials.RemoveAllDelete();
    for (CPack* pSub : m_packs)
        pSub->RemoveAllSerials();
}

void CPack::RemoveAllDocuments()
{
    m_arrDBDocument.RemoveAll();
    for (CTask* pTask : m_tasks)
        pTask->m_arrDBDocument.RemoveAll();
    for (CPack* pSub : m_packs)
        pSub->RemoveAllDocuments();
}

void CPack::RemoveTaskFromShareds(CTask* pTask)
{
    for (CPack* pPack = this; pPack; pPack = pPack->m_pParent) {
        for (CResourceShareds& shareds : pPack->m_resourceShareds)
            shareds.RemoveTask(pTask);
    }
}

// --- Baselines ---------------------------------------------------------------------------

CPlan* CPack::AddPlan(const QString& strName)
{
    CTraceScope trace(u"CPack::AddPlan");
    // The copy goes through the project archive: written with its pool and without
    // baselines or links (a baseline keeps none), read back into the baseline's pack with a
    // fresh id map. It keeps the project's ids and uuids, by which the comparison matches.
    // A failed copy gives the sort keys back: the project is left as it was.
    std::vector<std::pair<CShape*, qint64>> vecSortKeys;
    ForEachShape(this, [&vecSortKeys](CShape* pShape) { vecSortKeys.emplace_back(pShape, pShape->m_nSortKey); });
    const auto fail = [&](const QString& strReason) -> CPlan* {
        for (const auto& [pShape, nSortKey] : vecSortKeys)
            pShape->m_nSortKey = nSortKey;
        theLogger.Log(1000, u"CPack::AddPlan: the copy failed: %s", strReason);
        CPlanCopy::s_strLastError = strReason;
        return nullptr;
    };
    auto pPlan = std::make_unique<CPlan>();
    try {
        SetSortKeyAll(0);
        // A limit makes a fixed buffer of that size, which refuses the bytes past it.
        CMemFile file(nPlanCopyGrowBytes);
        if (CPlanCopy::s_nLimit > 0) {
            file.Attach(QByteArray(CPlanCopy::s_nLimit, '\0'));
            file.SetLength(0);
        }
        {
            CArchive arStore(&file, CArchive::store, nPlanCopyBufferSize);
            StoreBaselineSource(arStore);
            arStore.Close();
        }
        file.Seek(0, CFile::begin);
        CArchive arLoad(&file, CArchive::load, nPlanCopyBufferSize);
        CMapShapes mapShapes;
        if (!pPlan->m_pack.Serialize(arLoad, &mapShapes, true, false))
            return fail(QString());
    } catch (const CException& e) {
        return fail(e.GetErrorMessage());
    } catch (const std::exception& e) {
        return fail(QString::fromUtf8(e.what()));
    }
    CPlanCopy::s_strLastError.clear();
    CPlan* pResult = pPlan.release();
    AttachNewPlan(pResult, strName);
    return pResult;
}

void CPack::AttachNewPlan(CPlan* pPlan, const QString& strName)
{
    pPlan->m_strName = strName;
    // The largest id + 1, so an id is never given twice whatever the list's order.
    pPlan->m_nId = m_plans.GetMaxId() + 1;
    if (pPlan->m_strUuid.isEmpty())
        pPlan->m_strUuid = CreateUuidText();
    pPlan->ClearSignatures();
    pPlan->m_pack.RemoveAllPlans();
    pPlan->m_pack.RemoveAllSerials();
    pPlan->m_pack.m_incompatibls.RemoveAllDelete();
    m_plans.AddTail(pPlan);
    m_nPlanSelect = pPlan->m_nId;
}

void CPack::RemovePlan(qint64 nId)
{
    if (m_nPlanSelect == nId)
        m_nPlanSelect = 0;
    for (POSITION position = m_plans.GetHeadPosition(); position;) {
        const POSITION current = position;
        CPlan* pPlan = m_plans.GetNext(position);
        if (pPlan->m_nId == nId) {
            m_plans.RemoveAt(current);
            delete pPlan;
            return;
        }
    }
}

void CPack::RemoveAllPlans()
{
    m_nPlanSelect = 0;
    m_plans.RemoveAllDelete();
}

// --- Order and numbering -----------------------------------------------------------------

void CPack::SortChildren()
{
    CTraceScope trace(u"CPack::SortChildren");
    CQArray<CShapeHelperInt> arrTasks;
    for (CTask* pTask : m_tasks)
        arrTasks.Add(CShapeHelperInt(pTask, pTask->m_nId));
    arrTasks.Sort();
    m_tasks.RemoveAll();
    for (qsizetype i = 0; i < arrTasks.GetSize(); ++i)
        m_tasks.AddTail(static_cast<CTask*>(arrTasks[i].m_pShape));

    CQArray<CShapeHelperInt> arrPacks;
    for (CPack* pSub : m_packs)
        arrPacks.Add(CShapeHelperInt(pSub, pSub->m_nId));
    arrPacks.Sort();
    m_packs.RemoveAll();
    for (qsizetype i = 0; i < arrPacks.GetSize(); ++i)
        m_packs.AddTail(static_cast<CPack*>(arrPacks[i].m_pShape));
}

void CPack::RenumberWbsCodes()
{
    qint64 nCode = 1;
    for (CShape* pChild : ChildrenByWbsCode(*this))
        pChild->m_nWbsCode = nCode++;
    for (CPack* pSub : m_packs)
        pSub->RenumberWbsCodes();
}

void CPack::MoveShapeOrder(CShape* pShape, bool bDown)
{
    CTraceScope trace(u"CPack::MoveShapeOrder");
    CShapes listSiblings;
    GetChildrenSorted(listSiblings);
    CShapes listA;
    pShape->GetWithSubItems(listA);
    if (listA.IsEmpty())
        return;

    // The neighbouring sibling after A's last (down) or before A's first element (up).
    CShape* pEdge = bDown ? listA.GetTail() : listA.GetHead();
    const POSITION positionEdge = listSiblings.Find(pEdge);
    if (!positionEdge)
        return;
    POSITION positionNeighbour = positionEdge;
    if (bDown)
        listSiblings.GetNext(positionNeighbour);
    else
        listSiblings.GetPrev(positionNeighbour);
    // Already the last (down) or the first (up): the tree stays as it is.
    if (!positionNeighbour)
        return;
    CShapes listB;
    listSiblings.GetAt(positionNeighbour)->GetWithSubItems(listB);

    CShapes& listFirst = bDown ? listB : listA;
    CShapes& listSecond = bDown ? listA : listB;
    qint64 nCode = bDown ? listA.GetHead()->m_nWbsCode : listB.GetHead()->m_nWbsCode;
    for (CShape* pMember : listFirst)
        pMember->m_nWbsCode = nCode++;
    for (CShape* pMember : listSecond)
        pMember->m_nWbsCode = nCode++;
}

qint64 CPack::GetMaxChildWbsCode(const CShape* pSkip) const
{
    qint64 nMax = 0;
    for (const CTask* pTask : m_tasks)
        if (pTask != pSkip)
            nMax = std::max(nMax, pTask->m_nWbsCode);
    for (const CPack* pSub : m_packs)
        if (pSub != pSkip)
            nMax = std::max(nMax, pSub->m_nWbsCode);
    return nMax;
}

qint64 CPack::GetInsertWbsCode(int nRow, qint64 time)
{
    qint64 nCode = 1;
    if (nRow != m_nRow)
        nCode = GetMaxChildWbsCode() + 1;

    CShapes listAll;
    GetAllShapes(listAll);
    for (CShape* pShape : listAll) {
        if (pShape->m_nRow != nRow)
            continue;
        CShapes listGroup;
        pShape->GetWithSubItems(listGroup);
        if (listGroup.GetHead()->m_timeStart < time)
            return listGroup.GetTail()->m_nWbsCode + 1;
        return listGroup.GetHead()->m_nWbsCode;
    }
    return nCode;
}

CPack* CPack::FindPackAboveRow(int nRow, qint64 time)
{
    CShapes listAll;
    GetAllShapes(listAll);
    CShape* pFound = nullptr;
    for (CShape* pShape : listAll) {
        // A shape that is not shown (row -1) stands at no row and cannot receive.
        if (pShape->m_nRow < 0 || pShape->m_nRow > nRow)
            continue;
        if (!pFound || pShape->m_nRow > pFound->m_nRow)
            pFound = pShape;
    }
    if (!pFound)
        return this;
    if (pFound->IsPack()) {
        auto* pPack = static_cast<CPack*>(pFound);
        if (time == 0 || pPack->m_timeStart <= time)
            return IsShownOpen(pPack) ? pPack : pPack->m_pParent;
    }
    return pFound->m_pParent;
}

// --- Placing links, groups and shared assignments ----------------------------------------

void CPack::RehomeSerials()
{
    CTraceScope trace(u"CPack::RehomeSerials");
    std::vector<CPack*> vecPacks;
    CollectPacks(this, vecPacks);

    // Collected first, with their places: moving changes the lists being walked. A link
    // leaves its list through its place, not by a search of the list (quadratic when
    // thousands move out of one list). The walk goes in list order and moved links are
    // appended, so the place is the first entry of the link still in the list: the one a
    // search would take.
    struct SListed {
        CPack* pOwner;
        CSerial* pSerial;
        POSITION position;
    };
    std::vector<SListed> vecSerials;
    std::vector<std::pair<CPack*, CIncompatibl*>> vecGroups;
    for (CPack* pPack : vecPacks) {
        for (POSITION position = pPack->m_serials.GetHeadPosition(); position;) {
            const POSITION current = position;
            vecSerials.push_back({pPack, pPack->m_serials.GetNext(position), current});
        }
        for (CIncompatibl* pGroup : pPack->m_incompatibls)
            vecGroups.emplace_back(pPack, pGroup);
    }

    for (const auto& [pOwner, pSerial, position] : vecSerials) {
        // A link without both ends has no common pack; it stays where it is.
        if (!pSerial->m_pStart || !pSerial->m_pFinish)
            continue;
        CPack* pCommon = pSerial->GetCommonPack();
        if (!pCommon || pCommon == pOwner)
            continue;
        if (pSerial->IsTaskListLink())
            pOwner->m_serials.RemoveAt(position);
        else
            pOwner->RemoveSerial(pSerial);
        pCommon->AddSerial(pSerial);
    }
    for (const auto& [pOwner, pGroup] : vecGroups) {
        CPack* pCommon = pGroup->GetCommonPack();
        if (!pCommon || pCommon == pOwner)
            continue;
        pOwner->m_incompatibls.Remove(pGroup);
        pCommon->m_incompatibls.AddTail(pGroup);
    }
}

void CPack::RehomeResourceShareds()
{
    CTraceScope trace(u"CPack::RehomeResourceShareds");
    constexpr int nKindMachineRole = 4;
    std::vector<CPack*> vecPacks;
    CollectPacks(this, vecPacks);

    std::vector<std::pair<CPack*, CResourceShared*>> vecShareds;
    for (CPack* pPack : vecPacks) {
        for (CResourceShared* pShared : pPack->m_resourceShareds[nKindMachineRole])
            vecShareds.emplace_back(pPack, pShared);
    }
    for (const auto& [pOwner, pShared] : vecShareds) {
        CPack* pCommon = pShared->m_tasks.GetCommonPack();
        if (!pCommon || pCommon == pOwner)
            continue;
        pOwner->m_resourceShareds[nKindMachineRole].Remove(pShared);
        pCommon->m_resourceShareds[nKindMachineRole].AddTail(pShared);
    }
}

void CPack::BuildLinksFromImportTexts(CMapShapes& mapIds)
{
    CTraceScope trace(u"CPack::BuildLinksFromImportTexts");
    CShapes listShapes;
    GetAllShapes(listShapes);

    for (const bool bSecondPass : {false, true}) {
        for (CShape* pShape : listShapes) {
            for (int nTypeLink = 0; nTypeLink < CShape::nImportSerials; ++nTypeLink) {
                CSerial::BuildFromPredecessorText(m_serials, pShape, nTypeLink, mapIds,
                                                  std::as_const(pShape->m_strImportSerial)[nTypeLink], bSecondPass);
            }
        }
        if (bSecondPass) {
            for (CShape* pShape : listShapes) {
                if (pShape->IsPack() || pShape->m_strImportIncompatibl.isEmpty())
                    continue;
                auto* pTask = static_cast<CTask*>(pShape);
                if (pTask->m_pIncompatibl)
                    continue;
                auto* pGroup = new CIncompatibl;
                const QStringList listIds = pTask->m_strImportIncompatibl.split(u' ', Qt::SkipEmptyParts);
                for (const QString& strId : listIds) {
                    bool bOk = false;
                    const qint64 nId = strId.toLongLong(&bOk, 10);
                    if (!bOk)
                        continue;
                    CShape* pMember = mapIds.FindShape(nId);
                    if (!pMember || pMember->IsPack())
                        continue;
                    auto* pMemberTask = static_cast<CTask*>(pMember);
                    // A task in another group stays there: taking it would leave that
                    // group listing a task that no longer points to it.
                    if (pMemberTask->m_pIncompatibl)
                        continue;
                    pGroup->AddTask(pMemberTask);
                }
                // A group needs two tasks; one whose references did not resolve is not kept
                // in part.
                if (pGroup->m_tasks.GetCount() < 2) {
                    theLogger.Log(1000, u"CPack::BuildLinksFromImportTexts: group of task %I64d dropped", pTask->m_nId);
                    delete pGroup;
                    continue;
                }
                m_incompatibls.AddTail(pGroup);
            }
        }
        RehomeSerials();
    }
}

// --- Parents -----------------------------------------------------------------------------

void CPack::RelinkParents()
{
    for (CTask* pTask : m_tasks)
        pTask->m_pParent = this;
    for (CPack* pSub : m_packs) {
        pSub->m_pParent = this;
        pSub->RelinkParents();
    }
    for (CPlan* pPlan : m_plans)
        pPlan->m_pack.RelinkParents();
}

// --- Bulk resets -------------------------------------------------------------------------

void CPack::SetSortKeyAll(qint64 nValue)
{
    ForEachShape(this, [nValue](CShape* pShape) { pShape->m_nSortKey = nValue; });
}

void CPack::SetViewOrderAll(qint64 nValue)
{
    ForEachShape(this, [nValue](CShape* pShape) { pShape->m_nViewOrder = nValue; });
}

void CPack::SetScheduleMarkAll(qint64 nValue)
{
    ForEachShape(this, [nValue](CShape* pShape) { pShape->m_nScheduleMark = nValue; });
}

void CPack::ClearPassValues()
{
    ForEachShape(this, [](CShape* pShape) { pShape->m_nPassValue = 0; });
}

void CPack::ClearPassLinks()
{
    ForEachShape(this, [](CShape* pShape) { pShape->m_pPassLink = nullptr; });
}

void CPack::ClearRows()
{
    CRowLayoutEdits::Add();
    m_nRow = -1;
    for (CTask* pTask : m_tasks)
        pTask->m_nRow = -1;
    for (CPack* pSub : m_packs)
        pSub->ClearRows();
    for (CPlan* pPlan : m_plans)
        pPlan->m_pack.ClearRows();
}

void CPack::ClearPertPositions()
{
    ForEachShape(this, [](CShape* pShape) {
        pShape->m_pointPert.x = -1;
        pShape->m_pointPert.y = -1;
        if (pShape->IsPack()) {
            auto* pPack = static_cast<CPack*>(pShape);
            pPack->m_nCorridorTop = -1;
            pPack->m_nCorridorBottom = -1;
        }
    });
}

void CPack::ClearCrossProjectMarks()
{
    ForEachTask(this, [](CTask* pTask) {
        pTask->m_bDBPreviousMissing = 0;
        pTask->m_bDBNextMissing = 0;
        pTask->m_timeDBReserveBefore = CShape::timeNoDate;
        pTask->m_timeDBReserveAfter = CShape::timeNoDate;
    });
}

void CPack::ClearBuildMarks()
{
    ForEachTask(this, [](CTask* pTask) { pTask->m_nBuildMark = 0; });
}

void CPack::SetDepthKeys(qint64 nDepth)
{
    m_nSortKey = nDepth;
    for (CPack* pSub : m_packs)
        pSub->SetDepthKeys(nDepth + 1);
}
