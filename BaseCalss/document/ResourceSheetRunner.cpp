#include "BaseCalss/document/ResourceSheetRunner.h"

#include "BaseCalss/pool/PoolTexts.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/MessageBox.h"

namespace
{
constexpr int nIdsNoResourceSheet = 62090;

class CNoSheetRunner : public IResourceSheetRunner
{
public:
    bool RunResourceSheet(CResourceReference&, const SResourceSheetRequest&) override
    {
        VelmMessageBoxId(nIdsNoResourceSheet, MB_OK | MB_ICONINFORMATION);
        return false;
    }
};

IResourceSheetRunner* s_pRunner = nullptr;
} // namespace

SResourceSheetRequest MakeResourceSheetRequest(int nCaptionId, int nKind, int nId, const CResourceReference& pool)
{
    SResourceSheetRequest request;
    request.nCaptionId = nCaptionId;
    const bool bKind = nKind >= 0 && nKind <= 5;
    request.nStartPage = bKind ? nKind + 1 : 0;
    if (bKind && nId != 0) {
        request.nFilterKind = nKind;
        request.strFilterText = FormatResourceId(nId, pool.m_nStep[nKind]);
    }
    return request;
}

IResourceSheetRunner& GetResourceSheetRunner()
{
    static CNoSheetRunner noSheet;
    return s_pRunner ? *s_pRunner : noSheet;
}

IResourceSheetRunner* SetResourceSheetRunner(IResourceSheetRunner* pRunner)
{
    IResourceSheetRunner* pOld = s_pRunner;
    s_pRunner = pRunner;
    return pOld;
}
