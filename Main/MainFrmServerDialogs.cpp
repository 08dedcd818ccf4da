#include "Main/MainFrmServerDialogs.h"

#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/ServerDocumentClient.h"
#include "BaseCalss/model/Pack.h"
#include "Main/MainFrm.h"
#include "dialogs/DBDocumentDialog.h"
#include "dialogs/DBFolderDialog.h"
#include "dialogs/DBLinksDialog.h"
#include "dialogs/TimeSheetDialog.h"
#include "foundation/Settings.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/SisDocumentReference.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlHelpers.h"

#include <QInputDialog>
#include <QLineEdit>

CMainServerDocumentDialogs::CMainServerDocumentDialogs(QWidget* pParent,
                                                       std::function<bool(const QString&)> startInstance)
    : m_pParent(pParent), m_startInstance(std::move(startInstance)), m_pPrevious(SetServerDocumentDialogs(this))
{
}

CMainServerDocumentDialogs::~CMainServerDocumentDialogs()
{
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
    bool bOk = false;
    strNotes = QInputDialog::getMultiLineText(m_pParent, QString(), QString(), QString(), &bOk);
    if (!bOk)
        strNotes.clear();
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
    CDBFolderDialog dialog(false, false, true, false, false, false, list.strPortfolioName, m_pParent);
    if (dialog.DoModal() != 1 || dialog.GetFolderId() == -1)
        return false;
    bool bOk = false;
    const QString strName =
        QInputDialog::getText(m_pParent, QString(), QString(), QLineEdit::Normal, list.strPortfolioName, &bOk);
    if (!bOk || strName.isEmpty())
        return false;
    list.strPortfolioName = strName;
    for (SExplodeEntry& entry : list.listEntries)
        entry.nFolderId = dialog.GetFolderId();
    return true;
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
