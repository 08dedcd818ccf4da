// The program: the application object brings it up, the event loop runs it, and the
// application takes it down and gives the exit code.
#include "Main/KalmoroApp.h"
#include "Main/TerminationWatch.h"
#include "platform/HugePageHeap.h"

#include <QApplication>

int main(int argc, char** argv)
{
    CHugePageHeap::RestartIfUseful(argv);
    QApplication application(argc, argv);
    CKalmoroApp app;
    int nCode = 0;
    if (app.InitInstance(application.arguments().mid(1))) {
        CTerminationWatch watch(app);
        nCode = application.exec();
    }
    return app.ExitInstance(nCode);
}
