#pragma once

// GAEB 90: a bill of fixed 80-character records read into the pack tree.
#include <QStringList>

class CPack;

// Reads the records (consumed from the head) into pPack, or into pMain when pPack is null
// (the whole bill: the OZ mask of record 00 is kept for the nested sections).
void ImportBoqRecordText(CPack* pMain, QStringList& lines, CPack* pPack);
