#include "platform/ui/PrintLoop.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

CPrintClient::~CPrintClient() = default;

bool CPrintClient::OnPreparePrinting(CPrintInfo* /*pInfo*/)
{
    return true;
}

void CPrintClient::OnBeginPrinting(QPainter* /*pPainter*/, CPrintInfo* /*pInfo*/) {}

void CPrintClient::OnPrepareDC(QPainter* /*pPainter*/, CPrintInfo* pInfo)
{
    // Without a known page count only the first page is printed.
    pInfo->m_bContinuePrinting = pInfo->GetMaxPage() != CPrintInfo::kUnknownPage || pInfo->m_nCurPage == 1;
}

void CPrintClient::OnEndPrinting(QPainter* /*pPainter*/, CPrintInfo* /*pInfo*/) {}

namespace
{
// The chosen range within the document's pages.
unsigned FirstPage(const CPrintInfo& info)
{
    return std::max(info.GetFromPage(), info.GetMinPage());
}

unsigned LastPage(const CPrintInfo& info)
{
    const unsigned nFrom = FirstPage(info);
    const unsigned nTo = std::min(info.GetToPage(), info.GetMaxPage());
    if (nTo < nFrom)
        return nFrom - 1;
    return nTo - nFrom >= CPrintLoop::kMaxPages ? nFrom + CPrintLoop::kMaxPages - 1 : nTo;
}

// One page: positions it and, when the client goes on, starts the page and draws it.
// False when the client ended the run before this page.
template <typename StartPage>
bool RunPage(CPrintClient& client, QPainter& painter, CPrintInfo& info, StartPage startPage)
{
    info.m_bContinuePrinting = true;
    painter.save();
    client.OnPrepareDC(&painter, &info);
    if (!info.m_bContinuePrinting) {
        painter.restore();
        return false;
    }
    startPage();
    client.OnPrint(&painter, &info);
    painter.restore();
    return true;
}
} // namespace

unsigned CPrintLoop::Print(CPrintClient& client, QPagedPaintDevice& device, CPrintInfo& info)
{
    info.m_bPreview = false;
    if (!client.OnPreparePrinting(&info))
        return 0;
    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    info.m_nDpi = device.logicalDpiY();
    const QRect rectPage(0, 0, device.width(), device.height());
    info.m_rectDraw = rectPage;
    client.OnBeginPrinting(&painter, &info);
    unsigned nPrinted = 0;
    const unsigned nLast = LastPage(info);
    for (unsigned nPage = FirstPage(info); nPage <= nLast; ++nPage) {
        info.m_nCurPage = nPage;
        info.m_rectDraw = rectPage;
        const bool bGoOn = RunPage(client, painter, info, [&] {
            if (nPrinted > 0)
                device.newPage();
        });
        if (!bGoOn)
            break;
        ++nPrinted;
    }
    client.OnEndPrinting(&painter, &info);
    painter.end();
    return nPrinted;
}

QList<QPicture> CPrintLoop::Preview(CPrintClient& client, const QSize& sizePage, int nDpi, CPrintInfo& info)
{
    QList<QPicture> pages;
    info.m_bPreview = true;
    if (!client.OnPreparePrinting(&info))
        return pages;
    info.m_nDpi = nDpi;
    const QRect rectPage(QPoint(0, 0), sizePage);
    info.m_rectDraw = rectPage;
    {
        // Measuring happens on a picture of the page, as printing measures on the device.
        QPicture measure;
        QPainter painter(&measure);
        client.OnBeginPrinting(&painter, &info);
    }
    const unsigned nLast = LastPage(info);
    for (unsigned nPage = FirstPage(info); nPage <= nLast; ++nPage) {
        info.m_nCurPage = nPage;
        info.m_rectDraw = rectPage;
        QPicture picture;
        picture.setBoundingRect(rectPage);
        QPainter painter(&picture);
        const bool bGoOn = RunPage(client, painter, info, [] {});
        painter.end();
        if (!bGoOn)
            break;
        picture.setBoundingRect(rectPage);
        pages.append(picture);
    }
    {
        QPicture end;
        QPainter painter(&end);
        client.OnEndPrinting(&painter, &info);
    }
    return pages;
}
