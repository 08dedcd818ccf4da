#include "dialogs/ResourceMachinePage.h"

#include "BaseCalss/pool/ImportTexts.h"
#include "BaseCalss/pool/PoolTexts.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/pool/TypeResource.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/ResourceMachineDialog.h"
#include "foundation/XmlHelpers.h"

namespace
{
using L = CVelmoraxListCtrlExt;
constexpr int nLeft = CListCtrl::LVCFMT_LEFT;
constexpr int nRight = CListCtrl::LVCFMT_RIGHT;
} // namespace

CResourceMachinePage::CResourceMachinePage() : CResourcePage(nCaptionId, nHelpId)
{
    m_nType = typeResourceMachine;
    m_pDialog = std::make_unique<CResourceMachineDialog>(this);
}

CResourceMachinePage::~CResourceMachinePage()
{
    m_pDialog.reset();
}

void CResourceMachinePage::AddColumns()
{
    L* p = m_pList;
    p->AddColumnStringId(24160, 0, nRight, Scaled(60), L::kindId, 0, true, false, 0);
    p->AddColumnStringId(24234, 1, nLeft, Scaled(160), L::kindText, 2, true, false, 255);
    p->AddColumnStringId(24034, 2, nLeft, Scaled(60), L::kindText, 2, true, false, 255);
    p->AddColumnBoolOrCustomId(24441, 3, nLeft, Scaled(130), L::kindCustom, 3, true, false);
    p->AddColumnBoolOrCustomId(24198, 4, nLeft, Scaled(160), L::kindCustom, 3, true, false);
    p->AddColumnDoubleId(24467, 5, nRight, Scaled(60), L::kindDecimal2, 2, true, false, 0, 2147483647.0);
    p->AddColumnBoolOrCustomId(24469, 6, nLeft, Scaled(90), L::kindCustom, 1, true, false);
    p->AddColumnStringId(24242, 7, nLeft, Scaled(100), L::kindText, 2, false, false, 255);
}

void CResourceMachinePage::UpdateItem(int nRow, int nColumn, const CXmlNode& item, bool bToXml)
{
    if (item.IsNull() || !m_pList || nRow < 0 || nRow >= m_pList->GetRowCount())
        return;
    const CXmlNode group = item.GetParentNode();
    if (!bToXml) {
        m_pList->SetItemString(nRow, 0, FormatResourceId(GetAttributIntXML(item, u"id", 0), m_nStep));
        m_pList->SetItemString(nRow, 1, GetAttributStringXML(group, u"name"));
        m_pList->SetItemString(nRow, 2, GetAttributStringXML(item, u"code"));
        m_pList->SetItemString(nRow, 3, ReferenceText(typeResourceTeam, CResourceReference::GetNodeTeamId(item)));
        m_pList->SetItemString(nRow, 4,
                               ReferenceText(typeResourceMachineRole, CResourceReference::GetNodeMachineRoleId(item)));
        m_pList->SetItemDouble(nRow, 5, CResourceReference::GetNodeCost(item));
        m_pList->SetItemString(nRow, 6, CResourceReference::GetNodeCostExeption(item));
        m_pList->SetItemString(nRow, 7, GetAttributStringXML(item, u"notes"));
        return;
    }
    if (nColumn == 3)
        ResolveReferenceCell(nRow, 3, typeResourceTeam);
    if (nColumn == 4) {
        const CXmlNode role = ResolveReferenceCell(nRow, 4, typeResourceMachineRole);
        if (!role.IsNull() && CellDouble(nRow, 5) == 0)
            m_pList->SetItemDouble(nRow, 5, CResourceReference::GetNodeCost(role));
    }
    SetAttributStringXML(item, u"idref_team", GetFirstWord(m_pList->GetItemString(nRow, 3)));
    SetAttributStringXML(group, u"name", m_pList->GetItemString(nRow, 1));
    SetAttributStringXML(item, u"code", m_pList->GetItemString(nRow, 2));
    SetAttributStringXML(item, u"idref_machine_role", GetFirstWord(m_pList->GetItemString(nRow, 4)));
    SetAttributDoubleXML(item, u"cost", CellDouble(nRow, 5));
    CResourceReference::SetNodeCostExeption(item, m_pList->GetItemString(nRow, 6));
    SetAttributStringXML(item, u"notes", m_pList->GetItemString(nRow, 7));
}
