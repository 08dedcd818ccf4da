#include "BaseCalss/capacity/ResourceInfos.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "tests/AssignmentFixture.h"
#include "tests/document/DocumentFixture.h"

#include <cppunit/extensions/HelperMacros.h>

namespace
{

constexpr int nEmployeeAnna = 1201;
constexpr int nEmployeeBen = 1401;

void Assign(CTask* pTask, int nId)
{
    AddTestAssignment(pTask, typeResourceEmployee, nId, 8 * nHour);
}

void BuildStaffedProject(CDocumentFixture& fx)
{
    fx.BuildProject();
    Assign(fx.Task(13), nEmployeeAnna);
    Assign(fx.Task(12), nEmployeeBen);
    Assign(fx.Task(11), nEmployeeBen);
    // The resource views show the two employees.
    fx.Base()->m_pFilterResource->AddResource(typeResourceEmployee, nEmployeeAnna, 1);
    fx.Base()->m_pFilterResource->AddResource(typeResourceEmployee, nEmployeeBen, 1);
}

} // namespace

class CCapacityLinkTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CCapacityLinkTest);
    CPPUNIT_TEST(testGanttKeepsData);
    CPPUNIT_TEST(testNewProjectDropsData);
    CPPUNIT_TEST(testKindsByView);
    CPPUNIT_TEST(testEmployeeViewBuilds);
    CPPUNIT_TEST(testSelectedResourceNodes);
    CPPUNIT_TEST(testUseDialogs);
    CPPUNIT_TEST_SUITE_END();

public:
    // In a Gantt view without a lower load chart only the selection goes.
    void testGanttKeepsData()
    {
        CDocumentFixture fx;
        BuildStaffedProject(fx);
        fx.Base()->m_typeControl = 6;
        fx.doc.UpdateResourceInfos(true);
        CResourceInfos* pInfos = fx.Base()->m_pResourceInfos;
        CPPUNIT_ASSERT(pInfos && pInfos->GetSize() > 0);
        pInfos->m_nMemberKind = 42; // a mark: the data that stay keep it
        fx.Base()->m_typeControl = 2;
        fx.Base()->m_pResourceInfo = pInfos->GetAt(0);
        fx.journal.Clear();
        fx.doc.UpdateResourceInfos(true);
        CPPUNIT_ASSERT_EQUAL(42, fx.Base()->m_pResourceInfos->m_nMemberKind);
        CPPUNIT_ASSERT(!fx.Base()->m_pResourceInfo);
        CPPUNIT_ASSERT(fx.journal.From().isEmpty());
        // With the load chart in the lower pane the table of that chart is computed.
        fx.Base()->GetControlConfig(false)->m_typeControlAdd = 10;
        fx.Base()->GetControlConfig(true)->m_typeChartCtrl = 7;
        fx.doc.UpdateResourceInfos(true);
        CPPUNIT_ASSERT_EQUAL(3, fx.Base()->m_pResourceInfos->m_nRowKind);
        CPPUNIT_ASSERT_EQUAL(6, fx.Base()->m_pResourceInfos->m_nMemberKind);
        // A roll-back replaces the tree: data that are not rebuilt do not outlive it.
        fx.Base()->GetControlConfig(false)->m_typeControlAdd = 20;
        CPPUNIT_ASSERT(!fx.Run(23226, [] {}, true));
        CPPUNIT_ASSERT(!fx.Base()->m_pResourceInfos);
        QList<CResourceInfo*> list;
        fx.Base()->GetSelectedResourceNodes(list);
        CPPUNIT_ASSERT(list.isEmpty());
    }

    // Emptying the tree for a new project takes the capacity rows with it: they name packs
    // and tasks of the old tree, and a Gantt view would otherwise keep them.
    void testNewProjectDropsData()
    {
        CDocumentFixture fx;
        BuildStaffedProject(fx);
        fx.Base()->m_typeControl = 6;
        fx.doc.UpdateResourceInfos(true);
        CPPUNIT_ASSERT(fx.Base()->m_pResourceInfos && fx.Base()->m_pResourceInfos->GetSize() > 0);
        fx.Base()->m_typeControl = 2;
        fx.doc.ResetToNewProject();
        CPPUNIT_ASSERT(!fx.Base()->m_pResourceInfos);
        fx.doc.UpdateResourceInfos(true);
        QList<CResourceInfo*> list;
        fx.Base()->GetSelectedResourceNodes(list);
        CPPUNIT_ASSERT(list.isEmpty());
    }

    void testKindsByView()
    {
        static const struct {
            int nView;
            int nRowKind;
            int nMemberKind;
        } cases[] = {{4, 0, 6}, {5, 1, 6}, {6, 2, 6}, {7, 3, 6}, {8, 4, 6}, {9, 5, 6}, {12, 0, 2}, {13, 4, 5}};
        for (const auto& c : cases) {
            CDocumentFixture fx;
            BuildStaffedProject(fx);
            fx.Base()->m_typeControl = c.nView;
            fx.doc.UpdateResourceInfos(false);
            const std::string strCase = "view " + std::to_string(c.nView);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, c.nRowKind, fx.Base()->m_pResourceInfos->m_nRowKind);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, c.nMemberKind, fx.Base()->m_pResourceInfos->m_nMemberKind);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, qsizetype(0), fx.Base()->m_pResourceInfos->GetSize());
        }
        // A saved view counts as its base type.
        CDocumentFixture fx;
        fx.Base()->m_typeControl = 15;
        fx.Base()->m_typeControlBase = 13;
        fx.doc.UpdateResourceInfos(false);
        CPPUNIT_ASSERT_EQUAL(4, fx.Base()->m_pResourceInfos->m_nRowKind);
        CPPUNIT_ASSERT_EQUAL(5, fx.Base()->m_pResourceInfos->m_nMemberKind);
    }

    void testEmployeeViewBuilds()
    {
        CDocumentFixture fx;
        BuildStaffedProject(fx);
        fx.Base()->m_typeControl = 6;
        fx.journal.Clear();
        fx.doc.UpdateResourceInfos(true);
        const CResourceInfos& infos = *fx.Base()->m_pResourceInfos;
        QList<int> ids;
        for (const CResourceInfo* pInfo : infos)
            ids.append(pInfo->m_nResourceId);
        CPPUNIT_ASSERT(ids.contains(nEmployeeAnna) && ids.contains(nEmployeeBen));
        CPPUNIT_ASSERT(!infos.m_mapResourceNodes.IsEmpty());
        CPPUNIT_ASSERT_EQUAL(std::string("progress open"), fx.journal.From().first().toStdString());
        CPPUNIT_ASSERT(fx.journal.From().last().startsWith(QStringLiteral("progress close")));
        // The bracket of a kind with after-column 10 rebuilds them.
        fx.Base()->m_pResourceInfos->m_nMemberKind = 42;
        CPPUNIT_ASSERT(fx.Run(23226, [] {}));
        CPPUNIT_ASSERT_EQUAL(6, fx.Base()->m_pResourceInfos->m_nMemberKind);
    }

    void testSelectedResourceNodes()
    {
        CDocumentFixture fx;
        QList<CResourceInfo*> list;
        fx.Base()->GetSelectedResourceNodes(list);
        CPPUNIT_ASSERT(list.isEmpty());
        BuildStaffedProject(fx);
        fx.Base()->m_typeControl = 6;
        fx.doc.UpdateResourceInfos(true);
        CResourceInfos& infos = *fx.Base()->m_pResourceInfos;
        fx.Base()->GetSelectedResourceNodes(list);
        CPPUNIT_ASSERT_EQUAL(infos.GetSize(), list.size());
        list.clear();
        fx.Base()->m_pResourceInfo = infos.GetAt(1);
        fx.Base()->GetSelectedResourceNodes(list);
        CPPUNIT_ASSERT(list == QList<CResourceInfo*>{infos.GetAt(1)});
        // A structure row: its own record, or the records of all rows below it.
        fx.Base()->m_pResourceInfo = nullptr;
        QList<CResourceNode*> nodes;
        infos.m_mapResourceNodes.GetNodes(nodes);
        CPPUNIT_ASSERT(!nodes.isEmpty());
        fx.Base()->m_pResourceNode = nodes.first();
        list.clear();
        fx.Base()->GetSelectedResourceNodes(list);
        QList<const CResourceNode*> leaves;
        nodes.first()->CollectLeaves(leaves);
        CPPUNIT_ASSERT_EQUAL(leaves.size(), list.size());
        CPPUNIT_ASSERT(fx.Base()->IsResourceRowSelected());
        CPPUNIT_ASSERT(!fx.Base()->IsChartAllVisible());
    }

    void testUseDialogs()
    {
        static const struct {
            int nKind;
            int nView;
            int nPanel;
            int nTasksPanel;
        } cases[] = {{0, 6, 10, 16}, {1, 6, 11, 17}, {2, 6, 23, 18}, {2, 12, 12, 18},
                     {3, 7, 13, 19}, {4, 8, 14, 20}, {5, 9, 15, 21}};
        for (const auto& c : cases) {
            CDocumentFixture fx;
            BuildStaffedProject(fx);
            fx.Base()->m_typeControl = c.nView;
            fx.Base()->m_nInteractionWord[1] = July2024(2);
            fx.Base()->m_nInteractionWord[2] = July2024(5);
            fx.doc.DialogUseResource(c.nKind, 7);
            CPPUNIT_ASSERT_EQUAL(c.nPanel, fx.panel.m_nType);
            CPPUNIT_ASSERT_EQUAL(c.nKind, fx.panel.m_context.nResourceKind);
            CPPUNIT_ASSERT_EQUAL(7, fx.panel.m_context.nValue);
            CPPUNIT_ASSERT(fx.panel.m_context.bNoPortfolio);
            fx.doc.DialogUseTasks(c.nKind, 7);
            CPPUNIT_ASSERT_EQUAL(c.nTasksPanel, fx.panel.m_nType);
            CPPUNIT_ASSERT_EQUAL(July2024(2), fx.panel.m_context.timeStart);
            CPPUNIT_ASSERT_EQUAL(July2024(5), fx.panel.m_context.timeFinish);
        }
        CDocumentFixture fx;
        fx.BuildProject();
        fx.panel.m_nType = 3;
        fx.doc.DialogUseResource(6, 1); // another kind leaves the panel's kind
        CPPUNIT_ASSERT_EQUAL(3, fx.panel.m_nType);
        CPack* pSub = fx.Main()->GetPackById(10);
        fx.doc.DialogUseTasks(0, 0, pSub);
        CPPUNIT_ASSERT_EQUAL(22, fx.panel.m_nType);
        CPPUNIT_ASSERT(fx.panel.m_context.pPack == pSub && !fx.panel.m_context.pTaskInfos);
        CPPUNIT_ASSERT_EQUAL(6, fx.panel.m_context.nResourceKind);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CCapacityLinkTest, "Document");
