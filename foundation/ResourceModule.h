#pragma once

#include "foundation/Result.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The resource module: the Qt binary resource file "Kalmoro.rcc" beside the executable,
// registered under ":/kalmoro", which holds every user-visible text, dialog layout, image
// and raw resource by numeric id. There is one module per process (theResourceModule);
// start-up loads it and stops when it is missing. The string table is read from
// ":/kalmoro/strings/strings.txt" on first use: one string a line, "<id><TAB><text>",
// with \n, \t and \\ for a line end, a tab and a backslash; lines starting with "#" and
// empty lines are skipped. UI thread only.
class CResourceModule
{
public:
    // Registers the module file at strPath, replacing one loaded before. A file that is
    // missing or not a resource file gives the start-up message naming the file.
    CStatus Load(const QString& strPath);
    void Unload();
    bool IsLoaded() const { return m_bLoaded; }
    const QString& GetPath() const { return m_strPath; }

    // The text of a string id; false when the module (loaded from the program folder on
    // first use if nobody loaded one) does not hold it.
    bool FindString(unsigned nId, QString& strText);
    // Lines of the string table that could not be read or repeat an id, as "line N: why".
    QStringList GetStringTableProblems();

    // "Kalmoro.rcc" in the program's folder.
    static QString GetDefaultPath();
    // The start-up message for a missing module: "Error: Cannot find component " and the
    // module's file name in double quotes.
    static QString GetMissingModuleText(const QString& strModuleName);

private:
    void ReadStringTable();

    QString m_strPath;
    bool m_bLoaded = false;
    bool m_bTried = false;
    bool m_bStringsRead = false;
    QHash<unsigned, QString> m_strings;
    QStringList m_problems;
};

extern CResourceModule theResourceModule;

// Start-up: loads the module from the program's folder. On failure the caller shows the
// result's message in a plain message box and stops.
CStatus LoadResourceModule();
