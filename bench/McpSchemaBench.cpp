// Speed of the MCP argument validator on its expensive realistic cases: a 1 MiB argument
// object (rows of nested arrays with date and UUID patterns, number ranges and
// "uniqueItems" over objects and texts) and a 100,000-element "uniqueItems" array. Targets:
// under 20 ms and under 100 ms per validation. Google Benchmark prints the figures.
#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpSchemaValidator.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
CMcpJson RowSchema()
{
    CMcpJson tags = McpSchemaStringArray(u"tags");
    tags["uniqueItems"] = CMcpJson::boolean(true);
    CMcpJson periods = CMcpJson::object();
    periods["from"] = McpSchemaDateOrEmpty(u"from");
    periods["to"] = McpSchemaDateOrEmpty(u"to");
    periods["calendarId"] = McpSchemaIntegerMinimum(u"calendar", 1);
    CMcpJson row = CMcpJson::object();
    CMcpJson uuid = McpSchemaProperty(u"string", u"uuid");
    uuid["pattern"] = CMcpJson::string("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
    row["uuid"] = uuid;
    row["name"] = McpSchemaStringMaxLength(u"name", 255);
    row["start"] = McpSchemaDateTime(u"start");
    row["finish"] = McpSchemaDateTimeOrEmpty(u"finish");
    row["utilization"] = McpSchemaUtilization(u"utilization");
    row["tags"] = tags;
    row["periods"] = McpSchemaArray(McpSchemaObject(periods, McpSchemaRequired(u"from", u"calendarId")), u"periods");
    CMcpJson rows = McpSchemaArray(McpSchemaObject(row, McpSchemaRequired(u"uuid", u"start")), u"rows");
    rows["uniqueItems"] = CMcpJson::boolean(true);
    CMcpJson properties = CMcpJson::object();
    properties["rows"] = rows;
    return McpSchemaObject(properties, McpSchemaRequired(u"rows"));
}

std::string Hex(unsigned nValue, int nDigits)
{
    std::string strHex(size_t(nDigits), '0');
    for (int n = nDigits - 1; n >= 0 && nValue; --n, nValue >>= 4)
        strHex[size_t(n)] = "0123456789abcdef"[nValue & 15];
    return strHex;
}

CMcpJson Arguments(size_t nTargetBytes)
{
    CMcpJson rows = CMcpJson::array();
    size_t nBytes = 0;
    for (unsigned n = 0; nBytes < nTargetBytes; ++n) {
        CMcpJson row = CMcpJson::object();
        row["uuid"] = CMcpJson::string(Hex(n, 8) + "-0000-4000-8000-" + Hex(n * 7919u, 12));
        row["name"] = CMcpJson::string("Task " + std::to_string(n));
        row["start"] = CMcpJson::string("2026-03-05T08:00");
        row["finish"] = CMcpJson::string("06.03.2026 17:30");
        row["utilization"] = CMcpJson::number(0.5);
        CMcpJson tags = CMcpJson::array(3);
        for (size_t t = 0; t < 3; ++t)
            tags[t] = CMcpJson::string("tag" + std::to_string(n % 17 + t));
        row["tags"] = tags;
        CMcpJson periods = CMcpJson::array(2);
        for (size_t p = 0; p < 2; ++p) {
            CMcpJson period = CMcpJson::object();
            period["from"] = CMcpJson::string(p ? "1.4.2026" : "01.03.2026");
            period["to"] = CMcpJson::string("");
            period["calendarId"] = CMcpJson::number(int(p + 1));
            periods[p] = period;
        }
        row["periods"] = periods;
        nBytes += row.serialize().size() + 1;
        rows[n] = row;
    }
    CMcpJson arguments = CMcpJson::object();
    arguments["rows"] = rows;
    return arguments;
}

void BM_ValidateOneMebibyteArgument(benchmark::State& state)
{
    const CMcpJson schema = RowSchema();
    const CMcpJson arguments = Arguments(1024 * 1024);
    state.counters["bytes"] = double(arguments.serialize().size());
    for (auto _ : state) {
        QString strMessage, strCode;
        const bool bValid = ValidateJson(schema, arguments, QStringLiteral("arguments"), strMessage, &strCode);
        if (!bValid)
            state.SkipWithError(strMessage.toStdString().c_str());
        benchmark::DoNotOptimize(bValid);
    }
}
BENCHMARK(BM_ValidateOneMebibyteArgument)->Unit(benchmark::kMillisecond);

void BM_UniqueItemsHundredThousand(benchmark::State& state)
{
    CMcpJson schema = CMcpJson::object();
    schema["type"] = CMcpJson::string("array");
    schema["uniqueItems"] = CMcpJson::boolean(true);
    CMcpJson values = CMcpJson::array(100000);
    for (size_t n = 0; n < 100000; ++n)
        values[n] = n % 2 ? CMcpJson::number(int(n)) : CMcpJson::string("element " + std::to_string(n));
    for (auto _ : state) {
        QString strMessage;
        const bool bValid = ValidateJson(schema, values, QStringLiteral("arguments"), strMessage, nullptr);
        if (!bValid)
            state.SkipWithError("the array was refused");
        benchmark::DoNotOptimize(bValid);
    }
}
BENCHMARK(BM_UniqueItemsHundredThousand)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
