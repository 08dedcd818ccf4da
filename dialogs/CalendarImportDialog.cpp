#include "dialogs/CalendarImportDialog.h"

#include "BaseMcp/tools/McpCalendarSource.h"
#include "controls/IconEditListCtrlExt.h"
#include "controls/ImageList.h"
#include "controls/VelmoraxComboBox.h"
#include "controls/WindowPlacement.h"
#include "dialogs/CustomDialog.h"
#include "foundation/ColorHls.h"
#include "foundation/DateTimeText.h"
#include "foundation/Settings.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNodeList.h"
#include "platform/ui/WindowMessage.h"

#include <QMouseEvent>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cmath>

QString CCalendarImportDialog::s_strColumnWidths;
QString CCalendarImportDialog::s_strColumnVisibility;
QString CCalendarImportDialog::s_strWindowPlacement;

namespace
{
constexpr int nLastYear = 2099;
constexpr unsigned nIdsColumnYear = 24066;
constexpr unsigned nIdsColumnName = 24217;
} // namespace

QString CCalendarImportDialog::GetSourceLocation()
{
    return McpHolidayServiceAddress();
}

bool CCalendarImportDialog::LoadSource(const QString& strLocation, CXmlDocument& document)
{
    if (strLocation.isEmpty())
        return false;
    if (strLocation.startsWith(u"https://", Qt::CaseInsensitive)) {
        QString strError;
        return McpLoadCalendarSource(strLocation, document, strError);
    }
    QString strPath = strLocation;
    static const QRegularExpression reScheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (reScheme.match(strLocation).hasMatch()) {
        const QUrl url(strLocation);
        if (!url.isLocalFile())
            return false;
        strPath = url.toLocalFile();
    }
    document = CXmlDocument::Create();
    InitDocumentXML(document);
    return document.Load(strPath);
}

CCalendarImportDialog::CCalendarImportDialog() : CVelmoraxDialog(nTemplateId, nullptr, nHelpId) {}

CCalendarImportDialog::~CCalendarImportDialog()
{
    delete m_pImages;
    m_pSourceDocument = CXmlDocument();
}

bool CCalendarImportDialog::OnInitDialog()
{
    CVelmoraxDialog::OnInitDialog();
    m_listDays = dynamic_cast<CIconEditListCtrlExt*>(GetDlgItem(IDC_LIST));
    m_comboCalendar = dynamic_cast<CVelmoraxComboBox*>(GetDlgItem(IDC_CALENDAR));
    if (!m_listDays || !m_comboCalendar)
        return false;
    // Ticks, not open and close: the icon list asks to tick a row whose image is 0 and to
    // untick one whose image is 1.
    m_listDays->m_nImageCollapsed = stateOff;
    m_listDays->m_nImageExpanded = stateOn;
    m_listDays->m_pfnColorCallback = &GetRowColor;
    m_listDays->m_pColorContext = this;
    if (!m_pImages) {
        m_pImages = new CImageList;
        m_pImages->Create(nImagesId, 16);
    }
    m_listDays->SetSmallImageList(m_pImages);
    m_listDays->DeleteAllColumns();
    // Widths at 96 dpi, scaled by the program's factor.
    const auto Scaled = [](int nWidth) { return int(std::lround(nWidth * g_settings.dDpiFactor)); };
    m_listDays->AddColumnStringId(nIdsColumnYear, 0, CListCtrl::LVCFMT_CENTER, Scaled(120),
                                  CVelmoraxListCtrlExt::kindText, 0, true, false, 0);
    m_listDays->AddColumnStringId(nIdsColumnName, 1, CListCtrl::LVCFMT_LEFT, Scaled(220),
                                  CVelmoraxListCtrlExt::kindText, 0, true, false, 0);
    SetAnchor(1, 1, 1, 1, 1);
    SetAnchor(2, 1, 1, 1, 1);
    SetAnchor(IDC_HELP, 1, 1, 1, 1);
    SetAnchor(IDC_LIST, 0, 0, 1, 1);
    if (!s_strWindowPlacement.isEmpty())
        ::SetWindowPlacementText(this, s_strWindowPlacement);
    if (!s_strColumnWidths.isEmpty())
        m_listDays->SetColumnWidthsText(s_strColumnWidths);
    if (!s_strColumnVisibility.isEmpty())
        m_listDays->SetColumnVisibilityText(s_strColumnVisibility);

    {
        const QSignalBlocker block(m_comboCalendar);
        m_comboCalendar->clear();
        if (!m_pSourceDocument.IsNull()) {
            const CXmlNode root = m_pSourceDocument.GetDocumentElement();
            for (const CXmlNode calendar : root.SelectNodes(u"calendar"))
                m_comboCalendar->addItem(GetAttributStringXML(calendar, u"name"),
                                         GetAttributIntXML(calendar, u"id", 0));
        }
        if (m_comboCalendar->count() > 0)
            m_comboCalendar->setCurrentIndex(0);
    }
    m_listDays->viewport()->installEventFilter(this);
    connect(m_comboCalendar, &QComboBox::currentIndexChanged, this, [this] { OnCalendarSelect(); });
    ReloadItems();
    DoDataExchange(false);
    return true;
}

void CCalendarImportDialog::DoDataExchange(bool)
{
    // The list and the combo are bound by their pointers; nothing else to exchange.
}

void CCalendarImportDialog::ReloadItems()
{
    if (!m_listDays)
        return;
    m_listDays->setUpdatesEnabled(false);
    m_listDays->DeleteAllItems();
    const int nIndex = m_comboCalendar ? m_comboCalendar->currentIndex() : -1;
    if (nIndex >= 0 && !m_pSourceDocument.IsNull()) {
        const int nId = m_comboCalendar->itemData(nIndex).toInt();
        const CXmlNode root = m_pSourceDocument.GetDocumentElement();
        // The calendar is looked up once; its days are then selected year by year.
        const CXmlNode calendar = root.SelectSingleNode(QStringLiteral("calendar[ @id = %1 ]").arg(nId));
        for (int nYear = CCustomDialog::CurrentYear(); nYear <= nLastYear && !calendar.IsNull(); ++nYear) {
            const CXmlNodeList days =
                calendar.SelectNodes(QStringLiteral("exeption/day[ starts-with( @date, '%1' ) ]").arg(nYear));
            if (days.IsEmpty())
                continue;
            const int nYearRow = m_listDays->AppendItem();
            m_listDays->SetItemString(nYearRow, 0, QString::number(nYear));
            m_listDays->SetItemValue(nYearRow, 0, stateOn);
            for (const CXmlNode day : days) {
                const qint64 tDate = GetAttributDateXML(day, u"date", 0);
                const int nRow = m_listDays->AppendItem();
                m_listDays->SetItemString(nRow, 0, QLatin1Char(' ') + FormatDate(tDate, u"%d.%m.%y"));
                m_listDays->SetItemString(nRow, 1, GetAttributStringXML(day, u"name"));
                m_listDays->SetItemData(nRow, quint64(tDate));
                m_listDays->SetItemValue(nRow, 0, stateOn);
            }
        }
    }
    m_listDays->SetItemCountEx(m_listDays->GetRowCount());
    m_listDays->StretchColumnToClient(1);
    m_listDays->setUpdatesEnabled(true);
}

void CCalendarImportDialog::OnCalendarSelect()
{
    ReloadItems();
}

int CCalendarImportDialog::YearRowOf(int nRow) const
{
    while (nRow > 0 && m_listDays->GetItemIndent(nRow) > 0)
        --nRow;
    return nRow;
}

void CCalendarImportDialog::SetStatus(int nRow, int nState)
{
    if (!m_listDays || nRow < 0 || nRow >= m_listDays->GetRowCount())
        return;
    const int nCount = m_listDays->GetRowCount();
    m_listDays->SetItemValue(nRow, 0, nState);
    int nFirst = nRow;
    int nLast = nRow;
    if (m_listDays->GetItemIndent(nRow) > 0) {
        const int nYearRow = YearRowOf(nRow);
        bool bAll = true;
        for (int r = nYearRow + 1; r < nCount && m_listDays->GetItemIndent(r) > 0; ++r)
            bAll = bAll && m_listDays->GetItemValue(r, 0) == nState;
        m_listDays->SetItemValue(nYearRow, 0, bAll ? nState : int(statePartly));
        nFirst = nYearRow;
    } else {
        for (int r = nRow + 1; r < nCount && m_listDays->GetItemIndent(r) > 0; ++r) {
            m_listDays->SetItemValue(r, 0, nState);
            nLast = r;
        }
    }
    m_listDays->RedrawItems(nFirst, nLast);
}

void CCalendarImportDialog::OnOK()
{
    DoDataExchange(true);
    const int nIndex = m_comboCalendar ? m_comboCalendar->currentIndex() : -1;
    m_nSourceCalendarId = nIndex >= 0 ? m_comboCalendar->itemData(nIndex).toInt() : -1;
    m_arrayExcluded.clear();
    if (m_listDays) {
        for (int r = 0; r < m_listDays->GetRowCount(); ++r) {
            if (m_listDays->GetItemIndent(r) > 0 && m_listDays->GetItemValue(r, 0) == stateOff)
                m_arrayExcluded.append(qint64(m_listDays->GetItemData(r)));
        }
    }
    CVelmoraxDialog::OnOK();
}

bool CCalendarImportDialog::event(QEvent* pEvent)
{
    if (CWindowMessageEvent* pMessage = CWindowMessageEvent::From(pEvent, WM_COMMAND)) {
        const int nId = int(pMessage->GetWParam() & 0xFFFF);
        const int nCode = int((pMessage->GetWParam() >> 16) & 0xFFFF);
        if (nId == IDC_LIST && m_listDays &&
            (nCode == CVelmoraxListCtrlExt::LVEN_EXPAND || nCode == CVelmoraxListCtrlExt::LVEN_COLLAPSE)) {
            SetStatus(m_listDays->GetSelectedItem(), nCode == CVelmoraxListCtrlExt::LVEN_EXPAND ? stateOn : stateOff);
            m_listDays->setFocus();
            pMessage->SetResult(1);
            return true;
        }
    }
    return CVelmoraxDialog::event(pEvent);
}

bool CCalendarImportDialog::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (m_listDays && pWatched == m_listDays->viewport() && pEvent->type() == QEvent::MouseButtonPress) {
        const auto* pMouse = static_cast<const QMouseEvent*>(pEvent);
        const QPoint point = pMouse->position().toPoint() + m_listDays->viewport()->geometry().topLeft();
        const int nRow = pMouse->button() == Qt::LeftButton ? m_listDays->HitTreeImage(point) : -1;
        if (nRow >= 0) {
            m_listDays->SetSelectedItem(nRow);
            SetStatus(nRow, m_listDays->GetItemValue(nRow, 0) == stateOn ? stateOff : stateOn);
            m_listDays->setFocus();
            return true;
        }
    }
    return CVelmoraxDialog::eventFilter(pWatched, pEvent);
}

void CCalendarImportDialog::resizeEvent(QResizeEvent* pEvent)
{
    CVelmoraxDialog::resizeEvent(pEvent);
    if (m_listDays && m_listDays->GetShownColumnCount() > 0)
        m_listDays->StretchColumnToClient(1);
}

void CCalendarImportDialog::OnDestroy()
{
    if (m_listDays) {
        m_listDays->StoreColumnWidths();
        s_strColumnWidths = m_listDays->GetColumnWidthsText();
        s_strColumnVisibility = m_listDays->GetColumnVisibilityText();
    }
    s_strWindowPlacement = ::GetWindowPlacementText(this);
}

void CCalendarImportDialog::done(int nResult)
{
    if (!m_bDestroyed) {
        m_bDestroyed = true;
        OnDestroy();
    }
    CVelmoraxDialog::done(nResult);
}

COLORREF CCalendarImportDialog::SelectedYearColor(COLORREF colour)
{
    quint8 nHue = 0;
    quint8 nLuminance = 0;
    quint8 nSaturation = 0;
    RgbToHls(colour, nHue, nLuminance, nSaturation);
    const int nDarker = std::min(160, std::max(0, int(nLuminance) - 46));
    return HlsToRgb(nHue, nDarker, nSaturation);
}

void CCalendarImportDialog::GetRowColor(COLORREF& colourBack, COLORREF&, bool, int nRow, int, void* pContext)
{
    const auto* pDialog = static_cast<const CCalendarImportDialog*>(pContext);
    if (!pDialog || !pDialog->m_listDays || pDialog->m_listDays->GetItemIndent(nRow) > 0)
        return;
    const COLORREF colourHighlight = g_settings.colorrefHighlight;
    colourBack = nRow == pDialog->m_listDays->GetSelectedItem() ? SelectedYearColor(colourHighlight) : colourHighlight;
}
