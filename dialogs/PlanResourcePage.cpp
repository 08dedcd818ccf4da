#include "dialogs/PlanResourcePage.h"

#include "BaseCalss/config/Config.h"
#include "controls/MultiEditListCtrlExt.h"
#include "foundation/NumberText.h"

CPlanResourcePage::CPlanResourcePage(unsigned nCaptionId, int nHelpId) : CBasePage(nTemplateId, nCaptionId, nHelpId) {}

CPlanResourcePage::~CPlanResourcePage() = default;

QString CPlanResourcePage::PercentText(double dFraction)
{
    double dPercent = RoundDouble(dFraction * 100.0, 1);
    if (dPercent == 100.0 && dFraction < 1.0 && RoundDouble(dFraction, 10) < 1.0)
        dPercent = 99.0;
    return DoubleToText(dPercent) + QStringLiteral(" %");
}

QString CPlanResourcePage::HoursText(qint64 nSeconds)
{
    return DoubleToText(RoundDouble(double(nSeconds) / 3600.0, 2));
}

QString CPlanResourcePage::MoneyText(double dValue)
{
    return FormatTwoDecimals(dValue, {}, true);
}

QString CPlanResourcePage::TwoLines(const QString& strPlan, const QString& strCurrent)
{
    return strPlan + QLatin1Char('\n') + strCurrent;
}

bool CPlanResourcePage::OnInitDialog()
{
    CBasePage::OnInitDialog();
    m_bCreated = true;
    m_pList = Item<CMultiEditListCtrlExt>(IDC_LIST);
    if (!m_pList)
        return true;
    m_pList->EndEdit(false);
    m_pList->DeleteAllItems();
    m_pList->SetItemCountEx(0);
    m_pList->DeleteAllColumns();
    m_pList->setShowGrid(true);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->m_dWidthFactor = CConfig::GetDisplayScale();
    AddColumns();
    // Every row shows two lines.
    m_pList->SetRowHeight(2 * m_pList->MeasureRowHeight());
    const QString strWidths = GetColumnWidths();
    if (!strWidths.isEmpty())
        m_pList->SetColumnWidthsText(strWidths);
    SetAnchor(IDC_LIST, 0.0f, 0.0f, 1.0f, 1.0f);
    return true;
}

void CPlanResourcePage::SetCreated(bool bCreated)
{
    if (!bCreated && m_bCreated && m_pList) {
        SetColumnWidths(m_pList->GetColumnWidthsText());
        m_pList->EndEdit(false);
        m_pList->DeleteAllItems();
        m_pList->SetItemCountEx(0);
    }
    CBasePage::SetCreated(bCreated);
}

void CPlanResourcePage::hideEvent(QHideEvent* pEvent)
{
    if (m_bCreated && m_pList && m_pList->GetColumnCountExt() > 0)
        SetColumnWidths(m_pList->GetColumnWidthsText());
    CBasePage::hideEvent(pEvent);
}

void CPlanResourcePage::AddColumn(unsigned nTitleId, int nWidth, bool bRight, bool bId)
{
    m_pList->AddColumnStringId(nTitleId, m_pList->GetColumnCountExt(), bRight ? 1 : 0, nWidth,
                               bId ? CVelmoraxListCtrlExt::kindId : CVelmoraxListCtrlExt::kindText, 0, true, false, 0);
}

void CPlanResourcePage::ClearRows()
{
    if (!m_pList)
        return;
    m_pList->EndEdit(true);
    m_pList->DeleteAllItems();
    m_pList->SetItemCountEx(0);
}

int CPlanResourcePage::AppendRow()
{
    return m_pList->AppendItem();
}
