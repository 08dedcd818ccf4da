#include "controls/StatusSlider.h"
#include "controls/VelmoraxDockBar.h"
#include "controls/VelmoraxStatusBar.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandRouter.h"
#include "platform/ui/ThemeMetrics.h"
#include "tests/platform/WindowTestSupport.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QSlider>
#include <QStyle>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>

#include <memory>
#include <random>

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

// The frame's bar as the program builds it: the pool pane, the reload button, seven indicator
// panes, then the extended area's view buttons, time scale, slider and zoom.
constexpr unsigned arrMainPanes[] = {32891, 11411, 11413, 11414, 11412, 11415, 11416, 32892};

void BuildFrameBar(CVelmoraxStatusBar& bar)
{
    bar.AddTextPane(32891, QStringLiteral("Pool"));
    bar.AddButtonGroup({10921}, {QIcon()}, QStringLiteral("Reload"));
    for (size_t i = 1; i < std::size(arrMainPanes); ++i)
        bar.AddTextPane(arrMainPanes[i], QStringLiteral("Indicator %1").arg(i));
    bar.AddButtonGroup({11142, 11144, 11152}, {QIcon(), QIcon(), QIcon()}, QStringLiteral("Views"), true);
    bar.AddDropDownButton(32894, QStringLiteral("Time scale"), new QMenu, true);
    bar.AddSlider(32895, 100, QStringLiteral("Zoom"), true);
    bar.AddDropDownButton(32897, QStringLiteral("Screen zoom"), new QMenu, true);
}

// What a person sees of the bar: every shown text pane holds its whole text in its font,
// the shown main-area elements are the first ones in order, and nothing reaches into the
// extended area or out of the bar. Returns the ids of the shown main-area panes.
std::vector<unsigned> CheckBarShowsWholeTexts(CVelmoraxStatusBar& bar, const std::string& strCase)
{
    std::vector<unsigned> listShown;
    int nExtendedLeft = bar.width();
    for (unsigned nId : {11142u, 32894u, 32895u, 32897u}) {
        QWidget* pElement = bar.GetElement(nId);
        const QWidget* pShown = pElement->parentWidget() == &bar ? pElement : pElement->parentWidget();
        CPPUNIT_ASSERT_MESSAGE(strCase + ": extended element shown", pShown->isVisible());
        CPPUNIT_ASSERT_MESSAGE(strCase + ": extended element inside the bar", pShown->geometry().right() < bar.width());
        nExtendedLeft = std::min(nExtendedLeft, pShown->geometry().left());
    }
    bool bGap = false;
    for (unsigned nId : arrMainPanes) {
        auto* pLabel = qobject_cast<QLabel*>(bar.GetElement(nId));
        CPPUNIT_ASSERT(pLabel);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": shown state", pLabel->isVisible(), bar.IsElementShown(nId));
        if (!pLabel->isVisible()) {
            bGap = true;
            continue;
        }
        CPPUNIT_ASSERT_MESSAGE(strCase + ": shown panes come first", !bGap);
        const int nText = pLabel->fontMetrics().horizontalAdvance(pLabel->text());
        CPPUNIT_ASSERT_MESSAGE(strCase + ": whole text in pane " + std::to_string(nId) + " (" +
                                   std::to_string(pLabel->contentsRect().width()) + " < " + std::to_string(nText) + ")",
                               pLabel->contentsRect().width() >= nText);
        CPPUNIT_ASSERT_MESSAGE(strCase + ": pane before the extended area", pLabel->geometry().right() < nExtendedLeft);
        listShown.push_back(nId);
    }
    return listShown;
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
    CPPUNIT_TEST(testPaneTextsStayWholeInALargeFont);
    CPPUNIT_TEST(testGeneratedPaneTextsStayWhole);
    CPPUNIT_TEST(testGeneratedCutPaneShowsTheBeginning);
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

    void testPaneTextsStayWholeInALargeFont()
    {
        // Texts as the program shows them, in a font half as large again as the screen's.
        QMainWindow frame;
        frame.setCentralWidget(new QWidget);
        auto* pBar = new CVelmoraxStatusBar(&frame);
        QFont font = pBar->font();
        font.setPixelSize(20);
        pBar->setFont(font);
        BuildFrameBar(*pBar);
        frame.setStatusBar(pBar);
        const QStringList listTexts = {QStringLiteral("Resource pool on the server: APITestCase"),
                                       QStringLiteral("No portfolio projects"),
                                       QStringLiteral("Application pool"),
                                       QStringLiteral("Read-only"),
                                       QStringLiteral("Filter off"),
                                       QStringLiteral("Customer > Calendar > Machine role"),
                                       QString(),
                                       QString()};
        for (size_t i = 0; i < std::size(arrMainPanes); ++i)
            pBar->SetPaneText(arrMainPanes[i], listTexts[qsizetype(i)]);
        pBar->SetPaneText(32894, QStringLiteral("Days 1"));
        pBar->SetPaneText(32897, QStringLiteral("100 %"));
        frame.show();
        int nAllNeed = 0;
        for (QWidget* pChild : pBar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            nAllNeed += CVelmoraxStatusBar::NeededWidth(pChild) + 6;

        static const struct {
            const char* pszName;
            int nWidthMinusAll; // the frame's width against the room every element needs
            size_t nLeastShown; // main-area panes shown at least
            size_t nMostShown;
        } cases[] = {
            {"room for all", 40, std::size(arrMainPanes), std::size(arrMainPanes)},
            {"a little short", -20, 1, std::size(arrMainPanes) - 1},
            {"half", -nAllNeed / 2, 1, std::size(arrMainPanes) - 2},
            {"room for all again", 40, std::size(arrMainPanes), std::size(arrMainPanes)},
        };
        for (const auto& c : cases) {
            frame.resize(nAllNeed + c.nWidthMinusAll, 300);
            QApplication::processEvents();
            QApplication::processEvents();
            const std::vector<unsigned> listShown = CheckBarShowsWholeTexts(*pBar, c.pszName);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, listShown.size() >= c.nLeastShown);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, listShown.size() <= c.nMostShown);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, listShown.front() == 32891);
        }
        // A longer pool text makes room for itself; the shorter one gives it back.
        frame.resize(nAllNeed + 40, 300);
        pBar->SetPaneText(32891, QStringLiteral("Resource pool: /home/planner/projects/2026/Velmorax Project/Kalmoro.xml"));
        QApplication::processEvents();
        QApplication::processEvents();
        CPPUNIT_ASSERT(CheckBarShowsWholeTexts(*pBar, "long pool text").size() < std::size(arrMainPanes));
        pBar->SetPaneText(32891, listTexts.front());
        QApplication::processEvents();
        QApplication::processEvents();
        CPPUNIT_ASSERT_EQUAL(std::size(arrMainPanes), CheckBarShowsWholeTexts(*pBar, "short pool text").size());
        // A pane the user hid stays hidden whatever the room.
        pBar->SetElementVisible(11413, false);
        QApplication::processEvents();
        CPPUNIT_ASSERT(!pBar->GetElement(11413)->isVisible());
        CPPUNIT_ASSERT(!pBar->IsElementShown(11413));
        CPPUNIT_ASSERT(pBar->IsElementShown(11414));
    }

    // Random texts, fonts and frame widths: the bar never squeezes a text pane, shows its
    // panes from the first on and leaves one out only when it would not have fitted.
    void testGeneratedPaneTextsStayWhole()
    {
        std::mt19937 random(1217);
        QMainWindow frame;
        frame.setCentralWidget(new QWidget);
        auto* pBar = new CVelmoraxStatusBar(&frame);
        BuildFrameBar(*pBar);
        frame.setStatusBar(pBar);
        frame.show();
        static const char* const words[] = {"Pool", "server", "Read-only", "Filter", "off", "Customer", ">",
                                            "Calendar", "Machine", "role", "APITestCase", "(1)", "Own", "copy"};
        for (int nRound = 0; nRound < 60; ++nRound) {
            QFont font = QApplication::font();
            font.setPixelSize(int(10 + random() % 20));
            pBar->setFont(font);
            for (unsigned nId : arrMainPanes) {
                QStringList listWords;
                for (unsigned n = random() % 6; n > 0; --n)
                    listWords << QString::fromLatin1(words[random() % std::size(words)]);
                pBar->SetPaneText(nId, listWords.join(QLatin1Char(' ')));
            }
            frame.resize(int(500 + random() % 1400), 300);
            QApplication::processEvents();
            QApplication::processEvents();
            const std::string strCase = "round " + std::to_string(nRound);
            const std::vector<unsigned> listShown = CheckBarShowsWholeTexts(*pBar, strCase);
            if (listShown.size() == std::size(arrMainPanes))
                continue;
            // The first pane left out would not have fitted into the room the shown ones leave.
            // After the pool pane comes the reload button's group.
            QWidget* pLeftOut = listShown.size() == 1 && !pBar->IsElementShown(10921)
                                    ? pBar->GetElement(10921)->parentWidget()
                                    : pBar->GetElement(arrMainPanes[listShown.size()]);
            QWidget* pLast = listShown.empty() ? nullptr : pBar->GetElement(listShown.back());
            if (listShown.size() == 1 && pBar->IsElementShown(10921))
                pLast = pBar->GetElement(10921)->parentWidget();
            const int nMainEnd = pLast ? pLast->geometry().right() + 1 : 0;
            const int nExtendedLeft = pBar->GetElement(11142)->parentWidget()->geometry().left();
            CPPUNIT_ASSERT_MESSAGE(strCase + ": left out although it fits",
                                   CVelmoraxStatusBar::NeededWidth(pLeftOut) > nExtendedLeft - nMainEnd - 2 * 6);
        }
    }

    // The information pane set to cut its text, under generated texts, fonts and window
    // widths: when it shows, it shows the whole text when that fits in the pane, else the
    // text's beginning and an ellipsis; what it shows fits its width and ends before the
    // extended area; the tooltip of a cut text is the whole text. It is left out only when
    // the room left is too small for a few characters.
    void testGeneratedCutPaneShowsTheBeginning()
    {
        std::mt19937 random(2026);
        QMainWindow frame;
        frame.setCentralWidget(new QWidget);
        auto* pBar = new CVelmoraxStatusBar(&frame);
        BuildFrameBar(*pBar);
        pBar->SetTextPaneCut(32892, true);
        frame.setStatusBar(pBar);
        frame.show();
        static const char* const words[] = {"Tasks", "Überlauf", "not", "linked:", "\"Design\"", "and", "Größe",
                                            "(12)", "—", "Wartung", "<b>bold</b>", "a&b", "x", "10.05.2026",
                                            "Lieferung", "Prüfung", "W", "iii", "  ", "→"};
        auto* pPane = qobject_cast<QLabel*>(pBar->GetElement(32892));
        CPPUNIT_ASSERT(pPane);
        int nCut = 0;
        int nWhole = 0;
        for (int nRound = 0; nRound < 150; ++nRound) {
            QFont font = QApplication::font();
            font.setPixelSize(int(9 + random() % 16));
            pBar->setFont(font);
            for (unsigned nId : arrMainPanes) {
                QStringList listWords;
                for (unsigned n = random() % (nId == 32892 ? 40 : 4); n > 0; --n)
                    listWords << QString::fromUtf8(words[random() % std::size(words)]);
                pBar->SetPaneText(nId, listWords.join(QLatin1Char(' ')));
            }
            frame.resize(int(400 + random() % 1400), 300);
            QApplication::processEvents();
            QApplication::processEvents();
            const QString strText = pBar->GetPaneText(32892);
            const std::string strCase = "round " + std::to_string(nRound) + ", \"" + strText.toStdString() + "\"";
            const int nExtendedLeft = pBar->GetElement(11142)->parentWidget()->geometry().left();
            if (!pBar->IsElementShown(32892)) {
                CPPUNIT_ASSERT_MESSAGE(strCase + ": left out but shows", !pPane->isVisible());
                CPPUNIT_ASSERT(pBar->GetShownPaneText(32892).isEmpty());
                // The main area's other panes take the room; the fit leaves out only what
                // cannot show a few characters.
                int nMainEnd = 0;
                for (unsigned nId : arrMainPanes) {
                    if (nId != 32892 && pBar->IsElementShown(nId))
                        nMainEnd = std::max(nMainEnd, pBar->GetElement(nId)->geometry().right() + 1);
                }
                if (pBar->IsElementShown(11416))
                    CPPUNIT_ASSERT_MESSAGE(strCase + ": left out beside room",
                                           nExtendedLeft - nMainEnd <
                                               pPane->fontMetrics().horizontalAdvance(QStringLiteral("WWW\u2026")) +
                                                   3 * 6);
                continue;
            }
            const QString strShown = pBar->GetShownPaneText(32892);
            const int nWidth = pPane->contentsRect().width();
            const QFontMetrics metrics = pPane->fontMetrics();
            CPPUNIT_ASSERT_MESSAGE(strCase + ": pane shown", pPane->isVisible());
            CPPUNIT_ASSERT_MESSAGE(strCase + ": pane before the extended area",
                                   pPane->geometry().right() < nExtendedLeft);
            CPPUNIT_ASSERT_MESSAGE(strCase + ": \"" + strShown.toStdString() + "\" fits " + std::to_string(nWidth),
                                   metrics.horizontalAdvance(strShown) <= nWidth);
            QToolTip::hideText();
            QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), pPane->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(pPane, &help);
            if (metrics.horizontalAdvance(strText) <= nWidth) {
                ++nWhole;
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": whole text", strText.toStdString(), strShown.toStdString());
                continue;
            }
            ++nCut;
            // Cut only for want of room: the pane takes the room up to the extended area.
            CPPUNIT_ASSERT_MESSAGE(strCase + ": cut with " + std::to_string(nExtendedLeft - pPane->geometry().right()) +
                                       " pixels to spare",
                                   nExtendedLeft - pPane->geometry().right() <= 3 * 6);
            CPPUNIT_ASSERT_MESSAGE(strCase + ": \"" + strShown.toStdString() + "\" is a beginning and an ellipsis",
                                   strShown.endsWith(QChar(0x2026)) && strShown.size() < strText.size() + 1 &&
                                       strText.startsWith(strShown.chopped(1)));
            // The tooltip as it reads.
            QTextDocument tip;
            if (Qt::mightBeRichText(QToolTip::text()))
                tip.setHtml(QToolTip::text());
            else
                tip.setPlainText(QToolTip::text());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": tooltip", strText.toStdString(), tip.toPlainText().toStdString());
        }
        QToolTip::hideText();
        // Both kinds came up.
        CPPUNIT_ASSERT(nCut > 10 && nWhole > 10);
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
