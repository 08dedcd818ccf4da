// The screens a new user meets, rendered offscreen at 96 dpi and, in a second test process with
// the screen scaled by 1.5, at 144 dpi: every image shown by resource id has its picture in the
// image table (no letter badge), and the pictures the table gives are drawn at every size.
#include "controls/IconSymbol.h"
#include "controls/IconTable.h"
#include "controls/ImageList.h"
#include "controls/RibbonBackstageView.h"
#include "controls/RibbonBar.h"
#include "controls/RibbonCategory.h"
#include "controls/RibbonElement.h"
#include "controls/RibbonPanel.h"
#include "controls/RibbonQuickAccessToolBar.h"
#include "dialogs/StartPageDialog.h"
#include "tests/main/MainFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>

namespace
{
constexpr const char* kScaleChild = "VELM_READABLE_SCALE_CHILD";

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// The width of one image of a list, as the program cuts it.
int CellWidth(unsigned nList)
{
    switch (nList) {
    case 15215:
        return 96;
    case 33007:
    case 33009:
    case 33013:
    case 15220:
    case 15221:
    case 15222:
    case 15223:
    case 15224:
    case 15225:
    case 15226:
        return 32;
    default:
        return 16;
    }
}

int OpaquePixels(const QImage& image)
{
    int nCount = 0;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            nCount += qAlpha(argb.pixel(x, y)) > 64 ? 1 : 0;
    return nCount;
}

// Renders the widget as the screen shows it (its children too).
QImage Render(QWidget* pWidget)
{
    return pWidget->grab().toImage();
}

// Every element of the ribbon, hidden ones and menu items included, asks for its picture as the
// ribbon, the toolbar and the customisation lists do.
int AskEveryRibbonPicture(CRibbonBar* pBar)
{
    int nAsked = 0;
    const std::function<void(const CRibbonElement*)> ask = [&](const CRibbonElement* pElement) {
        if (!pElement)
            return;
        if (pElement->GetSmallImage() >= 0 || pElement->GetLargeImage() >= 0) {
            (void)pBar->GetElementIcon(pElement, false);
            (void)pBar->GetElementIcon(pElement, true);
            ++nAsked;
        }
        for (int i = 0; i < pElement->GetSubItemCount(); ++i)
            ask(pElement->GetSubItem(i));
    };
    for (int c = 0; c < pBar->GetCategoryCount(); ++c) {
        CRibbonCategory* pCategory = pBar->GetCategory(c);
        for (int p = 0; p < pCategory->GetPanelCount(); ++p)
            for (int e = 0; e < pCategory->GetPanel(p)->GetCount(); ++e)
                ask(pCategory->GetPanel(p)->GetElement(e));
        for (int h = 0; h < pCategory->GetHiddenCount(); ++h)
            ask(pCategory->GetHidden(h));
    }
    return nAsked;
}
} // namespace

class CReadableScreensTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CReadableScreensTest);
    CPPUNIT_TEST(testTablePicturesAreDrawnAtEverySize);
    CPPUNIT_TEST(testUnknownImagesAreNoted);
    CPPUNIT_TEST(testShownImagesHaveTableEntries);
    CPPUNIT_TEST(testEverythingAt144Dpi);
    CPPUNIT_TEST_SUITE_END();

public:
    // Each entry gives a picture: a bundled icon (the build copied it) or a symbol that draws,
    // with visible pixels at the sizes of 96 and 144 dpi, and not the list's letter badge.
    void testTablePicturesAreDrawnAtEverySize()
    {
        const QList<CIconTable::SEntry> entries = CIconTable::Entries();
        CPPUNIT_ASSERT(entries.size() > 200);
        QStringList problems;
        for (const CIconTable::SEntry& entry : entries) {
            const QString strId = QStringLiteral("%1 %2 %3").arg(entry.nList).arg(entry.nIndex).arg(entry.strPicture);
            CImageList list;
            if (!list.Create(entry.nList, CellWidth(entry.nList)) || entry.nIndex >= list.GetImageCount()) {
                problems << strId + QStringLiteral(": no such image");
                continue;
            }
            if (entry.strPicture.startsWith(u'@')) {
                if (!CIconSymbol::FromText(entry.strPicture.mid(1)).IsValid())
                    problems << strId + QStringLiteral(": unknown symbol");
            } else if (CIconTable::BundledIcon(entry.strPicture).isNull()) {
                problems << strId + QStringLiteral(": not bundled");
            }
            const QIcon icon = list.ExtractIcon(entry.nIndex);
            const int nSide = list.GetImageSize().height();
            for (qreal dRatio : {1.0, 1.5, 2.0}) {
                const QPixmap pixmap = icon.pixmap(QSize(nSide, nSide), dRatio);
                const int nPixels = qRound(nSide * dRatio);
                if (pixmap.width() < nPixels)
                    problems << strId + QStringLiteral(": %1 px drawn for %2 px").arg(pixmap.width()).arg(nPixels);
                if (OpaquePixels(pixmap.toImage()) < nPixels)
                    problems << strId + QStringLiteral(": empty at ratio %1").arg(dRatio);
            }
            const CIconSymbol symbol = CIconSymbol::FromText(entry.strPicture.mid(1));
            if (!(entry.strPicture.startsWith(u'@') && symbol.IsOwnPicture())) {
                CImageList raw;
                raw.CreateFromFile(QStringLiteral(":/kalmoro/images/%1.png").arg(entry.nList), CellWidth(entry.nList));
                const QImage drawn = icon.pixmap(QSize(nSide, nSide), 1.0)
                                         .toImage()
                                         .convertToFormat(QImage::Format_ARGB32_Premultiplied);
                if (drawn == raw.GetImage(entry.nIndex))
                    problems << strId + QStringLiteral(": still the list's own picture");
            }
        }
        CPPUNIT_ASSERT_MESSAGE(problems.join(u'\n').toStdString(), problems.isEmpty());
    }

    // An image without an entry keeps its list's picture and is noted.
    void testUnknownImagesAreNoted()
    {
        CIconTable::ForgetMissing();
        CImageList list;
        CPPUNIT_ASSERT(list.Create(33006, 16));
        CPPUNIT_ASSERT(CIconTable::Picture(33006, 1).isEmpty());
        const QIcon icon = list.ExtractIcon(1);
        CPPUNIT_ASSERT(!icon.isNull());
        CPPUNIT_ASSERT_EQUAL(QStringList{QStringLiteral("33006 1")}, CIconTable::Missing());
        (void)list.ExtractIcon(0);
        CPPUNIT_ASSERT_EQUAL(QStringList{QStringLiteral("33006 1")}, CIconTable::Missing());
        CIconTable::ForgetMissing();
        CPPUNIT_ASSERT(CIconTable::Missing().isEmpty());
    }

    // The ribbon with every category, the toolbar, the backstage pages, the start page and the
    // status bar rendered: no image shown lacks its table entry.
    void testShownImagesHaveTableEntries()
    {
        CIconTable::ForgetMissing();
        CMainFixture fx;
        fx.OpenNew();
        CMainFrame* pFrame = fx.Frame();
        pFrame->resize(1400, 900);
        pFrame->show();
        Settle();
        CRibbonBar* pBar = pFrame->GetRibbonBar();
        CPPUNIT_ASSERT(AskEveryRibbonPicture(pBar) > 100);
        for (int c = 0; c < pBar->GetCategoryCount(); ++c) {
            if (!pBar->GetCategory(c)->IsVisible())
                continue;
            pBar->SetActiveCategory(pBar->GetCategory(c));
            Settle();
            CPPUNIT_ASSERT(OpaquePixels(Render(pFrame)) > 0);
        }
        CRibbonBackstageView* pBackstage = pBar->GetBackstageView();
        for (int i = 0; i < pBackstage->GetItemCount(); ++i) {
            if (!pBackstage->GetPageWidget(i))
                continue;
            pBackstage->Open(i);
            Settle();
            (void)Render(pBackstage);
        }
        pBackstage->hide();
        auto* pStart = new CStartPageDialog(pFrame);
        CPPUNIT_ASSERT(pStart->Create());
        pStart->resize(1200, 800);
        pStart->show();
        Settle();
        (void)Render(pStart);
        delete pStart;
        const QStringList missing = CIconTable::Missing();
        CPPUNIT_ASSERT_MESSAGE("shown without an entry: " + missing.join(u", ").toStdString(), missing.isEmpty());
    }

    // The scale is fixed when the application starts: a second test process runs this suite
    // with the screen scaled by 1.5.
    void testEverythingAt144Dpi()
    {
        if (qEnvironmentVariableIsSet(kScaleChild))
            return;
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kScaleChild), QStringLiteral("1"));
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1.5"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("ReadableScreens"), QStringLiteral("CReadableScreensTest")});
        CPPUNIT_ASSERT_MESSAGE("the scaled test process starts", child.waitForStarted(60000));
        // Generous: the machine may be busy.
        const bool bFinished = child.waitForFinished(900000);
        const QString strOutput = QString::fromUtf8(child.readAll());
        if (!bFinished)
            child.kill();
        CPPUNIT_ASSERT_MESSAGE(strOutput.toStdString(), bFinished);
        CPPUNIT_ASSERT_MESSAGE(strOutput.toStdString(),
                               child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CReadableScreensTest, "ReadableScreens");
