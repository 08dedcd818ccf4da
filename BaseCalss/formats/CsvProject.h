#pragma once

// Delimited text (CSV and the like) read into a tree of sub-packs and tasks through the
// column keys of the import wizard. Two structure types: 0, each line names its element's
// path ("1", "1.2", "1.2.3"; an element whose path is another line's parent path becomes a
// pack); 1, each line names up to ten levels of sub-packs and up to ten tasks.
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

class CPack;

// The wizard's stored settings (program settings "...ImportDelimiterPage" and
// "Assignment.ImportAssignmentPage").
struct SCsvImportSettings {
    QString strDelimiter;    // its first character separates the columns
    QString strTimeFormat;   // tokens DD, MM, YYYY or YY, hh, mm, WW
    bool bHeader = false;    // the first line holds column titles
    int nTypeStruct = 0;     // 0 path column, 1 level columns
    int nWeekStart = 2;      // with WW: days added to a date read are nWeekStart - 2
    QList<quint32> listKeys; // one field key per column, 0 not imported

    static SCsvImportSettings FromProgramSettings();
    void StoreToProgramSettings() const;
    // The separator: the first character of the delimiter, ";" (the wizard's preview) when
    // it is empty or a character that cannot separate text cells (a line break).
    QChar GetSeparator() const;
    // Whether a column gives the tasks their names: the name (structure type 0), the name of
    // one of a line's tasks (type 1).
    bool HasNameColumn() const;
};

// Field keys of the columns.
namespace CsvKey
{
constexpr quint32 Path = 1;
constexpr quint32 Name = 2;
constexpr quint32 TaskName = 2; // + n: name of task n (1-10) of a level line
constexpr quint32 Start = 13;
constexpr quint32 TaskStart = 13; // + n
constexpr quint32 Finish = 24;
constexpr quint32 TaskFinish = 24; // + n
constexpr quint32 Level = 34;      // + n: name of structure level n (1-10)
constexpr quint32 UserField = 44;  // + n: user field n (1-20)
constexpr quint32 Notes = 65;
} // namespace CsvKey

// Whether the structure type offers the key (others count as 0, not imported).
bool IsCsvKeyOffered(int nTypeStruct, quint32 nKey);

// Reads lines from nIndex on into pPack and returns when the lines run out or, for a
// nested call, when a line no longer belongs to its pack (nIndex then stands on that line).
// listParentPaths and strPath carry the structure type 0 position (both empty at the top).
// A top-level call that ends with nIndex below the number of lines stopped early at a line
// whose parent is not in the tree.
void ImportCsvProject(CPack* pPack, QChar chSeparator, const QString& strFormat, int nWeekStart,
                      const QList<quint32>& listKeys, int nTypeStruct, const QStringList& lines, int& nIndex,
                      QStringList& listParentPaths, const QString& strPath);
