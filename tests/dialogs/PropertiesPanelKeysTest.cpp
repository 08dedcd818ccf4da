#include "BaseCalss/document/ClipboardPayload.h"
#include "BaseCalss/model/Shapes.h"
#include "Main/KalmoroView.h"
#include "Main/MainFrm.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/UserFieldPage.h"
#include "foundation/Settings.h"
#include "platform/ui/WindowMessage.h"
#include "tests/dialogs/PropertiesPanelFixture.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QWheelEvent>

namespace
{
using S = CSuperDialog;

// A command key of the frame: counts how often it ran.
class CFrameKey
{
public:
    // The frame's own action of the key, if it has one, gives its shortcut up meanwhile:
    // two actions of one key would both stay silent.
    CFrameKey(QWidget* pFrame, const QKeySequence& sequence) : m_pAction(new QAction(pFrame))
    {
        for (QAction* pOwn : pFrame->findChildren<QAction*>()) {
            if (pOwn->shortcuts().contains(sequence)) {
                m_taken.append({pOwn, pOwn->shortcuts()});
                pOwn->setShortcuts({});
            }
        }
        m_pAction->setShortcut(sequence);
        m_pAction->setShortcutContext(Qt::WindowShortcut);
        QObject::connect(m_pAction, &QAction::triggered, [this] { ++m_nRuns; });
        pFrame->addAction(m_pAction);
    }
    ~CFrameKey()
    {
        delete m_pAction;
        for (const auto& taken : m_taken) {
            if (taken.first)
                taken.first->setShortcuts(taken.second);
        }
    }
    CFrameKey(const CFrameKey&) = delete;
    CFrameKey& operator=(const CFrameKey&) = delete;
    int m_nRuns = 0;

private:
    QAction* m_pAction;
    QList<QPair<QPointer<QAction>, QList<QKeySequence>>> m_taken;
};

// Counts the events of one type that reach an object, and may stop them.
class CEventCounter : public QObject
{
public:
    CEventCounter(QObject* pTarget, QEvent::Type type, bool bStop) : m_pTarget(pTarget), m_type(type), m_bStop(bStop)
    {
        pTarget->installEventFilter(this);
    }
    ~CEventCounter() override { m_pTarget->removeEventFilter(this); }
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pWatched != m_pTarget || pEvent->type() != m_type)
            return false;
        ++m_nCount;
        if (m_type == QEvent::Wheel)
            m_nDelta = static_cast<QWheelEvent*>(pEvent)->angleDelta().y();
        if (m_bStop)
            pEvent->ignore();
        return m_bStop;
    }
    int m_nCount = 0;
    int m_nDelta = 0;

private:
    QObject* m_pTarget;
    QEvent::Type m_type;
    bool m_bStop;
};

// The wheel events that reach the main view or a window inside it, seen before anyone.
class CViewWheels : public QObject
{
public:
    explicit CViewWheels(QWidget* pView) : m_pView(pView) { qApp->installEventFilter(this); }
    ~CViewWheels() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() != QEvent::Wheel || !pWatched->isWidgetType())
            return false;
        auto* pWidget = static_cast<QWidget*>(pWatched);
        if ((pWidget == m_pView || m_pView->isAncestorOf(pWidget)) && m_seen.indexOf(pEvent) < 0) {
            m_seen.append(pEvent);
            ++m_nCount;
            m_nDelta = static_cast<QWheelEvent*>(pEvent)->angleDelta().y();
        }
        return false;
    }
    int m_nCount = 0;
    int m_nDelta = 0;

private:
    QWidget* m_pView;
    QList<const QEvent*> m_seen;
};

// Records the wParam of each window message of one number that reaches an object.
class CMessageRecorder : public QObject
{
public:
    CMessageRecorder(QObject* pTarget, unsigned nMessage) : m_pTarget(pTarget), m_nMessage(nMessage)
    {
        pTarget->installEventFilter(this);
    }
    ~CMessageRecorder() override { m_pTarget->removeEventFilter(this); }
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pWatched == m_pTarget)
            if (CWindowMessageEvent* pMessage = CWindowMessageEvent::From(pEvent, m_nMessage))
                m_wParams.append(qint64(pMessage->GetWParam()));
        return false;
    }
    QList<qint64> m_wParams;

private:
    QObject* m_pTarget;
    unsigned m_nMessage;
};

void SetClipboard(const QString& strText, bool bElements)
{
    auto* pData = new QMimeData;
    pData->setText(strText);
    if (bElements)
        pData->setData(QString::fromLatin1(CClipboardPayload::pszMimeType), QByteArray("elements"));
    QGuiApplication::clipboard()->setMimeData(pData);
}

QLineEdit* FocusEdit(CPanelProject& p, int nId)
{
    QLineEdit* pEdit = p.Control<QLineEdit>(nId);
    CPPUNIT_ASSERT(pEdit != nullptr);
    QApplication::setActiveWindow(pEdit->window());
    pEdit->setFocus();
    CPanelProject::Settle();
    CPPUNIT_ASSERT(QApplication::focusWidget() == pEdit);
    return pEdit;
}
} // namespace

// The panel's keys and wheel: which go to the focused control, which to the frame and the
// main view, and the panel's own keys.
class CPropertiesPanelKeysTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPropertiesPanelKeysTest);
    CPPUNIT_TEST(testClipboardKeys);
    CPPUNIT_TEST(testSelectAllStaysInTheTextField);
    CPPUNIT_TEST(testCommandKeysReachTheFrame);
    CPPUNIT_TEST(testCtrlF4ClosesTheFrame);
    CPPUNIT_TEST(testWheelScrollsTheViewUnlessInAList);
    CPPUNIT_TEST(testCtrlTabSwitchesPages);
    CPPUNIT_TEST(testEscapeShowsTheInformation);
    CPPUNIT_TEST(testEscapeInACellEditorOnlyClosesTheEditor);
    CPPUNIT_TEST(testAltGivesTheFrameTheFocus);
    CPPUNIT_TEST(testArrowKeysInTheNameMoveTheSelection);
    CPPUNIT_TEST_SUITE_END();

public:
    // Paste goes to the frame only with copied elements on the clipboard; cut and copy stay
    // with the focused edit except in the information kind.
    void testClipboardKeys()
    {
        const struct {
            const char* pszName;
            bool bInformation;
            Qt::KeyboardModifiers modifiers;
            Qt::Key key;
            bool bElements;
            bool bFrame;
        } cases[] = {
            {"Ctrl+V text", false, Qt::ControlModifier, Qt::Key_V, false, false},
            {"Shift+Insert text", false, Qt::ShiftModifier, Qt::Key_Insert, false, false},
            {"Ctrl+V elements", false, Qt::ControlModifier, Qt::Key_V, true, true},
            {"Shift+Insert elements", false, Qt::ShiftModifier, Qt::Key_Insert, true, true},
            {"Ctrl+C task", false, Qt::ControlModifier, Qt::Key_C, false, false},
            {"Ctrl+X task", false, Qt::ControlModifier, Qt::Key_X, false, false},
            {"Ctrl+Insert task", false, Qt::ControlModifier, Qt::Key_Insert, false, false},
            {"Ctrl+C information", true, Qt::ControlModifier, Qt::Key_C, false, true},
            {"Ctrl+Insert information", true, Qt::ControlModifier, Qt::Key_Insert, false, true},
        };
        for (const auto& c : cases) {
            CPanelProject p(1);
            CFrameKey frameKey(p.fx.Frame(), QKeySequence(c.modifiers | c.key));
            SetClipboard(QStringLiteral("clip"), c.bElements);
            if (c.bInformation) {
                p.pDoc->DialogInfo(0);
                CPPUNIT_ASSERT_EQUAL(5, p.Panel()->GetType());
            } else {
                p.pDoc->DialogTask(p.Task(0));
            }
            QLineEdit* pEdit = FocusEdit(p, c.bInformation ? int(S::IDC_PORTFOLIO) : int(S::IDC_NAME));
            pEdit->setText(QStringLiteral("Walls"));
            pEdit->selectAll();
            QTest::keyClick(pEdit, c.key, c.modifiers);
            CPanelProject::Settle();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bFrame ? 1 : 0, frameKey.m_nRuns);
            if (c.bFrame) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QStringLiteral("Walls"), pEdit->text());
            } else if (c.key == Qt::Key_V || (c.key == Qt::Key_Insert && c.modifiers == Qt::ShiftModifier)) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QStringLiteral("clip"), pEdit->text());
            } else {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QStringLiteral("Walls"), QGuiApplication::clipboard()->text());
            }
        }
    }

    // Keys with Ctrl or Alt and function keys run the frame's command when it has one; typing
    // and Delete stay with the edit even when the frame has a key for them.
    void testCommandKeysReachTheFrame()
    {
        const struct {
            const char* pszName;
            Qt::KeyboardModifiers modifiers;
            Qt::Key key;
            bool bFrame;
        } cases[] = {
            {"Ctrl+J", Qt::ControlModifier, Qt::Key_J, true},
            {"Ctrl+Shift+F11", Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_F11, true},
            {"F9", Qt::NoModifier, Qt::Key_F9, true},
            {"Alt+Shift+K", Qt::AltModifier | Qt::ShiftModifier, Qt::Key_K, true},
            {"Delete", Qt::NoModifier, Qt::Key_Delete, false},
            {"Home", Qt::NoModifier, Qt::Key_Home, false},
            {"x", Qt::NoModifier, Qt::Key_X, false},
        };
        for (const auto& c : cases) {
            CPanelProject p(1);
            CFrameKey frameKey(p.fx.Frame(), QKeySequence(c.modifiers | c.key));
            p.pDoc->DialogTask(p.Task(0));
            QLineEdit* pEdit = FocusEdit(p, S::IDC_NAME);
            pEdit->setText(QStringLiteral("Walls"));
            QTest::keyClick(pEdit, c.key, c.modifiers);
            CPanelProject::Settle();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bFrame ? 1 : 0, frameKey.m_nRuns);
            if (c.bFrame)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QStringLiteral("Walls"), pEdit->text());
        }
        // The frame's own undo key undoes the project's last step from the panel's name field.
        CPanelProject p(1);
        p.pDoc->DialogTask(p.Task(0));
        p.Type(S::IDC_NAME, QStringLiteral("Footing"));
        p.PressOk();
        CPPUNIT_ASSERT_EQUAL(1, p.UndoCount());
        p.pDoc->DialogTask(p.Task(0));
        QLineEdit* pEdit = FocusEdit(p, S::IDC_NAME);
        QTest::keyClick(pEdit, Qt::Key_Z, Qt::ControlModifier);
        CPanelProject::Settle();
        CPPUNIT_ASSERT_EQUAL(0, p.UndoCount());
        CPPUNIT_ASSERT(p.Task(0)->m_strName != QStringLiteral("Footing"));
    }

    // Ctrl+F4 in the panel closes the main view's frame (which then asks as its close does).
    void testCtrlF4ClosesTheFrame()
    {
        CPanelProject p(1);
        p.pDoc->DialogTask(p.Task(0));
        CEventCounter closes(p.fx.Frame(), QEvent::Close, true);
        QLineEdit* pEdit = FocusEdit(p, S::IDC_NAME);
        const QString strBefore = pEdit->text();
        QTest::keyClick(pEdit, Qt::Key_F4, Qt::ControlModifier);
        CPanelProject::Settle();
        CPPUNIT_ASSERT_EQUAL(1, closes.m_nCount);
        CPPUNIT_ASSERT_EQUAL(strBefore, pEdit->text());
    }

    // The wheel turned over the panel scrolls the main view, with its delta, unless the focus
    // is in a list; then the list keeps it.
    void testWheelScrollsTheViewUnlessInAList()
    {
        for (bool bList : {false, true}) {
            CPanelProject p(1);
            p.pDoc->DialogTask(p.Task(0));
            CViewWheels wheels(p.fx.View());
            QWidget* pTarget = nullptr;
            if (bList) {
                p.Panel()->SetType(0, 0, p.Panel()->GetSheet()->GetPageIndex(p.Panel()->GetUserFieldPage()));
                p.Settle();
                pTarget = ::GetDlgItem(p.Panel()->GetActivePage(), CUserFieldPage::IDC_LIST);
                CPPUNIT_ASSERT(pTarget != nullptr);
                pTarget->setFocus();
                p.Settle();
            } else {
                pTarget = FocusEdit(p, S::IDC_NAME);
            }
            const QPointF point(5, 5);
            QWheelEvent wheel(point, pTarget->mapToGlobal(point), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(pTarget, &wheel);
            p.Settle();
            CPPUNIT_ASSERT_EQUAL(bList ? 0 : 1, wheels.m_nCount);
            if (!bList)
                CPPUNIT_ASSERT_EQUAL(-120, wheels.m_nDelta);
        }
    }

    // Ctrl+Tab brings the next page to the front, Ctrl+Shift+Tab the previous one, both round.
    void testCtrlTabSwitchesPages()
    {
        CPanelProject p(1);
        p.pDoc->DialogTask(p.Task(0));
        CSuperDialog* pPanel = p.Panel();
        CPPUNIT_ASSERT_EQUAL(11, pPanel->GetPageCount());
        QLineEdit* pEdit = FocusEdit(p, S::IDC_NAME);
        QList<int> seen;
        for (int i = 0; i < 11; ++i) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : pEdit, Qt::Key_Tab,
                            Qt::ControlModifier);
            p.Settle();
            seen.append(pPanel->GetActiveIndex());
        }
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : pEdit, Qt::Key_Backtab,
                        Qt::ControlModifier | Qt::ShiftModifier);
        p.Settle();
        seen.append(pPanel->GetActiveIndex());
        CPPUNIT_ASSERT_EQUAL((QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 10}),
                             QList<qint64>(seen.begin(), seen.end()));
    }

    // Escape drops the working copy in every kind but the information, where it only hides
    // the panel when that setting is on (which tells no one but the view's trace).
    void testEscapeShowsTheInformation()
    {
        CPanelProject p(1);
        const QByteArray before = p.Bytes();
        p.pDoc->DialogTask(p.Task(0));
        QLineEdit* pEdit = FocusEdit(p, S::IDC_NAME);
        pEdit->setText(QStringLiteral("Dropped"));
        QTest::keyClick(pEdit, Qt::Key_Escape);
        p.Settle();
        CPPUNIT_ASSERT_EQUAL(5, p.Panel()->GetType());
        CPPUNIT_ASSERT(p.Bytes() == before);
        CPPUNIT_ASSERT_EQUAL(0, p.UndoCount());
        // In the information kind Escape changes nothing.
        QLineEdit* pPortfolio = FocusEdit(p, S::IDC_PORTFOLIO);
        QTest::keyClick(pPortfolio, Qt::Key_Escape);
        p.Settle();
        CPPUNIT_ASSERT_EQUAL(5, p.Panel()->GetType());
    }

    // Escape in an open cell editor of a page's list is the list's key: it throws the typed
    // text away and the panel keeps the task with what was typed elsewhere. Escape again, in
    // the list without an editor, drops the working copy.
    void testEscapeInACellEditorOnlyClosesTheEditor()
    {
        CPanelProject p(1);
        p.Task(0)->m_strUserField.Set(0, QStringLiteral("old"));
        p.fx.RetakePanel();
        p.pDoc->DialogTask(p.Task(0));
        FocusEdit(p, S::IDC_NAME)->setText(QStringLiteral("Kept"));
        const int nPage = p.Panel()->GetSheet()->GetPageIndex(p.Panel()->GetUserFieldPage());
        p.Panel()->SetActivePage(nPage);
        p.Settle();
        auto* pList = p.Control<CVelmoraxListCtrlExt>(CUserFieldPage::IDC_LIST);
        CPPUNIT_ASSERT(pList != nullptr);
        const QRect rect = pList->GetEditCellRect(0, pList->GetDisplayIndex(2));
        QTest::mouseClick(pList->viewport(), Qt::LeftButton, Qt::NoModifier,
                          rect.center() - pList->viewport()->geometry().topLeft());
        p.Settle();
        const CVelmoraxListCtrlExt::CColumn* pColumn = pList->GetEditingColumn();
        auto* pEditor = pColumn ? qobject_cast<QLineEdit*>(pColumn->GetEditorWnd()) : nullptr;
        CPPUNIT_ASSERT_MESSAGE("the click opened the cell's editor", pEditor != nullptr);
        pEditor->setFocus();
        p.Settle();
        QTest::keyClicks(pEditor, QStringLiteral("typed"));
        QTest::keyClick(pEditor, Qt::Key_Escape);
        p.Settle();
        CPPUNIT_ASSERT_EQUAL(0, p.Panel()->GetType());
        CPPUNIT_ASSERT_EQUAL(nPage, p.Panel()->GetActiveIndex());
        CPPUNIT_ASSERT(pList->GetEditingColumn() == nullptr);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("old"), pList->GetItemString(0, 2));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Kept"), p.Control<QLineEdit>(S::IDC_NAME)->text());
        pList->setFocus();
        p.Settle();
        QTest::keyClick(pList, Qt::Key_Escape);
        p.Settle();
        CPPUNIT_ASSERT_EQUAL(5, p.Panel()->GetType());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("old"), p.Task(0)->m_strUserField[0]);
        CPPUNIT_ASSERT_EQUAL(0, p.UndoCount());
    }

    // Alt pressed alone moves the focus out of the panel to the main view.
    void testAltGivesTheFrameTheFocus()
    {
        CPanelProject p(1);
        p.pDoc->DialogTask(p.Task(0));
        QLineEdit* pEdit = FocusEdit(p, S::IDC_NAME);
        QTest::keyPress(pEdit, Qt::Key_Alt, Qt::AltModifier);
        p.Settle();
        const QWidget* pFocus = QApplication::focusWidget();
        CPPUNIT_ASSERT(pFocus != nullptr);
        CPPUNIT_ASSERT_MESSAGE("the focus left the panel", !p.Panel()->isAncestorOf(pFocus));
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Alt);
        p.Settle();
    }

    // Up, Down, Page Up and Page Down in the name field go to the main view as its
    // selection keys; in another edit of the panel they stay with it.
    void testArrowKeysInTheNameMoveTheSelection()
    {
        const struct {
            Qt::Key key;
            int nControl;
            qint64 nSent;
        } cases[] = {
            {Qt::Key_Down, S::IDC_NAME, 0x28},   {Qt::Key_Up, S::IDC_NAME, 0x26}, {Qt::Key_PageDown, S::IDC_NAME, 0x22},
            {Qt::Key_PageUp, S::IDC_NAME, 0x21}, {Qt::Key_Down, S::IDC_CODE, -1}, {Qt::Key_Down, S::IDC_DURATION, -1},
        };
        for (const auto& c : cases) {
            CPanelProject p(3);
            p.pDoc->DialogTask(p.Task(1));
            CMessageRecorder sent(p.fx.View(), CSuperDialog::nMsgSelectItem);
            QLineEdit* pEdit = FocusEdit(p, c.nControl);
            QTest::keyClick(pEdit, c.key);
            p.Settle();
            CPPUNIT_ASSERT_EQUAL(c.nSent < 0 ? QList<qint64>{} : QList<qint64>{c.nSent}, sent.m_wParams);
        }
    }

    // Ctrl+A in the panel's name field selects the field's text, not every element of the
    // chart: the panel keeps its task and the text typed next replaces the name.
    void testSelectAllStaysInTheTextField()
    {
        CPanelProject p(3);
        p.pDoc->DialogTask(p.Task(0));
        QLineEdit* pEdit = FocusEdit(p, S::IDC_NAME);
        QTest::keyClicks(pEdit, QStringLiteral("Walls"));
        QTest::keyClick(pEdit, Qt::Key_A, Qt::ControlModifier);
        CPanelProject::Settle();
        CPPUNIT_ASSERT(QApplication::focusWidget() == pEdit);
        CPPUNIT_ASSERT_EQUAL(pEdit->text(), pEdit->selectedText());
        QTest::keyClicks(pEdit, QStringLiteral("Roof"));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Roof"), pEdit->text());
        CPPUNIT_ASSERT(p.pDoc->m_pBase->m_pSelectShapes->GetCount() <= 1);
        p.PressOk();
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Roof"), p.Task(0)->m_strName);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPropertiesPanelKeysTest, "PropertiesPanel");
