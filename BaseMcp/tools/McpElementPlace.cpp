#include "BaseMcp/tools/McpElementPlace.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/pool/ResourceFilter.h"

void McpKeepVisible(CKalmoroDoc& doc, CShape* pShape)
{
    CBase& base = *doc.m_pBase;
    for (CResourceFilter* pFilter : {base.m_pFilterTask, base.m_pFilterResource, base.m_pFilterFavorit,
                                     base.m_pFilterAdd}) {
        if (pFilter)
            pFilter->m_listShapes.AddTail(pShape);
    }
}
