#include "Main/MainFrmServerDialogs.h"

#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "Main/MainFrm.h"
#include "dialogs/DBDocumentDialog.h"
#include "foundation/Settings.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlHelpers.h"
#include "server/ApiClient.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{

constexpr int nRoleFolder = Qt::UserRole;
constexpr int nRoleProject = Qt::UserRole + 1;
constexpr int nRoleVersion = Qt::UserRole + 2;

// The folders below the element (and their projects) as items below the parent.
void AddFolderItems(const CXmlNode& element, QTreeWidgetItem* pParent, QTreeWidget* pTree, bool bProjects)
{
    for (CXmlNode child = element.GetFirstChild(); child; child = child.GetNextSibling()) {
        if (!child.IsElement())
            continue;
        const bool bFolder = child.GetNodeName() == u"folder";
        const bool bProject = child.GetNodeName() == u"project";
        if (!bFolder && !(bProject && bProjects))
            continue;
        auto* pItem = pParent ? new QTreeWidgetItem(pParent) : new QTreeWidgetItem(pTree);
        pItem->setText(0, GetAttributStringXML(child, u"name", QString()));
        if (bFolder) {
            pItem->setData(0, nRoleFolder, GetAttributIntXML(child, u"id", -1));
            pItem->setData(0, nRoleProject, -1);
            AddFolderItems(child, pItem, pTree, bProjects);
        } else {
            pItem->setData(0, nRoleFolder, -1);
            pItem->setData(0, nRoleProject, GetAttributIntXML(child, u"id", -1));
            pItem->setData(0, nRoleVersion, GetAttributIntXML(child, u"version_id", -1));
        }
    }
}

} // namespace

CMainServerDocumentDialogs::CMainServerDocumentDialogs(QWidget* pParent,
                                                       std::function<bool(const QString&)> startInstance)
    : m_pParent(pParent), m_startInstance(std::move(startInstance)), m_pPrevious(SetServerDocumentDialogs(this))
{
}

CMainServerDocumentDialogs::~CMainServerDocumentDialogs()
{
    SetServerDocumentDialogs(m_pPrevious);
}

bool CMainServerDocumentDialogs::ChooseFolder(const QString& strTitle, bool bProjects, int& nFolderId, int& nProjectId,
                                              int& nVersionId)
{
    const CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document, u"clients");
    if (!g_apiClient.GetFolders(QStringLiteral("ProjectModify"), g_nClientId, document, bProjects))
        return false;
    QDialog dialog(m_pParent);
    dialog.setWindowTitle(strTitle);
    auto* pLayout = new QVBoxLayout(&dialog);
    auto* pTree = new QTreeWidget(&dialog);
    pTree->setHeaderHidden(true);
    const CXmlNode root = document.GetDocumentElement();
    for (CXmlNode client = root.GetFirstChild(); client; client = client.GetNextSibling()) {
        if (client.IsElement())
            AddFolderItems(client, nullptr, pTree, bProjects);
    }
    AddFolderItems(root, nullptr, pTree, bProjects);
    pTree->expandAll();
    pLayout->addWidget(pTree);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(pButtons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(pButtons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    pLayout->addWidget(pButtons);
    if (dialog.exec() != QDialog::Accepted || !pTree->currentItem())
        return false;
    const QTreeWidgetItem* pItem = pTree->currentItem();
    nFolderId = pItem->data(0, nRoleFolder).toInt();
    nProjectId = pItem->data(0, nRoleProject).toInt();
    nVersionId = nProjectId == -1 ? -1 : pItem->data(0, nRoleVersion).toInt();
    return true;
}

bool CMainServerDocumentDialogs::ShowSaveFolderDialog(int nMode, const QString&, SServerSaveTarget& target)
{
    int nFolderId = -1;
    int nProjectId = -1;
    int nVersionId = -1;
    if (!ChooseFolder(m_pParent ? m_pParent->windowTitle() : QString(), nMode == nFolderSave, nFolderId, nProjectId,
                      nVersionId))
        return false;
    target.nFolderId = nFolderId;
    target.nProjectId = nProjectId;
    target.nVersionId = nVersionId;
    target.nTypeLock = g_settings.TypeLock.DBFolderDialog;
    g_settings.FolderId.DBFolderDialog = nFolderId;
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

bool CMainServerDocumentDialogs::ShowLinksDialog(CPack*, CArrayLink&)
{
    return false;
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
    int nFolderId = -1;
    int nProjectId = -1;
    int nVersionId = -1;
    if (!ChooseFolder(list.strPortfolioName, false, nFolderId, nProjectId, nVersionId) || nFolderId == -1)
        return false;
    bool bOk = false;
    const QString strName =
        QInputDialog::getText(m_pParent, QString(), QString(), QLineEdit::Normal, list.strPortfolioName, &bOk);
    if (!bOk || strName.isEmpty())
        return false;
    list.strPortfolioName = strName;
    for (SExplodeEntry& entry : list.listEntries)
        entry.nFolderId = nFolderId;
    return true;
}

bool CMainServerDocumentDialogs::ShowImplodeFolderDialog(int& nFolderId)
{
    int nProjectId = -1;
    int nVersionId = -1;
    return ChooseFolder(QString(), false, nFolderId, nProjectId, nVersionId) && nFolderId != -1;
}

void CMainServerDocumentDialogs::ShowTimeSheetDialog(CPack*) {}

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
