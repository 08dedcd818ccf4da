#include "BaseCalss/document/StartupValues.h"
#include "Main/MainFrm.h"
#include "foundation/Logger.h"
#include "foundation/RegistryKey.h"
#include "foundation/Settings.h"
#include "foundation/SettingsStore.h"
#include "tests/platform/WindowTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QSettings>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <random>

namespace
{
QString SettingsFilePath()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Velmorax"),
                     QStringLiteral("Velmorax Project 10.0"))
        .fileName();
}

// Every stored value of the record as "name=value", independent of how the store encodes it.
QStringList DescribeValues(CSettings& settings)
{
    QStringList list;
    for (const SSettingsValue& value : CSettingsStore::GetValues(settings)) {
        QString strValue;
        std::visit(
            [&strValue](auto* pField) {
                using T = std::remove_pointer_t<decltype(pField)>;
                if constexpr (std::is_same_v<T, QString>)
                    strValue = *pField;
                else if constexpr (std::is_same_v<T, QStringList>)
                    strValue = pField->join(u'#');
                else if constexpr (std::is_same_v<T, QList<quint32>>) {
                    for (quint32 n : *pField)
                        strValue += QString::number(n) + u'#';
                } else if constexpr (std::is_same_v<T, LOGFONTW> || std::is_same_v<T, LOGPEN>)
                    strValue =
                        QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(pField), sizeof(T)).toHex());
                else
                    strValue = QString::number(*pField);
            },
            value.pField);
        list.append(value.strName + u'=' + strValue);
    }
    return list;
}

// The record a start makes from an empty store: defaults, resource texts, derived values.
CSettings StartRecord()
{
    g_settings = CSettings();
    CMainFrame::PreSettings();
    CMainFrame::LoadSettings();
    CMainFrame::NormalizeSettings();
    return g_settings;
}

void WriteSettingsFile(const QByteArray& bytes)
{
    QFile file(SettingsFilePath());
    QDir().mkpath(QFileInfo(file).absolutePath());
    CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QString ValueOf(const QStringList& list, const QString& strName)
{
    for (const QString& strEntry : list)
        if (strEntry.startsWith(strName + u'='))
            return strEntry.mid(strName.size() + 1);
    return QStringLiteral("<missing>");
}
} // namespace

class CMainSettingsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMainSettingsTest);
    CPPUNIT_TEST(testEmptyStoreGivesDocumentedDefaults);
    CPPUNIT_TEST(testDamagedFileGivesDefaults);
    CPPUNIT_TEST(testSaveWritesNoReadOnlyValue);
    CPPUNIT_TEST(testSettingsStepsTraceTheirNames);
    CPPUNIT_TEST(testSaveAndLoadAtStartAndExit);
    CPPUNIT_TEST(testCalendarPenStartsAsTheButtonShadow);
    CPPUNIT_TEST(testPaneColoursStartAsTheButtonColours);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        m_saved = g_settings;
        QFile::remove(SettingsFilePath());
    }
    void tearDown() override
    {
        QFile::remove(SettingsFilePath());
        g_settings = m_saved;
    }

    void testEmptyStoreGivesDocumentedDefaults()
    {
        CSettings record = StartRecord();
        const QStringList values = DescribeValues(record);
        const struct {
            const char* name;
            QString strExpected;
        } cases[] = {
            {"Task.colorrefFill", QString::number(0xC99B7B)},
            {"Task.nPRTH", QStringLiteral("75")},
            {"Task.nGNTV1", QStringLiteral("13")},
            {"Calendar.bDrawWeekend", QStringLiteral("1")},
            {"Calendar.bUpdateControlTime", QStringLiteral("0")},
            {"Calendar.colorrefWeekend", QString::number(0xEEEEEE)},
            {"Default.nDuration", QStringLiteral("28800")},
            {"Editor.bDialogShowOnLBDblClk", QStringLiteral("1")},
            {"Editor.dScaleStep", QStringLiteral("1")},
            {"Editor.nQuantityUndo", QStringLiteral("100")},
            {"Editor.nYearFTE", QStringLiteral("1500")},
            {"Editor.nSpacePRT", QStringLiteral("30")},
            {"Editor.nSpaceGNT", QStringLiteral("20")},
            {"Editor.nAutoSaveTime", QStringLiteral("5")},
            {"Editor.nClearStatusbarInfoTime", QStringLiteral("5")},
            {"Mcp.bActive", QStringLiteral("0")},
            {"Mcp.nPort", QStringLiteral("3928")},
            {"Mcp.bReadOnly", QStringLiteral("0")},
            {"Mcp.nMaxResponseBytes", QStringLiteral("900000")},
            {"bShowTooltip", QStringLiteral("1")},
            {"bCheckUpdate", QStringLiteral("1")},
            {"bDrawFinishTime", QStringLiteral("1")},
            {"bDraw3D", QStringLiteral("0")},
            {"Editor.strCostMetric", QStringLiteral("EUR")},
        };
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.strExpected, ValueOf(values, QString::fromUtf8(c.name)));
        // The stored default of the step (180) never survives the start: it is computed from
        // the box sizes, 2 x 80 (packs) + 30.
        CPPUNIT_ASSERT_EQUAL(QString("190"), ValueOf(values, QStringLiteral("Editor.nStepShapePRTH")));
    }

    // Whatever the file holds, the start gets the record an empty store gives; afterwards
    // the exit's save writes a file the next start reads again.
    void testDamagedFileGivesDefaults()
    {
        CSettings defaultRecord = StartRecord();
        const QStringList defaults = DescribeValues(defaultRecord);
        std::mt19937 random(1234);
        QByteArray noise(4096, '\0');
        for (char& c : noise)
            c = char(random() & 0xFF);
        const struct {
            const char* name;
            QByteArray bytes;
        } cases[] = {
            {"random bytes", noise},
            {"cut in the middle of a group", QByteArray("[Settings]\nnBuild=@ByteArray(\\x3\\0")},
            {"values of the wrong size",
             QByteArray("[Settings]\nnBuild=@ByteArray(\\x7f\\x3\\0\\0)\nTask.nPRTH=@ByteArray(\\x1)\n"
                        "Task.logfontIn=@ByteArray(abc)\nEditor.dScaleStep=@ByteArray(\\x1\\x2)\n")},
            {"a build below the first one read",
             QByteArray("[Settings]\nnBuild=@ByteArray(\\x1\\0\\0\\0)\nTask.nPRTH=@ByteArray(\\x9\\0\\0\\0)\n")},
            {"empty file", QByteArray()},
        };
        for (const auto& c : cases) {
            WriteSettingsFile(c.bytes);
            CSettings record = StartRecord();
            const QStringList values = DescribeValues(record);
            for (qsizetype i = 0; i < defaults.size(); ++i)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, defaults[i], values.value(i));
            g_bSaveSettingsOnExit = true;
            CMainFrame::SaveSettings();
            CSettings reread = StartRecord();
            CPPUNIT_ASSERT_MESSAGE(c.name, DescribeValues(reread) == defaults);
            QFile::remove(SettingsFilePath());
        }
    }

    void testSaveWritesNoReadOnlyValue()
    {
        StartRecord();
        g_settings.Mcp.nMaxResponseBytes = 123;
        g_settings.bShowTooltip = false;
        CMainFrame::SaveSettings();
        QSettings file(SettingsFilePath(), QSettings::IniFormat);
        file.beginGroup(QStringLiteral("Settings"));
        CPPUNIT_ASSERT(file.contains(QStringLiteral("nBuild")));
        CPPUNIT_ASSERT(file.contains(QStringLiteral("Mcp.nPort")));
        CPPUNIT_ASSERT(!file.contains(QStringLiteral("Mcp.nMaxResponseBytes")));
        CPPUNIT_ASSERT(!file.contains(QStringLiteral("bShowTooltip")));
        CSettings reread = StartRecord();
        CPPUNIT_ASSERT_EQUAL(900000, reread.Mcp.nMaxResponseBytes);
        CPPUNIT_ASSERT(reread.bShowTooltip);
    }

    // What the exit writes the next start reads: a changed value, the placement text of the
    // frame, and the derived values are computed again rather than read.
    // Each settings step of the start writes its entry and exit lines under its own name.
    void testSettingsStepsTraceTheirNames()
    {
        const QString strPath =
            QDir::temp().filePath(QStringLiteral("velm-settings-steps-%1.log").arg(QCoreApplication::applicationPid()));
        QFile::remove(strPath);
        const int nLevel = theLogger.m_nLevel;
        const QString strOldPath = theLogger.m_strPath;
        theLogger.m_nLevel = 5;
        theLogger.m_strPath = strPath;
        theLogger.m_strLast.clear();
        theLogger.m_strPrevious.clear();
        StartRecord();
        theLogger.m_nLevel = nLevel;
        theLogger.m_strPath = strOldPath;
        QFile file(strPath);
        CPPUNIT_ASSERT(file.open(QIODevice::ReadOnly));
        const QString strTrace = QString::fromUtf8(file.readAll());
        file.close();
        QFile::remove(strPath);
        for (const char* pszName :
             {"CMainFrame::PreSettings", "CMainFrame::LoadSettings", "CMainFrame::NormalizeSettings"}) {
            CPPUNIT_ASSERT_MESSAGE(pszName, strTrace.contains(QStringLiteral("< ") + QLatin1String(pszName)));
            CPPUNIT_ASSERT_MESSAGE(pszName, strTrace.contains(QStringLiteral(" >") + QLatin1String(pszName)));
        }
    }

    void testSaveAndLoadAtStartAndExit()
    {
        const quint16 nSavedBuild = g_wVersionBuild;
        g_wVersionBuild = 700;
        StartRecord();
        g_settings.Editor.nAutoSaveTime = 12;
        g_settings.Task.nPRTH = 95;
        g_settings.Editor.nStepShapePRTH = 1;
        g_settings.Placement.MainFrame = QStringLiteral("0,1,-1,-1,-1,-1,10,20,810,620,96");
        CMainFrame::SaveSettings();
        CSettings reread = StartRecord();
        CPPUNIT_ASSERT_EQUAL(700, reread.nBuild);
        CPPUNIT_ASSERT_EQUAL(12, reread.Editor.nAutoSaveTime);
        CPPUNIT_ASSERT_EQUAL(QString("0,1,-1,-1,-1,-1,10,20,810,620,96"), reread.Placement.MainFrame);
        CPPUNIT_ASSERT_EQUAL(2 * 95 + 30, reread.Editor.nStepShapePRTH);
        g_wVersionBuild = nSavedBuild;
    }

    // Without a stored value the calendar's pen takes the desktop's button shadow at start; a
    // stored colour holds whatever the desktop shows.
    void testCalendarPenStartsAsTheButtonShadow()
    {
        const QPalette paletteSaved = QGuiApplication::palette();
        const quint16 nSavedBuild = g_wVersionBuild;
        g_wVersionBuild = 700;
        const struct {
            const char* name;
            QColor shadow;
            COLORREF colorrefStored; // 0: nothing stored
            COLORREF colorrefExpected;
        } cases[] = {
            {"dark desktop", QColor(0x30, 0x40, 0x50), 0, 0x504030},
            {"light desktop", QColor(0xB0, 0xB4, 0xB8), 0, 0xB8B4B0},
            {"stored colour", QColor(0x30, 0x40, 0x50), 0x1020F0, 0x1020F0},
        };
        for (const auto& c : cases) {
            QFile::remove(SettingsFilePath());
            if (c.colorrefStored != 0) {
                StartRecord();
                g_settings.Calendar.colorrefPen = c.colorrefStored;
                CMainFrame::SaveSettings();
            }
            QPalette palette = paletteSaved;
            palette.setColor(QPalette::Dark, c.shadow);
            QGuiApplication::setPalette(palette);
            const CSettings record = StartRecord();
            QGuiApplication::setPalette(paletteSaved);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.colorrefExpected, record.Calendar.colorrefPen);
        }
        g_wVersionBuild = nSavedBuild;
    }

    // The calendar band's and the panes' backgrounds and frame start as the desktop's button
    // face and the pane line as its button shadow; none of them is stored, so a saved record
    // does not keep them from the desktop.
    void testPaneColoursStartAsTheButtonColours()
    {
        const QPalette paletteSaved = QGuiApplication::palette();
        const quint16 nSavedBuild = g_wVersionBuild;
        g_wVersionBuild = 700;
        const struct {
            const char* name;
            QColor face;
            QColor shadow;
            bool bSaved;
            COLORREF colorrefFace;
            COLORREF colorrefShadow;
        } cases[] = {
            {"dark desktop", QColor(0x30, 0x40, 0x50), QColor(0x10, 0x18, 0x20), false, 0x504030, 0x201810},
            {"light desktop", QColor(0xE8, 0xEC, 0xF0), QColor(0xA8, 0xA4, 0xA0), false, 0xF0ECE8, 0xA0A4A8},
            {"saved record", QColor(0x30, 0x40, 0x50), QColor(0x10, 0x18, 0x20), true, 0x504030, 0x201810},
        };
        for (const auto& c : cases) {
            QFile::remove(SettingsFilePath());
            if (c.bSaved) {
                StartRecord();
                g_settings.colorrefCalendarBack = 0x1020F0;
                std::fill(std::begin(g_settings.colorrefPaneBack), std::end(g_settings.colorrefPaneBack), 0x1020F0);
                g_settings.colorrefPaneFrame = 0x1020F0;
                g_settings.colorrefPaneLine = 0x1020F0;
                CMainFrame::SaveSettings();
            }
            QPalette palette = paletteSaved;
            palette.setColor(QPalette::Button, c.face);
            palette.setColor(QPalette::Dark, c.shadow);
            QGuiApplication::setPalette(palette);
            const CSettings record = StartRecord();
            QGuiApplication::setPalette(paletteSaved);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.colorrefFace, record.colorrefCalendarBack);
            for (const COLORREF colorref : record.colorrefPaneBack)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.colorrefFace, colorref);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.colorrefFace, record.colorrefPaneFrame);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.colorrefShadow, record.colorrefPaneLine);
        }
        g_wVersionBuild = nSavedBuild;
    }

private:
    CSettings m_saved;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMainSettingsTest, "MainFrame");
