#include "BaseCalss/config/Config.h"
#include "BaseCalss/model/DmsDocument.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "foundation/FileUtil.h"
#include "foundation/MessageBox.h"
#include "tests/document/DocumentFileFixture.h"
#include "tests/document/DocumentFixture.h"

#include <QSettings>

#include <cerrno>

#include <cppunit/extensions/HelperMacros.h>

namespace
{

CTask* AddPlainTask(CDocumentFixture& fx, CPack* pParent, qint64 nId, qint64 timeStart, qint64 timeFinish)
{
    CTask* pTask = fx.model.AddTask(pParent, nId, timeStart, 0);
    pTask->m_timeFinish = timeFinish;
    return pTask;
}

CSerial* AddRecord(CDocumentFixture& fx, const CTask* pStart, const QString& strFinish, qint64 nDelay, bool bConfirmed)
{
    auto* pRecord = new CSerial;
    pRecord->m_strStartUuid = pStart->m_strUUID;
    pRecord->m_strFinishUuid = strFinish;
    pRecord->m_nDelayTime = nDelay;
    pRecord->m_nStoredFlag = bConfirmed ? 1 : 0;
    fx.doc.m_aDBLinks.Add(pRecord);
    return pRecord;
}

CDmsDocument* AddDocument(CDocumentFixture& fx, const QString& strParent, int nProjectId, const char* pszName)
{
    auto* pDocument = new CDmsDocument;
    pDocument->m_strParentUuid = strParent;
    pDocument->m_nProjectId = nProjectId;
    pDocument->m_strName = QString::fromUtf8(pszName);
    fx.doc.m_arrDBDocument.Add(pDocument);
    return pDocument;
}

QStringList DocumentNames(const CShape* pShape)
{
    QStringList names;
    for (qsizetype i = 0; i < pShape->m_arrDBDocument.GetSize(); ++i)
        names.append(pShape->m_arrDBDocument.GetAt(i)->m_strName);
    return names;
}

} // namespace

class CServerLinksTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CServerLinksTest);
    CPPUNIT_TEST(testAddDBLinks);
    CPPUNIT_TEST(testUnconfirmedDelayOfEveryKindIsCutToTheGap);
    CPPUNIT_TEST(testCycleSkipped);
    CPPUNIT_TEST(testRollBackRebuildsAttachedCopies);
    CPPUNIT_TEST(testAddDBDocuments);
    CPPUNIT_TEST(testPackByProjectId);
    CPPUNIT_TEST(testSettingsLoadKeepsTheStepWithinThePool);
    CPPUNIT_TEST(testSettingsSaveThatCannotBeWrittenSaysWhy);
    CPPUNIT_TEST_SUITE_END();

public:
    void testAddDBLinks()
    {
        CDocumentFixture fx;
        CTask* pA = AddPlainTask(fx, fx.Main(), 11, July2024(1), July2024(2));
        CTask* pB = AddPlainTask(fx, fx.Main(), 12, July2024(4), July2024(6));
        AddRecord(fx, pA, pB->m_strUUID, 5 * nDay, false);
        AddRecord(fx, pA, pB->m_strUUID, 5 * nDay, true);
        AddRecord(fx, pA, QStringLiteral("deleted-locally"), nDay, false);
        for (int nRound = 0; nRound < 2; ++nRound) {
            CPPUNIT_ASSERT(fx.doc.AddDBLinks(false));
            // Attached in record order, in the external list only; the missing end is skipped.
            CPPUNIT_ASSERT_EQUAL(qsizetype(2), fx.Main()->m_sortSerials.GetCount());
            const CSerial* pUnconfirmed = fx.Main()->m_sortSerials.GetHead();
            const CSerial* pConfirmed = fx.Main()->m_sortSerials.GetTail();
            CPPUNIT_ASSERT_EQUAL(2 * nDay, pUnconfirmed->m_nDelayTime);
            CPPUNIT_ASSERT_EQUAL(5 * nDay, pConfirmed->m_nDelayTime);
            CPPUNIT_ASSERT(pUnconfirmed->m_pStart == pA && pUnconfirmed->m_pFinish == pB);
            CPPUNIT_ASSERT(pA->m_serialsNext.IsEmpty() && pB->m_serialsPrevious.IsEmpty());
        }
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), fx.doc.m_aDBLinks.GetSize());
        CPPUNIT_ASSERT(fx.boxes.m_requests.isEmpty());
    }

    // A runs 1 Jul 08:00 - 2 Jul 17:00, B 4 Jul 08:00 - 5 Jul 17:00: an
    // unconfirmed link asks for no more than the gap between its anchors, whether its delay
    // counts plain time, the predecessor's working time or a share of its duration; a
    // confirmed one keeps what it asks for.
    void testUnconfirmedDelayOfEveryKindIsCutToTheGap()
    {
        const struct {
            int nTypeLink;
            int nTypeDelay;
            qint64 nDelay;
            double dRelative;
            bool bConfirmed;
            qint64 nExpected; // -1: the record's own delay
        } cases[] = {
            {0, typeDelayAbsolute, 10 * nDay, 0.0, false, 39 * nHour},
            {2, typeDelayAbsolute, 10 * nDay, 0.0, false, 3 * nDay},
            {3, typeDelayAbsolute, 10 * nDay, 0.0, false, 3 * nDay},
            {4, typeDelayAbsolute, 10 * nDay, 0.0, false, 4 * nDay + 9 * nHour},
            {3, typeDelayAbsolute, nDay, 0.0, false, nDay},
            {0, typeDelayCalendar, 40 * nHour, 0.0, false, 39 * nHour},
            {2, typeDelayCalendar, 40 * nHour, 0.0, false, 3 * nDay},
            {0, typeDelayRelative, 0, 3.0, false, 39 * nHour},
            {2, typeDelayRelative, 0, 4.0, false, 3 * nDay},
            {0, typeDelayCalendar, 40 * nHour, 0.0, true, -1},
            {2, typeDelayRelative, 0, 4.0, true, -1},
        };
        for (const auto& c : cases) {
            const std::string strName = "link type " + std::to_string(c.nTypeLink) + ", delay type " +
                                        std::to_string(c.nTypeDelay) + (c.bConfirmed ? ", confirmed" : "");
            CDocumentFixture fx;
            CTask* pA = fx.model.AddTask(fx.Main(), 11, July2024(1) + 8 * nHour, 16 * nHour);
            CTask* pB = fx.model.AddTask(fx.Main(), 12, July2024(4) + 8 * nHour, 16 * nHour);
            CSerial* pRecord = AddRecord(fx, pA, pB->m_strUUID, c.nDelay, c.bConfirmed);
            pRecord->m_nTypeLink = c.nTypeLink;
            pRecord->m_nTypeDelay = c.nTypeDelay;
            pRecord->m_dDelayRelative = c.dRelative;
            CSerial asked;
            asked.Copy(*pRecord);
            asked.m_pStart = pA;
            asked.m_pFinish = pB;
            CPPUNIT_ASSERT(fx.doc.AddDBLinks(false));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, qsizetype(1), fx.Main()->m_sortSerials.GetCount());
            const CSerial* pLink = fx.Main()->m_sortSerials.GetHead();
            const qint64 nExpected = c.nExpected == -1 ? asked.GetDelayTime() : c.nExpected;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, nExpected, pLink->GetDelayTime());
        }
    }

    void testCycleSkipped()
    {
        CDocumentFixture fx;
        CTask* pA = AddPlainTask(fx, fx.Main(), 11, July2024(1), July2024(2));
        CTask* pB = AddPlainTask(fx, fx.Main(), 12, July2024(4), July2024(6));
        fx.model.AddLink(pA, pB);
        AddRecord(fx, pB, pA->m_strUUID, 0, true);
        CPPUNIT_ASSERT(fx.doc.AddDBLinks(false));
        CPPUNIT_ASSERT(fx.Main()->m_sortSerials.IsEmpty());
        CPPUNIT_ASSERT(fx.boxes.m_requests.isEmpty());
        CPPUNIT_ASSERT(fx.doc.AddDBLinks(true));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.boxes.m_requests.size());
        const QString strText = fx.boxes.m_requests[0].strText;
        CPPUNIT_ASSERT(strText.contains(GetSerialTypeName(0)));
        CPPUNIT_ASSERT(strText.contains(pB->GetNumberText() + u' ' + pB->m_strName));
        // During a call without published boxes: a hint line, no box.
        CRecordingMcpCall call(false);
        CPPUNIT_ASSERT(fx.doc.AddDBLinks(true));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.boxes.m_requests.size());
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.doc.m_strlstMcpHinweise.GetCount());
    }

    // The undo snapshot does not carry the attached copies: a roll-back attaches them again.
    void testRollBackRebuildsAttachedCopies()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        AddRecord(fx, fx.Task(11), fx.Task(13)->m_strUUID, 0, true);
        AddDocument(fx, fx.Task(12)->m_strUUID, -1, "plan.pdf");
        fx.doc.AddDBLinks(false);
        fx.doc.AddDBDocuments();
        CPPUNIT_ASSERT(!fx.Run(23226, [&] { fx.Task(13)->m_strName = QStringLiteral("x"); }, true));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.Main()->m_sortSerials.GetCount());
        CPPUNIT_ASSERT(fx.Main()->m_sortSerials.GetHead()->m_pFinish == fx.Task(13));
        CPPUNIT_ASSERT(DocumentNames(fx.Task(12)) == QStringList{QStringLiteral("plan.pdf")});
    }

    void testAddDBDocuments()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        fx.doc.m_nProjectId = 40;
        AddDocument(fx, fx.Task(12)->m_strUUID, 40, "task.pdf");
        AddDocument(fx, fx.Main()->GetPackById(10)->m_strUUID, 40, "pack.pdf");
        AddDocument(fx, QStringLiteral("element-gone"), 40, "orphan.pdf");
        AddDocument(fx, QStringLiteral("element-gone"), 41, "foreign.pdf");
        for (int nRound = 0; nRound < 2; ++nRound) {
            CPPUNIT_ASSERT(fx.doc.AddDBDocuments());
            CPPUNIT_ASSERT(DocumentNames(fx.Task(12)) == QStringList{QStringLiteral("task.pdf")});
            CPPUNIT_ASSERT(DocumentNames(fx.Main()->GetPackById(10)) == QStringList{QStringLiteral("pack.pdf")});
            CPPUNIT_ASSERT(DocumentNames(fx.Main()) == QStringList{QStringLiteral("orphan.pdf")});
        }
        // Copies: the document's own records stay its own.
        CPPUNIT_ASSERT(fx.Task(12)->m_arrDBDocument.GetAt(0) != fx.doc.m_arrDBDocument.GetAt(0));

        // In a portfolio the record's project decides.
        fx.Main()->m_bPortfolio = 1;
        fx.doc.m_mapProjectId.SetAt(10, 41);
        fx.doc.AddDBDocuments();
        CPPUNIT_ASSERT(DocumentNames(fx.Main()->GetPackById(10)) ==
                       (QStringList{QStringLiteral("pack.pdf"), QStringLiteral("foreign.pdf")}));
        CPPUNIT_ASSERT(DocumentNames(fx.Main()).isEmpty());
    }

    void testPackByProjectId()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        fx.doc.m_nProjectId = 40;
        CPPUNIT_ASSERT(fx.doc.GetPackByProjectId(40) == fx.Main());
        CPPUNIT_ASSERT(!fx.doc.GetPackByProjectId(41));
        fx.Main()->m_bPortfolio = 1;
        CPPUNIT_ASSERT(!fx.doc.GetPackByProjectId(40));
        fx.doc.m_mapProjectId.SetAt(10, 41);
        fx.doc.m_mapProjectId.SetAt(1, 42);
        fx.doc.m_mapProjectId.SetAt(99, 43);
        CPPUNIT_ASSERT(fx.doc.GetPackByProjectId(41) == fx.Main()->GetPackById(10));
        CPPUNIT_ASSERT(fx.doc.GetPackByProjectId(42) == fx.Main());
        CPPUNIT_ASSERT(!fx.doc.GetPackByProjectId(43));
    }

    // The stored default configuration replaces the project's, its time step lowered to the
    // finest step of the pool's calendars (900 seconds in the fixture pool), never raised.
    void testSettingsLoadKeepsTheStepWithinThePool()
    {
        CApplicationPoolScope pool;
        CConfig savedDefault;
        savedDefault.Copy(g_configDefault);
        static const struct {
            qint64 nStored;
            qint64 nExpected;
        } cases[] = {{3600, 900}, {1800, 900}, {900, 900}, {600, 600}, {300, 300}};
        for (const auto& c : cases) {
            const std::string strName = "stored " + std::to_string(c.nStored);
            CDocumentFixture fx;
            fx.BuildProject();
            fx.Main()->m_config.Get().m_nStepTime = c.nStored;
            fx.doc.OnProjectSettingsSave();
            fx.Main()->m_config.Get().m_nStepTime = 60;
            fx.journal.Clear();
            fx.doc.OnProjectSettingsLoad();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, c.nExpected, fx.Main()->m_config.Peek().m_nStepTime);
            CPPUNIT_ASSERT_MESSAGE(strName, fx.journal.From().contains(QStringLiteral("post 1068 0")));
            CPPUNIT_ASSERT_MESSAGE(strName, !fx.doc.IsModified());
        }
        // The key is left holding the program's default as it was.
        CDocumentFixture fx;
        fx.Main()->m_config.Get().Copy(savedDefault);
        fx.doc.OnProjectSettingsSave();
        g_configDefault.Copy(savedDefault);
    }

    // A settings file that cannot take the default configuration (a full disk, a file the
    // user may not write): one box naming the file and the reason, error icon; the default
    // stays in use and is written once the file takes it.
    void testSettingsSaveThatCannotBeWrittenSaysWhy()
    {
        CConfig savedDefault;
        savedDefault.Copy(g_configDefault);
        static int s_nError = 0;
        const struct {
            const char* pszName;
            int nError;
            const char* pszReason;
        } cases[] = {{"full disk", ENOSPC, "No space left on the device"}, {"read-only file", EACCES, "Permission denied"}};
        const QString strFile = QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Velmorax"),
                                          QStringLiteral("Velmorax Project 10.0"))
                                    .fileName();
        qint64 nStep = 1200;
        for (const auto& c : cases) {
            CDocumentFixture fx;
            fx.BuildProject();
            fx.Main()->m_config.Get().m_nStepTime = ++nStep;
            s_nError = c.nError;
            const FileWriteStepHook pPrevious = SetFileWriteStepHook([](EFileWriteStep) { return s_nError; });
            fx.doc.OnProjectSettingsSave();
            SetFileWriteStepHook(pPrevious);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(1), fx.boxes.m_requests.size());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, quint32(MB_ICONERROR),
                                         fx.boxes.m_requests[0].nFlags & quint32(MB_ICONERROR));
            const QString strText = fx.boxes.m_requests[0].strText;
            CPPUNIT_ASSERT_MESSAGE(strText.toStdString(), strText.contains(strFile));
            CPPUNIT_ASSERT_MESSAGE(strText.toStdString(), strText.contains(QString::fromLatin1(c.pszReason)));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, nStep, g_configDefault.m_nStepTime);

            fx.boxes.m_requests.clear();
            fx.doc.OnProjectSettingsSave();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(0), fx.boxes.m_requests.size());
        }
        CDocumentFixture fx;
        fx.Main()->m_config.Get().Copy(savedDefault);
        fx.doc.OnProjectSettingsSave();
        g_configDefault.Copy(savedDefault);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CServerLinksTest, "Document");
