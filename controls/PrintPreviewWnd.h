#pragma once

#include "platform/ui/PrintInfo.h"

#include <QList>
#include <QPicture>
#include <QWidget>

#include <functional>

class CPrintClient;
class QLabel;
class QScrollArea;
class QToolButton;

// The print preview: runs the print loop in preview mode (CPrintLoop::Preview) once and
// shows the recorded pages, one or two side by side, white on grey, scaled by the zoom
// (1.0 = the page's pixels at the screen's 96 dpi; "fit" shows a whole page in the window).
// A tool row pages forward and back (disabled at the ends), switches one or two pages,
// zooms, prints and closes. Print calls the print handler (the view's print command),
// closing the preview first; without one the pages are printed through the print dialog.
class CPrintPreviewWnd : public QWidget
{
public:
    static constexpr double kMinZoom = 0.1;
    static constexpr double kMaxZoom = 4.0;
    // Texts of the tool row in the resource module.
    static constexpr unsigned IDS_PRINT = 62020;
    static constexpr unsigned IDS_NEXT_PAGE = 62021;
    static constexpr unsigned IDS_PREV_PAGE = 62022;
    static constexpr unsigned IDS_ONE_PAGE = 62023;
    static constexpr unsigned IDS_TWO_PAGES = 62024;
    static constexpr unsigned IDS_ZOOM_IN = 62025;
    static constexpr unsigned IDS_ZOOM_OUT = 62026;
    static constexpr unsigned IDS_CLOSE = 62027;
    static constexpr unsigned IDS_PAGE_OF = 62028;
    static constexpr unsigned IDS_ZOOM_FIT = 62029;

    CPrintPreviewWnd(CPrintClient& client, const QSize& sizePage, int nDpi, QWidget* pParent = nullptr);
    ~CPrintPreviewWnd() override;

    // Runs the preview loop; false when the client cancelled or gave no page.
    bool Create();
    int GetPageCount() const { return int(m_pages.size()); }
    const QList<QPicture>& GetPages() const { return m_pages; }
    const CPrintInfo& GetPrintInfo() const { return m_info; }

    // The first page shown, from 1.
    int GetCurrentPage() const { return m_nCurrent; }
    bool SetCurrentPage(int nPage);
    bool NextPage();
    bool PrevPage();
    void SetNumPages(int nPages);
    int GetNumPages() const { return m_nNumPages; }
    void SetZoom(double dZoom);
    double GetZoom() const { return m_dZoom; }
    void ZoomIn();
    void ZoomOut();
    // The zoom at which one page fits the visible area.
    void ZoomToFit();
    // Where the shown pages are drawn, in the canvas's coordinates.
    QList<QRect> GetPageRects() const;
    QWidget* GetCanvas() const;

    void Print();
    std::function<void()> m_onPrint;

    QToolButton* GetNextButton() const { return m_pNext; }
    QToolButton* GetPrevButton() const { return m_pPrev; }
    QToolButton* GetPrintButton() const { return m_pPrint; }

private:
    class CCanvas;
    void UpdateControls();

    CPrintClient& m_client;
    QSize m_sizePage;
    int m_nDpi;
    CPrintInfo m_info;
    QList<QPicture> m_pages;
    int m_nCurrent = 1;
    int m_nNumPages = 1;
    double m_dZoom = 1.0;
    CCanvas* m_pCanvas;
    QScrollArea* m_pScroll;
    QToolButton* m_pPrint;
    QToolButton* m_pNext;
    QToolButton* m_pPrev;
    QToolButton* m_pPages;
    QToolButton* m_pZoomIn;
    QToolButton* m_pZoomOut;
    QToolButton* m_pZoomFit;
    QToolButton* m_pClose;
    QLabel* m_pPageLabel;
};
