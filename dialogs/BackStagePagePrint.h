#pragma once

// The backstage's print page (template 20461): the kit's printer, copies and preview with the
// program's print layout: scaling by a percentage or fitting to pages across and down, page
// borders, what repeats on every page, header and footer frames and page numbers. The
// values live in the active view's shared state and in the print settings; edits update the
// preview after a short delay (timer 1: 10 ms after a click, 500 ms after typing). A number
// refused by its range is neither stored nor used for the preview.
#include "dialogs/RibbonBackstagePagePrint.h"
#include "platform/ui/WindowTimers.h"

#include <QSize>

#include <functional>

class CBase;

class CBackStagePagePrint : public CRibbonBackstagePagePrint
{
public:
    enum {
        IDC_SCALE_MODE = 17486, // scale by percent
        IDC_FIT_MODE = 17487,   // fit to pages
        IDC_PAGES_ACROSS = 17008,
        IDC_PAGES_DOWN = 17009,
        IDC_SCALE = 17035,
        IDC_BORDER_LEFT = 17030,
        IDC_BORDER_RIGHT = 17031,
        IDC_BORDER_TOP = 17032,
        IDC_BORDER_BOTTOM = 17033,
        IDC_RETRY_TABLE_COLUMN = 17034,
        IDC_RETRY_HEADER = 15390,
        IDC_RETRY_FOOTER = 15391,
        IDC_RETRY_CALENDAR = 15392,
        IDC_RETRY_TABLE = 15393,
        IDC_RETRY_FRAME = 15394,
        IDC_HEADER_FRAME = 15395,
        IDC_FOOTER_FRAME = 15396,
        IDC_PAGE_NUMBER = 15442,
        IDC_SPIN_ACROSS = 17760,
        IDC_SPIN_DOWN = 17770,
        IDC_SPIN_LEFT = 17780,
        IDC_SPIN_RIGHT = 17790,
        IDC_SPIN_TOP = 17800,
        IDC_SPIN_BOTTOM = 17810,
        IDC_SPIN_SCALE = 17820,
        IDC_SPIN_COLUMN = 17830,
    };
    static constexpr unsigned nTimerUpdate = 1;
    static constexpr unsigned nDelayOption = 10;
    static constexpr unsigned nDelaySettings = 500;

    // The active view's side of printing: its shared state, its print side, the pages
    // across and down its last print layout came to, what follows a printout, and the name
    // and folder a PDF file gets proposed (the project's, as its exports).
    struct SPrintView {
        CBase* pBase = nullptr;
        CPrintClient* pClient = nullptr;
        std::function<QSize()> fnLayout;
        std::function<void()> fnAfterPrint;
        QString strFileName;
        QString strFolder;
    };
    // Set by the main frame; tests set their own.
    static std::function<SPrintView()> s_fnActiveView;

    explicit CBackStagePagePrint(QWidget* pParent = nullptr);
    ~CBackStagePagePrint() override;

    CBase* GetBase() const { return m_view.pBase; }
    int GetPrintScale() const { return m_nPrintScale; }
    bool IsUpdatePending() const { return m_timers.IsActive(nTimerUpdate); }
    int GetUpdateDelay() const { return m_timers.GetInterval(nTimerUpdate); }

    // Moves the values into the controls (false) or reads them back with their ranges
    // (true); a refused field shows the range message, takes the focus and nothing of the
    // pass is stored.
    bool DoDataExchange(bool bSaveAndValidate);
    void EnableControls();
    void UpdateSettings();
    void OnChangeOption();
    void OnChangeSettings();
    void OnChangePrintScale();
    void OnTimer(unsigned nId) override;

protected:
    bool OnInitDialog() override;
    STarget GetTarget() const override;
    void UpdatePrinterProperties(bool bUpdate) override;
    void OnLayoutPreview() override;
    int CheckPrintSettings() override;
    void showEvent(QShowEvent* pEvent) override;

private:
    // The printer's name, orientation and paper into the print settings.
    void StorePrinterSettings() const;
    // The active view's values taken again: page count, pages across and down, scale.
    void TakeViewLayout();
    QSize ViewLayout() const;

    SPrintView m_view;
    int m_nPrintScale = 100;
    bool m_bInitialized = false;
    CWindowTimers m_timers;
};
