#include "dialogs/ResourceEmployeePage.h"

#include "BaseCalss/pool/ImportTexts.h"
#include "BaseCalss/pool/PoolTexts.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/pool/TypeResource.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/ResourceEmployeeDialog.h"
#include "foundation/DateTimeText.h"
#include "foundation/MessageBox.h"
#include "foundation/NumberText.h"
#include "foundation/XmlHelpers.h"

#include <climits>
#include <cmath>

namespace
{
using L = CVelmoraxListCtrlExt;
constexpr int nLeft = CListCtrl::LVCFMT_LEFT;
constexpr int nRight = CListCtrl::LVCFMT_RIGHT;
constexpr qint64 nDay = 86400;
} // namespace

CResourceEmployeePage::CResourceEmployeePage() : CResourcePage(nCaptionId, nHelpId)
{
    m_nType = typeResourceEmployee;
    m_pDialog = std::make_unique<CResourceEmployeeDialog>(this);
}

CResourceEmployeePage::~CResourceEmployeePage()
{
    m_pDialog.reset();
}

QString CResourceEmployeePage::EfficiencyText(double dEfficiency)
{
    double dPercent = RoundDouble(dEfficiency * 100, 1);
    if (dPercent == 100 && dEfficiency < 1 && RoundDouble(dEfficiency, 10) < 1)
        dPercent = double(qint64(std::floor(dEfficiency * 100 * 10)) / 10);
    return DoubleToText(dPercent);
}

QString CResourceEmployeePage::WorkDateText(qint64 tDate, qint64 tNone)
{
    return tDate == tNone ? QString() : FormatDate(tDate, u"%d.%m.%y");
}

void CResourceEmployeePage::AddColumns()
{
    L* p = m_pList;
    p->AddColumnStringId(24160, 0, nRight, Scaled(60), L::kindId, 0, true, false, 0);
    p->AddColumnStringId(24136, 1, nLeft, Scaled(60), L::kindText, 2, true, false, 255);
    p->AddColumnStringId(24190, 2, nLeft, Scaled(60), L::kindText, 2, true, false, 255);
    p->AddColumnStringId(24034, 3, nLeft, Scaled(50), L::kindText, 2, true, false, 255);
    p->AddColumnStringId(24104, 4, nLeft, Scaled(50), L::kindText, 2, true, false, 255);
    p->AddColumnComboBox(24013, 5, nLeft, Scaled(60), L::kindText, 2, true, false, CalendarChoices());
    p->AddColumnDateTimeId(24505, 6, nLeft, Scaled(60), L::kindDate, 2, true, false, nDay);
    p->AddColumnDateTimeId(24504, 7, nLeft, Scaled(60), L::kindDate, 2, true, false, nDay);
    p->AddColumnBoolOrCustomId(24014, 8, nLeft, Scaled(60), L::kindCustom, 1, true, false);
    p->AddColumnBoolOrCustomId(24016, 9, nLeft, Scaled(70), L::kindCustom, 1, true, false);
    p->AddColumnBoolOrCustomId(24441, 10, nLeft, Scaled(60), L::kindCustom, 3, true, false);
    p->AddColumnBoolOrCustomId(24107, 11, nLeft, Scaled(90), L::kindCustom, 3, true, false);
    // Tenths of a percent show (75.5), so the editor takes them: an integer editor would
    // refuse the cell's own text when it is left unchanged.
    p->AddColumnDoubleId(24102, 12, nRight, Scaled(30), L::kindDecimal, 2, true, false, 1, INT_MAX);
    p->AddColumnDoubleId(24046, 13, nRight, Scaled(50), L::kindDecimal2, 2, true, false, 0, 2147483647.0);
    p->AddColumnBoolOrCustomId(24060, 14, nLeft, Scaled(50), L::kindCustom, 1, true, false);
    p->AddColumnStringId(24242, 15, nLeft, Scaled(20), L::kindText, 2, false, false, 255);
}

void CResourceEmployeePage::UpdateItem(int nRow, int nColumn, const CXmlNode& item, bool bToXml)
{
    CResourceReference* pPool = GetReference();
    if (item.IsNull() || !pPool || !m_pList || nRow < 0 || nRow >= m_pList->GetRowCount())
        return;
    const CXmlNode person = item.GetParentNode();
    const qint64 tStart = GetAttributDateXML(person, u"work_start_date", 0);
    const qint64 tFinish = GetAttributDateXML(person, u"work_finish_date", nNoFinishDate);
    if (!bToXml) {
        m_pList->SetItemString(nRow, 0, FormatResourceId(GetAttributIntXML(item, u"id", 0), m_nStep));
        m_pList->SetItemString(nRow, 1, GetAttributStringXML(person, u"first_name"));
        m_pList->SetItemString(nRow, 2, GetAttributStringXML(person, u"last_name"));
        m_pList->SetItemString(nRow, 3, GetAttributStringXML(item, u"code"));
        m_pList->SetItemString(nRow, 4, GetAttributStringXML(person, u"email"));
        const int nCalendar = CResourceReference::GetNodeCalendarId(person);
        m_pList->SetItemString(nRow, 5, nCalendar > 0 ? pPool->GetCalendarName(nCalendar) : QString());
        m_pList->SetItemString(nRow, 6, WorkDateText(tStart, 0));
        m_pList->SetItemString(nRow, 7, WorkDateText(tFinish, nNoFinishDate));
        m_pList->SetItemString(nRow, 8, CResourceReference::GetNodeCalendarCycle(person));
        m_pList->SetItemString(nRow, 9, CResourceReference::GetNodeCalendarExeption(person));
        m_pList->SetItemString(nRow, 10, ReferenceText(typeResourceTeam, CResourceReference::GetNodeTeamId(item)));
        m_pList->SetItemString(
            nRow, 11, ReferenceText(typeResourceEmployeeRole, CResourceReference::GetNodeEmployeeRoleId(item)));
        m_pList->SetItemString(nRow, 12, EfficiencyText(CResourceReference::GetNodeEfficiency(item)));
        m_pList->SetItemDouble(nRow, 13, CResourceReference::GetNodeCost(item));
        m_pList->SetItemString(nRow, 14, CResourceReference::GetNodeCostExeption(item));
        m_pList->SetItemString(nRow, 15, GetAttributStringXML(item, u"notes"));
        return;
    }

    if (nColumn == 10)
        ResolveReferenceCell(nRow, 10, typeResourceTeam);
    if (nColumn == 11) {
        const CXmlNode role = ResolveReferenceCell(nRow, 11, typeResourceEmployeeRole);
        if (!role.IsNull() && CellDouble(nRow, 13) == 0)
            m_pList->SetItemDouble(nRow, 13, CResourceReference::GetNodeCost(role));
    }
    SetAttributStringXML(person, u"first_name", m_pList->GetItemString(nRow, 1));
    SetAttributStringXML(person, u"last_name", m_pList->GetItemString(nRow, 2));
    SetAttributStringXML(item, u"code", m_pList->GetItemString(nRow, 3));
    if (IsMainItem(nRow)) {
        if (nColumn == 6 || nColumn == 7) {
            const QString strStart = m_pList->GetItemString(nRow, 6);
            const QString strFinish = m_pList->GetItemString(nRow, 7);
            const qint64 tNewStart = strStart.isEmpty() ? 0 : MakeDate(strStart);
            const qint64 tNewFinish = strFinish.isEmpty() ? nNoFinishDate : MakeDate(strFinish);
            if (!strStart.isEmpty() && !strFinish.isEmpty() && tNewStart > tNewFinish) {
                // The stored dates stay, and the row shows them again.
                VelmMessageBoxId(nMessageDatesInverted, MB_OK | MB_ICONEXCLAMATION);
                m_pList->SetItemString(nRow, 6, WorkDateText(tStart, 0));
                m_pList->SetItemString(nRow, 7, WorkDateText(tFinish, nNoFinishDate));
            } else {
                SetAttributStringXML(person, u"work_start_date",
                                     strStart.isEmpty() ? QString() : FormatDate(tNewStart, u"%Y-%m-%d"));
                SetAttributStringXML(person, u"work_finish_date",
                                     strFinish.isEmpty() ? QString() : FormatDate(tNewFinish, u"%Y-%m-%d"));
            }
        }
        SetAttributStringXML(person, u"email", m_pList->GetItemString(nRow, 4));
        SetAttributStringXML(person, u"idref_calendar", GetFirstWord(m_pList->GetItemString(nRow, 5)));
        CResourceReference::SetNodeCalendarCycle(person, m_pList->GetItemString(nRow, 8));
        CResourceReference::SetNodeCalendarExeption(person, m_pList->GetItemString(nRow, 9));
    }
    SetAttributStringXML(item, u"idref_team", GetFirstWord(m_pList->GetItemString(nRow, 10)));
    SetAttributStringXML(item, u"idref_employee_role", GetFirstWord(m_pList->GetItemString(nRow, 11)));
    const QString strEfficiency = m_pList->GetItemString(nRow, 12);
    SetAttributDoubleXML(item, u"efficiency", strEfficiency.isEmpty() ? 0.0 : ParseDecimalText(strEfficiency) / 100);
    SetAttributDoubleXML(item, u"cost", CellDouble(nRow, 13));
    CResourceReference::SetNodeCostExeption(item, m_pList->GetItemString(nRow, 14));
    SetAttributStringXML(item, u"notes", m_pList->GetItemString(nRow, 15));
}
