#pragma once

// The nesting bound of the readers that build a tree from what a file lists (project XML
// subprojects, Microsoft Project XML outline levels, delimited text paths, ARPS section
// levels, GAEB sections): a pack they would put below CPack::nMaxDepth ends the read with the
// reason; the caller drops what it read.
class CPack;
class QString;

// Throws CXmlError (message 27142) when a new pack below pParent would lie deeper than the bound.
void CheckImportedPackDepth(const CPack& parent, const QString& strImport);
