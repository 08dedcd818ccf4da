#include "BaseMcp/McpHost.h"

CMcpHost::~CMcpHost() = default;
