// Exports of a generated plan large enough to take a while, from the export command in a
// shown frame: the status bar's progress bar runs to the end, the window repaints while the
// export works, and a click given meanwhile is dropped, not carried out afterwards.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/Pack.h"
#include "Main/MainProgressBar.h"
#include "controls/VelmoraxStatusBar.h"
#include "tests/document/DocumentFileFixture.h"
#include "tests/main/ChainedProject.h"
#include "tests/main/MainFixture.h"

#include <QFile>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <string>
#include <vector>

namespace
{
// Counts the paints of a widget.
class CPaintCounter : public QObject
{
public:
    explicit CPaintCounter(QWidget* pWidget) { pWidget->installEventFilter(this); }
    int m_nPaints = 0;

protected:
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Paint)
            ++m_nPaints;
        return false;
    }
};

// What the progress hook sees of one export.
struct SSeen {
    CMainFixture* pFixture = nullptr;
    QPushButton* pButton = nullptr;
    CPaintCounter* pPaints = nullptr;
    std::vector<int> reports;   // the percentages reported
    std::vector<int> barValues; // the status bar's progress bar at each report (-1: none)
    int nPaintsAsked = -1;      // the button's paints when its repaint was asked
    int nPaintsDuring = -1;     // the button's paints at the last report
    int nClicksDuring = 0;
};
SSeen* s_pSeen = nullptr;

QProgressBar* StatusProgressBar(const CMainFixture& fx)
{
    return qobject_cast<QProgressBar*>(fx.Frame()->GetStatusBar()->GetElement(CMainProgressBar::nIdProgressBar));
}

// At the first report: the bar is shown at once (not after its delay, so that a fast machine
// sees it too), the button is asked to repaint and a click on it arrives, as the window
// system queues a person's click while the thread is busy.
void Hook(CMainProgressBar* pProgress, int nPercent)
{
    SSeen& seen = *s_pSeen;
    if (seen.reports.empty()) {
        pProgress->ShowPanes();
        seen.nPaintsAsked = seen.pPaints->m_nPaints;
        seen.pButton->update();
        const QPointF point(seen.pButton->rect().center());
        const QPointF global = seen.pButton->mapToGlobal(point);
        QCoreApplication::postEvent(seen.pButton, new QMouseEvent(QEvent::MouseButtonPress, point, global,
                                                                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(seen.pButton, new QMouseEvent(QEvent::MouseButtonRelease, point, global,
                                                                  Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    }
    seen.reports.push_back(nPercent);
    const QProgressBar* pBar = StatusProgressBar(*seen.pFixture);
    seen.barValues.push_back(pBar ? pBar->value() : -1);
    seen.nPaintsDuring = seen.pPaints->m_nPaints;
}
} // namespace

class CExportProgressTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CExportProgressTest);
    CPPUNIT_TEST(testExportShowsProgressRepaintsAndDropsInput);
    CPPUNIT_TEST_SUITE_END();

public:
    // The Microsoft Project export of 20,000 tasks: reports rise to 100 percent and the
    // status bar's bar follows them; the button asked to repaint at the first report is
    // painted while the export still runs; the click queued meanwhile is never carried out;
    // the file is written whole and the bar is gone at the end.
    void testExportShowsProgressRepaintsAndDropsInput()
    {
        QTemporaryDir folder;
        CPPUNIT_ASSERT(folder.isValid());
        CMainFixture fx;
        CKalmoroDoc* pDoc = fx.OpenNew();
        FillChainedProject(pDoc->m_pBase->m_pMainPack, 20000, true);
        pDoc->m_pBase->m_pMainPack->RebuildTime(3, true);
        fx.Frame()->resize(1200, 700);
        fx.Frame()->show();
        CPPUNIT_ASSERT(QTest::qWaitForWindowExposed(fx.Frame(), 60000));
        CVelmoraxStatusBar* pStatus = fx.Frame()->GetStatusBar();
        pStatus->resize(4000, pStatus->height());
        pStatus->resize(4000 - pStatus->GetFreeWidth() + 1000, pStatus->height());

        auto* pButton = new QPushButton(QStringLiteral("probe"), fx.Frame());
        pButton->setGeometry(10, 200, 120, 30);
        pButton->show();
        pButton->raise();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        int nClicks = 0;
        QObject::connect(pButton, &QPushButton::clicked, [&nClicks] { ++nClicks; });
        CPaintCounter paints(pButton);

        SSeen seen;
        seen.pFixture = &fx;
        seen.pButton = pButton;
        seen.pPaints = &paints;
        s_pSeen = &seen;
        CRecordingFileDialogs dialogs;
        const QString strPath = folder.filePath(QStringLiteral("export.xml"));
        dialogs.m_strSavePath = strPath;
        const CMainProgressBar::ProgressHook pPrevious = CMainProgressBar::SetProgressHook(&Hook);
        pDoc->OnFileExportMSP();
        CMainProgressBar::SetProgressHook(pPrevious);
        const int nClicksAtEnd = nClicks;
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        s_pSeen = nullptr;

        CPPUNIT_ASSERT_MESSAGE("reports", seen.reports.size() >= 50);
        CPPUNIT_ASSERT_EQUAL(100, seen.reports.back());
        for (size_t i = 1; i < seen.reports.size(); ++i)
            CPPUNIT_ASSERT(seen.reports[i] >= seen.reports[i - 1]);
        // The bar shows each report (the hook runs before the report reaches it).
        for (size_t i = 1; i < seen.reports.size(); ++i)
            CPPUNIT_ASSERT_EQUAL_MESSAGE("report " + std::to_string(i), seen.reports[i - 1], seen.barValues[i]);
        CPPUNIT_ASSERT_MESSAGE("repainted while the export ran", seen.nPaintsDuring > seen.nPaintsAsked);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("no click carried out during the export", 0, nClicksAtEnd);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("no click carried out afterwards", 0, nClicks);
        CPPUNIT_ASSERT(StatusProgressBar(fx) == nullptr);
        // The bar's other elements stay as they were: the view buttons show.
        for (const unsigned nId : {11142u, 11144u, 11152u})
            CPPUNIT_ASSERT_MESSAGE(std::to_string(nId), pStatus->GetElement(nId)->isVisible());
        QFile file(strPath);
        CPPUNIT_ASSERT(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        CPPUNIT_ASSERT(bytes.trimmed().endsWith("</Project>"));
        CPPUNIT_ASSERT(bytes.count("<Task>") >= 20000);
        fx.Frame()->hide();
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CExportProgressTest, "MainFrame");
