// The insert commands that bring a project of the integration server into the open project
// (10901 as tasks, 10903 as a subproject), against the stand-in server in its own process:
// the folder and project browser chooses the project, the template dialog confirms it.
#include "StandInSession.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/ServerDocumentClient.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/ResourceModule.h"
#include "foundation/ServerLockClient.h"
#include "foundation/ServerPoolClient.h"
#include "foundation/Settings.h"
#include "foundation/SilentMode.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "tests/main/InsertDialogScript.h"
#include "tests/main/MainFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <memory>

class CInsertServerProjectTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CInsertServerProjectTest);
    CPPUNIT_TEST(testServerProjectAsTasksAndAsSubproject);
    CPPUNIT_TEST(testCancelledBrowserChangesNothing);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        m_nSavedSilent = g_bSilent;
        g_bSilent = 1;
        CPPUNIT_ASSERT(LoadResourceModule().IsOk());
        m_pServer = std::make_unique<CSisStandInProcess>();
        CPPUNIT_ASSERT(m_pServer->IsRunning());
        CPPUNIT_ASSERT(LoginToStandIn(*m_pServer));
        m_nSavedFolder = g_settings.FolderId.DBFolderDialog;
        const CXmlDocument folders = CXmlDocument::Create();
        InitDocumentXML(folders, u"clients");
        CPPUNIT_ASSERT(g_apiClient.GetFolders(QStringLiteral("ProjectModify"), g_nClientId, folders));
        const CXmlNode folder = folders.SelectSingleNode(u"//folder[ @name = 'Projekte' ]");
        CPPUNIT_ASSERT(!folder.IsNull());
        m_nFolderId = GetAttributIntXML(folder, u"id", -1);
        g_settings.FolderId.DBFolderDialog = m_nFolderId;
    }

    void tearDown() override
    {
        g_settings.FolderId.DBFolderDialog = m_nSavedFolder;
        SetServerDocumentClient(nullptr);
        SetServerLockClient(nullptr);
        SetServerPoolClient(nullptr);
        g_strWebUrl.clear();
        g_strUserName.clear();
        g_strPassword.clear();
        g_strJwtToken.clear();
        g_nClientId = -1;
        g_bSuppressRestErrorBox = false;
        m_pServer.reset();
        g_bSilent = m_nSavedSilent;
    }

    // The document fixture's project (pack 10 with 11 -> 12, task 13) saved as a new server
    // project named "Served"; its id.
    int SaveServedProject()
    {
        CApplicationPoolScope pool;
        CDocumentFixture fx;
        fx.BuildProject();
        fx.Main()->m_nId = 0;
        fx.Main()->m_strName = QStringLiteral("Served");
        fx.Main()->InvalidateIndex();
        int nProjectId = -1;
        CPPUNIT_ASSERT(
            fx.doc.SaveDBProject(nullptr, 50, QString(), g_nClientId, m_nFolderId, -1, false, &nProjectId, fx.Main()));
        CPPUNIT_ASSERT(nProjectId > 0);
        return nProjectId;
    }

    // As tasks: 11, 12 and 13 join the new project's root after its children with the next
    // ids, in outline order (11, 12 in pack 10 at 1, then 13 at 2), the link between the
    // first two with them. As a subproject: "Served" below the root with its pack and tasks,
    // ids from the largest + 1 by the old ids. Each is one undo step.
    void testServerProjectAsTasksAndAsSubproject()
    {
        const int nProjectId = SaveServedProject();
        CMainFixture fx;
        CRecordingMessageBoxPresenter boxes;
        CKalmoroDoc* pDoc = fx.OpenNew();
        CBase* pBase = pDoc->m_pBase;
        CPack* pRoot = pBase->m_pMainPack;
        pBase->m_pCommandHistory->ClearUndo();
        fx.RetakePanel();

        {
            CInsertDialogScript script;
            CInsertDialogScript::STemplateSeen seen;
            script.ChooseServerProject(nProjectId);
            script.Template(true, &seen);
            const qint64 nMaxId = pRoot->GetMaxId();
            pDoc->OnStartDBTask();
            CPPUNIT_ASSERT_EQUAL(0, script.Left());
            CPPUNIT_ASSERT_MESSAGE(boxes.m_requests.isEmpty() ? "" : boxes.m_requests[0].strText.toStdString(),
                                   boxes.m_requests.isEmpty());
            CPPUNIT_ASSERT_EQUAL(QStringLiteral("Served").toStdString(), seen.strName.toStdString());
            CPPUNIT_ASSERT(!seen.bPackMode);
            CPPUNIT_ASSERT_EQUAL(3, int(pBase->m_pSelectShapes->GetCount()));
            const char* names[] = {"Task 11", "Task 12", "Task 13"};
            int i = 0;
            for (CShape* pShape : *pBase->m_pSelectShapes) {
                CPPUNIT_ASSERT_EQUAL(std::string(names[i]), pShape->m_strName.toStdString());
                CPPUNIT_ASSERT_EQUAL(nMaxId + 1 + i, pShape->m_nId);
                CPPUNIT_ASSERT(pShape->m_pParent == pRoot);
                ++i;
            }
            CTask* pSecond = pRoot->GetTaskById(nMaxId + 2);
            CPPUNIT_ASSERT_EQUAL(1, int(pSecond->m_serialsPrevious.GetCount()));
            CPPUNIT_ASSERT(pSecond->m_serialsPrevious.GetHead()->m_pStart == pRoot->GetTaskById(nMaxId + 1));
            CPPUNIT_ASSERT_EQUAL(1, int(pBase->m_pCommandHistory->m_listUndo.GetCount()));
        }
        {
            CInsertDialogScript script;
            CInsertDialogScript::STemplateSeen seen;
            script.ChooseServerProject(nProjectId);
            script.Template(true, &seen);
            pRoot = pBase->m_pMainPack;
            const qint64 nMaxId = pRoot->GetMaxId();
            pBase->m_pSelectShapes->RemoveAll();
            pDoc->OnStartDBPack();
            CPPUNIT_ASSERT_EQUAL(0, script.Left());
            CPPUNIT_ASSERT(seen.bPackMode);
            CPPUNIT_ASSERT_EQUAL(1, int(pBase->m_pSelectShapes->GetCount()));
            CShape* pShape = pBase->m_pSelectShapes->GetHead();
            CPPUNIT_ASSERT(pShape->IsPack());
            CPPUNIT_ASSERT_EQUAL(QStringLiteral("Served").toStdString(), pShape->m_strName.toStdString());
            CPPUNIT_ASSERT_EQUAL(nMaxId + 1, pShape->m_nId);
            CPPUNIT_ASSERT(pShape->m_pParent == pRoot);
            // Its pack 10 and tasks 11, 12, 13 follow in the order of their old ids.
            const struct {
                const char* pszName;
                qint64 nOffset;
            } expected[] = {{"Pack 10", 2}, {"Task 11", 3}, {"Task 12", 4}, {"Task 13", 5}};
            for (const auto& e : expected)
                CPPUNIT_ASSERT_EQUAL(std::string(e.pszName),
                                     pRoot->GetShapeById(nMaxId + e.nOffset)->m_strName.toStdString());
            CPPUNIT_ASSERT_EQUAL(2, int(pBase->m_pCommandHistory->m_listUndo.GetCount()));
        }
    }

    // Cancel in the browser: no template dialog, no change, no undo step.
    void testCancelledBrowserChangesNothing()
    {
        SaveServedProject();
        CMainFixture fx;
        CRecordingMessageBoxPresenter boxes;
        CKalmoroDoc* pDoc = fx.OpenNew();
        pDoc->m_pBase->m_pCommandHistory->ClearUndo();
        fx.RetakePanel();
        const QByteArray before = CDocumentFileFixture::ProjectBytes(pDoc->m_pBase->m_pMainPack, false);
        for (const bool bPack : {false, true}) {
            CInsertDialogScript script;
            script.ChooseServerProject(-1);
            if (bPack)
                pDoc->OnStartDBPack();
            else
                pDoc->OnStartDBTask();
            CPPUNIT_ASSERT_EQUAL(0, script.Left());
            CPPUNIT_ASSERT(boxes.m_requests.isEmpty());
            CPPUNIT_ASSERT(before == CDocumentFileFixture::ProjectBytes(pDoc->m_pBase->m_pMainPack, false));
            CPPUNIT_ASSERT(pDoc->m_pBase->m_pCommandHistory->m_listUndo.IsEmpty());
        }
    }

private:
    std::unique_ptr<CSisStandInProcess> m_pServer;
    int m_nFolderId = -1;
    int m_nSavedFolder = -1;
    int m_nSavedSilent = 0;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CInsertServerProjectTest, "Server");
