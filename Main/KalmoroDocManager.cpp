#include "Main/KalmoroDocManager.h"

#include "BaseCalss/document/KalmoroDoc.h"
#include "Main/KalmoroDocTemplate.h"
#include "Main/MainFrm.h"
#include "foundation/MessageBox.h"

#include <QDir>
#include <QFileInfo>

QString CKalmoroDocManager::CleanName(const QString& strName)
{
    QString strClean = strName.startsWith(u'"') ? strName.mid(1) : strName;
    const qsizetype nQuote = strClean.indexOf(u'"');
    if (nQuote >= 0)
        strClean.truncate(nQuote);
    return strClean;
}

QString CKalmoroDocManager::FullPath(const QString& strName)
{
    if (strName.isEmpty())
        return QString();
    QFileInfo info(strName);
    if (info.isSymLink())
        info = QFileInfo(info.symLinkTarget());
    return QDir::cleanPath(info.absoluteFilePath());
}

CKalmoroDoc* CKalmoroDocManager::OpenDocumentFile(const QString& strName, bool* pbOpened)
{
    if (pbOpened)
        *pbOpened = false;
    QString strPath = CleanName(strName);
    if (!strPath.startsWith(QStringLiteral("http"))) {
        strPath = FullPath(strPath);
        if (strPath.isEmpty())
            return nullptr;
    }
    if (!m_pTemplate) {
        VelmMessageBoxId(int(nIdsOpenFailed), MB_ICONEXCLAMATION | MB_OK, strPath);
        return nullptr;
    }
    CKalmoroDoc* pOpen = m_pTemplate->GetDocument();
    if (pOpen && !pOpen->GetPathName().isEmpty() && pOpen->GetPathName() == strPath) {
        if (CMainFrame* pFrame = m_pTemplate->GetFrame()) {
            pFrame->raise();
            pFrame->activateWindow();
        }
        if (pbOpened)
            *pbOpened = true;
        return pOpen;
    }
    return m_pTemplate->OpenDocumentFile(strPath, true, pbOpened);
}

CKalmoroDoc* CKalmoroDocManager::OnFileNew()
{
    return m_pTemplate ? m_pTemplate->OpenDocumentFile(QString(), true) : nullptr;
}
