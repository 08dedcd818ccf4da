#include "platform/ui/CommandRouter.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CmdUIElement.h"
#include "platform/ui/MessageWnd.h"
#include "tests/platform/WindowTestSupport.h"

#include <QAction>
#include <QEventLoop>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <cppunit/extensions/HelperMacros.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace
{
// A target that records which of its handlers ran, under its name.
class CNamedTarget : public CCmdTarget
{
public:
    CNamedTarget(std::string strName, std::vector<std::string>& log) : m_strName(std::move(strName)), m_log(log) {}

    void Map(unsigned nId)
    {
        OnCommand(nId, [this, nId] { m_log.push_back(m_strName + ":" + std::to_string(nId)); });
    }
    void MapRange(unsigned nFirst, unsigned nLast)
    {
        OnCommandRange(nFirst, nLast,
                       [this](unsigned nId) { m_log.push_back(m_strName + ":range:" + std::to_string(nId)); });
    }
    void MapUpdate(unsigned nId, std::function<void(CCmdUI*)> handler) { OnUpdateCommand(nId, std::move(handler)); }
    void MapControl(int nCode, unsigned nId)
    {
        OnControl(nCode, nId, [this, nCode, nId] {
            m_log.push_back(m_strName + ":ctl:" + std::to_string(nCode) + ":" + std::to_string(nId));
        });
    }
    void MapNotify(int nCode, unsigned nId)
    {
        OnNotify(nCode, nId, [](const NMHDR* pHeader, qintptr* pResult) { *pResult = pHeader->code * 10; });
    }

private:
    std::string m_strName;
    std::vector<std::string>& m_log;
};

// A view whose routing hook sends one id to a child before its own map (a view handing a
// command to its pane).
class CForwardingView : public CNamedTarget
{
public:
    CForwardingView(std::vector<std::string>& log, CCmdTarget& child) : CNamedTarget("view", log), m_child(child) {}
    bool OnCmdMsg(unsigned nId, int nCode, void* pExtra, bool bProbe) override
    {
        if (m_child.OnCmdMsg(nId, nCode, pExtra, bProbe))
            return true;
        return CNamedTarget::OnCmdMsg(nId, nCode, pExtra, bProbe);
    }

private:
    CCmdTarget& m_child;
};

// A window with three commands: 20 greyed by its update handler, 21 enabled by it, 22 without
// an update handler; each records that it ran.
class CGreyingWnd : public QObject, public CMessageWnd
{
public:
    CGreyingWnd(std::vector<std::string>& log) : CMessageWnd(this), m_log(log)
    {
        for (unsigned nId : {20u, 21u, 22u})
            OnCommand(nId, [this, nId] { m_log.push_back(std::to_string(nId)); });
        OnUpdateCommand(20, [](CCmdUI* pCmdUI) { pCmdUI->Enable(false); });
        OnUpdateCommand(21, [](CCmdUI* pCmdUI) { pCmdUI->Enable(true); });
    }
    bool event(QEvent* pEvent) override { return DispatchWindowEvent(pEvent) || QObject::event(pEvent); }

private:
    std::vector<std::string>& m_log;
};

// An element that counts the writes it receives, to show which widgets a pass touches.
class CCountingElement : public CCmdUIElement
{
public:
    explicit CCountingElement(unsigned nId, int& nWrites) : CCmdUIElement(nId), m_nWrites(nWrites) {}

protected:
    bool IsEnabled() const override { return m_bEnabled; }
    void SetEnabled(bool bOn) override { m_bEnabled = bOn, ++m_nWrites; }
    int GetCheck() const override { return m_nCheck; }
    void SetCheck(int nCheck, bool) override { m_nCheck = nCheck, ++m_nWrites; }
    QString GetText() const override { return m_strText; }
    void SetText(const QString& strText) override { m_strText = strText, ++m_nWrites; }

private:
    int& m_nWrites;
    bool m_bEnabled = true;
    int m_nCheck = 0;
    QString m_strText;
};
} // namespace

class CCommandRouterTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CCommandRouterTest);
    CPPUNIT_TEST(testFirstTargetThatMapsTheId);
    CPPUNIT_TEST(testRoutingAgainstPlainSearch);
    CPPUNIT_TEST(testNotifications);
    CPPUNIT_TEST(testUpdateSetsEnableTickText);
    CPPUNIT_TEST(testUpdateTouchesOnlyChanges);
    CPPUNIT_TEST(testUpdateCoalescedBeforeLoopBlocks);
    CPPUNIT_TEST(testMenuUpdateAndTrigger);
    CPPUNIT_TEST(testGreyedCommandRunsByNoPath);
    CPPUNIT_TEST_SUITE_END();

public:
    void testFirstTargetThatMapsTheId()
    {
        std::vector<std::string> log;
        CNamedTarget pane("pane", log), doc("doc", log), frame("frame", log), app("app", log);
        CForwardingView view(log, pane);
        pane.Map(10);
        view.Map(10);
        view.Map(11);
        doc.Map(11);
        doc.Map(12);
        frame.Map(12);
        frame.MapRange(100, 120);
        doc.MapRange(110, 110);
        app.Map(13);
        app.MapRange(100, 200);
        // A later entry of the same target wins, as a derived class overrides its base.
        frame.Map(14);
        frame.MapRange(14, 14);

        CCommandRouter router;
        router.SetTarget(CCommandRouter::targetView, &view);
        router.SetTarget(CCommandRouter::targetDocument, &doc);
        router.SetTarget(CCommandRouter::targetFrame, &frame);
        router.SetTarget(CCommandRouter::targetApplication, &app);

        static const struct {
            const char* name;
            unsigned nId;
            const char* expected; // "" = nobody handles it
        } cases[] = {
            {"view's hook hands the id to its pane first", 10, "pane:10"},
            {"view before document", 11, "view:11"},
            {"document before frame", 12, "doc:12"},
            {"application last", 13, "app:13"},
            {"frame's range gets its id", 105, "frame:range:105"},
            {"document's single id inside the frame's range", 110, "doc:range:110"},
            {"upper end of a range is inclusive", 120, "frame:range:120"},
            {"application's wider range", 121, "app:range:121"},
            {"newest entry of one target first", 14, "frame:range:14"},
            {"nobody maps it", 300, ""},
        };
        for (const auto& c : cases) {
            log.clear();
            const bool bHandled = router.Execute(c.nId);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, std::string(c.expected).empty(), !bHandled);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, std::string(c.expected), log.empty() ? std::string() : log.front());
            CPPUNIT_ASSERT_MESSAGE(c.name, log.size() <= 1);
        }
        // A target taken away is no longer asked.
        router.SetTarget(CCommandRouter::targetDocument, nullptr);
        log.clear();
        CPPUNIT_ASSERT(router.Execute(12));
        CPPUNIT_ASSERT_EQUAL(std::string("frame:12"), log.front());
    }

    // Random maps over four targets: the router must pick what a plain search in routing
    // order (each target newest entry first) picks.
    void testRoutingAgainstPlainSearch()
    {
        std::mt19937 random(44);
        for (int nRound = 0; nRound < 50; ++nRound) {
            std::vector<std::string> log;
            std::vector<std::unique_ptr<CNamedTarget>> targets;
            struct SEntry {
                unsigned nFirst, nLast;
                bool bRange;
            };
            std::vector<std::vector<SEntry>> maps(4);
            CCommandRouter router;
            for (int t = 0; t < 4; ++t) {
                targets.push_back(std::make_unique<CNamedTarget>("t" + std::to_string(t), log));
                const int nEntries = int(random() % 6);
                for (int e = 0; e < nEntries; ++e) {
                    const unsigned nFirst = 1 + random() % 40;
                    const bool bRange = random() % 2;
                    const unsigned nLast = bRange ? nFirst + random() % 10 : nFirst;
                    bRange ? targets[t]->MapRange(nFirst, nLast) : targets[t]->Map(nFirst);
                    maps[t].push_back({nFirst, nLast, bRange});
                }
                router.SetTarget(CCommandRouter::ETarget(t), targets[t].get());
            }
            for (unsigned nId = 0; nId <= 52; ++nId) {
                std::string strExpected;
                for (int t = 0; t < 4 && strExpected.empty(); ++t) {
                    for (auto it = maps[t].rbegin(); it != maps[t].rend(); ++it) {
                        if (nId >= it->nFirst && nId <= it->nLast) {
                            strExpected =
                                "t" + std::to_string(t) + (it->bRange ? ":range:" : ":") + std::to_string(nId);
                            break;
                        }
                    }
                }
                log.clear();
                router.Execute(nId);
                CPPUNIT_ASSERT_EQUAL(strExpected, log.empty() ? std::string() : log.front());
            }
        }
    }

    void testNotifications()
    {
        std::vector<std::string> log;
        CNamedTarget view("view", log), frame("frame", log);
        view.MapControl(0x464, 2001);
        frame.MapControl(0x465, 2001);
        frame.MapNotify(-2, 2002);
        CCommandRouter router;
        router.SetTarget(CCommandRouter::targetView, &view);
        router.SetTarget(CCommandRouter::targetFrame, &frame);
        CPPUNIT_ASSERT(router.Notify(2001, 0x465));
        CPPUNIT_ASSERT_EQUAL(std::string("frame:ctl:1125:2001"), log.back());
        CPPUNIT_ASSERT(router.Notify(2001, 0x464));
        CPPUNIT_ASSERT_EQUAL(std::string("view:ctl:1124:2001"), log.back());
        // A notification is not a command of the same id.
        CPPUNIT_ASSERT(!router.Execute(2001));
        CPPUNIT_ASSERT(!router.Notify(2001, 0x466));
        NMHDR header{nullptr, 2002, -2};
        qintptr lResult = 0;
        CPPUNIT_ASSERT(router.Notify(header, &lResult));
        CPPUNIT_ASSERT_EQUAL(qintptr(-20), lResult);
        header.code = -3;
        CPPUNIT_ASSERT(!router.Notify(header, &lResult));
    }

    void testUpdateSetsEnableTickText()
    {
        std::vector<std::string> log;
        CNamedTarget doc("doc", log), frame("frame", log);
        bool bCanRun = false;
        int nMode = 0;
        doc.Map(1);
        doc.MapUpdate(1, [&](CCmdUI* pCmdUI) {
            pCmdUI->Enable(bCanRun);
            pCmdUI->SetCheck(nMode == 1);
            pCmdUI->SetText(bCanRun ? QStringLiteral("Run now") : QStringLiteral("Run"));
        });
        frame.MapUpdate(2, [&](CCmdUI* pCmdUI) { pCmdUI->SetRadio(nMode == 2); });
        frame.Map(2);
        frame.Map(3); // a command without update handler
        CCommandRouter router;
        router.SetTarget(CCommandRouter::targetDocument, &doc);
        router.SetTarget(CCommandRouter::targetFrame, &frame);

        QAction run, radio, plain, unhandled;
        router.BindAction(&run, 1);
        router.BindAction(&radio, 2);
        router.BindAction(&plain, 3);
        router.BindAction(&unhandled, 4);
        CPPUNIT_ASSERT_EQUAL(4u, GetCommandId(&unhandled));

        router.UpdateUI();
        CPPUNIT_ASSERT(!run.isEnabled());
        CPPUNIT_ASSERT(!run.isChecked());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Run"), run.text());
        CPPUNIT_ASSERT(!radio.isChecked());
        CPPUNIT_ASSERT(plain.isEnabled());
        CPPUNIT_ASSERT(!unhandled.isEnabled());

        bCanRun = true;
        nMode = 1;
        router.UpdateUI();
        CPPUNIT_ASSERT(run.isEnabled());
        CPPUNIT_ASSERT(run.isChecked());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Run now"), run.text());
        nMode = 2;
        router.UpdateUI();
        CPPUNIT_ASSERT(!run.isChecked());
        CPPUNIT_ASSERT(radio.isChecked());
        // A disabled action does not run its command.
        bCanRun = false;
        router.UpdateUI();
        log.clear();
        run.trigger();
        CPPUNIT_ASSERT(log.empty());
        radio.trigger();
        CPPUNIT_ASSERT_EQUAL(std::string("frame:2"), log.front());

        // Buttons take part the same way; a destroyed button is dropped.
        auto* pButton = new QPushButton(QStringLiteral("x"));
        router.BindButton(pButton, 1);
        router.UpdateUI();
        CPPUNIT_ASSERT(!pButton->isEnabled());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Run"), pButton->text());
        delete pButton;
        router.UpdateUI();
    }

    void testUpdateTouchesOnlyChanges()
    {
        std::vector<std::string> log;
        CNamedTarget doc("doc", log);
        bool bOn = false;
        doc.MapUpdate(7, [&](CCmdUI* pCmdUI) {
            pCmdUI->Enable(bOn);
            pCmdUI->SetCheck(bOn ? 1 : 0);
            pCmdUI->SetText(bOn ? QStringLiteral("On") : QStringLiteral("Off"));
        });
        CCommandRouter router;
        router.SetTarget(CCommandRouter::targetDocument, &doc);
        int nWrites = 0;
        router.AddElement(std::make_unique<CCountingElement>(7, nWrites));
        // The element starts enabled, unticked and without text.
        CPPUNIT_ASSERT_EQUAL(2, router.UpdateUI());
        CPPUNIT_ASSERT_EQUAL(2, nWrites);
        CPPUNIT_ASSERT_EQUAL(0, router.UpdateUI());
        CPPUNIT_ASSERT_EQUAL(2, nWrites);
        bOn = true;
        CPPUNIT_ASSERT_EQUAL(3, router.UpdateUI());
        CPPUNIT_ASSERT_EQUAL(0, router.UpdateUI());
        CPPUNIT_ASSERT_EQUAL(5, nWrites);
    }

    void testUpdateCoalescedBeforeLoopBlocks()
    {
        std::vector<std::string> log;
        CNamedTarget doc("doc", log);
        int nAsked = 0;
        doc.MapUpdate(9, [&](CCmdUI* pCmdUI) {
            ++nAsked;
            pCmdUI->Enable(true);
        });
        CCommandRouter router;
        router.SetTarget(CCommandRouter::targetDocument, &doc);
        QAction action;
        router.BindAction(&action, 9);
        router.UpdateUI();
        const int nPasses = router.GetUpdatePassCount();
        nAsked = 0;
        router.RequestUpdateUI();
        router.RequestUpdateUI();
        router.RequestUpdateUI();
        CPPUNIT_ASSERT_EQUAL(0, nAsked);
        // The loop blocks waiting for the timer that ends it: one pass runs before that.
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
        CPPUNIT_ASSERT_EQUAL(nPasses + 1, router.GetUpdatePassCount());
        CPPUNIT_ASSERT_EQUAL(1, nAsked);
        CPPUNIT_ASSERT(!router.IsUpdatePending());
    }

    void testMenuUpdateAndTrigger()
    {
        std::vector<std::string> log;
        CNamedTarget frame("frame", log);
        frame.Map(31);
        frame.MapUpdate(31, [](CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); });
        CCommandRouter router;
        router.SetTarget(CCommandRouter::targetFrame, &frame);
        QMenu menu;
        QMenu* pSubMenu = menu.addMenu(QStringLiteral("Sub"));
        QAction* pTicked = pSubMenu->addAction(QStringLiteral("Ticked"));
        SetCommandId(pTicked, 31);
        QAction* pNone = menu.addAction(QStringLiteral("None"));
        SetCommandId(pNone, 32);
        router.BindMenu(&menu);
        Q_EMIT menu.aboutToShow();
        CPPUNIT_ASSERT(!pNone->isEnabled());
        Q_EMIT pSubMenu->aboutToShow();
        CPPUNIT_ASSERT(pTicked->isChecked());
        CPPUNIT_ASSERT(pTicked->isEnabled());
        // A submenu's action reaches the parent menus too; it runs once.
        Q_EMIT pSubMenu->triggered(pTicked);
        Q_EMIT menu.triggered(pTicked);
        CPPUNIT_ASSERT_EQUAL(size_t(1), log.size());
        CPPUNIT_ASSERT_EQUAL(std::string("frame:31"), log.front());
    }

    // A command that its update handler greys runs by no path: not through the routing (the
    // ribbon, the keys, the backstage), not as a menu choice or key sent to a window
    // (WM_COMMAND without a control, code 0 or 1); a control's notification of the same id is
    // no command and is not held back.
    void testGreyedCommandRunsByNoPath()
    {
        std::vector<std::string> log;
        CGreyingWnd wnd(log);
        CCommandRouter router;
        router.SetTarget(CCommandRouter::targetView, &wnd);
        const struct {
            const char* name;
            std::function<bool(unsigned)> send;
            const char* pszRun;     // of 20, 21, 22: which ran
            const char* pszAnswers; // of 20, 21, 22: handled (1) or not (0)
        } paths[] = {
            {"routing", [&](unsigned nId) { return router.Execute(nId); }, "21 22", "011"},
            {"menu choice sent", [&](unsigned nId) { return SendWindowMessage(&wnd, WM_COMMAND, nId) != 0; }, "21 22",
             "011"},
            {"key sent", [&](unsigned nId) { return SendWindowMessage(&wnd, WM_COMMAND, MakeWParam(nId, 1)) != 0; },
             "21 22", "011"},
            {"control notification",
             [&](unsigned nId) { return SendWindowMessage(&wnd, WM_COMMAND, nId, qintptr(&router)) != 0; },
             "20 21 22", "111"},
        };
        for (const auto& path : paths) {
            log.clear();
            std::string strAnswers;
            for (unsigned nId : {20u, 21u, 22u})
                strAnswers += path.send(nId) ? '1' : '0';
            std::string strRun;
            for (const std::string& str : log)
                strRun += (strRun.empty() ? "" : " ") + str;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(path.name, std::string(path.pszRun), strRun);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(path.name, std::string(path.pszAnswers), strAnswers);
        }
        router.SetTarget(CCommandRouter::targetView, nullptr);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CCommandRouterTest, "Window");
