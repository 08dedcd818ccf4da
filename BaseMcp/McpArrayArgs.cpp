#include "BaseMcp/McpArrayArgs.h"

#include "foundation/McpText.h"

#include <cmath>
#include <limits>

namespace
{
template <typename T> bool Truncate(const CMcpJson& value, T& nValue)
{
    if (!value.is_number())
        return false;
    const web::json::number& number = value.as_number();
    if (number.is_integral()) {
        // Integral numbers are held exactly; read them without a detour through double.
        if (!number.is_int64())
            return false;
        const qint64 n = number.to_int64();
        if (n < qint64(std::numeric_limits<T>::min()) || n > qint64(std::numeric_limits<T>::max()))
            return false;
        nValue = T(n);
        return true;
    }
    const double d = std::trunc(value.as_double());
    // [min, max + 1) holds every double whose truncation T can take; both bounds are
    // powers of two and exact as doubles.
    const double dLower = double(std::numeric_limits<T>::min());
    const double dUpper = -dLower;
    if (!std::isfinite(d) || d < dLower || d >= dUpper)
        return false;
    nValue = T(d);
    return true;
}

const CMcpJson* ArrayMember(const CMcpJson& arguments, QStringView strKey)
{
    if (!arguments.is_object())
        return nullptr;
    const CMcpJson* pMember = McpJsonFind(arguments, strKey);
    return pMember && pMember->is_array() ? pMember : nullptr;
}
} // namespace

bool McpJsonTruncate(const CMcpJson& value, int& nValue)
{
    return Truncate(value, nValue);
}

bool McpJsonTruncate(const CMcpJson& value, qint64& nValue)
{
    return Truncate(value, nValue);
}

bool McpArgStringArray(const CMcpJson& arguments, QStringView strKey, QStringList& strings)
{
    strings.clear();
    const CMcpJson* pArray = ArrayMember(arguments, strKey);
    if (!pArray)
        return false;
    for (const CMcpJson& element : pArray->as_array()) {
        if (!element.is_string())
            return false;
        strings.append(McpQString(element.as_string()));
    }
    return true;
}

bool McpArgIntArray(const CMcpJson& arguments, QStringView strKey, CArray<int>& values)
{
    values.RemoveAll();
    const CMcpJson* pArray = ArrayMember(arguments, strKey);
    if (!pArray)
        return false;
    for (const CMcpJson& element : pArray->as_array()) {
        int nValue = 0;
        if (!McpJsonTruncate(element, nValue))
            return false;
        values.Add(nValue);
    }
    return true;
}

bool McpAbsolutePathCheck(QString& strPath, QStringView strExtension, QString& strMessage)
{
    if (strPath.size() < 2 || !strPath.startsWith(QLatin1Char('/')) || strPath.contains(QChar(u'\0'))) {
        strMessage = CMcpText::Format(34418, strPath);
        return false;
    }
    if (!strPath.endsWith(strExtension, Qt::CaseInsensitive)) {
        strMessage = CMcpText::Format(34419, strExtension.toString(), strPath);
        return false;
    }
    return true;
}

void McpJsonAddStringList(CMcpJson& object, const char* pszKey, const QStringList& texts)
{
    if (texts.isEmpty())
        return;
    CMcpJson array = CMcpJson::array(size_t(texts.size()));
    for (qsizetype n = 0; n < texts.size(); ++n)
        array[size_t(n)] = McpJsonString(texts[n]);
    object[pszKey] = array;
}
