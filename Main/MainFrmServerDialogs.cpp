#include "Main/MainFrmServerDialogs.h"

#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/ServerDocumentClient.h"
#include "BaseCalss/model/Pack.h"
#include "Main/MainFrm.h"
#include "dialogs/DBDocumentDialog.h"
#include "dialogs/DBExplodeDialog.h"
#include "dialogs/DBFolderDialog.h"
#include "dialogs/DBLinksDialog.h"
#include "dialogs/DBPortfolioDialog.h"
#include "dialogs/DBVersionNotesDialog.h"
#include "dialogs/SuperDialog.h"
#include "dialogs/TimeSheetDialog.h"
#include "foundation/MessageBox.h"
#include "foundation/Settings.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/SisDocumentReference.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlHelpers.h"

CMainServerDocumentDialogs::CMainServerDocumentDialogs(QWidget* pParent,
                                                       std::function<bool(const QString&)> startInstance)
    : m_pParent(pParent), m_startInstance(std::move(startInstance)), m_pPrevious(SetServerDocumentDialogs(this))
{
    CSuperDialog::s_chooseServerPortfolio = [pParent](int& nPortfolioId, QString& strName) {
        return ChooseServerPortfolio(pParent, nPortfolioId, strName);
    };
}

CMainServerDocumentDialogs::~CMainServerDocumentDialogs()
{
    CSuperDialog::s_chooseServerPortfolio = nullptr;
    SetServerDocumentDialogs(m_pPrevious);
}

bool CMainServerDocumentDialogs::ShowSaveFolderDialog(int nMode, const QString& strUuid, SServerSaveTarget& target)
{
    CDBFolderDialog dialog(false, nMode == nFolderNewProject, false, false, nMode == nFolderTemplate, false,
                           std::nullopt, m_pParent);
    dialog.m_strUuid = strUuid;
    if (dialog.DoModal() != 1)
        return false;
    target.nFolderId = dialog.GetFolderId();
    target.nProjectId = dialog.GetProjectId();
    target.nVersionId = dialog.GetVersionId();
    target.nTypeLock = g_settings.TypeLock.DBFolderDialog;
    return true;
}

bool CMainServerDocumentDialogs::ShowVersionNotesDialog(QString& strNotes)
{
    CDBVersionNotesDialog dialog(m_pParent);
    const bool bOk = dialog.DoModal() == IDOK;
    strNotes = bOk ? dialog.m_strNotes : QString();
    return bOk;
}

bool CMainServerDocumentDialogs::ShowLinksDialog(CPack* pMainPack, CArrayLink& arrLinks, CLinkStates& states)
{
    CDBLinksDialog dialog(m_pParent);
    dialog.m_pMainPack = pMainPack;
    dialog.m_pDBLinks = &arrLinks;
    dialog.m_pStates = &states;
    return dialog.DoModal() == 1;
}

bool CMainServerDocumentDialogs::ShowDocumentsDialog(CPack* pMainPack, CArrayDBDocument& arrDocuments)
{
    const auto* pFrame = dynamic_cast<const CMainFrame*>(m_pParent);
    const CKalmoroDoc* pDocument = pFrame ? pFrame->GetDocument() : nullptr;
    CDBDocumentDialog dialog(&arrDocuments, pMainPack, pDocument ? pDocument->m_nProjectId : -1, -1, m_pParent);
    return dialog.DoModal() == 1;
}

bool CMainServerDocumentDialogs::ShowExplodeDialog(CPack*, SExplodeList& list)
{
    CDBExplodeDialog dialog(list, m_pParent);
    return dialog.DoModal() == 1;
}

bool CMainServerDocumentDialogs::ShowImplodeFolderDialog(int& nFolderId)
{
    CDBFolderDialog dialog(false, false, true, false, false, false, std::nullopt, m_pParent);
    if (dialog.DoModal() != 1 || dialog.GetFolderId() == -1)
        return false;
    nFolderId = dialog.GetFolderId();
    return true;
}

void CMainServerDocumentDialogs::ShowTimeSheetDialog(CPack* pPack)
{
    CTimeSheetDialog dialog(m_pParent);
    dialog.m_pPack = pPack;
    dialog.DoModal();
}

QString CMainServerDocumentDialogs::ChooseServerDocument(QWidget* pParent, unsigned nCommand)
{
    if (nCommand == nIdOpenPortfolio || nCommand == nIdOpenCombine || nCommand == nIdOpenCombineOption ||
        nCommand == nIdOpenPortfolioWithTestCase || nCommand == nIdNewPortfolio)
        return ChooseServerPortfolioDocument(pParent, nCommand);
    const bool bTemplates = nCommand == nIdOpenNewFromTemplate || nCommand == nIdOpenTemplate;
    const bool bOption = nCommand == nIdOpenProject || nCommand == nIdOpenTemplate;
    const bool bVersions = nCommand == nIdOpenProject;
    if (CServerDocumentClient* pClient = GetServerDocumentClient();
        !pClient || (!pClient->HasLogin() && !pClient->Login()))
        return QString();
    CDBFolderDialog dialog(true, false, false, bVersions, bTemplates, bOption, std::nullopt, pParent);
    if (dialog.DoModal() != 1 || dialog.GetProjectId() == -1)
        return QString();
    const bool bNewFromTemplate = nCommand == nIdOpenNewFromTemplate;
    return FormatSisDocumentReference(
        g_strWebUrl, bTemplates ? SisKindTemplate : SisKindProject, g_nClientId, dialog.GetProjectId(),
        dialog.GetName(), bNewFromTemplate ? 1 : g_settings.TypeLock.DBFolderDialog, g_settings.Plan.DBFolderDialog,
        nCommand == nIdOpenWithTestCase ? 1 : 0, dialog.GetVersionA(), dialog.GetVersionB(), bNewFromTemplate ? 1 : 0,
        nCommand == nIdOpenProject && dialog.GetReadOnly() ? 1 : 0);
}

QString CMainServerDocumentDialogs::ChooseServerPortfolioDocument(QWidget* pParent, unsigned nCommand)
{
    const bool bCombine = nCommand == nIdOpenCombine || nCommand == nIdOpenCombineOption;
    if (CServerDocumentClient* pClient = GetServerDocumentClient();
        !pClient || (!pClient->HasLogin() && !pClient->Login()))
        return QString();
    CDBPortfolioDialog dialog(true, true, true,
                              bCombine ? CDBPortfolioDialog::nFormCombine : CDBPortfolioDialog::nFormPortfolio,
                              nCommand == nIdOpenCombineOption || nCommand == nIdNewPortfolio, pParent);
    if (dialog.DoModal() != 1 || dialog.GetPortfolioId() == -1)
        return QString();
    return FormatSisDocumentReference(g_strWebUrl, bCombine ? SisKindCombine : SisKindPortfolio, g_nClientId,
                                      dialog.GetPortfolioId(), dialog.GetName(), g_settings.TypeLock.DBPortfolioDialog,
                                      dialog.GetPlans() ? 1 : 0, nCommand == nIdOpenPortfolioWithTestCase ? 1 : 0, -1,
                                      -1, 0, 0);
}

bool CMainServerDocumentDialogs::ChooseServerPortfolio(QWidget* pParent, int& nPortfolioId, QString& strName)
{
    CDBPortfolioDialog dialog(false, false, false, CDBPortfolioDialog::nFormPortfolio, false, pParent);
    if (dialog.DoModal() != 1 || dialog.GetPortfolioId() == -1)
        return false;
    nPortfolioId = dialog.GetPortfolioId();
    strName = dialog.GetName();
    return true;
}

void CMainServerDocumentDialogs::StartNewInstance(const QString& strReference)
{
    if (m_startInstance)
        m_startInstance(strReference);
}

void CMainServerDocumentDialogs::CloseMainWindow()
{
    if (m_pParent)
        m_pParent->close();
}
