#include "McpProjectFixture.h"

#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseMcp/McpArgs.h"

#include <random>

// Progress, status date, splits, moves, grouping and reorder through the endpoint, and a
// generated sequence of structural calls against the invariants of the tree.
namespace
{
std::string S(const CMcpJson& value)
{
    return value.as_string();
}

std::string Quoted(const std::string& str)
{
    return CMcpJson::string(str).serialize();
}

// The parts of the task with the UUID among the parent's tasks, in list order.
QList<CTask*> Parts(const CPack* pParent, const QString& strUuid)
{
    QList<CTask*> parts;
    for (CTask* pTask : pParent->m_tasks)
        if (pTask->GetUUID() == strUuid)
            parts.append(pTask);
    return parts;
}

void Undo(CDocumentFixture& fx)
{
    SCommandState state = fx.Base()->GetCommandState();
    CPPUNIT_ASSERT(fx.History()->Undo(state));
    fx.Base()->SetCommandState(state, -1);
}
} // namespace

class CMcpStructureToolsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpStructureToolsTest);
    CPPUNIT_TEST(testProgress);
    CPPUNIT_TEST(testStatusDate);
    CPPUNIT_TEST(testSplitProportions);
    CPPUNIT_TEST(testSplitRefusals);
    CPPUNIT_TEST(testSplitOptions);
    CPPUNIT_TEST(testMoveStepAndEdges);
    CPPUNIT_TEST(testMoveIntoAndExtract);
    CPPUNIT_TEST(testGroup);
    CPPUNIT_TEST(testReorder);
    CPPUNIT_TEST(testGeneratedSequences);
    CPPUNIT_TEST_SUITE_END();

public:
    void testProgress()
    {
        CMcpProjectFixture fx;
        fx.BuildProject();
        const std::string strTask = fx.Uuid(CMcpProjectFixture::idTask42);
        const CMcpJson done = fx.Ok("velmorax_task_progress_set", R"({"uuid":)" + Quoted(strTask) + R"(,"progressPercent":100})");
        CPPUNIT_ASSERT_EQUAL(100.0, done.at("progressPercent").as_double());
        CPPUNIT_ASSERT_EQUAL(1.0, fx.Task(CMcpProjectFixture::idTask42)->GetPercent());
        CPPUNIT_ASSERT(done.has_field("effortDoneHours"));
        fx.Ok("velmorax_task_progress_set", R"({"uuid":)" + Quoted(strTask) + R"(,"progressPercent":0})");
        CPPUNIT_ASSERT_EQUAL(0.0, fx.Task(CMcpProjectFixture::idTask42)->GetPercent());
        // Outside 0-100 or no number: the published schema refuses before the handler.
        static const struct {
            const char* pszValue;
            const char* pszCode;
        } outside[] = {{"100.5", "maximum"}, {"-1", "minimum"}, {R"("ten")", "invalid_type"}};
        for (const auto& c : outside)
            fx.Refused("velmorax_task_progress_set",
                       R"({"uuid":)" + Quoted(strTask) + R"(,"progressPercent":)" + c.pszValue + "}", c.pszCode,
                       QString());
        fx.Refused("velmorax_task_progress_set", R"({"uuid":)" + Quoted(strTask) + "}", "missing_required",
                   QString());
        fx.Refused("velmorax_task_progress_set",
                   R"({"progressPercent":10,"uuid":)" + Quoted(fx.Uuid(CMcpProjectFixture::idLevel1)) + "}",
                   "rejected", CMcpText::Format(34265, fx.Pack(CMcpProjectFixture::idLevel1)->GetUUID()));
    }

    void testStatusDate()
    {
        CMcpProjectFixture fx;
        fx.BuildProject();
        const CMcpJson set = fx.Ok("velmorax_project_status_date_set", R"({"statusDate":"05.07.2024 12:00"})");
        CPPUNIT_ASSERT_EQUAL(std::string("05.07.2024 12:00"), S(set.at("statusDate")));
        const CMcpJson early = fx.Ok("velmorax_project_status_date_set", R"({"statusDate":"01.01.2024"})");
        CPPUNIT_ASSERT_EQUAL(McpFormatDateTime(fx.Main()->m_timeStart).toStdString(), S(early.at("statusDate")));
        fx.Refused("velmorax_project_status_date_set", R"({"statusDate":""})", "pattern_mismatch", QString());
        // With the status date at the project start nothing has progress to take.
        QList<double> before;
        CTasks tasks;
        fx.Main()->GetAllTasks(tasks);
        for (const CTask* pTask : tasks)
            before.append(pTask->GetPercent());
        fx.Ok("velmorax_task_progress_recalculate", "{}");
        qsizetype n = 0;
        for (const CTask* pTask : tasks)
            CPPUNIT_ASSERT_EQUAL(before.at(n++), pTask->GetPercent());
        CPPUNIT_ASSERT(fx.Ok("velmorax_project_status_date_reschedule", "{}").has_field("statusDate"));
        CPPUNIT_ASSERT_EQUAL(qsizetype(4), fx.doc.UndoCount());
    }

    // 25/75: one part of a quarter, the task keeps three quarters; [25, 75] the same.
    void testSplitProportions()
    {
        for (const char* pszValues : {"[25]", "[25,75]"}) {
            CMcpProjectFixture fx;
            fx.BuildProject();
            CTask* pTask = fx.Task(CMcpProjectFixture::idTask42);
            pTask->SetDuration(8 * nHour);
            const std::string strTask = fx.Uuid(CMcpProjectFixture::idTask42);
            const CMcpJson split = fx.Ok("velmorax_task_split", R"({"uuid":)" + Quoted(strTask) +
                                                                   R"(,"proportions":{"criterion":"percent","values":)" +
                                                                   pszValues + "}}");
            CPPUNIT_ASSERT_EQUAL_MESSAGE(pszValues, int64_t(2), split.at("count").as_number().to_int64());
            double dHours = 0.0;
            for (const CMcpJson& part : split.at("parts").as_array()) {
                CPPUNIT_ASSERT_EQUAL(strTask, S(part.at("uuid")));
                dHours += part.at("durationHours").as_double();
            }
            CPPUNIT_ASSERT_DOUBLES_EQUAL(8.0, dHours, 1.0 / 60.0);
            const QList<CTask*> parts = Parts(fx.Main(), pTask->GetUUID());
            CPPUNIT_ASSERT_EQUAL(qsizetype(2), parts.size());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(pszValues, qint64(6 * nHour), parts.at(0)->GetDuration());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(pszValues, qint64(2 * nHour), parts.at(1)->GetDuration());
            CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.doc.UndoCount());
        }
    }

    void testSplitRefusals()
    {
        CMcpProjectFixture fx;
        fx.BuildProject();
        CTask* pTask = fx.Task(CMcpProjectFixture::idTask42);
        pTask->SetDuration(10 * nHour);
        pTask->SetLabourIntensity(10 * nHour);
        fx.Main()->GetConfig()->m_nScalePosVolume = 1;
        fx.Main()->GetConfig()->m_nScalePosDuration = 1;
        const std::string strTask = Quoted(fx.Uuid(CMcpProjectFixture::idTask42));
        const auto proportions = [&](const char* pszCriterion, const char* pszValues) {
            return R"({"uuid":)" + strTask + R"(,"proportions":{"criterion":")" + pszCriterion + R"(","values":)" +
                   pszValues + "}}";
        };
        static const struct {
            const char* pszName;
            const char* pszCriterion;
            const char* pszValues;
            unsigned nId;
        } cases[] = {
            {"more than the whole", "percent", "[60,50]", 34471},
            {"nothing left to split", "percent", "[100]", 34472},
            {"36 s of effort left are dropped", "effort", "[9.99]", 34472},
            {"zero", "percent", "[0]", 34470},
        };
        for (const auto& c : cases)
            fx.Refused("velmorax_task_split", proportions(c.pszCriterion, c.pszValues), "rejected",
                       CMcpText::Load(c.nId));
        fx.Refused("velmorax_task_split", proportions("weight", "[10]"), "enum_violation", QString());
        // Two modes or none: the published alternatives refuse them before the handler.
        fx.Refused("velmorax_task_split", R"({"uuid":)" + strTask + R"(,"splitTime":"09.07.2024","completedPart":true})",
                   "one_of_violation", QString());
        fx.Refused("velmorax_task_split", R"({"uuid":)" + strTask + "}", "one_of_violation", QString());
        fx.Refused("velmorax_task_split", R"({"uuid":)" + strTask + R"(,"completedPart":false})", "rejected",
                   CMcpText::Load(34460));
        fx.Refused("velmorax_task_split", R"({"uuid":)" + strTask + R"(,"splitTime":"09.07.2024","linkParts":true})",
                   "rejected", CMcpText::Load(34461));
        fx.Refused("velmorax_task_split", R"({"uuid":)" + strTask + R"(,"completedPart":true})", "rejected",
                   CMcpText::Load(34464));
        const QString strStart = McpFormatDateTime(pTask->m_timeStart);
        fx.Refused("velmorax_task_split",
                   R"({"uuid":)" + strTask + R"(,"splitTime":)" + Quoted(strStart.toStdString()) + "}", "rejected",
                   CMcpText::Format(34465, strStart, McpFormatDateTime(pTask->m_timeFinish)));
        fx.Refused("velmorax_task_split",
                   R"({"completedPart":true,"uuid":)" + Quoted(fx.Main()->GetUUID().toStdString()) + "}", "rejected",
                   CMcpText::Format(34454, fx.Main()->GetUUID()));
        fx.Refused("velmorax_task_split",
                   R"({"completedPart":true,"uuid":)" + Quoted(fx.Uuid(CMcpProjectFixture::idLevel3)) + "}",
                   "rejected", CMcpText::Format(34455, fx.Pack(CMcpProjectFixture::idLevel3)->GetUUID()));
        pTask->SetPercent(1.0);
        fx.Refused("velmorax_task_split", proportions("percent", "[50]"), "rejected", CMcpText::Load(34462));
    }

    void testSplitOptions()
    {
        CMcpProjectFixture fx;
        fx.BuildProject();
        const std::string strTask = Quoted(fx.Uuid(CMcpProjectFixture::idTask42));
        CTask* pTask = fx.Task(CMcpProjectFixture::idTask42);
        pTask->SetPercent(1.0);
        const CMcpJson complete = fx.Ok("velmorax_task_split_options_get", R"({"uuid":)" + strTask + "}");
        CPPUNIT_ASSERT(complete.at("splittable").as_bool());
        CPPUNIT_ASSERT_EQUAL(size_t(0), complete.at("shiftStarts").size());
        CPPUNIT_ASSERT_EQUAL(size_t(0), complete.at("conflicts").size());
        CPPUNIT_ASSERT(complete.at("criteria").size() >= 3);
        // Timesheet bookings without progress: not splittable, with the reason.
        pTask->SetPercent(0.0);
        auto* pEmployee = new CResourceVirtual(1101);
        pEmployee->GetTimeSheets().AddPeriod(pTask->m_timeStart, pTask->m_timeStart + nHour, 1);
        pTask->GetResource().EditResourceVirtuals(2).AddTail(pEmployee);
        const CMcpJson booked = fx.Ok("velmorax_task_split_options_get", R"({"uuid":)" + strTask + "}");
        CPPUNIT_ASSERT(!booked.at("splittable").as_bool());
        CPPUNIT_ASSERT(booked.at("timeSheet").as_bool());
        CPPUNIT_ASSERT_EQUAL(CMcpText::Load(34458).toStdString(), S(booked.at("reason")));
        CPPUNIT_ASSERT_EQUAL(size_t(0), booked.at("criteria").size());
        fx.Refused("velmorax_task_split_options_get", R"({"uuid":)" + strTask + R"(,"resourceType":"project_status"})",
                   "enum_violation", QString());
    }

    void testMoveStepAndEdges()
    {
        CMcpProjectFixture fx;
        fx.BuildProject();
        const std::string strFirst = Quoted(fx.Uuid(CMcpProjectFixture::idLevel1));
        const CMcpJson edge = fx.Ok("velmorax_element_move", R"({"uuid":)" + strFirst + R"(,"direction":"up"})");
        CPPUNIT_ASSERT(!edge.at("moved").as_bool());
        CPPUNIT_ASSERT_EQUAL(CMcpText::Load(34477).toStdString(), S(edge.at("reason")));
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), fx.doc.UndoCount());
        const CMcpJson down = fx.Ok("velmorax_element_move", R"({"uuid":)" + strFirst + R"(,"direction":"down"})");
        CPPUNIT_ASSERT(down.at("moved").as_bool());
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.doc.UndoCount());
        // The split task's row is the last: down does nothing.
        const CMcpJson last = fx.Ok("velmorax_element_move",
                                    R"({"uuid":)" + Quoted(fx.Uuid(CMcpProjectFixture::idSplit)) +
                                        R"(,"number":)" + std::to_string(CMcpProjectFixture::idSplit) + R"(,"direction":"down"})");
        CPPUNIT_ASSERT_EQUAL(CMcpText::Load(34478).toStdString(), S(last.at("reason")));
        fx.Refused("velmorax_element_move", R"({"uuid":"a","uuids":["a"],"direction":"up"})", "rejected",
                   CMcpText::Load(34473));
        fx.Refused("velmorax_element_move", R"({"uuids":[],"direction":"up"})", "rejected", CMcpText::Load(34474));
        fx.Refused("velmorax_element_move", R"({"uuid":)" + strFirst + R"(,"direction":"UP"})", "enum_violation",
                   QString());
        fx.Refused("velmorax_element_move", R"({"uuid":)" + strFirst + R"(,"direction":"up","extractFromSubproject":true})",
                   "one_of_violation", QString());
        fx.Refused("velmorax_element_move", R"({"uuids":[)" + strFirst + R"(],"number":3,"direction":"up"})",
                   "rejected", CMcpText::Load(34475));
        fx.Refused("velmorax_element_move", R"({"uuid":)" + Quoted(fx.Main()->GetUUID().toStdString()) +
                                                R"(,"direction":"up"})",
                   "rejected", CMcpText::Format(34267, fx.Main()->GetUUID()));
    }

    void testMoveIntoAndExtract()
    {
        CMcpProjectFixture fx;
        fx.BuildProject();
        const std::string str10 = Quoted(fx.Uuid(CMcpProjectFixture::idLevel1));
        const std::string str30 = Quoted(fx.Uuid(CMcpProjectFixture::idLevel3));
        fx.Refused("velmorax_element_move", R"({"uuid":)" + str10 + R"(,"newParentUuid":)" + str30 + "}", "rejected",
                   CMcpText::Load(34487));
        fx.Refused("velmorax_element_move", R"({"uuid":)" + str10 + R"(,"position":-1})", "one_of_violation",
                   QString());
        fx.Refused("velmorax_element_move", R"({"uuid":)" + str10 + R"(,"extractFromSubproject":true})", "rejected",
                   CMcpText::Format(34485, fx.Pack(CMcpProjectFixture::idLevel1)->GetUUID()));
        const std::string str41 = Quoted(fx.Uuid(CMcpProjectFixture::idTask41));
        const CMcpJson moved = fx.Ok("velmorax_element_move", R"({"uuid":)" + str41 + R"(,"newParentUuid":)" + str30 + "}");
        CPPUNIT_ASSERT(moved.at("moved").as_bool());
        CPPUNIT_ASSERT_EQUAL(fx.Uuid(CMcpProjectFixture::idLevel3), S(moved.at("parentUuid")));
        CPPUNIT_ASSERT(fx.Task(CMcpProjectFixture::idTask41)->m_pParent == fx.Pack(CMcpProjectFixture::idLevel3));
        const CMcpJson out = fx.Ok("velmorax_element_move", R"({"uuids":[)" + str41 + R"(],"extractFromSubproject":true})");
        CPPUNIT_ASSERT(!out.has_field("uuid"));
        CPPUNIT_ASSERT_EQUAL(fx.Uuid(CMcpProjectFixture::idLevel2), S(out.at("elements").at(0).at("parentUuid")));
        // Links sit in the deepest pack that holds both ends.
        for (const CSerial* pLink : fx.Task(CMcpProjectFixture::idTask41)->m_serialsNext)
            CPPUNIT_ASSERT(pLink->GetCommonPack()->m_serials.Contains(const_cast<CSerial*>(pLink)));
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), fx.doc.UndoCount());
    }

    // Grouping across parents is refused; one element gives the group its name.
    void testGroup()
    {
        CMcpProjectFixture fx;
        fx.BuildProject();
        const std::string str41 = Quoted(fx.Uuid(CMcpProjectFixture::idTask41));
        fx.Refused("velmorax_element_subproject_group",
                   R"({"uuids":[)" + str41 + "," + Quoted(fx.Uuid(CMcpProjectFixture::idTask11)) + "]}", "rejected",
                   CMcpText::Load(34490));
        const CMcpJson group = fx.Ok("velmorax_element_subproject_group", R"({"uuid":)" + str41 + "}");
        CPPUNIT_ASSERT_EQUAL(fx.Task(CMcpProjectFixture::idTask41)->m_strName.toStdString(), S(group.at("name")));
        CPPUNIT_ASSERT_EQUAL(fx.Main()->GetUUID().toStdString(), S(group.at("parentUuid")));
        const CPack* pGroup = fx.Task(CMcpProjectFixture::idTask41)->m_pParent;
        CPPUNIT_ASSERT(pGroup != fx.Main() && !pGroup->m_bFixTime);
        CPPUNIT_ASSERT_EQUAL(pGroup->GetUUID().toStdString(), S(group.at("uuid")));
        CPPUNIT_ASSERT(fx.Main()->GetMaxId() >= pGroup->m_nId);
    }

    void testReorder()
    {
        CMcpProjectFixture fx;
        fx.BuildProject();
        CShapes children;
        fx.Main()->GetChildrenSorted(children);
        QStringList uuids;
        for (const CShape* pChild : children)
            uuids.append(pChild->GetUUID());
        const auto ordered = [](const QStringList& list) {
            std::string str = "[";
            for (const QString& strUuid : list)
                str += (str.size() > 1 ? "," : "") + Quoted(strUuid.toStdString());
            return str + "]";
        };
        fx.Refused("velmorax_element_reorder", R"({"orderedUuids":)" + ordered(uuids.mid(1)) + "}", "rejected",
                   CMcpText::Format(34492, qint64(uuids.size()), qint64(uuids.size() - 1)));
        QStringList grandchild = uuids;
        grandchild[0] = fx.Task(CMcpProjectFixture::idTask11)->GetUUID();
        fx.Refused("velmorax_element_reorder", R"({"orderedUuids":)" + ordered(grandchild) + "}", "rejected",
                   CMcpText::Format(34493, grandchild[0]));
        // The split parts are the last two: putting one first separates the row.
        QStringList separated = uuids;
        separated.move(separated.size() - 1, 0);
        fx.Refused("velmorax_element_reorder", R"({"orderedUuids":)" + ordered(separated) + "}", "rejected",
                   QStringLiteral("dissolveRows"));
        const CMcpJson dissolved =
            fx.Ok("velmorax_element_reorder", R"({"dissolveRows":true,"orderedUuids":)" + ordered(separated) + "}");
        CPPUNIT_ASSERT_EQUAL(size_t(uuids.size()), dissolved.at("children").size());
        for (const CTask* pTask : Parts(fx.Main(), fx.Task(CMcpProjectFixture::idSplit)->GetUUID()))
            CPPUNIT_ASSERT(!pTask->m_bSubItem);
        QStringList reversed(uuids.rbegin(), uuids.rend());
        reversed.removeLast();
        reversed.prepend(uuids.first());
        const CMcpJson again = fx.Ok("velmorax_element_reorder", R"({"orderedUuids":)" + ordered(reversed) + "}");
        for (qsizetype n = 0; n < reversed.size(); ++n)
            CPPUNIT_ASSERT_EQUAL(std::to_string(n + 1), S(again.at("children").at(size_t(n)).at("wbs")));
    }

    // Random create, update, move and delete calls: every link keeps its ends in the tree and
    // sits in the deepest pack holding both, WBS codes are unique per pack, ids are unique,
    // and undoing every successful call gives back the saved bytes.
    void testGeneratedSequences()
    {
        std::mt19937 random(20241214);
        for (int nRound = 0; nRound < 4; ++nRound) {
            CMcpProjectFixture fx;
            fx.BuildProject();
            const QByteArray initial = fx.doc.Bytes();
            for (int nCall = 0; nCall < 25; ++nCall) {
                CShapes shapes;
                fx.Main()->GetAllShapes(shapes);
                QList<CShape*> list;
                for (CShape* pShape : shapes)
                    list.append(pShape);
                QList<CPack*> packs = {fx.Main()};
                QList<CTask*> tasks;
                for (CShape* pShape : list) {
                    if (pShape->IsPack())
                        packs.append(static_cast<CPack*>(pShape));
                    else
                        tasks.append(static_cast<CTask*>(pShape));
                }
                const auto pick = [&](const auto& from) { return from.at(qsizetype(random() % quint32(from.size()))); };
                std::string strTool, strArguments;
                switch (random() % 6) {
                case 0:
                    strTool = "velmorax_task_create";
                    strArguments = R"({"name":"G","parentUuid":)" + Quoted(pick(packs)->GetUUID().toStdString()) +
                                   R"(,"durationHours":)" + std::to_string(random() % 20) + "}";
                    break;
                case 1:
                    if (tasks.isEmpty())
                        continue;
                    strTool = "velmorax_task_update";
                    strArguments = R"({"uuid":)" + Quoted(pick(tasks)->GetUUID().toStdString()) +
                                   R"(,"durationHours":)" + std::to_string(1 + random() % 30) + "}";
                    break;
                case 2:
                    if (tasks.size() < 2)
                        continue;
                    strTool = "velmorax_task_dependency_create";
                    strArguments = R"({"predecessorUuid":)" + Quoted(pick(tasks)->GetUUID().toStdString()) +
                                   R"(,"successorUuid":)" + Quoted(pick(tasks)->GetUUID().toStdString()) +
                                   R"(,"dependencyDistanceHours":)" + std::to_string(int(random() % 9) - 4) + "}";
                    break;
                case 3:
                    if (list.isEmpty())
                        continue;
                    strTool = "velmorax_element_move";
                    strArguments = R"({"uuid":)" + Quoted(pick(list)->GetUUID().toStdString()) +
                                   R"(,"newParentUuid":)" + Quoted(pick(packs)->GetUUID().toStdString()) + "}";
                    break;
                case 4:
                    if (list.isEmpty())
                        continue;
                    strTool = "velmorax_element_delete";
                    strArguments = R"({"uuid":)" + Quoted(pick(list)->GetUUID().toStdString()) + "}";
                    break;
                default:
                    if (list.isEmpty())
                        continue;
                    strTool = "velmorax_element_move";
                    strArguments = R"({"uuid":)" + Quoted(pick(list)->GetUUID().toStdString()) +
                                   (random() % 2 ? R"(,"direction":"up"})" : R"(,"direction":"down"})");
                    break;
                }
                const qsizetype nUndo = fx.doc.UndoCount();
                const QByteArray before = fx.doc.Bytes();
                const CMcpJson result = fx.Call(strTool, strArguments);
                if (result.at("isError").as_bool()) {
                    CPPUNIT_ASSERT_MESSAGE(strTool + " " + result.serialize(), before == fx.doc.Bytes());
                    CPPUNIT_ASSERT_EQUAL(nUndo, fx.doc.UndoCount());
                }
                CheckInvariants(fx.Main(), strTool + " " + strArguments);
            }
            while (fx.doc.UndoCount() > 0)
                Undo(fx.doc);
            CPPUNIT_ASSERT(initial == fx.doc.Bytes());
        }
    }

private:
    static void CheckInvariants(const CPack* pMain, const std::string& strCase)
    {
        CShapes shapes;
        pMain->GetAllShapes(shapes);
        QSet<const CShape*> inTree;
        for (const CShape* pShape : shapes)
            inTree.insert(pShape);
        QSet<qint64> ids;
        CPacks packs;
        pMain->GetAllPacks(packs);
        packs.AddHead(const_cast<CPack*>(pMain));
        for (const CShape* pShape : shapes)
            CPPUNIT_ASSERT_MESSAGE(strCase + ": unique id", !ids.contains(pShape->m_nId) && (ids.insert(pShape->m_nId), true));
        for (const CPack* pPack : packs) {
            QSet<qint64> codes;
            for (const CTask* pTask : pPack->m_tasks) {
                CPPUNIT_ASSERT_MESSAGE(strCase + ": parent", pTask->m_pParent == pPack);
                codes.insert(pTask->m_nWbsCode);
            }
            for (const CPack* pChild : pPack->m_packs) {
                CPPUNIT_ASSERT_MESSAGE(strCase + ": parent", pChild->m_pParent == pPack);
                codes.insert(pChild->m_nWbsCode);
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": WBS codes", qsizetype(pPack->m_tasks.GetCount() +
                                                                            pPack->m_packs.GetCount()),
                                         codes.size());
            for (const CSerial* pLink : pPack->m_serials) {
                CPPUNIT_ASSERT_MESSAGE(strCase + ": link ends",
                                       inTree.contains(pLink->m_pStart) && inTree.contains(pLink->m_pFinish));
                CPPUNIT_ASSERT_MESSAGE(strCase + ": link home", pLink->GetCommonPack() == pPack);
                CPPUNIT_ASSERT(pLink->m_pStart->m_serialsNext.Contains(const_cast<CSerial*>(pLink)));
                CPPUNIT_ASSERT(pLink->m_pFinish->m_serialsPrevious.Contains(const_cast<CSerial*>(pLink)));
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpStructureToolsTest, "McpLayer");
