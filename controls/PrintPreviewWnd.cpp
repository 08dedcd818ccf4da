#include "controls/PrintPreviewWnd.h"

#include "controls/PrintDialog.h"
#include "foundation/ResourceStrings.h"
#include "platform/ui/PrintLoop.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kGap = 16;
constexpr double kZoomStep = 1.25;
} // namespace

// The grey area that shows the pages.
class CPrintPreviewWnd::CCanvas : public QWidget
{
public:
    explicit CCanvas(CPrintPreviewWnd* pOwner) : m_pOwner(pOwner)
    {
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
        setPalette(palette);
    }

    QSize sizeHint() const override
    {
        QRect rectAll;
        for (const QRect& rect : m_pOwner->GetPageRects())
            rectAll |= rect;
        return rectAll.isEmpty() ? QSize(100, 100) : QSize(rectAll.right() + kGap, rectAll.bottom() + kGap);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QList<QRect> listRects = m_pOwner->GetPageRects();
        for (int i = 0; i < listRects.size(); ++i) {
            const QRect& rectPage = listRects[i];
            painter.fillRect(rectPage.translated(3, 3), QColor(0x50, 0x50, 0x50));
            painter.fillRect(rectPage, Qt::white);
            const QPicture& picture = m_pOwner->m_pages[m_pOwner->m_nCurrent - 1 + i];
            painter.save();
            painter.setClipRect(rectPage);
            painter.translate(rectPage.topLeft());
            painter.scale(double(rectPage.width()) / m_pOwner->m_sizePage.width(),
                          double(rectPage.height()) / m_pOwner->m_sizePage.height());
            painter.setPen(Qt::black);
            painter.setBrush(Qt::NoBrush);
            painter.drawPicture(0, 0, picture);
            painter.restore();
        }
    }

private:
    CPrintPreviewWnd* m_pOwner;
};

CPrintPreviewWnd::CPrintPreviewWnd(CPrintClient& client, const QSize& sizePage, int nDpi, QWidget* pParent)
    : QWidget(pParent), m_client(client), m_sizePage(sizePage.expandedTo(QSize(1, 1))), m_nDpi(std::max(1, nDpi)),
      m_pCanvas(new CCanvas(this)), m_pScroll(new QScrollArea(this)), m_pPrint(new QToolButton(this)),
      m_pNext(new QToolButton(this)), m_pPrev(new QToolButton(this)), m_pPages(new QToolButton(this)),
      m_pZoomIn(new QToolButton(this)), m_pZoomOut(new QToolButton(this)), m_pZoomFit(new QToolButton(this)),
      m_pClose(new QToolButton(this)), m_pPageLabel(new QLabel(this))
{
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    auto* pTools = new QHBoxLayout;
    pTools->setContentsMargins(4, 2, 4, 2);
    const struct {
        QToolButton* pButton;
        unsigned nText;
        std::function<void()> action;
    } buttons[] = {
        {m_pPrint, IDS_PRINT, [this] { Print(); }},
        {m_pNext, IDS_NEXT_PAGE, [this] { NextPage(); }},
        {m_pPrev, IDS_PREV_PAGE, [this] { PrevPage(); }},
        {m_pPages, IDS_TWO_PAGES, [this] { SetNumPages(m_nNumPages == 1 ? 2 : 1); }},
        {m_pZoomIn, IDS_ZOOM_IN, [this] { ZoomIn(); }},
        {m_pZoomOut, IDS_ZOOM_OUT, [this] { ZoomOut(); }},
        {m_pZoomFit, IDS_ZOOM_FIT, [this] { ZoomToFit(); }},
        {m_pClose, IDS_CLOSE, [this] { close(); }},
    };
    for (const auto& button : buttons) {
        button.pButton->setText(LoadResourceString(button.nText));
        button.pButton->setAutoRaise(true);
        connect(button.pButton, &QToolButton::clicked, this, button.action);
        pTools->addWidget(button.pButton);
    }
    pTools->addSpacing(12);
    pTools->addWidget(m_pPageLabel);
    pTools->addStretch(1);
    pLayout->addLayout(pTools);
    m_pScroll->setWidget(m_pCanvas);
    m_pScroll->setWidgetResizable(false);
    m_pScroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_pScroll->setBackgroundRole(QPalette::Dark);
    pLayout->addWidget(m_pScroll, 1);
    UpdateControls();
}

CPrintPreviewWnd::~CPrintPreviewWnd() = default;

bool CPrintPreviewWnd::Create()
{
    m_info = CPrintInfo();
    m_info.m_nNumPreviewPages = unsigned(m_nNumPages);
    m_pages = CPrintLoop::Preview(m_client, m_sizePage, m_nDpi, m_info);
    m_nCurrent = 1;
    UpdateControls();
    return !m_pages.isEmpty();
}

bool CPrintPreviewWnd::SetCurrentPage(int nPage)
{
    if (nPage < 1 || nPage > GetPageCount())
        return false;
    m_nCurrent = nPage;
    UpdateControls();
    return true;
}

bool CPrintPreviewWnd::NextPage()
{
    return m_nCurrent + m_nNumPages - 1 < GetPageCount() && SetCurrentPage(m_nCurrent + 1);
}

bool CPrintPreviewWnd::PrevPage()
{
    return SetCurrentPage(m_nCurrent - 1);
}

void CPrintPreviewWnd::SetNumPages(int nPages)
{
    m_nNumPages = std::clamp(nPages, 1, 2);
    m_info.m_nNumPreviewPages = unsigned(m_nNumPages);
    UpdateControls();
}

void CPrintPreviewWnd::SetZoom(double dZoom)
{
    m_dZoom = std::clamp(dZoom, kMinZoom, kMaxZoom);
    UpdateControls();
}

void CPrintPreviewWnd::ZoomIn()
{
    SetZoom(m_dZoom * kZoomStep);
}

void CPrintPreviewWnd::ZoomOut()
{
    SetZoom(m_dZoom / kZoomStep);
}

void CPrintPreviewWnd::ZoomToFit()
{
    // The page's size on the screen at zoom 1, against the visible area less the gaps.
    const double dScreen = 96.0 / m_nDpi;
    const QSize sizeArea = m_pScroll->viewport()->size() - QSize(2 * kGap, 2 * kGap);
    const double dWidth = double(sizeArea.width()) / (m_nNumPages * m_sizePage.width() * dScreen +
                                                      (m_nNumPages - 1) * kGap);
    const double dHeight = double(sizeArea.height()) / (m_sizePage.height() * dScreen);
    SetZoom(std::min(dWidth, dHeight));
}

QList<QRect> CPrintPreviewWnd::GetPageRects() const
{
    QList<QRect> listRects;
    const double dScale = m_dZoom * 96.0 / m_nDpi;
    const QSize sizeShown(std::max(1, int(std::lround(m_sizePage.width() * dScale))),
                          std::max(1, int(std::lround(m_sizePage.height() * dScale))));
    for (int i = 0; i < m_nNumPages && m_nCurrent - 1 + i < GetPageCount(); ++i)
        listRects.append(QRect(QPoint(kGap + i * (sizeShown.width() + kGap), kGap), sizeShown));
    return listRects;
}

QWidget* CPrintPreviewWnd::GetCanvas() const
{
    return m_pCanvas;
}

void CPrintPreviewWnd::Print()
{
    close();
    if (m_onPrint) {
        m_onPrint();
        return;
    }
    CPrintDialog dialog(parentWidget());
    dialog.SetPageRange(1, unsigned(std::max(1, GetPageCount())));
    if (dialog.DoModal() != 1)
        return;
    CPrintInfo info;
    dialog.ApplyTo(info);
    CPrintLoop::Print(m_client, dialog.GetPrinter(), info);
}

void CPrintPreviewWnd::UpdateControls()
{
    const int nCount = GetPageCount();
    m_pPrev->setEnabled(m_nCurrent > 1);
    m_pNext->setEnabled(m_nCurrent + m_nNumPages - 1 < nCount);
    m_pPrint->setEnabled(nCount > 0);
    m_pPages->setText(LoadResourceString(m_nNumPages == 1 ? IDS_TWO_PAGES : IDS_ONE_PAGE));
    m_pPages->setEnabled(nCount > 1);
    m_pZoomIn->setEnabled(m_dZoom < kMaxZoom);
    m_pZoomOut->setEnabled(m_dZoom > kMinZoom);
    m_pPageLabel->setText(nCount > 0 ? LoadResourceString(IDS_PAGE_OF).arg(m_nCurrent).arg(nCount) : QString());
    m_pCanvas->resize(m_pCanvas->sizeHint());
    m_pCanvas->update();
}
