#pragma once

// The program-wide portfolio of project files (g_globalPortfolio.strFile): its projects are
// loaded beside the open document into g_loadedPortfolioPacks, each with its file path and
// the inclusion state 1 when its pool matches the program's pool (it then joins the shared
// resource demand), else 3. The file time of each loaded file is kept, so that a check can
// tell whether any project file changed since.
#include <QString>
#include <QStringList>

class CGlobalPortfolio
{
public:
    // The portfolio file's project paths; empty when the file cannot be read.
    static QStringList LoadFileName(const QString& strPath);
    // Loads the listed projects anew (unreadable ones are left out).
    static void LoadPortfolio(const QStringList& listProjects);
    // True when every listed path is missing or was loaded with the file time it has now.
    static bool CheckPortfolio(const QStringList& listProjects);
    // The recorded file time of a loaded path; -1 when it is not loaded.
    static qint64 GetLoadedFileTime(const QString& strPath);
};
