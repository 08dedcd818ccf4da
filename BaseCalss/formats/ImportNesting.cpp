#include "BaseCalss/formats/ImportNesting.h"

#include "BaseCalss/model/Pack.h"
#include "foundation/ResourceStrings.h"
#include "foundation/XmlError.h"

namespace
{
constexpr unsigned nIdsTooDeep = 27142;
} // namespace

void CheckImportedPackDepth(const CPack& parent, const QString& strImport)
{
    if (parent.GetDepth() + 1 > CPack::nMaxDepth)
        throw CXmlError(Com::E_FAIL, FormatResourceString(nIdsTooDeep, CPack::nMaxDepth), strImport);
}
