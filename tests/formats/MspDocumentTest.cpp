// The document's Microsoft Project XML: save and load through the file, the parse error with
// its line, the resource-kind chooser, and a failed load that leaves the project as it was.
#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/formats/MspResourceKindChooser.h"
#include "BaseCalss/model/Serial.h"
#include "foundation/DateTimeText.h"
#include "foundation/ResourceStrings.h"
#include "tests/document/DocumentFixture.h"
#include "tests/formats/MspTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <cppunit/extensions/HelperMacros.h>

namespace
{

class CRecordingChooser : public CMspResourceKindChooser
{
public:
    explicit CRecordingChooser(bool bAnswer) : m_bAnswer(bAnswer) { SetMspResourceKindChooser(this); }
    ~CRecordingChooser() override { SetMspResourceKindChooser(nullptr); }
    bool ChooseResourceKinds(const CXmlDocument& document, CMapResourceKind& mapKinds) override
    {
        ++m_nCalls;
        m_nResources = CountMsProjectWorkResources(document.GetDocumentElement());
        mapKinds.SetAt(1, 2);
        mapKinds.SetAt(2, 2);
        return m_bAnswer;
    }
    bool m_bAnswer;
    int m_nCalls = 0;
    int m_nResources = 0;
};

// Answers with the kinds given, UID by UID.
class CKindsChooser : public CMspResourceKindChooser
{
public:
    explicit CKindsChooser(const QList<std::pair<int, int>>& kinds) : m_kinds(kinds)
    {
        SetMspResourceKindChooser(this);
    }
    ~CKindsChooser() override { SetMspResourceKindChooser(nullptr); }
    bool ChooseResourceKinds(const CXmlDocument&, CMapResourceKind& mapKinds) override
    {
        for (const auto& [nUid, nKind] : m_kinds)
            mapKinds.SetAt(nUid, nKind);
        return true;
    }

private:
    QList<std::pair<int, int>> m_kinds;
};

QString FixturePath()
{
    return qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/formats/msp/outline.xml");
}

void WriteFile(const QString& strPath, const QByteArray& bytes)
{
    QFile file(strPath);
    CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class CMspDocumentTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMspDocumentTest);
    CPPUNIT_TEST(testSaveAndLoad);
    CPPUNIT_TEST(testTruncatedFileLeavesProject);
    CPPUNIT_TEST(testOtherRootLeavesProject);
    CPPUNIT_TEST(testChooser);
    CPPUNIT_TEST(testResourcesOnlySaysSo);
    CPPUNIT_TEST(testAssignmentsWithoutWorkKeepDurations);
    CPPUNIT_TEST(testSaveFailure);
    CPPUNIT_TEST_SUITE_END();

public:
    void testSaveAndLoad()
    {
        QTemporaryDir dir;
        const QString strPath = dir.filePath(QStringLiteral("project.xml"));
        CDocumentFixture fx;
        fx.BuildProject();
        fx.doc.SetModifiedFlag(true);
        CPPUNIT_ASSERT(fx.doc.SaveMSP(strPath));
        // The project's own file was not written: it stays changed.
        CPPUNIT_ASSERT(fx.doc.IsModified());
        CPPUNIT_ASSERT(fx.boxes.m_requests.isEmpty());
        {
            // The file holds the export's own bytes for the export time it names.
            QFile file(strPath);
            CPPUNIT_ASSERT(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            CXmlDocument saved = CXmlDocument::Create();
            InitMsProjectDocument(saved);
            CPPUNIT_ASSERT(saved.LoadBytes(bytes));
            saved.SetSelectionNamespaces(QStringLiteral("xmlns:msp='%1'").arg(g_strMsProjectNamespace));
            const qint64 timeExport = ParseIsoDateTime(ChildText(saved.GetDocumentElement(), u"msp:CreationDate"));
            CPPUNIT_ASSERT(bytes == BuildMsProjectBytes(fx.Main(), timeExport, LoadMsProjectTemplateText()));
        }

        g_bTestMode = true;
        CPPUNIT_ASSERT(fx.doc.LoadXML(strPath));
        CPack* pMain = fx.Main();
        CPPUNIT_ASSERT(pMain->GetPackById(10));
        for (qint64 nId : {11, 12, 13})
            CPPUNIT_ASSERT(fx.Task(nId));
        CPPUNIT_ASSERT_EQUAL(fx.Task(12), fx.Task(11)->m_serialsNext.GetHead()->m_pFinish);
        CPPUNIT_ASSERT_EQUAL(3, fx.Base()->m_typeSource);
        CPPUNIT_ASSERT_EQUAL(July2024(1), pMain->m_timeStatus);
        CPPUNIT_ASSERT_EQUAL(July2024(1), fx.Base()->m_pLineControl->m_time);
        CPPUNIT_ASSERT_EQUAL(0, pMain->m_nReferenceMode);
    }

    void testTruncatedFileLeavesProject()
    {
        QTemporaryDir dir;
        const QString strPath = dir.filePath(QStringLiteral("project.xml"));
        CDocumentFixture fx;
        fx.BuildProject();
        CPPUNIT_ASSERT(fx.doc.SaveMSP(strPath));
        QFile file(strPath);
        CPPUNIT_ASSERT(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        file.close();
        WriteFile(strPath, bytes.left(bytes.size() / 2));

        const QByteArray before = fx.Bytes();
        CPack* pBefore = fx.Main();
        g_bTestMode = true;
        CPPUNIT_ASSERT(!fx.doc.LoadXML(strPath));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.boxes.m_requests.size());
        const QString strText = fx.boxes.m_requests.first().strText;
        CPPUNIT_ASSERT_MESSAGE(strText.toStdString(), strText.startsWith(QStringLiteral("Load Error:\nFile = ") + strPath + u'\n'));
        CPPUNIT_ASSERT_MESSAGE(strText.toStdString(), strText.contains(QStringLiteral("\nAt line = ")));
        CPPUNIT_ASSERT_EQUAL(pBefore, fx.Main());
        CPPUNIT_ASSERT(before == fx.Bytes());
    }

    void testOtherRootLeavesProject()
    {
        QTemporaryDir dir;
        const QString strPath = dir.filePath(QStringLiteral("other.xml"));
        WriteFile(strPath, "<kalmoro_reference version=\"5\"/>");
        CDocumentFixture fx;
        fx.BuildProject();
        const QByteArray before = fx.Bytes();
        CPPUNIT_ASSERT(!fx.doc.LoadXML(strPath));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.boxes.m_requests.size());
        CPPUNIT_ASSERT_EQUAL(25675, fx.boxes.m_requests.first().nMessageId);
        CPPUNIT_ASSERT(before == fx.Bytes());
    }

    void testChooser()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        const QByteArray before = fx.Bytes();
        {
            // Cancelled: nothing changes and nothing is shown.
            CRecordingChooser chooser(false);
            CPPUNIT_ASSERT(!fx.doc.LoadXML(FixturePath()));
            CPPUNIT_ASSERT_EQUAL(1, chooser.m_nCalls);
            CPPUNIT_ASSERT_EQUAL(6, chooser.m_nResources); // type 1 or none, UID above 0
            CPPUNIT_ASSERT(fx.boxes.m_requests.isEmpty());
            CPPUNIT_ASSERT(before == fx.Bytes());
        }
        {
            // In self-test mode the chooser is not asked: no work resource is imported.
            CRecordingChooser chooser(true);
            g_bTestMode = true;
            CPPUNIT_ASSERT(fx.doc.LoadXML(FixturePath()));
            CPPUNIT_ASSERT_EQUAL(0, chooser.m_nCalls);
            CPPUNIT_ASSERT_EQUAL(0, fx.Main()->GetReference()->GetResourceCount(2));
            CPPUNIT_ASSERT_EQUAL(1, fx.Main()->GetReference()->GetResourceCount(3));
        }
        {
            CRecordingChooser chooser(true);
            g_bTestMode = false;
            CPPUNIT_ASSERT(fx.doc.LoadXML(FixturePath()));
            CPPUNIT_ASSERT_EQUAL(1, chooser.m_nCalls);
            CPPUNIT_ASSERT_EQUAL(2, fx.Main()->GetReference()->GetResourceCount(2));
            CPPUNIT_ASSERT_EQUAL(qint64(1719993600), fx.Main()->m_timeStatus); // 2024-07-03T08:00:00
        }
    }

    // Assignments that give no work leave each task the duration of its file; the work
    // follows from that duration at the assignment's units. Work given (zero included)
    // decides as before.
    void testAssignmentsWithoutWorkKeepDurations()
    {
        CDocumentFixture fx;
        // Alice and Bob employees, the carpenters a team, the masons an employee role.
        CKindsChooser chooser({{1, 2}, {2, 2}, {3, 1}, {4, 0}});
        CPPUNIT_ASSERT(
            fx.doc.LoadXML(qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/formats/msp/no-work.xml")));
        CPPUNIT_ASSERT(fx.boxes.m_requests.isEmpty());
        constexpr qint64 nHour = 3600;
        static const struct {
            const char* pszName;
            qint64 nDuration;
            qint64 nEffort;
        } cases[] = {
            {"Design", 24 * nHour, 24 * nHour},               // one employee full time
            {"Backend", 80 * nHour, 80 * nHour + 40 * nHour}, // two employees, one half time
            {"Review", 8 * nHour, 16 * nHour},                // a team of productivity 2
            {"Pouring", 40 * nHour, 100 * nHour},             // a role at 2.5 (2 at 1.25)
            {"Sign-off", 0, 0},                               // work 0 given: a milestone
            {"Testing", 16 * nHour, 16 * nHour},              // work given decides
        };
        CTasks tasks;
        fx.Main()->GetAllTasks(tasks);
        CPPUNIT_ASSERT_EQUAL(qsizetype(std::size(cases)), qsizetype(tasks.GetCount()));
        for (const auto& item : cases) {
            const CTask* pFound = nullptr;
            for (const CTask* pTask : tasks) {
                if (pTask->m_strName == QString::fromUtf8(item.pszName))
                    pFound = pTask;
            }
            CPPUNIT_ASSERT_MESSAGE(item.pszName, pFound);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, item.nDuration, pFound->GetDuration());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, item.nEffort, pFound->m_resource.GetLabourIntensity());
        }
    }

    // A file of resources and calendars without a task is a pool, not a project: the message
    // says so, the resource kinds are not asked for and the project stays as it was.
    void testResourcesOnlySaysSo()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        const QByteArray before = fx.Bytes();
        CRecordingChooser chooser(true);
        CPPUNIT_ASSERT(!fx.doc.LoadXML(qEnvironmentVariable("VELM_TEST_DATA") +
                                       QStringLiteral("/formats/msp/resources-only.xml")));
        CPPUNIT_ASSERT_EQUAL(0, chooser.m_nCalls);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.boxes.m_requests.size());
        const QString strText = fx.boxes.m_requests.first().strText;
        CPPUNIT_ASSERT_MESSAGE(strText.toStdString(), strText.contains(LoadResourceString(31653)));
        CPPUNIT_ASSERT(before == fx.Bytes());
    }

    void testSaveFailure()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        fx.doc.SetModifiedFlag(true);
        const QString strPath = QStringLiteral("/nonexistent-folder-of-velm/project.xml");
        CPPUNIT_ASSERT(!fx.doc.SaveMSP(strPath));
        CPPUNIT_ASSERT(fx.doc.IsModified());
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.boxes.m_requests.size());
        CPPUNIT_ASSERT(fx.boxes.m_requests.first().strText.startsWith(QStringLiteral("Save Error:\nFile = ") + strPath + u'\n'));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMspDocumentTest, "Formats");
