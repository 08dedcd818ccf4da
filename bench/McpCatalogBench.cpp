// The MCP tool catalogue: building the tool table once, answering tools/list with every
// catalogue tool published, and 10,000 task lookups by UUID and by number in a project of
// 10,000 tasks, beside a walk over all tasks per lookup (the simpler way the index replaces).
// Prints median and best milliseconds.
#include "BenchDocumentProject.h"

#include "BaseMcp/McpLookups.h"
#include "BaseMcp/McpToolFamilies.h"
#include "BaseMcp/McpTools.h"

namespace
{
void NoHandler(CKalmoroDoc*, SMcpRequest*) {}

CMcpToolTable BuildTable()
{
    CMcpToolTable table;
    for (const CMcpTools::PfnToolBuilder pfnBuilder : McpToolFamilyBuilders())
        pfnBuilder(table);
    std::stable_sort(table.begin(), table.end(),
                     [](const SMcpToolEntry& a, const SMcpToolEntry& b) { return a.strName < b.strName; });
    return table;
}

QString Uuid(int n)
{
    return QStringLiteral("%1-4a5b-8c6d-%2").arg(n, 8, 10, QLatin1Char('0')).arg(n * 7919, 12, 10, QLatin1Char('0'));
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    g_bSilent = true;
    std::printf("%-36s %8s %10s %10s\n", "operation", "count", "median ms", "best ms");

    size_t nRows = 0;
    {
        const auto tStart = std::chrono::steady_clock::now();
        nRows = BuildTable().size();
        std::printf("%-36s %8d %10.1f\n", "table build, first", int(nRows),
                    Milliseconds(tStart, std::chrono::steady_clock::now()));
    }
    MeasureCommand("table build", int(nRows), 50, [] { BuildTable(); });

    McpRegisterToolFamilies();
    for (const SMcpToolEntry& entry : BuildTable())
        CMcpTools::SetToolHandler(entry.strName, NoHandler);
    const size_t nPublished = CMcpTools::ToolsList().size();
    MeasureCommand("tools/list", int(nPublished), 500, [] { CMcpTools::ToolsList(); });
    MeasureCommand("tools/list serialised", int(nPublished), 500, [] { CMcpTools::ToolsList().serialize(); });
    MeasureCommand("find tool by name x 10000", int(nRows), 20, [] {
        const CMcpToolTable& table = CMcpTools::Registry();
        for (int n = 0; n < 10000; ++n)
            CMcpTools::FindRow(table[size_t(n) % table.size()].strName);
    });

    constexpr int nTasks = 10000;
    std::printf("== %s project of %d tasks\n", ProjectKindName(false), nTasks);
    auto pPool = MakePool(false);
    CKalmoroDoc doc;
    CPack* pMain = doc.m_pBase->m_pMainPack;
    std::vector<CTask*> tasks = Generate(pMain, pPool.get(), nTasks, false);
    for (size_t n = 0; n < tasks.size(); ++n)
        tasks[n]->SetUUID(Uuid(int(n)));
    std::mt19937 random(99);
    std::vector<std::pair<QString, qint64>> keys;
    for (int n = 0; n < 10000; ++n) {
        const CTask* pTask = tasks[random() % tasks.size()];
        keys.emplace_back(pTask->GetUUID(), n % 2 == 0 ? 0 : pTask->m_nId);
    }
    int nFound = 0;
    MeasureCommand("task lookups, UUID and number", int(tasks.size()), 20, [&] {
        nFound = 0;
        QString strMessage;
        for (const auto& [strUuid, nNumber] : keys)
            nFound += McpFindTaskByNumber(doc, strUuid, QStringLiteral("uuid"), strMessage, nNumber) ? 1 : 0;
    });
    std::printf("%-36s %8d\n", "found", nFound);
    MeasureCommand("task lookups, walk per lookup", int(tasks.size()), 3, [&] {
        nFound = 0;
        for (const auto& [strUuid, nNumber] : keys)
            for (const CTask* pTask : tasks)
                if (pTask->GetUUID() == strUuid && (nNumber <= 0 || pTask->m_nId == nNumber)) {
                    ++nFound;
                    break;
                }
    });
    std::printf("%-36s %8d\n", "found", nFound);
    return 0;
}
