#pragma once

#include <QString>

#include <cstdint>
#include <exception>
#include <string>

// Result codes carried by CXmlError; the values are the platform-neutral HRESULTs that the
// stored error reports show ("Code = %08lx").
namespace Com
{
inline constexpr uint32_t S_OK = 0x00000000u;
inline constexpr uint32_t E_FAIL = 0x80004005u;
inline constexpr uint32_t E_POINTER = 0x80004003u;
inline constexpr uint32_t E_OUTOFMEMORY = 0x8007000Eu;
inline constexpr uint32_t E_INVALIDARG = 0x80070057u;
inline constexpr uint32_t E_ACCESSDENIED = 0x80070005u;
} // namespace Com

// The failure of an XML document operation: a 32-bit code, the DOM's description and the
// source that raised it. Thrown by the XML layer and its helpers, which never catch it;
// each owner of a file format catches it around a whole load, save or exchange.
class CXmlError : public std::exception
{
public:
    explicit CXmlError(uint32_t nCode, QString strDescription = QString(), QString strSource = QString());

    uint32_t GetCode() const { return m_nCode; }
    const QString& GetDescription() const { return m_strDescription; }
    const QString& GetSource() const { return m_strSource; }
    // The system's wording of the code ("Invalid pointer" for E_POINTER).
    QString GetCodeMeaning() const;
    const char* what() const noexcept override { return m_strWhat.c_str(); }

    // "Load Error:\nFile = %s\nCode = %08lx\nCode meaning = %s\nSource = %s\nError Description = %s"
    QString FormatLoadErrorText(const QString& strFile) const;
    // "Load Error:\nFile = %s\nUnknown error!" for failures that are not CXmlError.
    static QString FormatUnknownLoadErrorText(const QString& strFile);

private:
    uint32_t m_nCode;
    QString m_strDescription;
    QString m_strSource;
    std::string m_strWhat;
};

// Why the last load of a document failed: the parser's first error with its position.
// nErrorCode 0 means the load succeeded.
class CXmlParseError
{
public:
    int nErrorCode = 0;
    int nLine = 0;
    int nLinePos = 0;
    QString strReason;
    QString strUrl;

    bool IsError() const { return nErrorCode != 0; }
    // "Load Error:\nFile = %s\nAt line = %d\n%s" with the file, the line and the reason.
    QString FormatLoadErrorText(const QString& strFile) const;
};

// Raises CXmlError with E_POINTER; the description names what was missing.
[[noreturn]] void ThrowXmlPointerError(const QString& strWhat);
