#pragma once

#include "foundation/Format.h"

#include <QString>

#include <span>

// Message texts of the MCP layer and of the pool operations it shares with the dialogs:
// resource-module strings addressed by id and filled with type-checked printf arguments.
// Stateless; every call reads the resource module, which stays loaded for the process.
class CMcpText
{
public:
    // The text of the string id; "<IDS %u>" with the id when the module lacks it, so that
    // every message stays traceable to its id.
    static QString Load(unsigned nId);

    // The text of the id used as a printf format for the arguments (see FormatText). For a
    // missing id the "<IDS %u>" text, the arguments ignored: it is never used as a format.
    template <typename... Args> static QString Format(unsigned nId, const Args&... args)
    {
        if constexpr (sizeof...(Args) == 0) {
            return FormatV(nId, {});
        } else {
            const CFormatArg argArray[] = {CFormatArg(args)...};
            return FormatV(nId, argArray);
        }
    }
    static QString FormatV(unsigned nId, std::span<const CFormatArg> args);
};
