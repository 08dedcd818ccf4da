#include "dialogs/InfoGeneralPage.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/model/EnumTexts.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/BaseInfoConflictPage.h"
#include "dialogs/SuperDialog.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/TraceScope.h"

#include <QHash>
#include <QLabel>
#include <QLineEdit>

#include <deque>

namespace
{
using L = CVelmoraxListCtrlExt;

unsigned UnitNameId(int nUnit)
{
    switch (nUnit) {
    case 0:
        return 24960;
    case 1:
        return 24950;
    case 2:
    case 3:
        return 24920;
    default:
        return 24921;
    }
}
} // namespace

CInfoGeneralPage::CInfoGeneralPage() : CBasePage(nTemplateId, 0, nHelpId) {}

CInfoGeneralPage::~CInfoGeneralPage() = default;

qint64 CInfoGeneralPage::CalendarUnitSeconds(int nUnit)
{
    switch (nUnit) {
    case 0:
        return 60;
    case 1:
        return 3600;
    case 2:
    case 3:
        return 86400;
    default:
        return 604800;
    }
}

bool CInfoGeneralPage::OnInitDialog()
{
    CTraceScope trace(u"CInfoGeneralPage::OnInitDialog");
    CBasePage::OnInitDialog();
    if (auto* pList = Item<CVelmoraxListCtrlExt>(IDC_LIST); pList && pList->GetColumnCountExt() == 0) {
        pList->AddColumnStringId(24160, 0, 0, 60, L::kindId, 0, true, false, 255);
        pList->AddColumnStringId(24217, 1, 0, 90, L::kindText, 0, true, false, 255);
        pList->AddColumnDoubleId(24090, 2, 1, 60, L::kindDecimal, 0, true, false, -1e18, 1e18);
        pList->AddColumnDoubleId(24079, 3, 1, 90, L::kindDecimalSigned, 0, true, false, -1e18, 1e18);
        for (int nColumn = 0; nColumn < 4; ++nColumn)
            pList->SetColumnDescription(nColumn, std::array<unsigned, 4>{24160, 24217, 24090, 24079}[size_t(nColumn)]);
    }
    if (auto* pReserve = Item<QLineEdit>(IDC_RESERVE))
        pReserve->setReadOnly(true);
    SetAnchor(IDC_LIST, 0, 0, 1, 1);
    return true;
}

void CInfoGeneralPage::SetText(int nId, const QString& strText)
{
    if (auto* pEdit = Item<QLineEdit>(nId))
        pEdit->setText(strText);
    else if (auto* pLabel = Item<QLabel>(nId))
        pLabel->setText(strText);
}

QList<const CTask*> CInfoGeneralPage::FindFrontTasks(const QList<CTask*>& tasks)
{
    QHash<const CTask*, int> counters;
    QHash<const CTask*, bool> front;
    std::deque<const CTask*> queue;
    for (const CTask* pTask : tasks) {
        counters.insert(pTask, int(pTask->m_serialsPrevious.GetCount()));
        front.insert(pTask, false);
    }
    for (const CTask* pTask : tasks) {
        if (counters.value(pTask) == 0)
            queue.push_back(pTask);
    }
    while (!queue.empty()) {
        const CTask* pTask = queue.front();
        queue.pop_front();
        if (pTask->GetPercent() == 1.0) {
            for (const CSerial* pSerial : pTask->m_serialsNext) {
                const CTask* pNext = pSerial->m_pFinish;
                auto it = counters.find(pNext);
                if (it == counters.end())
                    continue;
                if (--it.value() == 0)
                    queue.push_back(pNext);
            }
        } else {
            front[pTask] = true;
        }
    }
    QList<const CTask*> result;
    for (const CTask* pTask : tasks) {
        if (front.value(pTask))
            result.append(pTask);
    }
    return result;
}

void CInfoGeneralPage::Load()
{
    CTraceScope trace(u"CInfoGeneralPage::Load");
    m_bLoadPending = false;
    auto* pList = Item<CVelmoraxListCtrlExt>(IDC_LIST);
    if (!pList)
        return;
    pList->EndEdit(false);
    pList->DeleteAllItems();
    const CPack* pPack = CBaseInfoConflictPage::CurrentPack(m_pSuperDialog);
    const CTimeLine* pStatus = m_pSuperDialog ? m_pSuperDialog->m_pStatusDateLine : nullptr;
    if (!pPack || !pStatus) {
        for (int nId : {int(IDC_TASKS), int(IDC_COMPLETE), int(IDC_STARTED), int(IDC_NOT_STARTED), int(IDC_RESERVE),
                        int(IDC_COMPLETION)})
            SetText(nId, QString());
        pList->StretchColumnToClient(1);
        return;
    }
    const QList<CTask*> tasks = CBaseInfoConflictPage::CollectTasks(pPack);
    const QList<const CTask*> fronts = FindFrontTasks(tasks);
    const CConfig* pConfig = pPack->GetConfig();
    const int nUnit = pConfig ? pConfig->m_nScalePosDuration : 3;
    const double dUnitSeconds = double(CalendarUnitSeconds(nUnit));
    const double dStatus = double(pStatus->m_time) / dUnitSeconds;
    int nComplete = 0;
    int nStarted = 0;
    qint64 timeLatest = pPack->m_timeStart;
    double dDurations = 0.0;
    double dWeighted = 0.0;
    for (const CTask* pTask : tasks) {
        if (fronts.contains(pTask)) {
            const CPack* pRoot = pTask->m_pParent ? pTask->m_pParent->GetRootPack() : nullptr;
            const qint64 nDurationUnit = pRoot ? pRoot->GetDurationUnitSeconds() : pTask->GetDurationUnitSeconds();
            const int nRow = pList->AppendItem();
            pList->SetItemData(nRow, quint64(pTask->m_nId));
            pList->SetItemString(nRow, 0, pTask->GetNumberText());
            pList->SetItemString(nRow, 1, pTask->m_strName);
            pList->SetItemString(nRow, 2,
                                 DoubleToText(RoundDouble(
                                     double(pTask->GetDuration()) / double(std::max<qint64>(1, nDurationUnit)), 2)));
            pList->SetItemString(nRow, 3,
                                 FormatSignedDifference(dStatus, double(pTask->GetProgressTime()) / dUnitSeconds));
        }
        const double dPercent = pTask->GetPercent();
        if (dPercent == 1.0)
            ++nComplete;
        else if (dPercent > 0)
            ++nStarted;
        timeLatest = std::max(timeLatest, pTask->m_timeFinish);
        dDurations += double(pTask->GetDuration());
        dWeighted += dPercent * double(pTask->GetDuration());
    }
    pList->Resort();
    const int nTasks = int(tasks.size());
    SetText(IDC_TASKS, QString::number(nTasks));
    SetText(IDC_COMPLETE, QString::number(nComplete));
    SetText(IDC_STARTED, QString::number(nStarted));
    SetText(IDC_NOT_STARTED, QString::number(nTasks - nStarted - nComplete));
    SetText(IDC_COMPLETION, QString::number(dDurations > 0 ? int(100.0 * dWeighted / dDurations) : 0));
    SetText(IDC_RESERVE, DoubleToText(RoundDouble(double(pPack->m_timeFinish - timeLatest) / 86400.0, 1)));
    if (L::CColumn* pDuration = pList->GetColumn(2))
        pDuration->m_strMetric = LoadResourceString(unsigned(24995 + std::clamp(nUnit, 0, 4)));
    if (L::CColumn* pDeviation = pList->GetColumn(3))
        pDeviation->m_strMetric = LoadResourceString(UnitNameId(nUnit));
    pList->UpdateColumnTooltips();
    SetText(IDC_UNIT, LoadResourceString(UnitNameId(nUnit)));
    pList->StretchColumnToClient(1);
}

bool CInfoGeneralPage::OnListNotify(int nCtrlId, int nCode)
{
    if (nCtrlId == IDC_LIST && nCode == CVelmoraxListCtrlExt::LVEN_LBUTTONDBLCLK) {
        OnFrontTaskDblClick();
        return true;
    }
    return CBasePage::OnListNotify(nCtrlId, nCode);
}

void CInfoGeneralPage::OnFrontTaskDblClick()
{
    GoToSelected(IDC_LIST);
}
