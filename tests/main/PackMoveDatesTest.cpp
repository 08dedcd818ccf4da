// The commands that move a task into another pack, each through the real window or the MCP
// tool, on the plan a new user builds (NewUserPlan.h, its groups taking their dates from
// their tasks): after the move every pack's start and finish are those of its children.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/EditCommandDialogs.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseMcp/McpServer.h"
#include "Main/KalmoroViewCommands.h"
#include "controls/MultiEditListCtrlExt.h"
#include "platform/ui/CommandRouter.h"
#include "tests/NewUserPlan.h"
#include "tests/main/CountingClipboard.h"
#include "tests/main/MainFixture.h"
#include "tests/mcp/McpEndpointFixture.h"
#include "views/BaseWnd.h"
#include "views/GanttBaseWnd.h"
#include "views/GanttListCtrl.h"
#include "views/ModelCtrl.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <limits>
#include <memory>

namespace
{
constexpr qint64 nDesign = 10;
constexpr qint64 nBuild = 20;
constexpr qint64 nRequirements = 11;
constexpr qint64 nReview = 14;
constexpr qint64 nIntegration = 23;
constexpr unsigned nIdExpandAll = 10544;
constexpr int nViewPert = 0;
constexpr int nViewGantt = 2;

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// The Move into Pack dialog as the user answers it: the pack of the id.
class CChoosePack : public CEditCommandDialogs
{
public:
    explicit CChoosePack(qint64 nId) : m_nId(nId), m_pPrevious(SetEditCommandDialogs(this)) {}
    ~CChoosePack() override { SetEditCommandDialogs(m_pPrevious); }
    CChoosePack(const CChoosePack&) = delete;
    CChoosePack& operator=(const CChoosePack&) = delete;
    bool SearchPack(unsigned, const QList<CPack*>&, qint64& nChosenId) override
    {
        nChosenId = m_nId;
        return true;
    }
    bool SearchTask(unsigned, const QList<CTask*>&, qint64&) override { return false; }
    bool NameFavorit(QString&) override { return false; }
    bool NameFavoritExt(const QString&, int&, QString&) override { return false; }
    bool ManageFavorits(CArrFavorit&, const CFavorit*&) override { return false; }

private:
    qint64 m_nId;
    CEditCommandDialogs* m_pPrevious;
};

// The plan in a shown frame, scheduled by Build > Forward.
struct SPlan {
    SPlan()
    {
        // The network's steps as the program derives them from the box sizes at start.
        g_settings.Normalize();
        CKalmoroDoc* pDoc = fx.OpenNewOnMonday();
        CPack* pMain = pDoc->m_pBase->m_pMainPack;
        pMain->m_timeStatus = pMain->m_timeStart;
        newuserplan::Fill(pMain, 8 * 3600);
        for (CPack* pGroup : pMain->m_packs)
            pGroup->m_bFixTime = 0;
        pMain->EnsureUUIDs();
        pDoc->BuildLeftTime(pMain);
        fx.RetakePanel();
        fx.Frame()->resize(1400, 900);
        fx.Frame()->show();
        CPPUNIT_ASSERT(QTest::qWaitForWindowExposed(fx.Frame(), 60000));
        Settle();
    }
    CBase* Base() const { return fx.Doc()->m_pBase; }
    CPack* Main() const { return Base()->m_pMainPack; }
    CTask* Task(qint64 nId) const { return Main()->GetTaskById(nId); }
    // The view with every pack open (Start > Expand All).
    void ShowView(int nType)
    {
        SendWindowMessage(fx.View(), CKalmoroView::nMsgChangeControl, quintptr(nType), 0);
        Settle();
        CPPUNIT_ASSERT(Execute(nIdExpandAll));
    }
    CModelCtrl* Chart() const { return dynamic_cast<CModelCtrl*>(fx.View()->GetViewWindow()->GetChartCtrl()); }
    bool Execute(unsigned nId)
    {
        const bool bDone = fx.Frame()->GetCommandRouter()->Execute(nId);
        Settle();
        return bDone;
    }
    // Selects the shape by a click on its name in the Gantt list.
    void ClickRow(qint64 nId)
    {
        auto* pWindow = dynamic_cast<CGanttBaseWnd*>(fx.View()->GetViewWindow());
        CPPUNIT_ASSERT(pWindow);
        CMultiEditListCtrlExt& list = pWindow->GetGanttList()->GetList();
        for (int nRow = 0; nRow < list.GetRowCount(); ++nRow) {
            if (qint64(list.GetItemData(nRow)) != nId)
                continue;
            const QRect rect = list.GetCellTextRect(nRow, 1);
            QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier,
                              rect.center() - list.viewport()->geometry().topLeft());
            Settle();
            return;
        }
        CPPUNIT_FAIL("no row shows the shape " + std::to_string(nId));
    }
    std::string Uuid(qint64 nId) const { return Main()->GetShapeById(nId)->GetUUID().toStdString(); }

    CMainFixture fx;
};

// The first pixel of the pane at which the shape's bar (the upper part of a box) is hit.
QPoint BarPixel(const CModelCtrl* pPane, const CShape& shape)
{
    const int n = pPane->GetTypeCtrl();
    const qint64 o = pPane->GetScrollOrigin();
    for (int y = 0; y < pPane->height(); ++y)
        for (int x = 0; x < pPane->width(); ++x)
            if (shape.HitTestBar(pPane->PixelToModel(QPoint(x, y)), n, o))
                return QPoint(x, y);
    CPPUNIT_FAIL("the pane shows the box of " + shape.m_strName.toStdString());
    return {};
}

// Drags the shape's box with the mouse by the offset in network units.
void DragBox(CModelCtrl* pPane, const CShape& shape, const QPoint& offset)
{
    const QPoint start = BarPixel(pPane, shape);
    const QPoint end = pPane->ModelToPixel(pPane->PixelToModel(start) + offset);
    QTest::mousePress(pPane, Qt::LeftButton, Qt::NoModifier, start);
    for (int i = 1; i <= 4; ++i) {
        const QPoint point = start + (end - start) * i / 4;
        QMouseEvent move(QEvent::MouseMove, QPointF(point), pPane->mapToGlobal(QPointF(point)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pPane, &move);
    }
    QTest::mouseRelease(pPane, Qt::LeftButton, Qt::NoModifier, end);
    Settle();
}

// The PERT: Integration's box dragged into the Design band, beside Requirements.
void DragIntoDesignBand(SPlan& plan)
{
    plan.ShowView(nViewPert);
    const CTask* pIntegration = plan.Task(nIntegration);
    const int nDy = plan.Task(nRequirements)->m_pointPert.y - pIntegration->m_pointPert.y;
    DragBox(plan.Chart(), *pIntegration, QPoint(0, nDy));
}

// The Gantt list: Integration chosen, Outline > Move into Pack, Design picked.
void MoveIntoDesign(SPlan& plan)
{
    plan.ShowView(nViewGantt);
    plan.ClickRow(nIntegration);
    CChoosePack choose(nDesign);
    CPPUNIT_ASSERT(plan.Execute(CKalmoroViewCommands::nIdStartShapeMoveInPack));
}

// The Gantt list: Integration chosen, Outline > Move out of Pack.
void MoveOutOfBuild(SPlan& plan)
{
    plan.ShowView(nViewGantt);
    plan.ClickRow(nIntegration);
    CPPUNIT_ASSERT(plan.Execute(CKalmoroViewCommands::nIdStartShapeMoveOutPack));
}

// The Gantt list: Integration chosen, New Pack wraps it in a new pack inside Build.
void WrapInNewPack(SPlan& plan)
{
    plan.ShowView(nViewGantt);
    plan.ClickRow(nIntegration);
    CPPUNIT_ASSERT(plan.Execute(CKalmoroViewCommands::nIdStartNewPack));
}

// The PERT: Integration cut, then pasted after a right click in the Design band.
void CutAndPasteIntoDesignBand(SPlan& plan)
{
    CCountingClipboard clipboard;
    plan.ShowView(nViewPert);
    CModelCtrl* pPane = plan.Chart();
    const CTask* pReview = plan.Task(nReview);
    const QPoint bar = BarPixel(pPane, *plan.Task(nIntegration));
    QTest::mouseClick(pPane, Qt::LeftButton, Qt::NoModifier, bar);
    Settle();
    CPPUNIT_ASSERT(plan.Execute(CKalmoroViewCommands::nIdEditCut));
    CPPUNIT_ASSERT(!plan.Task(nIntegration));
    // Two columns right of Review, the last box of the band.
    const QPoint empty = pPane->ModelToPixel(
        QPoint(pReview->m_pointPert.x + 2 * g_settings.Editor.nStepShapePRTH, pReview->m_pointPert.y));
    QTest::mousePress(pPane, Qt::RightButton, Qt::NoModifier, empty);
    QTest::mouseRelease(pPane, Qt::RightButton, Qt::NoModifier, empty);
    Settle();
    // The menu there offers the passes only; Edit > Paste takes the place of the click.
    if (QMenu* pMenu = pPane->GetShownContextMenu())
        pMenu->close();
    CPPUNIT_ASSERT(plan.Execute(CKalmoroViewCommands::nIdEditPaste));
}

// The MCP tools, through the server the frame hosts.
void McpCall(SPlan& plan, const std::string& strTool, const std::string& strArguments)
{
    CMcpEndpoint endpoint(*plan.fx.Doc());
    CMcpServer::SetHost(plan.fx.Frame());
    endpoint.Ok(strTool, strArguments);
    Settle();
}
void McpMoveIntoDesign(SPlan& plan)
{
    McpCall(plan, "velmorax_element_move",
            R"({"uuid":")" + plan.Uuid(nIntegration) + R"(","newParentUuid":")" + plan.Uuid(nDesign) + R"("})");
}
void McpExtractFromBuild(SPlan& plan)
{
    McpCall(plan, "velmorax_element_move",
            R"({"uuid":")" + plan.Uuid(nIntegration) + R"(","extractFromSubproject":true})");
}
void McpGroupInBuild(SPlan& plan)
{
    McpCall(plan, "velmorax_element_subproject_group", R"({"uuid":")" + plan.Uuid(nIntegration) + R"("})");
}

// "start - finish" of the pack, and of its children taken together.
std::string Dates(qint64 tStart, qint64 tFinish)
{
    return std::to_string(tStart) + " - " + std::to_string(tFinish);
}
std::string ChildrenDates(const CPack& pack)
{
    qint64 tStart = std::numeric_limits<qint64>::max();
    qint64 tFinish = 0;
    for (const CTask* pTask : pack.m_tasks) {
        tStart = std::min(tStart, pTask->m_timeStart);
        tFinish = std::max(tFinish, pTask->m_timeFinish);
    }
    for (const CPack* pChild : pack.m_packs) {
        tStart = std::min(tStart, pChild->m_timeStart);
        tFinish = std::max(tFinish, pChild->m_timeFinish);
    }
    return Dates(tStart, tFinish);
}

// The task named, wherever it is (a paste gives it a new id).
const CTask* TaskNamed(const CPack& pack, const QString& strName)
{
    for (const CTask* pTask : pack.m_tasks)
        if (pTask->m_strName == strName)
            return pTask;
    for (const CPack* pChild : pack.m_packs)
        if (const CTask* pTask = TaskNamed(*pChild, strName))
            return pTask;
    return nullptr;
}
} // namespace

class CPackMoveDatesTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPackMoveDatesTest);
    CPPUNIT_TEST(testPacksTakeTheirChildrensDatesAfterAMove);
    CPPUNIT_TEST_SUITE_END();

public:
    void testPacksTakeTheirChildrensDatesAfterAMove()
    {
        static const struct {
            const char* pszName;
            void (*move)(SPlan&);
            const char* pszNewParent; // the name of Integration's pack after the move
            bool bLeavesBuild;
        } cases[] = {
            {"PERT box into the Design band", DragIntoDesignBand, "Design", true},
            {"Move into Pack from the list", MoveIntoDesign, "Design", true},
            {"Move out of Pack", MoveOutOfBuild, "Project 1", true},
            {"New Pack around the task", WrapInNewPack, "Integration", false},
            {"cut, and paste into the Design band", CutAndPasteIntoDesignBand, "Design", true},
            {"MCP move into Design", McpMoveIntoDesign, "Design", true},
            {"MCP move out of the subproject", McpExtractFromBuild, "Project 1", true},
            {"MCP group into a new subproject", McpGroupInBuild, "Integration", false},
        };
        for (const auto& c : cases) {
            SPlan plan;
            const qint64 tBuildFinish = plan.Main()->GetPackById(nBuild)->m_timeFinish;
            c.move(plan);
            const CTask* pIntegration = TaskNamed(*plan.Main(), QStringLiteral("Integration"));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, pIntegration);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszNewParent),
                                         pIntegration->m_pParent->m_strName.toStdString());
            CPacks packs;
            plan.Main()->GetAllPacks(packs);
            for (const CPack* pPack : packs)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string(c.pszName) + ": " + pPack->m_strName.toStdString(),
                                             ChildrenDates(*pPack), Dates(pPack->m_timeStart, pPack->m_timeFinish));
            // Build's own tasks end before Integration did.
            if (c.bLeavesBuild)
                CPPUNIT_ASSERT_MESSAGE(c.pszName, plan.Main()->GetPackById(nBuild)->m_timeFinish < tBuildFinish);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPackMoveDatesTest, "MainFrame");
