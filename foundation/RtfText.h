#pragma once

#include <QString>
#include <QStringView>

// The plain text of an RTF block, as a rich-text control shows it: groups and control words
// are read, the text of the body is kept, and the destinations that hold no visible text
// (font, colour and style tables, document information, pictures, headers, footers,
// footnotes, field instructions, "\*" destinations) are dropped. Paragraph and line marks
// become LF, "\tab" a tab; "\'hh" bytes decode from the block's "\ansicpg" code page
// (Windows-1252 by default) and "\uN" gives the character N, skipping the "\ucN" fallback
// characters that follow it. Unbalanced braces and unknown control words are tolerated:
// the text read so far is kept. One pass over the text, O(n).
QString RtfToPlainText(QStringView strRtf);
