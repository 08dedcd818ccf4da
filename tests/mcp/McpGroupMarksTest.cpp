// Grouping elements into a new subproject, taking the step back and redoing it: the derived
// marks of the tasks (critical, the earliest and latest dates and the reserves) follow the
// change at once. After the grouping, its undo and its redo, the element tree of the open
// project equals that of the same project saved and opened again, over 20 generated
// projects; the redo gives the grouped tree back.
#include "McpProjectFixture.h"

#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseMcp/McpElementTreeWriter.h"

#include <QTemporaryDir>

#include <random>

namespace
{

// The element tree of the project as velmorax_project_tree_get writes it, every level.
std::string Tree(CKalmoroDoc& doc)
{
    std::string strTree;
    CPack* pMain = doc.m_pBase->m_pMainPack;
    CMcpElementTreeWriter writer(strTree, pMain->GetReference(), true);
    writer.ProjectTree(*pMain, nullptr, 100, nullptr);
    return strTree;
}

// The tree of the project saved to a file and opened in a document of its own.
std::string FreshTree(CKalmoroDoc& doc, const QString& strPath)
{
    CPPUNIT_ASSERT(doc.OnSaveDocument(strPath));
    CDocumentFixture fresh;
    CPPUNIT_ASSERT(fresh.doc.OnOpenDocument(strPath));
    return Tree(fresh.doc);
}

// A project of tasks in the main pack and two subprojects, chained by finish-start links
// with delays, some tasks complete, scheduled; the same for the same seed.
void BuildProject(CDocumentFixture& fx, unsigned nSeed)
{
    std::mt19937 random(nSeed);
    const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    CPack* pMain = fx.Main();
    const qint64 timeStart = July2024(1) + 8 * nHour;
    pMain->m_timeStart = timeStart;
    pMain->m_timeFinish = July2024(31) + 17 * nHour;
    pMain->m_timeStatus = timeStart;
    CPack* packs[] = {pMain, fx.model.AddPack(pMain, 2, timeStart, timeStart),
                      fx.model.AddPack(pMain, 3, timeStart, timeStart)};
    std::vector<CTask*> tasks;
    const int nTasks = 6 + pick(10);
    for (int i = 0; i < nTasks; ++i) {
        CTask* pTask = fx.model.AddTask(packs[pick(3)], 10 + i, timeStart + pick(3) * nDay, (1 + pick(16)) * nHour);
        if (pick(8) == 0)
            pTask->SetPercent(1.0);
        tasks.push_back(pTask);
    }
    for (size_t b = 1; b < tasks.size(); ++b) {
        for (size_t a = b > 4 ? b - 4 : 0; a < b; ++a) {
            if (pick(3) != 0)
                continue;
            CSerial* pLink = fx.model.AddLink(tasks[a], tasks[b]);
            pLink->m_nDelayTime = pick(3) * nHour;
        }
    }
    pMain->EnsureUUIDs();
    pMain->RebuildTime(0, true);
    pMain->UpdateTimeFromChildren();
}

// One to three neighbouring children of a pack that has at least two, as a JSON array of
// their UUIDs.
std::string PickElements(const CPack* pMain, unsigned nSeed)
{
    std::mt19937 random(nSeed * 7919u);
    std::vector<const CPack*> parents;
    for (const CPack* pPack :
         std::initializer_list<const CPack*>{pMain, pMain->m_packs.GetHead(), pMain->m_packs.GetTail()}) {
        CShapes children;
        pPack->GetChildrenSorted(children);
        if (children.GetCount() >= 2)
            parents.push_back(pPack);
    }
    CPPUNIT_ASSERT(!parents.empty());
    CShapes children;
    parents[random() % parents.size()]->GetChildrenSorted(children);
    QList<const CShape*> list;
    for (const CShape* pShape : children)
        list.append(pShape);
    const int nCount = 1 + int(random() % 3u);
    const int nFirst = int(random() % unsigned(list.size()));
    std::string strArray = "[";
    for (int i = nFirst; i < list.size() && i < nFirst + nCount; ++i)
        strArray += (i > nFirst ? "," : "") + JsonText(list[i]->GetUUID().toStdString());
    return strArray + "]";
}

} // namespace

class CMcpGroupMarksTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpGroupMarksTest);
    CPPUNIT_TEST(testGroupUndoRedoAsFreshOpen);
    CPPUNIT_TEST_SUITE_END();

public:
    void testGroupUndoRedoAsFreshOpen()
    {
        for (unsigned nSeed = 1; nSeed <= 20; ++nSeed) {
            const std::string strSeed = "seed " + std::to_string(nSeed);
            QTemporaryDir folder;
            CMcpProjectFixture fx;
            {
                CDocumentFixture built;
                BuildProject(built, nSeed);
                CPPUNIT_ASSERT(built.doc.OnSaveDocument(folder.filePath(QStringLiteral("built.kpj"))));
            }
            CPPUNIT_ASSERT_MESSAGE(strSeed, fx.doc.doc.OnOpenDocument(folder.filePath(QStringLiteral("built.kpj"))));
            fx.Ok("velmorax_element_subproject_group", R"({"uuids":)" + PickElements(fx.Main(), nSeed) + "}");
            const std::string strGrouped = Tree(fx.doc.doc);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strSeed + " grouped",
                                         FreshTree(fx.doc.doc, folder.filePath(QStringLiteral("grouped.kpj"))),
                                         strGrouped);
            fx.Ok("velmorax_history_undo", "{}");
            const std::string strUndone = Tree(fx.doc.doc);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(
                strSeed + " undone", FreshTree(fx.doc.doc, folder.filePath(QStringLiteral("undone.kpj"))), strUndone);
            fx.Ok("velmorax_history_redo", "{}");
            const std::string strRedone = Tree(fx.doc.doc);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(
                strSeed + " redone", FreshTree(fx.doc.doc, folder.filePath(QStringLiteral("redone.kpj"))), strRedone);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strSeed + " redo gives the grouping back", strGrouped, strRedone);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpGroupMarksTest, "McpLayer");
