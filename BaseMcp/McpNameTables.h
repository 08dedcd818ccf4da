#pragma once

#include <QString>

// Keywords of the master-data catalogs, conflict categories and time-scale units, and the
// list texts for messages. Stateless, safe on any thread. A kind without a row gives "".

// The catalog keyword of a catalog type id 0-8 ("role" ... "project_customer").
QString McpCatalogTypeName(int nCatalogType);
// The report field name of a conflict category 1-6 ("resourceLoss", not the keyword).
QString McpConflictCategoryName(int nCategory);

// Keywords in table order joined by ", ".
QString McpScaleUnitList();
QString McpConflictCategoryList();

// The time-scale level 0-21 of a unit and its subdivision count (bCountGiven: whether the
// caller had a count at all; nCount is 1 when it had none). On failure only the message is
// set: 34283 unknown unit, 34280 a count for a unit without subdivisions, 34281 a count out
// of range.
bool McpScaleLevelFromUnit(const QString& strUnit, bool bCountGiven, int nCount, int& nLevel, QString& strMessage);
