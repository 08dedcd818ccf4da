#include "dialogs/ResourceProjectCustomerPage.h"

#include "BaseCalss/pool/PoolTexts.h"
#include "BaseCalss/pool/TypeResource.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/ResourceProjectCustomerDialog.h"
#include "foundation/XmlHelpers.h"

namespace
{
using L = CVelmoraxListCtrlExt;

// Columns 1 to 12: the attribute, whether it is the group's, header string and width.
struct SCustomerColumn {
    const char16_t* pszAttribute;
    bool bGroup;
    unsigned nHeaderId;
    int nWidth;
    bool bShown;
};
constexpr SCustomerColumn arrColumns[12] = {
    {u"name", true, 24218, 120, true},
    {u"code", false, 24034, 50, true},
    {u"url", true, 24470, 50, true},
    {u"street_address", true, 24418, 55, true},
    {u"postal_code", true, 24334, 45, true},
    {u"city", true, 24033, 55, true},
    {u"state_province", true, 24415, 50, true},
    {u"country", true, 24061, 50, true},
    {u"contact_person", false, 24044, 55, true},
    {u"email", false, 24104, 55, true},
    {u"phone_number", false, 24291, 55, true},
    {u"notes", false, 24242, 70, false},
};
} // namespace

CResourceProjectCustomerPage::CResourceProjectCustomerPage(unsigned nCaption, int nHelp)
    : CResourcePage(nCaption, nHelp)
{
    m_nType = typeProjectCustomer;
    m_pDialog = std::make_unique<CResourceProjectCustomerDialog>(this);
}

CResourceProjectCustomerPage::~CResourceProjectCustomerPage()
{
    m_pDialog.reset();
}

void CResourceProjectCustomerPage::AddColumns()
{
    m_pList->AddColumnStringId(24160, 0, CListCtrl::LVCFMT_RIGHT, Scaled(60), L::kindId, 0, true, false, 0);
    for (int c = 0; c < 12; ++c) {
        const SCustomerColumn& column = arrColumns[c];
        m_pList->AddColumnStringId(column.nHeaderId, c + 1, CListCtrl::LVCFMT_LEFT, Scaled(column.nWidth), L::kindText,
                                   2, column.bShown, false, 255);
    }
}

void CResourceProjectCustomerPage::UpdateItem(int nRow, int, const CXmlNode& item, bool bToXml)
{
    if (item.IsNull() || !m_pList || nRow < 0 || nRow >= m_pList->GetRowCount())
        return;
    const CXmlNode group = item.GetParentNode();
    if (!bToXml)
        m_pList->SetItemString(nRow, 0, FormatResourceId(GetAttributIntXML(item, u"id", 0), m_nStep));
    for (int c = 0; c < 12; ++c) {
        const SCustomerColumn& column = arrColumns[c];
        const CXmlNode& node = column.bGroup ? group : item;
        if (bToXml)
            SetAttributStringXML(node, column.pszAttribute, m_pList->GetItemString(nRow, c + 1));
        else
            m_pList->SetItemString(nRow, c + 1, GetAttributStringXML(node, column.pszAttribute));
    }
}
