#pragma once

namespace web::json
{
class value;
}
class CXmlNode;

// The readers that copy one JSON record of a server list into one XML element. Each writes
// an attribute only when the object has the member with the row's JSON type; nothing else
// is written and no error is raised of their own. Member names are matched exactly.
// Integers are numbers of an integral value (5 or 5.0) within 32 bits; a "float" member is
// read from any JSON number (an integral literal such as "priority": 3 too); texts lose
// U+001D to U+001F; dates are copied unchanged. The element belongs to the caller, who
// names it and appends it.

// Elements "project" of folder and portfolio lists.
void ReadProjectPayload(const web::json::value& object, const CXmlNode& element);
// Elements "folder" of the project folder tree and the document-management folder tree.
void ReadFolderPayload(const web::json::value& object, const CXmlNode& element);
// Elements "portfolio"; a "lockEnable" that is not a boolean raises the JSON library's
// type error.
void ReadPortfolioPayload(const web::json::value& object, const CXmlNode& element);
// Elements "version" of a project's version history.
void ReadHistoryPayload(const web::json::value& object, const CXmlNode& element);
// Elements "link" of the cross-project links.
void ReadLinkPayload(const web::json::value& object, const CXmlNode& element);
// Elements "document" of the document management.
void ReadDocumentPayload(const web::json::value& object, const CXmlNode& element);
