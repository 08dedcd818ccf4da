#include "dialogs/InfoPortfolioPage.h"

#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/LoadedPortfolios.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "controls/IconEditListCtrlExt.h"
#include "dialogs/SuperDialog.h"
#include "foundation/DateTimeText.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"

#include <QEvent>

#include <cmath>

namespace
{
using L = CVelmoraxListCtrlExt;
constexpr unsigned nIdsMismatch = 25910;
constexpr unsigned nIdsLocked = 26272;
constexpr unsigned nIdsFree = 26273;
constexpr unsigned nIdsReadOnly = 26274;
} // namespace

std::function<void(const QString&)> CInfoPortfolioPage::s_openDocument;

CInfoPortfolioPage::CInfoPortfolioPage() : CBasePage(nTemplateId, 0, nHelpId) {}

CInfoPortfolioPage::~CInfoPortfolioPage()
{
    StoreLayout();
}

QString CInfoPortfolioPage::WholePercentText(double dFraction)
{
    double dValue = RoundDouble(dFraction * 100.0, 0);
    if (dValue == 100.0 && dFraction < 1.0 && RoundDouble(dFraction, 10) < 1.0)
        dValue = std::trunc(dFraction * 100.0);
    return DoubleToText(dValue);
}

bool CInfoPortfolioPage::IsFilePool() const
{
    const CPack* pMain = m_pSuperDialog ? m_pSuperDialog->GetLiveMainPack() : nullptr;
    const CResourceReference* pPool = pMain ? pMain->GetReference() : nullptr;
    return !pPool || !pPool->IsDB();
}

void CInfoPortfolioPage::AddColumns(bool bFilePool)
{
    auto* pList = Item<CIconEditListCtrlExt>(IDC_LIST);
    if (!pList)
        return;
    pList->DeleteAllItems();
    pList->DeleteAllColumns();
    pList->AddColumnStringId(24217, 0, 0, 320, L::kindText, 0, true, false, 1024);
    pList->AddColumnStringId(24193, 1, 0, 100, L::kindText, 0, false, true, 255);
    pList->AddColumnStringId(24272, 2, 1, 60, L::kindText, 0, true, true, 255);
    pList->AddColumnStringId(24034, 3, 0, 60, L::kindText, 0, true, true, 255);
    pList->AddColumnStringId(24031, 4, 0, 100, L::kindText, 0, true, true, 255);
    pList->AddColumnDoubleId(24335, 5, 0, 50, L::kindDecimal, 0, true, true, 1, 1000);
    pList->AddColumnStringId(24416, 6, 0, 100, L::kindText, 0, true, true, 255);
    pList->AddColumnStringId(24062, 7, 0, 100, L::kindText, 0, true, true, 255);
    pList->AddColumnDateTimeId(24407, 8, 2, 90, L::kindDateTime, 0, true, false, 0);
    pList->AddColumnDateTimeId(24118, 9, 2, 90, L::kindDateTime, 0, true, false, 0);
    if (bFilePool)
        pList->AddColumnStringId(24117, 10, 0, 280, L::kindText, 0, true, false, 4096);
    if (!g_settings.ColumnWidths.InfoPortfolioPage.isEmpty())
        pList->SetColumnWidthsText(g_settings.ColumnWidths.InfoPortfolioPage);
    if (!g_settings.ColumnVisibles.InfoPortfolioPage.isEmpty())
        pList->SetColumnVisibilityText(g_settings.ColumnVisibles.InfoPortfolioPage);
    pList->SortByColumn(g_settings.ColumnSort.InfoPortfolioPage, !g_settings.ColumnAsc.InfoPortfolioPage);
}

bool CInfoPortfolioPage::OnInitDialog()
{
    CTraceScope trace(u"CInfoPortfolioPage::OnInitDialog");
    CBasePage::OnInitDialog();
    auto* pList = Item<CIconEditListCtrlExt>(IDC_LIST);
    if (!pList)
        return true;
    if (m_imageList.GetImageCount() == 0)
        CVelmoraxImageList::CreateFromPng(m_imageList, nImageId, 16, 16);
    pList->SetSmallImageList(&m_imageList);
    pList->m_bTreeIndent = 0;
    pList->m_nImageCollapsed = stateExcluded;
    pList->m_nImageExpanded = stateIncluded;
    AddColumns(IsFilePool());
    SetAnchor(IDC_LIST, 0, 0, 1, 1);
    return true;
}

void CInfoPortfolioPage::StoreLayout()
{
    auto* pList = m_bCreated ? Item<CIconEditListCtrlExt>(IDC_LIST) : nullptr;
    if (!pList || pList->GetColumnCountExt() < 10)
        return;
    g_settings.ColumnWidths.InfoPortfolioPage = pList->GetColumnWidthsText();
    g_settings.ColumnVisibles.InfoPortfolioPage = pList->GetColumnVisibilityText();
    g_settings.ColumnSort.InfoPortfolioPage = pList->GetSortColumn();
    g_settings.ColumnAsc.InfoPortfolioPage = !pList->IsSortDescending();
}

bool CInfoPortfolioPage::event(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::Hide)
        StoreLayout();
    return CBasePage::event(pEvent);
}

CPack* CInfoPortfolioPage::GetRowProject(int nRow) const
{
    auto* pList = Item<CIconEditListCtrlExt>(IDC_LIST);
    if (!pList || nRow < 0 || nRow >= pList->GetRowCount())
        return nullptr;
    const qsizetype nIndex = qsizetype(pList->GetItemData(nRow));
    return nIndex >= 0 && nIndex < m_projects.size() ? m_projects[nIndex] : nullptr;
}

void CInfoPortfolioPage::Load()
{
    CTraceScope trace(u"CInfoPortfolioPage::Load");
    m_bLoadPending = false;
    auto* pList = Item<CIconEditListCtrlExt>(IDC_LIST);
    if (!pList)
        return;
    const QString strSuffix = QStringLiteral(" (") + LoadResourceString(nIdsMismatch) + u')';
    const CPack* pRoot = m_pSuperDialog ? m_pSuperDialog->GetLiveMainPack() : nullptr;
    m_bPortfolioDocument = pRoot && pRoot->m_bPortfolio;
    const bool bFilePool = IsFilePool();
    if (pList->GetColumnCountExt() != (bFilePool ? 11 : 10)) {
        StoreLayout();
        AddColumns(bFilePool);
    }
    m_projects.clear();
    if (m_bPortfolioDocument) {
        for (CPack* pProject : pRoot->m_packs)
            m_projects.append(pProject);
    } else {
        for (CPack* pProject : g_loadedPortfolioPacks)
            m_projects.append(pProject);
    }
    pList->setUpdatesEnabled(false);
    pList->EndEdit(false);
    pList->DeleteAllItems();
    // The image column only in the global portfolio's list.
    pList->SetSmallImageList(m_bPortfolioDocument ? nullptr : &m_imageList);
    const CKalmoroDoc* pDoc = m_pSuperDialog ? m_pSuperDialog->m_pDoc : nullptr;
    for (qsizetype i = 0; i < m_projects.size(); ++i) {
        const CPack* pProject = m_projects[i];
        const int nState = int(pProject->m_nSortKey);
        const int nRow = pList->AppendItem();
        pList->SetItemValue(nRow, 0, m_bPortfolioDocument ? -1 : nState);
        pList->SetItemData(nRow, quint64(i));
        QString strLock = QStringLiteral("-//-");
        if (!m_bPortfolioDocument) {
            const bool bLocked = pDoc && pDoc->IsProjectLock(pProject->m_nId);
            strLock = LoadResourceString(pProject->m_bReadOnly ? nIdsReadOnly : bLocked ? nIdsLocked : nIdsFree);
        }
        CResourceReference* pPool = pProject->GetReference();
        auto name = [pPool](int nKind, int nId) {
            return pPool ? pPool->GetResourceName(nKind, nId, 1, 0) : QString();
        };
        pList->SetItemString(
            nRow, 0, pProject->m_strName + (!m_bPortfolioDocument && nState == stateMismatch ? strSuffix : QString()));
        pList->SetItemString(nRow, 1, strLock);
        pList->SetItemString(nRow, 2, WholePercentText(pProject->GetPercent()));
        pList->SetItemString(nRow, 3, pProject->m_strCode);
        pList->SetItemString(nRow, 4, name(6, pProject->GetCategoryId()));
        pList->SetItemString(nRow, 5, WholePercentText(pProject->m_dPriority));
        pList->SetItemString(nRow, 6, name(7, pProject->GetStatusId()));
        pList->SetItemString(nRow, 7, name(8, pProject->GetCustomerId()));
        pList->SetItemString(nRow, 8, FormatDateTime(pProject->m_timeStart));
        pList->SetItemString(nRow, 9, FormatDateTime(pProject->m_timeFinish));
        if (bFilePool)
            pList->SetItemString(nRow, 10, pProject->m_strPath);
    }
    pList->setUpdatesEnabled(true);
    pList->StretchColumnToClient(0);
    pList->Resort();
}

void CInfoPortfolioPage::SetStatus(int nRow, bool bOn)
{
    CTraceScope trace(u"CInfoPortfolioPage::SetStatus");
    auto* pList = Item<CIconEditListCtrlExt>(IDC_LIST);
    CPack* pProject = GetRowProject(nRow);
    if (!pList || !pProject || pList->GetItemValue(nRow, 0) == stateMismatch)
        return;
    const int nState = bOn ? stateIncluded : stateExcluded;
    pList->SetItemValue(nRow, 0, nState);
    pList->viewport()->update();
    pProject->m_nSortKey = nState;
    if (m_pSuperDialog)
        m_pSuperDialog->PostToMainView(nMsgRepaintAll);
}

void CInfoPortfolioPage::OnListSetIconTrue()
{
    CTraceScope trace(u"CInfoPortfolioPage::OnListSetIconTrue");
    auto* pList = Item<CIconEditListCtrlExt>(IDC_LIST);
    const int nRow = pList ? pList->GetSelectedItem() : -1;
    if (nRow < 0)
        return;
    SetStatus(nRow, true);
    pList->setFocus();
}

void CInfoPortfolioPage::OnListSetIconFalse()
{
    CTraceScope trace(u"CInfoPortfolioPage::OnListSetIconFalse");
    auto* pList = Item<CIconEditListCtrlExt>(IDC_LIST);
    const int nRow = pList ? pList->GetSelectedItem() : -1;
    if (nRow < 0)
        return;
    SetStatus(nRow, false);
    pList->setFocus();
}

void CInfoPortfolioPage::OnListDblClick()
{
    CTraceScope trace(u"CInfoPortfolioPage::OnListDblClick");
    auto* pList = Item<CIconEditListCtrlExt>(IDC_LIST);
    const int nRow = pList ? pList->GetSelectedItem() : -1;
    const CPack* pProject = GetRowProject(nRow);
    if (!pProject || !m_pSuperDialog)
        return;
    if (m_bPortfolioDocument) {
        m_pSuperDialog->GoToShape(pProject->m_nId);
        return;
    }
    if (pList->GetColumnCountExt() == 11 && s_openDocument)
        s_openDocument(pList->GetItemString(nRow, 10));
}

bool CInfoPortfolioPage::OnListNotify(int nCtrlId, int nCode)
{
    if (nCtrlId != IDC_LIST)
        return CBasePage::OnListNotify(nCtrlId, nCode);
    switch (nCode) {
    case CVelmoraxListCtrlExt::LVEN_EXPAND:
        if (!m_bPortfolioDocument)
            OnListSetIconTrue();
        return true;
    case CVelmoraxListCtrlExt::LVEN_COLLAPSE:
        if (!m_bPortfolioDocument)
            OnListSetIconFalse();
        return true;
    case CVelmoraxListCtrlExt::LVEN_LBUTTONDBLCLK:
        OnListDblClick();
        return true;
    default:
        return CBasePage::OnListNotify(nCtrlId, nCode);
    }
}
