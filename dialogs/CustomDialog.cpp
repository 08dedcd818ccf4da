#include "dialogs/CustomDialog.h"

#include "controls/FPSMiniCalendarCtrl.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "controls/WindowPlacement.h"
#include "dialogs/PeriodText.h"
#include "foundation/CivilTime.h"
#include "foundation/DateTimeText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "platform/ui/DialogItem.h"
#include "platform/ui/WindowMessage.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>

namespace
{
constexpr unsigned nIdsMonthFirst = 25000;
} // namespace

CCustomDialog::CCustomDialog(int nTemplateId, int nHelpId) : CVelmoraxDialog(nTemplateId, nullptr, nHelpId) {}

CCustomDialog::~CCustomDialog() = default;

void CCustomDialog::SetItemText(int nId, const QString& strText) const
{
    QWidget* pItem = GetDlgItem(nId);
    if (auto* pLabel = dynamic_cast<QLabel*>(pItem))
        pLabel->setText(strText);
    else if (auto* pEdit = dynamic_cast<QLineEdit*>(pItem))
        pEdit->setText(strText);
}

QString CCustomDialog::GetItemText(int nId) const
{
    QWidget* pItem = GetDlgItem(nId);
    if (auto* pLabel = dynamic_cast<QLabel*>(pItem))
        return pLabel->text();
    if (auto* pEdit = dynamic_cast<QLineEdit*>(pItem))
        return pEdit->text();
    return QString();
}

void CCustomDialog::DoDataExchange(bool bSave)
{
    if (bSave)
        m_strHeadline = GetItemText(IDC_HEADLINE);
    else
        SetItemText(IDC_HEADLINE, m_strHeadline);
}

int CCustomDialog::CurrentYear()
{
    return int(SplitModelTime(QDateTime::currentSecsSinceEpoch()).nYear);
}

int CCustomDialog::ShownYear(const CFPSMiniCalendarCtrl* pCalendar)
{
    return pCalendar ? pCalendar->m_nFirstYear : CurrentYear();
}

bool CCustomDialog::InitCalendar(CFPSMiniCalendarCtrl*& pCalendar, int nYear, bool bMultiSel)
{
    QRect rect(10, 40, 200, 200);
    if (QWidget* pPlaceholder = GetDlgItem(IDC_PLACEHOLDER)) {
        rect = pPlaceholder->geometry();
        pPlaceholder->hide();
    }
    if (!pCalendar)
        pCalendar = new CFPSMiniCalendarCtrl(this, 0x740);
    ::SetDlgCtrlID(pCalendar, IDC_CALENDAR);
    pCalendar->move(rect.topLeft());
    pCalendar->SetRowsAndColumns(4, 3);
    pCalendar->m_b3DBorder = false;
    pCalendar->m_bShowTodayButton = false;
    pCalendar->m_bShowNoneButton = false;
    pCalendar->m_bShowNonMonthDays = false;
    pCalendar->SetFirstDayOfWeek(g_settings.nFirstDayOfWeek);
    pCalendar->m_nMaxSel = -1;
    pCalendar->m_bMultiSel = bMultiSel;
    pCalendar->m_nFirstMonth = 1;
    if (nYear >= 100 && nYear <= 9999)
        pCalendar->m_nFirstYear = nYear;
    QStringList arrMonths;
    for (unsigned i = 0; i < 12; ++i)
        arrMonths << LoadResourceString(nIdsMonthFirst + i);
    pCalendar->m_arrMonthNames = arrMonths;
    pCalendar->AutoSize();
    pCalendar->show();
    pCalendar->update();
    return true;
}

bool CCustomDialog::TakeSelection(CFPSMiniCalendarCtrl* pCalendar, qint64& tS, qint64& tT)
{
    if (!pCalendar)
        return false;
    const QDate dateA = pCalendar->m_dateSelStart;
    const QDate dateB = pCalendar->m_dateSelEnd;
    pCalendar->SetSelectedRange(QDate(), QDate());
    if (!dateA.isValid() || !dateB.isValid())
        return false;
    tS = MakeModelTime(std::min(dateA, dateB).year(), std::min(dateA, dateB).month(), std::min(dateA, dateB).day());
    tT = MakeModelTime(std::max(dateA, dateB).year(), std::max(dateA, dateB).month(), std::max(dateA, dateB).day());
    return true;
}

void CCustomDialog::InitLayout(CVelmoraxListCtrlExt* pList, const QString& strPlacement, const QString& strWidths)
{
    SetAnchor(IDC_HEADLINE, 0, 0, 1, 0);
    if (QWidget* pCalendar = GetDlgItem(IDC_CALENDAR))
        AddItem(pCalendar, pCalendar->geometry(), 1, 0, 1, 0);
    if (pList)
        SetAnchor(::GetDlgCtrlID(pList), 0, 0, 1, 1);
    SetAnchor(1, 0.5f, 1, 0.5f, 1);
    SetAnchor(2, 0.5f, 1, 0.5f, 1);
    SetAnchor(IDC_HELP, 1, 1, 1, 1);
    if (!strPlacement.isEmpty())
        SetWindowPlacementText(strPlacement);
    if (pList && !strWidths.isEmpty())
        pList->SetColumnWidthsText(strWidths);
}

void CCustomDialog::StoreLayout(CVelmoraxListCtrlExt* pList, QString& strPlacement, QString& strWidths)
{
    if (pList)
        strWidths = pList->GetColumnWidthsText();
    strPlacement = GetWindowPlacementText(this);
}

bool CCustomDialog::event(QEvent* pEvent)
{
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
    if (CWindowMessageEvent* pMessage = CWindowMessageEvent::From(pEvent, WM_COMMAND)) {
        const int nId = int(pMessage->GetWParam() & 0xFFFF);
        const int nCode = int((pMessage->GetWParam() >> 16) & 0xFFFF);
        if (nId == GetListId() && nId != 0 && nCode == CVelmoraxListCtrlExt::LVEN_CHANGED) {
            OnListChange();
            pMessage->SetResult(1);
            return true;
        }
    }
    return CVelmoraxDialog::event(pEvent);
}

void CCustomDialog::done(int nResult)
{
    if (!m_bDestroyed) {
        m_bDestroyed = true;
        OnDestroy();
    }
    CVelmoraxDialog::done(nResult);
}
