// The main window's layout for MCP clients: reading it, sizing the client area, applying a
// client's request and putting back what the requests changed; and the rectangle the window
// opens at when no placement is stored.
#include "Main/MainFramePlacement.h"
#include "Main/MainFrm.h"

#include "controls/RibbonBar.h"
#include "controls/SupperBar.h"
#include "controls/VelmoraxStatusBar.h"
#include "controls/WindowPlacement.h"
#include "foundation/ResourceStrings.h"
#include "foundation/TraceScope.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>

namespace
{
constexpr unsigned nIdsSizeTooSmall = 34621;
constexpr unsigned nIdsSizeBeyondWorkArea = 34622;
constexpr unsigned nIdsSizeMissed = 34623;
constexpr unsigned nIdsRibbonUnchanged = 34624;
constexpr int nMinClientWidth = 400;
constexpr int nMinClientHeight = 300;
constexpr int nSizeAttempts = 3;
} // namespace

QRect GetDefaultMainFramePlacement(const QRect& rectWork)
{
    if (rectWork.isEmpty())
        return QRect();
    QRect rect(QPoint(), QSize(rectWork.width() * 9 / 10, rectWork.height() * 9 / 10));
    rect.moveCenter(rectWork.center());
    return rect;
}

void ApplyDefaultMainFramePlacement(QWidget* pWindow)
{
    const QScreen* pScreen = pWindow->screen() ? pWindow->screen() : QGuiApplication::primaryScreen();
    if (!pScreen)
        return;
    const QRect rect = GetDefaultMainFramePlacement(pScreen->availableGeometry());
    if (!rect.isEmpty())
        pWindow->setGeometry(rect);
}

void CMainFrame::RecalcLayout()
{
    if (QLayout* pLayout = layout())
        pLayout->activate();
}

void CMainFrame::GetLayoutInfo(SMainFrameLayoutInfo& info) const
{
    info.nClientWidth = width();
    info.nClientHeight = height();
    const QRect rectWindow = frameGeometry();
    info.nWindowWidth = rectWindow.width();
    info.nWindowHeight = rectWindow.height();
    const QScreen* pScreen = screen();
    info.nDpi = pScreen ? qRound(pScreen->logicalDotsPerInchX()) : 96;
    if (info.nDpi <= 0)
        info.nDpi = 96;
    info.bMaximized = isMaximized();
    info.bPropertiesBarVisible = m_pSupperBar && m_pSupperBar->isVisibleTo(this);
    info.bStatusBarVisible = m_pStatusBar && m_pStatusBar->isVisibleTo(this);
    info.bRibbonMinimized = m_pRibbon && m_pRibbon->IsMinimized();
}

bool CMainFrame::SetMcpClientSize(int cx, int cy, QString& strError)
{
    CTraceScope trace(u"CMainFrame::SetMcpClientSize");
    if (cx < nMinClientWidth || cy < nMinClientHeight) {
        strError = FormatResourceString(nIdsSizeTooSmall, cx, cy);
        return false;
    }
    // A refused request changes nothing: the work area is checked before a maximised window
    // is restored, and a size that cannot be reached puts the window back as it was.
    const bool bWasMaximized = isMaximized();
    const QRect rectNormal = bWasMaximized && normalGeometry().isValid() ? normalGeometry() : geometry();
    const auto refuse = [&](const QString& strMessage) {
        strError = strMessage;
        if (bWasMaximized) {
            if (!isMaximized()) {
                setGeometry(rectNormal);
                showMaximized();
            }
        } else if (geometry() != rectNormal) {
            setGeometry(rectNormal);
        }
        return false;
    };
    const auto fitsWorkArea = [&](int nBorderWidth, int nBorderHeight) {
        const QScreen* pScreen = screen();
        if (!pScreen)
            return true;
        const QRect rectWork = pScreen->availableGeometry();
        if (rectWork.width() >= cx + nBorderWidth && rectWork.height() >= cy + nBorderHeight)
            return true;
        strError = FormatResourceString(nIdsSizeBeyondWorkArea, cx, cy, rectWork.width(), rectWork.height(),
                                        rectWork.width() - nBorderWidth, rectWork.height() - nBorderHeight);
        return false;
    };
    int nBorderWidth = frameGeometry().width() - width();
    int nBorderHeight = frameGeometry().height() - height();
    if (!fitsWorkArea(nBorderWidth, nBorderHeight))
        return false;
    if (bWasMaximized) {
        showNormal();
        nBorderWidth = frameGeometry().width() - width();
        nBorderHeight = frameGeometry().height() - height();
        if (!fitsWorkArea(nBorderWidth, nBorderHeight))
            return refuse(strError);
    }
    for (int nAttempt = 0; nAttempt < nSizeAttempts; ++nAttempt) {
        // The window rectangle is the client area plus the border; the widget is sized by
        // its client area.
        resize(cx + nBorderWidth - (frameGeometry().width() - width()),
               cy + nBorderHeight - (frameGeometry().height() - height()));
        RecalcLayout();
        if (width() == cx && height() == cy)
            return true;
        nBorderWidth = frameGeometry().width() - width();
        nBorderHeight = frameGeometry().height() - height();
    }
    return refuse(FormatResourceString(nIdsSizeMissed, cx, cy, width(), height()));
}

bool CMainFrame::McpApplyWindowLayout(const SMcpWindowLayoutRequest& request, QString& strError)
{
    CTraceScope trace(u"CMainFrame::McpApplyWindowLayout");
    strError.clear();
    SMainFrameLayoutInfo before;
    GetLayoutInfo(before);
    if (request.bSetPropertiesBar) {
        SMcpLayoutMemory::SBar& bar = m_mcpLayout.propertiesBar;
        if (!bar.bSaved) {
            bar.bSaved = true;
            bar.bBefore = before.bPropertiesBarVisible;
        }
        ShowSupperBar(request.bPropertiesBarVisible);
        bar.bRequested = request.bPropertiesBarVisible;
    }
    if (request.bSetStatusBar) {
        SMcpLayoutMemory::SBar& bar = m_mcpLayout.statusBar;
        if (!bar.bSaved) {
            bar.bSaved = true;
            bar.bBefore = before.bStatusBarVisible;
        }
        if (m_pStatusBar && m_pStatusBar->isVisibleTo(this) != request.bStatusBarVisible) {
            m_pStatusBar->setVisible(request.bStatusBarVisible);
            RecalcLayout();
        }
        bar.bRequested = request.bStatusBarVisible;
    }
    if (request.bSetRibbon) {
        SMcpLayoutMemory::SBar& bar = m_mcpLayout.ribbon;
        if (!bar.bSaved) {
            bar.bSaved = true;
            bar.bBefore = before.bRibbonMinimized;
        }
        const bool bMinimized = m_pRibbon && m_pRibbon->IsMinimized();
        if (m_pRibbon && bMinimized != request.bRibbonMinimized) {
            m_pRibbon->SetMinimized(!bMinimized);
            RecalcLayout();
        }
        if ((m_pRibbon && m_pRibbon->IsMinimized()) != request.bRibbonMinimized) {
            strError = LoadResourceStringOrId(nIdsRibbonUnchanged);
            return false;
        }
        bar.bRequested = request.bRibbonMinimized;
    }
    if (!request.bSetSize) {
        // The bars changed the client area: the window keeps the client size it had.
        if (!before.bMaximized && (width() != before.nClientWidth || height() != before.nClientHeight)) {
            QString strIgnored;
            SetMcpClientSize(before.nClientWidth, before.nClientHeight, strIgnored);
        }
        return true;
    }
    const QString strPlacement = GetWindowPlacementText(this);
    if (!SetMcpClientSize(request.nWidth, request.nHeight, strError))
        return false;
    if (!m_mcpLayout.bSizeChanged) {
        m_mcpLayout.bSizeChanged = true;
        m_mcpLayout.strPlacementBefore = strPlacement;
    }
    m_mcpLayout.strPlacementAfter = GetWindowPlacementText(this);
    return true;
}

void CMainFrame::McpRestoreViewLayout()
{
    CTraceScope trace(u"CMainFrame::McpRestoreViewLayout");
    SMainFrameLayoutInfo now;
    GetLayoutInfo(now);
    const SMcpLayoutMemory memory = m_mcpLayout;
    if (memory.propertiesBar.bSaved && now.bPropertiesBarVisible == memory.propertiesBar.bRequested)
        ShowSupperBar(memory.propertiesBar.bBefore);
    if (memory.statusBar.bSaved && m_pStatusBar && now.bStatusBarVisible == memory.statusBar.bRequested &&
        now.bStatusBarVisible != memory.statusBar.bBefore) {
        m_pStatusBar->setVisible(memory.statusBar.bBefore);
        RecalcLayout();
    }
    if (memory.ribbon.bSaved && m_pRibbon && now.bRibbonMinimized == memory.ribbon.bRequested &&
        now.bRibbonMinimized != memory.ribbon.bBefore)
        m_pRibbon->SetMinimized(!now.bRibbonMinimized);
    if (memory.bSizeChanged && GetWindowPlacementText(this) == memory.strPlacementAfter)
        SetWindowPlacementText(this, memory.strPlacementBefore);
    m_mcpLayout = SMcpLayoutMemory();
}
