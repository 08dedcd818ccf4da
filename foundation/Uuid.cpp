#include "foundation/Uuid.h"

#include "foundation/UuidText.h"

#include <QHash>

#include <cstring>
#include <utility>

namespace
{
// Offsets of the four "-" in the 36-character text.
bool IsDashAt(qsizetype i)
{
    return i == 8 || i == 13 || i == 18 || i == 23;
}

// The value of a hexadecimal digit, or -1; bLower and bUpper note the case of letters.
int HexValue(char16_t c, bool& bLower, bool& bUpper)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f') {
        bLower = true;
        return c - u'a' + 10;
    }
    if (c >= u'A' && c <= u'F') {
        bUpper = true;
        return c - u'A' + 10;
    }
    return -1;
}
} // namespace

CUuid::CUuid(QStringView strText)
{
    if (strText.isEmpty())
        return;
    const bool bBraces = strText.size() == 38 && strText.front() == u'{' && strText.back() == u'}';
    const QStringView strCore = bBraces ? strText.mid(1, 36) : strText;
    bool bLower = false;
    bool bUpper = false;
    bool bUuid = strCore.size() == 36;
    quint8 bytes[16] = {};
    int nNibble = 0;
    for (qsizetype i = 0; bUuid && i < 36; ++i) {
        if (IsDashAt(i)) {
            bUuid = strCore[i] == u'-';
            continue;
        }
        const int nValue = HexValue(strCore[i].unicode(), bLower, bUpper);
        bUuid = nValue >= 0;
        if (bUuid) {
            bytes[nNibble / 2] = quint8(bytes[nNibble / 2] | (nNibble % 2 ? nValue : nValue << 4));
            ++nNibble;
        }
    }
    if (!bUuid || (bLower && bUpper)) {
        m_pText = new QString(strText.toString());
        m_nForm = formText;
        return;
    }
    std::memcpy(m_bytes, bytes, sizeof(m_bytes));
    if (bBraces)
        m_nForm = bUpper ? formUpperBraces : formLowerBraces;
    else
        m_nForm = bUpper ? formUpper : formLower;
}

CUuid::CUuid(const CUuid& other) : m_nForm(other.m_nForm)
{
    if (m_nForm == formText)
        m_pText = new QString(*other.m_pText);
    else
        std::memcpy(m_bytes, other.m_bytes, sizeof(m_bytes));
}

CUuid::CUuid(CUuid&& other) noexcept : m_nForm(other.m_nForm)
{
    std::memcpy(m_bytes, other.m_bytes, sizeof(m_bytes));
    std::memset(other.m_bytes, 0, sizeof(other.m_bytes));
    other.m_nForm = formEmpty;
}

CUuid& CUuid::operator=(const CUuid& other)
{
    if (this != &other)
        *this = CUuid(other);
    return *this;
}

CUuid& CUuid::operator=(CUuid&& other) noexcept
{
    if (this != &other) {
        if (m_nForm == formText)
            delete m_pText;
        std::memcpy(m_bytes, other.m_bytes, sizeof(m_bytes));
        m_nForm = other.m_nForm;
        std::memset(other.m_bytes, 0, sizeof(other.m_bytes));
        other.m_nForm = formEmpty;
    }
    return *this;
}

CUuid::~CUuid()
{
    if (m_nForm == formText)
        delete m_pText;
}

CUuid CUuid::CreateRandom()
{
    CUuid uuid;
    CreateUuidBytes(uuid.m_bytes);
    uuid.m_nForm = formLower;
    return uuid;
}

QString CUuid::ToText() const
{
    switch (m_nForm) {
    case formEmpty:
        return {};
    case formText:
        return *m_pText;
    default:
        break;
    }
    QString strText = UuidTextFromBytes(m_bytes);
    if (m_nForm == formUpper || m_nForm == formUpperBraces)
        strText = std::move(strText).toUpper();
    if (m_nForm == formLowerBraces || m_nForm == formUpperBraces)
        strText = QLatin1Char('{') + strText + QLatin1Char('}');
    return strText;
}

qsizetype CUuid::size() const
{
    switch (m_nForm) {
    case formEmpty:
        return 0;
    case formText:
        return m_pText->size();
    case formLowerBraces:
    case formUpperBraces:
        return 38;
    default:
        return 36;
    }
}

size_t CUuid::Hash() const
{
    if (m_nForm == formText)
        return size_t(qHash(*m_pText, 0));
    if (m_nForm == formEmpty)
        return 0;
    quint64 nFirst = 0;
    quint64 nSecond = 0;
    std::memcpy(&nFirst, m_bytes, 8);
    std::memcpy(&nSecond, m_bytes + 8, 8);
    return size_t(qHashMulti(0, nFirst, nSecond, m_nForm));
}

bool operator==(const CUuid& first, const CUuid& second)
{
    if (first.m_nForm != second.m_nForm)
        return false;
    if (first.m_nForm == CUuid::formText)
        return *first.m_pText == *second.m_pText;
    if (first.m_nForm == CUuid::formEmpty)
        return true;
    return std::memcmp(first.m_bytes, second.m_bytes, sizeof(first.m_bytes)) == 0;
}
