#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <variant>

class CRegistryKey;
class CSettings;
struct LOGFONTW;
struct LOGPEN;

// One stored value of a settings record: its name in the settings key and its field.
struct SSettingsValue {
    QString strName;
    std::variant<bool*, int*, quint32*, qint64*, double*, LOGFONTW*, LOGPEN*, QString*, QStringList*, QList<quint32>*>
        pField;
    bool bWritten = true;       // false: read at start, never written back
    bool bColumnWidths = false; // applied only from keys of build nBuildColumnWidths or later
};

// Moves the settings record between memory and the settings key of the current user
// ("SOFTWARE\Velmorax\Velmorax Project 10.0\Settings"), without any window: the main
// frame's settings loader and saver delegate here, and the model layer can load settings
// on its own.
//
// Load and save walk one list of values (SettingsStore.cpp), so they cannot drift apart:
// the record values, then the layout values of dialogs, pages and sheets, then the filter
// lists, the import column list and the remembered message-box answers. A value that is
// missing, of the wrong size or kind, or unusable leaves its field as it was; one that is
// present but unusable is reported in the trace log.
//
// "nBuild" gates the load: keys written by a build below 479 are ignored entirely, and
// column widths written by a build below 623 are not applied.
class CSettingsStore
{
public:
    static constexpr int nBuildFirstRead = 479;
    static constexpr int nBuildColumnWidths = 623;

    // The settings key under the current user's root.
    static QString GetSettingsKeyPath();

    // Fills the texts of the record that come from the resource module: the currency text
    // (the default of "Editor.strCostMetric") and the three unit tables.
    static void PreSettings(CSettings& settings);

    // Reads the key into the record through key, which is left on the settings key with
    // read access. True when the key exists and its build stamp admits its values; the
    // caller may then read further values (the default view configuration) through the
    // same key. The three XML texts are reset from the resource module first, whatever
    // the key holds.
    static bool Load(CSettings& settings, CRegistryKey& key);

    // Recomputes the derived layout values (CSettings::Normalize), traced.
    static void Normalize(CSettings& settings);

    // Writes the build stamp nBuild and every stored value, creating the key when it is
    // missing, and writes the settings file. False when the key cannot be created or the
    // file cannot be written (then *pstrError names the file and the system's reason); a
    // single failed value is skipped. "Mcp.nMaxResponseBytes" and "bShowTooltip" are
    // never written. Nothing is deleted.
    static bool Save(const CSettings& settings, CRegistryKey& key, int nBuild, QString* pstrError = nullptr);

    // Every value that Load reads, in its order, except "nBuild" and "MessageBoxResult".
    static QList<SSettingsValue> GetValues(CSettings& settings);

    // A column widths text: the stored one (or strCurrent when absent) when the build
    // stamp nBuild is at least nBuildColumnWidths, else strCurrent without a read.
    static QString ReadColumnWidths(CRegistryKey& key, const QString& strName, const QString& strCurrent, int nBuild);
};
