#include "dialogs/TimeSheetNotesDialog.h"

#include "foundation/MessageBox.h"
#include "foundation/ResourceModule.h"
#include "foundation/SilentMode.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

// The note editor of a time-sheet record: the record's name and the label shown, the note
// edited, what OK and Cancel give back.
namespace
{
std::string S(const QString& str)
{
    return str.toStdString();
}

QString LabelText(const CVelmoraxDialog& dialog, int nId)
{
    const auto* pLabel = qobject_cast<const QLabel*>(dialog.GetDlgItem(nId));
    CPPUNIT_ASSERT(pLabel);
    return pLabel->text();
}

void ClickButton(CVelmoraxDialog& dialog, int nId)
{
    QWidget* pButton = dialog.GetDlgItem(nId);
    CPPUNIT_ASSERT(pButton);
    QTest::mouseClick(pButton, Qt::LeftButton);
}
} // namespace

class CTimeSheetNotesDialogTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CTimeSheetNotesDialogTest);
    CPPUNIT_TEST(testShowsTheTexts);
    CPPUNIT_TEST(testOkAndCancel);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        g_bSilent = 1;
        CPPUNIT_ASSERT(LoadResourceModule().IsOk());
    }

    void testShowsTheTexts()
    {
        CTimeSheetNotesDialog dialog;
        dialog.m_strHeadline = QStringLiteral("Anna Berg");
        dialog.m_strLabel = QStringLiteral("Week 12");
        dialog.m_strNotes = QStringLiteral("booked\r\nlate");
        CPPUNIT_ASSERT(dialog.Create());
        CPPUNIT_ASSERT_EQUAL(CTimeSheetNotesDialog::nHelpId, dialog.GetHelpId());
        CPPUNIT_ASSERT_EQUAL(std::string("Anna Berg"), S(LabelText(dialog, CCustomDialog::IDC_HEADLINE)));
        CPPUNIT_ASSERT_EQUAL(std::string("Week 12"), S(LabelText(dialog, CCustomDialog::IDC_LABEL)));
        // One line break each, not two.
        CPPUNIT_ASSERT_EQUAL(std::string("booked\nlate"), S(dialog.GetNotesEdit()->toPlainText()));
        CPPUNIT_ASSERT_EQUAL(2, dialog.GetNotesEdit()->document()->blockCount());
    }

    // OK gives the typed note with CR LF line ends, an untouched note as it came (whatever its
    // line ends); Cancel leaves the note.
    void testOkAndCancel()
    {
        const struct {
            const char* pszNotes;
            bool bType; // type a second line at the end
            int nButton;
            const char* pszAfter;
        } cases[] = {
            {"", true, IDOK, "\r\nok"},
            {"booked", true, IDOK, "booked\r\nok"},
            {"a\r\nb", true, IDOK, "a\r\nb\r\nok"},
            {"a\nb", false, IDOK, "a\nb"},
            {"a\r\nb", true, IDCANCEL, "a\r\nb"},
        };
        for (const auto& c : cases) {
            CTimeSheetNotesDialog dialog;
            dialog.m_strHeadline = QStringLiteral("Anna Berg");
            dialog.m_strNotes = QString::fromUtf8(c.pszNotes);
            CPPUNIT_ASSERT(dialog.Create());
            dialog.show();
            QPlainTextEdit* pEdit = dialog.GetNotesEdit();
            if (c.bType) {
                pEdit->setFocus();
                pEdit->moveCursor(QTextCursor::End);
                QTest::keyClick(pEdit, Qt::Key_Return);
                QTest::keyClicks(pEdit, QStringLiteral("ok"));
            }
            ClickButton(dialog, c.nButton);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszNotes, c.nButton, dialog.GetEndResult());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszNotes, std::string(c.pszAfter), S(dialog.m_strNotes));
            CPPUNIT_ASSERT_EQUAL(std::string("Anna Berg"), S(dialog.m_strHeadline));
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CTimeSheetNotesDialogTest, "ServerDialogs");
