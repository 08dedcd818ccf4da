#include "BaseCalss/document/ResourceSheetRunner.h"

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
