#include "server/RestHttpError.h"

namespace
{
std::string HttpErrorText(const std::string& strOperation, int nStatus, const std::string& strBody)
{
    const std::string strWhere = strOperation.empty() ? std::string() : " beim " + strOperation;
    return "HTTP-Fehler" + strWhere + ": " + std::to_string(nStatus) + " Body: " + strBody;
}
} // namespace

CRestHttpError::CRestHttpError(std::string strOperation, int nStatus, std::string strBody)
    : std::runtime_error(HttpErrorText(strOperation, nStatus, strBody)), m_operation(std::move(strOperation)),
      m_status(nStatus), m_body(std::move(strBody))
{
}
