#include "SisMultipart.h"

namespace
{
// The value of a parameter such as name="x" in a header line; empty when absent.
std::string HeaderParameter(const std::string& strHeaders, const std::string& strName)
{
    const std::string strKey = strName + "=\"";
    size_t nPos = 0;
    while ((nPos = strHeaders.find(strKey, nPos)) != std::string::npos) {
        // "filename=" also ends in "name=": take only a parameter that starts a word.
        if (nPos == 0 || strHeaders[nPos - 1] == ' ' || strHeaders[nPos - 1] == ';') {
            const size_t nStart = nPos + strKey.size();
            const size_t nEnd = strHeaders.find('"', nStart);
            return nEnd == std::string::npos ? std::string() : strHeaders.substr(nStart, nEnd - nStart);
        }
        nPos += strKey.size();
    }
    return std::string();
}

std::string ContentTypeLine(const std::string& strHeaders)
{
    const std::string strKey = "Content-Type: ";
    const size_t nPos = strHeaders.find(strKey);
    if (nPos == std::string::npos)
        return std::string();
    const size_t nEnd = strHeaders.find("\r\n", nPos);
    return strHeaders.substr(nPos + strKey.size(), nEnd == std::string::npos ? std::string::npos
                                                                               : nEnd - nPos - strKey.size());
}
} // namespace

std::optional<SSisMultipart> SSisMultipart::Parse(const std::string& strContentType, const std::string& strBody)
{
    const std::string strPrefix = "multipart/form-data; boundary=";
    if (strContentType.rfind(strPrefix, 0) != 0)
        return std::nullopt;
    const std::string strBoundary = strContentType.substr(strPrefix.size());
    if (strBoundary.empty())
        return std::nullopt;
    const std::string strDelimiter = "--" + strBoundary;
    const std::string strClosing = strDelimiter + "--\r\n";
    SSisMultipart result;
    size_t nPos = 0;
    while (true) {
        if (strBody.compare(nPos, strClosing.size(), strClosing) == 0)
            return nPos + strClosing.size() == strBody.size() ? std::optional<SSisMultipart>(result) : std::nullopt;
        if (strBody.compare(nPos, strDelimiter.size() + 2, strDelimiter + "\r\n") != 0)
            return std::nullopt;
        nPos += strDelimiter.size() + 2;
        const size_t nHeadersEnd = strBody.find("\r\n\r\n", nPos);
        if (nHeadersEnd == std::string::npos)
            return std::nullopt;
        const std::string strHeaders = strBody.substr(nPos, nHeadersEnd - nPos);
        const size_t nDataStart = nHeadersEnd + 4;
        const size_t nDataEnd = strBody.find("\r\n" + strDelimiter, nDataStart);
        if (nDataEnd == std::string::npos)
            return std::nullopt;
        std::string strData = strBody.substr(nDataStart, nDataEnd - nDataStart);
        const std::string strName = HeaderParameter(strHeaders, "name");
        if (strName == "file") {
            result.bHasFile = true;
            result.strFileName = HeaderParameter(strHeaders, "filename");
            result.strFileContentType = ContentTypeLine(strHeaders);
            result.strFileData = std::move(strData);
        } else {
            result.fields[strName] = std::move(strData);
        }
        nPos = nDataEnd + 2;
    }
}
