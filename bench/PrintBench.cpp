// Print preview of a large view: a generated project of 10,000 tasks (the plain project of
// the document benchmarks) opened in the Gantt view with every row open, previewed on A4
// landscape at the default print scale with page numbers and cut marks. Prints the time to
// the first page (the layout and one recorded page) and to the whole document (every page
// recorded), each the median of three runs, with the page grid; beside the wall clock the
// process's processor time, which a machine busy with other work inflates far less.
//   velm_print_bench [TASKS]          (default 10000)
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/ProgramState.h"
#include "Main/KalmoroDocTemplate.h"
#include "Main/KalmoroView.h"
#include "Main/MainFrm.h"
#include "foundation/Settings.h"
#include "platform/ui/WindowMessage.h"
#include "views/BaseWnd.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "BenchDocumentProject.h"

namespace
{
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double CpuMs()
{
    return double(std::clock()) * 1000.0 / CLOCKS_PER_SEC;
}

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    const int nTasks = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    g_bSaveSettingsOnExit = false;
    g_nSourceHandOver = 0;

    QTemporaryDir dir;
    const QString strPath = dir.filePath(QStringLiteral("print.kpj"));
    {
        auto pPool = MakePool(false);
        g_reference.m_pXmlDocument.LoadXml(pPool->m_pXmlDocument.GetXml());
        g_reference.BuildCaches();
        CKalmoroDoc doc;
        CPack* pMain = doc.m_pBase->m_pMainPack;
        Generate(pMain, &g_reference, nTasks, false);
        pMain->m_nId = 0;
        pMain->m_strName = QStringLiteral("print");
        pMain->InvalidateIndex();
        pMain->RebuildTime(3, true);
        if (!doc.OnSaveDocument(strPath)) {
            std::fprintf(stderr, "the project could not be written\n");
            return 1;
        }
        doc.OnCloseDocument();
    }

    g_settings.Print.bPageNumber = 1;
    g_settings.Print.bPageBorderMarker = 1;
    g_settings.Print.nPaperSize = 9;
    g_settings.Print.nOrientation = 2;
    CKalmoroDocTemplate tmpl;
    if (!tmpl.OpenDocumentFile(strPath, false)) {
        std::fprintf(stderr, "the project does not open\n");
        return 1;
    }
    tmpl.GetFrame()->resize(1600, 900);
    tmpl.GetFrame()->show();
    CKalmoroView* pView = tmpl.GetFrame()->GetActiveView();
    SendWindowMessage(pView, CKalmoroView::nMsgChangeControl, 2, 0);
    Settle();
    CKalmoroDoc* pDoc = tmpl.GetDocument();
    if (!pDoc->SubprojectExpand(pDoc->m_pBase->m_pMainPack, CKalmoroDoc::nExpandAll)) {
        std::fprintf(stderr, "the project's packs do not open\n");
        return 1;
    }
    Settle();

    const QSize sizePage = CKalmoroView::GetPreviewPageSize();
    std::vector<double> first, whole, firstCpu, wholeCpu;
    int nPages = 0;
    for (int nRun = 0; nRun < 3; ++nRun) {
        QElapsedTimer clock;
        double dCpu = CpuMs();
        clock.start();
        {
            CPrintInfo info;
            info.SetFromToPage(1, 1);
            const QList<QPicture> pages = CPrintLoop::Preview(*pView, sizePage, CKalmoroView::nPreviewDpi, info);
            if (pages.isEmpty())
                return 1;
        }
        first.push_back(double(clock.nsecsElapsed()) / 1e6);
        firstCpu.push_back(CpuMs() - dCpu);
        dCpu = CpuMs();
        clock.restart();
        {
            CPrintInfo info;
            nPages = int(CPrintLoop::Preview(*pView, sizePage, CKalmoroView::nPreviewDpi, info).size());
        }
        whole.push_back(double(clock.nsecsElapsed()) / 1e6);
        wholeCpu.push_back(CpuMs() - dCpu);
    }
    const CBaseWnd* pWnd = pView->GetViewWindow();
    std::printf("print preview, %d tasks of the %s project, every row open: %d pages (%d across, %d down)\n", nTasks,
                ProjectKindName(false), nPages, pWnd->m_nPrintPagesX, pWnd->m_nPrintPagesY);
    std::printf("first page      median %9.1f ms  (processor %9.1f ms)\n", Median(first), Median(firstCpu));
    std::printf("whole document  median %9.1f ms  (processor %9.1f ms)  %.2f ms per page\n", Median(whole),
                Median(wholeCpu), Median(whole) / std::max(1, nPages));
    tmpl.CloseAll();
    return 0;
}
