#pragma once

#include <stdexcept>
#include <string>

// A request that reached the integration server and was answered with a status that its
// verb does not accept. Carries the verb's operation word ("Get", "Del", "Post", "Patch",
// "Upload"; empty for a plain download of text or bytes), the status and the raw answer body
// (bytes as received, normally UTF-8 JSON). what() is "HTTP-Fehler beim " + word + ": " +
// status + " Body: " + body, for a plain download "HTTP-Fehler: " + status + " Body: " + body.
class CRestHttpError : public std::runtime_error
{
public:
    CRestHttpError(std::string strOperation, int nStatus, std::string strBody);

    std::string m_operation;
    int m_status;
    std::string m_body;
};
