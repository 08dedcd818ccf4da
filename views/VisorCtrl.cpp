#include "views/VisorCtrl.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/Pack.h"
#include "foundation/DC.h"
#include "foundation/DateTimeText.h"
#include "foundation/Format.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "views/BaseWnd.h"
#include "views/TimeScaleMarks.h"
#include "views/ViewMessages.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace
{
// View types whose timescale row holds one list row that the caption cell leaves out.
bool HasListRowInHeader(int nViewType)
{
    return (nViewType >= 2 && nViewType <= 9) || (nViewType >= 12 && nViewType <= 14) || nViewType == 16 ||
           nViewType == 17;
}
} // namespace

CVisorCtrl::CVisorCtrl(int nTypeCtrl, QWidget* pParent) : CBaseCtrl(nTypeCtrl, pParent) {}

CVisorCtrl::~CVisorCtrl() = default;

qint64 CVisorCtrl::GetStatusDate() const
{
    const CBase* pBase = GetBase();
    const CPack* pMain = pBase ? pBase->m_pMainPack : nullptr;
    if (!pMain)
        return 0;
    const CPack* pParent = pMain->m_pParent;
    if (pParent && !pParent->m_bPortfolio && !pParent->m_bCombine) {
        if (const CPack* pProject = pMain->GetProject())
            return pProject->m_timeStatus;
    }
    return pMain->m_timeStatus;
}

int CVisorCtrl::GetCellWidth() const
{
    const CBase* pBase = GetBase();
    const CControlConfig* pLayout = pBase ? pBase->GetControlConfig(false) : nullptr;
    return pLayout ? pLayout->m_nWidthLeft : width();
}

int CVisorCtrl::GetCellHeight() const
{
    const CBase* pBase = GetBase();
    const CConfig* pConfig = GetConfig();
    if (!pBase || !pConfig)
        return height();
    int nHeight = 0;
    if (const CBaseWnd* pWindow = dynamic_cast<const CBaseWnd*>(parentWidget()))
        nHeight = pWindow->GetHeaderHeight(20);
    else
        nHeight = GetScaleRowHeight() * pConfig->m_nScaleRows;
    // The chart's kind, as the window lays the cell out: a saved view (15) shows its base type.
    if (HasListRowInHeader(GetTypeCtrl()))
        nHeight -= int(pConfig->GetRowHeight(GetTypeCtrl()));
    return nHeight;
}

QString CVisorCtrl::GetCaptionText() const
{
    if (!g_settings.bDrawControlTime)
        return QString();
    return FormatText(LoadResourceString(nIdStatusDateFormat), FormatDateTime(GetStatusDate()));
}

void CVisorCtrl::paintEvent(QPaintEvent* pEvent)
{
    QPainter painter(this);
    CDC dc(&painter);
    const COLORREF colourBkOld = dc.GetBkColor();
    dc.FillSolidRect(rect(), g_settings.colorrefCalendarBack);
    dc.SetBkColor(colourBkOld);
    m_nWidth = GetCellWidth();
    m_nHeight = GetCellHeight();
    Draw(dc, GetScrollPosition(), pEvent->rect());
}

void CVisorCtrl::Draw(CDC& dc, const QPoint&, const QRect& rectClip)
{
    LOGFONTW font = g_settings.Calendar.logfont;
    font.lfHeight = int(font.lfHeight * GetDisplayScale());
    const LOGFONTW fontOld = dc.SelectFont(font);
    const COLORREF colourTextOld = dc.SetTextColor(g_settings.Calendar.colorrefFont);
    const int nModeOld = dc.SetBkMode(TRANSPARENT);
    const LOGPEN penOld = dc.SelectPen(CDC::MakeLogPen(PS_SOLID, 1, dc.IsPrinting() ? 0 : g_settings.colorrefPaneLine));

    const QString strText = GetCaptionText();
    if (!strText.isEmpty()) {
        const QSize size = dc.GetTextExtent(strText);
        const int w = m_nWidth;
        const int h = m_nHeight;
        const int x = (w - 1 - size.width()) / 2;
        const int y = (h - 1 - size.height()) / 2;
        // Only a text with a pixel to spare on each side is written.
        if (x > 0 && y > 0) {
            dc.SaveDC();
            dc.IntersectClipRect(QRect(0, 0, w - 1, h - 1));
            dc.TextOut(QPoint(x, y), strText);
            dc.RestoreDC(-1);
        }
    }
    const CBase* pBase = GetBase();
    if (pBase && pBase->m_typeControl == 1) {
        const int y = GetCellHeight() - 1;
        dc.MoveTo(QPoint(rectClip.left(), y));
        dc.LineTo(QPoint(rectClip.x() + rectClip.width(), y));
    }

    dc.SelectPen(penOld);
    dc.SetBkMode(nModeOld);
    dc.SetTextColor(colourTextOld);
    dc.SelectFont(fontOld);
}

void CVisorCtrl::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    QObject* pMainView = GetMainView();
    if (pEvent->button() != Qt::LeftButton || !pMainView)
        return;
    PostWindowMessage(pMainView, WM_VIEW_SHOWTIME, quintptr(GetStatusDate()), 0);
    PostWindowMessage(pMainView, WM_VIEW_UPDATECTRL, 0, 0);
    if (g_settings.Editor.bDialogShowOnLBDblClk)
        PostWindowMessage(pMainView, WM_VIEW_SUPERDIALOGSHOW, 0, 0);
}
