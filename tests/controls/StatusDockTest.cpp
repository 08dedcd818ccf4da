#include "controls/StatusSlider.h"
#include "controls/VelmoraxDockBar.h"
#include "controls/VelmoraxStatusBar.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandRouter.h"
#include "platform/ui/ThemeMetrics.h"
#include "tests/platform/WindowTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QSlider>
#include <QStyle>
#include <QToolButton>

#include <memory>

namespace
{
class CIndicators : public CCmdTarget
{
public:
    CIndicators()
    {
        OnUpdateCommand(11411, [this](CCmdUI* pCmdUI) {
            pCmdUI->Enable(m_bReadOnly);
            pCmdUI->SetText(QStringLiteral("Read only"));
        });
        OnCommand(10921, [this] { ++m_nReloads; });
        OnCommand(32895, [this] { ++m_nSliderChanges; });
    }
    bool m_bReadOnly = false;
    int m_nReloads = 0;
    int m_nSliderChanges = 0;
};

std::unique_ptr<QMainWindow> MakeFrame()
{
    auto pFrame = std::make_unique<QMainWindow>();
    pFrame->setCentralWidget(new QWidget);
    pFrame->resize(800, 600);
    for (unsigned nId : {59421u, 59422u}) {
        auto* pBar = new CVelmoraxDockBar(nId, QStringLiteral("Bar %1").arg(nId), pFrame.get());
        pBar->setWidget(new QLabel(QStringLiteral("content")));
        pBar->DockAt(pFrame.get(), Qt::LeftDockWidgetArea);
    }
    pFrame->show();
    return pFrame;
}

CVelmoraxDockBar* Bar(QMainWindow& frame, unsigned nId)
{
    return frame.findChild<CVelmoraxDockBar*>(CVelmoraxDockBar::ObjectNameOf(nId));
}
} // namespace

class CStatusDockTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CStatusDockTest);
    CPPUNIT_TEST(testPanesByIdAndUpdate);
    CPPUNIT_TEST(testDynamicPaneComesAndGoes);
    CPPUNIT_TEST(testSliderStepsOncePerClick);
    CPPUNIT_TEST(testElementsMenuHidesByLabel);
    CPPUNIT_TEST(testDockStateSurvivesRestart);
    CPPUNIT_TEST(testScreenAndMetrics);
    CPPUNIT_TEST_SUITE_END();

public:
    void testPanesByIdAndUpdate()
    {
        CIndicators doc;
        CCommandRouter router;
        router.SetTarget(CCommandRouter::targetDocument, &doc);
        CVelmoraxStatusBar bar;
        bar.AddTextPane(32891, QStringLiteral("Pool"));
        QToolButton* pReload = bar.AddButtonGroup({10921}, {QIcon()}, QStringLiteral("Reload")).front();
        bar.AddTextPane(11411, QStringLiteral("Read only"));
        bar.AddSlider(32895, 100, QStringLiteral("Zoom"));
        // Elements added before the router are bound when it comes.
        bar.SetCommandRouter(&router);
        CPPUNIT_ASSERT(bar.SetPaneText(32891, QStringLiteral("Pool: local")));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Pool: local"), bar.GetPaneText(32891));
        CPPUNIT_ASSERT(!bar.SetPaneText(4711, QStringLiteral("x")));

        router.UpdateUI();
        CPPUNIT_ASSERT_EQUAL(QString(), bar.GetPaneText(11411));
        doc.m_bReadOnly = true;
        router.UpdateUI();
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Read only"), bar.GetPaneText(11411));
        // A pane without update handler keeps what its owner wrote.
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Pool: local"), bar.GetPaneText(32891));
        pReload->click();
        CPPUNIT_ASSERT_EQUAL(1, doc.m_nReloads);
    }

    void testDynamicPaneComesAndGoes()
    {
        CVelmoraxStatusBar bar;
        bar.AddTextPane(32891, QStringLiteral("Pool"));
        bar.AddTextPane(32892, QStringLiteral("Info"));
        bar.AddSlider(32895, 100, QStringLiteral("Zoom"), true);
        bar.SetPaneText(32891, QStringLiteral("Pool"));
        bar.SetPaneText(32892, QStringLiteral("Info"));
        const std::vector<unsigned> before = bar.GetElementIds();
        QPointer<QLabel> pProgress = bar.AddDynamicPane(32899, QStringLiteral("Progress"), 120, 32892);
        CPPUNIT_ASSERT(pProgress);
        CPPUNIT_ASSERT(bar.GetElement(32899) == pProgress.data());
        const std::vector<unsigned> during = {32891, 32899, 32892, 32895};
        CPPUNIT_ASSERT(during == bar.GetElementIds());
        // Shown between its neighbours.
        bar.resize(800, 24);
        bar.show();
        QApplication::processEvents();
        CPPUNIT_ASSERT(pProgress->isVisible());
        CPPUNIT_ASSERT(pProgress->geometry().left() > bar.GetElement(32891)->geometry().left());
        CPPUNIT_ASSERT(pProgress->geometry().left() < bar.GetElement(32892)->geometry().left());
        CPPUNIT_ASSERT(bar.RemoveElement(32899));
        CPPUNIT_ASSERT(!bar.GetElement(32899));
        CPPUNIT_ASSERT(before == bar.GetElementIds());
        CPPUNIT_ASSERT(!bar.RemoveElement(32899));
        CPPUNIT_ASSERT(pProgress.isNull());
    }

    void testSliderStepsOncePerClick()
    {
        CIndicators doc;
        CCommandRouter router;
        router.SetTarget(CCommandRouter::targetView, &doc);
        CVelmoraxStatusBar bar;
        bar.SetCommandRouter(&router);
        CStatusSlider* pSlider = bar.AddSlider(32895, 100, QStringLiteral("Zoom"));
        pSlider->SetZoomButtons(true);
        CPPUNIT_ASSERT_EQUAL(100, pSlider->GetMax());
        pSlider->SetRange(0, 21);
        pSlider->SetPageSize(1);
        pSlider->SetPos(20);
        CPPUNIT_ASSERT(!pSlider->GetZoomInButton()->autoRepeat());
        pSlider->GetZoomInButton()->click();
        CPPUNIT_ASSERT_EQUAL(21, pSlider->GetPos());
        CPPUNIT_ASSERT_EQUAL(1, doc.m_nSliderChanges);
        // At the right end a click changes nothing.
        pSlider->GetZoomInButton()->click();
        CPPUNIT_ASSERT_EQUAL(21, pSlider->GetPos());
        CPPUNIT_ASSERT_EQUAL(1, doc.m_nSliderChanges);
        pSlider->GetZoomOutButton()->click();
        CPPUNIT_ASSERT_EQUAL(20, pSlider->GetPos());
        CPPUNIT_ASSERT_EQUAL(2, doc.m_nSliderChanges);
    }

    void testElementsMenuHidesByLabel()
    {
        CVelmoraxStatusBar bar;
        bar.AddTextPane(32891, QStringLiteral("Pool"));
        bar.AddButtonGroup({11142, 11144, 11152}, {}, QStringLiteral("Views"), true);
        std::unique_ptr<QMenu> pMenu(bar.CreateElementsMenu(nullptr));
        QStringList listLabels;
        for (QAction* pAction : pMenu->actions())
            listLabels << pAction->text();
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Pool|Views"), listLabels.join(QLatin1Char('|')));
        pMenu->actions().at(1)->setChecked(false);
        CPPUNIT_ASSERT(!bar.IsElementVisible(11144));
        CPPUNIT_ASSERT(!bar.IsElementVisible(11142));
        CPPUNIT_ASSERT(bar.IsElementVisible(32891));
        std::unique_ptr<QMenu> pAgain(bar.CreateElementsMenu(nullptr));
        CPPUNIT_ASSERT(!pAgain->actions().at(1)->isChecked());
    }

    void testDockStateSurvivesRestart()
    {
        const QString strFile = QString::fromLocal8Bit(qgetenv("VELM_TEST_ROOT")) + QStringLiteral("/dockstate.ini");
        {
            std::unique_ptr<QMainWindow> pFrame = MakeFrame();
            Bar(*pFrame, 59421)->DockAt(pFrame.get(), Qt::RightDockWidgetArea);
            Bar(*pFrame, 59422)->FloatAt(QRect(300, 200, 240, 160));
            QApplication::processEvents();
            QSettings settings(strFile, QSettings::IniFormat);
            CVelmoraxDockBar::SaveBarState(pFrame.get(), settings, QStringLiteral("General"));
        }
        // The next start builds the bars at their defaults and loads the saved state.
        std::unique_ptr<QMainWindow> pFrame = MakeFrame();
        CPPUNIT_ASSERT_EQUAL(int(Qt::LeftDockWidgetArea), int(Bar(*pFrame, 59421)->GetSide()));
        QSettings settings(strFile, QSettings::IniFormat);
        CPPUNIT_ASSERT(CVelmoraxDockBar::LoadBarState(pFrame.get(), settings, QStringLiteral("General")));
        QApplication::processEvents();
        CPPUNIT_ASSERT_EQUAL(int(Qt::RightDockWidgetArea), int(Bar(*pFrame, 59421)->GetSide()));
        CPPUNIT_ASSERT(Bar(*pFrame, 59422)->isFloating());
        CPPUNIT_ASSERT_EQUAL(240, Bar(*pFrame, 59422)->width());
        // A value that is no bar state is refused and changes nothing.
        CPPUNIT_ASSERT(!CVelmoraxDockBar::LoadBarState(pFrame.get(), QByteArray("garbage")));
        CPPUNIT_ASSERT_EQUAL(int(Qt::RightDockWidgetArea), int(Bar(*pFrame, 59421)->GetSide()));
    }

    void testScreenAndMetrics()
    {
        // The test screen every paint test counts on.
        CPPUNIT_ASSERT_EQUAL(1920, CThemeMetrics::GetSystemMetrics(SM_CXSCREEN));
        CPPUNIT_ASSERT_EQUAL(1080, CThemeMetrics::GetSystemMetrics(SM_CYSCREEN));
        CPPUNIT_ASSERT_EQUAL(96, CThemeMetrics::GetLogicalDpiX());
        CPPUNIT_ASSERT_EQUAL(1.0, CThemeMetrics::GetDpiFactor());
        CPPUNIT_ASSERT(CThemeMetrics::GetWorkArea().width() <= 1920);
        CPPUNIT_ASSERT_EQUAL(QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent),
                             CThemeMetrics::GetSystemMetrics(SM_CYHSCROLL));
        static const struct {
            int nDpiX, nDpiY;
            double dFactor;
        } cases[] = {{96, 96, 1.0}, {72, 72, 1.0}, {144, 144, 1.5}, {120, 96, 1.25}, {96, 192, 2.0}, {144, 120, 1.25}};
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL(c.dFactor, CThemeMetrics::DpiFactorOf(c.nDpiX, c.nDpiY));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CStatusDockTest, "Window");
