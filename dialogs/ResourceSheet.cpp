#include "dialogs/ResourceSheet.h"

#include "BaseCalss/pool/TypeResource.h"
#include "controls/VelmoraxButton.h"
#include "controls/VelmoraxTabCtrl.h"
#include "controls/WindowPlacement.h"
#include "dialogs/ResourceCalendarPage.h"
#include "dialogs/ResourceEmployeePage.h"
#include "dialogs/ResourceEmployeeRolePage.h"
#include "dialogs/ResourceMachinePage.h"
#include "dialogs/ResourceMachineRolePage.h"
#include "dialogs/ResourceMaterialPage.h"
#include "dialogs/ResourcePage.h"
#include "dialogs/ResourceProjectCategoryPage.h"
#include "dialogs/ResourceProjectCustomerPage.h"
#include "dialogs/ResourceProjectStatusPage.h"
#include "dialogs/ResourceTeamPage.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/StaticTables.h"
#include "foundation/XmlNodeList.h"
#include "platform/ui/WindowMessage.h"

namespace
{
// Nodes counted for a tab: one employee or machine is one group; otherwise the items.
const char16_t* const arrCountPaths[9] = {
    u"employee_roles/employee_role_group/employee_role",
    u"teams/team_group/team",
    u"employees/employee_group",
    u"materials/material_group/material",
    u"machine_roles/machine_role_group/machine_role",
    u"machines/machine_group",
    u"categorys/category_group/category",
    u"statuses/status_group/status",
    u"customers/customer_group/customer",
};
} // namespace

CResourceSheet::CResourceSheet(unsigned nCaptionId, int nSelectPage)
    : CVelmoraxPropertySheet(nCaptionId, nullptr, nSelectPage), m_nCaptionId(nCaptionId)
{
    m_pageCalendar = std::make_unique<CResourceCalendarPage>();
    m_pageCalendar->SetResourceSheet(this);
    for (int k = 0; k < 9; ++k) {
        m_pages[size_t(k)] = CreatePage(k);
        m_pages[size_t(k)]->SetResourceSheet(this);
    }
    AddPage(m_pageCalendar.get());
    for (int k : arrTabKinds)
        AddPage(m_pages[size_t(k)].get());
}

CResourceSheet::~CResourceSheet()
{
    // The pages go before the pool they show, in the reverse of their construction.
    for (int k = 8; k >= 0; --k)
        m_pages[size_t(k)].reset();
    m_pageCalendar.reset();
}

std::unique_ptr<CResourcePage> CResourceSheet::CreatePage(int nKind)
{
    std::unique_ptr<CResourcePage> pPage;
    switch (nKind) {
    case typeResourceEmployeeRole:
        return std::make_unique<CResourceEmployeeRolePage>();
    case typeResourceTeam:
        return std::make_unique<CResourceTeamPage>();
    case typeResourceEmployee:
        return std::make_unique<CResourceEmployeePage>();
    case typeResourceMaterial:
        return std::make_unique<CResourceMaterialPage>();
    case typeResourceMachineRole:
        return std::make_unique<CResourceMachineRolePage>();
    case typeResourceMachine:
        return std::make_unique<CResourceMachinePage>();
    case typeProjectCategory:
        pPage = std::make_unique<CResourceProjectCategoryPage>(arrCaptionIds[6], arrHelpIds[6]);
        break;
    case typeProjectStatus:
        pPage = std::make_unique<CResourceProjectStatusPage>(arrCaptionIds[7], arrHelpIds[7]);
        break;
    case typeProjectCustomer:
        pPage = std::make_unique<CResourceProjectCustomerPage>(arrCaptionIds[8], arrHelpIds[8]);
        break;
    default:
        return nullptr;
    }
    // The category and status pages are one class: the kind set here tells them apart.
    pPage->m_nType = nKind;
    return pPage;
}

CResourcePage* CResourceSheet::GetResourcePage(int nKind) const
{
    return nKind >= 0 && nKind < 9 ? m_pages[size_t(nKind)].get() : nullptr;
}

int CResourceSheet::StartPageOfKind(int nKindCode)
{
    return nKindCode >= 0 && nKindCode <= 5 ? nKindCode + 1 : 0;
}

bool CResourceSheet::OnInitDialog()
{
    CVelmoraxPropertySheet::OnInitDialog();
    if (CVelmoraxButton* pApply = GetButton(ID_APPLY_NOW + kKitOffset))
        pApply->hide();
    if (CVelmoraxButton* pOk = GetButton(1 + kKitOffset))
        pOk->setEnabled(m_bReadOnly == 0);
    if (m_bReadOnly) {
        setWindowTitle(LoadResourceString(m_nCaptionId) + QStringLiteral(" (") + LoadResourceString(nIdsReadOnly) +
                       QLatin1Char(')'));
    }
    if (CVelmoraxTabCtrl* pTabs = GetTabCtrl())
        pTabs->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 0px 8px; }"));
    // One relayout of the pages: a pixel wider and back.
    resize(width() + 1, height());
    resize(width() - 1, height());
    if (!g_settings.Placement.ResourceSheet.isEmpty())
        SetWindowPlacementText(g_settings.Placement.ResourceSheet);
    PostWindowMessage(this, WM_UPDATE_TAB_TITLES);
    return true;
}

bool CResourceSheet::event(QEvent* pEvent)
{
    if (CWindowMessageEvent* pMessage = CWindowMessageEvent::From(pEvent, WM_UPDATE_TAB_TITLES)) {
        OnUpdateTabTitles();
        pMessage->SetResult(1);
        return true;
    }
    return CVelmoraxPropertySheet::event(pEvent);
}

void CResourceSheet::done(int nResult)
{
    if (!m_bPlacementStored) {
        m_bPlacementStored = true;
        g_settings.Placement.ResourceSheet = GetWindowPlacementText(this);
        for (const auto& pPage : m_pages)
            pPage->StoreListState();
    }
    CVelmoraxPropertySheet::done(nResult);
}

QString CResourceSheet::GetTabTitle(int nKind)
{
    const bool bKind = nKind >= 0 && nKind < 9;
    const QString strPath = bKind ? QString::fromUtf16(arrCountPaths[nKind]) : g_strPoolCalendarPath.toString();
    const int nCount = m_reference.GetNodeList(strPath).GetLength();
    return LoadResourceString(bKind ? arrCaptionIds[nKind] : nIdsCalendars) + QStringLiteral(" (%1)").arg(nCount);
}

void CResourceSheet::OnUpdateTabTitles()
{
    CVelmoraxTabCtrl* pTabs = GetTabCtrl();
    if (!pTabs)
        return;
    for (int k = 0; k <= 9; ++k) {
        const CVelmoraxPropertyPage* pPage =
            k < 9 ? static_cast<const CVelmoraxPropertyPage*>(m_pages[size_t(k)].get()) : m_pageCalendar.get();
        const int nIndex = GetPageIndex(pPage);
        if (nIndex >= 0 && nIndex < pTabs->count())
            pTabs->setTabText(nIndex, GetTabTitle(k < 9 ? k : -1));
    }
}
