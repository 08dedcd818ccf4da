#include "Main/StartProgressWindow.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "Main/KalmoroApp.h"
#include "Main/MainFrm.h"
#include "foundation/MessageBox.h"
#include "foundation/StartPhases.h"
#include "foundation/VelmCommandLineInfo.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "tests/main/ChainedProject.h"
#include "tests/main/MainFixture.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace
{
// Writes a project of n one-day tasks in packs of 100, chained finish-start.
QString WriteProject(const QString& strPath, int nTasks)
{
    CKalmoroDoc doc;
    FillChainedProject(doc.m_pBase->m_pMainPack, nTasks, true);
    CPPUNIT_ASSERT(doc.OnSaveDocument(strPath));
    doc.OnCloseDocument();
    return strPath;
}

// What the start shows: each start window shown, and for every paint of the main frame or
// its parts whether a start window was on the screen at that moment.
class CStartWatch : public QObject
{
public:
    CStartWatch() { qApp->installEventFilter(this); }
    ~CStartWatch() override { qApp->removeEventFilter(this); }

    int m_nWindowsShown = 0;
    int m_nFramePaints = 0;
    int m_nFramePaintsUnderWindow = 0;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (!pWatched->isWidgetType())
            return false;
        const QWidget* pWidget = static_cast<const QWidget*>(pWatched);
        if (pEvent->type() == QEvent::Show && dynamic_cast<const CStartProgressWindow*>(pWidget))
            ++m_nWindowsShown;
        if (pEvent->type() == QEvent::Paint && dynamic_cast<const CMainFrame*>(pWidget->window())) {
            ++m_nFramePaints;
            const CStartProgressWindow* pWindow = CStartProgressWindow::Current();
            if (pWindow && pWindow->isVisible())
                ++m_nFramePaintsUnderWindow;
        }
        return false;
    }
};

// The window shown on this platform (the tests run without a screen) for the scope.
struct SShownScope {
    explicit SShownScope(bool bShown) { CStartProgressWindow::SetShownWithoutScreen(bShown); }
    ~SShownScope() { CStartProgressWindow::SetShownWithoutScreen(false); }
};
} // namespace

class CStartProgressWindowTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CStartProgressWindowTest);
    CPPUNIT_TEST(testWhichStartsShowTheWindow);
    CPPUNIT_TEST(testLargeOpenAtStartShowsThePhasesUntilTheFirstPaint);
    CPPUNIT_TEST(testSmallTestAndScreenlessStartsShowNone);
    CPPUNIT_TEST(testAnotherWindowEndsIt);
    CPPUNIT_TEST_SUITE_END();

public:
    void testWhichStartsShowTheWindow()
    {
        const qint64 nLarge = CStartProgressWindow::nLargeFileBytes;
        static const struct {
            const char* name;
            CStartProgressWindow::SStart start;
            bool bWanted;
        } cases[] = {
            {"large file", {nLarge, false, true}, true},
            {"much larger file", {40 * nLarge, false, true}, true},
            {"just below the size", {nLarge - 1, false, true}, false},
            {"no file", {0, false, true}, false},
            {"self-test", {nLarge, true, true}, false},
            {"no screen", {nLarge, false, false}, false},
        };
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bWanted, CStartProgressWindow::IsWanted(c.start));
        // The phases of the open move the bar forward in their order; others leave it.
        const char16_t* phases[] = {u"window build", u"file read", u"model build", u"passes at load",
                                    u"view set-up",  u"list rows", u"chart shapes"};
        int nLast = -1;
        for (const char16_t* pszPhase : phases) {
            const int nPosition = CStartProgressWindow::PhasePosition(QStringView(pszPhase));
            CPPUNIT_ASSERT_MESSAGE(QString::fromUtf16(pszPhase).toStdString(), nPosition > nLast && nPosition < 100);
            nLast = nPosition;
        }
        CPPUNIT_ASSERT_EQUAL(-1, CStartProgressWindow::PhasePosition(u"resource pool"));
        CPPUNIT_ASSERT_EQUAL(-1, CStartProgressWindow::PhasePosition(u"first paint"));
    }

    // A large project on the command line: the start window shows before the open's work
    // and is painted at each phase, its bar rising in the phases' order; it is gone before
    // any part of the main frame paints.
    void testLargeOpenAtStartShowsThePhasesUntilTheFirstPaint()
    {
        CMainFixture fx;
        QTemporaryDir folder;
        const QString strPath = WriteProject(folder.filePath(QStringLiteral("large.kpj")), LargeTaskCount());
        CPPUNIT_ASSERT(QFileInfo(strPath).size() >= CStartProgressWindow::nLargeFileBytes);
        SShownScope shown(true);
        CStartWatch watch;
        CKalmoroApp app;
        CVelmCommandLineInfo commandLine;
        commandLine.ParseCommandLine({strPath});
        CRecordingMessageBoxPresenter boxes(IDOK);
        CPPUNIT_ASSERT(app.ProcessShellCommand(commandLine));
        CStartProgressWindow* pWindow = app.GetStartWindow();
        CPPUNIT_ASSERT(pWindow != nullptr);
        CPPUNIT_ASSERT(pWindow->isVisible());
        CPPUNIT_ASSERT_EQUAL(1, watch.m_nWindowsShown);
        const std::vector<int> painted = pWindow->GetPaintedPositions();
        CPPUNIT_ASSERT(std::is_sorted(painted.begin(), painted.end()));
        std::vector<int> steps = painted;
        steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
        std::vector<int> expected;
        for (const char16_t* pszPhase :
             {u"window build", u"file read", u"model build", u"passes at load", u"view set-up"})
            expected.push_back(CStartProgressWindow::PhasePosition(QStringView(pszPhase)));
        CPPUNIT_ASSERT(steps.size() >= expected.size());
        CPPUNIT_ASSERT(std::equal(expected.begin(), expected.end(), steps.begin()));

        app.PaintFirstPicture();
        CPPUNIT_ASSERT(app.GetStartWindow() == nullptr);
        CPPUNIT_ASSERT(CStartProgressWindow::Current() == nullptr);
        CPPUNIT_ASSERT(watch.m_nFramePaints > 0);
        CPPUNIT_ASSERT_EQUAL(0, watch.m_nFramePaintsUnderWindow);
        CPPUNIT_ASSERT_EQUAL(1, watch.m_nWindowsShown);
        app.GetTemplate().CloseAll();
    }

    void testSmallTestAndScreenlessStartsShowNone()
    {
        CMainFixture fx;
        QTemporaryDir folder;
        const QString strLarge = WriteProject(folder.filePath(QStringLiteral("large.kpj")), LargeTaskCount());
        const QString strSmall = WriteProject(folder.filePath(QStringLiteral("small.kpj")), 200);
        static const struct {
            const char* name;
            bool bLarge;
            bool bSelfTest;
            bool bShownWithoutScreen;
        } cases[] = {
            {"small project", false, false, true},
            {"self-test start", true, true, true},
            {"no screen", true, false, false},
        };
        for (const auto& c : cases) {
            SShownScope shown(c.bShownWithoutScreen);
            CStartWatch watch;
            CKalmoroApp app;
            CVelmCommandLineInfo commandLine;
            QStringList arguments{c.bLarge ? strLarge : strSmall};
            if (c.bSelfTest)
                arguments.prepend(QStringLiteral("-t"));
            commandLine.ParseCommandLine(arguments);
            CRecordingMessageBoxPresenter boxes(IDOK);
            CPPUNIT_ASSERT_MESSAGE(c.name, app.ProcessShellCommand(commandLine));
            CPPUNIT_ASSERT_MESSAGE(c.name, app.GetStartWindow() == nullptr);
            app.PaintFirstPicture();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, 0, watch.m_nWindowsShown);
            CPPUNIT_ASSERT_MESSAGE(c.name, watch.m_nFramePaints > 0);
            app.GetTemplate().CloseAll();
        }
    }

    // A phase moves the bar only forward and paints it at once; another window of the
    // program (a question of the open) ends the window for good.
    void testAnotherWindowEndsIt()
    {
        SShownScope shown(true);
        CStartProgressWindow window(QStringLiteral("/plans/programme.kpj"));
        CPPUNIT_ASSERT(window.isVisible());
        CPPUNIT_ASSERT(CStartProgressWindow::Current() == &window);
        const int nModelBuild = CStartProgressWindow::PhasePosition(u"model build");
        CStartPhases::Entered(u"model build");
        CPPUNIT_ASSERT_EQUAL(nModelBuild, window.GetPosition());
        CPPUNIT_ASSERT_EQUAL(nModelBuild, window.GetPaintedPositions().back());
        const size_t nPaints = window.GetPaintedPositions().size();
        CStartPhases::Entered(u"file read");
        CStartPhases::Entered(u"resource pool");
        CPPUNIT_ASSERT_EQUAL(nModelBuild, window.GetPosition());
        CPPUNIT_ASSERT_EQUAL(nPaints, window.GetPaintedPositions().size());

        QWidget question;
        question.show();
        CPPUNIT_ASSERT(window.IsFinished());
        CPPUNIT_ASSERT(!window.isVisible());
        CPPUNIT_ASSERT(CStartProgressWindow::Current() == nullptr);
        CStartPhases::Entered(u"passes at load");
        CPPUNIT_ASSERT_EQUAL(nModelBuild, window.GetPosition());
    }

private:
    // Enough generated tasks for a file of the size that shows the window.
    static int LargeTaskCount() { return int(CStartProgressWindow::nLargeFileBytes / 150); }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CStartProgressWindowTest, "MainFrame");
