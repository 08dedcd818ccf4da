#include "tests/server/StandInSession.h"

#include "dialogs/DBClientDialog.h"
#include "dialogs/DBProjectHistoryDialog.h"
#include "dialogs/DBVersionNotesDialog.h"
#include "dialogs/JWTLoginDialog.h"

#include "Main/MainFrmServerDialogs.h"
#include "Main/MainServerLoginUi.h"
#include "foundation/McpCallState.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceModule.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/SilentMode.h"
#include "foundation/UnattendedMode.h"
#include "tests/RecordingMessageBoxPresenter.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <vector>

// The login, client choice, version notes and version history dialogs, and the window side
// of the server session that runs the first two, against the stand-in server in its own
// process.
namespace
{
std::string S(const QString& str)
{
    return str.toStdString();
}

void TypeInto(QLineEdit* pEdit, const QString& strText)
{
    CPPUNIT_ASSERT(pEdit);
    pEdit->setFocus();
    pEdit->selectAll();
    QTest::keyClick(pEdit, Qt::Key_Backspace);
    QTest::keyClicks(pEdit, strText);
}

void ClickButton(CVelmoraxDialog& dialog, int nId)
{
    QWidget* pButton = dialog.GetDlgItem(nId);
    CPPUNIT_ASSERT(pButton);
    QTest::mouseClick(pButton, Qt::LeftButton);
}

// Runs fn on the next modal dialog of type T once its modal loop runs; counts the calls.
template <typename T> void OnNextModal(int& nShown, std::function<void(T&)> fn)
{
    QTimer::singleShot(0, [&nShown, fn] {
        auto* pDialog = dynamic_cast<T*>(QApplication::activeModalWidget());
        CPPUNIT_ASSERT_MESSAGE("the expected dialog is shown", pDialog);
        ++nShown;
        fn(*pDialog);
    });
}

// The clients answer of the interface with these names, ids from 101.
std::string ClientsAnswer(const std::vector<std::string>& names)
{
    std::string strList;
    for (size_t i = 0; i < names.size(); ++i)
        strList += (i ? "," : "") + std::string("{\"id\":") + std::to_string(101 + i) + ",\"name\":\"" + names[i] +
                   "\",\"description\":\"\"}";
    return "{\"status\":\"success\",\"details\":[" + strList + "]}";
}

QStringList ClientNames(const CDBClientDialog& dialog)
{
    QStringList names;
    for (int i = 0; i < dialog.GetClients()->topLevelItemCount(); ++i)
        names.append(dialog.GetClients()->topLevelItem(i)->text(CDBClientDialog::nColumnName));
    return names;
}

QTreeWidgetItem* FindClient(const CDBClientDialog& dialog, const QString& strName)
{
    for (int i = 0; i < dialog.GetClients()->topLevelItemCount(); ++i)
        if (dialog.GetClients()->topLevelItem(i)->text(CDBClientDialog::nColumnName) == strName)
            return dialog.GetClients()->topLevelItem(i);
    return nullptr;
}

// Ticks the row's check box as the user does.
void ClickCheck(QTreeWidget* pList, QTreeWidgetItem* pItem)
{
    pList->scrollToItem(pItem);
    const QRect rect = pList->visualItemRect(pItem);
    // The check box sits at the start of the first column.
    const QPoint point(rect.left() + pList->style()->pixelMetric(QStyle::PM_IndicatorWidth) / 2 + 4, rect.center().y());
    QTest::mouseClick(pList->viewport(), Qt::LeftButton, {}, point);
}
} // namespace

class CServerLoginDialogsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CServerLoginDialogsTest);
    CPPUNIT_TEST(testLoginAddressTable);
    CPPUNIT_TEST(testLoginStartsWithStoredValuesAndMasksThePassword);
    CPPUNIT_TEST(testLoginAddressRandomAgainstPlainRule);
    CPPUNIT_TEST(testClientAutoPickWithOneClient);
    CPPUNIT_TEST(testClientAutoPickWithTwoClientsShowsTheList);
    CPPUNIT_TEST(testClientOkWithNothingCheckedStaysOpen);
    CPPUNIT_TEST(testClientChoiceIsSingle);
    CPPUNIT_TEST(testVersionNotesAfterOk);
    CPPUNIT_TEST(testVersionNotesSaveDialogClosesItselfUnattended);
    CPPUNIT_TEST(testHistoryListsTheServerVersions);
    CPPUNIT_TEST(testLoginUiDrivesDBLogin);
    CPPUNIT_TEST(testLoginUiClientChoiceSwitchesTheClient);
    CPPUNIT_TEST(testLoginUiShowsNothingDuringAnMcpCall);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        g_bSilent = 1;
        CPPUNIT_ASSERT(LoadResourceModule().IsOk());
        m_pServer = std::make_unique<CSisStandInProcess>();
        CPPUNIT_ASSERT(m_pServer->IsRunning());
        CPPUNIT_ASSERT(LoginToStandIn(*m_pServer));
        m_strSavedLogin = g_settings.Placement.DBLoginDialog;
        m_strSavedNotes = g_settings.Placement.DBVersionNotesDialog;
        m_bSavedTestMode = g_bTestModeDialogs;
        m_nSavedDelay = g_nTestModeDialogDelayMs;
        m_nSavedOk = g_nTestModeDialogOk;
        g_bTestModeDialogs = false;
    }

    void tearDown() override
    {
        g_settings.Placement.DBLoginDialog = m_strSavedLogin;
        g_settings.Placement.DBVersionNotesDialog = m_strSavedNotes;
        g_bTestModeDialogs = m_bSavedTestMode;
        g_nTestModeDialogDelayMs = m_nSavedDelay;
        g_nTestModeDialogOk = m_nSavedOk;
        g_bMcpCallRunning = 0;
        m_pServer.reset();
    }

    // OK with each address: accepted (with the stored form) or refused with message 25829,
    // the exclamation icon and the dialog left open.
    void testLoginAddressTable()
    {
        const struct {
            const char* pszTyped;
            const char* pszAccepted; // nullptr: refused
        } cases[] = {
            {"http://server.example", "http://server.example"},
            {"https://server.example/velm", "https://server.example/velm"},
            {"http://server.example/", "http://server.example"},
            {"https://server.example:8443///", "https://server.example:8443"},
            {"http://", "http:"},
            {"ftp://server.example", nullptr},
            {"", nullptr},
            {"server.example", nullptr},
            {"HTTP://server.example", nullptr},
            {" http://server.example", nullptr},
            {"httpx://server.example", nullptr},
        };
        for (const auto& c : cases) {
            CRecordingMessageBoxPresenter boxes;
            CJWTLoginDialog dialog;
            CPPUNIT_ASSERT(dialog.Create());
            TypeInto(dialog.GetEdit(CJWTLoginDialog::IDC_WEB_URL), QString::fromUtf8(c.pszTyped));
            TypeInto(dialog.GetEdit(CJWTLoginDialog::IDC_USER_NAME), QStringLiteral("someone"));
            TypeInto(dialog.GetEdit(CJWTLoginDialog::IDC_PASSWORD), QStringLiteral("secret"));
            ClickButton(dialog, 1);
            const std::string strCase = std::string("typed \"") + c.pszTyped + "\"";
            if (c.pszAccepted) {
                CPPUNIT_ASSERT_MESSAGE(strCase, dialog.IsEnded() && dialog.GetEndResult() == IDOK);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, std::string(c.pszAccepted), S(dialog.m_strWebUrl));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, std::string("someone"), S(dialog.m_strUserName));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, std::string("secret"), S(dialog.m_strPassword));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, qsizetype(0), boxes.m_requests.size());
            } else {
                CPPUNIT_ASSERT_MESSAGE(strCase, !dialog.IsEnded());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, qsizetype(1), boxes.m_requests.size());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, S(LoadResourceString(CJWTLoginDialog::nIdsInvalidUrl)),
                                             S(boxes.m_requests[0].strText));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, MB_ICONEXCLAMATION, boxes.m_requests[0].nFlags & MB_ICONMASK);
                // The fields keep what was typed; the values are not taken.
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, std::string(c.pszTyped),
                                             S(dialog.GetEdit(CJWTLoginDialog::IDC_WEB_URL)->text()));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, S(g_strWebUrl), S(dialog.m_strWebUrl));
            }
            dialog.EndDialog(IDCANCEL);
        }
    }

    void testLoginStartsWithStoredValuesAndMasksThePassword()
    {
        CJWTLoginDialog dialog;
        CPPUNIT_ASSERT(dialog.Create());
        CPPUNIT_ASSERT_EQUAL(S(g_strWebUrl), S(dialog.GetEdit(CJWTLoginDialog::IDC_WEB_URL)->text()));
        CPPUNIT_ASSERT_EQUAL(S(g_strUserName), S(dialog.GetEdit(CJWTLoginDialog::IDC_USER_NAME)->text()));
        QLineEdit* pPassword = dialog.GetEdit(CJWTLoginDialog::IDC_PASSWORD);
        CPPUNIT_ASSERT_EQUAL(S(g_strPassword), S(pPassword->text()));
        CPPUNIT_ASSERT_EQUAL(QLineEdit::Password, pPassword->echoMode());
        // Cancel takes nothing and keeps the placement for the next time.
        g_settings.Placement.DBLoginDialog.clear();
        ClickButton(dialog, 2);
        CPPUNIT_ASSERT_EQUAL(IDCANCEL, dialog.GetEndResult());
        CPPUNIT_ASSERT(!g_settings.Placement.DBLoginDialog.isEmpty());
    }

    // Generated addresses against the plain rule: accepted exactly when they begin with
    // "http://" or "https://"; the accepted form is the address without its closing "/".
    void testLoginAddressRandomAgainstPlainRule()
    {
        QRandomGenerator random(104);
        const QStringList prefixes{"http://", "https://", "ftp://", "http:/", "https:", "", "hTTp://", "ws://"};
        const QStringList parts{"a", "b.example", ":80", "/x", "/", "//", "?q=1", "-"};
        CRecordingMessageBoxPresenter boxes;
        for (int nRound = 0; nRound < 60; ++nRound) {
            QString strUrl = prefixes[random.bounded(prefixes.size())];
            for (int i = random.bounded(5); i > 0; --i)
                strUrl += parts[random.bounded(parts.size())];
            const bool bAccepted =
                strUrl.startsWith(QLatin1String("http://")) || strUrl.startsWith(QLatin1String("https://"));
            QString strExpected = strUrl;
            while (!strExpected.isEmpty() && strExpected.back() == u'/')
                strExpected.chop(1);
            CJWTLoginDialog dialog;
            CPPUNIT_ASSERT(dialog.Create());
            dialog.GetEdit(CJWTLoginDialog::IDC_WEB_URL)->setText(strUrl);
            const qsizetype nBoxes = boxes.m_requests.size();
            ClickButton(dialog, 1);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(S(strUrl), bAccepted, dialog.IsEnded());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(S(strUrl), bAccepted ? nBoxes : nBoxes + 1, boxes.m_requests.size());
            if (bAccepted)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(S(strUrl), S(strExpected), S(dialog.m_strWebUrl));
            else
                dialog.EndDialog(IDCANCEL);
        }
    }

    void testClientAutoPickWithOneClient()
    {
        g_nClientId = -1;
        m_pServer->NextAnswer(200, ClientsAnswer({"Only"}));
        CDBClientDialog dialog(true);
        CPPUNIT_ASSERT_EQUAL(qint64(IDOK), dialog.DoModal());
        CPPUNIT_ASSERT_EQUAL(101, g_nClientId);
        CPPUNIT_ASSERT(!dialog.isVisible());
        // Without the automatic choice the single client is shown and waits for OK.
        g_nClientId = -1;
        m_pServer->NextAnswer(200, ClientsAnswer({"Only"}));
        CDBClientDialog shown(false);
        CPPUNIT_ASSERT(shown.Create());
        CPPUNIT_ASSERT(!shown.IsEnded());
        CPPUNIT_ASSERT_EQUAL(std::string("Only"), S(ClientNames(shown).join(u',')));
        CPPUNIT_ASSERT_EQUAL(-1, g_nClientId);
        shown.EndDialog(IDCANCEL);
    }

    void testClientAutoPickWithTwoClientsShowsTheList()
    {
        g_nClientId = 102;
        m_pServer->NextAnswer(200, ClientsAnswer({"First", "Second"}));
        CDBClientDialog dialog(true);
        CPPUNIT_ASSERT(dialog.Create());
        CPPUNIT_ASSERT(!dialog.IsEnded());
        CPPUNIT_ASSERT_EQUAL(std::string("First,Second"), S(ClientNames(dialog).join(u',')));
        // The current client is checked.
        CPPUNIT_ASSERT_EQUAL(102, CDBClientDialog::GetClientId(dialog.GetChecked()));
        ClickButton(dialog, 1);
        CPPUNIT_ASSERT_EQUAL(IDOK, dialog.GetEndResult());
        CPPUNIT_ASSERT_EQUAL(102, g_nClientId);
        // Without a current client the server's first is checked; the real list of the
        // stand-in, with the test clients.
        g_nClientId = -1;
        CDBClientDialog fresh(false);
        CPPUNIT_ASSERT(fresh.Create());
        CPPUNIT_ASSERT(fresh.GetClients()->topLevelItemCount() >= 2);
        CPPUNIT_ASSERT(FindClient(fresh, QStringLiteral("APITestCase")));
        CPPUNIT_ASSERT(fresh.GetChecked() == fresh.GetClients()->topLevelItem(0));
        fresh.EndDialog(IDCANCEL);
        CPPUNIT_ASSERT_EQUAL(-1, g_nClientId);
    }

    void testClientOkWithNothingCheckedStaysOpen()
    {
        const int nApi = g_nClientId;
        CDBClientDialog dialog(false);
        CPPUNIT_ASSERT(dialog.Create());
        QTreeWidgetItem* pChecked = dialog.GetChecked();
        CPPUNIT_ASSERT_EQUAL(nApi, CDBClientDialog::GetClientId(pChecked));
        ClickCheck(dialog.GetClients(), pChecked);
        CPPUNIT_ASSERT(dialog.GetChecked() == nullptr);
        ClickButton(dialog, 1);
        CPPUNIT_ASSERT(!dialog.IsEnded());
        // OK clears the client first, whether or not one is checked.
        CPPUNIT_ASSERT_EQUAL(-1, g_nClientId);
        // An empty list: nothing to check, OK keeps the dialog open.
        m_pServer->NextAnswer(200, ClientsAnswer({}));
        CDBClientDialog empty(true);
        CPPUNIT_ASSERT(empty.Create());
        CPPUNIT_ASSERT(!empty.IsEnded());
        ClickButton(empty, 1);
        CPPUNIT_ASSERT(!empty.IsEnded());
        empty.EndDialog(IDCANCEL);
        ClickCheck(dialog.GetClients(), pChecked);
        ClickButton(dialog, 1);
        CPPUNIT_ASSERT_EQUAL(IDOK, dialog.GetEndResult());
        CPPUNIT_ASSERT_EQUAL(nApi, g_nClientId);
    }

    void testClientChoiceIsSingle()
    {
        m_pServer->NextAnswer(200, ClientsAnswer({"A", "B", "C"}));
        g_nClientId = 101;
        CDBClientDialog dialog(false);
        CPPUNIT_ASSERT(dialog.Create());
        QTreeWidgetItem* pC = FindClient(dialog, QStringLiteral("C"));
        ClickCheck(dialog.GetClients(), pC);
        int nChecked = 0;
        for (int i = 0; i < dialog.GetClients()->topLevelItemCount(); ++i)
            nChecked += dialog.GetClients()->topLevelItem(i)->checkState(0) == Qt::Checked ? 1 : 0;
        CPPUNIT_ASSERT_EQUAL(1, nChecked);
        ClickButton(dialog, 1);
        CPPUNIT_ASSERT_EQUAL(103, g_nClientId);
    }

    void testVersionNotesAfterOk()
    {
        CDBVersionNotesDialog dialog;
        CPPUNIT_ASSERT(dialog.Create());
        QPlainTextEdit* pEdit = dialog.GetNotesEdit();
        CPPUNIT_ASSERT(pEdit);
        pEdit->setFocus();
        QTest::keyClicks(pEdit, QStringLiteral("Montage"));
        QTest::keyClick(pEdit, Qt::Key_Return);
        QTest::keyClicks(pEdit, QStringLiteral("eingeplant"));
        ClickButton(dialog, 1);
        CPPUNIT_ASSERT_EQUAL(IDOK, dialog.GetEndResult());
        CPPUNIT_ASSERT_EQUAL(std::string("Montage\neingeplant"), S(dialog.m_strNotes));
        // The save's question: OK gives the notes, Cancel empty notes.
        CMainServerDocumentDialogs dialogs(nullptr, [](const QString&) { return true; });
        int nShown = 0;
        OnNextModal<CDBVersionNotesDialog>(nShown, [](CDBVersionNotesDialog& notes) {
            QTest::keyClicks(notes.GetNotesEdit(), QStringLiteral("Zweite Fassung"));
            ClickButton(notes, 1);
        });
        QString strNotes;
        CPPUNIT_ASSERT(dialogs.ShowVersionNotesDialog(strNotes));
        CPPUNIT_ASSERT_EQUAL(std::string("Zweite Fassung"), S(strNotes));
        OnNextModal<CDBVersionNotesDialog>(nShown, [](CDBVersionNotesDialog& notes) {
            QTest::keyClicks(notes.GetNotesEdit(), QStringLiteral("verworfen"));
            ClickButton(notes, 2);
        });
        CPPUNIT_ASSERT(!dialogs.ShowVersionNotesDialog(strNotes));
        CPPUNIT_ASSERT(strNotes.isEmpty());
        CPPUNIT_ASSERT_EQUAL(2, nShown);
    }

    // In the unattended mode the save's question ends by itself: with the countdown spent as
    // Cancel (no notes), while it lasts as OK.
    void testVersionNotesSaveDialogClosesItselfUnattended()
    {
        g_bTestModeDialogs = true;
        g_nTestModeDialogDelayMs = 10;
        CMainServerDocumentDialogs dialogs(nullptr, [](const QString&) { return true; });
        g_nTestModeDialogOk = 0;
        QString strNotes = QStringLiteral("old");
        CPPUNIT_ASSERT(!dialogs.ShowVersionNotesDialog(strNotes));
        CPPUNIT_ASSERT(strNotes.isEmpty());
        g_nTestModeDialogOk = 1;
        CPPUNIT_ASSERT(dialogs.ShowVersionNotesDialog(strNotes));
        CPPUNIT_ASSERT(strNotes.isEmpty());
        CPPUNIT_ASSERT_EQUAL(0, g_nTestModeDialogOk);
    }

    void testHistoryListsTheServerVersions()
    {
        // Three versions as the server answers the history request.
        m_pServer->NextAnswer(
            200, "{\"status\":\"success\",\"details\":["
                 "{\"id\":11,\"lockAt\":\"2026-09-02T10:00:00\",\"lockUserName\":\"Test User\",\"notes\":\"Erster "
                 "Entwurf\"},"
                 "{\"id\":12,\"lockAt\":\"2026-09-03T10:00:00\",\"lockUserName\":\"Second User\",\"notes\":\"Montage "
                 "eingeplant\"},"
                 "{\"id\":13,\"lockAt\":\"2026-09-04T10:30:00\",\"lockUserName\":\"Test User\",\"notes\":\"\"}]}");
        CDBProjectHistoryDialog dialog;
        InitDocumentXML(dialog.m_pXMLDocument, u"versions");
        CPPUNIT_ASSERT(g_apiClient.GetProjectHistory(g_nClientId, 1, dialog.m_pXMLDocument));
        const CXmlNodeList versions = dialog.m_pXMLDocument.SelectNodes(u"/versions/version");
        CPPUNIT_ASSERT_EQUAL(3, versions.GetLength());
        CPPUNIT_ASSERT(dialog.Create());
        QTreeWidget* pList = dialog.GetVersions();
        CPPUNIT_ASSERT_EQUAL(versions.GetLength(), pList->topLevelItemCount());
        for (int i = 0; i < versions.GetLength(); ++i) {
            const CXmlNode version = versions.GetItem(i);
            const QTreeWidgetItem* pItem = pList->topLevelItem(i);
            CPPUNIT_ASSERT_EQUAL(GetAttributIntXML(version, u"id", -1),
                                 pItem->text(CDBProjectHistoryDialog::nColumnVersion).toInt());
            CPPUNIT_ASSERT_EQUAL(S(GetAttributStringXML(version, u"notes", QString())),
                                 S(pItem->text(CDBProjectHistoryDialog::nColumnNotes)));
            CPPUNIT_ASSERT_EQUAL(S(GetAttributStringXML(version, u"lock_user_name", QString())),
                                 S(pItem->text(CDBProjectHistoryDialog::nColumnUser)));
        }
        CPPUNIT_ASSERT_EQUAL(std::string("2026-09-03 10:00"),
                             S(pList->topLevelItem(1)->text(CDBProjectHistoryDialog::nColumnSaved)));
        // Read-only: a double click opens no editor.
        QTest::mouseDClick(pList->viewport(), Qt::LeftButton, {},
                           pList->visualItemRect(pList->topLevelItem(1)).center());
        CPPUNIT_ASSERT(!pList->isPersistentEditorOpen(pList->topLevelItem(1), CDBProjectHistoryDialog::nColumnNotes));
        CPPUNIT_ASSERT(pList->findChildren<QLineEdit*>().isEmpty());
        // An empty document shows an empty list.
        CDBProjectHistoryDialog empty;
        InitDocumentXML(empty.m_pXMLDocument, u"versions");
        CPPUNIT_ASSERT(empty.Create());
        CPPUNIT_ASSERT_EQUAL(0, empty.GetVersions()->topLevelItemCount());
        ClickButton(empty, 2);
        CPPUNIT_ASSERT_EQUAL(IDCANCEL, empty.GetEndResult());
    }

    // DBLogin with the dialog forced: a wrong password shows the server's error and the dialog
    // again with what was typed; the right one logs in and keeps the address without its "/".
    void testLoginUiDrivesDBLogin()
    {
        CMainServerLoginUi ui;
        CRecordingMessageBoxPresenter boxes;
        const QString strUrl = g_strWebUrl;
        const QString strPassword = g_strPassword;
        g_strJwtToken.clear();
        int nShown = 0;
        QString strSecondUrl;
        OnNextModal<CJWTLoginDialog>(nShown, [&](CJWTLoginDialog& dialog) {
            TypeInto(dialog.GetEdit(CJWTLoginDialog::IDC_WEB_URL), strUrl + QStringLiteral("//"));
            TypeInto(dialog.GetEdit(CJWTLoginDialog::IDC_PASSWORD), QStringLiteral("wrong"));
            // After the error the dialog opens again with the typed values.
            OnNextModal<CJWTLoginDialog>(nShown, [&](CJWTLoginDialog& again) {
                strSecondUrl = again.GetEdit(CJWTLoginDialog::IDC_WEB_URL)->text();
                TypeInto(again.GetEdit(CJWTLoginDialog::IDC_PASSWORD), strPassword);
                ClickButton(again, 1);
            });
            ClickButton(dialog, 1);
        });
        g_strPassword = QStringLiteral("stale");
        CPPUNIT_ASSERT(DBLogin(true));
        CPPUNIT_ASSERT_EQUAL(2, nShown);
        CPPUNIT_ASSERT_EQUAL(S(strUrl), S(strSecondUrl));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), boxes.m_requests.size());
        CPPUNIT_ASSERT_EQUAL(MB_ICONERROR, boxes.m_requests[0].nFlags & MB_ICONMASK);
        CPPUNIT_ASSERT_EQUAL(S(strUrl), S(g_strWebUrl));
        CPPUNIT_ASSERT_EQUAL(S(strPassword), S(g_strPassword));
        CPPUNIT_ASSERT(!g_strJwtToken.isEmpty());
        // Cancel: not logged in, nothing changed.
        const QString strToken = g_strJwtToken;
        OnNextModal<CJWTLoginDialog>(nShown, [](CJWTLoginDialog& dialog) {
            TypeInto(dialog.GetEdit(CJWTLoginDialog::IDC_USER_NAME), QStringLiteral("tester2"));
            ClickButton(dialog, 2);
        });
        g_bLoginCancelled = false;
        CPPUNIT_ASSERT(!DBLogin(true));
        CPPUNIT_ASSERT(g_bLoginCancelled);
        CPPUNIT_ASSERT_EQUAL(std::string("tester"), S(g_strUserName));
        CPPUNIT_ASSERT_EQUAL(S(strToken), S(g_strJwtToken));
    }

    // The client choice of the user's command: login dialog, then the client list; the chosen
    // client stays with its pool readable.
    void testLoginUiClientChoiceSwitchesTheClient()
    {
        CMainServerLoginUi ui;
        CRecordingMessageBoxPresenter boxes;
        const int nStart = g_nClientId;
        int nShown = 0;
        int nChosen = -1;
        OnNextModal<CJWTLoginDialog>(nShown, [&](CJWTLoginDialog& dialog) {
            OnNextModal<CDBClientDialog>(nShown, [&](CDBClientDialog& clients) {
                QTreeWidgetItem* pOther = nullptr;
                for (int i = 0; i < clients.GetClients()->topLevelItemCount(); ++i)
                    if (CDBClientDialog::GetClientId(clients.GetClients()->topLevelItem(i)) != nStart)
                        pOther = clients.GetClients()->topLevelItem(i);
                CPPUNIT_ASSERT(pOther);
                nChosen = CDBClientDialog::GetClientId(pOther);
                ClickCheck(clients.GetClients(), pOther);
                ClickButton(clients, 1);
            });
            ClickButton(dialog, 1);
        });
        CPPUNIT_ASSERT(DBSelectClient(false));
        CPPUNIT_ASSERT_EQUAL(2, nShown);
        CPPUNIT_ASSERT(nChosen != -1 && nChosen != nStart);
        CPPUNIT_ASSERT_EQUAL(nChosen, g_nClientId);
        // Cancelled in the client list: the earlier client comes back.
        OnNextModal<CJWTLoginDialog>(nShown, [&](CJWTLoginDialog& dialog) {
            OnNextModal<CDBClientDialog>(nShown, [](CDBClientDialog& clients) { ClickButton(clients, 2); });
            ClickButton(dialog, 1);
        });
        CPPUNIT_ASSERT(!DBSelectClient(false));
        CPPUNIT_ASSERT_EQUAL(4, nShown);
        CPPUNIT_ASSERT_EQUAL(nChosen, g_nClientId);
    }

    void testLoginUiShowsNothingDuringAnMcpCall()
    {
        CMainServerLoginUi ui;
        CRecordingMessageBoxPresenter boxes;
        g_bMcpCallRunning = 1;
        QString strUrl = g_strWebUrl;
        QString strUser = g_strUserName;
        QString strPassword = g_strPassword;
        CPPUNIT_ASSERT(!ui.RunLoginDialog(strUrl, strUser, strPassword));
        CPPUNIT_ASSERT(!ui.RunClientDialog(false));
        ui.ShowLoginError(QStringLiteral("x"));
        g_bMcpCallRunning = 0;
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), boxes.m_requests.size());
    }

private:
    std::unique_ptr<CSisStandInProcess> m_pServer;
    QString m_strSavedLogin;
    QString m_strSavedNotes;
    bool m_bSavedTestMode = false;
    int m_nSavedDelay = 0;
    int m_nSavedOk = 0;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CServerLoginDialogsTest, "ServerDialogs");
