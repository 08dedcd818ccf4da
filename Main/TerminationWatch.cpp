#include "Main/TerminationWatch.h"

#include "BaseMcp/McpServer.h"
#include "Main/KalmoroApp.h"
#include "Main/MainFrm.h"

#include <QGuiApplication>
#include <QSessionManager>

CTerminationWatch::CTerminationWatch(CKalmoroApp& app) : m_app(app), m_signal([this](int) { OnTerminate(); })
{
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager& manager) { OnCommitData(manager); });
}

CTerminationWatch::~CTerminationWatch() = default;

bool CTerminationWatch::OnTerminate()
{
    CMainFrame* pFrame = m_app.GetMainFrame();
    if (pFrame) {
        if (!pFrame->QueryClose())
            return false;
        pFrame->OnEndSession(true);
        pFrame->OnDestroy();
    }
    QCoreApplication::quit();
    return true;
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
    CMainFrame* pFrame = m_app.GetMainFrame();
    if (!pFrame)
        return;
    pFrame->OnEndSession(true);
    pFrame->OnDestroy();
}
