#pragma once

// Display texts of resource pool records and the XPath of a pool search. The pool's names,
// labels and search all rest on these texts.
#include <QList>
#include <QString>
#include <QStringView>

class CXmlNode;

// "?" for -1; the id as "%d" when it is not greater than nBase (the kind's id step) or the
// base is not positive; otherwise with a "." so that (digits of the base - 1) digits follow
// it: (1234, 1000) -> "1.234", (1101, 100) -> "11.01".
QString FormatResourceId(int nId, int nBase);

// Texts of an item element; with nBase > 0 they begin with FormatResourceId of the item's
// "id" and a blank. A missing element gives an empty text.
QString FormatEmployeeRoleText(const CXmlNode& item, int nBase);     // group name [" - " rang]
QString FormatGroupedPoolItemText(const CXmlNode& item, int nBase);  // group name [" - " name]
QString FormatEmployeeText(const CXmlNode& item, int nBase);         // the person's name
QString FormatMachineText(const CXmlNode& item, int nBase);          // group name
QString FormatCategoryOrStatusText(const CXmlNode& item, int nBase); // group name, blank, name; trimmed
QString FormatCustomerText(const CXmlNode& item, int nBase);         // firm, blank, contact; trimmed
// A calendar element: "<id> <name> " and string 31532 with its weekly working hours.
QString FormatCalendarText(const CXmlNode& calendar);

// Lower case of the letters A-Z only, as pool search texts are compared.
QString LowerSearchText(QStringView strText);
// An XPath string literal that selects a value stored as strValue, whatever quotes it holds
// ('...', "..." or a concat() of both kinds); the characters a stored value leaves out
// (XmlStoredText) are left out of the literal too.
QString QuoteXPathLiteral(QStringView strValue);

// The XPath of the kind's pool items that match a search text (words joined by "and", each
// matched against the start of a word of the items' "search" attribute) and an extra
// predicate. The token ".." stands for the items a project uses: their ids in pPackIds
// (null when no project is given, then ".." is searched as a word; an empty list selects
// no item). Apostrophes are removed from the search text, so it cannot leave its string
// literals.
QString BuildPoolSearchXPath(int nKind, const QString& strSearch, const QString& strExtra,
                             const QList<int>* pPackIds = nullptr);
