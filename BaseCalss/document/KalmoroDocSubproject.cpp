// Commands on the pack under the mouse when the context menu opened: its outline levels,
// the passes and the assistant on that pack alone, and the file it was inserted from.
#include "BaseCalss/document/KalmoroDoc.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/OutlineKeys.h"
#include "BaseCalss/model/Pack.h"
#include "foundation/TraceScope.h"

namespace
{
constexpr int nKindOpenPack = 23271;
constexpr int nKindClosePack = 23273;
} // namespace

CPack* CKalmoroDoc::GetHitPack() const
{
    CPack* pMain = m_pBase->m_pMainPack;
    const qint64 nId = m_pBase->m_nInteractionMore[nHitSlotPack];
    if (!pMain || nId == 0)
        return nullptr;
    return pMain->m_nId == nId ? pMain : pMain->GetPackById(nId);
}

CPack* CKalmoroDoc::GetProjectOfPack(CPack* pPack)
{
    CPack* pParent = pPack ? pPack->m_pParent : nullptr;
    if (pParent && !pParent->m_bPortfolio && !pParent->m_bCombine)
        if (CPack* pProject = pParent->GetProject())
            return pProject;
    return pPack;
}

bool CKalmoroDoc::SubprojectExpand(CPack* pPack, int nLevel)
{
    if (!pPack || !BeginCommand(nKindOpenPack))
        return false;
    CPack* pMain = m_pBase->m_pMainPack;
    const std::vector<char> flagsBefore = ExpandedFlags(*pMain);
    if (nLevel > 0)
        pPack->ExpandToLevel(nLevel);
    else if (nLevel == nExpandNextLevel)
        pPack->ExpandNextLevel();
    else
        pPack->ExpandAll();
    // The levels the pack showed already.
    if (ExpandedFlags(*pMain) == flagsBefore) {
        EndCommandUnchanged(nKindOpenPack);
        return true;
    }
    return EndCommand(nKindOpenPack, false);
}

bool CKalmoroDoc::SubprojectCollapse(CPack* pPack, bool bAll)
{
    if (!pPack || !BeginCommand(nKindClosePack))
        return false;
    // Collapse all, or one level that found nothing open below to close: the pack itself
    // closes with everything below it.
    const bool bClosedBelow = bAll ? (pPack->CollapseAll(), false) : pPack->CollapseLastLevel();
    if (!bClosedBelow) {
        pPack->m_bExpanded = 0;
        for (CPack* pChild : pPack->m_packs)
            pChild->SetExpanded(false);
    }
    return EndCommand(nKindClosePack, false);
}

QString CKalmoroDoc::GetSubprojectFile(const CPack* pPack) const
{
    if (!pPack)
        return QString();
    QString strPath;
    m_mapProjectFile.Lookup(pPack->m_nId, strPath);
    return strPath;
}
