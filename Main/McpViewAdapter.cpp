#include "Main/McpViewAdapter.h"

#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "Main/KalmoroView.h"
#include "Main/MainFrm.h"
#include "controls/MultiEditListCtrlExt.h"
#include "dialogs/BasePage.h"
#include "dialogs/SuperDialog.h"
#include "views/BaseListCtrl.h"
#include "views/BaseWnd.h"
#include "views/TableListCtrl.h"
#include "views/TableWnd.h"

namespace
{
CKalmoroView* FindView(CKalmoroDoc& doc)
{
    auto* pView = dynamic_cast<CKalmoroView*>(doc.GetFirstView());
    return pView && pView->GetViewWindow() ? pView : nullptr;
}

CTableWnd* FindTable(CKalmoroDoc& doc)
{
    CKalmoroView* pView = FindView(doc);
    return pView ? dynamic_cast<CTableWnd*>(pView->GetViewWindow()) : nullptr;
}

CMainFrame* FindFrame()
{
    return dynamic_cast<CMainFrame*>(GetMainFrameLink());
}

CSuperDialog* FindPanel()
{
    CMainFrame* pFrame = FindFrame();
    CSuperDialog* pPanel = pFrame ? pFrame->GetPropertiesPanel() : nullptr;
    return pPanel && pPanel->GetSheet() ? pPanel : nullptr;
}
} // namespace

class CMcpViewAdapter::CColumnList : public CMcpColumnList
{
public:
    CVelmoraxListCtrlExt* m_pList = nullptr;

    int GetColumnCount() const override { return m_pList->GetColumnCountExt(); }
    QString GetColumnWidthsText() override { return m_pList->GetColumnWidthsText(); }
    QList<int> GetDisplayOrder() const override { return m_pList->GetDisplayOrder(); }
    QString GetColumnOrderText() const override { return m_pList->GetColumnOrderText(); }
    QString GetCaption(int nColumn) const override { return m_pList->GetColumn(nColumn)->m_strTitle; }
    bool IsVisible(int nColumn) const override { return m_pList->IsColumnVisible(nColumn); }
    bool IsToggleable(int nColumn) const override { return m_pList->GetColumn(nColumn)->m_bOptional; }
    int GetCreatedWidth(int nColumn) const override { return m_pList->GetColumn(nColumn)->m_nDefaultWidth; }
    double GetWidthFactor() const override { return m_pList->m_dWidthFactor; }
    void ToggleVisible(int nColumn) override { m_pList->ToggleColumnVisible(nColumn); }
    void SetWidth(int nColumn, int nPixels) override
    {
        m_pList->SetPositionWidth(m_pList->GetDisplayIndex(nColumn), nPixels);
        m_pList->StoreColumnWidths();
    }
    void SetColumnOrderText(const QString& strOrder) override
    {
        if (m_pList->SetColumnOrderText(strOrder))
            m_pList->PostNotify(CVelmoraxListCtrlExt::LVEN_COLUMNSCHANGED);
    }
};

CMcpViewAdapter::CMcpViewAdapter() : m_pColumns(std::make_unique<CColumnList>()) {}

CMcpViewAdapter::~CMcpViewAdapter() = default;

bool CMcpViewAdapter::HasView(CKalmoroDoc& doc)
{
    return FindView(doc) != nullptr;
}

bool CMcpViewAdapter::ApplyTimeScale(CKalmoroDoc& doc, int nLevel)
{
    CKalmoroView* pView = FindView(doc);
    return pView && pView->McpApplyTimeScale(nLevel);
}

bool CMcpViewAdapter::ApplyAnalysisView(CKalmoroDoc& doc, const SMcpAnalysisView& request)
{
    CKalmoroView* pView = FindView(doc);
    return pView && pView->McpApplyAnalysisView(request);
}

void CMcpViewAdapter::SelectFavorit(CKalmoroDoc& doc, int nIndex)
{
    if (CKalmoroView* pView = FindView(doc))
        pView->FavoritSelect(nIndex);
}

CMcpColumnList* CMcpViewAdapter::GetColumnList(CKalmoroDoc& doc)
{
    CKalmoroView* pView = FindView(doc);
    auto* pPane = pView ? dynamic_cast<CBaseListCtrl*>(pView->GetViewWindow()->GetListCtrl()) : nullptr;
    if (!pPane)
        return nullptr;
    m_pColumns->m_pList = &pPane->GetList();
    return m_pColumns.get();
}

int CMcpViewAdapter::GetRowOfNode(CKalmoroDoc& doc, const CResourceNode* pNode)
{
    CTableWnd* pTable = FindTable(doc);
    return pTable && pTable->GetTableList() ? pTable->GetTableList()->GetRowOfNode(pNode) : -1;
}

bool CMcpViewAdapter::HasCollapsedRow(CKalmoroDoc& doc)
{
    CTableWnd* pTable = FindTable(doc);
    return pTable && pTable->HasCollapsedRow();
}

bool CMcpViewAdapter::HasExpandedRow(CKalmoroDoc& doc)
{
    CTableWnd* pTable = FindTable(doc);
    return pTable && pTable->HasExpandedRow();
}

void CMcpViewAdapter::ExpandToLevel(CKalmoroDoc& doc, int nLevels)
{
    CTableWnd* pTable = FindTable(doc);
    if (!pTable)
        return;
    if (nLevels <= 0)
        pTable->CollapseAll();
    else if (nLevels >= nAllLevels)
        pTable->ExpandAll();
    else
        pTable->ExpandRow(nLevels);
}

void CMcpViewAdapter::StepExpand(CKalmoroDoc& doc)
{
    if (CTableWnd* pTable = FindTable(doc))
        pTable->ExpandRows();
}

void CMcpViewAdapter::StepCollapse(CKalmoroDoc& doc)
{
    if (CTableWnd* pTable = FindTable(doc))
        pTable->Collapse();
}

bool CMcpViewAdapter::OpenNodes(CKalmoroDoc& doc, const QList<const CResourceNode*>& nodes)
{
    CTableWnd* pTable = FindTable(doc);
    return pTable && pTable->OpenNodes(nodes);
}

bool CMcpViewAdapter::SetRowOpen(CKalmoroDoc& doc, int nRow, bool bOpen)
{
    CTableWnd* pTable = FindTable(doc);
    return pTable && pTable->SetRowOpen(nRow, bOpen);
}

bool CMcpViewAdapter::SelectRow(CKalmoroDoc& doc, int nRow)
{
    CTableWnd* pTable = FindTable(doc);
    return pTable && pTable->SelectRow(nRow);
}

int CMcpViewAdapter::FindChildRow(CKalmoroDoc& doc, int nRow, qint64 nTaskId)
{
    CTableWnd* pTable = FindTable(doc);
    // A task line's row data is its task's id.
    return pTable ? pTable->FindChildRow(nRow, reinterpret_cast<const CResourceNode*>(quintptr(nTaskId))) : -1;
}

bool CMcpViewAdapter::HasMainFrame()
{
    return FindFrame() != nullptr;
}

void CMcpViewAdapter::GetLayoutInfo(SMainFrameLayoutInfo& info)
{
    if (CMainFrame* pFrame = FindFrame())
        pFrame->GetLayoutInfo(info);
}

bool CMcpViewAdapter::ApplyWindowLayout(const SMcpWindowLayoutRequest& request, QString& strError)
{
    CMainFrame* pFrame = FindFrame();
    return pFrame && pFrame->McpApplyWindowLayout(request, strError);
}

bool CMcpViewAdapter::HasPanel()
{
    return FindPanel() != nullptr;
}

int CMcpViewAdapter::GetPanelKind()
{
    CSuperDialog* pPanel = FindPanel();
    return pPanel ? pPanel->GetType() : -1;
}

qint64 CMcpViewAdapter::GetPanelElementId()
{
    CSuperDialog* pPanel = FindPanel();
    if (!pPanel)
        return -1;
    const SPropertiesContext& context = pPanel->GetContext();
    const int nKind = pPanel->GetType();
    if (nKind == 0)
        return context.pTask ? context.pTask->m_nId : -1;
    if (nKind >= 1 && nKind <= 4)
        return context.pPack ? context.pPack->m_nId : -1;
    return -1;
}

QString CMcpViewAdapter::GetActivePageKey()
{
    CSuperDialog* pPanel = FindPanel();
    return pPanel ? pPanel->GetActivePageKey() : QString();
}

QStringList CMcpViewAdapter::GetVisiblePageKeys()
{
    CSuperDialog* pPanel = FindPanel();
    return pPanel ? pPanel->GetVisiblePageKeys() : QStringList();
}

int CMcpViewAdapter::SelectPanelPage(const QString& strKey)
{
    CSuperDialog* pPanel = FindPanel();
    if (!pPanel)
        return -1;
    QStringList keys;
    QList<CBasePage*> pages;
    pPanel->GetPageTable(keys, pages);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (keys[i] != strKey || !pages[i])
            continue;
        int nIndex = -1;
        for (int p = 0; p < pPanel->GetPageCount(); ++p)
            if (pPanel->GetPage(p) == pages[i])
                nIndex = p;
        if (nIndex < 0)
            continue;
        return pPanel->SetActivePage(nIndex) ? 1 : 0;
    }
    return -1;
}

void McpInstallViewAdapter()
{
    static CMcpViewAdapter s_adapter;
    SetMcpViewWindow(&s_adapter);
}
