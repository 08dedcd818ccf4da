// Links between two projects of a server portfolio, made in the main view and edited in the
// properties panel, against the stand-in integration server in its own process.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/LinkValues.h"
#include "BaseCalss/document/ServerDocumentClient.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "dialogs/SerialPage.h"
#include "foundation/ResourceModule.h"
#include "foundation/ResourceStrings.h"
#include "foundation/ServerLockClient.h"
#include "foundation/ServerPoolClient.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/XmlHelpers.h"
#include "server/ApiClient.h"
#include "tests/dialogs/PropertiesPanelFixture.h"
#include "tests/server/StandInSession.h"

#include <functional>
#include <memory>

namespace
{
constexpr unsigned nIdsPortfolio = 31611;

// A link as the server holds it.
struct SServerLink {
    int nTypeLink = 0;
    int nTypeDelay = 0;
    qint64 nDelay = 0;
    qint64 tStart = 0;
    qint64 tFinish = 0;
    bool bBold = false;
};

// The server's links of the client, keyed "start UUID>finish UUID".
QMap<QString, SServerLink> ServerLinks()
{
    const CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document, u"links");
    CPPUNIT_ASSERT(g_apiClient.GetLinks(g_nClientId, document));
    QMap<QString, SServerLink> links;
    for (CXmlNode element = document.GetDocumentElement().GetFirstChild(); element;
         element = element.GetNextSibling()) {
        if (!element.IsElement())
            continue;
        SServerLink link;
        link.nTypeLink = GetAttributIntXML(element, u"type_link", -1);
        link.nTypeDelay = GetAttributIntXML(element, u"type_delay", -1);
        link.nDelay = GetAttributInt64XML(element, u"delay_time", 0);
        link.tStart = GetAttributDateTimeXML(element, u"start_date_time", 0);
        link.tFinish = GetAttributDateTimeXML(element, u"finish_date_time", 0);
        link.bBold = GetAttributBoolXML(element, u"bold", false);
        links.insert(GetAttributStringXML(element, u"start_task_uuid", QString()) + u'>' +
                         GetAttributStringXML(element, u"finish_task_uuid", QString()),
                     link);
    }
    return links;
}

QString Key(const CTask* pStart, const CTask* pFinish)
{
    return pStart->GetUUID() + u'>' + pFinish->GetUUID();
}

QString BoxTexts(const CRecordingMessageBoxPresenter& boxes)
{
    QStringList list;
    for (const SMessageBoxRequest& request : boxes.m_requests)
        list.append(request.strText);
    return list.join(u'|');
}

// The stand-in's two seeded projects as a server portfolio in the panel project's frame.
struct SServerPortfolio {
    CPanelProject p{1};

    SServerPortfolio()
    {
        const CXmlDocument folders = CXmlDocument::Create();
        InitDocumentXML(folders, u"clients");
        CPPUNIT_ASSERT(g_apiClient.GetFolders(QStringLiteral("ProjectModify"), g_nClientId, folders));
        QList<quint32> listIds;
        QStringList listText;
        for (const CXmlNode& project : folders.SelectNodes(u"//project")) {
            listIds.append(quint32(GetAttributIntXML(project, u"id", -1)));
            listText.append(QString::number(listIds.last()));
        }
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), listIds.size());
        const int nPortfolioId = g_apiClient.CreatePortfolio(g_nClientId, QStringLiteral("Linked"), QString());
        CPPUNIT_ASSERT(nPortfolioId > 0);
        CPPUNIT_ASSERT(g_apiClient.ChangePortfolio(g_nClientId, nPortfolioId, QStringLiteral("Linked"), false,
                                                   QString(), listText.join(u' ')));
        CPPUNIT_ASSERT(
            p.pDoc->OnOpenDBPortfolio(g_nClientId, nPortfolioId, 1, QStringLiteral("Linked"), listIds, {}, 0, 2, 0));
        CPPUNIT_ASSERT(p.Root()->m_bPortfolio);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), p.Root()->m_packs.GetCount());
        CPPUNIT_ASSERT_EQUAL(CBase::nTypeSourceFileDB, p.pDoc->m_pBase->m_typeSource);
        p.fx.RetakePanel();
        p.History()->ClearUndo();
        p.History()->ClearRedo();
    }

    // The task of that name in the first (0) or second (1) project.
    CTask* Task(int nProject, const char* pszName) const
    {
        CPack* pProject = nProject == 0 ? p.Root()->m_packs.GetHead() : p.Root()->m_packs.GetTail();
        CTasks tasks;
        pProject->GetAllTasks(tasks);
        for (CTask* pTask : tasks)
            if (pTask->m_strName == QLatin1String(pszName))
                return pTask;
        CPPUNIT_FAIL(std::string("no task ") + pszName);
        return nullptr;
    }
    qintptr Connect(CTask* pStart, CTask* pFinish, const SLinkValues& values) const
    {
        values.Write(*p.pDoc->m_pBase);
        return SendWindowMessage(p.fx.View(), CKalmoroView::nMsgNewConnect, quintptr(pStart->m_nId),
                                 qintptr(pFinish->m_nId));
    }
    CSerial* Link(const CTask* pStart, const CTask* pFinish) const
    {
        return FindDBLink(*p.Root(), pStart->GetUUID(), pFinish->GetUUID());
    }
};
} // namespace

class CMainViewServerLinksTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMainViewServerLinksTest);
    CPPUNIT_TEST(testLinkFromTheViewIsStoredOnTheServer);
    CPPUNIT_TEST(testRefusedLinkChangesNothing);
    CPPUNIT_TEST(testLinkEditedInThePanelGoesToTheServer);
    CPPUNIT_TEST(testServerLinkOpensInThePanel);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        CPPUNIT_ASSERT(LoadResourceModule().IsOk());
        m_pServer = std::make_unique<CSisStandInProcess>();
        CPPUNIT_ASSERT(m_pServer->IsRunning());
        CPPUNIT_ASSERT(LoginToStandIn(*m_pServer));
    }

    void tearDown() override
    {
        g_bSuppressRestErrorBox = false;
        SetServerDocumentClient(nullptr);
        SetServerLockClient(nullptr);
        SetServerPoolClient(nullptr);
        g_strWebUrl.clear();
        g_strUserName.clear();
        g_strPassword.clear();
        g_strJwtToken.clear();
        g_nClientId = -1;
        m_pServer.reset();
    }

    // The link goes to the server with the anchors of its type and the delay in calendar
    // seconds; a successor that lies before its predecessor gets the negative gap as delay.
    // The project takes it back from the server, outside the tasks' own link lists.
    void testLinkFromTheViewIsStoredOnTheServer()
    {
        SServerPortfolio f;
        const struct {
            const char* pszCase;
            int nStartProject;
            const char* pszStart;
            int nFinishProject;
            const char* pszFinish;
            int nKind;
            qint64 nGivenDelay;
            int nGivenTypeDelay;
            // The anchors: the start task's finish (false: start), the finish task's start
            // (false: finish).
            bool bStartAtFinish;
            bool bFinishAtStart;
            bool bNegativeGap;
        } cases[] = {
            {"finish-start to an earlier task", 0, "Build", 1, "Drawings", 0, 0, 0, true, true, true},
            {"start-start to a later task", 0, "Drawings", 1, "Build", 2, 3600, 0, false, true, false},
            {"finish-finish, equal finishes, relative delay", 0, "Review", 1, "Review", 3, 5400, 2, true, false, false},
            {"start-finish to an earlier finish", 1, "Build", 0, "Review", 4, 600, 0, false, false, true},
        };
        for (const auto& c : cases) {
            CTask* pStart = f.Task(c.nStartProject, c.pszStart);
            CTask* pFinish = f.Task(c.nFinishProject, c.pszFinish);
            const qint64 tStart = c.bStartAtFinish ? pStart->m_timeFinish : pStart->m_timeStart;
            const qint64 tFinish = c.bFinishAtStart ? pFinish->m_timeStart : pFinish->m_timeFinish;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszCase, c.bNegativeGap, tFinish < tStart);
            const QString strKey = Key(pStart, pFinish);
            SLinkValues values;
            values.nKind = c.nKind;
            values.nDelay = c.nGivenDelay;
            values.dDelayRelative = 0.25;
            values.nTypeDelay = c.nGivenTypeDelay;
            values.bBold = true;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszCase, qintptr(1), f.Connect(pStart, pFinish, values));

            const QMap<QString, SServerLink> links = ServerLinks();
            CPPUNIT_ASSERT_MESSAGE(c.pszCase, links.contains(strKey));
            const SServerLink& stored = links[strKey];
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszCase, c.nKind, stored.nTypeLink);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszCase, 0, stored.nTypeDelay);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszCase, c.bNegativeGap ? tFinish - tStart : c.nGivenDelay, stored.nDelay);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszCase, tStart, stored.tStart);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszCase, tFinish, stored.tFinish);
            CPPUNIT_ASSERT_MESSAGE(c.pszCase, stored.bBold);

            // The reloaded links of the project hold it, between the two tasks.
            pStart = f.Task(c.nStartProject, c.pszStart);
            pFinish = f.Task(c.nFinishProject, c.pszFinish);
            const CSerial* pLink = f.Link(pStart, pFinish);
            CPPUNIT_ASSERT_MESSAGE(c.pszCase, pLink != nullptr);
            CPPUNIT_ASSERT_MESSAGE(c.pszCase, pLink->m_pStart == pStart && pLink->m_pFinish == pFinish);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszCase, c.nKind, int(pLink->m_nTypeLink));
            CPPUNIT_ASSERT_MESSAGE(c.pszCase, !pLink->IsTaskListLink());
            CPPUNIT_ASSERT_MESSAGE(c.pszCase, !pStart->m_serialsNext.Find(const_cast<CSerial*>(pLink)));
            CPPUNIT_ASSERT_MESSAGE(c.pszCase, !pFinish->m_serialsPrevious.Find(const_cast<CSerial*>(pLink)));
        }
    }

    // Each refusal leaves the project, its history and the server's links as they were, and
    // says why where the view refuses.
    void testRefusedLinkChangesNothing()
    {
        SServerPortfolio f;
        const QString strPortfolio = LoadResourceString(nIdsPortfolio);
        CTask* pDrawings = f.Task(0, "Drawings");
        CTask* pBuild = f.Task(1, "Build");
        const QString strDrawingsUuid = pDrawings->GetUUID();
        const struct {
            const char* pszCase;
            int nKind;
            std::function<void()> prepare;
            std::function<void()> restore;
            QString strShown;
        } cases[] = {
            {"finish-start without delay", 1, [] {}, [] {}, FormatResourceString(25774, strPortfolio)},
            {"incompatibility group", 5, [] {}, [] {}, FormatResourceString(25774, strPortfolio)},
            {"not stored on the server", 0, [&] { f.p.pDoc->m_pBase->m_typeSource = 0; },
             [&] { f.p.pDoc->m_pBase->m_typeSource = CBase::nTypeSourceFileDB; },
             FormatResourceString(25864, strPortfolio)},
            {"started successor", 0, [&] { pBuild->m_dPercent = 0.5; }, [&] { pBuild->m_dPercent = 0.0; },
             SSerialCheckMessage{25760, {}, {}}.GetText()},
            {"task without identifier", 2, [&] { pDrawings->m_strUUID.clear(); },
             [&] { pDrawings->m_strUUID = strDrawingsUuid; }, FormatResourceString(25831, GetSerialTypeName(2))},
            {"server refuses the link", 0,
             [&] { m_pServer->Switch("fail_method=POST&fail_path=/links&fail_status=409"); }, [] {}, QString()},
            {"server refuses the reload", 0,
             [&] { m_pServer->Switch("fail_method=GET&fail_path=/links&fail_status=500"); }, [] {}, QString()},
        };
        for (const auto& c : cases) {
            pDrawings = f.Task(0, "Drawings");
            pBuild = f.Task(1, "Build");
            const QMap<QString, SServerLink> linksBefore = ServerLinks();
            c.prepare();
            const QByteArray before = f.p.Bytes();
            const int nUndo = f.p.UndoCount();
            SLinkValues values;
            values.nKind = c.nKind;
            CRecordingMessageBoxPresenter boxes;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszCase, qintptr(0), f.Connect(pDrawings, pBuild, values));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszCase, c.strShown.toStdString(), BoxTexts(boxes).toStdString());
            CPPUNIT_ASSERT_MESSAGE(c.pszCase, before == f.p.Bytes());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszCase, nUndo, f.p.UndoCount());
            CPPUNIT_ASSERT_MESSAGE(c.pszCase, ServerLinks().keys() == linksBefore.keys());
            CPPUNIT_ASSERT_MESSAGE(c.pszCase, !f.Link(f.Task(0, "Drawings"), f.Task(1, "Build")));
            pDrawings = f.Task(0, "Drawings");
            pBuild = f.Task(1, "Build");
            c.restore();
        }
    }

    // The edited values go to the server and come back with its links; the edit cannot be
    // undone, nor anything before it. Refused by the server, the project is as it was and
    // its history stays.
    void testLinkEditedInThePanelGoesToTheServer()
    {
        SServerPortfolio f;
        CTask* pStart = f.Task(0, "Drawings");
        CTask* pFinish = f.Task(1, "Build");
        const QString strKey = Key(pStart, pFinish);
        CPPUNIT_ASSERT(g_apiClient.SetLink(g_nClientId, pStart->GetUUID(), pFinish->GetUUID(), pStart->m_timeFinish,
                                           pFinish->m_timeStart, 0, 0, 0, 0.0, 0xFFFFFF, false));
        CPPUNIT_ASSERT(f.p.pDoc->ReloadDBLinks());
        CPPUNIT_ASSERT(f.Link(pStart, pFinish));
        f.p.Config().m_nScalePosDuration = 1;
        f.p.fx.RetakePanel();

        // A step before the edit, which the edit takes out of reach.
        f.p.pDoc->DialogTask(f.Task(0, "Review"));
        f.p.Type(CSuperDialog::IDC_NAME, QStringLiteral("Checking"));
        f.p.PressOk();
        CPPUNIT_ASSERT_EQUAL(1, f.p.UndoCount());

        f.p.pDoc->DialogSerial(f.Link(pStart, pFinish));
        CPPUNIT_ASSERT_EQUAL(8, f.p.Panel()->GetType());
        f.p.Type(CSerialPage::IDC_DELAY, QStringLiteral("2"));
        CPPUNIT_ASSERT_EQUAL(qint64(2 * 3600), f.p.Panel()->m_serial.m_nDelayTime);
        f.p.Click(CSerialPage::IDC_BOLD);
        f.p.PressOk();

        const SServerLink stored = ServerLinks().value(strKey);
        CPPUNIT_ASSERT_EQUAL(qint64(2 * 3600), stored.nDelay);
        CPPUNIT_ASSERT(stored.bBold);
        CPPUNIT_ASSERT_EQUAL(pStart->m_timeFinish, stored.tStart);
        CPPUNIT_ASSERT_EQUAL(pFinish->m_timeStart, stored.tFinish);
        const CSerial* pLink = f.Link(pStart, pFinish);
        CPPUNIT_ASSERT(pLink);
        CPPUNIT_ASSERT_EQUAL(qint64(2 * 3600), pLink->m_nDelayTime);
        CPPUNIT_ASSERT(pLink->m_bBold != 0);
        CPPUNIT_ASSERT(!pStart->m_serialsNext.Find(const_cast<CSerial*>(pLink)));
        CPPUNIT_ASSERT(!pFinish->m_serialsPrevious.Find(const_cast<CSerial*>(pLink)));
        CPPUNIT_ASSERT_EQUAL(0, f.p.UndoCount());
        CPPUNIT_ASSERT_EQUAL(0, int(f.p.History()->m_listRedo.GetCount()));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Checking"), f.Task(0, "Checking")->m_strName);

        // Refused by the server.
        f.p.pDoc->DialogTask(f.Task(0, "Checking"));
        f.p.Type(CSuperDialog::IDC_NAME, QStringLiteral("Review"));
        f.p.PressOk();
        CPPUNIT_ASSERT_EQUAL(1, f.p.UndoCount());
        f.p.pDoc->DialogSerial(f.Link(f.Task(0, "Drawings"), f.Task(1, "Build")));
        f.p.Type(CSerialPage::IDC_DELAY, QStringLiteral("3"));
        const QByteArray before = f.p.Bytes();
        m_pServer->Switch("fail_method=POST&fail_path=/links&fail_status=409");
        f.p.PressOk();
        CPPUNIT_ASSERT_EQUAL(qint64(2 * 3600), ServerLinks().value(strKey).nDelay);
        CPPUNIT_ASSERT(before == f.p.Bytes());
        CPPUNIT_ASSERT_EQUAL(1, f.p.UndoCount());
        pLink = f.Link(f.Task(0, "Drawings"), f.Task(1, "Build"));
        CPPUNIT_ASSERT(pLink);
        CPPUNIT_ASSERT_EQUAL(qint64(2 * 3600), pLink->m_nDelayTime);
    }

    // A link between the two projects shows in the panel as every link does: when it is drawn,
    // and when the chart names it (a click on its line), though the server holds it outside
    // the packs' lists.
    void testServerLinkOpensInThePanel()
    {
        SServerPortfolio f;
        CTask* pStart = f.Task(0, "Drawings");
        CTask* pFinish = f.Task(1, "Build");
        SLinkValues values;
        CPPUNIT_ASSERT_EQUAL(qintptr(1), f.Connect(pStart, pFinish, values));
        CSerial* pLink = f.Link(f.Task(0, "Drawings"), f.Task(1, "Build"));
        CPPUNIT_ASSERT(pLink);
        CPPUNIT_ASSERT(!pLink->IsTaskListLink());
        const struct {
            const char* pszCase;
            bool bClick;
        } cases[] = {{"drawn", false}, {"clicked", true}};
        for (const auto& c : cases) {
            if (c.bClick) {
                f.p.pDoc->DialogInfo(0);
                CPPUNIT_ASSERT_MESSAGE(c.pszCase, f.p.Panel()->GetType() != 8);
                SendWindowMessage(f.p.fx.View(), CKalmoroView::nMsgEditSerial, reinterpret_cast<quintptr>(pLink), 0);
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszCase, 8, f.p.Panel()->GetType());
            CPPUNIT_ASSERT_MESSAGE(c.pszCase, f.p.pDoc->m_pBase->m_pEditSerial == pLink);
        }
    }

private:
    std::unique_ptr<CSisStandInProcess> m_pServer;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMainViewServerLinksTest, "MainFrame");
