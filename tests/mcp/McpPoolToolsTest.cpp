#include "../ChildProcess.h"
#include "McpTestClient.h"
#include "McpTestJson.h"

#include "BaseCalss/calendar/CalendarCycle.h"
#include "BaseCalss/calendar/CalendarExeption.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpHost.h"
#include "BaseMcp/McpPoolWorkUnit.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/McpServer.h"
#include "BaseMcp/tools/McpCalendarSource.h"
#include "BaseMcp/tools/McpPoolReaders.h"
#include "BaseMcp/tools/McpPoolToolHandlers.h"
#include "foundation/McpText.h"
#include "foundation/Settings.h"
#include "foundation/SilentMode.h"
#include "foundation/XmlHelpers.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <map>
#include <random>
#include <set>

#include <sys/resource.h>

// The pool, record, absence, calendar and holiday-source tools through the MCP endpoint on a
// fixture pool file in a folder of its own.
namespace
{
QString DataFile(const char* pszPath)
{
    return QDir::cleanPath(qEnvironmentVariable("VELM_TEST_DATA") + u'/' +
                           QString::fromUtf8(pszPath));
}
const QString g_strFixture = DataFile("model/resourcepool.xml");
const QString g_strHolidays = DataFile("mcp/pool/holidays.xml");
const QString g_strVersion3 = DataFile("pool/version3.xml");

class CPoolHost : public CMcpHost
{
public:
    CKalmoroDoc* GetActiveDocument() override { return m_pDoc; }
    void EnsureUuids(CKalmoroDoc*) override {}
    void FlushViewRefreshes(CKalmoroDoc*) override {}
    bool IsModalDialogOpen() override { return false; }
    CKalmoroDoc* m_pDoc = nullptr;
};

// One tool call's outcome as the client sees it.
struct SCallAnswer {
    bool bError = false;
    std::string strCode;
    QString strText;
    CMcpJson result;
};

QByteArray FileBytes(const QString& strPath)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text of a message id up to its first insertion: enough to tell which message it is.
QString MessageStem(unsigned nId)
{
    const QString strText = CMcpText::Load(nId);
    return strText.left(strText.indexOf(u'%'));
}

std::string Text(const CMcpJson& value)
{
    return value.is_string() ? value.as_string() : value.serialize();
}
} // namespace

class CMcpPoolToolsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpPoolToolsTest);
    CPPUNIT_TEST(testDateReader);
    CPPUNIT_TEST(testArgumentReaders);
    CPPUNIT_TEST(testWorkUnitThroughEndpoint);
    CPPUNIT_TEST(testUnitMessages);
    CPPUNIT_TEST(testRecordEdits);
    CPPUNIT_TEST(testEmploymentDates);
    CPPUNIT_TEST(testAbsenceSync);
    CPPUNIT_TEST(testAbsenceSyncStopsAtEntry);
    CPPUNIT_TEST(testCalendarEdits);
    CPPUNIT_TEST(testCalendarListBound);
    CPPUNIT_TEST(testHolidaySources);
    CPPUNIT_TEST(testFailedWriteChangesNothing);
    CPPUNIT_TEST(testGeneratedEditsSaveAndReload);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        g_bSilent = 1;
        m_pFolder = std::make_unique<QTemporaryDir>();
        m_strPool = m_pFolder->filePath(QStringLiteral("pool.xml"));
        QFile::copy(g_strFixture, m_strPool);
        QFile::setPermissions(m_strPool, QFile::ReadOwner | QFile::WriteOwner);
        CPPUNIT_ASSERT(g_reference.LoadFile(m_strPool));
        g_reference.m_nClientId = -1;
        g_reference.m_nVersionId = -1;
        m_pDoc = std::make_unique<CKalmoroDoc>();
        m_host.m_pDoc = m_pDoc.get();
        m_strSavedKey = g_settings.Mcp.strApiKey;
        g_settings.Mcp.strApiKey = QStringLiteral("k3y");
        g_settings.Mcp.bReadOnly = 0;
        CMcpServer::SetHost(&m_host);
        CPPUNIT_ASSERT(CMcpServer::Start(0, true));
        m_nPort = CMcpServer::GetPort();
        m_pClient = std::make_unique<CMcpTestClient>(m_nPort);
        m_strSession = "Mcp-Session-Id: " + OpenSession() + "\r\n";
    }

    void tearDown() override
    {
        m_pClient.reset();
        CMcpServer::Stop();
        CMcpServer::SetHost(nullptr);
        m_host.m_pDoc = nullptr;
        m_pDoc.reset();
        g_settings.Mcp.strApiKey = m_strSavedKey;
        McpSetHolidayServiceAddress(nullptr);
        m_pFolder.reset();
    }

    // The date reader of the master-data tools, also for the forms the input schemas let
    // through to it.
    void testDateReader()
    {
        struct SCase {
            const char* pszText;
            const char* pszDate; // "" for a failure
            const char* pszCode;
        };
        static const SCase cases[] = {
            {"07.10.2026", "2026-10-07", ""},
            {"7.10.26", "2026-10-07", ""},
            {"2026-10-07T08:30", "2026-10-07", ""},
            {"2026-10-07 08:30:15", "2026-10-07", ""},
            {"2026-10-07", "2026-10-07", ""},
            {"2026-10-07T08:30+02:00", "", "time_zone_unsupported"},
            {"2026-10-07Z", "", "time_zone_unsupported"},
            {"2026-10-07T08", "", "invalid_date_format"},
            {"31.02.2026", "", ""},
            {"01.01.1979", "", ""},
            {"01.13.2026", "", "invalid_date_format"},
            {"", "", "invalid_date_format"},
        };
        for (const SCase& c : cases) {
            g_strMcpLastErrorCode.clear();
            qint64 tTime = 0;
            QString strError;
            const bool bRead = McpParseDate(QString::fromUtf8(c.pszText), QStringLiteral("from"), tTime, strError);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszText, *c.pszDate != 0, bRead);
            if (bRead)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszText, QDate::fromString(QString::fromUtf8(c.pszDate), Qt::ISODate).startOfDay(Qt::UTC).toSecsSinceEpoch(), tTime);
            else
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszText, std::string(c.pszCode), g_strMcpLastErrorCode.toStdString());
        }
        QString strError;
        qint64 tTime = 0;
        McpParseDate(QStringLiteral("31.02.2026"), QStringLiteral("from"), tTime, strError);
        CPPUNIT_ASSERT_EQUAL(CMcpText::Format(34577, u"from", u"31.02.2026").toStdString(), strError.toStdString());
        McpParseDate(QStringLiteral("01.01.1979"), QStringLiteral("from"), tTime, strError);
        CPPUNIT_ASSERT_EQUAL(CMcpText::Format(34578, u"from", u"01.01.1979").toStdString(), strError.toStdString());
    }

    // The other readers of the master-data tools: field values as column texts, the catalog
    // keyword, the record fields, the absence periods and the time window, each with its
    // message.
    void testArgumentReaders()
    {
        const std::pair<const char*, const char*> values[] = {
            {"true", "1"}, {"false", "0"}, {"12.5", "12.5"}, {"12", "12"},       {"12.0", "12"},    {"-3", "-3"},
            {"null", ""},  {"{}", ""},     {"[]", ""},       {"\"x y\"", "x y"}, {"1e20", "1e+20"},
        };
        for (const auto& [pszJson, pszText] : values)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(pszJson, std::string(pszText), McpJsonValueText(J(pszJson)).toStdString());

        struct SCase {
            const char* pszName;
            std::function<bool(QString&)> read;
            QString strError; // empty: the reader succeeds
        };
        int nKind = -1;
        QStringList columns;
        CArray<SCalendarCycle> cycles;
        CArray<SCalendarExeption> absences;
        qint64 tFrom = 0, tTo = 0;
        const QString strEmployeeKeys =
            QStringLiteral("firstName, lastName, code, email, calendarId, employedFrom, "
                           "employedTo, teamId, roleId, productivity, cost, costChange, notes");
        const std::vector<SCase> cases = {
            {"no type", [&](QString& e) { return McpArgCatalogType(J("{}"), nKind, e); }, CMcpText::Load(34506)},
            {"calendar is no record type",
             [&](QString& e) { return McpArgCatalogType(J(R"({"type":"calendar"})"), nKind, e); },
             CMcpText::Format(34507, u"calendar")},
            {"type with capital", [&](QString& e) { return McpArgCatalogType(J(R"({"type":"Role"})"), nKind, e); },
             CMcpText::Format(34507, u"Role")},
            {"customer",
             [&](QString& e) { return McpArgCatalogType(J(R"({"type":"project_customer"})"), nKind, e) && nKind == 8; },
             QString()},
            {"name of an employee",
             [&](QString& e) {
                 return McpArgRecordFields(2, J(R"({"fields":{"lastName":"Q","name":"x"}})"), columns, e);
             },
             CMcpText::Format(34509, u"name", u"employee", strEmployeeKeys)},
            {"fields no object", [&](QString& e) { return McpArgRecordFields(0, J(R"({"fields":5})"), columns, e); },
             CMcpText::Load(34508)},
            {"employee columns",
             [&](QString& e) {
                 return McpArgRecordFields(2, J(R"({"fields":{"lastName":"Q","cost":12.5,"shiftCycles":[1]}})"),
                                           columns, e) &&
                        columns.size() == 16 && columns[2] == u"Q" && columns[13] == u"12.5" &&
                        columns.count(QString()) == 14;
             },
             QString()},
            {"cycles of a role",
             [&](QString& e) { return McpArgShiftCycles(J(R"({"shiftCycles":[]})"), 0, cycles, e); },
             CMcpText::Format(34634, u"role")},
            {"cycles no list", [&](QString& e) { return McpArgShiftCycles(J(R"({"shiftCycles":{}})"), 1, cycles, e); },
             CMcpText::Load(34635)},
            {"cycle no object",
             [&](QString& e) { return McpArgShiftCycles(J(R"({"shiftCycles":[7]})"), 2, cycles, e); },
             CMcpText::Format(34636, 1)},
            {"cycle date label",
             [&](QString& e) { return McpArgShiftCycles(J(R"({"shiftCycles":[{"from":"x"}]})"), 2, cycles, e); },
             CMcpText::Format(34256, u"shiftCycles[1].from", u"x")},
            {"cycle ends first",
             [&](QString& e) {
                 return McpArgShiftCycles(J(R"({"shiftCycles":[{"from":"02.02.2027","to":"01.02.2027"}]})"), 2, cycles,
                                          e);
             },
             CMcpText::Load(34616)},
            {"owner Team", [&](QString& e) { return McpArgAbsenceOwnerType(J(R"({"type":"Team"})"), nKind, e); },
             CMcpText::Format(34512, u"Team")},
            {"owner default", [&](QString& e) { return McpArgAbsenceOwnerType(J("{}"), nKind, e) && nKind == 2; },
             QString()},
            {"no periods", [&](QString& e) { return McpArgAbsencePeriods(J("{}"), absences, e) && absences.IsEmpty(); },
             QString()},
            {"periods no list", [&](QString& e) { return McpArgAbsencePeriods(J(R"({"periods":{}})"), absences, e); },
             CMcpText::Load(34513)},
            {"period no object",
             [&](QString& e) {
                 return McpArgAbsencePeriods(J(R"({"periods":[{"from":"01.02.2027","type":"U"},5]})"), absences, e);
             },
             CMcpText::Format(34514, 2)},
            {"period type of two letters",
             [&](QString& e) {
                 return McpArgAbsencePeriods(J(R"({"periods":[{"from":"01.02.2027","type":"UK"}]})"), absences, e);
             },
             CMcpText::Format(34515, 1)},
            {"period start label",
             [&](QString& e) {
                 return McpArgAbsencePeriods(J(R"({"periods":[{"from":"31.02.2027","type":"U"}]})"), absences, e);
             },
             CMcpText::Format(34577, u"zeitraeume[1].von", u"31.02.2027")},
            {"period finish label",
             [&](QString& e) {
                 return McpArgAbsencePeriods(J(R"({"periods":[{"from":"01.02.2027","to":"x","type":"U"}]})"), absences,
                                             e);
             },
             CMcpText::Format(34256, u"zeitraeume[1].bis", u"x")},
            {"one-day period",
             [&](QString& e) {
                 return McpArgAbsencePeriods(J(R"({"periods":[{"from":"01.02.2027","type":"U"}]})"), absences, e) &&
                        absences.GetSize() == 1 && absences[0].m_timeFinish == absences[0].m_timeStart;
             },
             QString()},
            {"no window without defaults", [&](QString& e) { return McpArgTimeWindow(J("{}"), 0, 0, tFrom, tTo, e); },
             CMcpText::Load(34517)},
            {"window no object",
             [&](QString& e) { return McpArgTimeWindow(J(R"({"timeWindow":[]})"), 1, 1, tFrom, tTo, e); },
             CMcpText::Load(34516)},
            {"window without its end",
             [&](QString& e) {
                 return McpArgTimeWindow(J(R"({"timeWindow":{"from":"01.01.2027"}})"), 1, 1, tFrom, tTo, e);
             },
             CMcpText::Format(34256, u"timeWindow.to", u"")},
            {"defaults kept",
             [&](QString& e) { return McpArgTimeWindow(J("{}"), 5, 7, tFrom, tTo, e) && tFrom == 5 && tTo == 7; },
             QString()},
        };
        for (const SCase& c : cases) {
            QString strError;
            const bool bRead = c.read(strError);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.strError.isEmpty(), bRead);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.strError.toStdString(), strError.toStdString());
        }
    }

    // Open, a role, shift cycles, absences, a calendar with exception days, a holiday year,
    // save: the file reloads to the pool in use; a second process sees the lock exactly while
    // the unit is open, and none after close or after the server stopped.
    void testWorkUnitThroughEndpoint()
    {
        const QByteArray before = FileBytes(m_strPool);
        CPPUNIT_ASSERT_EQUAL(std::string("closed"), Text(Ok("velmorax_resource_pool_get", "{}").at("workUnit")));
        CPPUNIT_ASSERT_EQUAL(std::string("open"), Text(Ok("velmorax_resource_pool_edit_open", "{}").at("workUnit")));
        {
            CChildProcess child({QStringLiteral("pool-writable"), m_strPool});
            CPPUNIT_ASSERT(child.ReadLine().startsWith(u"refused"));
        }
        const CMcpJson role = Ok("velmorax_resource_pool_resource_create",
                                 R"({"type":"role","fields":{"group":"Planners","code":"PLN","cost":65}})");
        CPPUNIT_ASSERT_EQUAL(std::string("created"), Text(role.at("outcome")));
        CPPUNIT_ASSERT_EQUAL(std::string("Planners"), Text(role.at("group")));
        CPPUNIT_ASSERT_EQUAL(2, Ok("velmorax_resource_pool_get", "{}").at("roles").as_integer() - 2 + 1);
        const CMcpJson cycles = Ok(
            "velmorax_resource_pool_resource_update",
            R"({"type":"employee","id":1101,"fields":{"shiftCycles":[{"from":"01.02.2027","to":"14.02.2027","calendarId":2}]}})");
        CPPUNIT_ASSERT_EQUAL(std::string("updated"), Text(cycles.at("outcome")));
        const CMcpJson sync = Ok("velmorax_resource_absence_sync",
                                 R"({"timeWindow":{"from":"01.01.2026","to":"31.12.2026"},"entries":[)"
                                 R"({"id":1101,"periods":[{"from":"09.02.2026","to":"13.02.2026","type":"U"}]},)"
                                 R"({"type":"team","code":"TA","periods":[{"from":"03.03.2026","type":"K"}]}]})");
        CPPUNIT_ASSERT_EQUAL(1, sync.at("entries").at(0).at("created").as_integer());
        const CMcpJson calendar =
            Ok("velmorax_calendar_create", R"({"name":"Shop","code":"SHP","color":"#20A0FF","week":{"sat":"08:00-12:00","sun":""}})");
        const int nCalendar = calendar.at("id").as_integer();
        const CMcpJson days = Ok("velmorax_calendar_update",
                                 R"({"code":"SHP","range":{"year":2027},"exceptionDays":[{"date":"14.08.2027"},)"
                                 R"({"date":"15.08.2027","shift":"08:00-12:00","asWeekday":"sat"}]})");
        CPPUNIT_ASSERT_EQUAL(2, days.at("created").as_integer());
        const CMcpJson holidays =
            Ok("velmorax_calendar_source_import", (R"({"source":")" + Std(g_strHolidays) +
                                                   R"(","sourceCalendar":"TC Land A","years":[2026],"targetCalendar":{"id":)" +
                                                   std::to_string(nCalendar) + "}}")
                                                      .c_str());
        CPPUNIT_ASSERT_EQUAL(3, holidays.at("created").as_integer());
        // Nothing is stored before the save.
        CPPUNIT_ASSERT(FileBytes(m_strPool) == before);
        const CMcpJson saved = Ok("velmorax_resource_pool_edit_save", "{}");
        CPPUNIT_ASSERT_EQUAL(std::string("open"), Text(saved.at("workUnit")));
        CPPUNIT_ASSERT(!saved.has_field("versionId"));
        CPPUNIT_ASSERT_EQUAL(std::string("file"), Text(saved.at("source")));
        CPPUNIT_ASSERT_EQUAL(3, saved.at("calendars").as_integer());

        // The file holds what the pool in use holds.
        CResourceReference reloaded;
        CPPUNIT_ASSERT(reloaded.LoadFile(m_strPool));
        g_reference.RemoveSearchAttributes();
        CPPUNIT_ASSERT_EQUAL(g_reference.m_pXmlDocument.GetDocumentElement().GetXml().toStdString(),
                             reloaded.m_pXmlDocument.GetDocumentElement().GetXml().toStdString());
        CPPUNIT_ASSERT(reloaded.GetNodeCalendar(nCalendar).GetXml().contains(u"2027-08-15"));
        // A second save of the unchanged unit leaves the file's content as it is.
        const QByteArray afterSave = FileBytes(m_strPool);
        Ok("velmorax_resource_pool_edit_save", "{}");
        CPPUNIT_ASSERT(FileBytes(m_strPool) == afterSave);

        CPPUNIT_ASSERT_EQUAL(std::string("closed"), Text(Ok("velmorax_resource_pool_edit_close", "{}").at("workUnit")));
        {
            CChildProcess child({QStringLiteral("pool-writable"), m_strPool});
            CPPUNIT_ASSERT_EQUAL(std::string("writable"), child.ReadLine().toStdString());
        }
        // Stopping the server drops an open unit and its lock, the stored pool unchanged.
        Ok("velmorax_resource_pool_edit_open", "{}");
        Ok("velmorax_calendar_delete", R"({"code":"SHP"})");
        m_pClient.reset();
        CMcpServer::Stop();
        CPPUNIT_ASSERT(!McpPoolWorkCopy());
        {
            CChildProcess child({QStringLiteral("pool-writable"), m_strPool});
            CPPUNIT_ASSERT_EQUAL(std::string("writable"), child.ReadLine().toStdString());
        }
        CPPUNIT_ASSERT(FileBytes(m_strPool) == afterSave);
    }

    // The messages of the unit of work and its gate.
    void testUnitMessages()
    {
        static const char* const pszWriting[][2] = {
            {"velmorax_resource_pool_resource_create", R"({"type":"role"})"},
            {"velmorax_resource_pool_resource_update", R"({"type":"role","id":11001})"},
            {"velmorax_resource_pool_resource_delete", R"({"type":"role","id":11001})"},
            {"velmorax_resource_absence_sync", R"({"entries":[]})"},
            {"velmorax_calendar_create", "{}"},
            {"velmorax_calendar_update", R"({"id":1})"},
            {"velmorax_calendar_delete", R"({"id":1})"},
            {"velmorax_calendar_source_import", R"({"sourceCalendar":"A","targetCalendar":{"id":1}})"},
        };
        for (const auto& call : pszWriting)
            Fails(call[0], call[1], 34505, "rejected");
        Fails("velmorax_resource_pool_edit_save", "{}", 34440, "rejected");
        Fails("velmorax_resource_pool_edit_close", "{}", 34445, "rejected");
        Ok("velmorax_resource_pool_edit_open", "{}");
        Fails("velmorax_resource_pool_edit_open", "{}", 34438, "rejected");
        Fails("velmorax_resource_pool_file_select", R"({"path":"/tmp/x.xml"})", 34446, "rejected");
        // With discardChanges the unsaved role is gone.
        Ok("velmorax_resource_pool_resource_create", R"({"type":"role","fields":{"group":"G","code":"X1"}})");
        CPPUNIT_ASSERT_EQUAL(3, Ok("velmorax_resource_pool_get", "{}").at("roles").as_integer());
        Ok("velmorax_resource_pool_edit_open", R"({"discardChanges":true})");
        CPPUNIT_ASSERT_EQUAL(2, Ok("velmorax_resource_pool_get", "{}").at("roles").as_integer());
        // A duplicate calendar code refuses the save even with confirm.
        Ok("velmorax_calendar_create", R"({"name":"Twin","code":"STD"})");
        Fails("velmorax_resource_pool_edit_save", R"({"confirm":true})", 34442, "rejected");
        // A pool file changed outside refuses the save.
        Ok("velmorax_calendar_delete", R"({"name":"Twin"})");
        {
            QFile file(m_strPool);
            CPPUNIT_ASSERT(file.open(QIODevice::ReadWrite));
            CPPUNIT_ASSERT(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        }
        Fails("velmorax_resource_pool_edit_save", "{}", 34441, "rejected");
        Ok("velmorax_resource_pool_edit_close", "{}");
        CPPUNIT_ASSERT(!QFileInfo::exists(m_strPool + QStringLiteral(".lock")) ||
                       CResourceReference::CheckWritable());
        g_reference.m_lock.CLock::Unlock();

        // The file switch: path checks, version, an unchanged document.
        Fails("velmorax_resource_pool_file_select", R"({"path":"pool.xml"})", 34418, "rejected");
        Fails("velmorax_resource_pool_file_select", R"({"path":"/tmp/pool.txt"})", 34419, "rejected");
        const std::string strMissing = Std(m_pFolder->filePath(QStringLiteral("missing.XML")));
        Fails("velmorax_resource_pool_file_select", (R"({"path":")" + strMissing + "\"}").c_str(), 34426, "rejected");
        const std::string strNoPool = Std(g_strHolidays);
        Fails("velmorax_resource_pool_file_select", (R"({"path":")" + strNoPool + "\"}").c_str(), 34448, "rejected");
        const QString strOld = m_pFolder->filePath(QStringLiteral("old.xml"));
        QFile::copy(g_strVersion3, strOld);
        const SCallAnswer old = Call("velmorax_resource_pool_file_select", (R"({"path":")" + Std(strOld) + "\"}").c_str());
        CPPUNIT_ASSERT_EQUAL(CMcpText::Format(34450, 3, 5).toStdString(), old.strText.toStdString());
        const QString strOther = m_pFolder->filePath(QStringLiteral("other.xml"));
        QFile::copy(g_strFixture, strOther);
        const CMcpJson selected =
            Ok("velmorax_resource_pool_file_select", (R"({"path":")" + Std(strOther) + "\"}").c_str());
        CPPUNIT_ASSERT_EQUAL(Std(strOther), Text(selected.at("path")));
        CPPUNIT_ASSERT_EQUAL(Std(strOther), Std(g_reference.m_strFileName));
    }

    // The employment dates are read in every form of the tools' date reader and stored as
    // that day, on create and on update; an unreadable one refuses the edit.
    void testEmploymentDates()
    {
        Ok("velmorax_resource_pool_edit_open", "{}");
        struct SCase {
            const char* pszFields;
            const char* pszStart; // stored "work_start_date"; nullptr: the edit is refused
            const char* pszFinish;
        };
        static const SCase cases[] = {
            {R"({"employedFrom":"01.02.2025","employedTo":"31.12.2069"})", "2025-02-01", "2069-12-31"},
            {R"({"employedFrom":"1.2.25","employedTo":"30.06.26"})", "2025-02-01", "2026-06-30"},
            {R"({"employedFrom":"2025-02-01","employedTo":"2200-12-31"})", "2025-02-01", "2200-12-31"},
            {R"({"employedFrom":"31.02.2025"})", nullptr, nullptr},
            {R"({"employedTo":"next year"})", nullptr, nullptr},
        };
        for (const SCase& c : cases) {
            const std::string strCreate = std::string(R"({"type":"employee","fields":)") + c.pszFields + "}";
            const SCallAnswer created = Call("velmorax_resource_pool_resource_create", strCreate.c_str());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszFields, c.pszStart == nullptr, created.bError);
            const int nPeople = McpPoolWorkCopy()->GetResourceCount(typeResourceEmployee);
            if (!c.pszStart)
                continue;
            const CXmlNode person =
                McpPoolWorkCopy()
                    ->GetNodeResource(typeResourceEmployee, int(created.result.at("id").as_integer()))
                    .GetParentNode();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszFields, std::string(c.pszStart),
                                         Std(GetAttributStringXML(person, u"work_start_date")));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszFields, std::string(c.pszFinish),
                                         Std(GetAttributStringXML(person, u"work_finish_date")));
            // The same dates through an update of the person's first entry.
            const std::string strUpdate = R"({"type":"employee","id":1101,"fields":)" + std::string(c.pszFields) + "}";
            Ok("velmorax_resource_pool_resource_update", strUpdate);
            const CXmlNode first = McpPoolWorkCopy()->GetNodeResource(typeResourceEmployee, 1101).GetParentNode();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszFields, std::string(c.pszFinish),
                                         Std(GetAttributStringXML(first, u"work_finish_date")));
            CPPUNIT_ASSERT_EQUAL(nPeople, McpPoolWorkCopy()->GetResourceCount(typeResourceEmployee));
        }
        // The same dates again change nothing.
        CPPUNIT_ASSERT_EQUAL(std::string("unchanged"),
                             Text(Ok("velmorax_resource_pool_resource_update",
                                     R"({"type":"employee","id":1101,"fields":{"employedTo":"31.12.2200"}})")
                                      .at("outcome")));
        // A refused date leaves the stored one as it was.
        CPPUNIT_ASSERT(Call("velmorax_resource_pool_resource_update",
                            R"({"type":"employee","id":1101,"fields":{"employedTo":"31.02.2030"}})")
                           .bError);
        CPPUNIT_ASSERT_EQUAL(
            std::string("2200-12-31"),
            Std(GetAttributStringXML(McpPoolWorkCopy()->GetNodeResource(typeResourceEmployee, 1101).GetParentNode(),
                                     u"work_finish_date")));
        Ok("velmorax_resource_pool_edit_close", "{}");
    }

    // Create, update (unchanged, updated, shift cycles), delete with references, the readers'
    // refusals.
    void testRecordEdits()
    {
        Ok("velmorax_resource_pool_edit_open", "{}");
        const CMcpJson created =
            Ok("velmorax_resource_pool_resource_create", R"({"type":"role","fields":{"group":"New","code":"NR","cost":10}})");
        const std::string strId = std::to_string(created.at("id").as_integer());
        CPPUNIT_ASSERT_EQUAL(std::string("unchanged"),
                             Text(Ok("velmorax_resource_pool_resource_update",
                                     (R"({"type":"role","id":)" + strId + R"(,"fields":{"cost":10}})").c_str())
                                      .at("outcome")));
        CPPUNIT_ASSERT_EQUAL(std::string("updated"),
                             Text(Ok("velmorax_resource_pool_resource_update",
                                     (R"({"type":"role","code":"NR","fields":{"cost":12.5}})")).at("outcome")));
        // Shift cycles: replaced as a whole, kept when absent, deleted by [].
        const char* pszCycle = R"({"type":"employee","id":1201,"fields":{"shiftCycles":[{"from":"01.02.2027","to":"14.02.2027","calendarId":2}]}})";
        CPPUNIT_ASSERT_EQUAL(std::string("updated"), Text(Ok("velmorax_resource_pool_resource_update", pszCycle).at("outcome")));
        CPPUNIT_ASSERT_EQUAL(std::string("unchanged"), Text(Ok("velmorax_resource_pool_resource_update", pszCycle).at("outcome")));
        CResourceReference* pCopy = McpPoolWorkCopy();
        CPPUNIT_ASSERT(pCopy->GetNodeResource(2, 1201).GetParentNode().GetXml().contains(u"calendar_cycle"));
        CPPUNIT_ASSERT_EQUAL(std::string("updated"),
                             Text(Ok("velmorax_resource_pool_resource_update",
                                     R"({"type":"employee","id":1201,"fields":{"shiftCycles":[]}})")
                                      .at("outcome")));
        struct SCase {
            const char* pszName;
            const char* pszTool;
            const char* pszArguments;
            unsigned nId;
            const char* pszCode;
        };
        static const SCase cases[] = {
            {"name of an employee", "velmorax_resource_pool_resource_create", R"({"type":"employee","fields":{"name":"x"}})", 0, "one_of_violation"},
            {"cycles of a role", "velmorax_resource_pool_resource_update", R"({"type":"role","id":11001,"fields":{"shiftCycles":[]}})", 0, "one_of_violation"},
            {"cycles sharing a day", "velmorax_resource_pool_resource_update",
             R"({"type":"team","id":11001,"fields":{"shiftCycles":[{"from":"01.02.2027","to":"14.02.2027","calendarId":1},{"from":"14.02.2027","to":"20.02.2027","calendarId":2}]}})",
             34637, "rejected"},
            {"calendar 0", "velmorax_resource_pool_resource_update",
             R"({"type":"team","id":11001,"fields":{"shiftCycles":[{"from":"01.02.2027","calendarId":0}]}})", 34259, "unknown_id"},
            {"zone", "velmorax_resource_pool_resource_update",
             R"({"type":"team","id":11001,"fields":{"shiftCycles":[{"from":"2027-02-01T08:00+02:00","calendarId":1}]}})", 0, "one_of_violation"},
            {"31 February", "velmorax_resource_pool_resource_update",
             R"({"type":"team","id":11001,"fields":{"shiftCycles":[{"from":"31.02.2026","calendarId":1}]}})", 34577, "rejected"},
            {"1979", "velmorax_resource_pool_resource_update",
             R"({"type":"team","id":11001,"fields":{"shiftCycles":[{"from":"01.01.1979","calendarId":1}]}})", 34578, "rejected"},
            {"four numbers", "velmorax_resource_pool_resource_update",
             R"({"type":"team","id":11001,"fields":{"shiftCycles":[{"from":"2026-10-07T08","calendarId":1}]}})", 0, "one_of_violation"},
            {"id and code", "velmorax_resource_pool_resource_delete", R"({"type":"role","id":11001,"code":"MAS"})", 0, "one_of_violation"},
            {"role still used", "velmorax_resource_pool_resource_delete", R"({"type":"role","id":11001})", 34511, "still_referenced"},
            // A calendar the pool lacks is refused, not quietly dropped from the element.
            {"team calendar -1", "velmorax_resource_pool_resource_update", R"({"type":"team","id":11001,"fields":{"calendarId":-1}})", 34259, "unknown_id"},
            {"team calendar unknown", "velmorax_resource_pool_resource_update", R"({"type":"team","id":11001,"fields":{"calendarId":4711}})", 34259, "unknown_id"},
            {"team calendar unknown as text", "velmorax_resource_pool_resource_update", R"({"type":"team","id":11001,"fields":{"calendarId":"4711"}})", 34259, "unknown_id"},
            {"new employee's calendar unknown", "velmorax_resource_pool_resource_create", R"({"type":"employee","fields":{"lastName":"Q","calendarId":4711}})", 34259, "unknown_id"},
            {"calendar id 0", "velmorax_calendar_update", R"({"id":0,"newName":"X"})", 34595, "rejected"},
            {"calendar id -1", "velmorax_calendar_delete", R"({"id":-1})", 0, "rejected"},
            {"calendar id unknown", "velmorax_calendar_delete", R"({"id":4711})", 34595, "rejected"},
        };
        for (const SCase& c : cases) {
            const std::string strBefore = Std(pCopy->m_pXmlDocument.GetDocumentElement().GetXml());
            const SCallAnswer answer = Call(c.pszTool, c.pszArguments);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, answer.bError);
            CPPUNIT_ASSERT_MESSAGE(c.pszName + (": " + Std(answer.strText)), c.nId == 0 || answer.strText.startsWith(MessageStem(c.nId)));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszCode), answer.strCode);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, strBefore == Std(pCopy->m_pXmlDocument.GetDocumentElement().GetXml()));
        }
        // A team of 25 employee entries: the refusal names 20 of them and then an ellipsis.
        for (int n = 0; n < 25; ++n)
            Ok("velmorax_resource_pool_resource_create",
               (R"({"type":"employee","fields":{"firstName":"P)" + std::to_string(n) + R"(","lastName":"Crew","teamId":11002}})").c_str());
        const SCallAnswer referenced = Call("velmorax_resource_pool_resource_delete", R"({"type":"team","id":11002})");
        CPPUNIT_ASSERT_EQUAL(std::string("still_referenced"), referenced.strCode);
        CPPUNIT_ASSERT(referenced.strText.startsWith(CMcpText::Format(34511, 25, QString()).left(6)));
        CPPUNIT_ASSERT_EQUAL(qsizetype(20), referenced.strText.count(QStringLiteral("Crew, P")));
        CPPUNIT_ASSERT(referenced.strText.endsWith(QStringLiteral(", \u2026")));
        // The new role is deleted again and the count is back.
        const CMcpJson deleted = Ok("velmorax_resource_pool_resource_delete", (R"({"type":"role","id":)" + strId + "}").c_str());
        CPPUNIT_ASSERT_EQUAL(std::string("deleted"), Text(deleted.at("outcome")));
        CPPUNIT_ASSERT_EQUAL(std::string("NR"), Text(deleted.at("code")));
        CPPUNIT_ASSERT_EQUAL(2, Ok("velmorax_resource_pool_get", "{}").at("roles").as_integer());
        CPPUNIT_ASSERT_EQUAL(30, Ok("velmorax_resource_pool_get", "{}").at("employees").as_integer());
    }

    // The worked example of the absence reconciliation.
    void testAbsenceSync()
    {
        Ok("velmorax_resource_pool_edit_open", "{}");
        const CMcpJson first = Ok("velmorax_resource_absence_sync",
                                  R"({"entries":[{"id":1401,"timeWindow":{"from":"01.01.2000","to":"31.12.2099"},"periods":[)"
                                  R"({"from":"09.02.2026","to":"13.02.2026","type":"U"},{"from":"25.07.2026","to":"05.08.2026","type":"U"},)"
                                  R"({"from":"21.12.2026","to":"31.12.2026","type":"U"}]}]})")
                                   .at("entries")
                                   .at(0);
        CPPUNIT_ASSERT_EQUAL(3, first.at("created").as_integer());
        CPPUNIT_ASSERT_EQUAL(0, first.at("unchanged").as_integer());
        const char* pszSecond = R"({"timeWindow":{"from":"01.08.2026","to":"31.08.2026"},"entries":[{"id":1401,"periods":[{"from":"17.08.2026","to":"21.08.2026","type":"K"}]}]})";
        const CMcpJson second = Ok("velmorax_resource_absence_sync", pszSecond).at("entries").at(0);
        CPPUNIT_ASSERT_EQUAL(1, second.at("created").as_integer());
        CPPUNIT_ASSERT_EQUAL(1, second.at("removed").as_integer());
        CPPUNIT_ASSERT_EQUAL(1, second.at("split").as_integer());
        CPPUNIT_ASSERT_EQUAL(2, second.at("unchanged").as_integer());
        const char* pszExpected = R"([{"from":"09.02.2026","to":"13.02.2026","type":"U"},{"from":"25.07.2026","to":"31.07.2026","type":"U"},)"
                                  R"({"from":"17.08.2026","to":"21.08.2026","type":"K"},{"from":"21.12.2026","to":"31.12.2026","type":"U"}])";
        CPPUNIT_ASSERT_EQUAL(J(pszExpected).serialize(), Ok("velmorax_resource_absence_list", R"({"id":1401})").at("absences").serialize());
        // Refused syncs leave the four absences.
        static const char* const pszRefused[] = {
            R"({"timeWindow":{"from":"01.08.2026","to":"31.08.2026"},"entries":[{"id":1401,"periods":[{"from":"17.09.2026","to":"21.09.2026","type":"U"}]}]})",
            R"({"timeWindow":{"from":"01.08.2026","to":"31.08.2026"},"entries":[{"id":1401,"periods":[{"from":"17.08.2026","type":"UK"}]}]})",
            R"({"timeWindow":{"from":"01.08.2026","to":"31.08.2026"},"entries":[{"id":1401},{"id":1101},{"id":1201,"periods":[{"from":"31.02.2026","type":"U"}]}]})",
            R"({"entries":[{"id":1401,"periods":[]}]})",
        };
        for (const char* pszCall : pszRefused) {
            const SCallAnswer answer = Call("velmorax_resource_absence_sync", pszCall);
            CPPUNIT_ASSERT_MESSAGE(pszCall, answer.bError && answer.strText.startsWith(MessageStem(34519)));
        }
        CPPUNIT_ASSERT_EQUAL(J(pszExpected).serialize(), Ok("velmorax_resource_absence_list", R"({"id":1401})").at("absences").serialize());
        // Filters of the list.
        CPPUNIT_ASSERT_EQUAL(size_t(2), Ok("velmorax_resource_absence_list", R"({"id":1401,"from":"01.08.2026"})").at("absences").size());
        CPPUNIT_ASSERT_EQUAL(size_t(0), Ok("velmorax_resource_absence_list", R"({"id":1401,"absenceType":"X"})").at("absences").size());
        CPPUNIT_ASSERT_EQUAL(size_t(0), Ok("velmorax_resource_absence_sync", R"({"entries":[]})").at("entries").size());
    }

    // A sync that fails at an entry names the entry and carries the inner failure's code. A
    // date refused while the entries are read leaves every entry as it was; a refusal while
    // they are written keeps the entries written before it.
    void testAbsenceSyncStopsAtEntry()
    {
        Ok("velmorax_resource_pool_edit_open", "{}");
        const char* pszWindow = R"({"timeWindow":{"from":"01.08.2026","to":"31.08.2026"},"entries":[)";
        const char* pszFirst = R"({"id":1401,"periods":[{"from":"03.08.2026","to":"07.08.2026","type":"U"}]})";
        const char* pszSecond = R"({"id":1101,"periods":[{"from":"10.08.2026","type":"K"}]})";
        const QString strZoned = QStringLiteral("2026-08-17T08:00+02:00");
        struct SCase {
            std::string strArguments;
            QString strMessage;
            const char* pszCode;
            bool bFirstWritten;
            // The input schema's date pattern already refuses a zoned date: the handler is
            // called directly to show its own reading.
            bool bHandler;
        };
        const SCase cases[] = {
            {pszWindow + std::string(pszFirst) + "," + pszSecond + R"(,{"id":1201,"periods":[{"from":")" +
                 Std(strZoned) + R"(","type":"U"}]}]})",
             CMcpText::Format(34519, 3, CMcpText::Format(34254, QStringLiteral("zeitraeume[1].von"), strZoned)),
             "time_zone_unsupported", false, true},
            {pszWindow + std::string(pszFirst) + R"(,{"id":1101,"periods":[{"from":"17.09.2026","type":"U"}]}]})",
             CMcpText::Format(34519, 2, CMcpText::Format(34614, 1)), "rejected", true, false},
        };
        const auto absences = [this](int nId) {
            return Ok("velmorax_resource_absence_list", R"({"id":)" + std::to_string(nId) + "}").at("absences");
        };
        const auto sync = [this](const SCase& c) {
            if (!c.bHandler)
                return Call("velmorax_resource_absence_sync", c.strArguments.c_str());
            SMcpRequest request;
            request.arguments = CMcpJson::parse(c.strArguments);
            g_strMcpLastErrorCode.clear();
            McpToolAbsenceSync(m_pDoc.get(), &request);
            SCallAnswer answer;
            answer.bError = !request.strError.isEmpty();
            answer.strText = request.strError;
            const QString strCode = !request.strErrorCode.isEmpty()    ? request.strErrorCode
                                    : !g_strMcpLastErrorCode.isEmpty() ? g_strMcpLastErrorCode
                                                                       : QStringLiteral("rejected");
            answer.strCode = Std(strCode);
            return answer;
        };
        const char* pszWritten = R"({"from":"03.08.2026","to":"07.08.2026","type":"U"})";
        for (const SCase& c : cases) {
            const CMcpJson first = absences(1401);
            const CMcpJson second = absences(1101);
            CPPUNIT_ASSERT(first.serialize().find(pszWritten) == std::string::npos);
            const SCallAnswer answer = sync(c);
            CPPUNIT_ASSERT_MESSAGE(c.strArguments, answer.bError);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.strArguments, Std(c.strMessage), Std(answer.strText));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.strArguments, std::string(c.pszCode), answer.strCode);
            const std::string strFirst = absences(1401).serialize();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.strArguments, c.bFirstWritten,
                                         strFirst.find(pszWritten) != std::string::npos);
            if (!c.bFirstWritten)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.strArguments, first.serialize(), strFirst);
            // The refused entry and those after it are never written.
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.strArguments, second.serialize(), absences(1101).serialize());
        }
    }

    // Calendar fields, exception days in a range, delete; a refused update changes nothing.
    void testCalendarEdits()
    {
        Ok("velmorax_resource_pool_edit_open", "{}");
        const CMcpJson created = Ok("velmorax_calendar_create",
                                    R"({"name":"Shop","code":"SHP","color":"#20A0FF","week":{"sat":"08:00-12:00","sun":""}})");
        const std::string strId = std::to_string(created.at("id").as_integer());
        const CMcpJson listed = Ok("velmorax_calendar_list", (R"({"id":)" + strId + "}").c_str()).at("calendars").at(0);
        CPPUNIT_ASSERT_EQUAL(std::string("#20A0FF"), Text(listed.at("color")));
        CPPUNIT_ASSERT_EQUAL(std::string("08:00-12:00"), Text(listed.at("week").at("sat")));
        CPPUNIT_ASSERT_EQUAL(std::string(""), Text(listed.at("week").at("sun")));
        CPPUNIT_ASSERT_EQUAL(std::string("08:00-12:00;13:00-17:00"), Text(listed.at("week").at("mon")));
        Ok("velmorax_calendar_update", R"({"code":"SHP","range":{"from":"01.01.2026","to":"31.12.2027"},"exceptionDays":[)"
                                      R"({"date":"01.05.2026"},{"date":"14.08.2027"},{"date":"15.08.2027"}]})");
        const CMcpJson year = Ok("velmorax_calendar_update", R"({"code":"SHP","range":{"year":2027},"exceptionDays":[{"date":"01.01.2027"},{"date":"02.01.2027"}]})");
        CPPUNIT_ASSERT_EQUAL(2, year.at("created").as_integer());
        CPPUNIT_ASSERT_EQUAL(2, year.at("removed").as_integer());
        CPPUNIT_ASSERT_EQUAL(1, year.at("unchanged").as_integer());
        CPPUNIT_ASSERT_EQUAL(std::string("unchanged"), Text(Ok("velmorax_calendar_update", R"({"code":"SHP","notes":""})").at("outcome")));
        const CMcpJson renamed = Ok("velmorax_calendar_update", R"({"name":"Shop","newName":"Store","notes":"n"})");
        CPPUNIT_ASSERT_EQUAL(std::string("updated"), Text(renamed.at("outcome")));
        CPPUNIT_ASSERT_EQUAL(std::string("Store"), Text(renamed.at("name")));
        // Every refusal leaves the calendar as it was: the fields given before the bad one
        // are not written either.
        static const std::pair<const char*, unsigned> refused[] = {
            {R"({"code":"SHP","newName":"X","color":"20A0FF"})", 34258},
            {R"({"code":"SHP","newName":"X","exceptionDays":[]})", 34523},
            {R"({"code":"SHP","newName":"X","range":{"year":2027},"exceptionDays":[{"date":"01.01.2028"}]})", 34618},
            {R"({"code":"SHP","newName":"X","range":{"year":2027},"exceptionDays":[{"date":"01.03.2027"},{"date":"01.03.2027"}]})", 34619},
            {R"({"code":"SHP","newName":"X","range":{"year":1979}})", 34579},
        };
        const CXmlNode calendar = McpPoolWorkCopy()->GetNodeCalendar(std::stoi(strId));
        const std::string strBefore = Std(calendar.GetXml());
        for (const auto& [pszCall, nId] : refused) {
            const SCallAnswer answer = Call("velmorax_calendar_update", pszCall);
            CPPUNIT_ASSERT_MESSAGE(pszCall + (" " + Std(answer.strText)), answer.bError && answer.strText.startsWith(MessageStem(nId)));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(pszCall, strBefore, Std(McpPoolWorkCopy()->GetNodeCalendar(std::stoi(strId)).GetXml()));
        }
        Fails("velmorax_calendar_create", R"({"name":"Bad","week":{"Mon":""}})", 0, "unknown_field");
        CPPUNIT_ASSERT_EQUAL(3, Ok("velmorax_resource_pool_get", "{}").at("calendars").as_integer());
        // In use, then free; the pool's last calendar stays.
        Ok("velmorax_resource_pool_resource_update", (R"({"type":"team","id":11001,"fields":{"calendarId":)" + strId + "}}").c_str());
        Fails("velmorax_calendar_delete", (R"({"id":)" + strId + "}").c_str(), 34600, "rejected");
        Ok("velmorax_resource_pool_resource_update", R"({"type":"team","id":11001,"fields":{"calendarId":1}})");
        CPPUNIT_ASSERT_EQUAL(std::string("deleted"), Text(Ok("velmorax_calendar_delete", (R"({"id":)" + strId + "}").c_str()).at("outcome")));
        Fails("velmorax_calendar_list", (R"({"id":)" + strId + "}").c_str(), 34316, "rejected");
    }

    // The calendar list answers at most 10,000 exception days over all its calendars; one
    // more is refused, and narrowing the period or naming one calendar answers again.
    void testCalendarListBound()
    {
        Ok("velmorax_resource_pool_edit_open", "{}");
        // 5,000 consecutive days from 01.01.2001 in each of the two calendars.
        std::string strDays;
        for (int n = 0; n < 5000; ++n)
            strDays += (n ? ",{\"date\":\"" : "{\"date\":\"") +
                       Std(QDate(2001, 1, 1).addDays(n).toString(QStringLiteral("dd.MM.yyyy"))) + "\"}";
        for (const char* pszId : {"1", "2"})
            Ok("velmorax_calendar_update", std::string(R"({"id":)") + pszId +
                                               R"(,"range":{"from":"01.01.2001","to":"31.12.2020"},"exceptionDays":[)" +
                                               strDays + "]}");
        const char* pszWide = R"("from":"01.01.2000 00:00","to":"01.01.2040 00:00")";
        const auto listed = [this](const std::string& strArguments) {
            const CMcpJson result = Ok("velmorax_calendar_list", strArguments);
            size_t nDays = 0;
            for (const CMcpJson& calendar : result.at("calendars").as_array())
                nDays += calendar.at("exceptions").size();
            return nDays;
        };
        CPPUNIT_ASSERT_EQUAL(size_t(10000), listed(std::string("{") + pszWide + "}"));
        // One day more, in 2030.
        Ok("velmorax_calendar_update", R"({"id":2,"range":{"year":2030},"exceptionDays":[{"date":"01.06.2030"}]})");
        const SCallAnswer refused = Call("velmorax_calendar_list", (std::string("{") + pszWide + "}").c_str());
        CPPUNIT_ASSERT(refused.bError);
        CPPUNIT_ASSERT_EQUAL(Std(CMcpText::Format(34317, 10000)), Std(refused.strText));
        CPPUNIT_ASSERT_EQUAL(std::string("rejected"), refused.strCode);
        const std::pair<std::string, size_t> narrowed[] = {
            {std::string(R"({"id":2,)") + pszWide + "}", 5001},
            {std::string(R"({"id":1,)") + pszWide + "}", 5000},
            {R"({"from":"01.01.2000 00:00","to":"01.01.2030 00:00"})", 10000},
        };
        for (const auto& [strArguments, nDays] : narrowed)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strArguments, nDays, listed(strArguments));
    }

    // Reading and importing a holiday source; addresses that are no local file and not the
    // configured service are refused without being fetched.
    void testHolidaySources()
    {
        const CMcpJson source = Ok("velmorax_calendar_source_get", (R"({"source":")" + Std(g_strHolidays) + "\"}").c_str());
        const CMcpJson first = source.at("calendars").at(0);
        CPPUNIT_ASSERT_EQUAL(std::string("TC Land A"), Text(first.at("name")));
        CPPUNIT_ASSERT_EQUAL(J(R"([{"year":2026,"days":3},{"year":2027,"days":2}])").serialize(), first.at("years").serialize());
        static const char* const pszRefused[] = {"http://127.0.0.1:1/h.xml", "https://127.0.0.1:1/h.xml",
                                                 "HTTPS://example.org/holidays.xml"};
        for (const char* pszAddress : pszRefused)
            Fails("velmorax_calendar_source_get", (R"({"source":")" + std::string(pszAddress) + "\"}").c_str(), 34530, "rejected");
        Fails("velmorax_calendar_source_get", R"({"source":"holidays.xml"})", 34418, "rejected");
        Fails("velmorax_calendar_source_get", R"({"source":"/tmp/holidays.txt"})", 34419, "rejected");
        const QString strEmpty;
        McpSetHolidayServiceAddress(&strEmpty);
        Fails("velmorax_calendar_source_get", "{}", 34529, "rejected");

        Ok("velmorax_resource_pool_edit_open", "{}");
        Ok("velmorax_calendar_update", R"({"id":2,"range":{"from":"01.01.2027","to":"31.12.2028"},"exceptionDays":[{"date":"14.08.2027"},{"date":"14.08.2028"}]})");
        const std::string strImport = R"({"source":")" + Std(g_strHolidays) + R"(","sourceCalendar":"TC Land A","targetCalendar":{"id":2})";
        const CMcpJson only2026 = Ok("velmorax_calendar_source_import", (strImport + R"(,"years":[2026]})").c_str());
        CPPUNIT_ASSERT_EQUAL(J(R"([{"year":2026,"removed":0,"created":3}])").serialize(), only2026.at("years").serialize());
        const CMcpJson all = Ok("velmorax_calendar_source_import", (strImport + "}").c_str());
        CPPUNIT_ASSERT_EQUAL(J(R"([{"year":2026,"removed":3,"created":3},{"year":2027,"removed":1,"created":2}])").serialize(),
                             all.at("years").serialize());
        CPPUNIT_ASSERT_EQUAL(5, all.at("created").as_integer());
        CPPUNIT_ASSERT_EQUAL(size_t(6), Ok("velmorax_calendar_list", R"({"id":2,"from":"01.01.2020 00:00","to":"01.01.2030 00:00"})")
                                            .at("calendars").at(0).at("exceptions").size());
        Fails("velmorax_calendar_source_import", (strImport + R"(,"years":{"from":1999,"to":2030}})").c_str(), 34532, "rejected");
        CPPUNIT_ASSERT_EQUAL(size_t(0), Ok("velmorax_calendar_source_import", (strImport + R"(,"years":[1999]})").c_str()).at("years").size());
        // "2" is one calendar's name and another's id: the name wins, and it has no days.
        const CMcpJson byName = Ok("velmorax_calendar_source_import",
                                   (R"({"source":")" + Std(g_strHolidays) + R"(","sourceCalendar":"2","targetCalendar":{"id":2}})").c_str());
        CPPUNIT_ASSERT_EQUAL(std::string("2"), Text(byName.at("sourceCalendar")));
        CPPUNIT_ASSERT_EQUAL(size_t(0), byName.at("years").size());
        Fails("velmorax_calendar_source_import",
              (R"({"source":")" + Std(g_strHolidays) + R"(","sourceCalendar":"Nowhere","targetCalendar":{"id":2}})").c_str(), 34607, "rejected");
    }

    // A save whose write fails half-way leaves the pool file, the pool in use and the unit as
    // they were.
    void testFailedWriteChangesNothing()
    {
        const QByteArray before = FileBytes(m_strPool);
        Ok("velmorax_resource_pool_edit_open", "{}");
        Ok("velmorax_resource_pool_resource_create", R"({"type":"role","fields":{"group":"G","code":"X9"}})");
        const std::string strInUse = Std(g_reference.m_pXmlDocument.GetDocumentElement().GetXml());
        {
            // The disk takes no more than a few hundred bytes (a full disk; a read-only folder
            // does not stop the superuser the suites may run as).
            struct rlimit previous {};
            getrlimit(RLIMIT_FSIZE, &previous);
            const auto handler = std::signal(SIGXFSZ, SIG_IGN);
            struct rlimit small = previous;
            small.rlim_cur = 512;
            setrlimit(RLIMIT_FSIZE, &small);
            const SCallAnswer answer = Call("velmorax_resource_pool_edit_save", "{}");
            setrlimit(RLIMIT_FSIZE, &previous);
            std::signal(SIGXFSZ, handler);
            CPPUNIT_ASSERT_MESSAGE(Std(answer.strText), answer.bError && answer.strText.startsWith(MessageStem(34444)));
        }
        CPPUNIT_ASSERT(FileBytes(m_strPool) == before);
        CPPUNIT_ASSERT_EQUAL(strInUse, Std(g_reference.m_pXmlDocument.GetDocumentElement().GetXml()));
        CPPUNIT_ASSERT_EQUAL(2, g_reference.GetResourceCount(0));
        CPPUNIT_ASSERT_EQUAL(3, Ok("velmorax_resource_pool_get", "{}").at("roles").as_integer());
        // The unit stays open and saves once the disk takes the bytes again.
        Ok("velmorax_resource_pool_edit_save", "{}");
        CPPUNIT_ASSERT(FileBytes(m_strPool) != before);
        Ok("velmorax_resource_pool_edit_close", "{}");
    }

    // Random record edits, absence syncs and calendar changes through the unit of work: after
    // every call the counts match a plain tally and each person's absences match a plain
    // day-by-day model; after the save the file reloads to the pool in use.
    void testGeneratedEditsSaveAndReload()
    {
        std::mt19937 random(4711);
        Ok("velmorax_resource_pool_edit_open", "{}");
        int nRoles = 2, nCalendars = 2;
        std::vector<int> createdRoles, createdCalendars;
        static const int nPersons[] = {1101, 1201, 1301, 1401, 1501};
        std::map<int, std::map<qint64, char>> absences; // employee -> day -> type
        const CResourceReference* pCopy = McpPoolWorkCopy();
        for (int nPerson : nPersons) {
            CArray<SCalendarExeption> list;
            CResourceReference::GetNodeCalendarExeptionArray(McpPoolWorkCopy()->GetNodeResource(2, nPerson).GetParentNode(), list);
            for (int n = 0; n < list.GetSize(); ++n)
                for (qint64 t = list[n].m_timeStart; t <= list[n].m_timeFinish; t += 86400)
                    absences[nPerson].emplace(t, char(list[n].m_strType.at(0).toLatin1()));
        }
        const QDate base(2026, 1, 1);
        const auto dayText = [&](int nDay) { return Std(base.addDays(nDay).toString(QStringLiteral("dd.MM.yyyy"))); };
        const auto dayTime = [&](int nDay) { return qint64(base.addDays(nDay).startOfDay(Qt::UTC).toSecsSinceEpoch()); };
        for (int nStep = 0; nStep < 120; ++nStep) {
            switch (random() % 5) {
            case 0: {
                const CMcpJson role = Ok("velmorax_resource_pool_resource_create",
                                         (R"({"type":"role","fields":{"group":"G)" + std::to_string(random() % 3) +
                                          R"(","code":"R)" + std::to_string(nStep) + R"(","cost":)" + std::to_string(random() % 90) + "}}").c_str());
                createdRoles.push_back(role.at("id").as_integer());
                ++nRoles;
                break;
            }
            case 1:
                if (!createdRoles.empty()) {
                    const size_t nIndex = random() % createdRoles.size();
                    Ok("velmorax_resource_pool_resource_delete", (R"({"type":"role","id":)" + std::to_string(createdRoles[nIndex]) + "}").c_str());
                    createdRoles.erase(createdRoles.begin() + qsizetype(nIndex));
                    --nRoles;
                }
                break;
            case 2: {
                const CMcpJson calendar = Ok("velmorax_calendar_create", (R"({"name":"C)" + std::to_string(nStep) + R"("})").c_str());
                createdCalendars.push_back(calendar.at("id").as_integer());
                ++nCalendars;
                break;
            }
            case 3:
                if (!createdCalendars.empty()) {
                    const int nFrom = int(random() % 300);
                    Ok("velmorax_calendar_update", (R"({"id":)" + std::to_string(createdCalendars[random() % createdCalendars.size()]) +
                                                    R"(,"notes":"n)" + std::to_string(nStep) + R"(","range":{"from":")" + dayText(nFrom) +
                                                    R"(","to":")" + dayText(nFrom + 20) + R"("},"exceptionDays":[{"date":")" +
                                                    dayText(nFrom + int(random() % 20)) + R"("}]})").c_str());
                }
                break;
            default: {
                // A window with up to three periods of one type that do not overlap.
                const int nPerson = nPersons[random() % std::size(nPersons)];
                const int nFrom = int(random() % 330);
                const int nTo = nFrom + int(random() % 30);
                const char chType = "UKS"[random() % 3];
                std::string strPeriods;
                std::map<qint64, char>& days = absences[nPerson];
                for (auto it = days.lower_bound(dayTime(nFrom)); it != days.end() && it->first <= dayTime(nTo);)
                    it = days.erase(it);
                int nDay = nFrom;
                for (int n = 0; n < 3 && nDay <= nTo; ++n) {
                    const int nStart = nDay + int(random() % 4);
                    const int nEnd = std::min(nTo, nStart + int(random() % 5));
                    if (nStart > nTo)
                        break;
                    strPeriods += (strPeriods.empty() ? "" : ",") + (R"({"from":")" + dayText(nStart) + R"(","to":")" +
                                                                      dayText(nEnd) + R"(","type":")" + chType + "\"}");
                    for (int d = nStart; d <= nEnd; ++d)
                        days[dayTime(d)] = chType;
                    nDay = nEnd + 1;
                }
                Ok("velmorax_resource_absence_sync", (R"({"entries":[{"id":)" + std::to_string(nPerson) + R"(,"timeWindow":{"from":")" +
                                                      dayText(nFrom) + R"(","to":")" + dayText(nTo) + R"("},"periods":[)" +
                                                      strPeriods + "]}]}").c_str());
                break;
            }
            }
            const CMcpJson counts = Ok("velmorax_resource_pool_get", "{}");
            CPPUNIT_ASSERT_EQUAL(nRoles, counts.at("roles").as_integer());
            CPPUNIT_ASSERT_EQUAL(nCalendars, counts.at("calendars").as_integer());
        }
        for (int nPerson : nPersons) {
            std::map<qint64, char> listed;
            const CMcpJson list = Ok("velmorax_resource_absence_list", (R"({"id":)" + std::to_string(nPerson) + "}").c_str());
            for (const CMcpJson& absence : list.at("absences").as_array()) {
                const qint64 tFrom = QDate::fromString(McpQString(absence.at("from").as_string()), QStringLiteral("dd.MM.yyyy")).startOfDay(Qt::UTC).toSecsSinceEpoch();
                const qint64 tTo = QDate::fromString(McpQString(absence.at("to").as_string()), QStringLiteral("dd.MM.yyyy")).startOfDay(Qt::UTC).toSecsSinceEpoch();
                for (qint64 t = tFrom; t <= tTo; t += 86400)
                    listed[t] = absence.at("type").as_string().at(0);
            }
            CPPUNIT_ASSERT_MESSAGE(std::to_string(nPerson), listed == absences[nPerson]);
        }
        Ok("velmorax_resource_pool_edit_save", "{}");
        CResourceReference reloaded;
        CPPUNIT_ASSERT(reloaded.LoadFile(m_strPool));
        g_reference.RemoveSearchAttributes();
        CPPUNIT_ASSERT_EQUAL(Std(g_reference.m_pXmlDocument.GetDocumentElement().GetXml()),
                             Std(reloaded.m_pXmlDocument.GetDocumentElement().GetXml()));
        (void)pCopy;
        Ok("velmorax_resource_pool_edit_close", "{}");
    }

private:
    std::string OpenSession()
    {
        const SMcpHttpAnswer answer = m_pClient->Exchange(
            McpPost(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18"}})"));
        const std::string strId = answer.Header("Mcp-Session-Id");
        m_pClient->Exchange(McpPost(R"({"jsonrpc":"2.0","method":"notifications/initialized"})", "Mcp-Session-Id: " + strId + "\r\n"));
        return strId;
    }

    SCallAnswer Call(const char* pszTool, const char* pszArguments)
    {
        const std::string strBody = R"({"jsonrpc":"2.0","id":9,"method":"tools/call","params":{"name":")" + std::string(pszTool) +
                                    R"(","arguments":)" + pszArguments + "}}";
        SMcpHttpAnswer answer;
        CPPUNIT_ASSERT(McpRunClient([&] { answer = m_pClient->Exchange(McpPost(strBody, m_strSession)); }));
        SCallAnswer call;
        const CMcpJson body = CMcpJson::parse(answer.strBody);
        if (body.has_field("error")) {
            // Refused by the input schema before the handler ran.
            call.bError = true;
            call.strCode = body.at("error").at("data").at("code").as_string();
            call.strText = McpQString(body.at("error").at("message").as_string());
            return call;
        }
        CPPUNIT_ASSERT_MESSAGE(answer.strBody, body.has_field("result"));
        const CMcpJson& result = body.at("result");
        call.bError = result.at("isError").as_bool();
        if (call.bError) {
            call.strCode = result.at("_meta").at("errorCode").as_string();
            const QString strText = McpQString(result.at("content").at(0).at("text").as_string());
            call.strText = strText.mid(strText.indexOf(u'\n') + 1);
        } else {
            call.result = result.at("structuredContent");
        }
        return call;
    }

    CMcpJson Ok(const char* pszTool, const char* pszArguments)
    {
        const SCallAnswer answer = Call(pszTool, pszArguments);
        CPPUNIT_ASSERT_MESSAGE(std::string(pszTool) + " " + pszArguments + ": " + Std(answer.strText), !answer.bError);
        return answer.result;
    }
    CMcpJson Ok(const char* pszTool, const std::string& strArguments) { return Ok(pszTool, strArguments.c_str()); }

    void Fails(const char* pszTool, const char* pszArguments, unsigned nId, const char* pszCode)
    {
        const SCallAnswer answer = Call(pszTool, pszArguments);
        const std::string strWhat = std::string(pszTool) + " " + pszArguments + ": " + Std(answer.strText);
        CPPUNIT_ASSERT_MESSAGE(strWhat, answer.bError);
        CPPUNIT_ASSERT_MESSAGE(strWhat, nId == 0 || answer.strText.startsWith(MessageStem(nId)));
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhat, std::string(pszCode), answer.strCode);
    }

    CPoolHost m_host;
    std::unique_ptr<CKalmoroDoc> m_pDoc;
    std::unique_ptr<QTemporaryDir> m_pFolder;
    std::unique_ptr<CMcpTestClient> m_pClient;
    QString m_strPool;
    QString m_strSavedKey;
    std::string m_strSession;
    unsigned m_nPort = 0;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpPoolToolsTest, "McpLayer");
