// Saves and exports of a generated plan large enough to take a while, from their commands in
// a shown frame: the status bar's progress bar runs to the end, the window repaints while the
// work runs, and a click given meanwhile is dropped, not carried out afterwards.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/formats/MsProjectExport.h"
#include "BaseCalss/formats/MsProjectXml.h"
#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Pack.h"
#include "Main/MainProgressBar.h"
#include "controls/MultiEditListCtrlExt.h"
#include "controls/UnattendedAnswers.h"
#include "controls/VelmoraxStatusBar.h"
#include "foundation/FileUtil.h"
#include "foundation/UnattendedMode.h"
#include "platform/Archive.h"
#include "platform/DiskFile.h"
#include "platform/ui/CommandRouter.h"
#include "platform/ui/WindowMessage.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "tests/document/DocumentFileFixture.h"
#include "tests/main/ChainedProject.h"
#include "tests/main/MainFixture.h"
#include "views/BaseListCtrl.h"
#include "views/BaseWnd.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <algorithm>
#include <functional>
#include <map>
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
// nTasks named one-day tasks in packs of 100 below the main pack, the tasks of each pack
// chained finish-start: the packs run side by side over the same 100 days, so that a view's
// time columns fit a sheet.
void FillSideBySidePacks(CPack* pMain, int nTasks)
{
    const qint64 tStart = pMain->m_timeStart;
    CPack* pPack = nullptr;
    CTask* pPrevious = nullptr;
    qint64 nId = 2;
    for (int i = 0; i < nTasks; ++i) {
        if (i % 100 == 0) {
            pPack = new CPack;
            pPack->m_nId = nId++;
            pPack->m_pParent = pMain;
            pMain->m_packs.AddTail(pPack);
            pPrevious = nullptr;
        }
        auto* pTask = new CTask;
        pTask->m_nId = nId++;
        pTask->m_strName = QStringLiteral("Task %1 of the generated project").arg(i);
        pTask->m_timeStart = tStart + (i % 100) * 86400;
        pTask->m_timeFinish = pTask->m_timeStart + 8 * 3600;
        pTask->m_pParent = pPack;
        pPack->m_tasks.AddTail(pTask);
        if (pPrevious)
            pPack->m_serials.AddTail(new CSerial(pPrevious, pTask, 0));
        pPrevious = pTask;
    }
    pMain->InvalidateIndex();
}

// The tasks of a project archive, read back.
qsizetype TasksInArchive(const QString& strPath)
{
    CDiskFile file(strPath, CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    CPack pack;
    CMapShapes mapShapes;
    CPPUNIT_ASSERT(pack.Serialize(ar, &mapShapes, true, true));
    return pack.GetTaskCount();
}

// The shown state of each of the status bar's elements.
// Opens a generated plan of side-by-side packs in the shown frame, with a status bar wide
// enough for every element, and a probe button over the view that counts paints and clicks.
QPushButton* ShowPlanWithProbe(CMainFixture& fx, int nTasks)
{
    CKalmoroDoc* pDoc = fx.OpenNew();
    FillSideBySidePacks(pDoc->m_pBase->m_pMainPack, nTasks);
    pDoc->m_pBase->m_pMainPack->RebuildTime(3, true);
    SendWindowMessage(fx.View(), CKalmoroView::nMsgReloadCtrl, 0, 0);
    fx.RetakePanel();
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
    return pButton;
}

std::map<unsigned, bool> ElementsShown(const CVelmoraxStatusBar& bar)
{
    std::map<unsigned, bool> shown;
    for (const unsigned nId : bar.GetElementIds())
        shown[nId] = bar.GetElement(nId)->isVisible();
    return shown;
}

// The reports of the progress shown, counted by the progress hook.
int s_nProgressReports = 0;
void CountReport(CMainProgressBar*, int)
{
    ++s_nProgressReports;
}

// The rows of the first sheet of an xls file as xlrd (Debian's python3-xlrd) reads them; -1
// when no Python with xlrd is there.
int SheetRowsRead(const QString& strPath)
{
    QProcess probe;
    probe.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import xlrd")});
    if (!probe.waitForFinished(60000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        return -1;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral("-c"),
                   QStringLiteral("import sys, xlrd; print(xlrd.open_workbook(sys.argv[1]).sheet_by_index(0).nrows)"),
                   strPath});
    CPPUNIT_ASSERT(process.waitForFinished(300000));
    CPPUNIT_ASSERT_EQUAL(0, process.exitCode());
    bool bOk = false;
    const int nRows = QString::fromLatin1(process.readAllStandardOutput()).trimmed().toInt(&bOk);
    CPPUNIT_ASSERT(bOk);
    return nRows;
}

// What the progress hook and the file-write watcher see of one save or export: the reports
// in their order, and for each replacing file write the reports made while it ran and
// whether the probe, asked to repaint when the file was opened, was painted before all its
// bytes were written.
struct SWrite {
    size_t nFirstReport = 0; // index of the first report made during the write
    size_t nReports = 0;
    int nPaintsAsked = -1;
    int nPaintsWritten = -1;
};
struct SStepsSeen {
    QPushButton* pButton = nullptr;
    CPaintCounter* pPaints = nullptr;
    std::vector<int> reports;
    std::vector<int> paintsAt; // the probe's paints at each report
    std::vector<SWrite> writes;
    bool bWriting = false;
};
SStepsSeen* s_pSteps = nullptr;

void StepsHook(CMainProgressBar* pProgress, int nPercent)
{
    SStepsSeen& seen = *s_pSteps;
    if (seen.reports.empty())
        pProgress->ShowPanes();
    seen.reports.push_back(nPercent);
    seen.paintsAt.push_back(seen.pPaints->m_nPaints);
    seen.pButton->update();
    if (seen.bWriting)
        ++seen.writes.back().nReports;
}

int WatchWrites(EFileWriteStep step)
{
    SStepsSeen& seen = *s_pSteps;
    if (step == EFileWriteStep::Opened) {
        seen.bWriting = true;
        SWrite write;
        write.nFirstReport = seen.reports.size();
        write.nPaintsAsked = seen.pPaints->m_nPaints;
        seen.writes.push_back(write);
        seen.pButton->update();
    } else if (step == EFileWriteStep::Written && seen.bWriting) {
        seen.bWriting = false;
        seen.writes.back().nPaintsWritten = seen.pPaints->m_nPaints;
    }
    return 0;
}

// The bytes of a file.
QByteArray FileBytes(const QString& strPath)
{
    QFile file(strPath);
    CPPUNIT_ASSERT_MESSAGE(strPath.toStdString(), file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// The export time a Microsoft Project file names as its creation date, as model time.
qint64 MsProjectExportTime(const QByteArray& bytes)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("<CreationDate>([^<]+)</CreationDate>")).match(QString::fromUtf8(bytes));
    CPPUNIT_ASSERT(match.hasMatch());
    QDateTime time = QDateTime::fromString(match.captured(1), Qt::ISODate);
    CPPUNIT_ASSERT(time.isValid());
    time.setTimeZone(QTimeZone::utc());
    return time.toSecsSinceEpoch();
}
} // namespace

class CExportProgressTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CExportProgressTest);
    CPPUNIT_TEST(testExportShowsProgressRepaintsAndDropsInput);
    CPPUNIT_TEST(testSavesAndExportsShowProgress);
    CPPUNIT_TEST(testExcelExportBeyondSheetLimitsRefusedAtOnce);
    CPPUNIT_TEST(testLongStepsInsideSavesKeepThePaint);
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

    // The project save (Save As), the project XML export and the view's Excel export of
    // 20,000 tasks, each from its command: progress shown in the status bar and rising to 100
    // percent, the button asked to repaint at the first report painted while the work still
    // runs, the click queued meanwhile never carried out, the status bar's elements shown as
    // before, and the file written whole.
    void testSavesAndExportsShowProgress()
    {
        constexpr int nTasks = 20000;
        const QString strLastName = QStringLiteral("Task %1 of the generated project").arg(nTasks - 1);
        struct SCase {
            const char* pszName;
            const char* pszFile;
            std::function<void(CMainFixture&)> run;
            std::function<void(const QString&)> check;
        };
        const SCase cases[] = {
            {"project save", "plan.kpj", [](CMainFixture& fx) { fx.Doc()->OnFileSaveAs(); },
             [](const QString& strPath) { CPPUNIT_ASSERT_EQUAL(qsizetype(nTasks), TasksInArchive(strPath)); }},
            {"project XML export", "plan.xml", [](CMainFixture& fx) { fx.Doc()->OnFileExportXML(); },
             [&strLastName](const QString& strPath) {
                 QFile file(strPath);
                 CPPUNIT_ASSERT(file.open(QIODevice::ReadOnly));
                 const QByteArray bytes = file.readAll();
                 CPPUNIT_ASSERT(bytes.trimmed().endsWith("</kalmoro>"));
                 CPPUNIT_ASSERT(bytes.contains(strLastName.toUtf8()));
             }},
            {"Excel export", "plan.xls",
             [](CMainFixture& fx) {
                 CPPUNIT_ASSERT(fx.Frame()->GetCommandRouter()->Execute(CKalmoroView::nIdTableExportExcel));
             },
             [](const QString& strPath) {
                 QFile file(strPath);
                 CPPUNIT_ASSERT(file.open(QIODevice::ReadOnly));
                 // A compound file holding the sheet of every row.
                 CPPUNIT_ASSERT(file.read(8) == QByteArray::fromHex("d0cf11e0a1b11ae1"));
                 CPPUNIT_ASSERT(file.size() > nTasks * 20);
             }},
        };
        for (const SCase& c : cases) {
            const std::string strCase = c.pszName;
            QTemporaryDir folder;
            CPPUNIT_ASSERT(folder.isValid());
            CMainFixture fx;
            QPushButton* pButton = ShowPlanWithProbe(fx, nTasks);
            CVelmoraxStatusBar* pStatus = fx.Frame()->GetStatusBar();
            const std::map<unsigned, bool> shownBefore = ElementsShown(*pStatus);
            int nClicks = 0;
            QObject::connect(pButton, &QPushButton::clicked, [&nClicks] { ++nClicks; });
            CPaintCounter paints(pButton);

            SSeen seen;
            seen.pFixture = &fx;
            seen.pButton = pButton;
            seen.pPaints = &paints;
            s_pSeen = &seen;
            const QString strPath = folder.filePath(QString::fromUtf8(c.pszFile));
            CRecordingFileDialogs dialogs;
            dialogs.m_strSavePath = strPath;
            const bool bDialogs = g_bTestModeDialogs;
            const int nDialogOk = g_nTestModeDialogOk;
            const int nDialogDelay = g_nTestModeDialogDelayMs;
            g_bTestModeDialogs = true;
            g_nTestModeDialogOk = 1;
            g_nTestModeDialogDelayMs = 0;
            CUnattendedAnswers::PushPath(strPath);
            const CMainProgressBar::ProgressHook pPrevious = CMainProgressBar::SetProgressHook(&Hook);
            c.run(fx);
            CMainProgressBar::SetProgressHook(pPrevious);
            g_bTestModeDialogs = bDialogs;
            g_nTestModeDialogOk = nDialogOk;
            g_nTestModeDialogDelayMs = nDialogDelay;
            CUnattendedAnswers::Clear();
            const int nClicksAtEnd = nClicks;
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            s_pSeen = nullptr;

            CPPUNIT_ASSERT_MESSAGE(strCase + ": progress reported", seen.reports.size() >= 10);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, 100, seen.reports.back());
            for (size_t i = 1; i < seen.reports.size(); ++i)
                CPPUNIT_ASSERT_MESSAGE(strCase, seen.reports[i] >= seen.reports[i - 1]);
            // The bar shows each report (the hook runs before the report reaches it).
            for (size_t i = 1; i < seen.reports.size(); ++i)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": report " + std::to_string(i), seen.reports[i - 1],
                                             seen.barValues[i]);
            CPPUNIT_ASSERT_MESSAGE(strCase + ": repainted while it ran", seen.nPaintsDuring > seen.nPaintsAsked);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": no click carried out during the work", 0, nClicksAtEnd);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": no click carried out afterwards", 0, nClicks);
            CPPUNIT_ASSERT_MESSAGE(strCase, StatusProgressBar(fx) == nullptr);
            CPPUNIT_ASSERT_MESSAGE(strCase + ": status bar as before", shownBefore == ElementsShown(*pStatus));
            c.check(strPath);
            fx.Frame()->hide();
        }
    }

    // The view's Excel export of a generated plan whose rows just pass an xls sheet's 65536
    // is refused at once: no progress shown, the reason named, no file written. One row
    // fewer fills the sheet and is written whole.
    void testExcelExportBeyondSheetLimitsRefusedAtOnce()
    {
        const struct {
            const char* pszName;
            int nTasks;
            int nSheetRows;
        } cases[] = {{"just over", 64886, 65537}, {"just under", 64885, 65536}};
        for (const auto& c : cases) {
            const std::string strCase = c.pszName;
            const bool bFits = c.nSheetRows <= 65536;
            QTemporaryDir folder;
            CPPUNIT_ASSERT(folder.isValid());
            CMainFixture fx;
            CKalmoroDoc* pDoc = fx.OpenNew();
            FillSideBySidePacks(pDoc->m_pBase->m_pMainPack, c.nTasks);
            pDoc->m_pBase->m_pMainPack->RebuildTime(3, true);
            SendWindowMessage(fx.View(), CKalmoroView::nMsgReloadCtrl, 0, 0);
            fx.RetakePanel();
            fx.Frame()->resize(1200, 700);
            fx.Frame()->show();
            CPPUNIT_ASSERT(QTest::qWaitForWindowExposed(fx.Frame(), 60000));
            // The Gantt list: the header's two sheet rows, the list's rows but its last three.
            auto* pListPane = dynamic_cast<CBaseListCtrl*>(fx.View()->GetViewWindow()->GetListCtrl());
            CPPUNIT_ASSERT(pListPane);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, c.nSheetRows, pListPane->GetList().GetItemCount() - 3 + 2);

            const QString strPath = folder.filePath(QStringLiteral("plan.xls"));
            CRecordingFileDialogs dialogs;
            dialogs.m_strSavePath = strPath;
            const bool bDialogs = g_bTestModeDialogs;
            const int nDialogOk = g_nTestModeDialogOk;
            const int nDialogDelay = g_nTestModeDialogDelayMs;
            g_bTestModeDialogs = true;
            g_nTestModeDialogOk = 1;
            g_nTestModeDialogDelayMs = 0;
            CUnattendedAnswers::PushPath(strPath);
            CRecordingMessageBoxPresenter presenter;
            s_nProgressReports = 0;
            const CMainProgressBar::ProgressHook pPrevious = CMainProgressBar::SetProgressHook(&CountReport);
            CPPUNIT_ASSERT(fx.Frame()->GetCommandRouter()->Execute(CKalmoroView::nIdTableExportExcel));
            CMainProgressBar::SetProgressHook(pPrevious);
            g_bTestModeDialogs = bDialogs;
            g_nTestModeDialogOk = nDialogOk;
            g_nTestModeDialogDelayMs = nDialogDelay;
            CUnattendedAnswers::Clear();

            if (!bFits) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": no progress", 0, s_nProgressReports);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, qsizetype(1), presenter.m_requests.size());
                const QString strText = presenter.m_requests.front().strText;
                CPPUNIT_ASSERT_MESSAGE(strCase, strText.contains(strPath));
                CPPUNIT_ASSERT_MESSAGE(strCase, strText.contains(QStringLiteral("65537 rows")));
                CPPUNIT_ASSERT_MESSAGE(strCase, strText.contains(QStringLiteral("65536 rows")));
                CPPUNIT_ASSERT_MESSAGE(
                    strCase + ": nothing written",
                    QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
            } else {
                CPPUNIT_ASSERT_MESSAGE(strCase + ": progress", s_nProgressReports > 0);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, qsizetype(0), presenter.m_requests.size());
                CPPUNIT_ASSERT_MESSAGE(strCase, QFile::exists(strPath));
                const int nRead = SheetRowsRead(strPath);
                if (nRead >= 0)
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": rows read back", c.nSheetRows, nRead);
            }
            fx.Frame()->hide();
        }
    }

    // The steps inside the project save and the two XML exports that are one call each (the
    // file's replacing write in every format; the project XML's time-sheet walk and its
    // document's text; the Microsoft Project file's assembly) move the status bar's progress
    // in small steps while they run, and the probe asked to repaint is painted before they
    // end. Each file holds the bytes the same save writes without any progress.
    void testLongStepsInsideSavesKeepThePaint()
    {
        constexpr int nTasks = 20000;
        struct SCase {
            const char* pszName;
            const char* pszFile;
            std::function<void(CMainFixture&)> run;
            // The same file written without progress, from the document as it is now.
            std::function<QByteArray(CMainFixture&, const QString&)> plain;
            // Where the bar stands when the stretch begins that must move in small steps up
            // to the file's write (-1: none): the project XML's from its start (its task and
            // link records, its time-sheet walk and its document's text), the Microsoft
            // Project export's from the end of its tree (the file's assembly).
            int nSmallStepsFrom;
        };
        const auto withoutFrame = [](const std::function<void()>& write) {
            CMainFrameLink* pFrame = SetMainFrameLink(nullptr);
            write();
            SetMainFrameLink(pFrame);
        };
        const SCase cases[] = {
            {"project save", "plan.kpj", [](CMainFixture& fx) { fx.Doc()->OnFileSaveAs(); },
             [&withoutFrame](CMainFixture& fx, const QString& strPath) {
                 const QString strPlain = strPath + QStringLiteral(".plain");
                 withoutFrame([&] { CPPUNIT_ASSERT(fx.Doc()->OnSaveDocument(strPlain)); });
                 return FileBytes(strPlain);
             },
             -1},
            {"project XML export", "plan.xml", [](CMainFixture& fx) { fx.Doc()->OnFileExportXML(); },
             [&withoutFrame](CMainFixture& fx, const QString& strPath) {
                 const QString strPlain = strPath + QStringLiteral(".plain");
                 withoutFrame([&] { CPPUNIT_ASSERT(fx.Doc()->SaveXML(strPlain)); });
                 return FileBytes(strPlain);
             },
             0},
            {"Microsoft Project export", "plan-msp.xml", [](CMainFixture& fx) { fx.Doc()->OnFileExportMSP(); },
             [](CMainFixture& fx, const QString& strPath) {
                 return BuildMsProjectBytes(fx.Doc()->m_pBase->m_pMainPack, MsProjectExportTime(FileBytes(strPath)),
                                            LoadMsProjectTemplateText());
             },
             80},
        };
        for (const SCase& c : cases) {
            const std::string strCase = c.pszName;
            QTemporaryDir folder;
            CPPUNIT_ASSERT(folder.isValid());
            CMainFixture fx;
            QPushButton* pButton = ShowPlanWithProbe(fx, nTasks);
            CPaintCounter paints(pButton);

            SStepsSeen seen;
            seen.pButton = pButton;
            seen.pPaints = &paints;
            s_pSteps = &seen;
            const QString strPath = folder.filePath(QString::fromUtf8(c.pszFile));
            CRecordingFileDialogs dialogs;
            dialogs.m_strSavePath = strPath;
            const bool bDialogs = g_bTestModeDialogs;
            const int nDialogOk = g_nTestModeDialogOk;
            const int nDialogDelay = g_nTestModeDialogDelayMs;
            g_bTestModeDialogs = true;
            g_nTestModeDialogOk = 1;
            g_nTestModeDialogDelayMs = 0;
            CUnattendedAnswers::PushPath(strPath);
            const CMainProgressBar::ProgressHook pPrevious = CMainProgressBar::SetProgressHook(&StepsHook);
            const FileWriteStepHook pPreviousWatcher = SetFileWriteStepHook(&WatchWrites);
            c.run(fx);
            SetFileWriteStepHook(pPreviousWatcher);
            CMainProgressBar::SetProgressHook(pPrevious);
            g_bTestModeDialogs = bDialogs;
            g_nTestModeDialogOk = nDialogOk;
            g_nTestModeDialogDelayMs = nDialogDelay;
            CUnattendedAnswers::Clear();
            s_pSteps = nullptr;

            CPPUNIT_ASSERT_MESSAGE(strCase + ": progress shown", !seen.reports.empty());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, 100, seen.reports.back());
            // The file's write: the bar moves while its bytes go out, and the window repaints.
            const auto written = std::find_if(seen.writes.begin(), seen.writes.end(),
                                              [](const SWrite& write) { return write.nReports >= 2; });
            CPPUNIT_ASSERT_MESSAGE(strCase + ": progress during the file's write", written != seen.writes.end());
            CPPUNIT_ASSERT_MESSAGE(strCase + ": repainted during the file's write",
                                   written->nPaintsWritten > written->nPaintsAsked);
            for (size_t i = written->nFirstReport + 1; i < written->nFirstReport + written->nReports; ++i)
                CPPUNIT_ASSERT_MESSAGE(strCase, seen.reports[i] >= seen.reports[i - 1]);
            if (c.nSmallStepsFrom >= 0) {
                // Up to the file's write: the bar moves in small steps, the probe repainted on
                // the way.
                size_t nFrom = written->nFirstReport;
                while (nFrom > 0 && seen.reports[nFrom - 1] > c.nSmallStepsFrom)
                    --nFrom;
                CPPUNIT_ASSERT_MESSAGE(strCase + ": the stretch's start reported", nFrom > 0);
                --nFrom;
                const size_t nTo = written->nFirstReport;
                CPPUNIT_ASSERT_MESSAGE(strCase + ": progress before the write " + std::to_string(nTo - nFrom - 1),
                                       nTo - nFrom - 1 >= 3);
                for (size_t i = nFrom + 1; i <= nTo; ++i)
                    CPPUNIT_ASSERT_MESSAGE(strCase + ": small steps, " + std::to_string(seen.reports[i - 1]) + " to " +
                                               std::to_string(seen.reports[i]),
                                           seen.reports[i] - seen.reports[i - 1] <= 4);
                CPPUNIT_ASSERT_MESSAGE(strCase + ": repainted before the write",
                                       seen.paintsAt[nTo] > seen.paintsAt[nFrom]);
            }
            // The same bytes as a write without progress.
            const QByteArray bytes = FileBytes(strPath);
            CPPUNIT_ASSERT_MESSAGE(strCase + ": a file", bytes.size() > nTasks * 20);
            CPPUNIT_ASSERT_MESSAGE(strCase + ": the same bytes as without progress", bytes == c.plain(fx, strPath));
            fx.Frame()->hide();
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CExportProgressTest, "MainFrame");
