// What every open ends in: the reports of the loaded projects' changes (pool fitting, time
// sheets, server patches, moved and blocked projects, removed assignments), the portfolio's
// status date, and the projects that never join a portfolio for their pool mode.
#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/model/Plan.h"
#include "foundation/MessageBox.h"
#include "tests/document/DocumentFileFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <memory>

namespace
{

std::string S(const QString& strText)
{
    return strText.toStdString();
}

QList<int> MessageIds(const CDocumentFileFixture& fx)
{
    QList<int> ids;
    for (const SMessageBoxRequest& request : fx.doc.boxes.m_requests)
        ids.append(request.nMessageId);
    return ids;
}

std::string Text(const QList<int>& ids)
{
    QStringList parts;
    for (int nId : ids)
        parts.append(QString::number(nId));
    return S(parts.join(u' '));
}

QString RequestText(const CDocumentFileFixture& fx, int nId)
{
    for (const SMessageBoxRequest& request : fx.doc.boxes.m_requests) {
        if (request.nMessageId == nId)
            return request.strText;
    }
    return QString();
}

// A project of one task on the application's pool, to be read into the document.
std::unique_ptr<CPack> NewProject(CDocumentFileFixture& fx, const QString& strName, qint64 nTaskId, qint64 timeStart)
{
    auto pPack = std::make_unique<CPack>();
    pPack->SetId(0);
    pPack->m_strName = strName;
    pPack->SetReference(1, &g_reference);
    pPack->m_nTypeReference = 1;
    pPack->m_timeStart = timeStart;
    pPack->m_timeFinish = timeStart + 5 * 86400;
    pPack->m_timeStatus = timeStart;
    fx.doc.model.AddTask(pPack.get(), nTaskId, timeStart + 8 * nHour, 8 * nHour);
    pPack->UpdateTimeFromChildren();
    return pPack;
}

// Which lists of a load hold the project.
enum EFilled : unsigned {
    Adjusted = 1,
    TimeSheet = 2,
    Patched = 4,
    Moved = 8,
    Conflicts = 16,
    Blocked = 32,
};

void Fill(CKalmoroDoc::SPrepareResults& results, unsigned nFilled, CPack* pProject, CTask* pTask)
{
    if (nFilled & Adjusted)
        results.listAdjusted.append(pProject);
    if (nFilled & TimeSheet) {
        results.listTimeSheet.append(pProject);
        results.nTimeSheet[0] = 4;
        results.nTimeSheet[2] = 2;
    }
    if (nFilled & Patched) {
        results.listPatched.append(pProject);
        results.nPatch[0] = 3;
        results.nPatch[3] = 5;
        results.nPatch[4] = 2;
    }
    if (nFilled & Moved)
        results.listMoved.append(pProject);
    if (nFilled & Conflicts)
        results.listConflicts.append({pTask, 1, 1});
    if (nFilled & Blocked)
        results.listBlocked.append(pProject);
}

} // namespace

class CLoadReportsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CLoadReportsTest);
    CPPUNIT_TEST(testSingleProjectReports);
    CPPUNIT_TEST(testPortfolioReports);
    CPPUNIT_TEST(testUnchangedProjectReportsOnlyBlocked);
    CPPUNIT_TEST(testPortfolioStatusDate);
    CPPUNIT_TEST(testPoolModeRejection);
    CPPUNIT_TEST_SUITE_END();

public:
    // A changed single project: each list that holds it gives its report, in the order
    // adjusted, time sheets, patches, moved, removed assignments, blocked; the counts stand
    // in the texts, those of 0 left out.
    void testSingleProjectReports()
    {
        static const struct {
            const char* pszName;
            unsigned nFilled;
            const char* pszIds;
        } cases[] = {
            {"adjusted", Adjusted, "26537"},
            {"time sheets", TimeSheet, "26535"},
            {"patched", Patched, "26645"},
            {"moved", Moved, "26533"},
            {"conflicts", Conflicts, "26539"},
            {"blocked", Blocked, "26534"},
            {"all", Adjusted | TimeSheet | Patched | Moved | Conflicts | Blocked,
             "26537 26535 26645 26533 26539 26534"},
        };
        for (const auto& c : cases) {
            CDocumentFileFixture fx;
            fx.BuildProject();
            fx.Doc().m_bDeferLoadBaselines = false;
            CPack* pMain = fx.Main();
            fx.Doc().m_mapProjectId.SetAt(pMain->m_nId, -1);
            CKalmoroDoc::SPrepareResults results;
            bool bChanged = false;
            CPPUNIT_ASSERT_MESSAGE(c.pszName, fx.Doc().PreparePack(nullptr, pMain, bChanged, results, false));
            // What loading changed: a task the file did not hold.
            CTask* pNew = fx.doc.model.AddTask(pMain, 90, July2024(3) + 8 * nHour, 8 * nHour);
            Fill(results, c.nFilled, pMain, pNew);
            fx.Doc().PrepareMainPack(results);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszIds), Text(MessageIds(fx)));
            if (c.nFilled & Patched) {
                const QString strText = RequestText(fx, 26645);
                CPPUNIT_ASSERT_MESSAGE(S(strText), strText.contains(QStringLiteral("3 tasks were added.")));
                CPPUNIT_ASSERT_MESSAGE(S(strText), strText.contains(QStringLiteral("5 links were given a new lag.")));
                CPPUNIT_ASSERT_MESSAGE(S(strText), !strText.contains(QStringLiteral("tasks were changed")));
                CPPUNIT_ASSERT_MESSAGE(S(strText), strText.contains(QStringLiteral("2 subprojects were left out: below "
                                                                                   "their parent they would nest "
                                                                                   "subprojects more than 1000 levels")));
                CPPUNIT_ASSERT_MESSAGE(S(strText), strText.contains(pMain->m_strName));
            }
            if (c.nFilled & Conflicts) {
                const QString strText = RequestText(fx, 26539);
                CPPUNIT_ASSERT_MESSAGE(S(strText), strText.contains(QStringLiteral("1 entries in all.")));
            }
            // Reported changes keep the temporary load baseline selected.
            if (c.nFilled != Blocked)
                CPPUNIT_ASSERT_MESSAGE(c.pszName, pMain->m_plans.FindPlan(pMain->m_nPlanSelect) != nullptr);
        }
    }

    // In a portfolio the adjusted and time-sheet reports list the projects by number and
    // name, with the time-sheet counts above 0.
    void testPortfolioReports()
    {
        CDocumentFileFixture fx;
        fx.Doc().m_bDeferLoadBaselines = false;
        CPack* pMain = fx.Main();
        pMain->m_bPortfolio = 1;
        std::unique_ptr<CPack> pFirst = NewProject(fx, QStringLiteral("North bridge"), 11, July2024(1));
        std::unique_ptr<CPack> pSecond = NewProject(fx, QStringLiteral("South road"), 11, July2024(8));
        CKalmoroDoc::SPrepareResults results;
        for (std::unique_ptr<CPack>* ppPack : {&pFirst, &pSecond}) {
            bool bChanged = false;
            CPPUNIT_ASSERT(fx.Doc().PreparePack(nullptr, ppPack->get(), bChanged, results, false));
            CPack* pJoined = ppPack->release();
            fx.Doc().m_mapProjectId.SetAt(pJoined->m_nId, -1);
        }
        CPack* pNorth = pMain->m_packs.GetHead();
        CPack* pSouth = pMain->m_packs.GetTail();
        CTask* pNew = fx.doc.model.AddTask(pSouth, pMain->GetMaxIdByWalk() + 1, July2024(9) + 8 * nHour, 8 * nHour);
        Fill(results, Adjusted | TimeSheet, pSouth, pNew);
        results.listTimeSheet.prepend(pNorth);
        fx.Doc().PrepareMainPack(results);
        CPPUNIT_ASSERT_EQUAL(std::string("26538 26536"), Text(MessageIds(fx)));
        // The north project did not change: it is dropped from the adjusted report only.
        const QString strAdjusted = RequestText(fx, 26538);
        CPPUNIT_ASSERT_MESSAGE(S(strAdjusted), strAdjusted.contains(pSouth->GetNumberName()));
        CPPUNIT_ASSERT_MESSAGE(S(strAdjusted), !strAdjusted.contains(QStringLiteral("North")));
        const QString strTimeSheet = RequestText(fx, 26536);
        CPPUNIT_ASSERT_MESSAGE(S(strTimeSheet), strTimeSheet.contains(pNorth->GetNumberName()));
        CPPUNIT_ASSERT_MESSAGE(S(strTimeSheet), strTimeSheet.contains(pSouth->GetNumberName()));
        CPPUNIT_ASSERT_MESSAGE(S(strTimeSheet), strTimeSheet.contains(QStringLiteral("4 tasks took time-sheet data.")));
        CPPUNIT_ASSERT_MESSAGE(S(strTimeSheet), strTimeSheet.contains(QStringLiteral("2 links were given a new lag.")));
        CPPUNIT_ASSERT_MESSAGE(S(strTimeSheet), !strTimeSheet.contains(QStringLiteral("links were removed")));
    }

    // A project that loading left as it was reports nothing but a blocked link, and its
    // temporary baseline goes again.
    void testUnchangedProjectReportsOnlyBlocked()
    {
        for (const bool bBlocked : {false, true}) {
            CDocumentFileFixture fx;
            fx.BuildProject();
            fx.Doc().m_bDeferLoadBaselines = false;
            CPack* pMain = fx.Main();
            fx.Doc().m_mapProjectId.SetAt(pMain->m_nId, -1);
            CKalmoroDoc::SPrepareResults results;
            bool bChanged = false;
            CPPUNIT_ASSERT(fx.Doc().PreparePack(nullptr, pMain, bChanged, results, false));
            Fill(results, TimeSheet | Moved | (bBlocked ? Blocked : 0u), pMain, nullptr);
            fx.Doc().PrepareMainPack(results);
            CPPUNIT_ASSERT_EQUAL(std::string(bBlocked ? "26534" : ""), Text(MessageIds(fx)));
            CPPUNIT_ASSERT_EQUAL(qsizetype(0), pMain->m_plans.GetCount());
        }
    }

    // The portfolio's status date is today between its start and its latest finish, its
    // start when today is earlier, its latest finish when today is later.
    void testPortfolioStatusDate()
    {
        const qint64 timeSaved = g_timeTestFixedStart;
        enum EExpect { Start, Today, LastFinish };
        static const struct {
            const char* pszName;
            int nDay;
            EExpect expect;
        } cases[] = {
            {"before the start", 1, Start},
            {"inside", 9, Today},
            {"after the last finish", 28, LastFinish},
        };
        for (const auto& c : cases) {
            CDocumentFileFixture fx;
            CPack* pMain = fx.Main();
            pMain->m_bPortfolio = 1;
            g_timeTestFixedStart = July2024(c.nDay);
            CKalmoroDoc::SPrepareResults results;
            for (const qint64 timeStart : {July2024(3), July2024(10)}) {
                std::unique_ptr<CPack> pProject = NewProject(fx, QStringLiteral("P"), 11, timeStart);
                bool bChanged = false;
                CPPUNIT_ASSERT(fx.Doc().PreparePack(nullptr, pProject.get(), bChanged, results, false));
                fx.Doc().m_mapProjectId.SetAt(pProject.release()->m_nId, -1);
            }
            fx.Doc().PrepareMainPack(results);
            const qint64 timeLast = std::max(pMain->m_timeFinish, pMain->GetLastFinishTime());
            CPPUNIT_ASSERT(pMain->m_timeStart <= July2024(3) + 8 * nHour);
            CPPUNIT_ASSERT(timeLast >= July2024(10) + 16 * nHour);
            CPPUNIT_ASSERT(timeLast < July2024(28));
            const qint64 timeExpected =
                c.expect == Start ? pMain->m_timeStart : (c.expect == Today ? July2024(c.nDay) : timeLast);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, timeExpected, pMain->m_timeStatus);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, timeExpected, fx.Doc().m_pBase->m_pLineControl->m_time);
        }
        g_timeTestFixedStart = timeSaved;
    }

    // A project with its own pool copy or without a pool never joins a portfolio: it is
    // refused before its pending time sheets are applied, so the caller can delete it with
    // nothing of it left in the load's lists or counts; one on the application's pool joins.
    void testPoolModeRejection()
    {
        static const struct {
            const char* pszName;
            int nMode;
            bool bJoins;
        } cases[] = {
            {"own pool copy", 0, false},
            {"application's pool", 1, true},
            {"no pool", 2, false},
        };
        for (const auto& c : cases) {
            CDocumentFileFixture fx;
            CPack* pMain = fx.Main();
            pMain->m_bPortfolio = 1;
            std::unique_ptr<CPack> pProject = NewProject(fx, QStringLiteral("P"), 11, July2024(1));
            if (c.nMode != 1)
                pProject->SetReference(c.nMode, c.nMode == 0 ? &g_reference : nullptr);
            pProject->m_nTypeReference = c.nMode;
            pProject->m_tasks.GetHead()->m_nTimeSheet = 1;
            CKalmoroDoc::SPrepareResults results;
            bool bChanged = true;
            const bool bJoined = fx.Doc().PreparePack(nullptr, pProject.get(), bChanged, results, true);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bJoins, bJoined);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bJoins, results.listTimeSheet.contains(pProject.get()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bJoins, pMain->m_packs.Find(pProject.get()) != nullptr);
            if (bJoined) {
                pProject.release();
                continue;
            }
            CPPUNIT_ASSERT_MESSAGE(c.pszName, results.listAdjusted.isEmpty() && results.listConflicts.isEmpty());
            for (const int nCount : results.nTimeSheet)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 0, nCount);
            // The caller deletes the refused project; the load ends without it.
            pProject.reset();
            fx.Doc().PrepareMainPack(results);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, pMain->m_packs.IsEmpty());
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CLoadReportsTest, "Document");
