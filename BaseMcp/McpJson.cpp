#include "BaseMcp/McpJson.h"

std::string McpUtf8(QStringView str)
{
    const QByteArray utf8 = str.toUtf8();
    return std::string(utf8.constData(), size_t(utf8.size()));
}

QString McpQString(const std::string& str)
{
    return QString::fromUtf8(str.data(), qsizetype(str.size()));
}

qsizetype McpUtf16Length(const std::string& str)
{
    // Every byte that starts a sequence is one unit; four-byte sequences are two.
    qsizetype nLength = 0;
    for (const char ch : str) {
        const auto byte = static_cast<unsigned char>(ch);
        if ((byte & 0xC0) != 0x80)
            ++nLength;
        if (byte >= 0xF0)
            ++nLength;
    }
    return nLength;
}

const CMcpJson* McpJsonFind(const CMcpJson& object, const std::string& strKey)
{
    if (!object.is_object())
        return nullptr;
    const web::json::object& members = object.as_object();
    const auto it = members.find(strKey);
    return it == members.end() ? nullptr : &it->second;
}

const CMcpJson* McpJsonFind(const CMcpJson& object, QStringView strKey)
{
    return McpJsonFind(object, McpUtf8(strKey));
}

QString McpJsonTypeName(const CMcpJson& value)
{
    switch (value.type()) {
    case CMcpJson::Null:
        return QStringLiteral("null");
    case CMcpJson::Boolean:
        return QStringLiteral("boolean");
    case CMcpJson::Number:
        return value.as_number().is_integral() ? QStringLiteral("integer") : QStringLiteral("number");
    case CMcpJson::String:
        return QStringLiteral("string");
    case CMcpJson::Array:
        return QStringLiteral("array");
    case CMcpJson::Object:
        return QStringLiteral("object");
    }
    return QStringLiteral("null");
}

QString McpJsonPreview(const CMcpJson& value)
{
    QString strText = McpJsonSerialize(value);
    if (strText.size() <= 60)
        return strText;
    qsizetype nCut = 57;
    if (strText.at(nCut - 1).isHighSurrogate())
        --nCut;
    strText.truncate(nCut);
    return strText + QStringLiteral("...");
}

QString McpJsonJoinValues(const CMcpJson& array)
{
    QString strJoined;
    if (!array.is_array())
        return strJoined;
    bool bFirst = true;
    for (const CMcpJson& element : array.as_array()) {
        if (!bFirst)
            strJoined += QStringLiteral(", ");
        bFirst = false;
        strJoined += McpJsonSerialize(element);
    }
    return strJoined;
}

CMcpJson McpJsonString(QStringView str)
{
    return CMcpJson::string(McpUtf8(str));
}

QString McpJsonSerialize(const CMcpJson& value)
{
    return McpQString(value.serialize());
}
