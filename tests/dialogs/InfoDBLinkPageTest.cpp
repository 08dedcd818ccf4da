#include "dialogs/InfoDBLinkPage.h"
#include "BaseCalss/document/ArrayLink.h"
#include "BaseCalss/model/Serial.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "controls/VelmoraxTabCtrl.h"
#include "dialogs/InfoPortfolioPage.h"
#include "foundation/Settings.h"
#include "tests/dialogs/PropertiesPanelFixture.h"

#include <QTabBar>

#include <string>

// The cross-project links page of the project information: shown for documents stored on
// the server, listing the server's links between the open projects with their reserves.
namespace
{
constexpr qint64 nOneDay = CPanelProject::nDaySeconds;
constexpr qint64 nOneHour = 3600;
constexpr int nNoImage = 999; // no tab image
const QString strMissing = QStringLiteral("d0000000-0000-4000-8000-000000000000");

std::string S(const QString& str)
{
    return str.toStdString();
}

// A server portfolio of two projects, North (Survey 1-2, Design 2-3) and South (Permit 4-6,
// Build 3-5; days after the start), its durations in hours.
class CLinkPortfolio
{
public:
    explicit CLinkPortfolio(CPanelProject& p) : m_p(p)
    {
        CPack* pRoot = p.Root();
        pRoot->m_bPortfolio = 1;
        p.Config().m_nScalePosDuration = 1;
        const qint64 t = pRoot->m_timeStart;
        pNorth = pRoot->NewPack(pRoot, 1, QPoint(), t, t + 20 * nOneDay);
        pNorth->m_strName = QStringLiteral("North");
        pSouth = pRoot->NewPack(pRoot, 2, QPoint(), t, t + 20 * nOneDay);
        pSouth->m_strName = QStringLiteral("South");
        pSurvey = Add(pNorth, 1, "Survey", 1, 2);
        pDesign = Add(pNorth, 2, "Design", 2, 3);
        pPermit = Add(pSouth, 3, "Permit", 4, 6);
        pBuild = Add(pSouth, 4, "Build", 3, 5);
        pRoot->EnsureUUIDs();
        p.pDoc->m_pBase->m_typeSource = 6;
    }
    ~CLinkPortfolio()
    {
        m_p.pDoc->m_aDBLinks.RemoveAll();
        m_p.pDoc->m_pBase->m_typeSource = 0;
    }
    CLinkPortfolio(const CLinkPortfolio&) = delete;
    CLinkPortfolio& operator=(const CLinkPortfolio&) = delete;

    // A finish-start link as the server holds it; the tasks' reserves follow.
    CSerial* AddLink(const QString& strStart, const QString& strFinish, qint64 nDelay)
    {
        auto* pRecord = new CSerial;
        pRecord->m_strStartUuid = strStart;
        pRecord->m_strFinishUuid = strFinish;
        pRecord->m_nDelayTime = nDelay;
        m_p.pDoc->m_aDBLinks.Add(pRecord);
        m_p.pDoc->UpdateDBSerial();
        return pRecord;
    }
    // The information shown anew, so that its pages follow the document's source.
    void ShowInfo() const
    {
        m_p.fx.RetakePanel();
        m_p.pDoc->DialogTask(pSurvey);
        CPanelProject::Settle();
        m_p.pDoc->DialogInfo(0);
        CPanelProject::Settle();
    }

    CPack* pNorth = nullptr;
    CPack* pSouth = nullptr;
    CTask* pSurvey = nullptr;
    CTask* pDesign = nullptr;
    CTask* pPermit = nullptr;
    CTask* pBuild = nullptr;

private:
    CTask* Add(CPack* pPack, int nWbs, const char* pszName, int nStartDay, int nFinishDay) const
    {
        const qint64 t = m_p.Root()->m_timeStart;
        CTask* pTask = pPack->NewTask(m_p.Root(), nWbs, QPoint(), t, t + nOneDay, nOneDay, false, 0);
        pTask->m_strName = QString::fromLatin1(pszName);
        pTask->m_timeStart = t + nStartDay * nOneDay;
        pTask->m_timeFinish = t + nFinishDay * nOneDay;
        return pTask;
    }

    CPanelProject& m_p;
};

CVelmoraxListCtrlExt* ShowLinksPage(CPanelProject& p)
{
    const int nIndex = p.Panel()->GetSheet()->GetPageIndex(p.Panel()->GetInfoDBLinkPage());
    CPPUNIT_ASSERT_MESSAGE("the links page is in the panel", nIndex >= 0);
    p.Panel()->SetActivePage(nIndex);
    p.Settle();
    auto* pList = p.Control<CVelmoraxListCtrlExt>(CInfoDBLinkPage::IDC_LIST);
    CPPUNIT_ASSERT(pList != nullptr);
    return pList;
}

// What a task cell shows: number and name; empty for an end that is not open.
QString TaskText(const CTask* pTask)
{
    return pTask ? pTask->GetNumberText() + u' ' + pTask->m_strName : QString();
}

int RowOfReserve(const CVelmoraxListCtrlExt* pList, const QString& strReserve)
{
    for (int nRow = 0; nRow < pList->GetRowCount(); ++nRow) {
        if (pList->GetItemString(nRow, CInfoDBLinkPage::COL_RESERVE) == strReserve)
            return nRow;
    }
    return -1;
}
} // namespace

class CInfoDBLinkPageTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CInfoDBLinkPageTest);
    CPPUNIT_TEST(testShownAfterThePortfolioPageForServerDocuments);
    CPPUNIT_TEST(testRowsReservesAndDoubleClick);
    CPPUNIT_TEST(testTabImageOfViolatedLinks);
    CPPUNIT_TEST_SUITE_END();

public:
    // Only a document stored on the server has the page, right after the portfolio overview;
    // a server template and a local document have none.
    void testShownAfterThePortfolioPageForServerDocuments()
    {
        const struct {
            int nSource;
            bool bShown;
        } cases[] = {{0, false}, {6, true}, {7, false}, {1, false}};
        for (const auto& c : cases) {
            CPanelProject p(0);
            CLinkPortfolio portfolio(p);
            p.pDoc->m_pBase->m_typeSource = c.nSource;
            portfolio.ShowInfo();
            const std::string strWhere = "source " + std::to_string(c.nSource);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, 5, p.Panel()->GetType());
            const QStringList keys = p.Panel()->GetVisiblePageKeys();
            const qsizetype nPortfolio = keys.indexOf(QStringLiteral("portfolioueberblick"));
            CPPUNIT_ASSERT_MESSAGE(strWhere, nPortfolio >= 0);
            const qsizetype nLinks = keys.indexOf(QStringLiteral("projektuebergreifende_verknuepfungen"));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, c.bShown ? nPortfolio + 1 : qsizetype(-1), nLinks);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, c.bShown,
                                         p.Panel()->GetSheet()->GetPageIndex(p.Panel()->GetInfoDBLinkPage()) >= 0);
        }
    }

    // One row per server link with an end among the open tasks: projects, tasks, type, delay
    // and reserve in hours; a negative reserve is coloured; an end that is not open stays
    // empty and the server's time stands in for it; a link of no open task has no row. The
    // rows come sorted as the page's program-wide values say, and the user's sort is kept
    // there; a double click shows the successor, or the predecessor when the successor is
    // not open.
    void testRowsReservesAndDoubleClick()
    {
        CSettings& s = g_settings;
        const QString strUnitBefore = s.strUnitTexts[0][1];
        const QString strWidths = s.ColumnWidths.InfoDBLinkPage;
        const QString strVisibles = s.ColumnVisibles.InfoDBLinkPage;
        const int nSort = s.ColumnSort.InfoDBLinkPage;
        const bool bAsc = s.ColumnAsc.InfoDBLinkPage;
        s.strUnitTexts[0][1] = QStringLiteral("h");
        s.ColumnWidths.InfoDBLinkPage.clear();
        s.ColumnVisibles.InfoDBLinkPage.clear();
        s.ColumnSort.InfoDBLinkPage = 2;
        s.ColumnAsc.InfoDBLinkPage = false;
        CheckRowsReservesAndDoubleClick();
        s.strUnitTexts[0][1] = strUnitBefore;
        s.ColumnWidths.InfoDBLinkPage = strWidths;
        s.ColumnVisibles.InfoDBLinkPage = strVisibles;
        s.ColumnSort.InfoDBLinkPage = nSort;
        s.ColumnAsc.InfoDBLinkPage = bAsc;
    }

private:
    void CheckRowsReservesAndDoubleClick()
    {
        CPanelProject p(0);
        CLinkPortfolio f(p);
        // Survey > Permit: 2 days apart, 1 day asked. Design > Build: no gap, 12 hours asked.
        f.AddLink(f.pSurvey->m_strUUID, f.pPermit->m_strUUID, nOneDay);
        f.AddLink(f.pDesign->m_strUUID, f.pBuild->m_strUUID, 12 * nOneHour);
        CSerial* pOpenEnd = f.AddLink(f.pSurvey->m_strUUID, strMissing, 0);
        pOpenEnd->m_nTimeOtherEnd = f.pSurvey->m_timeFinish + 36 * nOneHour;
        f.AddLink(strMissing, QStringLiteral("e0000000-0000-4000-8000-000000000000"), 0);
        CSerial* pRelative = f.AddLink(f.pPermit->m_strUUID, f.pBuild->m_strUUID, 0);
        pRelative->m_nTypeDelay = typeDelayRelative;
        pRelative->m_dDelayRelative = 0.25;
        pRelative->m_nTypeLink = 2;
        p.pDoc->UpdateDBSerial();

        f.ShowInfo();
        CVelmoraxListCtrlExt* pList = ShowLinksPage(p);
        // As the values were: by the successor's project, descending (the open end's last).
        CPPUNIT_ASSERT_EQUAL(int(CInfoDBLinkPage::COL_FINISH_PROJECT), pList->GetSortColumn());
        CPPUNIT_ASSERT(pList->IsSortDescending());
        CPPUNIT_ASSERT_EQUAL(QString(), pList->GetItemString(3, CInfoDBLinkPage::COL_FINISH_PROJECT));
        pList->SortByColumn(CInfoDBLinkPage::COL_RESERVE, false);
        const QString h = QStringLiteral(" h");
        const QString strFs = GetSerialTypeName(0);
        const struct {
            const CTask* pStart;
            const CTask* pFinish;
            const char* pszStartProject;
            const char* pszFinishProject;
            QString strType;
            QString strDelay;
            QString strReserve;
            bool bViolated;
            const CTask* pShown;
        } rows[] = {
            // In the order of the reserves.
            {f.pDesign, f.pBuild, "North", "South", strFs, "12" + h, "-12" + h, true, f.pBuild},
            {f.pSurvey, f.pPermit, "North", "South", strFs, "24" + h, "+24" + h, false, f.pPermit},
            {f.pSurvey, nullptr, "North", "", strFs, "0" + h, "+36" + h, false, f.pSurvey},
            // Start to start: Permit starts a day after Build; a share of the predecessor.
            {f.pPermit, f.pBuild, "South", "South", GetSerialTypeName(2), QStringLiteral("25 %"), "-24" + h, true,
             f.pBuild},
        };
        CPPUNIT_ASSERT_EQUAL(4, pList->GetRowCount());
        QStringList reserves;
        for (int nRow = 0; nRow < pList->GetRowCount(); ++nRow)
            reserves.append(pList->GetItemString(nRow, CInfoDBLinkPage::COL_RESERVE));
        const QStringList sorted{"-24" + h, "-12" + h, "+24" + h, "+36" + h};
        CPPUNIT_ASSERT_EQUAL(sorted, reserves);
        for (const auto& r : rows) {
            const std::string strWhere = S(r.pStart->m_strName) + " > " + (r.pFinish ? S(r.pFinish->m_strName) : "?");
            const int nRow = RowOfReserve(pList, r.strReserve);
            CPPUNIT_ASSERT_MESSAGE(strWhere, nRow >= 0);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, TaskText(r.pStart),
                                         pList->GetItemString(nRow, CInfoDBLinkPage::COL_START));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, TaskText(r.pFinish),
                                         pList->GetItemString(nRow, CInfoDBLinkPage::COL_FINISH));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, QString::fromLatin1(r.pszStartProject),
                                         pList->GetItemString(nRow, CInfoDBLinkPage::COL_START_PROJECT));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, QString::fromLatin1(r.pszFinishProject),
                                         pList->GetItemString(nRow, CInfoDBLinkPage::COL_FINISH_PROJECT));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, r.strType, pList->GetItemString(nRow, CInfoDBLinkPage::COL_TYPE));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, r.strDelay, pList->GetItemString(nRow, CInfoDBLinkPage::COL_DELAY));
            const COLORREF colourDefault = 0x123456;
            COLORREF colourBack = colourDefault;
            COLORREF colourText = 0;
            pList->m_pfnColorCallback(colourBack, colourText, false, nRow, CInfoDBLinkPage::COL_RESERVE,
                                      pList->m_pColorContext);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, r.bViolated ? g_settings.colorrefBGConflict : colourDefault,
                                         colourBack);
            colourBack = colourDefault;
            pList->m_pfnColorCallback(colourBack, colourText, false, nRow, CInfoDBLinkPage::COL_DELAY,
                                      pList->m_pColorContext);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, colourDefault, colourBack);
        }
        // Leaving the page keeps the sort for the next time it shows.
        const int nPortfolio = p.Panel()->GetSheet()->GetPageIndex(p.Panel()->GetInfoPortfolioPage());
        p.Panel()->SetActivePage(nPortfolio);
        p.Settle();
        CPPUNIT_ASSERT_EQUAL(int(CInfoDBLinkPage::COL_RESERVE), g_settings.ColumnSort.InfoDBLinkPage);
        CPPUNIT_ASSERT(g_settings.ColumnAsc.InfoDBLinkPage);

        // The double click, on each kind of row.
        for (const auto& r : rows) {
            f.ShowInfo();
            pList = ShowLinksPage(p);
            reserves.clear();
            for (int nRow = 0; nRow < pList->GetRowCount(); ++nRow)
                reserves.append(pList->GetItemString(nRow, CInfoDBLinkPage::COL_RESERVE));
            CPPUNIT_ASSERT_EQUAL(sorted, reserves);
            const int nRow = RowOfReserve(pList, r.strReserve);
            CPPUNIT_ASSERT(nRow >= 0);
            pList->SetSelectedItem(nRow);
            p.Panel()->GetInfoDBLinkPage()->OnLinkDblClick();
            p.Settle();
            CPPUNIT_ASSERT_EQUAL(0, p.Panel()->GetType());
            CPPUNIT_ASSERT_EQUAL(S(r.pShown->m_strName), S(p.Panel()->m_pTask->m_strName));
        }
    }

public:
    // The tab shows the portfolio's violated links: image 2 while a link leaves a negative
    // reserve, none while every link is kept, 3 without asking once the conflict checks were
    // found slow.
    void testTabImageOfViolatedLinks()
    {
        const bool bSlowBefore = g_bConflictCheckSlow;
        const struct {
            const char* pszName;
            bool bSlow;
            qint64 nDelay; // Survey > Permit, 2 days apart
            bool bViolated;
            int nImage;
        } cases[] = {
            {"kept", false, nOneDay, false, nNoImage},     {"kept to the second", false, 2 * nOneDay, false, nNoImage},
            {"violated", false, 2 * nOneDay + 1, true, 2}, {"violated, slow", true, 3 * nOneDay, true, 3},
            {"kept, slow", true, nOneDay, false, 3},
        };
        for (const auto& c : cases) {
            CPanelProject p(0);
            CLinkPortfolio f(p);
            f.AddLink(f.pSurvey->m_strUUID, f.pPermit->m_strUUID, c.nDelay);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bViolated, p.Root()->GetConflictState(6) == 6);
            p.fx.RetakePanel();
            p.pDoc->DialogTask(f.pSurvey);
            p.Settle();
            g_bConflictCheckSlow = c.bSlow;
            p.pDoc->DialogInfo(0);
            p.Settle();
            const int nTab = p.Panel()->GetSheet()->GetPageIndex(p.Panel()->GetInfoDBLinkPage());
            CPPUNIT_ASSERT_MESSAGE(c.pszName, nTab >= 0);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nImage, p.Panel()->GetTabImage(nTab));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nImage == nNoImage,
                                         p.Panel()->GetSheet()->GetTabCtrl()->tabIcon(nTab).isNull());
            g_bConflictCheckSlow = bSlowBefore;
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CInfoDBLinkPageTest, "PropertiesPanel");
