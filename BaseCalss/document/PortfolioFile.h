#pragma once

// A portfolio file (kpp), read and written: UTF-8 text, one path per line (a carriage
// return before the line feed is dropped, lines are not trimmed, empty lines ignored). A
// relative path is taken below the folder of the resource pool file in use; a line naming
// a folder brings in every non-hidden file ending in "kpj" below it (breadth-first, each
// folder's entries by name, hidden subfolders visited too); a line naming a file brings
// that file; a line naming nothing is skipped. Lists keep the order of first appearance
// and drop repeats (paths compare case-sensitively, as the file system does).
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class CPack;

class CPortfolioFile
{
public:
    // Reads the portfolio file; false when it cannot be read. The lists (any may be null)
    // receive the projects, the folder lines and the skipped lines.
    static bool LoadFileName(const QString& strPath, QStringList* pProjects, QStringList* pFolders,
                             QStringList* pSkipped);
    // Whether a file's bytes can be a portfolio file's lines: a text holds no NUL byte (a
    // project file, stored as UTF-16, holds many).
    static bool IsListText(const QByteArray& bytes);
    // Writes the portfolio file: the folder entries (when given), then the project entries,
    // one per line as UTF-8 without byte-order mark, CR LF on disk. An absolute entry on the
    // base folder's file system is written relative to the base folder (a subfolder "a", a
    // file "a/Projekt A.kpj", a parent step "../" stays). An entry on another mounted file
    // system stands unchanged, as a path on another drive does on Windows: a relative form
    // would break when either mount moves. Relative entries, and every entry without a base
    // folder, stand unchanged too. False, with nothing written, when the file cannot be
    // created.
    static bool SaveFileName(const QString& strPath, const QStringList* pProjects,
                             const QStringList* pFolders = nullptr);
    // Whether the portfolio file may be written: not while the pool comes from the
    // integration server, which keeps the portfolios itself.
    static bool DarfKppSchreiben(bool bPoolFromServer) { return !bPoolFromServer; }
    // The folder relative lines are taken below: the pool file's folder; empty for a pool
    // of the integration server and for a missing pool file name.
    static QString GetBaseFolder();
    // The line as a path: absolute lines unchanged, relative ones below the base folder
    // (with "." and ".." resolved); unchanged without a base folder.
    static QString ResolveEntry(const QString& strLine, const QString& strBaseFolder);
    // Appends every non-hidden file ending in "kpj" below the folder (breadth-first, each
    // folder's entries by name) that the list does not hold yet, lock records ("~$plan.kpj")
    // left out: what a folder line brings.
    static void AppendProjectFiles(const QString& strFolder, QStringList* pProjects);
    // One project file read into a new pack (KalmoroDocPortfolio.cpp); null when unreadable.
    static std::unique_ptr<CPack> ReadProject(const QString& strPath);
};
