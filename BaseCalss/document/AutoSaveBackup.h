#pragma once

// The auto-save backups of open documents: their folder, their names, the write that
// replaces a document's previous backup, and the search for backups left by instances
// that have ended.
//
// A backup ("<title><h>.mbk", h the path's check value in "%4X") lives in the user's state
// folder, so that it survives a reboot. It is written to a temporary file and renamed over
// its name; the previous backup of the document is removed only after that, so a write
// that fails or is killed leaves the old backup or the new one whole.
//
// Every backup this process writes or recovers is claimed for the life of the process by a
// named mutex of the cross-instance layer; the kernel drops the claim when the process
// ends. A backup whose claim another process holds belongs to a running instance: it is
// never offered for recovery, never deleted and never overwritten.
#include <QString>
#include <QStringList>

class CKalmoroDoc;

class CAutoSaveBackup
{
public:
    enum EWriteResult { EWritten, ESkipped, EFailed };

    // The backup folder: $XDG_STATE_HOME/Velmorax/, else ~/.local/state/Velmorax/ (not
    // created here).
    static QString GetFolder();
    // The 16-bit check value h of a path: h = (h * 64 + c) mod 65533 over its UTF-16 code
    // units, from 0; 0 for an empty path.
    static int CheckValue(const QString& strPath);
    // "%s%s%4X.mbk" of the folder (ending in '/'), the title and the path's check value.
    // Characters of the title that cannot stand in a file name become '_'.
    static QString FileName(const QString& strFolder, const QString& strTitle, const QString& strPath);

    // Writes the document's backup into the folder (created when missing) and removes its
    // previous one once the new one is in place. A portfolio gets none (ESkipped). EFailed
    // leaves the previous backup as it was; *pstrError then names the file and the reason.
    static EWriteResult Write(CKalmoroDoc& doc, const QString& strFolder, QString* pstrError = nullptr);

    // Write for an end of the program from outside: the backup is left for the next start
    // to offer. The document forgets it (its end does not delete it) and the claim is given
    // back, as a crash would leave it.
    static EWriteResult WriteForRecovery(CKalmoroDoc& doc, const QString& strFolder, QString* pstrError = nullptr);
    // The same for a file portfolio: each member project changed since it was read or saved
    // gets a backup of its own, named and offered as that of its project file, with the
    // member alone as its file holds it. EWritten when every changed member was written
    // (also when none changed); EFailed names those that were not in *pstrError; ESkipped
    // for a document that is no file portfolio.
    static EWriteResult WritePortfolioForRecovery(CKalmoroDoc& doc, const QString& strFolder,
                                                  QString* pstrError = nullptr);

    // The backups ("*.mbk") in the folder that no running instance holds, sorted by name;
    // this process claims each of them. A backup whose holder cannot be told (the
    // cross-instance folder is not usable) counts as held.
    static QStringList FindRecoverable(const QString& strFolder);
    // Deletes a backup this process claims and gives its claim back; false when the file
    // stays (claimed by another instance, or not removable).
    static bool Delete(const QString& strBackup);

    // Claims the backup for this process; false when a running instance holds it (true
    // also when the holder cannot be told).
    static bool Claim(const QString& strBackup);
    // Gives the claim back (the file stays).
    static void Release(const QString& strBackup);
    // True when this process holds the backup's claim.
    static bool IsClaimed(const QString& strBackup);
    // True when some process other than this one holds the backup's claim.
    static bool IsHeldElsewhere(const QString& strBackup);
};
