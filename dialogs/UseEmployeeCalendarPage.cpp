#include "dialogs/UseEmployeeCalendarPage.h"

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/calendar/Periods.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/TaskInfo.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "controls/IconEditListCtrlExt.h"
#include "dialogs/StretchColumnOnResize.h"
#include "dialogs/SuperDialog.h"
#include "dialogs/UseResourcePage.h"
#include "foundation/DC.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNode.h"

#include <QItemSelectionModel>

#include <map>

namespace
{
using L = CVelmoraxListCtrlExt;

constexpr unsigned nIdsWeekdayBase = 25129;
constexpr unsigned nIdsSourceBase = 26005;
// The hours columns, in template pixels.
constexpr int nHoursWidth = 75;

QString HoursText(qint64 nSeconds)
{
    return FormatValueWithStringUnit(RoundDouble(double(nSeconds) / 3600.0, 2));
}

qint64 WorkSeconds(const CPeriods* pPeriods)
{
    qint64 nSeconds = 0;
    for (const CPeriod* p = pPeriods ? pPeriods->GetHead() : nullptr; p; p = p->m_pNext) {
        if (p->m_nValue == 1)
            nSeconds += p->m_tFinish - p->m_tStart;
    }
    return nSeconds;
}

const CPeriods* WeekdayPeriods(const CCalendar* pCalendar, int nWeekday)
{
    if (!pCalendar || nWeekday < 1 || nWeekday > 7 || pCalendar->m_arrWeek.GetSize() < nWeekday)
        return nullptr;
    return pCalendar->m_arrWeek[nWeekday - 1];
}
} // namespace

CUseEmployeeCalendarPage::CUseEmployeeCalendarPage() : CBasePage(nTemplateId, nCaptionId, nHelpId) {}

CUseEmployeeCalendarPage::~CUseEmployeeCalendarPage() = default;

int CUseEmployeeCalendarPage::GetLastId() const
{
    return m_pSuperDialog ? m_pSuperDialog->m_nResourceId : 0;
}

CIconEditListCtrlExt* CUseEmployeeCalendarPage::GetCalendarList() const
{
    return m_bCreated ? Item<CIconEditListCtrlExt>(IDC_CALENDARS) : nullptr;
}

CIconEditListCtrlExt* CUseEmployeeCalendarPage::GetWeekdayList() const
{
    return m_bCreated ? Item<CIconEditListCtrlExt>(IDC_WEEKDAYS) : nullptr;
}

int CUseEmployeeCalendarPage::WeekdayOfRow(int nRow)
{
    if (g_settings.nFirstDayOfWeek == 2)
        return nRow < 6 ? nRow + 2 : 1;
    return nRow + 1;
}

QString CUseEmployeeCalendarPage::WeekdayHoursText(const CCalendar* pCalendar, int nWeekday)
{
    return HoursText(WorkSeconds(WeekdayPeriods(pCalendar, nWeekday)));
}

bool CUseEmployeeCalendarPage::OnInitDialog()
{
    CTraceScope trace(u"CUseEmployeeCalendarPage::OnInitDialog");
    CBasePage::OnInitDialog();
    CIconEditListCtrlExt* pCalendars = Item<CIconEditListCtrlExt>(IDC_CALENDARS);
    CIconEditListCtrlExt* pWeekdays = Item<CIconEditListCtrlExt>(IDC_WEEKDAYS);
    if (!pCalendars || !pWeekdays)
        return true;
    pCalendars->m_pfnColorCallback = &CalendarColour;
    pCalendars->m_pColorContext = this;
    pCalendars->m_pfnTextFormatCallback = &CalendarFormat;
    pCalendars->m_pTextFormatContext = this;
    pWeekdays->m_pfnColorCallback = &WeekdayColour;
    pWeekdays->m_pColorContext = this;
    // No row of these lists is a tree row: every cell-0 value is -1.
    pCalendars->m_nImageCollapsed = pCalendars->m_nImageExpanded = -2;
    pWeekdays->m_nImageCollapsed = pWeekdays->m_nImageExpanded = -2;
    if (pCalendars->GetColumnCountExt() == 0) {
        pCalendars->AddColumnStringId(24160, 0, 0, 90, L::kindId, 0, true, false, 255);
        pCalendars->AddColumnStringId(24019, 1, 0, 90, L::kindText, 0, true, false, 255);
        // Wide enough for "40 hours" and "7.75 hours".
        pCalendars->AddColumnStringId(24030, 2, 1, nHoursWidth, L::kindText, 0, true, false, 255);
        pCalendars->AddColumnStringId(24017, 3, 1, nHoursWidth, L::kindText, 0, true, false, 255);
        pCalendars->AddColumnStringId(24018, 4, 0, 50, L::kindText, 0, true, false, 255);
    }
    if (pWeekdays->GetColumnCountExt() == 0) {
        pWeekdays->AddColumnString(QString(), 0, 0, 100, L::kindText, 0, true, false, 255);
        pWeekdays->AddColumnString(QString(), 1, 1, nHoursWidth, L::kindText, 0, true, false, 255);
        pWeekdays->AddColumnString(QString(), 2, 0, 200, L::kindText, 0, true, false, 255);
    }
    SetAnchor(IDC_CALENDARS, 0, 0, 0.5f, 1);
    SetAnchor(IDC_WEEKDAYS, 0.5f, 0, 1, 1);
    CStretchColumnOnResize::Install(pCalendars, 1);
    CStretchColumnOnResize::Install(pWeekdays, 2);
    if (!m_bConnected) {
        m_bConnected = true;
        connect(pCalendars->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& current) {
                    if (current.isValid())
                        OnListCalendarSelect(current.row());
                });
    }
    return true;
}

void CUseEmployeeCalendarPage::Load()
{
    CTraceScope trace(u"CUseEmployeeCalendarPage::Load");
    m_bLoadPending = false;
    CIconEditListCtrlExt* pCalendars = GetCalendarList();
    CIconEditListCtrlExt* pWeekdays = GetWeekdayList();
    CResourceReference* pPool = GetPool();
    if (!pCalendars || !pWeekdays || !m_pSuperDialog)
        return;
    pWeekdays->EndEdit(true);
    pWeekdays->DeleteAllItems();
    for (int i = 0; i < 7; ++i) {
        const int nRow = pWeekdays->AppendItem();
        pWeekdays->SetItemString(nRow, 0, LoadResourceString(nIdsWeekdayBase + unsigned(WeekdayOfRow(i))));
    }
    pWeekdays->SetItemCountEx(7);

    pCalendars->setUpdatesEnabled(false);
    pCalendars->EndEdit(true);
    pCalendars->DeleteAllItems();
    const int nEmployee = m_pSuperDialog->m_nResourceId;
    const CTaskInfos* pInfos = m_pSuperDialog->GetContext().pTaskInfos;
    // Calendar id -> the tasks on it, in the order they were met; ordered by id.
    std::map<int, QList<const CTask*>> mapCalendars;
    if (pInfos && pPool) {
        for (const CTaskInfo* pInfo : *pInfos) {
            const CTask* pTask = pInfo ? pInfo->m_pTask : nullptr;
            if (!pTask)
                continue;
            int nCalendar = pTask->GetCalendarId(true);
            if (!pTask->m_bPrimaryCalendar)
                nCalendar = pPool->GetResourceCalendarId(nCalendar, 2, nEmployee);
            mapCalendars[nCalendar].append(pTask);
        }
    }
    for (const auto& [nCalendar, tasks] : mapCalendars) {
        const int nRow = pCalendars->AppendItem();
        pCalendars->SetItemData(nRow, quint64(qint64(nCalendar)));
        pCalendars->SetItemString(nRow, 0, QString::number(nCalendar));
        pCalendars->SetItemString(nRow, 1, GetAttributStringXML(pPool->GetNodeCalendar(nCalendar), u"name"));
        if (const CCalendar* pCalendar = pPool->GetCalendar(nCalendar, 0, 6, 0)) {
            qint64 nWeek = 0;
            for (int d = 1; d <= 7; ++d)
                nWeek += WorkSeconds(WeekdayPeriods(pCalendar, d));
            pCalendars->SetItemString(nRow, 2, HoursText(nWeek));
            pCalendars->SetItemString(nRow, 3, HoursText(pCalendar->GetWorkSecondsPerDay()));
        }
        for (const CTask* pTask : tasks) {
            const int nTaskRow = pCalendars->AppendItem();
            pCalendars->SetItemData(nTaskRow, quint64(qint64(nCalendar)));
            pCalendars->SetItemString(nTaskRow, 0, u' ' + pTask->GetNumberText());
            pCalendars->SetItemString(nTaskRow, 1, pTask->m_strName);
            pCalendars->SetItemString(
                nTaskRow, 4,
                LoadResourceString(nIdsSourceBase + unsigned(pTask->GetResourceCalendarSource(2, nEmployee))));
        }
    }
    pCalendars->setUpdatesEnabled(true);
    pCalendars->SetItemCountEx(pCalendars->GetRowCount());
    pCalendars->StretchColumnToClient(1);
    if (pCalendars->GetRowCount() > 0) {
        pCalendars->SetSelectedItem(-1);
        pCalendars->SetSelectedItem(0);
        OnListCalendarSelect(0);
    }
    pWeekdays->StretchColumnToClient(2);
}

void CUseEmployeeCalendarPage::OnListCalendarSelect(int nRow)
{
    CIconEditListCtrlExt* pCalendars = GetCalendarList();
    CIconEditListCtrlExt* pWeekdays = GetWeekdayList();
    CResourceReference* pPool = GetPool();
    if (!pCalendars || !pWeekdays || !pPool || nRow < 0 || nRow >= pCalendars->GetRowCount() ||
        pWeekdays->GetRowCount() < 7)
        return;
    const int nCalendar = int(qint64(pCalendars->GetItemData(nRow)));
    const CCalendar* pCalendar = pPool->GetCalendar(nCalendar, 0, 6, 0);
    for (int i = 0; i < 7; ++i) {
        const int d = WeekdayOfRow(i);
        pWeekdays->SetItemString(i, 1, WeekdayHoursText(pCalendar, d));
        pWeekdays->SetItemString(i, 2, pPool->GetCalendarWeekdayShift(nCalendar, d));
    }
    pWeekdays->RedrawItems(0, 6);
}

void CUseEmployeeCalendarPage::CalendarColour(COLORREF& colourBack, COLORREF&, bool, int nRow, int, void* pContext)
{
    const auto* pPage = static_cast<const CUseEmployeeCalendarPage*>(pContext);
    CIconEditListCtrlExt* pList = pPage->GetCalendarList();
    if (!pList || nRow < 0 || nRow >= pList->GetRowCount() || pList->GetItemString(nRow, 0).startsWith(u' '))
        return;
    colourBack = pList->GetSelectedItem() == nRow ? CUseResourcePage::SelectedShade(g_settings.colorrefHighlight)
                                                  : g_settings.colorrefHighlight;
}

void CUseEmployeeCalendarPage::CalendarFormat(unsigned& nFormat, bool, int nRow, int nColumn, void* pContext)
{
    const auto* pPage = static_cast<const CUseEmployeeCalendarPage*>(pContext);
    CIconEditListCtrlExt* pList = pPage->GetCalendarList();
    if (pList && nColumn == 1 && nRow >= 0 && nRow < pList->GetRowCount() &&
        pList->GetItemString(nRow, 0).startsWith(u' '))
        nFormat = DT_RIGHT;
}

void CUseEmployeeCalendarPage::WeekdayColour(COLORREF& colourBack, COLORREF&, bool, int nRow, int, void* pContext)
{
    const auto* pPage = static_cast<const CUseEmployeeCalendarPage*>(pContext);
    CIconEditListCtrlExt* pList = pPage->GetWeekdayList();
    if (!pList || nRow < 0 || nRow >= pList->GetRowCount())
        return;
    colourBack = pList->GetItemString(nRow, 2).isEmpty() ? g_settings.Calendar.colorrefWeekend : 0xFFFFFF;
}
