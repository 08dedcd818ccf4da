#pragma once

// The program-wide portfolio: a portfolio of project files (g_globalPortfolio.strFile) or a
// portfolio on the integration server (g_globalPortfolio.nServerClientId/nServerId). Its
// projects are loaded beside the open document into g_loadedPortfolioPacks, each with its
// path (the file path, or the server document reference of the project) and the inclusion
// state 1 when its pool matches the program's pool (it then joins the shared resource
// demand), else 3. The file time of each loaded file and the version of each loaded server
// project are kept, so that a check can tell whether anything changed since.
#include <QList>
#include <QString>
#include <QStringList>

class CProgressPosition;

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
    // What a portfolio file came to: whether it could be read and holds text lines at all
    // (a project file does not), its lines that name nothing, the listed files that are not
    // loaded (no readable project) and the number of listed projects that are.
    struct SFileReport {
        bool bRead = false;
        bool bList = false;
        QStringList listSkipped;
        QStringList listNotLoaded;
        qsizetype nLoaded = 0;
    };
    static SFileReport ReportFile(const QString& strPath);

    // --- a server portfolio ---
    // The name of the shared block through which the instance that chose a server portfolio
    // hands its project ids (and a flag per project) to the other instances.
    static QString GetSharedBlockName(int nClientId, int nPortfolioId);
    // Publishes the ids and flags in the shared block, which stays open in this instance;
    // false when the block cannot be made or the list does not fit.
    static bool PublishProjectIds(int nClientId, int nPortfolioId, const QList<quint32>& listIds,
                                  const QList<quint32>& listFlags);
    // The portfolio's project ids (and flags): from the block another instance published,
    // else from the server (flags 0); false when neither knows the portfolio.
    static bool LoadProjectIdShared(int nClientId, int nPortfolioId, QList<quint32>& listIds,
                                    QList<quint32>& listFlags);
    // The listed projects that are not loaded at their latest version on the server.
    static QList<quint32> GetChangedProjects(int nClientId, const QList<quint32>& listIds);
    // True when exactly the listed projects are loaded, each at its latest version.
    static bool CheckServerPortfolio(int nClientId, const QList<quint32>& listIds);
    // Loads the listed projects: all anew, or with bOnlyChanged only those that are not
    // loaded at their latest version (the others stay as loaded). Projects no longer listed
    // are dropped. False when the server did not answer; the loaded projects then stay.
    static bool LoadServerPortfolio(int nClientId, const QList<quint32>& listIds, CProgressPosition* pProgress,
                                    bool bOnlyChanged);
    // The version a server project was loaded at; -1 when it is not loaded.
    static int GetLoadedVersionId(quint32 nProjectId);
};
