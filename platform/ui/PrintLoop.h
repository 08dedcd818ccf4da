#pragma once

#include "platform/ui/PrintInfo.h"

#include <QList>
#include <QPicture>
#include <QSize>

class QPagedPaintDevice;
class QPainter;

// The side of a view that prints: the steps of the print loop in their order. A client
// sets the page count in OnPreparePrinting (false cancels the run), measures in
// OnBeginPrinting, positions each page in OnPrepareDC (clearing m_bContinuePrinting ends
// the run before that page) and draws it in OnPrint within m_rectDraw.
class CPrintClient
{
public:
    virtual ~CPrintClient();
    virtual bool OnPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(QPainter* pPainter, CPrintInfo* pInfo);
    virtual void OnPrepareDC(QPainter* pPainter, CPrintInfo* pInfo);
    virtual void OnPrint(QPainter* pPainter, CPrintInfo* pInfo) = 0;
    virtual void OnEndPrinting(QPainter* pPainter, CPrintInfo* pInfo);
};

// Runs a print client over pages. Printing draws on a paged device (a printer, or a PDF
// writer); the preview runs the same loop but records every page as a QPicture of the
// device's page size, so the preview shows exactly what printing draws. A run stops at
// the last page of the range, when the client clears m_bContinuePrinting, or after
// kMaxPages pages when the client never says its page count.
class CPrintLoop
{
public:
    static constexpr unsigned kMaxPages = 10000;

    // Prints on the device; returns the number of pages printed (0 when the client
    // cancelled in OnPreparePrinting or the painter could not start).
    static unsigned Print(CPrintClient& client, QPagedPaintDevice& device, CPrintInfo& info);
    // Records the pages at the given page size in pixels and resolution; each recorded
    // page is one picture, in page order.
    static QList<QPicture> Preview(CPrintClient& client, const QSize& sizePage, int nDpi, CPrintInfo& info);
};
