#include "dialogs/RibbonBackstagePagePrint.h"

#include "controls/DialogTemplateLoader.h"
#include "controls/FileDialog.h"
#include "controls/RibbonBackstageView.h"
#include "controls/SpinButtonCtrl.h"
#include "dialogs/OptionPageFields.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "platform/ui/DialogItem.h"
#include "platform/ui/PrintLoop.h"
#include "platform/ui/WindowMessage.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPainter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>

bool CRibbonBackstagePagePrint::s_bSessionPrinter = false;
QString CRibbonBackstagePagePrint::s_strSessionPrinter;

namespace
{
constexpr int nIdOk = 1;
// The PDF writer's place in the printer list carries this data instead of a name.
const QString strPdfData = QStringLiteral("\x01pdf");

// Prints a list of the document's pages (each as often as the copies ask, collated) by
// numbering the loop's pages 1..n and handing the client the document page each stands for.
class CPageListClient : public CPrintClient
{
public:
    CPageListClient(CPrintClient& inner, QList<int> pages, int nCopies)
        : m_inner(inner), m_chosen(std::move(pages)), m_nCopies(std::max(1, nCopies))
    {
    }
    bool OnPreparePrinting(CPrintInfo* pInfo) override { return m_inner.OnPreparePrinting(pInfo); }
    void OnBeginPrinting(QPainter* pPainter, CPrintInfo* pInfo) override
    {
        m_inner.OnBeginPrinting(pPainter, pInfo);
        m_nDocumentMax = pInfo->GetMaxPage();
        QList<int> pages;
        if (m_chosen.isEmpty()) {
            for (unsigned n = pInfo->GetMinPage(); n <= m_nDocumentMax && n < CPrintLoop::kMaxPages; ++n)
                pages.append(int(n));
        } else {
            for (int n : m_chosen) {
                if (n >= int(pInfo->GetMinPage()) && unsigned(n) <= m_nDocumentMax)
                    pages.append(n);
            }
        }
        for (int c = 0; c < m_nCopies; ++c)
            m_pages.append(pages);
        pInfo->SetMaxPage(unsigned(m_pages.size()));
        pInfo->SetFromToPage(1, unsigned(m_pages.size()));
    }
    void OnPrepareDC(QPainter* pPainter, CPrintInfo* pInfo) override
    {
        Forward(pInfo, [&] { m_inner.OnPrepareDC(pPainter, pInfo); });
    }
    void OnPrint(QPainter* pPainter, CPrintInfo* pInfo) override
    {
        Forward(pInfo, [&] { m_inner.OnPrint(pPainter, pInfo); });
    }
    void OnEndPrinting(QPainter* pPainter, CPrintInfo* pInfo) override { m_inner.OnEndPrinting(pPainter, pInfo); }

private:
    template <typename F> void Forward(CPrintInfo* pInfo, F step)
    {
        const unsigned nLoopPage = pInfo->m_nCurPage;
        const unsigned nLoopMax = pInfo->GetMaxPage();
        if (nLoopPage < 1 || nLoopPage > unsigned(m_pages.size())) {
            pInfo->m_bContinuePrinting = false;
            return;
        }
        pInfo->m_nCurPage = unsigned(m_pages[int(nLoopPage) - 1]);
        pInfo->SetMaxPage(m_nDocumentMax);
        step();
        pInfo->m_nCurPage = nLoopPage;
        pInfo->SetMaxPage(nLoopMax);
    }

    CPrintClient& m_inner;
    QList<int> m_chosen;
    int m_nCopies;
    QList<int> m_pages;
    unsigned m_nDocumentMax = 0;
};

QComboBox* Combo(const QWidget* pPage, int nId)
{
    return qobject_cast<QComboBox*>(GetDlgItem(pPage, nId));
}
} // namespace

// The shown preview page: white on grey, as large as the area allows.
class CRibbonBackstagePagePrint::CPreviewArea : public QWidget
{
public:
    explicit CPreviewArea(CRibbonBackstagePagePrint* pPage) : QWidget(pPage), m_pPage(pPage)
    {
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, QColor(0xC8, 0xC8, 0xC8));
        setPalette(palette);
    }
    // Where the current page is drawn.
    QRect PageRect() const
    {
        const QSize sizePage = m_pPage->GetPreviewPageSize();
        if (sizePage.isEmpty())
            return {};
        QSize size = sizePage.scaled(rect().adjusted(8, 8, -8, -8).size(), Qt::KeepAspectRatio);
        size = size.expandedTo(QSize(1, 1));
        return QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const int nPage = m_pPage->GetCurrentPage();
        if (nPage < 1 || nPage > m_pPage->GetPreviewPageCount())
            return;
        const QRect rectPage = PageRect();
        painter.fillRect(rectPage.translated(3, 3), QColor(0x80, 0x80, 0x80));
        painter.fillRect(rectPage, Qt::white);
        painter.setClipRect(rectPage);
        painter.translate(rectPage.topLeft());
        const QSize sizePage = m_pPage->GetPreviewPageSize();
        painter.scale(double(rectPage.width()) / sizePage.width(), double(rectPage.height()) / sizePage.height());
        QPicture picture = m_pPage->GetPreviewPages()[nPage - 1];
        picture.play(&painter);
    }

private:
    CRibbonBackstagePagePrint* m_pPage;
};

const QList<int>& CRibbonBackstagePagePrint::PaperCodes()
{
    static const QList<int> codes = {1, 5, 8, 9, 11};
    return codes;
}

QPageSize CRibbonBackstagePagePrint::PageSizeOfCode(int nCode)
{
    switch (nCode) {
    case 1:
        return QPageSize(QPageSize::Letter);
    case 5:
        return QPageSize(QPageSize::Legal);
    case 8:
        return QPageSize(QPageSize::A3);
    case 11:
        return QPageSize(QPageSize::A5);
    default:
        return QPageSize(QPageSize::A4);
    }
}

int CRibbonBackstagePagePrint::CodeOfPageSize(const QPageSize& size)
{
    switch (size.id()) {
    case QPageSize::Letter:
        return 1;
    case QPageSize::Legal:
        return 5;
    case QPageSize::A3:
        return 8;
    case QPageSize::A4:
        return 9;
    case QPageSize::A5:
        return 11;
    default:
        return 256;
    }
}

CRibbonBackstagePagePrint::CRibbonBackstagePagePrint(QWidget* pParent, int nTemplate)
    : QWidget(pParent), CMessageWnd(this), m_nTemplate(nTemplate),
      m_pPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setAutoFillBackground(true);
}

CRibbonBackstagePagePrint::~CRibbonBackstagePagePrint() = default;

bool CRibbonBackstagePagePrint::ParsePageRanges(const QString& strText, int nMaxPage, QList<QPair<int, int>>& ranges)
{
    ranges.clear();
    // A page number: digits only (blanks around them allowed), within 1..nMaxPage.
    const auto number = [nMaxPage](const QString& str, int& n) {
        const QString s = str.trimmed();
        if (s.isEmpty())
            return false;
        qint64 nValue = 0;
        for (QChar ch : s) {
            if (ch < u'0' || ch > u'9')
                return false;
            nValue = nValue * 10 + (ch.unicode() - u'0');
            if (nValue > nMaxPage)
                return false;
        }
        n = int(nValue);
        return n >= 1;
    };
    if (strText.trimmed().isEmpty())
        return false;
    for (const QString& strItem : strText.split(u',')) {
        const qsizetype nDash = strItem.indexOf(u'-');
        int nFrom = 0;
        int nTo = 0;
        if (nDash < 0) {
            if (!number(strItem, nFrom)) {
                ranges.clear();
                return false;
            }
            nTo = nFrom;
        } else if (!number(strItem.left(nDash), nFrom) || !number(strItem.mid(nDash + 1), nTo) || nTo < nFrom) {
            ranges.clear();
            return false;
        }
        ranges.append({nFrom, nTo});
    }
    return true;
}

QStringList CRibbonBackstagePagePrint::AvailablePrinters()
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    names.append(QString());
    return names;
}

QString CRibbonBackstagePagePrint::GetDeviceName() const
{
    return m_pPrinter->outputFormat() == QPrinter::PdfFormat ? QString() : m_pPrinter->printerName();
}

bool CRibbonBackstagePagePrint::SelectPrinter(const QString& strName)
{
    QComboBox* pCombo = Combo(this, IDC_PRINTER);
    const int nIndex = pCombo ? pCombo->findData(strName.isEmpty() ? strPdfData : strName) : -1;
    if (nIndex < 0)
        return false;
    if (pCombo->currentIndex() != nIndex)
        pCombo->setCurrentIndex(nIndex);
    else
        OnPrinterChanged();
    return true;
}

bool CRibbonBackstagePagePrint::Create()
{
    if (m_bCreated)
        return true;
    m_bCreated = true;
    if (!CDialogTemplateLoader::LoadInto(this, m_nTemplate))
        return false;
    m_sizeTemplate = size();
    // The preview takes the place the template holds for it; what lies below it moves with
    // the bottom edge.
    m_rectPreview = QRect(m_sizeTemplate.width() / 2, 0, m_sizeTemplate.width() / 2, m_sizeTemplate.height());
    if (QWidget* pPlace = GetDlgItem(this, IDC_PREVIEW)) {
        m_rectPreview = pPlace->geometry();
        delete pPlace;
    }
    m_pPreview = new CPreviewArea(this);
    SetDlgCtrlID(m_pPreview, IDC_PREVIEW);
    m_pPreview->setGeometry(m_rectPreview);
    // The settings left of the preview scroll when the page is lower than they are.
    m_pSettings = new QScrollArea(this);
    m_pSettings->setFrameShape(QFrame::NoFrame);
    m_pSettings->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* pColumn = new QWidget;
    int nBottom = 0;
    for (QWidget* pChild : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (pChild == m_pPreview || pChild == m_pSettings)
            continue;
        const QRect rect = pChild->geometry();
        if (rect.left() >= m_rectPreview.left()) {
            m_belowPreview.append({pChild, rect});
            continue;
        }
        pChild->setParent(pColumn);
        pChild->setGeometry(rect);
        nBottom = std::max(nBottom, rect.bottom() + 1);
    }
    const int nScrollBar = m_pSettings->verticalScrollBar()->sizeHint().width();
    pColumn->resize(std::max(40, m_rectPreview.left() - 4 - nScrollBar), nBottom + 8);
    m_pSettings->setWidget(pColumn);
    m_rectSettings = QRect(0, 0, m_rectPreview.left() - 4, m_sizeTemplate.height());
    m_pSettings->setGeometry(m_rectSettings);
    m_pSettings->lower();
    return OnInitDialog();
}

bool CRibbonBackstagePagePrint::OnInitDialog()
{
    if (auto* pSpin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(this, IDC_COPIES_SPIN))) {
        pSpin->SetRange(1, kMaxCopies);
        pSpin->SetBuddy(qobject_cast<QLineEdit*>(GetDlgItem(this, IDC_COPIES)));
    }
    COptionPageFields::SetText(this, IDC_COPIES, QStringLiteral("1"));
    for (int nId : {19714, 19715}) {
        if (QWidget* pHeading = GetDlgItem(this, nId))
            pHeading->setFont(GetHeadingFont());
    }
    if (auto* pButton = qobject_cast<QAbstractButton*>(GetDlgItem(this, IDC_PRINT))) {
        connect(pButton, &QAbstractButton::clicked, this, [this] {
            if (Print() > 0)
                CloseBackstage();
        });
    }
    m_bFilling = true;
    if (QComboBox* pPrinters = Combo(this, IDC_PRINTER)) {
        for (const QString& strName : AvailablePrinters()) {
            if (strName.isEmpty())
                pPrinters->addItem(LoadResourceString(IDS_PDF_PRINTER), strPdfData);
            else
                pPrinters->addItem(strName, strName);
        }
        connect(pPrinters, &QComboBox::currentIndexChanged, this, [this] {
            if (m_bFilling)
                return;
            OnPrinterChanged();
            s_bSessionPrinter = true;
            s_strSessionPrinter = GetDeviceName();
        });
    }
    if (QComboBox* pMode = Combo(this, IDC_PAGES_MODE)) {
        for (unsigned nId : {IDS_ALL_PAGES, IDS_CURRENT_PAGE, IDS_CUSTOM_PAGES})
            pMode->addItem(LoadResourceString(nId));
        connect(pMode, &QComboBox::currentIndexChanged, this, [this] { OnPagesModeChanged(); });
    }
    if (QComboBox* pOrientation = Combo(this, IDC_ORIENTATION)) {
        pOrientation->addItem(LoadResourceString(IDS_PORTRAIT), int(QPageLayout::Portrait));
        pOrientation->addItem(LoadResourceString(IDS_LANDSCAPE), int(QPageLayout::Landscape));
    }
    if (QComboBox* pPaper = Combo(this, IDC_PAPER)) {
        for (int nCode : PaperCodes())
            pPaper->addItem(PageSizeOfCode(nCode).name(), nCode);
    }
    for (int nId : {int(IDC_ORIENTATION), int(IDC_PAPER)}) {
        if (QComboBox* pCombo = Combo(this, nId)) {
            connect(pCombo, &QComboBox::currentIndexChanged, this, [this] {
                if (m_bFilling)
                    return;
                ReadPrinterControls();
                UpdatePrinterProperties(true);
            });
        }
    }
    if (auto* pPrev = qobject_cast<QAbstractButton*>(GetDlgItem(this, IDC_PAGE_PREV)))
        connect(pPrev, &QAbstractButton::clicked, this, [this] { SetCurrentPage(m_nCurrent - 1); });
    if (auto* pNext = qobject_cast<QAbstractButton*>(GetDlgItem(this, IDC_PAGE_NEXT)))
        connect(pNext, &QAbstractButton::clicked, this, [this] { SetCurrentPage(m_nCurrent + 1); });
    m_bFilling = false;
    OnPagesModeChanged();

    // The printer chosen last in this run of the program, else the system's default, else
    // the first offered.
    const QStringList printers = AvailablePrinters();
    QString strChoice = printers.front();
    const QString strDefault = QPrinterInfo::defaultPrinterName();
    if (s_bSessionPrinter && printers.contains(s_strSessionPrinter))
        strChoice = s_strSessionPrinter;
    else if (!strDefault.isEmpty() && printers.contains(strDefault))
        strChoice = strDefault;
    if (QComboBox* pPrinters = Combo(this, IDC_PRINTER)) {
        m_bFilling = true;
        pPrinters->setCurrentIndex(std::max(0, pPrinters->findData(strChoice.isEmpty() ? strPdfData : strChoice)));
        m_bFilling = false;
    }
    OnPrinterChanged();
    return true;
}

CRibbonBackstagePagePrint::STarget CRibbonBackstagePagePrint::GetTarget() const
{
    return {};
}

void CRibbonBackstagePagePrint::OnPrinterChanged()
{
    QComboBox* pPrinters = Combo(this, IDC_PRINTER);
    const QString strData =
        pPrinters && pPrinters->currentIndex() >= 0 ? pPrinters->currentData().toString() : strPdfData;
    const QPageLayout layout = m_pPrinter->pageLayout();
    m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (strData == strPdfData) {
        m_pPrinter->setOutputFormat(QPrinter::PdfFormat);
        m_pPrinter->setPageLayout(layout);
    } else {
        m_pPrinter->setPrinterName(strData);
    }
    m_pPrinter->setFullPage(true);
    FillPrinterControls();
    UpdatePrinterProperties(true);
}

void CRibbonBackstagePagePrint::FillPrinterControls()
{
    m_bFilling = true;
    const QPageLayout layout = m_pPrinter->pageLayout();
    if (QComboBox* pOrientation = Combo(this, IDC_ORIENTATION))
        pOrientation->setCurrentIndex(pOrientation->findData(int(layout.orientation())));
    if (QComboBox* pPaper = Combo(this, IDC_PAPER)) {
        const int nIndex = pPaper->findData(CodeOfPageSize(layout.pageSize()));
        if (nIndex < 0 && pPaper->findData(0) < 0)
            pPaper->addItem(layout.pageSize().name(), 0);
        pPaper->setCurrentIndex(nIndex >= 0 ? nIndex : pPaper->findData(0));
    }
    m_bFilling = false;
}

void CRibbonBackstagePagePrint::ReadPrinterControls()
{
    QPageLayout layout = m_pPrinter->pageLayout();
    if (QComboBox* pOrientation = Combo(this, IDC_ORIENTATION); pOrientation && pOrientation->currentIndex() >= 0)
        layout.setOrientation(QPageLayout::Orientation(pOrientation->currentData().toInt()));
    if (QComboBox* pPaper = Combo(this, IDC_PAPER); pPaper && pPaper->currentIndex() >= 0) {
        const int nCode = pPaper->currentData().toInt();
        if (nCode != 0)
            layout.setPageSize(PageSizeOfCode(nCode));
    }
    layout.setMargins(QMarginsF());
    m_pPrinter->setPageLayout(layout);
}

void CRibbonBackstagePagePrint::UpdatePrinterProperties(bool bUpdate)
{
    QPageLayout layout = m_pPrinter->pageLayout();
    layout.setMargins(QMarginsF());
    m_sizePage = layout.fullRectPixels(kPreviewDpi).size();
    FillPrinterControls();
    if (bUpdate)
        RefreshPreview();
}

bool CRibbonBackstagePagePrint::HasPreview() const
{
    return m_pPrinter && m_pPrinter->isValid() && GetTarget().pClient != nullptr && !m_sizePage.isEmpty();
}

void CRibbonBackstagePagePrint::SetPageCount(int nPages)
{
    m_nPageCount = std::max(1, nPages);
}

void CRibbonBackstagePagePrint::RefreshPreview()
{
    m_pages.clear();
    if (HasPreview()) {
        CPrintInfo info;
        m_pages = CPrintLoop::Preview(*GetTarget().pClient, m_sizePage, kPreviewDpi, info);
    }
    m_nCurrent = std::clamp(m_nCurrent, 1, std::max(1, int(m_pages.size())));
    UpdatePreview();
}

bool CRibbonBackstagePagePrint::SetCurrentPage(int nPage)
{
    if (nPage < 1 || nPage > GetPreviewPageCount())
        return false;
    m_nCurrent = nPage;
    UpdatePreview();
    return true;
}

void CRibbonBackstagePagePrint::UpdatePreview()
{
    OnLayoutPreview();
    LayoutPreview();
}

void CRibbonBackstagePagePrint::OnLayoutPreview() {}

void CRibbonBackstagePagePrint::LayoutPreview()
{
    const int nCount = GetPreviewPageCount();
    if (auto* pLabel = qobject_cast<QLabel*>(GetDlgItem(this, IDC_PAGE_LABEL))) {
        pLabel->setText(nCount > 0 ? LoadResourceString(IDS_PAGE_OF).arg(m_nCurrent).arg(nCount) : QString());
    }
    if (QWidget* pPrev = GetDlgItem(this, IDC_PAGE_PREV))
        pPrev->setEnabled(m_nCurrent > 1);
    if (QWidget* pNext = GetDlgItem(this, IDC_PAGE_NEXT))
        pNext->setEnabled(m_nCurrent < nCount);
    if (m_pPreview)
        m_pPreview->update();
}

void CRibbonBackstagePagePrint::OnPagesModeChanged()
{
    QComboBox* pMode = Combo(this, IDC_PAGES_MODE);
    if (QWidget* pPages = GetDlgItem(this, IDC_PAGES))
        pPages->setEnabled(pMode && pMode->currentIndex() == kCustomPages);
}

int CRibbonBackstagePagePrint::CheckPrintSettings()
{
    if (!m_pPrinter || !m_pPrinter->isValid())
        return 0;
    qint64 nCopies = 1;
    if (!COptionPageFields::ReadInteger(this, IDC_COPIES, nCopies, true, 1, kMaxCopies))
        return 0;
    QComboBox* pMode = Combo(this, IDC_PAGES_MODE);
    if (pMode && pMode->currentIndex() == kCustomPages) {
        QList<QPair<int, int>> ranges;
        if (!ParsePageRanges(COptionPageFields::GetText(this, IDC_PAGES), m_nPageCount, ranges)) {
            VelmMessageBoxId(int(IDS_BAD_RANGE), MB_ICONEXCLAMATION, m_nPageCount);
            if (auto* pEdit = qobject_cast<QLineEdit*>(GetDlgItem(this, IDC_PAGES))) {
                pEdit->setFocus();
                pEdit->selectAll();
            }
            return 0;
        }
    }
    return 1;
}

unsigned CRibbonBackstagePagePrint::Print()
{
    if (!CheckPrintSettings())
        return 0;
    const STarget target = GetTarget();
    if (!target.pClient)
        return 0;
    qint64 nCopies = 1;
    COptionPageFields::ParseInteger(COptionPageFields::GetText(this, IDC_COPIES), nCopies);
    QList<int> pages;
    QComboBox* pMode = Combo(this, IDC_PAGES_MODE);
    const int nMode = pMode ? pMode->currentIndex() : kAllPages;
    if (nMode == kCurrentPage) {
        pages.append(m_nCurrent);
    } else if (nMode == kCustomPages) {
        QList<QPair<int, int>> ranges;
        ParsePageRanges(COptionPageFields::GetText(this, IDC_PAGES), m_nPageCount, ranges);
        for (const auto& range : ranges) {
            for (int n = range.first; n <= range.second; ++n)
                pages.append(n);
        }
    }
    if (m_pPrinter->outputFormat() == QPrinter::PdfFormat) {
        QString strPath = m_strOutputFile;
        if (strPath.isEmpty()) {
            CFileDialog dialog(false, QStringLiteral("pdf"), target.strFileName, CFileDialog::OFN_OVERWRITEPROMPT,
                               LoadResourceString(IDS_PDF_FILTER), this);
            dialog.SetInitialFolder(target.strFolder);
            if (dialog.DoModal() != nIdOk)
                return 0;
            strPath = dialog.GetPathName();
        }
        m_pPrinter->setOutputFileName(strPath);
    }
    // A printer that makes copies itself gets the count; otherwise every copy is printed.
    int nLoopCopies = int(nCopies);
    if (m_pPrinter->supportsMultipleCopies()) {
        m_pPrinter->setCopyCount(int(nCopies));
        nLoopCopies = 1;
    } else {
        m_pPrinter->setCopyCount(1);
    }
    CPageListClient client(*target.pClient, pages, nLoopCopies);
    CPrintInfo info;
    info.m_bDirect = true;
    const unsigned nPrinted = CPrintLoop::Print(client, *m_pPrinter, info);
    s_bSessionPrinter = true;
    s_strSessionPrinter = GetDeviceName();
    if (target.fnAfterPrint)
        target.fnAfterPrint();
    return nPrinted;
}

QFont CRibbonBackstagePagePrint::GetHeadingFont() const
{
    return CRibbonBackstageView::GetHeadingFont(font());
}

void CRibbonBackstagePagePrint::CloseBackstage()
{
    for (QWidget* pWidget = parentWidget(); pWidget; pWidget = pWidget->parentWidget()) {
        if (auto* pView = dynamic_cast<CRibbonBackstageView*>(pWidget)) {
            pView->Close();
            return;
        }
    }
}

bool CRibbonBackstagePagePrint::event(QEvent* pEvent)
{
    return DispatchWindowEvent(pEvent) || QWidget::event(pEvent);
}

void CRibbonBackstagePagePrint::showEvent(QShowEvent* pEvent)
{
    Create();
    QWidget::showEvent(pEvent);
}

void CRibbonBackstagePagePrint::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    if (!m_pPreview || m_sizeTemplate.isEmpty())
        return;
    // The preview takes the whole change of size; the settings keep their width and scroll
    // when the page is lower than they are.
    const QSize sizeChange = size() - m_sizeTemplate;
    const int dx = std::max(sizeChange.width(), 80 - m_rectPreview.width());
    const int dy = std::max(sizeChange.height(), 80 - m_rectPreview.height());
    const QRect rectPreview = m_rectPreview.adjusted(0, 0, dx, dy);
    m_pPreview->setGeometry(rectPreview);
    // The paging row under the preview: back on the left, forward on the right, the page
    // number between them.
    for (const auto& below : m_belowPreview) {
        QRect rect = below.second;
        rect.moveTop(rect.top() + dy);
        const int nId = GetDlgCtrlID(below.first);
        if (nId == IDC_PAGE_NEXT)
            rect.moveRight(rectPreview.right());
        else if (nId == IDC_PAGE_LABEL)
            rect.setRight(std::max(rect.left() + 20, rectPreview.right() - below.second.height() - 40));
        below.first->setGeometry(rect);
    }
    m_pSettings->setGeometry(m_rectSettings.adjusted(0, 0, 0, std::max(sizeChange.height(), 60 - height())));
    LayoutPreview();
}
