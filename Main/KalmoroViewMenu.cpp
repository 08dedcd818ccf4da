// The commands of the chart panes' context menu. Each finds what its id names again from
// the current project (the selected task's link lists, the group of the press, the same
// split lists the menu was filled from): the menu may have been built before an undo. Single
// links and groups go the way of the panes' own requests (posted delete and type messages,
// each handled in its own bracket); the rest are document commands with their own bracket.
#include "Main/KalmoroView.h"
#include "Main/KalmoroViewCommands.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/ElementParams.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Serials.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "foundation/TraceScope.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/WindowMessage.h"
#include "views/ModelCtrl.h"
#include "views/PaneContextMenu.h"

namespace
{
constexpr unsigned nIdSerialDelete = 10532;
constexpr unsigned nIdSerialTypeFirst = 10533;
constexpr unsigned nIdSerialTypeLast = 10537;
constexpr unsigned nIdIncompatiblDelete = 10477;
constexpr unsigned nIdEntranceSerialDeleteAll = 11435;
constexpr unsigned nIdExitSerialDeleteAll = 11436;
constexpr unsigned nIdIncompatiblTaskLast = 12999;

// The element at a position of a model list, null beyond its end.
template <class TList> auto NthOf(const TList& list, int nIndex) -> decltype(list.GetHead())
{
    int i = 0;
    for (auto* pElement : list)
        if (i++ == nIndex)
            return pElement;
    return nullptr;
}

// Posts a link request naming the link by its tasks' ids (a link between projects by its
// ticket), never by its address.
void PostSerialRequest(QObject* pView, unsigned nMessage, CSerial* pSerial, int nType)
{
    quint64 wParam = 0;
    quint64 lParam = 0;
    if (ElementParams::SerialParams(*pSerial, nType, wParam, lParam))
        PostWindowMessage(pView, nMessage, quintptr(wParam), qintptr(lParam));
}
} // namespace

CTask* CKalmoroView::GetSingleSelectedTask() const
{
    const CBase* pBase = GetBase();
    if (!pBase || !pBase->m_pSelectShapes || pBase->m_pSelectShapes->GetCount() != 1)
        return nullptr;
    CShape* pShape = pBase->m_pSelectShapes->GetHead();
    return pShape && !pShape->IsPack() ? static_cast<CTask*>(pShape) : nullptr;
}

void CKalmoroView::PostSerialDeleteOf(bool bIncoming, int nIndex)
{
    const CTask* pTask = GetSingleSelectedTask();
    if (!pTask)
        return;
    CSerial* pSerial = NthOf(bIncoming ? pTask->m_serialsPrevious : pTask->m_serialsNext, nIndex);
    if (pSerial)
        PostSerialRequest(this, CModelCtrl::nMsgDeleteSerial, pSerial, pSerial->m_nTypeLink);
}

void CKalmoroView::DeleteAllSerialsOf(bool bIncoming)
{
    if (m_pDocument)
        m_pDocument->TaskSerialDeleteAll(bIncoming);
}

void CKalmoroView::RegisterMenuCommands()
{
    // Update handlers: the single-task entries need exactly one selected task; the link type
    // entries the link of the press, enabled where the type may be set, ticked at its type.
    const auto oneTask = [this](CCmdUI* pCmdUI) { pCmdUI->Enable(GetSingleSelectedTask() != nullptr); };
    OnUpdateCommandRange(CPaneContextMenu::nIdEntranceSerialFirst,
                         CPaneContextMenu::nIdExitSerialFirst + CPaneContextMenu::nMaxSerialEntries - 1, oneTask);
    OnUpdateCommand(nIdEntranceSerialDeleteAll, [this](CCmdUI* pCmdUI) {
        const CTask* pTask = GetSingleSelectedTask();
        pCmdUI->Enable(pTask && pTask->m_serialsPrevious.GetCount() > 0);
    });
    OnUpdateCommand(nIdExitSerialDeleteAll, [this](CCmdUI* pCmdUI) {
        const CTask* pTask = GetSingleSelectedTask();
        pCmdUI->Enable(pTask && pTask->m_serialsNext.GetCount() > 0);
    });
    OnUpdateCommandRange(nIdSerialTypeFirst, nIdSerialTypeLast, [this](CCmdUI* pCmdUI) {
        const CBase* pBase = GetBase();
        const CSerial* pSerial =
            pBase ? SerialInTree(quintptr(pBase->m_nInteractionMore[CModelCtrl::nHitSlotSerial])) : nullptr;
        const int nType = int(pCmdUI->GetId() - nIdSerialTypeFirst);
        pCmdUI->Enable(pSerial && pSerial->CanSetType(nType));
        pCmdUI->SetCheck(pSerial && pSerial->m_nTypeLink == nType ? 1 : 0);
    });
    OnUpdateCommandRange(CPaneContextMenu::nIdIncompatiblTaskFirst, nIdIncompatiblTaskLast,
                         [](CCmdUI* pCmdUI) { pCmdUI->Enable(true); });
    OnUpdateCommand(CPaneContextMenu::nIdProgressControl, [this](CCmdUI* pCmdUI) {
        pCmdUI->Enable(CKalmoroViewCommands::IsProgressTask(GetSingleSelectedTask()));
    });
    OnUpdateCommand(CPaneContextMenu::nIdProgressSplit, [this](CCmdUI* pCmdUI) {
        const CTask* pTask = GetSingleSelectedTask();
        pCmdUI->Enable(pTask && pTask->GetPercent() != 0.0 && pTask->GetPercent() != 1.0);
    });
    OnUpdateCommandRange(CPaneContextMenu::nIdSplitTimeFirst,
                         CPaneContextMenu::nIdSplitConflictFirst + CPaneContextMenu::nMaxSplitEntries - 1,
                         [this](CCmdUI* pCmdUI) {
                             const CTask* pTask = GetSingleSelectedTask();
                             pCmdUI->Enable(CKalmoroViewCommands::IsProgressTask(pTask) && pTask->GetPercent() != 1.0);
                         });

    OnCommandRange(
        CPaneContextMenu::nIdEntranceSerialFirst,
        CPaneContextMenu::nIdEntranceSerialFirst + CPaneContextMenu::nMaxSerialEntries - 1,
        [this](unsigned nId) { PostSerialDeleteOf(true, int(nId) - CPaneContextMenu::nIdEntranceSerialFirst); });
    OnCommandRange(
        CPaneContextMenu::nIdExitSerialFirst,
        CPaneContextMenu::nIdExitSerialFirst + CPaneContextMenu::nMaxSerialEntries - 1,
        [this](unsigned nId) { PostSerialDeleteOf(false, int(nId) - CPaneContextMenu::nIdExitSerialFirst); });
    OnCommand(nIdEntranceSerialDeleteAll, [this] { DeleteAllSerialsOf(true); });
    OnCommand(nIdExitSerialDeleteAll, [this] { DeleteAllSerialsOf(false); });
    // The link or group of the press is checked against the live project before it is named.
    OnCommand(nIdSerialDelete, [this] {
        const CBase* pBase = GetBase();
        if (CSerial* pSerial =
                pBase ? SerialInTree(quintptr(pBase->m_nInteractionMore[CModelCtrl::nHitSlotSerial])) : nullptr)
            PostSerialRequest(this, CModelCtrl::nMsgDeleteSerial, pSerial, pSerial->m_nTypeLink);
    });
    OnCommandRange(nIdSerialTypeFirst, nIdSerialTypeLast, [this](unsigned nId) {
        const CBase* pBase = GetBase();
        if (CSerial* pSerial =
                pBase ? SerialInTree(quintptr(pBase->m_nInteractionMore[CModelCtrl::nHitSlotSerial])) : nullptr)
            PostSerialRequest(this, nMsgChangeSerialType, pSerial, int(nId - nIdSerialTypeFirst));
    });
    OnCommand(nIdIncompatiblDelete, [this] {
        const CBase* pBase = GetBase();
        CIncompatibl* pGroup =
            pBase ? GroupInTree(quintptr(pBase->m_nInteractionMore[CModelCtrl::nHitSlotIncompatibl])) : nullptr;
        quint64 wParam = 0;
        quint64 lParam = 0;
        if (pGroup && ElementParams::GroupParams(*pGroup, wParam, lParam))
            PostWindowMessage(this, CModelCtrl::nMsgDeleteIncompatibl, quintptr(wParam), qintptr(lParam));
    });
    OnCommandRange(CPaneContextMenu::nIdIncompatiblTaskFirst, nIdIncompatiblTaskLast, [this](unsigned nId) {
        const CBase* pBase = GetBase();
        CIncompatibl* pGroup =
            pBase ? GroupInTree(quintptr(pBase->m_nInteractionMore[CModelCtrl::nHitSlotIncompatibl])) : nullptr;
        const int nIndex = int(nId) - CPaneContextMenu::nIdIncompatiblTaskFirst;
        CTask* pTask = pGroup ? NthOf(pGroup->m_tasks, nIndex) : nullptr;
        if (pTask && m_pDocument)
            m_pDocument->IncompatiblDetachTask(pTask);
    });
    OnCommand(CPaneContextMenu::nIdProgressControl, [this] {
        if (m_pDocument)
            m_pDocument->OnTaskPercentControlTime();
    });
    OnCommand(CPaneContextMenu::nIdProgressSplit, [this] {
        if (m_pDocument)
            m_pDocument->OnTaskSplitPercent();
    });
    OnCommandRange(CPaneContextMenu::nIdSplitTimeFirst,
                   CPaneContextMenu::nIdSplitTimeFirst + CPaneContextMenu::nMaxSplitEntries - 1, [this](unsigned nId) {
                       if (m_pDocument)
                           m_pDocument->OnTaskSplitTime(nId);
                   });
    OnCommandRange(CPaneContextMenu::nIdSplitConflictFirst,
                   CPaneContextMenu::nIdSplitConflictFirst + CPaneContextMenu::nMaxSplitEntries - 1,
                   [this](unsigned nId) {
                       const CTask* pTask = GetSingleSelectedTask();
                       const CBase* pBase = GetBase();
                       if (!pTask || !pBase || !m_pDocument || pTask->GetPercent() == 1.0)
                           return;
                       const QList<CTask*> candidates =
                           CPaneContextMenu::CollectSplitConflicts(*pBase, *pTask, pBase->GetControl());
                       const int nIndex = int(nId) - CPaneContextMenu::nIdSplitConflictFirst;
                       if (nIndex < candidates.size())
                           m_pDocument->TaskSplit(candidates[nIndex]->m_timeStart);
                   });
}
