// The docking sliders of a main window under the theme: as wide, as coloured, as hovered and as
// dragged as the style sheet rule "QMainWindow::separator { width; height; background }" made
// them, checked against a second window carrying that rule, over generated dock layouts.
#include "controls/VelmoraxDockSeparatorStyle.h"
#include "controls/VelmoraxThemeManager.h"
#include "tests/platform/WindowTestSupport.h"

#include <QApplication>
#include <QDockWidget>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>

#include <memory>
#include <random>

namespace
{
void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// The rule the theme gave the frame before it had a style of its own.
QString SliderSheet()
{
    return QStringLiteral("\nQMainWindow::separator { width: %1px; height: %1px; background: %2; }")
        .arg(CVelmoraxThemeManager::nDockingSliderWidth)
        .arg(CVelmoraxThemeManager::GetSplitterColour().name());
}

// One generated layout: docks in random areas, some split, some tabbed, over a central list.
struct SLayout {
    struct SDock {
        Qt::DockWidgetArea area;
        int nTabWith; // index of an earlier dock of the same area to tab with, -1 none
        int nRows;
    };
    std::vector<SDock> docks;
    QSize size;
    std::vector<int> steps; // how far each found slider is dragged, both ways
};

SLayout Generate(std::mt19937& random)
{
    static constexpr Qt::DockWidgetArea areas[] = {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea,
                                                   Qt::TopDockWidgetArea, Qt::BottomDockWidgetArea};
    SLayout layout;
    const int nDocks = std::uniform_int_distribution<int>(1, 6)(random);
    for (int i = 0; i < nDocks; ++i) {
        SLayout::SDock dock{areas[std::uniform_int_distribution<int>(0, 3)(random)], -1,
                            std::uniform_int_distribution<int>(0, 12)(random)};
        for (int j = 0; j < i; ++j)
            if (layout.docks[size_t(j)].area == dock.area && std::uniform_int_distribution<int>(0, 3)(random) == 0)
                dock.nTabWith = j;
        layout.docks.push_back(dock);
    }
    layout.size = QSize(std::uniform_int_distribution<int>(420, 1100)(random),
                        std::uniform_int_distribution<int>(360, 800)(random));
    for (int i = 0; i < 64; ++i)
        layout.steps.push_back(std::uniform_int_distribution<int>(-30, 30)(random));
    return layout;
}

std::unique_ptr<QMainWindow> Build(const SLayout& layout, bool bSheet)
{
    auto pFrame = std::make_unique<QMainWindow>();
    auto* pCentral = new QListWidget(pFrame.get());
    for (int i = 0; i < 30; ++i)
        pCentral->addItem(QStringLiteral("Task %1").arg(i));
    pFrame->setCentralWidget(pCentral);
    std::vector<QDockWidget*> docks;
    for (size_t i = 0; i < layout.docks.size(); ++i) {
        auto* pDock = new QDockWidget(QStringLiteral("Pane %1").arg(i), pFrame.get());
        pDock->setObjectName(QStringLiteral("pane%1").arg(i));
        // Labels rather than lists: a list that was laid out through a smaller size keeps a scroll
        // bar under the sheet that its rows do not need, which is not the sliders' business.
        QStringList rows;
        for (int r = 0; r < layout.docks[i].nRows; ++r)
            rows << QStringLiteral("Row %1 of pane %2").arg(r).arg(i);
        auto* pLabel = new QLabel(rows.join(u'\n'), pDock);
        pLabel->setFrameShape(QFrame::Box);
        pLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        pDock->setWidget(pLabel);
        if (layout.docks[i].nTabWith >= 0)
            pFrame->tabifyDockWidget(docks[size_t(layout.docks[i].nTabWith)], pDock);
        else
            pFrame->addDockWidget(layout.docks[i].area, pDock);
        docks.push_back(pDock);
    }
    if (bSheet)
        pFrame->setStyleSheet(SliderSheet());
    else
        CVelmoraxThemeManager().Apply(pFrame.get());
    pFrame->resize(layout.size);
    pFrame->show();
    Settle();
    return pFrame;
}

QImage Picture(QMainWindow* pFrame)
{
    return pFrame->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Points of the frame on a slider, found by the frame's own hit test, each one per slider
// (the centre of every run of slider pixels along a scan of rows and columns).
std::vector<QPoint> SliderPoints(const QMainWindow& frame)
{
    std::vector<QPoint> points;
    auto known = [&](const QPoint& point) {
        for (const QPoint& other : points)
            if ((other - point).manhattanLength() < 40)
                return true;
        return false;
    };
    for (int y = 5; y < frame.height(); y += 37)
        for (int x = 0; x < frame.width(); ++x)
            if (frame.isSeparator(QPoint(x, y)) && !known(QPoint(x + 1, y))) {
                points.emplace_back(x + 1, y);
                break;
            }
    for (int x = 5; x < frame.width(); x += 37)
        for (int y = 0; y < frame.height(); ++y)
            if (frame.isSeparator(QPoint(x, y)) && !known(QPoint(x, y + 1))) {
                points.emplace_back(x, y + 1);
                break;
            }
    return points;
}

bool Filled(const QImage& image, const QRect& rect, QRgb colour)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.pixel(x, y) != colour)
                return false;
    return true;
}

void Send(QWidget* pWidget, QEvent::Type type, const QPoint& point, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(point), QPointF(pWidget->mapToGlobal(point)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(pWidget, &event);
}

void Hover(QWidget* pWidget, const QPoint& point, const QPoint& old)
{
    QHoverEvent event(QEvent::HoverMove, QPointF(point), QPointF(pWidget->mapToGlobal(point)), QPointF(old));
    QApplication::sendEvent(pWidget, &event);
}

QString Geometries(const QMainWindow& frame)
{
    QStringList parts;
    for (const QDockWidget* pDock : frame.findChildren<QDockWidget*>())
        parts << QStringLiteral("%1 %2,%3 %4x%5")
                     .arg(pDock->objectName())
                     .arg(pDock->x())
                     .arg(pDock->y())
                     .arg(pDock->width())
                     .arg(pDock->height());
    const QWidget* pCentral = frame.centralWidget();
    parts << QStringLiteral("central %1,%2 %3x%4")
                 .arg(pCentral->x())
                 .arg(pCentral->y())
                 .arg(pCentral->width())
                 .arg(pCentral->height());
    return parts.join(u"; ");
}

// Where two pictures differ: the count and the first pixel; both are kept as artefacts then.
QString Difference(const QImage& image, const QImage& reference, const QString& strName)
{
    if (image.size() != reference.size())
        return QStringLiteral("sizes %1x%2 / %3x%4")
            .arg(image.width())
            .arg(image.height())
            .arg(reference.width())
            .arg(reference.height());
    int nCount = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != reference.pixel(x, y) && nCount++ == 0)
                first = QPoint(x, y);
    if (nCount == 0)
        return QString();
    SavePaintArtefact(image, strName);
    SavePaintArtefact(reference, strName + QStringLiteral(" reference"));
    return QStringLiteral("%1 pixels, first at %2,%3").arg(nCount).arg(first.x()).arg(first.y());
}
// What a window shows and answers at one step of a run.
struct SStep {
    QString strState;
    QImage picture;
};

// One window of the layout, alone on the screen: as first shown, then for each slider found at
// the start, hovered (the cursor) and dragged by the layout's step both ways (the geometry).
std::vector<SStep> Run(const SLayout& layout, bool bSheet)
{
    std::vector<SStep> steps;
    std::unique_ptr<QMainWindow> pFrame = Build(layout, bSheet);
    const std::vector<QPoint> points = SliderPoints(*pFrame);
    steps.push_back({QStringLiteral("%1 sliders; ").arg(points.size()) + Geometries(*pFrame), Picture(pFrame.get())});
    for (size_t i = 0; i < points.size(); ++i) {
        const QPoint point = points[i];
        const QString strAt = QStringLiteral("slider at %1,%2 ").arg(point.x()).arg(point.y());
        const bool bSlider = pFrame->isSeparator(point);
        Hover(pFrame.get(), point, QPoint(1, 1));
        Settle();
        steps.push_back({strAt + QStringLiteral("%1 cursor %2").arg(bSlider).arg(int(pFrame->cursor().shape())),
                         Picture(pFrame.get())});
        const int nStep = layout.steps[i % layout.steps.size()];
        const QPoint to = point + QPoint(nStep, nStep);
        Send(pFrame.get(), QEvent::MouseButtonPress, point, Qt::LeftButton);
        Send(pFrame.get(), QEvent::MouseMove, to, Qt::LeftButton);
        Settle();
        Send(pFrame.get(), QEvent::MouseButtonRelease, to, Qt::NoButton);
        Hover(pFrame.get(), QPoint(0, 0), to);
        Settle();
        steps.push_back({strAt + QStringLiteral("dragged; ") + Geometries(*pFrame), Picture(pFrame.get())});
    }
    return steps;
}
} // namespace

class CDockSeparatorStyleTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CDockSeparatorStyleTest);
    CPPUNIT_TEST(testSliderWidthColourAndDrag);
    CPPUNIT_TEST(testOnlyTheFrameTakesTheStyle);
    CPPUNIT_TEST(testGeneratedLayoutsAnswerAsTheSheet);
    CPPUNIT_TEST_SUITE_END();

public:
    // A frame with a pane docked at the bottom: the slider between the central list and the
    // pane is three rows of the splitter colour, the cursor over it splits vertically, and
    // dragging it up by 40 pixels makes the pane 40 pixels higher.
    void testSliderWidthColourAndDrag()
    {
        SLayout layout;
        layout.docks.push_back({Qt::BottomDockWidgetArea, -1, 3});
        layout.size = QSize(600, 500);
        std::unique_ptr<QMainWindow> pFrame = Build(layout, false);
        auto* pDock = pFrame->findChild<QDockWidget*>();
        const QRect central = pFrame->centralWidget()->geometry();
        CPPUNIT_ASSERT_EQUAL(CVelmoraxThemeManager::nDockingSliderWidth, pDock->y() - central.bottom() - 1);
        const QImage picture = Picture(pFrame.get());
        const QRgb splitter = CVelmoraxThemeManager::GetSplitterColour().rgb();
        const QRect band(0, central.bottom() + 1, pFrame->width(), CVelmoraxThemeManager::nDockingSliderWidth);
        VELM_ASSERT_PAINT(picture, "slider", Filled(picture, band, splitter));
        VELM_ASSERT_PAINT(picture, "central list", picture.pixel(central.center()) != splitter);

        const QPoint slider(pFrame->width() / 2, central.bottom() + 2);
        CPPUNIT_ASSERT(pFrame->isSeparator(slider));
        Hover(pFrame.get(), slider, QPoint(slider.x(), 20));
        CPPUNIT_ASSERT_EQUAL(int(Qt::SplitVCursor), int(pFrame->cursor().shape()));
        const QImage hovered = Picture(pFrame.get());
        VELM_ASSERT_PAINT(hovered, "hovered slider", Filled(hovered, band, splitter));

        const int nHeight = pDock->height();
        Send(pFrame.get(), QEvent::MouseButtonPress, slider, Qt::LeftButton);
        Send(pFrame.get(), QEvent::MouseMove, slider - QPoint(0, 20), Qt::LeftButton);
        Settle();
        Send(pFrame.get(), QEvent::MouseMove, slider - QPoint(0, 40), Qt::LeftButton);
        Settle();
        Send(pFrame.get(), QEvent::MouseButtonRelease, slider - QPoint(0, 40), Qt::NoButton);
        Settle();
        CPPUNIT_ASSERT_EQUAL(nHeight + 40, pDock->height());
        CPPUNIT_ASSERT_EQUAL(CVelmoraxThemeManager::nDockingSliderWidth,
                             pDock->y() - pFrame->centralWidget()->geometry().bottom() - 1);
    }

    // The frame's children keep the application's style; applying twice leaves one style of
    // the theme, owned by the frame and gone with it.
    void testOnlyTheFrameTakesTheStyle()
    {
        SLayout layout;
        layout.docks.push_back({Qt::LeftDockWidgetArea, -1, 2});
        layout.size = QSize(500, 400);
        std::unique_ptr<QMainWindow> pFrame = Build(layout, false);
        CVelmoraxThemeManager().Apply(pFrame.get());
        auto* pStyle = dynamic_cast<CVelmoraxDockSeparatorStyle*>(pFrame->style());
        CPPUNIT_ASSERT(pStyle);
        CPPUNIT_ASSERT_EQUAL(size_t(1), size_t(pFrame->findChildren<CVelmoraxDockSeparatorStyle*>().size()));
        CPPUNIT_ASSERT(pFrame->styleSheet().isEmpty());
        for (QWidget* pChild : pFrame->findChildren<QWidget*>())
            CPPUNIT_ASSERT_MESSAGE(pChild->metaObject()->className(), pChild->style() == QApplication::style());
        // The slider's measure is the frame's; the same measure of another widget is the style's own.
        auto* pDock = pFrame->findChild<QDockWidget*>();
        CPPUNIT_ASSERT_EQUAL(QApplication::style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, pDock),
                             pStyle->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, pDock));
        CPPUNIT_ASSERT_EQUAL(CVelmoraxThemeManager::nDockingSliderWidth,
                             pStyle->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, pFrame.get()));
        const QPointer<QStyle> pGone(pStyle);
        pFrame.reset();
        CPPUNIT_ASSERT(pGone.isNull());
    }

    // Generated layouts built twice, one window at a time, with the theme's style and with the
    // old rule: the same picture pixel for pixel, the same sliders, the same cursor and picture
    // while hovering each slider, the same geometry and picture after dragging it.
    void testGeneratedLayoutsAnswerAsTheSheet()
    {
        std::mt19937 random(20261217);
        int nSliders = 0;
        for (int nRound = 0; nRound < 12; ++nRound) {
            const SLayout layout = Generate(random);
            const std::vector<SStep> reference = Run(layout, true);
            const std::vector<SStep> styled = Run(layout, false);
            CPPUNIT_ASSERT_EQUAL(reference.size(), styled.size());
            CPPUNIT_ASSERT(reference.size() > 1);
            for (size_t i = 0; i < styled.size(); ++i) {
                const QString strName = QStringLiteral("dock sliders round %1 step %2").arg(nRound).arg(i);
                const std::string name = strName.toStdString();
                CPPUNIT_ASSERT_EQUAL_MESSAGE(name, reference[i].strState, styled[i].strState);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(name, QString(),
                                             Difference(styled[i].picture, reference[i].picture, strName));
            }
            nSliders += int(styled.size() - 1) / 2;
        }
        CPPUNIT_ASSERT(nSliders > 12);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CDockSeparatorStyleTest, "Window");
