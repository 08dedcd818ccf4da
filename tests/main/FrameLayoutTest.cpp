#include "BaseCalss/pool/ResourceReference.h"
#include "Main/MainFramePlacement.h"
#include "controls/RibbonBar.h"
#include "controls/SupperBar.h"
#include "controls/VelmoraxStatusBar.h"
#include "controls/WindowPlacement.h"
#include "foundation/ResourceStrings.h"
#include "foundation/MessageBox.h"
#include "tests/QtGeometryTraits.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "tests/main/MainFixture.h"
#include "tests/platform/WindowTestSupport.h"

#include <QFile>
#include <QScreen>
#include <QTemporaryDir>

namespace
{
// A shown frame with a new project, at a size that fits the offscreen screen.
class CShownFrame
{
public:
    CShownFrame()
    {
        fx.OpenNew();
        fx.Frame()->showNormal();
        fx.Frame()->resize(700, 500);
        QCoreApplication::processEvents();
    }
    CMainFrame* Frame() const { return fx.Frame(); }
    QSize Client() const { return fx.Frame()->size(); }
    bool PropertiesBarShown() const { return Frame()->GetSupperBar()->isVisibleTo(Frame()); }
    bool StatusBarShown() const { return Frame()->GetStatusBar()->isVisibleTo(Frame()); }

    CMainFixture fx;
};

SMcpWindowLayoutRequest SizeRequest(int cx, int cy)
{
    SMcpWindowLayoutRequest request;
    request.bSetSize = true;
    request.nWidth = cx;
    request.nHeight = cy;
    return request;
}

// Notes whether the properties bar was shown when the save question came.
class CBarAtQuestion : public CRecordingMessageBoxPresenter
{
public:
    CBarAtQuestion(CMainFrame* pFrame, qint64 nAnswer) : CRecordingMessageBoxPresenter(nAnswer), m_pFrame(pFrame) {}
    qint64 Present(const SMessageBoxRequest& request) override
    {
        m_bBarShown = m_pFrame->GetSupperBar()->isVisibleTo(m_pFrame);
        return CRecordingMessageBoxPresenter::Present(request);
    }
    CMainFrame* m_pFrame;
    bool m_bBarShown = false;
};
} // namespace

class CFrameLayoutTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CFrameLayoutTest);
    CPPUNIT_TEST(testClientSizeLimits);
    CPPUNIT_TEST(testBeyondTheWorkAreaNamesTheSizes);
    CPPUNIT_TEST(testRestoreReturnsToSizeBeforeFirstRequest);
    CPPUNIT_TEST(testRestoreKeepsWhatTheUserChanged);
    CPPUNIT_TEST(testBarsOnlyKeepTheClientSize);
    CPPUNIT_TEST(testMaximisedFollowsTheWorkArea);
    CPPUNIT_TEST(testRefusedSizeKeepsTheWindowMaximised);
    CPPUNIT_TEST(testClosingRestoresBeforeTheQuestion);
    CPPUNIT_TEST(testReloadReferenceTakesThePoolFile);
    CPPUNIT_TEST(testDefaultPlacementRect);
    CPPUNIT_TEST(testOpensAtDefaultWithoutStoredPlacement);
    CPPUNIT_TEST_SUITE_END();

public:
    // Nine tenths of the work area each way (rounded down), centred: the margins on either
    // side differ by a pixel at most.
    void testDefaultPlacementRect()
    {
        const struct {
            const char* name;
            QRect rectWork;
            QRect rectExpected;
        } cases[] = {
            {"offscreen screen", QRect(0, 0, 800, 600), QRect(40, 30, 720, 540)},
            {"below a top panel", QRect(0, 32, 1600, 868), QRect(80, 75, 1440, 781)},
            {"second screen", QRect(1920, 0, 1280, 1024), QRect(1984, 51, 1152, 921)},
            {"no work area", QRect(), QRect()},
        };
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.rectExpected, GetDefaultMainFramePlacement(c.rectWork));
    }

    // Without a stored placement, or with one that does not parse, the window is put at the
    // default rectangle before it is maximised (a window manager maximises it; without one
    // it stays there instead of its small size hint). A stored placement wins.
    void testOpensAtDefaultWithoutStoredPlacement()
    {
        const struct {
            const char* name;
            const char* pszPlacement;
        } cases[] = {
            {"nothing stored", ""},
            {"unreadable placement", "wide,open"},
        };
        for (const auto& c : cases) {
            CMainFixture fx;
            fx.OpenNew();
            g_settings.Placement.MainFrame = QString::fromLatin1(c.pszPlacement);
            fx.Frame()->RestoreWorkspace();
            QCoreApplication::processEvents();
            const QRect rectWork = fx.Frame()->screen()->availableGeometry();
            CPPUNIT_ASSERT_MESSAGE(c.name, fx.Frame()->isMaximized());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, GetDefaultMainFramePlacement(rectWork), fx.Frame()->normalGeometry());
            fx.Frame()->showNormal();
            QCoreApplication::processEvents();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, GetDefaultMainFramePlacement(rectWork), fx.Frame()->geometry());
        }
        CMainFixture fx;
        fx.OpenNew();
        g_settings.Placement.MainFrame = QStringLiteral("0,1,-1,-1,-1,-1,10,20,610,420,96");
        fx.Frame()->RestoreWorkspace();
        QCoreApplication::processEvents();
        CPPUNIT_ASSERT(!fx.Frame()->isMaximized());
        CPPUNIT_ASSERT_EQUAL(QRect(10, 20, 600, 400), fx.Frame()->geometry());
    }

    void testClientSizeLimits()
    {
        CShownFrame f;
        const struct {
            const char* name;
            int cx;
            int cy;
            bool bOk;
        } cases[] = {
            {"399 x 300", 399, 300, false},
            {"400 x 299", 400, 299, false},
            {"400 x 300", 400, 300, true},
            {"520 x 410", 520, 410, true},
            {"beyond the work area", 100000, 400, false},
        };
        for (const auto& c : cases) {
            const QSize before = f.Client();
            QString strError;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bOk, f.Frame()->SetMcpClientSize(c.cx, c.cy, strError));
            if (c.bOk) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, QSize(c.cx, c.cy), f.Client());
                CPPUNIT_ASSERT_MESSAGE(c.name, strError.isEmpty());
            } else {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, before, f.Client());
                CPPUNIT_ASSERT_MESSAGE(c.name, strError.contains(QString::number(c.cx)));
            }
        }
    }

    // A size beyond the work area is refused with the asked size, the work area and the most
    // that fits (the work area less the border), in that order.
    void testBeyondTheWorkAreaNamesTheSizes()
    {
        CShownFrame f;
        const QScreen* pScreen = f.Frame()->screen();
        CPPUNIT_ASSERT(pScreen != nullptr);
        const QRect rectWork = pScreen->availableGeometry();
        const int nBorderWidth = f.Frame()->frameGeometry().width() - f.Frame()->width();
        const int nBorderHeight = f.Frame()->frameGeometry().height() - f.Frame()->height();
        const int nFitWidth = rectWork.width() - nBorderWidth;
        const int nFitHeight = rectWork.height() - nBorderHeight;
        const struct {
            const char* name;
            int cx;
            int cy;
        } cases[] = {
            {"too wide", nFitWidth + 1, 420},
            {"too high", 610, nFitHeight + 7},
            {"both", nFitWidth + 300, nFitHeight + 200},
        };
        for (const auto& c : cases) {
            QString strError;
            CPPUNIT_ASSERT_MESSAGE(c.name, !f.Frame()->SetMcpClientSize(c.cx, c.cy, strError));
            const QString strExpected =
                QStringLiteral("A client area of %1 x %2 pixels does not fit the screen's work area of %3 x %4 "
                               "pixels; at most %5 x %6 pixels fit.")
                    .arg(c.cx)
                    .arg(c.cy)
                    .arg(rectWork.width())
                    .arg(rectWork.height())
                    .arg(nFitWidth)
                    .arg(nFitHeight);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, strExpected.toStdString(), strError.toStdString());
        }
    }

    // Two size requests in a row, then the restore: the window is back at its size before
    // the first request, and the memory is empty.
    void testRestoreReturnsToSizeBeforeFirstRequest()
    {
        CShownFrame f;
        QString strError;
        CPPUNIT_ASSERT(f.Frame()->McpApplyWindowLayout(SizeRequest(500, 400), strError));
        CPPUNIT_ASSERT(f.Frame()->McpApplyWindowLayout(SizeRequest(600, 450), strError));
        CPPUNIT_ASSERT_EQUAL(QSize(600, 450), f.Client());
        f.Frame()->McpRestoreViewLayout();
        CPPUNIT_ASSERT_EQUAL(QSize(700, 500), f.Client());
        CPPUNIT_ASSERT(!f.Frame()->GetMcpLayoutMemory().bSizeChanged);
        CPPUNIT_ASSERT(f.Frame()->GetMcpLayoutMemory().strPlacementBefore.isEmpty());
        // A failed request remembers nothing.
        CPPUNIT_ASSERT(!f.Frame()->McpApplyWindowLayout(SizeRequest(399, 300), strError));
        CPPUNIT_ASSERT(!f.Frame()->GetMcpLayoutMemory().bSizeChanged);
    }

    // What the user changed after a request stays: a window resized by hand, a bar shown
    // again, a ribbon put back by hand.
    void testRestoreKeepsWhatTheUserChanged()
    {
        CShownFrame f;
        QString strError;
        CPPUNIT_ASSERT(f.Frame()->McpApplyWindowLayout(SizeRequest(500, 400), strError));
        f.Frame()->resize(650, 420);
        SMcpWindowLayoutRequest bars;
        bars.bSetStatusBar = true;
        bars.bStatusBarVisible = false;
        bars.bSetRibbon = true;
        bars.bRibbonMinimized = true;
        CPPUNIT_ASSERT(f.Frame()->McpApplyWindowLayout(bars, strError));
        CPPUNIT_ASSERT(!f.StatusBarShown());
        CPPUNIT_ASSERT(f.Frame()->GetRibbonBar()->IsMinimized());
        f.Frame()->GetRibbonBar()->SetMinimized(false);
        f.Frame()->McpRestoreViewLayout();
        CPPUNIT_ASSERT_EQUAL(QSize(650, 420), f.Client());
        CPPUNIT_ASSERT(f.StatusBarShown());
        CPPUNIT_ASSERT(!f.Frame()->GetRibbonBar()->IsMinimized());

        // Unchanged by the user, the bars and the ribbon come back.
        CPPUNIT_ASSERT(f.Frame()->McpApplyWindowLayout(bars, strError));
        f.Frame()->McpRestoreViewLayout();
        CPPUNIT_ASSERT(f.StatusBarShown());
        CPPUNIT_ASSERT(!f.Frame()->GetRibbonBar()->IsMinimized());
    }

    // Maximised, the window reports it and fills the offscreen work area; a size request
    // restores it first and sizes it inside the work area; the restore at closing brings
    // the maximised state back.
    void testMaximisedFollowsTheWorkArea()
    {
        CShownFrame f;
        const QRect rectWork = f.Frame()->screen()->availableGeometry();
        f.Frame()->showMaximized();
        QCoreApplication::processEvents();
        SMainFrameLayoutInfo info;
        f.Frame()->GetLayoutInfo(info);
        CPPUNIT_ASSERT(info.bMaximized);
        CPPUNIT_ASSERT_EQUAL(f.Frame()->size(), QSize(info.nClientWidth, info.nClientHeight));
        CPPUNIT_ASSERT(rectWork.contains(f.Frame()->frameGeometry()));

        QString strError;
        CPPUNIT_ASSERT(f.Frame()->McpApplyWindowLayout(SizeRequest(520, 410), strError));
        CPPUNIT_ASSERT(!f.Frame()->isMaximized());
        CPPUNIT_ASSERT_EQUAL(QSize(520, 410), f.Client());
        f.Frame()->GetLayoutInfo(info);
        CPPUNIT_ASSERT(!info.bMaximized);
        CPPUNIT_ASSERT_EQUAL(QSize(520, 410), QSize(info.nClientWidth, info.nClientHeight));
        CPPUNIT_ASSERT(info.nWindowWidth >= 520 && info.nWindowHeight >= 410);
        CPPUNIT_ASSERT(rectWork.contains(f.Frame()->frameGeometry()));

        f.Frame()->McpRestoreViewLayout();
        QCoreApplication::processEvents();
        CPPUNIT_ASSERT(f.Frame()->isMaximized());

        // One pixel wider than the work area allows is refused and changes nothing.
        f.Frame()->showNormal();
        f.Frame()->resize(520, 410);
        QCoreApplication::processEvents();
        const int nBorder = f.Frame()->frameGeometry().width() - f.Frame()->width();
        CPPUNIT_ASSERT(!f.Frame()->SetMcpClientSize(rectWork.width() - nBorder + 1, 410, strError));
        CPPUNIT_ASSERT_EQUAL(QSize(520, 410), f.Client());
        CPPUNIT_ASSERT(f.Frame()->SetMcpClientSize(rectWork.width() - nBorder, 410, strError));
        CPPUNIT_ASSERT_EQUAL(QSize(rectWork.width() - nBorder, 410), f.Client());
    }

    // A refused size request on a maximised window changes nothing: the window stays
    // maximised at its size, nothing is remembered, and closing leaves it maximised.
    void testRefusedSizeKeepsTheWindowMaximised()
    {
        CShownFrame f;
        const QRect rectWork = f.Frame()->screen()->availableGeometry();
        f.Frame()->showMaximized();
        QCoreApplication::processEvents();
        CPPUNIT_ASSERT(f.Frame()->isMaximized());
        const QSize maximised = f.Client();
        const QString strPlacement = GetWindowPlacementText(f.Frame());
        QString strError;
        CPPUNIT_ASSERT(!f.Frame()->McpApplyWindowLayout(SizeRequest(rectWork.width() + 1, 400), strError));
        CPPUNIT_ASSERT(strError.startsWith(LoadResourceString(34622).section(u'%', 0, 0)));
        QCoreApplication::processEvents();
        CPPUNIT_ASSERT(f.Frame()->isMaximized());
        CPPUNIT_ASSERT_EQUAL(maximised, f.Client());
        CPPUNIT_ASSERT_EQUAL(strPlacement, GetWindowPlacementText(f.Frame()));
        CPPUNIT_ASSERT(!f.Frame()->GetMcpLayoutMemory().bSizeChanged);
        f.Frame()->McpRestoreViewLayout();
        QCoreApplication::processEvents();
        CPPUNIT_ASSERT(f.Frame()->isMaximized());
    }

    // A request that only hides the properties bar keeps the client size.
    void testBarsOnlyKeepTheClientSize()
    {
        CShownFrame f;
        CPPUNIT_ASSERT(f.PropertiesBarShown());
        const QSize before = f.Client();
        SMcpWindowLayoutRequest request;
        request.bSetPropertiesBar = true;
        request.bPropertiesBarVisible = false;
        QString strError;
        CPPUNIT_ASSERT(f.Frame()->McpApplyWindowLayout(request, strError));
        CPPUNIT_ASSERT(!f.PropertiesBarShown());
        CPPUNIT_ASSERT_EQUAL(before, f.Client());
        SMainFrameLayoutInfo info;
        f.Frame()->GetLayoutInfo(info);
        CPPUNIT_ASSERT(!info.bPropertiesBarVisible);
        CPPUNIT_ASSERT_EQUAL(before.width(), info.nClientWidth);
        CPPUNIT_ASSERT(info.nDpi > 0);
    }

    // Closing while a request hid the properties bar shows it again before the save
    // question; Cancel keeps the window.
    void testClosingRestoresBeforeTheQuestion()
    {
        CShownFrame f;
        SMcpWindowLayoutRequest request;
        request.bSetPropertiesBar = true;
        request.bPropertiesBarVisible = false;
        QString strError;
        CPPUNIT_ASSERT(f.Frame()->McpApplyWindowLayout(request, strError));
        f.fx.Doc()->SetModifiedFlag(true);
        CBarAtQuestion boxes(f.Frame(), IDCANCEL);
        CPPUNIT_ASSERT(!f.Frame()->close());
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), boxes.m_requests.size());
        CPPUNIT_ASSERT(boxes.m_bBarShown);
        CPPUNIT_ASSERT(f.Frame()->isVisible());
    }

    // WM_USER+128 reloads the pool from its file, also when the file time did not change.
    void testReloadReferenceTakesThePoolFile()
    {
        CMainFixture fx;
        fx.OpenNew();
        QTemporaryDir dir;
        const QString strPath = dir.filePath(QStringLiteral("pool.xml"));
        QFile source(qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/pool/poolcache.xml"));
        CPPUNIT_ASSERT(source.open(QIODevice::ReadOnly));
        QByteArray bytes = source.readAll();
        CPPUNIT_ASSERT(bytes.contains("name=\"Standard\""));
        bytes.replace("name=\"Standard\"", "name=\"Standard reloaded\"");
        QFile target(strPath);
        CPPUNIT_ASSERT(target.open(QIODevice::WriteOnly));
        target.write(bytes);
        target.close();
        g_reference.m_strFileName = strPath;
        CPPUNIT_ASSERT(!g_reference.m_pXmlDocument.GetXml().contains(QStringLiteral("Standard reloaded")));
        CPPUNIT_ASSERT_EQUAL(qintptr(1), SendWindowMessage(fx.Frame(), CMainFrame::nMsgReloadReference, 0, 0));
        CPPUNIT_ASSERT(g_reference.m_pXmlDocument.GetXml().contains(QStringLiteral("Standard reloaded")));
        CPPUNIT_ASSERT_EQUAL(strPath, g_reference.m_strFileName);

        // A pool file that is gone leaves the pool in use as it is.
        QFile::remove(strPath);
        CPPUNIT_ASSERT_EQUAL(qintptr(1), SendWindowMessage(fx.Frame(), CMainFrame::nMsgReloadReference, 0, 0));
        CPPUNIT_ASSERT(g_reference.m_pXmlDocument.GetXml().contains(QStringLiteral("Standard reloaded")));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CFrameLayoutTest, "MainFrame");
