#include "Main/KalmoroAppCommands.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/MainFrameLink.h"
#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/document/StartupValues.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "Main/KalmoroDocManager.h"
#include "Main/KalmoroDocTemplate.h"
#include "Main/MainFrm.h"
#include "Main/MainFrmServerDialogs.h"
#include "controls/FileDialog.h"
#include "controls/HelpTarget.h"
#include "dialogs/PortfolioDialog.h"
#include "dialogs/QPTDialog.h"
#include "foundation/DefaultFolders.h"
#include "foundation/Logger.h"
#include "foundation/MessageBox.h"
#include "foundation/RecentFileAndURLList.h"
#include "foundation/RegistryKey.h"
#include "foundation/ResourceStrings.h"
#include "foundation/TraceScope.h"
#include "platform/ui/CmdUI.h"

#include <QFileInfo>
#include <QMetaObject>

namespace
{
// The folders chosen in this run (kind 0 and kind 11).
QString s_strProjectFolder;
QString s_strPortfolioFolder;

const QString& ProjectEntry()
{
    static const QString str = QStringLiteral("Velmorax Project (*.kpj)|*.kpj|");
    return str;
}

bool IsFilePool()
{
    return !g_reference.IsDB();
}
} // namespace

CKalmoroAppCommands::CKalmoroAppCommands(CKalmoroDocManager* pDocManager, InstanceStarter startNewInstance)
    : m_pDocManager(pDocManager), m_startNewInstance(std::move(startNewInstance)),
      m_pPrevious(SetDocumentFileDialogs(this))
{
    OnCommand(nIdFileNew, [this] {
        CTraceScope trace(u"CKalmoroApp::OnFileNew");
        if (m_startNewInstance)
            m_startNewInstance(QString());
    });
    OnCommand(nIdFileOpen, [this] { OpenWithDialog(0, 0); });
    // Opens of the file kinds; with the server's pool the server's dialogs answer these.
    OnCommand(11082, [this] {
        if (IsFilePool())
            OpenWithDialog(0, 0);
        else
            OpenServerDocument(CMainServerDocumentDialogs::nIdOpenProject);
    });
    OnCommand(11083, [this] {
        if (IsFilePool())
            OpenWithDialog(11, 11);
        else
            OpenServerDocument(CMainServerDocumentDialogs::nIdOpenPortfolio);
    });
    // A new portfolio: with a file pool the portfolio dialog; with the server's pool the
    // server portfolio dialog, read-only marks offered.
    OnCommand(11086, [this] {
        if (IsFilePool())
            OnPortfolioDialog();
        else
            OpenServerDocument(CMainServerDocumentDialogs::nIdNewPortfolio);
    });
    OnCommand(nIdPortfolioDialog, [this] { OnPortfolioDialog(); });
    OnCommand(11087, [this] {
        if (IsFilePool())
            OpenWithDialog(1, 1);
        else
            OpenServerDocument(CMainServerDocumentDialogs::nIdOpenNewFromTemplate);
    });
    for (const unsigned nId : CMainServerDocumentDialogs::arrOpenCommands)
        OnCommand(nId, [this, nId] { OpenServerDocument(nId); });
    OnCommand(11282, [this] { OpenWithDialog(1, 0); });
    OnCommand(11283, [this] { OpenWithDialog(1, 1); });
    OnCommand(11286, [this] { OpenWithDialog(11, 11); });
    OnCommand(11314, [this] { OpenWithDialog(12, 12); });
    OnCommand(11288, [this] { OpenWithDialog(2, 2); });
    OnCommand(11287, [this] { OpenWithDialog(3, 3); });
    OnCommand(11289, [this] { OpenWithDialog(4, 4); });
    OnCommand(11290, [this] { OpenWithDialog(8, 8); });
    OnCommand(11297, [this] { OpenWithDialog(9, 9); });
    OnCommand(nIdAppAbout, [this] { OnAppAbout(); });
    OnCommand(nIdAppExit, [this] { OnAppExit(); });
    OnCommand(nIdResetSettings, [this] { OnResetSettings(); });
    for (unsigned i = 0; i < nRecentFileCommands; ++i) {
        OnCommand(nIdFirstRecentFile + i, [this, i] { OpenRecentFile(int(i)); });
        OnUpdateCommand(nIdFirstRecentFile + i, [this, i](CCmdUI* pCmdUI) {
            const CRecentFileAndURLList* pList = GetRecentFiles();
            pCmdUI->Enable(pList && !pList->GetAt(int(i)).isEmpty());
        });
    }
    for (unsigned i = 0; i < nHelpAddressCount; ++i)
        OnCommand(nIdFirstHelpAddress + i, [i] { OpenHelpAddress(i); });
    const auto enable = [](CCmdUI* pCmdUI) { pCmdUI->Enable(true); };
    for (unsigned nId : {nIdFileNew, nIdFileOpen, 11082u, 11083u, 11086u, 11087u, 11282u, 11283u, 11314u, 11288u,
                         11287u, 11289u, 11290u, 11297u, nIdAppAbout, nIdAppExit, nIdResetSettings})
        OnUpdateCommand(nId, enable);
    for (unsigned i = 0; i < nHelpAddressCount; ++i)
        OnUpdateCommand(nIdFirstHelpAddress + i, enable);
    for (unsigned nId : {11286u, nIdPortfolioDialog})
        OnUpdateCommand(nId, [](CCmdUI* pCmdUI) { pCmdUI->Enable(IsFilePool()); });
    for (const unsigned nId : CMainServerDocumentDialogs::arrOpenCommands)
        OnUpdateCommand(nId, enable);
}

CKalmoroAppCommands::~CKalmoroAppCommands()
{
    if (GetDocumentFileDialogs() == this)
        SetDocumentFileDialogs(m_pPrevious);
}

CKalmoroDoc* CKalmoroAppCommands::GetDocument() const
{
    return m_pDocManager && m_pDocManager->GetTemplate() ? m_pDocManager->GetTemplate()->GetDocument() : nullptr;
}

CRecentFileAndURLList* CKalmoroAppCommands::GetRecentFiles() const
{
    const CMainFrame* pFrame =
        m_pDocManager && m_pDocManager->GetTemplate() ? m_pDocManager->GetTemplate()->GetFrame() : nullptr;
    return pFrame ? pFrame->GetRecentFiles() : nullptr;
}

bool CKalmoroAppCommands::IsCurrentDocumentEmpty() const
{
    return IsDocumentEmpty(GetDocument());
}

bool CKalmoroAppCommands::IsDocumentEmpty(const CKalmoroDoc* pDoc)
{
    if (!pDoc || pDoc->IsModified())
        return false;
    switch (pDoc->m_pBase->m_typeSource) {
    case 0:
        return pDoc->GetPathName().isEmpty();
    case 6:
        return pDoc->m_nProjectId == -1 && pDoc->m_nPortfolioId == -1;
    default:
        return false;
    }
}

QString CKalmoroAppCommands::GetFilter(int nKind, bool bOpen)
{
    QString strFilter;
    switch (nKind) {
    case 0:
    case 1:
        strFilter = ProjectEntry();
        break;
    case 2:
        strFilter = QStringLiteral("Webproject (*.xml)|*.xml|");
        if (!bOpen)
            strFilter += ProjectEntry();
        break;
    case 3:
        strFilter = QStringLiteral("MS Project XML (*.xml)|*.xml|");
        break;
    case 4:
        strFilter = QStringLiteral("GAEB 90/2000/XML (*.d*;*.p*;*.x*)|*.d*;*.p*;*.x*|");
        break;
    case 8:
        strFilter = QStringLiteral("ARPS (*.arp)|*.arp|");
        break;
    case 9:
        strFilter = QStringLiteral("Textdatei (*.txt;*.csv)|*.txt;*.csv|");
        break;
    case 11:
        strFilter = QStringLiteral("Velmorax Project Portfolio (*.kpp)|*.kpp|");
        break;
    case 12:
        strFilter = QStringLiteral("Test Case (*.tcs)|*.tcs|");
        break;
    case 13:
        strFilter = QStringLiteral("XML (*.xml)|*.xml|");
        break;
    default:
        break;
    }
    return strFilter + QStringLiteral("All Files (*.*)|*.*||");
}

QString CKalmoroAppCommands::GetDefaultExtension(int nKind)
{
    switch (nKind) {
    case 0:
    case 1:
        return QStringLiteral(".kpj");
    case 2:
    case 3:
    case 13:
        return QStringLiteral(".xml");
    case 9:
        return QStringLiteral(".txt");
    case 11:
        return QStringLiteral(".kpp");
    case 12:
        return QStringLiteral(".tcs");
    default:
        return QString();
    }
}

QString CKalmoroAppCommands::GetDocumentFolder(const CKalmoroDoc* pDoc)
{
    const QString strPath = pDoc ? pDoc->GetPathName() : QString();
    if (strPath.isEmpty() || !QFileInfo(strPath).isAbsolute())
        return QString();
    const QString strFolder = QFileInfo(strPath).absolutePath();
    return QFileInfo(strFolder).isDir() ? strFolder : QString();
}

QString CKalmoroAppCommands::GetExportName(const CKalmoroDoc* pDoc)
{
    if (!pDoc)
        return QString();
    QString strName = QFileInfo(pDoc->GetPathName()).completeBaseName();
    if (strName.isEmpty() && pDoc->m_pBase && pDoc->m_pBase->m_pMainPack)
        strName = pDoc->m_pBase->m_pMainPack->m_strName;
    strName = strName.trimmed();
    for (QChar& c : strName) {
        if (c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<' || c == u'>' ||
            c == u'|' || c.category() == QChar::Other_Control)
            c = u'_';
    }
    return strName;
}

QString CKalmoroAppCommands::GetInitialFolder(int nKind, bool bOpen, const CKalmoroDoc* pDoc)
{
    switch (nKind) {
    case 2:
        if (bOpen)
            return QString();
        [[fallthrough]];
    case 0:
    case 12:
        if (const QString strOpen = GetDocumentFolder(pDoc); !strOpen.isEmpty())
            return strOpen;
        return s_strProjectFolder.isEmpty() ? g_strPathProjects : s_strProjectFolder;
    case 1:
        return g_strPathTemplates;
    case 11:
        return s_strPortfolioFolder.isEmpty() ? g_strPathPortfolios : s_strPortfolioFolder;
    default:
        return QString();
    }
}

void CKalmoroAppCommands::ForgetFolders()
{
    s_strProjectFolder.clear();
    s_strPortfolioFolder.clear();
}

int CKalmoroAppCommands::OpenFileDialog(QString& strPath, unsigned nFlags, bool bOpen, int nKind)
{
    CTraceScope trace(u"CKalmoroApp::OpenFileDialog");
    if (nKind == 1 && !bOpen)
        strPath.clear();
    QWidget* pParent =
        m_pDocManager && m_pDocManager->GetTemplate() ? m_pDocManager->GetTemplate()->GetFrame() : nullptr;
    CFileDialog dialog(bOpen, GetDefaultExtension(nKind), strPath,
                       CFileDialog::OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | nFlags, GetFilter(nKind, bOpen), pParent);
    dialog.SetInitialFolder(GetInitialFolder(nKind, bOpen, GetDocument()));
    if (dialog.DoModal() != IDOK || dialog.GetPathName().isEmpty())
        return IDCANCEL;
    strPath = dialog.GetPathName();
    if (nKind == 0)
        s_strProjectFolder = QFileInfo(strPath).absolutePath();
    else if (nKind == 11)
        s_strPortfolioFolder = QFileInfo(strPath).absolutePath();
    return IDOK;
}

void CKalmoroAppCommands::OpenWithDialog(int nKind, int nHandOver)
{
    CTraceScope trace(u"CKalmoroApp::OpenWithDialog");
    QString strPath;
    if (OpenFileDialog(strPath, CFileDialog::OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, true, nKind) != IDOK)
        return;
    g_nSourceHandOver = nHandOver == 13 ? nKind : nHandOver;
    OpenHereOrNew(strPath);
}

bool CKalmoroAppCommands::OpenRecentFile(int nIndex)
{
    CTraceScope trace(u"CKalmoroApp::OnOpenRecentFile");
    CRecentFileAndURLList* pList = GetRecentFiles();
    const QString strEntry = pList ? pList->GetAt(nIndex) : QString();
    if (strEntry.isEmpty()) {
        theLogger.Log(4000, u"CKalmoroApp::OnOpenRecentFile: invalid argument, no entry %d", nIndex + 1);
        return false;
    }
    if (!IsCurrentDocumentEmpty()) {
        if (m_startNewInstance)
            m_startNewInstance(strEntry);
        return true;
    }
    bool bOpened = false;
    if (m_pDocManager)
        m_pDocManager->OpenDocumentFile(strEntry, &bOpened);
    // As the framework does: an entry that no longer opens leaves the list.
    if (!bOpened && pList->GetAt(nIndex) == strEntry) {
        pList->Remove(nIndex);
        pList->WriteList();
    }
    return true;
}

void CKalmoroAppCommands::OpenHereOrNew(const QString& strPath)
{
    if (IsCurrentDocumentEmpty()) {
        if (m_pDocManager)
            m_pDocManager->OpenDocumentFile(strPath);
    } else if (m_startNewInstance) {
        m_startNewInstance(strPath);
    }
}

void CKalmoroAppCommands::OpenServerDocument(unsigned nCommand)
{
    CTraceScope trace(u"CKalmoroApp::OpenServerDocument");
    CMainFrame* pFrame =
        m_pDocManager && m_pDocManager->GetTemplate() ? m_pDocManager->GetTemplate()->GetFrame() : nullptr;
    const QString strReference = CMainServerDocumentDialogs::ChooseServerDocument(pFrame, nCommand);
    if (!strReference.isEmpty())
        OpenHereOrNew(strReference);
}

bool CKalmoroAppCommands::PromptSaveFileName(int nKind, QString& strPath)
{
    return OpenFileDialog(strPath, OFN_PATHMUSTEXIST | OFN_HIDEREADONLY, false, nKind) == IDOK;
}

bool CKalmoroAppCommands::ShowTemplateDialog(CPack* pMainPack)
{
    CQPTDialog dialog(pMainPack, GetFrameWidget());
    return dialog.DoModal() == IDOK;
}

bool CKalmoroAppCommands::ShowPortfolioDialog(const QString& strPath, QStringList& listProjects)
{
    CPortfolioDialog dialog(GetFrameWidget());
    dialog.m_strFileName = strPath;
    if (dialog.DoModal() != IDOK)
        return false;
    listProjects = dialog.GetProjects();
    return true;
}

void CKalmoroAppCommands::OnPortfolioDialog()
{
    CTraceScope trace(u"CKalmoroApp::OnPortfolioDialog");
    CPortfolioDialog dialog(GetFrameWidget());
    if (dialog.DoModal() != IDOK || dialog.GetProjects().isEmpty() || dialog.m_strFileName.isEmpty())
        return;
    // The document reads the projects from the file the dialog wrote.
    g_nSourceHandOver = CKalmoroDoc::nTypeSourcePortfolioDialog;
    OpenHereOrNew(dialog.m_strFileName);
}

QWidget* CKalmoroAppCommands::GetFrameWidget() const
{
    return m_pDocManager && m_pDocManager->GetTemplate() ? m_pDocManager->GetTemplate()->GetFrame() : nullptr;
}

void CKalmoroAppCommands::OnAppAbout()
{
    CTraceScope trace(u"CKalmoroApp::OnAppAbout");
    VelmMessageBoxId(int(nIdsAbout), MB_OK | MB_ICONINFORMATION, LoadResourceString(nIdsAppTitle), int(g_wVersionMajor),
                     int(g_wVersionMinor), int(g_wVersionBuild), int(g_wVersionRevision));
}

void CKalmoroAppCommands::OnAppExit()
{
    CTraceScope trace(u"CKalmoroApp::OnAppExit");
    // As the framework's exit: the main window is asked to close once the command is done.
    CMainFrame* pFrame =
        m_pDocManager && m_pDocManager->GetTemplate() ? m_pDocManager->GetTemplate()->GetFrame() : nullptr;
    if (pFrame)
        QMetaObject::invokeMethod(pFrame, &QWidget::close, Qt::QueuedConnection);
}

void CKalmoroAppCommands::OpenHelpAddress(unsigned nIndex)
{
    // The address is a text of the resource module; the desktop opens it, never a shell.
    const QString strAddress = LoadResourceString(nIdsFirstHelpAddress + nIndex);
    CMainFrameLink* pFrame = GetMainFrameLink();
    if (!pFrame || strAddress.isEmpty())
        return;
    // Without a browser the desktop opens nothing: the user learns where the page is.
    if (pFrame->ShellOpen(strAddress) <= 32)
        CHelpTarget::ReportNotOpened(strAddress);
}

void CKalmoroAppCommands::OnResetSettings()
{
    CTraceScope trace(u"CKalmoroApp::OnResetSettings");
    const QString strKey = QStringLiteral("SOFTWARE\\Velmorax\\Velmorax Project 10.0\\Settings");
    // The window layout lives in a subkey of the build's key: both keys go with everything
    // under them, or the new process starts from the old settings.
    CRegistryKey key;
    bool bDeleted = true;
    for (const QString& strPath : {strKey, QStringLiteral("%1.%2").arg(strKey).arg(g_wVersionBuild)})
        bDeleted = bDeleted && key.DeleteSettingsTree(strPath);
    // The user is told why, and the program goes on with its settings as they are.
    if (!bDeleted || !key.Flush()) {
        theLogger.Log(1000, u"CKalmoroApp::OnResetSettings: the settings could not be deleted");
        VelmMessageBoxText(CRegistryKey::TakeWriteError(), MB_ICONWARNING);
        return;
    }
    g_bSaveSettingsOnExit = false;
    if (m_startNewInstance)
        m_startNewInstance(QString());
    OnAppExit();
}
