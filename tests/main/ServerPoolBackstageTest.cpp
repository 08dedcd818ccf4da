// File > Program Pool > Choose a client in the real window against the stand-in on
// loopback, as a person does it: the login dialog, a wrong password first, then the right
// one, the client list. The refused login is told in the interface's language; once the
// server pool is in use, File > Open's server items are enabled at once (they stayed as the
// page was first made until a restart).
#include "tests/server/SisStandInProcess.h"

#include "BaseCalss/pool/ResourceReference.h"
#include "Main/MainServerLoginUi.h"
#include "controls/MessageBoxDialog.h"
#include "controls/RibbonBackstageView.h"
#include "controls/RibbonBar.h"
#include "dialogs/BackStageListBox.h"
#include "dialogs/BackStagePageOpen.h"
#include "dialogs/BackStagePageReferenceGlobal.h"
#include "dialogs/DBClientDialog.h"
#include "dialogs/JWTLoginDialog.h"
#include "foundation/MessageBox.h"
#include "foundation/MessageBoxObserver.h"
#include "foundation/MessageBoxPresenter.h"
#include "foundation/ResourceStrings.h"
#include "foundation/SisConnectionSettings.h"
#include "platform/ui/DialogItem.h"
#include "server/RestV2Client.h"
#include "server/SisSession.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "tests/main/AppFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace
{
constexpr int nChooseClient = 11510;
const int arrServerOpenItems[] = {11500, 11442, 11504, 11505};

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

template <class T> T* OpenPage(CRibbonBackstageView* pBackstage)
{
    for (int i = 0; i < pBackstage->GetItemCount(); ++i) {
        if (T* pPage = dynamic_cast<T*>(pBackstage->GetPageWidget(i))) {
            pBackstage->Open(i);
            Settle();
            return pPage;
        }
    }
    return nullptr;
}

int RowOf(const CBackStageListBox* pList, int nCommand)
{
    for (int i = 0; i < pList->count(); ++i)
        if (!pList->IsCaption(i) && pList->GetItemCommand(i) == nCommand)
            return i;
    return -1;
}

// Whether each server item of the Open page is enabled, as "command:0/1" joined.
std::string ServerItems(const CBackStageListBox* pList)
{
    std::string strItems;
    for (const int nCommand : arrServerOpenItems) {
        const int nRow = RowOf(pList, nCommand);
        strItems += std::to_string(nCommand) + ":" + (nRow < 0 ? "none" : pList->IsItemEnabled(nRow) ? "1" : "0") + " ";
    }
    return strItems;
}

void TypeInto(QLineEdit* pEdit, const QString& strText)
{
    pEdit->setFocus();
    pEdit->selectAll();
    QTest::keyClick(pEdit, Qt::Key_Backspace);
    QTest::keyClicks(pEdit, strText);
}

void ClickOk(QWidget* pDialog)
{
    QTest::mouseClick(::GetDlgItem(pDialog, 1), Qt::LeftButton);
}
} // namespace

class CServerPoolBackstageTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CServerPoolBackstageTest);
    CPPUNIT_TEST(testChoosingAClientEnablesTheServerItems);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        m_pServer = std::make_unique<CSisStandInProcess>();
        CPPUNIT_ASSERT(m_pServer->IsRunning());
        g_strWebUrl.clear();
        g_strUserName.clear();
        g_strPassword.clear();
        g_strJwtToken.clear();
        g_nClientId = -1;
        g_bServerInfoShown = true;
        g_restClient.m_strAcceptLanguage = QStringLiteral("en");
        m_pPreviousPresenter = GetMessageBoxPresenter();
        CMessageBoxDialog::RegisterPresenter();
        m_pPreviousObserver = g_pMessageBoxObserver;
        g_pMessageBoxObserver = &m_boxes;
    }

    void tearDown() override
    {
        g_pMessageBoxObserver = m_pPreviousObserver;
        SetMessageBoxPresenter(m_pPreviousPresenter);
        g_reference.m_nClientId = -1;
        g_strWebUrl.clear();
        g_strUserName.clear();
        g_strPassword.clear();
        g_strJwtToken.clear();
        g_nClientId = -1;
        m_pServer.reset();
    }

    void testChoosingAClientEnablesTheServerItems()
    {
        CAppFixture app;
        g_bTestModeDialogs = false;
        CMainFrame* pFrame = app.fx.Frame();
        pFrame->resize(1400, 900);
        pFrame->show();
        Settle();
        CMainServerLoginUi loginUi([pFrame]() -> QWidget* { return pFrame; });
        DBInitClient();
        CRibbonBackstageView* pBackstage = pFrame->GetRibbonBar()->GetBackstageView();

        // Before: a file pool, the Open page's server items grey.
        CPPUNIT_ASSERT(!g_reference.IsDB());
        CBackStagePageOpen* pOpen = OpenPage<CBackStagePageOpen>(pBackstage);
        CPPUNIT_ASSERT(pOpen && pOpen->GetList());
        CPPUNIT_ASSERT_EQUAL(std::string("11500:0 11442:0 11504:0 11505:0 "), ServerItems(pOpen->GetList()));
        pBackstage->Close();
        Settle();

        // The dialogs as a person answers them: login with a wrong password, the box, login
        // again, the client APITestCase.
        int nLogins = 0;
        int nClientLists = 0;
        QTimer answer;
        answer.setInterval(20);
        QObject::connect(&answer, &QTimer::timeout, [&]() {
            QWidget* pModal = QApplication::activeModalWidget();
            if (!pModal || pModal->property("answered").toBool())
                return;
            pModal->setProperty("answered", true);
            if (auto* pLogin = dynamic_cast<CJWTLoginDialog*>(pModal)) {
                TypeInto(pLogin->GetEdit(CJWTLoginDialog::IDC_WEB_URL), m_pServer->BaseUrl().chopped(1));
                TypeInto(pLogin->GetEdit(CJWTLoginDialog::IDC_USER_NAME), QStringLiteral("tester"));
                TypeInto(pLogin->GetEdit(CJWTLoginDialog::IDC_PASSWORD),
                         nLogins++ == 0 ? QStringLiteral("wrong") : m_pServer->Password());
                ClickOk(pLogin);
            } else if (auto* pClients = dynamic_cast<CDBClientDialog*>(pModal)) {
                ++nClientLists;
                QTreeWidget* pList = pClients->GetClients();
                for (int i = 0; i < pList->topLevelItemCount(); ++i) {
                    QTreeWidgetItem* pItem = pList->topLevelItem(i);
                    if (pItem->text(CDBClientDialog::nColumnName) == QLatin1String("APITestCase") &&
                        pItem->checkState(0) != Qt::Checked) {
                        const QRect rect = pList->visualItemRect(pItem);
                        QTest::mouseClick(pList->viewport(), Qt::LeftButton, {},
                                          QPoint(rect.left() + pList->style()->pixelMetric(QStyle::PM_IndicatorWidth) / 2 + 4,
                                                 rect.center().y()));
                    }
                }
                ClickOk(pClients);
            } else if (dynamic_cast<CMessageBoxDialog*>(pModal)) {
                ClickOk(pModal);
            }
        });
        answer.start();

        CBackStagePageReferenceGlobal* pPool = OpenPage<CBackStagePageReferenceGlobal>(pBackstage);
        CPPUNIT_ASSERT(pPool && pPool->GetList());
        CBackStageListBox* pList = pPool->GetList();
        const int nRow = RowOf(pList, nChooseClient);
        CPPUNIT_ASSERT(nRow >= 0);
        QTest::mouseClick(pList->viewport(), Qt::LeftButton, {}, pList->visualItemRect(pList->item(nRow)).center());
        const QDeadlineTimer deadline(60000);
        while (!g_reference.IsDB() && !deadline.hasExpired())
            QTest::qWait(20);
        answer.stop();
        Settle();

        CPPUNIT_ASSERT_EQUAL(2, nLogins);
        CPPUNIT_ASSERT_EQUAL(1, nClientLists);
        CPPUNIT_ASSERT(g_reference.IsDB());
        // The refused login was told in the interface's language, in the program's box.
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), m_boxes.m_shows.size());
        CPPUNIT_ASSERT_EQUAL(LoadResourceString(26774).toStdString(), m_boxes.m_shows[0].strText.toStdString());

        // After: the Open page's server items are enabled, without the note that they need a
        // server pool.
        pOpen = OpenPage<CBackStagePageOpen>(pBackstage);
        CPPUNIT_ASSERT(pOpen);
        CPPUNIT_ASSERT_EQUAL(std::string("11500:1 11442:1 11504:1 11505:1 "), ServerItems(pOpen->GetList()));
        const int nOpenRow = RowOf(pOpen->GetList(), 11500);
        CPPUNIT_ASSERT(!pOpen->GetList()->GetItemDescription(nOpenRow).contains(QStringLiteral("need a resource pool")));
        pBackstage->Close();
        Settle();
    }

private:
    std::unique_ptr<CSisStandInProcess> m_pServer;
    CMessageBoxPresenter* m_pPreviousPresenter = nullptr;
    CMessageBoxObserver* m_pPreviousObserver = nullptr;
    CRecordingMessageBoxObserver m_boxes;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CServerPoolBackstageTest, "ServerDialogs");
