#include "dialogs/ChangeUtilizationDialog.h"

#include "BaseCalss/calendar/Calendar.h"
#include "controls/FPSMiniCalendarCtrl.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "foundation/CivilTime.h"
#include "foundation/ColorHls.h"
#include "foundation/MessageBox.h"
#include "foundation/PeriodText.h"
#include "foundation/Settings.h"
#include "foundation/TextSplit.h"

namespace
{
constexpr COLORREF nColorPeriod = 0x8080FF;
constexpr COLORREF nColorFree = 0xC0C0FF;
constexpr COLORREF nColorWhite = 0xFFFFFF;
constexpr int IDS_PERIODS_INVALID = 24541;

QString Write(qint64 tStart, qint64 tFinish)
{
    return FormatDateRange(tStart, tFinish, true);
}

void Append(QString& strText, qint64 tStart, qint64 tFinish)
{
    if (!strText.isEmpty())
        strText += u';';
    strText += Write(tStart, tFinish);
}
} // namespace

CChangeUtilizationDialog::CChangeUtilizationDialog() : CCustomDialog(nTemplateId, nHelpId) {}

CChangeUtilizationDialog::~CChangeUtilizationDialog() = default;

bool CChangeUtilizationDialog::ReadEntry(QStringView strEntry, qint64& tStart, qint64& tFinish)
{
    if (!ParseDateRangeText(tStart, tFinish, strEntry))
        return false;
    return tStart > SECONDS_PER_DAY - 1 && tFinish > SECONDS_PER_DAY - 1 && tStart < tFinish;
}

void CChangeUtilizationDialog::DoDataExchange(bool bSave)
{
    CCustomDialog::DoDataExchange(bSave);
    if (bSave)
        m_strLabel = GetItemText(IDC_LABEL);
    else
        SetItemText(IDC_LABEL, m_strLabel);
}

bool CChangeUtilizationDialog::OnInitDialog()
{
    CCustomDialog::OnInitDialog();
    DoDataExchange(false);
    m_pList = dynamic_cast<CVelmoraxListCtrlExt*>(GetDlgItem(IDC_LIST));
    InitCalendar(m_pCalendarCtrl, int(SplitModelTime(m_timeStart).nYear), true);
    m_pCalendarCtrl->m_pfnDayColor = &GetDayColor;
    m_pCalendarCtrl->m_pDayColorData = this;
    if (!m_pList)
        return false;
    m_pList->DeleteAllColumns();
    // Widths at 96 dpi; the stored width texts keep them so.
    m_pList->m_dWidthFactor = g_settings.dDpiFactor;
    m_pList->AddColumnStringId(24276, 0, CListCtrl::LVCFMT_LEFT, 230, CVelmoraxListCtrlExt::kindText, 3, true, false,
                               255);
    InitLayout(m_pList, g_settings.Placement.ChangeUtilizationDialog, g_settings.ColumnWidths.ChangeUtilizationDialog);
    LoadItems();
    return true;
}

void CChangeUtilizationDialog::OnDestroy()
{
    StoreLayout(m_pList, g_settings.Placement.ChangeUtilizationDialog, g_settings.ColumnWidths.ChangeUtilizationDialog);
}

void CChangeUtilizationDialog::LoadItems()
{
    if (m_pList) {
        m_pList->EndEdit(true);
        m_pList->DeleteAllItems();
    }
    QString strValid;
    for (QStringView strEntry : SplitTextUpToEmpty(m_strUtilization, u';')) {
        if (m_pList)
            m_pList->SetItemString(m_pList->AppendItem(), 0, strEntry.toString());
        qint64 tStart = 0, tFinish = 0;
        if (ReadEntry(strEntry, tStart, tFinish))
            Append(strValid, tStart, tFinish);
    }
    m_periods.ParseDateText(strValid);
    if (m_pList)
        m_pList->SetItemCountEx(m_pList->GetRowCount());
    if (m_pCalendarCtrl)
        m_pCalendarCtrl->update();
}

QString CChangeUtilizationDialog::AddExeprion(const QString& strText, qint64 tA, qint64 tB)
{
    QString strResult;
    qint64 tPrevious = 0;
    for (QStringView strEntry : SplitTextUpToEmpty(strText, u';')) {
        qint64 tG = 0, tE = 0;
        if (!ReadEntry(strEntry, tG, tE))
            continue;
        if (tPrevious <= tA && tA < tG) {
            Append(strResult, tA, tB);
        }
        if (tE <= tA || tG > tB) {
            Append(strResult, tG, tE);
        } else {
            if (tG < tA)
                Append(strResult, tG, tA);
            if (tB < tE)
                Append(strResult, tB, tE);
        }
        tPrevious = tE;
    }
    if (tPrevious <= tA)
        Append(strResult, tA, tB);
    return strResult;
}

void CChangeUtilizationDialog::AddExeprion(qint64 tA, qint64 tB)
{
    m_strUtilization = AddExeprion(m_strUtilization, tA, tB);
}

void CChangeUtilizationDialog::OnCalendarClick()
{
    qint64 tS = 0, tT = 0;
    if (TakeSelection(m_pCalendarCtrl, tS, tT))
        AddExeprion(tS, tT + SECONDS_PER_DAY);
    LoadItems();
}

void CChangeUtilizationDialog::OnListUtilizationChange()
{
    if (!m_pList)
        return;
    // An emptied row removes its period; a row that does not read is refused, keeping the periods.
    for (int r = 0; r < m_pList->GetRowCount(); ++r) {
        const QString strRow = m_pList->GetItemString(r, 0);
        qint64 tStart = 0, tFinish = 0;
        if (!strRow.isEmpty() && !ReadEntry(strRow, tStart, tFinish)) {
            VelmMessageBoxId(IDS_PERIODS_INVALID, MB_ICONEXCLAMATION);
            LoadItems();
            return;
        }
    }
    m_strUtilization.clear();
    for (int r = 0; r < m_pList->GetRowCount(); ++r) {
        qint64 tStart = 0, tFinish = 0;
        if (ReadEntry(m_pList->GetItemString(r, 0), tStart, tFinish))
            AddExeprion(tStart, tFinish);
    }
    LoadItems();
}

COLORREF CChangeUtilizationDialog::GetDayColor(const QDate& date, void* pContext)
{
    const auto* pDialog = static_cast<const CChangeUtilizationDialog*>(pContext);
    const qint64 tDay = MakeModelTime(date.year(), date.month(), date.day());
    for (const CPeriod* pPeriod = pDialog->m_periods.GetHead(); pPeriod; pPeriod = pPeriod->m_pNext) {
        const qint64 tFirstDay = FloorDiv(pPeriod->m_tStart, SECONDS_PER_DAY) * SECONDS_PER_DAY;
        if (tFirstDay <= tDay && tDay < pPeriod->m_tFinish)
            return nColorPeriod;
    }
    if (pDialog->m_pCalendar && pDialog->m_pCalendar->GetDayPeriods(tDay).IsEmpty())
        return nColorFree;
    if (tDay < FloorDiv(pDialog->m_timeStart, SECONDS_PER_DAY) * SECONDS_PER_DAY || tDay >= pDialog->m_timeFinish)
        return nColorWhite;
    quint8 nHue = 0, nLuminance = 0, nSaturation = 0;
    RgbToHls(g_settings.Task.colorrefFill, nHue, nLuminance, nSaturation);
    return HlsToRgb(nHue, std::max<int>(nLuminance, 212), nSaturation);
}
