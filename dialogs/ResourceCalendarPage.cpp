#include "dialogs/ResourceCalendarPage.h"

#include "BaseCalss/pool/CalendarEdit.h"
#include "BaseCalss/pool/ImportTexts.h"
#include "BaseCalss/pool/ResourceImport.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "controls/FPSMiniCalendarCtrl.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/CalendarImportDialog.h"
#include "dialogs/ResourcePage.h"
#include "dialogs/ResourceSheet.h"
#include "foundation/ColorHls.h"
#include "foundation/DC.h"
#include "foundation/DateTimeText.h"
#include "foundation/MessageBox.h"
#include "foundation/NumberText.h"
#include "foundation/PeriodText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/StaticTables.h"
#include "foundation/XmlError.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNodeList.h"
#include "platform/ui/DialogItem.h"
#include "platform/ui/WindowMessage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimeZone>

namespace
{
constexpr COLORREF nColorBtnShadow = 0xA0A0A0;
constexpr COLORREF nColorRed = 0x0000FF;
constexpr COLORREF nColorBlack = 0x000000;
constexpr unsigned nIdsMonthFirst = 25000;
constexpr unsigned nIdsDayCaption = 25970;
constexpr int nIdsSourceNotLoaded = 25615;
// Combo entries Monday to Saturday, then Sunday.
constexpr unsigned arrDayweekNames[7] = {24069, 24070, 24071, 24072, 24073, 24074, 24068};
constexpr int arrBestOrder[7] = {2, 3, 4, 5, 6, 7, 1};

QString WithoutBlanks(const QString& strText)
{
    QString strResult = strText;
    strResult.remove(QLatin1Char(' '));
    return strResult;
}

int DayweekOf(const QDate& date)
{
    // Sunday 1 ... Saturday 7.
    return date.isValid() ? date.dayOfWeek() % 7 + 1 : -1;
}

int ComboIndexOfDayweek(int nDayweek)
{
    return nDayweek == 1 ? 6 : nDayweek - 2;
}

QString DayweekOfComboIndex(int nIndex)
{
    return nIndex == 6 ? QStringLiteral("1") : QString::number(nIndex + 2);
}
} // namespace

CResourceCalendarPage::CResourceCalendarPage()
    : CVelmoraxPropertyPage(nTemplateId, nCaptionId, nHelpId), CMessageWnd(this)
{
}

CResourceCalendarPage::~CResourceCalendarPage() = default;

CResourceReference* CResourceCalendarPage::GetReference() const
{
    return m_pResourceSheet ? &m_pResourceSheet->m_reference : nullptr;
}

QWidget* CResourceCalendarPage::FindItem(int nId) const
{
    return ::GetDlgItem(this, nId);
}

QLineEdit* CResourceCalendarPage::ShiftEdit(int nDayweek) const
{
    return dynamic_cast<QLineEdit*>(FindItem(IDC_SHIFT_FIRST + nDayweek - 1));
}

qint64 CResourceCalendarPage::ShiftSeconds(const QString& strText)
{
    return ParseWorkingTimesText(strText);
}

QString CResourceCalendarPage::HoursText(qint64 nSeconds)
{
    return DoubleToText(RoundDouble(double(nSeconds) / 3600.0, 2));
}

void CResourceCalendarPage::SetEditColors(QWidget* pEdit, COLORREF colourBack, COLORREF colourText) const
{
    if (!pEdit)
        return;
    QPalette palette = pEdit->palette();
    palette.setColor(QPalette::Base, CDC::ToQColor(colourBack));
    palette.setColor(QPalette::Window, CDC::ToQColor(colourBack));
    palette.setColor(QPalette::Text, CDC::ToQColor(colourText));
    palette.setColor(QPalette::WindowText, CDC::ToQColor(colourText));
    pEdit->setPalette(palette);
    pEdit->setAutoFillBackground(true);
    pEdit->setProperty("backColor", colourBack);
    pEdit->setProperty("textColor", colourText);
}

void CResourceCalendarPage::SetSwatch(int nId, COLORREF colour) const
{
    SetEditColors(FindItem(nId), colour, colour);
}

void CResourceCalendarPage::SetText(int nId, const QString& strText) const
{
    QWidget* pItem = FindItem(nId);
    if (auto* pLabel = dynamic_cast<QLabel*>(pItem))
        pLabel->setText(strText);
    else if (auto* pEdit = dynamic_cast<QLineEdit*>(pItem)) {
        const QSignalBlocker block(pEdit);
        pEdit->setText(strText);
    }
}

bool CResourceCalendarPage::HasFocus(int nId) const
{
    QWidget* pItem = FindItem(nId);
    QWidget* pFocus = QApplication::focusWidget();
    return pItem && pFocus && (pFocus == pItem || pItem->isAncestorOf(pFocus));
}

bool CResourceCalendarPage::IsNewRow(int nRow) const
{
    return m_pList && nRow == m_pList->GetRowCount() - 1;
}

void CResourceCalendarPage::PostTabTitles() const
{
    if (m_pResourceSheet)
        PostWindowMessage(m_pResourceSheet, CResourceSheet::WM_UPDATE_TAB_TITLES);
}

int CResourceCalendarPage::AppendNewRow()
{
    const int nRow = m_pList->AppendItem();
    m_pList->SetItemString(nRow, 0, QStringLiteral("*"));
    m_pList->SetItemData(nRow, nColorWhite);
    return nRow;
}

void CResourceCalendarPage::SelectRow(int nRow)
{
    if (!m_pList || m_pList->GetRowCount() == 0)
        return;
    nRow = qBound(0, nRow, m_pList->GetRowCount() - 1);
    m_pList->SetSelectedItem(nRow);
    m_pList->EnsureVisible(nRow, false);
    // The selection notification makes the calendar current; an unchanged selection does
    // not notify, so the row is taken here as well.
    OnListCalendarSelect(nRow);
}

// --- opening ---

bool CResourceCalendarPage::OnInitDialog()
{
    CVelmoraxPropertyPage::OnInitDialog();
    Init();
    CResourceReference* pPool = GetReference();
    m_pList = dynamic_cast<CVelmoraxListCtrlExt*>(FindItem(IDC_LIST));
    if (!m_pList || !pPool)
        return false;

    // The mini calendar over its placeholder.
    if (!m_pCalendar) {
        m_pCalendar = new CFPSMiniCalendarCtrl(this, 0x0740);
        ::SetDlgCtrlID(m_pCalendar, IDC_CALENDAR);
        if (QWidget* pPlaceholder = FindItem(IDC_PLACEHOLDER)) {
            m_pCalendar->move(pPlaceholder->pos());
            pPlaceholder->hide();
        }
    }
    m_pCalendar->m_pfnDayColor = &GetDayColor;
    m_pCalendar->m_pDayColorData = this;
    m_pCalendar->SetRowsAndColumns(4, 3);
    m_pCalendar->m_bShowTodayButton = false;
    m_pCalendar->m_bShowNoneButton = false;
    m_pCalendar->m_b3DBorder = false;
    m_pCalendar->m_bShowNonMonthDays = false;
    m_pCalendar->m_nMaxSel = -1;
    m_pCalendar->m_bMultiSel = false;
    m_pCalendar->SetFirstDayOfWeek(g_settings.nFirstDayOfWeek);
    const QDate dateToday = QDateTime::currentDateTimeUtc().date();
    m_pCalendar->m_nFirstMonth = 1;
    m_pCalendar->m_nFirstYear = dateToday.year();
    m_pCalendar->SetSelectedRange(QDate(dateToday.year(), 1, 1), QDate(dateToday.year(), 1, 1));
    QStringList arrMonths;
    for (unsigned i = 0; i < 12; ++i)
        arrMonths << LoadResourceString(nIdsMonthFirst + i);
    m_pCalendar->m_arrMonthNames = arrMonths;
    m_pCalendar->AutoSize();
    m_pCalendar->show();
    if (auto* pCombo = dynamic_cast<QComboBox*>(FindItem(IDC_DAYWEEK))) {
        const QSignalBlocker block(pCombo);
        pCombo->clear();
        for (unsigned nId : arrDayweekNames)
            pCombo->addItem(LoadResourceString(nId));
    }
    SetSwatch(18190, nColorDayOff);
    SetSwatch(18200, nColorLikeWorkingDay);
    SetSwatch(18210, nColorLikeFreeDay);
    SetSwatch(18220, nColorOwnShift);

    for (int nId : {int(IDC_DELETE), int(IDC_IMPORT)}) {
        if (QWidget* pItem = FindItem(nId))
            pItem->setEnabled(false);
    }
    m_pList->m_pfnColorCallback = &GetCellColor;
    m_pList->m_pColorContext = this;
    m_pList->m_pfnCustomEditCallback = &OnChooseColor;
    m_pList->m_pCustomEditContext = this;

    m_pList->DeleteAllItems();
    m_pList->DeleteAllColumns();
    using L = CVelmoraxListCtrlExt;
    const auto Scaled = &CResourcePage::Scaled;
    m_pList->AddColumnStringId(24160, 0, CListCtrl::LVCFMT_RIGHT, Scaled(40), L::kindId, 0, true, false, 0);
    m_pList->AddColumnStringId(24217, 1, CListCtrl::LVCFMT_LEFT, Scaled(100), L::kindText, 3, true, false, 255);
    m_pList->AddColumnStringId(24034, 2, CListCtrl::LVCFMT_LEFT, Scaled(60), L::kindText, 3, true, false, 255);
    m_pList->AddColumnDoubleId(24090, 3, CListCtrl::LVCFMT_RIGHT, Scaled(60), L::kindDecimal, 0, true, false, 1.0,
                               1000.0);
    m_pList->AddColumnBoolOrCustomId(24038, 4, CListCtrl::LVCFMT_LEFT, Scaled(50), L::kindCustom, 1, true, false);
    m_pList->AddColumnStringId(24242, 5, CListCtrl::LVCFMT_LEFT, Scaled(80), L::kindText, 3, false, true, 255);
    for (CXmlNode calendar : pPool->GetNodeList(g_strPoolCalendarPath.toString())) {
        const int nRow = m_pList->AppendItem();
        m_pList->SetItemData(nRow, quint64(GetAttributInt64XML(calendar, u"rgb_color", 0xFFFFFF)));
        m_pList->SetItemString(nRow, 0, QString::number(GetAttributIntXML(calendar, u"id", 0)));
        m_pList->SetItemString(nRow, 1, GetAttributStringXML(calendar, u"name"));
        m_pList->SetItemString(nRow, 2, GetAttributStringXML(calendar, u"code"));
        m_pList->SetItemString(nRow, 5, GetAttributStringXML(calendar, u"notes"));
    }
    AppendNewRow();
    m_pList->SetItemCountEx(m_pList->GetRowCount());
    if (!g_settings.ColumnWidths.ResourceCalendarPage.isEmpty())
        m_pList->SetColumnWidthsText(g_settings.ColumnWidths.ResourceCalendarPage);
    else
        m_pList->StretchColumnToClient(5);

    if (!m_bConnected) {
        m_bConnected = true;
        connect(m_pList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& current) {
                    if (current.isValid())
                        OnListCalendarSelect(current.row());
                });
        const std::pair<int, void (CResourceCalendarPage::*)()> arrButtons[] = {
            {IDC_NEW, &CResourceCalendarPage::OnNew},
            {IDC_DELETE, &CResourceCalendarPage::OnDelete},
            {IDC_DELETE_ALL_EXEPTIONS, &CResourceCalendarPage::OnDeleteAllExeption},
            {IDC_IMPORT, &CResourceCalendarPage::OnImport},
        };
        for (const auto& [nId, pfn] : arrButtons) {
            if (auto* pButton = dynamic_cast<QAbstractButton*>(FindItem(nId)))
                connect(pButton, &QAbstractButton::clicked, this, [this, pfn] { (this->*pfn)(); });
        }
        for (int d = 1; d <= 7; ++d) {
            if (QLineEdit* pEdit = ShiftEdit(d))
                connect(pEdit, &QLineEdit::textChanged, this,
                        [this, d] { OnChangeEditShiftDayweek(IDC_SHIFT_FIRST + d - 1); });
        }
        if (auto* pEdit = dynamic_cast<QLineEdit*>(FindItem(IDC_SHIFT_EXEPTION)))
            connect(pEdit, &QLineEdit::textChanged, this, [this] { OnChangeEditShiftExeption(); });
        if (auto* pCombo = dynamic_cast<QComboBox*>(FindItem(IDC_DAYWEEK)))
            connect(pCombo, &QComboBox::activated, this, [this] { OnSelChangeComboDayweek(); });
        for (int m = 0; m < 4; ++m) {
            if (auto* pButton = dynamic_cast<QAbstractButton*>(FindItem(IDC_MODE_FIRST + m)))
                connect(pButton, &QAbstractButton::clicked, this,
                        [this, m] { OnBnClickedExeption(IDC_MODE_FIRST + m); });
        }
    }

    int nSelect = 0;
    for (int r = 0; r + 1 < m_pList->GetRowCount(); ++r) {
        if (m_nCalendarId != 0 && m_pList->GetItemString(r, 0).toInt() == m_nCalendarId)
            nSelect = r;
    }
    SelectRow(nSelect);
    UpdateCalendarDuration();

    SetAnchor(IDC_NEW, 0, 0, 0.25f, 0);
    SetAnchor(IDC_DELETE, 0.25f, 0, 0.5f, 0);
    SetAnchor(IDC_IMPORT, 0.5f, 0, 0.75f, 0);
    SetAnchor(IDC_DELETE_ALL_EXEPTIONS, 0.75f, 0, 1, 0);
    SetAnchor(IDC_LIST, 0, 0, 1, 1);
    AddItem(m_pCalendar, m_pCalendar->geometry(), 1, 0, 1, 0);
    for (int d = 0; d < 7; ++d) {
        SetAnchor(IDC_SHIFT_FIRST + d, 0, 1, 1, 1);
        SetAnchor(IDC_COLOR_FIRST + 10 * d, 0, 1, 0, 1);
        SetAnchor(IDC_HOURS_FIRST + d, 1, 1, 1, 1);
        SetAnchor(18450 + d, 0, 1, 0, 1);
        SetAnchor(18970 + d, 0, 1, 0, 1);
    }
    SetAnchor(IDC_HOURS_WEEK, 1, 1, 1, 1);
    SetAnchor(IDC_HOURS_EXEPTION, 1, 1, 1, 1);
    SetAnchor(IDC_DAYWEEK, 0, 1, 1, 1);
    SetAnchor(IDC_SHIFT_EXEPTION, 0, 1, 1, 1);
    SetAnchor(IDC_DAY_CAPTION, 0, 1, 1, 1);
    for (int m = 0; m < 4; ++m)
        SetAnchor(IDC_MODE_FIRST + m, 0, 1, 0, 1);
    for (int nId : {19000, 19010, 19150, 19160, 19170, 18190, 18200, 18210, 18220})
        SetAnchor(nId, 0, 1, 0, 1);
    return true;
}

bool CResourceCalendarPage::event(QEvent* pEvent)
{
    if (CWindowMessageEvent* pMessage = CWindowMessageEvent::From(pEvent, WM_COMMAND)) {
        const int nId = int(pMessage->GetWParam() & 0xFFFF);
        const int nCode = int((pMessage->GetWParam() >> 16) & 0xFFFF);
        if (nId == IDC_LIST && nCode == CVelmoraxListCtrlExt::LVEN_CHANGED)
            OnListCalendarChange();
        pMessage->SetResult(1);
        return true;
    }
    if (CWindowMessageEvent* pMessage = CWindowMessageEvent::From(pEvent, CFPSMiniCalendarCtrl::WM_NOTIFY)) {
        if (int(pMessage->GetWParam()) == IDC_CALENDAR) {
            if (int(pMessage->GetLParam()) == CFPSMiniCalendarCtrl::NM_CLICK)
                OnCalendarClick();
            else if (int(pMessage->GetLParam()) == CFPSMiniCalendarCtrl::NM_DBLCLK)
                OnCalendarDblClick();
        }
        pMessage->SetResult(0);
        return true;
    }
    if (pEvent->type() == QEvent::Hide && m_pList && m_pList->GetColumnCountExt() > 0)
        g_settings.ColumnWidths.ResourceCalendarPage = m_pList->GetColumnWidthsText();
    if (DispatchWindowEvent(pEvent))
        return true;
    return CVelmoraxPropertyPage::event(pEvent);
}

bool CResourceCalendarPage::PreTranslateMessage(QObject* pReceiver, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::KeyPress) {
        const int nKey = static_cast<QKeyEvent*>(pEvent)->key();
        const bool bInList =
            m_pList && (pReceiver == m_pList || m_pList->isAncestorOf(qobject_cast<QWidget*>(pReceiver)));
        if ((nKey == Qt::Key_Return || nKey == Qt::Key_Enter) && !bInList)
            return true;
    }
    return CMessageWnd::PreTranslateMessage(pReceiver, pEvent);
}

// --- the calendar list ---

void CResourceCalendarPage::OnListCalendarSelect(int nRow)
{
    if (!m_pList || nRow < 0 || nRow >= m_pList->GetRowCount())
        return;
    if (IsNewRow(nRow)) {
        m_pCalendarNode = CXmlNode();
        EnableCalendar(false);
    } else {
        m_pCalendarNode = GetReference()->GetNode(
            QStringLiteral("%1[ @id = '%2' ]").arg(g_strPoolCalendarPath, m_pList->GetItemString(nRow, 0)));
        EnableCalendar(true);
        UpdateCalendar();
    }
    if (m_pCalendar)
        m_pCalendar->update();
}

void CResourceCalendarPage::OnListCalendarChange()
{
    CResourceReference* pPool = GetReference();
    if (!m_pList || !pPool)
        return;
    const int nRow = m_pList->m_nEditItem;
    if (nRow < 0 || nRow >= m_pList->GetRowCount())
        return;
    if (IsNewRow(nRow)) {
        CXmlNode calendar;
        const int nFirst = pPool->GetFirstCalendarId();
        if (nFirst == -1)
            calendar = pPool->NewCalendar();
        else
            calendar = pPool->InsertCalendarNode(pPool->GetNode(g_strPoolCalendarPath.toString()));
        m_pCalendarNode = calendar;
        m_pList->SetItemString(nRow, 0, QString::number(GetAttributIntXML(calendar, u"id", 0)));
        m_pList->SetItemData(nRow, quint64(GetAttributInt64XML(calendar, u"rgb_color", 0xFFFFFF)));
        AppendNewRow();
        m_pList->SetItemCountEx(m_pList->GetRowCount());
        EnableCalendar(true);
        UpdateCalendar();
        PostTabTitles();
    }
    if (m_pCalendarNode.IsNull())
        return;
    SetAttributInt64XML(m_pCalendarNode, u"rgb_color", qint64(m_pList->GetItemData(nRow)));
    SetAttributStringXML(m_pCalendarNode, u"name", m_pList->GetItemString(nRow, 1));
    SetAttributStringXML(m_pCalendarNode, u"code", m_pList->GetItemString(nRow, 2));
    SetAttributStringXML(m_pCalendarNode, u"notes", m_pList->GetItemString(nRow, 5));
    pPool->ClearCaches();
    UpdateCalendarDuration();
    m_pList->RedrawItems(nRow, m_pList->GetRowCount() - 1);
}

void CResourceCalendarPage::OnNew()
{
    if (!m_pList || m_pList->GetRowCount() == 0)
        return;
    const int nRow = m_pList->GetRowCount() - 1;
    m_pList->SetSelectedItem(nRow);
    m_pList->EditCell(nRow, m_pList->GetDisplayIndex(1));
}

bool CResourceCalendarPage::CanDelete(const QString& strId)
{
    CResourceReference* pPool = GetReference();
    if (pPool->GetNodeList(g_strPoolCalendarPath.toString()).GetLength() == 1) {
        VelmMessageBoxId(25612, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    for (const char16_t* pszPath :
         {u"teams/team_group/team[ @idref_calendar = '%1' ]", u"employees/employee_group[ @idref_calendar = '%1' ]"}) {
        if (!pPool->GetNode(QString::fromUtf16(pszPath).arg(strId)).IsNull()) {
            VelmMessageBoxId(25610, MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
    }
    return true;
}

void CResourceCalendarPage::OnDelete()
{
    if (!m_pList)
        return;
    const int nRow = m_pList->GetSelectedItem();
    if (nRow < 0 || nRow >= m_pList->GetRowCount() || IsNewRow(nRow))
        return;
    const QString strId = GetFirstWord(m_pList->GetItemString(nRow, 0));
    if (!CanDelete(strId))
        return;
    if (!m_pCalendarNode.IsNull())
        m_pCalendarNode.GetParentNode().RemoveChild(m_pCalendarNode);
    m_pCalendarNode = CXmlNode();
    GetReference()->ClearCaches();
    m_pList->EndEdit(false);
    m_pList->DeleteItem(nRow);
    m_pList->SetItemCountEx(m_pList->GetRowCount());
    SelectRow(nRow);
    PostTabTitles();
}

COLORREF CResourceCalendarPage::LightenColor(COLORREF colour)
{
    if (colour == nColorWhite)
        return colour;
    quint8 nHue = 0;
    quint8 nLuminance = 0;
    quint8 nSaturation = 0;
    RgbToHls(colour, nHue, nLuminance, nSaturation);
    return HlsToRgb(nHue, 180, nSaturation);
}

void CResourceCalendarPage::ApplyChosenColor(int nRow, COLORREF colour)
{
    if (!m_pList || nRow < 0 || nRow >= m_pList->GetRowCount())
        return;
    m_pList->SetItemData(nRow, LightenColor(colour));
    m_pList->m_nEditItem = nRow;
    SendWindowMessage(this, WM_COMMAND, quintptr(IDC_LIST) | (quintptr(CVelmoraxListCtrlExt::LVEN_CHANGED) << 16));
}

void CResourceCalendarPage::OnChooseColor(QString&, int nRow, int, void* pContext)
{
    auto* pPage = static_cast<CResourceCalendarPage*>(pContext);
    const QColor colourOld = CDC::ToQColor(COLORREF(pPage->m_pList->GetItemData(nRow)));
    const QColor colour = QColorDialog::getColor(colourOld, pPage);
    if (colour.isValid())
        pPage->ApplyChosenColor(nRow, CDC::FromQColor(colour));
}

void CResourceCalendarPage::GetCellColor(COLORREF& colourBack, COLORREF& colourText, bool, int nRow, int nColumn,
                                         void* pContext)
{
    const auto* pPage = static_cast<const CResourceCalendarPage*>(pContext);
    if (nColumn == 0)
        colourText = nColorBtnShadow;
    if (nColumn == 4 && !pPage->IsNewRow(nRow)) {
        const COLORREF colour = COLORREF(pPage->m_pList->GetItemData(nRow));
        if (colour != nColorWhite)
            colourBack = colour;
    }
}

// --- the week ---

void CResourceCalendarPage::OnChangeEditShiftDayweek(int nId)
{
    const int d = nId - IDC_SHIFT_FIRST + 1;
    if (m_pCalendarNode.IsNull() || !HasFocus(nId))
        return;
    QLineEdit* pEdit = ShiftEdit(d);
    const QString strText = WithoutBlanks(pEdit->text());
    const qint64 nSeconds = ShiftSeconds(strText);
    SetEditColors(pEdit, nColorWhite, nSeconds == -1 ? nColorRed : nColorBlack);
    if (nSeconds != -1) {
        if (strText.isEmpty() &&
            m_pCalendarNode.SelectSingleNode(QStringLiteral("week/dayweek[ @id != %1 and @shift != '' ]").arg(d))
                .IsNull()) {
            VelmMessageBoxId(26600, MB_OK | MB_ICONEXCLAMATION);
            UpdateWeek();
        } else {
            SetSwatch(IDC_COLOR_FIRST + 10 * (d - 1), strText.isEmpty() ? nColorFreeWeekday : nColorWhite);
            SetAttributStringXML(m_pCalendarNode.SelectSingleNode(QStringLiteral("week/dayweek[ @id = %1 ]").arg(d)),
                                 u"shift", strText);
            GetReference()->ClearCaches();
            if (m_pCalendar)
                m_pCalendar->update();
        }
    }
    UpdateShiftDuration();
    UpdateCalendarDuration();
}

void CResourceCalendarPage::UpdateWeek()
{
    if (m_pCalendarNode.IsNull())
        return;
    for (int d = 1; d <= 7; ++d) {
        const CXmlNode dayweek = m_pCalendarNode.SelectSingleNode(QStringLiteral("week/dayweek[ @id = '%1' ]").arg(d));
        if (dayweek.IsNull())
            continue;
        const QString strShift = GetAttributStringXML(dayweek, u"shift");
        SetText(IDC_SHIFT_FIRST + d - 1, strShift);
        SetEditColors(ShiftEdit(d), nColorWhite, nColorBlack);
        SetSwatch(IDC_COLOR_FIRST + 10 * (d - 1), strShift.isEmpty() ? nColorFreeWeekday : nColorWhite);
    }
}

void CResourceCalendarPage::UpdateShiftDuration()
{
    qint64 nTotal = 0;
    bool bInvalid = false;
    for (int d = 1; d <= 7; ++d) {
        const QLineEdit* pEdit = ShiftEdit(d);
        const qint64 nSeconds = ShiftSeconds(WithoutBlanks(pEdit ? pEdit->text() : QString()));
        SetText(IDC_HOURS_FIRST + d - 1, nSeconds == -1 ? QStringLiteral("?") : HoursText(nSeconds));
        if (nSeconds == -1)
            bInvalid = true;
        else
            nTotal += nSeconds;
    }
    SetText(IDC_HOURS_WEEK, bInvalid ? QStringLiteral("?") : HoursText(nTotal));
}

void CResourceCalendarPage::UpdateCalendarDuration()
{
    CResourceReference* pPool = GetReference();
    if (!m_pList || !pPool)
        return;
    for (int r = 0; r + 1 < m_pList->GetRowCount(); ++r) {
        const int nId = m_pList->GetItemString(r, 0).toInt();
        qint64 nSeconds = 0;
        for (int d = 1; d <= 7; ++d)
            nSeconds += ShiftSeconds(pPool->GetCalendarWeekdayShift(nId, d));
        m_pList->SetItemString(r, 3, HoursText(nSeconds));
    }
    m_pList->RedrawItems(0, m_pList->GetRowCount() - 1);
}

void CResourceCalendarPage::UpdateCalendar()
{
    if (m_pCalendar)
        m_pCalendar->update();
    UpdateWeek();
    UpdateDay(m_pCalendar ? m_pCalendar->m_dateSelStart : QDate());
    UpdateShiftDuration();
}

void CResourceCalendarPage::EnableCalendar(bool bEnable)
{
    for (int nId : {int(IDC_DELETE), int(IDC_IMPORT)}) {
        if (QWidget* pItem = FindItem(nId))
            pItem->setEnabled(bEnable);
    }
    if (m_pCalendar)
        m_pCalendar->setEnabled(bEnable);
    QList<int> arrIds;
    for (int d = 0; d < 7; ++d)
        arrIds << IDC_SHIFT_FIRST + d << IDC_HOURS_FIRST + d;
    arrIds << IDC_SHIFT_EXEPTION << IDC_HOURS_WEEK << IDC_HOURS_EXEPTION;
    if (!bEnable) {
        for (int nId : arrIds)
            SetText(nId, QString());
    }
    arrIds << IDC_DAYWEEK;
    for (int m = 0; m < 4; ++m)
        arrIds << IDC_MODE_FIRST + m;
    for (int nId : arrIds) {
        if (QWidget* pItem = FindItem(nId))
            pItem->setEnabled(bEnable);
    }
    if (bEnable && m_pCalendar)
        UpdateDay(m_pCalendar->m_dateSelStart);
}

// --- days ---

bool CResourceCalendarPage::IsDayweekFree(int nDayweek) const
{
    return !m_pCalendarNode.IsNull() &&
           !m_pCalendarNode.SelectSingleNode(QStringLiteral("week/dayweek[ @id = '%1' and @shift = '' ]").arg(nDayweek))
                .IsNull();
}

CXmlNode CResourceCalendarPage::GetExeptionDay(const QDate& date) const
{
    if (m_pCalendarNode.IsNull() || !date.isValid())
        return CXmlNode();
    return m_pCalendarNode.SelectSingleNode(
        QStringLiteral("exeption/day[ @date = '%1' ]").arg(date.toString(QStringLiteral("yyyy-MM-dd"))));
}

COLORREF CResourceCalendarPage::GetDayColor(const QDate& date, void* pContext)
{
    const auto* pPage = static_cast<const CResourceCalendarPage*>(pContext);
    if (pPage->m_pCalendarNode.IsNull())
        return nColorWhite;
    const CXmlNode day = pPage->GetExeptionDay(date);
    if (!day.IsNull()) {
        const QString strDayweek = GetAttributStringXML(day, u"idref_dayweek");
        if (strDayweek.isEmpty())
            return GetAttributStringXML(day, u"shift").isEmpty() ? nColorDayOff : nColorOwnShift;
        return pPage->IsDayweekFree(strDayweek.toInt()) ? nColorLikeFreeDay : nColorLikeWorkingDay;
    }
    return pPage->IsDayweekFree(DayweekOf(date)) ? nColorFreeWeekday : nColorWhite;
}

QDate CResourceCalendarPage::SingleSelectedDay() const
{
    if (!m_pCalendar || !m_pCalendar->m_dateSelStart.isValid() ||
        m_pCalendar->m_dateSelStart != m_pCalendar->m_dateSelEnd)
        return QDate();
    return m_pCalendar->m_dateSelStart;
}

void CResourceCalendarPage::UpdateDay(const QDate& date)
{
    SetText(IDC_DAY_CAPTION, date.isValid()
                                 ? FormatText(LoadResourceString(nIdsDayCaption),
                                              FormatDate(QDateTime(date, QTime(0, 0), Qt::UTC).toSecsSinceEpoch()))
                                 : QString());
    const CXmlNode day = GetExeptionDay(date);
    int nMode = 0;
    int nComboIndex = -1;
    QString strHours;
    QString strShift;
    if (!day.IsNull()) {
        const QString strDayweek = GetAttributStringXML(day, u"idref_dayweek");
        strShift = GetAttributStringXML(day, u"shift");
        if (!strDayweek.isEmpty()) {
            nMode = 2;
            nComboIndex = ComboIndexOfDayweek(strDayweek.toInt());
        } else if (!strShift.isEmpty()) {
            nMode = 3;
            const qint64 nSeconds = ShiftSeconds(strShift);
            strHours = nSeconds == -1 ? QStringLiteral("?") : HoursText(nSeconds);
        } else {
            nMode = 1;
        }
    }
    const bool bEnabled = !m_pCalendarNode.IsNull();
    for (int m = 0; m < 4; ++m) {
        if (auto* pButton = dynamic_cast<QAbstractButton*>(FindItem(IDC_MODE_FIRST + m))) {
            pButton->setAutoExclusive(false);
            pButton->setChecked(m == nMode);
            pButton->setAutoExclusive(true);
        }
    }
    SetText(IDC_SHIFT_EXEPTION, strShift);
    SetEditColors(FindItem(IDC_SHIFT_EXEPTION), nColorWhite, nColorBlack);
    if (QWidget* pItem = FindItem(IDC_SHIFT_EXEPTION))
        pItem->setEnabled(bEnabled && nMode == 3);
    if (auto* pCombo = dynamic_cast<QComboBox*>(FindItem(IDC_DAYWEEK))) {
        pCombo->setEnabled(bEnabled && nMode == 2);
        const QSignalBlocker block(pCombo);
        pCombo->setCurrentIndex(nMode == 2 ? nComboIndex : -1);
    }
    SetText(IDC_HOURS_EXEPTION, nMode == 3 ? strHours : QString());
    if (QWidget* pItem = FindItem(IDC_HOURS_EXEPTION))
        pItem->setEnabled(bEnabled && nMode == 3);
}

void CResourceCalendarPage::CreateExeptionDay(const QDate& date, const QString& strShift, const QString& strDayweek)
{
    const qint64 tDate = ParseIsoDate(date.toString(QStringLiteral("yyyy-MM-dd")));
    SetCalendarExeptionDay(m_pCalendarNode, tDate, strShift, strDayweek);
    GetReference()->ClearCaches();
}

QString CResourceCalendarPage::GetBestDayweek() const
{
    for (int d : arrBestOrder) {
        if (!m_pCalendarNode.SelectSingleNode(QStringLiteral("week/dayweek[ @id = '%1' and @shift != '' ]").arg(d))
                 .IsNull())
            return QString::number(d);
    }
    return QStringLiteral("2");
}

QString CResourceCalendarPage::GetBestShift() const
{
    for (int d : arrBestOrder) {
        const CXmlNode dayweek =
            m_pCalendarNode.SelectSingleNode(QStringLiteral("week/dayweek[ @id = '%1' and @shift != '' ]").arg(d));
        if (!dayweek.IsNull())
            return GetAttributStringXML(dayweek, u"shift");
    }
    return QStringLiteral("08:00-12:00;13:00-17:00");
}

void CResourceCalendarPage::OnCalendarClick()
{
    const QDate date = SingleSelectedDay();
    if (date.isValid())
        UpdateDay(date);
}

void CResourceCalendarPage::OnCalendarDblClick()
{
    const QDate date = SingleSelectedDay();
    if (m_pCalendarNode.IsNull() || !date.isValid())
        return;
    const CXmlNode day = GetExeptionDay(date);
    if (!day.IsNull()) {
        day.GetParentNode().RemoveChild(day);
        GetReference()->ClearCaches();
    } else if (IsDayweekFree(DayweekOf(date))) {
        CreateExeptionDay(date, QString(), GetBestDayweek());
    } else {
        CreateExeptionDay(date, QString(), QString());
    }
    UpdateDay(date);
    if (m_pCalendar)
        m_pCalendar->update();
}

void CResourceCalendarPage::OnBnClickedExeption(int nId)
{
    const QDate date = SingleSelectedDay();
    if (m_pCalendarNode.IsNull() || !date.isValid())
        return;
    const int nMode = nId >= IDC_MODE_FIRST && nId <= IDC_MODE_FIRST + 3 ? nId - IDC_MODE_FIRST : -1;
    if (QWidget* pItem = FindItem(IDC_DAYWEEK))
        pItem->setEnabled(nMode == 2);
    for (int n : {int(IDC_SHIFT_EXEPTION), int(IDC_HOURS_EXEPTION)}) {
        if (QWidget* pItem = FindItem(n))
            pItem->setEnabled(nMode == 3);
    }
    const CXmlNode day = GetExeptionDay(date);
    if (!day.IsNull())
        day.GetParentNode().RemoveChild(day);
    if (nMode == 1)
        CreateExeptionDay(date, QString(), QString());
    else if (nMode == 2)
        CreateExeptionDay(date, QString(), GetBestDayweek());
    else if (nMode == 3)
        CreateExeptionDay(date, GetBestShift(), QString());
    GetReference()->ClearCaches();
    UpdateDay(date);
    if (m_pCalendar)
        m_pCalendar->update();
}

void CResourceCalendarPage::OnSelChangeComboDayweek()
{
    const QDate date = SingleSelectedDay();
    const CXmlNode day = GetExeptionDay(date);
    auto* pCombo = dynamic_cast<QComboBox*>(FindItem(IDC_DAYWEEK));
    if (day.IsNull() || !pCombo || pCombo->currentIndex() < 0)
        return;
    SetAttributStringXML(day, u"idref_dayweek", DayweekOfComboIndex(pCombo->currentIndex()));
    GetReference()->ClearCaches();
    if (m_pCalendar)
        m_pCalendar->update();
}

void CResourceCalendarPage::OnChangeEditShiftExeption()
{
    if (m_pCalendarNode.IsNull() || !HasFocus(IDC_SHIFT_EXEPTION))
        return;
    auto* pEdit = dynamic_cast<QLineEdit*>(FindItem(IDC_SHIFT_EXEPTION));
    const QString strText = WithoutBlanks(pEdit->text());
    const qint64 nSeconds = ShiftSeconds(strText);
    SetText(IDC_HOURS_EXEPTION, nSeconds == -1 ? QStringLiteral("?") : HoursText(nSeconds));
    SetEditColors(pEdit, nColorWhite, nSeconds == -1 ? nColorRed : nColorBlack);
    const CXmlNode day = GetExeptionDay(SingleSelectedDay());
    if (nSeconds != -1 && !day.IsNull()) {
        SetAttributStringXML(day, u"shift", strText);
        GetReference()->ClearCaches();
        if (m_pCalendar)
            m_pCalendar->update();
    }
}

void CResourceCalendarPage::OnDeleteAllExeption()
{
    if (VelmMessageBoxId(26079, MB_YESNO | MB_ICONQUESTION) != IDYES || m_pCalendarNode.IsNull())
        return;
    RemoveNodesXML(m_pCalendarNode, u"exeption/day");
    GetReference()->ClearCaches();
    if (m_pCalendar)
        m_pCalendar->update();
}

void CResourceCalendarPage::OnImport()
{
    if (m_pCalendarNode.IsNull() || !GetReference())
        return;
    CCalendarImportDialog dialog;
    const QString strLocation = CCalendarImportDialog::GetSourceLocation();
    CXmlNode target = m_pCalendarNode;
    // The calendar as it was: put back when the import fails part way.
    const CXmlNode original = target.CloneNode(true);
    try {
        CXmlDocument document;
        if (!CCalendarImportDialog::LoadSource(strLocation, document)) {
            VelmMessageBoxId(nIdsSourceNotLoaded, MB_ICONEXCLAMATION, strLocation);
            return;
        }
        dialog.m_pSourceDocument = document;
        if (dialog.DoModal() != 1)
            return;
        QString strError;
        const CXmlNode source =
            FindCalendarInSourceDocument(document, QString::number(dialog.m_nSourceCalendarId), strError);
        if (source.IsNull()) {
            VelmMessageBox(strError, MB_ICONEXCLAMATION);
        } else {
            CResourceImportCallback callback;
            CResourceImport import(GetReference(), &callback);
            if (!import.ImportCalendarExeptionYears(target, source, nullptr, &dialog.m_arrayExcluded, nullptr,
                                                    strError))
                VelmMessageBox(strError, MB_ICONEXCLAMATION);
        }
    } catch (const CXmlError& error) {
        RestoreCalendar(target, original);
        VelmMessageBox(error.FormatLoadErrorText(strLocation), MB_ICONERROR);
    } catch (const std::exception&) {
        RestoreCalendar(target, original);
        VelmMessageBox(CXmlError::FormatUnknownLoadErrorText(strLocation), MB_ICONERROR);
    }
    UpdateCalendar();
}

void CResourceCalendarPage::RestoreCalendar(const CXmlNode& target, const CXmlNode& original)
{
    const CXmlNode parent = target.GetParentNode();
    if (parent.IsNull() || original.IsNull())
        return;
    parent.ReplaceChild(original, target);
    if (m_pCalendarNode == target)
        m_pCalendarNode = original;
    GetReference()->InvalidateSearchIndex();
}
