// Delimited text: the wizard's settings, the cells of a line by field key, and the two
// structure types read into packs and tasks.
#include "BaseCalss/formats/CsvProject.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/formats/ImportNesting.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "foundation/CivilTime.h"
#include "foundation/DateTimeText.h"
#include "foundation/Settings.h"
#include "foundation/TextSplit.h"
#include "foundation/TraceScope.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace
{

constexpr int nMaxNameLength = 255;
constexpr int nMaxNotesLength = 2000;
constexpr int nTasksPerLine = 10;
constexpr int nLevels = 10;
constexpr quint32 nKeyCount = CsvKey::Notes + 1;
// The largest element number taken from a path; a larger one counts as no number, so that
// the codes given after it (largest code + 1) cannot run past the 64 bits of a code.
constexpr qint64 nMaxElementNumber = std::numeric_limits<qint32>::max();

// The working state shared by the nested calls of one import.
struct SCsvImport {
    CPack* pMain = nullptr; // the pack of the outermost call
    CPack* pRoot = nullptr; // the top of the tree, whose index knows every id
    QChar chSeparator;
    QString strFormat;
    qint64 nWeekOffset = 0; // seconds added to every date read with a week format
    bool bWeekFormat = false;
    QList<quint32> listKeys; // keys the structure type does not offer are 0
    int nTypeStruct = 0;
    const QStringList* pLines = nullptr;
    int* pIndex = nullptr;
    QSet<QString> setParentPaths;
};

// The field texts of one line: the trimmed cells of every column that carries a key,
// joined with single blanks in column order (empty cells add nothing).
class CCsvFields
{
public:
    CCsvFields(const SCsvImport& import, const QString& strLine)
    {
        STextTokenizer tokenizer;
        tokenizer.strText = strLine;
        tokenizer.chSeparator = import.chSeparator;
        QStringList cells;
        SplitTextToArray(tokenizer, cells, true);
        const qsizetype nColumns = std::min(cells.size(), import.listKeys.size());
        for (qsizetype i = 0; i < nColumns; ++i) {
            const quint32 nKey = import.listKeys[i];
            if (nKey == 0 || nKey >= nKeyCount || cells[i].isEmpty())
                continue;
            QString& strField = m_strFields[nKey];
            if (!strField.isEmpty())
                strField += u' ';
            strField += cells[i];
        }
    }
    const QString& Get(quint32 nKey) const { return m_strFields[nKey]; }

private:
    std::array<QString, nKeyCount> m_strFields;
};

// The parent path of an element path: the text before its last "." when that "." stands
// after the first character, else empty.
QString ParentPathOf(const QString& strPath)
{
    const qsizetype nDot = strPath.lastIndexOf(u'.');
    return nDot > 0 ? strPath.left(nDot) : QString();
}

// The element number: the text after that "." (the whole text without one).
QString ElementNumberOf(const QString& strPath)
{
    const qsizetype nDot = strPath.lastIndexOf(u'.');
    return nDot > 0 ? strPath.mid(nDot + 1) : strPath;
}

bool IsBlankLine(const QString& strLine)
{
    for (const QChar ch : strLine) {
        if (!ch.isSpace())
            return false;
    }
    return true;
}

qint64 RoundUpToStep(qint64 t, qint64 nStep)
{
    const qint64 nRemainder = FloorMod(t, nStep);
    return nRemainder == 0 ? t : t + nStep - nRemainder;
}

qint64 ProjectStepTime(const CPack* pPack)
{
    const CConfig* pConfig = pPack->GetConfig();
    return pConfig && pConfig->m_nStepTime > 0 ? pConfig->m_nStepTime : 3600;
}

// A date column: 0 when empty or not in the format. A week format moves each date read by
// the week start; a date that was not read stays 0, so that the defaults apply to it.
qint64 ReadDate(const SCsvImport& import, const QString& strText)
{
    if (strText.isEmpty())
        return 0;
    const qint64 t = ParseDateTimeByFormat(strText, import.strFormat);
    if (t == 0 || !import.bWeekFormat)
        return t;
    return t + import.nWeekOffset;
}

// Start and finish from the two date texts; without either, the start of the pack.
void ApplyDates(const SCsvImport& import, CShape* pShape, const CPack* pParent, const QString& strStart,
                const QString& strFinish)
{
    const qint64 s = ReadDate(import, strStart);
    const qint64 f = ReadDate(import, strFinish);
    if (s != 0) {
        pShape->m_timeStart = s;
        pShape->m_timeFinish = f != 0 ? f : s;
    } else if (f != 0) {
        pShape->m_timeFinish = f;
        pShape->m_timeStart = f;
    } else {
        pShape->m_timeStart = pParent->m_timeStart;
        pShape->m_timeFinish = pShape->m_timeStart;
    }
}

// Start and finish moved onto working time; duration and effort follow from them.
void AlignTask(CTask* pTask)
{
    const qint64 tStart = pTask->GetValidStartTime(pTask->m_timeStart);
    const qint64 tFinish = pTask->GetValidFinishTime(std::max(pTask->m_timeFinish, tStart));
    pTask->m_timeStart = tStart;
    pTask->m_timeFinish = tFinish;
    pTask->RebuildDuration(tStart, tFinish);
    pTask->SetLabourIntensity(pTask->m_resource.GetDuration());
}

void ApplyTexts(CShape* pShape, const CCsvFields& fields, const QString& strName)
{
    pShape->m_strName = strName.left(nMaxNameLength);
    pShape->m_strNotes = fields.Get(CsvKey::Notes).left(nMaxNotesLength);
    for (int i = 0; i < CShape::nUserFields; ++i)
        pShape->m_strUserField[i] = fields.Get(CsvKey::UserField + 1 + i).left(nMaxNameLength);
}

CPack* AppendPack(const SCsvImport& import, CPack* pParent, qint64 nWbsCode)
{
    CheckImportedPackDepth(*pParent, QStringLiteral("ImportCsvProject"));
    auto* pPack = new CPack;
    pPack->SetId(import.pRoot->GetMaxId() + 1);
    pPack->m_nWbsCode = nWbsCode;
    pPack->m_nCalendarId = 0;
    pPack->SetReference(2, nullptr); // a new pack holds no pool copy of its own
    pPack->RenewUUID();
    pParent->m_packs.AddTail(pPack);
    pPack->m_pParent = pParent;
    pParent->RegisterShape(pPack);
    return pPack;
}

CTask* AppendTask(const SCsvImport& import, CPack* pParent, qint64 nWbsCode)
{
    auto* pTask = new CTask;
    pTask->m_pParent = pParent;
    pTask->SetId(import.pRoot->GetMaxId() + 1);
    pTask->m_nWbsCode = nWbsCode;
    pTask->m_nCalendarId = 0;
    pTask->RenewUUID();
    pParent->m_tasks.AddTail(pTask);
    pParent->RegisterShape(pTask);
    return pTask;
}

// The earliest start and latest finish of everything below the pack; false without any.
bool GetDescendantSpan(const CPack* pPack, qint64& tStart, qint64& tFinish)
{
    bool bAny = false;
    const auto add = [&](const CShape* pShape) {
        tStart = bAny ? std::min(tStart, pShape->m_timeStart) : pShape->m_timeStart;
        tFinish = bAny ? std::max(tFinish, pShape->m_timeFinish) : pShape->m_timeFinish;
        bAny = true;
    };
    for (const CTask* pTask : pPack->m_tasks)
        add(pTask);
    for (const CPack* pChild : pPack->m_packs) {
        add(pChild);
        qint64 tChildStart = 0;
        qint64 tChildFinish = 0;
        if (GetDescendantSpan(pChild, tChildStart, tChildFinish)) {
            tStart = std::min(tStart, tChildStart);
            tFinish = std::max(tFinish, tChildFinish);
        }
    }
    return bAny;
}

// The end of every call: the pack's dates from what it holds.
void FinishPack(const SCsvImport& import, CPack* pPack)
{
    qint64 s = 0;
    qint64 f = 0;
    if (!GetDescendantSpan(pPack, s, f))
        return;
    const qint64 nStep = ProjectStepTime(import.pMain);
    s = RoundUpToStep(s, nStep);
    f = RoundUpToStep(f, nStep);
    if (pPack == import.pMain) {
        if (s != f) {
            pPack->m_timeStart = s;
            pPack->m_timeFinish = std::max(s, f);
        }
        return;
    }
    if (import.nTypeStruct == 1) {
        pPack->m_timeStart = s;
        pPack->m_timeFinish = std::max(s, f);
        pPack->m_bFixTime = 0;
        return;
    }
    if (s < pPack->m_timeStart)
        pPack->m_timeStart = s;
    if (pPack->m_timeFinish < f)
        pPack->m_timeFinish = std::max(s, f);
    pPack->m_bFixTime = pPack->m_timeStart == s && pPack->m_timeFinish == f ? 0 : 1;
}

// Structure type 0: the lines whose parent path is the pack's path.
void ReadPathLines(SCsvImport& import, CPack* pPack, const QString& strPath)
{
    const QStringList& lines = *import.pLines;
    int& nIndex = *import.pIndex;
    qint64 nMaxWbs = pPack->GetMaxChildWbsCode();
    while (nIndex < lines.size()) {
        const QString& strLine = lines[nIndex];
        if (IsBlankLine(strLine)) {
            ++nIndex;
            continue;
        }
        const CCsvFields fields(import, strLine);
        const QString& strOwnPath = fields.Get(CsvKey::Path);
        if (ParentPathOf(strOwnPath) != strPath)
            break; // the caller looks at the line again
        bool bWhole = false;
        const qint64 nNumber = ElementNumberOf(strOwnPath).toLongLong(&bWhole);
        const qint64 nWbs = bWhole && nNumber >= 1 && nNumber <= nMaxElementNumber ? nNumber : nMaxWbs + 1;
        nMaxWbs = std::max(nMaxWbs, nWbs);
        const QString& strName = fields.Get(CsvKey::Name);
        if (import.setParentPaths.contains(strOwnPath)) {
            CPack* pChild = AppendPack(import, pPack, nWbs);
            ApplyTexts(pChild, fields, strName);
            ApplyDates(import, pChild, pPack, fields.Get(CsvKey::Start), fields.Get(CsvKey::Finish));
            ++nIndex;
            ReadPathLines(import, pChild, strOwnPath);
        } else {
            CTask* pTask = AppendTask(import, pPack, nWbs);
            ApplyTexts(pTask, fields, strName);
            ApplyDates(import, pTask, pPack, fields.Get(CsvKey::Start), fields.Get(CsvKey::Finish));
            if (pTask->m_timeStart != pTask->m_timeFinish)
                AlignTask(pTask);
            ++nIndex;
        }
    }
    FinishPack(import, pPack);
}

// Structure type 1: the lines whose level names lead down to the pack; deeper levels
// become sub-packs. listChain holds the names of the packs from the top level to this one.
void ReadLevelLines(SCsvImport& import, CPack* pPack, std::vector<QString>& listChain)
{
    const QStringList& lines = *import.pLines;
    int& nIndex = *import.pIndex;
    const std::size_t nDepth = listChain.size();
    qint64 nMaxWbs = pPack->GetMaxChildWbsCode();
    while (nIndex < lines.size()) {
        const QString& strLine = lines[nIndex];
        if (IsBlankLine(strLine)) {
            ++nIndex;
            continue;
        }
        const CCsvFields fields(import, strLine);
        // The level names as a pack keeps them, up to the first level not named.
        std::vector<QString> listLevels;
        for (int i = 1; i <= nLevels; ++i) {
            const QString& strLevel = fields.Get(CsvKey::Level + i);
            if (strLevel.isEmpty())
                break;
            listLevels.push_back(strLevel.left(nMaxNameLength));
        }
        if (listLevels.size() < nDepth || !std::equal(listChain.begin(), listChain.end(), listLevels.begin()))
            break; // the line belongs elsewhere
        if (listLevels.size() > nDepth) {
            CPack* pChild = AppendPack(import, pPack, ++nMaxWbs);
            pChild->m_strName = listLevels[nDepth];
            pChild->m_timeStart = pPack->m_timeStart;
            pChild->m_timeFinish = pPack->m_timeFinish;
            listChain.push_back(pChild->m_strName);
            const int nBefore = nIndex;
            ReadLevelLines(import, pChild, listChain);
            listChain.pop_back();
            if (nIndex == nBefore)
                ++nIndex; // never reached: the new pack takes at least this line
            continue;
        }
        for (int n = 1; n <= nTasksPerLine; ++n) {
            const QString& strName = fields.Get(CsvKey::TaskName + n);
            const QString& strStart = fields.Get(CsvKey::TaskStart + n);
            const QString& strFinish = fields.Get(CsvKey::TaskFinish + n);
            if (strName.isEmpty() && strStart.isEmpty() && strFinish.isEmpty())
                continue;
            CTask* pTask = AppendTask(import, pPack, ++nMaxWbs);
            ApplyTexts(pTask, fields, strName);
            ApplyDates(import, pTask, pPack, strStart, strFinish);
            AlignTask(pTask);
        }
        ++nIndex;
    }
    FinishPack(import, pPack);
}

} // namespace

SCsvImportSettings SCsvImportSettings::FromProgramSettings()
{
    SCsvImportSettings settings;
    settings.strDelimiter = g_settings.Delimiter.ImportDelimiterPage;
    settings.strTimeFormat = g_settings.TimeFormat.ImportDelimiterPage;
    settings.bHeader = g_settings.Header.ImportDelimiterPage != 0;
    settings.nTypeStruct = g_settings.TypeStruct.ImportDelimiterPage;
    settings.nWeekStart = g_settings.WeekStart.ImportDelimiterPage;
    settings.listKeys = g_settings.Assignment.ImportAssignmentPage;
    return settings;
}

void SCsvImportSettings::StoreToProgramSettings() const
{
    g_settings.Delimiter.ImportDelimiterPage = strDelimiter;
    g_settings.TimeFormat.ImportDelimiterPage = strTimeFormat;
    g_settings.Header.ImportDelimiterPage = bHeader ? 1 : 0;
    g_settings.TypeStruct.ImportDelimiterPage = nTypeStruct;
    g_settings.WeekStart.ImportDelimiterPage = nWeekStart;
    g_settings.Assignment.ImportAssignmentPage = listKeys;
}

QChar SCsvImportSettings::GetSeparator() const
{
    if (strDelimiter.isEmpty() || strDelimiter[0] == u'\n' || strDelimiter[0] == u'\r')
        return u';';
    return strDelimiter[0];
}

bool SCsvImportSettings::HasNameColumn() const
{
    return std::any_of(listKeys.cbegin(), listKeys.cend(), [this](quint32 nKey) {
        if (nTypeStruct == 0)
            return nKey == CsvKey::Name;
        return nTypeStruct == 1 && nKey > CsvKey::TaskName && nKey <= CsvKey::TaskName + quint32(nTasksPerLine);
    });
}

bool IsCsvKeyOffered(int nTypeStruct, quint32 nKey)
{
    if (nKey == 0 || (nKey > CsvKey::UserField && nKey <= CsvKey::Notes))
        return true;
    if (nTypeStruct == 0)
        return nKey == CsvKey::Path || nKey == CsvKey::Name || nKey == CsvKey::Start || nKey == CsvKey::Finish;
    if (nTypeStruct == 1)
        return nKey != CsvKey::Path && nKey != CsvKey::Name && nKey != CsvKey::Start && nKey != CsvKey::Finish &&
               nKey < nKeyCount;
    return false;
}

void ImportCsvProject(CPack* pPack, QChar chSeparator, const QString& strFormat, int nWeekStart,
                      const QList<quint32>& listKeys, int nTypeStruct, const QStringList& lines, int& nIndex,
                      QStringList& listParentPaths, const QString& strPath)
{
    CTraceScope trace(u"ImportCsvProject");
    SCsvImport import;
    import.pMain = pPack;
    import.pRoot = pPack;
    while (import.pRoot->m_pParent)
        import.pRoot = import.pRoot->m_pParent;
    import.chSeparator = chSeparator;
    import.strFormat = strFormat;
    import.bWeekFormat = strFormat.contains(u"WW");
    import.nWeekOffset = (qint64(nWeekStart) - 2) * SECONDS_PER_DAY;
    import.nTypeStruct = nTypeStruct;
    for (const quint32 nKey : listKeys)
        import.listKeys.append(IsCsvKeyOffered(nTypeStruct, nKey) ? nKey : 0);
    import.pLines = &lines;
    import.pIndex = &nIndex;
    nIndex = std::max(nIndex, 0);

    if (nTypeStruct == 1) {
        std::vector<QString> listChain;
        ReadLevelLines(import, pPack, listChain);
        return;
    }
    if (nTypeStruct != 0)
        return;
    for (const QString& strParent : listParentPaths)
        import.setParentPaths.insert(strParent);
    if (strPath.isEmpty()) {
        // Every line names its parent first, so that an element is known as a pack before
        // its children are read.
        for (const QString& strLine : lines) {
            const QString strParent = ParentPathOf(CCsvFields(import, strLine).Get(CsvKey::Path));
            if (!strParent.isEmpty() && !import.setParentPaths.contains(strParent)) {
                import.setParentPaths.insert(strParent);
                listParentPaths.append(strParent);
            }
        }
    }
    ReadPathLines(import, pPack, strPath);
}
