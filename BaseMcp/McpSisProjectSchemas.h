#pragma once

#include "BaseMcp/McpJson.h"

// Result schemas of the integration server's project and client tools, and the session
// properties (server, userName, clientId) with which every server list answer begins.

// A property set, not a schema; every user takes a fresh copy.
CMcpJson McpSchemaSisSessionProperties();
CMcpJson McpSchemaSisProjectList();
CMcpJson McpSchemaSisClientList();
// The loaded project's root element plus server id, version, client, lock and read-only.
CMcpJson McpSchemaSisProjectResult();
// McpSchemaSisProjectResult plus the required folderId.
CMcpJson McpSchemaSisProjectSaveAsResult();
// The pool summary plus the required versionId.
CMcpJson McpSchemaSisPoolSelectResult();
CMcpJson McpSchemaSisProjectDeleted();
