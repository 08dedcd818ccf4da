// Refused writes and reads say why: every save, save-as, export, auto-save, pool and
// settings write on a full disk, a read-only folder, a read-only file and a missing folder
// names the file and the system's reason in words and leaves the old file whole; opens of
// a vanished file or a folder name say what the system said.
#include "BaseCalss/document/AutoSaveBackup.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/FileUtil.h"
#include "foundation/RegistryKey.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/SettingsStore.h"
#include "foundation/StdioFileEx.h"
#include "platform/ReplacingFile.h"
#include "tests/PoolCacheFixture.h"
#include "tests/document/DocumentFileFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <cppunit/extensions/HelperMacros.h>

#include <cerrno>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{
std::string S(const QString& str)
{
    return str.toStdString();
}

enum class ECondition { FullDisk, ReadOnlyFolder, ReadOnlyFile, MissingFolder };

struct SCondition {
    const char* pszName;
    ECondition condition;
    const char16_t* pszReason; // the reason the message must give
};

const SCondition g_conditions[] = {
    {"full disk", ECondition::FullDisk, u"No space left on the device"},
    {"read-only folder", ECondition::ReadOnlyFolder, u"Permission denied"},
    {"read-only file", ECondition::ReadOnlyFile, u"Permission denied"},
    {"missing folder", ECondition::MissingFolder, u"The folder does not exist"},
};

// A full disk from the first byte on: every replacing write (and every probe of one) fails
// there as the system would.
struct SFullDiskScope {
    FileWriteStepHook pPrevious =
        SetFileWriteStepHook([](EFileWriteStep step) { return step == EFileWriteStep::HalfWritten ? ENOSPC : 0; });
    ~SFullDiskScope() { SetFileWriteStepHook(pPrevious); }
};

// One kind of write: its file in a folder, and the write itself answering whether it
// succeeded and the text it showed or gave back.
struct SWrite {
    const char* pszName;
    // The folder is made by the writer itself when it is missing (auto-save, settings):
    // there a file in the folder's place stands for the folder that cannot be there.
    bool bMakesFolder;
    std::function<QString(const QString& strFolder)> target;
    std::function<bool(const QString& strFolder, QString& strText)> write;
};

QString LastBoxText(CDocumentFileFixture& fx)
{
    return fx.doc.boxes.m_requests.isEmpty() ? QString() : fx.doc.boxes.m_requests.last().strText;
}

void SetMode(const QString& strPath, QFileDevice::Permissions permissions)
{
    CPPUNIT_ASSERT(QFile::setPermissions(strPath, permissions));
}

constexpr QFileDevice::Permissions g_folderOpen =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions g_folderReadOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions g_fileOpen = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// The writes of a user's or a client's file, each into the folder given.
std::vector<SWrite> Writes(CDocumentFileFixture& fx, CResourceReference& pool)
{
    return {
        {"save", false, [&](const QString& f) { return f + QStringLiteral("plan.kpj"); },
         [&](const QString& f, QString& strText) {
             const bool bDone = fx.Doc().OnSaveDocument(f + QStringLiteral("plan.kpj"));
             strText = LastBoxText(fx);
             return bDone;
         }},
        {"save as", false, [&](const QString& f) { return f + QStringLiteral("copy.kpj"); },
         [&](const QString& f, QString& strText) {
             fx.dialogs.m_strSavePath = f + QStringLiteral("copy.kpj");
             const bool bDone = fx.Doc().DoSave(QString(), 1);
             strText = LastBoxText(fx);
             return bDone;
         }},
        {"project XML export", false, [&](const QString& f) { return f + QStringLiteral("upload.xml"); },
         [&](const QString& f, QString& strText) {
             return fx.Doc().SaveSisXML(f + QStringLiteral("upload.xml"), &strText);
         }},
        {"Microsoft Project export", false, [&](const QString& f) { return f + QStringLiteral("msp.xml"); },
         [&](const QString& f, QString& strText) {
             const bool bDone = fx.Doc().SaveMSP(f + QStringLiteral("msp.xml"));
             strText = LastBoxText(fx);
             return bDone;
         }},
        {"auto-save", true,
         [&](const QString& f) { return CAutoSaveBackup::FileName(f, fx.Doc().GetTitle(), fx.Doc().GetPathName()); },
         [&](const QString& f, QString& strText) {
             return CAutoSaveBackup::Write(fx.Doc(), f, &strText) == CAutoSaveBackup::EWritten;
         }},
        {"pool", false, [&](const QString& f) { return f + QStringLiteral("pool.xml"); },
         [&](const QString& f, QString& strText) {
             const bool bDone = pool.SaveFile(f + QStringLiteral("pool.xml")) != 0;
             strText = LastBoxText(fx);
             return bDone;
         }},
    };
}
} // namespace

class CFileFailureReasonTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CFileFailureReasonTest);
    CPPUNIT_TEST(testRefusedWritesSayWhy);
    CPPUNIT_TEST(testRefusedOpensSayWhy);
    CPPUNIT_TEST(testPipesAndDevicesAreNoTargets);
    CPPUNIT_TEST_SUITE_END();

public:
    void testRefusedWritesSayWhy()
    {
        CDocumentFileFixture fx;
        fx.BuildProject();
        CResourceReference pool;
        CPPUNIT_ASSERT(pool.LoadFile(PoolCacheDataPath()));
        const QString strSettingsFile = QSettings(QSettings::IniFormat, QSettings::UserScope,
                                                  QStringLiteral("Velmorax"), QStringLiteral("Velmorax Project 10.0"))
                                            .fileName();
        const QString strSettingsFolder = QFileInfo(strSettingsFile).absolutePath();
        {
            CRegistryKey key;
            CPPUNIT_ASSERT(CSettingsStore::Save(g_settings, key, 627));
        }

        const std::vector<SWrite> writes = Writes(fx, pool);

        int nCase = 0;
        for (const SWrite& w : writes) {
            for (const SCondition& c : g_conditions) {
                const std::string strCase = std::string(w.pszName) + ", " + c.pszName;
                QString strFolder = fx.Path(QStringLiteral("case%1/").arg(++nCase));
                CPPUNIT_ASSERT(QDir().mkpath(strFolder));
                const QString strTarget = w.target(strFolder);
                // The old file, written by the write itself so that it is what a reader expects.
                QString strText;
                CPPUNIT_ASSERT_MESSAGE(strCase, w.write(strFolder, strText));
                const QByteArray bytesOld = CDocumentFileFixture::FileBytes(strTarget);
                CPPUNIT_ASSERT_MESSAGE(strCase, !bytesOld.isEmpty());
                fx.Main()->m_strName = QStringLiteral("Changed %1").arg(nCase);
                fx.Doc().SetModifiedFlag(true);

                QString strNamed = strTarget;
                bool bDone = true;
                strText.clear();
                switch (c.condition) {
                case ECondition::FullDisk: {
                    SFullDiskScope full;
                    bDone = w.write(strFolder, strText);
                    break;
                }
                case ECondition::ReadOnlyFolder:
                    SetMode(strFolder, g_folderReadOnly);
                    bDone = w.write(strFolder, strText);
                    SetMode(strFolder, g_folderOpen);
                    break;
                case ECondition::ReadOnlyFile:
                    SetMode(strTarget, QFileDevice::ReadOwner);
                    bDone = w.write(strFolder, strText);
                    SetMode(strTarget, g_fileOpen);
                    break;
                case ECondition::MissingFolder: {
                    const QString strMissing = fx.Path(QStringLiteral("gone%1/").arg(nCase));
                    if (w.bMakesFolder) {
                        QFile blocker(fx.Path(QStringLiteral("gone%1").arg(nCase)));
                        CPPUNIT_ASSERT(blocker.open(QIODevice::WriteOnly));
                    }
                    strNamed = w.target(strMissing);
                    bDone = w.write(strMissing, strText);
                    if (w.bMakesFolder)
                        strNamed = strMissing;
                    break;
                }
                }
                CPPUNIT_ASSERT_MESSAGE(strCase, !bDone);
                CPPUNIT_ASSERT_MESSAGE(strCase + ": " + S(strText), strText.contains(strNamed));
                CPPUNIT_ASSERT_MESSAGE(strCase + ": " + S(strText), strText.contains(QString::fromUtf16(c.pszReason)));
                CPPUNIT_ASSERT_MESSAGE(strCase, !strText.contains(QStringLiteral("Unknown")));
                CPPUNIT_ASSERT_MESSAGE(strCase, CDocumentFileFixture::FileBytes(strTarget) == bytesOld);
                // No temporary file is left beside the old one.
                CPPUNIT_ASSERT_EQUAL_MESSAGE(
                    strCase, qsizetype(1),
                    QDir(strFolder).entryList(QDir::Files | QDir::Hidden).size() -
                        QDir(strFolder).entryList({QStringLiteral("~$*")}, QDir::Files).size());
            }
        }

        // The settings file: the program makes its folder, so a file in the folder's place
        // stands for the folder that cannot be there.
        const QByteArray bytesSettings = CDocumentFileFixture::FileBytes(strSettingsFile);
        for (const SCondition& c : g_conditions) {
            const std::string strCase = std::string("settings, ") + c.pszName;
            QString strError;
            bool bDone = true;
            const QString strAside = strSettingsFolder + QStringLiteral(".aside");
            switch (c.condition) {
            case ECondition::FullDisk: {
                SFullDiskScope full;
                CRegistryKey key;
                bDone = CSettingsStore::Save(g_settings, key, 627, &strError);
                break;
            }
            case ECondition::ReadOnlyFolder: {
                SetMode(strSettingsFolder, g_folderReadOnly);
                CRegistryKey key;
                bDone = CSettingsStore::Save(g_settings, key, 627, &strError);
                SetMode(strSettingsFolder, g_folderOpen);
                break;
            }
            case ECondition::ReadOnlyFile: {
                SetMode(strSettingsFile, QFileDevice::ReadOwner);
                CRegistryKey key;
                bDone = CSettingsStore::Save(g_settings, key, 627, &strError);
                SetMode(strSettingsFile, g_fileOpen);
                break;
            }
            case ECondition::MissingFolder: {
                CPPUNIT_ASSERT(QDir().rename(strSettingsFolder, strAside));
                {
                    QFile blocker(strSettingsFolder);
                    CPPUNIT_ASSERT(blocker.open(QIODevice::WriteOnly));
                }
                CRegistryKey key;
                bDone = CSettingsStore::Save(g_settings, key, 627, &strError);
                CPPUNIT_ASSERT(QFile::remove(strSettingsFolder));
                CPPUNIT_ASSERT(QDir().rename(strAside, strSettingsFolder));
                break;
            }
            }
            CPPUNIT_ASSERT_MESSAGE(strCase, !bDone);
            CPPUNIT_ASSERT_MESSAGE(strCase + ": " + S(strError), strError.contains(strSettingsFile));
            CPPUNIT_ASSERT_MESSAGE(strCase + ": " + S(strError), strError.contains(QString::fromUtf16(c.pszReason)));
            CPPUNIT_ASSERT_MESSAGE(strCase, CDocumentFileFixture::FileBytes(strSettingsFile) == bytesSettings);
        }
        // Once the folder takes the file again, the settings are written.
        CRegistryKey key;
        CPPUNIT_ASSERT(CSettingsStore::Save(g_settings, key, 627));
    }

    // A file that vanished and a folder given as a file: the open says what the system said.
    void testRefusedOpensSayWhy()
    {
        CDocumentFileFixture fx;
        fx.BuildProject();
        const QString strVanished = fx.Path(QStringLiteral("vanished.kpj"));
        const QString strFolder = fx.Path(QStringLiteral("folder.kpj"));
        CPPUNIT_ASSERT(QDir().mkpath(strFolder));
        static const struct {
            const char* pszName;
            const char* pszFile;
            const char16_t* pszReason;
        } cases[] = {
            {"vanished file", "vanished.kpj", u"does not exist"},
            {"folder named like a project", "folder.kpj", u"The path names a folder, not a file"},
        };
        for (const auto& c : cases) {
            const QString strPath = fx.Path(QString::fromUtf8(c.pszFile));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !fx.Doc().OnOpenDocument(strPath));
            const QString strText = LastBoxText(fx);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, strText.contains(strPath));
            CPPUNIT_ASSERT_MESSAGE(c.pszName + std::string(": ") + S(strText),
                                   strText.contains(QString::fromUtf16(c.pszReason)));
        }
        Q_UNUSED(strVanished);
    }

    // A FIFO, or a link to one, where a save, an export, an auto-save or a pool write goes:
    // each is refused at once (a FIFO without a reader would hold an open for writing for
    // good) with the file and the reason, and the FIFO stays; a device is no target either,
    // so a link to one never puts the file in the device's place.
    void testPipesAndDevicesAreNoTargets()
    {
        CDocumentFileFixture fx;
        fx.BuildProject();
        CResourceReference pool;
        CPPUNIT_ASSERT(pool.LoadFile(PoolCacheDataPath()));
        const QString strReason = LoadResourceString(34772);
        CPPUNIT_ASSERT(!strReason.isEmpty());
        const auto isFifo = [](const QString& strPath) {
            struct stat info {
            };
            return ::lstat(QFile::encodeName(strPath).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
        };
        int nCase = 0;
        for (const SWrite& w : Writes(fx, pool)) {
            for (const bool bLink : {false, true}) {
                const std::string strCase = std::string(w.pszName) + (bLink ? ", link to a FIFO" : ", FIFO");
                const QString strFolder = fx.Path(QStringLiteral("pipe%1/").arg(++nCase));
                CPPUNIT_ASSERT(QDir().mkpath(strFolder));
                const QString strTarget = w.target(strFolder);
                QString strFifo = strTarget;
                if (bLink) {
                    strFifo = fx.Path(QStringLiteral("fifo%1").arg(nCase));
                    CPPUNIT_ASSERT(QFile::link(strFifo, strTarget));
                }
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, 0, ::mkfifo(QFile::encodeName(strFifo).constData(), 0600));
                fx.Doc().SetModifiedFlag(true);
                QString strText;
                CPPUNIT_ASSERT_MESSAGE(strCase, !w.write(strFolder, strText));
                CPPUNIT_ASSERT_MESSAGE(strCase + ": " + S(strText), strText.contains(strReason));
                CPPUNIT_ASSERT_MESSAGE(strCase + ": " + S(strText),
                                       strText.contains(strTarget) || strText.contains(strFifo));
                CPPUNIT_ASSERT_MESSAGE(strCase, isFifo(strFifo));
                // Nothing but the FIFO or its link is left in the folder.
                CPPUNIT_ASSERT_EQUAL_MESSAGE(
                    strCase, qsizetype(1),
                    QDir(strFolder)
                            .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)
                            .size() -
                        QDir(strFolder).entryList({QStringLiteral("~$*")}, QDir::Files).size());
            }
        }

        // A text file written in place (the pool editor's export): refused at once too.
        const QString strText = fx.Path(QStringLiteral("list.txt"));
        CPPUNIT_ASSERT_EQUAL(0, ::mkfifo(QFile::encodeName(strText).constData(), 0600));
        CPPUNIT_ASSERT(!CStdioFileEx::WriteWholeFile(strText, QStringLiteral("a#b\n"), 65001).IsOk());
        CPPUNIT_ASSERT(isFifo(strText));

        // A device, itself or behind a link: checked only, never written.
        const QString strDeviceLink = fx.Path(QStringLiteral("null.kpj"));
        CPPUNIT_ASSERT(QFile::link(QStringLiteral("/dev/null"), strDeviceLink));
        CPPUNIT_ASSERT_EQUAL(ENXIO, CReplacingFile::CheckReplaceable(QByteArrayLiteral("/dev/null")));
        CPPUNIT_ASSERT_EQUAL(ENXIO, ProbeFileWrite(strDeviceLink));
        CPPUNIT_ASSERT_EQUAL(S(strReason), S(FileErrorReason(ENXIO, true)));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CFileFailureReasonTest, "Document");
