#include "tests/AssignmentFixture.h"
#include "tests/document/DocumentFixture.h"

#include "BaseCalss/document/ResourcePoolCheck.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseMcp/McpPoolWorkUnit.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/tools/McpPoolToolHandlers.h"
#include "foundation/McpText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/SilentMode.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QFile>
#include <QTemporaryDir>

// The pool-change check against a project that uses the pool in use, and the save of the
// unit of work that hands the new pool to the project.
namespace
{
constexpr int nEmployeeCy = 1301;
constexpr int nTeamB = 11002;

SMcpRequest Call(PfnMcpToolHandler pfnHandler, CKalmoroDoc* pDoc, const char* pszArguments)
{
    SMcpRequest request;
    request.arguments = CMcpJson::parse(std::string(pszArguments));
    pfnHandler(pDoc, &request);
    return request;
}
} // namespace

class CPoolChangeTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPoolChangeTest);
    CPPUNIT_TEST(testIdenticalPoolPasses);
    CPPUNIT_TEST(testDuplicateCodesRefuse);
    CPPUNIT_TEST(testWorkingPeriodReported);
    CPPUNIT_TEST(testWorkingPeriodDetailsAreLines);
    CPPUNIT_TEST(testSaveNeedsConfirmThenDropsReferences);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        g_bSilent = 1;
        m_pFolder = std::make_unique<QTemporaryDir>();
        m_strPool = m_pFolder->filePath(QStringLiteral("pool.xml"));
        QFile::copy(qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/model/resourcepool.xml"), m_strPool);
        QFile::setPermissions(m_strPool, QFile::ReadOwner | QFile::WriteOwner);
        CPPUNIT_ASSERT(g_reference.LoadFile(m_strPool));
        m_pFixture = std::make_unique<CDocumentFixture>();
        m_pFixture->BuildProject();
        CPack* pMain = m_pFixture->Main();
        pMain->SetReference(1, &g_reference);
        pMain->m_nTypeReference = 1;
        pMain->m_nCalendarId = 1;
        CTasks tasks;
        pMain->GetAllTasks(tasks);
        for (CTask* pTask : tasks) {
            if (pTask->m_nId == 11)
                AddTestAssignment(pTask, typeResourceEmployee, nEmployeeCy, 8 * nHour);
            if (pTask->m_nId == 13)
                AddTestAssignment(pTask, typeResourceTeam, nTeamB, 8 * nHour);
        }
    }

    void tearDown() override
    {
        McpPoolWorkUnitDiscard();
        m_pFixture.reset();
        m_pFolder.reset();
    }

    void testIdenticalPoolPasses()
    {
        CResourceReference copy;
        copy.CopyFrom(g_reference);
        copy.BuildCaches();
        SResourcePoolChangeReport report;
        CPPUNIT_ASSERT(CheckResourcePoolChanges(&m_pFixture->doc, &copy, &report));
        CPPUNIT_ASSERT(report.IsEmpty());
    }

    void testDuplicateCodesRefuse()
    {
        CResourceReference copy;
        copy.CopyFrom(g_reference);
        copy.GetNodeCalendar(2).SetAttribute(u"code", u"STD");
        copy.BuildCaches();
        SResourcePoolChangeReport report;
        CPPUNIT_ASSERT(!CheckResourcePoolChanges(&m_pFixture->doc, &copy, &report));
        CPPUNIT_ASSERT_EQUAL(std::string("\t\tSTD (2x)\n"), report.strDuplicateCalendarCodes.toStdString());
    }

    // Cy starts work on 10 July 2024 in the new pool while task 11 uses him from 1 July:
    // listed with both dates; accepted with the report record.
    void testWorkingPeriodReported()
    {
        CResourceReference copy;
        copy.CopyFrom(g_reference);
        CResourceReference::SetNodeWorkStartDate(copy.GetNodeResource(2, nEmployeeCy).GetParentNode(),
                                                 QDate(2024, 7, 10).startOfDay(Qt::UTC).toSecsSinceEpoch());
        copy.BuildCaches();
        SResourcePoolChangeReport report;
        CPPUNIT_ASSERT(CheckResourcePoolChanges(&m_pFixture->doc, &copy, &report));
        const QString strText = report.strEmployeePeriods;
        CPPUNIT_ASSERT_MESSAGE(strText.toStdString(), strText.startsWith(u'\t' + LoadResourceString(23110) + QStringLiteral(":\n")));
        CPPUNIT_ASSERT_MESSAGE(strText.toStdString(), strText.contains(u"Hart") && strText.contains(u"10.07.24") &&
                                                          strText.contains(u"01.07.24"));
        CPPUNIT_ASSERT(report.strMissingResources.isEmpty() && report.strMissingCalendars.isEmpty());
    }

    // Each date of an employee outside the new working period stands on a line of its own
    // under the employee, indented by three tabs: entry and first use, exit and last use.
    void testWorkingPeriodDetailsAreLines()
    {
        const struct {
            const char* pszName;
            QDate dateEntry; // null: none
            QDate dateExit;
            int nDetails;
        } cases[] = {{"entry after the first use", QDate(2024, 7, 10), QDate(), 2},
                     {"exit before the last use", QDate(), QDate(2024, 7, 2), 2},
                     {"both", QDate(2024, 7, 10), QDate(2024, 7, 2), 4}};
        for (const auto& c : cases) {
            CResourceReference copy;
            copy.CopyFrom(g_reference);
            const CXmlNode person = copy.GetNodeResource(2, nEmployeeCy).GetParentNode();
            if (c.dateEntry.isValid())
                CResourceReference::SetNodeWorkStartDate(person, c.dateEntry.startOfDay(Qt::UTC).toSecsSinceEpoch());
            if (c.dateExit.isValid())
                CResourceReference::SetNodeWorkFinishDate(person, c.dateExit.startOfDay(Qt::UTC).toSecsSinceEpoch());
            copy.BuildCaches();
            SResourcePoolChangeReport report;
            CPPUNIT_ASSERT_MESSAGE(c.pszName, CheckResourcePoolChanges(&m_pFixture->doc, &copy, &report));
            const QStringList lines = report.strEmployeePeriods.split(u'\n');
            const std::string strText = c.pszName + (": " + report.strEmployeePeriods.toStdString());
            // heading, employee, the details, the empty line after the employee, and the end
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strText, qsizetype(2 + c.nDetails + 2), lines.size());
            CPPUNIT_ASSERT_MESSAGE(strText, lines[1].startsWith(QStringLiteral("\t\t")) && lines[1].contains(u"Hart"));
            for (int i = 2; i < 2 + c.nDetails; ++i) {
                CPPUNIT_ASSERT_MESSAGE(strText, lines[i].startsWith(QStringLiteral("\t\t\t")));
                CPPUNIT_ASSERT_MESSAGE(strText, !lines[i].mid(3).contains(u'\t') && !lines[i].mid(3).isEmpty());
            }
            CPPUNIT_ASSERT_MESSAGE(strText, lines[2 + c.nDetails].isEmpty() && lines.last().isEmpty());
            if (c.dateEntry.isValid())
                CPPUNIT_ASSERT_MESSAGE(strText, lines[2].contains(u"10.07.24") && lines[3].contains(u"01.07.24"));
            if (c.dateExit.isValid())
                CPPUNIT_ASSERT_MESSAGE(strText, lines[c.nDetails].contains(u"02.07.24") &&
                                                    lines[c.nDetails + 1].contains(u"03.07.24"));
        }
    }

    // A unit that deletes a team the project uses: the save asks for confirmation; confirmed,
    // the project drops the team's assignment, is told through the view and its undo history
    // is emptied.
    void testSaveNeedsConfirmThenDropsReferences()
    {
        CKalmoroDoc* pDoc = &m_pFixture->doc;
        CPPUNIT_ASSERT(pDoc->BeginCommand(23226));
        m_pFixture->Main()->m_strName = QStringLiteral("Renamed");
        pDoc->EndCommand(23226, false);
        CPPUNIT_ASSERT(m_pFixture->UndoCount() > 0);
        CPPUNIT_ASSERT(Call(McpToolPoolEditOpen, pDoc, "{}").strError.isEmpty());
        // Team B loses its employee entries first: nothing else refers to it then.
        CPPUNIT_ASSERT(Call(McpToolResourceDelete, pDoc, R"({"type":"team","id":11002})").strError.isEmpty());
        const QByteArray before = m_pFixture->Bytes();
        const SMcpRequest refused = Call(McpToolPoolEditSave, pDoc, "{}");
        CPPUNIT_ASSERT(refused.strError.startsWith(CMcpText::Load(34443).left(CMcpText::Load(34443).indexOf(u'%'))));
        CPPUNIT_ASSERT(refused.strError.contains(u"Crew B"));
        CPPUNIT_ASSERT(m_pFixture->Bytes() == before);
        CPPUNIT_ASSERT_EQUAL(2, g_reference.GetResourceCount(typeResourceTeam));
        const SMcpRequest closeRefused = Call(McpToolPoolEditClose, pDoc, R"({"save":true})");
        CPPUNIT_ASSERT(!closeRefused.strError.isEmpty() && McpPoolWorkCopy());

        const qsizetype nJournal = m_pFixture->journal.Size();
        const SMcpRequest saved = Call(McpToolPoolEditSave, pDoc, R"({"confirm":true})");
        CPPUNIT_ASSERT_MESSAGE(saved.strError.toStdString(), saved.strError.isEmpty());
        CPPUNIT_ASSERT(McpJsonFind(saved.result, u"note") != nullptr);
        CPPUNIT_ASSERT_EQUAL(1, g_reference.GetResourceCount(typeResourceTeam));
        const QStringList journal = m_pFixture->journal.From(nJournal);
        CPPUNIT_ASSERT_MESSAGE(journal.join(u'|').toStdString(), journal.contains(QStringLiteral("send 1039 nopurge")) &&
                                                                    journal.contains(QStringLiteral("send 1070 nopurge")) &&
                                                                    journal.contains(QStringLiteral("send 1027 nopurge")));
        CTasks tasks;
        m_pFixture->Main()->GetAllTasks(tasks);
        for (CTask* pTask : tasks) {
            CPPUNIT_ASSERT(pTask->m_resource.GetResourceVirtuals(typeResourceTeam).IsEmpty());
            if (pTask->m_nId == 11)
                CPPUNIT_ASSERT(!pTask->m_resource.GetResourceVirtuals(typeResourceEmployee).IsEmpty());
        }
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), m_pFixture->UndoCount());
    }

private:
    std::unique_ptr<QTemporaryDir> m_pFolder;
    std::unique_ptr<CDocumentFixture> m_pFixture;
    QString m_strPool;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPoolChangeTest, "Document");
