#include "dialogs/UseResourcePage.h"

#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/PoolTexts.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/StretchColumnOnResize.h"
#include "dialogs/SuperDialog.h"
#include "foundation/ColorHls.h"
#include "foundation/Logger.h"
#include "foundation/NumberText.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlError.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNode.h"
#include "foundation/XmlNodeList.h"

#include <QEvent>

#include <algorithm>

namespace
{
struct SKindNames {
    const char16_t* pszRoot;
    const char16_t* pszGroup;
    const char16_t* pszItem;
};
constexpr SKindNames s_arrNames[6] = {
    {u"employee_roles", u"employee_role_group", u"employee_role"},
    {u"teams", u"team_group", u"team"},
    {u"employees", u"employee_group", u"employee"},
    {u"materials", u"material_group", u"material"},
    {u"machine_roles", u"machine_role_group", u"machine_role"},
    {u"machines", u"machine_group", u"machine"},
};

QString* WidthsOf(int nKind)
{
    auto& w = g_settings.ColumnWidths;
    QString* arr[6] = {&w.UseResourceEmployeeRolePage, &w.UseResourceTeamPage,        &w.UseResourceEmployeePage,
                       &w.UseResourceMaterialPage,     &w.UseResourceMachineRolePage, &w.UseResourceMachinePage};
    return nKind >= 0 && nKind < 6 ? arr[nKind] : nullptr;
}
} // namespace

CUseResourcePage::CUseResourcePage(unsigned nCaptionId, int nHelpId) : CBasePage(nTemplateId, nCaptionId, nHelpId) {}

CUseResourcePage::~CUseResourcePage() = default;

int CUseResourcePage::GetResourceId() const
{
    return m_pSuperDialog ? m_pSuperDialog->m_nResourceId : -1;
}

int CUseResourcePage::GetLastId() const
{
    return GetResourceId();
}

QString CUseResourcePage::GetColumnWidths() const
{
    const QString* p = WidthsOf(m_typeResource);
    return p ? *p : QString();
}

void CUseResourcePage::SetColumnWidths(const QString& strText)
{
    if (QString* p = WidthsOf(m_typeResource))
        *p = strText;
}

QString CUseResourcePage::GetResourceQuery() const
{
    if (m_typeResource < 0 || m_typeResource > 5)
        return QString();
    const SKindNames& n = s_arrNames[m_typeResource];
    const QString strItem = QString::fromUtf16(n.pszItem);
    return QStringLiteral("%1/%2[ %3/@id='%4' ]/%5")
        .arg(QString::fromUtf16(n.pszRoot), QString::fromUtf16(n.pszGroup), strItem)
        .arg(GetResourceId())
        .arg(strItem);
}

CVelmoraxListCtrlExt* CUseResourcePage::GetList() const
{
    return m_bCreated ? Item<CVelmoraxListCtrlExt>(IDC_LIST) : nullptr;
}

COLORREF CUseResourcePage::SelectedShade(COLORREF colourHighlight)
{
    quint8 nHue = 0, nLuminance = 0, nSaturation = 0;
    RgbToHls(colourHighlight, nHue, nLuminance, nSaturation);
    const int nShade = std::min(std::max(0, int(nLuminance) - 46), 160);
    return HlsToRgb(nHue, nShade, nSaturation);
}

bool CUseResourcePage::OnInitDialog()
{
    CTraceScope trace(u"CUseResourcePage::OnInitDialog");
    CBasePage::OnInitDialog();
    CVelmoraxListCtrlExt* pList = Item<CVelmoraxListCtrlExt>(IDC_LIST);
    if (!pList)
        return true;
    pList->m_pfnColorCallback = &CellColour;
    pList->m_pColorContext = this;
    SetAnchor(IDC_REFERENCE, 1, 0, 1, 0);
    SetAnchor(IDC_LIST, 0, 0, 1, 1);
    CStretchColumnOnResize::Install(pList, 1);
    if (pList->GetColumnCountExt() == 0)
        AddColumns();
    if (!GetColumnWidths().isEmpty())
        pList->SetColumnWidthsText(GetColumnWidths());
    return true;
}

bool CUseResourcePage::event(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::Hide)
        OnDestroy();
    return CBasePage::event(pEvent);
}

void CUseResourcePage::OnDestroy()
{
    CVelmoraxListCtrlExt* pList = GetList();
    if (pList && pList->GetColumnCountExt() > 0)
        SetColumnWidths(pList->GetColumnWidthsText());
}

void CUseResourcePage::Load()
{
    CTraceScope trace(u"CUseResourcePage::Load");
    m_bLoadPending = false;
    CVelmoraxListCtrlExt* pList = GetList();
    CResourceReference* pPool = GetPool();
    SetReferenceText();
    if (!pList)
        return;
    pList->setUpdatesEnabled(false);
    pList->EndEdit(true);
    pList->DeleteAllItems();
    pList->SetItemCountEx(0);
    int nSelected = -1;
    if (pPool) {
        // A failing query of the pool's XML layer leaves the list empty; the panel goes on.
        try {
            const CXmlNodeList nodes = pPool->GetNodeList(GetResourceQuery());
            for (int i = 0; i < nodes.GetLength(); ++i) {
                const CXmlNode node = nodes.GetItem(i);
                const int nRow = pList->AppendItem();
                const int nId = GetAttributIntXML(node, u"id", 0);
                pList->SetItemData(nRow, quint64(qint64(nId)));
                if (nId == GetResourceId())
                    nSelected = nRow;
                UpdateItem(nRow, pPool, node);
            }
        } catch (const CXmlError& error) {
            theLogger.Log(6000, u"CUseResourcePage::Load: the pool query failed: %s", error.GetDescription());
            pList->DeleteAllItems();
            nSelected = -1;
        }
    }
    pList->setUpdatesEnabled(true);
    pList->SetItemCountEx(pList->GetRowCount());
    if (nSelected >= 0) {
        pList->SetSelectedItem(nSelected);
        pList->EnsureVisible(nSelected, true);
    }
    pList->StretchColumnToClient(1);
}

void CUseResourcePage::SetCell(int nRow, int nColumn, const QString& strText) const
{
    if (CVelmoraxListCtrlExt* pList = GetList())
        pList->SetItemString(nRow, nColumn, strText);
}

QString CUseResourcePage::IdText(CResourceReference* pPool, int nKind, const CXmlNode& node)
{
    const int nStep = pPool && nKind >= 0 && nKind < 6 ? pPool->m_nStep[nKind] : 0;
    return FormatResourceId(GetAttributIntXML(node, u"id", -1), nStep);
}

QString CUseResourcePage::CostText(const CXmlNode& node)
{
    return FormatTwoDecimals(CResourceReference::GetNodeCost(node), {}, true);
}

QString CUseResourcePage::EfficiencyText(const CXmlNode& node)
{
    double dEfficiency = GetAttributDoubleXML(node, u"efficiency", 1.0);
    if (!(dEfficiency > 0))
        dEfficiency = 1.0;
    return FormatPercentValue(dEfficiency, {}, 1);
}

void CUseResourcePage::CellColour(COLORREF& colourBack, COLORREF&, bool, int nRow, int, void* pContext)
{
    const auto* pPage = static_cast<const CUseResourcePage*>(pContext);
    CVelmoraxListCtrlExt* pList = pPage->GetList();
    if (!pList || nRow < 0 || nRow >= pList->GetRowCount())
        return;
    if (qint64(pList->GetItemData(nRow)) != qint64(pPage->GetResourceId()))
        return;
    colourBack =
        pList->GetSelectedItem() == nRow ? SelectedShade(g_settings.colorrefHighlight) : g_settings.colorrefHighlight;
}
