// Speed of the XML layer on a project-sized document: about 10 MB of task-like elements
// with attributes, notes and nested resources. Measures load, XPath selection, the typed
// attribute readers and save; Google Benchmark prints the figures.
#include "foundation/XmlHelpers.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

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
} // namespace

BENCHMARK_MAIN();
