#pragma once

// GAEB 2000: a bill of tagged lines ("#begin[LVBereich]", "[OZ]...", "[Kurztext]...[end]")
// read into the pack tree.
#include <QString>
#include <QStringList>

class CPack;

// Reads the lines (consumed from the head) into pPack, or into pMain when pPack is null.
// strParentNumber is the number text of the enclosing section (empty at the top).
void ImportGaebTaggedText(CPack* pMain, QStringList& lines, CPack* pPack, const QString& strParentNumber);
// The text after the first occurrence of the tag (the whole line without it), cut before a
// following "[end]".
QString GetGaebTagValue(const QString& strLine, const QString& strTag);
// Drops lines up to the first with the tag, then joins the tag values of the lines up to the
// first with "[end]" (left at the head), normalised.
QString GetGaebTagText(QStringList& lines, const QString& strTag);
