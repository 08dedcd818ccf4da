#include "dialogs/ChangeCostDialog.h"

#include "controls/FPSMiniCalendarCtrl.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/PeriodText.h"
#include "foundation/CivilTime.h"
#include "foundation/DateTimeText.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"

namespace
{
constexpr COLORREF nColorHighlight = 0x8080FF;
constexpr COLORREF nColorWhite = 0xFFFFFF;
} // namespace

CChangeCostDialog::CChangeCostDialog() : CCustomDialog(nTemplateId, nHelpId) {}

CChangeCostDialog::~CChangeCostDialog() = default;

double CChangeCostDialog::LeadingNumber(QStringView strText)
{
    qsizetype n = 0;
    const QStringView strTrimmed = strText.trimmed();
    if (n < strTrimmed.size() && (strTrimmed[n] == u'-' || strTrimmed[n] == u'+'))
        ++n;
    bool bPoint = false;
    while (n < strTrimmed.size() &&
           ((strTrimmed[n] >= u'0' && strTrimmed[n] <= u'9') || (strTrimmed[n] == u'.' && !bPoint))) {
        bPoint = bPoint || strTrimmed[n] == u'.';
        ++n;
    }
    bool bOk = false;
    const double d = strTrimmed.left(n).toDouble(&bOk);
    return bOk ? d : 0.0;
}

bool CChangeCostDialog::OnInitDialog()
{
    CCustomDialog::OnInitDialog();
    DoDataExchange(false);
    SetItemText(IDC_LABEL, m_strLabel);
    SetItemText(IDC_BASE, m_strBase);
    SetItemText(IDC_METRIC, g_settings.Editor.strCostMetric);
    InitCalendar(m_pCalendarCtrl, CurrentYear(), false);
    m_pCalendarCtrl->m_pfnDayColor = &GetDayColor;
    m_pCalendarCtrl->m_pDayColorData = this;
    m_pList = dynamic_cast<CVelmoraxListCtrlExt*>(GetDlgItem(IDC_LIST));
    if (!m_pList)
        return false;
    m_pList->DeleteAllColumns();
    // Widths at 96 dpi; the stored width texts keep them so.
    m_pList->m_dWidthFactor = g_settings.dDpiFactor;
    m_pList->AddColumnStringId(24065, 0, CListCtrl::LVCFMT_LEFT, 75, CVelmoraxListCtrlExt::kindText, 0, true, false,
                               255);
    m_pList->AddColumnDoubleId(24036, 1, CListCtrl::LVCFMT_RIGHT, 80, CVelmoraxListCtrlExt::kindDecimal, 3, true, false,
                               0, 2147483647);
    m_pList->AddColumnDouble(m_strBaseTitle, 2, CListCtrl::LVCFMT_RIGHT, 80, CVelmoraxListCtrlExt::kindDecimal, 3, true,
                             false, 0, 2147483647);
    if (!m_strCaption.isEmpty())
        setWindowTitle(m_strCaption);
    SetItemText(IDC_BASE_LABEL, m_strBaseTitle + QLatin1Char(':'));
    InitLayout(m_pList, g_settings.Placement.ChangeCostDialog, g_settings.ColumnWidths.ChangeCostDialog);
    SetAnchor(IDC_METRIC, 1, 0, 1, 0);
    SetAnchor(IDC_BASE, 0, 0, 1, 0);
    LoadItems();
    return true;
}

void CChangeCostDialog::OnDestroy()
{
    StoreLayout(m_pList, g_settings.Placement.ChangeCostDialog, g_settings.ColumnWidths.ChangeCostDialog);
}

COLORREF CChangeCostDialog::GetDayColor(const QDate& date, void* pContext)
{
    const auto* pDialog = static_cast<const CChangeCostDialog*>(pContext);
    return pDialog->m_strCostExeptions.contains(
               CPeriodText::FormatDay(MakeModelTime(date.year(), date.month(), date.day())))
               ? nColorHighlight
               : nColorWhite;
}

void CChangeCostDialog::LoadItems()
{
    if (!m_pList)
        return;
    m_pList->EndEdit(true);
    m_pList->DeleteAllItems();
    const double dBase = LeadingNumber(m_strBase);
    for (const SPeriodEntry& entry : CPeriodText::Read(m_strCostExeptions)) {
        const int nRow = m_pList->AppendItem();
        m_pList->SetItemString(nRow, 0, entry.strRange);
        m_pList->SetItemString(nRow, 1, entry.strValue);
        m_pList->SetItemString(nRow, 2, FormatTwoDecimals(dBase * LeadingNumber(entry.strValue), {}, true));
    }
    m_pList->SetItemCountEx(m_pList->GetRowCount());
    if (m_pCalendarCtrl)
        m_pCalendarCtrl->update();
}

QString CChangeCostDialog::AddExeprion(const QString& strText, qint64 tDay, double dCoefficient)
{
    QString strResult = strText;
    if (!strResult.isEmpty())
        strResult += QLatin1Char(';');
    return strResult + CPeriodText::FormatDay(tDay) + QLatin1Char('/') + DoubleToText(dCoefficient);
}

void CChangeCostDialog::OnCalendarClick()
{
    qint64 tS = 0;
    qint64 tT = 0;
    if (TakeSelection(m_pCalendarCtrl, tS, tT) && tS == tT) {
        const qint64 tU = tS;
        QString strResult;
        qint64 tP = 0;
        for (const SPeriodEntry& entry : CPeriodText::Read(m_strCostExeptions)) {
            if (!entry.bRead) {
                // A day that does not read stays as the user wrote it.
                strResult += (strResult.isEmpty() ? QString() : QStringLiteral(";")) + entry.strEntry;
                continue;
            }
            const qint64 tDay = entry.tFirst;
            const double dK = LeadingNumber(entry.strValue);
            if (tP < tU && tU < tDay) {
                strResult = AddExeprion(strResult, tU, 1.0);
                strResult = AddExeprion(strResult, tDay, dK);
            } else if (tDay != tU) {
                strResult = AddExeprion(strResult, tDay, dK);
            }
            tP = tDay;
        }
        if (tP < tU)
            strResult = AddExeprion(strResult, tU, 1.0);
        m_strCostExeptions = strResult;
    }
    LoadItems();
}

void CChangeCostDialog::OnListChange()
{
    if (!m_pList)
        return;
    const int nRow = m_pList->m_nEditItem;
    const int nColumn = m_pList->GetColumnIndex(m_pList->m_nEditColumn);
    const double dBase = LeadingNumber(m_strBase);
    if (nRow >= 0 && nRow < m_pList->GetRowCount()) {
        const double dValue = m_pList->GetColumn(nColumn)->TextToDouble(m_pList->GetItemString(nRow, nColumn));
        if (nColumn == 1)
            m_pList->SetItemString(nRow, 2, QString::asprintf("%.2f", dValue * dBase));
        else if (nColumn == 2 && dBase > 0)
            m_pList->SetItemString(nRow, 1, DoubleToText(dValue / dBase));
    }
    QString strResult;
    for (int r = 0; r < m_pList->GetRowCount(); ++r) {
        const QString strDay = m_pList->GetItemString(r, 0);
        const std::optional<qint64> tDay = TryMakeDate(strDay);
        const double dK = m_pList->GetColumn(1)->TextToDouble(m_pList->GetItemString(r, 1));
        if (tDay)
            strResult = AddExeprion(strResult, *tDay, dK);
        else
            strResult +=
                (strResult.isEmpty() ? QString() : QStringLiteral(";")) + strDay + QLatin1Char('/') + DoubleToText(dK);
    }
    m_strCostExeptions = strResult;
    m_pList->RedrawItems(0, m_pList->GetRowCount() - 1);
}
