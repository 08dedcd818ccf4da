#include "BaseCalss/document/ProgressLine.h"
#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "foundation/DateTimeText.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"
#include "tests/document/RecordingDocumentUi.h"
#include "tests/views/GanttListFixture.h"
#include "views/TableListCtrl.h"

#include <QCursor>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <random>
#include <set>

namespace
{
using C = CGanttListColumn;

QString FixturePath()
{
    return qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/views/small.kpj");
}

std::unique_ptr<CPack> ReadProjectFile(const QString& strPath)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    CMemFile memory(file.readAll());
    CArchive ar(&memory, CArchive::load);
    auto pPack = std::make_unique<CPack>();
    CMapShapes mapShapes;
    if (!pPack->Serialize(ar, &mapShapes, true, true))
        return nullptr;
    return pPack;
}

// A random tree of packs and tasks below the root: up to three levels, some sub items,
// some closed packs.
void BuildRandomTree(CModelFixture& model, std::mt19937& random)
{
    qint64 nNextId = 100;
    std::function<void(CPack*, int)> fill = [&](CPack* pPack, int nDepth) {
        const int nChildren = int(random() % 5);
        for (int i = 0; i < nChildren; ++i) {
            if (nDepth < 3 && random() % 3 == 0) {
                CPack* pSub = model.AddPack(pPack, nNextId++);
                pSub->m_bExpanded = random() % 3 != 0;
                fill(pSub, nDepth + 1);
            } else {
                CTask* pTask = model.AddTask(pPack, nNextId++, g_nJuly2024 + 8 * 3600, 8 * 3600);
                pTask->m_bSubItem = random() % 4 == 0;
            }
        }
    };
    fill(model.Root(), 0);
    model.Root()->UpdateTimeFromChildren();
    model.Root()->SetViewOrder(0);
}

// A click (or double click) of the button at a point of the hosted list (list coordinates),
// with the cursor put there first as a user's pointer would be.
void ClickList(CMultiEditListCtrlExt& list, Qt::MouseButton button, const QPoint& point, bool bDouble = false)
{
    QWidget* pViewport = list.viewport();
    const QPoint pointViewport = point - pViewport->geometry().topLeft();
    QCursor::setPos(pViewport->mapToGlobal(pointViewport));
    if (bDouble)
        QTest::mouseDClick(pViewport, button, Qt::NoModifier, pointViewport);
    else
        QTest::mouseClick(pViewport, button, Qt::NoModifier, pointViewport);
    QCoreApplication::processEvents();
}

// A point in the name cell of a row, in list coordinates.
QPoint RowPoint(const CMultiEditListCtrlExt& list, int nRow)
{
    QRect rect;
    list.GetSubItemRect(nRow, CGanttListColumn::COLUMN_NAME, CListCtrl::LVIR_BOUNDS, rect);
    return rect.center();
}

// The messages of a list that start with the message number.
QStringList MessagesOf(const QStringList& messages, unsigned nMessage)
{
    const QString strPrefix = QString::number(nMessage) + u':';
    QStringList result;
    for (const QString& strMessage : messages) {
        if (strMessage.startsWith(strPrefix))
            result.append(strMessage);
    }
    return result;
}

// The pane menus asked for, as "pane kind/menu index".
QStringList g_menusShown;
void RecordPaneMenu(CBaseCtrl* pPane, const QPoint&, int nMenuIndex)
{
    g_menusShown.append(QStringLiteral("%1/%2").arg(pPane ? pPane->GetTypeCtrl() : -1).arg(nMenuIndex));
}
} // namespace

class CGanttListTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CGanttListTest);
    CPPUNIT_TEST(testColumnTable);
    CPPUNIT_TEST(testFixtureFileRowsEqualModel);
    CPPUNIT_TEST(testRowCases);
    CPPUNIT_TEST(testOpenCloseOverGeneratedTrees);
    CPPUNIT_TEST(testRowsText);
    CPPUNIT_TEST(testSelectionMessages);
    CPPUNIT_TEST(testNewItemRowAndEditability);
    CPPUNIT_TEST(testElementCellEditKeepsProject);
    CPPUNIT_TEST(testAlignmentAndFont);
    CPPUNIT_TEST(testVarianceTwoLineCells);
    CPPUNIT_TEST(testUnchangedRowIsNotRewritten);
    CPPUNIT_TEST(testSyncVerticalScroll);
    CPPUNIT_TEST(testLayoutReloadPostsOnlyOnDifference);
    CPPUNIT_TEST(testUnfoldNarrowsFirstColumn);
    CPPUNIT_TEST(testFitColumnWidthFillsTheListWidth);
    CPPUNIT_TEST(testOnlyVisibleRowsArePainted);
    CPPUNIT_TEST(testDoubleClick);
    CPPUNIT_TEST(testLeftClickReselectsInVarianceList);
    CPPUNIT_TEST(testReloadRenewsPanelBaselinePair);
    CPPUNIT_TEST(testRightClickSetsContextAndOpensMenu);
    CPPUNIT_TEST(testUserFieldCellsOfSharedRowsStayClosed);
    CPPUNIT_TEST(testBalanceColumnsColourByTheirOwnKind);
    CPPUNIT_TEST(testCostCellsWithoutWarningTakeTheRowColours);
    CPPUNIT_TEST(testReserveColumnsSayCalendarDays);
    CPPUNIT_TEST_SUITE_END();

public:
    // The columns against the definition table: kind, alignment, width, edit mode, whether
    // shown at first and whether the user may show and hide them, per pane kind.
    void testColumnTable()
    {
        static const struct {
            int nColumn;
            int nKind;
            int nFormat;
            int nWidth;
            bool bEdit;
            bool bShownGantt;
            bool bShownVariance;
            bool bChooseGantt;
            bool bChooseVariance;
        } cases[] = {
            {C::COLUMN_NUMBER, 11, 0, 100, false, true, true, false, false},
            {C::COLUMN_ATTACHMENT, 0, 0, 30, false, false, false, true, true},
            {C::COLUMN_NAME, 0, 0, 240, true, true, true, true, true},
            {C::COLUMN_PRIORITY, 2, 0, 90, true, false, false, true, true},
            {C::COLUMN_PHYSICAL_VOLUME, 2, 1, 40, true, false, false, true, true},
            {C::COLUMN_PHYSICAL_VOLUME_DIFF, 10, 1, 30, false, false, false, false, true},
            {C::COLUMN_LABOUR_INTENSITY_COMPENSATOR, 2, 1, 30, false, false, false, true, true},
            {C::COLUMN_DURATION, 2, 1, 50, true, true, true, true, true},
            {C::COLUMN_DURATION_DIFF, 10, 1, 40, false, false, false, false, true},
            {C::COLUMN_START_DATE_TIME, 4, 0, 95, true, true, true, true, true},
            {C::COLUMN_START_DATE, 5, 0, 60, true, false, false, true, true},
            {C::COLUMN_START_WEEK, 6, 0, 80, true, false, false, true, true},
            {C::COLUMN_EARLIEST_START, 4, 0, 95, false, false, false, true, false},
            {C::COLUMN_EXTRA_COST, 3, 1, 65, true, false, false, true, true},
            {C::COLUMN_COST, 3, 1, 65, false, true, true, true, true},
            {C::COLUMN_PERCENT, 2, 1, 60, true, true, false, true, true},
            {C::COLUMN_PAYMENT_DATE, 5, 0, 65, true, false, false, true, true},
            {C::COLUMN_EMPLOYEE_BALANCE, 10, 1, 30, false, false, false, true, false},
            {C::COLUMN_NOTES, 14, 0, 65, false, false, false, true, true},
            {C::COLUMN_USER_FIELD, 0, 0, 60, true, false, false, true, true},
            {C::COLUMN_USER_FIELD + 19, 0, 0, 60, true, false, false, true, true},
        };
        for (int nKind : {2, 3}) {
            CGanttListFixture fx;
            fx.Create(nKind);
            CPPUNIT_ASSERT_EQUAL(93, fx.List().GetColumnCountExt());
            for (const auto& c : cases) {
                const std::string name = "column " + std::to_string(c.nColumn) + " kind " + std::to_string(nKind);
                const CVelmoraxListCtrlExt::CColumn* pColumn = fx.List().GetColumn(c.nColumn);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(name, c.nKind, pColumn->m_nKind);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(name, c.nFormat, pColumn->m_nFormat);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(name, c.nWidth, pColumn->m_nDefaultWidth);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(name, c.bEdit && nKind == 2 ? 3 : 0, pColumn->m_nEditMode);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(name, nKind == 2 ? c.bShownGantt : c.bShownVariance, pColumn->m_bVisible);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(name, nKind == 2 ? c.bChooseGantt : c.bChooseVariance,
                                             pColumn->m_bOptional);
            }
        }
    }

    // The fixture file: every row shows the element the tree walk expects, with its number,
    // name and dates.
    void testFixtureFileRowsEqualModel()
    {
        std::unique_ptr<CPack> pFile = ReadProjectFile(FixturePath());
        CPPUNIT_ASSERT_MESSAGE("tests/data/views/small.kpj", pFile != nullptr);
        CGanttListFixture fx(false);
        fx.AttachRoot(pFile.get());
        // With more than one pack, the last pack that holds a task is shown closed.
        CPacks packs;
        pFile->GetAllPacks(packs);
        CPack* pClosed = nullptr;
        for (CPack* pPack : packs) {
            if (!pPack->m_tasks.IsEmpty() && packs.GetCount() > 1)
                pClosed = pPack;
        }
        if (pClosed)
            pClosed->m_bExpanded = 0;
        fx.Create(2);
        const QList<SExpectedRow> expected = ExpectedRows(pFile.get());
        CPPUNIT_ASSERT_EQUAL(RowsText(expected), RowsText(ActualRows(fx.List(), 3)));
        CPPUNIT_ASSERT(expected.size() >= 3);
        for (int nRow = 0; nRow < expected.size(); ++nRow) {
            const CShape* pShape = pFile->GetShapeById(expected[nRow].nId);
            const std::string name = "row " + std::to_string(nRow);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, nRow, int(pShape->m_nRow));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, QString(expected[nRow].nLevel, u' ') + pShape->GetNumberText(),
                                         fx.List().GetItemString(nRow, C::COLUMN_NUMBER));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, pShape->m_strName, fx.List().GetItemString(nRow, C::COLUMN_NAME));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, FormatDateTime(pShape->m_timeStart),
                                         fx.List().GetItemString(nRow, C::COLUMN_START_DATE_TIME));
            // A task row ends with the latest finish of its task and sub items.
            qint64 tFinish = pShape->m_timeFinish;
            CShapes listAll;
            pFile->GetAllShapes(listAll);
            for (const CShape* pOther : listAll) {
                if (!pShape->IsPack() && pOther->m_nRow == nRow)
                    tFinish = qMax(tFinish, pOther->m_timeFinish);
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, FormatDateTime(tFinish),
                                         fx.List().GetItemString(nRow, C::COLUMN_FINISH_DATE_TIME));
        }
        // The closed pack's tasks have no row.
        if (pClosed) {
            for (const CTask* pTask : pClosed->m_tasks)
                CPPUNIT_ASSERT_EQUAL(qint32(-1), pTask->m_nRow);
        }
    }

    // Open and closed packs, sub items, the tail rows and the kinds without them.
    void testRowCases()
    {
        static const struct {
            const char* name;
            int nKind;
            bool bEmpty;
            bool bOpenDrawings;
            bool bCloseDesign;
            const char* rows;
        } cases[] = {
            {"empty project", 2, true, false, false, ""},
            {"closed pack", 2, false, false, false, "10/0/1 11/1/-1 12/1/-1 14/1/0 20/0/-1 30/0/1 31/1/-1"},
            {"opened pack", 2, false, true, false, "10/0/1 11/1/-1 12/1/-1 14/1/1 15/2/-1 20/0/-1 30/0/1 31/1/-1"},
            {"closed top pack", 2, false, false, true, "10/0/0 20/0/-1 30/0/1 31/1/-1"},
            {"variance view", 3, false, false, false, "10/0/1 11/1/-1 12/1/-1 14/1/0 20/0/-1 30/0/1 31/1/-1"},
        };
        for (const auto& c : cases) {
            CGanttListFixture fx(!c.bEmpty);
            if (!c.bEmpty) {
                fx.model.Root()->GetPackById(14)->m_bExpanded = c.bOpenDrawings;
                fx.model.Root()->GetPackById(10)->m_bExpanded = !c.bCloseDesign;
            }
            fx.Create(c.nKind);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, QString::fromLatin1(c.rows),
                                         RowsText(ActualRows(fx.List(), fx.TailRows())));
            const int n = fx.List().GetRowCount();
            if (c.nKind == 2) {
                CPPUNIT_ASSERT_MESSAGE(c.name, n >= 3);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, QStringLiteral("*"), fx.List().GetItemString(n - 3, 0));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, QString(), fx.List().GetItemString(n - 2, 0));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, QString(), fx.List().GetItemString(n - 1, 0));
                for (int nRow = n - 3; nRow < n; ++nRow)
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, quint64(0), fx.List().GetItemData(nRow));
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, n, fx.List().GetItemCount());
        }
    }

    // Generated trees, then random opening and closing with a reload after each: the rows
    // always equal the depth-first walk, followed by the three tail rows.
    void testOpenCloseOverGeneratedTrees()
    {
        std::mt19937 random(4711);
        for (int nTree = 0; nTree < 25; ++nTree) {
            CGanttListFixture fx(false);
            BuildRandomTree(fx.model, random);
            fx.Create(2);
            CPacks packs;
            fx.model.Root()->GetAllPacks(packs);
            QList<CPack*> listPacks;
            for (CPack* pPack : packs)
                listPacks.append(pPack);
            for (int nStep = 0; nStep < 12; ++nStep) {
                const std::string name = "tree " + std::to_string(nTree) + " step " + std::to_string(nStep);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(name, RowsText(ExpectedRows(fx.model.Root())),
                                             RowsText(ActualRows(fx.List(), 3)));
                const int n = fx.List().GetRowCount();
                CPPUNIT_ASSERT_EQUAL_MESSAGE(name, QStringLiteral("*"), fx.List().GetItemString(n - 3, 0));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(name, n, fx.List().GetItemCount());
                for (int nRow = 0; nRow < n - 3; ++nRow) {
                    const CShape* pShape = fx.model.Root()->GetShapeById(qint64(fx.List().GetItemData(nRow)));
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(name, pShape->m_strName,
                                                 fx.List().GetItemString(nRow, C::COLUMN_NAME));
                }
                if (listPacks.isEmpty())
                    break;
                CPack* pToggle = listPacks[qsizetype(random() % listPacks.size())];
                pToggle->m_bExpanded = !pToggle->m_bExpanded;
                fx.pList->Reload();
            }
        }
    }

    // The self-test text: names with ";" and line breaks as blanks, each followed by "#".
    void testRowsText()
    {
        CGanttListFixture fx;
        fx.model.Root()->GetPackById(14)->m_bExpanded = 1;
        fx.Create(2);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Design#Specify#Review#Drawings#Sketches  first round#Build#Test#"
                                            "Acceptance####"),
                             fx.pList->GetRowsText());
    }

    // Selecting rows: a task row and a pack row name their element, the new-item row opens
    // the name editor, a blank row asks for the project information; open and close go to
    // the main view as posts.
    void testSelectionMessages()
    {
        CGanttListFixture fx;
        fx.Create(2);
        CMultiEditListCtrlExt& list = fx.List();
        const int n = list.GetRowCount();
        fx.mainView.m_messages.clear();
        list.SetSelectedItem(1);
        list.SetSelectedItem(0);
        list.SetSelectedItem(n - 1);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("1050:11 1047:10 1039:0"), fx.mainView.m_messages.join(u' '));
        CPPUNIT_ASSERT_EQUAL(n - 1, fx.pList->GetCurrentRow());
        list.SetSelectedItem(n - 3);
        CPPUNIT_ASSERT_EQUAL(n - 3, list.m_nEditItem);
        CPPUNIT_ASSERT_EQUAL(list.GetDisplayIndex(C::COLUMN_NAME), list.m_nEditColumn);

        fx.mainView.m_messages.clear();
        fx.pList->OpenItem(3);
        fx.pList->CloseItem(0);
        CPPUNIT_ASSERT(fx.mainView.m_messages.isEmpty());
        QCoreApplication::processEvents();
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("1100:14 1101:10"), fx.mainView.m_messages.join(u' '));

        // A selection while the list rebuilds is not reported.
        fx.mainView.m_messages.clear();
        CShape* pSelected = fx.model.Root()->GetShapeById(31);
        fx.base.m_pSelectShapes->AddTail(pSelected);
        fx.pList->Reload();
        CPPUNIT_ASSERT_EQUAL(int(pSelected->m_nRow), list.GetSelectedItem());
        CPPUNIT_ASSERT(!fx.mainView.m_messages.join(u' ').contains(QStringLiteral("1050")));
    }

    // Which cells may be edited: the new-item row only in the name, the blank rows not at
    // all, packs per their rules, tasks per the configuration.
    void testNewItemRowAndEditability()
    {
        CGanttListFixture fx;
        fx.Create(2);
        const int n = fx.List().GetRowCount();
        CConfig& config = fx.model.Root()->m_config.Get();
        auto editable = [&](int nRow, int nColumn) {
            int nEditMode = fx.List().GetColumn(nColumn)->m_nEditMode;
            fx.pList->IsCellEditable(nEditMode, nRow, nColumn);
            return nEditMode != 0;
        };
        static const struct {
            const char* name;
            int nRow; // -3 .. -1 count from the end
            int nColumn;
            bool bEditLabour;
            bool bFixPack;
            bool bExpected;
        } cases[] = {
            {"new-item name", -3, C::COLUMN_NAME, true, false, true},
            {"new-item start", -3, C::COLUMN_START_DATE_TIME, true, false, false},
            {"blank row name", -2, C::COLUMN_NAME, true, false, false},
            {"task name", 1, C::COLUMN_NAME, true, false, true},
            {"task effort on", 1, C::COLUMN_LABOUR_INTENSITY, true, false, true},
            {"task effort off", 1, C::COLUMN_LABOUR_INTENSITY, false, false, false},
            {"pack effort", 0, C::COLUMN_LABOUR_INTENSITY, true, false, false},
            {"pack start, not fixed", 0, C::COLUMN_START_DATE_TIME, true, false, false},
            {"pack start, fixed", 0, C::COLUMN_START_DATE_TIME, true, true, true},
            {"pack code", 0, C::COLUMN_CODE, true, false, true},
            {"task status", 1, C::COLUMN_STATUS, true, false, false},
            {"two tasks on a row", 2, C::COLUMN_DURATION, true, false, false},
            {"two tasks on a row, name", 2, C::COLUMN_NAME, true, false, true},
        };
        for (const auto& c : cases) {
            config.m_bEditLabourIntensity = c.bEditLabour;
            fx.model.Root()->GetPackById(10)->m_bFixTime = c.bFixPack;
            const int nRow = c.nRow < 0 ? n + c.nRow : c.nRow;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bExpected, editable(nRow, c.nColumn));
        }
        fx.pList->SetFolded(true);
        CPPUNIT_ASSERT(!editable(1, C::COLUMN_NAME));
    }

    // A typed name in a task's cell does not change the project by itself: the row shows the
    // project's name again and no message reaches the main view.
    void testElementCellEditKeepsProject()
    {
        CGanttListFixture fx;
        fx.Create(2);
        CMultiEditListCtrlExt& list = fx.List();
        const CTask* pTask = fx.pList->GetTaskOfRow(1);
        CPPUNIT_ASSERT(pTask);
        const QString strName = pTask->m_strName;
        const QString strCell = list.GetItemString(1, C::COLUMN_NAME);
        fx.mainView.m_messages.clear();
        list.CVelmoraxListCtrlExt::EditCell(1, list.GetDisplayIndex(C::COLUMN_NAME));
        auto* pEdit =
            dynamic_cast<QLineEdit*>(list.GetEditingColumn() ? list.GetEditingColumn()->GetEditorWnd() : nullptr);
        CPPUNIT_ASSERT(pEdit);
        pEdit->setText(QStringLiteral("Renamed"));
        list.EndEdit(true);
        CPPUNIT_ASSERT_EQUAL(strName, pTask->m_strName);
        CPPUNIT_ASSERT_EQUAL(strCell, list.GetItemString(1, C::COLUMN_NAME));
        CPPUNIT_ASSERT(!fx.mainView.m_messages.contains(QStringLiteral("%1:0").arg(WM_VIEW_NEWSHAPE)));
    }

    // User-field cells that begin like a number are right-aligned; the font of pack rows is
    // bold and never taller than the row allows.
    // The reserve and date-difference columns count calendar time, the display unit's seconds
    // (a reserve over a weekend counts its Saturday and Sunday): at the day positions their
    // unit says calendar days, where the duration's says working days.
    void testReserveColumnsSayCalendarDays()
    {
        static const struct {
            int nPosition;
            bool bCalendarDays;
        } cases[] = {{0, false}, {1, false}, {2, true}, {3, true}, {4, false}};
        for (const auto& c : cases) {
            const std::string name = "duration position " + std::to_string(c.nPosition);
            CGanttListFixture fx;
            g_settings.Builder.bReserve = true; // the fixture's settings, put back after it
            fx.model.Root()->m_config.Get().m_nScalePosDuration = c.nPosition;
            CTask* pTask = fx.model.Root()->GetTaskById(11);
            pTask->m_timeEarliestStart = pTask->m_timeStart - 3 * 86400;
            pTask->m_timeLatestFinish = pTask->m_timeFinish;
            fx.Create(2);
            fx.List().GetColumn(C::COLUMN_START_RESERVE)->m_bVisible = true;
            fx.List().RebuildColumns();
            fx.pList->Reload();
            for (int nColumn :
                 {C::COLUMN_START_RESERVE, C::COLUMN_FINISH_RESERVE, C::COLUMN_START_DIFF, C::COLUMN_FINISH_DIFF}) {
                const QString strUnit = fx.List().GetColumn(nColumn)->m_strMetric;
                CPPUNIT_ASSERT_MESSAGE(name, !strUnit.isEmpty());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(name + ", column " + std::to_string(nColumn), c.bCalendarDays,
                                             strUnit.contains(QStringLiteral("calendar")));
            }
            if (c.bCalendarDays)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(name, QStringLiteral("3"),
                                             fx.List().GetItemString(pTask->m_nRow, C::COLUMN_START_RESERVE).trimmed());
        }
    }

    void testAlignmentAndFont()
    {
        CGanttListFixture fx;
        fx.Create(2);
        static const struct {
            const char* text;
            unsigned nExpected;
        } cases[] = {{"12 h", DT_RIGHT}, {"-3", DT_RIGHT}, {".5", DT_RIGHT}, {"abc", DT_LEFT}, {"", DT_LEFT}};
        for (const auto& c : cases) {
            fx.List().SetItemString(1, C::COLUMN_USER_FIELD + 2, QString::fromLatin1(c.text));
            unsigned nFormat = DT_LEFT;
            fx.pList->GetCellAlignment(nFormat, false, 1, C::COLUMN_USER_FIELD + 2);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.text, c.nExpected, nFormat & (DT_RIGHT | DT_CENTER));
            nFormat = DT_LEFT;
            fx.List().SetItemString(1, C::COLUMN_CODE, QString::fromLatin1(c.text));
            fx.pList->GetCellAlignment(nFormat, false, 1, C::COLUMN_CODE);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.text, DT_LEFT, nFormat);
        }
        LOGFONTW font{};
        fx.pList->GetCellFont(font, false, 0, C::COLUMN_NAME);
        CPPUNIT_ASSERT_EQUAL(qint32(800), qint32(font.lfWeight));
        CPPUNIT_ASSERT_EQUAL(qint32(-12), qint32(font.lfHeight));
        fx.List().SetRowHeight(14);
        fx.pList->GetCellFont(font, false, 1, C::COLUMN_NAME);
        CPPUNIT_ASSERT_EQUAL(qint32(-11), qint32(font.lfHeight));
        CPPUNIT_ASSERT(font.lfWeight != 800);
    }

    // The time variance view: baseline and current value on two lines, equal lines
    // collapsed in the collapsed columns, "-" for the missing side, differences, the
    // difference colour, the progress shifts and a row for a task deleted since.
    void testVarianceTwoLineCells()
    {
        CGanttListFixture fx;
        fx.model.AddBaselineCopy();
        CPack* pRoot = fx.model.Root();
        CTask* pMoved = pRoot->GetTaskById(11);
        pMoved->m_timeStart += 7200;
        pMoved->m_timeFinish += 7200;
        CTask* pAdded = fx.model.AddTask(pRoot->GetPackById(30), 32, g_nJuly2024 + 22 * 86400 + 8 * 3600, 8 * 3600);
        pAdded->m_strName = QStringLiteral("Added");
        CTask* pGone = pRoot->GetTaskById(20);
        pRoot->UnregisterShape(pGone);
        pRoot->RemoveShape(pGone);
        delete pGone;
        pRoot->SetViewOrder(0);
        g_settings.bDrawProgressStart = true;
        pRoot->m_config.Get().m_nScalePosDuration = 1;
        fx.Create(3);
        for (int nColumn : {C::COLUMN_LABOUR_INTENSITY_DONE, C::COLUMN_START_DIFF})
            fx.List().GetColumn(nColumn)->m_bVisible = true;
        fx.List().RebuildColumns();
        fx.pList->Reload();
        CMultiEditListCtrlExt& list = fx.List();

        const int nMoved = pMoved->m_nRow;
        const QString strBaseStart = FormatDateTime(pMoved->m_timeStart - 7200);
        CPPUNIT_ASSERT_EQUAL(strBaseStart + u'\n' + FormatDateTime(pMoved->m_timeStart),
                             list.GetItemString(nMoved, C::COLUMN_START_DATE_TIME));
        const int nUnmoved = pRoot->GetTaskById(31)->m_nRow;
        CPPUNIT_ASSERT_EQUAL(FormatDateTime(pRoot->GetTaskById(31)->m_timeStart),
                             list.GetItemString(nUnmoved, C::COLUMN_START_DATE_TIME));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("0\n0"), list.GetItemString(nUnmoved, C::COLUMN_LABOUR_INTENSITY_DONE));
        CPPUNIT_ASSERT_EQUAL(QString(), list.GetItemString(nUnmoved, C::COLUMN_START_DIFF));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("+2"), list.GetItemString(nMoved, C::COLUMN_START_DIFF));

        const int nAdded = pAdded->m_nRow;
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("-\n") + FormatDateTime(pAdded->m_timeStart),
                             list.GetItemString(nAdded, C::COLUMN_START_DATE_TIME));
        CPPUNIT_ASSERT_EQUAL(QString(), list.GetItemString(nAdded, C::COLUMN_START_DIFF));
        CPPUNIT_ASSERT(!list.GetItemString(nAdded, C::COLUMN_NUMBER).contains(u'?'));

        int nGoneRow = -1;
        for (int nRow = 0; nRow < list.GetRowCount(); ++nRow) {
            if (list.GetItemData(nRow) == 20)
                nGoneRow = nRow;
        }
        CPPUNIT_ASSERT(nGoneRow > nAdded);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("?"), list.GetItemString(nGoneRow, C::COLUMN_NUMBER).trimmed());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Build"), list.GetItemString(nGoneRow, C::COLUMN_NAME));

        COLORREF colourBack = RGB(255, 255, 255);
        COLORREF colourText = 0;
        fx.pList->GetCellColors(colourBack, colourText, false, nMoved, C::COLUMN_START_DATE_TIME);
        CPPUNIT_ASSERT_EQUAL(g_settings.colorrefDifferenz, colourBack);
        colourBack = RGB(255, 255, 255);
        fx.pList->GetCellColors(colourBack, colourText, false, nUnmoved, C::COLUMN_LABOUR_INTENSITY_DONE);
        CPPUNIT_ASSERT_EQUAL(COLORREF(RGB(255, 255, 255)), colourBack);

        bool bShift = false;
        for (const CDiff* pDiff : *fx.base.m_pProgressLine) {
            if (pDiff->m_nRow == nMoved) {
                CPPUNIT_ASSERT_EQUAL(qint64(-7200), pDiff->m_nDifference);
                bShift = true;
            }
        }
        CPPUNIT_ASSERT(bShift);
        CPPUNIT_ASSERT_EQUAL(0, fx.TailRows());
    }

    // A second build over an unchanged model writes no row.
    void testUnchangedRowIsNotRewritten()
    {
        CGanttListFixture fx;
        fx.Create(2);
        const qint64 nWritten = fx.pList->GetWrittenRowCount();
        CPPUNIT_ASSERT(nWritten >= 6);
        fx.pList->Reload();
        CPPUNIT_ASSERT_EQUAL(nWritten, fx.pList->GetWrittenRowCount());
        fx.model.Root()->GetTaskById(31)->m_strName = QStringLiteral("Renamed");
        fx.pList->Reload();
        CPPUNIT_ASSERT_EQUAL(nWritten + 1, fx.pList->GetWrittenRowCount());
    }

    // An origin of 250 pixels with rows of 24 puts row 10 on top and stores 240.
    void testSyncVerticalScroll()
    {
        CGanttListFixture fx(false);
        for (int i = 0; i < 40; ++i)
            fx.model.AddTask(fx.model.Root(), 100 + i, g_nJuly2024 + 8 * 3600, 8 * 3600);
        fx.model.Root()->SetViewOrder(0);
        fx.Create(2);
        CPPUNIT_ASSERT_EQUAL(24, fx.List().GetRowHeight());
        fx.base.m_ptScroll[2].setY(250);
        CPPUNIT_ASSERT_EQUAL(240, fx.pList->SyncVerticalScroll(250));
        CPPUNIT_ASSERT_EQUAL(10, fx.List().GetTopIndex());
        CPPUNIT_ASSERT_EQUAL(240, fx.base.m_ptScroll[2].y());
        // Back up by a little more than one row: one row up.
        fx.base.m_ptScroll[2].setY(215);
        CPPUNIT_ASSERT_EQUAL(-48, fx.pList->SyncVerticalScroll(-25));
        CPPUNIT_ASSERT_EQUAL(8, fx.List().GetTopIndex());
        CPPUNIT_ASSERT_EQUAL(192, fx.base.m_ptScroll[2].y());
    }

    // The layout reload posts the re-layout message only when the stored layout differs.
    void testLayoutReloadPostsOnlyOnDifference()
    {
        CGanttListFixture fx;
        fx.Create(2);
        QCoreApplication::processEvents();
        fx.pList->resize(800, 300);
        CControlConfig* pLayout = fx.base.GetControlConfig(false);
        CMultiEditListCtrlExt& list = fx.List();
        const int nLast = list.GetColumnIndex(list.GetShownColumnCount() - 1);
        list.SetColumnWidth(nLast, list.GetColumnWidth(nLast) + fx.pList->width() - list.GetTotalColumnWidth());
        pLayout->m_strColumnWidths = list.GetColumnWidthsText();
        pLayout->m_strColumnVisibles = list.GetColumnVisibilityText();
        pLayout->m_strColumnOrders = list.GetColumnOrderText();
        pLayout->m_nWidthLeft = fx.pList->width();
        fx.pWindow->m_nRelayouts = 0;
        fx.pList->CBaseListCtrl::Reload();
        QCoreApplication::processEvents();
        CPPUNIT_ASSERT_EQUAL(0, fx.pWindow->m_nRelayouts);
        pLayout->m_strColumnVisibles.replace(0, 4, QStringLiteral("1,1,"));
        fx.pList->CBaseListCtrl::Reload();
        CPPUNIT_ASSERT(list.IsColumnVisible(C::COLUMN_ATTACHMENT));
        QCoreApplication::processEvents();
        CPPUNIT_ASSERT(fx.pWindow->m_nRelayouts >= 1);
    }

    // Unfolding a list wider than its window narrows column 0, but never below 50.
    void testUnfoldNarrowsFirstColumn()
    {
        CGanttListFixture fx;
        fx.Create(2, QSize(600, 300));
        CMultiEditListCtrlExt& list = fx.List();
        g_settings.nScrollBarWidth = 17;
        list.SetColumnWidth(0, 300);
        list.SetColumnWidth(
            C::COLUMN_NAME,
            900 - 300 - (list.GetTotalColumnWidth() - list.GetColumnWidth(0) - list.GetColumnWidth(C::COLUMN_NAME)));
        CPPUNIT_ASSERT_EQUAL(900, list.GetTotalColumnWidth());
        fx.pList->SetFolded(false);
        CPPUNIT_ASSERT_EQUAL(50, list.GetColumnWidth(0));
        // The same columns in a window of 800: 300 + 800 - 5 - 900 - 1.
        fx.pWindow->resize(800, 300);
        list.SetColumnWidth(0, 300);
        CPPUNIT_ASSERT_EQUAL(900, list.GetTotalColumnWidth());
        fx.pList->SetFolded(false);
        CPPUNIT_ASSERT_EQUAL(194, list.GetColumnWidth(0));
        // Columns narrower than the window stay.
        fx.pWindow->resize(1200, 300);
        fx.pList->SetFolded(false);
        CPPUNIT_ASSERT_EQUAL(194, list.GetColumnWidth(0));
    }

    // The columns fill the configured list width less one pixel: the last shown column (the
    // first column while folded) takes the difference; a width one pixel wider than the
    // columns changes nothing, and a column never gets a negative width.
    void testFitColumnWidthFillsTheListWidth()
    {
        CGanttListFixture fx;
        fx.Create(2, QSize(900, 300));
        CMultiEditListCtrlExt& list = fx.List();
        CControlConfig* pLayout = fx.base.GetControlConfig(false);
        const int nLast = list.GetColumnIndex(list.GetShownColumnCount() - 1);
        list.SetColumnWidth(nLast, 60);
        const struct {
            const char* name;
            bool bFolded;
            int nExtra; // the configured width less the columns' width and one pixel
            int nExpectedColumn0, nExpectedLast;
        } cases[] = {
            {"one pixel wider: nothing", false, 0, -1, 60},
            {"wider: the last column grows", false, 40, -1, 100},
            {"narrower: the last column shrinks", false, -25, -1, 35},
            {"much narrower: never below 0", false, -500, -1, 0},
            {"folded: the first column grows", true, 30, -2, 60},
        };
        for (const auto& c : cases) {
            list.SetColumnWidth(nLast, 60);
            const int nColumn0 = list.GetColumnWidth(0);
            const int a = c.bFolded ? nColumn0 : list.GetTotalColumnWidth();
            pLayout->m_nWidthLeft = a + 1 + c.nExtra;
            fx.pList->SetFolded(c.bFolded);
            fx.pList->FitColumnWidth();
            const int nExpected0 = c.nExpectedColumn0 == -1 ? nColumn0 : nColumn0 + c.nExtra;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, nExpected0, list.GetColumnWidth(0));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nExpectedLast, list.GetColumnWidth(nLast));
            if (c.bFolded)
                list.SetColumnWidth(0, nColumn0);
        }
    }

    // A list of 100,000 rows paints only the rows in view.
    void testOnlyVisibleRowsArePainted()
    {
        CGanttListFixture fx(false);
        for (int i = 0; i < 100000; ++i)
            fx.model.AddTask(fx.model.Root(), 100 + i, g_nJuly2024 + 8 * 3600, 8 * 3600);
        fx.model.Root()->SetViewOrder(0);
        fx.Create(2);
        CMultiEditListCtrlExt& list = fx.List();
        CPPUNIT_ASSERT_EQUAL(100003, list.GetItemCount());
        fx.base.m_ptScroll[2].setY(24 * 50000);
        fx.pList->SyncVerticalScroll(24 * 50000);
        static std::set<int> rowsPainted;
        rowsPainted.clear();
        list.m_pfnColorCallback = [](COLORREF&, COLORREF&, bool, int nRow, int, void*) { rowsPainted.insert(nRow); };
        list.viewport()->repaint();
        CPPUNIT_ASSERT(!rowsPainted.empty());
        CPPUNIT_ASSERT(*rowsPainted.begin() >= 50000);
        CPPUNIT_ASSERT(*rowsPainted.rbegin() <= 50000 + list.GetCountPerPage() + 1);
    }

    // A real double click: below the rows or on a trailing row of an editable list it starts
    // a new element from the new-item row (row count - 3) while the list ignores its own
    // selection changes; on an element row, or in a variance list, it creates nothing. The
    // panel is shown after it exactly when the setting asks for it.
    void testDoubleClick()
    {
        static const struct {
            const char* name;
            int nKind;
            int nWhere; // row from the top (>= 0), from the end (< 0), or 99 below the rows
            bool bShowPanel;
            bool bNewElement;
        } cases[] = {
            {"below the rows", 2, 99, true, true},
            {"below the rows, no panel", 2, 99, false, true},
            {"on a blank trailing row", 2, -1, false, true},
            {"on the new-item row", 2, -3, true, true},
            {"on a task row", 2, 1, true, false},
            {"on a pack row, no panel", 2, 0, false, false},
            {"second Gantt list, below", 14, 99, false, true},
            {"variance list, below", 3, 99, true, false},
        };
        for (const auto& c : cases) {
            CGanttListFixture fx;
            fx.model.AddBaselineCopy();
            fx.Create(c.nKind);
            g_settings.Editor.bDialogShowOnLBDblClk = c.bShowPanel;
            CMultiEditListCtrlExt& list = fx.List();
            const int nCount = list.GetRowCount();
            int nInsertRow = -2;
            bool bReloading = false;
            fx.mainView.Handle(WM_VIEW_NEWSHAPE, [&](quintptr, qintptr) -> qintptr {
                nInsertRow = fx.base.GetInsertPosition();
                bReloading = fx.pList->IsReloading();
                fx.mainView.m_messages.append(QStringLiteral("%1:0").arg(WM_VIEW_NEWSHAPE));
                return 0;
            });
            QPoint point;
            if (c.nWhere == 99) {
                QRect rectLast;
                list.GetItemRect(nCount - 1, rectLast, CListCtrl::LVIR_BOUNDS);
                point = QPoint(rectLast.left() + 40, rectLast.bottom() + 20);
                CPPUNIT_ASSERT_MESSAGE(c.name, list.viewport()->geometry().contains(point));
            } else {
                point = RowPoint(list, c.nWhere >= 0 ? c.nWhere : nCount + c.nWhere);
            }
            fx.mainView.m_messages.clear();
            ClickList(list, Qt::LeftButton, point, true);
            const QStringList news = MessagesOf(fx.mainView.m_messages, WM_VIEW_NEWSHAPE);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bNewElement ? 1 : 0, int(news.size()));
            if (c.bNewElement) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, nCount - 3, nInsertRow);
                CPPUNIT_ASSERT_MESSAGE(c.name, bReloading);
                CPPUNIT_ASSERT_MESSAGE(c.name, !fx.pList->IsReloading());
            }
            const QStringList shows = MessagesOf(fx.mainView.m_messages, WM_VIEW_SUPERDIALOGSHOW);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bShowPanel ? 1 : 0, int(shows.size()));
        }
    }

    // A left click on the selected row of a variance list asks for that row's baseline pair
    // again, unless the panel shows a baseline; in the Gantt list it adds nothing to the
    // selection's own request.
    void testLeftClickReselectsInVarianceList()
    {
        static const struct {
            const char* name;
            int nKind;
            int nPanelType;
            int nExpected;
        } cases[] = {
            {"time variance", 3, 5, 1},       {"effort variance", 16, 0, 1},          {"cost variance", 17, 5, 1},
            {"task baseline shown", 3, 6, 0}, {"subproject baseline shown", 3, 7, 0}, {"Gantt list", 2, 5, 0},
        };
        for (const auto& c : cases) {
            CGanttListFixture fx;
            fx.model.AddBaselineCopy();
            fx.Create(c.nKind);
            CDocumentJournal journal;
            CRecordingPropertiesPanel panel(journal);
            panel.m_nType = c.nPanelType;
            CMultiEditListCtrlExt& list = fx.List();
            const int nRow = int(fx.model.Root()->GetTaskById(11)->m_nRow);
            list.SetSelectedItem(nRow);
            QCoreApplication::processEvents();
            fx.mainView.m_messages.clear();
            ClickList(list, Qt::LeftButton, RowPoint(list, nRow));
            const int nPlans = int(MessagesOf(fx.mainView.m_messages, WM_VIEW_DIALOGPLAN).size());
            const int nTasks = int(MessagesOf(fx.mainView.m_messages, WM_VIEW_EDITTASK).size());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nExpected, nPlans + nTasks);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, nRow, list.GetSelectedItem());
        }
    }

    // Without a compared baseline every reload rebuilds the merged baseline's comparison
    // packs. A panel showing a baseline row takes the selected row's pair as it is after the
    // reload; a panel of another kind is left with no pair.
    void testReloadRenewsPanelBaselinePair()
    {
        static const struct {
            const char* name;
            int nKind;
            qint64 nId;
            bool bPack;
            int nPanelType;
            bool bPair;
        } cases[] = {
            {"time variance, pack row, subproject baseline shown", 3, 10, true, 7, true},
            {"cost variance, pack row, subproject baseline shown", 17, 30, true, 7, true},
            {"effort variance, task row, task baseline shown", 16, 11, false, 6, true},
            {"time variance, pack row, task shown", 3, 10, true, 0, false},
        };
        for (const auto& c : cases) {
            CGanttListFixture fx;
            fx.model.AddBaselineCopy();
            CPack* pRoot = fx.model.Root();
            pRoot->m_nPlanSelect = 0;
            fx.Create(c.nKind);
            CDocumentJournal journal;
            CRecordingPropertiesPanel panel(journal);
            panel.m_nType = c.nPanelType;
            CShape* pLive = c.bPack ? static_cast<CShape*>(pRoot->GetPackById(c.nId)) : pRoot->GetTaskById(c.nId);
            CMultiEditListCtrlExt& list = fx.List();
            list.SetSelectedItem(int(pLive->m_nRow));
            QCoreApplication::processEvents();
            // The panel holds a pair that is not the row's.
            CShape* pOther = pRoot->GetTaskById(20);
            panel.m_context.pPlanShape = pOther;
            panel.m_context.pCurrentShape = pOther;

            fx.pList->Reload();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, int(pLive->m_nRow), list.GetSelectedItem());
            CShapes listPlan;
            pRoot->GetPlanShapes(listPlan);
            CShape* pPlan = nullptr;
            for (CShape* pShape : listPlan) {
                if (pShape->m_strUUID == pLive->m_strUUID)
                    pPlan = pShape;
            }
            CPPUNIT_ASSERT_MESSAGE(c.name, pPlan != nullptr && pPlan->IsPack() == c.bPack);
            CPPUNIT_ASSERT_MESSAGE(c.name, panel.m_context.pPlanShape == (c.bPair ? pPlan : nullptr));
            CPPUNIT_ASSERT_MESSAGE(c.name, panel.m_context.pCurrentShape == (c.bPair ? pLive : nullptr));
        }
    }

    // A right click on a row: in the Gantt lists the command context takes the edited task
    // and pack (the row's task, made the edited one by the selection), in the variance lists
    // it is cleared; the pane menu opens with the view type's submenu.
    void testRightClickSetsContextAndOpensMenu()
    {
        static const struct {
            int nKind;
            bool bContext;
            int nMenu;
        } cases[] = {{2, true, 5}, {14, true, 5}, {3, false, 6}, {16, false, 6}, {17, false, 6}};
        auto* pSaved = CTableListCtrl::s_pfnShowMenu;
        CTableListCtrl::s_pfnShowMenu = &RecordPaneMenu;
        for (const auto& c : cases) {
            const QString name = QStringLiteral("kind %1").arg(c.nKind);
            CGanttListFixture fx;
            fx.model.AddBaselineCopy();
            fx.Create(c.nKind);
            // The main view makes a selected task the edited one.
            fx.mainView.Handle(WM_VIEW_EDITTASK, [&fx](quintptr wParam, qintptr) -> qintptr {
                fx.base.m_pEditTask = reinterpret_cast<CTask*>(wParam);
                return 1;
            });
            fx.base.m_pEditPack = fx.model.Root()->GetPackById(30);
            fx.base.m_pEditTask = fx.model.Root()->GetTaskById(31);
            CMultiEditListCtrlExt& list = fx.List();
            const int nRow = int(fx.model.Root()->GetTaskById(12)->m_nRow);
            // The row is selected already: the click itself changes no selection.
            list.SetSelectedItem(nRow);
            QCoreApplication::processEvents();
            fx.base.m_nInteractionMore[0] = 77;
            fx.base.m_nInteractionMore[2] = 77;
            g_menusShown.clear();
            ClickList(list, Qt::RightButton, RowPoint(list, nRow));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name.toStdString(), nRow, list.GetSelectedItem());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name.toStdString(), c.bContext ? qint64(12) : qint64(0),
                                         fx.base.m_nInteractionMore[2]);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name.toStdString(), c.bContext ? qint64(30) : qint64(0),
                                         fx.base.m_nInteractionMore[0]);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name.toStdString(), QStringLiteral("%1/%2").arg(c.nKind).arg(c.nMenu),
                                         g_menusShown.join(u' '));
        }
        CTableListCtrl::s_pfnShowMenu = pSaved;
    }

    // A click on a user-field cell opens its editor on a row of one task; on the row that
    // holds a task and its sub item only the name's editor opens (the list then edits the
    // nearest cell that may be edited).
    void testUserFieldCellsOfSharedRowsStayClosed()
    {
        static const struct {
            const char* name;
            qint64 nTask;
            int nColumn;
            bool bOpens;
        } cases[] = {
            {"one task, user field", 11, C::COLUMN_USER_FIELD + 1, true},
            {"task and sub item, user field", 12, C::COLUMN_USER_FIELD + 1, false},
            {"task and sub item, duration", 12, C::COLUMN_DURATION, false},
            {"task and sub item, name", 12, C::COLUMN_NAME, true},
        };
        for (const auto& c : cases) {
            CGanttListFixture fx;
            fx.Create(2);
            CMultiEditListCtrlExt& list = fx.List();
            // The number, the name, the duration and the user field, within the list's width.
            for (int nColumn = 0; nColumn < list.GetColumnCount(); ++nColumn)
                list.GetColumn(nColumn)->m_bVisible = nColumn == C::COLUMN_NUMBER || nColumn == C::COLUMN_NAME ||
                                                      nColumn == C::COLUMN_DURATION ||
                                                      nColumn == C::COLUMN_USER_FIELD + 1;
            list.RebuildColumns();
            fx.pList->Reload();
            QCoreApplication::processEvents();
            const int nRow = int(fx.model.Root()->GetTaskById(c.nTask)->m_nRow);
            const QRect rect = list.GetEditCellRect(nRow, list.GetDisplayIndex(c.nColumn));
            CPPUNIT_ASSERT_MESSAGE(c.name, rect.isValid());
            // The first click selects the row, the second on the selected row edits.
            ClickList(list, Qt::LeftButton, rect.center());
            if (!list.GetEditingColumn())
                ClickList(list, Qt::LeftButton, rect.center());
            const int nEdited = list.GetEditingColumn() ? list.GetColumnIndex(list.m_nEditColumn) : -1;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bOpens, nEdited == c.nColumn);
            list.EndEdit(false);
        }
    }

    // A shortfall in the employee balance is painted in the conflict colour when the task has
    // employees, in the machine balance when it has machines; each column asks only for its
    // own kind.
    void testBalanceColumnsColourByTheirOwnKind()
    {
        static const struct {
            const char* name;
            int nKind; // of the task's one assignment
            bool bEmployeeConflict;
            bool bMachineConflict;
        } cases[] = {
            {"employees only", typeResourceEmployee, true, false},
            {"machines only", typeResourceMachine, false, true},
        };
        const COLORREF conflict = RGB(250, 40, 40);
        const COLORREF warning = RGB(250, 230, 40);
        for (const auto& c : cases) {
            CGanttListFixture fx;
            g_settings.colorrefBGConflict = conflict;
            g_settings.colorrefBGWarning = warning;
            CTask* pTask = fx.model.Root()->GetTaskById(11);
            pTask->m_resource.EditResourceVirtuals(c.nKind).AddTail(new CResourceVirtual(501));
            fx.Create(2);
            CMultiEditListCtrlExt& list = fx.List();
            // The number, the name and the two balances, all within the list's width.
            for (int nColumn = 0; nColumn < list.GetColumnCount(); ++nColumn)
                list.GetColumn(nColumn)->m_bVisible = nColumn == C::COLUMN_NUMBER || nColumn == C::COLUMN_NAME ||
                                                      nColumn == C::COLUMN_EMPLOYEE_BALANCE ||
                                                      nColumn == C::COLUMN_MACHINE_BALANCE;
            list.RebuildColumns();
            fx.pList->Reload();
            const int nRow = int(pTask->m_nRow);
            list.SetItemString(nRow, C::COLUMN_EMPLOYEE_BALANCE, QStringLiteral("-8"));
            list.SetItemString(nRow, C::COLUMN_MACHINE_BALANCE, QStringLiteral("-8"));
            QCoreApplication::processEvents();
            const QImage image = list.viewport()->grab().toImage();
            auto background = [&](int nColumn) {
                const QRect rect = list.GetEditCellRect(nRow, list.GetDisplayIndex(nColumn))
                                       .translated(-list.viewport()->geometry().topLeft());
                const QColor colour = image.pixelColor(rect.left() + 3, rect.top() + 3);
                return COLORREF(RGB(colour.red(), colour.green(), colour.blue()));
            };
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bEmployeeConflict ? conflict : warning,
                                         background(C::COLUMN_EMPLOYEE_BALANCE));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bMachineConflict ? conflict : warning,
                                         background(C::COLUMN_MACHINE_BALANCE));
        }
    }
    // A cost cell of a row without the warning is coloured as the row's other cells: pack
    // rows in the pack colour (darker when selected), two differing lines in the
    // difference colour.
    void testCostCellsWithoutWarningTakeTheRowColours()
    {
        const COLORREF white = RGB(255, 255, 255);
        static const struct {
            const char* name;
            int nKind;
            qint64 nId;
            int nColumn;
            const char* text; // written into the cell first, when given
            bool bSelected;
            int nExpected; // 0 unchanged, 1 pack colour, 2 darker pack colour, 3 difference colour
        } cases[] = {
            {"pack row, employee cost", 2, 10, C::COLUMN_EMPLOYEE_COST, nullptr, false, 1},
            {"pack row, machine cost", 2, 10, C::COLUMN_MACHINE_COST, nullptr, false, 1},
            {"selected pack row, employee cost", 2, 10, C::COLUMN_EMPLOYEE_COST, nullptr, true, 2},
            {"pack row, extra cost", 2, 10, C::COLUMN_EXTRA_COST, nullptr, false, 1},
            {"task row, employee cost", 2, 11, C::COLUMN_EMPLOYEE_COST, nullptr, false, 0},
            {"variance, employee cost 10 and 12", 17, 11, C::COLUMN_EMPLOYEE_COST, "10\n12", false, 3},
            {"variance, machine cost 10 and 12", 17, 11, C::COLUMN_MACHINE_COST, "10\n12", false, 3},
            {"variance, machine cost 10 and 10", 17, 11, C::COLUMN_MACHINE_COST, "10\n10", false, 0},
        };
        for (const auto& c : cases) {
            CGanttListFixture fx;
            if (c.nKind == 17)
                fx.model.AddBaselineCopy();
            fx.Create(c.nKind);
            CMultiEditListCtrlExt& list = fx.List();
            const int nRow = int(fx.model.Root()->GetShapeById(c.nId)->m_nRow);
            if (c.text)
                list.SetItemString(nRow, c.nColumn, QString::fromLatin1(c.text));
            list.SetSelectedItem(c.bSelected ? nRow : -1);
            const auto background = [&](int nColumn) {
                COLORREF colourBack = white;
                COLORREF colourText = 0;
                fx.pList->GetCellColors(colourBack, colourText, false, nRow, nColumn);
                return colourBack;
            };
            // The selected pack row's name cell has the darker pack colour.
            const COLORREF selectedPack = background(C::COLUMN_NAME);
            if (c.nExpected == 2)
                CPPUNIT_ASSERT_MESSAGE(c.name, selectedPack != g_settings.colorrefBGProject && selectedPack != white);
            const COLORREF expected[] = {white, g_settings.colorrefBGProject, selectedPack,
                                         g_settings.colorrefDifferenz};
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, expected[c.nExpected], background(c.nColumn));
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CGanttListTest, "Panes");
