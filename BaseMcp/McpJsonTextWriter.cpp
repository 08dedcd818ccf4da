#include "BaseMcp/McpJsonTextWriter.h"

#include "BaseMcp/McpJson.h"
#include "foundation/Assert.h"

#include <QByteArray>

#include <charconv>
#include <cmath>

namespace
{
// The UTF-8 bytes of the units, escaped as the library escapes a string, from the position
// on; the end of what was written. Null when a unit is a surrogate without its partner,
// which QString::toUtf8 replaces.
char* EncodeEscaped(const char16_t* pUnits, qsizetype nUnits, char* pOut)
{
    static const char digits[] = "0123456789ABCDEF";
    for (qsizetype n = 0; n < nUnits; ++n) {
        const char16_t ch = pUnits[n];
        if (ch < 0x80) {
            if (ch >= 0x20 && ch != u'"' && ch != u'\\') {
                *pOut++ = char(ch);
                continue;
            }
            *pOut++ = '\\';
            switch (ch) {
            case u'"':
                *pOut++ = '"';
                break;
            case u'\\':
                *pOut++ = '\\';
                break;
            case u'\b':
                *pOut++ = 'b';
                break;
            case u'\f':
                *pOut++ = 'f';
                break;
            case u'\r':
                *pOut++ = 'r';
                break;
            case u'\n':
                *pOut++ = 'n';
                break;
            case u'\t':
                *pOut++ = 't';
                break;
            default:
                *pOut++ = 'u';
                *pOut++ = '0';
                *pOut++ = '0';
                *pOut++ = digits[ch >> 4];
                *pOut++ = digits[ch & 15];
                break;
            }
        } else if (ch < 0x800) {
            *pOut++ = char(0xC0 | ch >> 6);
            *pOut++ = char(0x80 | (ch & 0x3F));
        } else if (ch < 0xD800 || ch > 0xDFFF) {
            *pOut++ = char(0xE0 | ch >> 12);
            *pOut++ = char(0x80 | (ch >> 6 & 0x3F));
            *pOut++ = char(0x80 | (ch & 0x3F));
        } else {
            const bool bPair = ch <= 0xDBFF && n + 1 < nUnits && pUnits[n + 1] >= 0xDC00 && pUnits[n + 1] <= 0xDFFF;
            if (!bPair)
                return nullptr;
            const char32_t code = 0x10000 + (char32_t(ch - 0xD800) << 10) + (pUnits[++n] - 0xDC00);
            *pOut++ = char(0xF0 | code >> 18);
            *pOut++ = char(0x80 | (code >> 12 & 0x3F));
            *pOut++ = char(0x80 | (code >> 6 & 0x3F));
            *pOut++ = char(0x80 | (code & 0x3F));
        }
    }
    return pOut;
}
} // namespace

CMcpJsonTextWriter::CMcpJsonTextWriter(std::string& strOut) : m_strOut(strOut)
{
    m_levels.reserve(32);
}

void CMcpJsonTextWriter::BeforeValue()
{
    if (m_bAfterKey) {
        m_bAfterKey = false;
        return;
    }
    if (m_levels.empty())
        return;
    SLevel& level = m_levels.back();
    VELM_ASSERT(!level.bObject);
    if (!level.bEmpty)
        m_strOut += ',';
    level.bEmpty = false;
}

void CMcpJsonTextWriter::BeginObject()
{
    BeforeValue();
    m_strOut += '{';
    m_levels.push_back({true, true});
}

void CMcpJsonTextWriter::EndObject()
{
    VELM_ASSERT(!m_levels.empty() && m_levels.back().bObject && !m_bAfterKey);
    m_levels.pop_back();
    m_strOut += '}';
}

void CMcpJsonTextWriter::BeginArray()
{
    BeforeValue();
    m_strOut += '[';
    m_levels.push_back({false, true});
}

void CMcpJsonTextWriter::EndArray()
{
    VELM_ASSERT(!m_levels.empty() && !m_levels.back().bObject);
    m_levels.pop_back();
    m_strOut += ']';
}

void CMcpJsonTextWriter::Key(std::string_view strKey)
{
    VELM_ASSERT(!m_levels.empty() && m_levels.back().bObject && !m_bAfterKey);
    SLevel& level = m_levels.back();
    if (!level.bEmpty)
        m_strOut += ',';
    level.bEmpty = false;
    m_strOut += '"';
    m_strOut.append(strKey);
    m_strOut.append("\":", 2);
    m_bAfterKey = true;
}

void CMcpJsonTextWriter::String(std::string_view strUtf8)
{
    BeforeValue();
    McpJsonAppendString(m_strOut, strUtf8);
}

void CMcpJsonTextWriter::String(QStringView str)
{
    BeforeValue();
    // Room for the longest form of every unit (a six-byte escape), cut back afterwards.
    const size_t nStart = m_strOut.size();
    m_strOut.resize(nStart + 6 * size_t(str.size()) + 2);
    char* pOut = m_strOut.data() + nStart;
    *pOut++ = '"';
    pOut = EncodeEscaped(str.utf16(), str.size(), pOut);
    if (!pOut) {
        m_strOut.resize(nStart);
        const QByteArray utf8 = str.toUtf8();
        McpJsonAppendString(m_strOut, std::string_view(utf8.constData(), size_t(utf8.size())));
        return;
    }
    *pOut++ = '"';
    m_strOut.resize(size_t(pOut - m_strOut.data()));
}

void CMcpJsonTextWriter::Integer(qint64 nValue)
{
    BeforeValue();
    char buffer[24];
    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof(buffer), nValue);
    m_strOut.append(buffer, size_t(written.ptr - buffer));
}

void CMcpJsonTextWriter::Double(double dValue)
{
    BeforeValue();
    if (!std::isfinite(dValue))
        m_bNonFinite = true;
    McpJsonAppendDouble(m_strOut, dValue);
}

void CMcpJsonTextWriter::Boolean(bool bValue)
{
    BeforeValue();
    if (bValue)
        m_strOut.append("true", 4);
    else
        m_strOut.append("false", 5);
}

void CMcpJsonTextWriter::Null()
{
    BeforeValue();
    m_strOut.append("null", 4);
}
