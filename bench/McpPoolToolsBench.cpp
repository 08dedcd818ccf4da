// Speed of the pool's unit of work on a large pool: 200 calendars, 5,000 persons with one
// employee entry each and 50,000 absences (ten per person), as a pool file. Measured through
// the tool handlers: opening the unit of work (lock and working copy), the catalog list of
// every employee (of the pool the project uses) and the save (check, write, take-over).
// Prints the median of a few runs of each, with the machine's load.
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseMcp/McpPoolWorkUnit.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/tools/McpPoolToolHandlers.h"
#include "foundation/SilentMode.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{
constexpr int kCalendars = 200;
constexpr int kPersons = 5000;
constexpr int kAbsencesPerPerson = 10;
constexpr int kRuns = 5;

QByteArray GeneratePool()
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kalmoro_reference version=\"5\">\n";
    xml += "<calendars max_id=\"" + QByteArray::number(kCalendars) + "\">";
    for (int i = 1; i <= kCalendars; ++i) {
        xml += "<calendar id=\"" + QByteArray::number(i) + "\" name=\"Calendar " + QByteArray::number(i) +
               "\" notes=\"\" code=\"C" + QByteArray::number(i) + "\" rgb_color=\"16777215\"><week>";
        for (int nDay = 1; nDay <= 7; ++nDay)
            xml += "<dayweek id=\"" + QByteArray::number(nDay) + "\" shift=\"" +
                   (nDay == 1 || nDay == 7 ? "" : "08:00-12:00;13:00-17:00") + "\"/>";
        xml += "</week><exeption><day date=\"2026-12-25\" shift=\"\" idref_dayweek=\"\"/></exeption></calendar>";
    }
    xml += "</calendars>\n<employee_roles max_id=\"11000\" step=\"1000\"><employee_role_group id=\"11000\" "
           "max_id=\"11001\" name=\"Roles\"><employee_role id=\"11001\" code=\"R1\" rang=\"\" cost=\"40\" "
           "notes=\"\"/></employee_role_group></employee_roles>\n";
    xml += "<teams max_id=\"11000\" step=\"1000\"><team_group id=\"11000\" max_id=\"11001\" name=\"Teams\"><team "
           "id=\"11001\" code=\"T1\" name=\"Team\" email=\"\" idref_calendar=\"1\" calendar_exeption=\"\" "
           "calendar_cycle=\"\" type_productivity=\"0\" productivity=\"1\" cost=\"0\" notes=\"\"/></team_group></teams>\n";
    xml += "<employees max_id=\"" + QByteArray::number((kPersons + 10) * 100) + "\" step=\"100\">";
    for (int p = 1; p <= kPersons; ++p) {
        const QByteArray id = QByteArray::number((p + 10) * 100);
        xml += "<employee_group id=\"" + id + "\" max_id=\"" + QByteArray::number((p + 10) * 100 + 1) +
               "\" first_name=\"F" + QByteArray::number(p) + "\" last_name=\"L" + QByteArray::number(p) +
               "\" email=\"\" idref_calendar=\"" + QByteArray::number(1 + p % kCalendars) +
               "\" calendar_exeption=\"\" calendar_cycle=\"\" work_start_date=\"\" work_finish_date=\"\"><calendar_exeptions>";
        for (int a = 0; a < kAbsencesPerPerson; ++a) {
            const QByteArray month = QByteArray::number(a + 1).rightJustified(2, '0');
            xml += "<calendar_exeption start_date=\"2026-" + month + "-03\" finish_date=\"2026-" + month +
                   "-05\" type=\"U\"/>";
        }
        xml += "</calendar_exeptions><employee id=\"" + QByteArray::number((p + 10) * 100 + 1) +
               "\" code=\"E" + QByteArray::number(p) +
               "\" idref_team=\"11001\" idref_employee_role=\"11001\" efficiency=\"1\" cost=\"50\" notes=\"\"/></employee_group>";
    }
    xml += "</employees>\n<materials max_id=\"11000\" step=\"1000\"/><machine_roles max_id=\"11000\" step=\"1000\"/>"
           "<machines max_id=\"1100\" step=\"100\"/><categorys max_id=\"1100\" step=\"100\"/>"
           "<statuses max_id=\"1100\" step=\"100\"/><customers max_id=\"1100\" step=\"100\"/></kalmoro_reference>\n";
    return xml;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double TimeMs(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

bool Run(PfnMcpToolHandler pfnHandler, CKalmoroDoc* pDoc, const char* pszArguments, SMcpRequest& request)
{
    request = SMcpRequest();
    request.arguments = CMcpJson::parse(std::string(pszArguments));
    pfnHandler(pDoc, &request);
    if (!request.strError.isEmpty())
        std::fprintf(stderr, "failed: %s\n", request.strError.toStdString().c_str());
    return request.strError.isEmpty();
}

QString Load()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    g_bSilent = 1;
    QTemporaryDir folder;
    const QString strPath = folder.filePath(QStringLiteral("pool.xml"));
    QFile file(strPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(GeneratePool()) < 0)
        return 1;
    file.close();
    if (!g_reference.LoadFile(strPath))
        return 1;
    CKalmoroDoc doc;
    SMcpRequest request;
    std::vector<double> open, list, save;
    size_t nListed = 0;
    for (int n = 0; n < kRuns; ++n) {
        open.push_back(TimeMs([&] { Run(McpToolPoolEditOpen, &doc, "{}", request); }));
        list.push_back(TimeMs([&] {
            Run(McpToolCatalogList, &doc, R"({"types":["employee"],"activeOnly":false})", request);
        }));
        nListed = request.result.at("employees").size();
        Run(McpToolAbsenceSync, &doc,
            R"({"entries":[{"code":"E17","timeWindow":{"from":"01.01.2026","to":"31.01.2026"},"periods":[{"from":"12.01.2026","type":"K"}]}]})",
            request);
        save.push_back(TimeMs([&] { Run(McpToolPoolEditSave, &doc, "{}", request); }));
        Run(McpToolPoolEditClose, &doc, "{}", request);
    }
    std::printf("pool: %d calendars, %d persons, %d absences; %zu employees listed\n", kCalendars, kPersons,
                kPersons * kAbsencesPerPerson, nListed);
    std::printf("edit open         %8.1f ms (median of %d; target < 300)\n", Median(open), kRuns);
    std::printf("catalog list      %8.1f ms (median of %d; target < 200)\n", Median(list), kRuns);
    std::printf("save              %8.1f ms (median of %d; target < 1000)\n", Median(save), kRuns);
    std::printf("load average      %s\n", Load().toStdString().c_str());
    McpPoolWorkUnitDiscard();
    return 0;
}
