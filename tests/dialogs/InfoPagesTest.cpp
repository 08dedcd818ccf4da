#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/LoadedPortfolios.h"
#include "BaseCalss/model/Serial.h"
#include "Main/KalmoroView.h"
#include "controls/IconEditListCtrlExt.h"
#include "controls/ListColumnFit.h"
#include "controls/VelmoraxHyperEdit.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "controls/VelmoraxTabCtrl.h"
#include "dialogs/BaseInfoConflictPage.h"
#include "dialogs/IncompatiblPage.h"
#include "dialogs/InfoExternalLinksPage.h"
#include "dialogs/InfoGeneralPage.h"
#include "dialogs/InfoPortfolioPage.h"
#include "foundation/ColorHls.h"
#include "foundation/DC.h"
#include "foundation/NumberText.h"
#include "foundation/Settings.h"
#include "tests/AssignmentFixture.h"
#include "tests/dialogs/PropertiesPanelFixture.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QResizeEvent>
#include <QTabBar>
#include <QTest>

#include <functional>
#include <random>

namespace
{
CSerial* Link(CPack* pRoot, CTask* pStart, CTask* pFinish)
{
    auto* pSerial = new CSerial(pStart, pFinish, 0);
    pRoot->m_serials.AddTail(pSerial);
    return pSerial;
}

template <class T> T* ShowPage(CPanelProject& p, T* pPage)
{
    const int nIndex = p.Panel()->GetSheet()->GetPageIndex(pPage);
    CPPUNIT_ASSERT_MESSAGE("the page is in the sheet", nIndex >= 0);
    p.Panel()->SetActivePage(nIndex);
    p.Settle();
    CPPUNIT_ASSERT(p.Panel()->GetActivePage() == pPage);
    return pPage;
}

QList<quint64> RowIds(const CVelmoraxListCtrlExt* pList)
{
    QList<quint64> ids;
    for (int nRow = 0; nRow < pList->GetRowCount(); ++nRow)
        ids.append(pList->GetItemData(nRow));
    return ids;
}

QString LabelText(CPanelProject& p, int nId)
{
    auto* pLabel = p.Control<QLabel>(nId);
    if (pLabel)
        return pLabel->text();
    auto* pEdit = p.Control<QLineEdit>(nId);
    CPPUNIT_ASSERT(pEdit != nullptr);
    return pEdit->text();
}
} // namespace

// The project information pages, the incompatibility page and the portfolio overview.
class CInfoPagesTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CInfoPagesTest);
    CPPUNIT_TEST(testInformationPagesInOrder);
    CPPUNIT_TEST(testLateTasksDeepTaskAfterDirectOnesAndDoubleClick);
    CPPUNIT_TEST(testBalanceAndLossColours);
    CPPUNIT_TEST(testOverviewFrontTasksAndCounts);
    CPPUNIT_TEST(testFrontTasksOfGeneratedNetworks);
    CPPUNIT_TEST(testIncompatibleDurationsInHours);
    CPPUNIT_TEST(testExternalLinks);
    CPPUNIT_TEST(testExternalLinksOpenProjectAndSubproject);
    CPPUNIT_TEST(testGlobalPortfolioRows);
    CPPUNIT_TEST(testPortfolioListFillsItsPage);
    CPPUNIT_TEST(testConflictTabImagesOfGeneratedProjects);
    CPPUNIT_TEST(testConflictColumnsHoldTheirTexts);
    CPPUNIT_TEST(testGoToShapeNamesTheShapeByItsId);
    CPPUNIT_TEST_SUITE_END();

public:
    void testInformationPagesInOrder()
    {
        CPanelProject p(1);
        p.pDoc->DialogInfo(0);
        CPPUNIT_ASSERT_EQUAL(5, p.Panel()->GetType());
        CPPUNIT_ASSERT_EQUAL((QStringList{"verspaetete_vorgaenge", "ueberlastete_ressourcen", "ausgefallene_ressourcen",
                                          "nicht_zugeordnete_ressourcen", "teilweise_zugeordnete_ressourcen",
                                          "projektueberblick", "portfolioueberblick", "externe_dokumente"}),
                             p.Panel()->GetVisiblePageKeys());
        g_settings.bShowDialogConflict[2] = false;
        p.pDoc->DialogTask(p.Task(0));
        p.pDoc->DialogInfo(0);
        CPPUNIT_ASSERT(!p.Panel()->GetVisiblePageKeys().contains(QStringLiteral("ueberlastete_ressourcen")));
        g_settings.bShowDialogConflict[2] = true;
    }

    // A conflict page with room to spare cuts no text: every shown column holds its title and
    // its cells, whatever widths an earlier run stored and also while the page lists nothing,
    // and the name column takes the room that is left, so none of the page stays empty.
    void testConflictColumnsHoldTheirTexts()
    {
        const QString strCramped = QStringLiteral("40,30,40,30,30,30,30,30,40,30,30,40,30,30,30,30,");
        const struct {
            const char* pszName;
            const char* pszWidths; // stored widths: "" none, "cramped"
            int nFrameWidth;
            int nStatusDays; // the status date after the start: 10 makes all three late
            int nRows;
        } cases[] = {{"first run", "", 1400, 10, 3},
                     {"cramped widths stored", "cramped", 1400, 10, 3},
                     {"wide window", "cramped", 1900, 10, 3},
                     {"nothing late, first run", "", 1400, 0, 0},
                     {"nothing late, cramped widths stored", "cramped", 1400, 0, 0}};
        const QString strWidthsBefore = g_settings.ColumnWidths.InfoConflictPercentPage;
        for (const auto& c : cases) {
            g_settings.ColumnWidths.InfoConflictPercentPage = *c.pszWidths ? strCramped : QString();
            CPanelProject p(3);
            p.fx.Frame()->resize(c.nFrameWidth, 800);
            CPack* pRoot = p.Root();
            const QStringList names = {QStringLiteral("Frontend implementation and review"), QStringLiteral("Backend"),
                                       QStringLiteral("Database migration")};
            for (int n = 0; n < 3; ++n)
                p.Task(n)->m_strName = names[n];
            pRoot->m_timeStatus = pRoot->m_timeStart + c.nStatusDays * CPanelProject::nDaySeconds;
            p.pDoc->m_pBase->m_pLineControl->m_time = pRoot->m_timeStatus;
            p.fx.RetakePanel();
            p.pDoc->DialogInfo(0);
            ShowPage(p, p.Panel()->GetConflictPage(1));
            p.Settle();
            auto* pList = p.Control<CVelmoraxListCtrlExt>(CBaseInfoConflictPage::IDC_LIST);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, pList && pList->isVisible());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nRows, pList->GetRowCount());
            // The cells are drawn in the program's font at 12 pixels as the drawing context makes
            // it (fully hinted, a few pixels wider than the plain font), 4 pixels in from each border.
            const QFont fontApp = QApplication::font();
            const QFontMetrics metrics(CDC::ToQFont(CDC::MakeLogFont(fontApp.family(), -12)));
            const QFont fontTitle = CListColumnFit::HeaderFont(*pList);
            int nNeeded = 0;
            for (int nColumn = 0; nColumn < pList->GetColumnCountExt(); ++nColumn) {
                if (!pList->IsColumnVisible(nColumn))
                    continue;
                const int nWidth = pList->GetColumnWidth(nColumn);
                // The title beside a sort mark, as the header draws it.
                const int nTitle = CListColumnFit::TitleWidth(pList->GetHeader(), nColumn, fontTitle);
                CPPUNIT_ASSERT_MESSAGE(std::string(c.pszName) + ": title \"" +
                                           pList->GetColumn(nColumn)->m_strTitle.toStdString() + "\" needs " +
                                           std::to_string(nTitle) + " px, has " + std::to_string(nWidth),
                                       nTitle <= nWidth);
                for (int nRow = 0; nRow < pList->GetRowCount(); ++nRow) {
                    const QString strText = pList->GetItemString(nRow, nColumn);
                    const std::string strWhere = std::string(c.pszName) + ": \"" + strText.toStdString() + "\" in " +
                                                 std::to_string(nWidth) + " px";
                    CPPUNIT_ASSERT_MESSAGE(strWhere, metrics.horizontalAdvance(strText) + 8 <= nWidth);
                }
                nNeeded += nWidth;
            }
            // The columns reach the list's right edge (the room of a scroll bar aside).
            CPPUNIT_ASSERT_MESSAGE(c.pszName, nNeeded >= pList->viewport()->width() - pList->GetScrollBarReserve());
        }
        g_settings.ColumnWidths.InfoConflictPercentPage = strWidthsBefore;

        // A list laid out wider than its page: the columns share what the page shows of it, so
        // none after the name column ends up out of sight.
        CPanelProject p(3);
        p.fx.Frame()->resize(1400, 800);
        p.fx.RetakePanel();
        p.pDoc->DialogInfo(0);
        CBasePage* pPage = p.Panel()->GetConflictPage(1);
        ShowPage(p, pPage);
        p.Settle();
        auto* pList = p.Control<CVelmoraxListCtrlExt>(CBaseInfoConflictPage::IDC_LIST);
        CPPUNIT_ASSERT(pList && pList->isVisible());
        const QPoint atPage = pList->mapTo(pPage, QPoint(0, 0));
        const int nShown = pPage->width() - atPage.x();
        pList->resize(nShown + 700, pList->height());
        QResizeEvent resize(pPage->size(), pPage->size());
        QApplication::sendEvent(pPage, &resize);
        int nColumns = 0;
        for (int nColumn = 0; nColumn < pList->GetColumnCountExt(); ++nColumn) {
            if (pList->IsColumnVisible(nColumn))
                nColumns += pList->GetColumnWidth(nColumn);
        }
        CPPUNIT_ASSERT_MESSAGE(std::to_string(nColumns) + " px of columns, " + std::to_string(nShown) + " px shown",
                               nColumns <= nShown);
        g_settings.ColumnWidths.InfoConflictPercentPage = strWidthsBefore;
    }

    // Late tasks: the project's own tasks first, then a task three levels down; a double
    // click shows the selected task in the panel, none selected does nothing.
    void testLateTasksDeepTaskAfterDirectOnesAndDoubleClick()
    {
        CPanelProject p(0);
        CPack* pRoot = p.Root();
        const qint64 t = pRoot->GetStartTime();
        CPack* pLevel1 = pRoot->NewPack(pRoot, 1, QPoint(), t, t + 20 * CPanelProject::nDaySeconds);
        CPack* pLevel2 = pLevel1->NewPack(pRoot, 1, QPoint(), t, t + 20 * CPanelProject::nDaySeconds);
        CPack* pLevel3 = pLevel2->NewPack(pRoot, 1, QPoint(), t, t + 20 * CPanelProject::nDaySeconds);
        CTask* pDeep = pLevel3->NewTask(pRoot, 1, QPoint(), t, t + 2 * 86400, 2 * 86400, false, 0);
        CTask* pFirst = pRoot->NewTask(pRoot, 2, QPoint(), t, t + 2 * 86400, 2 * 86400, false, 0);
        CTask* pSecond = pRoot->NewTask(pRoot, 3, QPoint(), t, t + 2 * 86400, 2 * 86400, false, 0);
        pRoot->m_timeStatus = t + 10 * CPanelProject::nDaySeconds;
        p.pDoc->m_pBase->m_pLineControl->m_time = pRoot->m_timeStatus;
        CPPUNIT_ASSERT((QList<CTask*>{pFirst, pSecond, pDeep}) == CBaseInfoConflictPage::CollectTasks(pRoot));
        p.fx.RetakePanel();
        p.pDoc->DialogInfo(0);
        auto* pPage = ShowPage(p, p.Panel()->GetConflictPage(1));
        auto* pList = p.Control<CVelmoraxListCtrlExt>(CBaseInfoConflictPage::IDC_LIST);
        QList<quint64> ids = RowIds(pList);
        std::sort(ids.begin(), ids.end());
        QList<quint64> expected = {quint64(pFirst->m_nId), quint64(pSecond->m_nId), quint64(pDeep->m_nId)};
        std::sort(expected.begin(), expected.end());
        CPPUNIT_ASSERT(ids == expected);
        for (int nRow = 0; nRow < pList->GetRowCount(); ++nRow)
            CPPUNIT_ASSERT_EQUAL(QString(), pList->GetItemString(nRow, CBaseInfoConflictPage::COL_STATUS));
        pPage->OnFrontTaskDblClick();
        p.Settle();
        CPPUNIT_ASSERT_EQUAL_MESSAGE("nothing selected: nothing happens", 5, p.Panel()->GetType());
        pList->SortByColumn(CBaseInfoConflictPage::COL_NAME, false);
        pList->SetSelectedItem(int(RowIds(pList).indexOf(quint64(pDeep->m_nId))));
        pPage->OnFrontTaskDblClick();
        p.Settle();
        CPPUNIT_ASSERT_EQUAL(0, p.Panel()->GetType());
        CPPUNIT_ASSERT(p.Panel()->m_pTask == pDeep);
        // The sort of the kind outlives the page's window; the other kinds keep theirs.
        CPPUNIT_ASSERT_EQUAL(int(CBaseInfoConflictPage::COL_NAME), g_settings.ColumnSort.InfoConflictPercentPage);
        CPPUNIT_ASSERT_EQUAL(1, g_settings.ColumnAsc.InfoConflictPercentPage);
        CPPUNIT_ASSERT_EQUAL(8, g_settings.ColumnSort.InfoConflictBalancePage);
    }

    // Balance pages: a negative balance is the warning colour, the conflict colour with a
    // direct assignment of the kind; positive values keep the list's colour. Loss page: a
    // negative compensator is the warning colour.
    void testBalanceAndLossColours()
    {
        CPanelProject p(2);
        AddTestAssignment(p.Task(1), 2, 1101, 8 * 3600);
        p.pDoc->m_pBase->m_pLineControl->m_time = p.Root()->m_timeStatus;
        p.fx.RetakePanel();
        p.pDoc->DialogInfo(0);
        const COLORREF colourDefault = 0x123456;
        const struct {
            int nKind;
            int nTask;
            int nColumn;
            const char* pszText;
            COLORREF expected;
        } cases[] = {
            {4, 0, CBaseInfoConflictPage::COL_EMPLOYEE_BALANCE, "-2.5", g_settings.colorrefBGWarning},
            {4, 1, CBaseInfoConflictPage::COL_EMPLOYEE_BALANCE, "-2.5", g_settings.colorrefBGConflict},
            {5, 1, CBaseInfoConflictPage::COL_EMPLOYEE_BALANCE, "-2.5", g_settings.colorrefBGConflict},
            {4, 1, CBaseInfoConflictPage::COL_MACHINE_BALANCE, "-1", g_settings.colorrefBGWarning},
            {4, 1, CBaseInfoConflictPage::COL_EMPLOYEE_BALANCE, "+2.5", colourDefault},
            {3, 0, CBaseInfoConflictPage::COL_COMPENSATOR, "-4", g_settings.colorrefBGWarning},
            {3, 0, CBaseInfoConflictPage::COL_EMPLOYEE_BALANCE, "-4", colourDefault},
            {1, 0, CBaseInfoConflictPage::COL_COMPENSATOR, "-4", colourDefault},
        };
        for (const auto& c : cases) {
            ShowPage(p, p.Panel()->GetConflictPage(c.nKind));
            // The five pages share the list's id: the active page's own.
            auto* pList = dynamic_cast<CVelmoraxListCtrlExt*>(
                ::GetDlgItem(p.Panel()->GetActivePage(), CBaseInfoConflictPage::IDC_LIST));
            CPPUNIT_ASSERT(pList != nullptr);
            pList->DeleteAllItems();
            const int nRow = pList->AppendItem();
            pList->SetItemData(nRow, quint64(p.Task(c.nTask)->m_nId));
            pList->SetItemString(nRow, c.nColumn, QString::fromLatin1(c.pszText));
            COLORREF colourBack = colourDefault;
            COLORREF colourText = 0;
            pList->m_pfnColorCallback(colourBack, colourText, false, nRow, c.nColumn, pList->m_pColorContext);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(c.nKind) + " " + c.pszText, c.expected, colourBack);
            CPPUNIT_ASSERT_EQUAL(COLORREF(0), colourText);
        }
    }

    // A -> B -> C with A complete and B at 50 %: B is the one front task; counts and the
    // duration-weighted completion follow.
    void testOverviewFrontTasksAndCounts()
    {
        CPanelProject p(4);
        CPack* pRoot = p.Root();
        Link(pRoot, p.Task(0), p.Task(1));
        Link(pRoot, p.Task(1), p.Task(2));
        p.Task(0)->SetPercent(1.0);
        p.Task(1)->SetPercent(0.5);
        p.Task(3)->SetPercent(1.0);
        pRoot->m_timeStatus = p.Task(1)->GetProgressTime();
        p.pDoc->m_pBase->m_pLineControl->m_time = pRoot->m_timeStatus;
        p.fx.RetakePanel();
        p.pDoc->DialogInfo(0);
        auto* pPage = ShowPage(p, p.Panel()->GetInfoGeneralPage());
        auto* pList = p.Control<CVelmoraxListCtrlExt>(CInfoGeneralPage::IDC_LIST);
        CPPUNIT_ASSERT(RowIds(pList) == (QList<quint64>{quint64(p.Task(1)->m_nId)}));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("progress on the status date", QString(), pList->GetItemString(0, 3));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("4"), LabelText(p, CInfoGeneralPage::IDC_TASKS));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("2"), LabelText(p, CInfoGeneralPage::IDC_COMPLETE));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("1"), LabelText(p, CInfoGeneralPage::IDC_STARTED));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("1"), LabelText(p, CInfoGeneralPage::IDC_NOT_STARTED));
        // (1 + 0.5 + 0 + 1) x 2 days of 8 days: 62.5, cut to 62.
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("62"), LabelText(p, CInfoGeneralPage::IDC_COMPLETION));
        const double dReserve = double(pRoot->m_timeFinish - std::max(pRoot->m_timeStart, p.Task(3)->m_timeFinish));
        CPPUNIT_ASSERT_EQUAL(DoubleToText(RoundDouble(dReserve / 86400.0, 1)),
                             LabelText(p, CInfoGeneralPage::IDC_RESERVE));
        pList->SetSelectedItem(0);
        pPage->OnFrontTaskDblClick();
        p.Settle();
        CPPUNIT_ASSERT_EQUAL(0, p.Panel()->GetType());
        CPPUNIT_ASSERT(p.Panel()->m_pTask == p.Task(1));
        CPPUNIT_ASSERT_EQUAL(0, p.UndoCount());
    }

    // Random networks: a task is a front task exactly when it is not complete and every
    // predecessor is complete and reached the same way (checked by a recursive definition).
    void testFrontTasksOfGeneratedNetworks()
    {
        std::mt19937 random(64);
        for (int nCase = 0; nCase < 40; ++nCase) {
            CPanelProject p(0);
            CPack* pRoot = p.Root();
            const qint64 t = pRoot->GetStartTime();
            const int nTasks = std::uniform_int_distribution<int>(1, 12)(random);
            QList<CTask*> tasks;
            for (int n = 0; n < nTasks; ++n) {
                CTask* pTask = pRoot->NewTask(pRoot, n + 1, QPoint(), t, t + 86400, 86400, false, 0);
                const int nPercent = std::uniform_int_distribution<int>(0, 2)(random);
                pTask->SetPercent(nPercent == 0 ? 0.0 : nPercent == 1 ? 0.5 : 1.0);
                tasks.append(pTask);
            }
            for (int a = 0; a < nTasks; ++a) {
                for (int b = a + 1; b < nTasks; ++b) {
                    if (std::uniform_int_distribution<int>(0, 3)(random) == 0)
                        Link(pRoot, tasks[a], tasks[b]);
                }
            }
            QHash<const CTask*, bool> reached;
            std::function<bool(const CTask*)> isReached = [&](const CTask* pTask) {
                if (reached.contains(pTask))
                    return reached.value(pTask);
                bool bAll = true;
                for (const CSerial* pSerial : pTask->m_serialsPrevious)
                    bAll = bAll && isReached(pSerial->m_pStart) && pSerial->m_pStart->GetPercent() == 1.0;
                reached.insert(pTask, bAll);
                return bAll;
            };
            QList<const CTask*> expected;
            for (const CTask* pTask : tasks) {
                if (isReached(pTask) && pTask->GetPercent() != 1.0)
                    expected.append(pTask);
            }
            CPPUNIT_ASSERT(expected == CInfoGeneralPage::FindFrontTasks(tasks));
        }
    }

    void testIncompatibleDurationsInHours()
    {
        CPanelProject p(3);
        p.Config().m_nStepTime = 60;
        p.Task(0)->SetDuration(90 * 60);
        p.Task(1)->SetDuration(20 * 60);
        auto* pGroup = new CIncompatibl;
        pGroup->AddTask(p.Task(0));
        pGroup->AddTask(p.Task(1));
        p.Root()->m_incompatibls.AddTail(pGroup);
        p.fx.RetakePanel();
        p.pDoc->DialogIncompatibl(pGroup);
        CPPUNIT_ASSERT_EQUAL(9, p.Panel()->GetType());
        CPPUNIT_ASSERT_EQUAL(1, p.Panel()->GetPageCount());
        auto* pPage = dynamic_cast<CIncompatiblPage*>(p.Panel()->GetActivePage());
        CPPUNIT_ASSERT(pPage != nullptr);
        auto* pList = p.Control<CVelmoraxListCtrlExt>(CIncompatiblPage::IDC_LIST);
        CPPUNIT_ASSERT_EQUAL(2, pList->GetRowCount());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("1.5"), pList->GetItemString(0, 2));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("0.33"), pList->GetItemString(1, 2));
        pPage->OnIncompatiblTaskDblClick();
        p.Settle();
        CPPUNIT_ASSERT_EQUAL(9, p.Panel()->GetType());
        pList->SetSelectedItem(1);
        pPage->OnIncompatiblTaskDblClick();
        p.Settle();
        CPPUNIT_ASSERT_EQUAL(0, p.Panel()->GetType());
        CPPUNIT_ASSERT(p.Panel()->m_pTask == p.Task(1));
    }

    // "Plan: " then a file link gives one row labelled "Plan: "; the project comes first
    // with "*"; a link at a line start has an empty label; folder links and plain words give
    // nothing; an unopenable link only beeps; a task row opens the task on its last page.
    void testExternalLinks()
    {
        CPanelProject p(3);
        p.Root()->m_strNotes = QStringLiteral("Plan: file:///tmp/velm-none/plan.pdf");
        p.Task(1)->m_strNotes = QStringLiteral("See folder:///tmp and www.example.com\r\nhttp://example.com/a");
        p.Task(2)->m_strNotes = QStringLiteral("nothing here");
        p.fx.RetakePanel();
        p.pDoc->DialogInfo(0);
        auto* pPage = ShowPage(p, p.Panel()->GetInfoExternalLinksPage());
        auto* pList = p.Control<CVelmoraxListCtrlExt>(CInfoExternalLinksPage::IDC_LIST);
        CPPUNIT_ASSERT_EQUAL(4, pList->GetRowCount());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("*"), pList->GetItemString(0, 0));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Plan: "), pList->GetItemString(1, 1));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("file:///tmp/velm-none/plan.pdf"), pList->GetItemString(1, 2));
        CPPUNIT_ASSERT_EQUAL(quint64(p.Task(1)->m_nId), pList->GetItemData(2));
        CPPUNIT_ASSERT_EQUAL(QString(), pList->GetItemString(3, 1));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("http://example.com/a"), pList->GetItemString(3, 2));

        QStringList opened;
        auto& shellOpen = CVelmoraxHyperEdit::ShellOpen();
        const auto savedOpen = shellOpen;
        shellOpen = [&opened](const QString& strTarget) {
            opened.append(strTarget);
            return false;
        };
        pList->SetSelectedItem(1);
        pPage->OnExternalLinksDblClick();
        p.Settle();
        shellOpen = savedOpen;
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), opened.size());
        CPPUNIT_ASSERT_EQUAL(5, p.Panel()->GetType());

        pList->SetSelectedItem(2);
        pPage->OnExternalLinksDblClick();
        p.Settle();
        CPPUNIT_ASSERT_EQUAL(0, p.Panel()->GetType());
        CPPUNIT_ASSERT(p.Panel()->m_pTask == p.Task(1));
        CPPUNIT_ASSERT_EQUAL(p.Panel()->GetPageCount() - 1, p.Panel()->GetActiveIndex());
        // The selected element row is darker, within luminance 160.
        quint8 h = 0, l = 0, s = 0;
        RgbToHls(CInfoExternalLinksPage::SelectedElementColor(0xFFFFFF), h, l, s);
        CPPUNIT_ASSERT_EQUAL(160, int(l));
    }

    // A double click on the element row of the project itself (id 0) and on a subproject's
    // row, each with a link in its notes: the panel shows that pack on its last page.
    void testExternalLinksOpenProjectAndSubproject()
    {
        constexpr qint64 nDay = CPanelProject::nDaySeconds;
        const struct {
            const char* pszName;
            bool bProject;
            int nType;
        } cases[] = {{"project", true, 1}, {"subproject", false, 2}};
        for (const auto& c : cases) {
            CPanelProject p(2);
            CPack* pRoot = p.Root();
            const qint64 t0 = pRoot->GetStartTime();
            CPack* pSub = pRoot->NewPack(pRoot, 40, QPoint(), t0, t0 + 5 * nDay);
            pRoot->m_strNotes = QStringLiteral("Plan: http://example.com/plan");
            pSub->m_strNotes = QStringLiteral("Drawings: http://example.com/drawings");
            CPack* pTarget = c.bProject ? pRoot : pSub;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bProject, pTarget->m_nId == 0);
            p.fx.RetakePanel();
            p.pDoc->DialogInfo(0);
            ShowPage(p, p.Panel()->GetInfoExternalLinksPage());
            auto* pList = p.Control<CVelmoraxListCtrlExt>(CInfoExternalLinksPage::IDC_LIST);
            const int nRow = int(RowIds(pList).indexOf(quint64(pTarget->m_nId)));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, nRow >= 0);
            pList->EnsureVisible(nRow, false);
            p.Settle();
            QRect rectRow;
            pList->GetItemRect(nRow, rectRow, CListCtrl::LVIR_BOUNDS);
            // Within the first column, wherever the last one ends.
            const QPoint pointRow(8, rectRow.center().y() - pList->viewport()->geometry().top());
            pList->SetSelectedItem(nRow);
            QTest::mouseDClick(pList->viewport(), Qt::LeftButton, Qt::NoModifier, pointRow);
            p.Settle();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nType, p.Panel()->GetType());
            CPPUNIT_ASSERT_MESSAGE(c.pszName, p.Panel()->m_pPack == pTarget);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, p.Panel()->GetPageCount() - 1, p.Panel()->GetActiveIndex());
        }
    }

    // The conflict pages' tab images of the project panel over generated projects (late
    // tasks, overloads, nested packs): the project's state per kind, asked kind by kind, gives
    // the image, whether the images are asked for at once or painted once the events have
    // run, and however often the panel loads before that.
    void testConflictTabImagesOfGeneratedProjects()
    {
        constexpr qint64 nDay = CPanelProject::nDaySeconds;
        const bool bSlowBefore = g_bConflictCheckSlow;
        g_bConflictCheckSlow = false;
        std::mt19937 random(1151);
        for (int nProject = 0; nProject < 12; ++nProject) {
            CPanelProject p(0);
            CPack* pRoot = p.Root();
            const qint64 t0 = pRoot->GetStartTime();
            std::vector<CPack*> packs{pRoot};
            const int nTasks = 4 + int(random() % 30);
            for (int n = 0; n < nTasks; ++n) {
                CPack* pParent = packs[random() % packs.size()];
                if (random() % 5 == 0) {
                    packs.push_back(pParent->NewPack(pRoot, 1000 + n, QPoint(), t0, t0 + 5 * nDay));
                    continue;
                }
                const qint64 tStart = t0 + qint64(random() % 20) * nDay;
                CTask* pTask = pParent->NewTask(pRoot, n + 1, QPoint(), tStart, tStart + 2 * nDay, 2 * nDay, false, 0);
                // Few conflicts: a project often has some kinds and lacks others.
                if (random() % 12 == 0)
                    AddTestAssignment(pTask, typeResourceEmployee, 1 + int(random() % 3), 2 * 8 * 3600, 1.5);
                pTask->m_dPercent = random() % 3 == 0 ? 0.5 : 0.0;
            }
            pRoot->RebuildTime(3, true);
            pRoot->m_timeStatus = nProject % 3 == 0 ? t0 : t0 + qint64(random() % 25) * nDay;
            p.fx.RetakePanel();
            const bool bAskAtOnce = nProject % 2 == 0;
            p.pDoc->DialogInfo(0);
            p.pDoc->DialogInfo(0);
            if (!bAskAtOnce)
                p.Settle();
            QTabBar* pTabs = p.Panel()->GetSheet()->GetTabCtrl();
            for (int nKind = 1; nKind <= 5; ++nKind) {
                const int nTab = p.Panel()->GetSheet()->GetPageIndex(p.Panel()->GetConflictPage(nKind));
                CPPUNIT_ASSERT(nTab >= 0);
                const int nExpected = pRoot->GetConflictState(nKind) == nKind ? 2 : 999;
                const std::string strWhere = "project " + std::to_string(nProject) + " kind " + std::to_string(nKind);
                if (!bAskAtOnce)
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, nExpected == 999, pTabs->tabIcon(nTab).isNull());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, nExpected, p.Panel()->GetTabImage(nTab));
                if (bAskAtOnce)
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, nExpected == 999, pTabs->tabIcon(nTab).isNull());
            }
        }
        g_bConflictCheckSlow = bSlowBefore;
    }

    // A row that opens a shape posts the request with the shape's id: a shape deleted before
    // the request arrives is not opened, nor another one made meanwhile (at its old address
    // as likely as not).
    void testGoToShapeNamesTheShapeByItsId()
    {
        enum class EBetween { nothing, deleted, deletedAndAnotherMade };
        for (const EBetween between : {EBetween::nothing, EBetween::deleted, EBetween::deletedAndAnotherMade}) {
            CPanelProject p(3);
            p.pDoc->DialogInfo(0);
            p.Settle();
            CTask* pTarget = p.Task(1);
            const qint64 nTarget = pTarget->m_nId;
            p.Panel()->GoToShape(nTarget);
            CTask* pOther = nullptr;
            if (between != EBetween::nothing) {
                CPPUNIT_ASSERT_EQUAL(
                    qintptr(1), SendWindowMessage(p.fx.View(), CKalmoroView::nMsgDeleteTask, quintptr(nTarget), 0));
                CPPUNIT_ASSERT(p.Root()->GetShapeById(nTarget) == nullptr);
            }
            if (between == EBetween::deletedAndAnotherMade) {
                constexpr qint64 nDay = CPanelProject::nDaySeconds;
                const qint64 t0 = p.Root()->GetStartTime();
                pOther = p.Root()->NewTask(p.Root(), 50, QPoint(), t0, t0 + nDay, nDay, false, 0);
            }
            p.Settle();
            if (between == EBetween::nothing) {
                CPPUNIT_ASSERT_EQUAL(0, p.Panel()->GetType());
                CPPUNIT_ASSERT(p.Panel()->m_pTask == pTarget);
            } else {
                CPPUNIT_ASSERT(p.Panel()->GetType() != 0);
                CPPUNIT_ASSERT(pOther == nullptr || p.Panel()->m_pTask != pOther);
            }
        }
    }

    // The global portfolio's projects with their inclusion images; a project whose
    // resources do not match the pool keeps its state; percents never show an unfinished 100.
    void testGlobalPortfolioRows()
    {
        const struct {
            double dFraction;
            const char* pszText;
        } percents[] = {{0.996, "99"}, {1.0, "100"}, {0.5, "50"}, {0.994, "99"}, {0.0, "0"}, {2.5, "250"}};
        for (const auto& c : percents)
            CPPUNIT_ASSERT_EQUAL(QString::fromLatin1(c.pszText), CInfoPortfolioPage::WholePercentText(c.dFraction));
        CPanelProject p(1);
        auto* pIncluded = new CPack;
        pIncluded->m_strName = QStringLiteral("North");
        pIncluded->m_nSortKey = CInfoPortfolioPage::stateIncluded;
        pIncluded->m_nId = 101;
        auto* pMismatch = new CPack;
        pMismatch->m_strName = QStringLiteral("South");
        pMismatch->m_nSortKey = CInfoPortfolioPage::stateMismatch;
        pMismatch->m_nId = 102;
        g_loadedPortfolioPacks.AddTail(pIncluded);
        g_loadedPortfolioPacks.AddTail(pMismatch);
        p.pDoc->DialogInfo(0);
        auto* pPage = ShowPage(p, p.Panel()->GetInfoPortfolioPage());
        auto* pList = p.Control<CIconEditListCtrlExt>(CInfoPortfolioPage::IDC_LIST);
        CPPUNIT_ASSERT_EQUAL(2, pList->GetRowCount());
        CPPUNIT_ASSERT(!pPage->IsPortfolioDocumentMode());
        int nNorth = -1;
        int nSouth = -1;
        for (int nRow = 0; nRow < 2; ++nRow)
            (pPage->GetRowProject(nRow) == pIncluded ? nNorth : nSouth) = nRow;
        CPPUNIT_ASSERT(nNorth >= 0 && nSouth >= 0);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("North"), pList->GetItemString(nNorth, 0));
        // The suffix names the project's own pool, no button text with its dots.
        CPPUNIT_ASSERT_EQUAL(std::string("South (Project pool)"), pList->GetItemString(nSouth, 0).toStdString());
        CPPUNIT_ASSERT_EQUAL(3, pList->GetItemValue(nSouth, 0));
        pPage->SetStatus(nSouth, false);
        CPPUNIT_ASSERT_EQUAL(qint64(3), pMismatch->m_nSortKey);
        pPage->SetStatus(nNorth, false);
        CPPUNIT_ASSERT_EQUAL(0, pList->GetItemValue(nNorth, 0));
        CPPUNIT_ASSERT_EQUAL(qint64(0), pIncluded->m_nSortKey);
        pList->SetSelectedItem(nNorth);
        pPage->OnListSetIconTrue();
        CPPUNIT_ASSERT_EQUAL(qint64(1), pIncluded->m_nSortKey);
        // Removing the global portfolio empties the list at once.
        p.Panel()->OnPortfolioRemove();
        p.Settle();
        CPPUNIT_ASSERT_EQUAL(0, pList->GetRowCount());
        g_globalPortfolio = SGlobalPortfolio();
    }

    // The portfolio overview in a wide window: its list grows with the page to the right and
    // its name column takes the room the other columns leave.
    void testPortfolioListFillsItsPage()
    {
        const QString strWidthsBefore = g_settings.ColumnWidths.InfoPortfolioPage;
        g_settings.ColumnWidths.InfoPortfolioPage.clear();
        CPanelProject p(1);
        p.fx.Frame()->resize(1600, 900);
        p.fx.RetakePanel();
        auto* pProject = new CPack;
        pProject->m_strName = QStringLiteral("North");
        pProject->m_nSortKey = CInfoPortfolioPage::stateIncluded;
        pProject->m_nId = 101;
        g_loadedPortfolioPacks.AddTail(pProject);
        p.pDoc->DialogInfo(0);
        auto* pPage = ShowPage(p, p.Panel()->GetInfoPortfolioPage());
        p.Settle();
        auto* pList = p.Control<CIconEditListCtrlExt>(CInfoPortfolioPage::IDC_LIST);
        CPPUNIT_ASSERT(pList && pList->isVisible());
        const QRect rectList(pList->mapTo(pPage, QPoint(0, 0)), pList->size());
        const int nMargin = pPage->width() - rectList.right() - 1;
        CPPUNIT_ASSERT_MESSAGE("page " + std::to_string(pPage->width()) + " px, list ends at " +
                                   std::to_string(rectList.right()),
                               nMargin >= 0 && nMargin <= 16);
        CPPUNIT_ASSERT_MESSAGE(std::to_string(pList->GetColumnWidth(0)) + " px for the names",
                               pList->GetColumnWidth(0) >= 320);
        p.Panel()->OnPortfolioRemove();
        p.Settle();
        g_globalPortfolio = SGlobalPortfolio();
        g_settings.ColumnWidths.InfoPortfolioPage = strWidthsBefore;
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CInfoPagesTest, "PropertiesPanel");
