#include "dialogs/ResourceEmployeeRolePage.h"

#include "BaseCalss/pool/PoolTexts.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/pool/TypeResource.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/ResourceEmployeeRoleDialog.h"
#include "foundation/MessageBox.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNodeList.h"

namespace
{
using L = CVelmoraxListCtrlExt;
constexpr int nLeft = CListCtrl::LVCFMT_LEFT;
constexpr int nRight = CListCtrl::LVCFMT_RIGHT;
} // namespace

CResourceEmployeeRolePage::CResourceEmployeeRolePage() : CResourcePage(nCaptionId, nHelpId)
{
    m_nType = typeResourceEmployeeRole;
    m_pDialog = std::make_unique<CResourceEmployeeRoleDialog>(this);
}

CResourceEmployeeRolePage::~CResourceEmployeeRolePage()
{
    m_pDialog.reset();
}

void CResourceEmployeeRolePage::AddColumns()
{
    L* p = m_pList;
    p->AddColumnStringId(24160, 0, nRight, Scaled(60), L::kindId, 0, true, false, 0);
    p->AddColumnStringId(24232, 1, nLeft, Scaled(160), L::kindText, 2, true, false, 255);
    p->AddColumnStringId(24034, 2, nLeft, Scaled(60), L::kindText, 2, true, false, 255);
    p->AddColumnStringId(24345, 3, nLeft, Scaled(190), L::kindText, 2, true, false, 255);
    p->AddColumnDoubleId(24046, 4, nRight, Scaled(60), L::kindDecimal2, 2, true, false, 0, 2147483647.0);
    p->AddColumnBoolOrCustomId(24060, 5, nLeft, Scaled(100), L::kindCustom, 1, true, false);
    p->AddColumnStringId(24242, 6, nLeft, Scaled(100), L::kindText, 2, false, false, 255);
}

void CResourceEmployeeRolePage::UpdateItem(int nRow, int, const CXmlNode& item, bool bToXml)
{
    if (item.IsNull() || !m_pList || nRow < 0 || nRow >= m_pList->GetRowCount())
        return;
    const CXmlNode group = item.GetParentNode();
    if (!bToXml) {
        m_pList->SetItemString(nRow, 0, FormatResourceId(GetAttributIntXML(item, u"id", 0), m_nStep));
        m_pList->SetItemString(nRow, 1, GetAttributStringXML(group, u"name"));
        m_pList->SetItemString(nRow, 2, GetAttributStringXML(item, u"code"));
        m_pList->SetItemString(nRow, 3, GetAttributStringXML(item, u"rang"));
        m_pList->SetItemDouble(nRow, 4, CResourceReference::GetNodeCost(item));
        m_pList->SetItemString(nRow, 5, CResourceReference::GetNodeCostExeption(item));
        m_pList->SetItemString(nRow, 6, GetAttributStringXML(item, u"notes"));
        return;
    }
    SetAttributStringXML(group, u"name", m_pList->GetItemString(nRow, 1));
    SetAttributStringXML(item, u"code", m_pList->GetItemString(nRow, 2));
    SetAttributStringXML(item, u"rang", m_pList->GetItemString(nRow, 3));
    SetAttributDoubleXML(item, u"cost", CellDouble(nRow, 4));
    CResourceReference::SetNodeCostExeption(item, m_pList->GetItemString(nRow, 5));
    SetAttributStringXML(item, u"notes", m_pList->GetItemString(nRow, 6));
}

bool CResourceEmployeeRolePage::CanDelete(const QString& strId)
{
    CResourceReference* pPool = GetReference();
    if (!pPool)
        return false;
    const CXmlNodeList users = pPool->GetNodeList(
        QStringLiteral("employees/employee_group/employee[ @idref_employee_role = '%1' ]").arg(strId));
    if (users.GetLength() == 0)
        return true;
    VelmMessageBoxId(nMessageInUse, MB_OK | MB_ICONEXCLAMATION);
    return false;
}
