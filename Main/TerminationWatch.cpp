#include "Main/TerminationWatch.h"

#include "BaseCalss/document/AutoSaveBackup.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseMcp/McpServer.h"
#include "Main/KalmoroApp.h"
#include "Main/MainFrm.h"
#include "foundation/Logger.h"
#include "foundation/TraceScope.h"
#include "foundation/UnattendedMode.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QTimer>

namespace
{
// The recovery copy of a modified project: the auto-save's backup, left for the next start;
// of a file portfolio, one for each member project that changed. The changes live there
// now, so the windows' close at the end of the loop asks nothing.
void KeepRecoveryCopy(CKalmoroDoc& document)
{
    QString strError;
    const bool bPortfolio = document.m_pBase->m_pMainPack->m_bPortfolio;
    const CAutoSaveBackup::EWriteResult result =
        bPortfolio ? CAutoSaveBackup::WritePortfolioForRecovery(document, CAutoSaveBackup::GetFolder(), &strError)
                   : CAutoSaveBackup::WriteForRecovery(document, CAutoSaveBackup::GetFolder(), &strError);
    if (result == CAutoSaveBackup::EWritten)
        document.SetModifiedFlag(false);
    else
        theLogger.Log(1000, u"The recovery copy was not written: %s", strError);
}
} // namespace

CTerminationWatch::CTerminationWatch(CKalmoroApp& app) : m_app(app), m_signal([this](int) { OnTerminate(); })
{
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager& manager) { OnCommitData(manager); });
}

CTerminationWatch::~CTerminationWatch() = default;

void CTerminationWatch::OnTerminate()
{
    // A self-test run watches the signal itself and stops at its next step; its frame and
    // documents stay as they are until it has.
    if (g_bSelfTestRun) {
        if (!m_bEndWaiting) {
            m_bEndWaiting = true;
            WaitForSelfTestRun();
        }
        return;
    }
    CTraceScope trace(u"CTerminationWatch::OnTerminate");
    EndFrame();
    QCoreApplication::quit();
}

void CTerminationWatch::WaitForSelfTestRun()
{
    QTimer::singleShot(100, this, [this] {
        if (g_bSelfTestRun)
            WaitForSelfTestRun();
        else
            OnTerminate();
    });
}

void CTerminationWatch::OnCommitData(QSessionManager& manager)
{
    CMainFrame* pFrame = m_app.GetMainFrame();
    if (!pFrame)
        return;
    if (manager.allowsInteraction()) {
        const bool bGoOn = pFrame->QueryClose();
        manager.release();
        if (!bGoOn) {
            manager.cancel();
            return;
        }
    }
    EndSession();
}

void CTerminationWatch::EndSession()
{
    // The session may end the process without returning from the event loop: the MCP
    // server goes now, with its pool unit of work and the pool's lock.
    CMcpServer::Stop();
    EndFrame();
}

void CTerminationWatch::EndFrame()
{
    CMainFrame* pFrame = m_app.GetMainFrame();
    if (!pFrame)
        return;
    if (CKalmoroDoc* pDocument = pFrame->GetDocument(); pDocument && pDocument->IsModified())
        KeepRecoveryCopy(*pDocument);
    pFrame->OnEndSession(true);
    pFrame->OnDestroy();
}
