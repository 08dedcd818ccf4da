#pragma once

// A Gantt list over a fixture project, in a view window under a main view that records
// the messages it gets.
//
//   CGanttListFixture fx;                 // the small project (BuildSmallProject)
//   fx.Create(2);                         // a Gantt list of kind 2, reloaded
//   fx.List().GetRowCount();              // rows of the hosted list
//   fx.mainView.m_messages;               // "1050:<task id>", ... as the list sent them
//
// The oracle ExpectedRows walks the tree depth first by view order, skipping the children
// of closed packs and the sub items of a task, as the rows must show it.
#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "controls/MultiEditListCtrlExt.h"
#include "foundation/Settings.h"
#include "tests/ModelFixture.h"
#include "tests/platform/WindowTestSupport.h"
#include "views/BaseWnd.h"
#include "views/GanttListCtrl.h"
#include "views/ViewMessages.h"

#include <QCoreApplication>

#include <algorithm>

// Records every message it gets as "message:wParam" (the shape's id for a shape: sent
// requests give its address, posted ones its id).
class CMainViewRecorder : public QWidget, public CMessageWnd
{
public:
    CMainViewRecorder() : CMessageWnd(this)
    {
        for (unsigned nMessage :
             {WM_VIEW_DIALOGINFO, WM_VIEW_DIALOGPLAN, WM_VIEW_EDITPACK, WM_VIEW_EDITTASK, WM_VIEW_NEWSHAPE,
              WM_VIEW_SUPERDIALOGPACKOK, WM_VIEW_SUPERDIALOGTASKOK, WM_VIEW_OPENPACK, WM_VIEW_CLOSEPACK,
              WM_VIEW_MODIFIED, WM_VIEW_RELOADCTRL, WM_VIEW_CHANGEWIDTHLEFT, WM_VIEW_SUPERDIALOGSHOW}) {
            OnMessage(nMessage, [this, nMessage](quintptr wParam, qintptr) -> qintptr {
                qint64 nValue = qint64(wParam);
                if (nMessage == WM_VIEW_EDITTASK || nMessage == WM_VIEW_EDITPACK)
                    nValue = wParam ? reinterpret_cast<CShape*>(wParam)->m_nId : 0;
                m_messages.append(QStringLiteral("%1:%2").arg(nMessage).arg(nValue));
                return m_nResult;
            });
        }
    }
    bool event(QEvent* pEvent) override { return DispatchWindowEvent(pEvent) || QWidget::event(pEvent); }
    // A test's own handler for a message (replacing the recording one).
    void Handle(unsigned nMessage, std::function<qintptr(quintptr, qintptr)> handler)
    {
        OnMessage(nMessage, std::move(handler));
    }
    QStringList m_messages;
    qintptr m_nResult = 0;
};

// A chart pane stand-in that reports its rows' extent.
class CChartStandIn : public CBaseCtrl
{
public:
    using CBaseCtrl::CBaseCtrl;
    QSize GetScrollExtent(bool) const override { return QSize(2000, m_nExtentHeight); }
    int m_nExtentHeight = 0;
};

// A view window with the list on the left and a chart stand-in.
class CListWindow : public CBaseWnd
{
public:
    // Counts the re-layout requests (WM_USER+7 with lParam 3) and handles them as the window does.
    CListWindow()
    {
        OnMessage(WM_VIEW_MOVESPLITTER, [this](quintptr, qintptr lParam) -> qintptr {
            if (lParam == 3)
                ++m_nRelayouts;
            RecalcLayout(width(), height());
            return 0;
        });
    }
    int m_nRelayouts = 0;
    void SetPanes(CBaseCtrl* pList, CBaseCtrl* pChart)
    {
        m_pList = pList;
        m_pChart = pChart;
    }
    CBaseCtrl* GetLeftCtrl() const override { return m_pList; }
    CBaseCtrl* GetListCtrl() const override { return m_pList; }
    CBaseCtrl* GetChartCtrl() const override { return m_pChart; }

private:
    CBaseCtrl* m_pList = nullptr;
    CBaseCtrl* m_pChart = nullptr;
};

// One row as the oracle sees it: element id, level and image.
struct SExpectedRow {
    qint64 nId;
    int nLevel;
    int nImage;
    bool operator==(const SExpectedRow& other) const
    {
        return nId == other.nId && nLevel == other.nLevel && nImage == other.nImage;
    }
};

inline void ExpectedRowsOf(const CPack* pPack, int nLevel, QList<SExpectedRow>& rows)
{
    QList<const CShape*> children;
    for (const CTask* pTask : pPack->m_tasks)
        children.append(pTask);
    for (const CPack* pSub : pPack->m_packs)
        children.append(pSub);
    std::stable_sort(children.begin(), children.end(),
                     [](const CShape* a, const CShape* b) { return a->m_nViewOrder < b->m_nViewOrder; });
    for (qsizetype k = 0; k < children.size(); ++k) {
        const CShape* pChild = children[k];
        if (pChild->IsPack()) {
            const auto* pSub = static_cast<const CPack*>(pChild);
            rows.append({pSub->m_nId, nLevel, pSub->m_bExpanded ? 1 : 0});
            if (pSub->m_bExpanded)
                ExpectedRowsOf(pSub, nLevel + 1, rows);
            continue;
        }
        rows.append({pChild->m_nId, nLevel, -1});
        while (k + 1 < children.size() && !children[k + 1]->IsPack() && children[k + 1]->m_bSubItem)
            ++k;
    }
}

inline QList<SExpectedRow> ExpectedRows(const CPack* pRoot)
{
    QList<SExpectedRow> rows;
    ExpectedRowsOf(pRoot, 0, rows);
    return rows;
}

inline QList<SExpectedRow> ActualRows(const CMultiEditListCtrlExt& list, int nTail)
{
    QList<SExpectedRow> rows;
    for (int nRow = 0; nRow + nTail < list.GetRowCount(); ++nRow)
        rows.append({qint64(list.GetItemData(nRow)), list.GetItemIndent(nRow), list.GetItemValue(nRow, 0)});
    return rows;
}

inline QString RowsText(const QList<SExpectedRow>& rows)
{
    QStringList parts;
    for (const SExpectedRow& row : rows)
        parts.append(QStringLiteral("%1/%2/%3").arg(row.nId).arg(row.nLevel).arg(row.nImage));
    return parts.join(QLatin1Char(' '));
}

// Monday 1 July 2024 00:00 in model time.
constexpr qint64 g_nJuly2024 = 1719792000;

// The small project: two open packs, a closed one inside the first, a task with a sub item
// and a task at the top.
//   1 Project
//     10 Design (open)   11 Specify, 12 Review (+ 13 sub item), 14 Drawings (closed: 15)
//     20 Build
//     30 Test (open)     31 Acceptance
inline void BuildSmallProject(CModelFixture& model)
{
    CPack* pRoot = model.Root();
    CPack* pDesign = model.AddPack(pRoot, 10);
    pDesign->m_strName = QStringLiteral("Design");
    model.AddTask(pDesign, 11, g_nJuly2024 + 8 * 3600, 16 * 3600)->m_strName = QStringLiteral("Specify");
    model.AddTask(pDesign, 12, g_nJuly2024 + 2 * 86400 + 8 * 3600, 8 * 3600)->m_strName = QStringLiteral("Review");
    CTask* pNotes = model.AddTask(pDesign, 13, g_nJuly2024 + 3 * 86400 + 8 * 3600, 8 * 3600);
    pNotes->m_strName = QStringLiteral("Review notes");
    pNotes->m_bSubItem = 1;
    CPack* pDrawings = model.AddPack(pDesign, 14);
    pDrawings->m_strName = QStringLiteral("Drawings");
    model.AddTask(pDrawings, 15, g_nJuly2024 + 7 * 86400 + 8 * 3600, 24 * 3600)->m_strName =
        QStringLiteral("Sketches; first\nround");
    pDrawings->m_bExpanded = 0;
    model.AddTask(pRoot, 20, g_nJuly2024 + 14 * 86400 + 8 * 3600, 40 * 3600)->m_strName = QStringLiteral("Build");
    CPack* pTest = model.AddPack(pRoot, 30);
    pTest->m_strName = QStringLiteral("Test");
    model.AddTask(pTest, 31, g_nJuly2024 + 21 * 86400 + 8 * 3600, 8 * 3600)->m_strName = QStringLiteral("Acceptance");
    pRoot->UpdateTimeFromChildren();
    pRoot->SetViewOrder(0);
}

// The list settings of the tests: scale 1, rows of 24 pixels.
class CListSettingsScope
{
public:
    CListSettingsScope() : m_saved(g_settings)
    {
        g_settings.Editor.dScaleStep = 1.0;
        g_settings.dDpiFactor = 1.0;
        g_settings.Layout.nHeightItem = 24;
        g_settings.Table.logfontList.lfHeight = -12;
        g_settings.Builder.bReserve = false;
    }
    ~CListSettingsScope() { g_settings = m_saved; }

private:
    CSettings m_saved;
};

class CGanttListFixture
{
public:
    explicit CGanttListFixture(bool bSmall = true) : m_pOwnPack(base.m_pMainPack)
    {
        if (bSmall)
            BuildSmallProject(model);
        AttachRoot(model.Root());
    }
    ~CGanttListFixture()
    {
        delete pWindow;
        base.m_pSelectShapes->RemoveAll();
        base.m_pMainPack = m_pOwnPack;
        base.m_pPack = m_pOwnPack;
    }
    void AttachRoot(CPack* pRoot)
    {
        base.m_pMainPack = pRoot;
        base.m_pPack = pRoot;
    }

    // A window with a list of the kind, created at the size and reloaded once.
    void Create(int nKind, QSize size = QSize(900, 400))
    {
        base.m_typeControl = nKind;
        // The columns as the list defines them: no stored layout.
        CControlConfig* pLayout = base.GetControlConfig(false);
        pLayout->m_nWidthLeft = 500;
        pLayout->m_strColumnWidths.clear();
        pLayout->m_strColumnVisibles.clear();
        pLayout->m_strColumnOrders.clear();
        mainView.resize(size);
        pWindow = new CListWindow;
        pWindow->SetBase(&base);
        pWindow->Create(&mainView, QRect(QPoint(0, 0), size));
        pList = new CGanttListCtrl(nKind, pWindow);
        pList->SetBase(&base);
        pChart = new CChartStandIn(nKind, pWindow);
        pChart->SetBase(&base);
        pWindow->SetPanes(pList, pChart);
        pList->Create(pWindow, QRect(0, 0, 500, size.height() - 40), 22170);
        pChart->Create(pWindow, QRect(500, 0, 380, size.height() - 40), 22160);
        pList->Reload();
        mainView.show();
        QCoreApplication::processEvents();
    }
    CMultiEditListCtrlExt& List() const { return pList->GetList(); }
    int TailRows() const { return pList->IsEditableKind() ? 3 : 0; }

    CListSettingsScope settings;
    CModelFixture model;
    CBase base;
    CMainViewRecorder mainView;
    CListWindow* pWindow = nullptr;
    CGanttListCtrl* pList = nullptr;
    CChartStandIn* pChart = nullptr;

private:
    CPack* m_pOwnPack;
};
