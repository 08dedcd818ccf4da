#include "controls/VelmoraxDigitEdit.h"
#include "controls/VelmoraxFontEdit.h"
#include "controls/VelmoraxHyperEdit.h"
#include "foundation/DC.h"
#include "tests/RecordingMessageBoxPresenter.h"

#include "tests/platform/WindowTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDialog>
#include <QTest>
#include <QTimer>

#include <random>

namespace
{
// Replaces the shell for the lifetime of a test and records what it is handed.
struct SShellRecorder {
    SShellRecorder()
    {
        m_fnSaved = CVelmoraxHyperEdit::ShellOpen();
        CVelmoraxHyperEdit::ShellOpen() = [this](const QString& strTarget) {
            m_targets.append(strTarget);
            return m_bAccept;
        };
    }
    ~SShellRecorder() { CVelmoraxHyperEdit::ShellOpen() = m_fnSaved; }
    std::function<bool(const QString&)> m_fnSaved;
    QStringList m_targets;
    bool m_bAccept = true;
};
} // namespace

class CSmallEditsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CSmallEditsTest);
    CPPUNIT_TEST(testDigitEditReadsCommaAndPoint);
    CPPUNIT_TEST(testDigitEditRange);
    CPPUNIT_TEST(testTypedCharactersAgainstPlainFilter);
    CPPUNIT_TEST(testFontText);
    CPPUNIT_TEST(testFontBrowseOffersTheColour);
    CPPUNIT_TEST(testLinksHandedToTheShell);
    CPPUNIT_TEST(testClickOnLink);
    CPPUNIT_TEST_SUITE_END();

public:
    void testDigitEditReadsCommaAndPoint()
    {
        static const struct {
            const char* text;
            int nInt;
            double dDouble;
            const char* dotted;
        } cases[] = {
            {"3,5", 3, 3.5, "3.5"}, {"3.5", 3, 3.5, "3.5"}, {"-12,25x", -12, -12.25, "-12.25x"},
            {"", 0, 0.0, ""},       {"abc", 0, 0.0, "abc"},
        };
        for (const auto& c : cases) {
            CVelmoraxDigitEdit edit;
            edit.setText(QString::fromLatin1(c.text));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.text, c.nInt, edit.GetInt());
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.text, c.dDouble, edit.GetDouble(), 1e-12);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.text, QString::fromLatin1(c.dotted), edit.GetText());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.text, c.text[0] == 0, edit.IsEmpty());
        }
    }

    void testDigitEditRange()
    {
        CRecordingMessageBoxPresenter presenter;
        CVelmoraxDigitEdit edit;
        edit.setText(QStringLiteral("50"));
        CPPUNIT_ASSERT(edit.CheckRange(0.5, 99.5));
        CPPUNIT_ASSERT(presenter.m_requests.isEmpty());
        edit.setText(QStringLiteral("99,6"));
        CPPUNIT_ASSERT(!edit.CheckRange(0.5, 99.5));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), presenter.m_requests.size());
        CPPUNIT_ASSERT_EQUAL(24570, presenter.m_requests[0].nMessageId);
        // The bounds are cut to integers.
        CPPUNIT_ASSERT(presenter.m_requests[0].strText.contains(QStringLiteral("between 0 and 99")));
        CPPUNIT_ASSERT_EQUAL(edit.text(), edit.selectedText());
    }

    void testTypedCharactersAgainstPlainFilter()
    {
        std::mt19937 random(99);
        const QString strAlphabet = QStringLiteral("0123456789+-.,aZ x/*=_;:%e");
        for (int nRound = 0; nRound < 40; ++nRound) {
            QString strTyped;
            for (int i = 0; i < 12; ++i)
                strTyped += strAlphabet.at(int(random() % strAlphabet.size()));
            QString strExpected;
            for (QChar ch : strTyped) {
                if (ch.isDigit() || ch == u'+' || ch == u'-' || ch == u'.' || ch == u',')
                    strExpected += ch;
            }
            CVelmoraxDigitEdit edit;
            QTest::keyClicks(&edit, strTyped);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strTyped.toStdString(), strExpected, edit.text());
        }
        // Pasted text is not filtered; Backspace still edits.
        CVelmoraxDigitEdit edit;
        edit.insert(QStringLiteral("ab1"));
        QTest::keyClick(&edit, Qt::Key_Backspace);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("ab"), edit.text());
    }

    void testFontText()
    {
        LOGFONTW font = CDC::MakeLogFont(QStringLiteral("Arial"), -16);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Arial(12)"), CVelmoraxFontEdit::FontText(font, 96));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Arial(9)"), CVelmoraxFontEdit::FontText(font, 128));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Arial"), CVelmoraxFontEdit::FontText(font, 0));
        CVelmoraxFontEdit edit;
        edit.m_font = font;
        edit.FormatFontText();
        CPPUNIT_ASSERT_EQUAL(CVelmoraxFontEdit::FontText(font, edit.logicalDpiY()), edit.text());
    }

    // The browse button's font dialog shows the edit's colour among its effects and, on OK,
    // hands the chosen colour back with the font; a cancelled dialog keeps both. A colour
    // that none of the sixteen names is offered as "Custom".
    void testFontBrowseOffersTheColour()
    {
        const struct {
            const char* name;
            COLORREF colourBefore;
            const char* shownBefore; // the entry the dialog opens on
            const char* chosen;      // the entry picked
            bool bOk;
            COLORREF colourAfter;
        } cases[] = {
            {"red to navy", RGB(255, 0, 0), "Red", "Navy", true, RGB(0, 0, 128)},
            {"black to teal", RGB(0, 0, 0), "Black", "Teal", true, RGB(0, 128, 128)},
            {"cancelled", RGB(255, 0, 0), "Red", "Navy", false, RGB(255, 0, 0)},
            {"custom kept", RGB(1, 2, 3), "Custom", "Custom", true, RGB(1, 2, 3)},
        };
        for (const auto& c : cases) {
            CVelmoraxFontEdit edit;
            edit.m_font = CDC::MakeLogFont(QStringLiteral("DejaVu Sans"), -16);
            edit.m_colour = c.colourBefore;
            QString strShown = QStringLiteral("no colour offered");
            QTimer timer;
            timer.setInterval(20);
            QObject::connect(&timer, &QTimer::timeout, [&] {
                auto* pDialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
                if (!pDialog)
                    return;
                timer.stop();
                if (auto* pCombo = pDialog->findChild<QComboBox*>(QStringLiteral("colour"))) {
                    strShown = pCombo->currentText();
                    pCombo->setCurrentIndex(pCombo->findText(QString::fromLatin1(c.chosen)));
                }
                if (c.bOk)
                    pDialog->accept();
                else
                    pDialog->reject();
            });
            timer.start();
            edit.OnBrowse();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, QString::fromLatin1(c.shownBefore), strShown);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, uint(c.colourAfter), uint(edit.m_colour));
        }
    }

    void testLinksHandedToTheShell()
    {
        static const struct {
            const char* link;
            const char* shell;
        } cases[] = {
            {"file://C:/a%20b.txt", "\"C:/a b.txt\""},
            {"folder:///home/x%20y", "\"/home/x y\""},
            {"http://example.org/a%20b", "http://example.org/a%20b"},
            {"mailto:someone@example.org", "mailto:someone@example.org"},
        };
        SShellRecorder shell;
        for (const auto& c : cases) {
            CPPUNIT_ASSERT(CVelmoraxHyperEdit::OpenLink(QString::fromLatin1(c.link)));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.link, QString::fromLatin1(c.shell), shell.m_targets.last());
        }
        shell.m_bAccept = false;
        CPPUNIT_ASSERT(!CVelmoraxHyperEdit::OpenLink(QStringLiteral("http://x")));
    }

    void testClickOnLink()
    {
        SShellRecorder shell;
        CVelmoraxHyperEdit edit;
        edit.setPlainText(QStringLiteral("see https://example.org/x and more"));
        int nStart = -1;
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("https://example.org/x"), edit.GetLinkAt(10, &nStart));
        CPPUNIT_ASSERT_EQUAL(4, nStart);
        CPPUNIT_ASSERT_EQUAL(QString(), edit.GetLinkAt(1));
        CPPUNIT_ASSERT_EQUAL(QString(), edit.GetLinkAt(27));
        edit.resize(400, 100);
        edit.show();
        CPPUNIT_ASSERT(QTest::qWaitForWindowExposed(&edit));
        QTextCursor cursor(edit.document());
        cursor.setPosition(10);
        const QPoint point = edit.cursorRect(cursor).center();
        QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, point);
        CPPUNIT_ASSERT(QStringList{QStringLiteral("https://example.org/x")} == shell.m_targets);
        // A click on plain text opens nothing.
        cursor.setPosition(1);
        QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, edit.cursorRect(cursor).center());
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), shell.m_targets.size());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CSmallEditsTest, "Lists");
