#include "dialogs/TaskResourcePage.h"

#include "BaseCalss/model/EnumTexts.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/PoolTexts.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/resources/ResourceShareds.h"
#include "BaseCalss/resources/TaskResourceTexts.h"
#include "controls/IconEditListCtrlExt.h"
#include "dialogs/ChangeUtilizationDialog.h"
#include "dialogs/EnabledListCache.h"
#include "dialogs/SuperDialog.h"
#include "foundation/MessageBox.h"
#include "foundation/NumberText.h"
#include "foundation/Settings.h"
#include "foundation/XmlNode.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace
{
constexpr int nFamilyTask = 0;
constexpr quint32 nExclamationStyle = 48;

QString DateText(qint64 t)
{
    return QDateTime::fromSecsSinceEpoch(t, Qt::UTC).date().toString(QStringLiteral("dd.MM.yy"));
}

COLORREF ToColorRef(const QColor& colour)
{
    return COLORREF(colour.red()) | (COLORREF(colour.green()) << 8) | (COLORREF(colour.blue()) << 16);
}
} // namespace

CTaskResourcePage::CTaskResourcePage(int nTemplateId, unsigned nCaptionId, unsigned nSelectedCaptionId, int nHelpId)
    : CBaseResourcePage(nTemplateId, nCaptionId, nSelectedCaptionId, nHelpId)
{
}

CTaskResourcePage::CTaskResourcePage(unsigned nCaptionId, unsigned nSelectedCaptionId, int nHelpId)
    : CBaseResourcePage(nCaptionId, nSelectedCaptionId, nHelpId)
{
}

CTaskResourcePage::~CTaskResourcePage() = default;

CTask* CTaskResourcePage::GetTaskCopy() const
{
    return m_pSuperDialog ? m_pSuperDialog->m_pTaskCopy : nullptr;
}

CTask* CTaskResourcePage::GetLiveTask() const
{
    return m_pSuperDialog ? m_pSuperDialog->m_pTask : nullptr;
}

int CTaskResourcePage::GetTaskCalendarId() const
{
    const CTask* pTask = GetTaskCopy();
    return pTask ? pTask->GetCalendarId(true) : 0;
}

double CTaskResourcePage::VolumeInUnits(qint64 nSeconds) const
{
    const CPack* pMain = GetMainPack();
    const qint64 nUnit = pMain ? pMain->GetVolumeUnitSeconds() : 3600;
    return RoundDouble(double(nSeconds) / double(nUnit > 0 ? nUnit : 1), 2);
}

QString CTaskResourcePage::IdText(int nKind, int nId) const
{
    const CResourceReference* pPool = GetPool();
    return FormatResourceId(nId, pPool && nKind >= 0 && nKind < 6 ? pPool->m_nStep[nKind] : 0);
}

QString CTaskResourcePage::ParentName(const CXmlNode& item)
{
    if (item.IsNull())
        return QString();
    const CXmlNode group = item.GetParentNode();
    return group.IsNull() ? QString() : group.GetAttribute(u"name");
}

void CTaskResourcePage::AddText(CVelmoraxListCtrlExt* pList, unsigned nTitleId, int nAlign, int nWidth, bool bVisible,
                                bool bOptional, int nKind, int nEditMode)
{
    pList->AddColumnStringId(nTitleId, pList->GetColumnCountExt(), nAlign, nWidth, nKind, nEditMode, bVisible,
                             bOptional, 255);
}

void CTaskResourcePage::AddInteger(CVelmoraxListCtrlExt* pList, unsigned nTitleId, int nWidth, bool bVisible,
                                   bool bOptional, int nEditMode, int nMin)
{
    pList->AddColumnLong(nTitleId, pList->GetColumnCountExt(), 1, nWidth, CVelmoraxListCtrlExt::kindInteger, nEditMode,
                         bVisible, bOptional, nMin, 2147483647);
}

void CTaskResourcePage::AddDecimal(CVelmoraxListCtrlExt* pList, unsigned nTitleId, int nWidth, bool bVisible,
                                   bool bOptional, int nKind, int nEditMode, double dMin, double dMax)
{
    pList->AddColumnDoubleId(nTitleId, pList->GetColumnCountExt(), 1, nWidth, nKind, nEditMode, bVisible, bOptional,
                             dMin, dMax);
}

double CTaskResourcePage::GetSelectedFreeRatio(int nKind, int nId, double dCapacity) const
{
    const CTask* pTask = GetTaskCopy();
    const CPack* pMain = GetMainPack();
    if (!pTask || !pMain)
        return 1.0;
    const double dLoad = pMain->GetResourceLoad(nullptr, nKind, nId, pTask->GetStartTime(), pTask->GetFinishTime());
    return 1.0 - (dCapacity > 0 ? dLoad / dCapacity : dLoad);
}

// --- the family's shared data ---

CEnabledListCache* CTaskResourcePage::GetEnableCache() const
{
    return CEnabledListCache::Get(nFamilyTask, GetTypeResource());
}

QString& CTaskResourcePage::LayoutSetting(bool bWidths, int nList) const
{
    auto& w = g_settings.ColumnWidths;
    auto& v = g_settings.ColumnVisibles;
    // Kind order: employee role, team, employee, material, machine role, machine.
    QString* const arrWidths[3][6] = {
        {&w.TaskEmployeeRolePage_Enable, &w.TaskTeamPage_Enable, &w.TaskEmployeePage_Enable, &w.TaskMaterialPage_Enable,
         &w.TaskMachineRolePage_Enable, &w.TaskMachinePage_Enable},
        {&w.TaskEmployeeRolePage_Selected, &w.TaskTeamPage_Selected, &w.TaskEmployeePage_Selected,
         &w.TaskMaterialPage_Selected, &w.TaskMachineRolePage_Selected, &w.TaskMachinePage_Selected},
        {&w.TaskEmployeeRolePage_Private, &w.TaskTeamPage_Private, &w.TaskEmployeePage_Private,
         &w.TaskMaterialPage_Private, &w.TaskMachineRolePage_Private, &w.TaskMachinePage_Private},
    };
    QString* const arrVisibles[3][6] = {
        {&v.TaskEmployeeRolePage_Enable, &v.TaskTeamPage_Enable, &v.TaskEmployeePage_Enable, &v.TaskMaterialPage_Enable,
         &v.TaskMachineRolePage_Enable, &v.TaskMachinePage_Enable},
        {&v.TaskEmployeeRolePage_Selected, &v.TaskTeamPage_Selected, &v.TaskEmployeePage_Selected,
         &v.TaskMaterialPage_Selected, &v.TaskMachineRolePage_Selected, &v.TaskMachinePage_Selected},
        {&v.TaskEmployeeRolePage_Private, &v.TaskTeamPage_Private, &v.TaskEmployeePage_Private,
         &v.TaskMaterialPage_Private, &v.TaskMachineRolePage_Private, &v.TaskMachinePage_Private},
    };
    const int nKind = std::clamp(GetTypeResource(), 0, 5);
    return bWidths ? *arrWidths[nList][nKind] : *arrVisibles[nList][nKind];
}

QStringList& CTaskResourcePage::GetFilterHistory()
{
    auto& f = g_settings.Filter;
    QStringList* const arrHistory[6] = {&f.TaskEmployeeRolePage, &f.TaskTeamPage,        &f.TaskEmployeePage,
                                        &f.TaskMaterialPage,     &f.TaskMachineRolePage, &f.TaskMachinePage};
    return *arrHistory[std::clamp(GetTypeResource(), 0, 5)];
}

// --- texts ---

QString CTaskResourcePage::PercentText(double dRatio, int nDecimals)
{
    double dPercent = RoundDouble(dRatio * 100.0, nDecimals);
    if (dPercent == 100.0 && RoundDouble(dRatio, 10) < 1.0) {
        // A resource that is not fully there never reads 100.
        dPercent = nDecimals == 0 ? std::trunc(dRatio * 100.0) : double(qint64(dRatio * 1000.0) / 10);
    }
    return DoubleToText(dPercent);
}

double CTaskResourcePage::GetAssignmentAmount(int nKind, const CResourceVirtual& assignment)
{
    switch (nKind) {
    case 0:
    case 4:
        return double(assignment.GetQuantity()) * assignment.GetUtilization();
    case 1:
        return assignment.GetProductivity() * assignment.GetUtilization();
    case 2:
        return assignment.GetUtilization() * assignment.GetEfficiency();
    case 5:
        return assignment.GetUtilization();
    default:
        return 1.0;
    }
}

// --- window and loading ---

bool CTaskResourcePage::OnInitDialog()
{
    CBaseResourcePage::OnInitDialog();
    if (CVelmoraxListCtrlExt* pEnable = GetEnableList()) {
        pEnable->m_pfnColorCallback = GetEnableCellColor;
        pEnable->m_pColorContext = this;
        pEnable->m_pfnCellTipCallback = GetEnableTooltip;
        pEnable->m_pCellTipContext = this;
    }
    if (m_pListSelected) {
        m_pListSelected->m_pfnColorCallback = GetSelectedCellColor;
        m_pListSelected->m_pColorContext = this;
        m_pListSelected->m_pfnEditModeCallback = GetSelectedEditMode;
        m_pListSelected->m_pEditModeContext = this;
        m_pListSelected->m_pfnCustomEditCallback = OnSelectedCustomEdit;
        m_pListSelected->m_pCustomEditContext = this;
        m_pListSelected->m_pfnCellTipCallback = GetSelectedTooltip;
        m_pListSelected->m_pCellTipContext = this;
    }
    return true;
}

void CTaskResourcePage::Load()
{
    CBaseResourcePage::Load();
    m_listChanged.clear();
    m_nRemovedId = -1;
}

void CTaskResourcePage::ReloadItemsPrivate()
{
    const int nPrivate = GetTypeResourcePrivate();
    CTask* pTask = GetTaskCopy();
    if (nPrivate == 6 || !m_pListPrivate || !pTask)
        return;
    QList<int> ticked;
    for (int nRow = 0; nRow < m_pListPrivate->GetRowCount(); ++nRow) {
        if (IsPrivateTicked(nRow))
            ticked.append(int(m_pListPrivate->GetItemData(nRow)));
    }
    m_pListPrivate->EndEdit(true);
    m_pListPrivate->DeleteAllItems();
    CResourceReference* pPool = GetPool();
    int nFirstTicked = -1;
    for (const CResourceVirtual* pRole : pTask->GetResource().GetResourceVirtuals(nPrivate)) {
        const int nRow = m_pListPrivate->GetRowCount();
        m_pListPrivate->InsertItem(nRow);
        m_pListPrivate->SetItemData(nRow, quint64(qint64(pRole->GetId())));
        const bool bTicked = ticked.contains(pRole->GetId());
        m_pListPrivate->SetItemValue(nRow, 0, bTicked ? 1 : 0);
        if (bTicked && nFirstTicked < 0)
            nFirstTicked = nRow;
        m_pListPrivate->SetItemString(
            nRow, 0, pPool ? pPool->GetResourceName(nPrivate, pRole->GetId(), 1, 0) : QString::number(pRole->GetId()));
        const QString strUtilization = PercentText(pRole->GetUtilization(), 1) + QStringLiteral(" %");
        QString strDemand = QString::number(pRole->GetQuantity()) + QLatin1Char('-') + strUtilization;
        if (nPrivate == 0)
            strDemand += QLatin1Char('-') + DoubleToText(VolumeInUnits(pRole->GetVolume()));
        m_pListPrivate->SetItemString(nRow, 1, strDemand);
    }
    m_pListPrivate->SetItemCountEx(m_pListPrivate->GetRowCount());
    if (nFirstTicked < 0 && m_pListPrivate->GetRowCount() > 0) {
        nFirstTicked = 0;
        m_pListPrivate->SetItemValue(0, 0, 1);
    }
    if (nFirstTicked >= 0) {
        m_pListPrivate->SetSelectedItem(nFirstTicked);
        m_pListPrivate->EnsureVisible(nFirstTicked, false);
    }
    // The team filter offers itself where the task or its packs name teams.
    bool bTeams = !pTask->GetResource().GetResourceVirtuals(1).IsEmpty();
    if (!bTeams && pTask->m_pParent) {
        const CResourceShareds* pTeams = pTask->m_pParent->GetTeamShareds();
        bTeams = pTeams && !pTeams->IsEmpty();
    }
    m_bTeamFilter = bTeams ? 1 : 0;
    if (auto* pTeam = Item<QAbstractButton>(IDC_TEAM_FILTER)) {
        const QSignalBlocker block(pTeam);
        pTeam->setEnabled(bTeams);
        pTeam->setChecked(bTeams);
    }
    UpdateItemsPrivate();
}

void CTaskResourcePage::UpdateItemsEnable()
{
    CVelmoraxListCtrlExt* pEnable = GetEnableList();
    CTask* pTask = GetTaskCopy();
    CPack* pMain = GetMainPack();
    CResourceReference* pPool = GetPool();
    if (!pEnable || !pTask || !pMain || !pPool)
        return;
    const int nKind = GetTypeResource();
    const int nAvailability = GetAvailabilityColumn();
    const int nFree = GetFreeColumn();
    const int nCost = GetCostColumn();
    CResourceFilter used;
    if (nFree != -1)
        used.CollectUsedResources(pMain, nKind);
    const qint64 tStart = pTask->GetStartTime();
    const qint64 tFinish = pTask->GetFinishTime();
    const int nCalendarId = GetTaskCalendarId();
    for (int nRow = 0; nRow < pEnable->GetRowCount(); ++nRow) {
        const int nId = int(qint64(pEnable->GetItemData(nRow)));
        if (nAvailability != -1)
            pEnable->SetItemString(nRow, nAvailability,
                                   PercentText(pPool->GetAvailabilityFactor(nKind, nId, tStart, tFinish, nCalendarId,
                                                                            pTask->m_bPrimaryCalendar),
                                               0));
        if (nFree != -1) {
            double dFree = 1.0;
            int nListed = 0;
            if (used.GetMapResources(nKind).Lookup(nId, nListed)) {
                const double dCapacity = pPool->GetResourceEfficiency(nKind, nId);
                const double dLoad = pMain->GetResourceLoad(GetLiveTask(), nKind, nId, tStart, tFinish);
                dFree = 1.0 - (dCapacity > 0 ? dLoad / dCapacity : dLoad);
            }
            pEnable->SetItemString(nRow, nFree, PercentText(dFree, 0));
        }
        if (nCost != -1)
            pEnable->SetItemString(nRow, nCost, pPool->GetCostRangeText(nKind, nId, tStart, tFinish));
    }
    pEnable->viewport()->update();
}

void CTaskResourcePage::ReloadItemsSelected()
{
    CTask* pTask = GetTaskCopy();
    if (m_bLoadPending || !GetMainPack() || !m_pListSelected || !pTask)
        return;
    const int nKind = GetTypeResource();
    CResourceReference* pPool = GetPool();
    m_pListSelected->setUpdatesEnabled(false);
    m_pListSelected->EndEdit(true);
    m_pListSelected->DeleteAllItems();
    if (const CTask* pLive = GetLiveTask()) {
        for (const CPack* pPack = pLive->m_pParent; pPack; pPack = pPack->m_pParent) {
            for (const CResourceShared* pShared : pPack->GetResourceShareds(nKind)) {
                if (!pShared->ContainsTask(pLive))
                    continue;
                const int nRow = m_pListSelected->GetRowCount();
                m_pListSelected->InsertItem(nRow);
                m_pListSelected->SetItemData(nRow, quint64(pPack->m_nId));
                UpdateItemSelected3(nRow, pPool, *pShared);
            }
        }
    }
    for (const CResourceVirtual* pAssignment : pTask->GetResource().GetResourceVirtuals(nKind)) {
        const int nRow = m_pListSelected->GetRowCount();
        m_pListSelected->InsertItem(nRow);
        m_pListSelected->SetItemData(nRow, quint64(quintptr(pAssignment)));
        UpdateItemSelected(nRow, pPool, *pAssignment);
    }
    m_pListSelected->setUpdatesEnabled(true);
    m_pListSelected->SetItemCountEx(m_pListSelected->GetRowCount());
    RefitStretchColumns();
    DoDataExchange(false);
}

bool CTaskResourcePage::IsSharedRow(int nRow) const
{
    return m_pListSelected && nRow >= 0 && nRow < m_pListSelected->GetRowCount() &&
           m_pListSelected->GetItemString(nRow, 0).contains(QLatin1Char('*'));
}

CResourceVirtual* CTaskResourcePage::GetRowAssignment(int nRow) const
{
    CTask* pTask = GetTaskCopy();
    if (!pTask || IsSharedRow(nRow) || !m_pListSelected || nRow < 0 || nRow >= m_pListSelected->GetRowCount())
        return nullptr;
    // Only an assignment of the copy's list: a pack id never passes for one.
    const quintptr nData = quintptr(m_pListSelected->GetItemData(nRow));
    for (CResourceVirtual* pAssignment : pTask->GetResource().GetResourceVirtuals(GetTypeResource())) {
        if (quintptr(pAssignment) == nData)
            return pAssignment;
    }
    return nullptr;
}

// --- adding and removing ---

bool CTaskResourcePage::CanAddItem(int nId)
{
    CTask* pTask = GetTaskCopy();
    CResourceReference* pPool = GetPool();
    if (!pTask)
        return false;
    const int nKind = GetTypeResource();
    const QString strName = pPool ? pPool->GetResourceName(nKind, nId, 1, 0) : QString::number(nId);
    if (pTask->GetResource().FindResourceVirtual(nKind, nId)) {
        VelmMessageBoxId(int(nIdsAlreadyAssigned), nExclamationStyle, strName);
        return false;
    }
    if (nKind == 2 && pPool) {
        const qint64 tWorkFinish = pPool->GetWorkFinishDate(nKind, nId);
        if (tWorkFinish < pTask->GetFinishTime()) {
            VelmMessageBoxId(int(nIdsLeavesBeforeFinish), nExclamationStyle, strName, DateText(tWorkFinish),
                             DateText(pTask->GetFinishTime()));
            return false;
        }
    }
    return true;
}

void CTaskResourcePage::OnEnableDblClick()
{
    CVelmoraxListCtrlExt* pEnable = GetEnableList();
    CTask* pTask = GetTaskCopy();
    CPack* pMain = GetMainPack();
    const int nRowEnable = pEnable ? pEnable->GetSelectedItem() : -1;
    if (nRowEnable < 0 || !pTask || !pMain)
        return;
    const int nId = int(qint64(pEnable->GetItemData(nRowEnable)));
    if (!CanAddItem(nId))
        return;
    const int nKind = GetTypeResource();
    CResource& resource = pTask->GetResource();
    CResourceVirtual* pNew = resource.NewResourceVirtual(nKind, nId, pMain->GetReference(), nId != m_nRemovedId ? 1 : 0,
                                                         pMain->m_bTrustedScheduling ? 1 : 0);
    if (!pNew)
        return;
    // Ascending ids: after the tail when it is smaller, else before the first greater one.
    CResourceVirtuals& list = resource.EditResourceVirtuals(nKind);
    if (list.IsEmpty() || list.GetTail()->GetId() < nId) {
        list.AddTail(pNew);
    } else {
        POSITION posBefore = nullptr;
        for (POSITION pos = list.GetHeadPosition(); pos && !posBefore;) {
            const POSITION posThis = pos;
            if (list.GetNext(pos)->GetId() > nId)
                posBefore = posThis;
        }
        if (posBefore)
            list.InsertBefore(posBefore, pNew);
        else
            list.AddTail(pNew);
    }
    UpdateResourceProperty();
    ReloadItemsSelected();
    UpdateItemsPrivate();
    for (int nRow = 0; nRow < m_pListSelected->GetRowCount(); ++nRow) {
        if (GetRowAssignment(nRow) == pNew) {
            m_pListSelected->SetSelectedItem(nRow);
            m_pListSelected->EnsureVisible(nRow, false);
            break;
        }
    }
}

void CTaskResourcePage::OnSelectedDblClick()
{
    const int nRow = m_pListSelected ? m_pListSelected->GetSelectedItem() : -1;
    CTask* pTask = GetTaskCopy();
    if (nRow < 0 || !pTask || !m_pSuperDialog)
        return;
    const int nKind = GetTypeResource();
    if (IsSharedRow(nRow)) {
        const qint64 nPackId = qint64(m_pListSelected->GetItemData(nRow));
        const int nPage = nKind == 4 ? 2 : 3;
        m_pSuperDialog->m_nActivePage[nPackId != 0 ? 2 : 1] = nPage;
        m_pSuperDialog->GoToShape(nPackId);
        return;
    }
    m_pListSelected->EndEdit(true);
    CResourceVirtual* pRemoved = GetRowAssignment(nRow);
    if (!pRemoved)
        return;
    CResource& resource = pTask->GetResource();
    CResourceVirtuals& list = resource.EditResourceVirtuals(nKind);
    const int nId = pRemoved->GetId();
    // The assignment standing in for the removed one goes with it.
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION posThis = pos;
        CResourceVirtual* pOther = list.GetNext(pos);
        if (pOther != pRemoved && pOther->GetSubstitutionId() == nId) {
            list.RemoveAt(posThis);
            DeleteAssignmentRecord(pOther);
            break;
        }
    }
    m_nRemovedId = m_nRemovedId == nId ? -1 : nId;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION posThis = pos;
        if (list.GetNext(pos) == pRemoved) {
            list.RemoveAt(posThis);
            break;
        }
    }
    DeleteAssignmentRecord(pRemoved);
    m_listChanged.clear();
    resource.RebalanceAfterRemove(nKind);
    UpdateResourceProperty();
    ReloadItemsSelected();
    UpdateItemsPrivate();
}

void CTaskResourcePage::OnSelectedChange()
{
    const int nRow = m_pListSelected ? m_pListSelected->GetSelectedItem() : -1;
    // The list reports while its editor is still open: the edit cell names the column.
    const int nPosition = m_pListSelected ? m_pListSelected->m_nEditColumn : -1;
    const int nColumn = nPosition >= 0 ? m_pListSelected->GetColumnIndex(nPosition) : -1;
    CTask* pTask = GetTaskCopy();
    CResourceVirtual* pAssignment = GetRowAssignment(nRow);
    if (nRow < 0 || nColumn < 0 || !pTask || !pAssignment)
        return;
    const QString strText = m_pListSelected->GetItemString(nRow, nColumn);
    const CVelmoraxListCtrlExt::CColumn* pColumn = m_pListSelected->GetColumn(nColumn);
    int nProperty = 10;
    quint32 nValue = 0;
    double dValue = 0.0;
    int nFlag = 0;
    if (nColumn == GetQuantityColumn()) {
        nProperty = CResource::propertyQuantity;
        nValue = quint32(std::max(0, pColumn->TextToInt(strText)));
    } else if (nColumn == GetProductivityColumn()) {
        nProperty = CResource::propertyProductivity;
        dValue = pColumn->TextToDouble(strText);
    } else if (nColumn == GetEfficiencyColumn()) {
        // Whole percents, as the assignment keeps a typed efficiency; tenths are rounded.
        nProperty = CResource::propertyEfficiency;
        nValue = quint32(std::clamp(std::lround(pColumn->TextToDouble(strText)), 0L, 2147483647L));
    } else if (nColumn == GetUtilizationColumn()) {
        nProperty = CResource::propertyUtilization;
        dValue = pColumn->TextToDouble(strText);
    } else if (nColumn == GetUtilizationPeriodsColumn()) {
        nProperty = CResource::propertyCalendarDisables;
    } else if (nColumn == GetVolumeColumn()) {
        nProperty = CResource::propertyVolume;
        dValue = pColumn->TextToDouble(strText);
    } else if (nColumn == GetCalculationTypeColumn()) {
        nProperty = CResource::propertyTypeCalculate;
    } else if (nColumn == GetAmountColumn()) {
        nProperty = CResource::propertyAmount;
        dValue = pColumn->TextToDouble(strText);
    } else if (nColumn == GetNotesColumn()) {
        nProperty = CResource::propertyNotes;
    } else if (nColumn == GetOwnerColumn()) {
        nProperty = CResource::propertyOwner;
        nFlag = m_pListSelected->GetItemValue(nRow, nColumn) != 0 ? 1 : 0;
        m_pListSelected->SetItemValue(nRow, nColumn, nFlag);
        m_pListSelected->RedrawItems(nRow, nRow);
    }
    const int nId = pAssignment->GetId();
    if (!m_listChanged.contains(nId))
        m_listChanged.append(nId);
    while (m_listChanged.size() > m_pListSelected->GetRowCount())
        m_listChanged.removeFirst();
    const int nKind = GetTypeResource();
    if (nProperty != 10)
        pTask->GetResource().ChangeResourceVirtual(nKind, nProperty, pAssignment, m_listChanged, nValue, dValue, nFlag,
                                                   strText, pTask);
    UpdateResourceProperty();
    ReloadItemsSelected();
    UpdateItemsPrivate();
}

void CTaskResourcePage::UpdateResourceProperty()
{
    const int nKind = GetTypeResource();
    CTask* pTask = GetTaskCopy();
    if (nKind < 0 || nKind > 2 || !pTask)
        return;
    CResource& resource = pTask->GetResource();
    const qint64 nStep = pTask->GetStepTime();
    if (resource.GetTypeFixed() == typeFixedDuration)
        resource.UpdateLabourIntensity(1, nStep);
    else if (resource.GetTypeFixed() == typeFixedLabourIntensity || resource.GetTypeFixed() == typeFixedAll)
        resource.UpdateDurationFromVirtuals(nStep);
    // From the start the panel keeps for the task: the loaded one, or the one the general
    // page last saved, so that a start typed there outlives a change of the staffing.
    const CTask* pLive = GetLiveTask();
    qint64 tStart = pLive ? pLive->GetStartTime() : pTask->GetStartTime();
    if (m_pSuperDialog && m_pSuperDialog->m_timeFrom != 0)
        tStart = m_pSuperDialog->m_timeFrom;
    pTask->ChangeStartTime(tStart);
    pTask->UpdateResourceTimes();
    if (m_pSuperDialog)
        m_pSuperDialog->UpdateResource(this);
}

bool CTaskResourcePage::Save()
{
    CBaseResourcePage::Save();
    CTask* pTask = GetTaskCopy();
    const int nKind = GetTypeResource();
    if (!pTask || nKind == 3)
        return true;
    CResourceReference* pPool = GetPool();
    CResourceVirtuals& list = pTask->GetResource().EditResourceVirtuals(nKind);
    for (POSITION pos = list.GetTailPosition(); pos;) {
        const POSITION posThis = pos;
        CResourceVirtual* pAssignment = list.GetPrev(pos);
        if (GetAssignmentAmount(nKind, *pAssignment) != 0.0)
            continue;
        const int nId = pAssignment->GetId();
        VelmMessageBoxId(int(nIdsNoAmount), nInformationStyle,
                         pPool ? pPool->GetResourceName(nKind, nId, 1, 0) : QString::number(nId));
        list.RemoveAt(posThis);
        DeleteAssignmentRecord(pAssignment);
    }
    return true;
}

// --- notifications ---

bool CTaskResourcePage::OnListNotify(int nCtrlId, int nCode)
{
    const bool bDblClick =
        nCode == CVelmoraxListCtrlExt::LVEN_LBUTTONDBLCLK || nCode == CVelmoraxListCtrlExt::LVEN_SPACE;
    if (nCtrlId == IDC_ENABLE && bDblClick) {
        OnEnableDblClick();
        return true;
    }
    if (nCtrlId == IDC_SELECTED && bDblClick) {
        OnSelectedDblClick();
        return true;
    }
    if (nCtrlId == IDC_SELECTED && nCode == CVelmoraxListCtrlExt::LVEN_CHANGED) {
        OnSelectedChange();
        return true;
    }
    return CBaseResourcePage::OnListNotify(nCtrlId, nCode);
}

// --- list rules ---

void CTaskResourcePage::GetEnableCellColor(COLORREF& colourBack, COLORREF&, bool, int nRow, int nColumn, void* pContext)
{
    auto* pPage = static_cast<CTaskResourcePage*>(pContext);
    CVelmoraxListCtrlExt* pEnable = pPage ? pPage->GetEnableList() : nullptr;
    if (!pEnable || nRow < 0 || nRow >= pEnable->GetRowCount() || nColumn < 0)
        return;
    if (nColumn != pPage->GetAvailabilityColumn() && nColumn != pPage->GetFreeColumn())
        return;
    if (pEnable->GetItemString(nRow, nColumn).toInt() != 100)
        colourBack = g_settings.colorrefBGWarning;
}

QString CTaskResourcePage::AvailabilityTooltip(int nColumn, int nId, const QString& strCell) const
{
    const CTask* pTask = GetTaskCopy();
    if (!pTask || strCell.toInt() == 100)
        return QString();
    if (nColumn == GetAvailabilityColumn())
        return GetTaskAvailabilityText(*pTask, GetTypeResource(), nId);
    if (nColumn == GetFreeColumn())
        return GetTaskFreeCapacityText(*pTask, GetTypeResource(), nId);
    return QString();
}

void CTaskResourcePage::GetEnableTooltip(QString& strText, int nRow, int nColumn, void* pContext)
{
    auto* pPage = static_cast<CTaskResourcePage*>(pContext);
    CVelmoraxListCtrlExt* pEnable = pPage ? pPage->GetEnableList() : nullptr;
    if (!pEnable || nRow < 0 || nRow >= pEnable->GetRowCount() || nColumn < 0)
        return;
    const QString strTip = pPage->AvailabilityTooltip(nColumn, int(qint64(pEnable->GetItemData(nRow))),
                                                      pEnable->GetItemString(nRow, nColumn));
    if (!strTip.isEmpty())
        strText = strTip;
}

void CTaskResourcePage::GetSelectedCellColor(COLORREF& colourBack, COLORREF& colourText, bool, int nRow, int nColumn,
                                             void* pContext)
{
    auto* pPage = static_cast<CTaskResourcePage*>(pContext);
    CIconEditListCtrlExt* pList = pPage ? pPage->m_pListSelected : nullptr;
    if (!pList || nRow < 0 || nRow >= pList->GetRowCount() || nColumn < 0)
        return;
    if (pPage->IsSharedRow(nRow)) {
        colourText = ToColorRef(pList->palette().color(QPalette::Dark));
        return;
    }
    const QString strCell = pList->GetItemString(nRow, nColumn);
    if (nColumn == pPage->GetAvailabilityColumn() && strCell.toInt() != 100)
        colourBack = g_settings.colorrefBGWarning;
    else if (nColumn == pPage->GetFreeColumn() && strCell.toDouble() < 0)
        colourBack = g_settings.colorrefBGWarning;
    else if (nColumn == pPage->GetCompensatorColumn() && !strCell.isEmpty()) {
        const int nAdd = pPage->GetUtilizationAddColumn();
        const bool bAddEmpty = nAdd < 0 || pList->GetItemString(nRow, nAdd).isEmpty();
        const CResourceVirtual* pAssignment = pPage->GetRowAssignment(nRow);
        const CTask* pTask = pPage->GetTaskCopy();
        bool bSubstituted = false;
        if (pAssignment && pTask) {
            for (const CResourceVirtual* pOther : pTask->GetResource().GetResourceVirtuals(pPage->GetTypeResource())) {
                if (pOther->GetSubstitutionId() == pAssignment->GetId())
                    bSubstituted = true;
            }
        }
        if (bAddEmpty && !bSubstituted)
            colourBack = g_settings.colorrefBGWarning;
    }
}

void CTaskResourcePage::GetSelectedEditMode(int& nEditMode, int nRow, int, void* pContext)
{
    auto* pPage = static_cast<CTaskResourcePage*>(pContext);
    CIconEditListCtrlExt* pList = pPage ? pPage->m_pListSelected : nullptr;
    if (!pList || nRow < 0 || nRow >= pList->GetRowCount())
        return;
    const int nSubstitution = pPage->GetSubstitutionColumn();
    if (pPage->IsSharedRow(nRow) || (nSubstitution >= 0 && !pList->GetItemString(nRow, nSubstitution).isEmpty()))
        nEditMode = 0;
}

void CTaskResourcePage::GetSelectedTooltip(QString& strText, int nRow, int nColumn, void* pContext)
{
    auto* pPage = static_cast<CTaskResourcePage*>(pContext);
    const CResourceVirtual* pAssignment = pPage ? pPage->GetRowAssignment(nRow) : nullptr;
    if (!pAssignment || nColumn < 0)
        return;
    const QString strTip =
        pPage->AvailabilityTooltip(nColumn, pAssignment->GetId(), pPage->m_pListSelected->GetItemString(nRow, nColumn));
    if (!strTip.isEmpty())
        strText = strTip;
}

void CTaskResourcePage::OnSelectedCustomEdit(QString& strText, int nRow, int, void* pContext)
{
    auto* pPage = static_cast<CTaskResourcePage*>(pContext);
    CTask* pTask = pPage ? pPage->GetTaskCopy() : nullptr;
    CResourceReference* pPool = pPage ? pPage->GetPool() : nullptr;
    if (!pTask || !pPool || !pPage->m_pListSelected || nRow < 0 || nRow >= pPage->m_pListSelected->GetRowCount())
        return;
    const int nKind = pPage->GetTypeResource();
    const int nId = GetRowId(*pPage->m_pListSelected, nRow);
    CChangeUtilizationDialog dialog;
    dialog.m_strHeadline = pPool->GetResourceName(nKind, nId, 0, 0);
    dialog.m_strLabel = GetResourceKindText(nKind) + u':';
    dialog.m_timeStart = pTask->GetStartTime();
    dialog.m_timeFinish = pTask->GetFinishTime();
    dialog.m_pCalendar = pPool->GetCalendar(pPage->GetTaskCalendarId(), pTask->m_bPrimaryCalendar, nKind, nId);
    dialog.m_strUtilization = strText;
    if (dialog.DoModal() == 1)
        strText = dialog.m_strUtilization;
}
