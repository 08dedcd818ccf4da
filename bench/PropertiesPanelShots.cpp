// Pictures of the properties panel in the running program, for a person to check the layout:
// the program starts as velmorax does with a project of three tasks, a link and a subproject,
// then the document shows a task, the link and the subproject in the panel, and the main
// window is saved after each as DIR/panel-task.png, panel-link.png and panel-subproject.png
// (with the suffix given, e.g. "-144"). Run it under a display server (Xvfb) with
// QT_SCALE_FACTOR for other resolutions.
//   velm_properties_panel_shots DIR [SUFFIX]
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "Main/KalmoroApp.h"
#include "Main/MainFrm.h"
#include "foundation/SilentMode.h"
#include "foundation/UnattendedMode.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QPoint>

#include <cstdio>

namespace
{
void Settle(int nMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < nMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}
} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: velm_properties_panel_shots DIR [SUFFIX]\n");
        return 2;
    }
    const QDir folder(arguments.at(1));
    const QString strSuffix = arguments.size() > 2 ? arguments.at(2) : QString();
    g_bSilent = true;
    // Boxes of the start (a missing pool, say) close themselves.
    g_bTestModeDialogs = true;
    g_nTestModeDialogDelayMs = 10;
    CKalmoroApp app;
    app.InitInstance({});
    g_bTestModeDialogs = false;
    CMainFrame* pFrame = app.GetMainFrame();
    CKalmoroDoc* pDoc = pFrame ? pFrame->GetDocument() : nullptr;
    if (!pDoc) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    pFrame->showNormal();
    pFrame->resize(1280, 800);
    CPack* pRoot = pDoc->m_pBase->m_pMainPack;
    const qint64 tStart = pRoot->GetStartTime();
    const qint64 nDay = 86400;
    CTask* pFirst = pRoot->NewTask(pRoot, 1, QPoint(), tStart, tStart + 2 * nDay, 2 * nDay, false, 0);
    CTask* pSecond = pRoot->NewTask(pRoot, 2, QPoint(), tStart, tStart + 3 * nDay, 3 * nDay, false, 0);
    pFirst->m_strName = QStringLiteral("Excavate the foundation pit");
    pSecond->m_strName = QStringLiteral("Pour the foundation slab");
    CPack* pSub = pRoot->NewPack(pRoot, 3, QPoint(), tStart, tStart + 4 * nDay);
    pSub->m_strName = QStringLiteral("Shell construction");
    CTask* pInner = pRoot->NewTask(pSub, 1, QPoint(), tStart, tStart + 2 * nDay, 2 * nDay, false, 0);
    pInner->m_strName = QStringLiteral("Walls");
    auto* pLink = new CSerial(pFirst, pSecond, 0);
    pLink->m_nDelayTime = 2 * 3600;
    pRoot->m_serials.AddTail(pLink);
    pRoot->RebuildTime(3, true);
    Settle(500);
    int nCode = 0;
    const auto shoot = [&](const QString& strName) {
        Settle(400);
        const QString strPath = folder.filePath(QStringLiteral("panel-%1%2.png").arg(strName, strSuffix));
        if (!pFrame->grab().save(strPath, "PNG"))
            nCode = 1;
        std::printf("%s\n", qPrintable(strPath));
    };
    pDoc->DialogTask(pSecond);
    shoot(QStringLiteral("task"));
    pDoc->DialogSerial(pLink);
    shoot(QStringLiteral("link"));
    pDoc->DialogPack(pSub);
    shoot(QStringLiteral("subproject"));
    pDoc->DialogInfo(0);
    app.ExitInstance(0);
    return nCode;
}
