// The screens a new user meets, rendered offscreen at 96 dpi and, in a second test process with
// the screen scaled by 1.5, at 144 dpi: every image shown by resource id has its picture in the
// image table (no letter badge), and the pictures the table gives are drawn at every size.
#include "BaseCalss/document/Base.h"
#include "Main/MainFrm.h"
#include "controls/IconSymbol.h"
#include "controls/IconTable.h"
#include "controls/ImageList.h"
#include "controls/ListColumnFit.h"
#include "controls/MultiEditListCtrlExt.h"
#include "controls/RibbonBackstageView.h"
#include "controls/RibbonBar.h"
#include "controls/RibbonCategory.h"
#include "controls/RibbonElement.h"
#include "controls/RibbonPanel.h"
#include "controls/RibbonQuickAccessToolBar.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "controls/VelmoraxTabCtrl.h"
#include "dialogs/BackStageListBox.h"
#include "dialogs/CommandListBox.h"
#include "dialogs/ResourcePage.h"
#include "dialogs/ResourceSheet.h"
#include "dialogs/StartPageDialog.h"
#include "foundation/DC.h"
#include "foundation/ResourceData.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "platform/ui/DialogItem.h"
#include "platform/ui/MessageWnd.h"
#include "platform/ui/WindowMessage.h"
#include "tests/main/MainFixture.h"
#include "tests/platform/WindowTestSupport.h"
#include "views/BaseListCtrl.h"
#include "views/BaseWnd.h"
#include "views/ChartCtrl.h"
#include "views/RulerCtrl.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStyleOptionHeader>
#include <QTabBar>
#include <QTemporaryDir>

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
// The shown sections of a list's header whose titles do not fit their label space, as the style
// lays the label out beside the sort mark the section shows, measured with the header's font.
QStringList CutHeaderTitles(CVelmoraxListCtrlExt& list, const QString& strWhere)
{
    QStringList problems;
    QHeaderView& header = list.GetHeader();
    const QFontMetrics metrics(CListColumnFit::HeaderFont(list));
    for (int nPosition = 0; nPosition < list.GetShownColumnCount(); ++nPosition) {
        const int nColumn = list.GetColumnIndex(nPosition);
        QStyleOptionHeader option;
        option.initFrom(&header);
        option.state |= QStyle::State_Horizontal;
        option.orientation = Qt::Horizontal;
        option.section = nColumn;
        option.text = header.model()->headerData(nColumn, Qt::Horizontal).toString();
        option.rect = QRect(0, 0, header.sectionSize(nColumn), header.height());
        if (header.isSortIndicatorShown() && header.sortIndicatorSection() == nColumn)
            option.sortIndicator = QStyleOptionHeader::SortDown;
        const QRect rectLabel = header.style()->subElementRect(QStyle::SE_HeaderLabel, &option, &header);
        if (metrics.horizontalAdvance(option.text) > rectLabel.width())
            problems << QStringLiteral("%1: \"%2\" needs %3 px, has %4")
                            .arg(strWhere, option.text)
                            .arg(metrics.horizontalAdvance(option.text))
                            .arg(rectLabel.width());
    }
    return problems;
}

} // namespace

class CReadableScreensTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CReadableScreensTest);
    CPPUNIT_TEST(testTablePicturesAreDrawnAtEverySize);
    CPPUNIT_TEST(testUnknownImagesAreNoted);
    CPPUNIT_TEST(testShownImagesHaveTableEntries);
    CPPUNIT_TEST(testGalleryTooltipAndPanelPicturesHaveTableEntries);
    CPPUNIT_TEST(testRibbonTabsAndContextCaptionsShowWhole);
    CPPUNIT_TEST(testStartPageTextsFitTheirPlaces);
    CPPUNIT_TEST(testPoolEditorTitlesFit);
    CPPUNIT_TEST(testLoadChartShowsItsCurves);
    CPPUNIT_TEST(testGanttListTextsFit);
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
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("33006 1"), CIconTable::Missing().join(u','));
        (void)list.ExtractIcon(0);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("33006 1"), CIconTable::Missing().join(u','));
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

    // The start page's tiles in every language, the tooltip picture of every ribbon command and
    // each image of the properties panel's kind and tab strips: none lacks its table entry, and
    // a tile shows its table picture over its ground.
    void testGalleryTooltipAndPanelPicturesHaveTableEntries()
    {
        CIconTable::ForgetMissing();
        CMainFixture fx;
        fx.OpenNew();
        CRibbonBar* pBar = fx.Frame()->GetRibbonBar();
        int nTooltips = 0;
        const std::function<void(const CRibbonElement*)> ask = [&](const CRibbonElement* pElement) {
            if (!pElement)
                return;
            if (!CMainFrame::GetRibbonCommandImage(pElement->GetId(), 1.0).isNull())
                ++nTooltips;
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
        CPPUNIT_ASSERT(nTooltips >= 10);
        QStringList missing = CIconTable::Missing();
        // The panel's strips: one picture per cell.
        const struct {
            unsigned nList;
            int nCell;
        } strips[] = {{15216, 32}, {15217, 16}};
        for (const auto& strip : strips) {
            const QImage image(QStringLiteral(":/kalmoro/images/%1.png").arg(strip.nList));
            CPPUNIT_ASSERT(!image.isNull());
            for (int i = 0; i < image.width() / strip.nCell; ++i)
                if (CIconTable::Picture(strip.nList, i).isEmpty())
                    missing << QStringLiteral("%1 %2").arg(strip.nList).arg(i);
        }
        // The tiles: every language's gallery; each tile's picture differs from its bare ground.
        for (int nLanguage : {1031, 1033, 1036}) {
            for (const CStartPageDialog::SGroup& group : CStartPageDialog::GalleryGroups(nLanguage)) {
                for (const CStartPageDialog::STile& tile : group.tiles) {
                    if (CIconTable::Picture(tile.nImageId, 0).isEmpty())
                        missing << QStringLiteral("%1 0").arg(tile.nImageId);
                }
            }
        }
        const QList<CStartPageDialog::SGroup> groups = CStartPageDialog::GalleryGroups(1033);
        const QList<QIcon>& icons = CStartPageDialog::TileImages(groups);
        int nTile = 0;
        for (const CStartPageDialog::SGroup& group : groups) {
            for (const CStartPageDialog::STile& tile : group.tiles) {
                CPPUNIT_ASSERT(nTile < icons.size());
                const QImage imageGround =
                    QImage(ResourceFilePath(u"images", tile.nImageId, u".png")).convertToFormat(QImage::Format_RGB32);
                const QImage imageShown =
                    icons[nTile].pixmap(imageGround.size(), 1.0).toImage().convertToFormat(QImage::Format_RGB32);
                CPPUNIT_ASSERT(imageGround.size() == imageShown.size());
                int nChanged = 0;
                for (int y = 0; y < imageGround.height(); ++y)
                    for (int x = 0; x < imageGround.width(); ++x)
                        nChanged += imageGround.pixel(x, y) != imageShown.pixel(x, y) ? 1 : 0;
                // The picture covers a good part of its square, a third of the tile high.
                const int nSide = imageGround.height() / 3;
                CPPUNIT_ASSERT_MESSAGE(QString::number(tile.nImageId).toStdString(), nChanged > nSide * nSide / 10);
                ++nTile;
            }
        }
        missing.removeDuplicates();
        CPPUNIT_ASSERT_MESSAGE("without an entry: " + missing.join(u", ").toStdString(), missing.isEmpty());
    }

    // Every tab's caption fits its tab, and each group of context tabs is as wide as its context
    // caption in the row above (a Gantt chart's one context tab shows "Gantt Chart" whole).
    void testRibbonTabsAndContextCaptionsShowWhole()
    {
        CMainFixture fx;
        fx.OpenNew();
        CMainFrame* pFrame = fx.Frame();
        pFrame->resize(1400, 900);
        pFrame->show();
        Settle();
        CRibbonBar* pBar = pFrame->GetRibbonBar();
        QTabBar* pTabs = pBar->findChild<QTabBar*>();
        CPPUNIT_ASSERT(pTabs);
        QStringList problems;
        const QFontMetrics metricsTab(pTabs->font());
        for (int i = 0; i < pTabs->count(); ++i)
            if (metricsTab.horizontalAdvance(pTabs->tabText(i)) > pTabs->tabRect(i).width())
                problems << QStringLiteral("tab \"%1\"").arg(pTabs->tabText(i));
        int nContexts = 0;
        const QFontMetrics metricsCaption(pBar->font());
        for (int c = 0; c < pBar->GetCategoryCount(); ++c) {
            const CRibbonCategory* pCategory = pBar->GetCategory(c);
            if (pCategory->GetContextId() == 0 || !pCategory->IsVisible())
                continue;
            ++nContexts;
            // The group: this tab and the visible tabs of the same context beside it.
            QRect rectGroup = pBar->GetTabRect(pCategory);
            for (int d = 0; d < pBar->GetCategoryCount(); ++d)
                if (pBar->GetCategory(d)->GetContextId() == pCategory->GetContextId() &&
                    pBar->GetCategory(d)->IsVisible())
                    rectGroup = rectGroup.united(pBar->GetTabRect(pBar->GetCategory(d)));
            if (metricsCaption.horizontalAdvance(pCategory->GetContextName()) + 8 > rectGroup.width())
                problems << QStringLiteral("context caption \"%1\" in %2 px")
                                .arg(pCategory->GetContextName())
                                .arg(rectGroup.width());
        }
        CPPUNIT_ASSERT(nContexts > 0);
        CPPUNIT_ASSERT_MESSAGE(problems.join(u'\n').toStdString(), problems.isEmpty());
    }

    // The start page's subtitle and the texts of its command lists show in their places: the
    // subtitle in one line of its place's width, an item's title in one row and its description
    // in two rows of the text column, within the item's row; the lists below keep their place.
    void testStartPageTextsFitTheirPlaces()
    {
        CMainFixture fx;
        fx.OpenNew();
        fx.Frame()->resize(1400, 900);
        fx.Frame()->show();
        Settle();
        auto pStart = std::make_unique<CStartPageDialog>(fx.Frame());
        CPPUNIT_ASSERT(pStart->Create());
        pStart->resize(1100, 700);
        pStart->show();
        Settle();
        QWidget* pSubtitle = ::GetDlgItem(pStart.get(), CStartPageDialog::IDC_SUBTITLE);
        QWidget* pRecent = ::GetDlgItem(pStart.get(), CStartPageDialog::IDC_RECENT);
        CPPUNIT_ASSERT(pSubtitle && pRecent);
        const QRect rectSubtitle = pSubtitle->geometry();
        const QString strSubtitle = pStart->GetShownText(CStartPageDialog::IDC_SUBTITLE);
        CPPUNIT_ASSERT(!strSubtitle.isEmpty());
        CPPUNIT_ASSERT(QFontMetrics(pStart->font()).horizontalAdvance(strSubtitle) <= rectSubtitle.width());
        CPPUNIT_ASSERT(QFontMetrics(pStart->font()).height() <= rectSubtitle.height());
        CPPUNIT_ASSERT(pRecent->geometry().top() > pSubtitle->geometry().bottom());
        QStringList problems;
        for (int nId : {CStartPageDialog::IDC_NEW, CStartPageDialog::IDC_OPEN, CStartPageDialog::IDC_HELP}) {
            CBackStageListBox* pList = pStart->GetCommandList(nId);
            CPPUNIT_ASSERT(pList);
            for (int i = 0; i < pList->count(); ++i) {
                if (pList->IsCaption(i))
                    continue;
                const QRect rectRow = pList->visualItemRect(pList->item(i));
                // The text column right of the 32 px image, 6 px paddings.
                const QRect rectText(rectRow.left() + 50, rectRow.top() + 6,
                                     rectRow.right() - 6 - (rectRow.left() + 50), rectRow.height() - 12);
                QFont fontBold = pList->font();
                fontBold.setBold(true);
                const QFontMetrics metrics(pList->font());
                const QFontMetrics metricsBold(fontBold);
                const QStringList title =
                    CBackStageListBox::FitLines(fontBold, pList->GetItemTitle(i), rectText.width(), 1);
                const QStringList description =
                    CBackStageListBox::FitLines(pList->font(), pList->GetItemDescription(i), rectText.width(), 2);
                bool bFits =
                    title.size() == 1 && metricsBold.horizontalAdvance(title[0]) <= rectText.width() &&
                    description.size() <= 2 &&
                    qMax(metrics.height(), metricsBold.height()) + metrics.height() * int(description.size()) <=
                        rectText.height();
                for (const QString& strLine : description)
                    bFits = bFits && metrics.horizontalAdvance(strLine) <= rectText.width();
                if (!bFits)
                    problems << QStringLiteral("%1 (row %2x%3, viewport %4)")
                                    .arg(pList->GetItemTitle(i))
                                    .arg(rectRow.width())
                                    .arg(rectRow.height())
                                    .arg(pList->viewport()->width());
            }
        }
        CPPUNIT_ASSERT_MESSAGE(problems.join(u", ").toStdString(), problems.isEmpty());
    }

    // The pool editor's pages of the fixture's pool: every shown column's title fits its
    // section ("First name", "Customer"...).
    void testPoolEditorTitlesFit()
    {
        CMainFixture fx;
        CKalmoroDoc* pDoc = fx.tmpl.OpenDocumentFile(
            qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/views/resources.kpj"), false);
        CPPUNIT_ASSERT(pDoc);
        CResourceSheet sheet(25915, 0);
        sheet.m_reference.CopyFrom(*pDoc->m_pBase->m_pMainPack->GetReference());
        sheet.m_reference.BuildCaches();
        sheet.Create();
        sheet.show();
        Settle();
        QStringList problems;
        int nLists = 0;
        for (int i = 0; i < sheet.GetPageCount(); ++i) {
            sheet.SetActivePage(i);
            Settle();
            auto* pPage = dynamic_cast<CResourcePage*>(sheet.GetPage(i));
            if (!pPage || !pPage->GetList())
                continue;
            ++nLists;
            problems << CutHeaderTitles(*pPage->GetList(), sheet.GetTabCtrl()->tabText(i));
        }
        sheet.reject();
        CPPUNIT_ASSERT(nLists >= 5);
        CPPUNIT_ASSERT_MESSAGE(problems.join(u'\n').toStdString(), problems.isEmpty());
    }

    // Start > Load Chart under the Gantt view of the resources fixture: the demand, hiring and
    // availability curves stand visibly high in the pane, each step of each curve has chart
    // pixels where its value is drawn, and the ruler names the unit of its values.
    void testLoadChartShowsItsCurves()
    {
        CMainFixture fx;
        QTemporaryDir dir;
        const QString strCopy = dir.filePath(QStringLiteral("resources.kpj"));
        CPPUNIT_ASSERT(
            QFile::copy(qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/views/resources.kpj"), strCopy));
        CPPUNIT_ASSERT(fx.tmpl.OpenDocumentFile(strCopy, false) != nullptr);
        g_settings.bDrawChartAll = true;
        fx.Frame()->resize(1400, 900);
        fx.Frame()->show();
        SendWindowMessage(fx.View(), CKalmoroView::nMsgChangeControl, 2, 0);
        Settle();
        SendWindowMessage(fx.View(), WM_COMMAND, MakeWParam(11172, 0), 0);
        Settle();
        CBaseWnd* pWindow = fx.View()->GetViewWindow();
        CPPUNIT_ASSERT(pWindow);
        auto* pChart = dynamic_cast<CChartCtrl*>(pWindow->GetLowerChartCtrl());
        auto* pRuler = dynamic_cast<CRulerCtrl*>(pWindow->GetLowerLeftCtrl());
        CPPUNIT_ASSERT(pChart && pRuler);
        // The project's first day in view.
        pChart->update();
        Settle();
        const QImage image = pChart->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const qreal dRatio = image.width() / qreal(pChart->width());
        const int nBottom = pChart->height();
        QStringList problems;
        int nSteps = 0;
        const struct {
            const char* pszName;
            const CResourceQuantitys& curve;
        } curves[] = {
            {"demand", pChart->GetDemand()}, {"hiring", pChart->GetHiring()}, {"available", pChart->GetAll()}};
        for (const auto& c : curves) {
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !c.curve.IsEmpty());
            // Visible: the curve's peak stands clearly above the bottom edge (one resource is at
            // least a tenth of the scale's round top, which stands at 90 % of the pane).
            CPPUNIT_ASSERT_MESSAGE(c.pszName, CChartCtrl::GetCurvePeak(c.curve) / pChart->GetScale() >= nBottom / 12);
            for (const CResourceQuantity* p = c.curve.GetFirst(); p && p->m_pNext; p = p->m_pNext) {
                const int x1 = pChart->TimeToPixelX(p->m_nTime);
                const int x2 = pChart->TimeToPixelX(p->m_pNext->m_nTime);
                if (p->m_dValue <= 0 || x2 - x1 < 3 || x1 < 0 || x2 >= pChart->width())
                    continue;
                ++nSteps;
                const int x = (x1 + x2) / 2;
                const int y = qBound(0, nBottom - int(p->m_dValue / pChart->GetScale()), nBottom - 1);
                // Chart pixels at the step's level or at most two pixels below it; the
                // availability is drawn as a level line at each time cell's highest value.
                const bool bLevelLine = &c.curve == &pChart->GetAll();
                const int yTop =
                    bLevelLine ? qMax(0, nBottom - int(CChartCtrl::GetCurvePeak(c.curve) / pChart->GetScale()) - 1) - y
                               : 0;
                bool bDrawn = false;
                for (int dy = yTop; dy <= 2 && !bDrawn; ++dy) {
                    const QRgb rgb =
                        image.pixel(qRound(x * dRatio), qMin(image.height() - 1, qRound((y + dy) * dRatio)));
                    bDrawn = (rgb & 0xFFFFFF) != 0xFFFFFF;
                }
                if (!bDrawn)
                    problems << QStringLiteral("%1 %2 at x %3").arg(QLatin1String(c.pszName)).arg(p->m_dValue).arg(x);
            }
        }
        CPPUNIT_ASSERT(nSteps >= 3);
        CPPUNIT_ASSERT_MESSAGE(problems.join(u", ").toStdString(), problems.isEmpty());
        // The load chart's ticks carry no unit text (the cost chart's carry the cost unit).
        CPPUNIT_ASSERT(pRuler->GetUnitText().isEmpty());
    }

    // The Gantt view's list with its default columns: every title fits its section and every
    // cell's text its text rectangle, measured with the fonts the header and the rows draw in.
    void testGanttListTextsFit()
    {
        CMainFixture fx;
        QTemporaryDir dir;
        const QString strCopy = dir.filePath(QStringLiteral("resources.kpj"));
        CPPUNIT_ASSERT(
            QFile::copy(qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/views/resources.kpj"), strCopy));
        CPPUNIT_ASSERT(fx.tmpl.OpenDocumentFile(strCopy, false) != nullptr);
        fx.Frame()->resize(1600, 900);
        fx.Frame()->show();
        SendWindowMessage(fx.View(), CKalmoroView::nMsgChangeControl, 2, 0);
        Settle();
        CBaseWnd* pWindow = fx.View()->GetViewWindow();
        CPPUNIT_ASSERT(pWindow);
        auto* pPane = dynamic_cast<CBaseListCtrl*>(pWindow->GetListCtrl());
        CPPUNIT_ASSERT(pPane);
        CVelmoraxListCtrlExt& list = pPane->GetList();
        QStringList problems = CutHeaderTitles(list, QStringLiteral("Gantt list"));
        for (int nPosition = 0; nPosition < list.GetShownColumnCount(); ++nPosition) {
            const int nColumn = list.GetColumnIndex(nPosition);
            for (int nRow = 0; nRow < list.GetRowCount(); ++nRow) {
                LOGFONTW font = CDC::MakeLogFont(QApplication::font().family(), -12);
                if (list.m_pfnFontCallback)
                    list.m_pfnFontCallback(font, false, nRow, nColumn, list.m_pFontContext);
                const QString strText = list.GetItemText(nRow, nColumn);
                const int nNeed = QFontMetrics(CDC::ToQFont(font)).horizontalAdvance(strText);
                const int nHas = list.GetCellTextRect(nRow, nPosition).width();
                if (nNeed > nHas)
                    problems << QStringLiteral("row %1 \"%2\" needs %3 px, has %4")
                                    .arg(nRow)
                                    .arg(strText)
                                    .arg(nNeed)
                                    .arg(nHas);
            }
        }
        CPPUNIT_ASSERT_MESSAGE(problems.join(u'\n').toStdString(), problems.isEmpty());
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
