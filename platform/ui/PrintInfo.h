#pragma once

#include <QRect>

// State of one print or preview run, handed to every step of the print loop (CPrintLoop):
// the page range, the page being printed, the drawing rectangle of the page in device
// pixels, and whether the run is a preview. Pages count from 1. A client that does not
// know its page count before printing leaves the maximum at kUnknownPage and clears
// m_bContinuePrinting in OnPrepareDC once it has drawn its last page.
class CPrintInfo
{
public:
    static constexpr unsigned kUnknownPage = 0xFFFF;

    void SetMinPage(unsigned nPage) { m_nMinPage = nPage; }
    void SetMaxPage(unsigned nPage) { m_nMaxPage = nPage; }
    unsigned GetMinPage() const { return m_nMinPage; }
    unsigned GetMaxPage() const { return m_nMaxPage; }
    // The pages the user chose (0: the document's first or last page); the loop prints
    // only those within the document's range.
    unsigned GetFromPage() const { return m_nFromPage ? m_nFromPage : m_nMinPage; }
    unsigned GetToPage() const { return m_nToPage ? m_nToPage : m_nMaxPage; }
    void SetFromToPage(unsigned nFrom, unsigned nTo)
    {
        m_nFromPage = nFrom;
        m_nToPage = nTo;
    }

    unsigned m_nCurPage = 1;
    // Page area to draw into, in device pixels of the page (set by the loop for every page).
    QRect m_rectDraw;
    // Resolution of the print device in dots per inch.
    int m_nDpi = 96;
    bool m_bPreview = false;
    bool m_bContinuePrinting = true;
    // Whether the run prints without a print dialog.
    bool m_bDirect = false;
    // Number of pages the preview shows side by side (1 or 2).
    unsigned m_nNumPreviewPages = 1;
    void* m_lpUserData = nullptr;

private:
    unsigned m_nMinPage = 1;
    unsigned m_nMaxPage = kUnknownPage;
    unsigned m_nFromPage = 0;
    unsigned m_nToPage = 0;
};
