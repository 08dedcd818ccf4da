#pragma once

#include <QByteArray>
#include <QString>

#include <map>

// A small writer of compound files (OLE2 structured storage, version 3: 512-byte
// sectors, FAT with DIFAT sectors beyond 109 FAT sectors, streams under 4096 bytes in the
// mini stream) holding flat streams in the root storage. It stands in for the storage the
// workbook writer creates: Create names the file, CreateStream adds an empty stream and
// WriteStream replaces a stream's bytes and commits the whole file.
//
// A commit writes a temporary file in the target's folder and renames it over the
// target, so a failed commit leaves an existing file whole and no partial file behind.
// An existing file that may not be written (no write access, or no write bit at all,
// which holds for root too, like a read-only file elsewhere) is never replaced.
// Timestamps and class ids are left zero: the same streams give the same bytes.
class CCompoundFile
{
public:
    static constexpr int kSectorSize = 512;
    static constexpr int kMiniSectorSize = 64;
    static constexpr int kMiniStreamCutoff = 4096;
    static constexpr int kMaxNameLength = 31;

    // Checks that the file can be created or replaced: the folder must take a new file
    // and an existing file must be writable. Writes nothing.
    bool Create(const QString& strPath);
    // Adds an empty stream to the root storage; false without Create or for a name
    // longer than 31 characters.
    bool CreateStream(const QString& strName);
    // Replaces the bytes of a created stream and writes the file; false on any failure.
    bool WriteStream(const QString& strName, const QByteArray& data);

    bool IsOpen() const { return !m_strPath.isEmpty(); }
    // The errno of the last failed Create or commit, 0 after a success.
    int GetError() const { return m_nError; }
    const QString& Path() const { return m_strPath; }

    // The file as Commit writes it: header, FAT, DIFAT, directory, mini FAT, mini
    // stream, then the large streams, each padded to whole sectors.
    QByteArray Image() const;

private:
    bool Commit();

    QString m_strPath;
    std::map<QString, QByteArray> m_streams;
    int m_nError = 0;
};
