#include "views/TableWnd.h"

#include "BaseCalss/capacity/ResourceInfos.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "controls/MultiEditListCtrlExt.h"
#include "foundation/TraceScope.h"
#include "views/CalendarCtrl.h"
#include "views/CapacityTableCtrl.h"
#include "views/MinCtrl.h"
#include "views/TableListCtrl.h"
#include "views/ViewMessages.h"
#include "views/VisorCtrl.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace
{
constexpr unsigned nMsgInvalidateSelectedRow = WM_USER + 51; // 1075
constexpr unsigned nMsgLowerValues = WM_USER + 89;           // 1113

// The Qt key of a virtual-key code of the row navigation and the tree keys.
int KeyOfVirtualKey(int nVirtualKey, Qt::KeyboardModifiers& modifiers)
{
    switch (nVirtualKey) {
    case 0x20:
        return Qt::Key_Space;
    case 0x21:
        return Qt::Key_PageUp;
    case 0x22:
        return Qt::Key_PageDown;
    case 0x23:
        return Qt::Key_End;
    case 0x24:
        return Qt::Key_Home;
    case 0x25:
        return Qt::Key_Left;
    case 0x26:
        return Qt::Key_Up;
    case 0x27:
        return Qt::Key_Right;
    case 0x28:
        return Qt::Key_Down;
    case 0x6B:
        modifiers |= Qt::KeypadModifier;
        return Qt::Key_Plus;
    case 0x6D:
        modifiers |= Qt::KeypadModifier;
        return Qt::Key_Minus;
    case 0x0D:
        return Qt::Key_Return;
    default:
        return nVirtualKey;
    }
}
} // namespace

CTableWnd::CTableWnd(int nViewType, QWidget* pParent) : CBaseWnd(pParent), m_nViewType(nViewType)
{
    OnCommand(CMinCtrl::nCtrlId, [this] { OnFold(); });
    OnMessage(WM_VIEW_SYNCROWS, [this](quintptr, qintptr) -> qintptr {
        OnSyncRows();
        return 0;
    });
    OnMessage(WM_VIEW_RESYNC, [this](quintptr, qintptr) -> qintptr {
        if (m_pTable)
            m_pTable->repaint();
        return 1;
    });
    OnMessage(WM_VIEW_SHOWROW, [this](quintptr wParam, qintptr) -> qintptr {
        if (m_pList)
            m_pList->ShowItem(int(wParam));
        return 0;
    });
    OnMessage(nMsgInvalidateSelectedRow, [this](quintptr, qintptr) -> qintptr {
        if (m_pTable)
            m_pTable->InvalidateSelectedRow();
        return 0;
    });
    OnMessage(nMsgLowerValues, [this](quintptr, qintptr) -> qintptr {
        OnLowerValuesChanged();
        return 0;
    });
    OnMessage(WM_VIEW_INVALIDATESELECTION, [this](quintptr, qintptr) -> qintptr {
        if (m_pTable)
            m_pTable->InvalidateSelection();
        if (CBaseCtrl* pLower = GetLowerChartCtrl())
            pLower->InvalidateSelection();
        if (m_pBase && m_pBase->m_pSelectShapes)
            m_pBase->m_pSelectShapes->RemoveAll();
        return 0;
    });
    OnMessage(WM_VIEW_DRAWSELECTION, [this](quintptr, qintptr) -> qintptr {
        if (m_pTable)
            m_pTable->DrawSelection();
        if (CBaseCtrl* pLower = GetLowerChartCtrl())
            pLower->DrawSelection();
        return 0;
    });
    OnMessage(WM_VIEW_SELECTITEM, [this](quintptr wParam, qintptr) -> qintptr {
        if (!m_pList)
            return 0;
        CMultiEditListCtrlExt& list = m_pList->GetList();
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
        const int nKey = KeyOfVirtualKey(int(wParam), modifiers);
        QKeyEvent key(QEvent::KeyPress, nKey, modifiers);
        if (!list.PreTranslateMessage(&list, &key))
            QCoreApplication::sendEvent(&list, &key);
        return 0;
    });
    OnMessage(WM_VIEW_DEBUGITEM, [this](quintptr wParam, qintptr) -> qintptr {
        const int nRow = int(wParam);
        if (m_pList && nRow >= 0 && nRow < ListRowCount())
            m_pList->SelectItem(nRow);
        return 0;
    });
    OnMessage(WM_VIEW_DEBUGMOUSE, [this](quintptr wParam, qintptr lParam) -> qintptr {
        OnDebugMouse(int(wParam), int(lParam));
        return 0;
    });
}

CTableWnd::~CTableWnd() = default;

int CTableWnd::OnCreateMessage()
{
    CTraceScope trace(u"CTableWnd::OnCreate");
    if (CBaseWnd::OnCreateMessage() == -1)
        return -1;
    m_pVisor = new CVisorCtrl(m_nViewType, this);
    m_pCalendar = new CCalendarCtrl(m_nViewType, this);
    m_pList = new CTableListCtrl(m_nViewType, this);
    m_pTable = new CTableCtrl(m_nViewType, this);
    for (CBaseCtrl* pPane : {m_pVisor, m_pCalendar, static_cast<CBaseCtrl*>(m_pList), static_cast<CBaseCtrl*>(m_pTable)})
        pPane->SetBase(m_pBase);
    m_pVisor->Create(this, QRect(), nIdVisor);
    m_pCalendar->Create(this, QRect(), nIdCalendar);
    m_pList->Create(this, QRect(), nIdList);
    m_pTable->Create(this, QRect(), nIdTable);
    if (CMinCtrl* pFold = GetFoldButton())
        pFold->SetCaption(m_pList->IsFolded() ? QStringLiteral(">>") : QStringLiteral("<<"));
    RecalcLayout(width(), height());
    return 0;
}

void CTableWnd::paintEvent(QPaintEvent*)
{
    // The panes cover the window.
}

void CTableWnd::SetBase(CBase* pBase)
{
    CBaseWnd::SetBase(pBase);
    for (CBaseCtrl* pPane : {m_pVisor, m_pCalendar, static_cast<CBaseCtrl*>(m_pList), static_cast<CBaseCtrl*>(m_pTable)})
        if (pPane)
            pPane->SetBase(pBase);
}

int CTableWnd::ListRowCount() const
{
    return m_pList ? m_pList->GetList().GetRowCount() : 0;
}

// --- pane slots ---

CBaseCtrl* CTableWnd::GetVisorCtrl() const
{
    return m_pVisor;
}

CBaseCtrl* CTableWnd::GetLeftCtrl() const
{
    return m_pList;
}

CBaseCtrl* CTableWnd::GetCalendarCtrl() const
{
    return m_pCalendar;
}

CBaseCtrl* CTableWnd::GetChartCtrl() const
{
    return m_pTable;
}

CBaseCtrl* CTableWnd::GetListCtrl() const
{
    return m_pList;
}

QString CTableWnd::GetColumnWidths() const
{
    return m_pList ? m_pList->GetList().GetColumnWidthsText() : QString();
}

QString CTableWnd::GetColumnVisibles() const
{
    return m_pList ? m_pList->GetList().GetColumnVisibilityText() : QString();
}

QString CTableWnd::GetColumnOrders() const
{
    return m_pList ? m_pList->GetList().GetColumnOrderText() : QString();
}

int CTableWnd::GetListWidth() const
{
    if (!m_pList)
        return CBaseWnd::GetListWidth();
    const CMultiEditListCtrlExt& list = m_pList->GetList();
    if (m_pList->IsFolded())
        return list.GetShownColumnCount() > 0 ? list.GetPositionWidth(0) : 0;
    return list.GetTotalColumnWidth();
}

int CTableWnd::GetColumnsWidth(int nColumns) const
{
    return m_pList ? m_pList->GetColumnsWidth(nColumns) : 0;
}

void CTableWnd::FitListColumnWidth()
{
    if (m_pList)
        m_pList->FitColumnWidth();
    const CControlConfig* pLayout = GetLayout();
    if (pLayout && pLayout->m_typeControlAdd == 14)
        if (CBaseCtrl* pLower = GetLowerLeftCtrl())
            pLower->FitColumnWidth();
}

void CTableWnd::ShowShapeInList(CShape* pShape)
{
    if (m_pList)
        m_pList->ShowShape(pShape);
    const CControlConfig* pLayout = GetLayout();
    if (pLayout && pLayout->m_typeControlAdd == 14)
        if (CBaseCtrl* pLower = GetLowerLeftCtrl())
            pLower->ShowShape(pShape);
}

void CTableWnd::Reload()
{
    ReloadLowerPane();
    if (m_pList)
        m_pList->Reload();
    for (CBaseCtrl* pPane : {m_pVisor, m_pCalendar, static_cast<CBaseCtrl*>(m_pTable)})
        if (pPane)
            pPane->update();
}

void CTableWnd::InvalidateAll()
{
    update();
    if (m_pList)
        m_pList->Update();
    if (CBaseCtrl* pLower = GetLowerLeftCtrl())
        pLower->Update();
    for (CBaseCtrl* pPane : {m_pVisor, m_pCalendar, static_cast<CBaseCtrl*>(m_pTable)})
        if (pPane)
            pPane->update();
}

// --- rows ---

bool CTableWnd::HasCollapsedRow() const
{
    for (int r = 0; r < ListRowCount(); ++r)
        if (m_pList->GetOpenState(r) == 0)
            return true;
    return false;
}

bool CTableWnd::HasExpandedRow() const
{
    for (int r = 0; r < ListRowCount(); ++r)
        if (m_pList->GetOpenState(r) == 1)
            return true;
    return false;
}

void CTableWnd::ExpandRow(int nLevels)
{
    CControlConfig* pLayout = GetLayout();
    if (!m_pList || !pLayout || !m_pBase)
        return;
    pLayout->m_lstOpenItems.RemoveAll();
    if (m_pBase->m_pResourceInfos)
        m_pList->Expand(m_pBase->m_pResourceInfos->m_mapResourceNodes, nLevels, 0, QString());
    m_pList->Reload();
    SendWindowMessage(this, WM_VIEW_SYNCROWS);
}

void CTableWnd::ExpandRows()
{
    if (!m_pList)
        return;
    CMultiEditListCtrlExt& list = m_pList->GetList();
    for (int r = 0; r < list.GetRowCount(); ++r)
        if (m_pList->GetOpenState(r) == 0)
            list.SetItemValue(r, 0, 1);
    m_pList->SaveOpenItems();
    m_pList->Reload();
    SendWindowMessage(this, WM_VIEW_SYNCROWS);
}

void CTableWnd::ExpandAll()
{
    ExpandRow(nAllLevels);
    if (m_pList) {
        m_pList->Reload();
        m_pList->SaveOpenItems();
    }
    SendWindowMessage(this, WM_VIEW_SYNCROWS);
}

void CTableWnd::Collapse()
{
    CollapseRows();
}

void CTableWnd::CollapseAll()
{
    CollapseAllRows();
}

bool CTableWnd::CollapseRows()
{
    return m_pList && m_pList->Collapse();
}

bool CTableWnd::CollapseAllRows()
{
    return m_pList && m_pList->CollapseAll();
}

bool CTableWnd::SelectRow(int nRow)
{
    if (!m_pList || nRow < 0 || nRow >= ListRowCount())
        return false;
    m_pList->SelectItem(nRow);
    m_pList->ShowItem(nRow);
    return true;
}

int CTableWnd::FindChildRow(int nRow, const CResourceNode* pNode) const
{
    if (!m_pList || nRow < 0 || nRow >= ListRowCount() || !pNode)
        return -1;
    const CMultiEditListCtrlExt& list = m_pList->GetList();
    for (int r = nRow + 1; r < list.GetRowCount() && m_pList->GetOpenState(r) == -1; ++r) {
        if (reinterpret_cast<const CResourceNode*>(quintptr(list.GetItemData(r))) == pNode)
            return r;
    }
    return -1;
}

bool CTableWnd::OpenNodes(const QList<const CResourceNode*>& nodes)
{
    if (!m_pList)
        return false;
    m_pList->CollapseAll();
    CMultiEditListCtrlExt& list = m_pList->GetList();
    for (int nPass = 0; nPass < nMaxOpenPasses; ++nPass) {
        bool bMarked = false;
        for (int r = 0; r < list.GetRowCount(); ++r) {
            if (m_pList->GetOpenState(r) == 0 && nodes.contains(m_pList->GetNodeOfRow(r))) {
                list.SetItemValue(r, 0, 1);
                bMarked = true;
            }
        }
        if (!bMarked)
            break;
        m_pList->SaveOpenItems();
        m_pList->Reload();
    }
    SendWindowMessage(this, WM_VIEW_SYNCROWS);
    SendWindowMessage(this, WM_VIEW_UPDATESCROLLRANGE);
    return true;
}

bool CTableWnd::SetRowOpen(int nRow, bool bOpen)
{
    if (!m_pList || nRow < 0 || nRow >= ListRowCount())
        return false;
    if (bOpen)
        m_pList->OpenItem(nRow);
    else
        m_pList->CloseItem(nRow);
    return true;
}

// --- messages ---

void CTableWnd::OnFold()
{
    if (!m_pList)
        return;
    m_pList->SetFolded(!m_pList->IsFolded());
    if (CMinCtrl* pFold = GetFoldButton()) {
        pFold->SetCaption(m_pList->IsFolded() ? QStringLiteral(">>") : QStringLiteral("<<"));
        pFold->repaint();
    }
}

void CTableWnd::OnSyncRows()
{
    if (m_pList && m_pBase && m_pBase->m_pMainPack) {
        const int nType = m_nViewType == CBase::nTypeControlFavorit ? m_pBase->m_typeControlBase : m_nViewType;
        if (nType >= 0 && nType < CBase::nViewTypes) {
            const CConfig* pConfig = m_pBase->m_pMainPack->GetConfig();
            m_pBase->m_ptScroll[nType].setY(m_pList->GetList().GetTopIndex() * pConfig->GetRowHeight(nType));
        }
    }
    if (m_pTable)
        m_pTable->update();
    PurgeWindowMessages(this, WM_VIEW_RESYNC);
    PostWindowMessage(this, WM_VIEW_RESYNC);
}

void CTableWnd::OnLowerValuesChanged()
{
    CBaseCtrl* pLowerChart = GetLowerChartCtrl();
    const int nKind = GetLowerKind();
    if (!pLowerChart || (nKind != 10 && nKind != 11))
        return;
    pLowerChart->Reload();
    const double dMaximum = pLowerChart->GetValueRange();
    const CControlConfig* pLayout = GetLayout();
    const int nLowerHeight =
        pLayout && pLayout->m_typeControlAdd != nLowerNone ? GetLowerPaneHeight() : 0;
    if (CBaseCtrl* pLowerLeft = GetLowerLeftCtrl()) {
        pLowerLeft->SetValueRange(dMaximum, nLowerHeight - 3);
        pLowerLeft->update();
    }
    pLowerChart->SetValueRange(dMaximum, nLowerHeight - 3);
    pLowerChart->update();
}

void CTableWnd::OnDebugMouse(int nIndex, int nCount)
{
    if (!m_pTable || !m_pList || nCount <= 0)
        return;
    const int w = m_pTable->width();
    const int h = m_pTable->height();
    const int nHeader = m_pList->GetList().GetHeader().height();
    const int Y = std::min(nHeader * (nCount / 3), h);
    const int x = (w - 1) + int(double(nIndex) * (1.0 - double(w / nCount)) / double(nCount));
    const int y = Y + int(double(nIndex) * (1.0 - double(Y)) / double(nCount));
    const QPoint point(x, y);
    m_pTable->m_pointPress = m_pTable->PixelToModel(point);
    m_pTable->m_bLeftButton = true;
    m_pTable->InvalidateSelectedRow();
    if (m_pBase)
        m_pBase->ClearEditPointers();
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(point), m_pTable->mapToGlobal(QPointF(point)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_pTable, &release);
}
