// The rich-text target: RTF into a text document, written back and read again. Any bytes
// must end in a document; the second reading must give the same text.
#include "fuzz/FuzzTargets.h"

#include "platform/ui/RtfReader.h"
#include "platform/ui/RtfWriter.h"

#include <QTextDocument>

#include <cstdlib>

void FuzzRtfDocument(const QByteArray& data)
{
    QTextDocument document;
    CRtfReader::Read(data, &document);
    QTextDocument again;
    CRtfReader::Read(CRtfWriter::Write(document), &again);
    if (document.toPlainText() != again.toPlainText())
        std::abort();
}
