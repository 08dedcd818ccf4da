#include "Main/DevServerCommands.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/PropertiesPanel.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/schedule/SerialReach.h"
#include "Main/DevRandom.h"
#include "Main/KalmoroView.h"
#include "Main/MainFrm.h"
#include "Main/MainProgressBar.h"
#include "controls/VelmoraxStatusBar.h"
#include "foundation/MessageBox.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/StaticTables.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlHelpers.h"
#include "platform/ui/WindowMessage.h"
#include "server/ApiClient.h"
#include "server/SisSession.h"

#include <QCoreApplication>

namespace
{
constexpr int nRandomRoleRounds = 3000;
constexpr int nPrimaryStartRounds = 500;
constexpr int nFirstRandomRole = 1901;

bool HoldsEmployee(const CResource& resource, int nId)
{
    return resource.FindResourceVirtual(typeResourceEmployee, nId) != nullptr;
}
} // namespace

CDevServerCommands::CDevServerCommands(CKalmoroDoc* pDocument) : m_pDocument(pDocument) {}

CPack* CDevServerCommands::MainPack() const
{
    return m_pDocument && m_pDocument->m_pBase ? m_pDocument->m_pBase->m_pMainPack : nullptr;
}

QWidget* CDevServerCommands::View() const
{
    return m_pDocument ? dynamic_cast<QWidget*>(m_pDocument->GetFirstView()) : nullptr;
}

CMainFrame* CDevServerCommands::Frame() const
{
    QWidget* pView = View();
    return pView ? dynamic_cast<CMainFrame*>(pView->window()) : nullptr;
}

void CDevServerCommands::ShowStatusText(const QString& strText)
{
    m_listShown.append(strText);
    if (CMainFrame* pFrame = Frame()) {
        pFrame->SetInformationText(strText);
        // The requests that follow hold the thread: the text shows now.
        if (CVelmoraxStatusBar* pStatusBar = pFrame->GetStatusBar())
            pStatusBar->repaint();
    }
}

QString CDevServerCommands::RunServerPoolSequence()
{
    CTraceScope trace(u"CDevServerCommands::RunServerPoolSequence");
    if ((g_strWebUrl.isEmpty() || g_strJwtToken.isEmpty()) && !DBLogin(false))
        return QString();
    if (g_nClientId == -1) {
        CServerLoginUi* pUi = GetServerLoginUi();
        if (!pUi || !pUi->RunClientDialog(false) || g_nClientId == -1)
            return QString();
    }
    const QString strStep = PoolSequenceSteps(g_nClientId);
    VelmMessageBoxText(strStep, MB_ICONERROR);
    return strStep;
}

QString CDevServerCommands::PoolSequenceSteps(int nClientId)
{
    const QString strGet = QStringLiteral("GetReference");
    const QString strLock = QStringLiteral("LockReference");
    const QString strSet = QStringLiteral("SetReference");
    const QString strUpdated = QStringLiteral("IsUpdatedReference");
    const QString strIsLock = QStringLiteral("IsLockReference");

    ShowStatusText(strGet);
    const CXmlDocument pool = CXmlDocument::Create();
    InitDocumentXML(pool);
    if (!g_apiClient.GetReference(nClientId, pool))
        return strGet;
    ShowStatusText(strLock);
    const CXmlNode root = pool.GetDocumentElement();
    const int nVersionId = root.IsNull() ? 0 : GetAttributIntXML(root, u"version_id", 0);
    if (!g_apiClient.LockReference(nClientId))
        return strLock;
    ShowStatusText(strSet);
    if (!g_apiClient.SetReference(nClientId, pool))
        return strSet;
    ShowStatusText(strUpdated);
    if (!g_apiClient.IsUpdatedReference(nClientId, nVersionId))
        return strUpdated;
    ShowStatusText(strLock);
    if (!g_apiClient.LockReference(nClientId))
        return strLock;
    ShowStatusText(strIsLock);
    return strIsLock;
}

int CDevServerCommands::RunPortfolioEndurance(int nRuns)
{
    CTraceScope trace(u"CDevServerCommands::RunPortfolioEndurance");
    CPack* pMain = MainPack();
    if (!pMain || !pMain->m_bPortfolio)
        return 0;
    int nSucceeded = 0;
    for (int i = 0; i < nRuns; ++i) {
        const QString strText = QStringLiteral("%1 from %2").arg(i).arg(nPortfolioRuns);
        {
            CMainProgressBar progress;
            if (m_pDocument->SaveDBPortfolio(&progress, strText) &&
                m_pDocument->ReloadDBPortfolio(&progress, 100, true)) {
                m_pDocument->SetModifiedFlag(true);
                ++nSucceeded;
            }
            ShowStatusText(strText);
        }
        // A reload that failed may have left something else than a portfolio.
        pMain = MainPack();
        if (!pMain || !pMain->m_bPortfolio)
            break;
    }
    return nSucceeded;
}

CTask* CDevServerCommands::EditInPanel(CTask* pTask) const
{
    QWidget* pView = View();
    if (!pView || !pTask)
        return nullptr;
    SendWindowMessage(pView, CKalmoroView::nMsgEditTask, reinterpret_cast<quintptr>(static_cast<CShape*>(pTask)));
    CPropertiesPanel* pPanel = GetPropertiesPanel();
    return pPanel ? pPanel->GetTaskCopyForEdit() : nullptr;
}

void CDevServerCommands::ApplyPanel() const
{
    if (QWidget* pView = View())
        SendWindowMessage(pView, CKalmoroView::nMsgSuperDialogTaskOk);
    QCoreApplication::processEvents();
    if (CPack* pMain = MainPack())
        ConsistencyReport(pMain);
}

int CDevServerCommands::DrawRoleEmployees(CTask& task, CResourceReference* pReference)
{
    if (!pReference)
        return 0;
    CResource& resource = task.GetResource();
    // The role list does not change below: new assignments go to the employee list.
    QList<const CResourceVirtual*> listRoles;
    for (const CResourceVirtual* pRole : resource.GetResourceVirtuals(typeResourceEmployeeRole))
        listRoles.append(pRole);
    int nAdded = 0;
    for (const CResourceVirtual* pRole : listRoles) {
        const qint64 nQuantity = pRole->GetQuantity();
        if (nQuantity <= 0)
            continue;
        const qint64 nVolume = pRole->GetVolume() / nQuantity;
        QString strCondition;
        for (int nTeam = nFirstDrawTeam; nTeam <= nLastDrawTeam; ++nTeam)
            strCondition += QStringLiteral("%1@idref_team=%2").arg(nTeam == nFirstDrawTeam ? "" : " or ").arg(nTeam);
        const QString strXPath =
            g_strItemPaths[typeResourceEmployee].toString() +
            QStringLiteral("[ @idref_employee_role=%1 and ( %2 ) ]").arg(pRole->GetId()).arg(strCondition);
        QList<CXmlNode> listNodes;
        for (const CXmlNode& node : pReference->GetNodeList(strXPath))
            listNodes.append(node);
        // Employees of the selection that the task does not hold yet; the draws stop when
        // none is left, so a short selection gives what it has.
        qsizetype nNew = 0;
        for (const CXmlNode& node : listNodes) {
            if (!HoldsEmployee(resource, CResourceReference::GetNodeId(node)))
                ++nNew;
        }
        // Bounded as well: a 15-bit draw never reaches the entries of a very long selection.
        const qint64 nMaxDraws = 100000 + 64 * qint64(listNodes.size());
        for (qint64 nDrawn = 0, nDraws = 0; nDrawn < nQuantity && nNew > 0 && nDraws < nMaxDraws; ++nDraws) {
            const CXmlNode& node = listNodes[DevRand() % listNodes.size()];
            const int nId = CResourceReference::GetNodeId(node);
            if (HoldsEmployee(resource, nId))
                continue;
            auto* pEmployee = new CResourceVirtual(nId);
            pEmployee->SetEfficiency(CResourceReference::GetNodeEfficiency(node));
            pEmployee->SetUtilization(1.0);
            pEmployee->SetVolume(nVolume);
            resource.EditResourceVirtuals(typeResourceEmployee).InsertSorted(pEmployee);
            ++nDrawn;
            --nNew;
            ++nAdded;
        }
    }
    return nAdded;
}

void CDevServerCommands::AssignRoleEmployees()
{
    CTraceScope trace(u"CDevServerCommands::AssignRoleEmployees");
    CPack* pMain = MainPack();
    if (!pMain || !View())
        return;
    // Tasks by id: applying the panel may rebuild the project's objects.
    CTasks tasks;
    pMain->GetAllTasks(tasks);
    QList<qint64> listIds;
    for (const CTask* pTask : tasks)
        listIds.append(pTask->m_nId);
    for (const qint64 nId : listIds) {
        pMain = MainPack();
        CTask* pTask = pMain ? pMain->GetTaskById(nId) : nullptr;
        CTask* pCopy = EditInPanel(pTask);
        if (!pCopy)
            continue;
        DrawRoleEmployees(*pCopy, pMain->GetReference());
        ApplyPanel();
    }
}

void CDevServerCommands::AssignRandomRoles()
{
    CTraceScope trace(u"CDevServerCommands::AssignRandomRoles");
    if (!MainPack() || !View())
        return;
    const auto ownTask = [this](qint64 nId) -> CTask* {
        if (CPack* pMain = MainPack()) {
            for (CTask* pTask : pMain->m_tasks) {
                if (pTask->m_nId == nId)
                    return pTask;
            }
        }
        return nullptr;
    };
    for (int nRound = 0; nRound < nRandomRoleRounds; ++nRound) {
        CTask* pTask = ownTask(DevRand() % 1000);
        if (!pTask || !pTask->GetResource().GetResourceVirtuals(typeResourceEmployeeRole).IsEmpty() ||
            pTask->GetDuration() <= 0)
            continue;
        const qint64 nDuration = pTask->GetDuration();
        CTask* pCopy = EditInPanel(pTask);
        if (!pCopy)
            continue;
        CResourceVirtuals& roles = pCopy->GetResource().EditResourceVirtuals(typeResourceEmployeeRole);
        const int nCount = DevRand() % 5;
        for (int m = 0; m < nCount; ++m) {
            const int nQuantity = DevRand() % 3 + 1;
            const int nRoleId = nFirstRandomRole + 100 * (DevRand() % 10);
            if (pCopy->GetResource().FindResourceVirtual(typeResourceEmployeeRole, nRoleId))
                continue;
            auto* pRole = new CResourceVirtual(nRoleId);
            pRole->SetQuantity(quint32(nQuantity));
            pRole->SetUtilization(1.0);
            pRole->SetVolume(nDuration * nQuantity);
            roles.InsertSorted(pRole);
        }
        ApplyPanel();
    }
    for (int nRound = 0; nRound < nPrimaryStartRounds; ++nRound) {
        CTask* pTask = ownTask(DevRand() % 1000);
        if (!pTask || pTask->GetResource().GetResourceVirtuals(typeResourceEmployeeRole).IsEmpty())
            continue;
        CTask* pCopy = EditInPanel(pTask);
        if (!pCopy)
            continue;
        pCopy->m_bPrimaryStart = 1;
        ApplyPanel();
    }
    if (g_pfnConsistencyBeep) {
        g_pfnConsistencyBeep(7000, 200);
        g_pfnConsistencyBeep(5000, 200);
    }
}
