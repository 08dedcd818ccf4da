#include "dialogs/ResourceProjectPropertyPage.h"

#include "BaseCalss/pool/PoolTexts.h"
#include "BaseCalss/pool/TypeResource.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/ResourceProjectPropertyDialog.h"
#include "foundation/XmlHelpers.h"

namespace
{
using L = CVelmoraxListCtrlExt;
constexpr int nLeft = CListCtrl::LVCFMT_LEFT;
constexpr int nRight = CListCtrl::LVCFMT_RIGHT;
} // namespace

CResourceProjectPropertyPage::CResourceProjectPropertyPage(unsigned nCaptionId, int nHelpId)
    : CResourcePage(nCaptionId, nHelpId)
{
    m_nType = typeProjectCategory;
    m_pDialog = std::make_unique<CResourceProjectPropertyDialog>(this);
}

CResourceProjectPropertyPage::~CResourceProjectPropertyPage()
{
    m_pDialog.reset();
}

void CResourceProjectPropertyPage::AddColumns()
{
    L* p = m_pList;
    p->AddColumnStringId(24160, 0, nRight, Scaled(60), L::kindId, 0, true, false, 0);
    p->AddColumnStringId(24140, 1, nLeft, Scaled(180), L::kindText, 2, true, false, 255);
    p->AddColumnStringId(24034, 2, nLeft, Scaled(80), L::kindText, 2, true, false, 255);
    p->AddColumnStringId(24217, 3, nLeft, Scaled(280), L::kindText, 2, true, false, 255);
    p->AddColumnStringId(24242, 4, nLeft, Scaled(160), L::kindText, 2, false, false, 255);
}

void CResourceProjectPropertyPage::UpdateItem(int nRow, int, const CXmlNode& item, bool bToXml)
{
    if (item.IsNull() || !m_pList || nRow < 0 || nRow >= m_pList->GetRowCount())
        return;
    const CXmlNode group = item.GetParentNode();
    if (!bToXml) {
        m_pList->SetItemString(nRow, 0, FormatResourceId(GetAttributIntXML(item, u"id", 0), m_nStep));
        m_pList->SetItemString(nRow, 1, GetAttributStringXML(group, u"name"));
        m_pList->SetItemString(nRow, 2, GetAttributStringXML(item, u"code"));
        m_pList->SetItemString(nRow, 3, GetAttributStringXML(item, u"name"));
        m_pList->SetItemString(nRow, 4, GetAttributStringXML(item, u"notes"));
        return;
    }
    SetAttributStringXML(group, u"name", m_pList->GetItemString(nRow, 1));
    SetAttributStringXML(item, u"code", m_pList->GetItemString(nRow, 2));
    SetAttributStringXML(item, u"name", m_pList->GetItemString(nRow, 3));
    SetAttributStringXML(item, u"notes", m_pList->GetItemString(nRow, 4));
}
