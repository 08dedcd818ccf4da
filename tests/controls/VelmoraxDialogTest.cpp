#include "tests/RecordingMessageBoxPresenter.h"

#include "controls/DialogTemplateLoader.h"
#include "controls/HelpTarget.h"
#include "controls/VelmoraxButton.h"
#include "controls/VelmoraxDialog.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/UnattendedMode.h"
#include "platform/ui/DialogItem.h"
#include "platform/ui/WindowMessage.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QUrl>

#include <functional>

#include <cppunit/extensions/HelperMacros.h>

namespace
{
std::string Std(const QString& str)
{
    return str.toStdString();
}

QString TestDataPath(const QString& strRelative)
{
    return QDir(QString::fromLocal8Bit(qgetenv("VELM_TEST_DATA"))).filePath(strRelative);
}
} // namespace

class CVelmoraxDialogTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CVelmoraxDialogTest);
    CPPUNIT_TEST(testUnattendedMode);
    CPPUNIT_TEST(testHelp);
    CPPUNIT_TEST(testCommandsAndMessages);
    CPPUNIT_TEST(testTemplateAndResizing);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override { Reset(); }
    void tearDown() override { Reset(); }

    void testUnattendedMode()
    {
        {
            CVelmoraxDialog dialog(0, nullptr);
            CPPUNIT_ASSERT(dialog.Create());
            CPPUNIT_ASSERT(!dialog.IsTimerActive(CVelmoraxDialog::kTestModeTimerId));
        }
        g_bTestModeDialogs = true;
        g_nTestModeDialogOk = 1;
        struct SCase {
            const char* pszName;
            int nExpected;
            int nCounterAfter;
        };
        const SCase cases[] = {
            {"first ends with OK", IDOK, 0},
            {"then Cancel", IDCANCEL, -1},
        };
        for (const SCase& c : cases) {
            CVelmoraxDialog dialog(0, nullptr);
            CPPUNIT_ASSERT(dialog.Create());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 2000, dialog.GetTimerInterval(CVelmoraxDialog::kTestModeTimerId));
            dialog.OnTimer(CVelmoraxDialog::kTestModeTimerId);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, dialog.IsEnded());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nExpected, dialog.GetEndResult());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nCounterAfter, g_nTestModeDialogOk);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !dialog.IsTimerActive(CVelmoraxDialog::kTestModeTimerId));
        }
        // The modal loop ends through the timer too.
        CVelmoraxDialog dialog(0, nullptr);
        CPPUNIT_ASSERT(dialog.Create());
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.OnTimer(CVelmoraxDialog::kTestModeTimerId); });
        CPPUNIT_ASSERT_EQUAL(qint64(IDCANCEL), dialog.DoModal());
    }

    void testHelp()
    {
        CRecordingMessageBoxPresenter presenter;
        CVelmoraxDialog withoutHelp(0, nullptr, -1);
        withoutHelp.ShowHelp();
        CPPUNIT_ASSERT(presenter.m_requests.isEmpty());

        // The help address of the resource module stands in for a topic that has a page.
        const QString strAddress = LoadResourceString(CHelpTarget::kHelpAddressId);
        enum EInput { helpCommand, helpKey };
        const struct {
            const char* pszName;
            int nHelpId;
            bool bDesktopOpens;
            EInput input;
            int nMessage; // 0: no box
            quint32 nIcon;
        } cases[] = {
            {"no page, Help button", 987654, true, helpCommand, 26631, MB_ICONINFORMATION},
            {"no page, F1", 987654, true, helpKey, 26631, MB_ICONINFORMATION},
            {"page opens", CHelpTarget::kHelpAddressId, true, helpCommand, 0, 0},
            {"page opens by F1", CHelpTarget::kHelpAddressId, true, helpKey, 0, 0},
            {"no browser", CHelpTarget::kHelpAddressId, false, helpCommand, 26632, MB_ICONEXCLAMATION},
            {"no browser, F1", CHelpTarget::kHelpAddressId, false, helpKey, 26632, MB_ICONEXCLAMATION},
        };
        const std::function<bool(const QUrl&)> fnDesktop = CHelpTarget::DesktopOpen();
        for (const auto& c : cases) {
            QStringList listOpened;
            CHelpTarget::DesktopOpen() = [&listOpened, &c](const QUrl& url) {
                listOpened.append(url.toString());
                return c.bDesktopOpens;
            };
            presenter.m_requests.clear();
            CVelmoraxDialog dialog(0, nullptr, c.nHelpId);
            CPPUNIT_ASSERT(dialog.Create());
            if (c.input == helpCommand)
                SendWindowMessage(&dialog, WM_COMMAND, CVelmoraxDialog::kHelpCommandId, 0);
            else {
                // The key goes where the focus is and travels up to the dialog.
                QKeyEvent key(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
                QCoreApplication::sendEvent(dialog.focusWidget() ? dialog.focusWidget() : &dialog, &key);
            }
            CHelpTarget::DesktopOpen() = fnDesktop;
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !dialog.IsEnded());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(c.nMessage ? 1 : 0), presenter.m_requests.size());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(c.nHelpId == 987654 ? 0 : 1), listOpened.size());
            if (!c.nMessage)
                continue;
            const SMessageBoxRequest& request = presenter.m_requests.first();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nMessage, request.nMessageId);
            // A plain word: the icon asked for, never the internal id, always where the help is.
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nIcon, request.nFlags & MB_ICONMASK);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !request.strText.contains(QString::number(c.nHelpId)));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, request.strText.contains(strAddress));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !request.strText.contains(QStringLiteral("help id")));
        }
    }

    void testCommandsAndMessages()
    {
        struct SCase {
            const char* pszName;
            unsigned nCommand;
            int nExpected;
        };
        const SCase cases[] = {
            {"OK command", IDOK, IDOK},
            {"Cancel command", IDCANCEL, IDCANCEL},
        };
        for (const SCase& c : cases) {
            CVelmoraxDialog dialog(0, nullptr);
            CPPUNIT_ASSERT(dialog.Create());
            SendWindowMessage(&dialog, WM_COMMAND, c.nCommand, 0);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nExpected, dialog.GetEndResult());
        }
        // A notification code other than a click is not a command of the dialog's.
        CVelmoraxDialog dialog(0, nullptr);
        CPPUNIT_ASSERT(dialog.Create());
        SendWindowMessage(&dialog, WM_COMMAND, (1u << 16) | IDOK, 0);
        CPPUNIT_ASSERT(!dialog.IsEnded());
        // Escape cancels.
        dialog.reject();
        CPPUNIT_ASSERT_EQUAL(IDCANCEL, dialog.GetEndResult());
    }

    void testTemplateAndResizing()
    {
        CVelmoraxDialog dialog(0, nullptr);
        CPPUNIT_ASSERT(
            CDialogTemplateLoader::LoadFileInto(&dialog, TestDataPath(QStringLiteral("dialogs/TemplateTest.ui"))));
        CPPUNIT_ASSERT(dialog.Create());
        CPPUNIT_ASSERT_EQUAL(std::string("Template"), Std(dialog.windowTitle()));
        CPPUNIT_ASSERT(dialog.size() == QSize(300, 200));
        CPPUNIT_ASSERT(dialog.minimumSize() == QSize(300, 200));
        auto* pEdit = dynamic_cast<QLineEdit*>(dialog.GetDlgItem(1001));
        auto* pOk = dynamic_cast<CVelmoraxButton*>(dialog.GetDlgItem(IDOK));
        CPPUNIT_ASSERT(pEdit);
        CPPUNIT_ASSERT(pOk);
        CPPUNIT_ASSERT(pEdit->geometry() == QRect(10, 10, 200, 24));

        dialog.SetAnchor(1001, 0, 0, 1, 0);
        dialog.SetAnchor(IDOK, 1, 1, 1, 1);
        dialog.show();
        dialog.resize(340, 230);
        QCoreApplication::processEvents();
        CPPUNIT_ASSERT(pEdit->geometry() == QRect(10, 10, 240, 24));
        CPPUNIT_ASSERT(pOk->geometry() == QRect(240, 190, 90, 26));

        // The dialog moved a control itself and asks the layout to re-read it.
        pEdit->move(20, 10);
        CPPUNIT_ASSERT_EQUAL(qintptr(1), SendWindowMessage(&dialog, CVelmoraxDialog::kRefreshItemRectsMessage));
        dialog.resize(350, 230);
        QCoreApplication::processEvents();
        CPPUNIT_ASSERT(pEdit->geometry() == QRect(20, 10, 250, 24));

        // A click on the template's button ends the dialog with its id.
        pOk->click();
        CPPUNIT_ASSERT_EQUAL(IDOK, dialog.GetEndResult());
    }

private:
    static void Reset()
    {
        g_bTestModeDialogs = false;
        g_nTestModeDialogOk = 0;
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CVelmoraxDialogTest, "Dialogs");
