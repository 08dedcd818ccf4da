#include "dialogs/ResourceMaterialPage.h"

#include "BaseCalss/pool/PoolTexts.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/pool/TypeResource.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/ResourceMaterialDialog.h"
#include "foundation/XmlHelpers.h"

namespace
{
using L = CVelmoraxListCtrlExt;
constexpr int nLeft = CListCtrl::LVCFMT_LEFT;
constexpr int nRight = CListCtrl::LVCFMT_RIGHT;
} // namespace

CResourceMaterialPage::CResourceMaterialPage() : CResourcePage(nCaptionId, nHelpId)
{
    m_nType = typeResourceMaterial;
    m_pDialog = std::make_unique<CResourceMaterialDialog>(this);
}

CResourceMaterialPage::~CResourceMaterialPage()
{
    m_pDialog.reset();
}

void CResourceMaterialPage::AddColumns()
{
    L* p = m_pList;
    p->AddColumnStringId(24160, 0, nRight, Scaled(60), L::kindId, 0, true, false, 0);
    p->AddColumnStringId(24144, 1, nLeft, Scaled(160), L::kindText, 2, true, false, 255);
    p->AddColumnStringId(24034, 2, nLeft, Scaled(80), L::kindText, 2, true, false, 255);
    p->AddColumnStringId(24238, 3, nLeft, Scaled(230), L::kindText, 2, true, false, 255);
    p->AddColumnStringId(24214, 4, nLeft, Scaled(45), L::kindText, 2, true, false, 255);
    p->AddColumnDoubleId(24467, 5, nRight, Scaled(75), L::kindDecimal2, 2, true, false, 0, 2147483647.0);
    p->AddColumnBoolOrCustomId(24469, 6, nLeft, Scaled(100), L::kindCustom, 1, true, false);
    p->AddColumnStringId(24242, 7, nLeft, Scaled(30), L::kindText, 2, false, false, 255);
}

void CResourceMaterialPage::UpdateItem(int nRow, int, const CXmlNode& item, bool bToXml)
{
    if (item.IsNull() || !m_pList || nRow < 0 || nRow >= m_pList->GetRowCount())
        return;
    const CXmlNode group = item.GetParentNode();
    if (!bToXml) {
        m_pList->SetItemString(nRow, 0, FormatResourceId(GetAttributIntXML(item, u"id", 0), m_nStep));
        m_pList->SetItemString(nRow, 1, GetAttributStringXML(group, u"name"));
        m_pList->SetItemString(nRow, 2, GetAttributStringXML(item, u"code"));
        m_pList->SetItemString(nRow, 3, GetAttributStringXML(item, u"name"));
        m_pList->SetItemString(nRow, 4, GetAttributStringXML(item, u"metric"));
        m_pList->SetItemDouble(nRow, 5, CResourceReference::GetNodeCost(item));
        m_pList->SetItemString(nRow, 6, CResourceReference::GetNodeCostExeption(item));
        m_pList->SetItemString(nRow, 7, GetAttributStringXML(item, u"notes"));
        return;
    }
    SetAttributStringXML(group, u"name", m_pList->GetItemString(nRow, 1));
    SetAttributStringXML(item, u"code", m_pList->GetItemString(nRow, 2));
    SetAttributStringXML(item, u"name", m_pList->GetItemString(nRow, 3));
    SetAttributStringXML(item, u"metric", m_pList->GetItemString(nRow, 4));
    SetAttributDoubleXML(item, u"cost", CellDouble(nRow, 5));
    CResourceReference::SetNodeCostExeption(item, m_pList->GetItemString(nRow, 6));
    SetAttributStringXML(item, u"notes", m_pList->GetItemString(nRow, 7));
}
