#pragma once

#include "BaseMcp/McpJson.h"

// Result schemas of the integration server's two trees: the documents of its document
// management (hanging on an element, lying in a DMS folder) and the project folder tree of
// the logged-in client. The document and the project folder are each a property set with
// its list of required keys; the answers combine them.

CMcpJson McpSchemaSisDocumentProperties();
// The eleven document properties, all required, in order.
CMcpJson McpSisDocumentKeys();
// A document plus an optional note: the answer of attaching and changing one.
CMcpJson McpSchemaSisDocumentResult();
CMcpJson McpSchemaSisDocumentList();
// A document plus the required path and bytesWritten.
CMcpJson McpSchemaSisDocumentDownload();
CMcpJson McpSchemaSisDocumentDeleted();

CMcpJson McpSchemaSisFolderProperties();
// The ten required names of a project folder (all but parentFolderId).
CMcpJson McpSisFolderKeys();
CMcpJson McpSchemaSisFolder();
CMcpJson McpSchemaSisFolderList();
CMcpJson McpSchemaSisFolderDeleted();
