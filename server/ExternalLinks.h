#pragma once

#include "platform/TypedPtrListPlus.h"

#include <QString>

// One link to an outside document or address found in an element's text.
class CExternalLink
{
public:
    QString m_strCaption; // the text in front of the link on its line
    QString m_strLink;    // the link as written, quotes included
    int m_nPosition = 0;  // index of the link's first character in the scanned text
};

// The links of a text, in the order in which they occur; owns its records. A link is a
// word (separated by tab, line feed, carriage return or blank) that begins with one of the
// schemes http://, https://, ftp://, mailto:, news://, file://, telnet://, gopher://,
// prospero://, wais:// or nntp:// (case-sensitive); a scheme followed by a double quote
// lets the link run to the next double quote (or the end of the text), blanks included.
class CExternalLinks : public CTypedPtrListPlus<CExternalLink*>
{
public:
    CExternalLinks() = default;
    ~CExternalLinks();

    // Empties the list and fills it with the links of the text.
    void ParseText(const QString& strText);
    void DeleteAll();
};
