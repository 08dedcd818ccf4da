#include "dialogs/UseTimeSheetPage.h"

#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/TaskInfo.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "controls/IconEditListCtrlExt.h"
#include "dialogs/SuperDialog.h"
#include "foundation/TraceScope.h"

CUseTimeSheetPage::CUseTimeSheetPage() : CBaseTimeSheetPage(nHelpId) {}

CUseTimeSheetPage::~CUseTimeSheetPage() = default;

QString& CUseTimeSheetPage::LayoutSetting(bool bWidths, bool bLower) const
{
    // Kept in memory only: they start empty with the program and are never written out.
    static QString s_arrLayout[2][2];
    return s_arrLayout[bLower ? 1 : 0][bWidths ? 0 : 1];
}

CResourceVirtual* CUseTimeSheetPage::FindAssignment(const CTask* pTask, int nEmployee, int nStep)
{
    if (!pTask)
        return nullptr;
    const CResourceVirtuals& list = pTask->m_resource.GetResourceVirtuals(typeResourceEmployee);
    if (CResourceVirtual* pOwn = list.Find(nEmployee))
        return pOwn;
    if (nStep <= 0)
        return nullptr;
    for (CResourceVirtual* pAssignment : list) {
        if (pAssignment->GetId() / nStep == nEmployee / nStep)
            return pAssignment;
    }
    return nullptr;
}

void CUseTimeSheetPage::Load()
{
    CTraceScope trace(u"CUseTimeSheetPage::Load");
    ClearRows();
    if (!GetList() || !m_pSuperDialog)
        return;
    CResourceReference* pPool = GetPool();
    const int nStep = pPool ? pPool->m_nStep[typeResourceEmployee] : 0;
    const int nEmployee = m_pSuperDialog->m_nResourceId;
    if (const CTaskInfos* pInfos = m_pSuperDialog->GetContext().pTaskInfos) {
        for (const CTaskInfo* pInfo : *pInfos) {
            CTask* pTask = pInfo ? pInfo->m_pTask : nullptr;
            // A task without an assignment of the person has nothing to show.
            if (CResourceVirtual* pAssignment = FindAssignment(pTask, nEmployee, nStep))
                AppendRow(pAssignment, pTask, pTask->GetNumberText(), pTask->m_strName, QString());
        }
    }
    FinishLoad();
}
