#pragma once

// Runs the delimited-text import wizard for the document's text import.
#include "BaseCalss/formats/ImportSheet.h"

class CImportSheetRunner : public CImportSheet
{
public:
    int DoModal(const QStringList& lines, SCsvImportSettings& settings) override;

    // Makes this runner the registered sheet (program start) and takes it back (shut-down).
    static void Register();
    static void Unregister();
};
