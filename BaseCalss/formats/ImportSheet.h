#pragma once

// How the delimited-text import asks the user for its settings: the import wizard
// implements this and registers itself; the document asks the registered sheet and never
// opens a window itself. Without a sheet the import runs with the stored settings.
#include "BaseCalss/formats/CsvProject.h"

#include <QStringList>

class CImportSheet
{
public:
    // The wizard's result when the user confirms.
    static constexpr int nIdFinish = 12325;

    virtual ~CImportSheet() = default;
    // Shows the wizard over the file's lines, starting from the stored settings; returns
    // nIdFinish with the confirmed settings in settings, anything else when cancelled.
    virtual int DoModal(const QStringList& lines, SCsvImportSettings& settings) = 0;
};

// The registered sheet or null; the caller keeps it alive while registered.
CImportSheet* GetImportSheet();
void SetImportSheet(CImportSheet* pSheet);
