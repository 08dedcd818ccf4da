#include "foundation/Settings.h"
#include "foundation/ColorHls.h"
#include "foundation/Logger.h"
#include "foundation/RegistryKey.h"
#include "foundation/ResourceStrings.h"
#include "foundation/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSettings>

#include <cppunit/extensions/HelperMacros.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace
{
constexpr int nBuildCurrent = 627;

template <typename... Fns> struct SOverloaded : Fns... {
    using Fns::operator()...;
};
template <typename... Fns> SOverloaded(Fns...) -> SOverloaded<Fns...>;

template <typename T> bool SameBytes(const T& first, const T& second)
{
    return std::memcmp(&first, &second, sizeof(T)) == 0;
}

std::string Name(const QString& strName)
{
    return strName.toStdString();
}

// The raw form of the settings key in the user's settings file, for values that the store
// itself never writes (short binary values, values of other kinds).
QSettings OpenRawStore()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Velmorax"),
                     QStringLiteral("Velmorax Project 10.0"));
}

void OpenSettingsKey(CRegistryKey& key)
{
    CPPUNIT_ASSERT(key.SetRootKey(HKEY_CURRENT_USER, KEY_ALL_ACCESS));
    CPPUNIT_ASSERT(key.SetKey(CSettingsStore::GetSettingsKeyPath(), true));
}

void SaveRecord(const CSettings& settings, int nBuild)
{
    CRegistryKey key;
    CPPUNIT_ASSERT(CSettingsStore::Save(settings, key, nBuild));
}

bool LoadRecord(CSettings& settings)
{
    CRegistryKey key;
    return CSettingsStore::Load(settings, key);
}

// Gives every stored value of the record a value that differs from its default, and a
// different one for every value, so that a swapped pair of names would show.
void FillEveryValue(CSettings& settings)
{
    int nSerial = 0;
    for (const SSettingsValue& value : CSettingsStore::GetValues(settings)) {
        ++nSerial;
        std::visit(SOverloaded{
                       [](bool* pField) { *pField = !*pField; },
                       [&](int* pField) { *pField += 1000 + nSerial; },
                       [&](quint32* pField) { *pField ^= 0x010000u + quint32(nSerial); },
                       [&](qint64* pField) { *pField += 3600 + nSerial; },
                       [&](double* pField) { *pField += 0.25 * nSerial; },
                       [&](LOGFONTW* pField) {
                           pField->lfHeight -= nSerial;
                           pField->lfWeight = 900;
                           pField->lfItalic = 1;
                           const char16_t szFace[] = u"DejaVu Sans";
                           std::copy(std::begin(szFace), std::end(szFace), pField->lfFaceName);
                       },
                       [&](LOGPEN* pField) {
                           pField->lopnStyle = 1;
                           pField->lopnWidth.x += nSerial;
                           pField->lopnColor ^= 0x123456u;
                       },
                       [&](QString* pField) { *pField += QStringLiteral("|%1 ä").arg(nSerial); },
                       [&](QStringList* pField) {
                           *pField = {QString::number(nSerial), QString(), QStringLiteral("b;c")};
                       },
                       [&](QList<quint32>* pField) {
                           *pField = {quint32(nSerial), 0u, 4000000000u};
                       },
                   },
                   value.pField);
    }
    settings.MessageBoxResult = {{5, 1}, {7, 2}, {24001, 6}};
}

bool SameField(const SSettingsValue& first, const SSettingsValue& second)
{
    return std::visit(
        [&](auto* pFirst) {
            using TPointer = std::remove_reference_t<decltype(pFirst)>;
            const auto* pSecond = std::get<TPointer>(second.pField);
            if constexpr (std::is_same_v<TPointer, LOGFONTW*> || std::is_same_v<TPointer, LOGPEN*>)
                return SameBytes(*pFirst, *pSecond);
            else
                return *pFirst == *pSecond;
        },
        first.pField);
}

QString FieldText(const SSettingsValue& value)
{
    return std::visit(
        SOverloaded{
            [](bool* pField) { return QString::number(*pField); },
            [](int* pField) { return QString::number(*pField); },
            [](quint32* pField) { return QString::number(*pField); },
            [](qint64* pField) { return QString::number(*pField); },
            [](double* pField) { return QString::number(*pField); },
            [](LOGFONTW* pField) { return QStringLiteral("font height %1").arg(pField->lfHeight); },
            [](LOGPEN* pField) { return QStringLiteral("pen colour %1").arg(pField->lopnColor); },
            [](QString* pField) { return *pField; },
            [](QStringList* pField) { return pField->join(u'#'); },
            [](QList<quint32>* pField) { return QString::number(pField->size()) + QStringLiteral(" items"); },
        },
        value.pField);
}

// Compares every stored value of two records: where fnApplied says no, actual must hold
// the default instead (the XML texts come from the resource module whenever the key is read).
void CheckEveryValue(CSettings& expected, CSettings& actual,
                     const std::function<bool(const SSettingsValue&)>& fnApplied)
{
    CSettings defaults;
    defaults.XML.strEncoding = LoadResourceString(25882);
    defaults.XML.strSchema = LoadResourceString(25883);
    const QList<SSettingsValue> expectedValues = CSettingsStore::GetValues(expected);
    const QList<SSettingsValue> actualValues = CSettingsStore::GetValues(actual);
    const QList<SSettingsValue> defaultValues = CSettingsStore::GetValues(defaults);
    CPPUNIT_ASSERT_EQUAL(expectedValues.size(), actualValues.size());
    for (qsizetype i = 0; i < expectedValues.size(); ++i) {
        const SSettingsValue& want = fnApplied(expectedValues[i]) ? expectedValues[i] : defaultValues[i];
        CPPUNIT_ASSERT_EQUAL_MESSAGE(Name(want.strName), FieldText(want).toStdString(),
                                     FieldText(actualValues[i]).toStdString());
        CPPUNIT_ASSERT_MESSAGE(Name(want.strName), SameField(want, actualValues[i]));
    }
}

QStringList ReadNamesFixture()
{
    QFile file(qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/settings/value-names.txt"));
    CPPUNIT_ASSERT(file.open(QIODevice::ReadOnly));
    QStringList names;
    for (const QString& strLine : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (!strLine.isEmpty() && !strLine.startsWith(u'#'))
            names.append(strLine);
    }
    return names;
}

// Collects the trace lines written while it lives.
class CTraceCapture
{
public:
    CTraceCapture()
        : m_strPath(qEnvironmentVariable("VELM_TEST_ROOT") + QStringLiteral("/settings-trace.log")),
          m_nLevel(theLogger.m_nLevel), m_strOldPath(theLogger.m_strPath)
    {
        QFile::remove(m_strPath);
        theLogger.m_nLevel = 1;
        theLogger.m_strPath = m_strPath;
        // A line equal to one of the last two is not written again.
        theLogger.m_strLast.clear();
        theLogger.m_strPrevious.clear();
    }
    ~CTraceCapture()
    {
        theLogger.m_nLevel = m_nLevel;
        theLogger.m_strPath = m_strOldPath;
    }
    QString Text() const
    {
        QFile file(m_strPath);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    QString m_strPath;
    int m_nLevel;
    QString m_strOldPath;
};
} // namespace

class CSettingsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CSettingsTest);
    CPPUNIT_TEST(testDefaultsAndDerivedValues);
    CPPUNIT_TEST(testEmptyStoreKeepsDefaults);
    CPPUNIT_TEST(testEveryValueSurvivesSaveAndLoad);
    CPPUNIT_TEST(testStoredNamesAndSizes);
    CPPUNIT_TEST(testBuildStampGatesTheLoad);
    CPPUNIT_TEST(testDerivedValuesAreRecomputed);
    CPPUNIT_TEST(testValuesNeverWritten);
    CPPUNIT_TEST(testFlagsAndIntegerFlags);
    CPPUNIT_TEST(testUnusableValuesKeepDefaults);
    CPPUNIT_TEST(testRememberedAnswers);
    CPPUNIT_TEST(testListsAndTexts);
    CPPUNIT_TEST(testLayoutValuesByName);
    CPPUNIT_TEST(testBarColors);
    CPPUNIT_TEST(testLoadReadsTheFileOnce);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        CRegistryKey key;
        CPPUNIT_ASSERT(key.SetRootKey(HKEY_CURRENT_USER, KEY_ALL_ACCESS));
        CPPUNIT_ASSERT(key.DeleteSettingsKey(CSettingsStore::GetSettingsKeyPath()));
    }

    void testDefaultsAndDerivedValues()
    {
        CSettings settings;
        CPPUNIT_ASSERT_EQUAL(150.0 / 56.0, settings.dNetworkToGanttRatio);
        CPPUNIT_ASSERT_EQUAL(180, settings.Editor.nStepShapePRTH);
        settings.Normalize();
        const struct {
            const char* pszName;
            int nActual;
            int nExpected;
        } cases[] = {
            {"Editor.nStepShapePRTH", settings.Editor.nStepShapePRTH, 190},
            {"Editor.nStepShapePRTV", settings.Editor.nStepShapePRTV, 140},
            {"Editor.nStepStartShapePRTH", settings.Editor.nStepStartShapePRTH, 95},
            {"Editor.nStepStartShapePRTV", settings.Editor.nStepStartShapePRTV, 95},
            {"Editor.nStepStartShapeGNTV", settings.Editor.nStepStartShapeGNTV, 23},
            {"Editor.nStepStartCorridorPRTV", settings.Editor.nStepStartCorridorPRTV, 140},
            {"Editor.nStepStartCorridorGNTV", settings.Editor.nStepStartCorridorGNTV, 38},
            {"Ruler.logfont height", settings.Ruler.logfont.lfHeight, -13},
            {"Ruler.logfont output precision", settings.Ruler.logfont.lfOutPrecision, 3},
            {"Ruler.logfont clip precision", settings.Ruler.logfont.lfClipPrecision, 2},
            {"Pack.logfontIn weight", settings.Pack.logfontIn.lfWeight, 700},
            {"Task.logfontOut height", settings.Task.logfontOut.lfHeight, -12},
            {"Table.logfontResource charset", settings.Table.logfontResource.lfCharSet, 1},
            {"logpenDeadlines width", settings.logpenDeadlines.lopnWidth.x, 2},
            {"Calendar.logpenNet style", int(settings.Calendar.logpenNet.lopnStyle), 2},
            {"bDrawReserve.15", settings.bDrawReserve[15], 0},
            {"bDrawText.15", settings.bDrawText[15], 0},
            {"bDrawText.14", settings.bDrawText[14], 1},
            {"bDrawConnect.12", settings.bDrawConnect[12], 1},
            {"bShowControl.15", settings.bShowControl[15], 0},
            {"bShowControl.17", settings.bShowControl[17], 1},
            {"bShowDialogTask.12", settings.bShowDialogTask[12], 1},
            {"bShowDialogPack.9", settings.bShowDialogPack[9], 0},
            {"bShowDialogConflict.0", settings.bShowDialogConflict[0], 0},
            {"bShowDialogConflict.5", settings.bShowDialogConflict[5], 1},
            {"bShowDialogConflict.6", settings.bShowDialogConflict[6], 0},
            {"bTooltips.7", settings.bTooltips[7], 1},
            {"bTooltips.12", settings.bTooltips[12], 0},
            {"bTooltips.18", settings.bTooltips[18], 1},
            {"bDrawHolidayType.4", settings.bDrawHolidayType[4], 1},
            {"bDrawHolidayType.14", settings.bDrawHolidayType[14], 0},
            {"ColumnSort.UseTasksTeamPage", settings.ColumnSort.UseTasksTeamPage, 5},
            {"ColumnAsc.ResourceTeamPage", settings.ColumnAsc.ResourceTeamPage, 1},
            {"FolderId.DBFolderDialog", settings.FolderId.DBFolderDialog, -1},
            {"UseRolle.UseRollesMachinePage", settings.UseRolle.UseRollesMachinePage, 1},
            {"ColumnSort.InfoConflictConsictecyPage", settings.ColumnSort.InfoConflictConsictecyPage, 0},
            {"nFirstDayOfWeek", settings.nFirstDayOfWeek, 2},
        };
        for (const auto& testCase : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(testCase.pszName, testCase.nExpected, testCase.nActual);
        CPPUNIT_ASSERT_EQUAL(140.0 / 38.0, settings.dNetworkToGanttRatio);
        CPPUNIT_ASSERT(QString::fromUtf16(settings.Task.logfontIn.lfFaceName) == u"Arial");
        CPPUNIT_ASSERT(settings.Delimiter.ImportDelimiterPage == u";");
        CPPUNIT_ASSERT(settings.TimeFormat.ImportDelimiterPage == u"DD.MM.YY hh:mm");
    }

    void testEmptyStoreKeepsDefaults()
    {
        CSettings settings;
        CPPUNIT_ASSERT(!LoadRecord(settings));
        CSettings defaults;
        CheckEveryValue(defaults, settings, [](const SSettingsValue&) { return false; });
        CPPUNIT_ASSERT_EQUAL(0, settings.nBuild);
        CPPUNIT_ASSERT(settings.XML.strEncoding == LoadResourceString(25882));
        CPPUNIT_ASSERT(!settings.XML.strEncoding.isEmpty());
        CPPUNIT_ASSERT(settings.MessageBoxResult.empty());

        CSettingsStore::PreSettings(settings);
        CPPUNIT_ASSERT(settings.Editor.strCostMetric == LoadResourceString(24910));
        CPPUNIT_ASSERT(settings.strUnitTexts[0][0] == LoadResourceString(24995));
        CPPUNIT_ASSERT(settings.strUnitTexts[1][1] == LoadResourceString(24990));
        CPPUNIT_ASSERT(settings.strUnitTexts[2][4] == LoadResourceString(24944));
    }

    void testEveryValueSurvivesSaveAndLoad()
    {
        CSettings saved;
        FillEveryValue(saved);
        SaveRecord(saved, nBuildCurrent);

        CSettings loaded;
        CPPUNIT_ASSERT(LoadRecord(loaded));
        CPPUNIT_ASSERT_EQUAL(nBuildCurrent, loaded.nBuild);
        CheckEveryValue(saved, loaded, [](const SSettingsValue& value) { return value.bWritten; });
        CPPUNIT_ASSERT(saved.MessageBoxResult == loaded.MessageBoxResult);

        // A second save of the loaded record stores the same values.
        SaveRecord(loaded, nBuildCurrent);
        CSettings reloaded;
        CPPUNIT_ASSERT(LoadRecord(reloaded));
        CheckEveryValue(loaded, reloaded, [](const SSettingsValue&) { return true; });
    }

    void testStoredNamesAndSizes()
    {
        CSettings settings;
        FillEveryValue(settings);
        SaveRecord(settings, nBuildCurrent);

        QSet<QString> allNames;
        for (const QString& strName : ReadNamesFixture())
            allNames.insert(strName);
        CPPUNIT_ASSERT_EQUAL(qsizetype(615), allNames.size());
        QSet<QString> expected = allNames;
        expected.remove(QStringLiteral("Mcp.nMaxResponseBytes"));
        expected.remove(QStringLiteral("bShowTooltip"));

        CRegistryKey key;
        OpenSettingsKey(key);
        for (const QString& strName : expected)
            CPPUNIT_ASSERT_MESSAGE("missing " + Name(strName), key.HasValue(strName));
        for (const SSettingsValue& value : CSettingsStore::GetValues(settings))
            CPPUNIT_ASSERT_MESSAGE("not a stored name: " + Name(value.strName), allNames.contains(value.strName));
        CPPUNIT_ASSERT(!key.HasValue(QStringLiteral("Mcp.nMaxResponseBytes")));
        CPPUNIT_ASSERT(!key.HasValue(QStringLiteral("bShowTooltip")));

        // The byte size of each kind, read back through the store's own checks.
        const LOGFONTW fontDefault;
        const LOGPEN penDefault;
        CPPUNIT_ASSERT(SameBytes(settings.Task.logfontIn, key.ReadFont(QStringLiteral("Task.logfontIn"), fontDefault)));
        CPPUNIT_ASSERT(
            SameBytes(settings.Calendar.logpenNet, key.ReadRect(QStringLiteral("Calendar.logpenNet"), penDefault)));
        CPPUNIT_ASSERT_EQUAL(settings.Default.nDuration, key.ReadInt64(QStringLiteral("Default.nDuration"), -1));
        CPPUNIT_ASSERT_EQUAL(settings.Default.fMaterialVolume,
                             key.ReadDouble(QStringLiteral("Default.fMaterialVolume"), -1.0));
        CPPUNIT_ASSERT_EQUAL(int(settings.Editor.nCriticalPathSensitivity),
                             key.ReadInt(QStringLiteral("Editor.nCriticalPathSensitivity"), -1));
        CPPUNIT_ASSERT_EQUAL(settings.Editor.nAutoSaveTime, key.ReadInt(QStringLiteral("Editor.nAutoSaveTime"), -1));
        CPPUNIT_ASSERT_EQUAL(int(settings.bDraw3D), key.ReadInt(QStringLiteral("bDraw3D"), -1));
        CPPUNIT_ASSERT_EQUAL(settings.colorrefBGProjectCustomer,
                             key.ReadDword(QStringLiteral("colorrefBGProjectCustomer "), 1));
        CPPUNIT_ASSERT_EQUAL(nBuildCurrent, key.ReadInt(QStringLiteral("nBuild"), -1));
        CPPUNIT_ASSERT(key.ReadString(QStringLiteral("MessageBoxResult"), QString()) == u"5;1#7;2#24001;6");
    }

    void testBuildStampGatesTheLoad()
    {
        const struct {
            const char* pszName;
            int nBuild;
            bool bRecordRead;
            bool bColumnWidthsRead;
        } cases[] = {
            {"no build stamp", -1, false, false}, {"build 478", 478, false, false}, {"build 479", 479, true, false},
            {"build 622", 622, true, false},      {"build 623", 623, true, true},
        };
        for (const auto& testCase : cases) {
            setUp();
            CSettings saved;
            FillEveryValue(saved);
            SaveRecord(saved, testCase.nBuild);
            if (testCase.nBuild < 0) {
                CRegistryKey key;
                OpenSettingsKey(key);
                CPPUNIT_ASSERT(key.DeleteValue(QStringLiteral("nBuild")));
            }

            CSettings loaded;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(testCase.pszName, testCase.bRecordRead, LoadRecord(loaded));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(testCase.pszName, std::max(testCase.nBuild, 0), loaded.nBuild);
            CheckEveryValue(saved, loaded, [&](const SSettingsValue& value) {
                return value.bWritten && testCase.bRecordRead && (!value.bColumnWidths || testCase.bColumnWidthsRead);
            });
            CPPUNIT_ASSERT_EQUAL_MESSAGE(testCase.pszName, testCase.bRecordRead, !loaded.MessageBoxResult.empty());
        }
    }

    void testDerivedValuesAreRecomputed()
    {
        CSettings saved;
        saved.Task.nPRTH = 100;
        saved.Editor.nStepShapePRTH = 500;
        saved.Editor.nSpaceGNT = 21;
        saved.Pack.nGNTV1 = 17;
        SaveRecord(saved, nBuildCurrent);

        CSettings loaded;
        CPPUNIT_ASSERT(LoadRecord(loaded));
        CPPUNIT_ASSERT_EQUAL(500, loaded.Editor.nStepShapePRTH);
        CSettingsStore::Normalize(loaded);
        CPPUNIT_ASSERT_EQUAL(230, loaded.Editor.nStepShapePRTH);
        CPPUNIT_ASSERT_EQUAL(115, loaded.Editor.nStepStartShapePRTH);
        CPPUNIT_ASSERT_EQUAL(17 + 21 / 2, loaded.Editor.nStepStartShapeGNTV);
        CPPUNIT_ASSERT_EQUAL(17 + 5 + 2 * (21 / 2), loaded.Editor.nStepStartCorridorGNTV);
        CPPUNIT_ASSERT_EQUAL(140.0 / 43.0, loaded.dNetworkToGanttRatio);

        // A Gantt row of no height leaves the ratio as it was instead of dividing by zero.
        loaded.Editor.nSpaceGNT = 0;
        loaded.Task.nGNTV1 = loaded.Pack.nGNTV1 = 0;
        loaded.Task.nGNTV2 = loaded.Pack.nGNTV2 = 0;
        loaded.Normalize();
        CPPUNIT_ASSERT_EQUAL(140.0 / 43.0, loaded.dNetworkToGanttRatio);
    }

    void testValuesNeverWritten()
    {
        SaveRecord(CSettings(), nBuildCurrent);
        {
            CRegistryKey key;
            OpenSettingsKey(key);
            CPPUNIT_ASSERT(key.WriteInt(QStringLiteral("Mcp.nMaxResponseBytes"), 100000));
            CPPUNIT_ASSERT(key.WriteInt(QStringLiteral("bShowTooltip"), 0));
        }
        for (int nRun = 0; nRun < 2; ++nRun) {
            CSettings settings;
            CPPUNIT_ASSERT(LoadRecord(settings));
            CPPUNIT_ASSERT_EQUAL(100000, settings.Mcp.nMaxResponseBytes);
            CPPUNIT_ASSERT(!settings.bShowTooltip);
            settings.Mcp.nMaxResponseBytes = 5;
            settings.bShowTooltip = true;
            SaveRecord(settings, nBuildCurrent);
        }
        CRegistryKey key;
        OpenSettingsKey(key);
        CPPUNIT_ASSERT(key.DeleteValue(QStringLiteral("Mcp.nMaxResponseBytes")));
        CSettings settings;
        CPPUNIT_ASSERT(LoadRecord(settings));
        CPPUNIT_ASSERT_EQUAL(900000, settings.Mcp.nMaxResponseBytes);
    }

    void testFlagsAndIntegerFlags()
    {
        SaveRecord(CSettings(), nBuildCurrent);
        {
            CRegistryKey key;
            OpenSettingsKey(key);
            CPPUNIT_ASSERT(key.WriteInt(QStringLiteral("Mcp.bActive"), 2));
            CPPUNIT_ASSERT(key.WriteInt(QStringLiteral("Print.bRetryFrame"), 7));
            CPPUNIT_ASSERT(key.WriteInt(QStringLiteral("bDraw3D"), 2));
            CPPUNIT_ASSERT(key.WriteInt(QStringLiteral("bDrawChartAll"), 0));
        }
        CSettings settings;
        CPPUNIT_ASSERT(LoadRecord(settings));
        CPPUNIT_ASSERT_EQUAL(2, settings.Mcp.bActive);
        CPPUNIT_ASSERT_EQUAL(7, settings.Print.bRetryFrame);
        CPPUNIT_ASSERT_EQUAL(true, settings.bDraw3D);
        CPPUNIT_ASSERT_EQUAL(false, settings.bDrawChartAll);
        SaveRecord(settings, nBuildCurrent);
        CRegistryKey key;
        OpenSettingsKey(key);
        CPPUNIT_ASSERT_EQUAL(1, key.ReadInt(QStringLiteral("bDraw3D"), -1));
    }

    void testUnusableValuesKeepDefaults()
    {
        using FnWrite = std::function<void(CRegistryKey&, QSettings&, const QString&)>;
        const auto writeRaw = [](const QByteArray& bytes) {
            return FnWrite([bytes](CRegistryKey&, QSettings& raw, const QString& strName) {
                raw.setValue(QStringLiteral("Settings/") + strName, bytes);
            });
        };
        const double dNaN = std::numeric_limits<double>::quiet_NaN();
        const struct {
            const char* pszCase;
            const char* pszName;
            FnWrite fnWrite;
        } cases[] = {
            {"8 bytes for an integer", "Task.nPRTH",
             [](CRegistryKey& key, QSettings&, const QString& strName) { key.WriteInt64(strName, 5); }},
            {"2 bytes for an integer", "Editor.nSensitivity", writeRaw(QByteArray("\x05\x00", 2))},
            {"4 bytes for a font", "Task.logfontIn",
             [](CRegistryKey& key, QSettings&, const QString& strName) { key.WriteInt(strName, 5); }},
            {"91 bytes for a font", "Calendar.logfont", writeRaw(QByteArray(91, '\x01'))},
            {"8 bytes for a pen", "logpenPayment",
             [](CRegistryKey& key, QSettings&, const QString& strName) { key.WriteDouble(strName, 1.0); }},
            {"16 bytes for a double", "Default.fMaterialVolume",
             [](CRegistryKey& key, QSettings&, const QString& strName) { key.WriteRect(strName, RECT{}); }},
            {"4 bytes for a 64-bit integer", "Default.nDuration",
             [](CRegistryKey& key, QSettings&, const QString& strName) { key.WriteInt(strName, 5); }},
            {"text for a flag", "bDrawChartAll",
             [](CRegistryKey& key, QSettings&, const QString& strName) {
                 key.WriteString(strName, QStringLiteral("no"));
             }},
            {"text for a colour", "colorrefBGProjectCustomer ",
             [](CRegistryKey& key, QSettings&, const QString& strName) {
                 key.WriteString(strName, QStringLiteral("12"));
             }},
            {"binary for a text", "Delimiter.ImportDelimiterPage",
             [](CRegistryKey& key, QSettings&, const QString& strName) { key.WriteInt(strName, 44); }},
            {"binary for a list", "Filter.TaskTeamPage",
             [](CRegistryKey& key, QSettings&, const QString& strName) { key.WriteInt(strName, 44); }},
            {"not a number", "Editor.dScaleStep",
             [dNaN](CRegistryKey& key, QSettings&, const QString& strName) { key.WriteDouble(strName, dNaN); }},
            {"scale below one half", "Editor.dScaleStep",
             [](CRegistryKey& key, QSettings&, const QString& strName) { key.WriteDouble(strName, 0.0); }},
            {"binary for the answers", "MessageBoxResult",
             [](CRegistryKey& key, QSettings&, const QString& strName) { key.WriteInt(strName, 3); }},
        };
        for (const auto& testCase : cases) {
            setUp();
            CSettings saved;
            SaveRecord(saved, nBuildCurrent);
            const QString strName = QString::fromLatin1(testCase.pszName);
            {
                CRegistryKey key;
                OpenSettingsKey(key);
                QSettings raw = OpenRawStore();
                testCase.fnWrite(key, raw, strName);
            }
            CTraceCapture trace;
            CSettings loaded;
            CPPUNIT_ASSERT_MESSAGE(testCase.pszCase, LoadRecord(loaded));
            CheckEveryValue(saved, loaded, [](const SSettingsValue& value) { return value.bWritten; });
            CPPUNIT_ASSERT_MESSAGE(testCase.pszCase, loaded.MessageBoxResult.empty());
            CPPUNIT_ASSERT_MESSAGE(std::string(testCase.pszCase) + ": " + Name(trace.Text()),
                                   trace.Text().contains(u'"' + strName + u'"'));
        }
    }

    void testRememberedAnswers()
    {
        SaveRecord(CSettings(), nBuildCurrent);
        {
            CRegistryKey key;
            OpenSettingsKey(key);
            CPPUNIT_ASSERT(key.WriteString(QStringLiteral("MessageBoxResult"), QStringLiteral("5;1#7;2#0;4#3;6#3;7")));
        }
        CSettings settings;
        settings.MessageBoxResult = {{9, 6}, {5, 2}};
        CPPUNIT_ASSERT(LoadRecord(settings));
        const CMessageBoxResultMap expected = {{3, 7}, {5, 1}, {7, 2}, {9, 6}};
        CPPUNIT_ASSERT(expected == settings.MessageBoxResult);

        // An empty text adds nothing, in particular no answer under id 0.
        {
            CRegistryKey key;
            OpenSettingsKey(key);
            CPPUNIT_ASSERT(key.WriteString(QStringLiteral("MessageBoxResult"), QString()));
        }
        CSettings empty;
        CPPUNIT_ASSERT(LoadRecord(empty));
        CPPUNIT_ASSERT(empty.MessageBoxResult.empty());

        // The program-wide map is the record's field.
        CPPUNIT_ASSERT(&g_mapMessageBoxResult == &g_settings.MessageBoxResult);
    }

    void testListsAndTexts()
    {
        SaveRecord(CSettings(), nBuildCurrent);
        {
            CRegistryKey key;
            OpenSettingsKey(key);
            CPPUNIT_ASSERT(key.WriteString(QStringLiteral("Filter.TaskTeamPage"), QString()));
            CPPUNIT_ASSERT(key.WriteString(QStringLiteral("Filter.PackTeamPage"), QStringLiteral("a#b#")));
            CPPUNIT_ASSERT(
                key.WriteString(QStringLiteral("Assignment.ImportAssignmentPage"), QStringLiteral("3#x#-1")));
            CPPUNIT_ASSERT(key.WriteString(QStringLiteral("Delimiter.ImportDelimiterPage"), QString()));
            CPPUNIT_ASSERT(key.DeleteValue(QStringLiteral("TimeFormat.ImportDelimiterPage")));
        }
        CSettings settings;
        settings.Filter.TaskTeamPage = QStringList{QStringLiteral("kept")};
        CPPUNIT_ASSERT(LoadRecord(settings));
        CPPUNIT_ASSERT(settings.Filter.TaskTeamPage == QStringList{QStringLiteral("kept")});
        CPPUNIT_ASSERT(
            (settings.Filter.PackTeamPage == QStringList{QStringLiteral("a"), QStringLiteral("b"), QString()}));
        CPPUNIT_ASSERT((settings.Assignment.ImportAssignmentPage == QList<quint32>{3u, 0u, 0xFFFFFFFFu}));
        CPPUNIT_ASSERT(settings.Delimiter.ImportDelimiterPage.isEmpty());
        CPPUNIT_ASSERT(settings.TimeFormat.ImportDelimiterPage == u"DD.MM.YY hh:mm");
    }

    void testLayoutValuesByName()
    {
        SaveRecord(CSettings(), nBuildCurrent);
        {
            CRegistryKey key;
            OpenSettingsKey(key);
            const char* const names[] = {
                "ColumnVisibles.PackMachineRolePage_Enable",
                "ColumnVisibles.PackMachinePage_Enable",
                "ColumnVisibles.TaskEmployeeRoleEmployeePage_Enable",
                "ColumnVisibles.TaskEmployeeRoleEmployeePage_Selected",
                "ColumnVisibles.TaskEmployeeRoleEmployeePage_Private",
                "ColumnWidths.ProjectCustomerPage",
                "Placement.MainFrame",
            };
            for (const char* pszName : names)
                CPPUNIT_ASSERT(key.WriteString(QString::fromLatin1(pszName), QString::fromLatin1(pszName)));
            CPPUNIT_ASSERT(key.WriteInt(QStringLiteral("ColumnSort.UseTasksDummyPage"), 11));
            CPPUNIT_ASSERT(key.WriteInt(QStringLiteral("ColumnAsc.ProjectStatusPage"), 0));
        }
        CSettings settings;
        CPPUNIT_ASSERT(LoadRecord(settings));
        const struct {
            const char* pszName;
            const QString& strField;
        } cases[] = {
            {"ColumnVisibles.PackMachineRolePage_Enable", settings.ColumnVisibles.PackMachineRolePage_Enable},
            {"ColumnVisibles.PackMachinePage_Enable", settings.ColumnVisibles.PackMachinePage_Enable},
            {"ColumnVisibles.TaskEmployeeRoleEmployeePage_Enable",
             settings.ColumnVisibles.TaskEmployeeRoleEmployeePage_Enable},
            {"ColumnVisibles.TaskEmployeeRoleEmployeePage_Selected",
             settings.ColumnVisibles.TaskEmployeeRoleEmployeePage_Selected},
            {"ColumnVisibles.TaskEmployeeRoleEmployeePage_Private",
             settings.ColumnVisibles.TaskEmployeeRoleEmployeePage_Private},
            {"ColumnWidths.ProjectCustomerPage", settings.ColumnWidths.ProjectCustomerPage},
            {"Placement.MainFrame", settings.Placement.MainFrame},
        };
        for (const auto& testCase : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(testCase.pszName, std::string(testCase.pszName), Name(testCase.strField));
        CPPUNIT_ASSERT_EQUAL(11, settings.ColumnSort.UseTasksDummyPage);
        CPPUNIT_ASSERT_EQUAL(false, settings.ColumnAsc.ProjectStatusPage);
        CPPUNIT_ASSERT_EQUAL(true, settings.ColumnAsc.ProjectCategoryPage);
    }

    void testBarColors()
    {
        CSettings settings;
        const struct {
            int nKind;
            COLORREF colorref;
        } cases[] = {
            {0, 0xFAF0E2}, {1, 0xDFF2FD}, {5, 0xDDFFDD}, {6, 0xE6E6FF}, {7, 0xFAFFE6},
            {8, 0xFFEBF5}, {9, 0xDDFFFF}, {10, 0},       {-1, 0},
        };
        for (const auto& testCase : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(testCase.nKind), testCase.colorref,
                                         settings.GetBarColor(testCase.nKind));

        // Dark red of luminance 15 falls to luminance 0, keeping hue 0 and saturation 240.
        const COLORREF colorrefDim = 0x00001F;
        settings.colorrefBGResourceTeam = colorrefDim;
        quint8 nHue = 0, nLuminance = 0, nSaturation = 0;
        RgbToHls(colorrefDim, nHue, nLuminance, nSaturation);
        CPPUNIT_ASSERT_EQUAL(15, int(nLuminance));
        CPPUNIT_ASSERT_EQUAL(HlsToRgb(0, 0, 240), settings.GetBarColorDark(1));

        // Otherwise the luminance drops by 20: grey 0x808080 (luminance 120) becomes luminance 100.
        settings.colorrefBGProject = 0x808080;
        CPPUNIT_ASSERT_EQUAL(HlsToRgb(160, 100, 0), settings.GetBarColorDark(9));
    }

    // A load reads every value from one look at the file (a look costs a dozen file system
    // calls), not one per value; a change the file got meanwhile shows at the next load.
    void testLoadReadsTheFileOnce()
    {
        CSettings saved;
        FillEveryValue(saved);
        SaveRecord(saved, nBuildCurrent);
        const int nBefore = CRegistryKey::GetStoreRefreshCount();
        CSettings loaded;
        CPPUNIT_ASSERT(LoadRecord(loaded));
        CPPUNIT_ASSERT(CRegistryKey::GetStoreRefreshCount() - nBefore <= 1);

        const QSettings file(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Velmorax"),
                             QStringLiteral("Velmorax Project 10.0"));
        {
            // Another instance's writer.
            QSettings other(file.fileName(), QSettings::IniFormat);
            other.setValue(QStringLiteral("Settings/TestForeignValue"), QStringLiteral("/elsewhere"));
        }
        CRegistryKey key;
        CPPUNIT_ASSERT(key.SetKey(CSettingsStore::GetSettingsKeyPath()));
        CPPUNIT_ASSERT_EQUAL(std::string("/elsewhere"),
                             key.ReadString(QStringLiteral("TestForeignValue"), QString()).toStdString());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CSettingsTest, "Settings");
