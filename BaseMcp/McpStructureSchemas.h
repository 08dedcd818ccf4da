#pragma once

#include "BaseMcp/McpJson.h"

#include <QStringView>

// Output schemas of the tools that read and change the project structure: the project tree,
// the fixed elements, moving, grouping and reordering, deleting, the status date, the text
// reports and a new dependency. Stateless builders; each returns a new value.

// The tree: the root with the project's key data, every child through "$defs"/"element".
CMcpJson McpSchemaProjectTree();
CMcpJson McpSchemaFixedElementList();
// [{ element reference, parentUuid }], all seven required.
CMcpJson McpSchemaMovedElements(QStringView strDescription);
CMcpJson McpSchemaElementMoveResult();
CMcpJson McpSchemaSubprojectGroupResult();
CMcpJson McpSchemaReorderResult();
// { deleted } with the caller's description of it.
CMcpJson McpSchemaDeletedResult(QStringView strDescription);
CMcpJson McpSchemaStatusDateResult();
// { yaml } with the caller's description of it.
CMcpJson McpSchemaYamlReport(QStringView strDescription);
CMcpJson McpSchemaDependencyCreated();
