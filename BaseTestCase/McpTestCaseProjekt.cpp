// The project tests of the MCP suite (the tools through whole editing cycles, reports,
// baselines, read-only mode, actuals, files, time ranges, server XML and position ranges)
// and the readers of tool answers they share.
#include "BaseTestCase/McpTestCaseProjekt.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/model/Pack.h"
#include "BaseMcp/McpTools.h"
#include "BaseTestCase/McpTestCase.h"
#include "BaseTestCase/McpTestHelperJson.h"
#include "BaseTestCase/SelfTestData.h"
#include "Main/KalmoroView.h"
#include "Main/MainFrm.h"
#include "foundation/DefaultFolders.h"
#include "foundation/LockFiles.h"
#include "foundation/Settings.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/StdioFileEx.h"
#include "platform/ui/WindowMessage.h"

#include <cppunit/TestAssert.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <ctime>

// Failures name the suite's own file, whichever build ran it.
#undef CPPUNIT_SOURCELINE
#define CPPUNIT_SOURCELINE() CPPUNIT_NS::SourceLine("BaseTestCase/McpTestCaseProjekt", __LINE__)

namespace
{
using McpTestJson::J;
using McpTestJson::Obj;
using McpTestJson::Q;

bool IsUuid(const CMcpJson& node, const std::string& strUuid)
{
    return node.at("uuid").as_string() == strUuid;
}

std::string Utf8(const std::u16string& str)
{
    return McpUtf8(QStringView(str));
}
} // namespace

// --- the shared readers ---

QString CMcpTestCase::CallReport(int bSuccess)
{
    const CMcpJson answer = Call(u"velmorax_analysis_report_get", Obj(), bSuccess);
    return bSuccess ? Q(answer.at("yaml")) : QString();
}

QString CMcpTestCase::CallComparison(int bSuccess)
{
    const CMcpJson answer = Call(u"velmorax_variance_report_get", Obj(), bSuccess);
    return bSuccess ? Q(answer.at("yaml")) : QString();
}

double SumWert(const QString& strReport, const QString& strKey, int nId)
{
    const QString strSearch = QStringLiteral(", %1: %2").arg(strKey).arg(nId);
    double dSum = 0;
    for (const QString& strLine : strReport.split(QLatin1Char('\n'))) {
        if (!strLine.contains(QStringLiteral("- { from:")))
            continue;
        const qsizetype nAt = strLine.indexOf(strSearch);
        if (nAt < 0)
            continue;
        const qsizetype nBehind = nAt + strSearch.size();
        if (nBehind >= strLine.size() || (strLine[nBehind] != QLatin1Char(',') && strLine[nBehind] != QLatin1Char(' ')))
            continue;
        const qsizetype nValue = strLine.indexOf(QStringLiteral("value: "));
        CPPUNIT_ASSERT(nValue >= 0);
        const std::string strRest = strLine.mid(nValue + 7).toStdString();
        dSum += std::strtod(strRest.c_str(), nullptr);
    }
    return dSum;
}

QString FindLineContaining(const QString& strText, const QString& strPart)
{
    for (const QString& strLine : strText.split(QLatin1Char('\n'))) {
        if (strLine.contains(strPart))
            return strLine;
    }
    return QString();
}

std::int64_t ParseTestTime(const QString& strDate)
{
    int nDay = 0, nMonth = 0, nYear = 0, nHour = 0, nMinute = 0;
    std::sscanf(strDate.toStdString().c_str(), "%d.%d.%d %d:%d", &nDay, &nMonth, &nYear, &nHour, &nMinute);
    std::tm tm{};
    tm.tm_mday = nDay;
    tm.tm_mon = nMonth - 1;
    tm.tm_year = nYear - 1900;
    tm.tm_hour = nHour;
    tm.tm_min = nMinute;
    tm.tm_sec = 0;
    tm.tm_isdst = 0;
    // The 64-bit conversion fails for times before 1970; the C library here reaches further
    // back, so such times are refused alike.
    const std::time_t t = std::mktime(&tm);
    return t < 0 ? -1 : std::int64_t(t);
}

int CountEmployeeAssignments(const CMcpJson& node, const std::u16string& strUuid)
{
    if (node.has_field("uuid") && IsUuid(node, Utf8(strUuid)))
        return int(node.at("employeeAssignments").as_array().size());
    if (!node.has_field("elements"))
        return -1;
    for (const CMcpJson& element : node.at("elements").as_array()) {
        const int nCount = CountEmployeeAssignments(element, strUuid);
        if (nCount != -1)
            return nCount;
    }
    return -1;
}

const CMcpJson* FindTreeNode(const CMcpJson& node, const std::u16string& strUuid)
{
    if (node.has_field("uuid") && IsUuid(node, Utf8(strUuid)))
        return &node;
    if (!node.has_field("elements"))
        return nullptr;
    for (const CMcpJson& element : node.at("elements").as_array()) {
        if (const CMcpJson* pFound = FindTreeNode(element, strUuid))
            return pFound;
    }
    return nullptr;
}

bool HasEineZeile(const CMcpJson& tree, const std::u16string& strUuid)
{
    const CMcpJson* pNode = FindTreeNode(tree, strUuid);
    if (!pNode || !pNode->has_field("sameRow"))
        return false;
    return pNode->at("sameRow").as_bool();
}

CMcpJson FindElementDeep(const CMcpJson& elements, const std::u16string& strUuid)
{
    const std::string strWanted = Utf8(strUuid);
    for (const CMcpJson& element : elements.as_array()) {
        if (IsUuid(element, strWanted))
            return element;
        if (element.has_field("elements")) {
            CMcpJson found = FindElementDeep(element.at("elements"), strUuid);
            if (!found.is_null())
                return found;
        }
    }
    return CMcpJson::null();
}

CMcpJson FindDatesItem(const CMcpJson& answer, const std::u16string& strUuid)
{
    const std::string strWanted = Utf8(strUuid);
    for (const CMcpJson& item : answer.at("items").as_array()) {
        if (IsUuid(item, strWanted))
            return item;
    }
    CPPUNIT_FAIL("Teilprojekt nicht in items[] von velmorax_subproject_dates_from_tasks");
    return CMcpJson::null();
}

QString WBSReihenfolge(const CMcpJson& elements)
{
    QStringList names;
    for (const CMcpJson& element : elements.as_array())
        names << Q(element.at("name"));
    return names.join(QLatin1Char(','));
}

QString WBSCodesUndNummern(const CMcpJson& elements)
{
    QString str;
    for (const CMcpJson& element : elements.as_array())
        str += QStringLiteral("%1#%2 ").arg(Q(element.at("wbs"))).arg(element.at("number").as_integer());
    return str;
}

// --- the tests ---

void CMcpTestCase::testTools()
{
    CMcpJson answer = Call(u"velmorax_project_create", Obj({{"name", J("MCP Testprojekt")}, {"discardChanges", CMcpJson::boolean(true)}}));
    const std::string strProjectUuid = answer.at("uuid").as_string();
    CPPUNIT_ASSERT(!strProjectUuid.empty());
    CPPUNIT_ASSERT_EQUAL(std::string("01.01.2035 00:00"), answer.at("start").as_string());

    answer = Call(u"velmorax_project_tree_get", Obj());
    CPPUNIT_ASSERT_EQUAL(std::string("01.01.2035 00:00"), answer.at("statusDate").as_string());

    answer = Call(u"velmorax_project_update",
                  Obj({{"start", J("05.10.2026 08:00")}, {"finish", J("27.11.2026 17:00")}, {"fixed", CMcpJson::boolean(true)}}));
    CPPUNIT_ASSERT_EQUAL(std::string("MCP Testprojekt"), answer.at("name").as_string());

    answer = Call(u"velmorax_subproject_create", Obj({{"name", J("Phase 1")}}));
    const std::string strPackUuid = answer.at("uuid").as_string();
    CPPUNIT_ASSERT(!strPackUuid.empty());

    answer = Call(u"velmorax_task_create", Obj({{"parentUuid", J(strPackUuid.c_str())},
                                                {"name", J("Vorgang A")},
                                                {"start", J("05.10.2026 08:00")},
                                                {"durationHours", CMcpJson::number(16)}}));
    const std::string strTaskAUuid = answer.at("uuid").as_string();
    CPPUNIT_ASSERT(!strTaskAUuid.empty());
    CPPUNIT_ASSERT(!answer.at("milestone").as_bool());

    answer = Call(u"velmorax_task_create",
                  Obj({{"parentUuid", J(strPackUuid.c_str())}, {"name", J("Vorgang B")}, {"durationHours", CMcpJson::number(8)}}));
    const std::string strTaskBUuid = answer.at("uuid").as_string();

    answer = Call(u"velmorax_task_create",
                  Obj({{"name", J("Meilenstein Abnahme")}, {"start", J("27.11.2026 08:00")}, {"milestone", CMcpJson::boolean(true)}}));
    CPPUNIT_ASSERT(answer.at("milestone").as_bool());

    const CMcpJson link = Obj({{"predecessorUuid", J(strTaskAUuid.c_str())}, {"successorUuid", J(strTaskBUuid.c_str())}});
    Call(u"velmorax_task_dependency_create", link);
    Call(u"velmorax_task_dependency_create", link, 0);

    const CMcpJson tree = Call(u"velmorax_project_tree_get", Obj());
    CPPUNIT_ASSERT(tree.at("uuid").as_string() == strProjectUuid);
    CPPUNIT_ASSERT_EQUAL(std::string("project"), tree.at("type").as_string());
    bool bPack = false, bTaskA = false, bTaskB = false;
    for (const CMcpJson& element : tree.at("elements").as_array()) {
        if (element.at("uuid").as_string() != strPackUuid)
            continue;
        bPack = element.at("type").as_string() == "subproject";
        for (const CMcpJson& task : element.at("elements").as_array()) {
            bTaskA = bTaskA || task.at("uuid").as_string() == strTaskAUuid;
            bTaskB = bTaskB || task.at("uuid").as_string() == strTaskBUuid;
        }
    }
    CPPUNIT_ASSERT(bPack && bTaskA && bTaskB);
    const CMcpJson& dependencies = tree.at("dependencies");
    CPPUNIT_ASSERT_EQUAL(size_t(1), dependencies.as_array().size());
    CPPUNIT_ASSERT(dependencies.at(0).at("predecessorUuid").as_string() == strTaskAUuid);
    CPPUNIT_ASSERT(dependencies.at(0).at("successorUuid").as_string() == strTaskBUuid);
    CPPUNIT_ASSERT_EQUAL(std::string("finish_start"), dependencies.at(0).at("type").as_string());

    answer = Call(u"velmorax_task_update", Obj({{"uuid", J(strTaskBUuid.c_str())}, {"name", J("Vorgang B2")}}));
    CPPUNIT_ASSERT_EQUAL(std::string("Vorgang B2"), answer.at("name").as_string());

    const CMcpJson roles = ListPoolRoles();
    CPPUNIT_ASSERT_EQUAL(size_t(3), roles.at("roles").as_array().size());
    const int nRoleId = roles.at("roles").at(0).at("id").as_integer();

    CMcpJson staffing = Obj({{"taskUuid", J(strTaskAUuid.c_str())}, {"roleId", CMcpJson::number(nRoleId)}, {"quantity", CMcpJson::number(2)}});
    answer = Call(u"velmorax_task_role_assignment_set", staffing);
    CPPUNIT_ASSERT_EQUAL(size_t(1), answer.at("assignments").as_array().size());
    staffing["quantity"] = CMcpJson::number(0);
    answer = Call(u"velmorax_task_role_assignment_set", staffing);
    CPPUNIT_ASSERT_EQUAL(size_t(0), answer.at("assignments").as_array().size());

    Call(u"velmorax_task_dependency_delete", link);
    Call(u"velmorax_task_dependency_delete", link, 0);
    Call(u"velmorax_subproject_delete", Obj({{"uuid", J(strTaskBUuid.c_str())}}), 0);
    Call(u"velmorax_task_delete", Obj({{"uuid", J(strPackUuid.c_str())}}), 0);
    Call(u"velmorax_task_delete", Obj({{"uuid", J(strTaskBUuid.c_str())}}));

    answer = Call(u"velmorax_project_tree_get", Obj());
    CPPUNIT_ASSERT(!McpJsonSerialize(answer).contains(McpQString(strTaskBUuid)));

    const CMcpJson project = Obj({{"uuid", J(strProjectUuid.c_str())}});
    Call(u"velmorax_element_delete", project, 0);
    Call(u"velmorax_subproject_delete", project, 0);

    Call(u"velmorax_task_create", Obj({{"name", J("Kaputtes Datum")}, {"start", J("31.02.2026 08:00")}}), 0);
    Call(u"velmorax_task_create", Obj({{"name", J("Kaputtes Format")}, {"start", J("2026/10/05")}}), 0);
    const CMcpJson german = Call(u"velmorax_task_create", Obj({{"name", J("ISO-Datum")}, {"start", J("05.10.2026 08:00")}}));
    answer = Call(u"velmorax_task_create", Obj({{"name", J("ISO-Datum 2")}, {"start", J("2026-10-05T08:00")}}));
    CPPUNIT_ASSERT_MESSAGE("ISO-Eingabe muss denselben Termin ergeben wie die deutsche Form",
                           answer.at("start").as_string() == german.at("start").as_string());
    CPPUNIT_ASSERT_MESSAGE("die Ausgabe bleibt DD.MM.YYYY hh:mm", answer.at("start").as_string() == "05.10.2026 08:00");
    Call(u"velmorax_task_create", Obj({{"name", J("ISO-Datum 3")}, {"start", J("2026-10-05")}}));
    Call(u"velmorax_task_create", Obj({{"name", J("Zonenangabe")}, {"start", J("2026-10-05T08:00Z")}}), 0);

    Call(u"velmorax_subproject_create", Obj(), 0);
    Call(u"velmorax_task_role_assignment_set",
         Obj({{"taskUuid", J(strTaskAUuid.c_str())}, {"roleId", CMcpJson::number(987654321)}, {"quantity", CMcpJson::number(1)}}), 0);
    Call(u"does_not_exist", Obj(), 0);
    Call(u"velmorax_project_create", Obj({{"discardChanges", CMcpJson::boolean(true)}}));
}

void CMcpTestCase::testReadOnly()
{
    Call(u"velmorax_project_create", Obj({{"name", J("MCP ReadOnly")}, {"discardChanges", CMcpJson::boolean(true)}}));
    const std::string strTaskA =
        Call(u"velmorax_task_create", Obj({{"name", J("Vorgang A")}, {"durationHours", CMcpJson::number(8)}})).at("uuid").as_string();
    const QString strVorher = McpJsonSerialize(Call(u"velmorax_project_tree_get", Obj()));

    // From here to the switch back a failed check leaves the setting on; tear-down restores it.
    g_settings.Mcp.bReadOnly = 1;
    CPPUNIT_ASSERT_EQUAL(size_t(37), CMcpTools::ToolsList().as_array().size());
    Call(u"velmorax_task_create", Obj({{"name", J("Vorgang B")}, {"durationHours", CMcpJson::number(8)}}), 0);
    Call(u"velmorax_task_update", Obj({{"uuid", J(strTaskA.c_str())}, {"durationHours", CMcpJson::number(16)}}), 0);
    Call(u"velmorax_baseline_create", Obj(), 0);
    Call(u"velmorax_timescale_apply", Obj({{"level", CMcpJson::number(7)}}), 0);
    Call(u"velmorax_project_file_save", Obj(), 0);
    Call(u"velmorax_history_undo", Obj(), 0);
    const CMcpJson team = Obj({{"projectUuid", J("")}, {"teamId", CMcpJson::number(11001)}});
    Call(u"velmorax_project_team_preference_set", team, 0);
    Call(u"velmorax_project_team_preference_remove", team, 0);
    Call(u"does_not_exist", Obj(), 0);
    Call(u"velmorax_resource_pool_catalog_list", Obj());
    Call(u"velmorax_resource_pool_get", Obj());
    Call(u"velmorax_baseline_list", Obj());
    CallZeitskala();
    Call(u"velmorax_window_layout_get", Obj());
    Call(u"velmorax_property_panel_get", Obj());
    CPPUNIT_ASSERT(McpJsonSerialize(Call(u"velmorax_project_tree_get", Obj())) == strVorher);
    g_settings.Mcp.bReadOnly = 0;

    CPPUNIT_ASSERT_EQUAL(CMcpTools::Registry().size(), CMcpTools::ToolsList().as_array().size());
    Call(u"velmorax_task_update", Obj({{"uuid", J(strTaskA.c_str())}, {"durationHours", CMcpJson::number(16)}}));
    Call(u"velmorax_project_create", Obj({{"discardChanges", CMcpJson::boolean(true)}}));
}

void CMcpTestCase::testZeitraumPruefung()
{
    Call(u"velmorax_project_create", Obj({{"name", J("MCP Zeitraum")}, {"discardChanges", CMcpJson::boolean(true)}}));
    Call(u"velmorax_project_update",
         Obj({{"start", J("05.10.2026 08:00")}, {"finish", J("27.11.2026 17:00")}, {"fixed", CMcpJson::boolean(true)}}));
    Call(u"velmorax_task_create", Obj({{"name", J("Vorgang A")}, {"start", J("05.10.2026 08:00")}, {"durationHours", CMcpJson::number(16)}}));
    Call(u"velmorax_task_create", Obj({{"name", J("Vorgang B")}, {"start", J("20.11.2026 08:00")}, {"durationHours", CMcpJson::number(16)}}));
    const CMcpJson vorher = Call(u"velmorax_project_tree_get", Obj());
    const std::string strStart = vorher.at("start").as_string();
    const std::string strEnde = vorher.at("finish").as_string();

    // Refused: a start after the earliest element (strict is the default), a finish before the
    // latest, and strict named.
    Call(u"velmorax_project_update", Obj({{"start", J("01.11.2026 08:00")}}), 0);
    Call(u"velmorax_project_update", Obj({{"finish", J("01.11.2026 17:00")}}), 0);
    Call(u"velmorax_project_update", Obj({{"start", J("01.11.2026 08:00")}, {"validationMode", J("strict")}}), 0);
    CPPUNIT_ASSERT(McpJsonSerialize(Call(u"velmorax_project_tree_get", Obj())) == McpJsonSerialize(vorher));

    Call(u"velmorax_project_update", Obj({{"name", J("MCP Zeitraum (umbenannt)")}}));
    CMcpJson erweitert = Call(u"velmorax_project_update", Obj({{"start", J("01.11.2026 08:00")}, {"validationMode", J("extend")}}));
    CPPUNIT_ASSERT(strStart == erweitert.at("start").as_string());
    CPPUNIT_ASSERT(strEnde == erweitert.at("finish").as_string());
    erweitert = Call(u"velmorax_project_update", Obj({{"finish", J("31.12.2026 17:00")}, {"validationMode", J("extend")}}));
    CPPUNIT_ASSERT(erweitert.at("finish").as_string() == "31.12.2026 17:00");

    Call(u"velmorax_project_update", Obj({{"start", J("05.10.2026 08:00")}, {"validationMode", J("vielleicht")}}), 0);
    const CMcpJson erzwungen = Call(u"velmorax_project_update", Obj({{"start", J("01.11.2026 08:00")}, {"validationMode", J("force")}}));
    CPPUNIT_ASSERT(erzwungen.at("start").as_string() == "01.11.2026 08:00");
    Call(u"velmorax_project_create", Obj({{"discardChanges", CMcpJson::boolean(true)}}));
}

void CMcpTestCase::testIstDaten()
{
    Call(u"velmorax_project_create", Obj({{"name", J("MCP Istdaten")}, {"discardChanges", CMcpJson::boolean(true)}}));
    Call(u"velmorax_project_update",
         Obj({{"start", J("05.10.2026 08:00")}, {"finish", J("27.11.2026 17:00")}, {"fixed", CMcpJson::boolean(true)}}));
    const std::string strTaskA =
        Call(u"velmorax_task_create", Obj({{"name", J("Vorgang A")}, {"start", J("05.10.2026 08:00")}, {"durationHours", CMcpJson::number(16)}}))
            .at("uuid")
            .as_string();
    const std::string strTaskB =
        Call(u"velmorax_task_create", Obj({{"name", J("Vorgang B")}, {"durationHours", CMcpJson::number(16)}})).at("uuid").as_string();
    Call(u"velmorax_task_dependency_create", Obj({{"predecessorUuid", J(strTaskA.c_str())}, {"successorUuid", J(strTaskB.c_str())}}));
    const CMcpJson roles = ListPoolRoles();
    CPPUNIT_ASSERT_EQUAL(size_t(3), roles.at("roles").as_array().size());
    const int nRoleId = roles.at("roles").at(0).at("id").as_integer();
    Call(u"velmorax_task_role_assignment_set",
         Obj({{"taskUuid", J(strTaskA.c_str())}, {"roleId", CMcpJson::number(nRoleId)}, {"quantity", CMcpJson::number(1)}}));

    const CMcpJson taskA = Obj({{"uuid", J(strTaskA.c_str())}});
    CMcpJson progress = taskA;
    progress["progressPercent"] = CMcpJson::number(50);
    CMcpJson answer = Call(u"velmorax_task_progress_set", progress);
    CPPUNIT_ASSERT_DOUBLES_EQUAL(50, answer.at("progressPercent").as_double(), 0.01);
    CPPUNIT_ASSERT_DOUBLES_EQUAL(answer.at("effortHours").as_double() / 2, answer.at("effortDoneHours").as_double(), 0.01);

    CMcpJson tree = Call(u"velmorax_project_tree_get", Obj());
    CPPUNIT_ASSERT(tree.has_field("statusDate"));
    bool bFound = false;
    for (const CMcpJson& element : tree.at("elements").as_array()) {
        if (element.at("uuid").as_string() == strTaskA) {
            CPPUNIT_ASSERT_DOUBLES_EQUAL(50, element.at("progressPercent").as_double(), 0.01);
            bFound = true;
        }
    }
    CPPUNIT_ASSERT(bFound);

    for (const int nPercent : {101, -1}) {
        progress["progressPercent"] = CMcpJson::number(nPercent);
        Call(u"velmorax_task_progress_set", progress, 0);
    }
    Call(u"velmorax_task_progress_set", taskA, 0);

    // A status date before the project start is lifted to it.
    answer = Call(u"velmorax_project_status_date_set", Obj({{"statusDate", J("01.01.2026 00:00")}}));
    CPPUNIT_ASSERT(answer.at("statusDate").as_string() == "05.10.2026 08:00");
    answer = Call(u"velmorax_project_status_date_set", Obj({{"statusDate", J("07.10.2026 08:00")}}));
    CPPUNIT_ASSERT(answer.at("statusDate").as_string() == "07.10.2026 08:00");

    Call(u"velmorax_task_progress_recalculate", Obj());
    tree = Call(u"velmorax_project_tree_get", Obj());
    for (const CMcpJson& element : tree.at("elements").as_array()) {
        if (element.at("uuid").as_string() == strTaskA)
            CPPUNIT_ASSERT_DOUBLES_EQUAL(100, element.at("progressPercent").as_double(), 0.01);
    }

    Call(u"velmorax_task_progress_set", Obj({{"uuid", J(strTaskB.c_str())}, {"progressPercent", CMcpJson::number(0)}}));
    Call(u"velmorax_project_status_date_reschedule", Obj());
    tree = Call(u"velmorax_project_tree_get", Obj());
    for (const CMcpJson& element : tree.at("elements").as_array()) {
        if (element.at("uuid").as_string() == strTaskB)
            CPPUNIT_ASSERT(ParseTestTime(Q(element.at("start"))) >= ParseTestTime(QStringLiteral("07.10.2026 08:00")));
    }

    g_settings.Mcp.bReadOnly = 1;
    progress["progressPercent"] = CMcpJson::number(10);
    Call(u"velmorax_task_progress_set", progress, 0);
    Call(u"velmorax_project_status_date_reschedule", Obj(), 0);
    g_settings.Mcp.bReadOnly = 0;
    Call(u"velmorax_project_create", Obj({{"discardChanges", CMcpJson::boolean(true)}}));
}

void CMcpTestCase::testAnalysis()
{
    const CMcpJson bTrue = CMcpJson::boolean(true);
    Call(u"velmorax_project_create", Obj({{"name", J("MCP Analyse")}, {"discardChanges", bTrue}}));
    Call(u"velmorax_project_update", Obj({{"start", J("05.10.2026 08:00")}, {"finish", J("27.11.2026 17:00")}, {"fixed", bTrue}}));
    const std::string strP1 = Call(u"velmorax_subproject_create", Obj({{"name", J("Phase 1")}})).at("uuid").as_string();
    const std::string strA = Call(u"velmorax_task_create", Obj({{"parentUuid", J(strP1.c_str())},
                                                                 {"name", J("Vorgang A")},
                                                                 {"start", J("05.10.2026 08:00")},
                                                                 {"durationHours", CMcpJson::number(16)}}))
                                 .at("uuid")
                                 .as_string();
    const std::string strB =
        Call(u"velmorax_task_create", Obj({{"parentUuid", J(strP1.c_str())}, {"name", J("Vorgang B")}, {"durationHours", CMcpJson::number(8)}}))
            .at("uuid")
            .as_string();
    Call(u"velmorax_task_dependency_create", Obj({{"predecessorUuid", J(strA.c_str())}, {"successorUuid", J(strB.c_str())}}));

    const CMcpJson katalog = Call(u"velmorax_resource_pool_catalog_list", Obj());
    CPPUNIT_ASSERT(katalog.has_field("roles") && katalog.has_field("teams") && katalog.has_field("employees"));
    CMcpJson answer = Call(u"velmorax_resource_pool_catalog_list", Obj({{"types", CMcpJson::array({J("role")})}}));
    CPPUNIT_ASSERT(answer.has_field("roles") && !answer.has_field("employees"));
    Call(u"velmorax_resource_pool_catalog_list", Obj({{"types", CMcpJson::array({J("unbekannt")})}}), 0);

    answer = Call(u"velmorax_analysis_option_list", Obj());
    CPPUNIT_ASSERT_EQUAL(size_t(14), answer.at("views").as_array().size());
    int nMitStruktur = 0;
    for (const CMcpJson& view : answer.at("views").as_array()) {
        if (view.has_field("groupings")) {
            CPPUNIT_ASSERT(!view.at("groupings").as_array().size() == 0);
            const std::string strName = view.at("name").as_string();
            const size_t nSoll = strName == "role"                                                       ? 5
                                 : strName == "material"                                                 ? 0
                                 : strName == "employee_capacity" || strName == "machine_capacity" ? 5
                                                                                                         : 4;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, nSoll, view.at("displays").as_array().size());
            ++nMitStruktur;
        } else {
            CPPUNIT_ASSERT(!view.has_field("displays"));
        }
    }
    CPPUNIT_ASSERT_EQUAL(8, nMitStruktur);
    CPPUNIT_ASSERT_EQUAL(std::string("gantt"), answer.at("currentState").at("view").as_string());
    CallReport(0);

    const CMcpJson roles = ListPoolRoles();
    CPPUNIT_ASSERT_EQUAL(size_t(3), roles.at("roles").as_array().size());
    const int nRolleId = roles.at("roles").at(0).at("id").as_integer();
    const bool bRolle = nRolleId != -1;
    Call(u"velmorax_task_role_assignment_set",
         Obj({{"taskUuid", J(strA.c_str())}, {"roleId", CMcpJson::number(nRolleId)}, {"quantity", CMcpJson::number(2)}}));
    Call(u"velmorax_view_state_apply", Obj(), 0);
    answer = ApplyView(Obj({{"name", J("role")}, {"display", J("absolute")}}));
    CPPUNIT_ASSERT_EQUAL(std::string("role"), answer.at("view").at("name").as_string());
    CPPUNIT_ASSERT_EQUAL(std::string("absolute"), answer.at("view").at("display").as_string());

    // Two working days of the role twice, in the configured effort unit.
    const double dExpected = 115200.0 / double(m_pKalmoroDoc->m_pBase->m_pMainPack->GetVolumeUnitSeconds());
    QString strReport = CallReport();
    CPPUNIT_ASSERT_EQUAL(qsizetype(0), strReport.indexOf(QStringLiteral("report:\n")));
    CPPUNIT_ASSERT(strReport.contains(QStringLiteral("view: role")));
    CPPUNIT_ASSERT(strReport.contains(QStringLiteral("timeFilterActive: false")));
    if (bRolle) {
        CPPUNIT_ASSERT(strReport.contains(QStringLiteral("roles:")));
        CPPUNIT_ASSERT_DOUBLES_EQUAL(dExpected, SumWert(strReport, QStringLiteral("roleId"), nRolleId), 0.01);
    }
    CPPUNIT_ASSERT(CallReport() == strReport);

    answer = ApplyView(Obj({{"grouping", CMcpJson::array({J("role"), J("project")})}}));
    const CMcpJson& grouping = answer.at("view").at("grouping");
    CPPUNIT_ASSERT_EQUAL(size_t(2), grouping.as_array().size());
    CPPUNIT_ASSERT(grouping.at(0).as_string() == "role" && grouping.at(1).as_string() == "project");
    if (bRolle) {
        strReport = CallReport();
        CPPUNIT_ASSERT(strReport.contains(QStringLiteral("projectUuid:")) && strReport.contains(QStringLiteral("projects:")));
        CPPUNIT_ASSERT_DOUBLES_EQUAL(dExpected, SumWert(strReport, QStringLiteral("roleId"), nRolleId), 0.01);
        const CMcpJson tree = Call(u"velmorax_project_tree_get", Obj());
        int nGeprueft = 0;
        for (const QString& strLine : strReport.split(QLatin1Char('\n'))) {
            const QString strMarke = QStringLiteral(", projectUuid: ");
            const qsizetype nAt = strLine.indexOf(strMarke);
            if (!strLine.contains(QStringLiteral("- { from:")) || nAt < 0)
                continue;
            QString strBezug = strLine.mid(nAt + strMarke.size());
            const qsizetype nEnde = strBezug.indexOf(QRegularExpression(QStringLiteral("[, }]")));
            if (nEnde >= 0)
                strBezug.truncate(nEnde);
            while (strBezug.startsWith(QLatin1Char('\'')) || strBezug.startsWith(QLatin1Char('"')))
                strBezug.remove(0, 1);
            while (strBezug.endsWith(QLatin1Char('\'')) || strBezug.endsWith(QLatin1Char('"')))
                strBezug.chop(1);
            bool bBekannt = false;
            for (const CMcpJson& element : tree.at("elements").as_array())
                bBekannt = bBekannt || Q(element.at("uuid")) == strBezug;
            CPPUNIT_ASSERT_MESSAGE(QStringLiteral("der Projektbezug '%1' einer Report-Zeile gehoert zu keinem Element").arg(strBezug).toStdString(),
                                   bBekannt);
            ++nGeprueft;
        }
        CPPUNIT_ASSERT_MESSAGE("der Report muss Zeilen mit Projektbezug tragen", nGeprueft >= 1);
    }
    ApplyView(Obj({{"grouping", CMcpJson::array({J("project"), J("team")})}}), 0);
    ApplyTimeFilter(Obj({{"from", J("05.10.2026 00:00")}}), 0);
    answer = ApplyTimeFilter(Obj({{"from", J("05.10.2026 00:00")}, {"to", J("12.10.2026 00:00")}}));
    CPPUNIT_ASSERT(answer.at("timeFilter").at("active").as_bool());
    strReport = CallReport();
    CPPUNIT_ASSERT(strReport.contains(QStringLiteral("timeFilterActive: true")));
    if (bRolle)
        CPPUNIT_ASSERT(SumWert(strReport, QStringLiteral("roleId"), nRolleId) <= dExpected + 0.01);
    answer = ApplyTimeFilter(Obj({{"active", CMcpJson::boolean(false)}}));
    CPPUNIT_ASSERT(!answer.at("timeFilter").at("active").as_bool());

    const std::string strQ4 = Call(u"velmorax_subproject_create", Obj({{"name", J("Phase: \"Q4\" #2")}})).at("uuid").as_string();
    const std::string strC = Call(u"velmorax_task_create", Obj({{"parentUuid", J(strQ4.c_str())},
                                                                 {"name", J("Vorgang C")},
                                                                 {"start", J("05.10.2026 08:00")},
                                                                 {"durationHours", CMcpJson::number(8)}}))
                                 .at("uuid")
                                 .as_string();
    if (bRolle) {
        Call(u"velmorax_task_role_assignment_set",
             Obj({{"taskUuid", J(strC.c_str())}, {"roleId", CMcpJson::number(nRolleId)}, {"quantity", CMcpJson::number(1)}}));
        CPPUNIT_ASSERT(CallReport().contains(QStringLiteral("name: \"Phase: \\\"Q4\\\" #2\"")));
    }

    // The first employee without absences and shift cycles.
    int nMitarbeiterId = -1;
    for (const CMcpJson& employee : katalog.at("employees").as_array()) {
        if (nMitarbeiterId != -1)
            break;
        const int nId = employee.at("id").as_integer();
        const CMcpJson resource = Call(u"velmorax_resource_pool_resource_get", Obj({{"type", J("employee")}, {"id", CMcpJson::number(nId)}}));
        if (resource.at("absences").as_array().size() == 0 && resource.at("shiftCycles").as_array().size() == 0)
            nMitarbeiterId = nId;
    }
    CPPUNIT_ASSERT(nMitarbeiterId != -1);
    CMcpJson besetzung = Obj({{"taskUuid", J(strB.c_str())}, {"employeeId", CMcpJson::number(nMitarbeiterId)}, {"quantity", CMcpJson::number(1)}});
    answer = Call(u"velmorax_task_employee_assignment_set", besetzung);
    CPPUNIT_ASSERT_EQUAL(size_t(1), answer.at("employeeAssignments").as_array().size());
    ApplyView(Obj({{"name", J("employee")}}));
    CPPUNIT_ASSERT(SumWert(CallReport(), QStringLiteral("employeeId"), nMitarbeiterId) > 0);
    besetzung["quantity"] = CMcpJson::number(0);
    answer = Call(u"velmorax_task_employee_assignment_set", besetzung);
    CPPUNIT_ASSERT(answer.at("employeeAssignments").as_array().size() == 0);
    besetzung["employeeId"] = CMcpJson::number(987654321);
    besetzung["quantity"] = CMcpJson::number(1);
    Call(u"velmorax_task_employee_assignment_set", besetzung, 0);

    // Switching view and time filter is one undo step.
    const CMcpJson vorher = Call(u"velmorax_analysis_option_list", Obj()).at("currentState");
    answer = Call(u"velmorax_view_state_apply", Obj({{"view", Obj({{"name", J("team")}})},
                                                      {"timeFilter", Obj({{"from", J("05.10.2026 00:00")}, {"to", J("12.10.2026 00:00")}})}}));
    CPPUNIT_ASSERT_EQUAL(std::string("team"), answer.at("view").at("name").as_string());
    CPPUNIT_ASSERT(answer.at("timeFilter").at("active").as_bool());
    SendWindowMessage(m_pMainFrame, WM_COMMAND, MakeWParam(CKalmoroView::nIdEditUndo, 0), 0);
    PumpMessages();
    const CMcpJson nachher = Call(u"velmorax_analysis_option_list", Obj()).at("currentState");
    CPPUNIT_ASSERT(McpJsonSerialize(nachher.at("view")) == McpJsonSerialize(vorher.at("view")));
    CPPUNIT_ASSERT_EQUAL(vorher.at("timeFilter").at("active").as_bool(), nachher.at("timeFilter").at("active").as_bool());

    const std::string strP2 = Call(u"velmorax_subproject_create", Obj({{"name", J("Phase 2")}})).at("uuid").as_string();
    answer = Call(u"velmorax_element_move", Obj({{"uuid", J(strB.c_str())}, {"newParentUuid", J(strP2.c_str())}}));
    CPPUNIT_ASSERT(answer.at("parentUuid").as_string() == strP2);
    CMcpJson tree = Call(u"velmorax_project_tree_get", Obj());
    CPPUNIT_ASSERT_EQUAL(size_t(1), tree.at("dependencies").as_array().size());
    bool bUnderPack2 = false;
    for (const CMcpJson& element : tree.at("elements").as_array()) {
        if (element.at("uuid").as_string() != strP2)
            continue;
        for (const CMcpJson& child : element.at("elements").as_array())
            bUnderPack2 = bUnderPack2 || child.at("uuid").as_string() == strB;
    }
    CPPUNIT_ASSERT(bUnderPack2);
    Call(u"velmorax_element_move", Obj({{"uuid", tree.at("uuid")}}), 0);
    Call(u"velmorax_element_move", Obj({{"uuid", J(strP2.c_str())}, {"newParentUuid", J(strP2.c_str())}}), 0);

    answer = Call(u"velmorax_element_reorder", Obj({{"orderedUuids", CMcpJson::array({J(strP2.c_str()), J(strP1.c_str()), J(strQ4.c_str())})}}));
    CPPUNIT_ASSERT(answer.at("children").at(0).at("uuid").as_string() == strP2);
    tree = Call(u"velmorax_project_tree_get", Obj());
    CPPUNIT_ASSERT(tree.at("elements").at(0).at("uuid").as_string() == strP2);
    Call(u"velmorax_element_reorder", Obj({{"orderedUuids", CMcpJson::array({J(strP1.c_str())})}}), 0);
    Call(u"velmorax_element_reorder", Obj({{"orderedUuids", CMcpJson::array({J(strP1.c_str()), J(strP1.c_str()), J(strP2.c_str())})}}), 0);

    const struct {
        const char* pszView;
        const char* pszDarstellung;
        int bErfolg;
    } darstellung[] = {
        {"role", "absolute", 1},
        {"role", "relative", 1},
        {"role", "max", 1},
        {"role", "average", 1},
        {"role", "fte", 1},
        {"role", "percent_role", 0},
        {"role", "percent_all", 0},
        {"team", "fte", 0},
        {"employee_capacity", "percent_role", 1},
        {"employee_capacity", "percent_all", 1},
        {"employee_capacity", "average", 0},
        {"employee_capacity", "fte", 0},
        {"material", "absolute", 0},
    };
    for (const auto& row : darstellung) {
        answer = ApplyView(Obj({{"name", J(row.pszView)}, {"display", J(row.pszDarstellung)}}), row.bErfolg);
        if (row.bErfolg)
            CPPUNIT_ASSERT_EQUAL(std::string(row.pszDarstellung), answer.at("view").at("display").as_string());
    }

    ApplyView(Obj({{"name", J("employee_capacity")}, {"display", J("absolute")}}));
    strReport = CallReport();
    CPPUNIT_ASSERT(strReport.contains(QStringLiteral("- { from:")) && !strReport.contains(QStringLiteral(", percent: ")));
    ApplyView(Obj({{"display", J("percent_role")}}));
    CPPUNIT_ASSERT(CallReport().contains(QStringLiteral(", percent: ")));

    if (bRolle) {
        ApplyView(Obj({{"name", J("role")},
                       {"display", J("absolute")},
                       {"grouping", CMcpJson::array({J("role")})},
                       {"taskChart", bTrue},
                       {"aggregateTasks", CMcpJson::boolean(false)}}));
        Call(u"velmorax_outline_apply", Obj({{"outline", J("expanded")}}));
        answer = Call(u"velmorax_row_selection_apply", Obj({{"row", Obj({{"roleId", CMcpJson::number(nRolleId)}})}}));
        CPPUNIT_ASSERT(answer.at("selected").as_bool() && !answer.at("row").has_field("taskUuid"));
        const CMcpJson zeileA = Obj({{"row", Obj({{"roleId", CMcpJson::number(nRolleId)}, {"taskUuid", J(strA.c_str())}})}});
        answer = Call(u"velmorax_row_selection_apply", zeileA);
        CPPUNIT_ASSERT(answer.at("selected").as_bool() && answer.at("row").has_field("taskUuid"));
        CPPUNIT_ASSERT(answer.at("row").at("taskUuid").as_string() == strA);
        const CMcpJson gelesen = Call(u"velmorax_row_selection_get", Obj());
        CPPUNIT_ASSERT(McpJsonSerialize(gelesen.at("row")) == McpJsonSerialize(answer.at("row")));
        Call(u"velmorax_row_selection_apply", Obj({{"row", Obj({{"roleId", CMcpJson::number(nRolleId)}, {"taskUuid", J(strB.c_str())}})}}), 0);
        ApplyView(Obj({{"taskChart", CMcpJson::boolean(false)}}));
        Call(u"velmorax_row_selection_apply", zeileA, 0);
    }
    Call(u"velmorax_project_create", Obj({{"discardChanges", bTrue}}));
}

void CMcpTestCase::testBasisplan()
{
    const CMcpJson bTrue = CMcpJson::boolean(true);
    Call(u"velmorax_project_create", Obj({{"name", J("MCP Basisplan")}, {"discardChanges", bTrue}}));
    Call(u"velmorax_project_update", Obj({{"start", J("05.10.2026 08:00")}, {"finish", J("27.11.2026 17:00")}, {"fixed", bTrue}}));
    const std::string strP1 = Call(u"velmorax_subproject_create", Obj({{"name", J("Phase 1")}})).at("uuid").as_string();
    const std::string strA = Call(u"velmorax_task_create", Obj({{"parentUuid", J(strP1.c_str())},
                                                                 {"name", J("Vorgang A")},
                                                                 {"start", J("05.10.2026 08:00")},
                                                                 {"durationHours", CMcpJson::number(16)}}))
                                 .at("uuid")
                                 .as_string();
    const std::string strB =
        Call(u"velmorax_task_create", Obj({{"parentUuid", J(strP1.c_str())}, {"name", J("Vorgang B")}, {"durationHours", CMcpJson::number(8)}}))
            .at("uuid")
            .as_string();
    Call(u"velmorax_task_dependency_create", Obj({{"predecessorUuid", J(strA.c_str())}, {"successorUuid", J(strB.c_str())}}));
    const CMcpJson roles = ListPoolRoles();
    CPPUNIT_ASSERT_EQUAL(size_t(3), roles.at("roles").as_array().size());
    const int nRolleId = roles.at("roles").at(0).at("id").as_integer();
    Call(u"velmorax_task_role_assignment_set",
         Obj({{"taskUuid", J(strA.c_str())}, {"roleId", CMcpJson::number(nRolleId)}, {"quantity", CMcpJson::number(2)}}));

    CMcpJson answer = Call(u"velmorax_baseline_list", Obj());
    CPPUNIT_ASSERT(answer.at("plans").as_array().size() == 0);
    CPPUNIT_ASSERT(!answer.at("selection").at("dynamic").as_bool());
    answer = ApplyView(Obj({{"name", J("time_variance")}}));
    CPPUNIT_ASSERT_EQUAL(std::string("time_variance"), answer.at("view").at("name").as_string());
    CPPUNIT_ASSERT(answer.has_field("baseline"));
    CallComparison(0);
    ApplyView(Obj({{"name", J("time_variance")}, {"grouping", CMcpJson::array({J("role")})}}), 0);

    answer = Call(u"velmorax_baseline_create", Obj({{"name", J("Plan V1")}}));
    const int64_t nPlan1 = answer.at("number").as_number().to_int64();
    CPPUNIT_ASSERT_EQUAL(std::string("Plan V1"), answer.at("name").as_string());
    answer = Call(u"velmorax_baseline_list", Obj());
    CPPUNIT_ASSERT_EQUAL(size_t(1), answer.at("plans").as_array().size());
    CPPUNIT_ASSERT_EQUAL(nPlan1, answer.at("selection").at("number").as_number().to_int64());
    CPPUNIT_ASSERT(!answer.at("selection").at("dynamic").as_bool());

    Call(u"velmorax_task_update", Obj({{"uuid", J(strA.c_str())}, {"durationHours", CMcpJson::number(24)}}));
    QString strYaml = CallComparison();
    CPPUNIT_ASSERT(strYaml.contains(QStringLiteral("view: time_variance")) && strYaml.contains(QStringLiteral("dynamic: false")));
    QString strLineA = FindLineContaining(strYaml, McpQString(strA));
    CPPUNIT_ASSERT(!strLineA.isEmpty());
    for (const char* pszPart : {"baseline: {", "durationHours: 16", "durationHours: 24", "variance: {", "durationHours: 8"})
        CPPUNIT_ASSERT_MESSAGE(pszPart, strLineA.contains(QString::fromUtf8(pszPart)));
    CPPUNIT_ASSERT(CallComparison() == strYaml);

    const std::string strC =
        Call(u"velmorax_task_create", Obj({{"parentUuid", J(strP1.c_str())}, {"name", J("Nachtrag")}, {"durationHours", CMcpJson::number(8)}}))
            .at("uuid")
            .as_string();
    strYaml = CallComparison();
    const QString strLineC = FindLineContaining(strYaml, McpQString(strC));
    CPPUNIT_ASSERT(!strLineC.isEmpty());
    CPPUNIT_ASSERT(strLineC.contains(QStringLiteral("baselineMissing: true")) && !strLineC.contains(QStringLiteral("variance")));

    ApplyView(Obj({{"name", J("effort_variance")}}));
    strYaml = CallComparison();
    CPPUNIT_ASSERT(strYaml.contains(QStringLiteral("view: effort_variance")));
    strLineA = FindLineContaining(strYaml, McpQString(strA));
    CPPUNIT_ASSERT(strLineA.contains(QStringLiteral("effort:")));
    if (nRolleId != -1) {
        CPPUNIT_ASSERT(strLineA.contains(QStringLiteral("variance: { effort:")));
        CPPUNIT_ASSERT(!strLineA.contains(QStringLiteral("variance: { effort: 0 }")));
        CPPUNIT_ASSERT(strLineA.contains(QStringLiteral("progressPercent:")));
    }
    ApplyView(Obj({{"name", J("cost_variance")}}));
    strYaml = CallComparison();
    CPPUNIT_ASSERT(strYaml.contains(QStringLiteral("view: cost_variance")));
    CPPUNIT_ASSERT(FindLineContaining(strYaml, McpQString(strA)).contains(QStringLiteral("cost:")));

    const int64_t nPlan2 = Call(u"velmorax_baseline_create", Obj({{"name", J("Plan V2")}})).at("number").as_number().to_int64();
    CPPUNIT_ASSERT(nPlan2 != nPlan1);
    CPPUNIT_ASSERT_EQUAL(size_t(2), Call(u"velmorax_baseline_list", Obj()).at("plans").as_array().size());
    SendWindowMessage(m_pMainFrame, WM_COMMAND, MakeWParam(CKalmoroView::nIdEditUndo, 0), 0);
    PumpMessages();
    answer = Call(u"velmorax_baseline_list", Obj());
    CPPUNIT_ASSERT_EQUAL(size_t(1), answer.at("plans").as_array().size());
    CPPUNIT_ASSERT_EQUAL(nPlan1, answer.at("selection").at("number").as_number().to_int64());

    answer = Call(u"velmorax_baseline_select", Obj({{"number", CMcpJson::number(0)}}));
    CPPUNIT_ASSERT(answer.at("selection").at("dynamic").as_bool());
    ApplyView(Obj({{"name", J("time_variance")}}));
    CPPUNIT_ASSERT(CallComparison().contains(QStringLiteral("dynamic: true")));
    answer = Call(u"velmorax_baseline_select", Obj({{"number", CMcpJson::number(double(nPlan1))}}));
    CPPUNIT_ASSERT(!answer.at("selection").at("dynamic").as_bool());
    CPPUNIT_ASSERT_EQUAL(std::string("Plan V1"), answer.at("selection").at("name").as_string());

    Call(u"velmorax_baseline_select", Obj({{"number", CMcpJson::number(99)}}), 0);
    Call(u"velmorax_baseline_delete", Obj({{"number", CMcpJson::number(99)}}), 0);
    Call(u"velmorax_baseline_delete", Obj({{"number", CMcpJson::number(0)}}), 0);
    Call(u"velmorax_baseline_select", Obj(), 0);
    answer = Call(u"velmorax_baseline_delete", Obj({{"number", CMcpJson::number(double(nPlan1))}}));
    CPPUNIT_ASSERT(answer.at("plans").as_array().size() == 0);
    Call(u"velmorax_baseline_select", Obj({{"number", CMcpJson::number(0)}}), 0);
    CallComparison(0);
    Call(u"velmorax_project_create", Obj({{"discardChanges", bTrue}}));
}

void CMcpTestCase::testLagebereich()
{
    const CMcpJson bTrue = CMcpJson::boolean(true);
    const auto Uuid = [](const CMcpJson& answer) { return answer.at("uuid").as_string(); };
    Call(u"velmorax_project_create", Obj({{"name", J("MCP Freier Puffer")}, {"discardChanges", bTrue}}));
    Call(u"velmorax_project_update", Obj({{"start", J("05.10.2026 08:00")}, {"finish", J("12.10.2026 17:00")}, {"fixed", bTrue}}));
    CMcpJson answer = Call(u"velmorax_project_status_date_set", Obj({{"statusDate", J("05.10.2026 08:00")}}));
    CPPUNIT_ASSERT_EQUAL(std::string("05.10.2026 08:00"), answer.at("statusDate").as_string());

    // The chain A -> B -> C fills the fixed period exactly.
    const char* const pszKette[] = {"Vorgang A", "Vorgang B", "Vorgang C"};
    std::vector<std::string> strUuid;
    for (const char* pszName : pszKette) {
        strUuid.push_back(Uuid(Call(u"velmorax_task_create", Obj({{"name", J(pszName)}, {"durationHours", CMcpJson::number(16)}}))));
        if (strUuid.size() > 1)
            Call(u"velmorax_task_dependency_create",
                 Obj({{"predecessorUuid", J(strUuid[strUuid.size() - 2].c_str())}, {"successorUuid", J(strUuid.back().c_str())}}));
    }
    const std::string strD = Uuid(Call(u"velmorax_task_create", Obj({{"name", J("Vorgang D")}, {"durationHours", CMcpJson::number(8)}})));
    const std::string strE = Uuid(
        Call(u"velmorax_task_create", Obj({{"name", J("Vorgang E")}, {"start", J("07.10.2026 08:00")}, {"durationHours", CMcpJson::number(8)}})));
    Call(u"velmorax_task_update", Obj({{"uuid", J(strE.c_str())}, {"fixed", bTrue}}));
    const std::string strF = Uuid(
        Call(u"velmorax_task_create", Obj({{"name", J("Vorgang F")}, {"start", J("05.10.2026 08:00")}, {"durationHours", CMcpJson::number(16)}})));
    Call(u"velmorax_task_progress_set", Obj({{"uuid", J(strF.c_str())}, {"progressPercent", CMcpJson::number(50)}}));
    const std::string strG = Uuid(
        Call(u"velmorax_task_create", Obj({{"name", J("Vorgang G")}, {"start", J("06.10.2026 08:00")}, {"durationHours", CMcpJson::number(16)}})));
    Call(u"velmorax_task_progress_set", Obj({{"uuid", J(strG.c_str())}, {"progressPercent", CMcpJson::number(50)}}));

    // The range only on request.
    const CMcpJson ohne = Call(u"velmorax_project_tree_get", Obj());
    const CMcpJson* pTask = FindTreeNode(ohne, McpQString(strUuid[0]).toStdU16String());
    CPPUNIT_ASSERT(pTask);
    CPPUNIT_ASSERT(!pTask->has_field("earliestStart") && !pTask->has_field("startReserveHours"));
    CPPUNIT_ASSERT(McpJsonSerialize(Call(u"velmorax_project_tree_get", Obj({{"includePositionRange", CMcpJson::boolean(false)}}))) ==
                   McpJsonSerialize(ohne));
    const CMcpJson mit = Call(u"velmorax_project_tree_get", Obj({{"includePositionRange", bTrue}}));
    CPPUNIT_ASSERT(!mit.has_field("earliestStart") && !mit.has_field("finishReserveHours"));

    const auto Find = [](const CMcpJson& tree, const std::string& strUuidTask) {
        const CMcpJson* pFound = FindTreeNode(tree, McpQString(strUuidTask).toStdU16String());
        CPPUNIT_ASSERT(pFound);
        return pFound;
    };
    const auto Reserves = [](const CMcpJson* pFound, double dStart, double dFinish, const std::string& strMessage) {
        CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(strMessage, dStart, pFound->at("startReserveHours").as_double(), 0.01);
        CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(strMessage, dFinish, pFound->at("finishReserveHours").as_double(), 0.01);
    };
    for (size_t n = 0; n < strUuid.size(); ++n) {
        pTask = Find(mit, strUuid[n]);
        Reserves(pTask, 0, 0, pszKette[n]);
        CPPUNIT_ASSERT(pTask->at("earliestStart").as_string() == pTask->at("start").as_string());
        CPPUNIT_ASSERT(pTask->at("latestFinish").as_string() == pTask->at("finish").as_string());
    }
    pTask = Find(mit, strD);
    CPPUNIT_ASSERT_EQUAL(std::string("12.10.2026 17:00"), pTask->at("latestFinish").as_string());
    Reserves(pTask, 0, 168, std::string());
    pTask = Find(mit, strE);
    CPPUNIT_ASSERT(pTask->at("fixed").as_bool());
    Reserves(pTask, 0, 0, std::string());
    Reserves(Find(mit, strF), 0, 0, std::string());
    pTask = Find(mit, strG);
    CPPUNIT_ASSERT_EQUAL(std::string("06.10.2026 08:00"), pTask->at("start").as_string());
    CPPUNIT_ASSERT_EQUAL(std::string("05.10.2026 08:00"), pTask->at("earliestStart").as_string());
    CPPUNIT_ASSERT_EQUAL(std::string("06.10.2026 17:00"), pTask->at("latestFinish").as_string());
    Reserves(pTask, 24, -24, std::string());
    CPPUNIT_ASSERT(McpJsonSerialize(Call(u"velmorax_project_tree_get", Obj({{"includePositionRange", bTrue}}))) == McpJsonSerialize(mit));

    // The earliest start never lies before the status date.
    Call(u"velmorax_project_status_date_set", Obj({{"statusDate", J("07.10.2026 08:00")}}));
    const CMcpJson spaeter = Call(u"velmorax_project_tree_get", Obj({{"includePositionRange", bTrue}}));
    pTask = Find(spaeter, strUuid[0]);
    CPPUNIT_ASSERT_EQUAL(std::string("05.10.2026 08:00"), pTask->at("start").as_string());
    CPPUNIT_ASSERT_EQUAL(std::string("07.10.2026 08:00"), pTask->at("earliestStart").as_string());
    CPPUNIT_ASSERT_DOUBLES_EQUAL(-48, pTask->at("startReserveHours").as_double(), 0.01);
    Call(u"velmorax_project_status_date_set", Obj({{"statusDate", J("05.10.2026 08:00")}}));

    g_settings.Builder.bReserve = false;
    Call(u"velmorax_project_tree_get", Obj({{"includePositionRange", bTrue}}), 0);
    Call(u"velmorax_project_tree_get", Obj());
    g_settings.Builder.bReserve = true;
    g_settings.Mcp.bReadOnly = 1;
    Call(u"velmorax_project_tree_get", Obj({{"includePositionRange", bTrue}}));
    g_settings.Mcp.bReadOnly = 0;
    Call(u"velmorax_project_create", Obj({{"discardChanges", bTrue}}));
}

void CMcpTestCase::testSisXmlExport()
{
    const CMcpJson bTrue = CMcpJson::boolean(true);
    Call(u"velmorax_project_create", Obj({{"name", J("MCP SIS-Export")}, {"discardChanges", bTrue}}));
    Call(u"velmorax_project_update", Obj({{"start", J("05.10.2026 08:00")}, {"finish", J("27.11.2026 17:00")}, {"fixed", bTrue}}));
    const std::string strPhase = Call(u"velmorax_subproject_create", Obj({{"name", J("Phase 1")}})).at("uuid").as_string();
    const std::string strA = Call(u"velmorax_task_create", Obj({{"parentUuid", J(strPhase.c_str())},
                                                                 {"name", J("Vorgang A")},
                                                                 {"start", J("05.10.2026 08:00")},
                                                                 {"durationHours", CMcpJson::number(16)}}))
                                 .at("uuid")
                                 .as_string();
    const std::string strAbnahme =
        Call(u"velmorax_task_create",
             Obj({{"parentUuid", J(strPhase.c_str())}, {"name", J("Abnahme")}, {"start", J("09.10.2026 08:00")}, {"milestone", bTrue}}))
            .at("uuid")
            .as_string();
    Call(u"velmorax_task_dependency_create", Obj({{"predecessorUuid", J(strA.c_str())}, {"successorUuid", J(strAbnahme.c_str())}}));

    const QString strTemp = GetSelfTestTempFolder() + QLatin1Char('/');
    const QString strDatei = strTemp + QStringLiteral("McpSisExport.xml");
    const QString strUpload = strTemp + QStringLiteral("McpSisUpload.xml");
    QFile::remove(strDatei);
    QFile::remove(strUpload);
    const CMcpJson datei = McpJsonString(strDatei);

    Call(u"velmorax_project_file_export_xml", Obj({{"path", J("relativ.xml")}}), 0);
    Call(u"velmorax_project_file_export_xml", Obj({{"path", McpJsonString(strDatei + QStringLiteral(".kpj"))}}), 0);
    const CMcpJson export1 = Call(u"velmorax_project_file_export_xml", Obj({{"path", datei}}));
    CPPUNIT_ASSERT(Q(export1.at("path")) == strDatei);
    CPPUNIT_ASSERT(QFileInfo::exists(strDatei));
    Call(u"velmorax_project_file_export_xml", Obj({{"path", datei}}), 0);
    Call(u"velmorax_project_file_export_xml", Obj({{"path", datei}, {"overwrite", bTrue}}));
    // The exports give the project no file of its own.
    Call(u"velmorax_project_file_save", Obj(), 0);

    QByteArray strXml;
    CPPUNIT_ASSERT_MESSAGE("Exportdatei nicht lesbar", ReadFileBytes(strDatei, &strXml));
    CPPUNIT_ASSERT_MESSAGE("XML-Deklaration fehlt oder ist nicht UTF-8", strXml.indexOf("<?xml version=\"1.0\" encoding=\"UTF-8\"") == 0);
    CPPUNIT_ASSERT_MESSAGE("Stylesheet-Anweisung des Trial-Bestands fehlt",
                           QRegularExpression(QStringLiteral("<\\?xml-stylesheet type=\"text/xsl\" href=\"https?://[^/\"]+/v6/kalmoro\\.xsl\"\\?>"))
                                   .match(QString::fromLatin1(strXml))
                                   .capturedStart() > 0);
    CPPUNIT_ASSERT_MESSAGE("Wurzel kalmoro mit Speicherversion fehlt", strXml.indexOf("<kalmoro version=\"13\"") > 0);
    CPPUNIT_ASSERT_MESSAGE("x-schema steht in der Datei", strXml.indexOf("x-schema:") < 0);

    int nVorgaenge = 0;
    int nPacks = 0;
    CountTreeElements(Call(u"velmorax_project_tree_get", Obj()), &nVorgaenge, &nPacks);
    CPPUNIT_ASSERT_EQUAL(2, nVorgaenge);
    CPPUNIT_ASSERT_EQUAL(1, nPacks);
    CPPUNIT_ASSERT_EQUAL_MESSAGE("Vorgangszahl der XML weicht vom Baum ab", nVorgaenge, CountSubstringOccurrences(strXml, "<task "));
    CPPUNIT_ASSERT_EQUAL_MESSAGE("Teilprojektzahl der XML weicht vom Baum ab", nPacks + 1, CountSubstringOccurrences(strXml, "<subproject "));

    // The export is the upload document with the stylesheet instruction.
    CKalmoroDoc* pDoc = m_pMainFrame->GetActiveDocument();
    CPPUNIT_ASSERT(pDoc);
    pDoc->BuildSisProjectXml(pDoc->m_pBase->m_pMainPack, 1814400, g_settings.strXmlStylesheet).Save(strUpload);
    QByteArray arrUpload;
    CPPUNIT_ASSERT_MESSAGE("Upload-Dokument nicht lesbar", ReadFileBytes(strUpload, &arrUpload));
    QByteArray strKopie = strXml;
    const qsizetype nPos = strKopie.indexOf("<?xml-stylesheet");
    CPPUNIT_ASSERT(nPos > 0);
    const qsizetype nEnde = strKopie.indexOf("?>", nPos);
    CPPUNIT_ASSERT(nEnde > nPos);
    // The instruction with the line end the writer puts behind every node before the root.
    qsizetype nBis = nEnde + 2;
    if (nBis < strKopie.size() && strKopie[nBis] == '\n')
        ++nBis;
    strKopie.remove(nPos, nBis - nPos);
    CPPUNIT_ASSERT_MESSAGE("Export und Upload-Dokument sind nicht byte-gleich", arrUpload == strKopie);
    QFile::remove(strDatei);
    QFile::remove(strUpload);

    // No export while a portfolio is open.
    const QString strKpj = strTemp + QStringLiteral("McpSisExport.kpj");
    const QString strKpp = strTemp + QStringLiteral("McpSisExport.kpp");
    for (const QString& strPath : {strKpj, GetLockFilePath(strKpj), strKpp})
        QFile::remove(strPath);
    Call(u"velmorax_project_file_save_as", Obj({{"path", McpJsonString(strKpj)}, {"overwrite", bTrue}}));
    {
        CStdioFileEx file(strKpp, CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        file.WriteText(strKpj + QLatin1Char('\n'), 65001);
        file.Close();
    }
    Call(u"velmorax_portfolio_file_open", Obj({{"path", McpJsonString(strKpp)}, {"discardChanges", bTrue}}));
    Call(u"velmorax_project_file_export_xml", Obj({{"path", datei}}), 0);
    for (const QString& strPath : {strKpp, strKpj, GetLockFilePath(strKpj)})
        QFile::remove(strPath);
    Call(u"velmorax_project_create", Obj({{"discardChanges", bTrue}}));
}

void CMcpTestCase::testSitzung()
{
    const CMcpJson bTrue = CMcpJson::boolean(true);
    const std::string strProjekt =
        Call(u"velmorax_project_create", Obj({{"name", J("MCP Sitzung")}, {"discardChanges", bTrue}})).at("uuid").as_string();
    Call(u"velmorax_project_update", Obj({{"start", J("05.10.2026 08:00")}, {"finish", J("27.11.2026 17:00")}, {"fixed", bTrue}}));
    const std::string strPhase = Call(u"velmorax_subproject_create", Obj({{"name", J("Phase 1")}})).at("uuid").as_string();
    const std::string strA = Call(u"velmorax_task_create", Obj({{"parentUuid", J(strPhase.c_str())},
                                                                 {"name", J("Vorgang A")},
                                                                 {"start", J("05.10.2026 08:00")},
                                                                 {"durationHours", CMcpJson::number(16)}}))
                                 .at("uuid")
                                 .as_string();
    const std::u16string strAWide = McpQString(strA).toStdU16String();

    CMcpJson answer = Call(u"velmorax_subproject_update",
                           Obj({{"uuid", J(strPhase.c_str())}, {"name", J("Phase 1 (geändert)")}, {"notes", J("MCP-Notiz")}}));
    CPPUNIT_ASSERT(answer.at("name").as_string() == "Phase 1 (geändert)");
    Call(u"velmorax_subproject_update", Obj({{"uuid", J(strProjekt.c_str())}, {"name", J("Neu")}}), 0);
    Call(u"velmorax_subproject_update", Obj({{"uuid", J(strPhase.c_str())}}), 0);
    Call(u"velmorax_subproject_update", Obj({{"uuid", J("gibt-es-nicht")}, {"name", J("Neu")}}), 0);

    const int nMitarbeiter = Call(u"velmorax_resource_pool_catalog_list", Obj()).at("employees").at(0).at("id").as_integer();
    answer = Call(u"velmorax_task_employee_assignment_set",
                  Obj({{"taskUuid", J(strA.c_str())}, {"employeeId", CMcpJson::number(nMitarbeiter)}, {"quantity", CMcpJson::number(1)}}));
    CPPUNIT_ASSERT(answer.at("employeeAssignments").at(0).at("employeeId").as_integer() == nMitarbeiter);
    CPPUNIT_ASSERT(!answer.at("employeeAssignments").at(0).at("name").as_string().empty());
    CPPUNIT_ASSERT(CountEmployeeAssignments(Call(u"velmorax_project_tree_get", Obj()), strAWide) == 1);
    answer = Call(u"velmorax_history_undo", Obj());
    CPPUNIT_ASSERT(!answer.at("command").as_string().empty() && answer.at("moreRedo").as_bool());
    CPPUNIT_ASSERT(CountEmployeeAssignments(Call(u"velmorax_project_tree_get", Obj()), strAWide) == 0);
    answer = Call(u"velmorax_history_redo", Obj());
    CPPUNIT_ASSERT(!answer.at("command").as_string().empty() && answer.at("moreUndo").as_bool());
    CPPUNIT_ASSERT(CountEmployeeAssignments(Call(u"velmorax_project_tree_get", Obj()), strAWide) == 1);
    Call(u"velmorax_history_redo", Obj(), 0);

    const QString strDatei = GetSelfTestTempFolder() + QStringLiteral("/McpSitzungTest.kpj");
    QFile::remove(strDatei);
    QFile::remove(GetLockFilePath(strDatei));
    const CMcpJson datei = McpJsonString(strDatei);
    Call(u"velmorax_project_file_save", Obj(), 0);
    Call(u"velmorax_project_file_save_as", Obj({{"path", J("relativ.kpj")}}), 0);
    Call(u"velmorax_project_file_save_as", Obj({{"path", McpJsonString(strDatei + QStringLiteral(".xml"))}}), 0);
    answer = Call(u"velmorax_project_file_save_as", Obj({{"path", datei}}));
    CPPUNIT_ASSERT(Q(answer.at("path")) == strDatei);
    Call(u"velmorax_project_file_save_as", Obj({{"path", datei}}), 0);
    Call(u"velmorax_project_file_save_as", Obj({{"path", datei}, {"overwrite", bTrue}}));
    Call(u"velmorax_project_file_save", Obj());
    Call(u"velmorax_task_create", Obj({{"name", J("Nach dem Speichern")}, {"durationHours", CMcpJson::number(8)}}));
    {
        // The test mode keeps documents unmodified; the flag is set past it.
        const bool bTestMode = g_bTestMode;
        g_bTestMode = false;
        m_pMainFrame->GetActiveDocument()->SetModifiedFlag(true);
        g_bTestMode = bTestMode;
    }
    CPPUNIT_ASSERT(m_pMainFrame->GetActiveDocument()->IsModified());
    Call(u"velmorax_project_file_open", Obj({{"path", datei}}), 0);
    answer = Call(u"velmorax_project_file_open", Obj({{"path", datei}, {"discardChanges", bTrue}}));
    CPPUNIT_ASSERT(answer.at("name").as_string() == "MCP Sitzung");
    CPPUNIT_ASSERT(answer.at("uuid").as_string() == strProjekt);
    const QString strBaum = McpJsonSerialize(Call(u"velmorax_project_tree_get", Obj()));
    CPPUNIT_ASSERT(strBaum.contains(McpQString(strPhase)));
    CPPUNIT_ASSERT(!strBaum.contains(QStringLiteral("Nach dem Speichern")));
    Call(u"velmorax_project_file_open", Obj({{"path", McpJsonString(strDatei + QStringLiteral(".fehlt.kpj"))}}), 0);

    answer = Call(u"velmorax_resource_pool_get", Obj());
    CPPUNIT_ASSERT(answer.at("source").as_string() == "file");
    CPPUNIT_ASSERT(answer.at("employees").as_integer() == 4);
    CPPUNIT_ASSERT(answer.at("roles").as_integer() == 3);
    CPPUNIT_ASSERT(answer.at("teams").as_integer() == 0);
    CPPUNIT_ASSERT(answer.at("calendars").as_integer() == 1);
    const QString strReferenz = GetSelfTestDataPath(QStringLiteral("TC/Work/Kalmoro300.xml"));
    const CMcpJson referenz = McpJsonString(strReferenz);
    Call(u"velmorax_resource_pool_file_select", Obj({{"path", referenz}}), 0);
    Call(u"velmorax_project_create", Obj({{"discardChanges", bTrue}}));
    Call(u"velmorax_history_undo", Obj(), 0);
    Call(u"velmorax_history_redo", Obj(), 0);

    const QString strPoolDatei = g_strFileReference;
    answer = Call(u"velmorax_resource_pool_file_select", Obj({{"path", referenz}}));
    CPPUNIT_ASSERT(answer.at("source").as_string() == "file");
    CPPUNIT_ASSERT(answer.at("employees").as_integer() == 300);
    Call(u"velmorax_resource_pool_file_select", Obj({{"path", J("relativ.xml")}}), 0);
    Call(u"velmorax_resource_pool_file_select", Obj({{"path", McpJsonString(strReferenz + QStringLiteral(".fehlt.xml"))}}), 0);

    // The configured pool file as it was (tear-down puts it back too when a check fails).
    g_strFileReference = strPoolDatei;
    SaveReferenceFileSetting();
    if (m_nAltePoolId != -1)
        SaveSisConnectionSettings();
    Call(u"velmorax_project_create", Obj({{"discardChanges", bTrue}}));
    QFile::remove(strDatei);
    QFile::remove(GetLockFilePath(strDatei));
}
