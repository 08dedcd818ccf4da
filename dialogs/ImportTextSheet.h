#pragma once

// The delimited-text import wizard: over the lines of the file it asks, page by page, for
// the delimiter, date format, week start, title line and structure type (with a preview of
// the split lines), then for the field of each column among those the structure type
// offers. It starts from the settings given (the stored ones unless the caller sets
// others), with the title line and the date format taken from the lines where those do not
// fit them, and on Finish stores what it shows into the program settings; the lines belong
// to the caller.
#include "BaseCalss/formats/CsvProject.h"
#include "controls/VelmoraxPropertySheet.h"

#include <QList>
#include <QStringList>

#include <memory>

class CImportAssignmentPage;
class CImportDelimiterPage;

class CImportTextSheet : public CVelmoraxPropertySheet
{
public:
    static constexpr unsigned nCaptionId = 26161;
    // The caption of field key k is string nIdKeyCaption + k.
    static constexpr unsigned nIdKeyCaption = 26090;

    CImportTextSheet();
    ~CImportTextSheet() override;

    CImportDelimiterPage* GetDelimiterPage() const { return m_pageDelimiter.get(); }
    CImportAssignmentPage* GetAssignmentPage() const { return m_pageAssignment.get(); }

    // The lines of the text to import; set by the caller before DoModal (none: no lines).
    const QStringList* m_pLines = nullptr;
    // What the pages edit; from the program settings at construction.
    SCsvImportSettings m_settings;

    // The keys a structure type offers, in the order the wizard lists them.
    static QList<quint32> GetOfferedKeys(int nTypeStruct);
    static QString GetKeyCaption(quint32 nKey);

    const QStringList& GetLines() const;
    // A line split at the current separator, each cell trimmed.
    QStringList SplitLine(const QString& strLine) const;
    // The most cells of any line; at least 1 when there is a line.
    int GetColumnCount() const;
    // The first line that is imported (after the title line when there is one), or -1.
    int GetFirstDataLine() const;
    // The title of a column: its cell of the title line, else "Column n".
    QString GetColumnTitle(int nColumn) const;
    // The key shown for a column: its stored key when the structure type offers it, else 0.
    quint32 GetShownKey(int nColumn) const;
    void SetKey(int nColumn, quint32 nKey);
    // The settings as shown: one key per column, keys the type does not offer as 0.
    SCsvImportSettings GetShownSettings() const;
    // With a title line and no column read into any field yet: each column whose title
    // names a field the structure type offers is read into that field.
    void MatchKeysToTitles();

protected:
    bool OnInitDialog() override;
    void done(int nResult) override;

private:
    std::unique_ptr<CImportDelimiterPage> m_pageDelimiter;
    std::unique_ptr<CImportAssignmentPage> m_pageAssignment;
    bool m_bPlacementStored = false;
};
