#pragma once

#include "BaseMcp/McpJson.h"

#include <QStringView>

// Result sub-schemas that several tools share: the element reference and tree node, the
// assignment, shared-resource, team and dependency lists, the outline and row selection of
// a resource or capacity view, and the column schemas of a list.

CMcpJson McpSchemaElementProperties();
CMcpJson McpElementKeys();
CMcpJson McpSchemaElement();
CMcpJson McpSchemaRefElement();
CMcpJson McpSchemaElementTreeNode();
CMcpJson McpElementTreeKeys();
// nKind is the TYPERESOURCE number 0-5 of the assigned resource.
CMcpJson McpSchemaAssignment(QStringView strIdKey, int nKind, QStringView strDescription);
CMcpJson McpSchemaSharedResource();
CMcpJson McpSchemaTeam(QStringView strDescription);
CMcpJson McpSchemaDependency();
CMcpJson McpSchemaGroupRow(QStringView strDescription, bool bWithTask);
CMcpJson McpSchemaOutline();
CMcpJson McpSchemaRowSelection();
CMcpJson McpSchemaColumnWidth(QStringView strDescription);
CMcpJson McpSchemaColumnInput(QStringView strDescription);
CMcpJson McpSchemaColumnOutput();
