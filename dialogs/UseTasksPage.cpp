#include "dialogs/UseTasksPage.h"

#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/capacity/UseTaskItems.h"
#include "BaseCalss/model/EnumTexts.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/TaskResourceTexts.h"
#include "controls/IconEditListCtrlExt.h"
#include "dialogs/ChangeUtilizationDialog.h"
#include "dialogs/SuperDialog.h"
#include "foundation/DateTimeText.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace
{
using L = CVelmoraxListCtrlExt;

constexpr int nImageStatus = 15204;
constexpr qint64 nNoDate = 32503680000;

// The kind's settings (kind 6 is the plain page).
struct SKindSettings {
    QString* pWidths;
    QString* pVisibles;
    int* pSort;
    int* pAsc;
    int* pUseTask;
    int* pUseRolle;
};

SKindSettings KindSettings(int nKind)
{
    auto& w = g_settings.ColumnWidths;
    auto& v = g_settings.ColumnVisibles;
    auto& s = g_settings.ColumnSort;
    auto& a = g_settings.ColumnAsc;
    auto& t = g_settings.UseTask;
    auto& r = g_settings.UseRolle;
    switch (nKind) {
    case 0:
        return {&w.UseTasksEmployeeRolePage, &v.UseTasksEmployeeRolePage, &s.UseTasksEmployeeRolePage,
                &a.UseTasksEmployeeRolePage, &t.UseTasksEmployeeRolePage, &r.UseRollesEmployeeRolePage};
    case 1:
        return {&w.UseTasksTeamPage, &v.UseTasksTeamPage, &s.UseTasksTeamPage,
                &a.UseTasksTeamPage, &t.UseTasksTeamPage, &r.UseRollesTeamPage};
    case 2:
        return {&w.UseTasksEmployeePage, &v.UseTasksEmployeePage, &s.UseTasksEmployeePage,
                &a.UseTasksEmployeePage, &t.UseTasksEmployeePage, &r.UseRollesEmployeePage};
    case 3:
        return {&w.UseTasksMaterialPage, &v.UseTasksMaterialPage, &s.UseTasksMaterialPage,
                &a.UseTasksMaterialPage, &t.UseTasksMaterialPage, &r.UseRollesMaterialPage};
    case 4:
        return {&w.UseTasksMachineRolePage, &v.UseTasksMachineRolePage, &s.UseTasksMachineRolePage,
                &a.UseTasksMachineRolePage, &t.UseTasksMachineRolePage, &r.UseRollesMachineRolePage};
    case 5:
        return {&w.UseTasksMachinePage, &v.UseTasksMachinePage, &s.UseTasksMachinePage,
                &a.UseTasksMachinePage, &t.UseTasksMachinePage, &r.UseRollesMachinePage};
    default:
        return {&w.UseTasksDummyPage, &v.UseTasksDummyPage, &s.UseTasksDummyPage,
                &a.UseTasksDummyPage, &t.UseTasksDummyPage, &r.UseRollesDummyPage};
    }
}

bool IsTaskIn(const CTasks& list, const CTask* pTask)
{
    for (const CTask* p : list) {
        if (p == pTask)
            return true;
    }
    return false;
}
} // namespace

// --- CSafeResourceVirtual ---

CTask* CSafeResourceVirtual::GetTask() const
{
    if (!m_pItem)
        return nullptr;
    return m_pItem->m_pCopy ? m_pItem->m_pCopy : m_pItem->m_pTask;
}

CResourceVirtual* CSafeResourceVirtual::GetVirtual() const
{
    if (!m_pItem || !m_pItem->m_pCopy || m_nKind < 0 || m_nKind > 5)
        return nullptr;
    return m_pItem->m_pCopy->m_resource.FindResourceVirtual(m_nKind, m_nId);
}

// --- CUseTasksPage ---

CUseTasksPage::CUseTasksPage(int nHelpId) : CBasePage(nTemplateId, 0, nHelpId) {}

CUseTasksPage::~CUseTasksPage()
{
    FreeRecords();
}

void CUseTasksPage::FreeRecords()
{
    qDeleteAll(m_records);
    m_records.clear();
}

QString CUseTasksPage::GetColumnWidths() const
{
    return *KindSettings(GetTypeResource()).pWidths;
}
void CUseTasksPage::SetColumnWidths(const QString& strText)
{
    *KindSettings(GetTypeResource()).pWidths = strText;
}
QString CUseTasksPage::GetColumnVisibles() const
{
    return *KindSettings(GetTypeResource()).pVisibles;
}
void CUseTasksPage::SetColumnVisibles(const QString& strText)
{
    *KindSettings(GetTypeResource()).pVisibles = strText;
}
int CUseTasksPage::GetColumnSort() const
{
    return *KindSettings(GetTypeResource()).pSort;
}
void CUseTasksPage::SetColumnSort(int nColumn)
{
    *KindSettings(GetTypeResource()).pSort = nColumn;
}
int CUseTasksPage::GetColumnAsc() const
{
    return *KindSettings(GetTypeResource()).pAsc;
}
void CUseTasksPage::SetColumnAsc(int nAscending)
{
    *KindSettings(GetTypeResource()).pAsc = nAscending;
}
int CUseTasksPage::GetUseTask() const
{
    return *KindSettings(GetTypeResource()).pUseTask;
}
void CUseTasksPage::SetUseTask(int nFlag)
{
    *KindSettings(GetTypeResource()).pUseTask = nFlag;
}
int CUseTasksPage::GetUseRolle() const
{
    return *KindSettings(GetTypeResource()).pUseRolle;
}
void CUseTasksPage::SetUseRolle(int nFlag)
{
    *KindSettings(GetTypeResource()).pUseRolle = nFlag;
}

void CUseTasksPage::UpdateVirtual(int, CResourceVirtual*) {}

CIconEditListCtrlExt* CUseTasksPage::GetList() const
{
    return m_bCreated ? Item<CIconEditListCtrlExt>(IDC_LIST) : nullptr;
}

CPack* CUseTasksPage::GetMainPack() const
{
    return m_pSuperDialog && m_pSuperDialog->m_pMainPack ? m_pSuperDialog->GetLiveMainPack() : nullptr;
}

int CUseTasksPage::GetResourceId() const
{
    return m_pSuperDialog ? m_pSuperDialog->m_nResourceId : -1;
}

void CUseTasksPage::SetCell(int nRow, int nColumn, const QString& strText) const
{
    if (CIconEditListCtrlExt* pList = GetList())
        pList->SetItemString(nRow, nColumn, strText);
}

QString CUseTasksPage::GetRecordName(int nRow) const
{
    const CSafeResourceVirtual* pRecord = GetRecord(nRow);
    CResourceReference* pPool = GetPool();
    return pRecord && pPool ? pPool->GetResourceName(pRecord->m_nKind, pRecord->m_nId, 0, 0) : QString();
}

double CUseTasksPage::GetRecordAvailability(int nRow) const
{
    const CSafeResourceVirtual* pRecord = GetRecord(nRow);
    CResourceReference* pPool = GetPool();
    if (!pRecord || !pPool)
        return -1;
    const CTask* pTask = pRecord->GetTask();
    return pPool->GetAvailabilityFactor(GetTypeResource(), GetResourceId(), pTask->GetStartTime(),
                                        pTask->GetFinishTime(), pTask->GetCalendarId(true), pTask->m_bPrimaryCalendar);
}

CSafeResourceVirtual* CUseTasksPage::GetRecord(int nRow) const
{
    CIconEditListCtrlExt* pList = GetList();
    if (!pList || nRow < 0 || nRow >= pList->GetRowCount())
        return nullptr;
    return reinterpret_cast<CSafeResourceVirtual*>(pList->GetItemData(nRow));
}

int CUseTasksPage::GetStatus(int nRow) const
{
    CIconEditListCtrlExt* pList = GetList();
    if (!pList || nRow < 0 || nRow >= pList->GetRowCount())
        return statusNone;
    return pList->GetItemValue(nRow, 0);
}

QString CUseTasksPage::PercentText(double dShare, int nDecimals)
{
    return FormatPercentValue(dShare, {}, nDecimals);
}

QString CUseTasksPage::VolumeText(qint64 nSeconds) const
{
    const CPack* pMain = GetMainPack();
    const qint64 nUnit = pMain ? std::max<qint64>(1, pMain->GetVolumeUnitSeconds()) : 3600;
    return DoubleToText(RoundDouble(double(nSeconds) / double(nUnit), 2));
}

bool CUseTasksPage::OnInitDialog()
{
    CTraceScope trace(u"CUseTasksPage::OnInitDialog");
    CBasePage::OnInitDialog();
    CIconEditListCtrlExt* pList = Item<CIconEditListCtrlExt>(IDC_LIST);
    if (!pList)
        return true;
    pList->m_pfnColorCallback = &CellColour;
    pList->m_pColorContext = this;
    pList->m_pfnEditModeCallback = &CellEditMode;
    pList->m_pEditModeContext = this;
    pList->m_pfnCustomEditCallback = &CellCustomEdit;
    pList->m_pCustomEditContext = this;
    pList->m_pfnCellTipCallback = &CellTip;
    pList->m_pCellTipContext = this;
    pList->m_nImageCollapsed = statusFree;
    pList->m_nImageExpanded = statusAssigned;
    if (m_imageList.GetImageCount() == 0)
        CVelmoraxImageList::CreateFromPng(m_imageList, nImageStatus, 16, 16);
    pList->SetSmallImageList(&m_imageList);
    if (pList->GetColumnCountExt() == 0) {
        const CPack* pMain = GetMainPack();
        const bool bPortfolio = pMain && pMain->m_bPortfolio;
        pList->AddColumnStringId(24160, 0, 0, 30, L::kindId, 0, true, false, 255);
        pList->AddColumnStringId(24217, 1, 0, 150, L::kindText, 0, true, false, 255);
        pList->AddColumnStringId(bPortfolio ? 24247 : 24249, 2, 0, 100, L::kindText, 0, true, false, 255);
        pList->AddColumnStringId(24137, 3, 0, 60, L::kindText, 0, true, false, 255);
        pList->AddColumnDoubleId(24090, 4, 1, 60, L::kindDecimal, 0, true, false, 1, 2147483647);
        pList->AddColumnDateTimeId(24407, 5, 2, 90, L::kindDateTime, 0, true, false, 0);
        pList->AddColumnDateTimeId(24118, 6, 2, 90, L::kindDateTime, 0, true, false, 0);
        AddColumns();
    }
    SetAnchor(IDC_LIST, 0, 0, 1, 1);
    SetAnchor(IDC_USE_TASK, 0, 1, 0, 1);
    SetAnchor(IDC_USE_ROLLE, 0, 1, 0, 1);
    pList->EndEdit(true);
    pList->DeleteAllItems();
    pList->SetItemCountEx(0);
    if (!GetColumnWidths().isEmpty())
        pList->SetColumnWidthsText(GetColumnWidths());
    if (!GetColumnVisibles().isEmpty())
        pList->SetColumnVisibilityText(GetColumnVisibles());
    pList->SortByColumn(std::clamp(GetColumnSort(), 0, pList->GetColumnCountExt() - 1), GetColumnAsc() == 0);
    static const char* const pszConnected = "panelConnected";
    if (!property(pszConnected).toBool()) {
        setProperty(pszConnected, true);
        for (int nId : {int(IDC_USE_TASK), int(IDC_USE_ROLLE)}) {
            if (auto* pButton = Item<QAbstractButton>(nId))
                connect(pButton, &QAbstractButton::clicked, this, [this] { OnChangeUse(); });
        }
    }
    const int nKind = GetTypeResource();
    if (QWidget* pUseTask = FindItem(IDC_USE_TASK))
        pUseTask->setVisible(nKind != 6);
    if (auto* pUseRolle = Item<QAbstractButton>(IDC_USE_ROLLE)) {
        pUseRolle->setVisible(nKind == 2 || nKind == 5);
        pUseRolle->setText(LoadResourceString(nKind == 2 ? 31540 : 31541));
    }
    return true;
}

bool CUseTasksPage::event(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::Hide)
        OnDestroy();
    return CBasePage::event(pEvent);
}

void CUseTasksPage::OnDestroy()
{
    CIconEditListCtrlExt* pList = GetList();
    if (!pList || pList->GetColumnCountExt() < 7)
        return;
    SetColumnWidths(pList->GetColumnWidthsText());
    SetColumnVisibles(pList->GetColumnVisibilityText());
    SetColumnSort(pList->GetSortColumn());
    SetColumnAsc(pList->IsSortDescending() ? 0 : 1);
}

bool CUseTasksPage::UpdateData(bool bSave)
{
    auto* pUseTask = Item<QAbstractButton>(IDC_USE_TASK);
    auto* pUseRolle = Item<QAbstractButton>(IDC_USE_ROLLE);
    if (bSave) {
        if (pUseTask)
            SetUseTask(pUseTask->isChecked() ? 1 : 0);
        if (pUseRolle)
            SetUseRolle(pUseRolle->isChecked() ? 1 : 0);
    } else {
        if (pUseTask)
            pUseTask->setChecked(GetUseTask() != 0);
        if (pUseRolle)
            pUseRolle->setChecked(GetUseRolle() != 0);
    }
    return true;
}

QList<CTask*> CUseTasksPage::PackTasks() const
{
    QList<CTask*> tasks;
    const CPack* pPack = m_pSuperDialog ? m_pSuperDialog->m_pPack : nullptr;
    if (!pPack)
        return tasks;
    for (CTask* pTask : pPack->m_tasks)
        tasks.append(pTask);
    for (const CPack* pChild : pPack->m_packs) {
        CTasks below;
        pChild->GetAllTasks(below);
        for (CTask* pTask : below)
            tasks.append(pTask);
    }
    return tasks;
}

CUseTaskItem* CUseTasksPage::FindUseItem(const CTask* pTask) const
{
    if (!m_pSuperDialog)
        return nullptr;
    for (CUseTaskItem* pItem : m_pSuperDialog->m_useItems.m_items) {
        if (pItem->m_pTask == pTask)
            return pItem;
    }
    return nullptr;
}

void CUseTasksPage::ClearRows()
{
    if (CIconEditListCtrlExt* pList = GetList()) {
        pList->EndEdit(false);
        pList->DeleteAllItems();
        pList->SetItemCountEx(0);
    }
    FreeRecords();
}

void CUseTasksPage::Load()
{
    CTraceScope trace(u"CUseTasksPage::Load");
    m_bLoadPending = false;
    CIconEditListCtrlExt* pList = GetList();
    if (pList) {
        pList->EndEdit(true);
        pList->DeleteAllItems();
        pList->SetItemCountEx(0);
    }
    FreeRecords();
    if (!m_pSuperDialog)
        return;
    CPack* pMain = GetMainPack();
    CTasks tasks;
    for (CTask* pTask : PackTasks())
        tasks.AddTail(pTask);
    m_pSuperDialog->m_useItems.Load(tasks, pMain ? pMain->GetReference() : nullptr, GetTypeResource(), GetResourceId());
    ReloadItems();
    UpdateColumnFree();
    UpdateData(false);
}

void CUseTasksPage::ReloadItems()
{
    CTraceScope trace(u"CUseTasksPage::ReloadItems");
    CIconEditListCtrlExt* pList = GetList();
    CPack* pPack = m_pSuperDialog ? m_pSuperDialog->m_pPack : nullptr;
    CPack* pMain = GetMainPack();
    if (!pList || !pPack || !pMain)
        return;
    CResourceReference* pPool = pMain->GetReference();
    const int nKind = GetTypeResource();
    const int nId = GetResourceId();
    const bool bGroupKind = nKind == 2 || nKind == 5;
    const qint64 tFrom = m_pSuperDialog->m_timeFrom;
    const qint64 tTo = m_pSuperDialog->m_timeTo;

    CTasks offered;
    pPack->CollectResourceTasks(offered, nKind != 6 && !pMain->m_bPortfolio, bGroupKind, tFrom, tTo, nKind, nId);
    if (GetUseTask() == 0) {
        CResourceFilter filter;
        filter.m_bUseResource = 0;
        if (nKind >= 0 && nKind < 6) {
            const QList<int>* pMembers = bGroupKind && pPool ? pPool->GetGroupMemberIds(nKind, nId) : nullptr;
            if (pMembers && !pMembers->isEmpty()) {
                for (const int nMember : *pMembers)
                    filter.AddResource(nKind, nMember, 1);
                filter.PropagateToRolesAndTeams(nKind, pPool);
                filter.SelectAll(1, 0);
            } else {
                filter.AddResource(nKind, nId, 1);
            }
        }
        const bool bRelated = GetUseRolle() != 0;
        for (CTask* pTask : PackTasks()) {
            if (IsTaskIn(offered, pTask))
                continue;
            if ((tFrom != 0 || tTo != 0) && (pTask->GetStartTime() >= tTo || pTask->GetFinishTime() <= tFrom))
                continue;
            if (bRelated) {
                bool bTaken = false;
                for (int k = 0; k < 6 && !bTaken; ++k) {
                    for (const CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(k)) {
                        if (filter.IsSelected(k, pVirtual->GetId())) {
                            bTaken = true;
                            break;
                        }
                    }
                }
                if (!bTaken)
                    continue;
            }
            POSITION posBefore = nullptr;
            for (POSITION pos = offered.GetHeadPosition(); pos;) {
                const POSITION posThis = pos;
                const CTask* pOther = offered.GetNext(pos);
                if (pOther->m_nWbsCode > pTask->m_nWbsCode ||
                    (pOther->m_nWbsCode == pTask->m_nWbsCode && pOther->m_nId > pTask->m_nId)) {
                    posBefore = posThis;
                    break;
                }
            }
            if (posBefore)
                offered.InsertBefore(posBefore, pTask);
            else
                offered.AddTail(pTask);
        }
    }

    pList->EndEdit(true);
    pList->DeleteAllItems();
    pList->SetItemCountEx(0);
    FreeRecords();
    QList<int> members{nId};
    if (nKind != 6 && m_pSuperDialog->m_bGrouping && pPool) {
        if (const QList<int>* pMembers = pPool->GetGroupMemberIds(nKind, nId); pMembers && !pMembers->isEmpty())
            members = *pMembers;
    }
    const bool bUseTask = GetUseTask() != 0;
    const bool bRelated = GetUseRolle() != 0;
    for (CTask* pTask : offered) {
        if (nKind == 6) {
            AddTask(pTask, 6, nId);
            continue;
        }
        for (const int nMember : members) {
            if (pTask->m_resource.FindResourceVirtual(nKind, nMember)) {
                AddTask(pTask, nKind, nMember);
            } else if (!bUseTask) {
                if (!bRelated) {
                    AddTask(pTask, nKind, nMember);
                } else if (pPool && nKind == 2) {
                    if (pTask->m_resource.FindResourceVirtual(0, pPool->GetEmployeeRoleId(2, nMember)))
                        AddTask(pTask, nKind, nMember);
                } else if (pPool && nKind == 5) {
                    if (pTask->m_resource.FindResourceVirtual(4, pPool->GetMachineRoleId(5, nMember)))
                        AddTask(pTask, nKind, nMember);
                }
            }
        }
    }
    pList->SetItemCountEx(pList->GetRowCount());
    pList->StretchColumnToClient(1);
    pList->Resort();
}

void CUseTasksPage::AddTask(CTask* pTask, int nKind, int nId)
{
    CIconEditListCtrlExt* pList = GetList();
    CPack* pMain = GetMainPack();
    if (!pList || !pTask)
        return;
    const int nRow = pList->AppendItem();
    CUseTaskItem* pItem = FindUseItem(pTask);
    CSafeResourceVirtual* pRecord = nullptr;
    if (pItem) {
        pRecord = new CSafeResourceVirtual(pItem, nKind, nId);
        m_records.append(pRecord);
    }
    int nStatus = statusNone;
    if (nKind != 6) {
        if (!pItem) {
            nStatus = statusFixed;
        } else {
            CResourceReference* pPool = pMain ? pMain->GetReference() : nullptr;
            qint64 tWorkStart = 0;
            qint64 tWorkFinish = nNoDate;
            if (nKind == 2 && pPool) {
                tWorkStart = pPool->GetWorkStartDate(2, nId);
                tWorkFinish = pPool->GetWorkFinishDate(2, nId);
            }
            if (pTask->GetStartTime() < tWorkStart || pTask->GetFinishTime() > tWorkFinish)
                nStatus = statusBarred;
            else if (pItem->m_pCopy && pItem->m_pCopy->m_resource.FindResourceVirtual(nKind, nId))
                nStatus = statusAssigned;
            else
                nStatus = statusFree;
        }
        const CPack* pProject = pTask->GetProject();
        if (pProject && pProject->m_bReadOnly) {
            if (nStatus == statusFree)
                nStatus = statusBarred;
            else if (nStatus == statusAssigned)
                nStatus = statusFixed;
        }
    }
    pList->SetItemValue(nRow, 0, nStatus);
    pList->SetItemData(nRow, quint64(reinterpret_cast<quintptr>(pRecord)));

    QString strNumber = pTask->GetNumberText();
    const CPack* pTop = pTask->m_pParent ? pTask->m_pParent->GetRootPack() : nullptr;
    if (pTop && pMain && pTop != pMain)
        strNumber += u'(' + pTop->m_strName + u')';
    pList->SetItemString(nRow, 0, strNumber);
    pList->SetItemString(nRow, 1, pTask->m_strName);
    QString strParent;
    if (pMain && pMain->m_bPortfolio) {
        if (const CShape* pSub = pTask->GetTopSubproject())
            strParent = pSub->m_strName;
    } else if (pTask->m_pParent) {
        strParent = pTask->m_pParent->m_strName;
    }
    pList->SetItemString(nRow, 2, strParent);
    pList->SetItemString(nRow, 3, GetTypeFixedText(pTask->m_resource.GetTypeFixed()));
    pList->SetItemDouble(nRow, 4, RoundDouble(double(pTask->GetDuration()) / 3600.0, 2));
    pList->SetItemString(nRow, 5, FormatDateTime(pTask->GetStartTime()));
    pList->SetItemString(nRow, 6, FormatDateTime(pTask->GetFinishTime()));
    if (nKind != 6) {
        CResourceVirtual* pVirtual = nullptr;
        if (!pItem)
            pVirtual = pTask->m_resource.FindResourceVirtual(nKind, nId);
        else if (pItem->m_pCopy)
            pVirtual = pItem->m_pCopy->m_resource.FindResourceVirtual(nKind, nId);
        UpdateVirtual(nRow, pVirtual);
    }
}

void CUseTasksPage::UpdateColumnFree()
{
    const int nColumn = GetColumnFree();
    CIconEditListCtrlExt* pList = GetList();
    CPack* pMain = GetMainPack();
    if (nColumn == -1 || !pList || !pMain || !m_pSuperDialog)
        return;
    CResourceQuantitys demand;
    const double dCapacity =
        m_pSuperDialog->m_useItems.GetFreeQuantity(pMain, GetTypeResource(), GetResourceId(), demand);
    for (int nRow = 0; nRow < pList->GetRowCount(); ++nRow) {
        const CSafeResourceVirtual* pRecord = GetRecord(nRow);
        if (!pRecord) {
            pList->SetItemString(nRow, nColumn, QString());
            continue;
        }
        const CTask* pTask = pRecord->GetTask();
        const double dFree = dCapacity - demand.GetPeak(pTask->GetStartTime(), pTask->GetFinishTime());
        pList->SetItemString(nRow, 5, FormatDateTime(pTask->GetStartTime()));
        pList->SetItemString(nRow, 6, FormatDateTime(pTask->GetFinishTime()));
        pList->SetItemString(nRow, nColumn, PercentText(dFree, 0));
    }
    pList->viewport()->update();
}

void CUseTasksPage::OnTaskSetIconTrue()
{
    SetStatus(true);
}

void CUseTasksPage::OnTaskSetIconFalse()
{
    SetStatus(false);
}

void CUseTasksPage::SetStatus(bool bAssign)
{
    CIconEditListCtrlExt* pList = GetList();
    const int nRow = pList ? pList->GetSelectedItem() : -1;
    if (nRow < 0 || !UpdateData(true))
        return;
    const int nStatus = GetStatus(nRow);
    CSafeResourceVirtual* pRecord = GetRecord(nRow);
    if ((nStatus != statusFree && nStatus != statusAssigned) || !pRecord) {
        QApplication::beep();
        return;
    }
    pList->EndEdit(false);
    if (bAssign || nStatus == statusAssigned) {
        pRecord->m_pItem->SetAssigned(pRecord->m_nKind, pRecord->m_nId, bAssign);
        UpdateColumnFree();
        UpdateVirtual(nRow, bAssign ? pRecord->GetVirtual() : nullptr);
        pList->SetItemValue(nRow, 0, bAssign ? statusAssigned : statusFree);
        pList->RedrawItems(nRow, nRow);
    }
    UpdateData(false);
}

void CUseTasksPage::OnTaskChange()
{
    CIconEditListCtrlExt* pList = GetList();
    const int nRow = pList ? pList->GetSelectedItem() : -1;
    if (nRow < 0 || pList->m_nEditColumn < 0)
        return;
    const int nColumn = pList->GetColumnIndex(pList->m_nEditColumn);
    CSafeResourceVirtual* pRecord = GetRecord(nRow);
    CResourceVirtual* pVirtual = pRecord ? pRecord->GetVirtual() : nullptr;
    if (!pVirtual)
        return;
    int nProperty = 10;
    qint32 nValue = 0;
    double dValue = 0;
    int nFlag = 0;
    QString strText;
    const QString strCell = pList->GetItemString(nRow, nColumn);
    const L::CColumn* pColumn = pList->GetColumn(nColumn);
    if (nColumn == GetColumnQuantity()) {
        nProperty = CResource::propertyQuantity;
        pList->GetItemLong(nRow, nColumn, &nValue);
    } else if (nColumn == GetColumnProductivity()) {
        nProperty = CResource::propertyProductivity;
        dValue = pColumn->TextToDouble(strCell);
    } else if (nColumn == GetColumnEfficiency()) {
        // Whole percents, as the assignment keeps a typed efficiency; tenths are rounded.
        nProperty = CResource::propertyEfficiency;
        nValue = qint32(std::clamp(std::lround(pColumn->TextToDouble(strCell)), 0L, 2147483647L));
    } else if (nColumn == GetColumnUtilization()) {
        nProperty = CResource::propertyUtilization;
        dValue = pColumn->TextToDouble(strCell);
    } else if (nColumn == GetColumnCalendarDisables()) {
        nProperty = CResource::propertyCalendarDisables;
        strText = strCell;
    } else if (nColumn == GetColumnVolume()) {
        nProperty = CResource::propertyVolume;
        dValue = pColumn->TextToDouble(strCell);
    } else if (nColumn == GetColumnTypeCalculate()) {
        nProperty = CResource::propertyTypeCalculate;
        strText = strCell;
    } else if (nColumn == GetColumnAmount()) {
        nProperty = CResource::propertyAmount;
        dValue = pColumn->TextToDouble(strCell);
    } else if (nColumn == GetColumnNotes()) {
        nProperty = CResource::propertyNotes;
        strText = strCell;
    } else if (nColumn == GetColumnOwner()) {
        nProperty = CResource::propertyOwner;
        pList->GetItemInt(nRow, nColumn, &nFlag);
    }
    if (nProperty != 10) {
        CTask* pCopy = pRecord->m_pItem->m_pCopy;
        pCopy->m_resource.ChangeResourceVirtual(pRecord->m_nKind, nProperty, pVirtual, {}, quint32(nValue), dValue,
                                                nFlag, strText, pCopy);
    }
    UpdateColumnFree();
    UpdateVirtual(nRow, pRecord->GetVirtual());
    pList->RedrawItems(nRow, nRow);
}

void CUseTasksPage::OnChangeUse()
{
    if (!UpdateData(true))
        return;
    ReloadItems();
    UpdateColumnFree();
}

bool CUseTasksPage::Save()
{
    if (CIconEditListCtrlExt* pList = GetList())
        pList->EndEdit(true);
    return true;
}

bool CUseTasksPage::OnListNotify(int nCtrlId, int nCode)
{
    if (nCtrlId != IDC_LIST)
        return CBasePage::OnListNotify(nCtrlId, nCode);
    switch (nCode) {
    case nNotifySetIconTrue:
        OnTaskSetIconTrue();
        return true;
    case nNotifySetIconFalse:
        OnTaskSetIconFalse();
        return true;
    case L::LVEN_CHANGED:
        OnTaskChange();
        return true;
    default:
        return CBasePage::OnListNotify(nCtrlId, nCode);
    }
}

void CUseTasksPage::OnCustomEdit(QString& strText, int nRow)
{
    CSafeResourceVirtual* pRecord = GetRecord(nRow);
    CPack* pMain = GetMainPack();
    CResourceReference* pPool = pMain ? pMain->GetReference() : nullptr;
    if (!pRecord || !pRecord->m_pItem->m_pCopy || !pPool)
        return;
    const CTask* pCopy = pRecord->m_pItem->m_pCopy;
    CChangeUtilizationDialog dialog;
    dialog.m_strHeadline = pPool->GetResourceName(GetTypeResource(), GetResourceId(), 0, 0);
    dialog.m_strLabel = GetResourceKindText(GetTypeResource()) + u':';
    dialog.m_timeStart = pCopy->GetStartTime();
    dialog.m_timeFinish = pCopy->GetFinishTime();
    dialog.m_pCalendar =
        pPool->GetCalendar(pCopy->GetCalendarId(true), pCopy->m_bPrimaryCalendar, GetTypeResource(), GetResourceId());
    dialog.m_strUtilization = strText;
    if (dialog.DoModal() == 1)
        strText = dialog.m_strUtilization;
}

void CUseTasksPage::CellColour(COLORREF& colourBack, COLORREF& colourText, bool, int nRow, int nColumn, void* pContext)
{
    auto* pPage = static_cast<CUseTasksPage*>(pContext);
    CIconEditListCtrlExt* pList = pPage->GetList();
    if (!pList || nRow < 0 || nRow >= pList->GetRowCount())
        return;
    const CSafeResourceVirtual* pRecord = pPage->GetRecord(nRow);
    const int nStatus = pPage->GetStatus(nRow);
    if (!pRecord || nStatus == statusFixed || nStatus == statusBarred)
        colourText = CDC::FromQColor(QApplication::palette().color(QPalette::Dark));
    const QString strText = pList->GetItemString(nRow, nColumn);
    if (strText.isEmpty())
        return;
    if (nColumn == pPage->GetColumnRoleBalance()) {
        if (strText.toDouble() < 0)
            colourBack = g_settings.colorrefBGWarning;
    } else if (nColumn == pPage->GetColumnAvailability()) {
        if (strText != u"100")
            colourBack = g_settings.colorrefBGWarning;
    } else if (nColumn == pPage->GetColumnFree()) {
        if (strText == u"100")
            colourBack = g_settings.colorrefHighlight;
        else if (strText.toDouble() < 0)
            colourBack = g_settings.colorrefBGWarning;
    } else if (nColumn == pPage->GetColumnVolumeCompensator()) {
        const int nAdd = pPage->GetColumnUtilizationAdd();
        const bool bAddEmpty = nAdd < 0 || pList->GetItemString(nRow, nAdd).isEmpty();
        bool bNamed = false;
        if (pRecord && pRecord->m_pItem->m_pCopy) {
            for (const CResourceVirtual* pVirtual :
                 pRecord->m_pItem->m_pCopy->m_resource.GetResourceVirtuals(pRecord->m_nKind)) {
                if (pVirtual->GetSubstitutionId() == pRecord->m_nId)
                    bNamed = true;
            }
        }
        if (bAddEmpty && !bNamed)
            colourBack = g_settings.colorrefBGWarning;
    }
}

void CUseTasksPage::CellEditMode(int& nEditMode, int nRow, int, void* pContext)
{
    const auto* pPage = static_cast<const CUseTasksPage*>(pContext);
    if (pPage->GetStatus(nRow) != statusAssigned)
        nEditMode = 0;
}

void CUseTasksPage::CellTip(QString& strText, int nRow, int nColumn, void* pContext)
{
    const QString strTip = static_cast<const CUseTasksPage*>(pContext)->GetCellTip(nRow, nColumn);
    if (!strTip.isEmpty())
        strText = strTip;
}

QString CUseTasksPage::GetCellTip(int nRow, int nColumn) const
{
    CIconEditListCtrlExt* pList = GetList();
    const CSafeResourceVirtual* pRecord = GetRecord(nRow);
    if (!pList || !pRecord || !pRecord->m_pItem->m_pCopy || nColumn < 0)
        return QString();
    const bool bAvailability = nColumn == GetColumnAvailability();
    if (!bAvailability && nColumn != GetColumnFree())
        return QString();
    const QString strCell = pList->GetItemString(nRow, nColumn);
    if (strCell.isEmpty() || int(strCell.toDouble()) == 100)
        return QString();
    const CTask& copy = *pRecord->m_pItem->m_pCopy;
    return bAvailability ? GetTaskAvailabilityText(copy, pRecord->m_nKind, pRecord->m_nId)
                         : GetTaskFreeCapacityText(copy, pRecord->m_nKind, pRecord->m_nId);
}

void CUseTasksPage::CellCustomEdit(QString& strText, int nRow, int, void* pContext)
{
    static_cast<CUseTasksPage*>(pContext)->OnCustomEdit(strText, nRow);
}
