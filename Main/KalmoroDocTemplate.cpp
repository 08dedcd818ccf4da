#include "Main/KalmoroDocTemplate.h"

#include "BaseCalss/document/KalmoroDoc.h"
#include "Main/KalmoroView.h"
#include "Main/MainFrm.h"
#include "foundation/ResourceStrings.h"
#include "foundation/StartPhases.h"
#include "foundation/TraceScope.h"

namespace
{
// The framework's title of a new document ("Untitled").
constexpr unsigned nIdsUntitled = 61443;
} // namespace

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
        CStartPhase phase(u"window build");
        if (!CreateFrame())
            return nullptr;
    } else if (!m_pFrame->QueryClose()) {
        return nullptr;
    }
    // A new project is named as the framework names a new document, until it is saved.
    if (strPath.isEmpty())
        m_pDocument->SetTitle(LoadResourceString(nIdsUntitled));
    const bool bOpened = m_pDocument->OpenDocumentFile(strPath);
    if (pbOpened)
        *pbOpened = bOpened;
    if (!bOpened && !strPath.isEmpty())
        m_pDocument->SetModifiedFlag(false);
    if (CKalmoroView* pView = m_pFrame->GetActiveView()) {
        CStartPhase phase(u"view set-up");
        pView->OnInitialUpdate();
    }
    m_pFrame->OnUpdateFrameTitle(true);
    // The remembered placement and bars are for the first showing: a window already on
    // the screen keeps its size and state (a maximised window stays laid out as such). A
    // file that did not open shows no window of its own: the start ends with the message.
    if (bMakeVisible && !m_pFrame->isVisible() && (bOpened || strPath.isEmpty()))
        m_pFrame->RestoreWorkspace();
    return m_pDocument.get();
}
