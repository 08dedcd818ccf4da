// Starts the program as velmorax does, lets the window settle and saves a picture of the main
// window as PNG, then ends: the screenshot tool where no display server is at hand (run it
// with QT_QPA_PLATFORM=offscreen). Message boxes answer themselves with their default.
//   velmorax-grab OUT.png WIDTH HEIGHT [ARGUMENTS OF THE PROGRAM...]
#include "Main/KalmoroApp.h"
#include "Main/MainFrm.h"
#include "foundation/SilentMode.h"
#include "platform/NumericLocale.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    CNumericLocale::UseDecimalPoint();
    const QStringList arguments = application.arguments();
    if (arguments.size() < 4) {
        std::fprintf(stderr, "usage: velmorax-grab OUT.png WIDTH HEIGHT [ARGUMENTS...]\n");
        return 2;
    }
    g_bSilent = true;
    CKalmoroApp app;
    const bool bRunning = app.InitInstance(arguments.mid(4));
    CMainFrame* pFrame = app.GetMainFrame();
    int nCode = 1;
    if (pFrame) {
        pFrame->showNormal();
        pFrame->resize(arguments.at(2).toInt(), arguments.at(3).toInt());
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        nCode = pFrame->grab().save(arguments.at(1), "PNG") ? 0 : 1;
    }
    app.ExitInstance(0);
    if (!bRunning && !pFrame)
        std::fprintf(stderr, "the program did not start\n");
    return nCode;
}
