#include "dialogs/PortfolioDialog.h"

#include "BaseCalss/document/DocumentFileDialogs.h"
#include "BaseCalss/document/PortfolioFile.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "controls/FileDialog.h"
#include "controls/FolderDialog.h"
#include "foundation/DefaultFolders.h"
#include "foundation/MessageBox.h"
#include "foundation/TraceScope.h"
#include "foundation/UnattendedMode.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QTreeWidget>

namespace
{
constexpr int nRoleKind = Qt::UserRole;
// On a top-level item: its entry as the lists hold it.
constexpr int nRoleEntry = Qt::UserRole + 1;

QString CleanPath(const QString& strPath)
{
    return QDir::cleanPath(QFileInfo(strPath).absoluteFilePath());
}
} // namespace

CPortfolioDialog::CPortfolioDialog(QWidget* pParent) : CVelmoraxDialog(nTemplateId, pParent) {}

CPortfolioDialog::~CPortfolioDialog() = default;

QStringList CPortfolioDialog::CollectProjects(const QStringList& listFolders, const QStringList& listFiles)
{
    QStringList listProjects;
    for (const QString& strFolder : listFolders)
        CPortfolioFile::AppendProjectFiles(strFolder, &listProjects);
    const QString strBase = CPortfolioFile::GetBaseFolder();
    for (const QString& strEntry : listFiles) {
        const QString strPath = CPortfolioFile::ResolveEntry(strEntry, strBase);
        if (QFileInfo(strPath).isFile() && !listProjects.contains(strPath))
            listProjects.append(strPath);
    }
    return listProjects;
}

bool CPortfolioDialog::OnInitDialog()
{
    CVelmoraxDialog::OnInitDialog();
    m_pEntries = qobject_cast<QTreeWidget*>(GetDlgItem(IDC_ENTRIES));
    if (!m_pEntries)
        return false;
    m_pEntries->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(m_pEntries, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    if (auto* pLabel = qobject_cast<QLabel*>(GetDlgItem(IDC_FILE_NAME))) {
        pLabel->setText(QDir::toNativeSeparators(m_strFileName));
        pLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    SetAnchor(IDC_ENTRIES, 0, 0, 1, 1);
    SetAnchor(IDC_ADD_PROJECT, 1, 0, 1, 0);
    SetAnchor(IDC_ADD_FOLDER, 1, 0, 1, 0);
    SetAnchor(IDC_REMOVE, 1, 0, 1, 0);
    SetAnchor(17566, 0, 1, 0, 1);
    SetAnchor(IDC_FILE_NAME, 0, 1, 1, 1);
    SetAnchor(IDOK, 1, 1, 1, 1);
    SetAnchor(IDCANCEL, 1, 1, 1, 1);
    LoadEntries();
    return true;
}

void CPortfolioDialog::LoadEntries()
{
    CTraceScope trace(u"CPortfolioDialog::LoadEntries");
    m_listFolders.clear();
    m_listFiles.clear();
    QStringList listProjects;
    QStringList listFolders;
    QStringList listMissing;
    if (!m_strFileName.isEmpty() &&
        CPortfolioFile::LoadFileName(m_strFileName, &listProjects, &listFolders, &listMissing)) {
        // The projects a folder brings are shown below it, not as entries of their own.
        QStringList listBelowFolders;
        for (const QString& strFolder : listFolders)
            CPortfolioFile::AppendProjectFiles(strFolder, &listBelowFolders);
        m_listFolders = listFolders;
        for (const QString& strProject : listProjects) {
            if (!listBelowFolders.contains(strProject))
                m_listFiles.append(strProject);
        }
        m_listFiles += listMissing;
    }
    FillEntries();
}

void CPortfolioDialog::FillEntries()
{
    m_pEntries->clear();
    const QStyle* pStyle = style();
    const QIcon iconFolder = pStyle->standardIcon(QStyle::SP_DirIcon);
    const QIcon iconFile = pStyle->standardIcon(QStyle::SP_FileIcon);
    const QIcon iconMissing = pStyle->standardIcon(QStyle::SP_MessageBoxWarning);
    const QBrush brushMissing = palette().brush(QPalette::Disabled, QPalette::Text);
    const auto add = [this](int nKind, const QString& strEntry, const QString& strPath, const QIcon& icon) {
        auto* pItem = new QTreeWidgetItem(m_pEntries);
        pItem->setText(0, QDir::toNativeSeparators(strPath));
        pItem->setIcon(0, icon);
        pItem->setData(0, nRoleKind, nKind);
        pItem->setData(0, nRoleEntry, strEntry);
        return pItem;
    };
    for (const QString& strFolder : m_listFolders) {
        QTreeWidgetItem* pFolder = add(nKindFolder, strFolder, strFolder, iconFolder);
        QStringList listProjects;
        CPortfolioFile::AppendProjectFiles(strFolder, &listProjects);
        for (const QString& strProject : listProjects) {
            auto* pItem = new QTreeWidgetItem(pFolder);
            pItem->setText(0, QDir::toNativeSeparators(QDir(strFolder).relativeFilePath(strProject)));
            pItem->setIcon(0, iconFile);
            pItem->setData(0, nRoleKind, nKindFolderProject);
            pItem->setFlags(Qt::ItemIsEnabled);
        }
        pFolder->setExpanded(true);
    }
    const QString strBase = CPortfolioFile::GetBaseFolder();
    for (const QString& strEntry : m_listFiles) {
        const QString strPath = CPortfolioFile::ResolveEntry(strEntry, strBase);
        if (QFileInfo(strPath).isFile()) {
            add(nKindProject, strEntry, strPath, iconFile);
        } else {
            QTreeWidgetItem* pItem = add(nKindMissing, strEntry, strPath, iconMissing);
            pItem->setForeground(0, brushMissing);
        }
    }
    m_pEntries->resizeColumnToContents(0);
    UpdateButtons();
}

void CPortfolioDialog::UpdateButtons()
{
    bool bSelected = false;
    for (const QTreeWidgetItem* pItem : m_pEntries->selectedItems())
        bSelected = bSelected || !pItem->parent();
    if (QWidget* pRemove = GetDlgItem(IDC_REMOVE))
        pRemove->setEnabled(bSelected);
}

bool CPortfolioDialog::AddProject(const QString& strPath)
{
    const QString strEntry = CleanPath(strPath);
    if (strPath.isEmpty() || m_listFiles.contains(strEntry))
        return false;
    m_listFiles.append(strEntry);
    if (m_pEntries)
        FillEntries();
    return true;
}

bool CPortfolioDialog::AddFolder(const QString& strPath)
{
    const QString strEntry = CleanPath(strPath);
    if (strPath.isEmpty() || m_listFolders.contains(strEntry))
        return false;
    m_listFolders.append(strEntry);
    if (m_pEntries)
        FillEntries();
    return true;
}

void CPortfolioDialog::RemoveSelected()
{
    if (!m_pEntries)
        return;
    for (const QTreeWidgetItem* pItem : m_pEntries->selectedItems()) {
        if (pItem->parent())
            continue;
        const QString strEntry = pItem->data(0, nRoleEntry).toString();
        if (pItem->data(0, nRoleKind).toInt() == nKindFolder)
            m_listFolders.removeOne(strEntry);
        else
            m_listFiles.removeOne(strEntry);
    }
    FillEntries();
}

QString CPortfolioDialog::GetStartFolder() const
{
    const QFileInfo info(m_strFileName);
    if (!m_strFileName.isEmpty() && info.isAbsolute() && info.dir().exists())
        return info.absolutePath();
    return QFileInfo(g_strPathProjects).isDir() ? g_strPathProjects : QString();
}

void CPortfolioDialog::OnAddProject()
{
    CFileDialog dialog(true, QStringLiteral(".kpj"), QString(),
                       CFileDialog::OFN_FILEMUSTEXIST | CFileDialog::OFN_ALLOWMULTISELECT,
                       QStringLiteral("Velmorax Project (*.kpj)|*.kpj|All Files (*.*)|*.*||"), this);
    dialog.SetInitialFolder(GetStartFolder());
    if (dialog.DoModal() != IDOK)
        return;
    for (const QString& strPath : dialog.GetPathNames())
        AddProject(strPath);
}

void CPortfolioDialog::OnAddFolder()
{
    CFolderDialog dialog(GetStartFolder(), this);
    if (dialog.DoModal() == IDOK && QFileInfo(dialog.GetFolderPath()).isDir())
        AddFolder(dialog.GetFolderPath());
}

bool CPortfolioDialog::OnCmdMsg(int nId, int nCode)
{
    if (nCode != 0)
        return CVelmoraxDialog::OnCmdMsg(nId, nCode);
    switch (nId) {
    case IDC_ADD_PROJECT:
        OnAddProject();
        return true;
    case IDC_ADD_FOLDER:
        OnAddFolder();
        return true;
    case IDC_REMOVE:
        RemoveSelected();
        return true;
    default:
        return CVelmoraxDialog::OnCmdMsg(nId, nCode);
    }
}

void CPortfolioDialog::OnTimer(unsigned nId)
{
    if (nId != kTestModeTimerId) {
        CVelmoraxDialog::OnTimer(nId);
        return;
    }
    CTraceScope trace(u"CPortfolioDialog::OnTimer");
    KillTimer(kTestModeTimerId);
    if (g_nTestModeDialogOk-- > 0)
        OnOK();
    if (!IsEnded())
        EndDialog(IDCANCEL);
}

void CPortfolioDialog::keyPressEvent(QKeyEvent* pEvent)
{
    if (pEvent->key() == Qt::Key_Delete && m_pEntries) {
        RemoveSelected();
        return;
    }
    CVelmoraxDialog::keyPressEvent(pEvent);
}

void CPortfolioDialog::OnOK()
{
    CTraceScope trace(u"CPortfolioDialog::OnOK");
    // A pool of the integration server keeps its portfolios there: no file is written.
    if (CPortfolioFile::DarfKppSchreiben(g_reference.IsDB())) {
        QString strPath = m_strFileName;
        if (strPath.isEmpty() || QFileInfo(strPath).isRelative()) {
            CDocumentFileDialogs* pDialogs = GetDocumentFileDialogs();
            if (!pDialogs || !pDialogs->PromptSaveFileName(nFileKindPortfolio, strPath) || strPath.isEmpty())
                return;
        }
        if (!CPortfolioFile::SaveFileName(strPath, &m_listFiles, &m_listFolders)) {
            VelmMessageBoxId(nIdsNotWritten, MB_OK | MB_ICONEXCLAMATION, QDir::toNativeSeparators(strPath));
            return;
        }
        m_strFileName = strPath;
    }
    m_listProjects = CollectProjects(m_listFolders, m_listFiles);
    CVelmoraxDialog::OnOK();
}
