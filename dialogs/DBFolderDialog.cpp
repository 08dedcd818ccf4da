#include "dialogs/DBFolderDialog.h"

#include "dialogs/DBFolderTree.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlHelpers.h"
#include "server/ApiClient.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include <algorithm>

namespace
{
constexpr unsigned nIdsOpenTemplate = 26650;
constexpr unsigned nIdsSaveNewTemplate = 26652;
constexpr unsigned nIdsChooseFolder = 26666;
constexpr unsigned nIdsServerCloud = 26667;
constexpr unsigned nIdsServerOwn = 26668;
constexpr unsigned nIdsTemplates = 29985;
constexpr unsigned nIdsProjects = 29986;
constexpr unsigned arrProjectTitles[CDBFolderDialog::nColumnCount] = {64182, 64183, 64184, 64185};
constexpr unsigned arrVersionTitles[CDBFolderDialog::nColumnVersionCount] = {64183, 64184, 64186, 64187};
constexpr int nRoleId = Qt::UserRole;
constexpr int nRoleVersion = Qt::UserRole + 1;
// How much wider the lists grow when the versions are not shown.
constexpr int nVersionsGap = 8;

void Show(QWidget* pWidget, bool bShow)
{
    if (pWidget)
        pWidget->setVisible(bShow);
}
} // namespace

CDBFolderDialog::CDBFolderDialog(bool bOpen, bool bNewProject, bool bFolderOnly, bool bVersions, bool bTemplates,
                                 bool bOption, const std::optional<QString>& name, QWidget* pParent)
    : CVelmoraxDialog(nTemplateId, pParent, nHelpId), m_bOpen(bOpen), m_bNewProject(bNewProject),
      m_bFolderOnly(bFolderOnly), m_bShowVersions(bVersions), m_bTemplates(bTemplates), m_bOption(bOption), m_name(name)
{
}

CDBFolderDialog::~CDBFolderDialog() = default;

QString CDBFolderDialog::GetTitle(bool bOpen, bool bNewProject, bool bFolderOnly, bool bTemplates)
{
    unsigned nId = 0;
    if (bOpen)
        nId = nIdsOpenTemplate + (bTemplates ? 0 : 1);
    else if (bFolderOnly)
        nId = nIdsChooseFolder;
    else
        nId = nIdsSaveNewTemplate + (bNewProject ? 0 : 2) + (bTemplates ? 0 : 1);
    return FormatResourceString(nId, LoadResourceString(g_settings.bRegisteredCloud ? nIdsServerCloud : nIdsServerOwn));
}

bool CDBFolderDialog::OnInitDialog()
{
    CVelmoraxDialog::OnInitDialog();
    m_pFolders = qobject_cast<QTreeWidget*>(GetDlgItem(IDC_FOLDERS));
    m_pProjects = qobject_cast<QTreeWidget*>(GetDlgItem(IDC_PROJECTS));
    m_pVersions = qobject_cast<QTreeWidget*>(GetDlgItem(IDC_VERSIONS));
    if (!m_pFolders || !m_pProjects || !m_pVersions)
        return false;
    setWindowTitle(GetTitle(m_bOpen, m_bNewProject, m_bFolderOnly, m_bTemplates));
    m_pFolders->setHeaderHidden(true);
    QStringList titles;
    for (unsigned nTitle : arrProjectTitles)
        titles.append(LoadResourceString(nTitle));
    m_pProjects->setColumnCount(nColumnCount);
    m_pProjects->setHeaderLabels(titles);
    m_pProjects->setRootIsDecorated(false);
    titles.clear();
    for (unsigned nTitle : arrVersionTitles)
        titles.append(LoadResourceString(nTitle));
    m_pVersions->setColumnCount(nColumnVersionCount);
    m_pVersions->setHeaderLabels(titles);
    m_pVersions->setRootIsDecorated(false);
    m_pVersions->setSelectionMode(QAbstractItemView::ExtendedSelection);
    if (auto* pLabel = qobject_cast<QLabel*>(GetDlgItem(IDC_PROJECTS_TEXT)))
        pLabel->setText(LoadResourceString(m_bTemplates ? nIdsTemplates : nIdsProjects));

    // Without the versions the project label and list take their room.
    if (!m_bShowVersions) {
        const int nRight = m_pVersions->geometry().right();
        for (QWidget* pWidget : {GetDlgItem(IDC_PROJECTS_TEXT), static_cast<QWidget*>(m_pProjects)}) {
            QRect rect = pWidget->geometry();
            rect.setRight(nRight);
            pWidget->setGeometry(rect);
        }
    }
    Show(m_pVersions, m_bShowVersions);
    Show(GetDlgItem(IDC_VERSIONS_TEXT), m_bShowVersions);
    Show(GetDlgItem(IDC_COMPARE), m_bShowVersions);
    Show(GetDlgItem(IDC_READ_ONLY), m_bOpen && m_bOption);
    Show(GetDlgItem(IDC_NO_LOCK), m_bOpen);
    Show(GetDlgItem(IDC_PLANS), m_bOpen);
    Show(GetDlgItem(IDC_NAME), !m_bOpen && !m_bFolderOnly && m_bNewProject);
    Show(GetDlgItem(IDC_NAME_TEXT), !m_bOpen && !m_bFolderOnly && m_bNewProject);
    Show(m_pProjects, !m_bFolderOnly);
    Show(GetDlgItem(IDC_PROJECTS_TEXT), !m_bFolderOnly);
    if (auto* pEdit = qobject_cast<QLineEdit*>(GetDlgItem(IDC_NAME)); pEdit && m_name)
        pEdit->setText(*m_name);
    if (auto* pCheck = qobject_cast<QCheckBox*>(GetDlgItem(IDC_NO_LOCK)))
        pCheck->setChecked(g_settings.TypeLock.DBFolderDialog != 0);
    if (auto* pCheck = qobject_cast<QCheckBox*>(GetDlgItem(IDC_PLANS)))
        pCheck->setChecked(g_settings.Plan.DBFolderDialog != 0);

    connect(m_pFolders, &QTreeWidget::currentItemChanged, this, [this] { OnSelectFolder(); });
    connect(m_pProjects, &QTreeWidget::currentItemChanged, this, [this] { OnSelectProject(); });
    connect(m_pProjects, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (m_bOpen)
            OnOK();
    });
    connect(m_pVersions, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateOk(); });
    if (auto* pCheck = qobject_cast<QCheckBox*>(GetDlgItem(IDC_COMPARE)))
        connect(pCheck, &QCheckBox::toggled, this, [this] { UpdateOk(); });

    SetAnchor(IDC_FOLDERS, 0, 0, 0.4, 1);
    SetAnchor(IDC_PROJECTS_TEXT, 0.4, 0, m_bShowVersions ? 0.7 : 1, 0);
    SetAnchor(IDC_PROJECTS, 0.4, 0, m_bShowVersions ? 0.7 : 1, 1);
    SetAnchor(IDC_VERSIONS_TEXT, 0.7, 0, 1, 0);
    SetAnchor(IDC_VERSIONS, 0.7, 0, 1, 1);
    SetAnchor(IDC_COMPARE, 0.7, 1, 1, 1);
    SetAnchor(IDC_READ_ONLY, 0, 1, 0, 1);
    SetAnchor(IDC_NO_LOCK, 0, 1, 0, 1);
    SetAnchor(IDC_PLANS, 0, 1, 0, 1);
    SetAnchor(IDC_NAME_TEXT, 0, 1, 0, 1);
    SetAnchor(IDC_NAME, 0, 1, 0.7, 1);
    SetAnchor(1, 1, 1, 1, 1);
    SetAnchor(2, 1, 1, 1, 1);
    SetAnchor(kHelpCommandId, 1, 1, 1, 1);
    LoadFolders();
    return true;
}

void CDBFolderDialog::LoadFolders()
{
    CTraceScope trace(u"CDBFolderDialog::LoadFolders");
    const CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document, u"clients");
    m_pFolders->clear();
    if (g_apiClient.GetFolders(QStringLiteral("ProjectModify"), g_nClientId, document, !m_bFolderOnly)) {
        const CXmlNode root = document.GetDocumentElement();
        for (CXmlNode client = root.GetFirstChild(); client; client = client.GetNextSibling()) {
            if (!client.IsElement() || client.GetNodeName() != u"client")
                continue;
            if (GetAttributIntXML(client, u"id", g_nClientId) == g_nClientId)
                AddFolders(client, nullptr);
        }
        AddFolders(root, nullptr);
    }
    m_pFolders->expandAll();
    int nFolderId = g_settings.FolderId.DBFolderDialog;
    // In save mode the folder of the project being saved comes first.
    if (!m_strUuid.isEmpty() && !m_strUuid.contains(u'\'')) {
        const CXmlNode folder =
            document.SelectSingleNode(QStringLiteral("//folder[ project/@uuid = '%1' ]").arg(m_strUuid));
        if (!folder.IsNull())
            nFolderId = GetAttributIntXML(folder, u"id", nFolderId);
    }
    if (!SelectFolder(nFolderId) && m_pFolders->topLevelItemCount() > 0)
        m_pFolders->setCurrentItem(m_pFolders->topLevelItem(0));
    UpdateOk();
}

void CDBFolderDialog::AddFolders(const CXmlNode& element, QTreeWidgetItem* pParent)
{
    for (CXmlNode child = element.GetFirstChild(); child; child = child.GetNextSibling()) {
        if (!child.IsElement())
            continue;
        if (child.GetNodeName() == u"folder") {
            AddFolders(child, NewDBFolderItem(child, m_pFolders, pParent));
        } else if (child.GetNodeName() == u"project" && pParent) {
            // The folder's projects wait on the folder item until it is chosen.
            if (GetAttributBoolXML(child, u"is_template", false) != m_bTemplates)
                continue;
            QVariantList list = pParent->data(0, nRoleVersion).toList();
            QStringList values = {QString::number(GetAttributIntXML(child, u"id", -1)),
                                  GetAttributStringXML(child, u"name", QString()),
                                  QString::number(GetAttributIntXML(child, u"version_id", -1)),
                                  GetAttributStringXML(child, u"created_at", QString()),
                                  GetAttributStringXML(child, u"lock_user_name", QString()),
                                  GetAttributStringXML(child, u"uuid", QString())};
            list.append(values);
            pParent->setData(0, nRoleVersion, list);
        }
    }
}

bool CDBFolderDialog::SelectFolder(int nFolderId)
{
    return SelectDBFolderItem(m_pFolders, nFolderId);
}

bool CDBFolderDialog::SelectProject(int nProjectId)
{
    if (!m_pProjects)
        return false;
    for (int i = 0; i < m_pProjects->topLevelItemCount(); ++i) {
        QTreeWidgetItem* pItem = m_pProjects->topLevelItem(i);
        if (pItem->data(nColumnName, nRoleId).toInt() == nProjectId) {
            m_pProjects->setCurrentItem(pItem);
            return true;
        }
    }
    return false;
}

void CDBFolderDialog::OnSelectFolder()
{
    m_pProjects->clear();
    const QTreeWidgetItem* pFolder = m_pFolders->currentItem();
    QTreeWidgetItem* pCurrent = nullptr;
    if (pFolder) {
        for (const QVariant& entry : pFolder->data(0, nRoleVersion).toList()) {
            const QStringList values = entry.toStringList();
            auto* pItem = new QTreeWidgetItem(m_pProjects);
            pItem->setData(nColumnName, nRoleId, values[0].toInt());
            pItem->setData(nColumnVersion, nRoleId, values[2].toInt());
            pItem->setText(nColumnName, values[1]);
            pItem->setText(nColumnVersion, values[2]);
            pItem->setTextAlignment(nColumnVersion, Qt::AlignRight | Qt::AlignVCenter);
            pItem->setText(nColumnChanged, values[3].left(16).replace(u'T', u' '));
            pItem->setText(nColumnLocked, values[4]);
            if (!m_strUuid.isEmpty() && values[5] == m_strUuid)
                pCurrent = pItem;
        }
    }
    for (int nColumn = 0; nColumn < nColumnCount; ++nColumn)
        m_pProjects->resizeColumnToContents(nColumn);
    m_pProjects->setCurrentItem(pCurrent);
    OnSelectProject();
}

void CDBFolderDialog::OnSelectProject()
{
    m_pVersions->clear();
    const QTreeWidgetItem* pProject = m_pProjects->currentItem();
    if (pProject && m_bShowVersions) {
        const CXmlDocument history = CXmlDocument::Create();
        InitDocumentXML(history, u"versions");
        if (g_apiClient.GetProjectHistory(g_nClientId, pProject->data(nColumnName, nRoleId).toInt(), history)) {
            const CXmlNode root = history.GetDocumentElement();
            for (CXmlNode version = root.GetFirstChild(); version; version = version.GetNextSibling()) {
                if (!version.IsElement())
                    continue;
                auto* pItem = new QTreeWidgetItem(m_pVersions);
                const int nId = GetAttributIntXML(version, u"id", -1);
                pItem->setData(nColumnVersionId, nRoleId, nId);
                pItem->setText(nColumnVersionId, QString::number(nId));
                pItem->setTextAlignment(nColumnVersionId, Qt::AlignRight | Qt::AlignVCenter);
                pItem->setText(nColumnVersionDate,
                               GetAttributStringXML(version, u"lock_at", QString()).left(16).replace(u'T', u' '));
                pItem->setText(nColumnVersionUser, GetAttributStringXML(version, u"lock_user_name", QString()));
                pItem->setText(nColumnVersionNotes, GetAttributStringXML(version, u"notes", QString()));
            }
        }
        for (int nColumn = 0; nColumn < nColumnVersionCount; ++nColumn)
            m_pVersions->resizeColumnToContents(nColumn);
    }
    UpdateOk();
}

void CDBFolderDialog::UpdateOk()
{
    bool bEnable = m_pFolders && m_pFolders->currentItem();
    if (m_bOpen) {
        bEnable = m_pProjects && m_pProjects->currentItem();
        const auto* pCompare = qobject_cast<const QCheckBox*>(GetDlgItem(IDC_COMPARE));
        if (bEnable && m_bShowVersions && pCompare && pCompare->isChecked())
            bEnable = m_pVersions->selectedItems().size() == 2;
    }
    if (QWidget* pOk = GetDlgItem(1))
        pOk->setEnabled(bEnable);
}

void CDBFolderDialog::OnOK()
{
    CTraceScope trace(u"CDBFolderDialog::OnOK");
    const QTreeWidgetItem* pFolder = m_pFolders ? m_pFolders->currentItem() : nullptr;
    const QTreeWidgetItem* pProject =
        m_pProjects && !m_bFolderOnly && !(m_bNewProject && !m_bOpen) ? m_pProjects->currentItem() : nullptr;
    if (m_bOpen && !pProject)
        return;
    if (!pFolder && !pProject)
        return;
    m_nFolderId = pFolder ? pFolder->data(0, nRoleId).toInt() : -1;
    m_nProjectId = pProject ? pProject->data(nColumnName, nRoleId).toInt() : -1;
    m_nVersionId = pProject ? pProject->data(nColumnVersion, nRoleId).toInt() : -1;
    m_strName = pProject ? pProject->text(nColumnName) : QString();
    if (auto* pEdit = qobject_cast<QLineEdit*>(GetDlgItem(IDC_NAME)); pEdit && pEdit->isVisibleTo(this))
        m_strName = pEdit->text();
    m_nVersionA = -1;
    m_nVersionB = -1;
    const auto* pCompare = qobject_cast<const QCheckBox*>(GetDlgItem(IDC_COMPARE));
    if (m_bOpen && m_bShowVersions && pCompare && pCompare->isChecked()) {
        const QList<QTreeWidgetItem*> versions = m_pVersions->selectedItems();
        if (versions.size() != 2)
            return;
        const int n1 = versions[0]->data(nColumnVersionId, nRoleId).toInt();
        const int n2 = versions[1]->data(nColumnVersionId, nRoleId).toInt();
        m_nVersionA = std::max(n1, n2);
        m_nVersionB = std::min(n1, n2);
    }
    const auto* pReadOnly = qobject_cast<const QCheckBox*>(GetDlgItem(IDC_READ_ONLY));
    m_bReadOnlyChosen = m_bOpen && m_bOption && pReadOnly && pReadOnly->isChecked();
    g_settings.FolderId.DBFolderDialog = m_nFolderId;
    if (m_bOpen) {
        if (const auto* pCheck = qobject_cast<const QCheckBox*>(GetDlgItem(IDC_NO_LOCK)))
            g_settings.TypeLock.DBFolderDialog = pCheck->isChecked() ? 1 : 0;
        if (const auto* pCheck = qobject_cast<const QCheckBox*>(GetDlgItem(IDC_PLANS)))
            g_settings.Plan.DBFolderDialog = pCheck->isChecked() ? 1 : 0;
    }
    CVelmoraxDialog::OnOK();
}

bool CDBFolderDialog::OnCmdMsg(int nId, int nCode)
{
    if (nId == IDC_COMPARE || nId == IDC_READ_ONLY || nId == IDC_NO_LOCK || nId == IDC_PLANS) {
        UpdateOk();
        return true;
    }
    return CVelmoraxDialog::OnCmdMsg(nId, nCode);
}
