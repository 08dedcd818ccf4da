#include "dialogs/UseMachinePage.h"

#include "BaseCalss/model/EnumTexts.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/SuperDialog.h"
#include "foundation/NumberText.h"
#include "foundation/Settings.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNode.h"

namespace
{
using L = CVelmoraxListCtrlExt;
} // namespace

void CUseMachinePage::AddColumns()
{
    CVelmoraxListCtrlExt* pList = Item<CVelmoraxListCtrlExt>(IDC_LIST);
    pList->AddColumnStringId(24160, 0, 1, 60, L::kindId, 0, true, false, 255);
    pList->AddColumnStringId(24234, 1, 0, 220, L::kindText, 0, true, false, 255);
    pList->AddColumnStringId(24034, 2, 0, 60, L::kindText, 0, true, false, 255);
    pList->AddColumnStringId(24441, 3, 0, 210, L::kindText, 0, true, false, 255);
    pList->AddColumnStringId(24198, 4, 0, 210, L::kindText, 0, true, false, 255);
    pList->AddColumnDoubleId(24046, 5, 1, 70, L::kindDecimal2, 0, true, false, -1e18, 1e18);
    pList->AddColumnStringId(24242, 6, 0, 100, L::kindText, 0, false, false, 255);
}

void CUseMachinePage::UpdateItem(int nRow, CResourceReference* pPool, const CXmlNode& node)
{
    const CXmlNode group = node.GetParentNode();
    SetCell(nRow, 0, IdText(pPool, 5, node));
    SetCell(nRow, 1, GetAttributStringXML(group, u"name"));
    SetCell(nRow, 2, GetAttributStringXML(node, u"code"));
    SetCell(nRow, 3, pPool->GetResourceName(1, GetAttributIntXML(node, u"idref_team", -1), 0, 0));
    SetCell(nRow, 4, pPool->GetResourceName(4, GetAttributIntXML(node, u"idref_machine_role", -1), 0, 0));
    SetCell(nRow, 5, CostText(node));
    SetCell(nRow, 6, GetAttributStringXML(node, u"notes"));
}
