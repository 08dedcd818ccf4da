// A saved view filled from what the document shows.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/files/Favorit.h"
#include "BaseCalss/model/Pack.h"

void CFavorit::CreateFromDoc(const CBase& base)
{
    FillFromView(base.m_typeControl, base.m_typeControlBase, *base.GetFilter(), base.m_pSnippet[0],
                 base.m_pSnippet[1], base.m_strFilterText, *base.m_pMainPack->GetConfig());
}
