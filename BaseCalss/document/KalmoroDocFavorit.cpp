// Saved views of the document: storing the view shown, replacing the list, the hint.
#include "BaseCalss/document/KalmoroDoc.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/MainFrameLink.h"
#include "BaseCalss/files/ArrFavorit.h"
#include "BaseCalss/files/Favorit.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"

namespace
{
constexpr int nKindFavorit = 23288;
constexpr int nIdsFavoritHint = 28550;
constexpr unsigned nIdsServerCloud = 26667;
constexpr unsigned nIdsServerOwn = 26668;
// The box's check-box line ("do not show again").
constexpr quint32 nFlagCheckBox = 0x1000000;
} // namespace

int CKalmoroDoc::FavoritCreate(const QString& strName, bool bReplace)
{
    CTraceScope trace(u"CKalmoroDoc::FavoritCreate");
    CBase& base = *m_pBase;
    if (bReplace && (base.m_typeControl != CBase::nTypeControlFavorit || !base.m_pFavorit))
        return 0;
    if (!BeginCommand(nKindFavorit))
        return 0;
    if (bReplace) {
        base.m_pFavorit->m_strName = strName;
        base.m_pFavorit->CreateFromDoc(base);
    } else {
        auto* pFavorit = new CFavorit;
        pFavorit->m_strName = strName;
        pFavorit->CreateFromDoc(base);
        base.m_pMainPack->m_arrFavorit.Add(pFavorit);
    }
    return EndCommand(nKindFavorit, false) ? 1 : 0;
}

int CKalmoroDoc::FavoritApply(const CArrFavorit& arrEdited, const CFavorit* pCurrent)
{
    CTraceScope trace(u"CKalmoroDoc::FavoritApply");
    CBase& base = *m_pBase;
    const bool bShown = base.m_typeControl == CBase::nTypeControlFavorit && base.m_pFavorit;
    qsizetype nIndex = -1;
    if (bShown) {
        for (qsizetype i = 0; pCurrent && i < arrEdited.GetSize(); ++i) {
            if (arrEdited.GetAt(i) == pCurrent)
                nIndex = i;
        }
        // The saved view shown cannot be deleted.
        if (nIndex < 0)
            return 0;
    }
    if (!BeginCommand(nKindFavorit))
        return 0;
    const QString strOldName = bShown ? base.m_pFavorit->m_strName : QString();
    base.m_pMainPack->m_arrFavorit.Copy(arrEdited);
    if (bShown) {
        base.m_pFavorit = base.m_pMainPack->m_arrFavorit.GetAt(nIndex);
        if (base.m_pFavorit->m_strName != strOldName) {
            if (CMainFrameLink* pFrame = GetMainFrameLink())
                pFrame->FavoritContextRename(base.m_typeControlBase, base.m_pFavorit->m_strName);
        }
    }
    return EndCommand(nKindFavorit, false) ? 1 : 0;
}

void CKalmoroDoc::ShowFavoritHint()
{
    CTraceScope trace(u"CKalmoroDoc::ShowFavoritHint");
    if (g_reference.m_nProjectFavorit == 1)
        return;
    VelmMessageBoxId(nIdsFavoritHint, MB_ICONINFORMATION | nFlagCheckBox,
                     LoadResourceString(g_settings.bRegisteredCloud ? nIdsServerCloud : nIdsServerOwn));
}
