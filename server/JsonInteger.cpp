#include "server/JsonInteger.h"

#include <cpprest/json.h>

#include <cmath>
#include <limits>

std::optional<qint64> JsonInteger64(const web::json::value& value)
{
    if (!value.is_number())
        return std::nullopt;
    const web::json::number& number = value.as_number();
    if (number.is_integral())
        return number.is_int64() ? std::optional<qint64>(number.to_int64()) : std::nullopt;
    const double dValue = value.as_double();
    // [-2^63, 2^63): the doubles whose integral value a signed 64-bit integer holds.
    if (!std::isfinite(dValue) || dValue != std::trunc(dValue) || dValue < -9223372036854775808.0
        || dValue >= 9223372036854775808.0)
        return std::nullopt;
    return qint64(dValue);
}

std::optional<int> JsonInteger(const web::json::value& value)
{
    const std::optional<qint64> nValue = JsonInteger64(value);
    if (!nValue || *nValue < std::numeric_limits<int>::min() || *nValue > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*nValue);
}

std::optional<int> JsonIntegerMember(const web::json::value& object, const char* pszKey)
{
    if (!object.is_object())
        return std::nullopt;
    const web::json::object& members = object.as_object();
    const auto it = members.find(pszKey);
    return it == members.end() ? std::nullopt : JsonInteger(it->second);
}
