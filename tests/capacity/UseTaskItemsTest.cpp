// Assigning one pool resource to many tasks through working copies.
#include "BaseCalss/capacity/UseTaskItems.h"
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "tests/AssignmentFixture.h"
#include "tests/ModelFixture.h"

#include <cppunit/extensions/HelperMacros.h>

namespace
{
constexpr qint64 nHour = 3600;

CResourceVirtual* Assign(CTask* pTask, int nKind, int nId, qint64 nVolume)
{
    return AddTestAssignment(pTask, nKind, nId, nVolume);
}

QList<int> Ids(const CTask* pTask, int nKind)
{
    QList<int> lstIds;
    for (const CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(nKind))
        lstIds.append(pVirtual->GetId());
    return lstIds;
}
} // namespace

class CUseTaskItemsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CUseTaskItemsTest);
    CPPUNIT_TEST(testLoadCopiesGroupMembers);
    CPPUNIT_TEST(testAssignTwiceKeepsList);
    CPPUNIT_TEST(testRemoveWithSubstitute);
    CPPUNIT_TEST(testFreeQuantity);
    CPPUNIT_TEST(testApply);
    CPPUNIT_TEST_SUITE_END();

public:
    void testLoadCopiesGroupMembers()
    {
        CModelFixture fx;
        CTask* pOther = fx.AddTask(fx.Root(), 11, July2024(1) + 8 * nHour, 8 * nHour);
        CTask* pOwn = fx.AddTask(fx.Root(), 12, July2024(1) + 8 * nHour, 8 * nHour);
        CTask* pFree = fx.AddTask(fx.Root(), 13, July2024(1) + 8 * nHour, 8 * nHour);
        Assign(pOther, typeResourceEmployee, 1102, 8 * nHour); // same person 1100
        Assign(pOwn, typeResourceEmployee, 1101, 8 * nHour);
        Assign(pFree, typeResourceEmployee, 1401, 8 * nHour);
        CTasks tasks;
        for (CTask* pTask : {pOther, pOwn, pFree})
            tasks.AddTail(pTask);
        CUseTaskItems items;
        items.Load(tasks, fx.Pool(), typeResourceEmployee, 1101);
        CPPUNIT_ASSERT(tasks.IsEmpty());
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), items.m_items.size());
        CPPUNIT_ASSERT(items.m_items[0]->m_pCopy);
        CPPUNIT_ASSERT(items.m_items[1]->m_pCopy);
        CPPUNIT_ASSERT(!items.m_items[2]->m_pCopy);
        CPPUNIT_ASSERT(items.m_items[1]->m_pCopy != pOwn);
        CPPUNIT_ASSERT(Ids(items.m_items[1]->m_pCopy, typeResourceEmployee) == QList<int>{1101});
    }

    void testAssignTwiceKeepsList()
    {
        CModelFixture fx;
        CTask* pTask = fx.AddTask(fx.Root(), 11, July2024(1) + 8 * nHour, 8 * nHour);
        Assign(pTask, typeResourceEmployee, 1401, 8 * nHour);
        CUseTaskItem item(pTask);
        item.SetAssigned(typeResourceEmployee, 1501, true);
        item.SetAssigned(typeResourceEmployee, 1501, true);
        CPPUNIT_ASSERT(Ids(item.m_pCopy, typeResourceEmployee) == (QList<int>{1401, 1501}));
        // The live task is untouched.
        CPPUNIT_ASSERT(Ids(pTask, typeResourceEmployee) == QList<int>{1401});
        CPPUNIT_ASSERT_EQUAL(pTask->GetStartTime(), item.m_pCopy->GetStartTime());
    }

    void testRemoveWithSubstitute()
    {
        CModelFixture fx;
        CTask* pTask = fx.AddTask(fx.Root(), 11, July2024(1) + 8 * nHour, 8 * nHour);
        Assign(pTask, typeResourceEmployee, 1401, 8 * nHour);
        Assign(pTask, typeResourceEmployee, 1501, 8 * nHour)->SetSubstitutionId(1401);
        Assign(pTask, typeResourceEmployee, 1201, 8 * nHour);
        CUseTaskItem item(pTask);
        // Without a working copy a removal changes nothing.
        item.SetAssigned(typeResourceEmployee, 1401, false);
        CPPUNIT_ASSERT(!item.m_pCopy);
        item.GetCopy();
        item.SetAssigned(typeResourceEmployee, 1401, false);
        CPPUNIT_ASSERT(Ids(item.m_pCopy, typeResourceEmployee) == QList<int>{1201});
        item.SetAssigned(typeResourceEmployee, 1101, false); // not carried: nothing
        CPPUNIT_ASSERT(Ids(item.m_pCopy, typeResourceEmployee) == QList<int>{1201});
    }

    void testFreeQuantity()
    {
        CModelFixture fx;
        CTask* pTask = fx.AddTask(fx.Root(), 11, July2024(1) + 8 * nHour, 8 * nHour);
        Assign(pTask, typeResourceTeam, 11002, 8 * nHour);
        CTasks tasks;
        tasks.AddTail(pTask);
        CUseTaskItems items;
        items.Load(tasks, fx.Pool(), typeResourceTeam, 11002);
        CResourceQuantitys curve;
        // Team B's productivity 3.5 is its level; the copy's demand fills the curve.
        CPPUNIT_ASSERT_DOUBLES_EQUAL(3.5, items.GetFreeQuantity(pTask, typeResourceTeam, 11002, curve), 1e-12);
        CPPUNIT_ASSERT(!curve.IsEmpty());
        CResourceQuantitys other;
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.0, items.GetFreeQuantity(pTask, typeResourceEmployee, 1401, other), 1e-12);
        CPPUNIT_ASSERT(other.IsEmpty());
    }

    void testApply()
    {
        CModelFixture fx;
        CTask* pTask = fx.AddTask(fx.Root(), 11, July2024(1) + 8 * nHour, 8 * nHour);
        CTask* pSame = fx.AddTask(fx.Root(), 12, July2024(1) + 8 * nHour, 8 * nHour);
        Assign(pTask, typeResourceEmployee, 1401, 8 * nHour);
        Assign(pSame, typeResourceEmployee, 1401, 8 * nHour);
        fx.Root()->UpdateTimeFromChildren();
        CTasks tasks;
        tasks.AddTail(pTask);
        tasks.AddTail(pSame);
        CUseTaskItems items;
        items.Load(tasks, fx.Pool(), typeResourceEmployee, 1501);
        items.m_items[0]->SetAssigned(typeResourceEmployee, 1501, true);
        // A renamed shape for the second task.
        CTask renamed;
        renamed.m_nId = 12;
        renamed.CShape::Copy(*pSame);
        renamed.m_strName = QStringLiteral("Renamed");
        CShapes shapes;
        shapes.AddTail(&renamed);
        items.Apply(fx.Root(), &shapes);
        CPPUNIT_ASSERT(Ids(pTask, typeResourceEmployee) == (QList<int>{1401, 1501}));
        CPPUNIT_ASSERT(Ids(pSame, typeResourceEmployee) == QList<int>{1401});
        CPPUNIT_ASSERT(pSame->m_strName == QStringLiteral("Renamed"));
        shapes.RemoveAll();
        renamed.ClearContents();
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CUseTaskItemsTest, "Capacity");
