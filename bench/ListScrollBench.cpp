// Scrolling a list of 100,000 rows: every frame is one scroll step (a page down, or a
// thumb jump to a random place) followed by the repaint of the visible rows, painted at
// once on the offscreen screen. Prints the frame times (median, 99th percentile, worst)
// and how many frames took 16 ms or more; beside them the 100 ms deferred repaint of the
// whole list that follows a burst of steps, and a resize (the list a few rows taller or
// shorter, wider or narrower, then painted). A plain 10,000-row list is the simpler case.
// Each frame is timed twice: on the wall clock, and as the thread's processor time, which
// shows the frame's own cost on a machine shared with other work.
#include "controls/VelmoraxListCtrlExt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace
{
constexpr int nColumns = 8;

void FillFixture(CVelmoraxListCtrlExt& list, int nRows)
{
    list.AddColumnString(QStringLiteral("Id"), 0, 1, 60, CVelmoraxListCtrlExt::kindId, 0, true, false, 20);
    list.AddColumnString(QStringLiteral("Name"), 1, 0, 260, CVelmoraxListCtrlExt::kindText, 0, true, false, 255);
    list.AddColumnDateTime(QStringLiteral("Start"), 2, 0, 110, CVelmoraxListCtrlExt::kindDateTime, 3, true, true, 60);
    list.AddColumnDateTime(QStringLiteral("Finish"), 3, 0, 110, CVelmoraxListCtrlExt::kindDateTime, 3, true, true, 60);
    list.AddColumnDouble(QStringLiteral("Duration"), 4, 1, 80, CVelmoraxListCtrlExt::kindDecimal, 3, true, true, 0,
                         1e9);
    list.AddColumnDouble(QStringLiteral("Cost"), 5, 1, 100, CVelmoraxListCtrlExt::kindDecimal2, 3, true, true, 0, 1e12);
    list.AddColumnString(QStringLiteral("Resources"), 6, 0, 220, CVelmoraxListCtrlExt::kindText, 0, true, true, 255);
    list.AddColumnBoolOrCustom(QStringLiteral("Done"), 7, 2, 50, CVelmoraxListCtrlExt::kindCheckBox, 3, true, true);
    for (int i = 0; i < nRows; ++i) {
        const int nRow = list.AppendItem();
        list.SetItemString(nRow, 0, QStringLiteral("  %1").arg(i + 1));
        list.SetItemString(nRow, 1, QStringLiteral("Task %1 & section %2 of the northern wing").arg(i + 1).arg(i % 37));
        list.SetItemString(nRow, 2, QStringLiteral("%1.07.24 08:00").arg(1 + i % 28, 2, 10, QLatin1Char('0')));
        list.SetItemString(nRow, 3, QStringLiteral("%1.08.24 17:00").arg(1 + i % 28, 2, 10, QLatin1Char('0')));
        list.SetItemDouble(nRow, 4, 8.0 + (i % 40) * 0.5);
        list.SetItemDouble(nRow, 5, 1200.0 + i * 3.25);
        list.SetItemString(nRow, 6, QStringLiteral("Crew %1; Crane %2").arg(i % 12).arg(i % 3));
        list.SetItemValue(nRow, 7, i % 2);
    }
}

double ThreadMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Wall and processor times of the frames of one case.
struct SFrames {
    std::vector<double> wall;
    std::vector<double> cpu;
    QElapsedTimer timer;
    double dCpuStart = 0;
    void Start()
    {
        timer.start();
        dCpuStart = ThreadMs();
    }
    void Stop()
    {
        wall.push_back(double(timer.nsecsElapsed()) / 1e6);
        cpu.push_back(ThreadMs() - dCpuStart);
    }
};

struct SFigures {
    double dMedian;
    double dP99;
    double dWorst;
    int nSlow;
};

SFigures Summarise(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    SFigures f{};
    f.dMedian = times[n / 2];
    f.dP99 = times[std::min(n - 1, n * 99 / 100)];
    f.dWorst = times.back();
    f.nSlow = int(std::count_if(times.begin(), times.end(), [](double d) { return d >= 16.0; }));
    return f;
}

void Print(const char* pszCase, int nRows, const SFrames& frames)
{
    const SFigures w = Summarise(frames.wall);
    const SFigures c = Summarise(frames.cpu);
    std::printf("%-31s rows %6d frames %3zu | wall median %6.2f p99 %6.2f worst %6.2f ms, >=16 ms: %3d | "
                "cpu median %5.2f p99 %5.2f worst %5.2f ms, >=16 ms: %d\n",
                pszCase, nRows, frames.wall.size(), w.dMedian, w.dP99, w.dWorst, w.nSlow, c.dMedian, c.dP99, c.dWorst,
                c.nSlow);
}

void Run(int nRows, int nFrames)
{
    CVelmoraxListCtrlExt list;
    list.resize(1200, 800);
    QElapsedTimer fill;
    fill.start();
    FillFixture(list, nRows);
    std::printf("fill %d rows: %.1f ms\n", nRows, double(fill.nsecsElapsed()) / 1e6);
    list.show();
    QApplication::processEvents();
    QScrollBar* pBar = list.verticalScrollBar();

    SFrames page;
    SFrames deferred;
    for (int i = 0; i < nFrames; ++i) {
        if (pBar->value() >= pBar->maximum())
            pBar->setValue(0);
        page.Start();
        pBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        list.viewport()->repaint();
        page.Stop();
        if (i % 10 == 9) {
            // The burst's deferred repaint of the whole list.
            deferred.Start();
            list.OnTimer(CVelmoraxListCtrlExt::nRepaintTimer);
            list.viewport()->repaint();
            deferred.Stop();
        }
    }
    Print("page down", nRows, page);
    Print("deferred repaint after a burst", nRows, deferred);

    std::mt19937 random(20261214);
    SFrames thumb;
    for (int i = 0; i < nFrames; ++i) {
        thumb.Start();
        pBar->setSliderPosition(int(random() % unsigned(std::max(1, pBar->maximum()))));
        pBar->triggerAction(QAbstractSlider::SliderMove);
        list.viewport()->repaint();
        thumb.Stop();
    }
    Print("thumb jump", nRows, thumb);

    SFrames resize;
    for (int i = 0; i < nFrames; ++i) {
        resize.Start();
        list.resize(1200 - (i % 7) * 40, 800 - (i % 5) * 60);
        QApplication::processEvents();
        list.viewport()->repaint();
        resize.Stop();
    }
    Print("resize", nRows, resize);
}
} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    std::printf("list of %d columns, 1200 x 800 pixels, offscreen\n", nColumns);
    // --rows N --frames F runs that one case alone (for profiles).
    int nRows = 0;
    int nFrames = 0;
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--rows"))
            nRows = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--frames"))
            nFrames = args[i + 1].toInt();
    }
    if (nRows > 0) {
        Run(nRows, std::max(10, nFrames));
        return 0;
    }
    Run(10000, 200);
    Run(100000, 500);
    return 0;
}
