#pragma once

// A model element's uuid, held as its 16 bytes instead of its text. The text is made when
// asked for and is always the text that was stored: 36 hexadecimal digits in groups of
// 8-4-4-4-12 joined by "-", all letters lower case or all upper case, with or without
// braces, are kept as bytes and a form; any other text (mixed case, another length, other
// characters) is kept as it is, on the heap. So two uuids are equal exactly when their
// texts are, and a uuid of the usual forms allocates nothing. Converts to and from QString,
// so that it stands where a uuid text is read or written.
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <cstddef>

class CUuid
{
public:
    CUuid() = default;
    CUuid(const QString& strText) : CUuid(QStringView(strText)) {}
    explicit CUuid(QStringView strText);
    CUuid(const CUuid& other);
    CUuid(CUuid&& other) noexcept;
    CUuid& operator=(const CUuid& other);
    CUuid& operator=(CUuid&& other) noexcept;
    CUuid& operator=(const QString& strText) { return *this = CUuid(strText); }
    ~CUuid();

    // A new random (version 4) uuid, lower case, no braces.
    [[nodiscard]] static CUuid CreateRandom();

    [[nodiscard]] QString ToText() const;
    // Where the text is kept as bytes (IsCompact): writes the text's size() code units to
    // pOut, which has room for 38, and returns that count. Nothing is written for a text
    // kept as it is.
    qsizetype WriteCompactText(char16_t* pOut) const;
    operator QString() const { return ToText(); }
    bool isEmpty() const { return m_nForm == formEmpty; }
    // Length of the text.
    qsizetype size() const;
    void clear() { *this = CUuid(); }
    [[nodiscard]] QString toUpper() const { return ToText().toUpper(); }
    [[nodiscard]] QString toLower() const { return ToText().toLower(); }
    // Equal uuids give equal values.
    [[nodiscard]] size_t Hash() const;
    // Whether the text is kept as bytes (no allocation).
    bool IsCompact() const { return m_nForm != formText; }

    friend bool operator==(const CUuid& first, const CUuid& second);
    friend bool operator==(const CUuid& first, const QString& second) { return first == CUuid(second); }

private:
    enum : quint8 {
        formEmpty,
        formLower,
        formUpper,
        formLowerBraces,
        formUpperBraces,
        formText, // m_pText owns the text
    };

    union {
        quint8 m_bytes[16] = {};
        QString* m_pText;
    };
    quint8 m_nForm = formEmpty;
};
