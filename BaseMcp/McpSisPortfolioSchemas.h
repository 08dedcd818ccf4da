#pragma once

#include "BaseMcp/McpJson.h"

// Result schemas of the integration server's portfolio tools. A portfolio with the projects
// it resolves to is one property set with its required keys; list, create and update use it.

CMcpJson McpSchemaSisPortfolioProperties();
// The ten portfolio properties, all required, in order.
CMcpJson McpSisPortfolioKeys();
// A portfolio plus an optional note: the answer of creating and changing one.
CMcpJson McpSchemaSisPortfolioResult();
CMcpJson McpSchemaSisPortfolioList();
CMcpJson McpSchemaSisPortfolioDeleted();
// The portfolio document's root element with the loaded projects.
CMcpJson McpSchemaSisPortfolioOpened();
CMcpJson McpSchemaSisPortfolioSaved();
