#include "BaseMcp/McpRequest.h"

SMcpRequest::SMcpRequest()
    : arguments(CMcpJson::object()), result(CMcpJson::object()), dialogs(CMcpJson::array())
{
}

SMcpRequest::~SMcpRequest() = default;
