#include "dialogs/ChangeCalendarCycleDialog.h"

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/calendar/Cycle.h"
#include "BaseCalss/calendar/Periods.h"
#include "BaseCalss/pool/ImportTexts.h"
#include "BaseCalss/pool/PoolTexts.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "controls/FPSMiniCalendarCtrl.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/PeriodText.h"
#include "foundation/CivilTime.h"
#include "foundation/Settings.h"
#include "foundation/StaticTables.h"
#include "foundation/XmlNodeList.h"

#include <QAbstractButton>

namespace
{
constexpr COLORREF nColorHighlight = 0x8080FF;
constexpr COLORREF nColorFree = 0xC0C0FF;
constexpr COLORREF nColorWhite = 0xFFFFFF;

void ListColor(COLORREF& colourBack, COLORREF&, bool, int nRow, int, void* pContext)
{
    auto* pDialog = static_cast<CChangeCalendarCycleDialog*>(pContext);
    colourBack = pDialog->CalendarColor(GetFirstWord(pDialog->GetList()->GetItemString(nRow, 2)));
}

QString DayText(const QDate&, void*)
{
    return QString();
}
} // namespace

CChangeCalendarCycleDialog::CChangeCalendarCycleDialog() : CCustomDialog(nTemplateId, nHelpId) {}

CChangeCalendarCycleDialog::~CChangeCalendarCycleDialog()
{
    m_cycles.RemoveAllDelete();
}

bool CChangeCalendarCycleDialog::OnInitDialog()
{
    CCustomDialog::OnInitDialog();
    DoDataExchange(false);
    SetItemText(IDC_LABEL, m_strLabel);
    InitCalendar(m_pCalendarCtrl, CurrentYear(), true);
    m_pCalendarCtrl->m_pfnDayColor = &GetDayColor;
    m_pCalendarCtrl->m_pDayColorData = this;
    m_pCalendarCtrl->m_pfnDayText = &DayText;
    m_pCalendarCtrl->m_pDayTextData = this;
    m_arrChoices.clear();
    if (m_pReference) {
        for (CXmlNode calendar : m_pReference->GetNodeList(g_strPoolCalendarPath.toString()))
            m_arrChoices << FormatCalendarText(calendar);
    }
    m_pList = dynamic_cast<CVelmoraxListCtrlExt*>(GetDlgItem(IDC_LIST));
    if (!m_pList)
        return false;
    m_pList->m_pfnColorCallback = &ListColor;
    m_pList->m_pColorContext = this;
    m_pList->DeleteAllColumns();
    // Widths at 96 dpi; the stored width texts keep them so.
    m_pList->m_dWidthFactor = g_settings.dDpiFactor;
    m_pList->AddColumnStringId(24064, 0, CListCtrl::LVCFMT_LEFT, 100, CVelmoraxListCtrlExt::kindText, 0, true, false,
                               255);
    m_pList->AddColumnLong(24090, 1, CListCtrl::LVCFMT_RIGHT, 60, CVelmoraxListCtrlExt::kindInteger, 0, true, false, 0,
                           2147483647);
    m_pList->AddColumnComboBox(24013, 2, CListCtrl::LVCFMT_LEFT, 240, CVelmoraxListCtrlExt::kindText, 3, true, false,
                               m_arrChoices);
    if (auto* pButton = dynamic_cast<QAbstractButton*>(GetDlgItem(IDC_AUTOMATIC)))
        connect(pButton, &QAbstractButton::clicked, this, [this] { OnAutomatic(); });
    InitLayout(m_pList, g_settings.Placement.ChangeCalendarCycleDialog,
               g_settings.ColumnWidths.ChangeCalendarCycleDialog);
    SetAnchor(IDC_AUTOMATIC, 0, 1, 0, 1);
    LoadItems();
    UpdateCycle();
    m_nYear = ShownYear(m_pCalendarCtrl);
    return true;
}

void CChangeCalendarCycleDialog::OnDestroy()
{
    StoreLayout(m_pList, g_settings.Placement.ChangeCalendarCycleDialog,
                g_settings.ColumnWidths.ChangeCalendarCycleDialog);
}

COLORREF CChangeCalendarCycleDialog::CalendarColor(const QString& strId) const
{
    COLORREF colour = nColorWhite;
    if (m_pReference && !strId.isEmpty())
        colour = CResourceReference::GetNodeRgbColor(m_pReference->GetNodeCalendar(strId.toInt()));
    return colour == nColorWhite ? nColorHighlight : colour;
}

COLORREF CChangeCalendarCycleDialog::GetDayColor(const QDate& date, void* pContext)
{
    const auto* pDialog = static_cast<const CChangeCalendarCycleDialog*>(pContext);
    const qint64 tDay = MakeModelTime(date.year(), date.month(), date.day());
    for (const SPeriodEntry& entry : CPeriodText::Read(pDialog->m_strCycles)) {
        if (entry.bRead && entry.tFirst <= tDay && tDay <= entry.tLast)
            return pDialog->CalendarColor(entry.strValue);
    }
    if (pDialog->m_pCalendar && pDialog->m_pCalendar->GetDayPeriods(tDay).IsEmpty())
        return nColorFree;
    return nColorWhite;
}

void CChangeCalendarCycleDialog::LoadItems()
{
    m_nYear = ShownYear(m_pCalendarCtrl);
    if (!m_pList)
        return;
    m_pList->EndEdit(true);
    m_pList->DeleteAllItems();
    for (const SPeriodEntry& entry : CPeriodText::Read(m_strCycles)) {
        if (!CPeriodText::IsInYear(entry.tFirst, entry.tLast, m_nYear))
            continue;
        const int nRow = m_pList->AppendItem();
        m_pList->SetItemString(nRow, 0, entry.strRange);
        m_pList->SetItemLong(nRow, 1, qint32(CPeriodText::DayCount(entry.tFirst, entry.tLast)));
        m_pList->SetItemString(nRow, 2,
                               m_pReference ? m_pReference->GetCalendarName(entry.strValue.toInt()) : QString());
    }
    m_pList->SetItemCountEx(m_pList->GetRowCount());
    m_pList->StretchColumnToClient(2);
    if (m_pCalendarCtrl)
        m_pCalendarCtrl->update();
}

QString CChangeCalendarCycleDialog::AddCycle(const QString& strText, qint64 tFirst, qint64 tLast,
                                             const QString& strCalendar) const
{
    QString strResult = strText;
    if (!strResult.isEmpty())
        strResult += QLatin1Char(';');
    strResult += CPeriodText::FormatRange(tFirst, tLast) + QLatin1Char('/');
    if (!strCalendar.isEmpty())
        strResult += strCalendar;
    else
        strResult += QString::number(m_pReference ? m_pReference->GetFirstCalendarId() : -1);
    return strResult;
}

void CChangeCalendarCycleDialog::UpdateExeprion(const QString& strRange, const QString& strCalendar)
{
    m_strCycles = CPeriodText::SetValueOfRange(m_strCycles, strRange, strCalendar, true);
}

void CChangeCalendarCycleDialog::UpdateCycle()
{
    const qint64 tB = CPeriodText::YearStart(ShownYear(m_pCalendarCtrl) + 1);
    CCycles cycles;
    cycles.ParseText(m_strCycles);
    m_cycles.RemoveAllDelete();
    QList<CCycle*> arrAll;
    for (CCycle* pCycle : cycles)
        arrAll << pCycle;
    if (!arrAll.isEmpty()) {
        const CCycle* pLast = arrAll.last();
        const QString strK = pLast->m_strText;
        m_cycles.AddTail(new CCycle(pLast->m_tFrom, pLast->m_tTo, pLast->m_strText));
        for (qsizetype i = arrAll.size() - 2; i >= 0; --i) {
            const CCycle* pX = arrAll[i];
            if (pX->m_tTo != m_cycles.GetHead()->m_tFrom) {
                m_cycles.RemoveAllDelete();
                break;
            }
            if (pX->m_strText == strK)
                break;
            m_cycles.AddHead(new CCycle(pX->m_tFrom, pX->m_tTo, pX->m_strText));
        }
    }
    cycles.RemoveAllDelete();
    if (QWidget* pButton = GetDlgItem(IDC_AUTOMATIC))
        pButton->setEnabled(m_cycles.GetCount() >= 2 && m_cycles.GetTail()->m_tTo <= tB);
}

void CChangeCalendarCycleDialog::OnAutomatic()
{
    if (m_cycles.GetCount() < 2)
        return;
    const qint64 tB = CPeriodText::YearStart(ShownYear(m_pCalendarCtrl) + 1);
    qint64 c = m_cycles.GetTail()->m_tTo;
    while (c <= tB) {
        for (const CCycle* p : m_cycles) {
            if (c > tB)
                break;
            m_strCycles = AddCycle(m_strCycles, c, c + p->m_nLength - CPeriodText::nDay, p->m_strText);
            c += p->m_nLength;
        }
    }
    LoadItems();
    UpdateCycle();
}

void CChangeCalendarCycleDialog::SelectItem(qint64 tDay)
{
    if (!m_pList)
        return;
    const QString strDay = CPeriodText::FormatDay(tDay);
    for (int r = 0; r < m_pList->GetRowCount(); ++r) {
        if (m_pList->GetItemString(r, 0).startsWith(strDay)) {
            m_pList->SetSelectedItem(r);
            m_pList->EnsureVisible(r, false);
            m_pList->EditCell(r, 0);
            return;
        }
    }
}

void CChangeCalendarCycleDialog::OnCalendarClick()
{
    qint64 tS = 0;
    qint64 tT = 0;
    if (TakeSelection(m_pCalendarCtrl, tS, tT)) {
        m_strCycles = CPeriodText::Toggle(
            m_strCycles, tS, tT, QString(),
            [this](const QString& t, qint64 a, qint64 b, const QString& k) { return AddCycle(t, a, b, k); });
        LoadItems();
        SelectItem(tS);
        UpdateCycle();
    }
    if (ShownYear(m_pCalendarCtrl) != m_nYear)
        LoadItems();
}

void CChangeCalendarCycleDialog::OnListChange()
{
    if (!m_pList)
        return;
    for (int r = 0; r < m_pList->GetRowCount(); ++r)
        UpdateExeprion(m_pList->GetItemString(r, 0), GetFirstWord(m_pList->GetItemString(r, 2)));
    m_pList->RedrawItems(0, m_pList->GetRowCount() - 1);
    if (m_pCalendarCtrl)
        m_pCalendarCtrl->update();
    UpdateCycle();
}
