// The MCP suite's fixture, its in-process call, call wrappers and file helpers, the suite's
// registration and order, and the contract tests of the tool table (names, annotations,
// wording, schema shapes, refused arguments, argument and result names).
#include "BaseTestCase/McpTestCase.h"

#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpError.h"
#include "BaseMcp/McpHandOff.h"
#include "BaseMcp/McpPoolWorkUnit.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/McpTools.h"
#include "BaseTestCase/McpTestHelper.h"
#include "BaseTestCase/McpTestHelperJson.h"
#include "BaseTestCase/SelfTestData.h"
#include "BaseTestCase/VirtualProjectTestCase.h"
#include "foundation/DateTimeText.h"
#include "foundation/DefaultFolders.h"
#include "foundation/Settings.h"
#include "foundation/SisConnectionSettings.h"

#include <QFile>
#include <QStringList>

#include <iterator>

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpTestCase, "Mcp");
// LoadTestReferencePool reads the reference pool of the test data.
static const CSelfTestDataUser g_mcpDataUser("Mcp");

namespace
{
using McpTestJson::Arr;
using McpTestJson::J;
using McpTestJson::Obj;

std::string Narrow(const QString& str)
{
    return str.toLocal8Bit().toStdString();
}

QString Q(const std::string& str)
{
    return McpQString(str);
}

QString Text(const char16_t* psz)
{
    return QString::fromUtf16(psz);
}

QString Description(const SMcpToolEntry& entry)
{
    return Q(entry.tool.at("description").as_string());
}
} // namespace

// --- the suite's order ---

const char* const g_pszMcpTestOrder[] = {
    "testDokuBestand",
    "testRegistry",
    "testAnnotationen",
    "testVertragWirkung",
    "testHandlerTabelle",
    "testSchema",
    "testSchemaFehler",
    "testVertrag",
    "testVertragArgumente",
    "testVertragErgebnis",
    "testVertragSprache",
    "testLaufzeitTexte",
    "testQuelltextWache",
    "testSprachFixture",
    "testTools",
    "testAnalysis",
    "testStammdaten",
    "testBasisplan",
    "testReadOnly",
    "testIstDaten",
    "testSitzung",
    "testZeitskala",
    "testViewLayout",
    "testLeistenNetz",
    "testZusatzansicht",
    "testViewState",
    "testFavorit",
    "testFavoritNachOeffnen",
    "testFavoritNachVerwalten",
    "testFavoritUnbekannteRessourcen",
    "testDialog",
    "testZeitraumPruefung",
    "testPoolArbeitseinheit",
    "testStammdatenWerkzeuge",
    "testAbwesenheiten",
    "testKalenderPflege",
    "testFeiertagsimport",
    "testLagebereich",
    "testSplit",
    "testVerschieben",
    "testTeam",
    "testAssistent",
    "testGemeinsameNutzung",
    "testExklusivMenue",
    "testMaschinenTeilen",
    "testMaterial",
    "testVorgangsart",
    "testTerminierung",
    "testTermineAusVorgaengen",
    "testSortieren",
    "testNummerieren",
    "testFixierung",
    "testPackEigenschaften",
    "testPortfolio",
    "testPortfolioKonflikt",
    "testPortfolioWieProjekt",
    "testBaumStufenweise",
    "testKonflikte",
    "testGliederung",
    "testGliederungZeile",
    "testAnsichtSpalten",
    "testAnsichtSpalteInhalt",
    "testAnsichtSpaltenReihenfolge",
    "testVerknuepfungVorbedingungen",
    "testZuweisungProduktivpfad",
    "testAufwandsverteilungVorgang",
    "testAufwandsverteilungWirkung",
    "testSchichtkalender",
    "testFortschrittNachfuehrung",
    "testZusatzansichtRibbon",
    "testZusatzansichtWechsel",
    "testRessourcenNutzung",
    "testSisXmlExport",
    "testWarnungOhneKasten",
    "testVorgangsfelder",
    "testVorgangsfilter",
    "testVorgangsfilterOhneSchritt",
    "testFilterlisteNachUndo",
    "testAnlegenBleibtTrotzFilter",
    "testFremdeUuidsNachDateiwechsel",
    "testDiagrammGruppenzeile",
    "testZeitgeberKasten",
    "testAufnahmemodus",
    "testAufnahmemodusWerkzeug",
    "testRollbackNachlauf",
    "testAnsichtBeschaeftigt",
    "testGruppierungKombination",
    "testGruppierungOptionsliste",
    "testOptionslisteAnsicht",
    "testGruppierungMerkmalOhneProjekt",
    "testSisOhneNetz",
    "testDokumenteOhneNetz",
    "testPortfolioOhneNetz",
    "testOrdnerOhneNetz",
};
const int g_nMcpTestOrderCount = int(std::size(g_pszMcpTestOrder));

bool IsMcpTestSubsequence(const std::vector<std::string>& names, std::string* pstrFault)
{
    int nNext = 0;
    for (const std::string& strName : names) {
        const std::string strPrefix = "CMcpTestCase::";
        bool bFound = false;
        if (strName.rfind(strPrefix, 0) == 0) {
            const std::string strMethod = strName.substr(strPrefix.size());
            while (nNext < g_nMcpTestOrderCount && !bFound)
                bFound = strMethod == g_pszMcpTestOrder[nNext++];
        }
        if (!bFound) {
            if (pstrFault)
                *pstrFault = strName;
            return false;
        }
    }
    return true;
}

// --- the fixture ---

CMcpTestCase::CMcpTestCase() : m_dialogsLetzte(CMcpJson::null()) {}

CMcpTestCase::~CMcpTestCase() = default;

void CMcpTestCase::setUp()
{
    AttachToMainFrame();
    m_nAltePoolId = g_reference.m_nClientId;
    m_strAltePoolDatei = g_reference.m_strFileName;
    m_strAlteReferenzDatei = g_strFileReference;
    m_bAltNurLesen = g_settings.Mcp.bReadOnly;
    g_settings.Mcp.bReadOnly = 0;
    m_bAltReserve = g_settings.Builder.bReserve;
    g_settings.Builder.bReserve = true;
    g_timeTestFixedStart = MakeDateTime(u"01.01.35 00:00");

    const QString strPool = GetSelfTestTempFolder() + QStringLiteral("/McpTestPool.xml");
    {
        CResourceReference pool;
        BuildMcpTestPool(pool);
        CPPUNIT_ASSERT_MESSAGE(Narrow(QStringLiteral("Testpool nicht schreibbar: ") + strPool), pool.SaveFile(strPool));
    }
    CPPUNIT_ASSERT_MESSAGE("Testpool McpTestPool.xml nicht ladbar", g_reference.LoadFile(strPool));
    g_reference.m_nClientId = -1;
    g_reference.m_nVersionId = -1;
}

void CMcpTestCase::tearDown()
{
    if (!m_strlstWieProjektDateien.isEmpty()) {
        // A test ended before its clean-up: close the portfolio unsaved and delete its files.
        SMcpRequest request;
        request.strName = QStringLiteral("velmorax_project_create");
        request.arguments = CMcpJson::object({{"discardChanges", CMcpJson::boolean(true)}});
        CMcpHandOff::Send(request);
        PumpMessages();
        for (const QString& strPfad : std::as_const(m_strlstWieProjektDateien))
            QFile::remove(strPfad);
        m_strlstWieProjektDateien.clear();
    }
    g_settings.Mcp.bReadOnly = m_bAltNurLesen;
    g_settings.Builder.bReserve = m_bAltReserve;
    g_timeTestFixedStart = 0;
    McpPoolWorkUnitDiscard();
    if (g_strFileReference != m_strAlteReferenzDatei) {
        g_strFileReference = m_strAlteReferenzDatei;
        SaveReferenceFileSetting();
        if (m_nAltePoolId != -1)
            SaveSisConnectionSettings();
    }
    if (m_nAltePoolId != -1)
        g_reference.LoadFromServer(m_nAltePoolId);
    else if (!m_strAltePoolDatei.isEmpty())
        g_reference.LoadFile(m_strAltePoolDatei);
}

CMcpJson CMcpTestCase::Call(const char16_t* pszTool, CMcpJson arguments, int bSuccess)
{
    SMcpRequest request;
    request.strName = pszTool ? QString::fromUtf16(pszTool) : QString();
    request.arguments = arguments;
    // The same hand-off as a connection thread's; from this thread it runs at once.
    const bool bHandedOver = CMcpHandOff::Send(request);
    PumpMessages();
    m_strLetzterFehlerCode = request.strErrorCode;
    m_strLetzterFehler = request.strError;
    m_dialogsLetzte = request.dialogs;

    const QString strTool = request.strName;
    CPPUNIT_ASSERT_MESSAGE(Narrow(strTool + QStringLiteral(": keine Uebergabe an das Hauptfenster")), bHandedOver);
    if (bSuccess) {
        CPPUNIT_ASSERT_MESSAGE(Narrow(strTool + QStringLiteral(": ") + request.strError), request.strError.isEmpty());
    } else {
        CPPUNIT_ASSERT_MESSAGE(Narrow(strTool + QStringLiteral(": ") + request.strError), !request.strError.isEmpty());
        const std::string strCodeMessage =
            Narrow(strTool + QStringLiteral(": Fehlercode '") + request.strErrorCode + QStringLiteral("'"));
        CPPUNIT_ASSERT_MESSAGE(strCodeMessage, !request.strErrorCode.isEmpty());
        CPPUNIT_ASSERT_MESSAGE(strCodeMessage, CMcpError::IsKnown(request.strErrorCode));
    }
    CPPUNIT_ASSERT_MESSAGE(Narrow(request.strInternalError), request.strInternalError.isEmpty());
    return request.result;
}

CMcpJson CMcpTestCase::ApplyView(const CMcpJson& view, int bSuccess)
{
    return Call(u"velmorax_view_state_apply", Obj({{"view", view}}), bSuccess);
}

CMcpJson CMcpTestCase::ApplyTimeFilter(const CMcpJson& filter, int bSuccess)
{
    return Call(u"velmorax_view_state_apply", Obj({{"timeFilter", filter}}), bSuccess);
}

CMcpJson CMcpTestCase::ListPoolRoles()
{
    return Call(u"velmorax_resource_pool_catalog_list", Obj({{"types", Arr({J("role")})}}));
}

CMcpJson CMcpTestCase::CallZeitskala()
{
    return Call(u"velmorax_view_state_get", Obj()).at("timescale");
}

CMcpJson CMcpTestCase::SyncAbsences(const CMcpJson& entry, int bSuccess)
{
    CMcpJson answer = Call(u"velmorax_resource_absence_sync", Obj({{"entries", Arr({entry})}}), bSuccess);
    if (!bSuccess)
        return answer;
    return answer.at("entries").at(0);
}

// --- the file helpers ---

void LoadTestReferencePool()
{
    const QString strPool = GetSelfTestDataPath(QStringLiteral("TC/Work/Kalmoro300.xml"));
    CPPUNIT_ASSERT_MESSAGE("Referenzpool TC\\Work\\Kalmoro300.xml nicht ladbar", g_reference.LoadFile(strPool));
}

void CountTreeElements(const CMcpJson& node, int* pnTasks, int* pnSubprojects)
{
    if (!node.has_field("elements"))
        return;
    for (const CMcpJson& element : node.at("elements").as_array()) {
        if (element.at("type").as_string() == "subproject")
            ++*pnSubprojects;
        else
            ++*pnTasks;
        CountTreeElements(element, pnTasks, pnSubprojects);
    }
}

int CountSubstringOccurrences(const QByteArray& strText, const char* pszFind)
{
    if (!pszFind)
        return 0;
    int nCount = 0;
    for (qsizetype nPos = strText.indexOf(pszFind); nPos >= 0; nPos = strText.indexOf(pszFind, nPos + 1))
        ++nCount;
    return nCount;
}

bool ReadFileBytes(const QString& strPath, QByteArray* pBytes)
{
    pBytes->clear();
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *pBytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

bool IsSameFileContent(const QString& strFirst, const QString& strSecond)
{
    QByteArray first;
    if (!ReadFileBytes(strFirst, &first))
        return false;
    QByteArray second;
    if (!ReadFileBytes(strSecond, &second))
        return false;
    return first == second;
}

bool ReadDocNumber(const QString& strDoc, const QString& strLabel, int* pnValue)
{
    const QString strPattern = QStringLiteral("| %1 |").arg(strLabel);
    const qsizetype nStart = strDoc.indexOf(strPattern);
    if (nStart < 0)
        return false;
    const qsizetype nCell = nStart + strPattern.size();
    const qsizetype nEnd = strDoc.indexOf(u'|', nCell);
    if (nEnd < 0)
        return false;
    const QString strCell = strDoc.mid(nCell, nEnd - nCell).trimmed();
    if (strCell.isEmpty())
        return false;
    // Sign and leading digits, as the C run-time reads them; no number reads as 0.
    *pnValue = std::atoi(strCell.toLatin1().constData());
    return true;
}

// --- the contract tables ---

const char16_t* const g_pszVertragTools[] = {
    u"velmorax_analysis_option_list",
    u"velmorax_analysis_report_get",
    u"velmorax_baseline_create",
    u"velmorax_baseline_delete",
    u"velmorax_baseline_list",
    u"velmorax_baseline_select",
    u"velmorax_calendar_create",
    u"velmorax_calendar_delete",
    u"velmorax_calendar_list",
    u"velmorax_calendar_source_get",
    u"velmorax_calendar_source_import",
    u"velmorax_calendar_update",
    u"velmorax_document_sis_create",
    u"velmorax_document_sis_delete",
    u"velmorax_document_sis_get",
    u"velmorax_document_sis_list",
    u"velmorax_document_sis_update",
    u"velmorax_element_delete",
    u"velmorax_element_move",
    u"velmorax_element_reorder",
    u"velmorax_element_subproject_group",
    u"velmorax_fixed_element_list",
    u"velmorax_folder_sis_create",
    u"velmorax_folder_sis_delete",
    u"velmorax_folder_sis_list",
    u"velmorax_folder_sis_move",
    u"velmorax_folder_sis_update",
    u"velmorax_history_redo",
    u"velmorax_history_undo",
    u"velmorax_machine_sharing_create",
    u"velmorax_machine_sharing_release",
    u"velmorax_outline_apply",
    u"velmorax_outline_get",
    u"velmorax_outline_row_apply",
    u"velmorax_portfolio_file_open",
    u"velmorax_portfolio_project_files_save",
    u"velmorax_portfolio_sis_create",
    u"velmorax_portfolio_sis_delete",
    u"velmorax_portfolio_sis_list",
    u"velmorax_portfolio_sis_open",
    u"velmorax_portfolio_sis_save",
    u"velmorax_portfolio_sis_update",
    u"velmorax_project_conflict_list",
    u"velmorax_project_create",
    u"velmorax_project_dates_from_tasks",
    u"velmorax_project_file_export_xml",
    u"velmorax_project_file_open",
    u"velmorax_project_file_save",
    u"velmorax_project_file_save_as",
    u"velmorax_project_renumber",
    u"velmorax_project_reschedule",
    u"velmorax_project_sis_delete",
    u"velmorax_project_sis_list",
    u"velmorax_project_sis_open",
    u"velmorax_project_sis_save",
    u"velmorax_project_sis_save_as",
    u"velmorax_project_sort",
    u"velmorax_project_status_date_reschedule",
    u"velmorax_project_status_date_set",
    u"velmorax_project_team_preference_remove",
    u"velmorax_project_team_preference_set",
    u"velmorax_project_tree_get",
    u"velmorax_project_update",
    u"velmorax_property_panel_close",
    u"velmorax_property_panel_get",
    u"velmorax_property_panel_open",
    u"velmorax_resource_absence_list",
    u"velmorax_resource_absence_sync",
    u"velmorax_resource_pool_catalog_list",
    u"velmorax_resource_pool_edit_close",
    u"velmorax_resource_pool_edit_open",
    u"velmorax_resource_pool_edit_save",
    u"velmorax_resource_pool_file_select",
    u"velmorax_resource_pool_get",
    u"velmorax_resource_pool_resource_create",
    u"velmorax_resource_pool_resource_delete",
    u"velmorax_resource_pool_resource_get",
    u"velmorax_resource_pool_resource_update",
    u"velmorax_resource_pool_sis_list",
    u"velmorax_resource_pool_sis_select",
    u"velmorax_resource_usage_list",
    u"velmorax_resource_usage_set",
    u"velmorax_row_selection_apply",
    u"velmorax_row_selection_get",
    u"velmorax_session_dialogs_set",
    u"velmorax_subproject_create",
    u"velmorax_subproject_dates_from_tasks",
    u"velmorax_subproject_delete",
    u"velmorax_subproject_update",
    u"velmorax_task_create",
    u"velmorax_task_delete",
    u"velmorax_task_dependency_create",
    u"velmorax_task_dependency_delete",
    u"velmorax_task_employee_assignment_set",
    u"velmorax_task_machine_assignment_set",
    u"velmorax_task_machine_role_assignment_derive",
    u"velmorax_task_machine_role_assignment_set",
    u"velmorax_task_material_assignment_set",
    u"velmorax_task_progress_recalculate",
    u"velmorax_task_progress_set",
    u"velmorax_task_resource_assignment_fill",
    u"velmorax_task_resource_assignment_remove",
    u"velmorax_task_resource_candidate_list",
    u"velmorax_task_role_assignment_derive",
    u"velmorax_task_role_assignment_set",
    u"velmorax_task_split",
    u"velmorax_task_split_options_get",
    u"velmorax_task_update",
    u"velmorax_timescale_apply",
    u"velmorax_variance_report_get",
    u"velmorax_view_columns_apply",
    u"velmorax_view_columns_get",
    u"velmorax_view_favorite_create",
    u"velmorax_view_favorite_delete",
    u"velmorax_view_favorite_list",
    u"velmorax_view_favorite_select",
    u"velmorax_view_state_apply",
    u"velmorax_view_state_get",
    u"velmorax_window_layout_apply",
    u"velmorax_window_layout_get",
};
const char16_t* const g_pszVertragArgumente[] = {
    u"absenceType",
    u"activeOnly",
    u"application",
    u"assignments",
    u"baseline",
    u"calculationMode",
    u"openRows",
    u"outline",
    u"row",
    u"action",
    u"columns",
    u"calendarId",
    u"category",
    u"categoryId",
    u"code",
    u"color",
    u"completedPart",
    u"confirm",
    u"criterion",
    u"customerId",
    u"depth",
    u"dependencyDistanceHours",
    u"dependencyDistanceType",
    u"direction",
    u"discardChanges",
    u"dissolveRows",
    u"durationHours",
    u"durationStepUnit",
    u"dynamicRedistribution",
    u"effortEditable",
    u"employeeId",
    u"entries",
    u"exceptionDays",
    u"extractFromSubproject",
    u"fields",
    u"finish",
    u"fixed",
    u"fixedType",
    u"from",
    u"height",
    u"id",
    u"includePositionRange",
    u"includeTeams",
    u"infoPanel",
    u"level",
    u"linkParts",
    u"machineId",
    u"machineRoleId",
    u"matchingOnly",
    u"materialId",
    u"milestone",
    u"mode",
    u"name",
    u"newCode",
    u"newName",
    u"newParentUuid",
    u"note",
    u"notes",
    u"number",
    u"order",
    u"orderedUuids",
    u"outputQuantityEditable",
    u"overwrite",
    u"parentUuid",
    u"path",
    u"planningVariant",
    u"position",
    u"predecessorUuid",
    u"primaryColor",
    u"priority",
    u"progressPercent",
    u"projectUuid",
    u"proportions",
    u"quantity",
    u"quantityStepUnit",
    u"range",
    u"recursive",
    u"replaceAll",
    u"resourceId",
    u"resourceIds",
    u"resourceType",
    u"ribbon",
    u"roleId",
    u"roleIds",
    u"rootUuids",
    u"sameRow",
    u"save",
    u"schedulingMode",
    u"searchText",
    u"source",
    u"sourceCalendar",
    u"splitTime",
    u"start",
    u"statusBar",
    u"statusDate",
    u"statusId",
    u"subdivision",
    u"successorUuid",
    u"tab",
    u"targetCalendar",
    u"taskFilter",
    u"taskUuid",
    u"taskUuids",
    u"teamFilter",
    u"teamId",
    u"timeFilter",
    u"timeStepMinutes",
    u"timeWindow",
    u"timescale",
    u"to",
    u"type",
    u"types",
    u"unit",
    u"utilization",
    u"uuid",
    u"uuids",
    u"validationMode",
    u"view",
    u"week",
    u"width",
    u"years",
    u"visible",
    u"autoCloseSeconds",
    u"scope",
    u"autoAnswer",
    u"permission",
    u"projectId",
    u"lock",
    u"readOnly",
    u"folderId",
    u"template",
    u"clientId",
    u"documentId",
    u"description",
    u"combine",
    u"portfolioId",
    u"folderIds",
    u"projectIds",
    u"readOnlyProjectIds",
    u"parentFolderId",
    u"targetFolderId",
};
namespace
{
const char16_t* const g_pszVertragAltnamen[] = {
    u"pool_query",
    u"project_query",
    u"project_new",
    u"project_set_properties",
    u"project_sort",
    u"element_fixed_query",
    u"project_renumber",
    u"project_schedule",
    u"subproject_create",
    u"task_create",
    u"task_update",
    u"task_split_options",
    u"task_split",
    u"element_delete",
    u"link_create",
    u"link_delete",
    u"role_assign",
    u"machine_role_assign",
    u"machine_assign",
    u"material_assign",
    u"team_assign",
    u"team_remove",
    u"machine_share_create",
    u"machine_share_release",
    u"task_candidates_query",
    u"assistant_resource_add",
    u"assistant_resource_remove",
    u"assistant_role_derive",
    u"resource_catalog_query",
    u"resource_detail_query",
    u"calendar_query",
    u"resource_analysis_options",
    u"analysis_view_apply",
    u"view_state_apply",
    u"view_state_query",
    u"timescale_query",
    u"timescale_apply",
    u"view_layout_query",
    u"view_layout_apply",
    u"dialog_query",
    u"dialog_open",
    u"dialog_close",
    u"analysis_report_query",
    u"baseline_query",
    u"baseline_create",
    u"baseline_select",
    u"baseline_delete",
    u"comparison_report_query",
    u"employee_assign",
    u"task_progress_set",
    u"control_time_set",
    u"control_time_build",
    u"task_percent_build",
    u"element_move",
    u"element_move_new_subproject",
    u"element_reorder",
    u"subproject_update",
    u"undo",
    u"redo",
    u"project_open",
    u"project_save",
    u"project_save_as",
    u"pool_select",
    u"pool_info",
    u"pool_open",
    u"pool_save",
    u"pool_close",
    u"resource_create",
    u"resource_update",
    u"resource_delete",
    u"employee_absence_query",
    u"employee_absence_update",
    u"employee_absence_sync",
    u"calendar_create",
    u"calendar_update",
    u"calendar_delete",
    u"calendar_source_query",
    u"calendar_source_import",
    u"velmorax_task_team_assign",
    u"velmorax_task_team_unassign",
    u"velmorax_task_resource_bulk_assign",
    u"velmorax_task_resource_bulk_unassign",
    u"velmorax_task_role_bulk_derive",
    u"velmorax_project_schedule",
    u"velmorax_project_get",
};
const char16_t* const g_pszVertragAltargumente[] = {
    u"abgeschlossenerTeil",
    u"abstandStunden",
    u"abstandTyp",
    u"abwesenheitstyp",
    u"alleErsetzen",
    u"ansicht",
    u"anteile",
    u"aufwandBearbeitbar",
    u"auslastung",
    u"ausnahmetage",
    u"ausTeilprojekt",
    u"bereich",
    u"bestaetigen",
    u"bis",
    u"breite",
    u"darstellung",
    u"dauerStunden",
    u"dynamischeUmverteilung",
    u"eineZeile",
    u"einheit",
    u"eintraege",
    u"ende",
    u"farbe",
    u"felder",
    u"fixiert",
    u"fortschrittProzent",
    u"hoehe",
    u"infofenster",
    u"jahre",
    u"kalender",
    u"kalenderzyklus",
    u"kapazitaet",
    u"kategorie",
    u"kostenkurve",
    u"kriterium",
    u"kunde",
    u"leistungsmengeBearbeitbar",
    u"maschineId",
    u"maschinenrolleId",
    u"meilenstein",
    u"menge",
    u"mitarbeiterId",
    u"mitTeam",
    u"modus",
    u"nachUuid",
    u"neuerCode",
    u"neuerName",
    u"notizen",
    u"nummer",
    u"nurAktive",
    u"nurPassende",
    u"packUuid",
    u"pfad",
    u"planungsart",
    u"planvariante",
    u"primaerfarbe",
    u"prioritaet",
    u"programm",
    u"pruefung",
    u"quelle",
    u"quellkalender",
    u"rechenart",
    u"reiter",
    u"reserve",
    u"ressourceId",
    u"ressourceIds",
    u"ressourcentyp",
    u"richtung",
    u"rolleId",
    u"rolleIds",
    u"schrittweiteDauer",
    u"schrittweiteMenge",
    u"schrittweiteZeit",
    u"speichern",
    u"status",
    u"statusleiste",
    u"stichtag",
    u"struktur",
    u"stufe",
    u"suchtext",
    u"summenzeile",
    u"typ",
    u"typen",
    u"ueberschreiben",
    u"unterteilung",
    u"verknuepfen",
    u"verwerfen",
    u"von",
    u"vonUuid",
    u"vorgangsart",
    u"vorgangsdiagramm",
    u"vorgangswert",
    u"woche",
    u"zeilenAufloesen",
    u"zeitfenster",
    u"zeitfilter",
    u"zeitpunkt",
    u"zeitraeume",
    u"zeitskala",
    u"zielkalender",
    u"zusammenfassenElemente",
    u"zusammenfassenVorgaenge",
    u"zusatzansicht",
    u"zusatzdiagramm",
    u"zuweisungen",
};
const char16_t* const g_pszVertragAltwerte[] = {
    u"AA",
    u"AE",
    u"EA",
    u"EA_OW",
    u"EE",
    u"cross_project_link",
    u"resource_histogram",
    u"absolut",
    u"aktualisiert",
    u"andere",
    u"anfangszeit",
    u"angelegt",
    u"arbeitsergebnis",
    u"aufwand",
    u"aufwandvergleich",
    u"auswahl",
    u"automatisch",
    u"balkennetzplan",
    u"dauer",
    u"datei",
    u"durchschnitt",
    u"fest",
    u"frueh",
    u"ganttdiagramm",
    u"geschlossen",
    u"hoch",
    u"kalender",
    u"kapazitaetstreu",
    u"kategorie",
    u"keine",
    u"kombination",
    u"kosten",
    u"kostendiagramm",
    u"kostenvergleich",
    u"kunde",
    u"maschine",
    u"maschinenkapazitaet",
    u"maschinenrolle",
    u"minimiert",
    u"mitarbeiter",
    u"monat",
    u"netzplan",
    u"nummer",
    u"offen",
    u"optimistisch",
    u"personalkapazitaet",
    u"projekt",
    u"projektkategorie",
    u"projektkunde",
    u"projektstatus",
    u"prozent",
    u"prozentAlle",
    u"prozentRolle",
    u"quartal",
    u"rechnungsstellung",
    u"relativ",
    u"ressourcendiagramm",
    u"rolle",
    u"runter",
    u"schicht",
    u"spaet",
    u"status",
    u"stunde",
    u"tag",
    u"teilprojekt",
    u"termintreu",
    u"verknuepfungen",
    u"vorgang",
    u"woche",
    u"zahlungsfrist",
    u"zeitvergleich",
};
const char16_t* const g_pszVertragAltfelder[] = {
    u"ab",
    u"abstand",
    u"abstandStunden",
    u"abstandTyp",
    u"abweichung",
    u"abwesenheiten",
    u"adresse",
    u"aktiv",
    u"aktiverReiter",
    u"aktuellerZustand",
    u"anfangsreserveStunden",
    u"angebot",
    u"angelegt",
    u"ansicht",
    u"ansichten",
    u"anzahl",
    u"arbeitseinheit",
    u"aufwand",
    u"aufwandBearbeitbar",
    u"aufwandErledigt",
    u"aufwandErledigtStunden",
    u"aufwandStunden",
    u"auslastung",
    u"ausnahmen",
    u"auswahl",
    u"basisplan",
    u"bearbeitet",
    u"bereich",
    u"bereitsZugewiesen",
    u"bereitschaft",
    u"beschaeftigtBis",
    u"beschaeftigtVon",
    u"bevorzugteTeams",
    u"bezeichnung",
    u"bis",
    u"darstellung",
    u"darstellungen",
    u"datum",
    u"dauerStunden",
    u"dynamisch",
    u"dynamischeUmverteilung",
    u"effizienz",
    u"eineZeile",
    u"eintraege",
    u"elemente",
    u"ende",
    u"endeStunden",
    u"endreserveStunden",
    u"entfernt",
    u"ergebnis",
    u"faktor",
    u"farbe",
    u"fensterBreite",
    u"fensterHoehe",
    u"fixierteElemente",
    u"fixiert",
    u"fortschrittProzent",
    u"frei",
    u"fruehestmoeglicherAnfang",
    u"geloescht",
    u"gesamtwert",
    u"geschlossen",
    u"gespeichert",
    u"geteilt",
    u"geteilteZuweisungen",
    u"grund",
    u"gruppe",
    u"hinweis",
    u"hinweise",
    u"infofensterSichtbar",
    u"jahr",
    u"jahre",
    u"kalender",
    u"kalenderId",
    u"kandidaten",
    u"kategorie",
    u"kategorien",
    u"kinder",
    u"kommando",
    u"konfliktpunkte",
    u"kontaktperson",
    u"kosten",
    u"kostenAusnahmen",
    u"kostenkurve",
    u"kostenkurven",
    u"kriterien",
    u"kriterium",
    u"kritisch",
    u"kunde",
    u"kunden",
    u"land",
    u"leistungsmengeBearbeitbar",
    u"mandant",
    u"maschineId",
    u"maschinen",
    u"maschinenZuweisungen",
    u"maschinenrolleId",
    u"maschinenrollen",
    u"maschinenrollenZuweisungen",
    u"maximiert",
    u"meilenstein",
    u"menge",
    u"mengeBerechnet",
    u"metrik",
    u"mitarbeiter",
    u"mitarbeiterId",
    u"mitarbeiterIds",
    u"mitarbeiterZuweisungen",
    u"mitbenutzer",
    u"mitgliederzahl",
    u"modus",
    u"nachUuid",
    u"nachname",
    u"notizen",
    u"nummer",
    u"ort",
    u"pfad",
    u"planungsart",
    u"planvariante",
    u"plaene",
    u"plz",
    u"primaerfarbe",
    u"prioritaet",
    u"produktivitaet",
    u"projekte",
    u"projektFixiert",
    u"projektUuid",
    u"projektkategorieId",
    u"projektkategorien",
    u"projektkundeId",
    u"projektkunden",
    u"projektstatus",
    u"projektstatusId",
    u"quelle",
    u"quellkalender",
    u"rang",
    u"rechenart",
    u"ressourceId",
    u"ressourcentyp",
    u"richtung",
    u"rolleId",
    u"rolleIds",
    u"rolleName",
    u"rollen",
    u"saldo",
    u"saldoOffen",
    u"schicht",
    u"schichtanfaenge",
    u"schichtzyklen",
    u"schreibgeschuetzt",
    u"schrittweiteDauer",
    u"schrittweiteMenge",
    u"schrittweiteZeit",
    u"soll",
    u"sollFehlt",
    u"spaetestmoeglichesEnde",
    u"splitbar",
    u"startStunden",
    u"status",
    u"stichtag",
    u"strasse",
    u"struktur",
    u"strukturen",
    u"stundensatz",
    u"tage",
    u"teamZuweisungen",
    u"teile",
    u"teilprojekt",
    u"telefon",
    u"terminkonflikt",
    u"typ",
    u"uebergangen",
    u"uebersprungen",
    u"unveraendert",
    u"verfuegbareReiter",
    u"verknuepfungen",
    u"verschoben",
    u"von",
    u"vonUuid",
    u"vorgaenge",
    u"vorgang",
    u"vorgangsart",
    u"vorname",
    u"weitereRedo",
    u"weitereUndo",
    u"wert",
    u"wieWochentag",
    u"woche",
    u"zeiterfassung",
    u"zeitfenster",
    u"zeitfilter",
    u"zeitfilterAktiv",
    u"zugewiesen",
    u"zusatzansicht",
    u"zusatzansichten",
    u"zusatzdiagramm",
    u"zusatzdiagramme",
    u"zuweisungen",
};
const char16_t* const g_pszVertragPaare[] = {
    u"calendarId",  u"color",        u"durationHours",   u"finish",   u"fixed",
    u"fixedType",   u"from",         u"milestone",       u"notes",    u"number",
    u"path",        u"primaryColor", u"progressPercent", u"quantity", u"roleId",
    u"sameRow",     u"start",        u"statusDate",      u"to",       u"type",
    u"utilization",
};
} // namespace
const int g_nVertragToolsCount = int(std::size(g_pszVertragTools));
const int g_nVertragArgumenteCount = int(std::size(g_pszVertragArgumente));

// --- the tool table against the contract list ---

void CMcpTestCase::testRegistry()
{
    const CMcpToolTable& registry = CMcpTools::Registry();
    CPPUNIT_ASSERT(registry.size() == std::size(g_pszVertragTools));
    int nReadOnly = 0;
    for (size_t n = 0; n < registry.size(); ++n) {
        const SMcpToolEntry& entry = registry[n];
        const std::string strMessage = Narrow(QStringLiteral("Registry-Eintrag: ") + entry.strName);
        if (n > 0)
            CPPUNIT_ASSERT_MESSAGE(strMessage, registry[n - 1].strName.compare(entry.strName) < 0);
        CPPUNIT_ASSERT_MESSAGE(strMessage, entry.strName == Text(g_pszVertragTools[n]));
        CPPUNIT_ASSERT_MESSAGE(strMessage, entry.pfnHandler != nullptr);
        CPPUNIT_ASSERT_MESSAGE(strMessage, entry.tool.has_field("name"));
        CPPUNIT_ASSERT_MESSAGE(strMessage, Q(entry.tool.at("name").as_string()) == entry.strName);
        CPPUNIT_ASSERT_MESSAGE(strMessage, entry.tool.has_field("inputSchema"));
        if (entry.access == mcpAccessRead)
            ++nReadOnly;
        const SMcpToolEntry* pFound = CMcpTools::FindTool(entry.strName);
        CPPUNIT_ASSERT_MESSAGE(strMessage, pFound != nullptr);
        CPPUNIT_ASSERT_MESSAGE(strMessage, pFound->pfnHandler == entry.pfnHandler);
        CPPUNIT_ASSERT_MESSAGE(strMessage, pFound->access == entry.access);
    }
    CPPUNIT_ASSERT(nReadOnly == 37);

    const int bReadOnly = g_settings.Mcp.bReadOnly;
    g_settings.Mcp.bReadOnly = 1;
    const CMcpJson tools = CMcpTools::ToolsList();
    g_settings.Mcp.bReadOnly = bReadOnly;

    CPPUNIT_ASSERT((int)tools.size() == nReadOnly);
    for (const CMcpJson& tool : tools.as_array()) {
        const SMcpToolEntry* pEntry = CMcpTools::FindTool(Q(tool.at("name").as_string()));
        CPPUNIT_ASSERT(pEntry != nullptr);
        CPPUNIT_ASSERT(pEntry->access == mcpAccessRead);
    }
    CPPUNIT_ASSERT(CMcpTools::FindTool(QStringLiteral("does_not_exist")) == nullptr);
}

// --- annotations and effect wording ---

namespace
{
const char16_t* const s_pszWarnWorte[] = {u"replace", u"replaced", u"loses", u"overwrite", u"overwrites", u"discards"};

const struct {
    const char16_t* pszErster;
    const char16_t* pszZweiter;
    bool bGleichErwartet;
    const char* pszGrund;
} s_zwillinge[] = {
    {u"velmorax_task_role_assignment_derive", u"velmorax_task_machine_role_assignment_derive", true, nullptr},
    {u"velmorax_outline_row_apply", u"velmorax_row_selection_apply", true, nullptr},
    {u"velmorax_task_delete", u"velmorax_subproject_delete", true, nullptr},
    {u"velmorax_task_delete", u"velmorax_element_delete", true, nullptr},
    {u"velmorax_outline_apply", u"velmorax_outline_row_apply", false,
     "step_expand/step_collapse gehen je Aufruf eine Ebene weiter"},
    {u"velmorax_baseline_create", u"velmorax_baseline_select", false,
     "destruktiv ist 'replaceAll' am Anlegen, nicht die Auswahl"},
    {u"velmorax_history_undo", u"velmorax_history_redo", false,
     "Undo verwirft eine Aenderung, Redo stellt sie wieder her"},
};

const char16_t* const s_pszLeseApply[] = {u"velmorax_view_columns_apply", u"velmorax_outline_apply",
                                          u"velmorax_outline_row_apply", u"velmorax_row_selection_apply"};

const char16_t* const s_pszOhneUndoStammdaten[] = {
    u"velmorax_resource_pool_edit_open",
    u"velmorax_resource_pool_edit_save",
    u"velmorax_resource_pool_edit_close",
    u"velmorax_resource_pool_file_select",
    u"velmorax_resource_pool_resource_create",
    u"velmorax_resource_pool_resource_update",
    u"velmorax_resource_pool_resource_delete",
    u"velmorax_resource_absence_sync",
    u"velmorax_calendar_create",
    u"velmorax_calendar_update",
    u"velmorax_calendar_delete",
    u"velmorax_calendar_source_import",
};

const char16_t* const s_pszOhneUndoDateien[] = {
    u"velmorax_project_create",       u"velmorax_project_file_open",   u"velmorax_project_file_save",
    u"velmorax_project_file_save_as", u"velmorax_portfolio_file_open", u"velmorax_portfolio_project_files_save",
};

const struct {
    const char16_t* pszWerkzeug;
    const char16_t* pszErwartet;
} verweise[] = {
    {u"velmorax_task_create", u"velmorax_task_delete"},
    {u"velmorax_task_create", u"velmorax_task_update"},
    {u"velmorax_subproject_create", u"velmorax_subproject_delete"},
    {u"velmorax_subproject_update", u"velmorax_subproject_delete"},
    {u"velmorax_subproject_create", u"velmorax_subproject_dates_from_tasks"},
    {u"velmorax_subproject_update", u"velmorax_subproject_dates_from_tasks"},
    {u"velmorax_project_update", u"velmorax_project_dates_from_tasks"},
    {u"velmorax_task_update", u"velmorax_element_move"},
    {u"velmorax_task_delete", u"velmorax_subproject_delete"},
    {u"velmorax_subproject_delete", u"velmorax_task_delete"},
    {u"velmorax_element_delete", u"velmorax_task_delete"},
    {u"velmorax_task_role_assignment_derive", u"velmorax_task_machine_role_assignment_derive"},
    {u"velmorax_analysis_report_get", u"velmorax_view_state_apply"},
    {u"velmorax_variance_report_get", u"velmorax_view_state_apply"},
};

const char16_t* const s_pszElementWerkzeuge[] = {u"velmorax_element_delete", u"velmorax_element_move",
                                                 u"velmorax_element_reorder", u"velmorax_element_subproject_group",
                                                 u"velmorax_fixed_element_list"};

template <size_t N> bool InListe(const QString& strName, const char16_t* const (&list)[N])
{
    for (const char16_t* psz : list) {
        if (strName == Text(psz))
            return true;
    }
    return false;
}
} // namespace

void CMcpTestCase::testAnnotationen()
{
    for (const SMcpToolEntry& entry : CMcpTools::Registry()) {
        const QString strBeschreibung = Description(entry);
        for (const char16_t* pszWort : s_pszWarnWorte) {
            const QString strSuche = QStringLiteral(" %1 ").arg(Text(pszWort));
            if (strBeschreibung.indexOf(strSuche) >= 0) {
                const std::string strMessage = Narrow(entry.strName + QStringLiteral(" sagt '") + Text(pszWort) +
                                                      QStringLiteral("', traegt aber kein destructiveHint"));
                CPPUNIT_ASSERT_MESSAGE(strMessage, (entry.nHints & mcpHintDestructive) != 0);
            }
        }
    }

    for (const auto& zwilling : s_zwillinge) {
        const SMcpToolEntry* pErster = CMcpTools::FindTool(Text(zwilling.pszErster));
        const SMcpToolEntry* pZweiter = CMcpTools::FindTool(Text(zwilling.pszZweiter));
        const std::string strPaar =
            Narrow(Text(zwilling.pszErster) + QStringLiteral(" / ") + Text(zwilling.pszZweiter));
        CPPUNIT_ASSERT_MESSAGE(strPaar, pErster != nullptr && pZweiter != nullptr);
        const bool bGleich = pErster->nHints == pZweiter->nHints && pErster->access == pZweiter->access;
        if (zwilling.bGleichErwartet) {
            CPPUNIT_ASSERT_MESSAGE(strPaar, bGleich);
        } else {
            const std::string strMessage =
                std::string("Ausnahme ist entfallen (") + zwilling.pszGrund + "), Tabelle nachziehen";
            CPPUNIT_ASSERT_MESSAGE(strMessage, !bGleich);
        }
    }

    for (const char16_t* pszTool : s_pszLeseApply) {
        const std::string strMessage = Narrow(Text(pszTool));
        const SMcpToolEntry* pEntry = CMcpTools::FindTool(Text(pszTool));
        CPPUNIT_ASSERT_MESSAGE(strMessage, pEntry != nullptr);
        CPPUNIT_ASSERT_MESSAGE(strMessage, pEntry->access == mcpAccessRead);
        CPPUNIT_ASSERT_MESSAGE(strMessage, pEntry->tool.at("annotations").at("readOnlyHint").as_bool());
    }
}

void CMcpTestCase::testVertragWirkung()
{
    for (const SMcpToolEntry& entry : CMcpTools::Registry()) {
        if (InListe(entry.strName, s_pszOhneUndoStammdaten) || InListe(entry.strName, s_pszOhneUndoDateien))
            continue;
        const QString strBeschreibung = Description(entry);
        const std::string strMessage = Narrow(entry.strName);
        if (entry.access == mcpAccessWrite) {
            CPPUNIT_ASSERT_MESSAGE(strMessage, strBeschreibung.indexOf(QStringLiteral("undo step")) >= 0);
        } else {
            CPPUNIT_ASSERT_MESSAGE(strMessage, strBeschreibung.indexOf(QStringLiteral("no undo step")) >= 0 ||
                                                   strBeschreibung.indexOf(QStringLiteral("No undo step")) >= 0 ||
                                                   strBeschreibung.indexOf(QStringLiteral("never changed")) >= 0);
        }
    }

    for (const auto& verweis : verweise) {
        const std::string strMessage =
            Narrow(Text(verweis.pszWerkzeug) + QStringLiteral(" -> ") + Text(verweis.pszErwartet));
        const SMcpToolEntry* pEntry = CMcpTools::FindTool(Text(verweis.pszWerkzeug));
        CPPUNIT_ASSERT_MESSAGE(strMessage, pEntry != nullptr);
        const QString strBeschreibung = Description(*pEntry);
        CPPUNIT_ASSERT_MESSAGE(strMessage, strBeschreibung.indexOf(Text(verweis.pszErwartet)) >= 0);
    }

    for (const char16_t* pszTool : s_pszElementWerkzeuge) {
        const std::string strMessage = Narrow(Text(pszTool));
        const SMcpToolEntry* pEntry = CMcpTools::FindTool(Text(pszTool));
        CPPUNIT_ASSERT_MESSAGE(strMessage, pEntry != nullptr);
        const QString strBeschreibung = Description(*pEntry);
        CPPUNIT_ASSERT_MESSAGE(strMessage,
                               strBeschreibung.indexOf(QStringLiteral("task or a subproject")) >= 0 ||
                                   strBeschreibung.indexOf(QStringLiteral("task, a milestone or a subproject")) >= 0 ||
                                   strBeschreibung.indexOf(QStringLiteral("task or subproject")) >= 0);
    }

    for (const SMcpToolEntry& entry : CMcpTools::Registry()) {
        const QString strBeschreibung = Description(entry);
        if (entry.access != mcpAccessWrite || strBeschreibung.size() >= 120)
            continue;
        CPPUNIT_ASSERT_MESSAGE(Narrow(entry.strName), strBeschreibung.indexOf(QStringLiteral("velmorax_")) >= 0);
    }
}

// --- schema shapes ---

namespace
{
const char* const s_pszHints[] = {"readOnlyHint", "destructiveHint", "idempotentHint", "openWorldHint"};
} // namespace

void CMcpTestCase::PruefeSchemaForm(const CMcpJson& schema, const QString& strPfad, int bAlternative)
{
    const std::string strMessage = Narrow(strPfad);
    CPPUNIT_ASSERT_MESSAGE(strMessage, schema.is_object());
    if (schema.has_field("$ref"))
        return;
    if (schema.has_field("properties")) {
        const CMcpJson& properties = schema.at("properties");
        CPPUNIT_ASSERT_MESSAGE(strMessage, properties.is_object());
        if (!bAlternative) {
            CPPUNIT_ASSERT_MESSAGE(strMessage, schema.has_field("additionalProperties"));
            CPPUNIT_ASSERT_MESSAGE(strMessage, !schema.at("additionalProperties").as_bool());
        }
        CPPUNIT_ASSERT_MESSAGE(strMessage, schema.has_field("required") && schema.at("required").is_array());
        const CMcpJson& required = schema.at("required");
        for (size_t n = 0; n < required.size(); ++n)
            CPPUNIT_ASSERT_MESSAGE(strMessage, properties.has_field(required.at(n).as_string()));
        for (auto it = properties.as_object().cbegin(); it != properties.as_object().cend(); ++it) {
            const QString strProperty = strPfad + QStringLiteral(".") + Q(it->first);
            const std::string strPropertyMessage = Narrow(strProperty);
            CPPUNIT_ASSERT_MESSAGE(strPropertyMessage, it->second.has_field("description"));
            CPPUNIT_ASSERT_MESSAGE(strPropertyMessage, !it->second.at("description").as_string().empty());
            PruefeSchemaForm(it->second, strProperty, 0);
        }
    }
    if (schema.has_field("items"))
        PruefeSchemaForm(schema.at("items"), strPfad + QStringLiteral("[]"), 0);
    for (const char* pszKeyword : {"oneOf", "anyOf"}) {
        if (!schema.has_field(pszKeyword))
            continue;
        const CMcpJson& alternatives = schema.at(pszKeyword);
        CPPUNIT_ASSERT_MESSAGE(strMessage, alternatives.is_array() && alternatives.size() > 1);
        for (size_t k = 0; k < alternatives.size(); ++k)
            PruefeSchemaForm(alternatives.at(k),
                             QStringLiteral("%1|%2[%3]").arg(strPfad, QString::fromLatin1(pszKeyword)).arg(k), 1);
    }
    if (schema.has_field("$defs")) {
        for (const auto& definition : schema.at("$defs").as_object())
            PruefeSchemaForm(definition.second, strPfad + QStringLiteral("/$defs/") + Q(definition.first), 0);
    }
}

void CMcpTestCase::testSchema()
{
    for (const SMcpToolEntry& entry : CMcpTools::Registry()) {
        const CMcpJson& tool = entry.tool;
        const std::string strMessage = Narrow(entry.strName);
        CPPUNIT_ASSERT_MESSAGE(strMessage, tool.has_field("title") && !tool.at("title").as_string().empty());
        CPPUNIT_ASSERT_MESSAGE(strMessage, tool.has_field("annotations"));
        const CMcpJson& annotations = tool.at("annotations");
        CPPUNIT_ASSERT_MESSAGE(strMessage, annotations.at("title").as_string() == tool.at("title").as_string());
        for (const char* pszHint : s_pszHints) {
            CPPUNIT_ASSERT_MESSAGE(strMessage, annotations.has_field(pszHint));
            CPPUNIT_ASSERT_MESSAGE(strMessage, annotations.at(pszHint).is_boolean());
        }
        CPPUNIT_ASSERT_MESSAGE(strMessage, annotations.at("readOnlyHint").as_bool() == (entry.access == mcpAccessRead));
        if (entry.access == mcpAccessRead)
            CPPUNIT_ASSERT_MESSAGE(strMessage, !annotations.at("destructiveHint").as_bool());
        CPPUNIT_ASSERT_MESSAGE(strMessage, tool.has_field("outputSchema"));
        CPPUNIT_ASSERT_MESSAGE(strMessage, !entry.outputSchema.is_null());
        CPPUNIT_ASSERT_MESSAGE(strMessage, entry.outputSchema.at("type").as_string() == "object");
        PruefeSchemaForm(tool.at("inputSchema"), QStringLiteral("inputSchema ") + entry.strName, 0);
        PruefeSchemaForm(entry.outputSchema, QStringLiteral("outputSchema ") + entry.strName, 0);
    }
}

// --- arguments refused by the input schemas ---

void CMcpTestCase::testSchemaFehler()
{
    Call(u"velmorax_project_create", Obj({{"name", J("MCP Schema")}, {"discardChanges", CMcpJson::boolean(true)}}));
    const CMcpJson task =
        Call(u"velmorax_task_create", Obj({{"name", J("Vorgang A")}, {"durationHours", CMcpJson::number(8)}}));
    const CMcpJson a = task.at("uuid");
    const CMcpJson vorher = Call(u"velmorax_project_tree_get", Obj());

    const struct {
        const char16_t* pszTool;
        CMcpJson arguments;
    } abgelehnt[] = {
        {u"velmorax_task_create", Obj({{"name", J("Vorgang B")}, {"durationHours", J("acht")}})},
        {u"velmorax_task_update", Obj({{"uuid", a}, {"fixed", CMcpJson::number(1)}})},
        {u"velmorax_task_update", Obj({{"durationHours", CMcpJson::number(16)}})},
        {u"velmorax_project_sort", Obj()},
        {u"velmorax_task_create", Obj({{"name", J("Vorgang C")}, {"dauer", CMcpJson::number(8)}})},
        {u"velmorax_view_state_apply", Obj({{"view", Obj({{"quatsch", J("x")}})}})},
        {u"velmorax_resource_pool_resource_delete", Obj({{"type", J("role")}, {"id", CMcpJson::number(1.5)}})},
        {u"velmorax_task_create", Obj({{"name", J("Formatprobe")}, {"start", J("2026/01/15 08:00")}})},
        {u"velmorax_task_create", Obj({{"name", J("Zonenprobe")}, {"start", J("2026-01-15T08:00+02:00")}})},
        {u"velmorax_task_role_assignment_set", Obj({{"taskUuid", a},
                                                    {"roleId", CMcpJson::number(1)},
                                                    {"quantity", CMcpJson::number(1)},
                                                    {"utilization", CMcpJson::number(0)}})},
        {u"velmorax_task_role_assignment_set", Obj({{"taskUuid", a},
                                                    {"roleId", CMcpJson::number(1)},
                                                    {"quantity", CMcpJson::number(1)},
                                                    {"utilization", CMcpJson::number(1.5)}})},
        {u"velmorax_task_progress_set", Obj({{"uuid", a}, {"progressPercent", CMcpJson::number(120)}})},
        {u"velmorax_resource_absence_list",
         Obj({{"type", J("employee")}, {"id", CMcpJson::number(1)}, {"absenceType", J("Urlaub")}})},
        {u"velmorax_timescale_apply", Obj()},
        {u"velmorax_timescale_apply", Obj({{"level", J("week")}, {"unit", J("day")}})},
        {u"velmorax_timescale_apply", Obj({{"level", J("week")}, {"subdivision", CMcpJson::number(2)}})},
        {u"velmorax_outline_apply", Obj()},
        {u"velmorax_view_columns_apply", Obj()},
        {u"velmorax_window_layout_apply", Obj()},
        {u"velmorax_element_move", Obj()},
        {u"velmorax_element_subproject_group", Obj()},
        {u"velmorax_project_update", Obj()},
        {u"velmorax_calendar_delete", Obj()},
        {u"velmorax_calendar_delete", Obj({{"id", CMcpJson::number(1)}, {"code", J("STD")}})},
        {u"velmorax_element_move", Obj({{"uuid", a}, {"direction", J("up")}, {"position", CMcpJson::number(0)}})},
        {u"velmorax_resource_pool_resource_create",
         Obj({{"type", J("role")}, {"fields", Obj({{"nmae", J("Tippfehler")}})}})},
        {u"velmorax_project_sort", Obj({{"criterion", J("unbekannt")}})},
        {u"velmorax_project_reschedule", Obj({{"direction", J("seitwaerts")}})},
        {u"velmorax_view_state_apply", Obj({{"timescale", Obj({{"level", J("sieben")}})}})},
        {u"velmorax_element_reorder", Obj({{"orderedUuids", Arr({CMcpJson::number(17)})}})},
        {u"velmorax_task_resource_assignment_fill",
         Obj({{"mode", J("selection")}, {"assignments", Arr({Obj({{"taskUuid", a}})})}})},
        {u"velmorax_task_split", Obj({{"uuid", a}, {"proportions", Obj({{"criterion", J("percent")}})}})},
        {u"velmorax_resource_absence_sync",
         Obj({{"entries",
               Arr({Obj({{"id", CMcpJson::number(1)},
                         {"periods", Arr({Obj({{"from", CMcpJson::number(2026)}, {"type", J("U")}})})}})})}})},
        {u"velmorax_calendar_source_import",
         Obj({{"sourceCalendar", J("DE")}, {"targetCalendar", Obj({{"name", J("Standard")}})}, {"years", J("2026")}})},
    };
    static_assert(std::size(abgelehnt) == 34);
    for (const auto& aufruf : abgelehnt)
        Call(aufruf.pszTool, aufruf.arguments, 0);

    CPPUNIT_ASSERT_MESSAGE("ein am Schema abgelehnter Aufruf darf das Projekt nicht anfassen",
                           Call(u"velmorax_project_tree_get", Obj()).serialize() == vorher.serialize());
    Call(u"velmorax_history_undo", Obj());
    const CMcpJson nachUndo = Call(u"velmorax_project_tree_get", Obj());
    CPPUNIT_ASSERT(nachUndo.at("elements").size() == 0);
    Call(u"velmorax_task_create", Obj({{"name", J("Vorgang D")},
                                       {"durationHours", CMcpJson::number(8)},
                                       {"milestone", CMcpJson::boolean(false)},
                                       {"notes", J("Bemerkung")}}));
    Call(u"velmorax_project_sort", Obj({{"criterion", J("name")}}));
    Call(u"velmorax_project_create", Obj({{"discardChanges", CMcpJson::boolean(true)}}));
}

// --- tool names and descriptions ---

void CMcpTestCase::testVertrag()
{
    const CMcpJson tools = CMcpTools::ToolsList();
    CPPUNIT_ASSERT(tools.size() == std::size(g_pszVertragTools));
    QStringList strarrNamen;
    for (size_t n = 0; n < tools.size(); ++n) {
        const CMcpJson& tool = tools.at(n);
        CPPUNIT_ASSERT(tool.has_field("name") && tool.at("name").is_string());
        CPPUNIT_ASSERT(tool.has_field("description") && !tool.at("description").as_string().empty());
        const QString strName = Q(tool.at("name").as_string());
        const std::string strMessage = Narrow(QStringLiteral("Werkzeugname: ") + strName);
        CPPUNIT_ASSERT_MESSAGE(strMessage, strName.left(9) == QStringLiteral("velmorax_"));
        CPPUNIT_ASSERT_MESSAGE(strMessage, strName.size() > 9 && strName.size() <= 128);
        for (const QChar ch : strName)
            CPPUNIT_ASSERT_MESSAGE(strMessage, (ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9') || ch == u'_');
        CPPUNIT_ASSERT_MESSAGE(strMessage, strName == Text(g_pszVertragTools[n]));
        for (const QString& strGesehen : strarrNamen)
            CPPUNIT_ASSERT_MESSAGE(strMessage, strGesehen != strName);
        strarrNamen.append(strName);
        CPPUNIT_ASSERT_MESSAGE(strMessage, tool.has_field("inputSchema"));
        const CMcpJson& schema = tool.at("inputSchema");
        CPPUNIT_ASSERT_MESSAGE(strMessage, schema.is_object());
        CPPUNIT_ASSERT_MESSAGE(strMessage, schema.at("type").as_string() == "object");
        CPPUNIT_ASSERT_MESSAGE(strMessage, !schema.at("additionalProperties").as_bool());
        CPPUNIT_ASSERT_MESSAGE(strMessage, schema.at("properties").is_object());
        const CMcpJson& properties = schema.at("properties");
        const CMcpJson& required = schema.at("required");
        CPPUNIT_ASSERT_MESSAGE(strMessage, required.is_array());
        for (size_t i = 0; i < required.size(); ++i)
            CPPUNIT_ASSERT_MESSAGE(strMessage, properties.has_field(required.at(i).as_string()));
        for (const auto& property : properties.as_object())
            CPPUNIT_ASSERT_MESSAGE(strMessage, property.second.has_field("description") &&
                                                   !property.second.at("description").as_string().empty());
    }

    for (const char16_t* pszAlt : g_pszVertragAltnamen) {
        const QString strAlt = Text(pszAlt);
        const std::string strMessage = Narrow(QStringLiteral("Altname noch vorhanden: ") + strAlt);
        for (const QString& strName : strarrNamen)
            CPPUNIT_ASSERT_MESSAGE(strMessage, strName != strAlt);
        Call(pszAlt, Obj(), 0);
    }

    int nReserved = 0;
    McpReservedToolNames(nReserved);
    CPPUNIT_ASSERT(nReserved == 0);
}

// --- argument names ---

void CMcpTestCase::testVertragArgumente()
{
    const CMcpJson tools = CMcpTools::ToolsList();
    QStringList strarrGesehen;
    for (const CMcpJson& tool : tools.as_array()) {
        const QString strTool = Q(tool.at("name").as_string());
        for (const auto& property : tool.at("inputSchema").at("properties").as_object()) {
            const QString strArg = Q(property.first);
            const std::string strMessage = Narrow(strTool + QStringLiteral(" / ") + strArg);
            CPPUNIT_ASSERT_MESSAGE(strMessage, !strArg.isEmpty());
            CPPUNIT_ASSERT_MESSAGE(strMessage, strArg[0] >= u'a' && strArg[0] <= u'z');
            for (const QChar ch : strArg)
                CPPUNIT_ASSERT_MESSAGE(strMessage, (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') ||
                                                       (ch >= u'0' && ch <= u'9'));
            for (const char16_t* pszAlt : g_pszVertragAltargumente)
                CPPUNIT_ASSERT_MESSAGE(strMessage, strArg != Text(pszAlt));
            const bool bBekannt = InListe(strArg, g_pszVertragArgumente);
            CPPUNIT_ASSERT_MESSAGE(strMessage, bBekannt);
            if (!strarrGesehen.contains(strArg))
                strarrGesehen.append(strArg);
        }
    }
    for (const char16_t* pszArgument : g_pszVertragArgumente) {
        const bool bGefunden = strarrGesehen.contains(Text(pszArgument));
        CPPUNIT_ASSERT_MESSAGE(Narrow(QStringLiteral("nicht veroeffentlicht: ") + Text(pszArgument)), bGefunden);
    }
    CPPUNIT_ASSERT(strarrGesehen.size() == qsizetype(std::size(g_pszVertragArgumente)));

    Call(u"velmorax_task_create", Obj({{"name", J("Altname")}, {"dauerStunden", CMcpJson::number(8)}}), 0);
    Call(u"velmorax_task_create", Obj({{"name", J("Neuer Name")}, {"durationHours", CMcpJson::number(8)}}));
    const CMcpJson zustand = Call(u"velmorax_view_state_get", Obj());
    CPPUNIT_ASSERT(zustand.has_field("baseline") && zustand.has_field("note"));
    Call(u"velmorax_view_state_apply", zustand);
    Call(u"velmorax_project_create", Obj({{"discardChanges", CMcpJson::boolean(true)}}));
}

// --- enumeration values and result field names ---

namespace
{
// Every distinct object key at any depth, in order of first occurrence.
void SammleSchluessel(const CMcpJson& value, QStringList& strarrSchluessel)
{
    if (value.is_object()) {
        for (const auto& member : value.as_object()) {
            const QString strKey = Q(member.first);
            if (!strarrSchluessel.contains(strKey))
                strarrSchluessel.append(strKey);
            SammleSchluessel(member.second, strarrSchluessel);
        }
    } else if (value.is_array()) {
        for (const CMcpJson& element : value.as_array())
            SammleSchluessel(element, strarrSchluessel);
    }
}

const char16_t* const s_pszErgebnisWerkzeuge[] = {
    u"velmorax_project_tree_get",  u"velmorax_fixed_element_list",   u"velmorax_resource_pool_catalog_list",
    u"velmorax_calendar_list",     u"velmorax_analysis_option_list", u"velmorax_view_state_get",
    u"velmorax_window_layout_get", u"velmorax_property_panel_get",   u"velmorax_baseline_list",
    u"velmorax_resource_pool_get",
};

const struct {
    const char16_t* pszTool;
    const char* pszArgument;
    const char* pszNeu;
    const char* pszAlt;
} s_wertpaare[] = {
    {u"velmorax_project_sort", "criterion", "number", "nummer"},
    {u"velmorax_project_reschedule", "direction", "early", "frueh"},
    {u"velmorax_timescale_apply", "unit", "week", "woche"},
    {u"velmorax_window_layout_apply", "ribbon", "normal", "minimiert"},
    {u"velmorax_project_update", "schedulingMode", "capacity_driven", "kapazitaetstreu"},
    {u"velmorax_project_update", "durationStepUnit", "hour", "stunde"},
    {u"velmorax_task_update", "fixedType", "duration", "dauer"},
};
} // namespace

void CMcpTestCase::testVertragErgebnis()
{
    const CMcpJson ansichtVorher = Call(u"velmorax_view_state_get", Obj());

    int nEnum = 0;
    const CMcpJson tools = CMcpTools::ToolsList();
    for (const CMcpJson& tool : tools.as_array()) {
        const QString strTool = Q(tool.at("name").as_string());
        for (const auto& property : tool.at("inputSchema").at("properties").as_object()) {
            const CMcpJson& argument = property.second;
            CMcpJson werte = CMcpJson::null();
            if (argument.has_field("enum"))
                werte = argument.at("enum");
            else if (argument.has_field("items") && argument.at("items").has_field("enum"))
                werte = argument.at("items").at("enum");
            else
                continue;
            CPPUNIT_ASSERT(werte.is_array() && werte.size() > 0);
            for (const CMcpJson& wert : werte.as_array()) {
                const QString strWert = Q(wert.as_string());
                const std::string strMessage =
                    Narrow(strTool + QStringLiteral(" / ") + Q(property.first) + QStringLiteral(" = ") + strWert);
                ++nEnum;
                for (const QChar ch : strWert)
                    CPPUNIT_ASSERT_MESSAGE(strMessage,
                                           (ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9') || ch == u'_');
                for (const char16_t* pszAlt : g_pszVertragAltwerte)
                    CPPUNIT_ASSERT_MESSAGE(strMessage, strWert != Text(pszAlt));
            }
        }
    }
    CPPUNIT_ASSERT(nEnum > 50);

    Call(u"velmorax_project_create", Obj({{"name", J("MCP Vertrag")}, {"discardChanges", CMcpJson::boolean(true)}}));
    const CMcpJson rohbau = Call(u"velmorax_subproject_create", Obj({{"name", J("Rohbau")}})).at("uuid");
    const CMcpJson erster =
        Call(u"velmorax_task_create",
             Obj({{"parentUuid", rohbau}, {"durationHours", CMcpJson::number(16)}, {"name", J("Fundament")}}))
            .at("uuid");
    const CMcpJson zweiter =
        Call(u"velmorax_task_create",
             Obj({{"parentUuid", rohbau}, {"durationHours", CMcpJson::number(16)}, {"name", J("Sohle")}}))
            .at("uuid");
    Call(u"velmorax_task_dependency_create", Obj({{"predecessorUuid", erster}, {"successorUuid", zweiter}}));

    const CMcpJson rollen = ListPoolRoles().at("roles");
    if (rollen.size() > 0)
        Call(u"velmorax_task_role_assignment_set",
             Obj({{"taskUuid", erster}, {"roleId", rollen.at(0).at("id")}, {"quantity", CMcpJson::number(1)}}));
    Call(u"velmorax_task_progress_set", Obj({{"uuid", erster}, {"progressPercent", CMcpJson::number(50)}}));
    Call(u"velmorax_task_update", Obj({{"uuid", zweiter}, {"sameRow", CMcpJson::boolean(true)}}));

    QStringList strarrSchluessel;
    for (const char16_t* pszTool : s_pszErgebnisWerkzeuge)
        SammleSchluessel(Call(pszTool, Obj()), strarrSchluessel);
    SammleSchluessel(Call(u"velmorax_task_split_options_get", Obj({{"uuid", erster}})), strarrSchluessel);
    SammleSchluessel(Call(u"velmorax_task_resource_candidate_list", Obj({{"taskUuid", erster}})), strarrSchluessel);
    SammleSchluessel(Call(u"velmorax_project_tree_get", Obj({{"includePositionRange", CMcpJson::boolean(true)}})),
                     strarrSchluessel);
    CPPUNIT_ASSERT(strarrSchluessel.size() > 60);

    for (const QString& strKey : strarrSchluessel) {
        const std::string strMessage = Narrow(QStringLiteral("Ergebnisfeld ") + strKey);
        CPPUNIT_ASSERT_MESSAGE(strMessage, !strKey.isEmpty());
        CPPUNIT_ASSERT_MESSAGE(strMessage, strKey[0] >= u'a' && strKey[0] <= u'z');
        for (const QChar ch : strKey)
            CPPUNIT_ASSERT_MESSAGE(strMessage, (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') ||
                                                   (ch >= u'0' && ch <= u'9'));
        for (const char16_t* pszAlt : g_pszVertragAltfelder)
            CPPUNIT_ASSERT_MESSAGE(strMessage, strKey != Text(pszAlt));
    }

    for (const char16_t* pszPaar : g_pszVertragPaare) {
        const std::string strMessage = Narrow(QStringLiteral("Paar ") + Text(pszPaar));
        const bool bArgument = InListe(Text(pszPaar), g_pszVertragArgumente);
        CPPUNIT_ASSERT_MESSAGE(strMessage, bArgument);
        const bool bErgebnis = strarrSchluessel.contains(Text(pszPaar));
        CPPUNIT_ASSERT_MESSAGE(strMessage, bErgebnis);
    }

    ApplyView(Obj({{"name", J("role")}}));
    const QString strYaml = Q(Call(u"velmorax_analysis_report_get", Obj()).at("yaml").as_string());
    CPPUNIT_ASSERT(!strYaml.isEmpty());
    for (const char16_t* pszAlt : g_pszVertragAltfelder) {
        const QString strSuche = QStringLiteral("%1: ").arg(Text(pszAlt));
        CPPUNIT_ASSERT_MESSAGE(Narrow(QStringLiteral("YAML-Schluessel ") + Text(pszAlt)),
                               strYaml.indexOf(strSuche) == -1);
    }

    for (const auto& paar : s_wertpaare) {
        for (const bool bNeu : {true, false}) {
            CMcpJson arguments = Obj({{paar.pszArgument, J(bNeu ? paar.pszNeu : paar.pszAlt)}});
            if (Text(paar.pszTool) == QStringLiteral("velmorax_task_update"))
                arguments["uuid"] = zweiter;
            Call(paar.pszTool, arguments, bNeu);
        }
    }

    Call(u"velmorax_task_dependency_delete", Obj({{"predecessorUuid", erster}, {"successorUuid", zweiter}}));
    Call(u"velmorax_task_dependency_create",
         Obj({{"predecessorUuid", erster}, {"successorUuid", zweiter}, {"type", J("start_start")}}));
    Call(u"velmorax_task_dependency_create",
         Obj({{"predecessorUuid", erster}, {"successorUuid", zweiter}, {"type", J("AA")}}), 0);
    Call(u"velmorax_resource_pool_catalog_list", Obj({{"types", Arr({J("role")})}}));
    Call(u"velmorax_resource_pool_catalog_list", Obj({{"types", Arr({J("rolle")})}}), 0);

    Call(u"velmorax_view_state_apply", ansichtVorher);
    Call(u"velmorax_project_create", Obj({{"discardChanges", CMcpJson::boolean(true)}}));
}
