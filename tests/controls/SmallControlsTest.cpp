#include "foundation/DC.h"
#include "controls/VelmoraxColorButton.h"
#include "controls/VelmoraxDocumentGalleryCtrl.h"
#include "controls/VelmoraxImageList.h"
#include "controls/VelmoraxMemFile.h"
#include "controls/VelmoraxTooltipCtrl.h"
#include "controls/VelmoraxTreeCtrl.h"
#include "tests/platform/WindowTestSupport.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace
{
// A parent that records the tree's posted drops.
class CDropRecorder : public QWidget, public CMessageWnd
{
public:
    CDropRecorder() : CMessageWnd(this)
    {
        OnMessage(WM_TREE_DROP, [this](quintptr wParam, qintptr lParam) -> qintptr {
            m_drops.append(qMakePair(CVelmoraxTreeCtrl::ItemOf(wParam), CVelmoraxTreeCtrl::ItemOf(quintptr(lParam))));
            return 0;
        });
    }
    bool event(QEvent* pEvent) override { return DispatchWindowEvent(pEvent) || QWidget::event(pEvent); }
    QList<QPair<QTreeWidgetItem*, QTreeWidgetItem*>> m_drops;
};

QTreeWidgetItem* AddFolder(QTreeWidgetItem* pParent, const QString& strName)
{
    QTreeWidgetItem* pItem = new QTreeWidgetItem(pParent, QStringList{strName});
    return pItem;
}

QPoint CentreOf(const CVelmoraxTreeCtrl& tree, QTreeWidgetItem* pItem)
{
    return tree.visualItemRect(pItem).center();
}
} // namespace

class CSmallControlsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CSmallControlsTest);
    CPPUNIT_TEST(testColourButtonAutomatic);
    CPPUNIT_TEST(testColourPalette);
    CPPUNIT_TEST(testTreeDrops);
    CPPUNIT_TEST(testTreeEdgeScroll);
    CPPUNIT_TEST(testImageListPremultiplies);
    CPPUNIT_TEST(testMemFile);
    CPPUNIT_TEST(testTooltipCommandPicture);
    CPPUNIT_TEST(testGalleryGroupPictureAndText);
    CPPUNIT_TEST_SUITE_END();

public:
    void testColourButtonAutomatic()
    {
        static const struct {
            const char* name;
            bool bAutomatic;
            qint64 colour;
            qint64 expected;
        } cases[] = {
            {"automatic colour gives -1", true, 0x00FF00, -1},
            {"other colour unchanged", true, 0x0000FF, 0x0000FF},
            {"black is a colour", true, 0, 0},
            {"without automatic entry", false, 0x00FF00, 0x00FF00},
            {"no colour stays", true, -1, -1},
        };
        for (const auto& c : cases) {
            CVelmoraxColorButton button;
            if (c.bAutomatic)
                button.EnableAutomaticButton(QStringLiteral("Automatic"), 0x00FF00);
            button.SetColor(c.colour);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.expected, button.GetColor());
        }
        CVelmoraxColorButton button;
        button.EnableAutomaticButton(QStringLiteral("Automatic"), 0x123456);
        button.SetColor(0x123456);
        CPPUNIT_ASSERT_EQUAL(COLORREF(0x123456), button.GetEffectiveColor());
    }

    void testColourPalette()
    {
        CVelmoraxColorButton button;
        QMenu* pMenu = button.MakePalettePopup();
        for (const char* pszGrid : {"palette", "document"}) {
            const QGridLayout* pGrid = pMenu->findChild<QGridLayout*>(QString::fromLatin1(pszGrid));
            CPPUNIT_ASSERT(pGrid);
            CPPUNIT_ASSERT_EQUAL(CVelmoraxColorButton::nPaletteColumns, pGrid->columnCount());
        }
        const QList<COLORREF> document = CVelmoraxColorButton::GetDocumentColours();
        CPPUNIT_ASSERT_EQUAL(qsizetype(14), document.size());
        CPPUNIT_ASSERT_EQUAL(RGB(0xC0, 0xC0, 0xC0), document.front());
        CPPUNIT_ASSERT_EQUAL(RGB(0x87, 0xCE, 0xFA), document[1]);
        CPPUNIT_ASSERT_EQUAL(RGB(0xFF, 0x69, 0xB4), document.back());
        // The document row holds them in that order.
        const QGridLayout* pDocument = pMenu->findChild<QGridLayout*>(QStringLiteral("document"));
        for (int i = 0; i < 14; ++i) {
            const QWidget* pSwatch = pDocument->itemAtPosition(0, i)->widget();
            CPPUNIT_ASSERT_EQUAL(document[i], COLORREF(pSwatch->property("colour").toUInt()));
        }
        delete pMenu;
    }

    void testTreeDrops()
    {
        CDropRecorder parent;
        parent.resize(300, 300);
        CVelmoraxTreeCtrl* pTree = new CVelmoraxTreeCtrl(&parent);
        pTree->setGeometry(0, 0, 300, 300);
        QTreeWidgetItem* pRoot = new QTreeWidgetItem(pTree, QStringList{QStringLiteral("Server")});
        QTreeWidgetItem* pA = AddFolder(pRoot, QStringLiteral("A"));
        QTreeWidgetItem* pA1 = AddFolder(pA, QStringLiteral("A1"));
        QTreeWidgetItem* pB = AddFolder(pRoot, QStringLiteral("B"));
        pTree->expandAll();
        parent.show();
        QCoreApplication::processEvents();

        static const struct {
            const char* name;
            int nTarget; // 0 A1 (own child), 1 A itself, 2 root (its parent), 3 B
            bool bPosted;
        } cases[] = {
            {"onto its own child", 0, false},
            {"onto itself", 1, false},
            {"onto its parent", 2, false},
            {"onto another folder", 3, true},
        };
        QTreeWidgetItem* targets[] = {pA1, pA, pRoot, pB};
        for (const auto& c : cases) {
            parent.m_drops.clear();
            QWidget* pViewport = pTree->viewport();
            const QPoint pointStart = CentreOf(*pTree, pA);
            const QPoint pointTarget = CentreOf(*pTree, targets[c.nTarget]);
            QTest::mousePress(pViewport, Qt::LeftButton, Qt::NoModifier, pointStart);
            QMouseEvent move(QEvent::MouseMove, QPointF(pointStart + QPoint(0, 12)),
                             pViewport->mapToGlobal(QPointF(pointStart + QPoint(0, 12))), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(pViewport, &move);
            CPPUNIT_ASSERT_MESSAGE(c.name, pTree->IsDragging());
            QMouseEvent moveTarget(QEvent::MouseMove, QPointF(pointTarget),
                                   pViewport->mapToGlobal(QPointF(pointTarget)), Qt::NoButton, Qt::LeftButton,
                                   Qt::NoModifier);
            QCoreApplication::sendEvent(pViewport, &moveTarget);
            CPPUNIT_ASSERT_MESSAGE(c.name, pTree->GetDropHighlight() == targets[c.nTarget]);
            QTest::mouseRelease(pViewport, Qt::LeftButton, Qt::NoModifier, pointTarget);
            QCoreApplication::processEvents();
            CPPUNIT_ASSERT_MESSAGE(c.name, !pTree->IsDragging());
            CPPUNIT_ASSERT_MESSAGE(c.name, !pTree->GetDropHighlight());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bPosted ? qsizetype(1) : qsizetype(0), parent.m_drops.size());
            if (c.bPosted) {
                CPPUNIT_ASSERT_MESSAGE(c.name, parent.m_drops[0].first == pB);
                CPPUNIT_ASSERT_MESSAGE(c.name, parent.m_drops[0].second == pA);
            }
        }
        // A root cannot be dragged.
        CPPUNIT_ASSERT(!pTree->BeginDrag(pRoot, CentreOf(*pTree, pRoot)));
    }

    void testTreeEdgeScroll()
    {
        CDropRecorder parent;
        CVelmoraxTreeCtrl* pTree = new CVelmoraxTreeCtrl(&parent);
        pTree->setGeometry(0, 0, 200, 120);
        QTreeWidgetItem* pRoot = new QTreeWidgetItem(pTree, QStringList{QStringLiteral("Server")});
        for (int i = 0; i < 40; ++i)
            AddFolder(pRoot, QStringLiteral("Folder %1").arg(i));
        pTree->expandAll();
        parent.resize(200, 120);
        parent.show();
        QCoreApplication::processEvents();
        QScrollBar* pBar = pTree->verticalScrollBar();
        pBar->setValue(3);
        QTreeWidgetItem* pItem = pRoot->child(5);
        CPPUNIT_ASSERT(pTree->BeginDrag(pItem, CentreOf(*pTree, pItem)));
        pTree->DragMove(QPoint(20, 4)); // inside the top zone
        CPPUNIT_ASSERT_EQUAL(CVelmoraxTreeCtrl::nHoverDelayMs, pTree->GetTimerInterval(CVelmoraxTreeCtrl::nDragTimer));
        // Every tick scrolls one line up, at the scroll interval, until the top.
        for (int nExpected = 2; nExpected >= 0; --nExpected) {
            pTree->OnTimer(CVelmoraxTreeCtrl::nDragTimer);
            CPPUNIT_ASSERT_EQUAL(nExpected, pBar->value());
            CPPUNIT_ASSERT_EQUAL(CVelmoraxTreeCtrl::nScrollIntervalMs,
                                 pTree->GetTimerInterval(CVelmoraxTreeCtrl::nDragTimer));
        }
        pTree->OnTimer(CVelmoraxTreeCtrl::nDragTimer);
        CPPUNIT_ASSERT(!pTree->IsTimerActive(CVelmoraxTreeCtrl::nDragTimer));
        pTree->DragDrop(QPoint(-10, -10));
        CPPUNIT_ASSERT(parent.m_drops.isEmpty());
    }

    void testImageListPremultiplies()
    {
        QImage strip(32, 16, QImage::Format_ARGB32);
        strip.fill(qRgba(200, 100, 50, 128));
        CVelmoraxImageList images;
        CPPUNIT_ASSERT(CVelmoraxImageList::CreateFromImage(images, strip, 16, 16));
        CPPUNIT_ASSERT_EQUAL(2, images.GetImageCount());
        const QImage cell = images.GetImage(1);
        CPPUNIT_ASSERT_EQUAL(QImage::Format_ARGB32_Premultiplied, cell.format());
        const QRgb pixel = reinterpret_cast<const QRgb*>(cell.constScanLine(0))[0];
        CPPUNIT_ASSERT_EQUAL(128, qAlpha(pixel));
        CPPUNIT_ASSERT(std::abs(qRed(pixel) - 200 * 128 / 255) <= 1);
        CPPUNIT_ASSERT(std::abs(qBlue(pixel) - 50 * 128 / 255) <= 1);
        CVelmoraxImageList missing;
        CPPUNIT_ASSERT(!CVelmoraxImageList::CreateFromPng(missing, 99999, 16, 16));
        CPPUNIT_ASSERT_EQUAL(0, missing.GetImageCount());
    }

    void testTooltipCommandPicture()
    {
        QWidget ribbon;
        ribbon.resize(300, 100);
        ribbon.show();
        CVelmoraxTooltipCtrl::SetCommandImageSource(
            [](int nCommand) { return nCommand == 10531 ? QImage(32, 24, QImage::Format_ARGB32) : QImage(); });
        CVelmoraxTooltipCtrl tip(&ribbon);
        tip.SetOwnerHitTest([](const QPoint& point) { return point.x() < 150 ? 10531 : 10600; });
        static const struct {
            const char* name;
            int x;
            int nCommand;
            QSize sizeIcon;
        } cases[] = {
            {"command with a picture", 20, 10531, QSize(32, 24)},
            {"command without a picture", 200, 10600, QSize(0, 0)},
        };
        for (const auto& c : cases) {
            tip.ShowTip(ribbon.mapToGlobal(QPoint(c.x, 10)), QStringLiteral("Title"), QStringLiteral("Text"));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nCommand, tip.GetCommandId());
            CPPUNIT_ASSERT_MESSAGE(c.name, tip.GetIconSize() == c.sizeIcon);
            // The picture widens the tip by its width.
            CPPUNIT_ASSERT_MESSAGE(c.name, tip.width() >= c.sizeIcon.width());
        }
        // A tooltip of any other owner keeps no command.
        CVelmoraxTooltipCtrl plain(&ribbon);
        plain.ShowTip(ribbon.mapToGlobal(QPoint(20, 10)), QStringLiteral("Title"), QString());
        CPPUNIT_ASSERT_EQUAL(0, plain.GetCommandId());
        CVelmoraxTooltipCtrl::SetCommandImageSource({});
    }

    // A group with a picture: the picture centred 10 pixels below the group's top, opaque
    // while the gallery is enabled and at alpha 100 while it is disabled; the caption below
    // it, inset by 10 pixels left and right and 5 top and bottom. Without a picture the
    // caption starts right below the 10 pixels.
    void testGalleryGroupPictureAndText()
    {
        QImage picture(20, 16, QImage::Format_ARGB32);
        picture.fill(QColor(255, 0, 0));
        CVelmoraxDocumentGalleryCtrl::SetGroupPicture(3, picture);
        const QRect rectGroup(0, 0, 140, 120);
        for (const bool bEnabled : {true, false}) {
            CVelmoraxDocumentGalleryCtrl gallery;
            gallery.setEnabled(bEnabled);
            QImage image(rectGroup.size(), QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            const QRect rectText = gallery.DrawGroup(&painter, rectGroup, 3, QStringLiteral("Blank"), 0x000000);
            const QRect rectNoPicture = gallery.DrawGroup(&painter, rectGroup, 4, QStringLiteral("Blank"), -1);
            painter.end();
            CPPUNIT_ASSERT(QRect(QPoint(10, 10 + 16 + 5), QPoint(129, 114)) == rectText);
            CPPUNIT_ASSERT(QRect(QPoint(10, 15), QPoint(129, 114)) == rectNoPicture);
            const QColor inside = image.pixelColor(60, 10);
            const QColor expected = bEnabled ? QColor(255, 0, 0) : QColor(255, 255 - 100, 255 - 100);
            const std::string strCase = bEnabled ? "enabled" : "disabled";
            VELM_ASSERT_PAINT(image, (strCase + ", picture").c_str(),
                              std::abs(inside.green() - expected.green()) <= 2 && inside.red() == 255);
            // Centred: 60 to 79 across, nothing of it beside.
            VELM_ASSERT_PAINT(image, (strCase + ", centred").c_str(),
                              image.pixelColor(59, 12) == Qt::white && image.pixelColor(80, 12) == Qt::white &&
                                  image.pixelColor(79, 25) != Qt::white && image.pixelColor(60, 9) == Qt::white);
        }
        CVelmoraxDocumentGalleryCtrl::SetGroupPicture(3, QImage());
    }

    void testMemFile()
    {
        CVelmoraxMemFile file;
        const QByteArray bytes(5000, 'x');
        file.Write(bytes.constData(), bytes.size());
        CPPUNIT_ASSERT_EQUAL(qint64(5000), file.GetLength());
        CPPUNIT_ASSERT(file.GetData() == bytes);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CSmallControlsTest, "Lists");
