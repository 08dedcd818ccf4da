#include "dialogs/UseTeamPage.h"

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

void CUseTeamPage::AddColumns()
{
    CVelmoraxListCtrlExt* pList = Item<CVelmoraxListCtrlExt>(IDC_LIST);
    pList->AddColumnStringId(24160, 0, 1, 60, L::kindId, 0, true, false, 255);
    pList->AddColumnStringId(24146, 1, 0, 160, L::kindText, 0, true, false, 255);
    pList->AddColumnStringId(24034, 2, 0, 60, L::kindText, 0, true, false, 255);
    pList->AddColumnStringId(24240, 3, 0, 120, L::kindText, 0, true, false, 255);
    pList->AddColumnStringId(24013, 4, 0, 90, L::kindText, 0, true, false, 255);
    pList->AddColumnStringId(24016, 5, 0, 90, L::kindPeriodList, 0, true, false, 255);
    pList->AddColumnStringId(24465, 6, 0, 70, L::kindText, 0, true, false, 255);
    pList->AddColumnDoubleId(24337, 7, 1, 50, L::kindDecimal, 0, true, false, -1e18, 1e18);
    pList->AddColumnDoubleId(24046, 8, 1, 70, L::kindDecimal2, 0, true, false, -1e18, 1e18);
    pList->AddColumnStringId(24242, 9, 0, 140, L::kindText, 0, false, false, 255);
}

void CUseTeamPage::UpdateItem(int nRow, CResourceReference* pPool, const CXmlNode& node)
{
    const CXmlNode group = node.GetParentNode();
    SetCell(nRow, 0, IdText(pPool, 1, node));
    SetCell(nRow, 1, GetAttributStringXML(group, u"name"));
    SetCell(nRow, 2, GetAttributStringXML(node, u"code"));
    SetCell(nRow, 3, GetAttributStringXML(node, u"name"));
    SetCell(nRow, 4, pPool->GetCalendarName(CResourceReference::GetNodeCalendarId(node)));
    SetCell(nRow, 5, CResourceReference::GetNodeCalendarExeption(node));
    SetCell(nRow, 6, GetTeamTypeText(GetAttributIntXML(node, u"type_productivity", 0)));
    double dProductivity = GetAttributDoubleXML(node, u"productivity", 1.0);
    if (!(dProductivity > 0))
        dProductivity = 1.0;
    GetList()->SetItemDouble(nRow, 7, dProductivity);
    GetList()->SetItemDouble(nRow, 8, CResourceReference::GetNodeCost(node));
    SetCell(nRow, 9, GetAttributStringXML(node, u"notes"));
}
