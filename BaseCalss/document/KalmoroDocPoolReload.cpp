// The document's own-pool editing and its reload from where it came from.
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/DocumentPoolCommands.h"
#include "BaseCalss/document/DocumentView.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/MainFrameLink.h"
#include "BaseCalss/model/Pack.h"
#include "foundation/TraceScope.h"

namespace
{
constexpr int nKindReload = 23298;
constexpr int nMsgEditReference = 1095;
constexpr int nMsgDialogInfo = 1039;
constexpr int nPoolPageCalendars = 6;
} // namespace

void CDocumentPoolCommands::OnToolsEditReferenceLocal()
{
    CTraceScope trace(u"CKalmoroDoc::OnToolsEditReferenceLocal");
    if (CDocumentView* pView = m_doc.GetFirstView())
        pView->PostMessage(nMsgEditReference, nPoolPageCalendars);
}

void CDocumentPoolCommands::OnFileReload()
{
    CTraceScope trace(u"CKalmoroDoc::OnFileReload");
    SendViewMessage(nMsgDialogInfo);
    CMainFrameLink* pFrame = GetMainFrameLink();
    std::unique_ptr<CDocumentProgress> pProgress = pFrame ? pFrame->CreateProgressBar() : nullptr;
    if (pFrame)
        pFrame->ReloadResourcePoolFile(true);

    CPack* pMain = m_doc.m_pBase->m_pMainPack;
    const bool bServer = m_doc.m_pBase->m_typeSource == 6 || m_doc.m_pBase->m_typeSource == 7;
    if (pMain && bServer) {
        // The server operations bracket themselves.
        if (pMain->m_bPortfolio)
            m_doc.ReloadDBPortfolio(pProgress.get(), 100, true);
        else
            m_doc.LoadDBProject(pProgress.get(), 0, false, true);
    } else if (pMain && pMain->m_bPortfolio && m_doc.BeginCommand(nKindReload)) {
        m_doc.SaveOpenItems();
        CControlConfig* pLayout = m_doc.m_pBase->GetControlConfig(false);
        const CStringListExt listOpenRows = pLayout ? pLayout->m_lstOpenItems : CStringListExt();
        QStringList listProjects;
        for (const CPack* pProject : pMain->m_packs) {
            QString strPath;
            if (m_doc.m_mapProjectFile.Lookup(pProject->m_nId, strPath))
                listProjects.append(strPath);
        }
        m_doc.ReloadPortfolio(listProjects);
        if (CControlConfig* pReloaded = m_doc.m_pBase->GetControlConfig(false))
            pReloaded->m_lstOpenItems = listOpenRows;
        m_doc.LoadOpenItems();
        m_doc.EndCommand(nKindReload, false);
    }
    if (pProgress)
        pProgress->Close();
}
