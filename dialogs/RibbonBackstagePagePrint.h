#pragma once

// The backstage's print page as the ribbon kit gives it: a Print button with the number of
// copies, the choice of printer (the system's printers and a PDF writer), the pages to print
// (all, the page shown, or a custom list such as "1-3, 5"), orientation and paper, and a
// preview of the pages at the chosen paper that pages forward and back. What it prints comes
// from its target: the print side of the active view. Derived pages add settings of their
// own to the template and hook into the virtual steps.
#include "platform/ui/MessageWnd.h"
#include "platform/ui/PrintInfo.h"

#include <QList>
#include <QPair>
#include <QPicture>
#include <QPrinter>
#include <QWidget>

#include <functional>
#include <memory>

class CPrintClient;
class QScrollArea;

class CRibbonBackstagePagePrint : public QWidget, public CMessageWnd
{
public:
    static constexpr int nTemplateId = 20461;
    enum {
        IDC_PRINT = 19700,
        IDC_COPIES = 19701,
        IDC_COPIES_SPIN = 19702,
        IDC_PRINTER = 19703,
        IDC_PAGES_MODE = 19704,
        IDC_PAGES = 19705,
        IDC_ORIENTATION = 19706,
        IDC_PAPER = 19707,
        IDC_PREVIEW = 19708,
        IDC_PAGE_PREV = 19709,
        IDC_PAGE_NEXT = 19710,
        IDC_PAGE_LABEL = 19711,
    };
    static constexpr unsigned IDS_ALL_PAGES = 62060;
    static constexpr unsigned IDS_CURRENT_PAGE = 62061;
    static constexpr unsigned IDS_CUSTOM_PAGES = 62062;
    static constexpr unsigned IDS_PORTRAIT = 62063;
    static constexpr unsigned IDS_LANDSCAPE = 62064;
    static constexpr unsigned IDS_PDF_PRINTER = 62065;
    static constexpr unsigned IDS_BAD_RANGE = 62066;
    static constexpr unsigned IDS_PDF_FILTER = 62067;
    static constexpr unsigned IDS_PAGE_OF = 62028;
    // The pages modes of IDC_PAGES_MODE.
    enum { kAllPages = 0, kCurrentPage = 1, kCustomPages = 2 };
    static constexpr int kMaxCopies = 9999;
    // Resolution at which the preview records its pages.
    static constexpr int kPreviewDpi = 300;
    // Paper codes offered (the settings' codes): Letter, Legal, A3, A4, A5.
    static const QList<int>& PaperCodes();
    static QPageSize PageSizeOfCode(int nCode);
    static int CodeOfPageSize(const QPageSize& size);

    // What the page prints: the print side of the active view, and what runs after a
    // printout (whether or not it printed); the name and folder the PDF file's dialog
    // proposes.
    struct STarget {
        CPrintClient* pClient = nullptr;
        std::function<void()> fnAfterPrint;
        QString strFileName;
        QString strFolder;
    };

    explicit CRibbonBackstagePagePrint(QWidget* pParent = nullptr, int nTemplate = nTemplateId);
    ~CRibbonBackstagePagePrint() override;

    // Builds the controls from the template and runs OnInitDialog; once.
    bool Create();

    // The page list of a custom range: numbers and ranges "n-m" separated by commas, blanks
    // allowed around them, every page within 1..nMaxPage and no range backwards. False for
    // an empty or malformed text.
    static bool ParsePageRanges(const QString& strText, int nMaxPage, QList<QPair<int, int>>& ranges);

    // The printers offered, in the order of the list: the system's, then the PDF writer
    // (an empty name).
    static QStringList AvailablePrinters();
    QPrinter* GetPrinter() const { return m_pPrinter.get(); }
    // The printer's name as the settings keep it (empty for the PDF writer).
    QString GetDeviceName() const;
    // Chooses a printer of the list by name; false when it is not offered.
    bool SelectPrinter(const QString& strName);

    // Whether there is a preview: a valid printer and something to print.
    bool HasPreview() const;
    int GetPreviewPageCount() const { return int(m_pages.size()); }
    const QList<QPicture>& GetPreviewPages() const { return m_pages; }
    QSize GetPreviewPageSize() const { return m_sizePage; }
    // The preview page shown, from 1.
    int GetCurrentPage() const { return m_nCurrent; }
    bool SetCurrentPage(int nPage);
    // The document's page count, as the derived page tells it.
    void SetPageCount(int nPages);
    int GetPageCount() const { return m_nPageCount; }

    // Records the preview's pages again from the target.
    void RefreshPreview();
    // Shows the current page again with its number and the paging buttons.
    void UpdatePreview();

    // Prints with the page's printer, copies and pages; the pages printed (0 when the
    // settings are refused, the PDF file is not chosen or nothing printed).
    unsigned Print();
    // The printer the user chose last in this run (empty: the PDF writer); none chosen yet
    // while s_bSessionPrinter is false.
    static bool s_bSessionPrinter;
    static QString s_strSessionPrinter;
    // A file the PDF writer writes without asking for one.
    void SetOutputFile(const QString& strPath) { m_strOutputFile = strPath; }

protected:
    virtual bool OnInitDialog();
    virtual STarget GetTarget() const;
    // Applies the chosen printer, orientation and paper to the preview; with bUpdate the
    // preview is recorded again.
    virtual void UpdatePrinterProperties(bool bUpdate);
    // Before the shown preview page is laid out in its area.
    virtual void OnLayoutPreview();
    // 1 when the copies and pages can be printed on the printer, 0 after the message that
    // says why.
    virtual int CheckPrintSettings();

    bool event(QEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    // The backstage heading font for this page.
    QFont GetHeadingFont() const;
    // Closes the backstage view the page sits in.
    void CloseBackstage();

private:
    class CPreviewArea;
    void OnPrinterChanged();
    void OnPagesModeChanged();
    void FillPrinterControls();
    void ReadPrinterControls();
    void LayoutPreview();

    int m_nTemplate;
    bool m_bCreated = false;
    std::unique_ptr<QPrinter> m_pPrinter;
    QString m_strOutputFile;
    QList<QPicture> m_pages;
    QSize m_sizePage;
    int m_nCurrent = 1;
    int m_nPageCount = 1;
    bool m_bFilling = false;
    QSize m_sizeTemplate;
    QRect m_rectPreview;
    QRect m_rectSettings;
    QList<QPair<QWidget*, QRect>> m_belowPreview;
    CPreviewArea* m_pPreview = nullptr;
    QScrollArea* m_pSettings = nullptr;
};
