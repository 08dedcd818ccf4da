#include "Main/DevCommands.h"
#include "Main/DevGenerators.h"
#include "Main/DevRandom.h"
#include "Main/DevServerCommands.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serials.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "Main/KalmoroView.h"
#include "Main/MainFrm.h"
#include "Main/MainProgressBar.h"
#include "controls/FileDialog.h"
#include "controls/VelmoraxStatusBar.h"
#include "foundation/CommandTrail.h"
#include "foundation/McpCallState.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/TraceScope.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/WindowMessage.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSize>

namespace
{
constexpr unsigned nMsgUpdateCtrl = 1088;
constexpr unsigned nMsgReloadCtrl = 1068;

// The C run time's reading of an integer: leading blanks, a sign, the digits; 0 without.
int LeadingInteger(QStringView str)
{
    qsizetype i = 0;
    while (i < str.size() && (str[i] == u' ' || str[i] == u'\t'))
        ++i;
    bool bNegative = false;
    if (i < str.size() && (str[i] == u'+' || str[i] == u'-'))
        bNegative = str[i++] == u'-';
    qint64 nValue = 0;
    for (; i < str.size() && str[i] >= u'0' && str[i] <= u'9'; ++i) {
        nValue = nValue * 10 + (str[i].unicode() - u'0');
        if (nValue > 0x7FFFFFFF)
            break;
    }
    return int(bNegative ? -nValue : nValue);
}

constexpr std::pair<const char*, quint32> g_arrBoxes[] = {
    {"MB_ICONERROR", MB_ICONERROR},
    {"MB_ICONINFORMATION", MB_ICONINFORMATION},
    {"MB_ICONEXCLAMATION", MB_ICONEXCLAMATION},
    {"MB_ICONHAND", MB_ICONHAND},
    {"MB_ICONQUESTION", MB_ICONQUESTION},
    {"MB_ICONASTERISK", MB_ICONASTERISK},
};
} // namespace

CDevCommands::CDevCommands(CKalmoroDoc* pDocument)
    : m_pDocument(pDocument), m_pGenerators(std::make_unique<CDevGenerators>(pDocument))
{
    const auto enable = [](CCmdUI* pCmdUI) { pCmdUI->Enable(true); };
    // Commands kept for their ids: accepted, no action.
    for (unsigned nId : {10300u, 10344u, 10356u, 10358u, 10360u, 10362u, 10364u, 10366u}) {
        OnCommand(nId, [] {});
        OnUpdateCommand(nId, enable);
    }
    OnCommand(nIdUpdateCtrl, [this] { SendToView(nMsgUpdateCtrl); });
    // Caches are emptied and the view updated; this program keeps no program-wide quantity
    // cache or text list (each pass builds its own), so the update is what remains.
    OnCommand(nIdClearCaches, [this] { SendToView(nMsgUpdateCtrl); });
    OnUpdateCommand(nIdClearCaches, enable);
    OnCommand(nIdReloadCtrl, [this] { SendToView(nMsgReloadCtrl); });
    OnCommand(nIdStatusInfo, [this] {
        if (CMainFrame* pFrame = GetFrame())
            pFrame->SetInformationText(QStringLiteral("INDICATOR_INFO"));
    });
    for (unsigned nId : {10368u, 10370u, 10372u, 10374u}) {
        OnCommand(nId, [this, nId] {
            // The size only: position, stacking and activation stay.
            if (CMainFrame* pFrame = GetFrame())
                pFrame->resize(WindowSizeOf(nId));
        });
        OnUpdateCommand(nId, enable);
    }
    OnCommand(nIdMessageBoxes, [] {
        int nCount = 0;
        const auto* pBoxes = MessageBoxStyles(nCount);
        for (int i = 0; i < nCount; ++i)
            VelmMessageBox(QString::fromLatin1(pBoxes[i].first), pBoxes[i].second);
    });
    OnCommand(nIdCriticalPath, [this] { OnCriticalPath(false); });
    OnCommand(nIdCriticalPathBracket, [this] { OnCriticalPath(true); });
    for (unsigned nId : {nIdFinishPass, nIdForwardPass, nIdBothPasses}) {
        OnCommand(nId, [this, nId] { OnSchedulePass(nId); });
        OnUpdateCommand(nId, enable);
    }
    // The view's review-prompt check, and the review dialog at once.
    OnCommand(nIdReviewCheck, [this] { SendToView(CKalmoroView::nMsgReviewPrompt); });
    OnCommand(nIdReviewDialog, [this] {
        if (m_pDocument)
            m_pDocument->DialogReview();
    });
    OnUpdateCommand(nIdReviewCheck, enable);
    OnUpdateCommand(nIdReviewDialog, enable);
    OnCommand(nIdRandomCrossLinks, [this] { RandomCrossLinks(quint32(QDateTime::currentSecsSinceEpoch())); });
    OnUpdateCommand(nIdRandomCrossLinks, enable);
    OnCommand(nIdTrailEndurance, [] { RunTrailEndurance(nTrailRuns); });
    OnCommand(nIdTextDump, [this] { OnTextDump(); });
    // The server, portfolio and assignment runs.
    using CServer = CDevServerCommands;
    OnCommand(CServer::nIdServerPoolSequence, [this] { CServer(m_pDocument).RunServerPoolSequence(); });
    OnCommand(CServer::nIdPortfolioEndurance, [this] { CServer(m_pDocument).RunPortfolioEndurance(); });
    OnCommand(CServer::nIdRoleEmployees, [this] { CServer(m_pDocument).AssignRoleEmployees(); });
    OnCommand(CServer::nIdRandomRoles, [this] { CServer(m_pDocument).AssignRandomRoles(); });
    for (unsigned nId : {CServer::nIdServerPoolSequence, CServer::nIdPortfolioEndurance, CServer::nIdRoleEmployees,
                         CServer::nIdRandomRoles})
        OnUpdateCommand(nId, enable);
    for (unsigned nId : {nIdUpdateCtrl, nIdReloadCtrl, nIdStatusInfo, nIdMessageBoxes, nIdCriticalPath,
                         nIdCriticalPathBracket, nIdTrailEndurance, nIdTextDump})
        OnUpdateCommand(nId, enable);
}

CDevCommands::~CDevCommands() = default;

bool CDevCommands::OnCmdMsg(unsigned nId, int nCode, void* pExtra, bool bProbe)
{
    return CCmdTarget::OnCmdMsg(nId, nCode, pExtra, bProbe) || m_pGenerators->OnCmdMsg(nId, nCode, pExtra, bProbe);
}

void CDevCommands::SendToView(unsigned nMessage) const
{
    if (auto* pView = m_pDocument ? dynamic_cast<QWidget*>(m_pDocument->GetFirstView()) : nullptr)
        SendWindowMessage(pView, nMessage);
}

CMainFrame* CDevCommands::GetFrame() const
{
    if (!m_pDocument)
        return nullptr;
    auto* pView = dynamic_cast<QWidget*>(m_pDocument->GetFirstView());
    return pView ? dynamic_cast<CMainFrame*>(pView->window()) : nullptr;
}

QSize CDevCommands::WindowSizeOf(unsigned nId)
{
    switch (nId) {
    case 10368:
        return QSize(1024, 768);
    case 10370:
        return QSize(1280, 720);
    case 10372:
        return QSize(1280, 800);
    case 10374:
        return QSize(1280, 1024);
    default:
        return QSize(0, 0);
    }
}

const std::pair<const char*, quint32>* CDevCommands::MessageBoxStyles(int& nCount)
{
    nCount = int(std::size(g_arrBoxes));
    return g_arrBoxes;
}

void CDevCommands::OnCriticalPath(bool bBracket)
{
    CTraceScope trace(u"CDevCommands::OnCriticalPath");
    CPack* pMain = m_pDocument && m_pDocument->m_pBase ? m_pDocument->m_pBase->m_pMainPack : nullptr;
    if (!pMain)
        return;
    if (bBracket && !m_pDocument->BeginCommand(nKindBuild))
        return;
    // The visit flags of the main pack's own tasks and of every task below its sub-packs.
    pMain->ClearBuildMarks();
    BuildCriticalPath(pMain);
    if (bBracket)
        m_pDocument->EndCommand(nKindBuild, false);
    else
        SendToView(nMsgUpdateCtrl);
}

void CDevCommands::OnSchedulePass(unsigned nId)
{
    CTraceScope trace(u"CDevCommands::OnSchedulePass");
    CPack* pMain = m_pDocument && m_pDocument->m_pBase ? m_pDocument->m_pBase->m_pMainPack : nullptr;
    if (!pMain || !m_pDocument->BeginCommand(nKindBuild))
        return;
    pMain->ClearBuildMarks();
    // Incompatible tasks follow each other through temporary links while the pass runs.
    pMain->BuildIncompatiblSerials();
    const qint64 timeStatus = pMain->m_timeStatus;
    if (nId == nIdFinishPass) {
        const qint64 timeFinish = BuildFinishTime(pMain, timeStatus);
        if (m_pDocument->m_pBase->m_pLineFinish)
            m_pDocument->m_pBase->m_pLineFinish->m_time = timeFinish;
        pMain->SetFinishTime(timeFinish);
    } else {
        BuildControlTime(pMain, timeStatus, nullptr);
        BuildLeftTime(pMain, 0, timeStatus);
        if (nId == nIdBothPasses)
            BuildRightTime(pMain, 0);
    }
    pMain->ClearIncompatiblSerials();
    pMain->UpdateTimeFromChildren();
    m_pDocument->EndCommand(nKindBuild, false);
}

int CDevCommands::RandomCrossLinks(quint32 nSeed)
{
    CTraceScope trace(u"CDevCommands::RandomCrossLinks");
    CPack* pMain = m_pDocument && m_pDocument->m_pBase ? m_pDocument->m_pBase->m_pMainPack : nullptr;
    auto* pView = m_pDocument ? dynamic_cast<QWidget*>(m_pDocument->GetFirstView()) : nullptr;
    if (!pMain || !pView)
        return 0;
    const int bSuppressed = g_bSuppressMessageBoxes;
    g_bSuppressMessageBoxes = 1;
    DevSrand(nSeed);
    CMainProgressBar progress;
    // The links of the project: the main pack's own and every link below each sub-pack.
    qsizetype nLinks = pMain->m_serials.GetCount();
    for (const CPack* pSub : pMain->m_packs) {
        CSerials serials;
        pSub->GetAllSerials(serials, 6, false);
        nLinks += serials.GetCount();
    }
    // The projects: the sub-packs, a combined project giving its own sub-packs instead.
    QList<CPack*> listProjects;
    for (CPack* pSub : pMain->m_packs) {
        if (pSub->m_bCombine) {
            for (CPack* pInner : pSub->m_packs)
                listProjects.append(pInner);
        } else {
            listProjects.append(pSub);
        }
    }
    const auto tasksOf = [](const CPack* pPack) {
        CTasks tasks;
        pPack->GetAllTasks(tasks);
        QList<CTask*> list;
        for (CTask* pTask : tasks)
            list.append(pTask);
        return list;
    };
    const int nCount = int(double(nLinks) * 0.05);
    int nRequests = 0;
    for (int i = 0; i < nCount; ++i) {
        progress.SetProgress(i * 100 / nCount);
        if (listProjects.isEmpty())
            continue;
        const qsizetype n = listProjects.size();
        CPack* pFirst = listProjects[DevRand() % n];
        CPack* pSecond = listProjects[DevRand() % n];
        // One project only, or a project without tasks: nothing to link this time.
        if (pFirst == pSecond)
            continue;
        const QList<CTask*> listFirst = tasksOf(pFirst);
        const QList<CTask*> listSecond = tasksOf(pSecond);
        if (listFirst.isEmpty() || listSecond.isEmpty())
            continue;
        CTask* pT = listFirst[DevRand() % listFirst.size()];
        CTask* pU = listSecond[DevRand() % listSecond.size()];
        const bool bForward = pT->m_timeFinish < pU->m_timeStart;
        SendWindowMessage(pView, CKalmoroView::nMsgNewConnect, quintptr((bForward ? pT : pU)->m_nId),
                          qintptr((bForward ? pU : pT)->m_nId));
        ++nRequests;
        QCoreApplication::processEvents();
    }
    progress.SetProgress(100);
    g_bSuppressMessageBoxes = bSuppressed;
    return nRequests;
}

void CDevCommands::RunTrailEndurance(int nRuns)
{
    for (int i = 0; i < nRuns; ++i) {
        AddCommandToHistory(23200 + i % 85);
        QCoreApplication::processEvents();
    }
}

bool CDevCommands::AppendResourceTexts(const QString& strPath)
{
    QStringList listIds;
    QFile fileRead(strPath);
    if (fileRead.open(QIODevice::ReadOnly)) {
        const QString strText = QString::fromUtf8(fileRead.readAll());
        fileRead.close();
        for (const QString& strLine : strText.split(u'\n')) {
            if (!strLine.isEmpty() && strLine.startsWith(u'*')) {
                listIds = strLine.split(u',');
                break;
            }
        }
    }
    QFile file(strPath);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    file.seek(file.size());
    for (qsizetype k = 0; k < listIds.size(); ++k) {
        const QString& strItem = listIds[k];
        if (strItem.isEmpty())
            continue;
        const int nId = LeadingInteger(strItem);
        QString strString;
        if (nId < 0 || !HasResourceString(unsigned(nId)))
            continue;
        strString = LoadResourceString(unsigned(nId));
        const QString strEntry = QStringLiteral("\n%1\t%2\t%3").arg(k + 1).arg(nId).arg(strString);
        if (file.write(strEntry.toUtf8()) < 0)
            return false;
    }
    return true;
}

void CDevCommands::OnTextDump()
{
    CFileDialog dialog(true, QStringLiteral(".txt"), QString(), CFileDialog::OFN_OVERWRITEPROMPT,
                       QStringLiteral("Text Format (*.txt)|*.txt|All Files (*.*)|*.*||"), GetFrame());
    if (dialog.DoModal() != 1)
        return;
    AppendResourceTexts(dialog.GetPathName());
}
