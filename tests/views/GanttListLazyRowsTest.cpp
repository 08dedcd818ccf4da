// The Gantt list writes the cells of the rows around its top row when it builds and leaves
// the others to be written when needed. Over generated projects, a list built that way and
// a list that writes every row at once show and answer the same at random scroll positions,
// selections, column choices and changes of the project: rows, images, levels, every shown
// cell's text, the rows' text, the painted picture and the shapes' rows the chart draws by.
#include "BaseCalss/model/Shapes.h"
#include "tests/views/GanttListFixture.h"

#include <QImage>
#include <QPixmap>

#include <memory>
#include <random>

namespace
{
using C = CGanttListColumn;

// Lists made inside are written at once.
class CEagerRowsScope
{
public:
    CEagerRowsScope() { CGanttListCtrl::SetLazyRowsDefault(false); }
    ~CEagerRowsScope() { CGanttListCtrl::SetLazyRowsDefault(true); }
    CEagerRowsScope(const CEagerRowsScope&) = delete;
    CEagerRowsScope& operator=(const CEagerRowsScope&) = delete;
};

// A project of about nTasks tasks: packs up to three levels deep (some closed), tasks with
// names, starts and durations of their own, some sub items. The same seed builds the same
// project.
void BuildProject(CModelFixture& model, unsigned nSeed, int nTasks)
{
    std::mt19937 random(nSeed);
    qint64 nNextId = 100;
    int nMade = 0;
    std::function<void(CPack*, int)> fill = [&](CPack* pPack, int nDepth) {
        const int nChildren = nDepth == 0 ? 40 : 2 + int(random() % 30);
        for (int i = 0; i < nChildren && nMade < nTasks; ++i) {
            if (nDepth < 3 && random() % 6 == 0) {
                CPack* pSub = model.AddPack(pPack, nNextId++);
                pSub->m_strName = QStringLiteral("Pack %1").arg(nNextId);
                pSub->m_bExpanded = random() % 4 != 0;
                fill(pSub, nDepth + 1);
                pSub->UpdateTimeFromChildren();
            } else {
                const qint64 tStart = g_nJuly2024 + qint64(random() % 300) * 86400 + 8 * 3600;
                CTask* pTask = model.AddTask(pPack, nNextId++, tStart, qint64(1 + random() % 40) * 3600);
                pTask->m_strName = QStringLiteral("Task %1 of %2").arg(nNextId).arg(nDepth);
                pTask->m_bSubItem = random() % 9 == 0;
                ++nMade;
            }
        }
    };
    while (nMade < nTasks)
        fill(model.Root(), 0);
    model.Root()->UpdateTimeFromChildren();
    model.Root()->SetViewOrder(0);
}

std::string Where(int nTree, int nStep, const char* pszWhat)
{
    return "project " + std::to_string(nTree) + " step " + std::to_string(nStep) + ": " + pszWhat;
}

// Everything a row answers: data, level, image and the text and value of every shown cell.
// (A column shown and hidden again keeps, in a row written at once, the text it had while
// shown; a hidden column's cell is not part of what the list shows or answers.)
QString RowAnswer(const CMultiEditListCtrlExt& list, int nRow)
{
    QString strRow = QStringLiteral("%1|%2|%3").arg(list.GetItemData(nRow)).arg(list.GetItemIndent(nRow)).arg(
        list.GetItemValue(nRow, 0));
    for (int c = 0; c < list.GetColumnCountExt(); ++c) {
        if (list.IsColumnVisible(c))
            strRow += QStringLiteral("|%1:%2").arg(list.GetItemString(nRow, c)).arg(list.GetItemValue(nRow, c));
    }
    return strRow;
}

// Row of every shape by id.
QString ShapeRows(const CPack* pRoot)
{
    CShapes shapes;
    pRoot->GetAllShapes(shapes);
    QString strRows;
    for (const CShape* pShape : shapes)
        strRows += QStringLiteral("%1:%2 ").arg(pShape->m_nId).arg(pShape->m_nRow);
    return strRows;
}
} // namespace

class CGanttListLazyRowsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CGanttListLazyRowsTest);
    CPPUNIT_TEST(testBuildLeavesFarRowsToBeWritten);
    CPPUNIT_TEST(testLazyListEqualsListWrittenAtOnce);
    CPPUNIT_TEST(testConflictIconsFollowTheConflictColumn);
    CPPUNIT_TEST_SUITE_END();

public:
    // A build of 3,000 tasks writes the rows around the top row only; a far row is written
    // when it is read, with its level and image known before; the variance lists write
    // every row at once.
    void testBuildLeavesFarRowsToBeWritten()
    {
        CGanttListFixture fx(false);
        for (int i = 0; i < 3000; ++i)
            fx.model.AddTask(fx.model.Root(), 100 + i, g_nJuly2024 + 8 * 3600, 8 * 3600)->m_strName =
                QStringLiteral("Task %1").arg(i);
        fx.model.Root()->SetViewOrder(0);
        fx.Create(2);
        CMultiEditListCtrlExt& list = fx.List();
        CPPUNIT_ASSERT_EQUAL(3003, list.GetRowCount());
        CPPUNIT_ASSERT(!list.IsRowPending(0));
        CPPUNIT_ASSERT(list.IsRowPending(2990));
        CPPUNIT_ASSERT(fx.pList->GetWrittenRowCount() < 600);
        CPPUNIT_ASSERT_EQUAL(0, list.GetItemIndent(2500));
        CPPUNIT_ASSERT_EQUAL(quint64(2600), list.GetItemData(2500));
        CPPUNIT_ASSERT(list.IsRowPending(2500));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Task 2500"), list.GetItemString(2500, C::COLUMN_NAME));
        CPPUNIT_ASSERT_EQUAL(-1, list.GetItemValue(2500, 0));
        CPPUNIT_ASSERT(!list.IsRowPending(2500));
        // Scrolled there, a new build writes the rows there at once.
        fx.base.m_ptScroll[2].setY(24 * 2900);
        fx.pList->SyncVerticalScroll(24 * 2900);
        fx.pList->Reload();
        CPPUNIT_ASSERT(!list.IsRowPending(2950));
        CPPUNIT_ASSERT(list.IsRowPending(10));

        CGanttListFixture variance(false);
        for (int i = 0; i < 1000; ++i)
            variance.model.AddTask(variance.model.Root(), 100 + i, g_nJuly2024 + 8 * 3600, 8 * 3600);
        variance.model.Root()->SetViewOrder(0);
        variance.Create(3);
        for (int nRow = 0; nRow < variance.List().GetRowCount(); ++nRow)
            CPPUNIT_ASSERT(!variance.List().IsRowPending(nRow));
    }

    // Generated projects, each in a list built lazily and in one written at once, with
    // random optional columns shown; 50 random steps each: a scroll, a selection or a change
    // of names and open packs with a new build. After each step both lists draw the same
    // picture and give the same answers for the rows on screen; every tenth step, and at the
    // end, for every row.
    void testLazyListEqualsListWrittenAtOnce()
    {
        std::mt19937 random(20261216);
        for (int nTree = 0; nTree < 3; ++nTree) {
            const unsigned nSeed = unsigned(random());
            CGanttListFixture lazy(false);
            CGanttListFixture eager(false);
            BuildProject(lazy.model, nSeed, 1500 + 500 * nTree);
            BuildProject(eager.model, nSeed, 1500 + 500 * nTree);
            lazy.Create(2);
            {
                CEagerRowsScope scope;
                eager.Create(2);
            }
            CGanttListFixture* fixtures[] = {&lazy, &eager};
            const int nRows = lazy.List().GetRowCount();
            CPPUNIT_ASSERT_EQUAL(eager.List().GetRowCount(), nRows);
            CPPUNIT_ASSERT(lazy.List().IsRowPending(400));
            CPPUNIT_ASSERT(!eager.List().IsRowPending(400));
            // Some optional columns shown, in both.
            for (int k = 0; k < 6; ++k) {
                const int nColumn = 1 + int(random() % (C::COLUMN_COUNT - 1));
                if (!lazy.List().GetColumn(nColumn)->m_bOptional)
                    continue;
                for (CGanttListFixture* pFx : fixtures) {
                    pFx->List().ToggleColumnVisible(nColumn);
                    pFx->pList->Reload();
                }
            }
            CShapes shapes;
            lazy.model.Root()->GetAllShapes(shapes);
            QList<qint64> ids;
            for (const CShape* pShape : shapes)
                ids.append(pShape->m_nId);

            for (int nStep = 0; nStep < 50; ++nStep) {
                const qint64 nId = ids[qsizetype(random() % ids.size())];
                const int nScroll = 24 * int(random() % unsigned(nRows));
                const int nKind = int(random() % 3);
                for (CGanttListFixture* pFx : fixtures) {
                    CPack* pRoot = pFx->model.Root();
                    CShape* pShape = pRoot->GetShapeById(nId);
                    if (nKind == 0) {
                        pFx->base.m_ptScroll[2].setY(nScroll);
                        pFx->pList->SyncVerticalScroll(nScroll);
                    } else if (nKind == 1) {
                        pFx->base.m_pSelectShapes->RemoveAll();
                        pFx->base.m_pSelectShapes->AddTail(pShape);
                        pFx->pList->ShowShape();
                    } else {
                        pShape->m_strName += QStringLiteral(" (%1)").arg(nStep);
                        if (pShape->IsPack())
                            static_cast<CPack*>(pShape)->m_bExpanded = !static_cast<CPack*>(pShape)->m_bExpanded;
                        pRoot->SetViewOrder(0);
                        pFx->pList->Reload();
                    }
                    QCoreApplication::processEvents();
                }
                CMultiEditListCtrlExt& listLazy = lazy.List();
                CMultiEditListCtrlExt& listEager = eager.List();
                CPPUNIT_ASSERT_EQUAL_MESSAGE(Where(nTree, nStep, "rows"), listEager.GetRowCount(),
                                             listLazy.GetRowCount());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(Where(nTree, nStep, "top row"), listEager.GetTopIndex(),
                                             listLazy.GetTopIndex());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(Where(nTree, nStep, "selected row"), listEager.GetSelectedItem(),
                                             listLazy.GetSelectedItem());
                const QImage imageLazy = listLazy.viewport()->grab().toImage();
                const QImage imageEager = listEager.viewport()->grab().toImage();
                CPPUNIT_ASSERT_MESSAGE(Where(nTree, nStep, "picture"), imageLazy == imageEager);
                const bool bAll = nStep % 10 == 9;
                const int nFirst = bAll ? 0 : listLazy.GetTopIndex();
                const int nEnd =
                    bAll ? listLazy.GetRowCount() : qMin(listLazy.GetRowCount(), nFirst + listLazy.GetCountPerPage() + 1);
                for (int nRow = nFirst; nRow < nEnd; ++nRow)
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(Where(nTree, nStep, "row answers"), RowAnswer(listEager, nRow),
                                                 RowAnswer(listLazy, nRow));
                if (bAll) {
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(Where(nTree, nStep, "rows text"), eager.pList->GetRowsText(),
                                                 lazy.pList->GetRowsText());
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(Where(nTree, nStep, "shape rows"), ShapeRows(eager.model.Root()),
                                                 ShapeRows(lazy.model.Root()));
                    // Built again, the far rows are left to be written once more.
                    lazy.pList->Reload();
                    eager.pList->Reload();
                }
            }
        }
    }

    // Generated projects with late tasks against a status date: built with the conflict
    // column hidden, then shown and built again (lazily and at once), every row's conflict
    // icon is its shape's own, and hidden again the rows answer as before it was shown.
    void testConflictIconsFollowTheConflictColumn()
    {
        std::mt19937 random(20261217);
        int nIcons = 0;
        for (int nTree = 0; nTree < 3; ++nTree) {
            const unsigned nSeed = unsigned(random());
            for (const bool bLazy : {true, false}) {
                CGanttListFixture fx(false);
                BuildProject(fx.model, nSeed, 800);
                // One task a row: the row's icon is its shape's.
                CShapes shapes;
                fx.model.Root()->GetAllShapes(shapes);
                for (CShape* pShape : shapes)
                    pShape->m_bSubItem = false;
                fx.model.Root()->m_timeStatus = g_nJuly2024 + qint64(50 + nTree * 100) * 86400;
                std::unique_ptr<CEagerRowsScope> pEager(bLazy ? nullptr : new CEagerRowsScope);
                fx.Create(2);
                CMultiEditListCtrlExt& list = fx.List();
                if (list.IsColumnVisible(C::COLUMN_CONFLICT)) {
                    list.ToggleColumnVisible(C::COLUMN_CONFLICT);
                    fx.pList->Reload();
                }
                QStringList hidden;
                for (int nRow = 0; nRow < list.GetRowCount(); ++nRow)
                    hidden.append(RowAnswer(list, nRow));
                list.ToggleColumnVisible(C::COLUMN_CONFLICT);
                fx.pList->Reload();
                CPPUNIT_ASSERT(list.IsColumnVisible(C::COLUMN_CONFLICT));
                const CPack* pRoot = fx.model.Root();
                for (int nRow = 0; nRow < list.GetRowCount(); ++nRow) {
                    const qint64 nId = qint64(list.GetItemData(nRow));
                    if (nId == 0)
                        continue;
                    const CShape* pShape = pRoot->GetPackById(nId);
                    if (!pShape)
                        pShape = pRoot->GetTaskById(nId);
                    CPPUNIT_ASSERT(pShape);
                    const int nExpected = pShape->GetConflictImage();
                    CPPUNIT_ASSERT_EQUAL_MESSAGE("tree " + std::to_string(nTree) + " row " + std::to_string(nRow),
                                                 nExpected, list.GetItemValue(nRow, C::COLUMN_CONFLICT));
                    nIcons += nExpected >= 0 ? 1 : 0;
                }
                list.ToggleColumnVisible(C::COLUMN_CONFLICT);
                fx.pList->Reload();
                for (int nRow = 0; nRow < list.GetRowCount(); ++nRow)
                    CPPUNIT_ASSERT_EQUAL(hidden[nRow], RowAnswer(list, nRow));
            }
        }
        CPPUNIT_ASSERT(nIcons > 0);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CGanttListLazyRowsTest, "Panes");
