#include "server/RestClientError.h"

#include <utility>

CRestClientError::CRestClientError(const std::string& strWhat, QString strUserText)
    : std::runtime_error(strWhat), m_strUserText(std::move(strUserText))
{
}
