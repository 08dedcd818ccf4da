#include "foundation/Uuid.h"

#include "foundation/UuidText.h"

#include <QHash>

#include <array>
#include <cstring>
#include <utility>

namespace
{
// Per ASCII character: the value of a hexadecimal digit, with kLower or kUpper for a letter
// of that case; kNotHex for any other character.
enum : quint8 { kLower = 0x10, kUpper = 0x20, kNotHex = 0x40 };

constexpr auto kHexClass = [] {
    std::array<quint8, 128> table{};
    for (size_t c = 0; c < table.size(); ++c) {
        if (c >= '0' && c <= '9')
            table[c] = quint8(c - '0');
        else if (c >= 'a' && c <= 'f')
            table[c] = quint8((c - 'a' + 10) | kLower);
        else if (c >= 'A' && c <= 'F')
            table[c] = quint8((c - 'A' + 10) | kUpper);
        else
            table[c] = kNotHex;
    }
    return table;
}();

// Where each byte's two digits stand among the 36 characters (dashes at 8, 13, 18 and 23).
constexpr int kDigitsAt[16] = {0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34};

// Without a branch: DEL (127) is no digit either.
quint8 HexClass(char16_t c)
{
    return kHexClass[c < 128 ? c : 127];
}

// The byte of the two digits at p; their classes or'ed.
quint8 ReadByte(const char16_t* p, quint8& nByte)
{
    const quint8 nHigh = HexClass(p[0]);
    const quint8 nLow = HexClass(p[1]);
    nByte = quint8((nHigh & 0x0F) << 4 | (nLow & 0x0F));
    return quint8(nHigh | nLow);
}

template <size_t... I> quint8 ReadBytes(const char16_t* p, quint8* pBytes, std::index_sequence<I...>)
{
    quint8 nClasses = 0;
    ((nClasses |= ReadByte(p + kDigitsAt[I], pBytes[I])), ...);
    return nClasses;
}

// The 16 bytes of 36 characters in the 8-4-4-4-12 form; the classes of all digits or'ed
// (kNotHex when the text is not of that form).
quint8 ReadUuidCore(const char16_t* p, quint8* pBytes)
{
    const quint8 nDashes = (p[8] == u'-' && p[13] == u'-' && p[18] == u'-' && p[23] == u'-') ? 0 : quint8(kNotHex);
    return quint8(nDashes | ReadBytes(p, pBytes, std::make_index_sequence<16>()));
}
} // namespace

CUuid::CUuid(QStringView strText)
{
    if (strText.isEmpty())
        return;
    const bool bBraces = strText.size() == 38 && strText.front() == u'{' && strText.back() == u'}';
    quint8 nClasses = kNotHex;
    quint8 bytes[16];
    if (strText.size() == 36 || bBraces)
        nClasses = ReadUuidCore(reinterpret_cast<const char16_t*>(strText.utf16()) + (bBraces ? 1 : 0), bytes);
    if ((nClasses & kNotHex) || (nClasses & (kLower | kUpper)) == (kLower | kUpper)) {
        m_pText = new QString(strText.toString());
        m_nForm = formText;
        return;
    }
    const bool bUpper = nClasses & kUpper;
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

qsizetype CUuid::WriteCompactText(char16_t* pOut) const
{
    if (m_nForm == formEmpty || m_nForm == formText)
        return 0;
    const bool bBraces = m_nForm == formLowerBraces || m_nForm == formUpperBraces;
    char16_t* pCore = pOut + (bBraces ? 1 : 0);
    WriteUuidText(m_bytes, pCore);
    if (m_nForm == formUpper || m_nForm == formUpperBraces) {
        for (int i = 0; i < 36; ++i) {
            if (pCore[i] >= u'a')
                pCore[i] = char16_t(pCore[i] - (u'a' - u'A'));
        }
    }
    if (!bBraces)
        return 36;
    pOut[0] = u'{';
    pOut[37] = u'}';
    return 38;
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
