#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "foundation/DateTimeText.h"
#include "foundation/RecordingDC.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "tests/ModelFixture.h"
#include "tests/QtGeometryTraits.h"
#include "tests/platform/WindowTestSupport.h"
#include "views/InformWnd.h"
#include "views/ViewMessages.h"
#include "views/VisorCtrl.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

namespace
{
// A window that records the messages posted to it.
class CPostRecorder : public QWidget, public CMessageWnd
{
public:
    explicit CPostRecorder(QWidget* pParent = nullptr) : QWidget(pParent), CMessageWnd(this)
    {
        for (unsigned nMessage : {WM_VIEW_SHOWTIME, WM_VIEW_UPDATECTRL, WM_VIEW_SUPERDIALOGSHOW}) {
            OnMessage(nMessage, [this, nMessage](quintptr wParam, qintptr) -> qintptr {
                m_messages.push_back({nMessage, wParam});
                return 0;
            });
        }
    }
    bool event(QEvent* pEvent) override { return DispatchWindowEvent(pEvent) || QWidget::event(pEvent); }
    std::vector<std::pair<unsigned, quintptr>> m_messages;
};

class CBaseOverFixture
{
public:
    CBaseOverFixture(CBase& base, CPack* pMain) : m_base(base), m_pOwn(base.m_pMainPack)
    {
        base.m_pMainPack = pMain;
        base.m_pPack = pMain;
    }
    ~CBaseOverFixture()
    {
        m_base.m_pMainPack = m_pOwn;
        m_base.m_pPack = m_pOwn;
    }
    CBaseOverFixture(const CBaseOverFixture&) = delete;
    CBaseOverFixture& operator=(const CBaseOverFixture&) = delete;

private:
    CBase& m_base;
    CPack* m_pOwn;
};

// The rectangle of a recorded call's "[l,t,r,b]".
QRect RectOfCall(const QString& strCall)
{
    const qsizetype nOpen = strCall.indexOf(QLatin1Char('['));
    const qsizetype nClose = strCall.indexOf(QLatin1Char(']'), nOpen);
    const QStringList edges = strCall.mid(nOpen + 1, nClose - nOpen - 1).split(QLatin1Char(','));
    return QRect(QPoint(edges[0].toInt(), edges[1].toInt()), QPoint(edges[2].toInt() - 1, edges[3].toInt() - 1));
}
} // namespace

class CCaptionCellTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CCaptionCellTest);
    CPPUNIT_TEST(testCaptionOnlyWhenItFits);
    CPPUNIT_TEST(testCaptionOffAndNetworkLine);
    CPPUNIT_TEST(testPrintedLineIsBlack);
    CPPUNIT_TEST(testStatusDateOfTheProject);
    CPPUNIT_TEST(testDoubleClickPostsStatusDate);
    CPPUNIT_TEST(testCellSizeFromLayout);
    CPPUNIT_TEST(testInformOutlineAndLines);
    CPPUNIT_TEST(testInformLongNameElided);
    CPPUNIT_TEST(testInformTakesNoActivation);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        m_saved = g_settings;
        g_settings.Editor.dScaleStep = 1.0;
        g_settings.dDpiFactor = 1.0;
        g_settings.bDrawControlTime = true;
    }
    void tearDown() override { g_settings = m_saved; }

    void testCaptionOnlyWhenItFits()
    {
        // The text is written only with at least one pixel to spare on each side:
        // x = (w - 1 - text width) / 2 > 0 and y = (h - 1 - text height) / 2 > 0.
        CModelFixture fx;
        fx.Root()->m_timeStatus = July2024(3) + 12 * 3600;
        CBase base;
        CBaseOverFixture over(base, fx.Root());
        CVisorCtrl visor(2);
        visor.SetBase(&base);
        const QString strText = visor.GetCaptionText();
        CPPUNIT_ASSERT(strText.contains(FormatDateTime(fx.Root()->m_timeStatus)));
        CRecordingDC measure;
        LOGFONTW font = g_settings.Calendar.logfont;
        measure.SelectFont(font);
        const QSize size = measure.GetTextExtent(strText);
        const int tw = size.width();
        const int th = size.height();
        static const struct {
            const char* name;
            int dw; // cell width - text width
            int dh; // cell height - text height
            bool bDrawn;
        } cases[] = {
            {"roomy", 100, 20, true},   {"one pixel each side", 3, 3, true},        {"too narrow", 2, 20, false},
            {"too low", 100, 2, false}, {"narrower than the text", -10, 20, false}, {"empty cell", -tw, -th, false},
        };
        for (const auto& c : cases) {
            visor.m_nWidth = tw + c.dw;
            visor.m_nHeight = th + c.dh;
            CRecordingDC dc;
            visor.Draw(dc, QPoint(), QRect(0, 0, 400, 100));
            const QStringList texts = dc.GetCalls(QStringLiteral("TextOut"));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bDrawn ? qsizetype(1) : qsizetype(0), texts.size());
            if (!c.bDrawn)
                continue;
            const int x = (visor.m_nWidth - 1 - tw) / 2;
            const int y = (visor.m_nHeight - 1 - th) / 2;
            CPPUNIT_ASSERT_MESSAGE(c.name, texts[0].startsWith(QStringLiteral("TextOut(%1,%2,").arg(x).arg(y)));
            // Clipped to (0, 0, w - 1, h - 1), and the text lies inside that.
            const QStringList clips = dc.GetCalls(QStringLiteral("IntersectClipRect"));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qsizetype(1), clips.size());
            const QRect rectClip = RectOfCall(clips[0]);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, QRect(0, 0, visor.m_nWidth - 1, visor.m_nHeight - 1), rectClip);
            CPPUNIT_ASSERT_MESSAGE(c.name, rectClip.contains(QRect(QPoint(x, y), size)));
        }
        // The context comes back as it was.
        CRecordingDC dc;
        const LOGPEN pen = dc.GetPen();
        const COLORREF colourText = dc.GetTextColor();
        visor.m_nWidth = 400;
        visor.m_nHeight = 60;
        visor.Draw(dc, QPoint(), QRect(0, 0, 400, 60));
        CPPUNIT_ASSERT(dc.GetPen().lopnColor == pen.lopnColor && dc.GetPen().lopnStyle == pen.lopnStyle);
        CPPUNIT_ASSERT_EQUAL(colourText, dc.GetTextColor());
    }

    void testCaptionOffAndNetworkLine()
    {
        // Without the status date the cell shows nothing but, in the Gantt network view,
        // its bottom line at the height computed afresh (not the stored one).
        CModelFixture fx;
        CBase base;
        CBaseOverFixture over(base, fx.Root());
        g_settings.bDrawControlTime = false;
        for (int nView : {1, 2}) {
            base.m_typeControl = nView;
            CVisorCtrl visor(nView);
            visor.SetBase(&base);
            visor.m_nWidth = 300;
            visor.m_nHeight = 500; // a printout's value
            CRecordingDC dc;
            visor.Draw(dc, QPoint(), QRect(0, 0, 300, 60));
            CPPUNIT_ASSERT(dc.GetCalls(QStringLiteral("TextOut")).isEmpty());
            const QStringList lines = dc.GetCalls(QStringLiteral("LineTo"));
            if (nView == 2) {
                CPPUNIT_ASSERT(lines.isEmpty());
                continue;
            }
            CPPUNIT_ASSERT_EQUAL(qsizetype(1), lines.size());
            const int y = visor.GetCellHeight() - 1;
            CPPUNIT_ASSERT_EQUAL(QStringLiteral("MoveTo(0,%1)").arg(y), dc.GetCalls(QStringLiteral("MoveTo")).front());
            CPPUNIT_ASSERT(lines[0].startsWith(QStringLiteral("LineTo(300,%1)").arg(y)));
        }
    }

    void testPrintedLineIsBlack()
    {
        CModelFixture fx;
        CBase base;
        CBaseOverFixture over(base, fx.Root());
        base.m_typeControl = 1;
        g_settings.colorrefPaneLine = 0x0000FF;
        CVisorCtrl visor(1);
        visor.SetBase(&base);
        visor.m_nWidth = 200;
        visor.m_nHeight = 60;
        const int y = visor.GetCellHeight() - 1;
        for (bool bPrinting : {false, true}) {
            QImage image(200, 80, QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                CDC dc(&image, bPrinting);
                visor.Draw(dc, QPoint(), QRect(0, 0, 200, 80));
            }
            const QColor expected = bPrinting ? QColor(Qt::black) : QColor(Qt::red);
            VELM_ASSERT_PAINT(image, bPrinting ? "caption line printed" : "caption line on screen",
                              image.pixelColor(100, y) == expected);
        }
    }

    void testStatusDateOfTheProject()
    {
        // The main pack's own status date, or its project's when it lies below a plain
        // project; below a portfolio the pack is the project.
        CModelFixture fx;
        fx.Root()->m_timeStatus = July2024(2);
        CPack* pSub = fx.AddPack(fx.Root(), 10);
        pSub->m_timeStatus = July2024(9);
        CBase base;
        CBaseOverFixture over(base, pSub);
        CVisorCtrl visor(2);
        visor.SetBase(&base);
        CPPUNIT_ASSERT_EQUAL(July2024(2), visor.GetStatusDate());
        fx.Root()->m_bPortfolio = 1;
        CPPUNIT_ASSERT_EQUAL(July2024(9), visor.GetStatusDate());
        fx.Root()->m_bPortfolio = 0;
        fx.Root()->m_bCombine = 1;
        CPPUNIT_ASSERT_EQUAL(July2024(9), visor.GetStatusDate());
    }

    void testDoubleClickPostsStatusDate()
    {
        // 1117 with the status date, then 1088; 1080 when a double-click opens the
        // properties; the same when the status date is not shown.
        static const struct {
            bool bShown;
            bool bDialog;
        } cases[] = {{true, true}, {false, true}, {true, false}};
        for (const auto& c : cases) {
            CModelFixture fx;
            fx.Root()->m_timeStatus = July2024(4) + 3600;
            CBase base;
            CBaseOverFixture over(base, fx.Root());
            g_settings.bDrawControlTime = c.bShown;
            g_settings.Editor.bDialogShowOnLBDblClk = c.bDialog;
            CPostRecorder mainView;
            QWidget* pViewWindow = new QWidget(&mainView);
            CVisorCtrl* pVisor = new CVisorCtrl(2, pViewWindow);
            pVisor->SetBase(&base);
            pVisor->setGeometry(0, 0, 200, 60);
            QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(20, 20), pVisor->mapToGlobal(QPointF(20, 20)),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(pVisor, &event);
            QCoreApplication::sendPostedEvents();
            std::vector<std::pair<unsigned, quintptr>> expected = {{WM_VIEW_SHOWTIME, quintptr(July2024(4) + 3600)},
                                                                   {WM_VIEW_UPDATECTRL, 0}};
            if (c.bDialog)
                expected.push_back({WM_VIEW_SUPERDIALOGSHOW, 0});
            CPPUNIT_ASSERT(expected == mainView.m_messages);
        }
    }

    void testCellSizeFromLayout()
    {
        // The list width of the view's layout; the timescale height less one list row in
        // the list views, the whole timescale in the network view.
        CModelFixture fx;
        CBase base;
        CBaseOverFixture over(base, fx.Root());
        const int R = int(g_settings.Layout.nHeightCrowd * CBaseCtrl::GetDisplayScale());
        for (int nView : {1, 2}) {
            base.m_typeControl = nView;
            base.GetControlConfig(false)->m_nWidthLeft = 250 + nView;
            CVisorCtrl visor(nView);
            visor.SetBase(&base);
            CPPUNIT_ASSERT_EQUAL(250 + nView, visor.GetCellWidth());
            const int nRow = nView == 1 ? 0 : fx.Root()->GetConfig()->GetRowHeight(nView);
            CPPUNIT_ASSERT_EQUAL(3 * R - nRow, visor.GetCellHeight());
        }
        // A saved view (15) shows the window of its base type: the cell is as high as that
        // window lays it out, one list row less in the list views.
        static const struct {
            int nBase;
            bool bListRow;
        } saved[] = {{1, false}, {2, true}, {3, true}, {16, true}, {17, true}};
        for (const auto& c : saved) {
            base.m_typeControl = CBase::nTypeControlFavorit;
            base.m_typeControlBase = c.nBase;
            CVisorCtrl visor(c.nBase);
            visor.SetBase(&base);
            const int nRow = c.bListRow ? fx.Root()->GetConfig()->GetRowHeight(c.nBase) : 0;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(c.nBase), 3 * R - nRow, visor.GetCellHeight());
        }
    }

    void testInformOutlineAndLines()
    {
        CModelFixture fx;
        CTask* pMilestone = fx.AddTask(fx.Root(), 11, July2024(2) + 9 * 3600, 0);
        CBase base;
        const CShape* pShape = pMilestone;
        CInformWnd wnd(&base, [&pShape] { return pShape; });
        CRecordingDC measure;
        const int nHeight = wnd.GetTextHeight(measure);
        const QRect rect(0, 0, 4 * nHeight, nHeight);
        CRecordingDC dc;
        wnd.Draw(dc, rect);
        // The octagon with corner cuts of 3 / 2 = 1 pixel.
        const int r = rect.width();
        const int b = rect.height();
        const QString strOutline = QStringLiteral("Polyline(1,0;%1,0;%2,1;%2,%3;%1,%4;1,%4;0,%3;0,1;1,0)")
                                       .arg(r - 2)
                                       .arg(r - 1)
                                       .arg(b - 2)
                                       .arg(b - 1);
        const QStringList outlines = dc.GetCalls(QStringLiteral("Polyline"));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), outlines.size());
        CPPUNIT_ASSERT_MESSAGE(outlines[0].toStdString(), outlines[0].startsWith(strOutline));
        // Five texts: the name line, then label and date of the start and of the finish; a
        // milestone shows the same date twice. Every line lies inside the margins.
        const QStringList texts = dc.GetCalls(QStringLiteral("DrawText"));
        CPPUNIT_ASSERT_EQUAL(qsizetype(5), texts.size());
        const QString strDate = FormatDateTime(pMilestone->GetStartTime());
        CPPUNIT_ASSERT(texts[0].startsWith(
            QStringLiteral("DrawText(\"%1 %2\"").arg(pMilestone->GetNumberText(), pMilestone->GetName())));
        CPPUNIT_ASSERT(texts[1].startsWith(QStringLiteral("DrawText(\"%1\"").arg(LoadResourceString(24612))));
        CPPUNIT_ASSERT(texts[2].startsWith(QStringLiteral("DrawText(\"%1\"").arg(strDate)));
        CPPUNIT_ASSERT(texts[3].startsWith(QStringLiteral("DrawText(\"%1\"").arg(LoadResourceString(24613))));
        CPPUNIT_ASSERT(texts[4].startsWith(QStringLiteral("DrawText(\"%1\"").arg(strDate)));
        const QRect rectInner = rect.adjusted(wnd.GetMarginX(), wnd.GetMarginY(), -wnd.GetMarginX(), -wnd.GetMarginY());
        int nLastTop = -1;
        for (const QString& strCall : texts) {
            const QRect rectText = RectOfCall(strCall);
            CPPUNIT_ASSERT_MESSAGE(strCall.toStdString(), rectInner.contains(rectText.topLeft()));
            CPPUNIT_ASSERT(rectText.top() >= nLastTop);
            nLastTop = rectText.top();
        }
        // The last line's text fits above the bottom margin with the computed height.
        CRecordingDC line;
        QRect rectLine;
        const int nLine = line.DrawText(strDate, rectLine, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
        CPPUNIT_ASSERT(nLastTop + nLine <= rect.height() - wnd.GetMarginY());
        // Without a working copy only the fill and the outline.
        pShape = nullptr;
        CRecordingDC empty;
        wnd.Draw(empty, rect);
        CPPUNIT_ASSERT(empty.GetCalls(QStringLiteral("DrawText")).isEmpty());
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), empty.GetCalls(QStringLiteral("Polyline")).size());
    }

    void testInformLongNameElided()
    {
        CModelFixture fx;
        CTask* pTask = fx.AddTask(fx.Root(), 11, July2024(1) + 8 * 3600, 16 * 3600);
        pTask->m_strName = QString(200, QLatin1Char('W'));
        CBase base;
        CInformWnd wnd(&base, [pTask] { return pTask; });
        CRecordingDC measure;
        const int nHeight = wnd.GetTextHeight(measure);
        QImage image(4 * nHeight, nHeight, QImage::Format_RGB32);
        image.fill(Qt::black);
        {
            QPainter painter(&image);
            CRecordingDC dc(&painter);
            wnd.Draw(dc, image.rect());
            const QStringList texts = dc.GetCalls(QStringLiteral("DrawText"));
            CPPUNIT_ASSERT(texts[0].endsWith(
                QStringLiteral(",0x%1)").arg(DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP | DT_END_ELLIPSIS, 0, 16)));
            for (int i = 1; i < 5; ++i)
                CPPUNIT_ASSERT(!(RectOfCall(texts[i]).isEmpty()) && !texts[i].contains(QStringLiteral("0x8")));
        }
        // The elided name ends inside the window: the right margin stays in the fill colour.
        const QColor fill = CDC::ToQColor(wnd.GetStyle().colourFill);
        bool bMarginClean = true;
        for (int y = 2; y < image.height() - 2; ++y) {
            for (int x = image.width() - wnd.GetMarginX() + 1; x < image.width() - 2; ++x)
                bMarginClean = bMarginClean && image.pixelColor(x, y) == fill;
        }
        VELM_ASSERT_PAINT(image, "information window with a long name", bMarginClean);
        // The outline cuts the corners: the corner pixel keeps the fill, the edge next to it
        // is the border.
        const QColor border = CDC::ToQColor(wnd.GetStyle().colourBorder);
        VELM_ASSERT_PAINT(image, "information window outline",
                          image.pixelColor(0, 0) == fill && image.pixelColor(2, 0) == border &&
                              image.pixelColor(0, 2) == border &&
                              image.pixelColor(image.width() - 1, image.height() - 1) == fill);
    }

    void testInformTakesNoActivation()
    {
        // Shown over an active window whose edit has the focus, the popup takes neither the
        // activation nor the focus.
        QWidget owner;
        QLineEdit* pEdit = new QLineEdit(&owner);
        owner.resize(300, 200);
        owner.show();
        QApplication::setActiveWindow(&owner);
        pEdit->setFocus();
        QCoreApplication::processEvents();
        QWidget* pActiveBefore = QApplication::activeWindow();
        CPPUNIT_ASSERT(pActiveBefore == &owner);
        CPPUNIT_ASSERT(QApplication::focusWidget() == pEdit);

        CModelFixture fx;
        CTask* pTask = fx.AddTask(fx.Root(), 11, July2024(1) + 8 * 3600, 16 * 3600);
        CBase base;
        CInformWnd* pWnd = new CInformWnd(
            &base, [pTask] { return pTask; }, &owner);
        CPPUNIT_ASSERT(pWnd->isWindow());
        CPPUNIT_ASSERT(pWnd->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
        CPPUNIT_ASSERT((pWnd->windowFlags() & Qt::WindowType_Mask) == Qt::ToolTip);
        CPPUNIT_ASSERT(pWnd->testAttribute(Qt::WA_ShowWithoutActivating));
        CPPUNIT_ASSERT_EQUAL(Qt::NoFocus, pWnd->focusPolicy());
        pWnd->resize(200, 50);
        pWnd->move(owner.mapToGlobal(QPoint(40, 40)));
        pWnd->show();
        QCoreApplication::processEvents();
        CPPUNIT_ASSERT(pWnd->isVisible());
        CPPUNIT_ASSERT(QApplication::activeWindow() == &owner);
        CPPUNIT_ASSERT(QApplication::focusWidget() == pEdit);
        // A click on it does not take the focus either.
        QTest::mouseClick(pWnd, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QCoreApplication::processEvents();
        CPPUNIT_ASSERT(QApplication::activeWindow() == &owner);
        CPPUNIT_ASSERT(QApplication::focusWidget() == pEdit);
        delete pWnd;
    }

private:
    CSettings m_saved;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CCaptionCellTest, "Panes");
