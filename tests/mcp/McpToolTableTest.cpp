#include "McpTestJson.h"
#include "McpToolStubs.h"

#include "BaseMcp/McpSchemaValidator.h"
#include "BaseMcp/McpToolFamilies.h"
#include "BaseMcp/tools/McpPoolToolHandlers.h"
#include "BaseMcp/McpTools.h"
#include "BaseMcp/tools/McpToolHandlers.h"
#include "foundation/Settings.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QSet>

#include <algorithm>
#include <map>
#include <random>

// The tool table: every row against the catalogue's index (name, access, hints) and the
// rules each row keeps, the rows held back for want of a handler, read-only listing, one
// descriptor per family written out by hand, and the input and output schemas on the cases
// their contracts name.
namespace
{
struct SIndexRow {
    const char16_t* pszName;
    EMcpAccess access;
    qint32 nHints;
};

// The catalogue in registration order.
const SIndexRow g_index[] = {
    {u"velmorax_project_tree_get", mcpAccessRead, 2},
    {u"velmorax_project_create", mcpAccessWrite, 1},
    {u"velmorax_project_update", mcpAccessWrite, 2},
    {u"velmorax_project_sort", mcpAccessWrite, 2},
    {u"velmorax_fixed_element_list", mcpAccessRead, 2},
    {u"velmorax_project_renumber", mcpAccessWrite, 2},
    {u"velmorax_project_reschedule", mcpAccessWrite, 2},
    {u"velmorax_project_dates_from_tasks", mcpAccessWrite, 2},
    {u"velmorax_subproject_create", mcpAccessWrite, 0},
    {u"velmorax_task_create", mcpAccessWrite, 0},
    {u"velmorax_task_update", mcpAccessWrite, 2},
    {u"velmorax_task_split_options_get", mcpAccessRead, 2},
    {u"velmorax_task_split", mcpAccessWrite, 0},
    {u"velmorax_element_delete", mcpAccessWrite, 1},
    {u"velmorax_task_delete", mcpAccessWrite, 1},
    {u"velmorax_subproject_delete", mcpAccessWrite, 1},
    {u"velmorax_task_dependency_create", mcpAccessWrite, 2},
    {u"velmorax_task_dependency_delete", mcpAccessWrite, 1},
    {u"velmorax_task_role_assignment_set", mcpAccessWrite, 2},
    {u"velmorax_task_machine_role_assignment_set", mcpAccessWrite, 2},
    {u"velmorax_task_machine_assignment_set", mcpAccessWrite, 2},
    {u"velmorax_task_material_assignment_set", mcpAccessWrite, 2},
    {u"velmorax_resource_usage_list", mcpAccessRead, 2},
    {u"velmorax_resource_usage_set", mcpAccessWrite, 2},
    {u"velmorax_project_team_preference_set", mcpAccessWrite, 2},
    {u"velmorax_project_team_preference_remove", mcpAccessWrite, 3},
    {u"velmorax_machine_sharing_create", mcpAccessWrite, 3},
    {u"velmorax_machine_sharing_release", mcpAccessWrite, 3},
    {u"velmorax_task_resource_candidate_list", mcpAccessRead, 2},
    {u"velmorax_task_resource_assignment_fill", mcpAccessWrite, 0},
    {u"velmorax_task_resource_assignment_remove", mcpAccessWrite, 3},
    {u"velmorax_task_role_assignment_derive", mcpAccessWrite, 3},
    {u"velmorax_task_machine_role_assignment_derive", mcpAccessWrite, 3},
    {u"velmorax_resource_pool_catalog_list", mcpAccessRead, 2},
    {u"velmorax_resource_pool_resource_get", mcpAccessRead, 2},
    {u"velmorax_calendar_list", mcpAccessRead, 2},
    {u"velmorax_analysis_option_list", mcpAccessRead, 2},
    {u"velmorax_view_state_apply", mcpAccessWrite, 2},
    {u"velmorax_view_state_get", mcpAccessRead, 2},
    {u"velmorax_timescale_apply", mcpAccessWrite, 2},
    {u"velmorax_window_layout_get", mcpAccessRead, 2},
    {u"velmorax_window_layout_apply", mcpAccessRead, 2},
    {u"velmorax_outline_get", mcpAccessRead, 2},
    {u"velmorax_outline_apply", mcpAccessRead, 0},
    {u"velmorax_outline_row_apply", mcpAccessRead, 2},
    {u"velmorax_row_selection_get", mcpAccessRead, 2},
    {u"velmorax_row_selection_apply", mcpAccessRead, 2},
    {u"velmorax_view_columns_get", mcpAccessRead, 2},
    {u"velmorax_view_columns_apply", mcpAccessRead, 2},
    {u"velmorax_property_panel_get", mcpAccessRead, 2},
    {u"velmorax_property_panel_open", mcpAccessRead, 2},
    {u"velmorax_property_panel_close", mcpAccessRead, 2},
    {u"velmorax_session_dialogs_set", mcpAccessRead, 2},
    {u"velmorax_analysis_report_get", mcpAccessRead, 2},
    {u"velmorax_baseline_list", mcpAccessRead, 2},
    {u"velmorax_baseline_create", mcpAccessWrite, 1},
    {u"velmorax_baseline_select", mcpAccessWrite, 2},
    {u"velmorax_baseline_delete", mcpAccessWrite, 1},
    {u"velmorax_view_favorite_list", mcpAccessRead, 2},
    {u"velmorax_view_favorite_create", mcpAccessWrite, 0},
    {u"velmorax_view_favorite_select", mcpAccessWrite, 2},
    {u"velmorax_view_favorite_delete", mcpAccessWrite, 1},
    {u"velmorax_variance_report_get", mcpAccessRead, 2},
    {u"velmorax_project_conflict_list", mcpAccessRead, 2},
    {u"velmorax_task_employee_assignment_set", mcpAccessWrite, 2},
    {u"velmorax_task_progress_set", mcpAccessWrite, 2},
    {u"velmorax_project_status_date_set", mcpAccessWrite, 2},
    {u"velmorax_project_status_date_reschedule", mcpAccessWrite, 2},
    {u"velmorax_task_progress_recalculate", mcpAccessWrite, 2},
    {u"velmorax_element_move", mcpAccessWrite, 0},
    {u"velmorax_element_subproject_group", mcpAccessWrite, 0},
    {u"velmorax_element_reorder", mcpAccessWrite, 2},
    {u"velmorax_subproject_update", mcpAccessWrite, 2},
    {u"velmorax_subproject_dates_from_tasks", mcpAccessWrite, 2},
    {u"velmorax_history_undo", mcpAccessWrite, 1},
    {u"velmorax_history_redo", mcpAccessWrite, 0},
    {u"velmorax_project_file_open", mcpAccessWrite, 7},
    {u"velmorax_portfolio_file_open", mcpAccessWrite, 7},
    {u"velmorax_project_file_save", mcpAccessWrite, 7},
    {u"velmorax_portfolio_project_files_save", mcpAccessWrite, 7},
    {u"velmorax_project_file_save_as", mcpAccessWrite, 7},
    {u"velmorax_project_file_export_xml", mcpAccessWrite, 7},
    {u"velmorax_resource_pool_file_select", mcpAccessWrite, 6},
    {u"velmorax_project_sis_list", mcpAccessRead, 6},
    {u"velmorax_resource_pool_sis_list", mcpAccessRead, 6},
    {u"velmorax_project_sis_open", mcpAccessWrite, 7},
    {u"velmorax_project_sis_save", mcpAccessWrite, 7},
    {u"velmorax_project_sis_save_as", mcpAccessWrite, 7},
    {u"velmorax_resource_pool_sis_select", mcpAccessWrite, 6},
    {u"velmorax_document_sis_list", mcpAccessRead, 6},
    {u"velmorax_document_sis_get", mcpAccessRead, 6},
    {u"velmorax_document_sis_create", mcpAccessWrite, 4},
    {u"velmorax_document_sis_update", mcpAccessWrite, 5},
    {u"velmorax_document_sis_delete", mcpAccessWrite, 7},
    {u"velmorax_portfolio_sis_list", mcpAccessRead, 6},
    {u"velmorax_portfolio_sis_create", mcpAccessWrite, 4},
    {u"velmorax_portfolio_sis_update", mcpAccessWrite, 6},
    {u"velmorax_portfolio_sis_delete", mcpAccessWrite, 7},
    {u"velmorax_portfolio_sis_open", mcpAccessWrite, 7},
    {u"velmorax_portfolio_sis_save", mcpAccessWrite, 7},
    {u"velmorax_folder_sis_list", mcpAccessRead, 6},
    {u"velmorax_folder_sis_create", mcpAccessWrite, 4},
    {u"velmorax_folder_sis_update", mcpAccessWrite, 6},
    {u"velmorax_folder_sis_move", mcpAccessWrite, 6},
    {u"velmorax_folder_sis_delete", mcpAccessWrite, 7},
    {u"velmorax_project_sis_delete", mcpAccessWrite, 7},
    {u"velmorax_resource_pool_get", mcpAccessRead, 2},
    {u"velmorax_resource_pool_edit_open", mcpAccessWrite, 6},
    {u"velmorax_resource_pool_edit_save", mcpAccessWrite, 7},
    {u"velmorax_resource_pool_edit_close", mcpAccessWrite, 7},
    {u"velmorax_resource_pool_resource_create", mcpAccessWrite, 0},
    {u"velmorax_resource_pool_resource_update", mcpAccessWrite, 2},
    {u"velmorax_resource_pool_resource_delete", mcpAccessWrite, 1},
    {u"velmorax_resource_absence_list", mcpAccessRead, 2},
    {u"velmorax_resource_absence_sync", mcpAccessWrite, 3},
    {u"velmorax_calendar_create", mcpAccessWrite, 0},
    {u"velmorax_calendar_update", mcpAccessWrite, 3},
    {u"velmorax_calendar_delete", mcpAccessWrite, 1},
    {u"velmorax_calendar_source_get", mcpAccessRead, 6},
    {u"velmorax_calendar_source_import", mcpAccessWrite, 7},
};

const SIndexRow* IndexRow(QStringView strName)
{
    for (const SIndexRow& row : g_index)
        if (strName == QStringView(row.pszName))
            return &row;
    return nullptr;
}

qsizetype IndexPosition(QStringView strName)
{
    const SIndexRow* pRow = IndexRow(strName);
    return pRow ? pRow - g_index : -1;
}

// The families' own rows, built as the registry builds them but without the suites' tools
// and handlers.
CMcpToolTable FamilyTable(bool bSorted)
{
    CMcpToolTable table;
    for (const CMcpTools::PfnToolBuilder pfnBuilder : McpToolFamilyBuilders())
        pfnBuilder(table);
    if (bSorted)
        std::stable_sort(table.begin(), table.end(),
                         [](const SMcpToolEntry& a, const SMcpToolEntry& b) { return a.strName < b.strName; });
    return table;
}

const SMcpToolEntry* Row(const CMcpToolTable& table, QStringView strName)
{
    for (const SMcpToolEntry& entry : table)
        if (entry.strName == strName)
            return &entry;
    return nullptr;
}

std::string S(const CMcpJson& value)
{
    return value.is_string() ? value.as_string() : std::string();
}

// Every property at any depth carries a description; every object schema with properties is
// closed and requires only its own properties (an alternative of a oneOf or anyOf, which
// has no "type", only narrows the object around it and stays open); every oneOf and anyOf
// has two alternatives.
void CheckSchema(const std::string& strWhere, const CMcpJson& schema)
{
    if (!schema.is_object())
        return;
    if (const CMcpJson* pProperties = McpJsonFind(schema, std::string("properties"))) {
        CPPUNIT_ASSERT_MESSAGE(strWhere, pProperties->is_object());
        const CMcpJson* pAdditional = McpJsonFind(schema, std::string("additionalProperties"));
        CPPUNIT_ASSERT_MESSAGE(strWhere + ": additionalProperties",
                               !schema.has_field("type") ||
                                   (pAdditional && pAdditional->is_boolean() && !pAdditional->as_bool()));
        const CMcpJson* pRequired = McpJsonFind(schema, std::string("required"));
        CPPUNIT_ASSERT_MESSAGE(strWhere + ": required", pRequired && pRequired->is_array());
        for (const CMcpJson& name : pRequired->as_array())
            CPPUNIT_ASSERT_MESSAGE(strWhere + ": required " + S(name), pProperties->has_field(S(name)));
        for (const auto& [strKey, property] : pProperties->as_object()) {
            const std::string strPath = strWhere + "." + strKey;
            const CMcpJson* pDescription = McpJsonFind(property, std::string("description"));
            CPPUNIT_ASSERT_MESSAGE(strPath + ": description", pDescription && !S(*pDescription).empty());
            CheckSchema(strPath, property);
        }
    }
    for (const char* pszKey : {"oneOf", "anyOf"}) {
        if (const CMcpJson* pList = McpJsonFind(schema, std::string(pszKey))) {
            CPPUNIT_ASSERT_MESSAGE(strWhere + ": " + pszKey, pList->is_array() && pList->size() >= 2);
            for (const CMcpJson& alternative : pList->as_array())
                CheckSchema(strWhere + "|" + pszKey, alternative);
        }
    }
    if (const CMcpJson* pItems = McpJsonFind(schema, std::string("items")))
        CheckSchema(strWhere + "[]", *pItems);
    if (const CMcpJson* pDefs = McpJsonFind(schema, std::string("$defs")))
        for (const auto& [strKey, definition] : pDefs->as_object())
            CheckSchema(strWhere + "#" + strKey, definition);
}

bool IsReadingDescription(const std::string& strDescription)
{
    for (const char* psz : {"no undo step", "No undo step", "never changed"})
        if (strDescription.find(psz) != std::string::npos)
            return true;
    return false;
}

struct SSchemaCase {
    const char* pszName;
    const char16_t* pszTool;
    const char* pszValue;
    bool bValid;
};

#define ELEMENT R"("uuid":"e","wbs":"1","number":1,"name":"A","start":"02.03.2026 08:00","finish":"06.03.2026 17:00")"

const SSchemaCase g_argumentCases[] = {
    {"update without properties", u"velmorax_project_update", "{}", false},
    {"update with the mode alone", u"velmorax_project_update", R"({"validationMode":"force"})", true},
    {"update priority 100", u"velmorax_project_update", R"({"priority":100})", true},
    {"update priority 100.5", u"velmorax_project_update", R"({"priority":100.5})", false},
    {"update priority -1", u"velmorax_project_update", R"({"priority":-1})", false},
    {"update unit automatic", u"velmorax_project_update", R"({"durationStepUnit":"automatic"})", false},
    {"start date", u"velmorax_project_update", R"({"start":"01.03.2026"})", true},
    {"start date and time", u"velmorax_project_update", R"({"start":"01.03.2026 08:00"})", true},
    {"start ISO", u"velmorax_project_update", R"({"start":"2026-03-01"})", true},
    {"start ISO with seconds", u"velmorax_project_update", R"({"start":"2026-03-01T08:00:00"})", true},
    {"start one-digit day", u"velmorax_project_update", R"({"start":"1.3.2026"})", false},
    {"start one-digit hour", u"velmorax_project_update", R"({"start":"01.03.2026 8:00"})", false},
    {"tree without arguments", u"velmorax_project_tree_get", "{}", true},
    {"tree with no roots", u"velmorax_project_tree_get", R"({"rootUuids":[]})", false},
    {"tree with a root twice", u"velmorax_project_tree_get", R"({"rootUuids":["a","a"]})", false},
    {"tree depth 0", u"velmorax_project_tree_get", R"({"depth":0})", false},
    {"sort without criterion", u"velmorax_project_sort", "{}", false},
    {"reschedule without direction", u"velmorax_project_reschedule", "{}", true},
    {"renumber with a stray key", u"velmorax_project_renumber", R"({"x":1})", false},
    {"task create without name", u"velmorax_task_create", R"({"durationHours":8})", false},
    {"task create fixed type", u"velmorax_task_create", R"({"name":"A","fixedType":"duration_effort"})", true},
    {"task create fixed type of a mode", u"velmorax_task_create", R"({"name":"A","fixedType":"fixed"})", false},
    {"subproject create without name", u"velmorax_subproject_create", "{}", false},
    {"task update with uuid alone", u"velmorax_task_update", R"({"uuid":"u"})", true},
    {"subproject update without uuid", u"velmorax_subproject_update", R"({"name":"x"})", false},
    {"task delete without uuid", u"velmorax_task_delete", "{}", false},
    {"dependency without successor", u"velmorax_task_dependency_create", R"({"predecessorUuid":"a"})", false},
    {"dependency no delay", u"velmorax_task_dependency_create",
     R"({"predecessorUuid":"a","successorUuid":"b","type":"finish_start_no_delay"})", true},
    {"dependency unknown distance type", u"velmorax_task_dependency_create",
     R"({"predecessorUuid":"a","successorUuid":"b","dependencyDistanceType":"elapsed"})", false},
    {"subproject dates without arguments", u"velmorax_subproject_dates_from_tasks", "{}", true},
    {"split with none of the three", u"velmorax_task_split", R"({"uuid":"u","linkParts":true})", false},
    {"split with two of the three", u"velmorax_task_split",
     R"({"uuid":"u","completedPart":true,"splitTime":"02.03.2026"})", false},
    {"split at completed part false", u"velmorax_task_split", R"({"uuid":"u","completedPart":false})", true},
    {"split by proportions", u"velmorax_task_split",
     R"({"uuid":"u","proportions":{"criterion":"effort","values":[2,3]}})", true},
    {"move by uuids and direction", u"velmorax_element_move", R"({"uuids":["a"],"direction":"up"})", true},
    {"move without uuid", u"velmorax_element_move", R"({"direction":"up"})", false},
    {"move position without parent", u"velmorax_element_move", R"({"uuid":"a","position":2})", false},
    {"move with parent and position", u"velmorax_element_move", R"({"uuid":"a","newParentUuid":"p","position":2})",
     true},
    {"group with name only", u"velmorax_element_subproject_group", R"({"name":"G"})", false},
    {"progress 100", u"velmorax_task_progress_set", R"({"uuid":"u","progressPercent":100})", true},
    {"progress 100.1", u"velmorax_task_progress_set", R"({"uuid":"u","progressPercent":100.1})", false},
    {"progress -0.5", u"velmorax_task_progress_set", R"({"uuid":"u","progressPercent":-0.5})", false},
    {"split options for a team", u"velmorax_task_split_options_get", R"({"uuid":"u","resourceType":"team"})", true},
    {"split options for a project catalog", u"velmorax_task_split_options_get",
     R"({"uuid":"u","resourceType":"project_category"})", false},
    {"reorder with an empty order", u"velmorax_element_reorder", R"({"orderedUuids":[]})", true},
    {"reorder without order", u"velmorax_element_reorder", "{}", false},
    {"open without path", u"velmorax_project_file_open", "{}", false},
    {"open a relative path", u"velmorax_project_file_open", R"({"path":"plan.kpj"})", true},
    {"open with overwrite", u"velmorax_project_file_open", R"({"path":"/p.kpj","overwrite":true})", false},
    {"save as with discardChanges", u"velmorax_project_file_save_as", R"({"path":"/p.kpj","discardChanges":true})",
     false},
};

const SSchemaCase g_resultCases[] = {
    {"portfolio tree without project fields", u"velmorax_project_tree_get",
     R"({)" ELEMENT R"(,"type":"project","fixed":false,"portfolio":true,"statusDate":"","elements":[],)"
     R"("dependencies":[]})",
     true},
    {"tree without dependencies", u"velmorax_project_tree_get",
     R"({)" ELEMENT R"(,"type":"project","fixed":false,"portfolio":false,"statusDate":"","elements":[]})", false},
    {"tree child without type", u"velmorax_project_tree_get",
     R"({)" ELEMENT R"(,"type":"project","fixed":false,"portfolio":false,"statusDate":"02.03.2026",)"
     R"("elements":[{)" ELEMENT R"(}],"dependencies":[]})",
     false},
    {"tree child with a status date", u"velmorax_project_tree_get",
     R"({)" ELEMENT R"(,"type":"project","fixed":false,"portfolio":false,"statusDate":"",)"
     R"("elements":[{)" ELEMENT R"(,"type":"task","statusDate":""}],"dependencies":[]})",
     false},
    {"tree grandchild checked", u"velmorax_project_tree_get",
     R"({)" ELEMENT R"(,"type":"project","fixed":false,"portfolio":false,"statusDate":"",)"
     R"("elements":[{)" ELEMENT R"(,"type":"subproject","elements":[{)" ELEMENT R"(,"type":"task"}]}],)"
     R"("dependencies":[]})",
     true},
    {"tree status date ISO", u"velmorax_project_tree_get",
     R"({)" ELEMENT R"(,"type":"project","fixed":false,"portfolio":false,"statusDate":"2026-03-02",)"
     R"("elements":[],"dependencies":[]})",
     false},
    {"move answer without a move", u"velmorax_element_move", R"({"moved":false,"reason":"at the top"})", true},
    {"move answer with an unlisted key", u"velmorax_element_move", R"({"moved":false,"extra":1})", false},
    {"element with empty finish", u"velmorax_project_renumber",
     R"({"uuid":"e","wbs":"","number":0,"name":"P","start":"02.03.2026","finish":""})", true},
    {"element with empty start", u"velmorax_project_renumber",
     R"({"uuid":"e","wbs":"","number":0,"name":"P","start":"","finish":""})", false},
    {"status date empty", u"velmorax_project_status_date_set", R"({"statusDate":""})", true},
    {"deleted dependency kind", u"velmorax_task_dependency_delete", R"({"deleted":"start_start"})", true},
    {"created task without milestone", u"velmorax_task_create", R"({)" ELEMENT R"(})", false},
    {"reschedule without status date", u"velmorax_project_reschedule",
     R"({)" ELEMENT R"(,"direction":"late","statusDate":""})", true},
    {"reschedule ISO status date", u"velmorax_project_reschedule",
     R"({)" ELEMENT R"(,"direction":"late","statusDate":"2026-03-02"})", false},
    {"subproject dates nothing moved", u"velmorax_subproject_dates_from_tasks",
     R"({"items":[{)" ELEMENT R"(,"previousStart":"02.03.2026 08:00","previousFinish":"06.03.2026 17:00",)"
     R"("changed":false,"fixed":true}],"changedCount":0})",
     true},
    {"sort by an unknown criterion", u"velmorax_project_sort", R"({)" ELEMENT R"(,"criterion":"wbs"})", false},
    {"split options of an unsplittable task", u"velmorax_task_split_options_get",
     R"({"uuid":"u","name":"A","splittable":false,"timeSheet":true,"reason":"r","shiftStarts":[],"conflicts":[],)"
     R"("criteria":[]})",
     true},
    {"split options without criteria", u"velmorax_task_split_options_get",
     R"({"uuid":"u","name":"A","splittable":false,"timeSheet":true,"shiftStarts":[],"conflicts":[]})", false},
    {"conflict of a project catalog", u"velmorax_task_split_options_get",
     R"({"uuid":"u","name":"A","splittable":true,"timeSheet":false,"shiftStarts":[],"criteria":[],)"
     R"("conflicts":[{"splitTime":"03.03.2026 08:00","uuid":"c","name":"C","resourceType":"project_status"}]})",
     false},
    {"split into two parts", u"velmorax_task_split",
     R"({"parts":[{)" ELEMENT R"(,"durationHours":8,"progressPercent":0},{"uuid":"e","wbs":"2","number":2,)"
     R"("name":"A","start":"09.03.2026 08:00","finish":"","durationHours":16,"progressPercent":0}],"count":2})",
     true},
    {"part without duration", u"velmorax_task_split", R"({"parts":[{)" ELEMENT R"(,"progressPercent":0}],"count":1})",
     false},
    {"undo without note", u"velmorax_history_undo", R"({"command":"Move","moreUndo":false,"moreRedo":true})", true},
    {"undo without moreRedo", u"velmorax_history_undo", R"({"command":"Move","moreUndo":false})", false},
    {"portfolio opened", u"velmorax_portfolio_file_open",
     R"({)" ELEMENT R"(,"path":"/p.kpp","portfolio":true,"projects":[{)" ELEMENT R"(,"path":"/a.kpj",)"
     R"("readOnly":true}],"skipped":["/gone.kpj"]})",
     true},
    {"member without readOnly", u"velmorax_portfolio_file_open",
     R"({)" ELEMENT R"(,"path":"/p.kpp","portfolio":true,"projects":[{)" ELEMENT R"(,"path":"/a.kpj"}]})", false},
    {"save answer with more", u"velmorax_project_file_save", R"({"path":"/p.kpj","portfolio":false})", false},
    {"portfolio saved nothing", u"velmorax_portfolio_project_files_save",
     R"({"path":"/p.kpp","portfolio":true,"saved":[]})", true},
    {"portfolio save without saved", u"velmorax_portfolio_project_files_save", R"({"path":"/p.kpp","portfolio":true})",
     false},
};
} // namespace

class CMcpToolTableTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpToolTableTest);
    CPPUNIT_TEST(testIndex);
    CPPUNIT_TEST(testRowsFollowIndex);
    CPPUNIT_TEST(testWholeCatalogue);
    CPPUNIT_TEST(testRowRules);
    CPPUNIT_TEST(testHeldBack);
    CPPUNIT_TEST(testLookupAgainstScan);
    CPPUNIT_TEST(testReadOnlyListing);
    CPPUNIT_TEST(testDescriptors);
    CPPUNIT_TEST(testArguments);
    CPPUNIT_TEST(testResults);
    CPPUNIT_TEST_SUITE_END();

public:
    void tearDown() override { g_settings.Mcp.bReadOnly = 0; }

    // The index itself: its counts are those the catalogue gives.
    void testIndex()
    {
        CPPUNIT_ASSERT_EQUAL(size_t(120), std::size(g_index));
        std::map<qint32, int> hints;
        int nReading = 0;
        QSet<QString> names;
        for (const SIndexRow& row : g_index) {
            ++hints[row.nHints];
            nReading += row.access == mcpAccessRead ? 1 : 0;
            CPPUNIT_ASSERT(!(row.access == mcpAccessRead && (row.nHints & mcpHintDestructive)));
            names.insert(QString::fromUtf16(row.pszName));
        }
        CPPUNIT_ASSERT_EQUAL(qsizetype(120), names.size());
        CPPUNIT_ASSERT_EQUAL(37, nReading);
        const std::map<qint32, int> expected = {{0, 11}, {1, 11}, {2, 55}, {3, 8}, {4, 3}, {5, 1}, {6, 13}, {7, 18}};
        CPPUNIT_ASSERT(hints == expected);
    }

    // Every registered row is in the index with its access and hints; each family registers
    // in index order; the sorted table is strictly ascending.
    void testRowsFollowIndex()
    {
        // The runner registered the families already; a second call adds nothing.
        McpRegisterToolFamilies();
        for (const CMcpTools::PfnToolBuilder pfnBuilder : McpToolFamilyBuilders()) {
            CMcpToolTable family;
            pfnBuilder(family);
            CPPUNIT_ASSERT(!family.empty());
            qsizetype nLast = -1;
            for (const SMcpToolEntry& entry : family) {
                const std::string strName = entry.strName.toStdString();
                const qsizetype nPosition = IndexPosition(entry.strName);
                CPPUNIT_ASSERT_MESSAGE(strName + " not in the index", nPosition >= 0);
                CPPUNIT_ASSERT_MESSAGE(strName + " out of registration order", nPosition > nLast);
                nLast = nPosition;
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, int(g_index[nPosition].access), int(entry.access));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, g_index[nPosition].nHints, entry.nHints);
            }
        }
        const CMcpToolTable table = FamilyTable(true);
        for (size_t n = 1; n < table.size(); ++n)
            CPPUNIT_ASSERT_MESSAGE(table[n].strName.toStdString(), table[n - 1].strName < table[n].strName);
        // The whole registry, with the suites' own tools, has no name twice.
        const CMcpToolTable& registry = CMcpTools::Registry();
        for (size_t n = 1; n < registry.size(); ++n)
            CPPUNIT_ASSERT_MESSAGE(registry[n].strName.toStdString(), registry[n - 1].strName < registry[n].strName);
    }

    // The families together register the whole catalogue: 120 rows, 37 reading and 83
    // writing, with the catalogue's hint counts.
    void testWholeCatalogue()
    {
        const CMcpToolTable table = FamilyTable(true);
        CPPUNIT_ASSERT_EQUAL(size_t(120), table.size());
        std::map<qint32, int> hints;
        int nReading = 0;
        for (const SIndexRow& row : g_index) {
            const SMcpToolEntry* pEntry = Row(table, row.pszName);
            CPPUNIT_ASSERT_MESSAGE(QString::fromUtf16(row.pszName).toStdString(), pEntry);
            ++hints[pEntry->nHints];
            nReading += pEntry->access == mcpAccessRead ? 1 : 0;
        }
        CPPUNIT_ASSERT_EQUAL(37, nReading);
        const std::map<qint32, int> expected = {{0, 11}, {1, 11}, {2, 55}, {3, 8}, {4, 3}, {5, 1}, {6, 13}, {7, 18}};
        CPPUNIT_ASSERT(hints == expected);
        // The first and last published names, and a name before the one it is a prefix of.
        CPPUNIT_ASSERT_EQUAL(std::string("velmorax_analysis_option_list"), table.front().strName.toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("velmorax_window_layout_get"), table.back().strName.toStdString());
        for (const auto& [pszFirst, pszSecond] :
             {std::pair{u"velmorax_task_split", u"velmorax_task_split_options_get"},
              std::pair{u"velmorax_project_sis_save", u"velmorax_project_sis_save_as"}})
            CPPUNIT_ASSERT(Row(table, pszFirst) + 1 == Row(table, pszSecond));
        // Display-only tools read although their names apply or set.
        for (const char16_t* pszName :
             {u"velmorax_outline_apply", u"velmorax_window_layout_apply", u"velmorax_session_dialogs_set"})
            CPPUNIT_ASSERT(Row(table, pszName)->tool.at("annotations").at("readOnlyHint").as_bool());
    }

    void testRowRules()
    {
        for (const SMcpToolEntry& entry : FamilyTable(false)) {
            const std::string strName = entry.strName.toStdString();
            CPPUNIT_ASSERT_MESSAGE(strName, entry.strName.startsWith(u"velmorax_"));
            const CMcpJson& tool = entry.tool;
            CPPUNIT_ASSERT_EQUAL(strName, S(tool.at("name")));
            CPPUNIT_ASSERT_MESSAGE(strName, !S(tool.at("title")).empty());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, S(tool.at("title")), S(tool.at("annotations").at("title")));
            CPPUNIT_ASSERT_MESSAGE(strName, !S(tool.at("description")).empty());
            const CMcpJson& annotations = tool.at("annotations");
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, entry.access == mcpAccessRead,
                                         annotations.at("readOnlyHint").as_bool());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, (entry.nHints & mcpHintDestructive) != 0,
                                         annotations.at("destructiveHint").as_bool());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, (entry.nHints & mcpHintIdempotent) != 0,
                                         annotations.at("idempotentHint").as_bool());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, (entry.nHints & mcpHintOpenWorld) != 0,
                                         annotations.at("openWorldHint").as_bool());
            const CMcpJson& input = tool.at("inputSchema");
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, std::string("object"), S(input.at("type")));
            CPPUNIT_ASSERT_MESSAGE(strName, input.has_field("properties") && input.at("required").size() <= 3);
            CPPUNIT_ASSERT_MESSAGE(strName, !input.has_field("oneOf") && !input.has_field("anyOf"));
            CheckSchema(strName + " input", entry.inputSchema);
            CPPUNIT_ASSERT_MESSAGE(strName, entry.outputSchema.is_object());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, std::string("object"), S(entry.outputSchema.at("type")));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, entry.outputSchema.serialize(), tool.at("outputSchema").serialize());
            CheckSchema(strName + " output", entry.outputSchema);
            if (entry.access == mcpAccessRead) {
                CPPUNIT_ASSERT_MESSAGE(strName, !(entry.nHints & mcpHintDestructive));
                CPPUNIT_ASSERT_MESSAGE(strName, IsReadingDescription(S(tool.at("description"))));
            }
        }
    }

    // A row is published and found exactly when it has a handler. The families register
    // their rows without one; the handlers come by name (McpToolHandlers), so every
    // catalogue row is held back but those and the ones the suites serve.
    void testHeldBack()
    {
        QStringList expected;
        QSet<QString> served = {QString::fromUtf16(g_pszMcpServerSuiteTool)};
        for (const QString& strName : McpHandledToolNames())
            served.insert(strName);
        for (const SMcpStubTool& tool : g_mcpStubTools)
            served.insert(QString::fromUtf16(tool.pszName));
        for (int n = 0; n < g_nMcpPoolToolHandlerCount; ++n)
            served.insert(QString::fromUtf16(g_mcpPoolToolHandlers[n].pszName));
        for (const SMcpToolEntry& entry : FamilyTable(true)) {
            CPPUNIT_ASSERT_MESSAGE(entry.strName.toStdString(), entry.pfnHandler == nullptr);
            if (!served.contains(entry.strName))
                expected.append(entry.strName);
        }
        const QStringList heldBack = CMcpTools::HeldBackTools();
        CPPUNIT_ASSERT_EQUAL(expected.join(u' ').toStdString(), heldBack.join(u' ').toStdString());
        QSet<std::string> listed;
        const CMcpJson tools = CMcpTools::ToolsList();
        for (const CMcpJson& tool : tools.as_array())
            listed.insert(S(tool.at("name")));
        for (const SMcpToolEntry& entry : CMcpTools::Registry()) {
            const bool bServed = entry.pfnHandler != nullptr;
            const std::string strName = entry.strName.toStdString();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, bServed, CMcpTools::FindTool(entry.strName) == &entry);
            CPPUNIT_ASSERT_MESSAGE(strName, CMcpTools::FindRow(entry.strName) == &entry);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, bServed, listed.contains(strName));
            QString strMessage, strCode;
            if (!bServed) {
                CPPUNIT_ASSERT(!CMcpTools::ValidateToolArguments(entry.strName, J("{}"), strMessage, &strCode));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, std::string("unknown_tool"), strCode.toStdString());
            }
        }
        CPPUNIT_ASSERT(!CMcpTools::FindRow(u"does_not_exist"));
    }

    // Names near the registry's own (cut, lengthened, one character changed, another case):
    // the binary search finds exactly what a scan of the table finds.
    void testLookupAgainstScan()
    {
        const CMcpToolTable& registry = CMcpTools::Registry();
        std::mt19937 random(2026);
        for (int n = 0; n < 3000; ++n) {
            QString strName = registry[random() % registry.size()].strName;
            switch (random() % 5) {
            case 0:
                strName.truncate(qsizetype(random() % unsigned(strName.size() + 1)));
                break;
            case 1:
                strName.append(QChar(u'a' + char16_t(random() % 26)));
                break;
            case 2:
                strName[qsizetype(random() % unsigned(strName.size()))] = QChar(u'_' + char16_t(random() % 28));
                break;
            case 3:
                strName = strName.toUpper();
                break;
            default:
                break;
            }
            const SMcpToolEntry* pScanned = nullptr;
            for (const SMcpToolEntry& entry : registry)
                if (entry.strName == strName)
                    pScanned = &entry;
            CPPUNIT_ASSERT_MESSAGE(strName.toStdString(), CMcpTools::FindRow(strName) == pScanned);
            CPPUNIT_ASSERT_MESSAGE(strName.toStdString(), CMcpTools::FindTool(strName) ==
                                                              (pScanned && pScanned->pfnHandler ? pScanned : nullptr));
        }
    }

    void testReadOnlyListing()
    {
        const auto names = [] {
            QSet<QString> set;
            const CMcpJson tools = CMcpTools::ToolsList();
            for (const CMcpJson& tool : tools.as_array())
                set.insert(McpQString(tool.at("name").as_string()));
            return set;
        };
        const QSet<QString> all = names();
        g_settings.Mcp.bReadOnly = 1;
        const QSet<QString> reading = names();
        g_settings.Mcp.bReadOnly = 0;
        int nWriting = 0;
        for (const SMcpToolEntry& entry : CMcpTools::Registry()) {
            if (!entry.pfnHandler)
                continue;
            const bool bWriting = entry.access == mcpAccessWrite;
            nWriting += bWriting ? 1 : 0;
            CPPUNIT_ASSERT(all.contains(entry.strName));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(entry.strName.toStdString(), !bWriting, reading.contains(entry.strName));
        }
        CPPUNIT_ASSERT(nWriting > 0 && reading.size() > 0);
        CPPUNIT_ASSERT_EQUAL(all.size() - nWriting, reading.size());
    }

    void testDescriptors();
    void testArguments()
    {
        const CMcpToolTable table = FamilyTable(true);
        for (const SSchemaCase& c : g_argumentCases) {
            const SMcpToolEntry* pEntry = Row(table, c.pszTool);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, pEntry);
            QString strMessage;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(
                c.pszName, c.bValid,
                ValidateJson(pEntry->inputSchema, J(c.pszValue), QStringLiteral("arguments"), strMessage, nullptr));
        }
    }

    void testResults()
    {
        const CMcpToolTable table = FamilyTable(true);
        for (const SSchemaCase& c : g_resultCases) {
            const SMcpToolEntry* pEntry = Row(table, c.pszTool);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, pEntry);
            QString strMessage;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName + std::string(": ") + strMessage.toStdString(), c.bValid,
                                         ValidateJsonNode(pEntry->outputSchema, pEntry->outputSchema, J(c.pszValue),
                                                          QStringLiteral("structuredContent"), strMessage, nullptr));
        }
    }
};

namespace
{
#define DATE_TIME                                                                                                      \
    R"p(^(\\d{2}\\.\\d{2}\\.\\d{4}( \\d{2}:\\d{2})?|\\d{4}-\\d{2}-\\d{2}([T ]\\d{2}:\\d{2}(:\\d{2})?)?)$)p"
#define DATE_TIME_OR_EMPTY R"p(^($|\\d{2}\\.\\d{2}\\.\\d{4}( \\d{2}:\\d{2})?$))p"
#define ELEMENT_PROPERTIES                                                                                              \
    R"("uuid":{"description":"UUID of the element","type":"string"},"wbs":{"description":"WBS code","type":"string"},)" \
    R"("number":{"description":"number of the element; unique even for split tasks","type":"integer"},)"                \
    R"("name":{"description":"name","type":"string"},)"                                                                 \
    R"("start":{"description":"start, DD.MM.YYYY hh:mm","pattern":")" DATE_TIME R"(","type":"string"},)"                \
    R"("finish":{"description":"finish, DD.MM.YYYY hh:mm","pattern":")" DATE_TIME_OR_EMPTY R"(","type":"string"})"
#define ANNOTATIONS(destructive, idempotent, title)                                                                    \
    R"("annotations":{"destructiveHint":)" destructive R"(,"idempotentHint":)" idempotent                              \
    R"(,"openWorldHint":false,"readOnlyHint":false,"title":")" title R"("},"title":")" title R"(")"
#define NO_INPUT R"("inputSchema":{"additionalProperties":false,"properties":{},"required":[],"type":"object"})"

const std::pair<const char16_t*, const char*> g_descriptors[] = {
    {u"velmorax_project_reschedule",
     R"({"name":"velmorax_project_reschedule",)" ANNOTATIONS(
         "false", "true",
         "Reschedule project") R"(,)"
                               R"("description":"Reschedules the project: the same menu entries as 'Recalculate as early as possible' and 'as )"
                               R"(late as possible'. Fixed tasks and tasks already begun stay where they are - they are the anchors the rest )"
                               R"(is aligned to, and nothing moves before the status date. The direction is not stored state but this one-off )"
                               R"(recalculation; velmorax_project_tree_get shows the new dates afterwards. One undo step.",)"
                               R"("inputSchema":{"additionalProperties":false,"properties":{"direction":{"default":"early","description":)"
                               R"("early pulls every task to its earliest possible start (the default), late pushes them to their latest )"
                               R"(possible finish","enum":["early","late"],"type":"string"}},"required":[],"type":"object"},)"
                               R"("outputSchema":{"additionalProperties":false,"properties":{)" ELEMENT_PROPERTIES
                               R"(,)"
                               R"("direction":{"description":"scheduling direction that was applied","enum":["early","late"],"type":"string"},)"
                               R"("statusDate":{"description":"status date, DD.MM.YYYY hh:mm","pattern":")" DATE_TIME_OR_EMPTY
                               R"(",)"
                               R"("type":"string"}},"required":["uuid","wbs","number","name","start","finish","direction","statusDate"],)"
                               R"("type":"object"}})"},
    {u"velmorax_task_dependency_delete",
     R"({"name":"velmorax_task_dependency_delete",)" ANNOTATIONS(
         "true", "false",
         "Delete dependency") R"(,)"
                              R"("description":"Deletes the dependency between two tasks. Only the link goes; both tasks stay, and deleting )"
                              R"(a task itself goes through velmorax_task_delete. One undo step.",)"
                              R"("inputSchema":{"additionalProperties":false,"properties":{)"
                              R"("predecessorUuid":{"description":"UUID of the predecessor","type":"string"},)"
                              R"("successorUuid":{"description":"UUID of the successor","type":"string"},)"
                              R"("type":{"description":"dependency type; omit it to hit the first dependency found for the pair",)"
                              R"("enum":["finish_start","finish_start_no_delay","start_start","finish_finish","start_finish"],)"
                              R"("type":"string"}},"required":["predecessorUuid","successorUuid"],"type":"object"},)"
                              R"("outputSchema":{"additionalProperties":false,"properties":{"deleted":{"description":)"
                              R"("kind of the dependency that was deleted","type":"string"}},"required":["deleted"],"type":"object"}})"},
    {u"velmorax_element_subproject_group",
     R"({"name":"velmorax_element_subproject_group",)" ANNOTATIONS(
         "false", "false",
         "Group elements into subproject") R"(,"description":"Creates a subproject and pulls the named elements into it - an element being a task or a )"
                                           R"(subproject. This groups elements that already exist; creating an empty subproject goes through )"
                                           R"(velmorax_subproject_create. In a portfolio the elements must lie inside a project - at portfolio level a new )"
                                           R"(subproject would be a project, which the user interface does not offer either. One undo step, which takes )"
                                           R"(the new subproject away again as well. The answer names the new subproject (uuid, wbs) and the elements )"
                                           R"(that were moved.",)"
                                           R"("inputSchema":{"additionalProperties":false,"properties":{)"
                                           R"("uuids":{"description":"UUIDs of the elements that move into the new subproject; all of them below the )"
                                           R"(same project or subproject","items":{"type":"string"},"maxItems":10000,"type":"array"},)"
                                           R"("uuid":{"description":"shorthand for a single element","type":"string"},)"
                                           R"("name":{"description":"name of the new subproject; left empty it takes the name of the element where )"
                                           R"(there is exactly one, and stays empty otherwise","type":"string"}},"required":[],"type":"object"},)"
                                           R"("outputSchema":{"additionalProperties":false,"properties":{)" ELEMENT_PROPERTIES
                                           R"(,)"
                                           R"("parentUuid":{"description":"UUID of the parent project or subproject","type":"string"},)"
                                           R"("elements":{"description":"the elements grouped into the new subproject","type":"array","items":{)"
                                           R"("additionalProperties":false,"properties":{)" ELEMENT_PROPERTIES R"(,)"
                                           R"("parentUuid":{"description":"UUID of the parent project or subproject","type":"string"}},)"
                                           R"("required":["uuid","wbs","number","name","start","finish","parentUuid"],"type":"object"}}},)"
                                           R"("required":["uuid","wbs","number","name","start","finish","parentUuid","elements"],"type":"object"}})"},
    {u"velmorax_history_redo",
     R"({"name":"velmorax_history_redo",)" ANNOTATIONS(
         "false", "false",
         "Redo command") R"(,)"
                         R"("description":"Redoes the undo step taken back last and reports the command that was redone. The )"
                         R"(counterpart to velmorax_history_undo; it restores the step and takes nothing away, which is why it carries )"
                         R"(no destructive hint. One undo step.",)" NO_INPUT R"(,)"
                         R"("outputSchema":{"additionalProperties":false,"properties":{)"
                         R"("command":{"description":"name of the command that was undone or redone","type":"string"},)"
                         R"("moreUndo":{"description":"true = there is more to undo","type":"boolean"},)"
                         R"("moreRedo":{"description":"true = there is more to redo","type":"boolean"},)"
                         R"("note":{"description":"hints QP would otherwise show as a window; missing when there were none",)"
                         R"("items":{"type":"string"},"type":"array"}},"required":["command","moreUndo","moreRedo"],"type":"object"}})"},
};
} // namespace

// One descriptor of every project family, as tools/list publishes it, against hand-written
// JSON; the grouping tool's published schema leaves its "anyOf" out.
void CMcpToolTableTest::testDescriptors()
{
    const CMcpToolTable table = FamilyTable(true);
    for (const auto& [pszTool, pszJson] : g_descriptors) {
        const SMcpToolEntry* pEntry = Row(table, pszTool);
        CPPUNIT_ASSERT(pEntry);
        CPPUNIT_ASSERT_EQUAL(J(pszJson).serialize(), pEntry->tool.serialize());
    }
    const SMcpToolEntry* pGroup = Row(table, u"velmorax_element_subproject_group");
    CPPUNIT_ASSERT_EQUAL(size_t(2), pGroup->inputSchema.at("anyOf").size());
}

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpToolTableTest, "McpLayer");
