#include "dialogs/UseMaterialPage.h"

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

void CUseMaterialPage::AddColumns()
{
    CVelmoraxListCtrlExt* pList = Item<CVelmoraxListCtrlExt>(IDC_LIST);
    pList->AddColumnStringId(24160, 0, 1, 60, L::kindId, 0, true, false, 255);
    pList->AddColumnStringId(24144, 1, 0, 190, L::kindText, 0, true, false, 255);
    pList->AddColumnStringId(24034, 2, 0, 60, L::kindText, 0, true, false, 255);
    pList->AddColumnStringId(24238, 3, 0, 340, L::kindText, 0, true, false, 255);
    pList->AddColumnStringId(24214, 4, 0, 70, L::kindText, 0, true, false, 255);
    pList->AddColumnDoubleId(24046, 5, 1, 60, L::kindDecimal2, 0, true, false, -1e18, 1e18);
    pList->AddColumnStringId(24242, 6, 0, 150, L::kindText, 0, false, false, 255);
}

void CUseMaterialPage::UpdateItem(int nRow, CResourceReference* pPool, const CXmlNode& node)
{
    const CXmlNode group = node.GetParentNode();
    SetCell(nRow, 0, IdText(pPool, 3, node));
    SetCell(nRow, 1, GetAttributStringXML(group, u"name"));
    SetCell(nRow, 2, GetAttributStringXML(node, u"code"));
    SetCell(nRow, 3, GetAttributStringXML(node, u"name"));
    SetCell(nRow, 4, GetAttributStringXML(node, u"metric"));
    SetCell(nRow, 5, CostText(node));
    SetCell(nRow, 6, GetAttributStringXML(node, u"notes"));
}
