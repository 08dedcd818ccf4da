#include "server/RestHttpError.h"

CRestHttpError::CRestHttpError(std::string strOperation, int nStatus, std::string strBody)
    : std::runtime_error("HTTP-Fehler beim " + strOperation + ": " + std::to_string(nStatus) + " Body: " + strBody),
      m_operation(std::move(strOperation)), m_status(nStatus), m_body(std::move(strBody))
{
}
