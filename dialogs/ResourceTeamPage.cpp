#include "dialogs/ResourceTeamPage.h"

#include "BaseCalss/model/EnumTexts.h"
#include "BaseCalss/pool/ImportTexts.h"
#include "BaseCalss/pool/PoolTexts.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/pool/TypeResource.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/ResourceTeamDialog.h"
#include "foundation/MessageBox.h"
#include "foundation/NumberText.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNodeList.h"

namespace
{
using L = CVelmoraxListCtrlExt;
constexpr int nLeft = CListCtrl::LVCFMT_LEFT;
constexpr int nRight = CListCtrl::LVCFMT_RIGHT;
} // namespace

CResourceTeamPage::CResourceTeamPage() : CResourcePage(nCaptionId, nHelpId)
{
    m_nType = typeResourceTeam;
    m_pDialog = std::make_unique<CResourceTeamDialog>(this);
}

CResourceTeamPage::~CResourceTeamPage()
{
    m_pDialog.reset();
}

void CResourceTeamPage::AddColumns()
{
    L* p = m_pList;
    QStringList arrTypes;
    for (int n = 0; n < 4; ++n)
        arrTypes.append(GetTeamTypeText(n));
    p->AddColumnStringId(24160, 0, nRight, Scaled(60), L::kindId, 0, true, false, 0);
    p->AddColumnStringId(24146, 1, nLeft, Scaled(90), L::kindText, 2, true, false, 255);
    p->AddColumnStringId(24034, 2, nLeft, Scaled(50), L::kindText, 2, true, false, 255);
    p->AddColumnStringId(24104, 3, nLeft, Scaled(50), L::kindText, 2, true, false, 255);
    p->AddColumnStringId(24240, 4, nLeft, Scaled(70), L::kindText, 2, true, false, 255);
    p->AddColumnComboBox(24013, 5, nLeft, Scaled(70), L::kindText, 2, true, false, CalendarChoices());
    p->AddColumnBoolOrCustomId(24014, 6, nLeft, Scaled(50), L::kindCustom, 1, true, false);
    p->AddColumnBoolOrCustomId(24016, 7, nLeft, Scaled(70), L::kindCustom, 1, true, false);
    p->AddColumnComboBox(24465, 8, nLeft, Scaled(60), L::kindText, 3, true, false, arrTypes);
    p->AddColumnDoubleId(24337, 9, nRight, Scaled(50), L::kindDecimal, 2, true, false, 0, 2147483647.0);
    p->AddColumnDoubleId(24046, 10, nRight, Scaled(60), L::kindDecimal2, 2, true, false, 0, 2147483647.0);
    p->AddColumnBoolOrCustomId(24060, 11, nLeft, Scaled(60), L::kindCustom, 1, true, false);
    p->AddColumnStringId(24242, 12, nLeft, Scaled(40), L::kindText, 2, false, false, 255);
}

void CResourceTeamPage::UpdateItem(int nRow, int, const CXmlNode& item, bool bToXml)
{
    CResourceReference* pPool = GetReference();
    if (item.IsNull() || !pPool || !m_pList || nRow < 0 || nRow >= m_pList->GetRowCount())
        return;
    const CXmlNode group = item.GetParentNode();
    if (!bToXml) {
        m_pList->SetItemString(nRow, 0, FormatResourceId(GetAttributIntXML(item, u"id", 0), m_nStep));
        m_pList->SetItemString(nRow, 1, GetAttributStringXML(group, u"name"));
        m_pList->SetItemString(nRow, 2, GetAttributStringXML(item, u"code"));
        m_pList->SetItemString(nRow, 3, GetAttributStringXML(item, u"email"));
        m_pList->SetItemString(nRow, 4, GetAttributStringXML(item, u"name"));
        const int nCalendar = CResourceReference::GetNodeCalendarId(item);
        m_pList->SetItemString(nRow, 5, nCalendar > 0 ? pPool->GetCalendarName(nCalendar) : QString());
        m_pList->SetItemString(nRow, 6, CResourceReference::GetNodeCalendarCycle(item));
        m_pList->SetItemString(nRow, 7, CResourceReference::GetNodeCalendarExeption(item));
        m_pList->SetItemString(nRow, 8, GetTeamTypeText(CResourceReference::GetNodeTypeProductivity(item)));
        m_pList->SetItemDouble(nRow, 9, CResourceReference::GetNodeProductivity(item));
        m_pList->SetItemDouble(nRow, 10, CResourceReference::GetNodeCost(item));
        m_pList->SetItemString(nRow, 11, CResourceReference::GetNodeCostExeption(item));
        m_pList->SetItemString(nRow, 12, GetAttributStringXML(item, u"notes"));
        return;
    }
    SetAttributStringXML(group, u"name", m_pList->GetItemString(nRow, 1));
    SetAttributStringXML(item, u"code", m_pList->GetItemString(nRow, 2));
    SetAttributStringXML(item, u"email", m_pList->GetItemString(nRow, 3));
    SetAttributStringXML(item, u"name", m_pList->GetItemString(nRow, 4));
    SetAttributStringXML(item, u"idref_calendar", GetFirstWord(m_pList->GetItemString(nRow, 5)));
    CResourceReference::SetNodeCalendarCycle(item, m_pList->GetItemString(nRow, 6));
    CResourceReference::SetNodeCalendarExeption(item, m_pList->GetItemString(nRow, 7));
    SetAttributIntXML(item, u"type_productivity", ParseTeamTypeText(m_pList->GetItemString(nRow, 8)));
    const QString strProductivity = m_pList->GetItemString(nRow, 9);
    SetAttributDoubleXML(item, u"productivity", strProductivity.isEmpty() ? 0.0 : CellDouble(nRow, 9));
    SetAttributDoubleXML(item, u"cost", CellDouble(nRow, 10));
    CResourceReference::SetNodeCostExeption(item, m_pList->GetItemString(nRow, 11));
    SetAttributStringXML(item, u"notes", m_pList->GetItemString(nRow, 12));
}

bool CResourceTeamPage::CanDelete(const QString& strId)
{
    CResourceReference* pPool = GetReference();
    if (!pPool)
        return false;
    // Only employee records hold a team; machines do not.
    const CXmlNodeList users =
        pPool->GetNodeList(QStringLiteral("employees/employee_group/employee[ @idref_team = '%1' ]").arg(strId));
    if (users.GetLength() == 0)
        return true;
    VelmMessageBoxId(nMessageInUse, MB_OK | MB_ICONEXCLAMATION);
    return false;
}
