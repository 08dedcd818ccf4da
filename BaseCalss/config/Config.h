#pragma once

#include "BaseCalss/config/ControlConfig.h"

#include <QSet>
#include <QString>

#include <functional>

class CArchive;
class CRegistryKey;
class CXmlNode;

// The per-project configuration of the views: the units of durations and efforts, the
// time-scale level, the print scale, the planning step, two editing switches and two sets
// of 20 layout records indexed by view type (the main set, and the additional set for the
// list in a view's lower pane). Every pack embeds one; only the root pack's is used.
//
// It also carries the calendar arithmetic of the time scale: 22 levels (0 decades over
// years .. 21 hours over 10-minute cells), three header rows (0 at the top), where each
// row's cells begin and end, their labels, and the cutting and rounding of a time to the
// scale's unit. Times are model times (seconds, zone without offset), split with UTC rules;
// remainders are Euclidean, so times before 1970 behave like later ones.
//
// Stored forms: registry values (the program-wide default g_configDefault only),
// attributes of the project XML's configuration element and a record of the project
// archive. Every read ends with Normalize, which repairs stale or malformed layouts and
// brings values from damaged files back into range.
class CConfig
{
public:
    static constexpr int nControls = 20; // view types 0..19
    static constexpr int nScaleRowCount = 3;

    CConfig();
    ~CConfig();
    CConfig(const CConfig&) = delete;
    CConfig& operator=(const CConfig&) = delete;

    // Copies the stored scalar fields and every record of both sets (CControlConfig::Copy).
    void Copy(const CConfig& other);

    int GetScalePosTime() const { return m_nScalePosTime; }
    // The finest time-scale level.
    static int GetScalePosTimeCount() { return 21; }
    // Seconds per pixel of a time-scale level (clamped to 0..21), and of this
    // configuration's level.
    static double GetSecondsPerPixel(int nLevel);
    double GetSecondsPerPixel() const { return GetSecondsPerPixel(m_nScalePosTime); }
    // The display scale of the charts: Editor.dScaleStep times the DPI factor (at least 1).
    static double GetDisplayScale();
    // Pixel offset of the first list row of a view type: 0 for the list views, the Gantt
    // list's last applied row height for the second Gantt list (14), 1 for the others.
    static int GetFirstRowOffset(int nViewType);
    // The string naming a step time (60 s to 3600 s), -1 for any other.
    static int GetStepTimeNameId(qint64 nStepSeconds);

    // Repairs the main records as layouts of their view types (not the additional set) and
    // brings the scalar fields into range. nSchema: the schema of the archive the
    // configuration was just read from; records of archives before schema 85 get their
    // defaults.
    void Normalize(unsigned nSchema = 0xFFFFFFFFu);
    // Whether the Gantt list shows columns that cannot be edited with the editing switches.
    bool CheckColumnWarning1() const;
    bool CheckColumnWarning2() const;
    // Pixel height of one list row of a view type (1 for views without a row list).
    int GetRowHeight(int nViewType) const;

    // Calendar units; each result is at 00:00.
    static qint64 GetWeekStart(qint64 t);
    static qint64 GetNextWeekStart(qint64 t);
    static qint64 GetMonthStart(qint64 t);
    static qint64 GetNextMonthStart(qint64 t);
    static qint64 GetQuarterStart(qint64 t);
    static qint64 GetNextQuarterStart(qint64 t);
    static qint64 GetYearStart(qint64 t);
    static qint64 GetNextYearStart(qint64 t);
    static qint64 GetDecadeStart(qint64 t);
    static qint64 GetNextDecadeStart(qint64 t);

    // Cell boundaries of header row nRow (-1: the last row) at the current level: the next
    // boundary at or after t, and the boundary before it (the start of t's own calendar
    // unit; strictly before t for fixed-length cells). 0 for a level or row out of range.
    // Cells are walked as p = GetPrevScaleTime(t0), q = GetNextScaleTime(p + 1), p = q ...
    qint64 GetNextScaleTime(qint64 t, int nRow) const;
    qint64 GetPrevScaleTime(qint64 t, int nRow) const;
    // Label of the cell of header row nRow (-1: the last row) that begins at t.
    QString FormatScaleText(qint64 t, int nRow) const;
    qint64 TruncateToScaleUnit(qint64 t) const;
    // To the nearest unit; an exact half rounds down.
    qint64 RoundToScaleUnit(qint64 t) const;
    // Seconds of the duration unit of the Gantt list.
    qint64 GetDurationUnit() const;

    // The constant tables of the time scale: nominal cell length in seconds and label
    // format of a header row at a level (0 and an empty text out of range).
    static qint64 GetScaleStep(int nRow, int nLevel);
    static QString GetScaleFormat(int nRow, int nLevel);

    // Registry form, used on g_configDefault in the key the caller opened.
    void SaveReg(CRegistryKey& key) const;
    void LoadReg(CRegistryKey& key);
    // Attributes of the project XML's configuration element; LoadXML also normalizes when
    // no element is given.
    void SaveXML(const CXmlNode& element) const;
    void LoadXML(const CXmlNode& element);
    // The configuration record of the project archive (schema 127 written; older schemas
    // read by the archive's schema). A read past the end throws CArchiveException.
    void StoreArchive(CArchive& ar) const;
    void LoadArchive(CArchive& ar);

    // Removes every open-items entry of both sets that has the shape of a UUID and is not
    // in the set of pack UUIDs (the pack's own and those of the packs below it), which
    // gatherPackUuids fills once, at the first UUID-shaped entry. Other entries stay. UUIDs
    // compare without regard to case. Returns the number of entries removed.
    int PurgeOpenItems(const std::function<void(QSet<QString>& setUuids)>& gatherPackUuids);
    // The shape of a UUID: 36 characters, "-" at 8, 13, 18 and 23, hex digits elsewhere.
    static bool IsUuidShape(const QString& strText);

    int m_nScalePosDuration = 3;
    int m_nScalePosVolume = 3;
    int m_nScalePosTime = 10;
    int m_nScaleRows = nScaleRowCount; // always 3; neither stored nor copied
    double m_dScalePrint = 5.0;
    qint64 m_nStepTime = 3600; // seconds
    int m_bEditPhysicalVolume = 0;
    int m_bEditLabourIntensity = 1;
    CControlConfig m_arrControlConfig[nControls];
    CControlConfig m_arrControlConfigAdd[nControls];

private:
    int ResolveRow(int nRow) const { return nRow == -1 ? m_nScaleRows - 1 : nRow; }
    static const CControlConfig* DefaultMainRecords();
};

// Reads and discards one record of the obsolete view list of archives below schema 17;
// storing writes nothing.
void SkipLegacyViewRecord(CArchive& ar);

// The program-wide default configuration: built before the application starts, loaded
// from and saved to the settings key, copied into every new document.
extern CConfig g_configDefault;
