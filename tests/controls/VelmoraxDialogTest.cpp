#include "tests/RecordingMessageBoxPresenter.h"

#include "controls/DialogTemplateLoader.h"
#include "controls/VelmoraxButton.h"
#include "controls/VelmoraxDialog.h"
#include "foundation/MessageBox.h"
#include "foundation/UnattendedMode.h"
#include "platform/ui/DialogItem.h"
#include "platform/ui/WindowMessage.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QTimer>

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

        // A help id without a target is reported with the id.
        CVelmoraxDialog missing(0, nullptr, 987654);
        missing.ShowHelp();
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), presenter.m_requests.size());
        CPPUNIT_ASSERT_EQUAL(26631, presenter.m_requests.first().nMessageId);
        CPPUNIT_ASSERT_EQUAL(MB_ICONERROR, presenter.m_requests.first().nFlags);
        CPPUNIT_ASSERT(presenter.m_requests.first().strText.contains(QStringLiteral("987654")));

        // The help command reaches it as well.
        CPPUNIT_ASSERT(missing.Create());
        SendWindowMessage(&missing, WM_COMMAND, CVelmoraxDialog::kHelpCommandId, 0);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), presenter.m_requests.size());
        CPPUNIT_ASSERT(!missing.IsEnded());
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
