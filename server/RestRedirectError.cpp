#include "server/RestRedirectError.h"

namespace
{
constexpr size_t kMaxTargetBytes = 2000;

std::string CleanTarget(const std::string& strLocation)
{
    std::string strTarget;
    for (const char ch : strLocation) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte >= 0x20 && byte != 0x7F)
            strTarget += ch;
        if (strTarget.size() == kMaxTargetBytes)
            break;
    }
    return strTarget;
}

std::string Describe(int nStatus, const std::string& strTarget)
{
    return "HTTP status " + std::to_string(nStatus) + ": redirect to " +
           (strTarget.empty() ? std::string("(no address)") : strTarget) + " not followed";
}
} // namespace

CRestRedirectError::CRestRedirectError(int nStatus, const std::string& strLocation)
    : std::runtime_error(Describe(nStatus, CleanTarget(strLocation))), m_status(nStatus),
      m_target(CleanTarget(strLocation))
{
}
