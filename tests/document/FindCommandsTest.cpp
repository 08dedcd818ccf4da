#include "BaseCalss/document/DocumentEditCommands.h"
#include "BaseCalss/document/FindShapeController.h"
#include "BaseCalss/document/FindShapeDialog.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "tests/document/DocumentFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <algorithm>

#include <random>

namespace
{
// Runs the dialog's controller: types the text, lets the timer run out and picks a row.
class CTestFindDialog : public CFindShapeDialog
{
public:
    CTestFindDialog() : m_pPrevious(SetFindShapeDialog(this)) {}
    ~CTestFindDialog() override { SetFindShapeDialog(m_pPrevious); }
    bool Find(unsigned nPromptId, const QList<CTask*>& listTasks, const QList<CPack*>& listPacks,
              qint64& nChosenId) override
    {
        m_nPrompt = nPromptId;
        m_nTasks = int(listTasks.size());
        m_nPacks = int(listPacks.size());
        CFindShapeController controller(listTasks, listPacks);
        controller.SetText(m_strText, 0);
        controller.Tick(CFindShapeController::nFilterDelayMs);
        m_nRows = int(controller.GetRows().size());
        if (m_bPickLast)
            controller.Select(m_nRows - 1);
        nChosenId = controller.GetChosenId();
        return m_bOk;
    }
    QString m_strText;
    bool m_bOk = true;
    bool m_bPickLast = false;
    unsigned m_nPrompt = 0;
    int m_nTasks = 0;
    int m_nPacks = 0;
    int m_nRows = 0;

private:
    CFindShapeDialog* m_pPrevious;
};

// Names the fixture's elements so that text searches can tell them apart.
void NameAll(CDocumentFixture& fx)
{
    fx.Main()->m_strName = QStringLiteral("Plan");
    fx.Main()->GetPackById(10)->m_strName = QStringLiteral("Shell");
    fx.Task(11)->m_strName = QStringLiteral("Walls");
    fx.Task(12)->m_strName = QStringLiteral("Roof");
    fx.Task(13)->m_strName = QStringLiteral("Garden");
}
} // namespace

class CFindCommandsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CFindCommandsTest);
    CPPUNIT_TEST(testSelectAllTakesDirectChildren);
    CPPUNIT_TEST(testFindOpensChosenElement);
    CPPUNIT_TEST(testFindSkipsFilteredElements);
    CPPUNIT_TEST(testFilterWaitsForQuietText);
    CPPUNIT_TEST(testRandomTypingAgainstPlainFilter);
    CPPUNIT_TEST_SUITE_END();

public:
    void testSelectAllTakesDirectChildren()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        fx.Base()->m_pSelectShapes->AddTail(fx.Task(11));
        fx.History()->ClearUndo();
        const qsizetype nJournal = fx.journal.Size();
        CPPUNIT_ASSERT(CDocumentEditCommands(fx.doc).CanSelectAll());
        CDocumentEditCommands(fx.doc).OnEditSelectAll();
        // The view resets its selection on 1039 (the recording view leaves it); then the
        // direct tasks, then the direct sub-packs, nothing deeper.
        CPPUNIT_ASSERT(fx.journal.From(nJournal).contains(QStringLiteral("send 1039 0 0")));
        const CShapes& select = *fx.Base()->m_pSelectShapes;
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), select.GetCount());
        CPPUNIT_ASSERT(select.GetAt(select.FindIndex(1)) == fx.Task(13));
        CPPUNIT_ASSERT(select.GetTail() == fx.Main()->GetPackById(10));
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), fx.UndoCount());

        // A view pack without children.
        CDocumentFixture empty;
        CPPUNIT_ASSERT(!CDocumentEditCommands(empty.doc).CanSelectAll());
    }

    void testFindOpensChosenElement()
    {
        const struct {
            const char* name;
            const char* text;
            bool bOk, bPickLast;
            int nRows;            // a pack matches through its tasks, a task through its packs
            const char* expected; // journal entry, or nullptr for none
        } cases[] = {
            {"a task", "Garden", true, false, 1, "post 1050 13"},
            {"a task in a pack", "Roof", true, false, 2, "post 1050 12"},
            {"a pack", "Shell", true, true, 3, "post 1047 10"},
            {"first of several", "", true, false, 4, "post 1050 13"},
            {"nothing matches", "Cellar", true, false, 0, nullptr},
            {"cancelled", "Roof", false, false, 2, nullptr},
        };
        for (const auto& test : cases) {
            CDocumentFixture fx;
            fx.BuildProject();
            NameAll(fx);
            fx.Base()->m_typeControl = 2;
            CTestFindDialog dialog;
            dialog.m_strText = QString::fromUtf8(test.text);
            dialog.m_bOk = test.bOk;
            dialog.m_bPickLast = test.bPickLast;
            const qsizetype nJournal = fx.journal.Size();
            CDocumentEditCommands(fx.doc).OnEditFind();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.name, 25490u, dialog.m_nPrompt);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.name, 3, dialog.m_nTasks);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.name, 1, dialog.m_nPacks);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.name, test.nRows, dialog.m_nRows);
            const QStringList entries = fx.journal.From(nJournal);
            if (test.expected)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(test.name, std::string(test.expected), entries.join(u'|').toStdString());
            else
                CPPUNIT_ASSERT_MESSAGE(test.name, entries.isEmpty());
        }
    }

    void testFindSkipsFilteredElements()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        NameAll(fx);
        fx.Base()->m_typeControl = 2;
        fx.Base()->m_strFilterText = QStringLiteral("Roof");
        QList<CTask*> tasks;
        QList<CPack*> packs;
        CDocumentEditCommands(fx.doc).GetFindCandidates(tasks, packs);
        CPPUNIT_ASSERT(!tasks.contains(fx.Task(13)));
        CPPUNIT_ASSERT(tasks.contains(fx.Task(12)));
        // A resource view offers tasks only, from its capacity rows (none built here).
        fx.Base()->m_typeControl = 4;
        CTestFindDialog dialog;
        CDocumentEditCommands(fx.doc).OnEditFind();
        CPPUNIT_ASSERT_EQUAL(25495u, dialog.m_nPrompt);
        CPPUNIT_ASSERT_EQUAL(0, dialog.m_nPacks);
    }

    // The rows follow the text only after it rested 300 ms; each keystroke restarts the wait.
    void testFilterWaitsForQuietText()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        NameAll(fx);
        CFindShapeController controller({fx.Task(11), fx.Task(12), fx.Task(13)}, {fx.Main()->GetPackById(10)});
        CPPUNIT_ASSERT_EQUAL(qsizetype(4), controller.GetRows().size());
        CPPUNIT_ASSERT_EQUAL(0, controller.GetSelected());
        controller.SetText(QStringLiteral("R"), 1000);
        controller.SetText(QStringLiteral("Ro"), 1120);
        CPPUNIT_ASSERT_EQUAL(qint64(1420), controller.GetDueTime());
        CPPUNIT_ASSERT(!controller.Tick(1300)); // 300 ms after the first key, 180 after the second
        CPPUNIT_ASSERT_EQUAL(qsizetype(4), controller.GetRows().size());
        CPPUNIT_ASSERT(!controller.Tick(1419));
        CPPUNIT_ASSERT(controller.Tick(1420));
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), controller.GetRows().size()); // Roof, and Shell through it
        CPPUNIT_ASSERT_EQUAL(qint64(12), controller.GetChosenId());
        CPPUNIT_ASSERT(!controller.Tick(5000)); // nothing pending
        controller.SetText(QStringLiteral("Cellar"), 6000);
        CPPUNIT_ASSERT(controller.Tick(6300));
        CPPUNIT_ASSERT_EQUAL(-1, controller.GetSelected());
        CPPUNIT_ASSERT_EQUAL(qint64(-1), controller.GetChosenId());
    }

    // Random keystrokes at random times: whenever the timer reports a filtering, the rows are
    // the candidates that match the text typed last, and no filtering comes before the text
    // rested 300 ms.
    void testRandomTypingAgainstPlainFilter()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        NameAll(fx);
        QList<CTask*> tasks{fx.Task(11), fx.Task(12), fx.Task(13)};
        QList<CPack*> packs{fx.Main()->GetPackById(10)};
        std::mt19937 random(2024);
        const QString strLetters = QStringLiteral("aelorswGRS");
        for (int nRun = 0; nRun < 50; ++nRun) {
            CFindShapeController controller(tasks, packs);
            QString strText;
            qint64 nNow = 0;
            qint64 nLastKey = -1;
            for (int nStep = 0; nStep < 20; ++nStep) {
                nNow += qint64(random() % 400);
                if (random() % 2) {
                    strText = strText.left(int(random() % 3)) + strLetters[int(random() % strLetters.size())];
                    controller.SetText(strText, nNow);
                    nLastKey = nNow;
                } else {
                    const bool bFiltered = controller.Tick(nNow);
                    if (!bFiltered)
                        continue;
                    CPPUNIT_ASSERT(nNow - nLastKey >= 300);
                    QList<CShape*> expected;
                    for (CShape* pShape : tasks)
                        if (pShape->IsTextMatch(strText))
                            expected.append(pShape);
                    for (CShape* pShape : packs)
                        if (pShape->IsTextMatch(strText))
                            expected.append(pShape);
                    // Compared element by element: Qt's list comparison hands two empty
                    // lists' null data to memcmp.
                    const QList<CShape*> rows = controller.GetRows();
                    CPPUNIT_ASSERT(std::equal(expected.begin(), expected.end(), rows.begin(), rows.end()));
                }
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CFindCommandsTest, "Document");
