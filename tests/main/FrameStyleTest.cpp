// The frame's look with the theme's docking sliders: a frame with a project open paints, pixel
// for pixel, what it painted when the sliders came from a style sheet rule on the frame (the
// reference is built here: the same frame given that rule before it is shown), in the light
// and the dark look, at two sizes, with the slider hovered, the backstage pages, the pane
// floating, the frame's menu, a tooltip and two dialogs the frame opens.
#include "Main/MainFrm.h"
#include "controls/RibbonBackstageView.h"
#include "controls/RibbonBar.h"
#include "controls/SupperBar.h"
#include "controls/VelmoraxThemeManager.h"
#include "controls/VelmoraxVisualTheme.h"
#include "dialogs/OptionsSheet.h"
#include "dialogs/StartPageDialog.h"
#include "tests/main/MainFixture.h"
#include "tests/platform/WindowTestSupport.h"

#include <QApplication>
#include <QHoverEvent>
#include <QImage>
#include <QMenu>
#include <QToolTip>

#include <memory>
#include <vector>

namespace
{
void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

QString SliderSheet()
{
    return QStringLiteral("\nQMainWindow::separator { width: %1px; height: %1px; background: %2; }")
        .arg(CVelmoraxThemeManager::nDockingSliderWidth)
        .arg(CVelmoraxThemeManager::GetSplitterColour().name());
}

struct SShot {
    QString strName;
    QImage image;
};

QImage Picture(QWidget* pWidget)
{
    return pWidget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The pictures of one frame: the resources fixture opened, the frame made as the program makes
// it or, for the reference, given the old rule before it is first shown.
std::vector<SShot> Pictures(bool bSheet)
{
    std::vector<SShot> shots;
    CMainFixture fx;
    CPPUNIT_ASSERT(fx.tmpl.OpenDocumentFile(
        qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/views/resources.kpj"), false));
    CMainFrame* pFrame = fx.Frame();
    if (bSheet) {
        pFrame->setStyle(nullptr);
        pFrame->setStyleSheet(SliderSheet());
    }
    for (const QSize& size : {QSize(1400, 900), QSize(980, 640)}) {
        pFrame->resize(size);
        pFrame->show();
        Settle();
        const QString strSize = QStringLiteral("%1x%2 ").arg(size.width()).arg(size.height());
        shots.push_back({strSize + QStringLiteral("frame"), Picture(pFrame)});
        // Hovering the slider above the properties bar.
        const QPoint slider(pFrame->width() / 2, pFrame->GetSupperBar()->y() - 2);
        CPPUNIT_ASSERT(pFrame->isSeparator(slider));
        QHoverEvent hover(QEvent::HoverMove, QPointF(slider), QPointF(pFrame->mapToGlobal(slider)), QPointF(5, 5));
        QApplication::sendEvent(pFrame, &hover);
        Settle();
        shots.push_back({strSize + QStringLiteral("hovered slider"), Picture(pFrame)});
        QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(-1, -1), QPointF(slider));
        QApplication::sendEvent(pFrame, &leave);
        Settle();
    }
    CRibbonBackstageView* pBackstage = pFrame->GetRibbonBar()->GetBackstageView();
    for (int i = 0; i < pBackstage->GetItemCount(); ++i) {
        if (!pBackstage->GetPageWidget(i))
            continue;
        pBackstage->Open(i);
        Settle();
        shots.push_back({QStringLiteral("backstage page %1").arg(i), Picture(pFrame)});
    }
    pBackstage->Close();
    Settle();

    CSupperBar* pBar = pFrame->GetSupperBar();
    pBar->setFloating(true);
    Settle();
    shots.push_back({QStringLiteral("floating pane"), Picture(pBar)});
    shots.push_back({QStringLiteral("frame without the pane"), Picture(pFrame)});
    pBar->setFloating(false);
    Settle();
    shots.push_back({QStringLiteral("pane docked again"), Picture(pFrame)});

    {
        // The frame's own menu (the panes it can show) and a tooltip of one of its windows.
        std::unique_ptr<QMenu> pMenu(pFrame->createPopupMenu());
        CPPUNIT_ASSERT(pMenu);
        pMenu->popup(pFrame->mapToGlobal(QPoint(200, 200)));
        Settle();
        shots.push_back({QStringLiteral("frame menu"), Picture(pMenu.get())});
        pMenu->hide();
        QWidget* pView = pFrame->centralWidget();
        QToolTip::showText(pView->mapToGlobal(QPoint(100, 100)), QStringLiteral("Survey\n2 days"), pView);
        Settle();
        QWidget* pTip = nullptr;
        for (QWidget* pWidget : QApplication::topLevelWidgets())
            if (pWidget->isVisible() && pWidget->inherits("QTipLabel"))
                pTip = pWidget;
        CPPUNIT_ASSERT(pTip);
        shots.push_back({QStringLiteral("tooltip"), Picture(pTip)});
        QToolTip::hideText();
        Settle();
    }
    {
        auto pStart = std::make_unique<CStartPageDialog>(pFrame);
        CPPUNIT_ASSERT(pStart->Create());
        pStart->resize(1100, 700);
        pStart->show();
        Settle();
        shots.push_back({QStringLiteral("start page"), Picture(pStart.get())});
    }
    {
        auto pSheet = std::make_unique<CMainOptionPropertySheet>(pFrame->GetRibbonBar(), 28330, pFrame, 0);
        pSheet->SetNoApply();
        CPPUNIT_ASSERT(pSheet->Create());
        pSheet->show();
        Settle();
        for (int i = 0; i < pSheet->GetPageCount(); ++i) {
            CPPUNIT_ASSERT(pSheet->SetActivePage(i));
            Settle();
            shots.push_back({QStringLiteral("options page %1").arg(i), Picture(pSheet.get())});
        }
        pSheet->PressButton(CVelmoraxPropertySheet::PSBTN_CANCEL);
        Settle();
    }
    return shots;
}

// Where two pictures differ: the count and the bounding box.
QString Difference(const QImage& image, const QImage& reference)
{
    if (image.size() != reference.size())
        return QStringLiteral("sizes %1x%2 / %3x%4")
            .arg(image.width())
            .arg(image.height())
            .arg(reference.width())
            .arg(reference.height());
    int nCount = 0;
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != reference.pixel(x, y)) {
                ++nCount;
                box |= QRect(x, y, 1, 1);
            }
    return nCount == 0 ? QString()
                       : QStringLiteral("%1 pixels in %2,%3 %4x%5")
                             .arg(nCount)
                             .arg(box.x())
                             .arg(box.y())
                             .arg(box.width())
                             .arg(box.height());
}
} // namespace

class CFrameStyleTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CFrameStyleTest);
    CPPUNIT_TEST(testFramePaintsAsWithTheSliderRule);
    CPPUNIT_TEST_SUITE_END();

public:
    void testFramePaintsAsWithTheSliderRule()
    {
        struct SLookBack {
            int nTheme = CVelmoraxVisualTheme::GetTheme();
            ~SLookBack() { CVelmoraxVisualTheme::SetTheme(nTheme); }
        } lookBack;
        QStringList problems;
        for (int nLook : {CVelmoraxVisualTheme::nThemeDefault, 20}) {
            CVelmoraxVisualTheme::SetTheme(nLook);
            const std::vector<SShot> styled = Pictures(false);
            const std::vector<SShot> reference = Pictures(true);
            CPPUNIT_ASSERT_EQUAL(reference.size(), styled.size());
            for (size_t i = 0; i < styled.size(); ++i) {
                const QString strName = QStringLiteral("look %1, %2").arg(nLook).arg(styled[i].strName);
                const QString strDifference = Difference(styled[i].image, reference[i].image);
                if (!strDifference.isEmpty()) {
                    SavePaintArtefact(styled[i].image, QStringLiteral("frame-style %1").arg(strName));
                    SavePaintArtefact(reference[i].image, QStringLiteral("frame-style %1 reference").arg(strName));
                    problems << strName + QStringLiteral(": ") + strDifference;
                }
            }
        }
        CPPUNIT_ASSERT_MESSAGE(problems.join(u'\n').toStdString(), problems.isEmpty());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CFrameStyleTest, "MainFrame");
