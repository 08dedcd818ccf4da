// The scheduling passes of the build group: each runs the document operation of its name on
// the pack the views show, on the chain of the selected task or on the selection.
#include "Main/KalmoroViewCommands.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "foundation/Logger.h"
#include "platform/ui/CmdUI.h"

#include <QList>

namespace
{
void TraceEntry(const char16_t* pszName)
{
    theLogger.Log(4000, u"< %s", pszName);
}

void TraceExit(const char16_t* pszName)
{
    theLogger.Log(5000, u" >%s", pszName);
}

void TraceUpdate(const char16_t* pszName)
{
    theLogger.Log(8000, u"< %s", pszName);
}

// The one selected shape when it is a task, else null.
const CTask* SingleSelectedTask(const CBase& base)
{
    const CShapes* pSelect = base.m_pSelectShapes;
    if (!pSelect || pSelect->GetCount() != 1 || pSelect->GetHead()->IsPack())
        return nullptr;
    return static_cast<const CTask*>(pSelect->GetHead());
}

// The pack the views are restricted to: the current pack, the main pack when none is set.
CPack* FilterPack(const CBase& base)
{
    return base.m_pPack ? base.m_pPack : base.m_pMainPack;
}
} // namespace

void CKalmoroViewCommands::MapBuildCommands()
{
    OnCommand(nIdBuildLeftChain, [this] { RunChainPass(u"CKalmoroDoc::OnBuildLeftChain", true); });
    OnCommand(nIdBuildRightChain, [this] { RunChainPass(u"CKalmoroDoc::OnBuildRightChain", false); });
    OnCommand(nIdBuildKeepTime, [this] { RunPackPass(u"CKalmoroDoc::OnBuildKeepTime", &CKalmoroDoc::BuildKeepTime); });
    OnCommand(nIdBuildLeftTime, [this] { RunPackPass(u"CKalmoroDoc::OnBuildLeftTime", &CKalmoroDoc::BuildLeftTime); });
    OnCommand(nIdBuildRightTime,
              [this] { RunPackPass(u"CKalmoroDoc::OnBuildRightTime", &CKalmoroDoc::BuildRightTime); });
    OnCommand(nIdBuildControlTime,
              [this] { RunPackPass(u"CKalmoroDoc::OnBuildControlTime", &CKalmoroDoc::BuildControlTime); });
    OnCommand(nIdBuildTaskPercent,
              [this] { RunPackPass(u"CKalmoroDoc::OnBuildTaskPercent", &CKalmoroDoc::BuildTaskPercent); });
    OnCommand(nIdBuildOptimization,
              [this] { RunPackPass(u"CKalmoroDoc::OnBuildOptimization", &CKalmoroDoc::BuildOptimization); });
    OnCommand(nIdBuildConnects, [this] { OnBuildConnects(); });

    OnUpdateCommand(nIdBuildLeftChain, [this](CCmdUI* pCmdUI) { OnUpdateBuildChain(pCmdUI, true); });
    OnUpdateCommand(nIdBuildRightChain, [this](CCmdUI* pCmdUI) { OnUpdateBuildChain(pCmdUI, false); });
    OnUpdateCommand(nIdBuildKeepTime, [this](CCmdUI* pCmdUI) { OnUpdateBuildKeepTime(pCmdUI); });
    OnUpdateCommand(nIdBuildOptimization, [this](CCmdUI* pCmdUI) { OnUpdateBuildOptimization(pCmdUI); });
    struct SAlways {
        unsigned nId;
        const char16_t* pszName;
    };
    static constexpr SAlways always[] = {
        {nIdBuildLeftTime, u"CKalmoroDoc::OnUpdateBuildLeftTime"},
        {nIdBuildRightTime, u"CKalmoroDoc::OnUpdateBuildRightTime"},
        {nIdBuildControlTime, u"CKalmoroDoc::OnUpdateBuildControlTime"},
        {nIdBuildTaskPercent, u"CKalmoroDoc::OnUpdateBuildTaskPercent"},
        {nIdBuildConnects, u"CKalmoroDoc::OnUpdateBuildConnects"},
        {nIdBuildArrangeNumber, u"CKalmoroDoc::OnUpdateBuildArrangeNumber"},
        {nIdBuildAssistantAddEmployee, u"CKalmoroDoc::OnUpdateBuildAssistantAddEmployee"},
        {nIdBuildAssistantRemoveEmployee, u"CKalmoroDoc::OnUpdateBuildAssistantRemoveEmployee"},
        {nIdBuildAssistantAddMachine, u"CKalmoroDoc::OnUpdateBuildAssistantAddMachine"},
        {nIdBuildAssistantRemoveMachine, u"CKalmoroDoc::OnUpdateBuildAssistantRemoveMachine"},
        {nIdBuildAssistantKeepEmployeeRole, u"CKalmoroDoc::OnUpdateBuildAssistantKeepEmployeeRole"},
        {nIdBuildAssistantKeepMachineRole, u"CKalmoroDoc::OnUpdateBuildAssistantKeepMachineRole"},
        {nIdBuildPosition, u"CKalmoroDoc::OnUpdateBuildPosition"},
    };
    for (const SAlways& entry : always) {
        const char16_t* pszName = entry.pszName;
        OnUpdateCommand(entry.nId, [pszName](CCmdUI* pCmdUI) {
            TraceUpdate(pszName);
            pCmdUI->Enable(true);
        });
    }

    // The related build commands: their operations belong to the document already.
    OnCommand(nIdBuildArrangeNumber, [this] { m_pDocument->OnBuildArrangeNumber(); });
    OnCommand(nIdBuildWBSArrangeNet, [this] { m_pDocument->OnBuildWBSArrangeNet(); });
    OnCommand(nIdBuildWBSArrangeTime, [this] { m_pDocument->OnBuildWBSArrangeTime(); });
    OnCommand(nIdBuildWBSArrangeNumber, [this] { m_pDocument->OnBuildWBSArrangeNumber(); });
    OnCommand(nIdBuildWBSArrangeCode, [this] { m_pDocument->OnBuildWBSArrangeCode(); });
    OnCommand(nIdBuildWBSArrangeName, [this] { m_pDocument->OnBuildWBSArrangeName(); });
    OnCommand(nIdBuildAssistantAddEmployee, [this] { m_pDocument->OnBuildAssistantAddEmployee(); });
    OnCommand(nIdBuildAssistantRemoveEmployee, [this] { m_pDocument->OnBuildAssistantRemoveEmployee(); });
    OnCommand(nIdBuildAssistantAddMachine, [this] { m_pDocument->OnBuildAssistantAddMachine(); });
    OnCommand(nIdBuildAssistantRemoveMachine, [this] { m_pDocument->OnBuildAssistantRemoveMachine(); });
    OnCommand(nIdBuildAssistantKeepEmployeeRole, [this] { m_pDocument->OnBuildAssistantKeepEmployeeRole(); });
    OnCommand(nIdBuildAssistantKeepMachineRole, [this] { m_pDocument->OnBuildAssistantKeepMachineRole(); });
    OnCommand(nIdBuildPosition, [this] { m_pDocument->OnBuildPosition(); });
    struct SWbs {
        unsigned nId;
        const char16_t* pszName;
    };
    static constexpr SWbs wbs[] = {
        {nIdBuildWBSArrangeNet, u"CKalmoroDoc::OnUpdateBuildWBSArrangeNet"},
        {nIdBuildWBSArrangeTime, u"CKalmoroDoc::OnUpdateBuildWBSArrangeTime"},
        {nIdBuildWBSArrangeNumber, u"CKalmoroDoc::OnUpdateBuildWBSArrangeNumber"},
        {nIdBuildWBSArrangeCode, u"CKalmoroDoc::OnUpdateBuildWBSArrangeCode"},
        {nIdBuildWBSArrangeName, u"CKalmoroDoc::OnUpdateBuildWBSArrangeName"},
    };
    for (const SWbs& entry : wbs) {
        const char16_t* pszName = entry.pszName;
        OnUpdateCommand(entry.nId, [this, pszName](CCmdUI* pCmdUI) {
            TraceUpdate(pszName);
            pCmdUI->Enable(IsWbsArrangeView(ViewType()));
        });
    }
}

void CKalmoroViewCommands::RunPackPass(const char16_t* pszName, void (CKalmoroDoc::*pPass)(CPack*))
{
    TraceEntry(pszName);
    (m_pDocument->*pPass)(FilterPack(*Base()));
    TraceExit(pszName);
}

void CKalmoroViewCommands::RunChainPass(const char16_t* pszName, bool bLeft)
{
    TraceEntry(pszName);
    // The update rule leaves the command enabled only for one selected task; a command that
    // arrives otherwise (a key or a script) finds no task and does nothing.
    const CShapes* pSelect = Base()->m_pSelectShapes;
    CShape* pFirst = pSelect && !pSelect->IsEmpty() ? pSelect->GetHead() : nullptr;
    if (pFirst && !pFirst->IsPack()) {
        auto* pTask = static_cast<CTask*>(pFirst);
        if (bLeft)
            m_pDocument->BuildLeftChain(pTask);
        else
            m_pDocument->BuildRightChain(pTask);
    }
    TraceExit(pszName);
}

void CKalmoroViewCommands::OnBuildConnects()
{
    TraceEntry(u"CKalmoroDoc::OnBuildConnects");
    QList<CShape*> listShapes;
    if (const CShapes* pSelect = Base()->m_pSelectShapes)
        for (CShape* pShape : *pSelect)
            listShapes.append(pShape);
    m_pDocument->BuildConnects(listShapes);
    TraceExit(u"CKalmoroDoc::OnBuildConnects");
}

void CKalmoroViewCommands::OnUpdateBuildChain(CCmdUI* pCmdUI, bool bLeft) const
{
    TraceUpdate(bLeft ? u"CKalmoroDoc::OnUpdateBuildLeftChain" : u"CKalmoroDoc::OnUpdateBuildRightChain");
    const CTask* pTask = SingleSelectedTask(*Base());
    const bool bLinked = pTask && !(bLeft ? pTask->m_serialsPrevious : pTask->m_serialsNext).IsEmpty();
    pCmdUI->Enable(bLinked);
}

void CKalmoroViewCommands::OnUpdateBuildKeepTime(CCmdUI* pCmdUI) const
{
    TraceUpdate(u"CKalmoroDoc::OnUpdateBuildKeepTime");
    pCmdUI->Enable(!Base()->m_pMainPack->m_bPortfolio);
}

void CKalmoroViewCommands::OnUpdateBuildOptimization(CCmdUI* pCmdUI) const
{
    TraceUpdate(u"CKalmoroDoc::OnUpdateBuildOptimization");
    const CPack* pMain = Base()->m_pMainPack;
    if (!pMain->m_bPortfolio) {
        pCmdUI->Enable(!pMain->m_bTrustedScheduling);
        return;
    }
    // A portfolio: disabled as soon as one of its projects schedules as trusted.
    for (const CPack* pProject : pMain->m_packs) {
        if (pProject->m_bTrustedScheduling) {
            pCmdUI->Enable(false);
            return;
        }
    }
    pCmdUI->Enable(true);
}
