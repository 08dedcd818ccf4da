#include "foundation/ProgramFolders.h"
#include "foundation/DefaultFolders.h"
#include "foundation/FileUtil.h"
#include "foundation/RegistryKey.h"
#include "foundation/MessageBox.h"
#include "tests/RecordingMessageBoxPresenter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <cppunit/extensions/HelperMacros.h>

#include <cerrno>
#include <cstdlib>

namespace
{
const char16_t* const g_folderValueNames[] = {u"PathReports",    u"PathTemplates", u"PathProjects",
                                              u"PathPortfolios", u"PathDocuments", u"FileReference"};

void ClearGlobals()
{
    for (QString* pstr : {&g_strPathReports, &g_strPathTemplates, &g_strPathProjects, &g_strPathPortfolios,
                          &g_strPathDocuments, &g_strFileReference})
        pstr->clear();
}

void RemoveValues(HKEY hRoot)
{
    CRegistryKey key;
    key.SetRootKey(hRoot, KEY_ALL_ACCESS);
    if (!key.SetKey(QString::fromUtf16(VELM_REGISTRY_KEY), false))
        return;
    for (const char16_t* pszName : g_folderValueNames)
        CPPUNIT_ASSERT(key.DeleteValue(QString::fromUtf16(pszName)));
    CPPUNIT_ASSERT(key.DeleteValue(QStringLiteral("ClinetId")));
}

void WriteValue(HKEY hRoot, const char16_t* pszName, const QString& strValue)
{
    CRegistryKey key;
    CPPUNIT_ASSERT(key.SetRootKey(hRoot, KEY_ALL_ACCESS));
    CPPUNIT_ASSERT(key.SetKey(QString::fromUtf16(VELM_REGISTRY_KEY), true));
    CPPUNIT_ASSERT(key.WriteString(QString::fromUtf16(pszName), strValue));
}

std::string Std(const QString& str)
{
    return str.toStdString();
}
} // namespace

class CProgramFoldersTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CProgramFoldersTest);
    CPPUNIT_TEST(testProgramDataFolder);
    CPPUNIT_TEST(testModuleFolder);
    CPPUNIT_TEST(testDefaultsWithoutValues);
    CPPUNIT_TEST(testUserValueWinsOverMachineValue);
    CPPUNIT_TEST(testSaveAndLoadDefaultFolders);
    CPPUNIT_TEST(testReferenceFileSetting);
    CPPUNIT_TEST(testSaveThatCannotBeWrittenSaysWhy);
    CPPUNIT_TEST(testSavesReportUnwritableSettings);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        RemoveValues(HKEY_LOCAL_MACHINE);
        RemoveValues(HKEY_CURRENT_USER);
        ClearGlobals();
    }

    void tearDown() override
    {
        RemoveValues(HKEY_LOCAL_MACHINE);
        RemoveValues(HKEY_CURRENT_USER);
        ClearGlobals();
    }

    void testProgramDataFolder()
    {
        // The test runner points XDG_DATA_HOME into its temporary home.
        CPPUNIT_ASSERT_EQUAL(std::string(std::getenv("XDG_DATA_HOME")) + "/Velmorax Project",
                             Std(GetProgramDataFolder()));
    }

    void testModuleFolder()
    {
        CPPUNIT_ASSERT_EQUAL(Std(QCoreApplication::applicationDirPath()), Std(GetModuleFolder()));
        const struct {
            const char* pszName;
            QString strPath;
            const char* pszFolder;
        } cases[] = {
            {"nested", QStringLiteral("/opt/velmorax/bin/velmorax"), "/opt/velmorax/bin"},
            {"at the root", QStringLiteral("/velmorax"), ""},
            {"no folder", QStringLiteral("velmorax"), ""},
            {"blank in a name", QStringLiteral("/home/a b/Velmorax Project/velmorax"), "/home/a b/Velmorax Project"},
        };
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszFolder), Std(GetFolderOfPath(c.strPath)));
    }

    void testDefaultsWithoutValues()
    {
        CPPUNIT_ASSERT(LoadDefaultFolders());
        CPPUNIT_ASSERT(LoadReferenceFileSetting());
        const QString strData = GetProgramDataFolder();
        CPPUNIT_ASSERT_EQUAL(Std(strData + QStringLiteral("/Reports")), Std(g_strPathReports));
        CPPUNIT_ASSERT_EQUAL(Std(strData + QStringLiteral("/Templates")), Std(g_strPathTemplates));
        CPPUNIT_ASSERT_EQUAL(Std(strData + QStringLiteral("/Projects")), Std(g_strPathProjects));
        CPPUNIT_ASSERT_EQUAL(Std(strData + QStringLiteral("/Portfolios")), Std(g_strPathPortfolios));
        CPPUNIT_ASSERT_EQUAL(Std(strData + QStringLiteral("/Kalmoro.xml")), Std(g_strFileReference));
        CPPUNIT_ASSERT_EQUAL(Std(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)),
                             Std(g_strPathDocuments));
        CPPUNIT_ASSERT(!g_strPathDocuments.isEmpty());
    }

    void testUserValueWinsOverMachineValue()
    {
        const struct {
            const char* pszName;
            const char* pszMachine; // null: no value
            const char* pszUser;
            const char* pszExpected; // null: the default
        } cases[] = {
            {"user wins", "/srv/projects", "/home/me/projects", "/home/me/projects"},
            {"empty user value", "/srv/projects", "", "/srv/projects"},
            {"machine only", "/srv/projects", nullptr, "/srv/projects"},
            {"user only", nullptr, "/home/me/projects", "/home/me/projects"},
            {"both empty", "", "", nullptr},
        };
        for (const auto& c : cases) {
            setUp();
            if (c.pszMachine)
                WriteValue(HKEY_LOCAL_MACHINE, u"PathProjects", QString::fromUtf8(c.pszMachine));
            if (c.pszUser)
                WriteValue(HKEY_CURRENT_USER, u"PathProjects", QString::fromUtf8(c.pszUser));
            CPPUNIT_ASSERT(LoadDefaultFolders());
            const QString strExpected =
                c.pszExpected ? QString::fromUtf8(c.pszExpected) : GetProgramDataFolder() + QStringLiteral("/Projects");
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Std(strExpected), Std(g_strPathProjects));
        }
    }

    void testSaveAndLoadDefaultFolders()
    {
        g_strPathReports = QStringLiteral("/data/Berichte");
        g_strPathTemplates = QStringLiteral("/data/Vorlagen");
        g_strPathProjects = QStringLiteral("/data/Projekte");
        g_strPathPortfolios = QStringLiteral("/data/Portfolios");
        g_strPathDocuments = QStringLiteral("/data/Dokumente");
        CPPUNIT_ASSERT(SaveDefaultFolders());
        ClearGlobals();
        WriteValue(HKEY_LOCAL_MACHINE, u"PathReports", QStringLiteral("/srv/reports"));
        CPPUNIT_ASSERT(LoadDefaultFolders());
        CPPUNIT_ASSERT_EQUAL(std::string("/data/Berichte"), Std(g_strPathReports));
        CPPUNIT_ASSERT_EQUAL(std::string("/data/Vorlagen"), Std(g_strPathTemplates));
        CPPUNIT_ASSERT_EQUAL(std::string("/data/Projekte"), Std(g_strPathProjects));
        CPPUNIT_ASSERT_EQUAL(std::string("/data/Portfolios"), Std(g_strPathPortfolios));
        CPPUNIT_ASSERT_EQUAL(std::string("/data/Dokumente"), Std(g_strPathDocuments));
    }

    void testReferenceFileSetting()
    {
        WriteValue(HKEY_CURRENT_USER, u"ClinetId", QStringLiteral("17"));
        WriteValue(HKEY_LOCAL_MACHINE, u"FileReference", QStringLiteral("/srv/pool/Kalmoro.xml"));
        CPPUNIT_ASSERT(LoadReferenceFileSetting());
        CPPUNIT_ASSERT_EQUAL(std::string("/srv/pool/Kalmoro.xml"), Std(g_strFileReference));

        g_strFileReference = QStringLiteral("/home/me/Pool.xml");
        CPPUNIT_ASSERT(SaveReferenceFileSetting());
        CRegistryKey key;
        CPPUNIT_ASSERT(key.SetKey(QString::fromUtf16(VELM_REGISTRY_KEY), false));
        CPPUNIT_ASSERT(!key.HasValue(QStringLiteral("ClinetId")));
        CPPUNIT_ASSERT_EQUAL(std::string("/home/me/Pool.xml"),
                             Std(key.ReadString(QStringLiteral("FileReference"), {})));
        g_strFileReference.clear();
        CPPUNIT_ASSERT(LoadReferenceFileSetting());
        CPPUNIT_ASSERT_EQUAL(std::string("/home/me/Pool.xml"), Std(g_strFileReference));
    }

    // A settings file that cannot take the folders or the pool file's name (a full disk, a
    // file the user may not write): one box naming the file and the reason, error icon,
    // false; the values stay in use; with room again they are saved and read back.
    void testSaveThatCannotBeWrittenSaysWhy()
    {
        static int s_nError = 0;
        const struct {
            const char* pszName;
            int nError;
            const char* pszReason;
        } errors[] = {{"full disk", ENOSPC, "No space left on the device"}, {"read-only file", EACCES, "Permission denied"}};
        const struct {
            const char* pszName;
            bool (*pfnSave)();
            bool (*pfnLoad)();
            QString* pstrValue;
        } saves[] = {{"default folders", &SaveDefaultFolders, &LoadDefaultFolders, &g_strPathProjects},
                     {"pool file", &SaveReferenceFileSetting, &LoadReferenceFileSetting, &g_strFileReference}};
        for (const auto& save : saves) {
            for (const auto& c : errors) {
                const std::string strCase = std::string(save.pszName) + ", " + c.pszName;
                *save.pstrValue = QStringLiteral("/data/") + QString::fromStdString(strCase);
                const QString strChosen = *save.pstrValue;
                CRecordingMessageBoxPresenter presenter;
                s_nError = c.nError;
                const FileWriteStepHook pPrevious = SetFileWriteStepHook([](EFileWriteStep) { return s_nError; });
                const bool bSaved = save.pfnSave();
                SetFileWriteStepHook(pPrevious);
                CPPUNIT_ASSERT_MESSAGE(strCase, !bSaved);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, qsizetype(1), presenter.m_requests.size());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, quint32(MB_ICONERROR),
                                             presenter.m_requests[0].nFlags & quint32(MB_ICONERROR));
                const QString strText = presenter.m_requests[0].strText;
                CPPUNIT_ASSERT_MESSAGE(Std(strText), strText.contains(QString::fromLatin1(c.pszReason)));
                const QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Velmorax"),
                                      QStringLiteral("Velmorax Project 10.0"));
                CPPUNIT_ASSERT_MESSAGE(Std(strText), strText.contains(store.fileName()));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, Std(strChosen), Std(*save.pstrValue));

                presenter.m_requests.clear();
                CPPUNIT_ASSERT_MESSAGE(strCase, save.pfnSave());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, qsizetype(0), presenter.m_requests.size());
                ClearGlobals();
                CPPUNIT_ASSERT(save.pfnLoad());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, Std(strChosen), Std(*save.pstrValue));
            }
        }
    }

    // A settings folder that cannot be made: both saves say so with message 25785 and the
    // error icon, and give false.
    void testSavesReportUnwritableSettings()
    {
        const QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Velmorax"),
                              QStringLiteral("Velmorax Project 10.0"));
        const QString strFolder = QFileInfo(store.fileName()).absolutePath();
        const QString strAside = strFolder + QStringLiteral(".aside");
        QDir().mkpath(strFolder);
        QDir(strAside).removeRecursively();
        CPPUNIT_ASSERT(QDir().rename(strFolder, strAside));
        {
            // A file where the folder belongs: nobody, not even the superuser, writes below it.
            QFile blocker(strFolder);
            CPPUNIT_ASSERT(blocker.open(QIODevice::WriteOnly));
        }
        struct SCase {
            const char* pszName;
            bool (*pfnSave)();
        };
        static const SCase cases[] = {
            {"default folders", &SaveDefaultFolders},
            {"pool file", &SaveReferenceFileSetting},
        };
        for (const SCase& c : cases) {
            CRecordingMessageBoxPresenter presenter;
            const bool bSaved = c.pfnSave();
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !bSaved);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(1), presenter.m_requests.size());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 25785, presenter.m_requests[0].nMessageId);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, quint32(MB_ICONERROR),
                                         presenter.m_requests[0].nFlags & quint32(MB_ICONERROR));
        }
        QFile::remove(strFolder);
        CPPUNIT_ASSERT(QDir().rename(strAside, strFolder));
        CPPUNIT_ASSERT(SaveDefaultFolders());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CProgramFoldersTest, "Foundation");
