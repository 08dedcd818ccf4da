#include "foundation/McpText.h"

#include "foundation/ResourceStrings.h"

QString CMcpText::Load(unsigned nId)
{
    return LoadResourceStringOrId(nId);
}

QString CMcpText::FormatV(unsigned nId, std::span<const CFormatArg> args)
{
    if (!HasResourceString(nId))
        return LoadResourceStringOrId(nId);
    return FormatTextV(LoadResourceString(nId), args);
}
