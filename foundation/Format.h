#pragma once

#include <QChar>
#include <QString>

#include <cstdint>
#include <span>
#include <type_traits>

// One argument of FormatText: a number, a text or a character, carried with its type so
// that a format never reads an argument as something it is not.
class CFormatArg
{
public:
    enum Kind { Signed, Unsigned, Double, Text, Character };

    template <typename T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
    CFormatArg(T value)
    {
        m_b64 = sizeof(T) > 4;
        if constexpr (std::is_signed_v<T>) {
            m_kind = Signed;
            m_nSigned = value;
        } else {
            m_kind = Unsigned;
            m_nUnsigned = value;
        }
    }
    CFormatArg(bool bValue) : m_kind(Signed), m_nSigned(bValue ? 1 : 0) {}
    CFormatArg(char ch) : m_kind(Character), m_char(QChar::fromLatin1(ch)) {}
    CFormatArg(QChar ch) : m_kind(Character), m_char(ch) {}
    CFormatArg(double dValue) : m_kind(Double), m_dValue(dValue) {}
    CFormatArg(float fValue) : m_kind(Double), m_dValue(fValue) {}
    CFormatArg(const QString& str) : m_kind(Text), m_pText(&str) {}
    CFormatArg(const char* psz) : m_kind(Text), m_strOwned(QString::fromUtf8(psz ? psz : "")), m_pText(nullptr) {}
    CFormatArg(const char16_t* psz) : m_kind(Text), m_strOwned(QString::fromUtf16(psz ? psz : u"")), m_pText(nullptr) {}

    Kind GetKind() const { return m_kind; }
    bool Is64() const { return m_b64; }
    int64_t AsSigned() const;
    uint64_t AsUnsigned() const;
    double AsDouble() const;
    QString AsText() const;
    QChar AsChar() const;

private:
    Kind m_kind = Signed;
    bool m_b64 = false;
    int64_t m_nSigned = 0;
    uint64_t m_nUnsigned = 0;
    double m_dValue = 0.0;
    QChar m_char;
    QString m_strOwned;
    const QString* m_pText = nullptr;
};

// printf-style formatting of a trusted format with type-checked arguments. Understands
// the flags "-+ 0#", width and precision (also "*"), the length modifiers h, l, ll, L, I64,
// I32, z, j, t, w (all ignored: the argument's own type decides) and the conversions
// d i u o x X e E f F g G c C s S %. A conversion given an argument of another kind shows
// that argument converted; a missing argument shows as empty. Negative 32-bit values under
// u, o, x and X show as their 32-bit two's complement, as the original run-time library did.
QString FormatTextV(QStringView strFormat, std::span<const CFormatArg> args);

template <typename... Args>
QString FormatText(QStringView strFormat, const Args&... args)
{
    if constexpr (sizeof...(Args) == 0) {
        return FormatTextV(strFormat, {});
    } else {
        const CFormatArg argArray[] = {CFormatArg(args)...};
        return FormatTextV(strFormat, argArray);
    }
}
