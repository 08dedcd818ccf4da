// The frame's options commands: the options sheet from the backstage (10926) and from the
// ribbon's customise requests.
#include "Main/MainFrm.h"

#include "Main/KalmoroView.h"
#include "controls/RibbonBar.h"
#include "controls/WindowPlacement.h"
#include "dialogs/OptionsSheet.h"
#include "foundation/DefaultFolders.h"
#include "foundation/MessageBox.h"
#include "foundation/TraceScope.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/WindowMessage.h"

namespace
{
constexpr unsigned nIdsOptionsCaption = 28330;
constexpr unsigned nMsgViewUpdateCriticalPath = 1135; // WM_USER+111 to the view
constexpr int nNavigationWidth = 200;
} // namespace

void CMainFrame::MapOptionCommands()
{
    OnCommand(nIdOptions, [this] { OnOptions(); });
    OnUpdateCommand(nIdOptions, [](CCmdUI* pCmdUI) { pCmdUI->Enable(true); });
    OnMessage(CRibbonBar::CustomizeMessage(),
              [this](quintptr wParam, qintptr lParam) { return OnRibbonCustomize(wParam, lParam); });
}

void CMainFrame::OnOptions()
{
    ShowOptions(0);
}

qintptr CMainFrame::OnRibbonCustomize(quintptr wParam, qintptr)
{
    ShowOptions(wParam != 0 ? CMainOptionPropertySheet::pageRibbon : CMainOptionPropertySheet::pageQuickAccess);
    // The ribbon opens no customisation dialog of its own.
    return 1;
}

int CMainFrame::ShowOptions(unsigned nPage)
{
    CTraceScope trace(u"CMainFrame::ShowOptions");
    CMainOptionPropertySheet sheet(m_pRibbon, nIdsOptionsCaption, this, int(nPage));
    sheet.SetNoApply();
    const int nDpi = GetScreenDpi();
    const double dScale = nDpi > 96 ? nDpi / 96.0 : 1.0;
    sheet.SetListNavigation(int(nNavigationWidth * dScale));
    const qint64 nResult = sheet.DoModal();
    if (nResult != IDOK)
        return int(nResult);
    SaveDefaultFolders();
    RecalcLayout();
    if (m_pView) {
        SendWindowMessage(m_pView, nMsgViewUpdateCriticalPath);
        SendWindowMessage(m_pView, CKalmoroView::nMsgReloadCtrl);
    }
    return int(nResult);
}
