#include "BaseCalss/model/MoveShapes.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "foundation/Settings.h"
#include "tests/ModelFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <string>

namespace
{
constexpr qint64 HOUR = 3600;

// Free positions start at (50, 30) and step down by 100.
class CPositionSettings
{
public:
    CPositionSettings() : m_saved(g_settings.Editor)
    {
        g_settings.Editor.nStepShapePRTV = 100;
        g_settings.Editor.nStepStartShapePRTH = 50;
        g_settings.Editor.nStepStartShapePRTV = 30;
    }
    ~CPositionSettings() { g_settings.Editor = m_saved; }
    CPositionSettings(const CPositionSettings&) = delete;
    CPositionSettings& operator=(const CPositionSettings&) = delete;

private:
    decltype(g_settings.Editor) m_saved;
};

// Pack T (10) with t1 (11) at (50, 30), t2 (12) at (50, 130), t3 (13) at (250, 30); root
// tasks X (21) and Y (22); a link X -> t1 held by the root.
struct STree {
    CModelFixture fx;
    CPack* pT;
    CTask* p1;
    CTask* p2;
    CTask* p3;
    CTask* pX;
    CTask* pY;
    CSerial* pLink;

    STree()
    {
        const qint64 t0 = July2024(1) + 8 * HOUR;
        pT = fx.AddPack(fx.Root(), 10);
        p1 = fx.AddTask(pT, 11, t0, HOUR);
        p2 = fx.AddTask(pT, 12, t0, HOUR);
        p3 = fx.AddTask(pT, 13, t0, HOUR);
        pX = fx.AddTask(fx.Root(), 21, t0, HOUR);
        pY = fx.AddTask(fx.Root(), 22, t0, HOUR);
        p1->m_pointPert = POINT{50, 30};
        p2->m_pointPert = POINT{50, 130};
        p3->m_pointPert = POINT{250, 30};
        pLink = fx.AddLink(pX, p1);
    }
    void Move(int nPosition)
    {
        CShapes list;
        list.AddTail(pX);
        list.AddTail(pY);
        MoveShapesIntoPack(list, pT, fx.Root(), nPosition);
    }
};
} // namespace

class CMoveShapesTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMoveShapesTest);
    CPPUNIT_TEST(testMoveAtPosition);
    CPPUNIT_TEST(testMoveAtTheEnd);
    CPPUNIT_TEST(testMovedPackBorrowsItsPool);
    CPPUNIT_TEST(testClearSubItemOfParents);
    CPPUNIT_TEST_SUITE_END();

public:
    void testMoveAtPosition()
    {
        // Two shapes at position 1: they become 2 and 3, the former second child 4.
        CPositionSettings settings;
        STree tree;
        tree.Move(1);
        const struct {
            const char* pszName;
            const CShape* pShape;
            qint64 nCode;
        } cases[] = {{"t1", tree.p1, 1}, {"X", tree.pX, 2}, {"Y", tree.pY, 3}, {"t2", tree.p2, 4}, {"t3", tree.p3, 5}};
        for (const auto& entry : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(entry.pszName, entry.nCode, entry.pShape->m_nWbsCode);
        CPPUNIT_ASSERT(tree.pX->m_pParent == tree.pT && tree.pY->m_pParent == tree.pT);
        CPPUNIT_ASSERT(!tree.fx.Root()->m_tasks.Contains(tree.pX));
        CPPUNIT_ASSERT(tree.fx.Root()->GetTaskById(22) == tree.pY);
        // The first free positions below the occupied ones, one each.
        CPPUNIT_ASSERT_EQUAL(qint32(230), tree.pX->m_pointPert.y);
        CPPUNIT_ASSERT_EQUAL(qint32(330), tree.pY->m_pointPert.y);
        CPPUNIT_ASSERT_EQUAL(qint32(50), tree.pY->m_pointPert.x);
        // The link now lies inside T, its deepest common pack.
        CPPUNIT_ASSERT(tree.pT->m_serials.Contains(tree.pLink));
        CPPUNIT_ASSERT(!tree.fx.Root()->m_serials.Contains(tree.pLink));
    }

    void testMoveAtTheEnd()
    {
        const struct {
            const char* pszName;
            int nPosition;
        } cases[] = {{"beyond the end", 7}, {"appended", -1}};
        for (const auto& entry : cases) {
            CPositionSettings settings;
            STree tree;
            tree.Move(entry.nPosition);
            // Each moved shape has a code of its own after the last child.
            CPPUNIT_ASSERT_EQUAL_MESSAGE(entry.pszName, qint64(3), tree.p3->m_nWbsCode);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(entry.pszName, qint64(4), tree.pX->m_nWbsCode);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(entry.pszName, qint64(5), tree.pY->m_nWbsCode);
        }
    }

    void testMovedPackBorrowsItsPool()
    {
        STree tree;
        CPack* pOwn = tree.fx.AddPack(tree.fx.Root(), 30);
        pOwn->SetReference(0, tree.fx.Pool());
        CPPUNIT_ASSERT(pOwn->m_pReference != nullptr);
        CShapes list;
        list.AddTail(pOwn);
        MoveShapesIntoPack(list, tree.pT, tree.fx.Root(), -1);
        CPPUNIT_ASSERT(tree.pT->m_packs.Contains(pOwn));
        CPPUNIT_ASSERT_EQUAL(2, pOwn->m_nReferenceMode);
        CPPUNIT_ASSERT(pOwn->m_pReference == nullptr);
        CPPUNIT_ASSERT(tree.fx.Root()->GetPackById(30) == pOwn);
    }

    void testClearSubItemOfParents()
    {
        // One row: H, then A, B, C drawn on it (sub-items).
        const struct {
            const char* pszName;
            const char* pszSelected;
            const char* pszFlags; // sub-item flags of H, A, B, C afterwards
        } cases[] = {
            {"middle member", "A", "0001"},
            {"head", "H", "0011"},
            {"two in a row", "AB", "0010"},
            {"last member", "C", "0110"},
        };
        for (const auto& entry : cases) {
            CModelFixture fx;
            const qint64 t0 = July2024(1) + 8 * HOUR;
            CTask* pTasks[4];
            const char szNames[] = "HABC";
            CShapes list;
            for (int i = 0; i < 4; ++i) {
                pTasks[i] = fx.AddTask(fx.Root(), 11 + i, t0, HOUR);
                pTasks[i]->m_bSubItem = i > 0;
            }
            for (const char* p = entry.pszSelected; *p; ++p)
                list.AddTail(pTasks[std::string(szNames).find(*p)]);
            ClearSubItemOfParents(list);
            std::string strFlags;
            for (CTask* pTask : pTasks)
                strFlags += pTask->m_bSubItem ? '1' : '0';
            CPPUNIT_ASSERT_EQUAL_MESSAGE(entry.pszName, std::string(entry.pszFlags), strFlags);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMoveShapesTest, "Model");
