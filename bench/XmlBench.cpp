// Speed of the XML layer on a project-sized document: about 10 MB of task-like elements
// with attributes, notes and nested resources. First each XPath select on a freshly loaded
// document: the first run (with whatever the first query sets up) and the steady time, the
// select repeated until the last five runs lie within 10% of their median (at most 200 runs
// or 20 seconds a select). Then Google Benchmark measures load, XPath selection, the typed
// attribute readers and save and prints its figures; the load also with the tree built
// serially and in parts.
#include "foundation/XmlHelpers.h"
#include "foundation/XmlPlainParser.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{
constexpr int kTaskCount = 50000;

const QByteArray& DocumentBytes()
{
    static const QByteArray bytes = [] {
        CXmlDocument document = CXmlDocument::Create();
        InitDocumentXML(document, u"kalmoro");
        CXmlNode root = document.GetDocumentElement();
        SetAttributIntXML(root, u"version", 13);
        CXmlNode pack = root.AppendChild(document.CreateElement(u"subproject"));
        for (int i = 0; i < kTaskCount; ++i) {
            CXmlNode task = pack.AppendChild(document.CreateElement(u"task"));
            CXmlNode notes = task.AppendChild(document.CreateElement(u"notes"));
            SetAttributInt64XML(task, u"id", i + 1);
            SetAttributStringXML(task, u"name", QStringLiteral("Mauerwerk %1").arg(i));
            SetAttributStringXML(task, u"start_datetime", QStringLiteral("2024-03-01T08:00:00"));
            SetAttributBoolXML(task, u"fix_time", i % 3 == 0);
            SetAttributIntOrEmptyXML(task, u"idref_calendar", i % 4, true);
            SetAttributDoubleXML(task, u"view_cost", 1234.5 + i);
            SetAttributIntXML(task, u"critical", i % 11 == 0 ? 1 : 0);
            notes.AppendChild(document.CreateCDataSection(QStringLiteral("Notiz %1: Gerüst prüfen").arg(i)));
            CXmlNode resource = task.AppendChild(document.CreateElement(u"resource"));
            SetAttributIntXML(resource, u"idref_resource", i % 50);
        }
        return document.SaveToBytes();
    }();
    return bytes;
}

CXmlDocument LoadedDocument()
{
    CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document);
    if (!document.LoadBytes(DocumentBytes()))
        std::abort();
    return document;
}

void BM_Load(benchmark::State& state)
{
    const QByteArray& bytes = DocumentBytes();
    for (auto _ : state) {
        CXmlDocument document = CXmlDocument::Create();
        InitDocumentXML(document);
        benchmark::DoNotOptimize(document.LoadBytes(bytes));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
    state.counters["MB"] = double(bytes.size()) / 1e6;
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

// The load alone (BM_Load also frees each tree), with the tree built serially and in 2, 4
// and 8 parts (BM_Load: one for each processor, at most four).
void BM_LoadInParts(benchmark::State& state)
{
    CXmlPlainParser::SetParallel(state.range(0) == 1 ? size_t(-1) : 0, size_t(state.range(0)));
    const QByteArray& bytes = DocumentBytes();
    for (auto _ : state) {
        CXmlDocument document = CXmlDocument::Create();
        InitDocumentXML(document);
        benchmark::DoNotOptimize(document.LoadBytes(bytes));
        state.PauseTiming();
        document = CXmlDocument();
        state.ResumeTiming();
    }
    CXmlPlainParser::SetParallel(size_t(1) << 20, 0);
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_LoadInParts)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_SelectPredicate(benchmark::State& state)
{
    const CXmlDocument document = LoadedDocument();
    int nFound = 0;
    for (auto _ : state)
        nFound = document.SelectNodes(u"kalmoro/subproject/task[@critical = 1 and resource/@idref_resource > 10]")
                     .GetLength();
    state.counters["matches"] = nFound;
}
BENCHMARK(BM_SelectPredicate)->Unit(benchmark::kMillisecond);

void BM_SelectAllAndRead(benchmark::State& state)
{
    const CXmlDocument document = LoadedDocument();
    for (auto _ : state) {
        int64_t nSum = 0;
        for (const CXmlNode task : document.SelectNodes(u"//task")) {
            nSum += GetAttributInt64XML(task, u"id", 0);
            nSum += GetAttributDateTimeXML(task, u"start_datetime", 0) & 1;
            nSum += GetAttributStringXML(task, u"name").size();
            nSum += static_cast<int64_t>(GetAttributDoubleXML(task, u"view_cost", 0.0));
        }
        benchmark::DoNotOptimize(nSum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kTaskCount);
}
BENCHMARK(BM_SelectAllAndRead)->Unit(benchmark::kMillisecond);

void BM_SelectSingleById(benchmark::State& state)
{
    const CXmlDocument document = LoadedDocument();
    const CXmlNode pack = document.SelectSingleNode(u"kalmoro/subproject");
    int nId = 0;
    for (auto _ : state) {
        nId = nId % kTaskCount + 7919;
        benchmark::DoNotOptimize(pack.SelectSingleNode(QStringLiteral("task[@id=%1]").arg(nId % kTaskCount + 1)));
    }
}
BENCHMARK(BM_SelectSingleById)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State& state)
{
    const CXmlDocument document = LoadedDocument();
    int64_t nBytes = 0;
    for (auto _ : state)
        nBytes = document.SaveToBytes().size();
    state.SetBytesProcessed(int64_t(state.iterations()) * nBytes);
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

double Milliseconds(const std::function<void()>& work)
{
    const auto tStart = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - tStart).count();
}

// The first run of a select on a fresh document and the steady time of its repeats.
void FirstAndSteady(const char* pszName, const std::function<void(const CXmlDocument&)>& select)
{
    const CXmlDocument document = LoadedDocument();
    const double dFirst = Milliseconds([&] { select(document); });
    std::vector<double> times;
    double dSteady = dFirst, dTotal = dFirst;
    bool bStable = false;
    while (!bStable && times.size() < 200 && dTotal < 20000.0) {
        const double dTime = Milliseconds([&] { select(document); });
        times.push_back(dTime);
        dTotal += dTime;
        if (times.size() < 5)
            continue;
        std::vector<double> last(times.end() - 5, times.end());
        std::sort(last.begin(), last.end());
        dSteady = last[2];
        bStable = last[4] - last[0] <= 0.1 * dSteady;
    }
    std::printf("%-34s %10.3f %10.3f %6zu %s\n", pszName, dFirst, dSteady, times.size() + 1,
                bStable ? "" : "(not stable)");
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    std::printf("%-34s %10s %10s %6s\n", "select", "first_ms", "steady_ms", "runs");
    FirstAndSteady("predicate over 50,000 tasks", [](const CXmlDocument& document) {
        benchmark::DoNotOptimize(
            document.SelectNodes(u"kalmoro/subproject/task[@critical = 1 and resource/@idref_resource > 10]")
                .GetLength());
    });
    FirstAndSteady("//task and four attributes each", [](const CXmlDocument& document) {
        int64_t nSum = 0;
        for (const CXmlNode task : document.SelectNodes(u"//task")) {
            nSum += GetAttributInt64XML(task, u"id", 0);
            nSum += GetAttributDateTimeXML(task, u"start_datetime", 0) & 1;
            nSum += GetAttributStringXML(task, u"name").size();
            nSum += static_cast<int64_t>(GetAttributDoubleXML(task, u"view_cost", 0.0));
        }
        benchmark::DoNotOptimize(nSum);
    });
    FirstAndSteady("task[@id=25000] of the pack", [](const CXmlDocument& document) {
        benchmark::DoNotOptimize(document.SelectSingleNode(u"kalmoro/subproject").SelectSingleNode(u"task[@id=25000]"));
    });
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
