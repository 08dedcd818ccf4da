// Speed of calendar queries on a resource calendar: a five-day week with holidays and a
// resource's absences. A finish-time query over a working year (250 working days) is
// measured with the cache already built, from a cold cache, and next to a year's working
// duration and a year-long backward start query. Google Benchmark prints the figures.
#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/calendar/MapPeriods.h"
#include "BaseCalss/calendar/Periods.h"

#include <benchmark/benchmark.h>

#include <QDateTime>

#include <memory>

namespace
{
constexpr qint64 H = 3600;
constexpr qint64 YEAR_OF_WORK = 250 * 8 * H;

qint64 T(int nYear, int nMonth, int nDay, int nHour = 0)
{
    return QDateTime(QDate(nYear, nMonth, nDay), QTime(nHour, 0), Qt::UTC).toSecsSinceEpoch();
}

std::unique_ptr<CCalendar> MakeResourceCalendar()
{
    CCalendar base;
    base.m_arrWeek.SetSize(7);
    for (int i = 0; i < 7; ++i) {
        base.m_arrWeek[i] = new CPeriods;
        if (i >= 1 && i <= 5)
            base.m_arrWeek[i]->ParseTimeText(u"08:00-12:00;13:00-17:00");
    }
    // Public holidays of several years as days without work.
    for (int nYear = 2024; nYear <= 2028; ++nYear) {
        for (const auto& [nMonth, nDay] :
             {std::pair(1, 1), std::pair(5, 1), std::pair(10, 3), std::pair(12, 25), std::pair(12, 26)})
            base.m_mapExeptions[T(nYear, nMonth, nDay)] = new CPeriods;
    }
    base.ClearCache();

    auto pResource = std::make_unique<CCalendar>();
    pResource->CopyFrom(base);
    CMapPeriods absences;
    absences.ParseText(u"15.07.24-02.08.24/U;23.12.24-03.01.25/U;14.04.25-17.04.25/K;"
                       u"21.07.25-08.08.25/U;22.12.25-02.01.26/U");
    pResource->AddAbsences(absences);
    return pResource;
}

void BM_FinishOfYearCached(benchmark::State& state)
{
    std::unique_ptr<CCalendar> pCalendar = MakeResourceCalendar();
    const qint64 tStart = T(2024, 3, 4, 8);
    pCalendar->GetFinishTime(nullptr, YEAR_OF_WORK, tStart, 60, typeTimeAlignRight); // builds the cache
    for (auto _ : state)
        benchmark::DoNotOptimize(pCalendar->GetFinishTime(nullptr, YEAR_OF_WORK, tStart, 60, typeTimeAlignRight));
}
BENCHMARK(BM_FinishOfYearCached)->Unit(benchmark::kMicrosecond);

void BM_FinishOfYearCold(benchmark::State& state)
{
    std::unique_ptr<CCalendar> pCalendar = MakeResourceCalendar();
    const qint64 tStart = T(2024, 3, 4, 8);
    for (auto _ : state) {
        pCalendar->ClearCache();
        benchmark::DoNotOptimize(pCalendar->GetFinishTime(nullptr, YEAR_OF_WORK, tStart, 60, typeTimeAlignRight));
    }
}
BENCHMARK(BM_FinishOfYearCold)->Unit(benchmark::kMicrosecond);

void BM_StartOfYearCached(benchmark::State& state)
{
    std::unique_ptr<CCalendar> pCalendar = MakeResourceCalendar();
    const qint64 tFinish = T(2025, 6, 30, 17);
    pCalendar->GetStartTime(nullptr, YEAR_OF_WORK, tFinish, 60, typeTimeAlignLeft);
    for (auto _ : state)
        benchmark::DoNotOptimize(pCalendar->GetStartTime(nullptr, YEAR_OF_WORK, tFinish, 60, typeTimeAlignLeft));
}
BENCHMARK(BM_StartOfYearCached)->Unit(benchmark::kMicrosecond);

void BM_DurationOfYearCached(benchmark::State& state)
{
    std::unique_ptr<CCalendar> pCalendar = MakeResourceCalendar();
    const qint64 tFrom = T(2024, 3, 4), tTo = T(2025, 3, 4);
    pCalendar->GetDuration(nullptr, tFrom, tTo);
    for (auto _ : state)
        benchmark::DoNotOptimize(pCalendar->GetDuration(nullptr, tFrom, tTo));
}
BENCHMARK(BM_DurationOfYearCached)->Unit(benchmark::kMicrosecond);

// Many short queries scattered over two years, as a scheduling pass asks them.
void BM_ShortQueriesScattered(benchmark::State& state)
{
    std::unique_ptr<CCalendar> pCalendar = MakeResourceCalendar();
    const qint64 tBase = T(2024, 1, 1);
    pCalendar->GetDuration(nullptr, tBase, tBase + 730 * 86400);
    qint64 nStep = 0;
    for (auto _ : state) {
        const qint64 t = tBase + (nStep * 7919 * 3600) % (730 * 86400);
        benchmark::DoNotOptimize(pCalendar->GetFinishTime(nullptr, 16 * H, t, 60, typeTimeAlignRight));
        ++nStep;
    }
}
BENCHMARK(BM_ShortQueriesScattered)->Unit(benchmark::kMicrosecond);
// Absence texts as the pool hands them over: one 20-character range of a hundred years,
// and a 1 KB text of 58 ranges; then a year's finish query on a resource calendar that
// carries that long absence beside a short one (cold cache each time).
void BM_ParseLongAbsence(benchmark::State& state)
{
    for (auto _ : state) {
        CMapPeriods absences;
        absences.ParseText(u"01.01.70-31.12.69/U");
        benchmark::DoNotOptimize(absences.GetDayCount());
    }
}
BENCHMARK(BM_ParseLongAbsence)->Unit(benchmark::kMicrosecond);

void BM_ParseAbsenceKilobyte(benchmark::State& state)
{
    QString strText;
    for (int nYear = 0; strText.size() < 1024; ++nYear)
        strText += QString::asprintf("01.01.%02d-31.12.%02d/U;", nYear % 100, nYear % 100);
    for (auto _ : state) {
        CMapPeriods absences;
        absences.ParseText(strText);
        benchmark::DoNotOptimize(absences.GetDayCount());
    }
    state.counters["chars"] = double(strText.size());
}
BENCHMARK(BM_ParseAbsenceKilobyte)->Unit(benchmark::kMicrosecond);

void BM_FinishOfYearWithLongAbsenceCold(benchmark::State& state)
{
    std::unique_ptr<CCalendar> pCalendar = MakeResourceCalendar();
    CMapPeriods absences;
    absences.ParseText(u"01.01.30-31.12.69/U");
    pCalendar->AddAbsences(absences);
    const qint64 tStart = T(2024, 3, 4, 8);
    for (auto _ : state) {
        pCalendar->ClearCache();
        benchmark::DoNotOptimize(pCalendar->GetFinishTime(nullptr, YEAR_OF_WORK, tStart, 60, typeTimeAlignRight));
    }
}
BENCHMARK(BM_FinishOfYearWithLongAbsenceCold)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
