#include "dialogs/BaseTimeSheetPage.h"

#include "BaseCalss/calendar/Periods.h"
#include "BaseCalss/calendar/ResourceQuantity.h"
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "controls/IconEditListCtrlExt.h"
#include "controls/VelmoraxDigitEdit.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/StretchColumnOnResize.h"
#include "foundation/DateTimeText.h"
#include "foundation/MessageBox.h"
#include "foundation/NumberText.h"
#include "foundation/TraceScope.h"

#include <QEvent>
#include <QItemSelectionModel>
#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace
{
using L = CVelmoraxListCtrlExt;

constexpr qint64 nDay = 86400;
// The tick images of the upper list: an empty and a ticked box.
constexpr int nImageTicks = 15204;
constexpr int nUnticked = 0;
constexpr int nTicked = 1;
// A booking without a real end counts up to this long after its start.
constexpr qint64 nOpenBookingCap = 400 * nDay;

qint64 DayOf(qint64 t)
{
    qint64 d = t / nDay;
    if (t % nDay < 0)
        --d;
    return d * nDay;
}

// Adds [tFrom, tTo) to the days it touches: the span widens each day's first and last
// instant, and the callback adds the piece's length to the day.
template <class F> void SplitByDay(std::map<qint64, CBaseTimeSheetPage::SDay>& days, qint64 tFrom, qint64 tTo, F add)
{
    while (tFrom < tTo) {
        const qint64 tDay = DayOf(tFrom);
        const qint64 tEnd = std::min(tTo, tDay + nDay);
        auto [it, bNew] = days.try_emplace(tDay);
        CBaseTimeSheetPage::SDay& day = it->second;
        if (bNew) {
            day.tDay = tDay;
            day.tFrom = tFrom;
            day.tTo = tEnd;
        } else {
            day.tFrom = std::min(day.tFrom, tFrom);
            day.tTo = std::max(day.tTo, tEnd);
        }
        add(day, tEnd - tFrom);
        tFrom = tEnd;
    }
}

// A number a user may type: digits with at most one decimal point or comma, a sign first.
bool IsNumberText(const QString& strText)
{
    static const QRegularExpression re(QStringLiteral("^\\s*[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)\\s*$"));
    return re.match(strText).hasMatch();
}
} // namespace

CBaseTimeSheetPage::CBaseTimeSheetPage(int nHelpId) : CBasePage(nTemplateId, nCaptionId, nHelpId) {}

CBaseTimeSheetPage::~CBaseTimeSheetPage() = default;

CIconEditListCtrlExt* CBaseTimeSheetPage::GetList() const
{
    return m_bCreated ? Item<CIconEditListCtrlExt>(IDC_LIST) : nullptr;
}

CVelmoraxListCtrlExt* CBaseTimeSheetPage::GetTimeSheetList() const
{
    return m_bCreated ? Item<CVelmoraxListCtrlExt>(IDC_LIST_TIMESHEET) : nullptr;
}

CResourceVirtual* CBaseTimeSheetPage::GetRowAssignment(int nRow) const
{
    CIconEditListCtrlExt* pList = GetList();
    if (!pList || nRow < 0 || nRow >= pList->GetRowCount())
        return nullptr;
    return reinterpret_cast<CResourceVirtual*>(quintptr(pList->GetItemData(nRow)));
}

CTask* CBaseTimeSheetPage::GetRowTask(int nRow) const
{
    return nRow >= 0 && nRow < m_rowTasks.size() ? m_rowTasks[nRow] : nullptr;
}

QString CBaseTimeSheetPage::HoursText(double dSeconds)
{
    return DoubleToText(RoundDouble(dSeconds / 3600.0, 2));
}

QString CBaseTimeSheetPage::TimeOfDayText(qint64 t, qint64 tDay)
{
    const qint64 nSeconds = std::clamp<qint64>(t - tDay, 0, nDay);
    const int nMinutes = int(nSeconds / 60);
    return QString::asprintf("%02d:%02d", nMinutes / 60, nMinutes % 60);
}

QList<CBaseTimeSheetPage::SDay> CBaseTimeSheetPage::BuildDays(const CResourceVirtual& assignment, const CTask* pTask)
{
    std::map<qint64, SDay> days;
    if (pTask) {
        const qint64 nDuration = assignment.GetEmployeeDuration();
        if (nDuration > 0) {
            CResourceQuantitys curve;
            assignment.BuildWorkQuantitys(curve, typeResourceEmployee, pTask, pTask->GetStartTime(), nDuration);
            const double dWeight = assignment.GetCapacityWeight(typeResourceEmployee);
            for (const CResourceQuantity* p = curve.GetFirst(); p && p->m_pNext; p = p->m_pNext) {
                if (p->m_dValue > 0.0 && p->m_pNext->m_nTime < INT64_MAX)
                    SplitByDay(days, p->m_nTime, p->m_pNext->m_nTime, [&](SDay& day, qint64 nLength) {
                        day.dPlanned += double(nLength) * p->m_dValue * dWeight;
                    });
            }
        }
    }
    for (const CPeriod* p = assignment.GetTimeSheets().GetHead(); p; p = p->m_pNext) {
        if (p->m_nValue != 1 || p->m_tFinish <= p->m_tStart)
            continue;
        const qint64 tFinish =
            p->m_tFinish - p->m_tStart > nOpenBookingCap ? p->m_tStart + nOpenBookingCap : p->m_tFinish;
        SplitByDay(days, p->m_tStart, tFinish, [](SDay& day, qint64 nLength) { day.nBooked += nLength; });
    }
    QList<SDay> list;
    list.reserve(qsizetype(days.size()));
    for (const auto& entry : days)
        list.append(entry.second);
    return list;
}

bool CBaseTimeSheetPage::OnInitDialog()
{
    CTraceScope trace(u"CBaseTimeSheetPage::OnInitDialog");
    CBasePage::OnInitDialog();
    CIconEditListCtrlExt* pList = Item<CIconEditListCtrlExt>(IDC_LIST);
    CVelmoraxListCtrlExt* pDays = Item<CVelmoraxListCtrlExt>(IDC_LIST_TIMESHEET);
    if (!pList || !pDays)
        return true;
    pList->m_nImageCollapsed = nUnticked;
    pList->m_nImageExpanded = nTicked;
    if (m_imageList.GetImageCount() == 0)
        CVelmoraxImageList::CreateFromPng(m_imageList, nImageTicks, 16, 16);
    pList->SetSmallImageList(&m_imageList);
    if (pList->GetColumnCountExt() == 0) {
        pList->AddColumnStringId(24160, 0, 0, 70, L::kindId, 0, true, false, 255);
        pList->AddColumnStringId(24217, 1, 0, 150, L::kindText, 0, true, false, 255);
        pList->AddColumnStringId(24034, 2, 0, 70, L::kindText, 0, true, true, 255);
    }
    if (pDays->GetColumnCountExt() == 0) {
        pDays->AddColumnStringId(34801, columnDate, 0, 70, L::kindText, 0, true, false, 255);
        pDays->AddColumnStringId(24217, columnName, 0, 120, L::kindText, 0, true, true, 255);
        pDays->AddColumnStringId(34802, columnFrom, 1, 50, L::kindText, 0, true, true, 255);
        pDays->AddColumnStringId(34803, columnTo, 1, 50, L::kindText, 0, true, true, 255);
        pDays->AddColumnStringId(34804, columnPlanned, 1, 100, L::kindText, 0, true, false, 255);
        pDays->AddColumnStringId(34805, columnBooked, 1, 100, L::kindText, 0, true, false, 255);
    }
    pDays->setSelectionMode(QAbstractItemView::ExtendedSelection);
    if (!GetColumnWidths().isEmpty())
        pList->SetColumnWidthsText(GetColumnWidths());
    if (!GetColumnVisibles().isEmpty())
        pList->SetColumnVisibilityText(GetColumnVisibles());
    if (!GetLowerColumnWidths().isEmpty())
        pDays->SetColumnWidthsText(GetLowerColumnWidths());
    if (!GetLowerColumnVisibles().isEmpty())
        pDays->SetColumnVisibilityText(GetLowerColumnVisibles());
    SetAnchor(IDC_LIST, 0, 0, 0.4f, 1);
    CStretchColumnOnResize::Install(pList, 1);
    SetAnchor(IDC_LIST_TIMESHEET, 0.4f, 0, 1, 1);
    SetAnchor(IDC_VOLUME_LABEL, 0.4f, 1, 0.4f, 1);
    SetAnchor(IDC_VOLUME, 0.4f, 1, 0.4f, 1);
    SetAnchor(IDC_BOOKED_LABEL, 1, 1, 1, 1);
    SetAnchor(IDC_BOOKED, 1, 1, 1, 1);
    if (auto* pVolume = Item<CVelmoraxDigitEdit>(IDC_VOLUME))
        pVolume->setReadOnly(true);
    if (auto* pBooked = Item<CVelmoraxDigitEdit>(IDC_BOOKED))
        pBooked->setReadOnly(!IsBookingEditable());
    if (!m_bConnected) {
        m_bConnected = true;
        connect(pList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex&) { UpdateBooked(); });
        connect(pDays->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this] { UpdateSelectedVolume(); });
        if (auto* pBooked = Item<CVelmoraxDigitEdit>(IDC_BOOKED)) {
            connect(pBooked, &QLineEdit::editingFinished, this, [this] { OnBookedChange(); });
            connect(pBooked, &QLineEdit::textEdited, this, [this] { m_bRefused = false; });
        }
    }
    return true;
}

bool CBaseTimeSheetPage::event(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::Hide)
        OnDestroy();
    return CBasePage::event(pEvent);
}

void CBaseTimeSheetPage::OnDestroy()
{
    if (CIconEditListCtrlExt* pList = GetList(); pList && pList->GetColumnCountExt() > 0) {
        SetColumnWidths(pList->GetColumnWidthsText());
        SetColumnVisibles(pList->GetColumnVisibilityText());
    }
    if (CVelmoraxListCtrlExt* pDays = GetTimeSheetList(); pDays && pDays->GetColumnCountExt() > 0) {
        SetLowerColumnWidths(pDays->GetColumnWidthsText());
        SetLowerColumnVisibles(pDays->GetColumnVisibilityText());
    }
}

bool CBaseTimeSheetPage::OnListNotify(int nCtrlId, int nCode)
{
    if (nCtrlId == IDC_LIST && (nCode == L::LVEN_EXPAND || nCode == L::LVEN_COLLAPSE)) {
        CIconEditListCtrlExt* pList = GetList();
        if (pList)
            SetTick(pList->GetSelectedItem(), nCode == L::LVEN_EXPAND);
        return true;
    }
    return CBasePage::OnListNotify(nCtrlId, nCode);
}

void CBaseTimeSheetPage::ClearRows()
{
    m_bLoadPending = false;
    m_rowTasks.clear();
    if (CIconEditListCtrlExt* pList = GetList()) {
        pList->EndEdit(true);
        pList->DeleteAllItems();
        pList->SetItemCountEx(0);
    }
}

int CBaseTimeSheetPage::AppendRow(CResourceVirtual* pAssignment, CTask* pTask, const QString& strNumber,
                                  const QString& strName, const QString& strCode)
{
    CIconEditListCtrlExt* pList = GetList();
    if (!pList)
        return -1;
    const int nRow = pList->AppendItem();
    pList->SetItemString(nRow, 0, strNumber);
    pList->SetItemString(nRow, 1, strName);
    pList->SetItemString(nRow, 2, strCode);
    pList->SetItemData(nRow, quint64(quintptr(pAssignment)));
    pList->SetItemValue(nRow, 0, nUnticked);
    m_rowTasks.append(pTask);
    return nRow;
}

void CBaseTimeSheetPage::FinishLoad()
{
    CIconEditListCtrlExt* pList = GetList();
    if (!pList)
        return;
    pList->SetItemCountEx(pList->GetRowCount());
    pList->StretchColumnToClient(1);
    if (pList->GetRowCount() > 0) {
        pList->SetItemValue(0, 0, nTicked);
        pList->SetSelectedItem(0);
        pList->EnsureVisible(0, false);
    }
    UpdateBooked();
    ReloadItemsTimeSheet();
}

void CBaseTimeSheetPage::SetTick(int nRow, bool bTick)
{
    CIconEditListCtrlExt* pList = GetList();
    if (!pList || nRow < 0 || nRow >= pList->GetRowCount())
        return;
    pList->SetItemValue(nRow, 0, bTick ? nTicked : nUnticked);
    pList->RedrawItems(nRow, nRow);
    ReloadItemsTimeSheet();
}

void CBaseTimeSheetPage::ReloadItemsTimeSheet()
{
    CTraceScope trace(u"CBaseTimeSheetPage::ReloadItemsTimeSheet");
    CIconEditListCtrlExt* pList = GetList();
    CVelmoraxListCtrlExt* pDays = GetTimeSheetList();
    if (!pList || !pDays)
        return;
    pDays->setUpdatesEnabled(false);
    pDays->EndEdit(false);
    pDays->clearSelection();
    pDays->DeleteAllItems();
    for (int r = 0; r < pList->GetRowCount(); ++r) {
        const CResourceVirtual* pAssignment = GetRowAssignment(r);
        if (pList->GetItemValue(r, 0) != nTicked || !pAssignment)
            continue;
        const QString strName = pList->GetItemString(r, 1);
        for (const SDay& day : BuildDays(*pAssignment, GetRowTask(r))) {
            const int nRow = pDays->AppendItem();
            pDays->SetItemData(nRow, quint64(day.nBooked));
            pDays->SetItemString(nRow, columnDate, FormatDate(day.tDay, u"%d.%m.%y"));
            pDays->SetItemString(nRow, columnName, strName);
            pDays->SetItemString(nRow, columnFrom, TimeOfDayText(day.tFrom, day.tDay));
            pDays->SetItemString(nRow, columnTo, TimeOfDayText(day.tTo, day.tDay));
            pDays->SetItemString(nRow, columnPlanned, HoursText(day.dPlanned));
            pDays->SetItemString(nRow, columnBooked, day.nBooked > 0 ? HoursText(double(day.nBooked)) : QString());
        }
    }
    pDays->SetItemCountEx(pDays->GetRowCount());
    pDays->setUpdatesEnabled(true);
    UpdateSelectedVolume();
}

void CBaseTimeSheetPage::UpdateSelectedVolume()
{
    CVelmoraxListCtrlExt* pDays = GetTimeSheetList();
    m_nSelectedVolume = 0;
    if (pDays && pDays->selectionModel()) {
        for (const QModelIndex& index : pDays->selectionModel()->selectedRows()) {
            if (index.row() >= 0 && index.row() < pDays->GetRowCount())
                m_nSelectedVolume += qint64(pDays->GetItemData(index.row()));
        }
    }
    if (auto* pVolume = Item<CVelmoraxDigitEdit>(IDC_VOLUME))
        pVolume->setText(HoursText(double(m_nSelectedVolume)));
}

void CBaseTimeSheetPage::UpdateBooked()
{
    auto* pBooked = Item<CVelmoraxDigitEdit>(IDC_BOOKED);
    CIconEditListCtrlExt* pList = GetList();
    if (!pBooked || !pList)
        return;
    const CResourceVirtual* pAssignment = GetRowAssignment(pList->GetSelectedItem());
    pBooked->setEnabled(pAssignment != nullptr);
    pBooked->setText(pAssignment ? HoursText(double(pAssignment->GetTimeSheetDuration())) : QString());
    pBooked->setModified(false);
    m_bRefused = false;
}

bool CBaseTimeSheetPage::OnBookedChange()
{
    auto* pBooked = Item<CVelmoraxDigitEdit>(IDC_BOOKED);
    CIconEditListCtrlExt* pList = GetList();
    if (m_bBooking || !pBooked || !pList || !IsBookingEditable())
        return true;
    const int nRow = pList->GetSelectedItem();
    CResourceVirtual* pAssignment = GetRowAssignment(nRow);
    if (!pAssignment)
        return true;
    const QString strShown = HoursText(double(pAssignment->GetTimeSheetDuration()));
    if (pBooked->text() == strShown)
        return true;
    // The text was refused and not touched since: refused again without a second message.
    if (m_bRefused) {
        pBooked->selectAll();
        pBooked->setFocus();
        return false;
    }
    // A message box takes the focus, which would end the edit a second time.
    m_bBooking = true;
    bool bTaken = false;
    if (!IsNumberText(pBooked->text())) {
        pBooked->selectAll();
        VelmMessageBoxId(24550, MB_ICONEXCLAMATION);
        pBooked->setFocus();
    } else if (pBooked->CheckRange(0, nMaxBookedHours)) {
        const qint64 nTarget = qint64(RoundDouble(pBooked->GetDouble() * 3600.0, 0));
        pAssignment->SetBookedTime(GetRowTask(nRow), nTarget);
        bTaken = true;
    }
    m_bBooking = false;
    m_bRefused = !bTaken;
    if (bTaken) {
        UpdateBooked();
        ReloadItemsTimeSheet();
    }
    return bTaken;
}

bool CBaseTimeSheetPage::Save()
{
    if (CIconEditListCtrlExt* pList = GetList())
        pList->EndEdit(true);
    return OnBookedChange();
}
