#include "dialogs/BackStagePagePrint.h"

#include "BaseCalss/document/Base.h"
#include "controls/SpinButtonCtrl.h"
#include "dialogs/OptionPageFields.h"
#include "foundation/NumberText.h"
#include "foundation/Settings.h"
#include "platform/ui/DialogItem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>

#include <algorithm>
#include <cmath>

std::function<CBackStagePagePrint::SPrintView()> CBackStagePagePrint::s_fnActiveView;

namespace
{
// A number field, its range, its spin button and the spin's range.
struct SNumberField {
    int nEdit;
    int nMin;
    int nMax;
    int nSpin;
    int nSpinMin;
    int nSpinMax;
};

constexpr SNumberField arrNumberFields[] = {
    {CBackStagePagePrint::IDC_PAGES_ACROSS, 1, 100, CBackStagePagePrint::IDC_SPIN_ACROSS, 1, 100},
    {CBackStagePagePrint::IDC_PAGES_DOWN, 1, 100, CBackStagePagePrint::IDC_SPIN_DOWN, 1, 100},
    {CBackStagePagePrint::IDC_SCALE, 1, 300, CBackStagePagePrint::IDC_SPIN_SCALE, 1, 600},
    {CBackStagePagePrint::IDC_BORDER_LEFT, 0, 100, CBackStagePagePrint::IDC_SPIN_LEFT, 0, 100},
    {CBackStagePagePrint::IDC_BORDER_RIGHT, 0, 100, CBackStagePagePrint::IDC_SPIN_RIGHT, 0, 100},
    {CBackStagePagePrint::IDC_BORDER_TOP, 0, 100, CBackStagePagePrint::IDC_SPIN_TOP, 0, 100},
    {CBackStagePagePrint::IDC_BORDER_BOTTOM, 0, 100, CBackStagePagePrint::IDC_SPIN_BOTTOM, 0, 100},
    {CBackStagePagePrint::IDC_RETRY_TABLE_COLUMN, 1, 100, CBackStagePagePrint::IDC_SPIN_COLUMN, 1, 100},
};

// The number fields whose typing updates the preview (with the two fit-mode radios).
constexpr int arrTypingFocus[] = {
    CBackStagePagePrint::IDC_SCALE_MODE,    CBackStagePagePrint::IDC_FIT_MODE,
    CBackStagePagePrint::IDC_SCALE,         CBackStagePagePrint::IDC_PAGES_ACROSS,
    CBackStagePagePrint::IDC_PAGES_DOWN,    CBackStagePagePrint::IDC_BORDER_LEFT,
    CBackStagePagePrint::IDC_BORDER_RIGHT,  CBackStagePagePrint::IDC_BORDER_TOP,
    CBackStagePagePrint::IDC_BORDER_BOTTOM, CBackStagePagePrint::IDC_RETRY_TABLE_COLUMN,
};

constexpr int arrHeadings[] = {19620, 19621, 19622};

int ScaleOfFactor(double dFactor)
{
    return dFactor > 0 ? int(RoundDouble(100.0 / dFactor, 0)) : 100;
}

void EnableItem(QWidget* pPage, int nId, bool bEnable)
{
    if (QWidget* pItem = GetDlgItem(pPage, nId))
        pItem->setEnabled(bEnable);
}
} // namespace

CBackStagePagePrint::CBackStagePagePrint(QWidget* pParent)
    : CRibbonBackstagePagePrint(pParent, nTemplateId), m_timers([this](unsigned nId) { OnTimer(nId); })
{
}

CBackStagePagePrint::~CBackStagePagePrint()
{
    m_timers.KillAll();
}

bool CBackStagePagePrint::OnInitDialog()
{
    m_view = s_fnActiveView ? s_fnActiveView() : SPrintView();
    CRibbonBackstagePagePrint::OnInitDialog();

    for (const SNumberField& field : arrNumberFields) {
        if (auto* pSpin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(this, field.nSpin))) {
            pSpin->SetRange(field.nSpinMin, field.nSpinMax);
            pSpin->SetBuddy(qobject_cast<QLineEdit*>(GetDlgItem(this, field.nEdit)));
            pSpin->m_onDeltaPos = [this] { OnChangeOption(); };
        }
        if (auto* pEdit = qobject_cast<QLineEdit*>(GetDlgItem(this, field.nEdit)))
            connect(pEdit, &QLineEdit::textChanged, this, [this] { OnChangeSettings(); });
    }
    for (int nId : arrHeadings) {
        if (QWidget* pHeading = GetDlgItem(this, nId))
            pHeading->setFont(GetHeadingFont());
    }
    for (int nId : {int(IDC_SCALE_MODE), int(IDC_FIT_MODE)}) {
        if (auto* pRadio = qobject_cast<QAbstractButton*>(GetDlgItem(this, nId)))
            connect(pRadio, &QAbstractButton::clicked, this, [this] { OnChangePrintScale(); });
    }
    for (int nId = IDC_RETRY_HEADER; nId <= IDC_FOOTER_FRAME; ++nId) {
        if (auto* pCheck = qobject_cast<QAbstractButton*>(GetDlgItem(this, nId)))
            connect(pCheck, &QAbstractButton::clicked, this, [this] { OnChangeOption(); });
    }
    if (auto* pCheck = qobject_cast<QAbstractButton*>(GetDlgItem(this, IDC_PAGE_NUMBER)))
        connect(pCheck, &QAbstractButton::clicked, this, [this] { OnChangeOption(); });

    TakeViewLayout();
    EnableControls();
    DoDataExchange(false);
    m_bInitialized = true;

    // The printer the settings were written for gets their paper and orientation.
    QPrinter* pPrinter = GetPrinter();
    if (pPrinter && pPrinter->isValid() && GetDeviceName() == g_settings.Print.strDeviceName) {
        const auto& print = g_settings.Print;
        QPageSize sizePage = PageSizeOfCode(print.nPaperSize);
        if (CodeOfPageSize(sizePage) != print.nPaperSize && print.nPaperWidth > 0 && print.nPaperLength > 0) {
            sizePage = QPageSize(QSizeF(std::min(print.nPaperWidth, print.nPaperLength) / 10.0,
                                        std::max(print.nPaperWidth, print.nPaperLength) / 10.0),
                                 QPageSize::Millimeter);
        }
        pPrinter->setPageLayout(QPageLayout(
            sizePage, print.nOrientation == 1 ? QPageLayout::Portrait : QPageLayout::Landscape, QMarginsF()));
        UpdatePrinterProperties(true);
    }
    return true;
}

QSize CBackStagePagePrint::ViewLayout() const
{
    const QSize layout = m_view.fnLayout ? m_view.fnLayout() : QSize(1, 1);
    return QSize(std::max(1, layout.width()), std::max(1, layout.height()));
}

void CBackStagePagePrint::TakeViewLayout()
{
    const QSize layout = ViewLayout();
    SetPageCount(layout.width() * layout.height());
    if (CBase* pBase = m_view.pBase) {
        pBase->m_nPrintInt[1] = layout.width();
        pBase->m_nPrintInt[2] = layout.height();
        m_nPrintScale = ScaleOfFactor(pBase->m_dPrintScale[0]);
    }
}

void CBackStagePagePrint::showEvent(QShowEvent* pEvent)
{
    CRibbonBackstagePagePrint::showEvent(pEvent);
    if (!m_bInitialized)
        return;
    // Shown again: the active view may be another one, or printed since.
    m_timers.KillTimer(nTimerUpdate);
    m_view = s_fnActiveView ? s_fnActiveView() : SPrintView();
    RefreshPreview();
    TakeViewLayout();
    EnableControls();
    DoDataExchange(false);
}

CRibbonBackstagePagePrint::STarget CBackStagePagePrint::GetTarget() const
{
    STarget target;
    target.pClient = m_view.pBase ? m_view.pClient : nullptr;
    target.strFileName = m_view.strFileName;
    target.strFolder = m_view.strFolder;
    // The printer printed on is kept with its paper for the next run, as the print dialog
    // keeps it; then what follows the view's printouts.
    target.fnAfterPrint = [this, fnAfter = m_view.fnAfterPrint] {
        StorePrinterSettings();
        if (fnAfter)
            fnAfter();
    };
    return target;
}

void CBackStagePagePrint::StorePrinterSettings() const
{
    const QPrinter* pPrinter = GetPrinter();
    if (!pPrinter)
        return;
    auto& print = g_settings.Print;
    const QPageLayout layout = pPrinter->pageLayout();
    print.strDeviceName = GetDeviceName();
    print.nOrientation = layout.orientation() == QPageLayout::Portrait ? 1 : 2;
    print.nPaperSize = CodeOfPageSize(layout.pageSize());
    const QSizeF sizePaper = layout.pageSize().size(QPageSize::Millimeter);
    print.nPaperWidth = int(std::lround(sizePaper.width() * 10));
    print.nPaperLength = int(std::lround(sizePaper.height() * 10));
}

void CBackStagePagePrint::UpdatePrinterProperties(bool bUpdate)
{
    CRibbonBackstagePagePrint::UpdatePrinterProperties(bUpdate);
    if (bUpdate && m_bInitialized)
        UpdateSettings();
}

void CBackStagePagePrint::OnLayoutPreview()
{
    // The shown page is drawn again before the kit lays it out.
    if (HasPreview()) {
        if (QWidget* pPreview = GetDlgItem(this, IDC_PREVIEW))
            pPreview->update();
    }
    CRibbonBackstagePagePrint::OnLayoutPreview();
}

int CBackStagePagePrint::CheckPrintSettings()
{
    // Edits still waiting for their delay are read first; a refused one stops the printout.
    if (m_timers.IsActive(nTimerUpdate)) {
        m_timers.KillTimer(nTimerUpdate);
        if (!DoDataExchange(true))
            return 0;
        EnableControls();
        if (m_view.pBase && m_view.pBase->m_nPrintInt[0] == 0)
            m_view.pBase->m_dPrintScale[0] = 100.0 / m_nPrintScale;
    }
    return CRibbonBackstagePagePrint::CheckPrintSettings() != 0 ? 1 : 0;
}

void CBackStagePagePrint::EnableControls()
{
    const bool bFit = m_view.pBase && m_view.pBase->m_nPrintInt[0] == 1;
    for (int nId : {int(IDC_PAGES_ACROSS), int(IDC_PAGES_DOWN), int(IDC_SPIN_ACROSS), int(IDC_SPIN_DOWN)})
        EnableItem(this, nId, bFit);
    for (int nId : {int(IDC_SCALE), int(IDC_SPIN_SCALE)})
        EnableItem(this, nId, !bFit);
    const bool bTable = g_settings.Print.bRetryTable != 0;
    EnableItem(this, IDC_RETRY_TABLE_COLUMN, bTable);
    EnableItem(this, IDC_SPIN_COLUMN, bTable);
}

bool CBackStagePagePrint::DoDataExchange(bool bSaveAndValidate)
{
    auto& print = g_settings.Print;
    CBase* pBase = m_view.pBase;
    int nAcross = pBase ? pBase->m_nPrintInt[1] : 1;
    int nDown = pBase ? pBase->m_nPrintInt[2] : 1;
    int* arrValues[] = {&nAcross,
                        &nDown,
                        &m_nPrintScale,
                        &print.nBorderLeft,
                        &print.nBorderRight,
                        &print.nBorderTop,
                        &print.nBorderBottom,
                        &print.nRetryTableColumn};
    int* arrChecks[] = {&print.bRetryHeader, &print.bRetryFooter, &print.bRetryCalendar, &print.bRetryTable,
                        &print.bRetryFrame,  &print.bHeaderFrame, &print.bFooterFrame};
    if (!bSaveAndValidate) {
        m_timers.KillTimer(nTimerUpdate);
        const bool bFit = pBase && pBase->m_nPrintInt[0] == 1;
        COptionPageFields::SetCheck(this, IDC_SCALE_MODE, !bFit);
        COptionPageFields::SetCheck(this, IDC_FIT_MODE, bFit);
        for (size_t i = 0; i < std::size(arrNumberFields); ++i)
            COptionPageFields::SetText(this, arrNumberFields[i].nEdit, QString::number(*arrValues[i]));
        for (int i = 0; i < int(std::size(arrChecks)); ++i)
            COptionPageFields::SetCheck(this, IDC_RETRY_HEADER + i, *arrChecks[i] != 0);
        COptionPageFields::SetCheck(this, IDC_PAGE_NUMBER, print.bPageBorderMarker != 0);
        // Filling the fields is no edit of the user's.
        m_timers.KillTimer(nTimerUpdate);
        return true;
    }
    // Every field is read and checked before anything is stored.
    qint64 arrRead[std::size(arrNumberFields)] = {};
    for (size_t i = 0; i < std::size(arrNumberFields); ++i) {
        const SNumberField& field = arrNumberFields[i];
        arrRead[i] = *arrValues[i];
        if (!COptionPageFields::ReadInteger(this, field.nEdit, arrRead[i], true, field.nMin, field.nMax))
            return false;
    }
    if (pBase)
        pBase->m_nPrintInt[0] = COptionPageFields::GetCheck(this, IDC_FIT_MODE) ? 1 : 0;
    for (size_t i = 0; i < std::size(arrNumberFields); ++i)
        *arrValues[i] = int(arrRead[i]);
    if (pBase) {
        pBase->m_nPrintInt[1] = nAcross;
        pBase->m_nPrintInt[2] = nDown;
    }
    for (int i = 0; i < int(std::size(arrChecks)); ++i)
        *arrChecks[i] = COptionPageFields::GetCheck(this, IDC_RETRY_HEADER + i) ? 1 : 0;
    // One box for both: page numbers and the cut marks at the page borders.
    print.bPageNumber = print.bPageBorderMarker = COptionPageFields::GetCheck(this, IDC_PAGE_NUMBER) ? 1 : 0;
    return true;
}

void CBackStagePagePrint::OnChangeOption()
{
    m_timers.KillTimer(nTimerUpdate);
    m_timers.SetTimer(nTimerUpdate, nDelayOption);
}

void CBackStagePagePrint::OnChangeSettings()
{
    const QWidget* pFocus = window() ? window()->focusWidget() : nullptr;
    const int nFocus = pFocus && isAncestorOf(pFocus) ? GetDlgCtrlID(pFocus) : 0;
    if (std::find(std::begin(arrTypingFocus), std::end(arrTypingFocus), nFocus) == std::end(arrTypingFocus))
        return;
    m_timers.KillTimer(nTimerUpdate);
    m_timers.SetTimer(nTimerUpdate, nDelaySettings);
}

void CBackStagePagePrint::OnChangePrintScale()
{
    // Only the mode is taken at once; the numbers follow with the delayed update.
    if (CBase* pBase = m_view.pBase)
        pBase->m_nPrintInt[0] = COptionPageFields::GetCheck(this, IDC_FIT_MODE) ? 1 : 0;
    EnableControls();
    OnChangeSettings();
}

void CBackStagePagePrint::OnTimer(unsigned nId)
{
    if (nId != nTimerUpdate || !HasPreview())
        return;
    m_timers.KillTimer(nTimerUpdate);
    if (!DoDataExchange(true))
        return;
    EnableControls();
    if (m_view.pBase && m_view.pBase->m_nPrintInt[0] == 0)
        m_view.pBase->m_dPrintScale[0] = 100.0 / m_nPrintScale;
    RefreshPreview();
    UpdateSettings();
}

void CBackStagePagePrint::UpdateSettings()
{
    CBase* pBase = m_view.pBase;
    const QSize layout = ViewLayout();
    if (pBase && pBase->m_nPrintInt[0] == 1) {
        // The scale the fitting came to.
        m_nPrintScale = ScaleOfFactor(pBase->m_dPrintScale[0]);
    } else if (pBase) {
        pBase->m_nPrintInt[1] = layout.width();
        pBase->m_nPrintInt[2] = layout.height();
    }
    SetPageCount(layout.width() * layout.height());
    EnableControls();
    UpdatePreview();
    DoDataExchange(false);
}
