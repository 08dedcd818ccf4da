#include "dialogs/ImportTextSheet.h"

#include "BaseCalss/formats/CsvImportGuess.h"
#include "controls/WindowPlacement.h"
#include "dialogs/ImportAssignmentPage.h"
#include "dialogs/ImportDelimiterPage.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"

namespace
{
constexpr unsigned nIdColumnN = 26160;
}

CImportTextSheet::CImportTextSheet()
    : CVelmoraxPropertySheet(nCaptionId), m_settings(SCsvImportSettings::FromProgramSettings())
{
    SetWizardMode();
    m_pageDelimiter = std::make_unique<CImportDelimiterPage>(this);
    m_pageAssignment = std::make_unique<CImportAssignmentPage>(this);
    AddPage(m_pageDelimiter.get());
    AddPage(m_pageAssignment.get());
}

CImportTextSheet::~CImportTextSheet()
{
    m_pageAssignment.reset();
    m_pageDelimiter.reset();
}

QList<quint32> CImportTextSheet::GetOfferedKeys(int nTypeStruct)
{
    QList<quint32> keys;
    if (nTypeStruct == 0) {
        keys = {0, CsvKey::Path, CsvKey::Name, CsvKey::Start, CsvKey::Finish, CsvKey::Notes};
        for (quint32 n = 1; n <= 20; ++n)
            keys << CsvKey::UserField + n;
    } else if (nTypeStruct == 1) {
        keys = {0};
        for (quint32 n = 1; n <= 10; ++n)
            keys << CsvKey::TaskName + n;
        for (quint32 n = 1; n <= 10; ++n)
            keys << CsvKey::TaskStart + n;
        for (quint32 nKey = CsvKey::TaskFinish + 1; nKey <= CsvKey::Notes; ++nKey)
            keys << nKey;
    }
    return keys;
}

QString CImportTextSheet::GetKeyCaption(quint32 nKey)
{
    return LoadResourceString(nIdKeyCaption + nKey);
}

const QStringList& CImportTextSheet::GetLines() const
{
    static const QStringList s_empty;
    return m_pLines ? *m_pLines : s_empty;
}

QStringList CImportTextSheet::SplitLine(const QString& strLine) const
{
    QStringList cells = strLine.split(m_settings.GetSeparator());
    for (QString& strCell : cells)
        strCell = strCell.trimmed();
    return cells;
}

int CImportTextSheet::GetColumnCount() const
{
    qsizetype nColumns = 0;
    for (const QString& strLine : GetLines())
        nColumns = std::max(nColumns, SplitLine(strLine).size());
    return int(nColumns);
}

int CImportTextSheet::GetFirstDataLine() const
{
    const QStringList& lines = GetLines();
    for (int n = m_settings.bHeader ? 1 : 0; n < lines.size(); ++n) {
        if (!lines[n].trimmed().isEmpty())
            return n;
    }
    return -1;
}

QString CImportTextSheet::GetColumnTitle(int nColumn) const
{
    const QStringList& lines = GetLines();
    if (m_settings.bHeader && !lines.isEmpty()) {
        const QStringList cells = SplitLine(lines.first());
        if (nColumn < cells.size() && !cells[nColumn].isEmpty())
            return cells[nColumn];
    }
    return LoadResourceString(nIdColumnN).arg(nColumn + 1);
}

quint32 CImportTextSheet::GetShownKey(int nColumn) const
{
    if (nColumn < 0 || nColumn >= m_settings.listKeys.size())
        return 0;
    const quint32 nKey = m_settings.listKeys[nColumn];
    return IsCsvKeyOffered(m_settings.nTypeStruct, nKey) ? nKey : 0;
}

void CImportTextSheet::SetKey(int nColumn, quint32 nKey)
{
    if (nColumn < 0)
        return;
    while (m_settings.listKeys.size() <= nColumn)
        m_settings.listKeys.append(0);
    m_settings.listKeys[nColumn] = nKey;
}

SCsvImportSettings CImportTextSheet::GetShownSettings() const
{
    SCsvImportSettings settings = m_settings;
    settings.listKeys.clear();
    const int nColumns = GetColumnCount();
    for (int nColumn = 0; nColumn < nColumns; ++nColumn)
        settings.listKeys.append(GetShownKey(nColumn));
    return settings;
}

void CImportTextSheet::MatchKeysToTitles()
{
    if (!m_settings.bHeader || GetLines().isEmpty())
        return;
    const int nColumns = GetColumnCount();
    for (int nColumn = 0; nColumn < nColumns; ++nColumn) {
        if (GetShownKey(nColumn) != 0)
            return;
    }
    const QList<quint32> keys = CCsvImportGuess::KeysFromTitles(SplitLine(GetLines().first()), m_settings.nTypeStruct);
    for (int nColumn = 0; nColumn < keys.size(); ++nColumn)
        SetKey(nColumn, keys[nColumn]);
}

bool CImportTextSheet::OnInitDialog()
{
    // The pages show what the file's lines tell where the stored settings do not fit.
    if (m_pLines) {
        CCsvImportGuess::Apply(m_settings, *m_pLines);
        m_pageDelimiter->ReloadControls();
    }
    CVelmoraxPropertySheet::OnInitDialog();
    if (!g_settings.Placement.ImportSheet.isEmpty())
        SetWindowPlacementText(g_settings.Placement.ImportSheet);
    return true;
}

void CImportTextSheet::done(int nResult)
{
    if (!m_bPlacementStored) {
        m_bPlacementStored = true;
        g_settings.Placement.ImportSheet = GetWindowPlacementText(this);
    }
    CVelmoraxPropertySheet::done(nResult);
}
