// The document's network layout and WBS arrangement, run by the command bracket and by the
// arrangement commands inside their brackets.
#include "BaseCalss/document/KalmoroDoc.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/schedule/ArrangeNetwork.h"
#include "foundation/TraceScope.h"

void CKalmoroDoc::ArrangeShape()
{
    CTraceScope trace(u"CKalmoroDoc::ArrangeShape");
    CBase& base = *m_pBase;
    base.m_pMainPack->ClearPertPositions();
    ArrangeShapeNetwork(base.m_pPack ? base.m_pPack : base.m_pMainPack, base.GetControl());
}

void CKalmoroDoc::ArrangeWBS(int nMode)
{
    CTraceScope trace(u"CKalmoroDoc::ArrangeWBS");
    CPack* pMain = m_pBase->m_pMainPack;
    // The main pack, its direct subprojects, then the packs below each of them.
    CPacks listPacks;
    pMain->GetAllPacks(listPacks);
    ArrangeWBSNumbers(pMain, nMode);
    for (CPack* pPack : listPacks)
        ArrangeWBSNumbers(pPack, nMode);
}
