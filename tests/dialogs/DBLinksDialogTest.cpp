#include "tests/server/StandInSession.h"

#include "dialogs/DBLinksDialog.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/ArrayLink.h"
#include "BaseCalss/document/ServerDocumentClient.h"
#include "BaseCalss/document/ServerDocumentDialogs.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "foundation/ResourceModule.h"
#include "foundation/SilentMode.h"
#include "tests/PoolCacheFixture.h"
#include "tests/document/DocumentFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <map>

// The links dialog of a server portfolio against the stand-in server in its own process:
// its rows, and what OK sends (exactly the changed and deleted links) and Cancel restores.
namespace
{
std::string S(const QString& str)
{
    return str.toStdString();
}

void Click(QWidget* pWidget)
{
    CPPUNIT_ASSERT(pWidget);
    QTest::mouseClick(pWidget, Qt::LeftButton);
}

// The document's links command with the real dialog, driven by the test once it is up.
class CDrivenLinksDialogs : public CServerDocumentDialogs
{
public:
    CDrivenLinksDialogs() : m_pPrevious(SetServerDocumentDialogs(this)) {}
    ~CDrivenLinksDialogs() override { SetServerDocumentDialogs(m_pPrevious); }

    bool ShowSaveFolderDialog(int, const QString&, SServerSaveTarget&) override { return false; }
    bool ShowVersionNotesDialog(QString&) override { return false; }
    bool ShowLinksDialog(CPack* pMainPack, CArrayLink& arrLinks, CLinkStates& states) override
    {
        CDBLinksDialog dialog;
        dialog.m_pMainPack = pMainPack;
        dialog.m_pDBLinks = &arrLinks;
        dialog.m_pStates = &states;
        std::function<void(CDBLinksDialog&)> drive = m_drive;
        QTimer::singleShot(0, [drive] {
            auto* pDialog = dynamic_cast<CDBLinksDialog*>(QApplication::activeModalWidget());
            CPPUNIT_ASSERT(pDialog);
            drive(*pDialog);
        });
        return dialog.DoModal() == 1;
    }
    bool ShowDocumentsDialog(CPack*, CArrayDBDocument&) override { return false; }
    bool ShowExplodeDialog(CPack*, SExplodeList&) override { return false; }
    bool ShowImplodeFolderDialog(int&) override { return false; }
    void ShowTimeSheetDialog(CPack*) override {}
    void StartNewInstance(const QString&) override {}
    void CloseMainWindow() override {}

    std::function<void(CDBLinksDialog&)> m_drive;

private:
    CServerDocumentDialogs* m_pPrevious;
};

std::string LinkJson(const QString& strStart, const QString& strFinish, qint64 nDelay, bool bConfirmed)
{
    return "{\"startTaskUuid\":\"" + strStart.toStdString() + "\",\"finishTaskUuid\":\"" + strFinish.toStdString() +
           "\",\"startDateTime\":\"2024-07-01T00:00:00\",\"finishDateTime\":\"2024-07-02T00:00:00\"," +
           "\"typeLink\":0,\"typeDelay\":0,\"delayTime\":" + std::to_string(nDelay) +
           ",\"delayRelative\":0,\"rgbColor\":0,\"bold\":false,\"confirmed\":" + (bConfirmed ? "true" : "false") + "}";
}

CTask* AddPlainTask(CDocumentFixture& fx, CPack* pParent, qint64 nId, const QString& strName, qint64 timeStart,
                    qint64 timeFinish)
{
    CTask* pTask = fx.model.AddTask(pParent, nId, timeStart, 0);
    pTask->m_timeFinish = timeFinish;
    pTask->m_strName = strName;
    return pTask;
}

// What the server holds, per "start>finish": delay and link type.
using LinkState = std::map<std::string, std::pair<qint64, int>>;

std::string PairKey(const QString& strStart, const QString& strFinish)
{
    return S(strStart) + ">" + S(strFinish);
}

LinkState ServerLinks()
{
    CArrayLink arrLinks;
    CPPUNIT_ASSERT(DBLoadLinks(g_nClientId, arrLinks));
    LinkState state;
    for (qsizetype i = 0; i < arrLinks.GetSize(); ++i) {
        const CSerial* pLink = arrLinks.GetAt(i);
        state[PairKey(pLink->m_strStartUuid, pLink->m_strFinishUuid)] = {pLink->m_nDelayTime, pLink->m_nTypeLink};
    }
    return state;
}

// The requests of a method to the links of the client.
std::vector<web::json::value> LinkRequests(CSisStandInProcess& server, const char* pszMethod)
{
    std::vector<web::json::value> result;
    for (const web::json::value& entry : server.Log()) {
        if (entry.at("method").as_string() == pszMethod &&
            entry.at("path").as_string().find("/links") != std::string::npos)
            result.push_back(entry);
    }
    return result;
}

} // namespace

class CDBLinksDialogTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CDBLinksDialogTest);
    CPPUNIT_TEST(testRowsShowTasksProjectsDelaysAndConfirmation);
    CPPUNIT_TEST(testOkSendsExactlyTheChangedLinks);
    CPPUNIT_TEST(testCancelRestoresAndSendsNothing);
    CPPUNIT_TEST(testRandomEditsSendWhatAPlainModelExpects);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        g_bSilent = 1;
        CPPUNIT_ASSERT(LoadResourceModule().IsOk());
        m_pServer = std::make_unique<CSisStandInProcess>();
        CPPUNIT_ASSERT(m_pServer->IsRunning());
        CPPUNIT_ASSERT(LoginToStandIn(*m_pServer));
        m_pFx = std::make_unique<CDocumentFixture>();
        CDocumentFixture& fx = *m_pFx;
        CPack* pMain = fx.Main();
        pMain->m_bPortfolio = 1;
        pMain->m_strName = QStringLiteral("Portfolio");
        CPack* pNorth = fx.model.AddPack(pMain, 10, July2024(1), July2024(14));
        pNorth->m_strName = QStringLiteral("North");
        CPack* pSouth = fx.model.AddPack(pMain, 20, July2024(1), July2024(14));
        pSouth->m_strName = QStringLiteral("South");
        m_pA = AddPlainTask(fx, pNorth, 11, QStringLiteral("Survey"), July2024(1), July2024(2));
        m_pB = AddPlainTask(fx, pNorth, 12, QStringLiteral("Design"), July2024(2), July2024(3));
        m_pC = AddPlainTask(fx, pSouth, 21, QStringLiteral("Permit"), July2024(4), July2024(6));
        m_pD = AddPlainTask(fx, pSouth, 22, QStringLiteral("Build"), July2024(12), July2024(13));
        fx.doc.m_nClientId = g_nClientId;
    }

    void tearDown() override
    {
        m_pFx.reset();
        m_pServer.reset();
    }

    // Stores three links on the server (gaps A>C 2 days, A>D 10 days, B>D 9 days) and
    // attaches them.
    void StoreThreeLinks()
    {
        for (const auto& [pStart, pFinish, nDelay] :
             {std::tuple{m_pA, m_pC, nDay}, std::tuple{m_pA, m_pD, 2 * nDay}, std::tuple{m_pB, m_pD, 3 * nDay}})
            CPPUNIT_ASSERT(g_apiClient.SetLink(g_nClientId, pStart->m_strUUID, pFinish->m_strUUID, pStart->m_timeFinish,
                                               pFinish->m_timeStart, 0, 0, nDelay, 0.0, 0, false));
        CPPUNIT_ASSERT(m_pFx->doc.ReloadDBLinks());
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), m_pFx->Main()->m_sortSerials.GetCount());
    }

    CSerial* Attached(const CTask* pStart, const CTask* pFinish) const
    {
        for (CSerial* pLink : m_pFx->Main()->m_sortSerials) {
            if (pLink->m_pStart == pStart && pLink->m_pFinish == pFinish)
                return pLink;
        }
        return nullptr;
    }

    int RowOf(CDBLinksDialog& dialog, const CTask* pStart, const CTask* pFinish) const
    {
        QTreeWidget* pList = dialog.GetList();
        for (int i = 0; i < pList->topLevelItemCount(); ++i) {
            const CSerial* pLink = dialog.GetLink(pList->topLevelItem(i));
            if (pLink->m_pStart == pStart && pLink->m_pFinish == pFinish)
                return i;
        }
        return -1;
    }

    void Select(CDBLinksDialog& dialog, const CTask* pStart, const CTask* pFinish) const
    {
        const int nRow = RowOf(dialog, pStart, pFinish);
        CPPUNIT_ASSERT(nRow >= 0);
        dialog.GetList()->setCurrentItem(dialog.GetList()->topLevelItem(nRow));
    }

    // The server's answer: an unconfirmed 5-day link over a 2-day gap (attached with 2 days,
    // the server's 5 beside it) and a confirmed one; a link to a task of no open project has
    // no row.
    void testRowsShowTasksProjectsDelaysAndConfirmation()
    {
        CDocumentFixture& fx = *m_pFx;
        fx.Main()->GetConfig()->m_nScalePosDuration = 3;
        m_pServer->NextAnswer(
            200, "{\"details\":[" + LinkJson(m_pA->m_strUUID, m_pC->m_strUUID, 5 * nDay, false) + "," +
                     LinkJson(m_pB->m_strUUID, m_pD->m_strUUID, 3 * nDay, true) + "," +
                     LinkJson(m_pA->m_strUUID, QStringLiteral("d0000000-0000-4000-8000-000000000000"), nDay, true) +
                     "]}");
        CPPUNIT_ASSERT(fx.doc.ReloadDBLinks());
        CDBLinksDialog dialog;
        CLinkStates states;
        dialog.m_pMainPack = fx.Main();
        dialog.m_pDBLinks = &fx.doc.m_aDBLinks;
        dialog.m_pStates = &states;
        CPPUNIT_ASSERT(dialog.Create());
        QTreeWidget* pList = dialog.GetList();
        CPPUNIT_ASSERT_EQUAL(2, pList->topLevelItemCount());
        struct SRow {
            const CTask* pStart;
            const CTask* pFinish;
            const char* pszStartProject;
            const char* pszFinishProject;
            const char* pszDelay;
            const char* pszServerDelay;
            const char* pszGap;
            const char* pszConfirmed;
        };
        const SRow rows[] = {
            {m_pA, m_pC, "North", "South", "2", "5", "2", "No"},
            {m_pB, m_pD, "North", "South", "3", "3", "9", "Yes"},
        };
        for (const SRow& row : rows) {
            const int nRow = RowOf(dialog, row.pStart, row.pFinish);
            CPPUNIT_ASSERT(nRow >= 0);
            const QTreeWidgetItem* pItem = pList->topLevelItem(nRow);
            CPPUNIT_ASSERT(
                pItem->text(CDBLinksDialog::nColumnStartProject).endsWith(QLatin1String(row.pszStartProject)));
            CPPUNIT_ASSERT(
                pItem->text(CDBLinksDialog::nColumnFinishProject).endsWith(QLatin1String(row.pszFinishProject)));
            CPPUNIT_ASSERT(pItem->text(CDBLinksDialog::nColumnStart).endsWith(row.pStart->m_strName));
            CPPUNIT_ASSERT(pItem->text(CDBLinksDialog::nColumnFinish).endsWith(row.pFinish->m_strName));
            CPPUNIT_ASSERT_EQUAL(S(GetSerialTypeName(0)), S(pItem->text(CDBLinksDialog::nColumnType)));
            CPPUNIT_ASSERT_EQUAL(std::string(row.pszDelay), S(pItem->text(CDBLinksDialog::nColumnDelay)));
            CPPUNIT_ASSERT_EQUAL(std::string(row.pszServerDelay), S(pItem->text(CDBLinksDialog::nColumnServerDelay)));
            CPPUNIT_ASSERT_EQUAL(std::string(row.pszGap), S(pItem->text(CDBLinksDialog::nColumnGap)));
            CPPUNIT_ASSERT_EQUAL(std::string(row.pszConfirmed), S(pItem->text(CDBLinksDialog::nColumnConfirmed)));
        }
        // Selecting a row shows its type and delay in the editors.
        Select(dialog, m_pA, m_pC);
        auto* pDelay = qobject_cast<QLineEdit*>(dialog.GetDlgItem(CDBLinksDialog::IDC_DELAY));
        CPPUNIT_ASSERT_EQUAL(std::string("2"), S(pDelay->text()));
        dialog.EndDialog(2);
        // Looking changes nothing.
        CPPUNIT_ASSERT(states.isEmpty());
    }

    // Through the controls, one case per row: OK sends a changed link as one store and a
    // deleted one as one removal, nothing for an untouched link; the server then holds the
    // new values and the tree is read back from it.
    void testOkSendsExactlyTheChangedLinks()
    {
        struct SCase {
            const char* pszName;
            std::function<void(CDBLinksDialogTest&, CDBLinksDialog&)> edit;
            int nPosts;
            int nDeletes;
            std::map<std::string, std::pair<qint64, int>> expected; // by "AC", "AD", "BD"
        };
        const std::vector<SCase> cases = {
            {"nothing",
             [](CDBLinksDialogTest&, CDBLinksDialog&) {},
             0,
             0,
             {{"AC", {nDay, 0}}, {"AD", {2 * nDay, 0}}, {"BD", {3 * nDay, 0}}}},
            {"delay typed",
             [](CDBLinksDialogTest& t, CDBLinksDialog& dialog) {
                 t.Select(dialog, t.m_pA, t.m_pD);
                 auto* pEdit = qobject_cast<QLineEdit*>(dialog.GetDlgItem(CDBLinksDialog::IDC_DELAY));
                 pEdit->selectAll();
                 QTest::keyClicks(pEdit, QStringLiteral("4"));
             },
             1,
             0,
             {{"AC", {nDay, 0}}, {"AD", {4 * nDay, 0}}, {"BD", {3 * nDay, 0}}}},
            {"type chosen",
             [](CDBLinksDialogTest& t, CDBLinksDialog& dialog) {
                 t.Select(dialog, t.m_pB, t.m_pD);
                 auto* pCombo = qobject_cast<QComboBox*>(dialog.GetDlgItem(CDBLinksDialog::IDC_TYPE));
                 QTest::keyClick(pCombo, Qt::Key_Down);
                 QTest::keyClick(pCombo, Qt::Key_Down);
             },
             1,
             0,
             {{"AC", {nDay, 0}}, {"AD", {2 * nDay, 0}}, {"BD", {3 * nDay, 2}}}},
            {"deleted",
             [](CDBLinksDialogTest& t, CDBLinksDialog& dialog) {
                 t.Select(dialog, t.m_pA, t.m_pC);
                 Click(dialog.GetDlgItem(CDBLinksDialog::IDC_DELETE));
                 CPPUNIT_ASSERT_EQUAL(2, dialog.GetList()->topLevelItemCount());
             },
             0,
             1,
             {{"AD", {2 * nDay, 0}}, {"BD", {3 * nDay, 0}}}},
            {"changed, then deleted",
             [](CDBLinksDialogTest& t, CDBLinksDialog& dialog) {
                 t.Select(dialog, t.m_pA, t.m_pD);
                 dialog.SetDelayText(QStringLiteral("6"));
                 Click(dialog.GetDlgItem(CDBLinksDialog::IDC_DELETE));
                 t.Select(dialog, t.m_pB, t.m_pD);
                 dialog.SetDelayText(QStringLiteral("1.5"));
                 dialog.SetDelayText(QStringLiteral("1,5"));
             },
             1,
             1,
             {{"AC", {nDay, 0}}, {"BD", {nDay + nDay / 2, 0}}}},
        };
        const std::map<std::string, std::string> names = {
            {"AC", PairKey(m_pA->m_strUUID, m_pC->m_strUUID)},
            {"AD", PairKey(m_pA->m_strUUID, m_pD->m_strUUID)},
            {"BD", PairKey(m_pB->m_strUUID, m_pD->m_strUUID)},
        };
        for (const SCase& test : cases) {
            // A fresh server state per case.
            for (const auto& [strName, strKey] : names) {
                const auto nCut = strKey.find('>');
                g_apiClient.DeleteLink(g_nClientId, QString::fromStdString(strKey.substr(0, nCut)),
                                       QString::fromStdString(strKey.substr(nCut + 1)));
            }
            StoreThreeLinks();
            CDrivenLinksDialogs dialogs;
            CDBLinksDialogTest& self = *this;
            const auto edit = test.edit;
            dialogs.m_drive = [&self, edit](CDBLinksDialog& dialog) {
                edit(self, dialog);
                Click(dialog.GetDlgItem(1));
            };
            m_pServer->ClearLog();
            m_pFx->doc.OnProjectSISLinks();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.pszName, test.nPosts, int(LinkRequests(*m_pServer, "POST").size()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.pszName, test.nDeletes, int(LinkRequests(*m_pServer, "DELETE").size()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.pszName, 1, int(LinkRequests(*m_pServer, "GET").size()));
            LinkState expected;
            for (const auto& [strName, value] : test.expected)
                expected[names.at(strName)] = value;
            CPPUNIT_ASSERT_MESSAGE(test.pszName, ServerLinks() == expected);
            // The tree is what the server holds now.
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.pszName, qsizetype(expected.size()),
                                         m_pFx->Main()->m_sortSerials.GetCount());
        }
    }

    // Cancel after a change and a deletion: nothing reaches the server, the tree has every
    // link back with its delay, and neither undo nor redo holds a step.
    void testCancelRestoresAndSendsNothing()
    {
        StoreThreeLinks();
        CDocumentFixture& fx = *m_pFx;
        CPPUNIT_ASSERT(fx.Run(23226, [&] { m_pB->m_strName = QStringLiteral("Changed"); }));
        CPPUNIT_ASSERT(fx.UndoCount() > 0);
        const QByteArray before = fx.Bytes();
        CDrivenLinksDialogs dialogs;
        dialogs.m_drive = [this](CDBLinksDialog& dialog) {
            Select(dialog, m_pA, m_pD);
            dialog.SetDelayText(QStringLiteral("7"));
            Select(dialog, m_pA, m_pC);
            Click(dialog.GetDlgItem(CDBLinksDialog::IDC_DELETE));
            Click(dialog.GetDlgItem(2));
        };
        m_pServer->ClearLog();
        fx.doc.OnProjectSISLinks();
        CPPUNIT_ASSERT(LinkRequests(*m_pServer, "POST").empty());
        CPPUNIT_ASSERT(LinkRequests(*m_pServer, "DELETE").empty());
        CPPUNIT_ASSERT(fx.Bytes() == before);
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), fx.Main()->m_sortSerials.GetCount());
        // The project was read back from before the command: its tasks are new objects.
        const CSerial* pAD = Attached(fx.Task(11), fx.Task(22));
        CPPUNIT_ASSERT(pAD);
        CPPUNIT_ASSERT_EQUAL(2 * nDay, pAD->m_nDelayTime);
        CPPUNIT_ASSERT(Attached(fx.Task(11), fx.Task(21)));
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), fx.UndoCount());
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), fx.History()->m_listRedo.GetCount());
    }

    // Random sequences of edits (delay, type, deletion, edits back to the old value) on the
    // three links: the server afterwards holds what a plain model of the edits says, and OK
    // sent one store per remaining link that an edit changed and one removal per deleted
    // link.
    void testRandomEditsSendWhatAPlainModelExpects()
    {
        QRandomGenerator random(5417);
        const std::vector<std::pair<CTask*, CTask*>> pairs = {{m_pA, m_pC}, {m_pA, m_pD}, {m_pB, m_pD}};
        for (int nRound = 0; nRound < 8; ++nRound) {
            for (const auto& [pStart, pFinish] : pairs)
                g_apiClient.DeleteLink(g_nClientId, pStart->m_strUUID, pFinish->m_strUUID);
            StoreThreeLinks();
            // The plain model: per pair, its values and whether it is gone.
            struct SPlain {
                qint64 nDelay;
                int nType;
                bool bDeleted = false;
                bool bTouched = false;
            };
            std::vector<SPlain> plain = {{nDay, 0}, {2 * nDay, 0}, {3 * nDay, 0}};
            struct SEdit {
                int nPair;
                int nKind; // 0 delay, 1 type, 2 delete
                int nValue;
            };
            std::vector<SEdit> edits;
            const int nEdits = 1 + int(random.bounded(6));
            for (int i = 0; i < nEdits; ++i)
                edits.push_back({int(random.bounded(3)), int(random.bounded(3)), int(random.bounded(4))});
            for (const SEdit& edit : edits) {
                SPlain& entry = plain[size_t(edit.nPair)];
                if (entry.bDeleted)
                    continue;
                if (edit.nKind == 0 && entry.nDelay != edit.nValue * nDay) {
                    entry.nDelay = edit.nValue * nDay;
                    entry.bTouched = true;
                } else if (edit.nKind == 1 && entry.nType != edit.nValue) {
                    entry.nType = edit.nValue;
                    entry.bTouched = true;
                } else if (edit.nKind == 2) {
                    entry.bDeleted = true;
                }
            }
            CDrivenLinksDialogs dialogs;
            dialogs.m_drive = [this, &edits, &pairs](CDBLinksDialog& dialog) {
                for (const SEdit& edit : edits) {
                    const auto& [pStart, pFinish] = pairs[size_t(edit.nPair)];
                    if (RowOf(dialog, pStart, pFinish) < 0)
                        continue;
                    Select(dialog, pStart, pFinish);
                    if (edit.nKind == 0)
                        dialog.SetDelayText(QString::number(edit.nValue));
                    else if (edit.nKind == 1)
                        dialog.SetTypeLink(edit.nValue);
                    else
                        dialog.OnDelete();
                }
                Click(dialog.GetDlgItem(1));
            };
            m_pServer->ClearLog();
            m_pFx->doc.OnProjectSISLinks();
            int nStores = 0;
            int nRemovals = 0;
            LinkState expected;
            for (size_t i = 0; i < plain.size(); ++i) {
                if (plain[i].bDeleted) {
                    ++nRemovals;
                    continue;
                }
                if (plain[i].bTouched)
                    ++nStores;
                expected[PairKey(pairs[i].first->m_strUUID, pairs[i].second->m_strUUID)] = {plain[i].nDelay,
                                                                                            plain[i].nType};
            }
            CPPUNIT_ASSERT_EQUAL(nStores, int(LinkRequests(*m_pServer, "POST").size()));
            CPPUNIT_ASSERT_EQUAL(nRemovals, int(LinkRequests(*m_pServer, "DELETE").size()));
            // Each store carries the link's new values.
            for (const web::json::value& entry : LinkRequests(*m_pServer, "POST")) {
                const web::json::value body = web::json::value::parse(CSisStandInProcess::Body(entry));
                const std::string strKey =
                    body.at("startTaskUuid").as_string() + ">" + body.at("finishTaskUuid").as_string();
                CPPUNIT_ASSERT(expected.count(strKey) == 1);
                std::string strEdits = "round " + std::to_string(nRound) + ":";
                for (const SEdit& edit : edits)
                    strEdits += " " + std::to_string(edit.nPair) + "/" + std::to_string(edit.nKind) + "/" +
                                std::to_string(edit.nValue);
                strEdits += " body " + CSisStandInProcess::Body(entry);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strEdits, expected[strKey].first,
                                             qint64(body.at("delayTime").as_number().to_int64()));
                CPPUNIT_ASSERT_EQUAL(expected[strKey].second, body.at("typeLink").as_integer());
            }
            CPPUNIT_ASSERT(ServerLinks() == expected);
        }
    }

private:
    std::unique_ptr<CSisStandInProcess> m_pServer;
    std::unique_ptr<CDocumentFixture> m_pFx;
    CTask* m_pA = nullptr;
    CTask* m_pB = nullptr;
    CTask* m_pC = nullptr;
    CTask* m_pD = nullptr;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CDBLinksDialogTest, "ServerDialogs");
