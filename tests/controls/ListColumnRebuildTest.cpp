// Lists whose pages define their columns anew: DeleteAllColumns followed by a different set
// leaves the header with the new set only.
#include "controls/ListColumnFit.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "foundation/Settings.h"
#include "tests/platform/WindowTestSupport.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QProxyStyle>
#include <QScrollBar>
#include <QTest>

#include <random>
#include <vector>

namespace
{
// A style whose scroll bars are nExtent pixels thick, as a larger font makes them.
class CScrollBarStyle : public QProxyStyle
{
public:
    explicit CScrollBarStyle(int nExtent) : QProxyStyle(QStringLiteral("Fusion")), m_nExtent(nExtent) {}
    int pixelMetric(PixelMetric metric, const QStyleOption* pOption, const QWidget* pWidget) const override
    {
        return metric == PM_ScrollBarExtent ? m_nExtent : QProxyStyle::pixelMetric(metric, pOption, pWidget);
    }

private:
    int m_nExtent;
};

struct SColumnDef {
    QString strTitle;
    int nWidth;
    bool bVisible;
};

void AddColumns(CVelmoraxListCtrlExt& list, const std::vector<SColumnDef>& columns)
{
    for (const SColumnDef& column : columns)
        list.AddColumnString(column.strTitle, list.GetColumnCountExt(), CListCtrl::LVCFMT_LEFT, column.nWidth,
                             CVelmoraxListCtrlExt::kindText, 0, column.bVisible, true, 255);
}

QString HeadingOf(const QHeaderView& header, int nSection)
{
    return header.model()->headerData(nSection, Qt::Horizontal, Qt::DisplayRole).toString();
}

// The header as the list paints it, from its left edge to the right end of its sections
// plus a margin, so that a section beyond the expected ones shows in the image.
QImage PaintedHeader(CVelmoraxListCtrlExt& list)
{
    QApplication::processEvents();
    return list.GetHeader().grab().toImage();
}

// What the header must show, written plainly: the columns' titles in index order, hidden
// ones as hidden sections, display order as given.
struct SHeaderModel {
    std::vector<SColumnDef> columns;
    QList<int> order;
    bool bReordered = false;

    void Clear()
    {
        columns.clear();
        order.clear();
        bReordered = false;
    }
    void Append(const SColumnDef& column)
    {
        order.append(int(columns.size()));
        columns.push_back(column);
    }
};

// Fails with the image kept as an artefact.
void CheckPaint(const QImage& image, const char* pszName, bool bCondition)
{
    if (bCondition)
        return;
    const QString strPath = SavePaintArtefact(image, QString::fromLatin1(pszName));
    CPPUNIT_FAIL(QStringLiteral("%1 (image: %2)").arg(QLatin1String(pszName), strPath).toStdString());
}

std::string Describe(int nStep, const char* pszWhat)
{
    return QStringLiteral("step %1: %2").arg(nStep).arg(QLatin1String(pszWhat)).toStdString();
}

void CheckAgainstModel(CVelmoraxListCtrlExt& list, const SHeaderModel& model, int nStep)
{
    const QHeaderView& header = list.GetHeader();
    const int nCount = int(model.columns.size());
    CPPUNIT_ASSERT_EQUAL_MESSAGE(Describe(nStep, "column objects"), nCount, list.GetColumnCountExt());
    CPPUNIT_ASSERT_EQUAL_MESSAGE(Describe(nStep, "header sections"), nCount, header.count());
    CPPUNIT_ASSERT_EQUAL_MESSAGE(Describe(nStep, "list-view columns"), nCount, list.GetColumnCount());
    int nShown = 0;
    QStringList arrShownTitles;
    for (int i = 0; i < nCount; ++i) {
        const SColumnDef& column = model.columns[size_t(i)];
        CPPUNIT_ASSERT_EQUAL_MESSAGE(Describe(nStep, "heading"), column.strTitle, HeadingOf(header, i));
        CPPUNIT_ASSERT_EQUAL_MESSAGE(Describe(nStep, "section hidden"), !column.bVisible, header.isSectionHidden(i));
        CPPUNIT_ASSERT_EQUAL_MESSAGE(Describe(nStep, "column shown"), column.bVisible, list.IsColumnVisible(i));
        nShown += column.bVisible ? 1 : 0;
    }
    CPPUNIT_ASSERT_EQUAL_MESSAGE(Describe(nStep, "shown columns"), nShown, list.GetShownColumnCount());
    CPPUNIT_ASSERT_EQUAL_MESSAGE(Describe(nStep, "shown sections"), nShown,
                                 header.count() - header.hiddenSectionCount());
    CPPUNIT_ASSERT_MESSAGE(Describe(nStep, "display order"), model.order == list.GetDisplayOrder());
    CPPUNIT_ASSERT_MESSAGE(Describe(nStep, "header order"), model.order == list.GetColumnOrderArray());
    // Positions name the shown columns in display order, as the header shows them.
    int nPosition = 0;
    for (int nColumn : model.order) {
        if (!model.columns[size_t(nColumn)].bVisible)
            continue;
        CPPUNIT_ASSERT_EQUAL_MESSAGE(Describe(nStep, "column at position"), nColumn, list.GetColumnIndex(nPosition));
        arrShownTitles << model.columns[size_t(nColumn)].strTitle;
        ++nPosition;
    }
    CPPUNIT_ASSERT_EQUAL_MESSAGE(Describe(nStep, "header tools"), nShown, list.GetHeaderToolCount());
    for (int nTool = 1; nTool <= nShown; ++nTool)
        CPPUNIT_ASSERT_MESSAGE(Describe(nStep, "header tool text"),
                               list.GetHeaderToolText(nTool).startsWith(arrShownTitles[nTool - 1]));
}
} // namespace

class CListColumnRebuildTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CListColumnRebuildTest);
    CPPUNIT_TEST(testNewColumnSetReplacesTheOld);
    CPPUNIT_TEST(testRebuiltHeaderPaintsLikeAFreshOne);
    CPPUNIT_TEST(testOpenEditorClosesWithItsColumn);
    CPPUNIT_TEST(testGeneratedColumnSequences);
    CPPUNIT_TEST(testStretchKeepsRoomForTheStylesScrollBar);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        g_settings.Editor.dScaleStep = 1.0;
        g_settings.dDpiFactor = 1.0;
    }

    void testNewColumnSetReplacesTheOld()
    {
        const std::vector<SColumnDef> three = {{QStringLiteral("Name"), 120, true},
                                               {QStringLiteral("Start"), 80, true},
                                               {QStringLiteral("Cost"), 60, true}};
        const std::vector<SColumnDef> two = {{QStringLiteral("No."), 40, true}, {QStringLiteral("Position"), 200, true}};
        const std::vector<SColumnDef> fourOneHidden = {{QStringLiteral("A"), 50, true},
                                                       {QStringLiteral("B"), 50, false},
                                                       {QStringLiteral("C"), 50, true},
                                                       {QStringLiteral("D"), 50, true}};
        static const struct {
            const char* pszName;
            int nFirst;  // 0 three, 1 two, 2 four with one hidden
            int nSecond;
            const char* pszOrder; // layout of the first set before the rebuild, "" none
            int nSortColumn;      // sort mark on the first set, -1 none
        } cases[] = {
            {"three to two", 0, 1, "", -1},
            {"two to three", 1, 0, "", -1},
            {"three to four, one hidden", 0, 2, "", -1},
            {"hidden column to three", 2, 0, "", -1},
            {"same count after a reorder", 0, 0, "2,0,1", -1},
            {"sorted column gone", 0, 1, "", 2},
            {"reordered and sorted four to two", 2, 1, "3,1,0,2", 0},
        };
        const std::vector<SColumnDef>* sets[] = {&three, &two, &fourOneHidden};
        for (const auto& c : cases) {
            QWidget parent;
            auto* pList = new CVelmoraxListCtrlExt(&parent);
            pList->resize(500, 200);
            AddColumns(*pList, *sets[c.nFirst]);
            for (int nRow = 0; nRow < 3; ++nRow)
                pList->AppendItem();
            pList->SetItemCountEx(3);
            pList->SetSelectedItem(1);
            if (*c.pszOrder)
                CPPUNIT_ASSERT_MESSAGE(c.pszName, pList->SetColumnOrderText(QString::fromLatin1(c.pszOrder)));
            if (c.nSortColumn >= 0)
                pList->SortByColumn(c.nSortColumn, false);
            parent.show();
            QApplication::processEvents();

            pList->DeleteAllColumns();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 0, pList->GetHeader().count());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 0, pList->GetHeaderToolCount());
            AddColumns(*pList, *sets[c.nSecond]);
            // The selected row is the rows' own: it stays over the new columns.
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 1, pList->GetSelectedItem());
            pList->DeleteAllItems();
            for (int nRow = 0; nRow < 3; ++nRow)
                pList->AppendItem();
            QApplication::processEvents();

            SHeaderModel model;
            for (const SColumnDef& column : *sets[c.nSecond])
                model.Append(column);
            CheckAgainstModel(*pList, model, 0);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !pList->GetHeader().isSortIndicatorShown());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QStringLiteral("0,1") + (model.columns.size() > 2 ? QStringLiteral(",2") : QString()) +
                                                        (model.columns.size() > 3 ? QStringLiteral(",3") : QString()),
                                         pList->GetColumnOrderText());
            // The header's sections end where the new columns end.
            int nTotal = 0;
            for (const SColumnDef& column : model.columns)
                nTotal += column.bVisible ? column.nWidth : 0;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, nTotal, pList->GetTotalColumnWidth());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, nTotal, pList->GetHeader().length());
            // The rows' cells are the new columns'.
            pList->SetItemString(0, int(model.columns.size()) - 1, QStringLiteral("x"));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QStringLiteral("x"),
                                         pList->GetItemText(0, int(model.columns.size()) - 1));
        }
    }

    void testRebuiltHeaderPaintsLikeAFreshOne()
    {
        const std::vector<SColumnDef> before = {{QStringLiteral("Number"), 90, true},
                                                {QStringLiteral("Old heading"), 150, true},
                                                {QStringLiteral("Stale"), 150, true},
                                                {QStringLiteral("Gone"), 100, true}};
        const std::vector<SColumnDef> after = {{QStringLiteral("No."), 60, true}, {QStringLiteral("Name"), 140, true}};

        QWidget parentRebuilt;
        auto* pRebuilt = new CVelmoraxListCtrlExt(&parentRebuilt);
        pRebuilt->resize(560, 160);
        AddColumns(*pRebuilt, before);
        pRebuilt->SortByColumn(3, true);
        parentRebuilt.show();
        QApplication::processEvents();
        pRebuilt->DeleteAllColumns();
        AddColumns(*pRebuilt, after);

        QWidget parentFresh;
        auto* pFresh = new CVelmoraxListCtrlExt(&parentFresh);
        pFresh->resize(560, 160);
        AddColumns(*pFresh, after);
        parentFresh.show();

        const QImage imageRebuilt = PaintedHeader(*pRebuilt);
        const QImage imageFresh = PaintedHeader(*pFresh);
        CheckPaint(imageRebuilt, "rebuilt-header-size", imageRebuilt.size() == imageFresh.size());
        // Nothing of the old headings (sections, texts, the sort mark) is painted: the header
        // is the one a list made with the new columns paints.
        CheckPaint(imageRebuilt, "rebuilt-header", imageRebuilt == imageFresh);
        // And the new headings are painted at all: the sections differ from the empty area.
        QWidget parentEmpty;
        auto* pEmpty = new CVelmoraxListCtrlExt(&parentEmpty);
        pEmpty->resize(560, 160);
        parentEmpty.show();
        pEmpty->DeleteAllColumns();
        const QImage imageEmpty = PaintedHeader(*pEmpty);
        const bool bSections = imageEmpty != imageRebuilt;
        CheckPaint(imageRebuilt, "rebuilt-header-has-sections", bSections);
    }

    void testOpenEditorClosesWithItsColumn()
    {
        QWidget parent;
        auto* pList = new CVelmoraxListCtrlExt(&parent);
        pList->resize(400, 200);
        pList->AddColumnString(QStringLiteral("Name"), 0, 0, 120, CVelmoraxListCtrlExt::kindText, 3, true, false, 255);
        pList->AppendItem();
        pList->SetItemString(0, 0, QStringLiteral("kept"));
        pList->SetItemCountEx(1);
        parent.show();
        QApplication::processEvents();
        pList->EditCell(0, 0);
        CPPUNIT_ASSERT(pList->GetEditingColumn());
        const int nChildrenWithEditor = int(pList->findChildren<QWidget*>().size());

        pList->DeleteAllColumns();
        QApplication::processEvents();
        CPPUNIT_ASSERT(!pList->GetEditingColumn());
        // The editor's windows went with it and nothing was written back.
        CPPUNIT_ASSERT(int(pList->findChildren<QWidget*>().size()) < nChildrenWithEditor);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("kept"), pList->GetItemText(0, 0));
    }

    // A stretched column leaves room for the scroll bar the list's style draws, at least the
    // program's width; a title fit that widens another column takes it from the stretched one.
    void testStretchKeepsRoomForTheStylesScrollBar()
    {
        g_settings.nScrollBarWidth = 17;
        static const struct {
            int nExtent;
            int nReserve;
        } cases[] = {{10, 17}, {17, 17}, {21, 21}, {30, 30}};
        for (const auto& c : cases) {
            const std::string strCase = "extent " + std::to_string(c.nExtent);
            CScrollBarStyle style(c.nExtent);
            QWidget parent;
            auto* pList = new CVelmoraxListCtrlExt(&parent);
            pList->setStyle(&style);
            pList->resize(500, 200);
            AddColumns(*pList, {{QStringLiteral("No."), 40, true},
                                {QStringLiteral("A heading much wider than its column"), 60, true},
                                {QStringLiteral("Name"), 100, true}});
            pList->AppendItem();
            parent.show();
            QApplication::processEvents();
            CPPUNIT_ASSERT_MESSAGE(strCase, !pList->verticalScrollBar()->isVisible());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, c.nReserve, pList->GetScrollBarReserve());
            pList->StretchColumnToClient(2);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, 2, pList->GetStretchedColumn());
            const int nClient = pList->viewport()->width();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nClient - c.nReserve, pList->GetTotalColumnWidth());

            const QFont font = CListColumnFit::HeaderFont(*pList);
            const int nTitle1 = CListColumnFit::TitleWidth(pList->GetHeader(), 1, font);
            CPPUNIT_ASSERT_MESSAGE(strCase, nTitle1 > 60);
            CListColumnFit::Fit(*pList, 1, 1000);
            CPPUNIT_ASSERT_MESSAGE(strCase, pList->GetColumnWidth(1) >= nTitle1);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nClient - c.nReserve, pList->GetTotalColumnWidth());
            CPPUNIT_ASSERT_MESSAGE(strCase, pList->GetColumnWidth(2) >= CListColumnFit::TitleWidth(pList->GetHeader(), 2, font));
            // Defined anew, the list has no stretched column.
            pList->DeleteAllColumns();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, -1, pList->GetStretchedColumn());
            delete pList;
        }
    }

    // Rebuilds, appends, hides, shows and reorders in a random sequence; after every step the
    // header shows exactly what a plain model of the definitions says.
    void testGeneratedColumnSequences()
    {
        static const char* const titles[] = {"Id",   "Name", "Code",     "Start", "Finish", "Effort", "Cost",
                                             "Team", "Role", "Position", "Share", "Notes",  "Status", "Customer"};
        std::mt19937 random(20261217);
        QWidget parent;
        auto* pList = new CVelmoraxListCtrlExt(&parent);
        pList->resize(700, 200);
        parent.show();
        QApplication::processEvents();
        SHeaderModel model;
        const auto randomColumn = [&random]() {
            return SColumnDef{QString::fromLatin1(titles[random() % std::size(titles)]) + QString::number(random() % 10),
                              int(20 + random() % 120), random() % 4 != 0};
        };
        for (int nStep = 0; nStep < 400; ++nStep) {
            const unsigned nKind = random() % 10;
            if (nKind < 2) {
                // A page defines its columns anew.
                pList->DeleteAllColumns();
                model.Clear();
                const int nNew = int(random() % 7);
                for (int i = 0; i < nNew; ++i) {
                    const SColumnDef column = randomColumn();
                    AddColumns(*pList, {column});
                    model.Append(column);
                }
            } else if (nKind < 5 && !model.bReordered) {
                // Columns are appended while the layout is the definitions' own.
                const SColumnDef column = randomColumn();
                AddColumns(*pList, {column});
                model.Append(column);
            } else if (nKind < 7 && !model.columns.empty()) {
                const int nColumn = int(random() % model.columns.size());
                pList->ToggleColumnVisible(nColumn);
                model.columns[size_t(nColumn)].bVisible = !model.columns[size_t(nColumn)].bVisible;
            } else if (nKind < 8 && model.columns.size() > 1) {
                QList<int> order = model.order;
                std::shuffle(order.begin(), order.end(), random);
                QStringList entries;
                for (int n : order)
                    entries << QString::number(n);
                CPPUNIT_ASSERT(pList->SetColumnOrderText(entries.join(QLatin1Char(','))));
                model.order = order;
                model.bReordered = true;
            } else if (nKind < 9 && !model.columns.empty()) {
                pList->SortByColumn(int(random() % model.columns.size()), random() % 2 != 0);
            } else {
                pList->DeleteAllColumns();
                model.Clear();
            }
            CheckAgainstModel(*pList, model, nStep);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CListColumnRebuildTest, "Lists");
