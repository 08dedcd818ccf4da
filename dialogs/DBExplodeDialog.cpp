#include "dialogs/DBExplodeDialog.h"

#include "BaseCalss/model/Pack.h"
#include "dialogs/DBFolderTree.h"
#include "foundation/Settings.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlHelpers.h"
#include "server/ApiClient.h"

#include <QLineEdit>
#include <QTreeWidget>

namespace
{
constexpr int nRoleId = Qt::UserRole;
const QString strPathSeparator = QStringLiteral(" / ");
} // namespace

CDBExplodeDialog::CDBExplodeDialog(SExplodeList& list, QWidget* pParent)
    : CVelmoraxDialog(nTemplateId, pParent), m_list(list)
{
    for (const SExplodeEntry& entry : m_list.listEntries)
        m_choices.append({entry.nFolderId, entry.strSubfolder});
}

CDBExplodeDialog::~CDBExplodeDialog() = default;

bool CDBExplodeDialog::OnInitDialog()
{
    CVelmoraxDialog::OnInitDialog();
    m_pEntries = qobject_cast<QTreeWidget*>(GetDlgItem(IDC_ENTRIES));
    m_pFolders = qobject_cast<QTreeWidget*>(GetDlgItem(IDC_FOLDERS));
    m_pSubfolder = qobject_cast<QLineEdit*>(GetDlgItem(IDC_SUBFOLDER));
    m_pName = qobject_cast<QLineEdit*>(GetDlgItem(IDC_NAME));
    if (!m_pEntries || !m_pFolders || !m_pSubfolder || !m_pName)
        return false;
    m_pEntries->setRootIsDecorated(false);
    m_pEntries->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pFolders->setHeaderHidden(true);
    m_pName->setText(m_list.strPortfolioName);
    LoadFolders();

    m_bFollowing = true;
    for (qsizetype i = 0; i < m_list.listEntries.size(); ++i) {
        const CPack* pPack = m_list.listEntries[i].pPack;
        auto* pItem = new QTreeWidgetItem(m_pEntries);
        pItem->setText(nColumnProject, pPack ? pPack->m_strName : QString());
        pItem->setData(nColumnProject, nRoleId, int(i));
        ShowEntry(int(i));
    }
    m_pEntries->selectAll();
    m_bFollowing = false;
    connect(m_pEntries, &QTreeWidget::itemSelectionChanged, this, [this] { OnSelectEntries(); });
    connect(m_pFolders, &QTreeWidget::currentItemChanged, this, [this] { OnSelectFolder(); });
    connect(m_pSubfolder, &QLineEdit::textEdited, this, [this] { OnEditSubfolder(); });
    connect(m_pName, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    // At first every subproject without a folder goes where the folder dialog was last pointed.
    bool bUnset = false;
    for (const SChoice& choice : m_choices)
        bUnset = bUnset || choice.nFolderId == -1;
    if (bUnset && !SelectFolder(g_settings.FolderId.DBFolderDialog) && m_pFolders->topLevelItemCount() > 0)
        m_pFolders->setCurrentItem(m_pFolders->topLevelItem(0));
    for (int nColumn = 0; nColumn < nColumnCount; ++nColumn)
        m_pEntries->resizeColumnToContents(nColumn);

    SetAnchor(IDC_ENTRIES, 0, 0, 0.6, 1);
    SetAnchor(IDC_FOLDERS, 0.6, 0, 1, 1);
    SetAnchor(IDC_SUBFOLDER, 0.6, 1, 1, 1);
    SetAnchor(IDC_NAME, 0, 1, 0.6, 1);
    SetAnchor(1, 1, 1, 1, 1);
    SetAnchor(2, 1, 1, 1, 1);
    UpdateOk();
    return true;
}

void CDBExplodeDialog::LoadFolders()
{
    CTraceScope trace(u"CDBExplodeDialog::LoadFolders");
    const CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document, u"clients");
    m_pFolders->clear();
    if (g_apiClient.GetFolders(QStringLiteral("ProjectModify"), g_nClientId, document, false)) {
        const CXmlNode root = document.GetDocumentElement();
        for (CXmlNode client = root.GetFirstChild(); client; client = client.GetNextSibling()) {
            if (client.IsElement() && client.GetNodeName() == u"client" &&
                GetAttributIntXML(client, u"id", g_nClientId) == g_nClientId)
                AddDBFolderItems(client, m_pFolders, nullptr);
        }
        AddDBFolderItems(root, m_pFolders, nullptr);
    }
    m_pFolders->expandAll();
}

bool CDBExplodeDialog::SelectFolder(int nFolderId)
{
    return SelectDBFolderItem(m_pFolders, nFolderId);
}

QString CDBExplodeDialog::GetFolderPath(int nFolderId) const
{
    const QTreeWidgetItem* pItem = FindDBFolderItem(m_pFolders, nFolderId);
    if (!pItem)
        return QString();
    QString strPath = pItem->text(0);
    for (pItem = pItem->parent(); pItem; pItem = pItem->parent())
        strPath = pItem->text(0) + strPathSeparator + strPath;
    return strPath;
}

void CDBExplodeDialog::ShowEntry(int nIndex)
{
    QTreeWidgetItem* pItem = m_pEntries->topLevelItem(nIndex);
    if (!pItem)
        return;
    const SChoice& choice = m_choices[nIndex];
    pItem->setText(nColumnFolder, GetFolderPath(choice.nFolderId));
    pItem->setText(nColumnSubfolder, choice.strSubfolder);
}

void CDBExplodeDialog::OnSelectEntries()
{
    // The folder tree and the subfolder show what the selected subprojects share; where
    // they differ nothing is shown, so that any choice goes to all of them.
    const QList<QTreeWidgetItem*> selected = m_pEntries->selectedItems();
    if (selected.isEmpty())
        return;
    const SChoice& first = m_choices[selected.front()->data(nColumnProject, nRoleId).toInt()];
    bool bSameFolder = true;
    bool bSameSubfolder = true;
    for (const QTreeWidgetItem* pItem : selected) {
        const SChoice& choice = m_choices[pItem->data(nColumnProject, nRoleId).toInt()];
        bSameFolder = bSameFolder && choice.nFolderId == first.nFolderId;
        bSameSubfolder = bSameSubfolder && choice.strSubfolder == first.strSubfolder;
    }
    m_bFollowing = true;
    if (!bSameFolder || !SelectFolder(first.nFolderId))
        m_pFolders->setCurrentItem(nullptr);
    m_pSubfolder->setText(bSameSubfolder ? first.strSubfolder : QString());
    m_bFollowing = false;
}

void CDBExplodeDialog::OnSelectFolder()
{
    if (m_bFollowing)
        return;
    const QTreeWidgetItem* pFolder = m_pFolders->currentItem();
    const int nFolderId = pFolder ? pFolder->data(0, nRoleId).toInt() : -1;
    for (const QTreeWidgetItem* pItem : m_pEntries->selectedItems()) {
        const int nIndex = pItem->data(nColumnProject, nRoleId).toInt();
        m_choices[nIndex].nFolderId = nFolderId;
        ShowEntry(nIndex);
    }
    UpdateOk();
}

void CDBExplodeDialog::OnEditSubfolder()
{
    if (m_bFollowing)
        return;
    for (const QTreeWidgetItem* pItem : m_pEntries->selectedItems()) {
        const int nIndex = pItem->data(nColumnProject, nRoleId).toInt();
        m_choices[nIndex].strSubfolder = m_pSubfolder->text();
        ShowEntry(nIndex);
    }
}

void CDBExplodeDialog::UpdateOk()
{
    bool bEnable = m_pName && !m_pName->text().trimmed().isEmpty();
    for (const SChoice& choice : m_choices)
        bEnable = bEnable && choice.nFolderId != -1;
    if (QWidget* pOk = GetDlgItem(1))
        pOk->setEnabled(bEnable);
}

void CDBExplodeDialog::OnOK()
{
    CTraceScope trace(u"CDBExplodeDialog::OnOK");
    const QString strName = m_pName ? m_pName->text().trimmed() : QString();
    if (strName.isEmpty())
        return;
    for (const SChoice& choice : m_choices) {
        if (choice.nFolderId == -1)
            return;
    }
    for (qsizetype i = 0; i < m_choices.size(); ++i) {
        m_list.listEntries[i].nFolderId = m_choices[i].nFolderId;
        m_list.listEntries[i].strSubfolder = m_choices[i].strSubfolder.trimmed();
    }
    m_list.strPortfolioName = strName;
    if (const QTreeWidgetItem* pFolder = m_pFolders->currentItem())
        g_settings.FolderId.DBFolderDialog = pFolder->data(0, nRoleId).toInt();
    CVelmoraxDialog::OnOK();
}
