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

namespace
{
// Kept in memory only: they start empty with the program and are never written out.
QString s_strColumnWidths;
QString s_strColumnVisibles;
QString s_strLowerColumnWidths;
QString s_strLowerColumnVisibles;
} // namespace

CTaskTimeSheetPage::CTaskTimeSheetPage() : CBaseTimeSheetPage(nHelpId) {}

CTaskTimeSheetPage::~CTaskTimeSheetPage() = default;

QString CTaskTimeSheetPage::GetColumnWidths() const
{
    return s_strColumnWidths;
}

void CTaskTimeSheetPage::SetColumnWidths(const QString& strText)
{
    s_strColumnWidths = strText;
}

QString CTaskTimeSheetPage::GetColumnVisibles() const
{
    return s_strColumnVisibles;
}

void CTaskTimeSheetPage::SetColumnVisibles(const QString& strText)
{
    s_strColumnVisibles = strText;
}

QString CTaskTimeSheetPage::GetLowerColumnWidths() const
{
    return s_strLowerColumnWidths;
}

void CTaskTimeSheetPage::SetLowerColumnWidths(const QString& strText)
{
    s_strLowerColumnWidths = strText;
}

QString CTaskTimeSheetPage::GetLowerColumnVisibles() const
{
    return s_strLowerColumnVisibles;
}

void CTaskTimeSheetPage::SetLowerColumnVisibles(const QString& strText)
{
    s_strLowerColumnVisibles = strText;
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
