#pragma once

#include <QtGlobal>

#include <optional>

namespace web::json
{
class value;
}

// Integers in the integration server's JSON answers: a number with an integral value,
// whether written 5, 5.0 or 5e0, that the result type holds. 3.5, a text, or a value beyond
// the type's range is none (never cut or wrapped).
std::optional<int> JsonInteger(const web::json::value& value);
std::optional<qint64> JsonInteger64(const web::json::value& value);
// The integer of the object's member; none when the member is missing or no integer.
std::optional<int> JsonIntegerMember(const web::json::value& object, const char* pszKey);
