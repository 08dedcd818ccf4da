#pragma once

#include <map>
#include <optional>
#include <string>

// A multipart/form-data body as the stand-in integration server reads it: the form fields
// by name and the file part. Parse refuses (nullopt) a body that does not follow the
// layout: boundary lines, part headers, CRLF framing and the closing line.
struct SSisMultipart {
    std::map<std::string, std::string> fields;
    bool bHasFile = false;
    std::string strFileName;
    std::string strFileContentType;
    std::string strFileData;

    static std::optional<SSisMultipart> Parse(const std::string& strContentType, const std::string& strBody);
};
