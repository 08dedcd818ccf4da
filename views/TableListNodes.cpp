// Open nodes and the selection of the resource-table list: opening and closing rows, the
// remembered open-row keys, showing a task, and turning a selected row into the shared
// selection and the main view's page request.
#include "BaseCalss/capacity/ResourceInfos.h"
#include "BaseCalss/capacity/ResourceNode.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/PropertiesPanel.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "controls/MultiEditListCtrlExt.h"
#include "foundation/MessageBox.h"
#include "foundation/TraceScope.h"
#include "views/TableListCtrl.h"
#include "views/ViewMessages.h"

#include <QCoreApplication>

namespace
{
// Messages to the main view and the window.
constexpr unsigned nMsgResetSelectShape = WM_USER + 46;
constexpr unsigned nMsgDialogInfo = WM_USER + 15;
constexpr unsigned nMsgDialogUseResource = WM_USER + 18;
constexpr unsigned nMsgEditPack = WM_USER + 23;
constexpr unsigned nMsgEditTask = WM_USER + 26;
constexpr unsigned nMsgDialogInfoResource = WM_USER + 67;
constexpr unsigned nMsgDialogUseTasks = WM_USER + 92;
constexpr unsigned nMsgSelectionChanged = WM_USER + 89;
constexpr unsigned nMsgInvalidateSelectedRow = WM_USER + 51;
} // namespace

qintptr CTableListCtrl::SendToWindow(unsigned nMessage, quintptr wParam, qintptr lParam) const
{
    QObject* pWindow = parent();
    return pWindow ? SendWindowMessage(pWindow, nMessage, wParam, lParam) : 0;
}

qintptr CTableListCtrl::SendToMainView(unsigned nMessage, quintptr wParam, qintptr lParam) const
{
    QObject* pMainView = GetMainViewObject();
    return pMainView ? SendWindowMessage(pMainView, nMessage, wParam, lParam) : 0;
}

void CTableListCtrl::OpenItem(int nRow)
{
    CTraceScope trace(u"CTableListCtrl::OpenItem");
    if (!IsNodeRow(nRow))
        return;
    m_pList->SetItemValue(nRow, 0, 1);
    {
        CTraceScope image(u"CTableListCtrl::UpdatePackImage");
    }
    SaveOpenItems();
    Reload();
    ShowItem(nRow < m_pList->GetRowCount() ? nRow : m_pList->GetRowCount() - 1);
    SendToWindow(WM_VIEW_SYNCROWS);
    m_pList->setFocus();
}

void CTableListCtrl::CloseItem(int nRow)
{
    CTraceScope trace(u"CTableListCtrl::CloseItem");
    if (!IsNodeRow(nRow))
        return;
    m_pList->SetItemValue(nRow, 0, 0);
    {
        CTraceScope image(u"CTableListCtrl::UpdatePackImage");
    }
    SaveOpenItems();
    Reload();
    ShowItem(nRow < m_pList->GetRowCount() ? nRow : m_pList->GetRowCount() - 1);
    SendToWindow(WM_VIEW_SYNCROWS);
    m_pList->setFocus();
}

bool CTableListCtrl::Collapse()
{
    CTraceScope trace(u"CTableListCtrl::Collapse");
    bool bChanged = false;
    for (int r = 0; r < m_pList->GetRowCount(); ++r) {
        if (GetOpenState(r) != 1)
            continue;
        const CResourceNode* pNode = GetNodeOfRow(r);
        if (!pNode->m_pInfo) {
            // An inner node stays open while one of its children is open.
            QList<CResourceNode*> children;
            pNode->m_children.GetNodes(children);
            bool bChildOpen = false;
            for (const CResourceNode* pChild : children)
                bChildOpen = bChildOpen || pChild->IsExpanded();
            if (bChildOpen)
                continue;
        }
        m_pList->SetItemValue(r, 0, 0);
        bChanged = true;
    }
    SaveOpenItems();
    {
        CTraceScope image(u"CTableListCtrl::UpdatePackImage");
    }
    Reload();
    SendToWindow(WM_VIEW_SYNCROWS);
    SendToWindow(WM_VIEW_UPDATESCROLLRANGE);
    return bChanged;
}

bool CTableListCtrl::CollapseAll()
{
    CTraceScope trace(u"CTableListCtrl::CollapseAll");
    CBase* pBase = GetBase();
    CControlConfig* pLayout = pBase && pBase->m_pMainPack ? pBase->GetControlConfig(false) : nullptr;
    if (!pLayout)
        return false;
    const bool bChanged = !pLayout->m_lstOpenItems.IsEmpty();
    pLayout->m_lstOpenItems.RemoveAll();
    {
        CTraceScope image(u"CTableListCtrl::UpdatePackImage");
    }
    Reload();
    SaveOpenItems();
    SendToWindow(WM_VIEW_SYNCROWS);
    SendToWindow(WM_VIEW_UPDATESCROLLRANGE);
    return bChanged;
}

void CTableListCtrl::SaveOpenItems()
{
    CTraceScope trace(u"CTableListCtrl::SaveOpenItems");
    CBase* pBase = GetBase();
    CControlConfig* pLayout = pBase && pBase->m_pMainPack ? pBase->GetControlConfig(false) : nullptr;
    if (!pLayout)
        return;
    pLayout->m_lstOpenItems.RemoveAll();
    for (int r = 0; r < m_pList->GetRowCount(); ++r) {
        if (GetOpenState(r) != 1)
            continue;
        const QString strKey = GetRowKey(r);
        if (pLayout->m_lstOpenItems.Find(strKey) >= 0) {
            if (s_pfnMessage)
                s_pfnMessage(nMsgDuplicateKey, 218);
            else
                VelmMessageBoxId(int(nMsgDuplicateKey), MB_ICONEXCLAMATION, 218);
            return;
        }
        pLayout->m_lstOpenItems.AddTail(strKey);
    }
    // A panel that shows the project edits a copy of it, which its OK writes back whole: the
    // copy takes the open rows too.
    CPropertiesPanel* pPanel = GetPropertiesPanel();
    if (pPanel && pPanel->GetType() == 1 && pBase->m_pEditPack == pBase->m_pMainPack) {
        if (CPack* pCopy = pPanel->GetPackCopyForEdit()) {
            const int nType = qBound(0, pBase->m_typeControl, CConfig::nControls - 1);
            pCopy->m_config.Get().m_arrControlConfig[nType].Copy(*pLayout);
        }
    }
}

void CTableListCtrl::Expand(CMapResourceNode2D& m, int nDepth, int d, const QString& strPrefix)
{
    CTraceScope trace(u"CTableListCtrl::Expand");
    CBase* pBase = GetBase();
    CControlConfig* pLayout = pBase && pBase->m_pMainPack ? pBase->GetControlConfig(false) : nullptr;
    if (!pLayout)
        return;
    QList<CResourceNode*> nodes;
    m.GetNodes(nodes);
    for (CResourceNode* pNode : nodes) {
        const QString strKey = strPrefix + QString(d, u'_') + NodeIdText(m, *pNode);
        pLayout->m_lstOpenItems.AddTail(strKey);
        if (!pNode->m_pInfo && d + 1 < nDepth)
            Expand(pNode->m_children, nDepth, d + 1, strKey);
    }
}

bool CTableListCtrl::Expand(CMapResourceNode2D& m, const CShape* pShape, int d, const QString& strPrefix)
{
    CTraceScope trace(u"CTableListCtrl::Expand");
    CBase* pBase = GetBase();
    CControlConfig* pLayout = pBase && pBase->m_pMainPack ? pBase->GetControlConfig(false) : nullptr;
    if (!pLayout)
        return false;
    bool bHit = false;
    QList<CResourceNode*> nodes;
    m.GetNodes(nodes);
    for (CResourceNode* pNode : nodes) {
        const QString strKey = strPrefix + QString(d, u'_') + NodeIdText(m, *pNode);
        if (pNode->m_pInfo) {
            for (const CTaskInfo* pTaskInfo : pNode->m_pInfo->m_taskInfos) {
                if (pTaskInfo->m_pTask == pShape) {
                    pLayout->m_lstOpenItems.AddTail(strKey);
                    bHit = true;
                }
            }
        } else if (Expand(pNode->m_children, pShape, d + 1, strKey)) {
            pLayout->m_lstOpenItems.AddTail(strKey);
            bHit = true;
        }
    }
    return bHit;
}

void CTableListCtrl::ShowShape(CShape*)
{
    CTraceScope trace(u"CTableListCtrl::ShowShape");
    CBase* pBase = GetBase();
    const CControlConfig* pLayout = pBase && pBase->m_pMainPack ? pBase->GetControlConfig(false) : nullptr;
    if (!pLayout || !pLayout->m_bShowItemTaskChart || !pBase->m_pSelectShapes ||
        pBase->m_pSelectShapes->GetCount() != 1 || !pBase->m_pResourceInfos)
        return;
    const CShape* pShape = pBase->m_pSelectShapes->GetHead();
    if (!pShape || pShape->IsPack())
        return;
    const int nSelected = m_pList->GetSelectedItem();
    if (nSelected >= 0 && !IsNodeRow(nSelected) && qint64(m_pList->GetItemData(nSelected)) == pShape->m_nId)
        return;
    Expand(pBase->m_pResourceInfos->m_mapResourceNodes, pShape, 0, QString());
    {
        CTraceScope image(u"CTableListCtrl::UpdatePackImage");
    }
    Reload();
    SaveOpenItems();
    for (int r = 0; r < m_pList->GetRowCount(); ++r) {
        if (!IsNodeRow(r) && qint64(m_pList->GetItemData(r)) == pShape->m_nId) {
            m_pList->SetSelectedItem(r);
            m_pList->EnsureVisible(r, true);
            m_pList->update();
            break;
        }
    }
    SendToWindow(WM_VIEW_SYNCROWS);
}

void CTableListCtrl::ShowItem(int nRow)
{
    CTraceScope trace(u"CTableListCtrl::ShowItem");
    CBase* pBase = GetBase();
    if (nRow < 0)
        return;
    if (nRow >= m_pList->GetRowCount()) {
        m_nCurrentItem = -1;
        if (pBase) {
            pBase->m_pResourceNode = nullptr;
            pBase->m_pResourceInfo = nullptr;
        }
        SendToWindow(nMsgSelectionChanged);
        SendToMainView(nMsgDialogInfo);
        const bool bReload = m_bReload;
        m_bReload = true;
        m_pList->SetSelectedItem(-1);
        m_bReload = bReload;
        return;
    }
    const bool bReload = m_bReload;
    m_bReload = true;
    m_pList->SetSelectedItem(nRow);
    m_pList->EnsureVisible(nRow, true);
    m_nCurrentItem = nRow;
    m_bReload = bReload;
    m_pList->update();
    SyncChartScroll();
    SelectItem(nRow);
}

void CTableListCtrl::SelectItem(int nRow)
{
    CTraceScope trace(u"CTableListCtrl::SelectItem");
    CBase* pBase = GetBase();
    if (!pBase || nRow < 0 || nRow >= m_pList->GetRowCount())
        return;
    pBase->m_pResourceNode = nullptr;
    pBase->m_pResourceInfo = nullptr;
    const bool bRange = pBase->m_nInteractionWord[1] != 0 || pBase->m_nInteractionWord[2] != 0;
    const unsigned nUse = bRange ? nMsgDialogUseTasks : nMsgDialogUseResource;
    if (!IsNodeRow(nRow)) {
        int s = nRow;
        while (s >= 0) {
            if (CResourceNode* pNode = GetNodeOfRow(s)) {
                pBase->m_pResourceNode = pNode;
                if (pNode->m_pInfo) {
                    pBase->m_pResourceInfo = pNode->m_pInfo;
                    break;
                }
            }
            --s;
        }
        SendToWindow(nMsgSelectionChanged);
        const CControlConfig* pLayout = pBase->GetControlConfig(false);
        const CResourceInfo* pInfo = pBase->m_pResourceInfo;
        bool bProvider = true;
        if (pLayout && pInfo && (pLayout->m_bShowItemTaskChart || pLayout->m_bShowItemTaskValue)) {
            const int n = pLayout->m_bShowItemTaskChart && pLayout->m_bShowItemTaskValue ? 2 : 1;
            bProvider = nRow > s + pInfo->m_taskInfos.m_nLanes * n;
        }
        if (bProvider) {
            const int C = GetCapacityKind();
            if (C == 2 || C == 5) {
                SendToMainView(nMsgResetSelectShape);
                SendToMainView(nUse, quintptr(C), qintptr(m_pList->GetItemData(nRow)));
            }
        } else {
            const qint64 nId = qint64(m_pList->GetItemData(nRow));
            if (nId != -1)
                SendToMainView(nMsgEditTask, quintptr(FindTask(nId)));
        }
    } else {
        CResourceNode* pNode = GetNodeOfRow(nRow);
        pBase->m_pResourceNode = pNode;
        const int k = pNode->m_nLevelKind;
        if (k == 9) {
            pBase->m_pResourceInfo = pNode->m_pInfo;
            CPack* pRoot = pBase->m_pMainPack;
            CPack* pPack = pRoot->m_nId == pNode->m_nKey ? pRoot : pRoot->GetPackById(pNode->m_nKey);
            SendToWindow(nMsgSelectionChanged);
            SendToMainView(nMsgResetSelectShape);
            // With a time range set the panel lists the tasks of the row's pack in it.
            if (bRange)
                SendToMainView(nMsgDialogUseTasks, quintptr(pPack), 0);
            else
                SendToMainView(nMsgEditPack, quintptr(pPack));
        } else if ((k >= 6 && k <= 8) || (!pNode->m_pInfo && pNode->m_nKey == -1)) {
            SendToWindow(nMsgSelectionChanged);
            SendToMainView(nMsgResetSelectShape);
            SendToMainView(nMsgDialogInfo);
        } else if (pNode->m_pInfo) {
            pBase->m_pResourceInfo = pNode->m_pInfo;
            SendToWindow(nMsgSelectionChanged);
            SendToMainView(nMsgResetSelectShape);
            SendToMainView(nUse, quintptr(GetMainKind()), qintptr(pNode->m_pInfo->m_nResourceId));
        } else {
            SendToWindow(nMsgSelectionChanged);
            SendToMainView(nMsgResetSelectShape);
            SendToMainView(nMsgDialogInfoResource, quintptr(k), qintptr(pNode->m_nKey));
        }
    }
    if (pBase->m_nInteractionInt[3] != -1)
        SendToWindow(nMsgInvalidateSelectedRow);
    pBase->m_nInteractionInt[3] = nRow;
    SendToWindow(nMsgInvalidateSelectedRow);
    m_pList->setFocus();
}
