#include "BaseCalss/model/LoadedPortfolios.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "Main/KalmoroView.h"
#include "Main/StartupHooks.h"
#include "controls/UnattendedAnswers.h"
#include "foundation/CommandTrail.h"
#include "foundation/DefaultFolders.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/UnattendedMode.h"
#include "platform/ui/WindowMessage.h"
#include "tests/dialogs/PropertiesPanelFixture.h"

#include <QDir>
#include <QTemporaryDir>

namespace
{
using S = CSuperDialog;

// The program-wide values the portfolio buttons touch, put back when a case ends.
class CPortfolioState
{
public:
    CPortfolioState()
    {
        GetStartupHooks().ReloadGlobalPortfolio = [this](CMainFrame*, bool bNoCheck) {
            m_reloads.append(bNoCheck ? 1 : 0);
        };
    }
    ~CPortfolioState()
    {
        GetStartupHooks().ReloadGlobalPortfolio = m_reload;
        S::s_chooseServerPortfolio = nullptr;
        g_globalPortfolio = SGlobalPortfolio();
        g_strWebUrl = m_strWebUrl;
        g_nClientId = m_nClientId;
        g_reference.m_nClientId = m_nPoolClient;
        g_bTestModeDialogs = m_bDialogs;
        g_nTestModeDialogOk = m_nDialogOk;
        g_nTestModeDialogDelayMs = m_nDelay;
        g_loadedPortfolioPacks.RemoveAll();
    }
    CPortfolioState(const CPortfolioState&) = delete;
    CPortfolioState& operator=(const CPortfolioState&) = delete;
    // The next file dialog ends by itself: with that path, or cancelled for an empty one.
    static void AnswerFileDialog(const QString& strPath)
    {
        g_bTestModeDialogs = true;
        g_nTestModeDialogDelayMs = 0;
        g_nTestModeDialogOk = strPath.isEmpty() ? 0 : 1;
        if (!strPath.isEmpty())
            CUnattendedAnswers::PushPath(strPath);
    }
    QList<qint64> m_reloads;

private:
    std::function<void(CMainFrame*, bool)> m_reload = GetStartupHooks().ReloadGlobalPortfolio;
    QString m_strWebUrl = g_strWebUrl;
    int m_nClientId = g_nClientId;
    int m_nPoolClient = g_reference.m_nClientId;
    bool m_bDialogs = g_bTestModeDialogs;
    int m_nDialogOk = g_nTestModeDialogOk;
    int m_nDelay = g_nTestModeDialogDelayMs;
};

QString Text(CPanelProject& p, int nId)
{
    auto* pEdit = p.Control<QLineEdit>(nId);
    CPPUNIT_ASSERT(pEdit != nullptr);
    return pEdit->text();
}

bool Enabled(CPanelProject& p, int nId)
{
    return p.Panel()->Control(nId)->isEnabled();
}
} // namespace

// The header's global portfolio buttons, the baseline name of comparison rows and the kind
// recorded for the crash report.
class CPropertiesPanelHeaderTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPropertiesPanelHeaderTest);
    CPPUNIT_TEST(testPortfolioFileAddReloadRemove);
    CPPUNIT_TEST(testServerPortfolioShownWithAServerPool);
    CPPUNIT_TEST(testServerPortfolioRemovableBesideAFilePool);
    CPPUNIT_TEST(testPortfolioDocumentHidesTheButtons);
    CPPUNIT_TEST(testPortfolioFileDialogStartFolder);
    CPPUNIT_TEST(testBaselineNameOfAComparisonRow);
    CPPUNIT_TEST(testLastShownKindIsRecorded);
    CPPUNIT_TEST_SUITE_END();

public:
    // Without a server address Add offers the portfolio file: the header shows its path and
    // enables Reload and Remove, the projects are loaded (unforced) and the view reloads;
    // a cancelled dialog changes nothing; Reload forces; Remove empties all and deletes the
    // loaded projects.
    void testPortfolioFileAddReloadRemove()
    {
        CPanelProject p(1);
        CPortfolioState state;
        g_strWebUrl.clear();
        p.pDoc->DialogInfo(0);
        CPPUNIT_ASSERT_EQUAL(5, p.Panel()->GetType());
        CPPUNIT_ASSERT(p.Panel()->Control(S::IDC_PORTFOLIO)->isVisible());
        CPPUNIT_ASSERT_EQUAL(QString(), Text(p, S::IDC_PORTFOLIO));
        CPPUNIT_ASSERT(!Enabled(p, S::IDC_PORTFOLIO_RELOAD));
        CPPUNIT_ASSERT(!Enabled(p, S::IDC_PORTFOLIO_REMOVE));

        CPortfolioState::AnswerFileDialog(QString());
        p.Click(S::IDC_PORTFOLIO_ADD);
        CPPUNIT_ASSERT_EQUAL(QString(), g_globalPortfolio.strFile);
        CPPUNIT_ASSERT(!Enabled(p, S::IDC_PORTFOLIO_REMOVE));
        CPPUNIT_ASSERT(state.m_reloads.isEmpty());

        const QString strPath = QStringLiteral("/tmp/velm-portfolios/site.kpp");
        CPortfolioState::AnswerFileDialog(strPath);
        p.Click(S::IDC_PORTFOLIO_ADD);
        CPPUNIT_ASSERT_EQUAL(strPath, g_globalPortfolio.strFile);
        CPPUNIT_ASSERT_EQUAL(strPath, Text(p, S::IDC_PORTFOLIO));
        CPPUNIT_ASSERT(Enabled(p, S::IDC_PORTFOLIO_RELOAD));
        CPPUNIT_ASSERT(Enabled(p, S::IDC_PORTFOLIO_REMOVE));
        CPPUNIT_ASSERT_EQUAL((QList<qint64>{0}), state.m_reloads);

        p.Click(S::IDC_PORTFOLIO_RELOAD);
        CPPUNIT_ASSERT_EQUAL((QList<qint64>{0, 1}), state.m_reloads);

        g_loadedPortfolioPacks.AddTail(new CPack);
        p.Click(S::IDC_PORTFOLIO_REMOVE);
        CPPUNIT_ASSERT(g_loadedPortfolioPacks.IsEmpty());
        CPPUNIT_ASSERT_EQUAL(QString(), g_globalPortfolio.strFile);
        CPPUNIT_ASSERT_EQUAL(QString(), Text(p, S::IDC_PORTFOLIO));
        CPPUNIT_ASSERT(!Enabled(p, S::IDC_PORTFOLIO_RELOAD));
        CPPUNIT_ASSERT(!Enabled(p, S::IDC_PORTFOLIO_REMOVE));
        CPPUNIT_ASSERT_EQUAL((QList<qint64>{0, 1}), state.m_reloads);
    }

    // With a server address Add offers the server portfolios, never a file. The header shows
    // the server portfolio only while the pool in use comes from the same server client;
    // with a file pool it still shows the (empty) file path.
    void testServerPortfolioShownWithAServerPool()
    {
        CPanelProject p(1);
        CPortfolioState state;
        g_strWebUrl = QStringLiteral("http://127.0.0.1:9/");
        g_nClientId = 4;
        g_reference.m_nClientId = -1;
        S::s_chooseServerPortfolio = [](int& nId, QString& strName) {
            nId = 17;
            strName = QStringLiteral("North sites");
            return true;
        };
        CPortfolioState::AnswerFileDialog(QStringLiteral("/tmp/never.kpp"));
        p.pDoc->DialogInfo(0);
        p.Click(S::IDC_PORTFOLIO_ADD);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("no file dialog ran", 1, g_nTestModeDialogOk);
        CPPUNIT_ASSERT_EQUAL(QString(), g_globalPortfolio.strFile);
        CPPUNIT_ASSERT_EQUAL(17, g_globalPortfolio.nServerId);
        CPPUNIT_ASSERT_EQUAL(4, g_globalPortfolio.nServerClientId);
        CPPUNIT_ASSERT_EQUAL(QString(), Text(p, S::IDC_PORTFOLIO));
        CPPUNIT_ASSERT_EQUAL((QList<qint64>{0}), state.m_reloads);

        const struct {
            int nPoolClient;
            const char* pszShown;
        } cases[] = {{4, "North sites"}, {5, ""}, {-1, ""}};
        for (const auto& c : cases) {
            g_reference.m_nClientId = c.nPoolClient;
            p.Panel()->Load();
            CPPUNIT_ASSERT_EQUAL(QString::fromUtf8(c.pszShown), Text(p, S::IDC_PORTFOLIO));
            CPPUNIT_ASSERT_EQUAL(*c.pszShown != 0, Enabled(p, S::IDC_PORTFOLIO_REMOVE));
        }
        // A refused server dialog changes nothing.
        S::s_chooseServerPortfolio = [](int&, QString&) { return false; };
        p.Click(S::IDC_PORTFOLIO_ADD);
        CPPUNIT_ASSERT_EQUAL(17, g_globalPortfolio.nServerId);
        CPPUNIT_ASSERT_EQUAL((QList<qint64>{0}), state.m_reloads);
    }

    // A server portfolio added while the pool in use is a file pool leaves the header text
    // empty, yet Reload and Remove are enabled; Remove resets the server values and deletes
    // the loaded projects without reloading.
    void testServerPortfolioRemovableBesideAFilePool()
    {
        CPanelProject p(1);
        CPortfolioState state;
        g_strWebUrl = QStringLiteral("http://127.0.0.1:9/");
        g_nClientId = 4;
        g_reference.m_nClientId = -1;
        S::s_chooseServerPortfolio = [](int& nId, QString& strName) {
            nId = 17;
            strName = QStringLiteral("North sites");
            return true;
        };
        p.pDoc->DialogInfo(0);
        CPPUNIT_ASSERT(!Enabled(p, S::IDC_PORTFOLIO_REMOVE));
        p.Click(S::IDC_PORTFOLIO_ADD);
        CPPUNIT_ASSERT_EQUAL(QString(), Text(p, S::IDC_PORTFOLIO));
        CPPUNIT_ASSERT(Enabled(p, S::IDC_PORTFOLIO_RELOAD));
        CPPUNIT_ASSERT(Enabled(p, S::IDC_PORTFOLIO_REMOVE));
        CPPUNIT_ASSERT_EQUAL((QList<qint64>{0}), state.m_reloads);

        g_loadedPortfolioPacks.AddTail(new CPack);
        g_loadedPortfolioPacks.AddTail(new CPack);
        p.Click(S::IDC_PORTFOLIO_REMOVE);
        CPPUNIT_ASSERT_EQUAL(-1, g_globalPortfolio.nServerClientId);
        CPPUNIT_ASSERT_EQUAL(-1, g_globalPortfolio.nServerId);
        CPPUNIT_ASSERT_EQUAL(QString(), g_globalPortfolio.strServerName);
        CPPUNIT_ASSERT_EQUAL(QString(), g_globalPortfolio.strFile);
        CPPUNIT_ASSERT(g_loadedPortfolioPacks.IsEmpty());
        CPPUNIT_ASSERT(!Enabled(p, S::IDC_PORTFOLIO_RELOAD));
        CPPUNIT_ASSERT(!Enabled(p, S::IDC_PORTFOLIO_REMOVE));
        CPPUNIT_ASSERT_EQUAL((QList<qint64>{0}), state.m_reloads);
    }

    // In a portfolio document the information header shows no global portfolio.
    void testPortfolioDocumentHidesTheButtons()
    {
        CPanelProject p(1);
        p.Root()->m_bPortfolio = 1;
        p.pDoc->DialogInfo(0);
        for (int nId : {int(S::IDC_PORTFOLIO_LABEL), int(S::IDC_PORTFOLIO), int(S::IDC_PORTFOLIO_ADD),
                        int(S::IDC_PORTFOLIO_RELOAD), int(S::IDC_PORTFOLIO_REMOVE)})
            CPPUNIT_ASSERT_MESSAGE(std::to_string(nId), !p.Panel()->Control(nId)->isVisible());
        p.Root()->m_bPortfolio = 0;
    }

    // A comparison row names its baseline: the compared one when the project compares with
    // one, else the baseline whose copy holds the row's shape; number, name and code come
    // from the current shape, else from the baseline's.
    // Add's file dialog opens in the default portfolio folder; while that folder does not
    // exist, in the open project's folder, not at the folder above the missing one (the
    // program's data folder); a new project without a file keeps the default folder.
    void testPortfolioFileDialogStartFolder()
    {
        QTemporaryDir dir;
        CPPUNIT_ASSERT(dir.isValid());
        const QString strSaved = g_strPathPortfolios;
        const QString strProjects = dir.filePath(QStringLiteral("work/plans"));
        CPPUNIT_ASSERT(QDir().mkpath(strProjects));
        const QString strProject = strProjects + QStringLiteral("/site.kpj");
        const QString strMade = dir.filePath(QStringLiteral("Portfolios"));
        CPPUNIT_ASSERT(QDir().mkpath(strMade));
        const QString strMissing = dir.filePath(QStringLiteral("data/Portfolios"));
        static const struct {
            const char* pszName;
            bool bFolderMade;
            bool bProjectFile;
            bool bProjectFolder;
        } cases[] = {
            {"default folder there, project with a file", true, true, false},
            {"default folder missing, project with a file", false, true, true},
            {"default folder missing, new project", false, false, false},
        };
        for (const auto& c : cases) {
            g_strPathPortfolios = c.bFolderMade ? strMade : strMissing;
            const QString strFolder = S::GetPortfolioStartFolder(c.bProjectFile ? strProject : QString());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName,
                                         (c.bProjectFolder ? strProjects : g_strPathPortfolios).toStdString(),
                                         strFolder.toStdString());
        }
        g_strPathPortfolios = strSaved;
    }

    void testBaselineNameOfAComparisonRow()
    {
        CPanelProject p(2);
        CPack* pRoot = p.Root();
        p.Task(0)->m_strCode = QStringLiteral("EX-1");
        CPlan* pFirst = pRoot->AddPlan(QStringLiteral("Tender"));
        CPPUNIT_ASSERT(pFirst != nullptr);
        p.Task(0)->m_strName = QStringLiteral("Excavate now");
        CPlan* pSecond = pRoot->AddPlan(QStringLiteral("Contract"));
        CPPUNIT_ASSERT(pSecond != nullptr);
        p.fx.RetakePanel();
        auto planTask = [](CPlan* pPlan) { return pPlan->m_pack.m_tasks.GetHead(); };
        auto showRow = [&p](CShape* pPlanShape, CShape* pCurrent) {
            SendWindowMessage(p.fx.View(), CKalmoroView::nMsgDialogPlan, quintptr(pPlanShape), qintptr(pCurrent));
            p.Settle();
        };
        const struct {
            const char* pszName;
            bool bCompareFirst;
            bool bSecondPlan;
            bool bCurrent;
            const char* pszPlan;
            const char* pszShownName;
        } cases[] = {
            {"compared baseline wins", true, true, true, "Tender", "Excavate now"},
            {"no comparison: the shape's own baseline", false, true, true, "Contract", "Excavate now"},
            {"no comparison, first baseline", false, false, true, "Tender", "Excavate now"},
            {"no current shape", false, false, false, "Tender", "Task 1"},
        };
        for (const auto& c : cases) {
            pRoot->m_nPlanSelect = c.bCompareFirst ? pFirst->m_nId : 0;
            CTask* pPlanShape = planTask(c.bSecondPlan ? pSecond : pFirst);
            if (!c.bCurrent)
                pPlanShape->m_strName = QStringLiteral("Task 1");
            showRow(pPlanShape, c.bCurrent ? p.Task(0) : nullptr);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 6, p.Panel()->GetType());
            CPPUNIT_ASSERT_MESSAGE(c.pszName, p.Panel()->Control(S::IDC_PLAN)->isVisible());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QString::fromUtf8(c.pszPlan), Text(p, S::IDC_PLAN));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QString::fromUtf8(c.pszShownName), Text(p, S::IDC_NAME));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QStringLiteral("EX-1"), Text(p, S::IDC_CODE));
        }
    }

    // Every switch of the kind is recorded as a 16-bit value for the crash report; a call
    // that keeps the kind leaves it.
    void testLastShownKindIsRecorded()
    {
        CPanelProject p(2);
        auto* pLink = new CSerial(p.Task(0), p.Task(1), 0);
        p.Root()->m_serials.AddTail(pLink);
        p.fx.RetakePanel();
        const struct {
            const char* pszName;
            std::function<void()> show;
            int nKind;
        } cases[] = {
            {"task", [&p] { p.pDoc->DialogTask(p.Task(0)); }, 0},
            {"link", [&p, pLink] { p.pDoc->DialogSerial(pLink); }, 8},
            {"project", [&p] { p.pDoc->DialogPack(p.Root()); }, 1},
            {"information", [&p] { p.pDoc->DialogInfo(0); }, 5},
            {"beyond the kinds", [&p] { p.Panel()->SetType(31, 0, -1); }, 31},
        };
        for (const auto& c : cases) {
            g_nLastDialog = 999;
            c.show();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nKind, int(g_nLastDialog));
        }
        RecordLastDialog(0x12345);
        CPPUNIT_ASSERT_EQUAL(0x2345, int(g_nLastDialog));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPropertiesPanelHeaderTest, "PropertiesPanel");
