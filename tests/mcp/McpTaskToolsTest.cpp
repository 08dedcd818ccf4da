#include "McpProjectFixture.h"

#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseMcp/McpArgs.h"
#include "foundation/McpCallState.h"

// Subprojects and tasks through the endpoint: create, update, delete, dependencies and the
// subproject update; each change one undo step that undo takes back to the saved bytes.
namespace
{
std::string S(const CMcpJson& value)
{
    return value.as_string();
}

void Undo(CDocumentFixture& fx)
{
    SCommandState state = fx.Base()->GetCommandState();
    CPPUNIT_ASSERT(fx.History()->Undo(state));
    fx.Base()->SetCommandState(state, -1);
}

// The arguments object: a value that reads as a JSON number, boolean, object or array is
// taken as that, any other as a string.
std::string Args(std::initializer_list<std::pair<const char*, std::string>> members)
{
    CMcpJson object = CMcpJson::object();
    for (const auto& [pszKey, strValue] : members) {
        CMcpJson value;
        const bool bJson = McpJsonParse(strValue, value) && !value.is_string() && !value.is_null();
        object[pszKey] = bJson ? value : CMcpJson::string(strValue);
    }
    return object.serialize();
}
} // namespace

class CMcpTaskToolsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpTaskToolsTest);
    CPPUNIT_TEST(testSubprojectCreate);
    CPPUNIT_TEST(testTaskCreate);
    CPPUNIT_TEST(testTaskUpdateKeepsDoneWork);
    CPPUNIT_TEST(testTaskUpdateCases);
    CPPUNIT_TEST(testOneUndoStepEach);
    CPPUNIT_TEST(testUpdateToValuesItHasTakesNoStep);
    CPPUNIT_TEST(testDelete);
    CPPUNIT_TEST(testDependencies);
    CPPUNIT_TEST(testCrossProjectLinkRefused);
    CPPUNIT_TEST(testSubprojectUpdate);
    CPPUNIT_TEST(testConflictRolledBack);
    CPPUNIT_TEST(testDurationsBeyondTheModel);
    CPPUNIT_TEST(testTreeBeyondTheModelKeepsTheMark);
    CPPUNIT_TEST_SUITE_END();

public:
    // Two subprojects in a row: the next WBS codes and the next free network rows.
    void testSubprojectCreate()
    {
        CMcpProjectFixture fx;
        fx.BuildProject();
        const std::string strParent = fx.Uuid(CMcpProjectFixture::idLevel1);
        const qint64 nCodes = fx.Pack(CMcpProjectFixture::idLevel1)->GetMaxChildWbsCode();
        const CMcpJson first = fx.Ok("velmorax_subproject_create", Args({{"name", "S1"}, {"parentUuid", strParent}}));
        const CMcpJson second = fx.Ok("velmorax_subproject_create", Args({{"name", "S2"}, {"parentUuid", strParent}}));
        CPPUNIT_ASSERT_EQUAL(std::to_string(nCodes + 1), S(first.at("wbs")));
        CPPUNIT_ASSERT_EQUAL(std::to_string(nCodes + 2), S(second.at("wbs")));
        const CShape* p1 = fx.Main()->GetPackByUUID(McpQString(S(first.at("uuid"))));
        const CShape* p2 = fx.Main()->GetPackByUUID(McpQString(S(second.at("uuid"))));
        CPPUNIT_ASSERT(p1 && p2 && p1->m_bFixTime);
        CPPUNIT_ASSERT_EQUAL(p1->m_pointPert.x, p2->m_pointPert.x);
        CPPUNIT_ASSERT_EQUAL(qint64(g_settings.Editor.nStepShapePRTV), qint64(p2->m_pointPert.y - p1->m_pointPert.y));
        // Default dates: the parent's.
        CPPUNIT_ASSERT_EQUAL(McpFormatDateTime(fx.Pack(CMcpProjectFixture::idLevel1)->m_timeStart).toStdString(),
                             S(first.at("start")));
        fx.Refused("velmorax_subproject_create", Args({{"name", ""}}), "rejected", CMcpText::Load(34298));
        fx.Refused("velmorax_subproject_create",
                   Args({{"name", "X"}, {"parentUuid", fx.Uuid(CMcpProjectFixture::idTask11)}}), "rejected",
                   CMcpText::Format(34262, fx.Task(CMcpProjectFixture::idTask11)->GetUUID()));
        fx.Refused("velmorax_subproject_create",
                   Args({{"name", "X"}, {"start", "10.07.2024"}, {"finish", "09.07.2024"}}), "rejected",
                   CMcpText::Load(34288));
        fx.Main()->m_bPortfolio = 1;
        fx.Refused("velmorax_subproject_create", Args({{"name", "X"}}), "rejected", CMcpText::Load(34299));
        fx.Refused("velmorax_task_create", Args({{"name", "X"}}), "rejected", CMcpText::Load(34300));
    }

    void testTaskCreate()
    {
        CMcpProjectFixture fx;
        fx.BuildProject();
        static const struct {
            const char* pszName;
            const char* pszArguments;
            bool bMilestone;
        } cases[] = {
            {"duration 0 makes a milestone", R"({"name":"M","durationHours":0,"milestone":false})", true},
            {"minus a ten-thousandth is 0", R"({"name":"M","durationHours":-0.0001})", true},
            {"milestone flag", R"({"name":"M","milestone":true,"start":"05.07.2024 08:00"})", true},
            {"default duration", R"({"name":"D"})", false},
            {"given finish", R"({"name":"F","start":"02.07.2024 08:00","finish":"03.07.2024 16:00"})", false},
        };
        for (const auto& c : cases) {
            const CMcpJson created = fx.Ok("velmorax_task_create", c.pszArguments);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bMilestone, created.at("milestone").as_bool());
            const CTask* pTask = fx.Main()->GetTaskByUUID(McpQString(S(created.at("uuid"))));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, pTask && pTask->m_pParent == fx.Main());
            if (c.bMilestone)
                CPPUNIT_ASSERT_MESSAGE(c.pszName, pTask->m_bFixTime && pTask->m_timeStart == pTask->m_timeFinish);
            if (QByteArray(c.pszName) == "default duration")
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, g_settings.Default.nDuration, pTask->GetDuration());
            // The new task is kept visible by every view filter.
            CPPUNIT_ASSERT(fx.doc.Base()->m_pFilterTask->m_listShapes.Contains(const_cast<CTask*>(pTask)));
        }
        fx.Refused("velmorax_task_create", Args({{"name", "N"}, {"durationHours", "-1"}}), "rejected",
                   CMcpText::Load(34301));
        fx.Refused("velmorax_task_create",
                   Args({{"name", "N"}, {"start", "10.07.2024"}, {"finish", "09.07.2024"}}), "rejected",
                   CMcpText::Load(34288));
        // Hours whose seconds leave 64 bits are refused, not cast.
        fx.Refused("velmorax_task_create", Args({{"name", "N"}, {"durationHours", "1e300"}}), "maximum",
                   QStringLiteral("arguments.durationHours"));
    }

    // A duration-fixed task half done: 10 h to 20 h leaves 25 %, to 4 h 100 %.
    void testTaskUpdateKeepsDoneWork()
    {
        static const struct {
            double dHours;
            double dPercent;
        } cases[] = {{20.0, 25.0}, {4.0, 100.0}, {10.0, 50.0}};
        for (const auto& c : cases) {
            CMcpProjectFixture fx;
            fx.BuildProject();
            CTask* pTask = fx.Task(CMcpProjectFixture::idTask42);
            pTask->GetResource().SetTypeFixed(0);
            pTask->SetDuration(10 * nHour);
            pTask->SetLabourIntensity(10 * nHour);
            pTask->SetPercent(0.5);
            const CMcpJson updated = fx.Ok(
                "velmorax_task_update",
                Args({{"uuid", fx.Uuid(CMcpProjectFixture::idTask42)}, {"durationHours", std::to_string(c.dHours)}}));
            CPPUNIT_ASSERT_EQUAL(qint64(c.dHours * 3600), fx.Task(CMcpProjectFixture::idTask42)->GetDuration());
            CPPUNIT_ASSERT_DOUBLES_EQUAL(c.dPercent, fx.Task(CMcpProjectFixture::idTask42)->GetPercent() * 100.0, 1e-9);
            CPPUNIT_ASSERT_EQUAL(fx.Uuid(CMcpProjectFixture::idTask42), S(updated.at("uuid")));
        }
    }

    void testTaskUpdateCases()
    {
        CMcpProjectFixture fx;
        fx.BuildProject();
        const std::string strTask = fx.Uuid(CMcpProjectFixture::idTask31);
        fx.Ok("velmorax_task_update", Args({{"uuid", strTask}, {"name", ""}, {"code", "C-7"}, {"notes", "n"}}));
        CTask* p31 = fx.Task(CMcpProjectFixture::idTask31);
        CPPUNIT_ASSERT(p31->m_strName.isEmpty());
        CPPUNIT_ASSERT_EQUAL(std::string("C-7"), p31->m_strCode.toStdString());
        // Both dates before the start of the fixed subproject: the start is raised to it.
        CPack* p30 = fx.Pack(CMcpProjectFixture::idLevel3);
        p30->m_bFixTime = 1;
        p30->m_timeStart = July2024(2);
        fx.Ok("velmorax_task_update",
              Args({{"uuid", strTask}, {"start", "01.07.2024 00:00"}, {"finish", "01.07.2024 08:00"}}));
        CPPUNIT_ASSERT(fx.Task(CMcpProjectFixture::idTask31)->m_timeStart >= July2024(2));
        // The second part of the split task by its number: only that part changes.
        const CTask* pFirst = fx.Task(CMcpProjectFixture::idSplit);
        CTask* pSecond = nullptr;
        for (CTask* pTask : fx.Main()->m_tasks)
            if (pTask != pFirst && pTask->GetUUID() == pFirst->GetUUID())
                pSecond = pTask;
        CPPUNIT_ASSERT(pSecond);
        const QString strFirstName = pFirst->m_strName;
        fx.Ok("velmorax_task_update",
              Args({{"uuid", fx.Uuid(CMcpProjectFixture::idSplit)}, {"number", std::to_string(pSecond->m_nId)},
                    {"name", "Second"}}));
        CPPUNIT_ASSERT_EQUAL(std::string("Second"), pSecond->m_strName.toStdString());
        CPPUNIT_ASSERT_EQUAL(strFirstName.toStdString(), fx.Task(CMcpProjectFixture::idSplit)->m_strName.toStdString());

        fx.Refused("velmorax_task_update", Args({{"uuid", strTask}, {"number", "999"}}), "rejected",
                   CMcpText::Format(34264, McpQString(strTask), 999));
        fx.Refused("velmorax_task_update", Args({{"uuid", "nope"}}), "rejected", CMcpText::Format(34265, u"nope"));
        fx.Refused("velmorax_task_update", Args({{"uuid", ""}}), "rejected", CMcpText::Format(34263, u"uuid"));
        fx.Refused("velmorax_task_update", Args({{"uuid", strTask}, {"durationHours", "-2"}}), "rejected",
                   CMcpText::Load(34301));
        fx.Refused("velmorax_task_update", Args({{"uuid", strTask}, {"calendarId", "77"}}), "unknown_id",
                   CMcpText::Format(34259, 77));
        fx.Main()->m_bRedistributionDynamic = 1;
        fx.Refused("velmorax_task_update", Args({{"uuid", strTask}, {"dynamicRedistribution", "true"}}), "rejected",
                   CMcpText::Load(34633));
        fx.Main()->m_bTrustedScheduling = 1;
        fx.Refused("velmorax_task_update", Args({{"uuid", strTask}, {"dynamicRedistribution", "false"}}), "rejected",
                   CMcpText::Load(34632));
    }

    // Create, update and delete: one undo step each, and undo restores the saved bytes.
    void testOneUndoStepEach()
    {
        CMcpProjectFixture fx;
        fx.BuildProject();
        const QByteArray initial = fx.doc.Bytes();
        const CMcpJson created = fx.Ok("velmorax_task_create", Args({{"name", "New"}}));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.doc.UndoCount());
        const QByteArray afterCreate = fx.doc.Bytes();
        fx.Ok("velmorax_task_update", Args({{"uuid", S(created.at("uuid"))}, {"durationHours", "3"}}));
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), fx.doc.UndoCount());
        const QByteArray afterUpdate = fx.doc.Bytes();
        fx.Ok("velmorax_task_delete", Args({{"uuid", S(created.at("uuid"))}}));
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), fx.doc.UndoCount());
        Undo(fx.doc);
        CPPUNIT_ASSERT(afterUpdate == fx.doc.Bytes());
        Undo(fx.doc);
        CPPUNIT_ASSERT(afterCreate == fx.doc.Bytes());
        Undo(fx.doc);
        CPPUNIT_ASSERT(initial == fx.doc.Bytes());
    }

    // An update to the values the element has answers as any other and leaves neither an undo
    // step nor the change mark: A, B, B take two steps, and two undos give the first bytes.
    void testUpdateToValuesItHasTakesNoStep()
    {
        static const struct {
            const char* pszTool;
            qint64 nId;
            const char* pszFirst;
            const char* pszAgain;
        } cases[] = {
            {"velmorax_task_update", CMcpProjectFixture::idTask11, R"({"name":"A"})", R"({"name":"B"})"},
            {"velmorax_task_update", CMcpProjectFixture::idTask11, R"({"name":"A"})",
             R"({"durationHours":3,"fixed":true,"code":"C-7","notes":"n","sameRow":false,"fixedType":"duration"})"},
            {"velmorax_subproject_update", CMcpProjectFixture::idLevel2, R"({"code":"L"})",
             R"({"name":"Level 2b","notes":"m","color":"#00FF00","primaryColor":true})"},
        };
        for (const auto& c : cases) {
            CMcpProjectFixture fx;
            fx.BuildProject();
            const std::string strUuid = fx.Uuid(c.nId);
            const auto call = [&](const char* pszArguments) {
                CMcpJson arguments;
                CPPUNIT_ASSERT(McpJsonParse(pszArguments, arguments));
                arguments["uuid"] = CMcpJson::string(strUuid);
                return fx.Ok(c.pszTool, arguments.serialize());
            };
            const QByteArray initial = fx.doc.Bytes();
            call(c.pszFirst);
            const CMcpJson second = call(c.pszAgain);
            const QByteArray changed = fx.doc.Bytes();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszAgain, qsizetype(2), fx.doc.UndoCount());
            fx.doc.doc.SetModifiedFlag(false);
            const CMcpJson again = call(c.pszAgain);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszAgain, second.serialize(), again.serialize());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszAgain, qsizetype(2), fx.doc.UndoCount());
            CPPUNIT_ASSERT_MESSAGE(c.pszAgain, changed == fx.doc.Bytes());
            CPPUNIT_ASSERT_MESSAGE(c.pszAgain, !fx.doc.doc.IsModified());
            Undo(fx.doc);
            Undo(fx.doc);
            CPPUNIT_ASSERT_MESSAGE(c.pszAgain, initial == fx.doc.Bytes());
        }

        // The dates and the duration the task has.
        CMcpProjectFixture fx;
        fx.BuildProject();
        const CTask* pTask = fx.Task(CMcpProjectFixture::idTask42);
        const QByteArray bytes = fx.doc.Bytes();
        fx.doc.doc.SetModifiedFlag(false);
        const CMcpJson answer =
            fx.Ok("velmorax_task_update", Args({{"uuid", fx.Uuid(CMcpProjectFixture::idTask42)},
                                                {"start", McpFormatDateTime(pTask->m_timeStart).toStdString()},
                                                {"finish", McpFormatDateTime(pTask->m_timeFinish).toStdString()}}));
        CPPUNIT_ASSERT_EQUAL(McpFormatDateTime(pTask->m_timeStart).toStdString(), S(answer.at("start")));
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), fx.doc.UndoCount());
        CPPUNIT_ASSERT(bytes == fx.doc.Bytes());
        CPPUNIT_ASSERT(!fx.doc.doc.IsModified());
    }

    void testDelete()
    {
        CMcpProjectFixture fx;
        fx.BuildProject();
        const std::string strPack = fx.Uuid(CMcpProjectFixture::idLevel2);
        fx.Refused("velmorax_task_delete", Args({{"uuid", strPack}}), "rejected",
                   CMcpText::Format(34304, McpQString(strPack)));
        fx.Refused("velmorax_subproject_delete", Args({{"uuid", fx.Uuid(CMcpProjectFixture::idTask41)}}), "rejected",
                   CMcpText::Format(34305, fx.Task(CMcpProjectFixture::idTask41)->GetUUID()));
        fx.Refused("velmorax_element_delete", Args({{"uuid", ""}}), "rejected", CMcpText::Load(34302));
        fx.Refused("velmorax_element_delete", Args({{"uuid", "nope"}}), "rejected", CMcpText::Format(34267, u"nope"));
        fx.Refused("velmorax_element_delete", Args({{"uuid", fx.Main()->GetUUID().toStdString()}}), "rejected",
                   CMcpText::Load(34303));
        // A subproject goes with all it holds, and its links with it.
        fx.doc.Base()->m_pSelectShapes->AddTail(fx.Task(CMcpProjectFixture::idTask31));
        const CMcpJson deleted = fx.Ok("velmorax_element_delete", Args({{"uuid", strPack}}));
        CPPUNIT_ASSERT_EQUAL(strPack, S(deleted.at("deleted")));
        CPPUNIT_ASSERT(!fx.Main()->GetTaskById(CMcpProjectFixture::idTask31));
        CPPUNIT_ASSERT(fx.doc.Base()->m_pSelectShapes->IsEmpty());
        CPPUNIT_ASSERT_EQUAL(size_t(3), fx.Ok("velmorax_project_tree_get", "{}").at("dependencies").size());
        // Deleting the head of a row makes the next part the head.
        fx.Ok("velmorax_task_delete", Args({{"uuid", fx.Uuid(CMcpProjectFixture::idSplit)}}));
        for (const CTask* pTask : fx.Main()->m_tasks)
            CPPUNIT_ASSERT(!pTask->m_bSubItem);
    }

    void testDependencies()
    {
        CMcpProjectFixture fx;
        fx.BuildProject();
        const std::string str41 = fx.Uuid(CMcpProjectFixture::idTask41), str42 = fx.Uuid(CMcpProjectFixture::idTask42);
        const std::string str32 = fx.Uuid(CMcpProjectFixture::idTask32);
        fx.Main()->GetConfig()->m_nStepTime = 900;
        static const struct {
            const char* pszHours;
            qint64 nSeconds;
        } cases[] = {{"0.3", 1800}, {"-0.3", -1080}, {"0.25", 900}, {"0", 0}};
        for (const auto& c : cases) {
            const CMcpJson created = fx.Ok("velmorax_task_dependency_create",
                                           Args({{"predecessorUuid", str32}, {"successorUuid", str42},
                                                 {"dependencyDistanceHours", c.pszHours}}));
            CPPUNIT_ASSERT_EQUAL(std::string("finish_start"), S(created.at("type")));
            const CSerial* pLink = fx.Task(CMcpProjectFixture::idTask32)->m_serialsNext.GetTail();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszHours, c.nSeconds, pLink->m_nDelayTime);
            CPPUNIT_ASSERT(pLink->GetCommonPack() == fx.Main());
            fx.Ok("velmorax_task_dependency_delete", Args({{"predecessorUuid", str32}, {"successorUuid", str42}}));
        }
        fx.Ok("velmorax_task_dependency_create", Args({{"predecessorUuid", str32}, {"successorUuid", str42},
                                                       {"dependencyDistanceType", "relative"},
                                                       {"dependencyDistanceHours", "0.5"}}));
        const CSerial* pRelative = fx.Task(CMcpProjectFixture::idTask32)->m_serialsNext.GetTail();
        CPPUNIT_ASSERT_EQUAL(0.5, pRelative->m_dDelayRelative);
        CPPUNIT_ASSERT_EQUAL(qint64(0), pRelative->m_nDelayTime);

        fx.Refused("velmorax_task_dependency_create", Args({{"predecessorUuid", str41}, {"successorUuid", str41}}),
                   "rejected", CMcpText::Load(34306));
        fx.Refused("velmorax_task_dependency_create",
                   Args({{"predecessorUuid", str41}, {"successorUuid", str42}, {"dependencyDistanceType", "Calendar"}}),
                   "enum_violation", QString());
        fx.Refused("velmorax_task_dependency_create", Args({{"predecessorUuid", str42}, {"successorUuid", str41}}),
                   "rejected", QString());
        fx.Refused("velmorax_task_dependency_create", Args({{"predecessorUuid", ""}, {"successorUuid", str41}}),
                   "rejected", CMcpText::Format(34263, u"predecessorUuid"));
        // Deleting by type: a missing type refuses, an empty one is finish_start.
        fx.Refused("velmorax_task_dependency_delete",
                   Args({{"predecessorUuid", str41}, {"successorUuid", str42}, {"type", "start_start"}}), "rejected",
                   CMcpText::Load(34308));
        fx.Refused("velmorax_task_dependency_delete",
                   Args({{"predecessorUuid", str41}, {"successorUuid", str42}, {"type", ""}}), "enum_violation",
                   QString());
        const CMcpJson deleted =
            fx.Ok("velmorax_task_dependency_delete", Args({{"predecessorUuid", str41}, {"successorUuid", str42}}));
        CPPUNIT_ASSERT_EQUAL(std::string("finish_finish"), S(deleted.at("deleted")));
    }

    // Links between projects of a portfolio are never created in the open document alone; in
    // a server portfolio they go through the server, which needs a configured address.
    void testCrossProjectLinkRefused()
    {
        CMcpProjectFixture fx;
        fx.BuildProject();
        fx.Main()->m_bPortfolio = 1;
        const std::string str11 = fx.Uuid(CMcpProjectFixture::idTask11);
        CPack* pOther = fx.doc.model.AddPack(fx.Main(), 90, July2024(1), July2024(20));
        CTask* p91 = fx.doc.model.AddTask(pOther, 91, July2024(12) + 8 * nHour, 8 * nHour);
        CTask* p92 = fx.doc.model.AddTask(pOther, 92, July2024(15) + 8 * nHour, 8 * nHour);
        fx.doc.model.AddLink(p92, fx.Task(CMcpProjectFixture::idTask11), 0);
        // The portfolio's dates span its projects, as in every loaded portfolio.
        fx.Main()->UpdateTimeFromChildren();
        const std::string str91 = p91->GetUUID().toStdString();
        const std::string strLink = Args({{"predecessorUuid", str11}, {"successorUuid", str91}});
        fx.Refused("velmorax_task_dependency_create", strLink, "rejected", CMcpText::Load(34694));
        fx.doc.Base()->m_typeSource = 6;
        fx.Refused("velmorax_task_dependency_create",
                   Args({{"predecessorUuid", str11}, {"successorUuid", str91}, {"type", "finish_start_no_delay"}}),
                   "rejected", CMcpText::Format(34695, u"finish_start_no_delay"));
        fx.Refused("velmorax_task_dependency_create",
                   Args({{"predecessorUuid", str11}, {"successorUuid", str91}, {"dependencyDistanceType", "calendar"}}),
                   "rejected", CMcpText::Format(34696, u"calendar"));
        fx.Refused("velmorax_task_dependency_create", strLink, "sis_not_configured", CMcpText::Format(34640));

        // The model's refusals hold across projects too, before anything goes to the server
        // (Refused also checks that the project is unchanged): a started successor, a link
        // that is there already, a cycle.
        const std::string str92 = p92->GetUUID().toStdString();
        const struct {
            const char* pszCase;
            std::string strArguments;
            SSerialCheckMessage expected;
            double dSuccessorDone;
        } cases[] = {
            {"started successor", strLink, {25760, {}, {}}, 0.5},
            {"link there already",
             Args({{"predecessorUuid", str92}, {"successorUuid", str11}, {"type", "start_start"}}),
             {25640, GetSerialTypeName(2), GetSerialTypeName(0)},
             0.0},
            {"cycle",
             Args({{"predecessorUuid", str11}, {"successorUuid", str92}}),
             {25600, GetSerialTypeName(0), {}},
             0.0},
        };
        for (const auto& c : cases) {
            p91->m_dPercent = c.dSuccessorDone;
            CPPUNIT_ASSERT_MESSAGE(c.pszCase, !c.expected.GetText().isEmpty());
            fx.Refused("velmorax_task_dependency_create", c.strArguments, "rejected", c.expected.GetText());
        }
        p91->m_dPercent = 0.0;
    }

    void testSubprojectUpdate()
    {
        CMcpProjectFixture fx;
        fx.BuildProject();
        const std::string strPack = fx.Uuid(CMcpProjectFixture::idLevel2);
        const CMcpJson updated =
            fx.Ok("velmorax_subproject_update", Args({{"uuid", strPack}, {"color", "automatic"}, {"notes", ""}}));
        CPPUNIT_ASSERT_EQUAL(strPack, S(updated.at("uuid")));
        CPPUNIT_ASSERT_EQUAL(quint32(0xFFFFFF), quint32(fx.Pack(CMcpProjectFixture::idLevel2)->m_colorrefFill));
        fx.Ok("velmorax_subproject_update", Args({{"uuid", strPack}, {"calendarId", "0"}, {"code", "L2"}}));
        CPPUNIT_ASSERT(fx.Main()->m_timeStatus >= fx.Main()->m_timeStart);
        fx.Refused("velmorax_subproject_update", Args({{"uuid", ""}, {"name", "x"}}), "rejected", CMcpText::Load(34420));
        fx.Refused("velmorax_subproject_update", Args({{"uuid", fx.Main()->GetUUID().toStdString()}, {"name", "x"}}),
                   "rejected", CMcpText::Load(34420));
        fx.Refused("velmorax_subproject_update", Args({{"uuid", fx.Uuid(CMcpProjectFixture::idTask11)}, {"name", "x"}}),
                   "rejected", CMcpText::Format(34262, fx.Task(CMcpProjectFixture::idTask11)->GetUUID()));
        fx.Refused("velmorax_subproject_update", Args({{"uuid", strPack}, {"name", ""}}), "rejected",
                   CMcpText::Load(34421));
        fx.Refused("velmorax_subproject_update",
                   Args({{"uuid", strPack}, {"start", "10.07.2024"}, {"finish", "09.07.2024"}}), "rejected",
                   CMcpText::Load(34288));
        fx.Refused("velmorax_subproject_update", Args({{"uuid", strPack}, {"calendarId", "77"}}), "unknown_id",
                   CMcpText::Format(34259, 77));
    }

    // A fixed task moved by the change: the bracket rolls it back with its explanation.
    void testConflictRolledBack()
    {
        CMcpProjectFixture fx;
        fx.BuildProject();
        fx.Task(CMcpProjectFixture::idTask42)->m_bFixTime = 1;
        const QByteArray bytes = fx.doc.Bytes();
        const CMcpJson result =
            fx.Call("velmorax_task_update", Args({{"uuid", fx.Uuid(CMcpProjectFixture::idTask42)},
                                                  {"start", "15.07.2024 08:00"}}));
        CPPUNIT_ASSERT_MESSAGE(result.serialize(), result.at("isError").as_bool());
        CPPUNIT_ASSERT_EQUAL(std::string("conflict_rolled_back"), S(result.at("_meta").at("errorCode")));
        const QString strText = McpQString(result.at("content").at(0).at("text").as_string());
        const QString strLead = CMcpText::Load(34251).section(u'%', 0, 0);
        CPPUNIT_ASSERT_MESSAGE(strText.toStdString(), strText.contains(strLead));
        CPPUNIT_ASSERT_MESSAGE(strText.toStdString(), strText.contains(u"velmorax_task_update"));
        CPPUNIT_ASSERT(bytes == fx.doc.Bytes());
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), fx.doc.UndoCount());
    }

    // Durations longer than the model's dates can hold are refused with their path; one
    // within that bound whose end the calendar pushes past 31.12.3000 fails while its answer
    // is written and is rolled back with its bracket closed. Each time the project is as it
    // was, the tree reads, and the next edit works.
    void testDurationsBeyondTheModel()
    {
        CMcpProjectFixture fx;
        fx.BuildProject();
        const std::string strTask = fx.Uuid(CMcpProjectFixture::idTask42);
        fx.Refused("velmorax_task_create", Args({{"name", "Far"}, {"durationHours", "1e9"}}), "maximum",
                   QStringLiteral("arguments.durationHours"));
        fx.Refused("velmorax_task_update", Args({{"uuid", strTask}, {"durationHours", "1e7"}}), "maximum",
                   QStringLiteral("arguments.durationHours"));
        fx.Refused("velmorax_task_create", Args({{"name", "Far"}, {"durationHours", "-1e7"}}), "minimum",
                   QStringLiteral("arguments.durationHours"));
        const QByteArray bytes = fx.doc.Bytes();
        const CMcpJson far = fx.Call("velmorax_task_update", Args({{"uuid", strTask}, {"durationHours", "8900000"}}));
        CPPUNIT_ASSERT_MESSAGE(far.serialize(), far.at("isError").as_bool());
        CPPUNIT_ASSERT(!fx.doc.doc.IsCommandOpen());
        CPPUNIT_ASSERT(bytes == fx.doc.Bytes());
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), fx.doc.UndoCount());
        fx.Ok("velmorax_project_tree_get", "{}");
        const CMcpJson updated = fx.Ok("velmorax_task_update", Args({{"uuid", strTask}, {"durationHours", "4"}}));
        CPPUNIT_ASSERT_EQUAL(qint64(4 * nHour), fx.Task(CMcpProjectFixture::idTask42)->GetDuration());
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.doc.UndoCount());
    }

    // A call whose own answer reads but which pushes another task past the model's last date
    // (a link whose lag moves the successor beyond 3000) is taken back as a whole: the
    // project, the undo list and the change mark are as before the call.
    void testTreeBeyondTheModelKeepsTheMark()
    {
        for (const bool bModified : {false, true}) {
            const std::string strCase = bModified ? "changed before" : "unchanged before";
            CMcpProjectFixture fx;
            fx.BuildProject();
            fx.Ok("velmorax_project_tree_get", "{}");
            fx.doc.doc.SetModifiedFlag(bModified);
            const QByteArray bytes = fx.doc.Bytes();
            const CMcpJson result = fx.Call(
                "velmorax_task_dependency_create",
                Args({{"predecessorUuid", fx.Uuid(CMcpProjectFixture::idTask11)},
                      {"successorUuid", fx.Uuid(CMcpProjectFixture::idTask42)},
                      {"type", "finish_start"},
                      {"dependencyDistanceHours", "8800000"}}));
            CPPUNIT_ASSERT_MESSAGE(strCase + ": " + result.serialize(), result.at("isError").as_bool());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, std::string("conflict_rolled_back"),
                                         S(result.at("_meta").at("errorCode")));
            CPPUNIT_ASSERT_MESSAGE(strCase, !fx.doc.doc.IsCommandOpen());
            CPPUNIT_ASSERT_MESSAGE(strCase, bytes == fx.doc.Bytes());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, qsizetype(0), fx.doc.UndoCount());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, bModified, fx.doc.doc.IsModified());
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpTaskToolsTest, "McpLayer");
