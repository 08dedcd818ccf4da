// The window tools: the main window's layout and the properties panel. They touch only the
// window, never the project: no command bracket, no undo step.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/DocumentView.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpLookups.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/tools/McpViewCommon.h"
#include "BaseMcp/tools/McpViewWindow.h"
#include "foundation/McpText.h"

#include <cmath>

namespace
{
constexpr unsigned nIdsNoElement = 34267;
constexpr unsigned nIdsNoPanel = 34273;
constexpr unsigned nIdsLayoutNothing = 34357;
constexpr unsigned nIdsLayoutRibbon = 34358;
constexpr unsigned nIdsLayoutSizePair = 34359;
constexpr unsigned nIdsUnknownTab = 34382;
constexpr unsigned nIdsPanelStaysHidden = 34383;
constexpr int nPanelKindInfo = 5;

CMcpJson WindowLayoutJson(CMcpViewWindow& window)
{
    SMainFrameLayoutInfo info;
    window.GetLayoutInfo(info);
    CMcpJson object = CMcpJson::object();
    object["width"] = CMcpJson::number(info.nClientWidth);
    object["height"] = CMcpJson::number(info.nClientHeight);
    object["windowWidth"] = CMcpJson::number(info.nWindowWidth);
    object["windowHeight"] = CMcpJson::number(info.nWindowHeight);
    object["dpi"] = CMcpJson::number(info.nDpi);
    object["maximized"] = CMcpJson::boolean(info.bMaximized);
    object["infoPanel"] = CMcpJson::boolean(info.bPropertiesBarVisible);
    object["statusBar"] = CMcpJson::boolean(info.bStatusBarVisible);
    object["ribbon"] = McpJsonString(info.bRibbonMinimized ? u"minimized" : u"normal");
    return object;
}

int TruncatedSize(const CMcpJson& arguments, QStringView strKey)
{
    const double d = std::trunc(McpArgNumber(arguments, strKey, 0));
    return d > 1e9 ? 1000000000 : d < -1e9 ? -1000000000 : int(d);
}

// The panel window, or message 34273.
CMcpViewWindow* FindPanel(SMcpRequest& request)
{
    CMcpViewWindow* pWindow = GetMcpViewWindow();
    if (pWindow && pWindow->HasPanel())
        return pWindow;
    request.strError = CMcpText::Format(nIdsNoPanel);
    return nullptr;
}

// Makes the info panel visible (a window layout change that closing the window undoes).
bool McpShowInfoPanel(SMcpRequest& request)
{
    if (!FindPanel(request))
        return false;
    CMcpViewWindow* pWindow = McpFindMainFrame(request);
    if (!pWindow)
        return false;
    SMainFrameLayoutInfo info;
    pWindow->GetLayoutInfo(info);
    if (info.bPropertiesBarVisible)
        return true;
    SMcpWindowLayoutRequest layout;
    layout.bSetPropertiesBar = true;
    layout.bPropertiesBarVisible = true;
    QString strIgnored;
    pWindow->ApplyWindowLayout(layout, strIgnored);
    pWindow->GetLayoutInfo(info);
    if (info.bPropertiesBarVisible)
        return true;
    request.strError = CMcpText::Format(nIdsPanelStaysHidden);
    return false;
}

// Brings the panel's page with the key to the front. A page the sheet may not leave (its input
// does not validate) stays in front and the answer shows it; only a key that names no page of
// the panel is refused.
bool McpSelectPanelTab(const QString& strKey, SMcpRequest& request)
{
    CMcpViewWindow* pWindow = GetMcpViewWindow();
    const int nResult = pWindow ? pWindow->SelectPanelPage(strKey) : -1;
    if (nResult >= 0)
        return true;
    const QStringList keys = pWindow ? pWindow->GetVisiblePageKeys() : QStringList();
    request.strError = CMcpText::Format(nIdsUnknownTab, strKey, keys.join(QStringLiteral(", ")));
    return false;
}
} // namespace

void McpWindowLayoutGet(CKalmoroDoc*, SMcpRequest* pRequest)
{
    if (CMcpViewWindow* pWindow = McpFindMainFrame(*pRequest))
        pRequest->result = WindowLayoutJson(*pWindow);
}

void McpWindowLayoutApply(CKalmoroDoc*, SMcpRequest* pRequest)
{
    CMcpViewWindow* pWindow = McpFindMainFrame(*pRequest);
    if (!pWindow)
        return;
    const CMcpJson& arguments = pRequest->arguments;
    SMcpWindowLayoutRequest layout;
    const bool bWidth = McpArgPresent(arguments, u"width");
    const bool bHeight = McpArgPresent(arguments, u"height");
    layout.bSetSize = bWidth || bHeight;
    layout.nWidth = TruncatedSize(arguments, u"width");
    layout.nHeight = TruncatedSize(arguments, u"height");
    layout.bSetPropertiesBar = McpArgPresent(arguments, u"infoPanel");
    layout.bPropertiesBarVisible = McpArgBool(arguments, u"infoPanel", true);
    layout.bSetStatusBar = McpArgPresent(arguments, u"statusBar");
    layout.bStatusBarVisible = McpArgBool(arguments, u"statusBar", true);
    layout.bSetRibbon = McpArgPresent(arguments, u"ribbon");
    if (!layout.bSetSize && !layout.bSetPropertiesBar && !layout.bSetStatusBar && !layout.bSetRibbon) {
        pRequest->strError = CMcpText::Format(nIdsLayoutNothing);
        return;
    }
    if (layout.bSetRibbon) {
        const QString strRibbon = McpArgString(arguments, u"ribbon");
        if (strRibbon == u"minimized") {
            layout.bRibbonMinimized = true;
        } else if (strRibbon != u"normal") {
            pRequest->strError = CMcpText::Format(nIdsLayoutRibbon, strRibbon);
            return;
        }
    }
    if (bWidth != bHeight) {
        pRequest->strError = CMcpText::Format(nIdsLayoutSizePair);
        return;
    }
    QString strError;
    if (!pWindow->ApplyWindowLayout(layout, strError)) {
        pRequest->strError = strError;
        return;
    }
    pRequest->result = WindowLayoutJson(*pWindow);
}

void McpPropertyPanelGet(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    if (FindPanel(*pRequest))
        pRequest->result = McpPanelStateJson(*pDoc);
}

void McpPropertyPanelOpen(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    if (!McpShowInfoPanel(*pRequest))
        return;
    const QString strUuid = McpArgString(pRequest->arguments, u"uuid");
    const double dNumber = McpArgNumber(pRequest->arguments, u"number", 0);
    CPack* pMain = pDoc->m_pBase->m_pMainPack;
    CShape* pElement = nullptr;
    if (dNumber > 0) {
        QString strMessage;
        pElement = McpFindTaskByNumber(*pDoc, strUuid, QStringLiteral("uuid"), strMessage,
                                       qint64(std::min(std::trunc(dNumber), 9.2e18)));
        if (!pElement) {
            pRequest->strError = strMessage;
            return;
        }
    } else if (strUuid.isEmpty()) {
        pElement = pMain;
    } else {
        pElement = pMain->GetShapeByUUID(strUuid);
        if (!pElement) {
            pRequest->strError = CMcpText::Format(nIdsNoElement, strUuid);
            return;
        }
    }
    CMcpViewWindow* pWindow = McpFindView(*pDoc, *pRequest);
    CDocumentView* pView = pDoc->GetFirstView();
    if (!pWindow || !pView)
        return;
    if (auto* pTask = dynamic_cast<CTask*>(pElement))
        pView->SendMessage(CDocumentView::nMsgEditTask, quint64(quintptr(pTask)), false);
    else
        pView->SendMessage(CDocumentView::nMsgEditPack, quint64(quintptr(pElement)), false);
    const QString strTab = McpArgString(pRequest->arguments, u"tab");
    if (!strTab.isEmpty() && !McpSelectPanelTab(strTab, *pRequest))
        return;
    pRequest->result = McpPanelStateJson(*pDoc);
}

void McpPropertyPanelClose(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    CMcpViewWindow* pWindow = FindPanel(*pRequest);
    if (!pWindow || !McpFindView(*pDoc, *pRequest))
        return;
    if (pWindow->GetPanelKind() != nPanelKindInfo)
        if (CDocumentView* pView = pDoc->GetFirstView())
            pView->SendMessage(CDocumentView::nMsgDialogInfo, 0, false);
    pRequest->result = McpPanelStateJson(*pDoc);
}
