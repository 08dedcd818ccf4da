// Speed of loading a large resource pool: 500 calendars, 200 teams, 50 employee roles and
// 10,000 persons with one employee item each, written as a current-layout pool file. The
// load (parse, upgrade, id repair, cache preparation) and the first and the cached pass of
// lookups over every employee (team, role, efficiency, own calendar) are measured. Google
// Benchmark prints the figures.
#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/SilentMode.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdlib>

namespace
{
constexpr int kCalendars = 500;
constexpr int kTeams = 200;
constexpr int kRoles = 50;
constexpr int kEmployees = 10000;

QString PoolPath()
{
    return QDir::tempPath() + QStringLiteral("/velm-pool-bench.xml");
}

QByteArray CalendarXml(int nId)
{
    QByteArray xml = "<calendar id=\"" + QByteArray::number(nId) + "\" name=\"Calendar " + QByteArray::number(nId) +
                     "\" notes=\"\" code=\"C" + QByteArray::number(nId) + "\" rgb_color=\"16777215\"><week>";
    for (int nDay = 1; nDay <= 7; ++nDay) {
        const char* pszShift = nDay == 1 || nDay == 7 ? "" : "08:00-12:00;13:00-17:00";
        xml += "<dayweek id=\"" + QByteArray::number(nDay) + "\" shift=\"" + pszShift + "\"/>";
    }
    xml += "</week><exeption><day date=\"2024-12-25\" shift=\"\" idref_dayweek=\"\"/>"
           "<day date=\"2024-12-26\" shift=\"\" idref_dayweek=\"\"/></exeption></calendar>";
    return xml;
}

// Ids as the pool's own edits hand them out: groups step by step from ten steps up.
QByteArray GeneratePool()
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kalmoro_reference version=\"5\">\n";
    xml += "<calendars max_id=\"" + QByteArray::number(kCalendars) + "\">";
    for (int i = 1; i <= kCalendars; ++i)
        xml += CalendarXml(i);
    xml += "</calendars>\n";

    const int nRoleGroup = 11000;
    xml += "<employee_roles max_id=\"11000\" step=\"1000\"><employee_role_group id=\"11000\" max_id=\"" +
           QByteArray::number(nRoleGroup + kRoles) + "\" name=\"Roles\">";
    for (int i = 1; i <= kRoles; ++i)
        xml += "<employee_role id=\"" + QByteArray::number(nRoleGroup + i) + "\" code=\"R" + QByteArray::number(i) +
               "\" rang=\"\" cost=\"40\" notes=\"\"/>";
    xml += "</employee_role_group></employee_roles>\n";

    // 20 team groups of 10 teams.
    xml += "<teams max_id=\"" + QByteArray::number(10000 + 20 * 1000) + "\" step=\"1000\">";
    for (int g = 1; g <= 20; ++g) {
        const int nGroup = 10000 + g * 1000;
        xml += "<team_group id=\"" + QByteArray::number(nGroup) + "\" max_id=\"" + QByteArray::number(nGroup + 10) +
               "\" name=\"Department " + QByteArray::number(g) + "\">";
        for (int t = 1; t <= kTeams / 20; ++t)
            xml += "<team id=\"" + QByteArray::number(nGroup + t) + "\" code=\"\" name=\"Team " + QByteArray::number(g * 100 + t) +
                   "\" email=\"\" idref_calendar=\"" + QByteArray::number((g * 10 + t) % kCalendars + 1) +
                   "\" calendar_exeption=\"\" calendar_cycle=\"\" type_productivity=\"3\" productivity=\"1\" cost=\"0\" notes=\"\"/>";
        xml += "</team_group>";
    }
    xml += "</teams>\n";

    xml += "<employees max_id=\"" + QByteArray::number(1000 + kEmployees * 100) + "\" step=\"100\">";
    for (int e = 1; e <= kEmployees; ++e) {
        const int nPerson = 1000 + e * 100;
        const int nTeam = 10000 + ((e % 20) + 1) * 1000 + (e % 10) + 1;
        xml += "<employee_group id=\"" + QByteArray::number(nPerson) + "\" max_id=\"" + QByteArray::number(nPerson + 1) +
               "\" first_name=\"First" + QByteArray::number(e) + "\" last_name=\"Last" + QByteArray::number(e) +
               "\" email=\"\" idref_calendar=\"" + QByteArray::number(e % kCalendars + 1) +
               "\" calendar_exeption=\"\" calendar_cycle=\"\" work_start_date=\"\" work_finish_date=\"\">"
               "<calendar_exeptions><calendar_exeption start_date=\"2024-07-01\" finish_date=\"2024-07-12\" type=\"U\"/></calendar_exeptions>"
               "<employee id=\"" + QByteArray::number(nPerson + 1) + "\" code=\"E" + QByteArray::number(e) +
               "\" idref_team=\"" + QByteArray::number(nTeam) + "\" idref_employee_role=\"" +
               QByteArray::number(nRoleGroup + e % kRoles + 1) + "\" efficiency=\"0.9\" cost=\"55\" notes=\"\"/></employee_group>";
    }
    xml += "</employees>\n";
    for (const char* pszRoot : {"materials", "machine_roles"})
        xml += QByteArray("<") + pszRoot + " max_id=\"10000\" step=\"1000\"/>";
    for (const char* pszRoot : {"machines", "categorys", "statuses", "customers"})
        xml += QByteArray("<") + pszRoot + " max_id=\"1000\" step=\"100\"/>";
    xml += "\n</kalmoro_reference>\n";
    return xml;
}

void WritePool()
{
    static bool bWritten = false;
    if (bWritten)
        return;
    QFile file(PoolPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(GeneratePool()) < 0)
        std::abort();
    bWritten = true;
}

void LookupAll(CResourceReference& reference)
{
    for (int e = 1; e <= kEmployees; ++e) {
        const int nId = 1000 + e * 100 + 1;
        benchmark::DoNotOptimize(reference.GetTeamId(typeResourceEmployee, nId));
        benchmark::DoNotOptimize(reference.GetEmployeeRoleId(typeResourceEmployee, nId));
        benchmark::DoNotOptimize(reference.GetResourceEfficiency(typeResourceEmployee, nId));
        benchmark::DoNotOptimize(reference.GetResourceCalendarId(-1, typeResourceEmployee, nId));
    }
}

void BM_LoadPool(benchmark::State& state)
{
    WritePool();
    g_bSilent = 1;
    for (auto _ : state) {
        CResourceReference reference;
        if (!reference.LoadFile(PoolPath()))
            state.SkipWithError("the pool did not load");
    }
    state.counters["file MiB"] = static_cast<double>(QFile(PoolPath()).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_LoadPool)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoadPoolAndFillCaches(benchmark::State& state)
{
    WritePool();
    g_bSilent = 1;
    for (auto _ : state) {
        CResourceReference reference;
        if (!reference.LoadFile(PoolPath()))
            state.SkipWithError("the pool did not load");
        LookupAll(reference);
    }
}
BENCHMARK(BM_LoadPoolAndFillCaches)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CachedLookups(benchmark::State& state)
{
    WritePool();
    g_bSilent = 1;
    CResourceReference reference;
    if (!reference.LoadFile(PoolPath()))
        state.SkipWithError("the pool did not load");
    LookupAll(reference);
    for (auto _ : state)
        LookupAll(reference);
}
BENCHMARK(BM_CachedLookups)->Unit(benchmark::kMillisecond);

// The cache part alone: dropping and preparing every cache of a loaded pool (one calendar
// manager per pool calendar, id indexes of every kind).
void BM_BuildCaches(benchmark::State& state)
{
    WritePool();
    g_bSilent = 1;
    CResourceReference reference;
    if (!reference.LoadFile(PoolPath()))
        state.SkipWithError("the pool did not load");
    for (auto _ : state)
        reference.BuildCaches();
}
BENCHMARK(BM_BuildCaches)->Unit(benchmark::kMillisecond)->Iterations(5);

// One cached lookup by kind and id (team, role, efficiency, own calendar id, display name
// in turn), cycling through all employees.
void BM_CachedLookupByKindAndId(benchmark::State& state)
{
    WritePool();
    g_bSilent = 1;
    CResourceReference reference;
    if (!reference.LoadFile(PoolPath()))
        state.SkipWithError("the pool did not load");
    LookupAll(reference);
    for (int e = 1; e <= kEmployees; ++e)
        reference.GetResourceName(typeResourceEmployee, 1000 + e * 100 + 1, 1, 1);
    int e = 0;
    int nKind = 0;
    for (auto _ : state) {
        const int nId = 1000 + (e % kEmployees + 1) * 100 + 1;
        switch (nKind++ % 5) {
        case 0: benchmark::DoNotOptimize(reference.GetTeamId(typeResourceEmployee, nId)); break;
        case 1: benchmark::DoNotOptimize(reference.GetEmployeeRoleId(typeResourceEmployee, nId)); break;
        case 2: benchmark::DoNotOptimize(reference.GetResourceEfficiency(typeResourceEmployee, nId)); break;
        case 3: benchmark::DoNotOptimize(reference.GetResourceCalendarId(-1, typeResourceEmployee, nId)); break;
        default: benchmark::DoNotOptimize(reference.GetResourceName(typeResourceEmployee, nId, 1, 1)); ++e; break;
        }
    }
}
BENCHMARK(BM_CachedLookupByKindAndId)->Unit(benchmark::kMicrosecond);

// Every employee's own calendar derived (absences merged) and asked for a week's work, then
// the same again from the cache.
void BM_ResourceCalendars(benchmark::State& state)
{
    WritePool();
    g_bSilent = 1;
    CResourceReference reference;
    if (!reference.LoadFile(PoolPath()))
        state.SkipWithError("the pool did not load");
    for (auto _ : state) {
        reference.BuildCaches();
        for (int nPass = 0; nPass < 2; ++nPass) {
            for (int e = 1; e <= kEmployees; ++e) {
                CCalendar* pCalendar = reference.GetCalendar(1, 0, typeResourceEmployee, 1000 + e * 100 + 1);
                benchmark::DoNotOptimize(pCalendar->GetDuration(nullptr, 1719792000, 1719792000 + 14 * 86400));
            }
        }
    }
}
BENCHMARK(BM_ResourceCalendars)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

BENCHMARK_MAIN();
