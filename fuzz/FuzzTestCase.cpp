// The self-test case reader: a test-case archive replayed into a document whose project has
// two saved views, one of them of a capacity type.
#include "fuzz/FuzzTargets.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/files/Favorit.h"
#include "BaseCalss/model/Pack.h"
#include "platform/Exception.h"
#include "platform/MemFile.h"

void FuzzTestCase(const QByteArray& data)
{
    // Outside the self-test mode: a replay never closes a window nor runs the suites.
    g_bTestMode = false;
    CKalmoroDoc doc;
    CPack* pMain = doc.m_pBase->m_pMainPack;
    for (const int nType : {2, 6}) {
        auto* pFavorit = new CFavorit;
        pFavorit->m_typeControl = nType;
        pMain->m_arrFavorit.Add(pFavorit);
    }
    CMemFile file(data);
    try {
        doc.TestCase(file);
    } catch (const CException&) {
    }
}
