// Repainting the Gantt chart pane: a full 1920 x 1080 chart of a generated project scrolled
// to its middle (both ways), painted into an image as the paint handler does (background,
// then the twenty layers with every display switch on, five selected bars). The project:
// tasks of one to ten working days (every twentieth a milestone) spread over two years, in
// packs of 100, each with two links to earlier tasks (one near, one up to 5,000 tasks back,
// so that long links cross the visible rows), the link types in turn (finish-start,
// finish-start without delay, start-start, finish-finish, start-finish). Prints the
// repaint's median, 99th percentile and worst time over 200 frames, on the wall clock and as
// the thread's processor time, for 10,000 tasks (the case of interest) and 100,000 tasks;
// beside them the time of building the paint's lists alone (from the kept row index), the
// same lists by a walk over the whole tree, and the lists of every shape of the project.
// Then page
// down (the chart scrolled down by a screen of rows from the middle, and painted) and resize
// (painted at a size a little smaller or larger each frame), medians over 200 frames.
// Then each layer's median time (those of 0.05 ms and more). The pane keeps the links' routes
// from paint to paint as in the program.
// Arguments (for a profiler's run): the task count alone, the frame count, and the part to
// run alone ("repaint", "page" or "resize"; the others then get one frame).
#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "foundation/DC.h"
#include "foundation/Settings.h"
#include "views/GanttChartLayers.h"
#include "views/GanttChartShapes.h"
#include "views/GanttCtrl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "BenchPools.h"
#include "BenchTasks.h"

namespace
{
constexpr qint64 timeProjectStart = 1735689600; // Wed 1 Jan 2025 00:00 UTC
constexpr qint64 nDayWork = 8 * 3600;
constexpr int nWidth = 1920;
constexpr int nHeight = 1080;
int nFrames = 200;
// The part run alone (empty: all of them).
const char* pOnly = "";

int FramesOf(const char* pPart)
{
    return !*pOnly || std::strcmp(pOnly, pPart) == 0 ? nFrames : 1;
}

double ThreadMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

struct SFigures {
    double dMedian = 0;
    double dP99 = 0;
    double dWorst = 0;
};

SFigures Summarise(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    SFigures figures;
    figures.dMedian = times[times.size() / 2];
    figures.dP99 = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    figures.dWorst = times.back();
    return figures;
}

// The generated project in the shared state; rows numbered as the Gantt list does.
class CChartProject
{
public:
    explicit CChartProject(int nTasks)
        : m_pPool(bench::MakeCalendarPool("08:00-12:00;13:00-17:00", 2030)), m_pRoot(new CPack),
          m_pOwnMain(m_base.m_pMainPack)
    {
        bench::SetUpRoot(m_pRoot.get(), m_pPool.get(), timeProjectStart);
        m_base.m_pMainPack = m_pRoot.get();
        m_base.m_pPack = m_pRoot.get();
        m_pRoot->GetConfig()->m_nScalePosTime = 11;
        Generate(nTasks);
    }
    ~CChartProject()
    {
        m_base.m_pMainPack = m_pOwnMain;
        m_base.m_pPack = m_pOwnMain;
    }

    CBase* Base() { return &m_base; }
    CPack* Root() const { return m_pRoot.get(); }
    int GetRowCount() const { return m_nRows; }
    const std::vector<CTask*>& Tasks() const { return m_tasks; }

private:
    void Generate(int nTasks)
    {
        std::mt19937 random(2718);
        const qint64 nSpan = 2 * 365 * 86400LL;
        qint64 nId = 2;
        CPack* pPack = nullptr;
        for (int i = 0; i < nTasks; ++i) {
            if (i % 100 == 0) {
                pPack = bench::AddPack(m_pRoot.get(), nId++);
                pPack->m_strName = QStringLiteral("Pack %1").arg(i / 100);
            }
            const qint64 tDay = timeProjectStart + nSpan * i / nTasks / 86400 * 86400;
            const qint64 tStart = tDay + 8 * 3600;
            const int nDays = i % 20 == 0 ? 0 : 1 + int(random() % 10);
            const qint64 tFinish = nDays == 0 ? tStart : tStart + (nDays - 1) * 86400 + 9 * 3600;
            CTask* pTask = bench::AddTask(pPack, nId++, tStart, tFinish, nDays * nDayWork);
            pTask->m_strName = QStringLiteral("Task %1").arg(i);
            m_tasks.push_back(pTask);
        }
        for (CPack* p : m_pRoot->m_packs) {
            p->m_timeStart = p->m_tasks.GetHead()->m_timeStart;
            p->m_timeFinish = p->m_tasks.GetTail()->m_timeFinish;
        }
        m_pRoot->m_timeFinish = m_tasks.back()->m_timeFinish;
        m_pRoot->InvalidateIndex();
        int nType = 0;
        for (int i = 1; i < nTasks; ++i) {
            for (int k = 0; k < 2; ++k) {
                const int nBack = std::min(i, k == 0 ? 50 : 5000);
                const int j = i - 1 - int(random() % unsigned(nBack));
                CSerial* pSerial = new CSerial(m_tasks[size_t(j)], m_tasks[size_t(i)], nType);
                nType = (nType + 1) % 5;
                CPack* pOwner = pSerial->GetCommonPack();
                (pOwner ? pOwner : m_pRoot.get())->m_serials.AddTail(pSerial);
            }
        }
        CShapes visible;
        m_pRoot->GetVisibleShapesInOutline(visible);
        for (CShape* pShape : visible)
            pShape->m_nRow = m_nRows++;
    }

    std::unique_ptr<CResourceReference> m_pPool;
    std::unique_ptr<CPack> m_pRoot;
    CBase m_base;
    CPack* m_pOwnMain;
    std::vector<CTask*> m_tasks;
    int m_nRows = 0;
};

void SwitchEverythingOn()
{
    for (int v = 0; v < CSettings::nViewTypes; ++v) {
        g_settings.bDrawConnect[v] = true;
        g_settings.bDrawText[v] = true;
        g_settings.bDrawReserve[v] = true;
        g_settings.bDrawCritical[v] = true;
    }
    g_settings.bDrawMilestoneInCalendar = true;
    g_settings.bDrawMilestoneInPack = true;
    g_settings.bDrawSelectBorder = true;
    g_settings.Calendar.bDrawHoliday = true;
    g_settings.Editor.dScaleStep = 1.0;
    g_settings.dDpiFactor = 1.0;
}

void Measure(int nTasks)
{
    CChartProject project(nTasks);
    CGanttCtrl pane(2);
    pane.SetBase(project.Base());
    pane.resize(nWidth, nHeight);
    const int nRowHeight = project.Root()->GetConfig()->GetRowHeight(2);
    // The middle: the row of the middle task at the top's middle, its start a third in.
    const CTask* pMiddle = project.Tasks()[project.Tasks().size() / 2];
    const int y = std::max(0, pMiddle->m_nRow * nRowHeight - nHeight / 2);
    project.Base()->m_ptScroll[2] = QPoint(0, y);
    const int x = pane.TimeToPixelX(pMiddle->m_timeStart) - nWidth / 3;
    project.Base()->m_ptScroll[2] = QPoint(x, y);
    const QPoint pointScroll = project.Base()->m_ptScroll[2];
    for (int i = 0; i < 5; ++i)
        project.Base()->m_pSelectShapes->AddTail(project.Tasks()[project.Tasks().size() / 2 + size_t(i) * 3]);

    QImage image(nWidth, nHeight, QImage::Format_ARGB32_Premultiplied);
    const QRect rectClient(0, 0, nWidth, nHeight);
    std::vector<double> wall;
    std::vector<double> cpu;
    size_t nTasksPainted = 0;
    size_t nLinksPainted = 0;
    for (int nFrame = 0; nFrame < FramesOf("repaint") + 5; ++nFrame) {
        QElapsedTimer timer;
        timer.start();
        const double dCpu = ThreadMs();
        {
            QPainter painter(&image);
            painter.fillRect(rectClient, Qt::white);
            CDC dc(&painter);
            pane.Draw(dc, pointScroll, rectClient);
        }
        const double dWall = double(timer.nsecsElapsed()) / 1e6;
        if (nFrame >= 5) {
            wall.push_back(dWall);
            cpu.push_back(ThreadMs() - dCpu);
        }
    }
    {
        CDC dc;
        CGanttChartLayers layers(pane, dc, pointScroll, rectClient);
        nTasksPainted = layers.GetShapes().GetTasks().size();
        nLinksPainted = layers.GetShapes().GetSerials().size();
    }
    // The lists alone: of the visible range, and of every shape of the project.
    std::vector<double> lists;
    std::vector<double> walks;
    std::vector<double> whole;
    const QRect rectModel = CGanttChartLayers::PixelToModelRect(rectClient, pointScroll, pane.GetScaleFactor(), 1.0);
    const QRect rectAll(rectModel.left(), 0, rectModel.width(), project.GetRowCount() * nRowHeight);
    for (int nRun = 0; nRun < std::min(50, FramesOf("lists")); ++nRun) {
        QElapsedTimer timer;
        timer.start();
        CGanttChartShapes shapes(project.Root(), 2, rectModel);
        lists.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        CGanttChartShapes walk(project.Root(), 2, rectModel, 0, 0.0, true);
        walks.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        CGanttChartShapes all(project.Root(), 2, rectAll, 0, 0.0, true);
        whole.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    // Page down: the origin a screen of rows further each frame, from the middle on.
    std::vector<double> pages;
    std::vector<double> resizes;
    const int nPageRows = nHeight / nRowHeight;
    for (int nFrame = 0; nFrame < FramesOf("page"); ++nFrame) {
        const QPoint point(pointScroll.x(),
                           (pointScroll.y() + (nFrame % 100) * nPageRows * nRowHeight) % (project.GetRowCount() * nRowHeight));
        project.Base()->m_ptScroll[2] = point;
        QElapsedTimer timer;
        timer.start();
        {
            QPainter painter(&image);
            painter.fillRect(rectClient, Qt::white);
            CDC dc(&painter);
            pane.Draw(dc, point, rectClient);
        }
        pages.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    project.Base()->m_ptScroll[2] = pointScroll;
    for (int nFrame = 0; nFrame < FramesOf("resize"); ++nFrame) {
        const QSize size(nWidth - (nFrame % 7) * 60, nHeight - (nFrame % 5) * 50);
        const QRect rect(QPoint(0, 0), size);
        QElapsedTimer timer;
        timer.start();
        pane.resize(size);
        {
            QPainter painter(&image);
            painter.fillRect(rect, Qt::white);
            CDC dc(&painter);
            pane.Draw(dc, pointScroll, rect);
        }
        resizes.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    pane.resize(nWidth, nHeight);
    // Where a repaint's time goes: the lists, then each layer, medians over the frames.
    std::vector<std::vector<double>> layerTimes(CGanttChartLayers::nLayers + 1);
    for (int nFrame = 0; nFrame < FramesOf("layers"); ++nFrame) {
        QPainter painter(&image);
        painter.fillRect(rectClient, Qt::white);
        CDC dc(&painter);
        QElapsedTimer timer;
        timer.start();
        CGanttChartLayers layers(pane, dc, pointScroll, rectClient);
        layers.SetRoutes(&pane.GetRoutes());
        layerTimes[0].push_back(double(timer.nsecsElapsed()) / 1e6);
        for (int nLayer = 1; nLayer <= CGanttChartLayers::nLayers; ++nLayer) {
            timer.restart();
            layers.DrawLayer(nLayer);
            layerTimes[size_t(nLayer)].push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    std::printf("%8d tasks: lists %5.2f ms; layers", nTasks, Summarise(layerTimes[0]).dMedian);
    for (int nLayer = 1; nLayer <= CGanttChartLayers::nLayers; ++nLayer) {
        const double dMedian = Summarise(layerTimes[size_t(nLayer)]).dMedian;
        if (dMedian >= 0.05)
            std::printf(" %d: %5.2f", nLayer, dMedian);
    }
    std::printf(" ms\n");
    const SFigures w = Summarise(wall);
    const SFigures c = Summarise(cpu);
    const SFigures l = Summarise(lists);
    const SFigures k = Summarise(walks);
    const SFigures a = Summarise(whole);
    const SFigures p = Summarise(pages);
    const SFigures r = Summarise(resizes);
    std::printf(
        "%8d tasks, %6d rows, %4zu bars and %4zu links painted: repaint median %6.2f ms, p99 %6.2f, worst %6.2f; "
        "processor median %6.2f, p99 %6.2f; lists %5.2f ms (walking the tree %5.2f ms, every shape %6.2f ms)\n",
        nTasks, project.GetRowCount(), nTasksPainted, nLinksPainted, w.dMedian, w.dP99, w.dWorst, c.dMedian, c.dP99,
        l.dMedian, k.dMedian, a.dMedian);
    std::printf("%8d tasks: page down median %6.2f ms, p99 %6.2f; resize median %6.2f ms, p99 %6.2f\n", nTasks,
                p.dMedian, p.dP99, r.dMedian, r.dP99);
    std::fflush(stdout);
    project.Base()->m_pSelectShapes->RemoveAll();
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SwitchEverythingOn();
    std::printf("Gantt chart repaint, %d x %d, scrolled to the middle, zoom level 11, target under 16 ms\n", nWidth,
                nHeight);
    if (argc > 2)
        nFrames = std::max(1, std::atoi(argv[2]));
    if (argc > 3)
        pOnly = argv[3];
    if (argc > 1) {
        Measure(std::max(1, std::atoi(argv[1])));
        return 0;
    }
    Measure(10000);
    Measure(100000);
    return 0;
}
