#pragma once

#include "foundation/Format.h"

#include <QString>
#include <QStringList>

#include <span>

// Texts of the resource module by string id.

// The text of a string id; empty when the module does not hold it.
QString LoadResourceString(unsigned nId);
// The same, but "<IDS %u>" with the id when the module does not hold it, so that a missing
// text shows which one is missing.
QString LoadResourceStringOrId(unsigned nId);
// Whether the module holds the id.
bool HasResourceString(unsigned nId);

// The text of a string id used as a printf format for the arguments (type-checked, see
// FormatText); the result is cut to 102399 characters.
QString FormatResourceStringV(unsigned nId, std::span<const CFormatArg> args);

template <typename... Args> QString FormatResourceString(unsigned nId, const Args&... args)
{
    if constexpr (sizeof...(Args) == 0) {
        return FormatResourceStringV(nId, {});
    } else {
        const CFormatArg argArray[] = {CFormatArg(args)...};
        return FormatResourceStringV(nId, argArray);
    }
}

// The text of nFormatId with the text of nInsertId put in for each numbered insert "%1"
// ("%%" gives "%"; other inserts stay as they are). The insert is not scanned again.
QString FormatResourceString1(unsigned nFormatId, unsigned nInsertId);
// The message formatting with numbered inserts: "%1" to "%99" take the inserts in order,
// "%%" gives "%", an insert number without an insert stays as it is. Inserts are not
// scanned again, so a task name holding "%2" stays as it is.
QString FormatNumberedInserts(const QString& strFormat, const QStringList& arrInserts);
