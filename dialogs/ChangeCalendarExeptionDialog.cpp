#include "dialogs/ChangeCalendarExeptionDialog.h"

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/calendar/Periods.h"
#include "controls/FPSMiniCalendarCtrl.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/PeriodText.h"
#include "foundation/CivilTime.h"
#include "foundation/Settings.h"

namespace
{
constexpr COLORREF nColorHighlight = 0x8080FF;
constexpr COLORREF nColorFree = 0xC0C0FF;
constexpr COLORREF nColorWhite = 0xFFFFFF;

// The first entry of the text that covers the day.
const SPeriodEntry* FindEntry(const QList<SPeriodEntry>& arrEntries, const QDate& date)
{
    const qint64 tDay = MakeModelTime(date.year(), date.month(), date.day());
    for (const SPeriodEntry& entry : arrEntries) {
        if (entry.bRead && entry.tFirst <= tDay && tDay <= entry.tLast)
            return &entry;
    }
    return nullptr;
}
} // namespace

CChangeCalendarExeptionDialog::CChangeCalendarExeptionDialog() : CCustomDialog(nTemplateId, nHelpId) {}

CChangeCalendarExeptionDialog::~CChangeCalendarExeptionDialog() = default;

bool CChangeCalendarExeptionDialog::OnInitDialog()
{
    CCustomDialog::OnInitDialog();
    DoDataExchange(false);
    SetItemText(IDC_LABEL, m_strLabel);
    InitCalendar(m_pCalendarCtrl, CurrentYear(), true);
    m_pCalendarCtrl->m_pfnDayColor = &GetDayColor;
    m_pCalendarCtrl->m_pDayColorData = this;
    m_pCalendarCtrl->m_pfnDayText = &GetDayText;
    m_pCalendarCtrl->m_pDayTextData = this;
    m_pList = dynamic_cast<CVelmoraxListCtrlExt*>(GetDlgItem(IDC_LIST));
    if (!m_pList)
        return false;
    m_pList->DeleteAllColumns();
    // Widths at 96 dpi; the stored width texts keep them so.
    m_pList->m_dWidthFactor = g_settings.dDpiFactor;
    m_pList->AddColumnStringId(24016, 0, CListCtrl::LVCFMT_LEFT, 150, CVelmoraxListCtrlExt::kindText, 0, true, false,
                               255);
    m_pList->AddColumnLong(24090, 1, CListCtrl::LVCFMT_RIGHT, 60, CVelmoraxListCtrlExt::kindInteger, 0, true, false, 0,
                           2147483647);
    m_pList->AddColumnStringId(24463, 2, CListCtrl::LVCFMT_LEFT, 30, CVelmoraxListCtrlExt::kindText, 3, true, false, 1);
    InitLayout(m_pList, g_settings.Placement.ChangeCalendarExeptionDialog,
               g_settings.ColumnWidths.ChangeCalendarExeptionDialog);
    LoadItems();
    return true;
}

void CChangeCalendarExeptionDialog::OnDestroy()
{
    StoreLayout(m_pList, g_settings.Placement.ChangeCalendarExeptionDialog,
                g_settings.ColumnWidths.ChangeCalendarExeptionDialog);
}

COLORREF CChangeCalendarExeptionDialog::GetDayColor(const QDate& date, void* pContext)
{
    const auto* pDialog = static_cast<const CChangeCalendarExeptionDialog*>(pContext);
    const QList<SPeriodEntry> arrEntries = CPeriodText::Read(pDialog->m_strExeptions);
    if (FindEntry(arrEntries, date))
        return nColorHighlight;
    if (pDialog->m_pCalendar &&
        pDialog->m_pCalendar->GetDayPeriods(MakeModelTime(date.year(), date.month(), date.day())).IsEmpty())
        return nColorFree;
    return nColorWhite;
}

QString CChangeCalendarExeptionDialog::GetDayText(const QDate& date, void* pContext)
{
    const auto* pDialog = static_cast<const CChangeCalendarExeptionDialog*>(pContext);
    const QList<SPeriodEntry> arrEntries = CPeriodText::Read(pDialog->m_strExeptions);
    const SPeriodEntry* pEntry = FindEntry(arrEntries, date);
    return pEntry ? pEntry->strValue : QString();
}

void CChangeCalendarExeptionDialog::LoadItems()
{
    if (!m_pList)
        return;
    const int nYear = ShownYear(m_pCalendarCtrl);
    m_pList->EndEdit(true);
    m_pList->DeleteAllItems();
    for (const SPeriodEntry& entry : CPeriodText::Read(m_strExeptions)) {
        if (!CPeriodText::IsInYear(entry.tFirst, entry.tLast, nYear))
            continue;
        const int nRow = m_pList->AppendItem();
        m_pList->SetItemString(nRow, 0, entry.strRange);
        m_pList->SetItemLong(nRow, 1, qint32(CPeriodText::DayCount(entry.tFirst, entry.tLast)));
        m_pList->SetItemString(nRow, 2, entry.strValue);
    }
    m_pList->SetItemCountEx(m_pList->GetRowCount());
    if (m_pCalendarCtrl)
        m_pCalendarCtrl->update();
}

QString CChangeCalendarExeptionDialog::AddExeprion(const QString& strText, qint64 tFirst, qint64 tLast,
                                                   const QString& strType)
{
    QString strResult = strText;
    if (!strResult.isEmpty())
        strResult += QLatin1Char(';');
    strResult += CPeriodText::FormatRange(tFirst, tLast);
    if (!strType.isEmpty())
        strResult += QLatin1Char('/') + strType;
    return strResult;
}

void CChangeCalendarExeptionDialog::UpdateExeprion(const QString& strRange, const QString& strType)
{
    m_strExeptions = CPeriodText::SetValueOfRange(m_strExeptions, strRange, strType, false);
}

void CChangeCalendarExeptionDialog::OnCalendarClick()
{
    qint64 tS = 0;
    qint64 tT = 0;
    if (TakeSelection(m_pCalendarCtrl, tS, tT))
        m_strExeptions = CPeriodText::Toggle(m_strExeptions, tS, tT, QString(), &AddExeprion);
    LoadItems();
}

void CChangeCalendarExeptionDialog::OnListChange()
{
    if (!m_pList)
        return;
    for (int r = 0; r < m_pList->GetRowCount(); ++r)
        UpdateExeprion(m_pList->GetItemString(r, 0), m_pList->GetItemString(r, 2));
    if (m_pCalendarCtrl)
        m_pCalendarCtrl->update();
}
