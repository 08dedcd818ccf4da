// The source of the program's resource pool: the start step and the frame's pool commands.
#include "Main/MainFrmPool.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/MainFrameLink.h"
#include "BaseCalss/document/PoolConnection.h"
#include "BaseCalss/document/PropertiesPanel.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "Main/KalmoroAppCommands.h"
#include "Main/MainFrm.h"
#include "controls/FileDialog.h"
#include "foundation/DefaultFolders.h"
#include "foundation/FileUtil.h"
#include "foundation/MessageBox.h"
#include "foundation/ProgramFolders.h"
#include "foundation/RegistryKey.h"
#include "foundation/ResourceData.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlHelpers.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/WindowMessage.h"
#include "server/SisSession.h"

#include <QDir>
#include <QFileInfo>

namespace
{
constexpr int nIdsPoolNotLoaded = 25690;
constexpr int nIdsPoolNewer = 25695;
constexpr int nIdsPoolOlder = 25696;
constexpr int nIdsServerUnreachable = 25697;
constexpr int nIdsNotPoolFile = 25675;
constexpr int nIdsNeedEmptyDocument = 25773;
constexpr int nIdsKeyNotWritable = 25785;
constexpr unsigned nIdPoolTemplate = 22595;
constexpr int nCurrentPoolVersion = 5;

const QString g_strOpenFilter = QStringLiteral("Resource Pool|*.xml|All Files (*.*)|*.*||");
const QString g_strSaveFilter = QStringLiteral("Resource Pool (*.xml)|*.xml||");

CMainFrame* Frame()
{
    return dynamic_cast<CMainFrame*>(GetMainFrameLink());
}

// The user's program key can be created for writing; tells the user when not.
bool TestSettingsKey()
{
    CRegistryKey key;
    key.SetRootKey(HKEY_CURRENT_USER, KEY_WRITE);
    if (key.SetKey(QString::fromUtf16(VELM_REGISTRY_KEY), true))
        return true;
    VelmMessageBoxId(nIdsKeyNotWritable, MB_ICONSTOP);
    return false;
}

bool OpenPoolDialog(QString& strPath)
{
    CFileDialog dialog(true, QStringLiteral(".xml"), g_reference.m_strFileName,
                       CFileDialog::OFN_OVERWRITEPROMPT | CKalmoroAppCommands::OFN_HIDEREADONLY, g_strOpenFilter,
                       Frame());
    if (dialog.DoModal() != IDOK || dialog.GetPathName().isEmpty())
        return false;
    strPath = dialog.GetPathName();
    return true;
}

bool SavePoolDialog(QString& strPath)
{
    CFileDialog dialog(false, QStringLiteral(".xml"), QString(),
                       CFileDialog::OFN_OVERWRITEPROMPT | CKalmoroAppCommands::OFN_HIDEREADONLY, g_strSaveFilter,
                       Frame());
    dialog.SetInitialFolder(GetProgramDataFolder());
    if (dialog.DoModal() != IDOK || dialog.GetPathName().isEmpty())
        return false;
    strPath = dialog.GetPathName();
    return true;
}

// The posted status text and the global portfolio after the pool's source changed.
bool AfterSourceChanged(int nSourceType)
{
    CMainFrame* pFrame = Frame();
    if (pFrame)
        PostWindowMessage(pFrame, CMainFrame::nMsgStartupPoolStatus);
    SetDocumentSourceType(nSourceType);
    if (pFrame)
        pFrame->ReloadGlobalPortfolio(true);
    return true;
}

// The frame's pool commands that replace the pool run only over a new, unchanged project.
bool IsDocumentEmptyForPool()
{
    CMainFrame* pFrame = Frame();
    if (CKalmoroAppCommands::IsDocumentEmpty(pFrame ? pFrame->GetDocument() : nullptr))
        return true;
    VelmMessageBoxId(nIdsNeedEmptyDocument, MB_ICONEXCLAMATION);
    return false;
}

void ClearPanelResource()
{
    if (CPropertiesPanel* pPanel = GetPropertiesPanel())
        pPanel->ClearResource();
}

// Older layouts are converted in place after the user agreed: a dated backup of the file,
// then the upgraded pool over it. Without a backup the old file is not overwritten (the
// pool in memory is upgraded all the same). False when the user declined.
bool ConvertOlderPool(CResourceReference& pool, const QString& strPath)
{
    if (VelmMessageBoxId(nIdsPoolOlder, MB_OKCANCEL | MB_ICONEXCLAMATION, strPath) != IDOK)
        return false;
    if (pool.BackupFile())
        pool.Save();
    return true;
}
} // namespace

bool SetDocumentSourceType(int nType)
{
    CMainFrame* pFrame = Frame();
    CKalmoroDoc* pDoc = pFrame ? pFrame->GetDocument() : nullptr;
    if (!pDoc || !pDoc->m_pBase)
        return false;
    pDoc->m_pBase->m_typeSource = nType;
    return true;
}

bool LoadResourcePoolAtStart()
{
    CTraceScope trace(u"LoadResourcePoolAtStart");
    const bool bServer = !g_strWebUrl.isEmpty() && g_nClientId != -1;
    if (bServer) {
        if (DBConnectAndLoadPool())
            return true;
        if (VelmMessageBoxId(nIdsServerUnreachable, MB_YESNO | MB_ICONEXCLAMATION, g_strWebUrl) != IDYES)
            return false;
    }

    // A store installation brings the data folder beside itself; it is put in place once.
    const QString strData = GetProgramDataFolder();
    const QString strModule = GetModuleFolder();
    if (!QFileInfo::exists(strData) && QFileInfo(strData + QStringLiteral(".Apps")).isDir() &&
        (strModule.contains(QStringLiteral("/WindowsApps/")) || strModule.contains(QStringLiteral("\\WindowsApps\\"))))
        CopyFolderTree(strData + QStringLiteral(".Apps/*.*"), strData);

    // A first start on this machine: the settings name the data folder's pool and there is
    // none yet. The empty pool is put there, as an installation would have.
    const QString strDefaultPool = strData + QStringLiteral("/Kalmoro.xml");
    if (g_strFileReference == strDefaultPool && !QFileInfo::exists(strDefaultPool)) {
        const QByteArray bytes = LoadResourceData(u"XML", nIdPoolTemplate);
        QDir().mkpath(strData);
        // A pool that cannot be put there shows up as a pool that cannot be loaded below.
        if (!bytes.isEmpty())
            WriteFileReplacing(strDefaultPool, bytes);
    }

    for (;;) {
        g_nReferenceVersion = 0;
        const bool bLoaded = g_reference.LoadFile(g_strFileReference);
        if (bLoaded && g_nReferenceVersion <= nCurrentPoolVersion)
            break;
        const int nQuestion = bLoaded ? nIdsPoolNewer : nIdsPoolNotLoaded;
        if (VelmMessageBoxId(nQuestion, MB_OKCANCEL | MB_ICONEXCLAMATION, g_strFileReference) == IDCANCEL)
            return false;
        SelectResourcePoolFile();
    }
    if (g_nReferenceVersion < nCurrentPoolVersion && !ConvertOlderPool(g_reference, g_strFileReference))
        return false;

    if (bServer) {
        CloseSisConnectionBlock();
        g_nClientId = -1;
        SaveReferenceFileSetting();
    }
    return true;
}

bool SelectResourcePoolFile()
{
    CTraceScope trace(u"SelectResourcePoolFile");
    if (!TestSettingsKey())
        return false;
    QString strPath;
    if (!OpenPoolDialog(strPath))
        return false;
    if (!QFileInfo::exists(strPath))
        return false;
    CResourceReference pool;
    g_nReferenceVersion = 0;
    if (!IsReferenceFile(strPath) || !pool.LoadFile(strPath)) {
        VelmMessageBoxId(nIdsNotPoolFile, MB_ICONSTOP);
        return false;
    }
    if (g_nReferenceVersion > nCurrentPoolVersion) {
        VelmMessageBoxId(nIdsPoolNewer, MB_OKCANCEL | MB_ICONEXCLAMATION, strPath);
        return false;
    }
    if (g_nReferenceVersion < nCurrentPoolVersion && !ConvertOlderPool(pool, strPath))
        return false;
    UseResourcePoolFile(strPath);
    return true;
}

bool UseResourcePoolFile(const QString& strPath)
{
    CTraceScope trace(u"UseResourcePoolFile");
    g_strFileReference = strPath;
    CloseSisConnectionBlock();
    g_nClientId = -1;
    SaveReferenceFileSetting();
    g_reference.LoadFile(strPath);
    g_reference.m_nClientId = -1;
    return AfterSourceChanged(0);
}

bool NewResourcePoolFile()
{
    CTraceScope trace(u"NewResourcePoolFile");
    if (!TestSettingsKey())
        return false;
    QString strPath;
    if (!SavePoolDialog(strPath))
        return false;
    const QByteArray bytes = LoadResourceData(u"XML", nIdPoolTemplate);
    if (bytes.isEmpty())
        return false;
    if (const int nError = WriteFileReplacingErrno(strPath, bytes)) {
        VelmMessageBoxText(FileWriteErrorText(strPath, nError), MB_ICONSTOP);
        return false;
    }
    return UseResourcePoolFile(strPath);
}

bool SelectServerResourcePool()
{
    CTraceScope trace(u"SelectServerResourcePool");
    if (!TestSettingsKey())
        return false;
    if (!DBSelectClient(false))
        return false;
    SwitchToServerResourcePool();
    return true;
}

bool SwitchToServerResourcePool()
{
    CTraceScope trace(u"SwitchToServerResourcePool");
    if (g_reference.m_lock.m_bReferenceLocked || g_reference.m_lock.m_bProjectLocked)
        g_reference.m_lock.Unlock();
    if (g_reference.m_lock.IsLocked())
        g_reference.m_lock.CLock::Unlock();
    g_reference.LoadFromServer(g_nClientId);
    g_reference.m_strFileName.clear();
    SaveSisConnectionSettings();
    return AfterSourceChanged(6);
}

bool UploadResourcePoolFile()
{
    CTraceScope trace(u"UploadResourcePoolFile");
    QString strPath;
    if (!OpenPoolDialog(strPath) || !QFileInfo::exists(strPath))
        return false;
    if (!IsReferenceFile(strPath)) {
        VelmMessageBoxId(nIdsNotPoolFile, MB_ICONSTOP);
        return false;
    }
    CResourceReference pool;
    pool.CopyFrom(g_reference);
    g_nReferenceVersion = 0;
    const QString strOwnFile = pool.m_strFileName;
    const qint64 timeOwn = pool.m_timeFile;
    if (!pool.LoadFile(strPath)) {
        VelmMessageBoxId(nIdsNotPoolFile, MB_ICONSTOP);
        return false;
    }
    // The copy stands for the server pool, not for the chosen file.
    pool.m_strFileName = strOwnFile;
    pool.m_timeFile = timeOwn;
    if (g_nReferenceVersion > nCurrentPoolVersion) {
        VelmMessageBoxId(nIdsPoolNewer, MB_OKCANCEL | MB_ICONEXCLAMATION, strPath);
        return false;
    }
    if (!pool.SaveToServer(g_reference.m_nClientId))
        return false;
    return g_reference.LoadFromServer(g_reference.m_nClientId);
}

bool SaveResourcePoolFileAs()
{
    CTraceScope trace(u"SaveResourcePoolFileAs");
    QString strPath;
    if (!SavePoolDialog(strPath))
        return false;
    return g_reference.SaveFile(strPath);
}

void CMainFrame::MapPoolCommands()
{
    const auto guarded = [](bool (*pRun)()) {
        return [pRun] {
            if (!IsDocumentEmptyForPool())
                return;
            pRun();
            ClearPanelResource();
        };
    };
    OnCommand(11295, guarded(SelectResourcePoolFile));
    OnCommand(11296, guarded(NewResourcePoolFile));
    OnCommand(11510, guarded(SelectServerResourcePool));
    OnCommand(11511, guarded(UploadResourcePoolFile));
    OnCommand(11512, [] { SaveResourcePoolFileAs(); });
    OnCommand(10920, [this] {
        CTraceScope trace(u"CMainFrame::OnEditResourcePool");
        PostWindowMessage(this, nMsgEditReference, 6, 0);
    });
    OnUpdateCommand(nIdReloadPool, [this](CCmdUI* pCmdUI) {
        const CKalmoroDoc* pDoc = m_pDocument;
        const CPack* pMain = pDoc && pDoc->m_pBase ? pDoc->m_pBase->m_pMainPack : nullptr;
        pCmdUI->Enable(pMain && pMain->GetRootReferenceMode() == 1);
    });
    OnMessage(nMsgEditReference,
              [this](quintptr wParam, qintptr lParam) { return OnEditReference(int(wParam), int(lParam)); });
}
