#include "dialogs/UseTimeSheetPage.h"

#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/TaskInfo.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "controls/IconEditListCtrlExt.h"
#include "dialogs/SuperDialog.h"
#include "foundation/TraceScope.h"

namespace
{
// Kept in memory only: they start empty with the program and are never written out.
QString s_strColumnWidths;
QString s_strColumnVisibles;
QString s_strLowerColumnWidths;
QString s_strLowerColumnVisibles;
} // namespace

CUseTimeSheetPage::CUseTimeSheetPage() : CBaseTimeSheetPage(nHelpId) {}

CUseTimeSheetPage::~CUseTimeSheetPage() = default;

QString CUseTimeSheetPage::GetColumnWidths() const
{
    return s_strColumnWidths;
}

void CUseTimeSheetPage::SetColumnWidths(const QString& strText)
{
    s_strColumnWidths = strText;
}

QString CUseTimeSheetPage::GetColumnVisibles() const
{
    return s_strColumnVisibles;
}

void CUseTimeSheetPage::SetColumnVisibles(const QString& strText)
{
    s_strColumnVisibles = strText;
}

QString CUseTimeSheetPage::GetLowerColumnWidths() const
{
    return s_strLowerColumnWidths;
}

void CUseTimeSheetPage::SetLowerColumnWidths(const QString& strText)
{
    s_strLowerColumnWidths = strText;
}

QString CUseTimeSheetPage::GetLowerColumnVisibles() const
{
    return s_strLowerColumnVisibles;
}

void CUseTimeSheetPage::SetLowerColumnVisibles(const QString& strText)
{
    s_strLowerColumnVisibles = strText;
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
