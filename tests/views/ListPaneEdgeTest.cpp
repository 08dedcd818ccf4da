// The list panes paint every pixel of their window: the hosted list leaves the last column to
// its pane, which fills it with the window colour instead of leaving what was underneath.
#include "BaseCalss/model/Shapes.h"
#include "tests/views/GanttListFixture.h"

#include <QImage>

class CListPaneEdgeTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CListPaneEdgeTest);
    CPPUNIT_TEST(testEveryPixelIsPainted);
    CPPUNIT_TEST_SUITE_END();

public:
    void testEveryPixelIsPainted()
    {
        const struct {
            int nKind;
            QSize size;
        } cases[] = {{2, QSize(900, 400)}, {3, QSize(700, 300)}, {12, QSize(640, 260)}};
        const QRgb unpainted = qRgb(255, 0, 255);
        for (const auto& c : cases) {
            CGanttListFixture fx;
            fx.Create(c.nKind, c.size);
            CGanttListCtrl* pPane = fx.pList;
            const std::string name = QStringLiteral("kind %1").arg(c.nKind).toStdString();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, pPane->width() - 1, fx.List().geometry().right() + 1);
            // Drawn over a ground no window paints, without the window background Qt would add.
            QImage image(pPane->size(), QImage::Format_RGB32);
            image.fill(unpainted);
            pPane->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            const QRgb window = pPane->palette().color(QPalette::Window).rgb();
            int nWrong = 0;
            for (int y = 0; y < image.height(); ++y) {
                nWrong += image.pixel(image.width() - 1, y) != window ? 1 : 0;
                for (int x = 0; x < image.width() - 1; ++x)
                    nWrong += image.pixel(x, y) == unpainted ? 1 : 0;
            }
            VELM_ASSERT_PAINT(image, "list pane edge", nWrong == 0);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CListPaneEdgeTest, "Panes");
