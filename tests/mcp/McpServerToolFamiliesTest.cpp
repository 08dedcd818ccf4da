#include "McpTestJson.h"

#include "BaseMcp/McpSchemaValidator.h"
#include "BaseMcp/McpToolFamilies.h"

#include <cppunit/extensions/HelperMacros.h>

// The registrations of the resource pool, calendar and integration-server tool families: one
// descriptor per family compared with the published JSON written out by hand, and the
// argument checks the registrations promise (alternatives, minimums, lengths, enumerations,
// required names). Index, hints and row rules of every family are the tool table suite's.
namespace
{
// velmorax_resource_pool_resource_delete as published.
const char* const g_pszPoolDelete =
    R"j({"name":"velmorax_resource_pool_resource_delete","title":"Delete master data record","description":"Deletes )j"
    R"j(a single element of the resource pool. Where that leaves its group empty, the group goes with it. Inside an )j"
    R"j(open unit of work only. Where something inside the pool still points at the element - a person on the role o)j"
    R"j(r team, a machine on the machine kind - the call is refused and names what refers to it, just as velmorax_ca)j"
    R"j(lendar_delete does. Assignments inside open projects are not checked: a project carries its own copy of the )j"
    R"j(resource data, so deleting here does not reach into it.","inputSchema":{"type":"object","properties":{"type")j"
    R"j(:{"type":"string","enum":["role","team","employee","material","machine_role","machine","project_category","p)j"
    R"j(roject_status","project_customer"],"description":"catalog the object comes from"},"id":{"type":"integer","de)j"
    R"j(scription":"internal id of the element; give exactly one of 'id' and 'code'"},"code":{"type":"string","descr)j"
    R"j(iption":"code of the element; an ambiguous code makes the call fail"}},"required":["type"],"additionalProper)j"
    R"j(ties":false},"outputSchema":{"type":"object","properties":{"type":{"type":"string","enum":["role","team","em)j"
    R"j(ployee","material","machine_role","machine","project_category","project_status","project_customer"],"descrip)j"
    R"j(tion":"catalog of the element"},"outcome":{"type":"string","enum":["created","updated","deleted","unchanged")j"
    R"j(],"description":"what the call did"},"id":{"type":"integer","description":"internal id of the element"},"cod)j"
    R"j(e":{"type":"string","description":"code of the element; missing when none is set"},"name":{"type":"string",")j"
    R"j(description":"name of the element"},"group":{"type":"string","description":"name of the group; missing for p)j"
    R"j(eople and without a group name"}},"required":["type","outcome"],"additionalProperties":false},"annotations":)j"
    R"j({"title":"Delete master data record","readOnlyHint":false,"destructiveHint":true,"idempotentHint":false,"ope)j"
    R"j(nWorldHint":false}})j";

// Its complete input schema, with the alternatives the validator checks.
const char* const g_pszPoolDeleteInput =
    R"j({"type":"object","properties":{"type":{"type":"string","enum":["role","team","employee","material","machine_)j"
    R"j(role","machine","project_category","project_status","project_customer"],"description":"catalog the object co)j"
    R"j(mes from"},"id":{"type":"integer","description":"internal id of the element; give exactly one of 'id' and 'c)j"
    R"j(ode'"},"code":{"type":"string","description":"code of the element; an ambiguous code makes the call fail"}},)j"
    R"j("required":["type"],"additionalProperties":false,"oneOf":[{"required":["id"]},{"required":["code"]}]})j";

// velmorax_calendar_create as published.
const char* const g_pszCalendarCreate =
    R"j({"name":"velmorax_calendar_create","title":"Create calendar","description":"Creates a calendar; without 'wee)j"
    R"j(k' it takes the default weekly model, Monday to Friday 08:00-12:00;13:00-17:00. Inside an open unit of work )j"
    R"j(only.","inputSchema":{"type":"object","properties":{"name":{"type":"string","description":"name of the calen)j"
    R"j(dar"},"code":{"type":"string","description":"code of the calendar; it has to be unique across the pool, but )j"
    R"j(it may stay empty"},"notes":{"type":"string","description":"notes"},"color":{"type":"string","description":")j"
    R"j(color as #RRGGBB"},"week":{"type":"object","properties":{"sun":{"type":"string","description":"name of the s)j"
    R"j(hift on this weekday; missing on a day without a shift"},"mon":{"type":"string","description":"name of the s)j"
    R"j(hift on this weekday; missing on a day without a shift"},"tue":{"type":"string","description":"name of the s)j"
    R"j(hift on this weekday; missing on a day without a shift"},"wed":{"type":"string","description":"name of the s)j"
    R"j(hift on this weekday; missing on a day without a shift"},"thu":{"type":"string","description":"name of the s)j"
    R"j(hift on this weekday; missing on a day without a shift"},"fri":{"type":"string","description":"name of the s)j"
    R"j(hift on this weekday; missing on a day without a shift"},"sat":{"type":"string","description":"name of the s)j"
    R"j(hift on this weekday; missing on a day without a shift"}},"required":[],"additionalProperties":false,"descri)j"
    R"j(ption":"weekly model: { sun, mon, tue, wed, thu, fri, sat } carrying shifts such as \"08:00-12:00;13:00-17:0)j"
    R"j(0\"; empty means a day off"}},"required":[],"additionalProperties":false},"outputSchema":{"type":"object","p)j"
    R"j(roperties":{"outcome":{"type":"string","enum":["created","updated","deleted","unchanged"],"description":"wha)j"
    R"j(t the call did"},"id":{"type":"integer","description":"id of the calendar"},"name":{"type":"string","descrip)j"
    R"j(tion":"name of the calendar"},"code":{"type":"string","description":"code of the calendar; missing when none)j"
    R"j( is set"}},"required":["outcome"],"additionalProperties":false},"annotations":{"title":"Create calendar","re)j"
    R"j(adOnlyHint":false,"destructiveHint":false,"idempotentHint":false,"openWorldHint":false}})j";

// velmorax_project_sis_open as published.
const char* const g_pszSisProjectOpen =
    R"j({"name":"velmorax_project_sis_open","title":"Open SIS project","description":"Opens a project of the logged-)j"
    R"j(in client from the Velmorax Integration Server by its projectId (see velmorax_project_sis_list) and replaces)j"
    R"j( the current project. Templates are refused (sis_template_unsupported); a local .kpj file is opened through )j"
    R"j(velmorax_project_file_open instead. With unsaved changes pending, discardChanges:true is required. Runs with)j"
    R"j( the login of the desktop session and never asks for credentials. Saving goes back to the server through vel)j"
    R"j(morax_project_sis_save. No undo step - the command history starts over. Whatever the loader has to say ends )j"
    R"j(up in note.","inputSchema":{"type":"object","properties":{"projectId":{"type":"integer","description":"id of)j"
    R"j( the project on the server, from velmorax_project_sis_list","minimum":1},"lock":{"type":"string","enum":["op)j"
    R"j(timistic","pessimistic"],"description":"optimistic (the default) takes no lock and lets the server refuse a )j"
    R"j(save whose version is stale (sis_conflict); pessimistic locks the project on the server for this user until )j"
    R"j(another project is opened - where the lock is already held by someone else, the project opens read-only and )j"
    R"j(note[] says so","default":"optimistic"},"readOnly":{"type":"boolean","description":"true = open without any )j"
    R"j(lock and refuse velmorax_project_sis_save","default":false},"discardChanges":{"type":"boolean","description")j"
    R"j(:"true = discard unsaved changes of the current project"}},"required":["projectId"],"additionalProperties":f)j"
    R"j(alse},"outputSchema":{"type":"object","properties":{"uuid":{"type":"string","description":"UUID of the eleme)j"
    R"j(nt"},"wbs":{"type":"string","description":"WBS code"},"number":{"type":"integer","description":"number of th)j"
    R"j(e element; unique even for split tasks"},"name":{"type":"string","description":"name"},"start":{"type":"stri)j"
    R"j(ng","description":"start, DD.MM.YYYY hh:mm","pattern":"^(\\d{2}\\.\\d{2}\\.\\d{4}( \\d{2}:\\d{2})?|\\d{4}-\\)j"
    R"j(d{2}-\\d{2}([T ]\\d{2}:\\d{2}(:\\d{2})?)?)$"},"finish":{"type":"string","description":"finish, DD.MM.YYYY hh)j"
    R"j(:mm","pattern":"^($|\\d{2}\\.\\d{2}\\.\\d{4}( \\d{2}:\\d{2})?$)"},"projectId":{"type":"integer","description)j"
    R"j(":"id of the project on the server"},"versionId":{"type":"integer","description":"id of the version the docu)j"
    R"j(ment holds"},"clientId":{"type":"integer","description":"id of the client the project belongs to"},"lock":{")j"
    R"j(type":"string","enum":["optimistic","pessimistic"],"description":"lock mode of the open document"},"readOnly)j"
    R"j(":{"type":"boolean","description":"true = the document is read-only; velmorax_project_sis_save refuses it"},)j"
    R"j("note":{"type":"array","items":{"type":"string"},"description":"hints of the loader, such as a lock that was)j"
    R"j( not granted; missing when there were none"}},"required":["uuid","wbs","number","name","start","finish","pro)j"
    R"j(jectId","versionId","clientId","lock","readOnly"],"additionalProperties":false},"annotations":{"title":"Open)j"
    R"j( SIS project","readOnlyHint":false,"destructiveHint":true,"idempotentHint":true,"openWorldHint":true}})j";

// velmorax_document_sis_get as published.
const char* const g_pszSisDocumentGet =
    R"j({"name":"velmorax_document_sis_get","title":"Download SIS document","description":"Downloads one document of)j"
    R"j( the open project from the document management of the Velmorax Integration Server into a local file - the 'D)j"
    R"j(ownload' button of the documents page, with the target path given instead of asked. An existing file at path)j"
    R"j( is refused unless overwrite:true; on any failure no partial file is left behind. The document itself is not)j"
    R"j( changed; velmorax_document_sis_list names the ids. Runs with the login of the desktop session. No undo step)j"
    R"j(.","inputSchema":{"type":"object","properties":{"documentId":{"type":"integer","description":"id of the docu)j"
    R"j(ment, from velmorax_document_sis_list","minimum":1},"path":{"type":"string","description":"absolute path of )j"
    R"j(the file to write, including the file name; the file is written, not opened"},"overwrite":{"type":"boolean",)j"
    R"j("description":"true = replace a file that already exists at path","default":false}},"required":["documentId")j"
    R"j(,"path"],"additionalProperties":false},"outputSchema":{"type":"object","properties":{"documentId":{"type":"i)j"
    R"j(nteger","description":"id of the document on the server; what _get, _update and _delete take"},"projectId":{)j"
    R"j("type":"integer","description":"id of the project the document belongs to"},"uuid":{"type":"string","descrip)j"
    R"j(tion":"UUID of the element the document hangs on - a task, a subproject or the project itself"},"elementName)j"
    R"j(":{"type":"string","description":"name of that element"},"folderId":{"type":"integer","description":"id of t)j"
    R"j(he DMS folder the document lies in"},"folderPath":{"type":"string","description":"names of the DMS folders f)j"
    R"j(rom the root, joined by ' / '; empty when the folder is unknown to the tree"},"name":{"type":"string","descr)j"
    R"j(iption":"file name of the document"},"description":{"type":"string","description":"description; empty when n)j"
    R"j(one is set"},"fileSize":{"type":"integer","description":"size of the stored file in bytes"},"createdAt":{"ty)j"
    R"j(pe":"string","description":"time the document was stored, DD.MM.YYYY hh:mm; empty when the server reports no)j"
    R"j(ne"},"createdUserName":{"type":"string","description":"user who stored it; empty when the server reports non)j"
    R"j(e"},"path":{"type":"string","description":"path of the file that was written"},"bytesWritten":{"type":"integ)j"
    R"j(er","description":"bytes written to that file"}},"required":["documentId","projectId","uuid","elementName",")j"
    R"j(folderId","folderPath","name","description","fileSize","createdAt","createdUserName","path","bytesWritten"],)j"
    R"j("additionalProperties":false},"annotations":{"title":"Download SIS document","readOnlyHint":true,"destructiv)j"
    R"j(eHint":false,"idempotentHint":true,"openWorldHint":true}})j";

// velmorax_folder_sis_move as published.
const char* const g_pszSisFolderMove =
    R"j({"name":"velmorax_folder_sis_move","title":"Move SIS folder","description":"Moves a project folder of the lo)j"
    R"j(gged-in client on the Velmorax Integration Server under another folder or next to it, with its subfolders an)j"
    R"j(d projects - dragging in the folder dialog, plus the sibling positions the server offers. A folder cannot go)j"
    R"j( under itself or one of its subfolders (sis_folder_cycle). Renaming is velmorax_folder_sis_update; a project)j"
    R"j( changes its folder through velmorax_project_sis_save_as. Takes effect at once: no undo step. Runs with the )j"
    R"j(login of the desktop session.","inputSchema":{"type":"object","properties":{"folderId":{"type":"integer","de)j"
    R"j(scription":"id of the folder to move, from velmorax_folder_sis_list","minimum":1},"targetFolderId":{"type":")j"
    R"j(integer","description":"the folder it is placed under (first_child, last_child) or next to (prev_sibling, ne)j"
    R"j(xt_sibling)","minimum":1},"position":{"type":"string","enum":["first_child","last_child","prev_sibling","nex)j"
    R"j(t_sibling"],"description":"where it lands relative to targetFolderId; last_child (the default) is what dragg)j"
    R"j(ing in the dialog does","default":"last_child"}},"required":["folderId","targetFolderId"],"additionalPropert)j"
    R"j(ies":false},"outputSchema":{"type":"object","properties":{"folderId":{"type":"integer","description":"id of )j"
    R"j(the folder on the server; what the other folder tools and velmorax_project_sis_save_as take"},"uuid":{"type")j"
    R"j(:"string","description":"UUID of the folder"},"name":{"type":"string","description":"name of the folder"},"d)j"
    R"j(escription":{"type":"string","description":"description; empty when none is set"},"parentFolderId":{"type":")j"
    R"j(integer","description":"id of the parent folder; missing at a root folder"},"path":{"type":"string","descrip)j"
    R"j(tion":"names from the root, joined by ' / '"},"depth":{"type":"integer","description":"0 at a root folder, 1)j"
    R"j( below it, and so on"},"projectCount":{"type":"integer","description":"projects lying directly in this folde)j"
    R"j(r (subfolders not counted)"},"folderCount":{"type":"integer","description":"subfolders directly below this f)j"
    R"j(older"},"left":{"type":"integer","description":"left index of the nested-set tree"},"right":{"type":"integer)j"
    R"j(","description":"right index of the nested-set tree"}},"required":["folderId","uuid","name","description","p)j"
    R"j(ath","depth","projectCount","folderCount","left","right"],"additionalProperties":false},"annotations":{"titl)j"
    R"j(e":"Move SIS folder","readOnlyHint":false,"destructiveHint":false,"idempotentHint":true,"openWorldHint":true)j"
    R"j(}})j";

struct SArgumentCase {
    const char* pszTool;
    const char* pszArguments;
    bool bValid;
};

const SArgumentCase g_argumentCases[] = {
    {"velmorax_resource_pool_resource_update", R"({"type":"role","id":3})", true},
    {"velmorax_resource_pool_resource_update", R"({"type":"role","code":"ENG","fields":{"rank":"senior"}})", true},
    {"velmorax_resource_pool_resource_update", R"({"type":"role","id":3,"code":"ENG"})", false},
    {"velmorax_resource_pool_resource_update", R"({"type":"role"})", false},
    {"velmorax_resource_pool_resource_update", R"({"type":"machine","id":3,"fields":{"firstName":"Ann"}})", false},
    {"velmorax_resource_pool_resource_delete", R"({"type":"team","code":"T1"})", true},
    {"velmorax_resource_pool_resource_delete", R"({"type":"team","id":2,"code":"T1"})", false},
    {"velmorax_resource_pool_resource_delete", R"({"type":"team"})", false},
    {"velmorax_resource_absence_list", R"({"id":7,"absenceType":"Z","from":"1.3.2026","to":"2026-03-31"})", true},
    {"velmorax_resource_absence_list", R"({"code":"AL","type":"team","includeTeams":true})", true},
    {"velmorax_resource_absence_list", R"({"id":7,"code":"AL"})", false},
    {"velmorax_resource_absence_list", R"({})", false},
    {"velmorax_resource_absence_list", R"({"id":7,"absenceType":"UK"})", false},
    {"velmorax_resource_absence_list", R"({"id":7,"type":"machine"})", false},
    {"velmorax_resource_absence_list", R"({"id":7,"from":"1.3.2026 08:00"})", false},
    {"velmorax_resource_pool_resource_get", R"({"type":"employee","id":7,"from":"2026-03-01T08:00"})", true},
    {"velmorax_resource_pool_resource_get", R"({"type":"employee"})", false},
    {"velmorax_resource_pool_resource_get", R"({"type":"calendar","id":1})", false},
    {"velmorax_resource_absence_sync", R"({"timeWindow":{"from":"1.1.2026","to":"31.12.2026"},"entries":[]})", true},
    {"velmorax_resource_absence_sync", R"({"timeWindow":{"from":"1.1.2026","to":"31.12.2026"}})", false},
    {"velmorax_resource_pool_get", R"({})", true},
    {"velmorax_resource_pool_get", R"({"name":"pool"})", false},
    {"velmorax_resource_pool_resource_create", R"({"type":"employee","fields":{"firstName":"Ann"}})", true},
    {"velmorax_resource_pool_resource_create", R"({"type":"calendar"})", false},
    {"velmorax_resource_pool_catalog_list", R"({"types":["calendar","role"],"activeOnly":false})", true},
    {"velmorax_resource_pool_catalog_list", R"({"types":["calendars"]})", false},
    {"velmorax_resource_pool_edit_close", R"({"save":"yes"})", false},
    {"velmorax_calendar_update", R"({"name":"Standard","week":{"sat":""},"range":{}})", true},
    {"velmorax_calendar_update", R"({"id":1,"name":"Standard"})", false},
    {"velmorax_calendar_update", R"({"id":1,"code":"S","name":"Standard"})", false},
    {"velmorax_calendar_update", R"({"newName":"Night"})", false},
    {"velmorax_calendar_update", R"({"id":1,"week":{"hol":""}})", false},
    {"velmorax_calendar_delete", R"({"code":"N"})", true},
    {"velmorax_calendar_delete", R"({"code":"N","name":"Night"})", false},
    {"velmorax_calendar_delete", R"({})", false},
    {"velmorax_calendar_create", R"({})", true},
    {"velmorax_calendar_list", R"({})", true},
    {"velmorax_calendar_list", R"({"code":"S"})", false},
    {"velmorax_calendar_source_import", R"({"sourceCalendar":"Bavaria","targetCalendar":{"id":1}})", true},
    {"velmorax_calendar_source_import", R"({"sourceCalendar":"Bavaria"})", false},
    {"velmorax_calendar_source_import", R"({"targetCalendar":{"id":1}})", false},
    {"velmorax_project_sis_open", R"({"projectId":1,"lock":"pessimistic","readOnly":true})", true},
    {"velmorax_project_sis_open", R"({"projectId":0})", false},
    {"velmorax_project_sis_open", R"({"projectId":1,"lock":"none"})", false},
    {"velmorax_project_sis_delete", R"({"projectId":-1})", false},
    {"velmorax_resource_pool_sis_select", R"({"clientId":0})", false},
    {"velmorax_project_sis_save_as", R"({"folderId":0})", false},
    {"velmorax_project_sis_save_as", R"({"folderId":5,"template":true})", true},
    {"velmorax_project_sis_list", R"({})", true},
    {"velmorax_project_sis_list", R"({"permission":"project_delete"})", false},
    {"velmorax_resource_pool_sis_list", R"({"clientId":3})", false},
    {"velmorax_document_sis_update", R"({"documentId":1})", true},
    {"velmorax_document_sis_get", R"({"documentId":1})", false},
    {"velmorax_document_sis_get", R"({"documentId":1,"path":"/tmp/a.pdf","overwrite":true})", true},
    {"velmorax_document_sis_create", R"({"path":"/tmp/a.pdf"})", false},
    {"velmorax_document_sis_create", R"({"path":"/tmp/a.pdf","folderId":0})", false},
    {"velmorax_document_sis_delete", R"({"documentId":0})", false},
    {"velmorax_document_sis_list", R"({})", true},
    {"velmorax_portfolio_sis_update", R"({"portfolioId":1})", true},
    {"velmorax_portfolio_sis_update", R"({"portfolioId":1,"folderIds":["5"]})", false},
    {"velmorax_portfolio_sis_list", R"({"combine":true})", false},
    {"velmorax_portfolio_sis_list", R"({"combine":"combine"})", true},
    {"velmorax_portfolio_sis_create", R"({"name":"Works","combine":true,"projectIds":[41]})", true},
    {"velmorax_portfolio_sis_open", R"({"portfolioId":8,"readOnlyProjectIds":[41],"lock":"optimistic"})", true},
    {"velmorax_portfolio_sis_open", R"({"portfolioId":8,"lock":"exclusive"})", false},
    {"velmorax_folder_sis_move", R"({"folderId":1,"targetFolderId":2})", true},
    {"velmorax_folder_sis_move", R"({"folderId":1,"targetFolderId":2,"position":"middle"})", false},
    {"velmorax_folder_sis_move", R"({"folderId":1})", false},
    {"velmorax_folder_sis_list", R"({"permission":"project_modify"})", true},
    {"velmorax_folder_sis_update", R"({"folderId":1})", false},
};

CMcpToolTable FamilyTable()
{
    CMcpToolTable table;
    McpRegisterPoolTools(table);
    McpRegisterCalendarTools(table);
    McpRegisterSisProjectTools(table);
    McpRegisterSisDocumentTools(table);
    McpRegisterSisPortfolioTools(table);
    return table;
}

const SMcpToolEntry* Find(const CMcpToolTable& table, const char* pszName)
{
    for (const SMcpToolEntry& entry : table)
        if (entry.strName == QLatin1String(pszName))
            return &entry;
    return nullptr;
}

} // namespace

class CMcpServerToolFamiliesTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpServerToolFamiliesTest);
    CPPUNIT_TEST(testDescriptors);
    CPPUNIT_TEST(testArguments);
    CPPUNIT_TEST(testTextLengths);
    CPPUNIT_TEST_SUITE_END();

public:
    void testDescriptors()
    {
        const CMcpToolTable table = FamilyTable();
        static const std::pair<const char*, const char*> descriptors[] = {
            {"velmorax_resource_pool_resource_delete", g_pszPoolDelete},
            {"velmorax_calendar_create", g_pszCalendarCreate},
            {"velmorax_project_sis_open", g_pszSisProjectOpen},
            {"velmorax_document_sis_get", g_pszSisDocumentGet},
            {"velmorax_folder_sis_move", g_pszSisFolderMove},
        };
        for (const auto& [pszName, pszExpected] : descriptors) {
            const SMcpToolEntry* pEntry = Find(table, pszName);
            CPPUNIT_ASSERT_MESSAGE(pszName, pEntry);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(pszName, J(pszExpected).serialize(), pEntry->tool.serialize());
        }
        CPPUNIT_ASSERT_EQUAL(J(g_pszPoolDeleteInput).serialize(),
                             Find(table, "velmorax_resource_pool_resource_delete")->inputSchema.serialize());
    }

    void testArguments()
    {
        const CMcpToolTable table = FamilyTable();
        for (const SArgumentCase& testCase : g_argumentCases) {
            const std::string strCase = std::string(testCase.pszTool) + " " + testCase.pszArguments;
            const SMcpToolEntry* pEntry = Find(table, testCase.pszTool);
            CPPUNIT_ASSERT_MESSAGE(strCase, pEntry);
            QString strMessage;
            const bool bValid = ValidateJson(pEntry->inputSchema, J(testCase.pszArguments), QStringLiteral("arguments"),
                                             strMessage, nullptr);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": " + Std(strMessage), testCase.bValid, bValid);
        }
    }

    // Version notes up to 2000 characters, portfolio and folder names up to 255.
    void testTextLengths()
    {
        const CMcpToolTable table = FamilyTable();
        struct SLength {
            const char* pszTool;
            const char* pszMember;
            const char* pszOthers;
            size_t nLimit;
        };
        static const SLength lengths[] = {
            {"velmorax_project_sis_save", "notes", "", 2000},
            {"velmorax_project_sis_save_as", "notes", R"(,"folderId":5)", 2000},
            {"velmorax_portfolio_sis_save", "notes", "", 2000},
            {"velmorax_portfolio_sis_create", "name", "", 255},
            {"velmorax_portfolio_sis_update", "name", R"(,"portfolioId":8)", 255},
            {"velmorax_folder_sis_create", "name", R"(,"parentFolderId":1)", 255},
            {"velmorax_folder_sis_update", "name", R"(,"folderId":1)", 255},
        };
        for (const SLength& length : lengths) {
            for (const size_t nLength : {length.nLimit, length.nLimit + 1}) {
                const std::string strArguments = std::string(R"({")") + length.pszMember + R"(":")" +
                                                 std::string(nLength, 'n') + "\"" + length.pszOthers + "}";
                QString strMessage;
                const bool bValid = ValidateJson(Find(table, length.pszTool)->inputSchema, J(strArguments.c_str()),
                                                 QStringLiteral("arguments"), strMessage, nullptr);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string(length.pszTool) + " " + std::to_string(nLength),
                                             nLength <= length.nLimit, bValid);
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpServerToolFamiliesTest, "McpLayer");
