#pragma once

#include <QByteArray>

class QTextDocument;

// Our writer of the RTF subset that CRtfReader reads: a font table of the families used,
// a colour table of the colours used, every paragraph with its alignment, indents,
// spacing and tab stops, every run in a group of its own with its attributes, hyperlinks
// and other fields as fields, shown pictures as PNG and placeholders with the bytes they
// were read from. Characters outside Windows-1252 are written as "\uN" with "?" as the
// fallback. Lengths are written in twips, 15 to the pixel (96 dpi).
class CRtfWriter
{
public:
    static QByteArray Write(const QTextDocument& document);
};
