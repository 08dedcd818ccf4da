#include "Main/KalmoroViewAutoSave.h"

#include "BaseCalss/document/AutoSaveBackup.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "Main/KalmoroView.h"
#include "Main/MainFrm.h"
#include "foundation/FileUtil.h"
#include "foundation/Logger.h"
#include "foundation/ResourceStrings.h"
#include "foundation/TraceScope.h"
#include "platform/ui/WaitCursor.h"

qintptr CKalmoroViewAutoSave::OnAutoSave(CKalmoroView* pView)
{
    CTraceScope trace(u"CKalmoroView::OnAutoSave");
    CKalmoroDoc* pDocument = pView->GetDocument();
    // A command half done is no state to keep; the next tick writes the backup.
    if (!pDocument || pDocument->IsCommandOpen())
        return 1;
    CWaitCursor wait;
    QString strError;
    if (CAutoSaveBackup::Write(*pDocument, CAutoSaveBackup::GetFolder(), &strError) != CAutoSaveBackup::EFailed)
        return 1;
    theLogger.Log(1000, u"Auto-save failed: %s", strError);
    if (CMainFrame* pFrame = dynamic_cast<CMainFrame*>(pView->window()))
        pFrame->SetInformationText(FormatResourceString(nIdsAutoSaveFailed, strError));
    return 1;
}

bool CKalmoroViewAutoSave::TakeRecoveredPath(CKalmoroView* pView)
{
    CKalmoroDoc* pDocument = pView->GetDocument();
    if (!pDocument || !HasFileExtension(pDocument->GetPathName(), QStringLiteral("mbk")))
        return false;
    CTraceScope trace(u"CKalmoroView::TakeRecoveredPath");
    const QString strRecovered = pDocument->m_strRecoveredPath;
    pDocument->m_strRecoveredPath.clear();
    if (!strRecovered.isEmpty()) {
        pDocument->SetPathName(strRecovered, true);
    } else {
        // A project never saved has no file: saving it asks for a name, never writes over
        // the backup.
        pDocument->SetPathName(QString(), false);
        if (CBase* pBase = pDocument->m_pBase; pBase && pBase->m_pMainPack)
            pDocument->SetTitle(pBase->m_pMainPack->m_strName);
        pDocument->UpdateTitle();
    }
    pDocument->SetModifiedFlag(true);
    return true;
}
