// The project's pool connection: connect the project to the program's pool, reconciling
// its own pool first, or give it an own copy of the program's pool. Neither is undone.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/DocumentPoolCommands.h"
#include "BaseCalss/document/DocumentView.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/PoolConnection.h"
#include "BaseCalss/document/ResourcePoolCheck.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/PoolCopy.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlError.h"
#include "platform/ui/KeyState.h"

#include <QHash>

namespace
{
constexpr int nKindBuildResourceGlobal = 23263;
constexpr int nKindBuildResourceLocal = 23264;
constexpr int nIdsNoCompareDialog = 62091;
constexpr unsigned nIdsNormalizeReplaced = 64114;
constexpr unsigned nIdsCommandUndone = 31651;
// The ribbon's captions of the Build category, its pool panel and the Program Pool button,
// and the form that joins them.
constexpr unsigned nIdsBuildCategory = 28401;
constexpr unsigned nIdsPoolPanel = 28990;
constexpr unsigned nIdsProgramPoolButton = 28920;
constexpr unsigned nIdsCommandPlace = 61766;
constexpr int nMsgChangeResource = 1027;
constexpr int nMsgDialogInfo = 1039;
constexpr int nMsgResetSelectShape = 1070;
constexpr int nMsgDialogReset = 1138;

class CNoPoolConnectDialogs : public IPoolConnectDialogs
{
public:
    bool RunCompareDialog(CResourceReference&, CPack*, CListDiffId (&)[10], int&) override
    {
        VelmMessageBoxId(nIdsNoCompareDialog, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    bool RunNormalizeSheet(CResourceReference&, CPack*, CListDiffId (&)[10], QStringList&) override
    {
        VelmMessageBoxId(nIdsNoCompareDialog, MB_OK | MB_ICONINFORMATION);
        return false;
    }
};

IPoolConnectDialogs* s_pDialogs = nullptr;
} // namespace

IPoolConnectDialogs& GetPoolConnectDialogs()
{
    static CNoPoolConnectDialogs none;
    return s_pDialogs ? *s_pDialogs : none;
}

IPoolConnectDialogs* SetPoolConnectDialogs(IPoolConnectDialogs* pDialogs)
{
    IPoolConnectDialogs* pOld = s_pDialogs;
    s_pDialogs = pDialogs;
    return pOld;
}

void ReleaseResourcePoolLocks()
{
    if (g_reference.m_lock.IsLocked())
        g_reference.m_lock.CLock::Unlock();
    if (g_reference.m_lock.m_bReferenceLocked || g_reference.m_lock.m_bProjectLocked)
        g_reference.m_lock.Unlock();
}

QString ProgramPoolCommandText()
{
    return FormatResourceString(nIdsCommandPlace, LoadResourceString(nIdsBuildCategory),
                                LoadResourceString(nIdsPoolPanel), LoadResourceString(nIdsProgramPoolButton));
}

bool CDocumentPoolCommands::CanBuildResourceGlobal() const
{
    const CPack* pMain = m_doc.m_pBase ? m_doc.m_pBase->m_pMainPack : nullptr;
    return pMain && pMain->GetRootReferenceMode() == 0;
}

bool CDocumentPoolCommands::CanBuildResourceLocal() const
{
    const CPack* pMain = m_doc.m_pBase ? m_doc.m_pBase->m_pMainPack : nullptr;
    return pMain && pMain->GetRootReferenceMode() == 1 && !pMain->m_bPortfolio;
}

void CDocumentPoolCommands::SendViewMessage(int nMessage)
{
    if (CDocumentView* pView = m_doc.GetFirstView())
        pView->SendMessage(nMessage, 0, false);
}

void CDocumentPoolCommands::ConnectToApplicationPool()
{
    CPack* pMain = m_doc.m_pBase->m_pMainPack;
    pMain->SetReference(1, &g_reference);
    pMain->m_nTypeReference = 1;
    SendViewMessage(nMsgChangeResource);
}

void CDocumentPoolCommands::OnBuildResourceGlobal()
{
    CTraceScope trace(u"CKalmoroDoc::OnBuildResourceGlobal");
    if (!m_doc.BeginCommand(nKindBuildResourceGlobal))
        return;
    CPack* pMain = m_doc.m_pBase->m_pMainPack;
    bool bConnected = false;
    // The project was made ready for the pool (mapped, normalised) but not connected: the
    // command ends as failed, so the project goes back as it was.
    bool bFailed = false;
    CResourceReference saved;
    CResourceReference working;
    const bool bCopied = pMain->GetReference() != nullptr;
    QString strError;
    // The project's records a pool record now stands for (a normalisation's mapping).
    QStringList listReplaced;
    try {
        if (bCopied) {
            saved.CopyFrom(*pMain->GetReference());
            saved.BuildCaches();
            working.CopyFrom(g_reference);
            working.BuildCaches();
        }
    } catch (const CXmlError& error) {
        // Nothing has changed yet: the command ends as failed and keeps the undo lists.
        strError = CPoolCopy::FailureReason(error);
        m_doc.EndCommand(nKindBuildResourceGlobal, true);
        m_doc.McpMessageBox(nIdsCommandUndone, MB_ICONERROR | MB_OK, &strError);
        return;
    }

    if (bCopied) {
        CListDiffId arrLists[10];
        pMain->GetDiffResource(working, arrLists);
        IPoolConnectDialogs& dialogs = GetPoolConnectDialogs();
        int nAction = IPoolConnectDialogs::nActionConnect;
        bool bGoOn = dialogs.RunCompareDialog(working, pMain, arrLists, nAction);
        if (bGoOn && nAction == IPoolConnectDialogs::nActionMapByCode) {
            for (int nKind = 0; nKind <= 5; ++nKind) {
                if (arrLists[nKind].m_nState == 0)
                    continue;
                QHash<int, int> mapIds;
                working.BuildIdMapByCode(nKind, *pMain->GetReference(), mapIds);
                pMain->RemapReferenceIds(nKind, mapIds);
            }
        } else if (bGoOn && nAction == IPoolConnectDialogs::nActionNormalize) {
            bGoOn = dialogs.RunNormalizeSheet(working, pMain, arrLists, listReplaced);
            if (bGoOn && pMain->m_nCalendarId == 0)
                pMain->m_nCalendarId = working.GetFirstCalendarId();
        }
        if (bGoOn) {
            // The project's own copy goes; saved keeps what it held.
            pMain->SetReference(1, &working);
            m_doc.SetModifiedFlag(true);
            if (nAction == IPoolConnectDialogs::nActionNormalize) {
                if (CheckResourcePoolChanges(&m_doc, &working, nullptr) && CResourceReference::CheckWritable()) {
                    SendViewMessage(nMsgDialogReset);
                    SendViewMessage(nMsgResetSelectShape);
                    try {
                        // A pool file that cannot be written (its message told the user why)
                        // keeps the pool in use as it was, and the project its own pool.
                        CResourceReference previous;
                        previous.CopyFrom(g_reference);
                        g_reference.CopyFrom(working);
                        if (g_reference.Save()) {
                            g_reference.Upgrade();
                            bConnected = true;
                        } else {
                            g_reference.CopyFrom(previous);
                        }
                    } catch (const CXmlError& error) {
                        // The pool in use stays as it was; the project keeps its own pool.
                        strError = CPoolCopy::FailureReason(error);
                    }
                    g_reference.BuildCaches();
                    if (bConnected) {
                        ConnectToApplicationPool();
                        SendViewMessage(nMsgDialogInfo);
                    }
                    ReleaseResourcePoolLocks();
                }
            } else if (CheckResourcePoolChanges(&m_doc, &g_reference, nullptr)) {
                ConnectToApplicationPool();
                bConnected = true;
            }
            if (bConnected)
                pMain->RebuildTime(3, true);
            else
                bFailed = true;
        }
    }
    if (!bConnected && bCopied)
        pMain->SetReference(0, &saved);
    // A failed one goes back to the project as it was, with its change mark.
    m_doc.EndCommand(nKindBuildResourceGlobal, bFailed);
    m_doc.m_pBase->m_pCommandHistory->ClearUndo();
    m_doc.m_pBase->m_pCommandHistory->ClearRedo();
    if (!strError.isEmpty())
        m_doc.McpMessageBox(nIdsCommandUndone, MB_ICONERROR | MB_OK, &strError);
    // What the project's own records held (a calendar's exceptions, say) is gone with them.
    if (bConnected && !listReplaced.isEmpty()) {
        const QString strReplaced = listReplaced.join(u'\n');
        m_doc.McpMessageBox(nIdsNormalizeReplaced, MB_ICONINFORMATION | MB_OK, &strReplaced);
    }
}

void CDocumentPoolCommands::OnBuildResourceLocal()
{
    CTraceScope trace(u"CKalmoroDoc::OnBuildResourceLocal");
    if (!m_doc.BeginCommand(nKindBuildResourceLocal))
        return;
    CPack* pMain = m_doc.m_pBase->m_pMainPack;
    QString strError;
    try {
        if (g_settings.Builder.bResourceKeep && !IsKeyDown(VK_CONTROL)) {
            CResourceFilter filter;
            pMain->AddResourcesToFilter(filter, 0);
            filter.AddReferencedEntries(&g_reference, nullptr, 0);
            CResourceReference used;
            used.LoadFilteredCopy(g_reference.m_pXmlDocument.AsNode(), filter);
            pMain->SetReference(0, &used);
        } else {
            pMain->SetReference(0, &g_reference);
        }
        pMain->m_nTypeReference = 0;
    } catch (const CXmlError& error) {
        strError = CPoolCopy::FailureReason(error);
    }
    if (strError.isEmpty()) {
        m_doc.EndCommand(nKindBuildResourceLocal, false);
        m_doc.m_pBase->m_pCommandHistory->ClearUndo();
        m_doc.m_pBase->m_pCommandHistory->ClearRedo();
        return;
    }
    // SetReference copies before it lets go: the project stays on the program's pool, so
    // there is no switch to keep from being undone. The bracket drops its step, the change
    // mark stays as it was, and the user learns why.
    m_doc.EndCommand(nKindBuildResourceLocal, true);
    m_doc.McpMessageBox(nIdsCommandUndone, MB_ICONERROR | MB_OK, &strError);
}
