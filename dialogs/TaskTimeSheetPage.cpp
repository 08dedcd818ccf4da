#include "dialogs/TaskTimeSheetPage.h"

#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/PoolTexts.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "controls/IconEditListCtrlExt.h"
#include "dialogs/SuperDialog.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlNode.h"

CTaskTimeSheetPage::CTaskTimeSheetPage() : CBaseTimeSheetPage(nHelpId) {}

CTaskTimeSheetPage::~CTaskTimeSheetPage() = default;

QString& CTaskTimeSheetPage::LayoutSetting(bool bWidths, bool bLower) const
{
    // Kept in memory only: they start empty with the program and are never written out.
    static QString s_arrLayout[2][2];
    return s_arrLayout[bLower ? 1 : 0][bWidths ? 0 : 1];
}

void CTaskTimeSheetPage::Load()
{
    CTraceScope trace(u"CTaskTimeSheetPage::Load");
    ClearRows();
    CTask* pTask = m_pSuperDialog ? m_pSuperDialog->GetTaskCopyForEdit() : nullptr;
    if (!GetList() || !pTask)
        return;
    CResourceReference* pPool = GetPool();
    const int nStep = pPool ? pPool->m_nStep[typeResourceEmployee] : 0;
    for (CResourceVirtual* pAssignment : pTask->m_resource.GetResourceVirtuals(typeResourceEmployee)) {
        const int nId = pAssignment->GetId();
        QString strName;
        QString strCode;
        if (pPool) {
            const CXmlNode node = pPool->GetNodeResource(typeResourceEmployee, nId);
            if (!node.IsNull()) {
                const CXmlNode person = node.GetParentNode();
                if (!person.IsNull())
                    strName = CResourceReference::GetNodePersonName(person);
                strCode = CResourceReference::GetNodeCode(node);
            }
        }
        AppendRow(pAssignment, pTask, FormatResourceId(nId, nStep), strName, strCode);
    }
    FinishLoad();
}
