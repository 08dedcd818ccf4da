// Child process of the cross-instance suites. The tests start it with one command, read
// what it prints (one line, flushed), and end it by closing its input or with SIGKILL.
// A child that holds something waits for its input to close, and ends by itself after
// 30 seconds so that a failed test never leaves it behind.
//
//   block-create NAME SIZE TEXT   create or join a block, write TEXT, hold  -> "created new|joined"
//   block-open NAME SIZE          open a block and read it                  -> "open TEXT" | "absent"
//   block-lock-hold NAME SIZE [TEXT]  join or create a block, lock it, write TEXT
//                                 and hold the lock                         -> "locked"
//   instance NAME                 count this instance and hold              -> "instance N"
//   lockfile PATH                 take a lock file and hold                 -> "locked" | "refused LINE"
//   lockfile-stress PATH MARKER MS  take and give back the lock file for MS milliseconds;
//                                 while holding, create MARKER exclusively and remove it
//                                 again                                     -> "taken N overlaps M"
//   settings-umask ROOT           under umask 000, write a value to the user's settings
//                                 below ROOT while watching the file's mode
//                                 -> "modes FOLDER FILE WIDEST" (octal; WIDEST: the widest
//                                 mode the file showed during the write)
//   pool-writable PATH            load the pool file, take it for editing, hold
//                                                                           -> "writable" | "refused MESSAGE"
//   sis-load                      load the server connection, hold          -> "sis URL|USER|PASSWORD|CLIENT"
//   sis-save URL USER PASSWORD CLIENT   load, then save these values, hold -> "saved 1|0"
//   doc-save-hold SRC DST         read the project SRC into a document, save it as DST
//                                 (taking DST's lock file) and hold      -> "saved 1|0"
//   trace-at-exit LOG             trace everything into LOG and end at once, so that the
//                                 static objects' destructors trace    -> "tracing"
//   doc-save-stop SRC DST STEP    read SRC, then save it as DST under the name "Version A",
//                                 stopping at the write's step STEP (0 opened, 1 half
//                                 written, 2 written, 3 replaced) to be killed there
//                                 -> "at STEP" | "unreadable" | "not stopped"
//   autosave-loop SRC FOLDER      read SRC, then write its auto-save backup into FOLDER
//                                 again and again, the project named "Version N" and its
//                                 path switching between FOLDER/a.kpj and FOLDER/b.kpj
//                                 -> "writing" (after the first backup) | "unreadable"
//   autosave-hold SRC FOLDER      read SRC as FOLDER/a.kpj, write its backup into FOLDER
//                                 and hold                  -> "written" | "unreadable"
//   huge-page-heap                restart on the huge-page heap if useful, as the program
//                                 does, and end                 -> "pid PID tunables VALUE|-"
#include "BaseCalss/document/AutoSaveBackup.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/files/MemMapFile.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/FileUtil.h"
#include "foundation/Lock.h"
#include "foundation/Logger.h"
#include "foundation/RegistryKey.h"
#include "foundation/LockFiles.h"
#include "foundation/SilentMode.h"
#include "foundation/SisConnectionSettings.h"
#include "platform/Archive.h"
#include "platform/DiskFile.h"
#include "platform/HugePageHeap.h"
#include "platform/InstanceCounter.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QStringList>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <iostream>
#include <string>
#include <thread>
#include <unistd.h>

namespace
{
constexpr int g_nLifetimeSeconds = 30;
// The write step at which doc-save-stop waits to be killed.
int g_nStopStep = -1;

void Say(const QString& strLine)
{
    std::fputs((strLine + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// Waits until the test closes our input (or writes "quit").
void Hold()
{
    std::string strLine;
    while (std::getline(std::cin, strLine)) {
        if (strLine == "quit")
            break;
    }
}

// Reads the project file into the document through its archive.
bool ReadDocument(CKalmoroDoc& doc, const QString& strPath)
{
    CDiskFile file(strPath, CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    doc.m_strArchivePath = strPath;
    return doc.Serialize(ar);
}

QString SisLine()
{
    return QStringLiteral("sis %1|%2|%3|%4").arg(g_strWebUrl, g_strUserName, g_strPassword).arg(g_nClientId);
}

int Run(const QStringList& args)
{
    const QString strCommand = args.value(0);
    if (strCommand == QLatin1String("block-create") && args.size() == 4) {
        CMemMapFile block;
        if (!block.Create(args[1], args[1] + QStringLiteral(".mutex"), args[2].toLongLong())) {
            Say(QStringLiteral("failed %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
            return 1;
        }
        char* pData = static_cast<char*>(block.Lock(5000));
        if (!pData) {
            Say(QStringLiteral("unlocked"));
            return 1;
        }
        const bool bNew = pData[0] == 0;
        const QByteArray text = args[3].toUtf8();
        std::memcpy(pData, text.constData(), static_cast<size_t>(qMin<qint64>(text.size(), args[2].toLongLong() - 1)));
        block.Unlock();
        Say(bNew ? QStringLiteral("created new") : QStringLiteral("created joined"));
        Hold();
        return 0;
    }
    if (strCommand == QLatin1String("block-open") && args.size() == 3) {
        CMemMapFile block;
        if (!block.Open(args[1], args[1] + QStringLiteral(".mutex"), args[2].toLongLong())) {
            Say(QStringLiteral("absent"));
            return 0;
        }
        const char* pData = static_cast<const char*>(block.Lock(5000));
        if (!pData) {
            Say(QStringLiteral("unlocked"));
            return 1;
        }
        const QString strText = QString::fromUtf8(pData, qstrnlen(pData, static_cast<uint>(args[2].toUInt())));
        block.Unlock();
        Say(QStringLiteral("open ") + strText);
        return 0;
    }
    if (strCommand == QLatin1String("block-lock-hold") && (args.size() == 3 || args.size() == 4)) {
        CMemMapFile block;
        char* pData = nullptr;
        if (block.Create(args[1], args[1] + QStringLiteral(".mutex"), args[2].toLongLong()))
            pData = static_cast<char*>(block.Lock(5000));
        if (!pData) {
            Say(QStringLiteral("failed"));
            return 1;
        }
        // A writer that dies half-way: the text lands without its terminator.
        const QByteArray text = args.value(3).toUtf8();
        std::memcpy(pData, text.constData(), static_cast<size_t>(qMin<qint64>(text.size(), args[2].toLongLong())));
        Say(QStringLiteral("locked"));
        Hold();
        block.Unlock();
        return 0;
    }
    if (strCommand == QLatin1String("instance") && args.size() == 2) {
        CInstanceCounter counter;
        Say(QStringLiteral("instance %1").arg(counter.Register(args[1])));
        Hold();
        return 0;
    }
    if (strCommand == QLatin1String("lockfile") && args.size() == 2) {
        CLock lock;
        if (!lock.Lock(args[1], false, true)) {
            Say(QStringLiteral("refused ") + ReadFirstLineOfFile(args[1]));
            return 0;
        }
        Say(QStringLiteral("locked"));
        Hold();
        return 0;
    }
    if (strCommand == QLatin1String("lockfile-stress") && args.size() == 4) {
        const QByteArray marker = QFile::encodeName(args[2]);
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(args[3].toInt());
        int nTaken = 0;
        int nOverlaps = 0;
        while (std::chrono::steady_clock::now() < until) {
            CLock lock;
            if (!lock.Lock(args[1], false, false))
                continue;
            ++nTaken;
            // A second holder at the same time finds the marker already there.
            const int fd = open(marker.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
            if (fd < 0) {
                ++nOverlaps;
            } else {
                close(fd);
                unlink(marker.constData());
            }
            lock.Unlock();
        }
        Say(QStringLiteral("taken %1 overlaps %2").arg(nTaken).arg(nOverlaps));
        return 0;
    }
    if (strCommand == QLatin1String("settings-umask") && args.size() == 2) {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, args[1] + QStringLiteral("/config"));
        const QString strFolder = args[1] + QStringLiteral("/config/Velmorax");
        const QByteArray file = QFile::encodeName(strFolder + QStringLiteral("/Velmorax Project 10.0.ini"));
        umask(0);
        std::atomic<bool> bDone{false};
        std::atomic<unsigned> nWidest{0};
        std::thread watcher([&] {
            while (!bDone) {
                struct stat status {
                };
                if (stat(file.constData(), &status) == 0)
                    nWidest |= status.st_mode & 0777;
            }
        });
        {
            CRegistryKey key;
            key.SetKey(QStringLiteral("SOFTWARE\\Velmorax\\Velmorax Project 10.0\\Settings"), true);
            key.WriteString(QStringLiteral("UserName"), QStringLiteral("someone"));
        }
        bDone = true;
        watcher.join();
        struct stat folder {
        };
        struct stat written {
        };
        stat(QFile::encodeName(strFolder).constData(), &folder);
        stat(file.constData(), &written);
        // A write faster than the watcher's first look still counts its final mode.
        nWidest |= written.st_mode & 0777;
        Say(QStringLiteral("modes %1 %2 %3")
                .arg(folder.st_mode & 0777, 0, 8)
                .arg(written.st_mode & 0777, 0, 8)
                .arg(nWidest.load(), 0, 8));
        return 0;
    }
    if (strCommand == QLatin1String("pool-writable") && args.size() == 2) {
        g_bSilent = 1;
        if (!g_reference.LoadFile(args[1]) || !CResourceReference::CheckWritable()) {
            Say(QStringLiteral("refused ") + CResourceReference::GetLastWritableMessage().replace(u'\n', u' '));
            return 0;
        }
        Say(QStringLiteral("writable"));
        Hold();
        return 0;
    }
    if (strCommand == QLatin1String("trace-at-exit") && args.size() == 2) {
        theLogger.m_nLevel = 9;
        theLogger.m_strPath = args[1];
        Say(QStringLiteral("tracing"));
        return 0;
    }
    if (strCommand == QLatin1String("sis-load") && args.size() == 1) {
        LoadSisConnectionSettings();
        Say(SisLine());
        Hold();
        return 0;
    }
    if (strCommand == QLatin1String("sis-save") && args.size() == 5) {
        LoadSisConnectionSettings();
        g_strWebUrl = args[1];
        g_strUserName = args[2];
        g_strPassword = args[3];
        g_nClientId = args[4].toInt();
        Say(QStringLiteral("saved %1").arg(SaveSisConnectionSettings() ? 1 : 0));
        Hold();
        return 0;
    }
    if (strCommand == QLatin1String("doc-save-hold") && args.size() == 3) {
        CKalmoroDoc doc;
        const bool bSaved = ReadDocument(doc, args[1]) && doc.OnSaveDocument(args[2]);
        Say(QStringLiteral("saved %1").arg(bSaved ? 1 : 0));
        Hold();
        return 0;
    }
    if (strCommand == QLatin1String("doc-save-stop") && args.size() == 4) {
        CKalmoroDoc doc;
        if (!ReadDocument(doc, args[1])) {
            Say(QStringLiteral("unreadable"));
            return 1;
        }
        g_nStopStep = args[3].toInt();
        SetFileWriteStepHook([](EFileWriteStep step) {
            if (int(step) == g_nStopStep) {
                Say(QStringLiteral("at %1").arg(g_nStopStep));
                Hold();
            }
            return 0;
        });
        doc.m_pBase->m_pMainPack->m_strName = QStringLiteral("Version A");
        doc.OnSaveDocument(args[2]);
        Say(QStringLiteral("not stopped"));
        return 1;
    }
    if (strCommand == QLatin1String("autosave-hold") && args.size() == 3) {
        CKalmoroDoc doc;
        if (!ReadDocument(doc, args[1])) {
            Say(QStringLiteral("unreadable"));
            return 1;
        }
        const QString strFolder = args[2] + QLatin1Char('/');
        doc.SetPathName(strFolder + QStringLiteral("a.kpj"), false);
        Say(CAutoSaveBackup::Write(doc, strFolder) == CAutoSaveBackup::EWritten ? QStringLiteral("written")
                                                                                : QStringLiteral("failed"));
        Hold();
        return 0;
    }
    if (strCommand == QLatin1String("autosave-loop") && args.size() == 3) {
        CKalmoroDoc doc;
        if (!ReadDocument(doc, args[1])) {
            Say(QStringLiteral("unreadable"));
            return 1;
        }
        const QString strFolder = args[2] + QLatin1Char('/');
        for (int n = 0;; ++n) {
            doc.SetPathName(strFolder + (n % 2 ? QStringLiteral("b.kpj") : QStringLiteral("a.kpj")), false);
            doc.m_pBase->m_pMainPack->m_strName = QStringLiteral("Version %1").arg(n);
            if (CAutoSaveBackup::Write(doc, strFolder) != CAutoSaveBackup::EWritten) {
                Say(QStringLiteral("failed"));
                return 1;
            }
            if (n == 0)
                Say(QStringLiteral("writing"));
        }
    }
    Say(QStringLiteral("usage"));
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "huge-page-heap") == 0) {
        CHugePageHeap::RestartIfUseful(argv);
        const char* pszTunables = std::getenv("GLIBC_TUNABLES");
        std::printf("pid %lld tunables %s\n", static_cast<long long>(getpid()), pszTunables ? pszTunables : "-");
        std::fflush(stdout);
        return 0;
    }
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::seconds(g_nLifetimeSeconds));
        std::_Exit(3);
    }).detach();

    QCoreApplication app(argc, argv);
    if (const char* pszRoot = std::getenv("VELM_TEST_ROOT")) {
        const QString strRoot = QString::fromLocal8Bit(pszRoot);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, strRoot + QStringLiteral("/config"));
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, strRoot + QStringLiteral("/xdg"));
    }
    QStringList args = app.arguments();
    args.removeFirst();
    return Run(args);
}
