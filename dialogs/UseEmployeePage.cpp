#include "dialogs/UseEmployeePage.h"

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

void CUseEmployeePage::AddColumns()
{
    CVelmoraxListCtrlExt* pList = Item<CVelmoraxListCtrlExt>(IDC_LIST);
    pList->AddColumnStringId(24160, 0, 1, 60, L::kindId, 0, true, false, 255);
    pList->AddColumnStringId(24230, 1, 0, 160, L::kindText, 0, true, false, 255);
    pList->AddColumnStringId(24034, 2, 0, 60, L::kindText, 0, true, false, 255);
    pList->AddColumnStringId(24013, 3, 0, 100, L::kindText, 0, true, false, 255);
    pList->AddColumnStringId(24016, 4, 0, 100, L::kindPeriodList, 0, true, false, 255);
    pList->AddColumnStringId(24441, 5, 0, 120, L::kindText, 0, true, false, 255);
    pList->AddColumnStringId(24107, 6, 0, 120, L::kindText, 0, true, false, 255);
    pList->AddColumnLong(24102, 7, 1, 40, L::kindInteger, 0, true, false, 1, 2147483647);
    pList->AddColumnDoubleId(24046, 8, 1, 70, L::kindDecimal2, 0, true, false, -1e18, 1e18);
    pList->AddColumnStringId(24242, 9, 0, 100, L::kindText, 0, false, false, 255);
}

void CUseEmployeePage::UpdateItem(int nRow, CResourceReference* pPool, const CXmlNode& node)
{
    const CXmlNode group = node.GetParentNode();
    SetCell(nRow, 0, IdText(pPool, 2, node));
    SetCell(nRow, 1, CResourceReference::GetNodePersonName(group));
    SetCell(nRow, 2, GetAttributStringXML(node, u"code"));
    SetCell(nRow, 3, pPool->GetCalendarName(CResourceReference::GetNodeCalendarId(group)));
    SetCell(nRow, 4, CResourceReference::GetNodeCalendarExeption(group));
    SetCell(nRow, 5, pPool->GetResourceName(1, GetAttributIntXML(node, u"idref_team", -1), 0, 0));
    SetCell(nRow, 6, pPool->GetResourceName(0, GetAttributIntXML(node, u"idref_employee_role", -1), 0, 0));
    SetCell(nRow, 7, EfficiencyText(node));
    SetCell(nRow, 8, CostText(node));
    SetCell(nRow, 9, GetAttributStringXML(node, u"notes"));
}
