#include "views/GanttCtrl.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/ProgressLine.h"
#include "BaseCalss/draw/SerialRoutes.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/TypeResource.h"
#include "excel/ExcelCell.h"
#include "excel/ExcelCellFormat.h"
#include "excel/ExcelFormatManager.h"
#include "excel/ExcelWorkbook.h"
#include "excel/ExcelWorksheet.h"
#include "foundation/RecordingDC.h"
#include "foundation/Settings.h"
#include "tests/AssignmentFixture.h"
#include "tests/platform/WindowTestSupport.h"
#include "tests/views/GanttChartFixture.h"
#include "views/BaseListCtrl.h"
#include "views/GanttChartLayers.h"
#include "views/LinkOverpaint.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPicture>
#include <QRegion>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <memory>
#include <random>

namespace
{
// The display switches the layers read, saved and restored around a test.
class CDisplaySwitches
{
public:
    CDisplaySwitches() : m_saved(g_settings) {}
    ~CDisplaySwitches() { g_settings = m_saved; }
    CDisplaySwitches(const CDisplaySwitches&) = delete;
    CDisplaySwitches& operator=(const CDisplaySwitches&) = delete;

    static void SetAll(bool bOn)
    {
        for (int v = 0; v < CSettings::nViewTypes; ++v) {
            g_settings.bDrawConnect[v] = bOn;
            g_settings.bDrawText[v] = bOn;
            g_settings.bDrawReserve[v] = bOn;
        }
        g_settings.bDrawMilestoneInCalendar = bOn;
        g_settings.bDrawMilestoneInPack = bOn;
        g_settings.bDrawProgressStart = bOn;
        g_settings.bDrawProgressFinish = false;
        g_settings.bDrawSelectBorder = bOn;
        g_settings.Calendar.bDrawHoliday = bOn;
    }

private:
    CSettings m_saved;
};

QString LayerList(CGanttChartLayers& layers)
{
    QStringList list;
    for (int n = 1; n <= CGanttChartLayers::nLayers; ++n) {
        if (layers.IsLayerShown(n))
            list << QString::number(n);
    }
    return list.join(QLatin1Char(' '));
}

// The tasks whose row band meets the model clip: the plain check of the visible range.
QSet<const CTask*> TasksInRows(const CPack* pMain, int nFirstRow, int nLastRow)
{
    QSet<const CTask*> set;
    CTasks tasks;
    pMain->GetAllTasks(tasks);
    for (const CTask* pTask : tasks) {
        const bool bShown = pTask->m_pParent == pMain || pTask->m_pParent->IsExpanded();
        if (bShown && pTask->m_nRow >= nFirstRow && pTask->m_nRow <= nLastRow)
            set.insert(pTask);
    }
    return set;
}
} // namespace

class CGanttCtrlTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CGanttCtrlTest);
    CPPUNIT_TEST(testLayersByViewType);
    CPPUNIT_TEST(testNoPoolPaintsNothing);
    CPPUNIT_TEST(testPaneDrawsLayersInOrder);
    CPPUNIT_TEST(testFixtureLists);
    CPPUNIT_TEST(testLongProjectAsksOnlyVisibleRows);
    CPPUNIT_TEST(testGeneratedScrollPositions);
    CPPUNIT_TEST(testIndexedListsEqualWalk);
    CPPUNIT_TEST(testPaintedOverLinksLeaveTheSamePicture);
    CPPUNIT_TEST(testUncoveredPiecesEqualPixelGrid);
    CPPUNIT_TEST(testOverpaintEqualsPixelCount);
    CPPUNIT_TEST(testRowGridDrawsTheLinesOfTheClip);
    CPPUNIT_TEST(testOverpaintOnlyWherePixelsAreExact);
    CPPUNIT_TEST(testModelClip);
    CPPUNIT_TEST(testExportFigures);
    CPPUNIT_TEST(testPaneLeavesContextAsFound);
    CPPUNIT_TEST(testRenderedBarsStartAtTheirTimes);
    CPPUNIT_TEST(testKeptRoutesFollowEveryEdit);
    CPPUNIT_TEST(testPaneWithKeptRoutesPaintsAsEager);
    CPPUNIT_TEST(testPixelsWrittenIntoTheWindowAsEager);
    CPPUNIT_TEST(testVarianceExtentReachesBaselineBars);
    CPPUNIT_TEST(testScrollExtentMargin);
    CPPUNIT_TEST(testMilestoneLinesCrossAClipAboveTheirRows);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        g_settings.Editor.dScaleStep = 1.0;
        g_settings.dDpiFactor = 1.0;
    }
    void tearDown() override { setUp(); }

    // Which layers run, by view type, switches and device.
    void testLayersByViewType()
    {
        CDisplaySwitches switches;
        CGanttChartFixture fx;
        fx.BuildSmallProject();
        CProgressLine progress;
        fx.Base()->m_pProgressLine = &progress;
        static const struct {
            const char* name;
            int nViewType;
            bool bSwitches;
            bool bPrinting;
            bool bCostChart; // lower pane shows the cost chart, filter with payments
            const char* pszLayers;
        } cases[] = {
            {"Gantt, all switches", 2, true, false, false, "1 2 3 6 7 9 10 12 15 16 17 18 20"},
            {"Gantt printed: no selection", 2, true, true, false, "1 2 3 6 7 9 10 12 15 16 17 18"},
            {"Gantt, switches off", 2, false, false, false, "1 2 3 7 15 16"},
            {"Gantt over the cost chart: payments", 2, false, false, true, "1 2 3 7 8 15 16"},
            {"Gantt network", 1, true, false, false, "1 3 5 10 12 15"},
            {"time variance", 3, true, false, false, "1 2 3 9 10 11 12 13 18 19 20"},
            {"time variance, switches off", 3, false, false, false, "1 2 3 11 13"},
            {"lower Gantt", 14, true, false, false, "1 2 3 6 7 9 10 12 15 16 17 18 20"},
            {"effort variance", 16, true, false, false, "1 2 3 10 12 14"},
            {"cost variance, printed", 17, false, true, false, "1 2 3 14"},
        };
        for (const auto& c : cases) {
            CDisplaySwitches::SetAll(c.bSwitches);
            fx.Base()->GetControlConfig(false)->m_typeControlAdd = c.bCostChart ? 11 : 20;
            fx.Base()->GetFilter()->m_bPaymentCost = c.bCostChart;
            CGanttCtrl pane(c.nViewType);
            pane.SetBase(fx.Base());
            CRecordingDC dc;
            CDC printer(static_cast<QPainter*>(nullptr), true);
            CGanttChartLayers layers(pane, c.bPrinting ? static_cast<CDC&>(printer) : dc, QPoint(),
                                     QRect(0, 0, 800, 400));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, std::string(c.pszLayers), LayerList(layers).toStdString());
        }
        fx.Base()->m_pProgressLine = nullptr;
    }

    void testNoPoolPaintsNothing()
    {
        CGanttChartFixture fx;
        fx.BuildSmallProject();
        CGanttCtrl pane(2);
        pane.SetBase(fx.Base());
        CPPUNIT_ASSERT(pane.CanDraw());
        fx.Main()->m_pReference = nullptr;
        CPPUNIT_ASSERT(!pane.CanDraw());
        CRecordingDC dc;
        pane.Draw(dc, QPoint(), QRect(0, 0, 800, 400));
        CPPUNIT_ASSERT(dc.GetCalls().isEmpty());
    }

    // The pane's paint is the layers drawn one after another in their order.
    void testPaneDrawsLayersInOrder()
    {
        CDisplaySwitches switches;
        CDisplaySwitches::SetAll(true);
        CGanttChartFixture fx;
        fx.BuildSmallProject();
        for (int nViewType : {1, 2, 3, 14, 16, 17}) {
            CGanttCtrl pane(nViewType);
            pane.SetBase(fx.Base());
            pane.resize(1200, 400);
            const QRect rectClip(0, 0, 1200, 400);
            CRecordingDC dcPane;
            pane.Draw(dcPane, QPoint(), rectClip);
            CRecordingDC dcLayers;
            QStringList expected;
            for (int n = 1; n <= CGanttChartLayers::nLayers; ++n) {
                CRecordingDC dcOne;
                CGanttChartLayers layers(pane, dcOne, QPoint(), rectClip);
                layers.DrawLayer(n);
                expected << dcOne.GetCalls();
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(nViewType), expected.join(u'\n').toStdString(),
                                         dcPane.GetCalls().join(u'\n').toStdString());
        }
    }

    // The lists of the fixture: the closed pack's milestone at the pack's row, the split
    // task's two parts on one row, links of every type, the baseline in view type 3.
    void testFixtureLists()
    {
        CGanttChartFixture fx;
        fx.BuildSmallProject();
        CGanttCtrl pane(3);
        pane.SetBase(fx.Base());
        CRecordingDC dc;
        CGanttChartLayers layers(pane, dc, QPoint(), QRect(0, 0, 1200, 800));
        const CGanttChartShapes& shapes = layers.GetShapes();
        // Rows: 10, 11, 20, 21, 22, 41, 42, 43, 51 with its second part, 30.
        CPPUNIT_ASSERT_EQUAL(10, shapes.GetUsedRowCount());
        CPPUNIT_ASSERT_EQUAL(size_t(8), shapes.GetTasks().size());
        CPPUNIT_ASSERT_EQUAL(size_t(3), shapes.GetPacks().size());
        CPPUNIT_ASSERT_EQUAL(size_t(6), shapes.GetSerials().size()); // five types and the split link
        QSet<int> types;
        for (const CSerial* pSerial : shapes.GetSerials())
            types.insert(pSerial->m_nTypeLink);
        CPPUNIT_ASSERT_EQUAL(qsizetype(5), types.size());
        CPPUNIT_ASSERT_EQUAL(size_t(1), shapes.GetHiddenMilestones().size());
        const CGanttChartShapes::SHiddenMilestone hidden = shapes.GetHiddenMilestones().front();
        CPPUNIT_ASSERT_EQUAL(qint64(32), hidden.pTask->m_nId);
        CPPUNIT_ASSERT_EQUAL(fx.Pack(30)->m_nRow, hidden.nRow);
        CPPUNIT_ASSERT_EQUAL(-1, hidden.pTask->m_nRow);
        CPPUNIT_ASSERT_EQUAL(fx.Task(51)->m_nRow, fx.Task(52)->m_nRow);
        // The baseline's tasks have no rows of their own in this project.
        CPPUNIT_ASSERT(shapes.GetPlanTasks().empty());
        // The calendar of the project.
        CPPUNIT_ASSERT(layers.GetCalendar() == fx.model.Calendar());
    }

    // 100,000 rows scrolled to the middle: the lists hold the visible rows only.
    void testLongProjectAsksOnlyVisibleRows()
    {
        CGanttChartFixture fx;
        fx.BuildLongProject(100000);
        CGanttCtrl pane(2);
        pane.SetBase(fx.Base());
        pane.resize(1920, 1080);
        const int nRowHeight = fx.Main()->GetConfig()->GetRowHeight(2);
        const int nRows = 100000 + 1000;
        const QPoint pointScroll(0, nRows / 2 * nRowHeight);
        CRecordingDC dc;
        CGanttChartLayers layers(pane, dc, pointScroll, QRect(0, 0, 1920, 1080));
        const CGanttChartShapes& shapes = layers.GetShapes();
        const int nWiden = 1 + nRowHeight / 3;
        const int nFirst = (pointScroll.y() - nWiden) / nRowHeight;
        const int nLast = (pointScroll.y() + 1080 + nWiden - 1) / nRowHeight;
        CPPUNIT_ASSERT_EQUAL(nFirst, shapes.GetFirstRow());
        CPPUNIT_ASSERT_EQUAL(nLast, shapes.GetLastRow());
        const QSet<const CTask*> expected = TasksInRows(fx.Main(), nFirst, nLast);
        CPPUNIT_ASSERT(expected.size() > 40);
        CPPUNIT_ASSERT_EQUAL(size_t(expected.size()), shapes.GetTasks().size());
        for (const CTask* pTask : shapes.GetTasks())
            CPPUNIT_ASSERT(expected.contains(pTask));
        // Every link handed over touches the visible rows; chains of neighbours, so about
        // one per visible task.
        CPPUNIT_ASSERT(shapes.GetSerials().size() <= size_t(expected.size()) + 2);
        CPPUNIT_ASSERT_EQUAL(nRows, shapes.GetUsedRowCount());
    }

    // Random projects and scroll positions: every shape handed over lies in a row that
    // meets the widened clip, and no shape of such a row is left out.
    void testGeneratedScrollPositions()
    {
        std::mt19937 random(4711);
        for (int nProject = 0; nProject < 6; ++nProject) {
            CGanttChartFixture fx;
            fx.BuildLongProject(300 + nProject * 170);
            // Close some packs, so that rows move and milestones hide.
            for (CPack* pPack : fx.Main()->m_packs)
                pPack->m_bExpanded = random() % 3 != 0;
            const int nRowCount = fx.NumberRows();
            CGanttCtrl pane(2);
            pane.SetBase(fx.Base());
            pane.resize(900, 500);
            const int nRowHeight = fx.Main()->GetConfig()->GetRowHeight(2);
            for (int nStep = 0; nStep < 40; ++nStep) {
                const QPoint pointScroll(int(random() % 5000), int(random() % (nRowCount * nRowHeight + 200)) - 100);
                const QRect rectClip(int(random() % 300), int(random() % 300), 1 + int(random() % 900),
                                     1 + int(random() % 500));
                CRecordingDC dc;
                CGanttChartLayers layers(pane, dc, pointScroll, rectClip);
                const CGanttChartShapes& shapes = layers.GetShapes();
                const QRect r = layers.GetShapeClip();
                const std::string strCase = "project " + std::to_string(nProject) + " step " + std::to_string(nStep);
                auto bandMeets = [&](int nRow) {
                    return nRow >= 0 && nRow * nRowHeight <= r.bottom() && (nRow + 1) * nRowHeight - 1 >= r.top();
                };
                QSet<const CTask*> listed;
                for (const CTask* pTask : shapes.GetTasks()) {
                    CPPUNIT_ASSERT_MESSAGE(strCase, bandMeets(pTask->m_nRow));
                    listed.insert(pTask);
                }
                CTasks all;
                fx.Main()->GetAllTasks(all);
                for (const CTask* pTask : all) {
                    if (pTask->m_pParent->IsExpanded() && bandMeets(pTask->m_nRow))
                        CPPUNIT_ASSERT_MESSAGE(strCase + " task skipped", listed.contains(pTask));
                }
                for (const CPack* pPack : fx.Main()->m_packs) {
                    const bool bListed =
                        std::find(shapes.GetPacks().begin(), shapes.GetPacks().end(), pPack) != shapes.GetPacks().end();
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " pack", bandMeets(pPack->m_nRow), bListed);
                }
                // A link handed over has rows between its ends that meet the clip; a link
                // with an end in the clip's rows and its tasks' times reaching into it is
                // handed over, and so is one whose rows span the clip's with a task inside.
                CSerials links;
                fx.Main()->GetAllSerials(links, 6, true);
                const qint64 tOrigin = layers.GetTimeOrigin();
                for (const CSerial* pSerial : links) {
                    const int a = CGanttChartShapes::GetDisplayRow(pSerial->m_pStart);
                    const int b = CGanttChartShapes::GetDisplayRow(pSerial->m_pFinish);
                    bool bMeets = false;
                    for (int nRow = qMin(a, b); nRow <= qMax(a, b) && !bMeets; ++nRow)
                        bMeets = bandMeets(nRow);
                    const qint64 tFirst = qMin(pSerial->m_pStart->m_timeStart, pSerial->m_pFinish->m_timeStart);
                    const qint64 tLast = qMax(pSerial->m_pStart->m_timeFinish, pSerial->m_pFinish->m_timeFinish);
                    auto inTime = [&](qint64 t0, qint64 t1) {
                        return t1 - tOrigin >= r.left() && t0 - tOrigin <= r.right();
                    };
                    const bool bEndInRows = bandMeets(a) || bandMeets(b);
                    const bool bTaskInTime = inTime(pSerial->m_pStart->m_timeStart, pSerial->m_pStart->m_timeFinish) ||
                                             inTime(pSerial->m_pFinish->m_timeStart, pSerial->m_pFinish->m_timeFinish);
                    const bool bListed = std::find(shapes.GetSerials().begin(), shapes.GetSerials().end(), pSerial) !=
                                         shapes.GetSerials().end();
                    if (bListed)
                        CPPUNIT_ASSERT_MESSAGE(strCase + " link outside", bMeets);
                    if ((bEndInRows && inTime(tFirst, tLast)) || (bMeets && bTaskInTime))
                        CPPUNIT_ASSERT_MESSAGE(strCase + " link skipped", bListed);
                }
            }
        }
    }

    // The lists a paint takes from the kept row index equal, element for element and in
    // order, those of the walk over the whole tree: generated projects with nested and
    // closed packs, milestones hidden in them and links of every length, 50 random scroll
    // positions and clips each, with rows built again, links made and deleted and times
    // changed in between.
    void testIndexedListsEqualWalk()
    {
        std::mt19937 random(1618);
        int nShown = 0;
        int nHidden = 0;
        for (int nProject = 0; nProject < 4; ++nProject) {
            CGanttChartFixture fx;
            fx.BuildLongProject(400 + nProject * 250);
            CPack* pMain = fx.Main();
            // Sub-packs inside some packs, holding some of their tasks.
            qint64 nId = 100000;
            std::vector<CPack*> topPacks;
            for (CPack* pPack : pMain->m_packs)
                topPacks.push_back(pPack);
            for (CPack* pPack : topPacks) {
                if (random() % 2 != 0)
                    continue;
                CPack* pSub = fx.model.AddPack(pPack, nId++);
                for (int k = 0; k < 10 && pPack->m_tasks.GetCount() > 1; ++k) {
                    CTask* pTask = pPack->m_tasks.GetTail();
                    pPack->m_tasks.Remove(pTask);
                    pTask->m_pParent = pSub;
                    pSub->m_tasks.AddTail(pTask);
                }
                pSub->m_bExpanded = random() % 2;
            }
            pMain->InvalidateIndex();
            CTasks all;
            pMain->GetAllTasks(all);
            std::vector<CTask*> tasks;
            for (CTask* pTask : all)
                tasks.push_back(pTask);
            // Milestones, some of them in closed packs, and long links across the rows.
            for (CTask* pTask : tasks) {
                if (random() % 9 == 0)
                    pTask->m_timeFinish = pTask->m_timeStart;
            }
            std::vector<CSerial*> added;
            auto addLink = [&]() {
                const size_t i = random() % tasks.size();
                const size_t j = random() % tasks.size();
                if (i == j)
                    return;
                auto* pSerial = new CSerial(tasks[i], tasks[j], int(random() % 5));
                CPack* pOwner = pSerial->GetCommonPack();
                (pOwner ? pOwner : pMain)->m_serials.AddTail(pSerial);
                added.push_back(pSerial);
            };
            for (int k = 0; k < 60; ++k)
                addLink();
            for (CPack* pPack : pMain->m_packs)
                pPack->m_bExpanded = random() % 4 != 0;
            int nRowCount = fx.NumberRows();
            CGanttCtrl pane(2);
            pane.SetBase(fx.Base());
            pane.resize(900, 500);
            const int nRowHeight = pMain->GetConfig()->GetRowHeight(2);
            for (int nStep = 0; nStep < 50; ++nStep) {
                const std::string strCase = "project " + std::to_string(nProject) + " step " + std::to_string(nStep);
                switch (random() % 6) {
                case 0: { // a pack opened or closed, rows built again
                    CPack* pPack = topPacks[random() % topPacks.size()];
                    pPack->m_bExpanded = !pPack->IsExpanded();
                    nRowCount = fx.NumberRows();
                    break;
                }
                case 1:
                    addLink();
                    break;
                case 2: // a link deleted
                    if (!added.empty()) {
                        CSerial* pSerial = added.back();
                        added.pop_back();
                        CPack* pOwner = pSerial->GetCommonPack();
                        (pOwner ? pOwner : pMain)->m_serials.Remove(pSerial);
                        delete pSerial;
                    }
                    break;
                case 3: { // times changed by a pass: a task becomes a milestone or ends later
                    CTask* pTask = tasks[random() % tasks.size()];
                    pTask->m_timeFinish = random() % 2 ? pTask->m_timeStart : pTask->m_timeStart + 30 * 3600;
                    break;
                }
                default:
                    break;
                }
                const QPoint pointScroll(int(random() % 6000) - 500,
                                         int(random() % unsigned(nRowCount * nRowHeight + 400)) - 200);
                const QRect rectClip(int(random() % 300), int(random() % 300), 1 + int(random() % 900),
                                     1 + int(random() % 500));
                const QRect rectModel = CGanttChartLayers::WidenForShapes(
                    CGanttChartLayers::PixelToModelRect(rectClip, pointScroll, pane.GetScaleFactor(), 1.0), 2,
                    nRowHeight);
                const qint64 tOrigin = pane.GetScrollOrigin();
                const CGanttChartShapes indexed(pMain, 2, rectModel, tOrigin, pane.GetScaleFactor());
                const CGanttChartShapes walked(pMain, 2, rectModel, tOrigin, pane.GetScaleFactor(), true);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, walked.GetUsedRowCount(), indexed.GetUsedRowCount());
                CPPUNIT_ASSERT_MESSAGE(strCase + " packs", walked.GetPacks() == indexed.GetPacks());
                CPPUNIT_ASSERT_MESSAGE(strCase + " tasks", walked.GetTasks() == indexed.GetTasks());
                CPPUNIT_ASSERT_MESSAGE(strCase + " links", walked.GetSerials() == indexed.GetSerials());
                CPPUNIT_ASSERT_MESSAGE(strCase + " groups", walked.GetIncompatibls() == indexed.GetIncompatibls());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, walked.GetHiddenMilestones().size(),
                                             indexed.GetHiddenMilestones().size());
                for (size_t i = 0; i < walked.GetHiddenMilestones().size(); ++i) {
                    CPPUNIT_ASSERT_MESSAGE(strCase, walked.GetHiddenMilestones()[i].pTask ==
                                                        indexed.GetHiddenMilestones()[i].pTask);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, walked.GetHiddenMilestones()[i].nRow,
                                                 indexed.GetHiddenMilestones()[i].nRow);
                }
                if (!walked.GetTasks().empty() && !walked.GetSerials().empty())
                    ++nShown;
                if (!walked.GetHiddenMilestones().empty())
                    ++nHidden;
            }
        }
        // The cases show bars, links and hidden milestones.
        CPPUNIT_ASSERT(nShown > 100);
        CPPUNIT_ASSERT(nHidden > 10);
    }

    // A screen paint leaves out the links that later links paint over and the parts of runs
    // that later runs fill, and fills thin lines as runs of pixels; its picture equals, pixel for pixel, that of the
    // paint that walks the whole tree and paints every link: generated projects with long links of every type (some
    // bold, some delayed, some coloured, some on the critical path), 50 random scroll positions, zoom levels, pane
    // sizes and clips each.
    void testPaintedOverLinksLeaveTheSamePicture()
    {
        CDisplaySwitches switches;
        CDisplaySwitches::SetAll(true);
        std::mt19937 random(4711);
        int nPaintedOver = 0;
        qint64 nPixelsPaintedOver = 0;
        int nLinks = 0;
        for (int nProject = 0; nProject < 3; ++nProject) {
            CGanttChartFixture fx;
            fx.BuildLongProject(600 + nProject * 300);
            CPack* pMain = fx.Main();
            CTasks all;
            pMain->GetAllTasks(all);
            std::vector<CTask*> tasks;
            for (CTask* pTask : all)
                tasks.push_back(pTask);
            for (CTask* pTask : tasks) {
                if (random() % 9 == 0)
                    pTask->m_timeFinish = pTask->m_timeStart;
                if (random() % 5 == 0)
                    pTask->m_nBuildMark = 4;
            }
            // Long links back over many rows, mostly from tasks that end on a few days.
            for (size_t i = 1; i < tasks.size(); ++i) {
                for (int k = 0; k < 3; ++k) {
                    const size_t nBack = 1 + random() % std::min<size_t>(i, k == 0 ? 20 : 400);
                    auto* pSerial = new CSerial(tasks[i - nBack], tasks[i], int(random() % 5));
                    if (random() % 23 == 0)
                        pSerial->m_bBold = 1;
                    if (random() % 17 == 0) {
                        pSerial->m_nTypeDelay = typeDelayAbsolute;
                        pSerial->m_nDelayTime = qint64(random() % 5) * 3600 - 7200;
                    }
                    if (random() % 13 == 0)
                        pSerial->m_colorref = random() % 2 ? 0x0000FF : 0x00FF00;
                    CPack* pOwner = pSerial->GetCommonPack();
                    (pOwner ? pOwner : pMain)->m_serials.AddTail(pSerial);
                }
            }
            const int nRowCount = fx.NumberRows();
            for (int nStep = 0; nStep < 50; ++nStep) {
                const std::string strCase = "project " + std::to_string(nProject) + " step " + std::to_string(nStep);
                pMain->GetConfig()->m_nScalePosTime = 8 + int(random() % 6);
                g_settings.bDrawCritical[2] = random() % 2 == 0;
                CGanttCtrl pane(2);
                pane.SetBase(fx.Base());
                const QSize size(200 + int(random() % 1000), 150 + int(random() % 600));
                pane.resize(size);
                const int nRowHeight = pMain->GetConfig()->GetRowHeight(2);
                const QPoint pointScroll(int(random() % 4000), int(random() % unsigned(nRowCount * nRowHeight)));
                const QRect rectClip = random() % 3 == 0 ? QRect(int(random() % 100), int(random() % 100),
                                                                 1 + int(random() % 700), 1 + int(random() % 400))
                                                         : QRect(QPoint(), size);
                auto paint = [&](bool bEager, int* pPaintedOver) {
                    QImage image(size, QImage::Format_ARGB32_Premultiplied);
                    image.fill(Qt::white);
                    QPainter painter(&image);
                    painter.setClipRect(rectClip);
                    CDC dc(&painter);
                    CGanttChartLayers layers(pane, dc, pointScroll, rectClip, bEager);
                    layers.Draw();
                    if (pPaintedOver) {
                        *pPaintedOver += layers.GetLinksPaintedOver();
                        nPixelsPaintedOver += layers.GetRunPixelsPaintedOver();
                    }
                    nLinks += bEager ? int(layers.GetShapes().GetSerials().size()) : 0;
                    return image;
                };
                const QImage bounded = paint(false, &nPaintedOver);
                const QImage eager = paint(true, nullptr);
                CPPUNIT_ASSERT_MESSAGE(strCase, bounded == eager);
                // The links layer alone (nothing painted over its pixels afterwards).
                auto paintLinks = [&](bool bEager) {
                    QImage image(size, QImage::Format_ARGB32_Premultiplied);
                    image.fill(Qt::white);
                    QPainter painter(&image);
                    painter.setClipRect(rectClip);
                    CDC dc(&painter);
                    CGanttChartLayers layers(pane, dc, pointScroll, rectClip, bEager);
                    layers.DrawLayer(12);
                    return image;
                };
                CPPUNIT_ASSERT_MESSAGE(strCase + " links", paintLinks(false) == paintLinks(true));
            }
        }
        // The cases paint many links and leave many out.
        CPPUNIT_ASSERT(nLinks > 5000);
        CPPUNIT_ASSERT(nPaintedOver > 1000);
        // Links that are painted leave out parts of their runs too.
        CPPUNIT_ASSERT(nPixelsPaintedOver > 10000);
    }

    // Which links are painted over, against a plain pixel grid: random columns and rows of
    // pixels on a small grid, given from the last painted to the first; a link is painted
    // over exactly when each of its runs is a column whose every pixel a column given
    // before has.
    void testOverpaintEqualsPixelCount()
    {
        std::mt19937 random(99);
        int nCovered = 0;
        for (int nRound = 0; nRound < 200; ++nRound) {
            CLinkOverpaint overpaint;
            std::vector<std::vector<bool>> grid(12, std::vector<bool>(40, false));
            for (int nLink = 0; nLink < 40; ++nLink) {
                std::vector<QRect> runs;
                const int nRuns = 1 + int(random() % 3);
                for (int k = 0; k < nRuns; ++k) {
                    const int x = int(random() % 12);
                    const int y1 = int(random() % 40);
                    const int y2 = random() % 4 == 0 ? y1 : int(random() % 40);
                    if (random() % 6 == 0) // a row of pixels
                        runs.push_back(QRect(QPoint(std::min(x, 11 - x), y1), QPoint(std::max(x, 11 - x), y1)));
                    else
                        runs.push_back(QRect(QPoint(x, std::min(y1, y2)), QPoint(x, std::max(y1, y2))));
                }
                bool bExpected = true;
                for (const QRect& run : runs) {
                    bExpected = bExpected && run.width() == 1;
                    for (int y = run.top(); bExpected && y <= run.bottom(); ++y)
                        bExpected = grid[size_t(run.left())][size_t(y)];
                }
                const bool bCovered = overpaint.IsCovered(runs);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(nRound) + "/" + std::to_string(nLink), bExpected, bCovered);
                nCovered += bCovered;
                overpaint.Add(runs);
                for (const QRect& run : runs) {
                    if (run.width() != 1)
                        continue;
                    for (int y = run.top(); y <= run.bottom(); ++y)
                        grid[size_t(run.left())][size_t(y)] = true;
                }
            }
        }
        CPPUNIT_ASSERT(nCovered > 500);
    }

    // The uncovered parts of a run, against a plain pixel grid: random columns and rows of
    // pixels added on a small grid; the pieces of a new run are disjoint, lie in the run,
    // and hold exactly its pixels that no column added before has (a row of pixels whole).
    void testUncoveredPiecesEqualPixelGrid()
    {
        std::mt19937 random(2024);
        int nPartly = 0;
        for (int nRound = 0; nRound < 200; ++nRound) {
            CLinkOverpaint overpaint;
            std::vector<std::vector<bool>> grid(12, std::vector<bool>(40, false));
            for (int nRun = 0; nRun < 60; ++nRun) {
                const int x = int(random() % 12);
                const int y1 = int(random() % 40);
                const int y2 = random() % 4 == 0 ? y1 : int(random() % 40);
                const QRect run = random() % 6 == 0
                                      ? QRect(QPoint(std::min(x, 11 - x), y1), QPoint(std::max(x, 11 - x), y1))
                                      : QRect(QPoint(x, std::min(y1, y2)), QPoint(x, std::max(y1, y2)));
                std::vector<QRect> pieces;
                overpaint.AddUncovered(run, pieces);
                std::vector<std::vector<int>> painted(12, std::vector<int>(40, 0));
                for (const QRect& piece : pieces) {
                    CPPUNIT_ASSERT(!piece.isEmpty() && run.contains(piece));
                    for (int px = piece.left(); px <= piece.right(); ++px)
                        for (int py = piece.top(); py <= piece.bottom(); ++py)
                            ++painted[size_t(px)][size_t(py)];
                }
                int nLeftOut = 0;
                for (int px = run.left(); px <= run.right(); ++px) {
                    for (int py = run.top(); py <= run.bottom(); ++py) {
                        const bool bExpected = run.width() != 1 || !grid[size_t(px)][size_t(py)];
                        CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(nRound) + "/" + std::to_string(nRun),
                                                     bExpected ? 1 : 0, painted[size_t(px)][size_t(py)]);
                        nLeftOut += bExpected ? 0 : 1;
                    }
                }
                if (nLeftOut > 0 && !pieces.empty())
                    ++nPartly;
                overpaint.Add({run});
                if (run.width() == 1) {
                    for (int py = run.top(); py <= run.bottom(); ++py)
                        grid[size_t(run.left())][size_t(py)] = true;
                }
            }
        }
        CPPUNIT_ASSERT(nPartly > 500);
    }

    // The row grid draws the lines of the rows whose lines fall into the clip, whatever the
    // row count: against every row's line tested one by one, for generated clips, scroll
    // positions, row counts and both first-row offsets (Gantt chart, lower Gantt chart).
    void testRowGridDrawsTheLinesOfTheClip()
    {
        CGanttChartFixture fx;
        fx.BuildSmallProject();
        const CConfig& config = *fx.Main()->GetConfig();
        std::mt19937 random(31);
        const QRegularExpression pattern(QStringLiteral("^LineTo\\((-?\\d+),(-?\\d+)\\)"));
        int nLines = 0;
        for (int nCase = 0; nCase < 300; ++nCase) {
            const int nType = random() % 2 ? 2 : 14;
            const int h = config.GetRowHeight(nType);
            const int f = nType == 14 ? g_settings.nGanttListRowHeight : 0;
            const int nRows = int(random() % 3000);
            const QRect rectTime(0, int(random() % (h * 3200)) - 2 * h, 3600 * 100, 1 + int(random() % (h * 60)));
            const QPoint pointScroll(0, int(random() % 200));
            CRecordingDC dc;
            DrawChartGrid(dc, pointScroll, rectTime, config, nullptr, nType, nRows);
            QList<int> drawn;
            for (const QString& strCall : dc.GetCalls(QStringLiteral("LineTo"))) {
                const QRegularExpressionMatch match = pattern.match(strCall);
                CPPUNIT_ASSERT(match.hasMatch());
                drawn << match.captured(2).toInt() + pointScroll.y();
            }
            QList<int> expected;
            const int nBottom = rectTime.y() + rectTime.height();
            for (int y : nType == 14 ? QList<int>{f - 1} : QList<int>{})
                if (rectTime.top() < y && y <= nBottom)
                    expected << y;
            for (int i = 1; i <= nRows; ++i) {
                const int y = f - 1 + i * h;
                if (rectTime.top() < y && y <= nBottom)
                    expected << y;
            }
            CPPUNIT_ASSERT_MESSAGE(std::to_string(nCase), expected == drawn);
            nLines += int(drawn.size());
        }
        CPPUNIT_ASSERT(nLines > 1000);
    }

    // Links are left out or filled as runs only on a context that paints one-pixel lines
    // exactly: an image of one device pixel a pixel, moved by whole pixels at most, opaque.
    void testOverpaintOnlyWherePixelsAreExact()
    {
        static const struct {
            const char* name;
            int nCase;
            bool bExact;
        } cases[] = {
            {"plain image", 0, true},
            {"moved by whole pixels", 1, true},
            {"moved by half a pixel", 2, false},
            {"scaled", 3, false},
            {"high-density image", 4, false},
            {"half opaque", 5, false},
            {"other composition", 6, false},
            {"printing", 7, false},
            {"recording", 8, false},
            {"a picture", 9, false},
        };
        for (const auto& c : cases) {
            QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
            if (c.nCase == 4)
                image.setDevicePixelRatio(2.0);
            QPicture picture;
            QPainter painter;
            if (c.nCase == 9)
                painter.begin(&picture);
            else
                painter.begin(&image);
            switch (c.nCase) {
            case 1:
                painter.translate(3, -2);
                break;
            case 2:
                painter.translate(0.5, 0);
                break;
            case 3:
                painter.scale(2, 2);
                break;
            case 5:
                painter.setOpacity(0.5);
                break;
            case 6:
                painter.setCompositionMode(QPainter::CompositionMode_Multiply);
                break;
            default:
                break;
            }
            std::unique_ptr<CDC> pDc;
            if (c.nCase == 8)
                pDc = std::make_unique<CRecordingDC>(&painter);
            else
                pDc = std::make_unique<CDC>(&painter, c.nCase == 7);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bExact, CLinkOverpaint::IsExact(*pDc));
            pDc.reset();
            painter.end();
        }
    }

    // The clip in model units and its widening, and the clamp of far scroll positions.
    void testModelClip()
    {
        static const struct {
            const char* name;
            QRect rectPixel;
            QPoint pointScroll;
            double h;
            QRect rectModel;
        } cases[] = {
            {"unscrolled, an hour a pixel", QRect(0, 0, 10, 20), QPoint(), 3600.0,
             QRect(QPoint(0, 0), QPoint(35999, 19))},
            {"scrolled", QRect(5, 5, 10, 10), QPoint(100, 40), 60.0, QRect(QPoint(6300, 45), QPoint(6899, 54))},
            {"clamped, never wrapped", QRect(0, 0, 10, 10), QPoint(2000000000, 0), 262080.0,
             QRect(QPoint(2147483647, 0), QPoint(2147483646, 9))},
        };
        for (const auto& c : cases) {
            const QRect r = CGanttChartLayers::PixelToModelRect(c.rectPixel, c.pointScroll, c.h, 1.0);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.rectModel.left(), r.left());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.rectModel.top(), r.top());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.rectModel.bottom(), r.bottom());
            if (c.pointScroll.x() < 1000000)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.rectModel.right(), r.right());
            CPPUNIT_ASSERT_MESSAGE(c.name, r.left() >= 0);
        }
        // Widening: a third of the row height plus one in the row views; the bar heights in
        // the Gantt network.
        const QRect r(0, 100, 50, 50);
        CPPUNIT_ASSERT(CGanttChartLayers::WidenForShapes(r, 2, 21) == r.adjusted(0, -8, 0, 8));
        CDisplaySwitches switches;
        g_settings.Task.nGNTV1 = 6;
        g_settings.Task.nGNTV2 = 4;
        g_settings.Pack.nGNTV1 = 3;
        g_settings.Pack.nGNTV2 = 9;
        CPPUNIT_ASSERT(CGanttChartLayers::WidenForShapes(r, 1, 21) == r.adjusted(0, -10, 0, 7));
    }

    // The export: one column per day from the project start, the effort per day of every
    // listed task, and of a pack the sum of its tasks; other views write the headers only.
    void testExportFigures()
    {
        CGanttChartFixture fx;
        fx.BuildSmallProject();
        fx.Main()->GetConfig()->m_nScalePosTime = 11;
        const int nEmployee = 1201;
        for (qint64 nId : {11, 21, 22, 41})
            AddTestAssignment(fx.Task(nId), typeResourceEmployee, nEmployee, fx.Task(nId)->GetDuration());
        const qint64 nUnit = fx.Main()->GetVolumeUnitSeconds();
        CPPUNIT_ASSERT(nUnit > 0);
        for (int nViewType : {2, 3}) {
            CGanttCtrl pane(nViewType);
            pane.SetBase(fx.Base());
            ExcelWorkbook workbook;
            workbook.New();
            const std::shared_ptr<ExcelWorksheet> pSheet = workbook.GetWorksheet(0);
            ExcelFormatManager manager(workbook);
            ExcelCellFormat header(manager), normal(manager), bold(manager);
            ExcelCellFormat* formats[] = {&header, &normal, &bold};
            const int nFirst = 3;
            pane.CollectExportData(*pSheet, formats, nFirst);
            const ExcelCell empty;
            auto at = [&](int nRow, int nColumn) -> const ExcelCell& {
                return nRow < pSheet->RowCount() && nColumn < pSheet->ColumnCount() ? pSheet->At(nRow, nColumn) : empty;
            };
            // Headers: the day cells from the project start to its last finish.
            const CConfig* pConfig = fx.Main()->GetConfig();
            qint64 a = pConfig->GetPrevScaleTime(fx.Main()->GetStartTime(), 2);
            if (pConfig->GetNextScaleTime(fx.Main()->GetStartTime(), 2) <= a)
                a = pConfig->GetNextScaleTime(a + 86400, 2) - 86400;
            int nColumns = 0;
            for (qint64 t = a; t < fx.Main()->GetLastFinishTime(); t += 86400)
                ++nColumns;
            const std::string strView = "view " + std::to_string(nViewType);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strView, std::string(pane.GetTimeText(a, 2).toUtf8()),
                                         std::string(at(0, nFirst).WideText().toUtf8()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strView, int(ExcelCell::kindWideText), at(0, nFirst + nColumns - 1).Kind());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strView, nFirst + nColumns, pSheet->ColumnCount());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strView, header.CachedXFIndex(), int32_t(at(0, nFirst).XFIndex()));
            if (nViewType != 2) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strView, 1, pSheet->RowCount());
                continue;
            }
            // Each task's figures add up to its effort; the pack's are its tasks' sums.
            for (qint64 nId : {11, 21, 22, 41}) {
                const CTask* pTask = fx.Task(nId);
                double dSum = 0;
                for (int c = nFirst; c < nFirst + nColumns; ++c) {
                    const ExcelCell& cell = at(pTask->m_nRow + 2, c);
                    if (cell.Kind() == ExcelCell::kindDouble) {
                        dSum += cell.Double();
                        CPPUNIT_ASSERT_EQUAL(normal.CachedXFIndex(), int32_t(cell.XFIndex()));
                    } else
                        CPPUNIT_ASSERT_EQUAL(int(ExcelCell::kindEmpty), cell.Kind());
                }
                CPPUNIT_ASSERT_DOUBLES_EQUAL(double(pTask->GetDuration()) / double(nUnit), dSum, 0.05 * nColumns);
            }
            const int nPackRow = fx.Pack(10)->m_nRow;
            for (int c = nFirst; c < nFirst + nColumns; ++c) {
                double dTasks = 0;
                for (qint64 nId : {11, 21, 22}) {
                    const ExcelCell& cell = at(fx.Task(nId)->m_nRow + 2, c);
                    dTasks += cell.Kind() == ExcelCell::kindDouble ? cell.Double() : 0.0;
                }
                const ExcelCell& pack = at(nPackRow + 2, c);
                const double dPack = pack.Kind() == ExcelCell::kindDouble ? pack.Double() : 0.0;
                CPPUNIT_ASSERT_DOUBLES_EQUAL(dTasks, dPack, 0.15);
                if (dPack != 0.0)
                    CPPUNIT_ASSERT_EQUAL(bold.CachedXFIndex(), int32_t(pack.XFIndex()));
            }
        }
        // A filter of materials only: the employees' efforts are not counted.
        fx.Base()->m_pFilterTask->AddResource(typeResourceMaterial, 1, 1);
        CGanttCtrl pane(2);
        pane.SetBase(fx.Base());
        ExcelWorkbook workbook;
        workbook.New();
        const std::shared_ptr<ExcelWorksheet> pSheet = workbook.GetWorksheet(0);
        ExcelFormatManager manager(workbook);
        ExcelCellFormat header(manager), normal(manager), bold(manager);
        ExcelCellFormat* formats[] = {&header, &normal, &bold};
        pane.CollectExportData(*pSheet, formats, 0);
        CPPUNIT_ASSERT(pSheet->ColumnCount() > 0);
        CPPUNIT_ASSERT_EQUAL(1, pSheet->RowCount());
    }

    // The context after a paint is as before it: pen, brush, font, colours, mode, clip.
    void testPaneLeavesContextAsFound()
    {
        CDisplaySwitches switches;
        CDisplaySwitches::SetAll(true);
        CGanttChartFixture fx;
        fx.BuildSmallProject();
        fx.Base()->m_pSelectShapes->AddTail(fx.Task(21));
        for (int nViewType : {1, 2, 3, 14, 16, 17}) {
            CGanttCtrl pane(nViewType);
            pane.SetBase(fx.Base());
            pane.resize(1200, 400);
            QImage image(1200, 400, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            CRecordingDC dc(&painter);
            dc.SelectPen(CDC::MakeLogPen(PS_DOT, 2, RGB(1, 2, 3)));
            dc.SelectBrush(RGB(4, 5, 6));
            dc.SelectFont(CDC::MakeLogFont(QStringLiteral("DejaVu Sans"), -11));
            dc.SetTextColor(RGB(7, 8, 9));
            dc.SetBkColor(RGB(10, 11, 12));
            dc.SetBkMode(TRANSPARENT);
            const QRect rectClip(0, 0, 1200, 400);
            dc.IntersectClipRect(rectClip);
            pane.Draw(dc, QPoint(), rectClip);
            const std::string strView = "view " + std::to_string(nViewType);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strView, quint32(PS_DOT), quint32(dc.GetPen().lopnStyle));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strView, RGB(1, 2, 3), dc.GetPen().lopnColor);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strView, qint64(RGB(4, 5, 6)), dc.SelectBrush(RGB(4, 5, 6)));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strView, -11, int(dc.GetFont().lfHeight));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strView, RGB(7, 8, 9), dc.GetTextColor());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strView, RGB(10, 11, 12), dc.GetBkColor());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strView, TRANSPARENT, dc.SetBkMode(TRANSPARENT));
            CPPUNIT_ASSERT_MESSAGE(strView, dc.GetClipBox() == rectClip);
        }
        fx.Base()->m_pSelectShapes->RemoveAll();
    }

    // The fixture rendered at three zoom levels, kept as artefacts. Each plain task's bar
    // begins at the pixel of its start time, within one pixel: the first column of its row
    // band that is inked over more than half the band (with its two right neighbours), against that column's colour
    // just inside the band's top (which carries the shading and the grid, but no bar).
    void testRenderedBarsStartAtTheirTimes()
    {
        CDisplaySwitches switches;
        CDisplaySwitches::SetAll(true);
        CGanttChartFixture fx;
        fx.BuildSmallProject();
        for (int nLevel : {9, 11, 13}) {
            fx.Main()->GetConfig()->m_nScalePosTime = nLevel;
            CGanttCtrl pane(2);
            pane.SetBase(fx.Base());
            const QSize size(1600, 420);
            pane.resize(size);
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                CDC dc(&painter);
                pane.Draw(dc, QPoint(), QRect(QPoint(), size));
            }
            const QString strName = QStringLiteral("gantt-chart-level-%1").arg(nLevel);
            SavePaintArtefact(image, strName);
            const double s = pane.GetScaleFactor();
            const qint64 tOrigin = pane.GetScrollOrigin();
            const int h = fx.Main()->GetConfig()->GetRowHeight(2);
            int nChecked = 0;
            for (qint64 nId : {11, 21, 22, 41, 42, 51}) {
                const CTask* pTask = fx.Task(nId);
                if (pTask->m_nRow < 0)
                    continue;
                const int x0 = int(double(pTask->m_timeStart - tOrigin) / s);
                const int x1 = int(double(pTask->m_timeFinish - tOrigin) / s);
                if (x0 < 2 || x1 >= size.width() || x1 - x0 < 3)
                    continue;
                const int nTop = pTask->m_nRow * h;
                const int nBand = h - 2;
                // A link's vertical run is one pixel wide; a bar is at least three.
                const auto isInked = [&](int x) {
                    const QRgb reference = image.pixel(x, nTop + 1);
                    int nInk = 0;
                    for (int y = nTop + 1; y < nTop + 1 + nBand; ++y)
                        nInk += image.pixel(x, y) != reference;
                    return nInk > nBand / 2;
                };
                int xFound = -1;
                for (int x = qMax(0, x0 - 12); x <= x0 + 3 && xFound < 0; ++x) {
                    if (isInked(x) && isInked(x + 1) && isInked(x + 2))
                        xFound = x;
                }
                const std::string strWhat = strName.toStdString() + ": task " + std::to_string(nId) + " expected at " +
                                            std::to_string(x0) + ", found at " + std::to_string(xFound);
                VELM_ASSERT_PAINT(image, strWhat, xFound >= x0 - 1 && xFound <= x0 + 1);
                ++nChecked;
            }
            CPPUNIT_ASSERT_MESSAGE(strName.toStdString(), nChecked >= 3);
        }
    }

    // Kept routes against the model's route worked out afresh, over generated projects and
    // edits between paints of every kind a route depends on: task times and rows, packs
    // closed and opened, link types and delays of each kind, links deleted and new ones made
    // (often at the same address), zoom, time origin, display scale, row heights and the
    // route settings; view types 2, 3 and 14 with a cache each.
    void testKeptRoutesFollowEveryEdit()
    {
        CDisplaySwitches switches;
        std::mt19937 random(1234);
        qint64 nReused = 0;
        qint64 nWorkedOut = 0;
        for (int nProject = 0; nProject < 2; ++nProject) {
            CGanttChartFixture fx;
            fx.BuildLongProject(300 + 200 * nProject);
            CPack* pMain = fx.Main();
            // Tasks with work, whose delays of working time and shares depend on it.
            CPack* pWorked = fx.model.AddPack(pMain, 900000);
            std::vector<CTask*> worked;
            for (int n = 0; n < 30; ++n)
                worked.push_back(fx.model.AddTask(pWorked, 900001 + n,
                                                  July2024(1 + n % 20) + 8 * CGanttChartFixture::nHour,
                                                  qint64(1 + n % 5) * 4 * CGanttChartFixture::nHour));
            fx.NumberRows();
            CTasks all;
            pMain->GetAllTasks(all);
            std::vector<CTask*> tasks;
            for (CTask* pTask : all)
                tasks.push_back(pTask);
            std::vector<CPack*> packs;
            for (CPack* pPack : pMain->m_packs)
                packs.push_back(pPack);
            std::vector<std::unique_ptr<CSerial>> loose;
            auto pick = [&]() { return tasks[random() % tasks.size()]; };
            // Half the links made start at a task with work.
            auto pickStart = [&]() { return random() % 2 ? worked[random() % worked.size()] : pick(); };
            auto makeLink = [&]() {
                auto pSerial = std::make_unique<CSerial>(pickStart(), pick(), int(random() % 5));
                pSerial->m_nTypeDelay = int(random() % 3);
                pSerial->m_nDelayTime = (qint64(random() % 7) - 3) * 3600;
                pSerial->m_dDelayRelative = (double(random() % 5) - 2) / 4;
                return pSerial;
            };
            for (int n = 0; n < 120; ++n)
                loose.push_back(makeLink());
            std::vector<const CSerial*> serials;
            auto listSerials = [&]() {
                serials.clear();
                for (CTask* pTask : tasks) {
                    for (CSerial* pSerial : pTask->m_serialsNext)
                        serials.push_back(pSerial);
                }
            };
            CSerialRoutes routes[3];
            const int arrViews[3] = {2, 3, 14};
            const qint64 arrOrigins[2] = {pMain->m_timeStart, pMain->m_timeStart - 3 * CGanttChartFixture::nDay};
            for (int nRound = 0; nRound < 60; ++nRound) {
                const std::string strCase = std::to_string(nProject) + "/" + std::to_string(nRound);
                // Edits, a few of each kind, most rounds none of some.
                const int nEdits = int(random() % 8);
                for (int nEdit = 0; nEdit < nEdits; ++nEdit) {
                    switch (random() % 13) {
                    case 0: { // a task moved or made a milestone
                        CTask* pTask = pick();
                        const qint64 nShift = (qint64(random() % 9) - 4) * 3 * CGanttChartFixture::nHour;
                        pTask->m_timeStart += nShift;
                        pTask->m_timeFinish = random() % 4 == 0 ? pTask->m_timeStart : pTask->m_timeFinish + nShift;
                        break;
                    }
                    case 1: { // a pack closed or opened, rows numbered again
                        CPack* pPack = packs[random() % packs.size()];
                        pPack->m_bExpanded = pPack->m_bExpanded ? 0 : 1;
                        fx.NumberRows();
                        break;
                    }
                    case 2: // a row moved without the rest
                        pick()->m_nRow += int(random() % 3) - 1;
                        break;
                    case 3: { // a link retyped or delayed, one value at a time
                        CSerial* pSerial = loose[random() % loose.size()].get();
                        switch (random() % 4) {
                        case 0:
                            pSerial->m_nTypeLink = int(random() % 5);
                            break;
                        case 1:
                            pSerial->m_nTypeDelay = int(random() % 3);
                            break;
                        case 2:
                            pSerial->m_nDelayTime = (qint64(random() % 7) - 3) * 3600;
                            break;
                        default:
                            pSerial->m_dDelayRelative = (double(random() % 5) - 2) / 4;
                            break;
                        }
                        break;
                    }
                    case 11: { // a task's work changed, its times kept
                        CTask* pTask = random() % 2 ? worked[random() % worked.size()] : pick();
                        pTask->m_resource.SetDuration(qint64(1 + random() % 6) * 2 * CGanttChartFixture::nHour);
                        break;
                    }
                    case 4: { // a link deleted and another made (often at its address)
                        const size_t n = random() % loose.size();
                        loose[n].reset();
                        loose[n] = makeLink();
                        break;
                    }
                    case 5:
                        pMain->GetConfig()->m_nScalePosTime = 6 + int(random() % 8);
                        break;
                    case 6:
                        g_settings.bDrawStraightLine = !g_settings.bDrawStraightLine;
                        break;
                    case 7:
                        g_settings.Editor.nOffsetTuning = int(random() % 9);
                        break;
                    case 8:
                        g_settings.Editor.dScaleStep = random() % 2 ? 1.0 : 1.5;
                        break;
                    case 9:
                        g_settings.Layout.nHeightItem = 14 + int(random() % 14);
                        break;
                    case 10:
                        g_settings.Layout.nHeightCrowd = 12 + int(random() % 20);
                        break;
                    default:
                        g_settings.nGanttListRowHeight = int(random() % 30);
                        break;
                    }
                }
                listSerials();
                for (const auto& pLoose : loose)
                    serials.push_back(pLoose.get());
                for (int v = 0; v < 3; ++v) {
                    const qint64 tOrigin = arrOrigins[random() % 2];
                    routes[v].BeginPaint(arrViews[v], tOrigin);
                    for (const CSerial* pSerial : serials) {
                        QPoint arrKept[CSerial::nMaxPoints];
                        QPoint arrFresh[CSerial::nMaxPoints];
                        const int nKept = routes[v].GetPath(*pSerial, arrKept);
                        const int nFresh = pSerial->GetPath(arrFresh, arrViews[v], tOrigin);
                        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nFresh, nKept);
                        CPPUNIT_ASSERT_MESSAGE(strCase, std::equal(arrFresh, arrFresh + nFresh, arrKept));
                    }
                }
            }
            for (const CSerialRoutes& kept : routes) {
                nReused += kept.GetReused();
                nWorkedOut += kept.GetWorkedOut();
            }
        }
        // Both ways are taken often.
        CPPUNIT_ASSERT(nReused > 20000);
        CPPUNIT_ASSERT(nWorkedOut > 5000);
    }

    // The pane keeps routes from paint to paint; its picture after edits between paints is
    // the eager picture (every link routed and drawn by itself) pixel for pixel.
    void testPaneWithKeptRoutesPaintsAsEager()
    {
        CDisplaySwitches switches;
        CDisplaySwitches::SetAll(true);
        std::mt19937 random(815);
        CGanttChartFixture fx;
        fx.BuildLongProject(900);
        CPack* pMain = fx.Main();
        CTasks all;
        pMain->GetAllTasks(all);
        std::vector<CTask*> tasks;
        for (CTask* pTask : all)
            tasks.push_back(pTask);
        std::vector<CPack*> packs;
        for (CPack* pPack : pMain->m_packs)
            packs.push_back(pPack);
        std::vector<CSerial*> serials;
        for (size_t i = 1; i < tasks.size(); ++i) {
            for (int k = 0; k < 2; ++k) {
                const size_t nBack = 1 + random() % std::min<size_t>(i, k == 0 ? 20 : 300);
                auto* pSerial = new CSerial(tasks[i - nBack], tasks[i], int(random() % 5));
                if (random() % 11 == 0) {
                    pSerial->m_nTypeDelay = typeDelayAbsolute;
                    pSerial->m_nDelayTime = qint64(random() % 5) * 3600 - 7200;
                }
                CPack* pOwner = pSerial->GetCommonPack();
                (pOwner ? pOwner : pMain)->m_serials.AddTail(pSerial);
                serials.push_back(pSerial);
            }
        }
        const int nRowHeight = pMain->GetConfig()->GetRowHeight(2);
        qint64 nReused = 0;
        for (int nViewType : {2, 3, 14}) {
            CGanttCtrl pane(nViewType);
            pane.SetBase(fx.Base());
            QPoint pointScroll(0, 0);
            for (int nStep = 0; nStep < 40; ++nStep) {
                const std::string strCase = std::to_string(nViewType) + " step " + std::to_string(nStep);
                // An edit between paints now and then; most paints scroll or repaint alone.
                switch (random() % 8) {
                case 0: {
                    CTask* pTask = tasks[random() % tasks.size()];
                    const qint64 nShift = (qint64(random() % 9) - 4) * CGanttChartFixture::nDay;
                    pTask->m_timeStart += nShift;
                    pTask->m_timeFinish += nShift;
                    break;
                }
                case 1: {
                    CPack* pPack = packs[random() % packs.size()];
                    pPack->m_bExpanded = pPack->m_bExpanded ? 0 : 1;
                    fx.NumberRows();
                    break;
                }
                case 2: {
                    CSerial* pSerial = serials[random() % serials.size()];
                    pSerial->m_nTypeLink = int(random() % 5);
                    pSerial->m_nTypeDelay = typeDelayAbsolute;
                    pSerial->m_nDelayTime = (qint64(random() % 5) - 2) * CGanttChartFixture::nDay;
                    break;
                }
                case 3:
                    pMain->GetConfig()->m_nScalePosTime = 8 + int(random() % 5);
                    break;
                case 4:
                case 5: {
                    // To a task's bar, with the links around it.
                    const CTask* pTask = tasks[random() % tasks.size()];
                    if (pTask->m_nRow < 0)
                        break;
                    const double x = double(pTask->m_timeStart - pane.GetScrollOrigin()) / pane.GetScaleFactor();
                    pointScroll = QPoint(std::max(0, int(x) - int(random() % 400)),
                                         std::max(0, pTask->m_nRow * nRowHeight - int(random() % 300)));
                    break;
                }
                default:
                    pointScroll += QPoint(int(random() % 200) - 100, int(random() % 300));
                    pointScroll.rx() = std::max(0, pointScroll.x());
                    break;
                }
                const QSize size(300 + int(random() % 900), 200 + int(random() % 500));
                pane.resize(size);
                const QRect rectClip = random() % 3 == 0 ? QRect(int(random() % 100), int(random() % 100),
                                                                 1 + int(random() % 600), 1 + int(random() % 400))
                                                         : QRect(QPoint(), size);
                auto paint = [&](bool bPane) {
                    QImage image(size, QImage::Format_ARGB32_Premultiplied);
                    image.fill(Qt::white);
                    QPainter painter(&image);
                    painter.setClipRect(rectClip);
                    CDC dc(&painter);
                    if (bPane) {
                        pane.Draw(dc, pointScroll, rectClip);
                    } else {
                        CGanttChartLayers layers(pane, dc, pointScroll, rectClip, true);
                        layers.Draw();
                    }
                    return image;
                };
                const QImage kept = paint(true);
                CPPUNIT_ASSERT_MESSAGE(strCase, kept == paint(false));
            }
            nReused += pane.GetRoutes().GetReused();
        }
        // Most paints take routes kept from the paints before.
        CPPUNIT_ASSERT(nReused > 500);
    }
    // Links' runs are written into the pixels of the image a window's painter paints on (its
    // paint region as the engine's system clip, the window moved within the image): the pane's
    // picture is the eager picture (every link drawn with its pen) pixel for pixel, and a
    // window rendered into an image is what the same window paints through a clipped painter
    // (which writes nothing itself).
    void testPixelsWrittenIntoTheWindowAsEager()
    {
        CDisplaySwitches switches;
        CDisplaySwitches::SetAll(true);
        std::mt19937 random(2207);
        CGanttChartFixture fx;
        fx.BuildLongProject(700);
        CPack* pMain = fx.Main();
        CTasks all;
        pMain->GetAllTasks(all);
        std::vector<CTask*> tasks;
        for (CTask* pTask : all)
            tasks.push_back(pTask);
        for (size_t i = 1; i < tasks.size(); ++i) {
            for (int k = 0; k < 2; ++k) {
                const size_t nBack = 1 + random() % std::min<size_t>(i, k == 0 ? 20 : 400);
                auto* pSerial = new CSerial(tasks[i - nBack], tasks[i], int(random() % 5));
                CPack* pOwner = pSerial->GetCommonPack();
                (pOwner ? pOwner : pMain)->m_serials.AddTail(pSerial);
            }
        }
        const int nRowHeight = pMain->GetConfig()->GetRowHeight(2);
        for (int nViewType : {2, 3, 14}) {
            CGanttCtrl pane(nViewType);
            pane.SetBase(fx.Base());
            for (int nStep = 0; nStep < 24; ++nStep) {
                const std::string strCase = std::to_string(nViewType) + " step " + std::to_string(nStep);
                if (random() % 4 == 0) {
                    CTask* pTask = tasks[random() % tasks.size()];
                    const qint64 nShift = (qint64(random() % 9) - 4) * CGanttChartFixture::nDay;
                    pTask->m_timeStart += nShift;
                    pTask->m_timeFinish += nShift;
                }
                if (random() % 5 == 0)
                    pMain->GetConfig()->m_nScalePosTime = 8 + int(random() % 5);
                const CTask* pTask = tasks[random() % tasks.size()];
                const double x = double(pTask->m_timeStart - pane.GetScrollOrigin()) / pane.GetScaleFactor();
                const QPoint pointScroll(std::max(0, int(x) - int(random() % 400)),
                                         std::max(0, std::max(0, pTask->m_nRow) * nRowHeight - int(random() % 300)));
                const QSize size(200 + int(random() % 700), 150 + int(random() % 450));
                pane.resize(size);
                // The paint region: a few rectangles of the pane, at times the whole of it.
                QRegion region;
                for (int n = 1 + int(random() % 3); n > 0; --n)
                    region += QRect(int(random() % unsigned(size.width())), int(random() % unsigned(size.height())),
                                    1 + int(random() % 500), 1 + int(random() % 400));
                if (random() % 4 == 0)
                    region = QRegion(QRect(QPoint(), size));
                const QPoint offset(int(random() % 60), int(random() % 60));
                const QSize sizeImage = size + QSize(70, 70);
                auto paint = [&](bool bPane) {
                    QImage image(sizeImage, QImage::Format_ARGB32_Premultiplied);
                    image.fill(QColor(90, 200, 160));
                    image.paintEngine()->setSystemClip(region.translated(offset));
                    QPainter painter(&image);
                    painter.translate(offset);
                    painter.fillRect(QRect(QPoint(), size), Qt::white);
                    {
                        CDC dc(&painter);
                        const QRect rectClip = region.boundingRect();
                        if (bPane) {
                            pane.Draw(dc, pointScroll, rectClip);
                        } else {
                            CGanttChartLayers layers(pane, dc, pointScroll, rectClip, true);
                            layers.Draw();
                        }
                    }
                    painter.end();
                    image.paintEngine()->setSystemClip(QRegion());
                    return image;
                };
                const QImage kept = paint(true);
                CPPUNIT_ASSERT_MESSAGE(strCase, kept == paint(false));
                if (nStep % 3 != 0)
                    continue;
                // The window itself rendered into an image, and into one of a format whose pixels
                // are left to the engine.
                fx.Base()->m_ptScroll[nViewType] = pointScroll;
                QImage rendered(sizeImage, QImage::Format_ARGB32_Premultiplied);
                rendered.fill(QColor(90, 200, 160));
                pane.render(&rendered, offset, region);
                QImage engine(sizeImage, QImage::Format_ARGB32);
                engine.fill(QColor(90, 200, 160));
                pane.render(&engine, offset, region);
                CPPUNIT_ASSERT_MESSAGE(strCase + " window",
                                       rendered == engine.convertToFormat(QImage::Format_ARGB32_Premultiplied));
                QImage untouched(sizeImage, QImage::Format_ARGB32_Premultiplied);
                untouched.fill(QColor(90, 200, 160));
                CPPUNIT_ASSERT_MESSAGE(strCase + " window painted", rendered != untouched);
            }
        }
    }

    // With the margin the width w after the time origin becomes N(N(w + s) + s), N the next
    // cell start of the last scale row and s the zoom level's seconds per pixel, and one row
    // height is added; without it the pane ends at the project's last finish.
    void testScrollExtentMargin()
    {
        CGanttChartFixture fx;
        fx.BuildSmallProject();
        CPack* pMain = fx.Main();
        CConfig* pConfig = pMain->GetConfig();
        const qint64 tLive = qMax(pMain->GetFinishTime(), pMain->GetLastFinishTime());
        for (int nType : {1, 2, 14}) {
            for (int nLevel : {6, 9, 11, 13}) {
                pConfig->m_nScalePosTime = nLevel;
                CGanttCtrl pane(nType);
                pane.SetBase(fx.Base());
                const std::string strCase = "view type " + std::to_string(nType) + ", level " + std::to_string(nLevel);
                const qint64 s = qint64(CBaseCtrl::GetZoomSecondsPerPixel(nLevel));
                const qint64 w = tLive - pane.GetScrollOrigin();
                const qint64 nOnce = pConfig->GetNextScaleTime(w + s, -1);
                const qint64 nTwice = pConfig->GetNextScaleTime(nOnce + s, -1);
                CPPUNIT_ASSERT_MESSAGE(strCase, nOnce > w && nTwice > nOnce);
                const QSize plain = pane.GetScrollExtent(false);
                const QSize margin = pane.GetScrollExtent(true);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, int(double(w) / pane.GetScaleFactor()), plain.width());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, int(double(nTwice) / pane.GetScaleFactor()), margin.width());
                // One row more, in pixels (each height is truncated on its own).
                const int nRow = int(double(pConfig->GetRowHeight(nType)) / pane.GetVerticalFactor());
                CPPUNIT_ASSERT_MESSAGE(strCase, margin.height() - plain.height() >= nRow &&
                                                    margin.height() - plain.height() <= nRow + 1);
            }
        }
    }

    // A baseline bar ending after the live project: the variance views scroll (and print) as
    // far as it, for a single project and for each project of a portfolio; the other views
    // and a sub-pack stay at the live finish.
    // A milestone's line runs from the top of the chart down to its diamond: a paint of a
    // band above the milestone's row (a partial repaint, or the milestone scrolled below the
    // pane) draws the part of the line in that band, for a shown milestone and for one in a
    // closed pack at its ancestor's row.
    void testMilestoneLinesCrossAClipAboveTheirRows()
    {
        CDisplaySwitches switches;
        CDisplaySwitches::SetAll(false);
        const QSize size(1600, 420);
        for (int nType : {2, 3}) {
            CGanttChartFixture fx;
            fx.BuildSmallProject();
            fx.Base()->m_typeControl = nType;
            CGanttCtrl pane(nType);
            pane.SetBase(fx.Base());
            pane.resize(size);
            const auto render = [&](const QRect& clip) {
                QImage image(size, QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::white);
                QPainter painter(&image);
                painter.setClipRect(clip);
                CDC dc(&painter);
                pane.Draw(dc, QPoint(), clip);
                return image;
            };
            const int h = fx.Main()->GetConfig()->GetRowHeight(nType);
            const int nLowest = qMin(fx.Task(43)->m_nRow, fx.Pack(30)->m_nRow);
            CPPUNIT_ASSERT(nLowest >= 3 && fx.Task(32)->m_nRow < 0);
            const QRect band(0, h, size.width(), 2 * h);
            const QImage without = render(QRect(QPoint(), size));
            g_settings.bDrawMilestoneInCalendar = true;
            const QImage whole = render(QRect(QPoint(), size));
            const QImage part = render(band);
            g_settings.bDrawMilestoneInCalendar = false;
            // The lines' pixels in the band (where the chart differs from the one without
            // them) are painted by the paint of the band alone.
            int nLinePixels = 0;
            int nMissing = 0;
            for (int y = band.top(); y <= band.bottom(); ++y) {
                for (int x = 0; x < size.width(); ++x) {
                    if (whole.pixel(x, y) == without.pixel(x, y))
                        continue;
                    ++nLinePixels;
                    nMissing += part.pixel(x, y) != whole.pixel(x, y);
                }
            }
            const std::string strType = "view type " + std::to_string(nType);
            // Both lines cross the band, one pixel wide each.
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strType, 2 * band.height(), nLinePixels);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strType, 0, nMissing);
        }
    }

    void testVarianceExtentReachesBaselineBars()
    {
        const qint64 nLater = 20 * CGanttChartFixture::nDay;
        const auto widthOf = [](CBase* pBase, int nType) {
            CGanttCtrl pane(nType);
            pane.SetBase(pBase);
            return pane.GetScrollExtent(false).width();
        };
        const auto pixelsOf = [](CBase* pBase, int nType, qint64 t) {
            CGanttCtrl pane(nType);
            pane.SetBase(pBase);
            return int(double(t - pane.GetScrollOrigin()) / pane.GetScaleFactor());
        };
        {
            CGanttChartFixture fx;
            fx.BuildSmallProject();
            CPack* pMain = fx.Main();
            const qint64 tLive = qMax(pMain->GetFinishTime(), pMain->GetLastFinishTime());
            CTask* pPlanned = pMain->m_plans.GetHead()->m_pack.GetTaskById(22);
            CPPUNIT_ASSERT(pPlanned);
            pPlanned->m_timeFinish = tLive + nLater;
            for (int nType : {3, 16, 17}) {
                const std::string strType = "view type " + std::to_string(nType);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strType, pixelsOf(fx.Base(), nType, tLive + nLater),
                                             widthOf(fx.Base(), nType));
            }
            CPPUNIT_ASSERT_EQUAL(pixelsOf(fx.Base(), 2, tLive), widthOf(fx.Base(), 2));
            // Below the root the baselines are not drawn.
            fx.Base()->m_pPack = fx.Pack(10);
            const CPack* pSub = fx.Pack(10);
            CPPUNIT_ASSERT_EQUAL(pixelsOf(fx.Base(), 3, qMax(pSub->GetFinishTime(), pSub->GetLastFinishTime())),
                                 widthOf(fx.Base(), 3));
            fx.Base()->m_pPack = pMain;
        }
        {
            // A portfolio: the root holds no baselines of its own, its projects do.
            CGanttChartFixture fx;
            fx.BuildSmallProject();
            CPack* pMain = fx.Main();
            CPlan* pPlan = pMain->m_plans.RemoveHead();
            const qint64 tLive = qMax(pMain->GetFinishTime(), pMain->GetLastFinishTime());
            CPack* pProject = fx.Pack(30);
            pProject->m_plans.AddTail(pPlan);
            pPlan->m_pack.GetTaskById(31)->m_timeFinish = tLive + nLater;
            CPPUNIT_ASSERT_EQUAL(pixelsOf(fx.Base(), 3, tLive), widthOf(fx.Base(), 3));
            pMain->m_bPortfolio = 1;
            CPPUNIT_ASSERT_EQUAL(pixelsOf(fx.Base(), 3, tLive + nLater), widthOf(fx.Base(), 3));
            pMain->m_bPortfolio = 0;
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CGanttCtrlTest, "Panes");
