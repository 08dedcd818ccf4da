#include "Main/KalmoroDocTemplate.h"

#include "BaseCalss/document/KalmoroDoc.h"
#include "Main/KalmoroView.h"
#include "Main/MainFrm.h"
#include "foundation/TraceScope.h"

CKalmoroDocTemplate::CKalmoroDocTemplate() = default;

CKalmoroDocTemplate::~CKalmoroDocTemplate()
{
    CloseAll();
}

void CKalmoroDocTemplate::CloseAll()
{
    if (m_pFrame)
        m_pFrame->OnDestroy();
    m_pFrame.reset();
    m_pDocument.reset();
}

bool CKalmoroDocTemplate::CreateFrame()
{
    m_pDocument = std::make_unique<CKalmoroDoc>();
    m_pFrame = std::make_unique<CMainFrame>(m_pDocument.get());
    if (!m_pFrame->Create()) {
        m_pFrame.reset();
        m_pDocument.reset();
        return false;
    }
    return true;
}

CKalmoroDoc* CKalmoroDocTemplate::OpenDocumentFile(const QString& strPath, bool bMakeVisible, bool* pbOpened)
{
    CTraceScope trace(u"CKalmoroDocTemplate::OpenDocumentFile");
    if (pbOpened)
        *pbOpened = false;
    if (!m_pFrame) {
        if (!CreateFrame())
            return nullptr;
    } else if (!m_pFrame->QueryClose()) {
        return nullptr;
    }
    const bool bOpened = m_pDocument->OpenDocumentFile(strPath);
    if (pbOpened)
        *pbOpened = bOpened;
    if (!bOpened && !strPath.isEmpty())
        m_pDocument->SetModifiedFlag(false);
    if (CKalmoroView* pView = m_pFrame->GetActiveView())
        pView->OnInitialUpdate();
    m_pFrame->OnUpdateFrameTitle(true);
    if (bMakeVisible)
        m_pFrame->RestoreWorkspace();
    return m_pDocument.get();
}
