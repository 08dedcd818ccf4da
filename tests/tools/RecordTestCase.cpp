// Records a test case of the Regression suite with the program's own recording command:
//   velmrecordcase PROJECT.kpj POOL.xml VIEWTYPE OUT.tcs
// The application's pool is read from POOL.xml, the project is opened in the program's
// window, the main view switches to VIEWTYPE (a resource or capacity view) and the document
// writes OUT.tcs with the capacity data the view computed and OUT.tcs.kpj with the project
// and its pool (CKalmoroDoc::SaveTestCase). Run it through scripts/selftest-in-program.sh,
// so that it runs offscreen in a profile of its own, as the replay will:
//   scripts/selftest-in-program.sh build/bin/velmrecordcase tests/data/views/resources.kpj
//       tests/data/pool/poolcache.xml 12 tests/data/selftest/TC/Regression/Capacity.tcs
// (one command line).
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/document/StartupValues.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseTestCase/SimulationTestCase.h"
#include "Main/KalmoroDocTemplate.h"
#include "Main/KalmoroView.h"
#include "Main/MainFrm.h"
#include "Main/VelmoraxApplication.h"
#include "foundation/ResourceModule.h"
#include "platform/ui/WindowMessage.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s PROJECT.kpj POOL.xml VIEWTYPE OUT.tcs\n", argv[0]);
        return 2;
    }
    CVelmoraxApplication app(argc, argv);
    const QString strProject = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const QString strPool = QString::fromLocal8Bit(argv[2]);
    const int nViewType = QString::fromLocal8Bit(argv[3]).toInt();
    const QString strOut = QFileInfo(QString::fromLocal8Bit(argv[4])).absoluteFilePath();
    if (const CStatus module = LoadResourceModule(); !module) {
        std::fprintf(stderr, "%s\n", module.Message().toLocal8Bit().constData());
        return 2;
    }
    QFile pool(strPool);
    if (!pool.open(QIODevice::ReadOnly) || !g_reference.m_pXmlDocument.LoadBytes(pool.readAll())) {
        std::fprintf(stderr, "the pool %s cannot be read\n", argv[2]);
        return 2;
    }
    g_reference.BuildCaches();
    g_nLastCommandId = 0;

    int nExit = 0;
    {
        CKalmoroDocTemplate tmpl;
        CKalmoroDoc* pDoc = tmpl.OpenDocumentFile(strProject, false);
        if (!pDoc || pDoc->GetPathName().isEmpty()) {
            std::fprintf(stderr, "the project %s cannot be opened\n", argv[1]);
            return 2;
        }
        tmpl.GetFrame()->resize(1400, 900);
        tmpl.GetFrame()->show();
        CSimulationTestCase::PumpMessages();
        SendWindowMessage(tmpl.GetFrame()->GetActiveView(), CKalmoroView::nMsgChangeControl, quintptr(nViewType), 0);
        CSimulationTestCase::PumpMessages();
        if (!pDoc->SaveTestCase(strOut)) {
            std::fprintf(stderr, "the test case %s was not written\n", argv[4]);
            nExit = 1;
        }
        tmpl.CloseAll();
    }
    return nExit;
}
