#pragma once

#include "BaseMcp/McpJson.h"

#include <QStringView>

// Result schemas of the master-data readers: the catalog list of the pool and one complete
// record, with the array schemas of a resource's absences and time-dependent cost factors
// (the shift cycles are those of McpCatalogSchemas).

// [{ from, to, type? }]; the caller names the array.
CMcpJson McpSchemaAbsencePeriods(QStringView strDescription);
// [{ validFrom, factor }], "time-dependent cost factors".
CMcpJson McpSchemaCostExceptions();
CMcpJson McpSchemaCatalogList();
CMcpJson McpSchemaPoolResource();
