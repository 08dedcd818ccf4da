#pragma once

#include <QMutex>
#include <QString>

#include <memory>

class CSharedBlock;
class CNamedMutex;

// A named block of shared memory that every running instance of the program sees, paired
// with a named mutex of its own name and ".mutex". The program keeps one static object per
// block name ("Kalmoro.source", "Kalmoro.sis", "Kalmoro.<client>.<portfolio>.KPP").
// The block has no header: its layout belongs to its users, who follow one order: Create
// or Open, Lock, read or write through the returned pointer, Unlock, then Close (a reader
// that picked a value up) or stay open (a writer that publishes a value for later
// instances). The block lives while any instance holds it open.
//
// m_cs makes each operation atomic against the other threads of the process; Lock waits
// for the named mutex while holding it. A holder that died inside the mutex leaves its
// block untrusted: Lock then gives the mutex back and returns nullptr (errno EOWNERDEAD),
// so the block is neither read nor left locked for everyone else.
class CMemMapFile
{
public:
    CMemMapFile();
    virtual ~CMemMapFile();
    CMemMapFile(const CMemMapFile&) = delete;
    CMemMapFile& operator=(const CMemMapFile&) = delete;

    // Creates the block of nSize bytes (zero-filled), or joins it when another instance
    // created it already; true when the block is mapped. On failure everything is closed
    // again and errno tells why.
    bool Create(const QString& strName, const QString& strMutexName, qint64 nSize);
    // Joins an existing block only; false (errno ENOENT) when no instance holds it.
    bool Open(const QString& strName, const QString& strMutexName, qint64 nSize);
    // Waits for the named mutex (nTimeoutMs < 0: without limit) and returns the block, or
    // nullptr: errno EINVAL when closed, EOWNERDEAD when the last holder died inside,
    // ETIMEDOUT when the time ran out.
    void* Lock(int nTimeoutMs = -1);
    // Gives the named mutex back.
    void Unlock();
    // Gives back everything; the object can be created or opened again afterwards.
    void Close();

    bool IsOpen() const;

private:
    bool Attach(const QString& strName, const QString& strMutexName, qint64 nSize, bool bCreate);
    void CloseLocked();

    std::unique_ptr<CSharedBlock> m_hMapping; // null when closed
    void* m_pData = nullptr;                  // the whole block; null when closed
    std::unique_ptr<CNamedMutex> m_hMutex;    // null when closed
    mutable QMutex m_cs;
};
