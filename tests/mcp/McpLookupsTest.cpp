#include "McpTestJson.h"

#include "BaseCalss/model/Task.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpLookups.h"
#include "BaseMcp/McpRequest.h"
#include "foundation/McpCallState.h"
#include "foundation/McpText.h"
#include "tests/document/DocumentFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <limits>
#include <random>

class CMcpLookupsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpLookupsTest);
    CPPUNIT_TEST(testIdChecks);
    CPPUNIT_TEST(testFindElement);
    CPPUNIT_TEST(testFindTask);
    CPPUNIT_TEST(testFindTaskGenerated);
    CPPUNIT_TEST(testRecords);
    CPPUNIT_TEST(testPositionRangeCheck);
    CPPUNIT_TEST(testConflictRolledBack);
    CPPUNIT_TEST_SUITE_END();

public:
    void tearDown() override
    {
        g_strMcpLastErrorCode.clear();
        g_strCommandMessages.clear();
    }

    void testIdChecks()
    {
        CDocumentFixture fx;
        CResourceReference& pool = *fx.model.Pool();
        CResourceReference empty;
        static const struct {
            qint64 nId;
            bool bOk;
        } calendars[] = {{0, true},
                         {1, true},
                         {3, true},
                         {4, false},
                         {-1, false},
                         {std::numeric_limits<qint64>::min(), false},
                         {(qint64(1) << 32) + 1, false}};
        for (const auto& c : calendars) {
            g_strMcpLastErrorCode.clear();
            QString strMessage;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(c.nId), c.bOk, McpCheckCalendarId(c.nId, pool, strMessage));
            CPPUNIT_ASSERT_EQUAL(std::string(c.bOk ? "" : "unknown_id"), Std(g_strMcpLastErrorCode));
            CPPUNIT_ASSERT_EQUAL(Std(c.bOk ? QString() : CMcpText::Format(34259, c.nId)), Std(strMessage));
        }
        QString strMessage;
        CPPUNIT_ASSERT(McpCheckCalendarId(0, empty, strMessage));

        static const struct {
            const char* pszType;
            qint64 nId;
            bool bOk;
        } resources[] = {
            {"role", 11001, true},
            {"team", 11001, true},
            {"employee", 1101, true},
            {"employee", 11001, false},
            {"role", 1101, false},
            {"customer", 1101, false},
            {"customer", 0, true},
            {"Employee", 1101, false},
            {"team", -11001, false},
            {"employee", 0, true},
            {"team", (qint64(1) << 32) + 11001, false},
        };
        for (const auto& c : resources) {
            g_strMcpLastErrorCode.clear();
            QString strMessage;
            const QString strType = QString::fromUtf8(c.pszType);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string(c.pszType) + " " + std::to_string(c.nId), c.bOk,
                                         McpCheckResourceId(c.nId, strType, pool, strMessage));
            CPPUNIT_ASSERT_EQUAL(std::string(c.bOk ? "" : "unknown_id"), Std(g_strMcpLastErrorCode));
            CPPUNIT_ASSERT_EQUAL(Std(c.bOk ? QString() : CMcpText::Format(34261, strType, c.nId, strType)),
                                 Std(strMessage));
        }
        CPPUNIT_ASSERT(McpCheckResourceId(0, QStringLiteral("employee"), empty, strMessage));
    }

    void testFindElement()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CPack* pMain = fx.Main();
        QString strMessage;
        CPPUNIT_ASSERT(McpFindElement(fx.doc, QString(), strMessage) == pMain);
        CShape* pPack = pMain->GetPackById(10);
        CShape* pTask = pMain->GetTaskById(12);
        CPPUNIT_ASSERT(McpFindElement(fx.doc, pPack->GetUUID(), strMessage) == pPack);
        CPPUNIT_ASSERT(strMessage.isEmpty());
        CPPUNIT_ASSERT(!McpFindElement(fx.doc, pTask->GetUUID(), strMessage));
        CPPUNIT_ASSERT_EQUAL(Std(CMcpText::Format(34262, pTask->GetUUID())), Std(strMessage));
        const QString strUnknown = QStringLiteral("00000000-0000-0000-0000-000000000000");
        CPPUNIT_ASSERT(!McpFindElement(fx.doc, strUnknown, strMessage));
        CPPUNIT_ASSERT_EQUAL(Std(CMcpText::Format(34262, strUnknown)), Std(strMessage));
        CPPUNIT_ASSERT(g_strMcpLastErrorCode.isEmpty());
    }

    void testFindTask()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CPack* pMain = fx.Main();
        CTask* p11 = pMain->GetTaskById(11);
        CTask* p12 = pMain->GetTaskById(12);
        CTask* p13 = pMain->GetTaskById(13);
        // 14 is a second part of 11 in the same pack, 15 a part of 13 below the root: both
        // share their first part's UUID.
        CTask* p14 = fx.model.AddTask(pMain->GetPackById(10), 14, July2024(8) + 8 * nHour, 8 * nHour);
        p14->SetUUID(p11->GetUUID());
        CTask* p15 = fx.model.AddTask(pMain->GetPackById(10), 15, July2024(9) + 8 * nHour, 8 * nHour);
        p15->SetUUID(p13->GetUUID());
        const QString strUnknown = QStringLiteral("00000000-0000-0000-0000-000000000000");

        static const struct {
            int nUuidOf; // the task whose UUID is asked; 0 the empty UUID, -1 an unknown one
            qint64 nNumber;
            int nFound; // the task found; 0 none
            unsigned nMessage;
        } cases[] = {
            {12, 0, 12, 0},     {12, 12, 12, 0},    {12, -5, 12, 0},   {11, 0, 11, 0},     {11, 14, 14, 0},
            {11, 11, 11, 0},    {13, 0, 13, 0},     {13, 15, 15, 0},   {12, 11, 0, 34264}, {11, 12, 0, 34264},
            {12, 99, 0, 34264}, {12, 10, 0, 34264}, {-1, 0, 0, 34265}, {-1, 12, 0, 34264}, {-1, -1, 0, 34265},
            {0, 0, 0, 34263},   {0, 12, 0, 34263},
        };
        for (const auto& c : cases) {
            QString strUuid;
            if (c.nUuidOf > 0)
                strUuid = pMain->GetTaskById(c.nUuidOf)->GetUUID();
            else if (c.nUuidOf < 0)
                strUuid = strUnknown;
            QString strMessage;
            CTask* pFound = McpFindTaskByNumber(fx.doc, strUuid, QStringLiteral("taskUuid"), strMessage, c.nNumber);
            const std::string strCase = std::to_string(c.nUuidOf) + "/" + std::to_string(c.nNumber);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, qint64(c.nFound), pFound ? pFound->GetId() : qint64(0));
            QString strExpected;
            if (c.nMessage == 34263)
                strExpected = CMcpText::Format(34263, QStringLiteral("taskUuid"));
            else if (c.nMessage == 34264)
                strExpected = CMcpText::Format(34264, strUuid, c.nNumber);
            else if (c.nMessage == 34265)
                strExpected = CMcpText::Format(34265, strUuid);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, Std(strExpected), Std(strMessage));
        }
        // Without a number the root's own task comes before the sub-pack's part.
        QString strMessage;
        CPPUNIT_ASSERT(McpFindTaskByNumber(fx.doc, p13->GetUUID(), QStringLiteral("uuid"), strMessage, 0) == p13);
        CPPUNIT_ASSERT(McpFindTaskByNumber(fx.doc, p12->GetUUID(), QStringLiteral("uuid"), strMessage, 0) == p12);
    }

    // Random trees with shared UUIDs against the plain walk of the lookup rules.
    void testFindTaskGenerated()
    {
        std::mt19937 rng(116);
        for (int nRound = 0; nRound < 20; ++nRound) {
            CDocumentFixture fx;
            CPack* pMain = fx.Main();
            std::vector<CPack*> packs{pMain};
            std::vector<CTask*> created;
            qint64 nId = 100;
            for (int n = 0; n < 40; ++n) {
                CPack* pParent = packs[rng() % packs.size()];
                if (rng() % 5 == 0) {
                    packs.push_back(fx.model.AddPack(pParent, ++nId));
                    continue;
                }
                CTask* pTask = fx.model.AddTask(pParent, ++nId, July2024(1) + 8 * nHour, 8 * nHour);
                if (!created.empty() && rng() % 3 == 0)
                    pTask->SetUUID(created[rng() % created.size()]->GetUUID());
                created.push_back(pTask);
            }
            CTasks all;
            pMain->GetAllTasks(all);
            for (int n = 0; n < 60; ++n) {
                const QString strUuid = created[rng() % created.size()]->GetUUID();
                const qint64 nNumber = rng() % 3 == 0 ? 0 : qint64(95 + rng() % 50);
                const CTask* pExpected = nullptr;
                for (const CTask* pTask : all) {
                    if (pTask->GetUUID() == strUuid && (nNumber <= 0 || pTask->GetId() == nNumber)) {
                        pExpected = pTask;
                        break;
                    }
                }
                QString strMessage;
                CPPUNIT_ASSERT(McpFindTaskByNumber(fx.doc, strUuid, QStringLiteral("uuid"), strMessage, nNumber) ==
                               pExpected);
                CPPUNIT_ASSERT_EQUAL(pExpected == nullptr, !strMessage.isEmpty());
            }
        }
    }

    void testRecords()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CTask* pTask = fx.Main()->GetTaskById(11);
        pTask->m_nWbsCode = -1;
        pTask->m_strName = QStringLiteral("Design");
        pTask->m_dPercent = 0.12345;
        pTask->m_timeEarliestStart = pTask->m_timeStart - 10 * nHour;
        pTask->m_timeLatestFinish = pTask->m_timeFinish;
        CMcpJson element = McpElementJson(*pTask);
        CPPUNIT_ASSERT_EQUAL(std::string("*"), element.at("wbs").as_string());
        CPPUNIT_ASSERT_EQUAL(Std(pTask->GetUUID()), element.at("uuid").as_string());
        CPPUNIT_ASSERT(element.at("number").is_integer());
        CPPUNIT_ASSERT_EQUAL(int64_t(11), element.at("number").as_number().to_int64());
        CPPUNIT_ASSERT_EQUAL(std::string("Design"), element.at("name").as_string());
        CPPUNIT_ASSERT_EQUAL(std::string("01.07.2024 08:00"), element.at("start").as_string());
        CPPUNIT_ASSERT_EQUAL(std::string("02.07.2024 17:00"), element.at("finish").as_string());
        CPPUNIT_ASSERT_EQUAL(size_t(6), element.size());
        CPPUNIT_ASSERT_EQUAL(std::string("2"), McpElementJson(*fx.Main()->GetTaskById(12)).at("wbs").as_string());

        McpProgressJson(element, *pTask);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(12.3, element.at("progressPercent").as_double(), 1e-9);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(16.0, element.at("effortHours").as_double(), 1e-9);

        McpPositionRangeJson(element, *pTask);
        CPPUNIT_ASSERT_EQUAL(std::string("30.06.2024 22:00"), element.at("earliestStart").as_string());
        CPPUNIT_ASSERT_EQUAL(std::string("02.07.2024 17:00"), element.at("latestFinish").as_string());
        CPPUNIT_ASSERT_DOUBLES_EQUAL(10.0, element.at("startReserveHours").as_double(), 0.0);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.0, element.at("finishReserveHours").as_double(), 0.0);
    }

    void testPositionRangeCheck()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CTasks tasks;
        fx.Main()->GetAllTasks(tasks);
        for (CTask* pTask : tasks) {
            pTask->m_timeEarliestStart = pTask->m_timeStart;
            pTask->m_timeLatestFinish = pTask->m_timeFinish;
        }
        SMcpRequest request;
        g_settings.Builder.bReserve = true;
        CPPUNIT_ASSERT(McpCheckPositionRange(*fx.Main(), request));
        CPPUNIT_ASSERT(request.strError.isEmpty());

        g_settings.Builder.bReserve = false;
        CPPUNIT_ASSERT(!McpCheckPositionRange(*fx.Main(), request));
        CPPUNIT_ASSERT_EQUAL(
            std::string("includePositionRange:true is not possible - the setting 'Earliest possible start, latest "
                        "possible finish and free float' (Builder.bReserve) is switched off. Without it QP does not "
                        "compute the position range. No MCP tool turns the setting on; it lives in the settings under "
                        "'Display in views'."),
            Std(request.strError));

        // Both markers of missing values; the first task in project order is named (13 at the
        // root before 12 in the sub-pack).
        g_settings.Builder.bReserve = true;
        CTask* p12 = fx.Main()->GetTaskById(12);
        CTask* p13 = fx.Main()->GetTaskById(13);
        p12->m_timeLatestFinish = 0;
        p13->m_timeEarliestStart = std::numeric_limits<qint64>::max();
        p13->m_strName = QStringLiteral("Test %1");
        for (CTask* pExpected : {p13, p12}) {
            SMcpRequest failed;
            CPPUNIT_ASSERT(!McpCheckPositionRange(*fx.Main(), failed));
            CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("includePositionRange:true is not possible - task '") +
                                     pExpected->GetName() + QStringLiteral("' (") + pExpected->GetUUID() +
                                     QStringLiteral(") carries no computed reserve values. The setting 'free float' "
                                                    "(Builder.bReserve) is active, but the project has not been "
                                                    "recalculated since.")),
                                 Std(failed.strError));
            CPPUNIT_ASSERT(g_strMcpLastErrorCode.isEmpty());
            p13->m_timeEarliestStart = p13->m_timeStart;
        }
    }

    void testConflictRolledBack()
    {
        SMcpRequest request;
        g_strCommandMessages.clear();
        McpSetConflictRolledBack(request, QStringLiteral("velmorax_task_update"));
        CPPUNIT_ASSERT_EQUAL(Std(CMcpText::Format(34250, QStringLiteral("velmorax_task_update"), QString())),
                             Std(request.strError));
        CPPUNIT_ASSERT_EQUAL(std::string("conflict_rolled_back"), Std(g_strMcpLastErrorCode));
        CPPUNIT_ASSERT(request.strErrorCode.isEmpty());

        SMcpRequest second;
        g_strMcpLastErrorCode.clear();
        g_strCommandMessages = QStringLiteral("Task A overlaps\nTask B lost its resource");
        McpSetConflictRolledBack(second, QStringLiteral("step"));
        CPPUNIT_ASSERT_EQUAL(Std(CMcpText::Format(34251, QStringLiteral("step"), g_strCommandMessages)),
                             Std(second.strError));
        CPPUNIT_ASSERT_EQUAL(std::string("conflict_rolled_back"), Std(g_strMcpLastErrorCode));
        CPPUNIT_ASSERT(second.strErrorCode.isEmpty());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpLookupsTest, "McpLayer");
