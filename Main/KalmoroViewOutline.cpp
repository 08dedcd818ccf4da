// The document's outline requests to the main view: in the resource views the rows of the
// resource table are opened and closed by the view's table window.
#include "Main/KalmoroView.h"

#include "platform/ui/WindowMessage.h"
#include "views/BaseWnd.h"
#include "views/TableWnd.h"

namespace
{
constexpr unsigned nMsgScrollToOrigin = 1102;
constexpr unsigned nMsgHasCollapsedRow = 1128;
constexpr unsigned nMsgHasExpandedRow = 1129;
constexpr unsigned nMsgExpandRows = 1130;
constexpr unsigned nMsgExpandAllRows = 1131;
constexpr unsigned nMsgCollapseRows = 1132;
constexpr unsigned nMsgCollapseAllRows = 1133;
} // namespace

void CKalmoroView::RegisterOutlineMessages()
{
    OnMessage(nMsgHasCollapsedRow,
              [this](quintptr, qintptr) -> qintptr { return m_pBaseWnd && m_pBaseWnd->HasCollapsedRow() ? 1 : 0; });
    OnMessage(nMsgHasExpandedRow,
              [this](quintptr, qintptr) -> qintptr { return m_pBaseWnd && m_pBaseWnd->HasExpandedRow() ? 1 : 0; });
    OnMessage(nMsgExpandRows, [this](quintptr wParam, qintptr) -> qintptr {
        if (auto* pTable = dynamic_cast<CTableWnd*>(m_pBaseWnd)) {
            if (wParam != 0)
                pTable->ExpandRow(int(wParam));
            else
                pTable->ExpandRows();
        }
        return 1;
    });
    OnMessage(nMsgExpandAllRows, [this](quintptr, qintptr) -> qintptr {
        if (auto* pTable = dynamic_cast<CTableWnd*>(m_pBaseWnd))
            pTable->ExpandAll();
        return 1;
    });
    OnMessage(nMsgCollapseRows, [this](quintptr, qintptr) -> qintptr {
        if (auto* pTable = dynamic_cast<CTableWnd*>(m_pBaseWnd))
            pTable->Collapse();
        return 1;
    });
    OnMessage(nMsgCollapseAllRows, [this](quintptr, qintptr) -> qintptr {
        if (auto* pTable = dynamic_cast<CTableWnd*>(m_pBaseWnd))
            pTable->CollapseAll();
        return 1;
    });
    // The view keeps its scroll position when levels open or close: the request to scroll
    // to the origin (wParam horizontally, lParam vertically) is answered and left alone.
    OnMessage(nMsgScrollToOrigin, [](quintptr, qintptr) -> qintptr { return 1; });
}

qint64 CKalmoroView::QueryMessage(int nMessage, quint64 wParam, quint64 lParam)
{
    return qint64(SendWindowMessage(this, unsigned(nMessage), quintptr(wParam), qintptr(lParam)));
}
