// Painting the lower chart panes of a generated project: 10,000 tasks of one to ten working
// days over two years, each demanding one of 500 employees full time. The load chart is
// reloaded from capacity rows of the 500 employees (their demand curves, nothing selected,
// so every row counts) and painted at 1920 x 200 scrolled to the middle; the cost chart
// holds cumulative planned, actual, personnel and payment curves of one point pair per task
// and is painted the same way, labels included. Prints the median, 99th percentile and worst
// time of 200 paints each, and the load chart's reload.
#include "BaseCalss/capacity/ResourceInfo.h"
#include "BaseCalss/capacity/ResourceInfos.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "foundation/DC.h"
#include "foundation/Settings.h"
#include "views/ChartCtrl.h"
#include "views/CostCtrl.h"
#include "views/RulerCtrl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "BenchPools.h"
#include "BenchTasks.h"

namespace
{
constexpr qint64 timeProjectStart = 1735689600; // Wed 1 Jan 2025 00:00 UTC
constexpr int nWidth = 1920;
constexpr int nHeight = 200;
constexpr int nFrames = 200;
constexpr int nTasks = 10000;
constexpr int nEmployees = 500;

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

template <class Paint> SFigures Time(int nCount, const Paint& paint)
{
    std::vector<double> times;
    for (int i = 0; i < nCount + 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        paint();
        if (i >= 5)
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return Summarise(times);
}

void Print(const char* pszWhat, const SFigures& figures)
{
    std::printf("  %-34s median %8.2f ms   p99 %8.2f ms   worst %8.2f ms\n", pszWhat, figures.dMedian, figures.dP99,
                figures.dWorst);
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_settings.Editor.dScaleStep = 1.0;
    g_settings.dDpiFactor = 1.0;
    g_settings.bDrawMaxQuantity = true;
    g_settings.bDrawRulerMap = true;
    g_settings.bDrawChartAll = false;
    g_settings.Ruler.logfont = CDC::MakeLogFont(QStringLiteral("DejaVu Sans"), -11);
    g_settings.Table.logfontResource = CDC::MakeLogFont(QStringLiteral("DejaVu Sans"), -11);

    std::unique_ptr<CResourceReference> pPool =
        bench::MakeEmployeePool(nEmployees, 10, "08:00-12:00;13:00-17:00", 2030);
    auto pRoot = std::make_unique<CPack>();
    bench::SetUpRoot(pRoot.get(), pPool.get(), timeProjectStart);
    pRoot->GetConfig()->m_nScalePosTime = 11;
    CBase base;
    CPack* pOwnMain = base.m_pMainPack;
    base.m_pMainPack = pRoot.get();
    base.m_pPack = pRoot.get();
    base.m_typeControl = 6;

    // The project and the employees' demand.
    std::mt19937 random(2718);
    const qint64 nSpan = 2 * 365 * 86400LL;
    auto* pInfos = new CResourceInfos;
    pInfos->m_nRowKind = 2;
    std::vector<CResourceInfo*> rows;
    for (int e = 0; e < nEmployees; ++e) {
        auto* pInfo = new CResourceInfo(2, bench::EmployeeId(e), -1);
        pInfos->Add(pInfo);
        rows.push_back(pInfo);
    }
    std::vector<std::map<qint64, double>> deltas(nEmployees);
    std::vector<std::pair<qint64, double>> costs;
    CPack* pPack = nullptr;
    for (int i = 0; i < nTasks; ++i) {
        if (i % 100 == 0)
            pPack = bench::AddPack(pRoot.get(), 2 + i);
        const qint64 tStart = timeProjectStart + nSpan * i / nTasks / 86400 * 86400 + 8 * 3600;
        const int nDays = 1 + int(random() % 10);
        const qint64 tFinish = tStart + (nDays - 1) * 86400 + 9 * 3600;
        bench::AddTask(pPack, 100000 + i, tStart, tFinish, nDays * 8 * 3600);
        std::map<qint64, double>& d = deltas[size_t(i % nEmployees)];
        d[tStart] += 1.0;
        d[tFinish] -= 1.0;
        costs.emplace_back(tFinish, 100.0 + double(random() % 1000));
    }
    pRoot->m_timeFinish = timeProjectStart + nSpan + 20 * 86400;
    pRoot->InvalidateIndex();
    for (int e = 0; e < nEmployees; ++e) {
        double v = 0;
        for (const auto& [t, dv] : deltas[size_t(e)]) {
            v += dv;
            rows[size_t(e)]->m_quantitysDemand.AddTail(t, std::max(0.0, v));
        }
    }
    base.m_pResourceInfos = pInfos;
    CControlConfig* pLayout = base.GetControlConfig(false);
    pLayout->m_typeControlAdd = 10;
    pLayout->m_nResourceView = 0;

    std::printf("Lower chart panes, %d tasks, %d employees, %d x %d, zoom level 11, scrolled to the middle\n", nTasks,
                nEmployees, nWidth, nHeight);
    QImage image(nWidth, nHeight, QImage::Format_ARGB32_Premultiplied);
    const QRect rectClient(0, 0, nWidth, nHeight);

    CRulerCtrl loadRuler(10);
    CChartCtrl load;
    load.SetRuler(&loadRuler);
    load.SetBase(&base);
    loadRuler.SetBase(&base);
    load.resize(nWidth, nHeight);
    const SFigures reload = Time(20, [&] { load.Reload(); });
    loadRuler.SetValueRange(load.GetValueRange(), nHeight);
    load.SetValueRange(load.GetValueRange(), nHeight);
    const qint64 tMiddle = timeProjectStart + nSpan / 2;
    base.m_ptScroll[10] = QPoint(load.TimeToPixelX(tMiddle) - nWidth / 2, 0);
    const QPoint pointScroll = base.m_ptScroll[10];
    std::printf("  load curves: overflow %d, hiring %d, demand %d points; peak %.1f\n", load.GetOverflow().GetCount(),
                load.GetHiring().GetCount(), load.GetDemand().GetCount(), CChartCtrl::GetCurvePeak(load.GetOverflow()));
    Print("load chart reload", reload);
    Print("load chart paint", Time(nFrames, [&] {
              QPainter painter(&image);
              painter.fillRect(rectClient, Qt::white);
              CDC dc(&painter);
              load.Draw(dc, pointScroll, rectClient);
          }));

    // The cost chart's curves: cumulative, one point per task's finish.
    std::sort(costs.begin(), costs.end());
    CRulerCtrl costRuler(11);
    CCostCtrl cost;
    cost.SetRuler(&costRuler);
    cost.SetBase(&base);
    cost.resize(nWidth, nHeight);
    for (const int nSeries : {0, 8, 10, 14}) {
        CResourceCosts& curve = cost.GetCurve(nSeries);
        const double dFactor = nSeries == 0 ? 0.9 : nSeries == 10 ? 0.6 : nSeries == 14 ? 0.5 : 1.0;
        double dSum = 0;
        for (size_t i = 0; i < costs.size(); ++i) {
            if (nSeries == 14 && i % 20 != 0)
                continue;
            const qint64 t = nSeries == 14 ? costs[i].first + 86400 * 3 : costs[i].first;
            if (!curve.IsEmpty() && curve.GetTail()->m_tTime >= t) {
                curve.GetTail()->m_dValue += costs[i].second * dFactor;
            } else {
                curve.AddTail(new CResourceCost(t, dSum + costs[i].second * dFactor));
            }
            dSum += costs[i].second * dFactor;
            curve.GetTail()->m_dValue = dSum;
            curve.m_dMax = dSum;
        }
    }
    costRuler.SetValueRange(cost.GetValueRange(), nHeight);
    cost.SetValueRange(cost.GetValueRange(), nHeight);
    base.m_ptScroll[11] = pointScroll;
    Print("cost chart paint", Time(nFrames, [&] {
              QPainter painter(&image);
              painter.fillRect(rectClient, Qt::white);
              CDC dc(&painter);
              cost.Draw(dc, pointScroll, rectClient);
          }));
    std::printf("  cost labels written: %lld\n", static_cast<long long>(cost.GetLastLabels().GetSize()));

    base.m_pResourceInfos = nullptr;
    delete pInfos;
    base.m_pMainPack = pOwnMain;
    base.m_pPack = pOwnMain;
    return 0;
}
