// CKalmoroApp: the recovery of auto-saved backups at start.
#include "Main/KalmoroApp.h"

#include "BaseCalss/document/AutoSaveBackup.h"
#include "foundation/Logger.h"
#include "foundation/MessageBox.h"
#include "foundation/TraceScope.h"

void CKalmoroApp::RecoverAutoSaveFiles()
{
    CTraceScope trace(u"CKalmoroApp::RecoverAutoSaveFiles");
    // The first instance to take the mutex owns the recovery until it ends.
    if (!m_recoveryMutex.IsHeld()) {
        if (!m_recoveryMutex.IsOpen() &&
            !m_recoveryMutex.Open(QStringLiteral("QP2005-E1E79159-55BC-4D77-96A9-30F7D2AC0008")))
            return;
        const CNamedMutex::ELockResult result = m_recoveryMutex.Lock(0);
        if (result != CNamedMutex::EAcquired && result != CNamedMutex::EAbandoned)
            return;
    }
    const QStringList backups = CAutoSaveBackup::FindRecoverable(CAutoSaveBackup::GetFolder());
    if (backups.isEmpty())
        return;
    if (VelmMessageBoxId(int(nIdsRecoverBackups), MB_YESNO | MB_ICONQUESTION) == IDYES) {
        for (const QString& strBackup : backups)
            m_docManager.OpenDocumentFile(strBackup);
        return;
    }
    for (const QString& strBackup : backups) {
        if (!CAutoSaveBackup::Delete(strBackup))
            theLogger.Log(1000, u"Backup %s could not be deleted", strBackup);
    }
}
