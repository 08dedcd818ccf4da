#pragma once

#include <QByteArray>
#include <QTextFormat>

class QTextDocument;

// Our reader of the RTF subset that the program's rich texts use, into a QTextDocument:
// font and colour tables, character attributes (font, size, bold, italic, underline,
// strike-out, colour, highlight, super- and subscript), paragraphs with alignment,
// indents, spacing and tab stops, tabs and line breaks, "\'hh" bytes in the code page of
// the block or of the font's character set, "\uN" characters, fields (a hyperlink becomes
// an anchor, any other field keeps its instruction on the result text) and pictures: PNG
// and JPEG pictures are shown; WMF, EMF and other picture kinds become a grey placeholder
// of the picture's size that keeps the original bytes for writing back. Anything else is
// skipped. Malformed input (unbalanced braces, bad numbers, truncated pictures) is read as
// far as it goes; the reader never fails on it. One pass, O(n) in the input.
class CRtfReader
{
public:
    // Properties the reader leaves in the formats it makes, read back by the writer.
    static constexpr int kFieldInstruction = QTextFormat::UserProperty + 1; // on a field's result text
    static constexpr int kPictureKind = QTextFormat::UserProperty + 2;      // "wmf", "emf", ... on a placeholder
    static constexpr int kPictureData = QTextFormat::UserProperty + 3;      // its original bytes
    // Resource names of pictures: "velm-image:N" and "velm-placeholder:N".
    static constexpr const char* kImagePrefix = "velm-image:";
    static constexpr const char* kPlaceholderPrefix = "velm-placeholder:";

    // Limits: deeper groups are skipped; larger pictures are dropped.
    static constexpr int kMaxDepth = 512;
    static constexpr qsizetype kMaxPictureBytes = 32 * 1024 * 1024;

    struct SStats {
        bool bIsRtf = false; // the input starts with "{\rtf"
        int nPictures = 0;   // PNG and JPEG pictures shown
        int nPlaceholders = 0;
    };

    // Replaces the document's content with the RTF text. Input that is not RTF is taken
    // as plain text in the ANSI code page.
    static SStats Read(const QByteArray& rtf, QTextDocument* pDocument);
};
