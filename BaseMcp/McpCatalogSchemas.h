#pragma once

#include "BaseMcp/McpJson.h"

#include <QStringView>

// Schemas of the master-data record fields that the pool's write tools take: one
// alternative per catalog type, each naming exactly the column keys of its kind, so the
// validator refuses a field of another catalog before the handler runs.

// The shift cycles of a team or employee: [{ from, to, calendarId }]; nMaxItems above 0 for
// the argument.
CMcpJson McpSchemaShiftCycles(QStringView strDescription, int nMaxItems = 0);
// The fields object of a catalog kind (TYPERESOURCE 0-8) and keyword.
CMcpJson McpSchemaCatalogFields(int nKind, QStringView strKeyword);
// {"oneOf": [nine alternatives]}; each alternative also takes the members of the extra keys
// (an object, or null for none).
CMcpJson McpSchemaCatalogAlternatives(const CMcpJson& extraKeys);
