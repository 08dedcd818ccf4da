// The favourite tools: the project's saved views listed, created from the visible view,
// shown and deleted. Creating and deleting are one undo step each (command kind 23288);
// showing one only changes what the view shows.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/files/ArrFavorit.h"
#include "BaseCalss/files/Favorit.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpLookups.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/McpResourceNames.h"
#include "BaseMcp/tools/McpViewCommon.h"
#include "BaseMcp/tools/McpViewWindow.h"
#include "foundation/McpText.h"

namespace
{
constexpr unsigned nIdsNameMissing = 34658;
constexpr unsigned nIdsNameTaken = 34659;
constexpr unsigned nIdsNoFavorite = 34660;
constexpr unsigned nIdsFavoriteShown = 34661;

QString McpFavoriteName(SMcpRequest& request)
{
    const QString strName = McpArgString(request.arguments, u"name").trimmed();
    if (strName.isEmpty())
        request.strError = CMcpText::Format(nIdsNameMissing);
    return strName;
}

CFavorit* McpFindFavorite(const CPack& main, const QString& strName, qsizetype& nIndex)
{
    for (nIndex = 0; nIndex < main.m_arrFavorit.GetSize(); ++nIndex)
        if (main.m_arrFavorit.GetAt(nIndex)->m_strName == strName)
            return main.m_arrFavorit.GetAt(nIndex);
    nIndex = -1;
    return nullptr;
}

const CFavorit* ShownFavorite(const CBase& base)
{
    return base.m_typeControl == CBase::nTypeControlFavorit ? base.m_pFavorit : nullptr;
}

void McpFavoriteListJson(CKalmoroDoc& doc, SMcpRequest& request)
{
    const CBase& base = *doc.m_pBase;
    CMcpJson favorites = CMcpJson::array();
    size_t n = 0;
    for (const CFavorit* pFavorit : base.m_pMainPack->m_arrFavorit) {
        CMcpJson entry = CMcpJson::object();
        entry["name"] = McpJsonString(pFavorit->m_strName);
        const QString strView = CMcpResourceNames::NameFromControl(pFavorit->m_typeControl);
        entry["view"] = strView.isEmpty() ? CMcpJson::null() : McpJsonString(strView);
        favorites[n++] = entry;
    }
    const int nMode = g_reference.m_nProjectFavorit;
    CMcpJson result = CMcpJson::object();
    result["favorites"] = favorites;
    result["storage"] = McpJsonString(nMode == 2 ? u"user" : nMode == 3 ? u"client" : u"project");
    const CFavorit* pShown = ShownFavorite(base);
    result["current"] = pShown ? McpJsonString(pShown->m_strName) : CMcpJson::null();
    request.result = result;
}
} // namespace

void McpViewFavoriteList(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    McpFavoriteListJson(*pDoc, *pRequest);
}

void McpViewFavoriteCreate(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    const QString strName = McpFavoriteName(*pRequest);
    if (strName.isEmpty())
        return;
    qsizetype nIndex = -1;
    if (McpFindFavorite(*pDoc->m_pBase->m_pMainPack, strName, nIndex)) {
        pRequest->strError = CMcpText::Format(nIdsNameTaken, strName);
        return;
    }
    if (!pDoc->FavoritCreate(strName, false)) {
        McpSetConflictRolledBack(*pRequest, QStringLiteral("velmorax_view_favorite_create"));
        return;
    }
    McpFavoriteListJson(*pDoc, *pRequest);
}

void McpViewFavoriteSelect(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    const QString strName = McpFavoriteName(*pRequest);
    if (strName.isEmpty())
        return;
    qsizetype nIndex = -1;
    if (!McpFindFavorite(*pDoc->m_pBase->m_pMainPack, strName, nIndex)) {
        pRequest->strError = CMcpText::Format(nIdsNoFavorite, strName);
        return;
    }
    CMcpViewWindow* pWindow = McpFindView(*pDoc, *pRequest);
    if (!pWindow)
        return;
    pWindow->SelectFavorit(*pDoc, int(nIndex));
    McpFavoriteListJson(*pDoc, *pRequest);
}

void McpViewFavoriteDelete(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    const QString strName = McpFavoriteName(*pRequest);
    if (strName.isEmpty())
        return;
    CBase& base = *pDoc->m_pBase;
    const CPack& main = *base.m_pMainPack;
    qsizetype nIndex = -1;
    const CFavorit* pFavorit = McpFindFavorite(main, strName, nIndex);
    if (!pFavorit) {
        pRequest->strError = CMcpText::Format(nIdsNoFavorite, strName);
        return;
    }
    const CFavorit* pShown = ShownFavorite(base);
    if (pShown == pFavorit) {
        pRequest->strError = CMcpText::Format(nIdsFavoriteShown, strName);
        return;
    }
    CArrFavorit copy;
    copy.Copy(main.m_arrFavorit);
    const CFavorit* pShownCopy = nullptr;
    for (qsizetype i = 0; i < main.m_arrFavorit.GetSize(); ++i)
        if (pShown && main.m_arrFavorit.GetAt(i) == pShown)
            pShownCopy = copy.GetAt(i);
    delete copy.GetAt(nIndex);
    copy.RemoveAt(nIndex);
    if (!pDoc->FavoritApply(copy, pShownCopy)) {
        McpSetConflictRolledBack(*pRequest, QStringLiteral("velmorax_view_favorite_delete"));
        return;
    }
    McpFavoriteListJson(*pDoc, *pRequest);
}
