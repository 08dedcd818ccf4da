// Commands of a pack's context menu: they act on the pack the menu was opened on, not on the
// selection.
#include "Main/KalmoroViewCommands.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "foundation/Logger.h"
#include "foundation/TraceScope.h"
#include "platform/ui/CmdUI.h"

#include <QTimer>

#include <utility>

namespace
{
void TraceUpdate(const char16_t* pszName)
{
    theLogger.Log(8000, u"< %s", pszName);
}

std::function<void(const QString&)>& FileOpener()
{
    static std::function<void(const QString&)> s_opener;
    return s_opener;
}
} // namespace

void CKalmoroViewCommands::SetSubprojectFileOpener(std::function<void(const QString&)> opener)
{
    FileOpener() = std::move(opener);
}

void CKalmoroViewCommands::MapSubprojectCommands()
{
    struct SOutline {
        unsigned nId;
        const char16_t* pszName;
        int nLevel;
        bool bCollapse;
    };
    static constexpr SOutline outline[] = {
        {10630, u"CKalmoroDoc::OnSubprojectExpand", CKalmoroDoc::nExpandNextLevel, false},
        {10631, u"CKalmoroDoc::OnSubprojectExpandLevel1", 1, false},
        {10636, u"CKalmoroDoc::OnSubprojectExpandLevel2", 2, false},
        {10632, u"CKalmoroDoc::OnSubprojectExpandLevel3", 3, false},
        {10633, u"CKalmoroDoc::OnSubprojectExpandAll", CKalmoroDoc::nExpandAll, false},
        {10635, u"CKalmoroDoc::OnSubprojectCollapse", 0, false},
        {10634, u"CKalmoroDoc::OnSubprojectCollapseAll", 0, true},
    };
    for (const SOutline& entry : outline) {
        const bool bCollapse = entry.nId == 10635 || entry.nId == 10634;
        OnCommand(entry.nId, [this, entry, bCollapse] {
            CTraceScope trace(entry.pszName);
            CPack* pPack = m_pDocument->GetHitPack();
            if (bCollapse)
                m_pDocument->SubprojectCollapse(pPack, entry.bCollapse);
            else
                m_pDocument->SubprojectExpand(pPack, entry.nLevel);
        });
        OnUpdateCommand(entry.nId, [this, bCollapse](CCmdUI* pCmdUI) {
            TraceUpdate(bCollapse ? u"CKalmoroDoc::OnUpdateSubprojectCollapse"
                                  : u"CKalmoroDoc::OnUpdateSubprojectExpand");
            const CPack* pPack = m_pDocument->GetHitPack();
            if (bCollapse)
                pCmdUI->Enable(pPack && (pPack->m_bExpanded != 0 || pPack->HasOpenSubpack()));
            else
                pCmdUI->Enable(pPack && (pPack->m_bExpanded == 0 || pPack->HasClosedSubpack()));
        });
    }

    // The passes, the assistant and the position breakdown on the pack alone; each document
    // operation opens its own bracket.
    enum ERule { ruleHit, ruleFixTime, ruleOptimization };
    struct SPass {
        unsigned nId;
        const char16_t* pszName;
        const char16_t* pszUpdate;
        ERule rule;
        std::function<void(CKalmoroDoc*, CPack*)> run;
    };
    const SPass passes[] = {
        {10684, u"CKalmoroDoc::OnSubprojectKeepTime", u"CKalmoroDoc::OnUpdateSubprojectKeepTime", ruleFixTime,
         [](CKalmoroDoc* pDoc, CPack* pPack) { pDoc->BuildKeepTime(pPack); }},
        {10690, u"CKalmoroDoc::OnSubprojectLeftTime", u"CKalmoroDoc::OnUpdateSubprojectLeftTime", ruleFixTime,
         [](CKalmoroDoc* pDoc, CPack* pPack) { pDoc->BuildLeftTime(pPack); }},
        {10720, u"CKalmoroDoc::OnSubprojectRightTime", u"CKalmoroDoc::OnUpdateSubprojectRightTime", ruleFixTime,
         [](CKalmoroDoc* pDoc, CPack* pPack) { pDoc->BuildRightTime(pPack); }},
        {10660, u"CKalmoroDoc::OnSubprojectControlTime", u"CKalmoroDoc::OnUpdateSubprojectControlTime", ruleHit,
         [](CKalmoroDoc* pDoc, CPack* pPack) { pDoc->BuildControlTime(pPack); }},
        {10665, u"CKalmoroDoc::OnSubprojectTaskPercent", u"CKalmoroDoc::OnUpdateSubprojectTaskPercent", ruleHit,
         [](CKalmoroDoc* pDoc, CPack* pPack) { pDoc->BuildTaskPercent(pPack); }},
        {10680, u"CKalmoroDoc::OnSubprojectFinishTime", u"CKalmoroDoc::OnUpdateSubprojectFinishTime", ruleHit,
         [](CKalmoroDoc* pDoc, CPack* pPack) { pDoc->BuildFinishTime(pPack); }},
        {10710, u"CKalmoroDoc::OnSubprojectOptimization", u"CKalmoroDoc::OnUpdateSubprojectOptimization",
         ruleOptimization, [](CKalmoroDoc* pDoc, CPack* pPack) { pDoc->BuildOptimization(pPack); }},
        {10640, u"CKalmoroDoc::OnSubprojectAssistantAddEmployee",
         u"CKalmoroDoc::OnUpdateSubprojectAssistantAddEmployee", ruleHit,
         [](CKalmoroDoc* pDoc, CPack* pPack) { pDoc->BuildAssistant(pPack, 0); }},
        {10642, u"CKalmoroDoc::OnSubprojectAssistantRemoveEmployee",
         u"CKalmoroDoc::OnUpdateSubprojectAssistantRemoveEmployee", ruleHit,
         [](CKalmoroDoc* pDoc, CPack* pPack) { pDoc->BuildAssistant(pPack, 1); }},
        {10650, u"CKalmoroDoc::OnSubprojectAssistantAddMachine", u"CKalmoroDoc::OnUpdateSubprojectAssistantAddMachine",
         ruleHit, [](CKalmoroDoc* pDoc, CPack* pPack) { pDoc->BuildAssistant(pPack, 2); }},
        {10652, u"CKalmoroDoc::OnSubprojectAssistantRemoveMachine",
         u"CKalmoroDoc::OnUpdateSubprojectAssistantRemoveMachine", ruleHit,
         [](CKalmoroDoc* pDoc, CPack* pPack) { pDoc->BuildAssistant(pPack, 3); }},
        {10653, u"CKalmoroDoc::OnSubprojectAssistantKeepEmployeeRole",
         u"CKalmoroDoc::OnUpdateSubprojectAssistantKeepEmployeeRole", ruleHit,
         [](CKalmoroDoc* pDoc, CPack* pPack) { pDoc->BuildAssistant(pPack, 4); }},
        {10654, u"CKalmoroDoc::OnSubprojectAssistantKeepMachineRole",
         u"CKalmoroDoc::OnUpdateSubprojectAssistantKeepMachineRole", ruleHit,
         [](CKalmoroDoc* pDoc, CPack* pPack) { pDoc->BuildAssistant(pPack, 5); }},
        {10655, u"CKalmoroDoc::OnSubprojectPosition", u"CKalmoroDoc::OnUpdateSubprojectPosition", ruleHit,
         [](CKalmoroDoc* pDoc, CPack* pPack) { pDoc->BuildPosition(pPack); }},
    };
    for (const SPass& entry : passes) {
        OnCommand(entry.nId, [this, entry] {
            CTraceScope trace(entry.pszName);
            if (CPack* pPack = m_pDocument->GetHitPack())
                entry.run(m_pDocument, pPack);
        });
        OnUpdateCommand(entry.nId, [this, entry](CCmdUI* pCmdUI) {
            TraceUpdate(entry.pszUpdate);
            const CPack* pPack = m_pDocument->GetHitPack();
            bool bEnable = pPack != nullptr;
            if (bEnable && entry.rule != ruleHit)
                bEnable = pPack->m_bFixTime != 0;
            if (bEnable && entry.rule == ruleOptimization) {
                const CPack* pProject = CKalmoroDoc::GetProjectOfPack(const_cast<CPack*>(pPack));
                bEnable = !pProject->m_bTrustedScheduling;
            }
            pCmdUI->Enable(bEnable);
        });
    }

    OnCommand(nIdSubprojectFileOpen, [this] {
        CTraceScope trace(u"CKalmoroDoc::OnSubprojectFileOpen");
        const QString strPath = m_pDocument->GetSubprojectFile(m_pDocument->GetHitPack());
        // Opened once this command has returned: the open replaces the project the command
        // runs on.
        if (!strPath.isEmpty() && FileOpener())
            QTimer::singleShot(0, [strPath] {
                if (FileOpener())
                    FileOpener()(strPath);
            });
    });
    OnUpdateCommand(nIdSubprojectFileOpen, [this](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateSubprojectFileOpen");
        pCmdUI->Enable(!m_pDocument->GetSubprojectFile(m_pDocument->GetHitPack()).isEmpty());
    });
}
