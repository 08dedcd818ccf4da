#include "dialogs/UserFieldPage.h"

#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/SuperDialog.h"
#include "foundation/TraceScope.h"

#include <QPalette>

namespace
{
// The project a shape's computed fields come from: its parent's project, or the shape itself
// at the top or right below a portfolio or combined project.
const CShape* ProjectOf(const CShape* pShape)
{
    const CPack* pParent = pShape ? pShape->m_pParent : nullptr;
    if (!pParent || pParent->m_bPortfolio || pParent->m_bCombine)
        return pShape;
    return pParent->GetProject();
}
} // namespace

CUserFieldPage::CUserFieldPage() : CBasePage(nTemplateId, 0, -1) {}

CUserFieldPage::~CUserFieldPage() = default;

int CUserFieldPage::GetHelpId() const
{
    return m_pSuperDialog && m_pSuperDialog->GetType() == 0 ? 21480 : 21279;
}

CShape* CUserFieldPage::Shape() const
{
    if (!m_pSuperDialog)
        return nullptr;
    return m_pSuperDialog->GetType() == 0 ? static_cast<CShape*>(m_pSuperDialog->m_pTaskCopy)
                                          : static_cast<CShape*>(m_pSuperDialog->m_pPackCopy);
}

bool CUserFieldPage::IsLocked(int nIndex) const
{
    const CShape* pShape = Shape();
    const int nType = m_pSuperDialog ? m_pSuperDialog->GetType() : -1;
    return pShape && (nType == 0 || nType == 2) && pShape->GetUserFieldType(nIndex);
}

bool CUserFieldPage::OnInitDialog()
{
    CTraceScope trace(u"CUserFieldPage::OnInitDialog");
    CBasePage::OnInitDialog();
    auto* pList = Item<CVelmoraxListCtrlExt>(IDC_LIST);
    if (!pList)
        return true;
    pList->m_pfnColorCallback = UserFieldCellColour;
    pList->m_pColorContext = this;
    pList->m_pfnEditModeCallback = UserFieldCellEditMode;
    pList->m_pEditModeContext = this;
    // The name column is editable on the project's page only: the columns follow the kind.
    const bool bProject = m_pSuperDialog && m_pSuperDialog->GetType() == 1;
    pList->DeleteAllItems();
    pList->DeleteAllColumns();
    pList->AddColumnLong(24160, 0, 0, 30, CVelmoraxListCtrlExt::kindInteger, 0, true, false, 0, 2147483647);
    pList->AddColumnStringId(24217, 1, 0, 180, CVelmoraxListCtrlExt::kindText, bProject ? 3 : 0, true, false, 255);
    pList->AddColumnStringId(24444, 2, 0, 300, CVelmoraxListCtrlExt::kindText, 3, true, false, 255);
    SetAnchor(IDC_LIST, 0, 0, 1, 1);
    return true;
}

void CUserFieldPage::Load()
{
    CTraceScope trace(u"CUserFieldPage::Load");
    m_bLoadPending = false;
    auto* pList = Item<CVelmoraxListCtrlExt>(IDC_LIST);
    const CShape* pShape = Shape();
    if (!pList || !pShape)
        return;
    pList->setUpdatesEnabled(false);
    pList->EndEdit(true);
    pList->EndEdit(true);
    pList->DeleteAllItems();
    const bool bProject = m_pSuperDialog->GetType() == 1;
    const CPack* pNames = bProject ? m_pSuperDialog->m_pPackCopy : m_pSuperDialog->GetRootPack();
    const CShape* pProject = ProjectOf(pShape);
    for (int i = 0; i < CShape::nUserFields; ++i) {
        const QString strValue =
            pShape->GetUserFieldType(i) && pProject ? pProject->m_strUserField[i] : pShape->GetUserFieldText(i, true);
        const int nRow = pList->AppendItem();
        pList->SetItemData(nRow, quint64(i));
        pList->SetItemLong(nRow, 0, i + 1);
        pList->SetItemString(nRow, 1, pNames ? pNames->m_strUserFieldName[i] : QString());
        pList->SetItemString(nRow, 2, strValue);
    }
    pList->setUpdatesEnabled(true);
    pList->StretchColumnToClient(2);
}

bool CUserFieldPage::Save()
{
    CTraceScope trace(u"CUserFieldPage::Save");
    if (auto* pList = Item<CVelmoraxListCtrlExt>(IDC_LIST))
        pList->EndEdit(true);
    return true;
}

bool CUserFieldPage::OnListNotify(int nCtrlId, int nCode)
{
    if (nCtrlId == IDC_LIST && nCode == CVelmoraxListCtrlExt::LVEN_CHANGED) {
        OnUserFieldChange();
        return true;
    }
    return CBasePage::OnListNotify(nCtrlId, nCode);
}

void CUserFieldPage::OnUserFieldChange()
{
    CTraceScope trace(u"CUserFieldPage::OnUserFieldChange");
    auto* pList = Item<CVelmoraxListCtrlExt>(IDC_LIST);
    const int nRow = pList ? pList->GetSelectedItem() : -1;
    if (nRow < 0 || !m_pSuperDialog)
        return;
    const int nIndex = int(pList->GetItemData(nRow));
    if (nIndex < 0 || nIndex >= CShape::nUserFields)
        return;
    const int nType = m_pSuperDialog->GetType();
    if (nType == 1 && m_pSuperDialog->m_pPackCopy)
        m_pSuperDialog->m_pPackCopy->m_strUserFieldName[nIndex] = pList->GetItemString(nRow, 1);
    const QString strValue = pList->GetItemString(nRow, 2);
    if (nType == 0 && m_pSuperDialog->m_pTaskCopy && !m_pSuperDialog->m_pTaskCopy->GetUserFieldType(nIndex))
        m_pSuperDialog->m_pTaskCopy->m_strUserField.Set(nIndex, strValue);
    else if (m_pSuperDialog->m_pPackCopy &&
             (nType == 1 || (nType == 2 && !m_pSuperDialog->m_pPackCopy->GetUserFieldType(nIndex))))
        m_pSuperDialog->m_pPackCopy->m_strUserField.Set(nIndex, strValue);
}

void CUserFieldPage::UserFieldCellColour(COLORREF&, COLORREF& colourText, bool, int nRow, int nColumn, void* pContext)
{
    auto* pPage = static_cast<CUserFieldPage*>(pContext);
    auto* pList = pPage ? pPage->Item<CVelmoraxListCtrlExt>(IDC_LIST) : nullptr;
    if (nColumn != 2 || !pList || nRow < 0 || nRow >= pList->GetRowCount())
        return;
    if (pPage->IsLocked(int(pList->GetItemData(nRow)))) {
        const QColor grey = pList->palette().color(QPalette::Disabled, QPalette::Text);
        colourText = COLORREF(grey.red() | (grey.green() << 8) | (grey.blue() << 16));
    }
}

void CUserFieldPage::UserFieldCellEditMode(int& nEditMode, int nRow, int nColumn, void* pContext)
{
    auto* pPage = static_cast<CUserFieldPage*>(pContext);
    auto* pList = pPage ? pPage->Item<CVelmoraxListCtrlExt>(IDC_LIST) : nullptr;
    if (nColumn != 2 || !pList || nRow < 0 || nRow >= pList->GetRowCount())
        return;
    if (pPage->IsLocked(int(pList->GetItemData(nRow))))
        nEditMode = 0;
}
