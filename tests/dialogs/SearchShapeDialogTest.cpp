// The find dialog: the words every element must hold, the delayed refill, keys that move
// through the list while typing, and the find command through the real dialog.
#include "dialogs/SearchShapeDialog.h"
#include "BaseCalss/document/DocumentEditCommands.h"
#include "BaseCalss/document/FindShapeDialog.h"
#include "BaseCalss/model/Task.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/FindShapeDialogRunner.h"
#include "platform/ui/WindowMessage.h"
#include "tests/document/DocumentFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

#include <cppunit/extensions/HelperMacros.h>

#include <functional>
#include <memory>

namespace
{
std::string S(const QString& str)
{
    return str.toStdString();
}

// Tasks named and noted as given, each in its own list entry.
struct STasks {
    ~STasks() { qDeleteAll(tasks); }
    CTask* Add(qint64 nId, const QString& strName, const QString& strNotes = {})
    {
        auto* pTask = new CTask;
        pTask->m_nId = nId;
        pTask->m_strName = strName;
        pTask->m_strNotes = strNotes;
        tasks.append(pTask);
        return pTask;
    }
    QList<CTask*> tasks;
};

QLineEdit* Filter(const CSearchShapeDialog& dialog)
{
    return dynamic_cast<QLineEdit*>(dialog.GetDlgItem(CSearchShapeDialog::IDC_FILTER));
}

// Sets the text and runs the refill the delay would run.
void Type(CSearchShapeDialog& dialog, const QString& strText)
{
    Filter(dialog)->setText(strText);
    dialog.OnTimer(CSearchShapeDialog::nFilterTimer);
}

QStringList Names(const CSearchShapeDialog& dialog)
{
    QStringList arr;
    for (int r = 0; r < dialog.GetList()->GetRowCount(); ++r)
        arr << dialog.GetList()->GetItemString(r, 1);
    return arr;
}

// The rule written out plainly: every blank-separated word in name or notes, A-Z folded.
bool PlainMatch(const QString& strFilter, const QString& strName, const QString& strNotes)
{
    auto fold = [](QString str) {
        for (QChar& ch : str)
            if (ch >= u'A' && ch <= u'Z')
                ch = QChar(ch.unicode() + 32);
        return str;
    };
    for (const QString& strWord : strFilter.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString w = fold(strWord);
        if (!fold(strName).contains(w) && !fold(strNotes).contains(w))
            return false;
    }
    return true;
}
} // namespace

class CSearchShapeDialogTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CSearchShapeDialogTest);
    CPPUNIT_TEST(testTwoWordsMatchOnlyBoth);
    CPPUNIT_TEST(testRefillWaitsForTheTextToRest);
    CPPUNIT_TEST(testArrowKeysMoveTheListWhileTyping);
    CPPUNIT_TEST(testOkWithoutRowGivesMinusOne);
    CPPUNIT_TEST(testMatchingAgainstPlainFilter);
    CPPUNIT_TEST(testFindCommandThroughTheDialog);
    CPPUNIT_TEST_SUITE_END();

public:
    void testTwoWordsMatchOnlyBoth()
    {
        STasks t;
        t.Add(1, QStringLiteral("ROOF beams"), QStringLiteral("order steel"));
        t.Add(2, QStringLiteral("Roof tiles"));
        t.Add(3, QStringLiteral("Steel frame"));
        t.Add(4, QStringLiteral("Übergabe"));
        CSearchShapeDialog dialog(25490, &t.tasks, nullptr);
        dialog.Create();
        Type(dialog, QString());
        CPPUNIT_ASSERT_EQUAL(4, dialog.GetList()->GetRowCount());
        const struct {
            const char* filter;
            const char* names;
        } cases[] = {
            {"roof steel", "ROOF beams"},
            {"  roof   ", "ROOF beams,Roof tiles"},
            {"steel", "ROOF beams,Steel frame"},
            {"Über", "Übergabe"},
            {"roof tiles steel", ""},
        };
        for (const auto& test : cases) {
            Type(dialog, QString::fromUtf8(test.filter));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.filter, std::string(test.names), S(Names(dialog).join(QLatin1Char(','))));
            if (dialog.GetList()->GetRowCount() > 0)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(test.filter, 0, dialog.GetList()->GetSelectedItem());
        }
    }

    void testRefillWaitsForTheTextToRest()
    {
        STasks t;
        t.Add(1, QStringLiteral("Walls"));
        t.Add(2, QStringLiteral("Roof"));
        CSearchShapeDialog dialog(25490, &t.tasks, nullptr);
        dialog.Create();
        // Opening fills after 10 ms.
        CPPUNIT_ASSERT(dialog.IsTimerActive(CSearchShapeDialog::nFilterTimer));
        CPPUNIT_ASSERT_EQUAL(10, dialog.GetTimerInterval(CSearchShapeDialog::nFilterTimer));
        dialog.OnTimer(CSearchShapeDialog::nFilterTimer);
        CPPUNIT_ASSERT_EQUAL(2, dialog.GetList()->GetRowCount());
        CPPUNIT_ASSERT(!dialog.IsTimerActive(CSearchShapeDialog::nFilterTimer));
        // Each key restarts the 300 ms wait; the list stays until it ends.
        QTest::keyClicks(Filter(dialog), QStringLiteral("Ro"));
        CPPUNIT_ASSERT_EQUAL(std::string("Ro"), S(dialog.m_strFilter));
        CPPUNIT_ASSERT(dialog.IsTimerActive(CSearchShapeDialog::nFilterTimer));
        CPPUNIT_ASSERT_EQUAL(300, dialog.GetTimerInterval(CSearchShapeDialog::nFilterTimer));
        CPPUNIT_ASSERT_EQUAL(2, dialog.GetList()->GetRowCount());
        dialog.OnTimer(CSearchShapeDialog::nFilterTimer);
        CPPUNIT_ASSERT_EQUAL(std::string("Roof"), S(Names(dialog).join(QLatin1Char(','))));
        // And the real timer does it too.
        QTest::keyClick(Filter(dialog), Qt::Key_Backspace);
        QTest::keyClick(Filter(dialog), Qt::Key_Backspace);
        QTRY_COMPARE_WITH_TIMEOUT(dialog.GetList()->GetRowCount(), 2, 30000);
    }

    void testArrowKeysMoveTheListWhileTyping()
    {
        STasks t;
        for (int i = 1; i <= 3; ++i)
            t.Add(i, QStringLiteral("Task %1").arg(i));
        CSearchShapeDialog dialog(25490, &t.tasks, nullptr);
        dialog.Create();
        Type(dialog, QString());
        CPPUNIT_ASSERT_EQUAL(0, dialog.GetList()->GetSelectedItem());
        QTest::keyClick(Filter(dialog), Qt::Key_Down);
        CPPUNIT_ASSERT_EQUAL(1, dialog.GetList()->GetSelectedItem());
        QTest::keyClick(Filter(dialog), Qt::Key_End);
        CPPUNIT_ASSERT_EQUAL(2, dialog.GetList()->GetSelectedItem());
        // Left stays in the edit.
        Filter(dialog)->setText(QStringLiteral("ab"));
        QTest::keyClick(Filter(dialog), Qt::Key_Left);
        CPPUNIT_ASSERT_EQUAL(1, Filter(dialog)->cursorPosition());
    }

    void testOkWithoutRowGivesMinusOne()
    {
        STasks t;
        t.Add(7, QStringLiteral("Walls"));
        for (const bool bMatch : {true, false}) {
            CSearchShapeDialog dialog(25490, &t.tasks, nullptr);
            dialog.Create();
            Type(dialog, bMatch ? QStringLiteral("wall") : QStringLiteral("nothing"));
            // Enter in the list confirms like OK.
            SendWindowMessage(&dialog, WM_COMMAND,
                              quintptr(CSearchShapeDialog::IDC_LIST) |
                                  (quintptr(CVelmoraxListCtrlExt::LVEN_RETURN) << 16));
            CPPUNIT_ASSERT_EQUAL(1, dialog.GetEndResult());
            CPPUNIT_ASSERT_EQUAL(bMatch ? qint64(7) : qint64(-1), dialog.m_nId);
        }
    }

    // Random names and notes from a few syllables, random filters of one to three words.
    void testMatchingAgainstPlainFilter()
    {
        const QStringList syllables = {QStringLiteral("ab"), QStringLiteral("Ab"), QStringLiteral("CD"),
                                       QStringLiteral("cd"), QStringLiteral("ef"), QStringLiteral("EF"),
                                       QStringLiteral("x"),  QStringLiteral(" ")};
        QRandomGenerator random(110);
        auto text = [&](int nMax) {
            QString str;
            const int n = random.bounded(nMax + 1);
            for (int i = 0; i < n; ++i)
                str += syllables[random.bounded(int(syllables.size()))];
            return str;
        };
        STasks t;
        for (int i = 1; i <= 40; ++i)
            t.Add(i, text(4), text(3));
        CSearchShapeDialog dialog(25490, &t.tasks, nullptr);
        dialog.Create();
        for (int nRound = 0; nRound < 200; ++nRound) {
            const QString strFilter = text(3);
            Type(dialog, strFilter);
            QList<qint64> expected;
            for (const CTask* pTask : t.tasks)
                if (PlainMatch(strFilter, pTask->m_strName, pTask->m_strNotes))
                    expected << pTask->m_nId;
            QList<qint64> shown;
            for (int r = 0; r < dialog.GetList()->GetRowCount(); ++r)
                shown << qint64(dialog.GetList()->GetItemData(r));
            std::sort(shown.begin(), shown.end());
            CPPUNIT_ASSERT_MESSAGE(S(strFilter), shown == expected);
        }
    }

    void testFindCommandThroughTheDialog()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        fx.Task(13)->m_strName = QStringLiteral("Garden");
        CFindShapeDialogRunner runner;
        CFindShapeDialog* pBefore = SetFindShapeDialog(&runner);
        const QByteArray bytes = fx.Bytes();
        for (const bool bOk : {false, true}) {
            QTimer::singleShot(0, [bOk] {
                for (QWidget* pWidget : QApplication::topLevelWidgets()) {
                    auto* pDialog = dynamic_cast<CSearchShapeDialog*>(pWidget);
                    if (!pDialog || !pDialog->isVisible())
                        continue;
                    Type(*pDialog, QStringLiteral("garden"));
                    QTest::mouseClick(dynamic_cast<QAbstractButton*>(pDialog->GetDlgItem(bOk ? 1 : 2)), Qt::LeftButton);
                }
            });
            const qsizetype nJournal = fx.journal.Size();
            CDocumentEditCommands(fx.doc).OnEditFind();
            const QStringList entries = fx.journal.From(nJournal);
            CPPUNIT_ASSERT_EQUAL(bOk, entries.contains(QStringLiteral("post 1050 13")));
        }
        CPPUNIT_ASSERT(bytes == fx.Bytes());
        SetFindShapeDialog(pBefore);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CSearchShapeDialogTest, "ShellDialogs");
