#pragma once

#include <QString>

// A named block of shared memory seen by all processes of the user: a file of fixed size
// in the runtime folder (mode 0600), mapped with mmap.
//
// Lifetime follows a Windows named mapping: the block exists while at least one object
// of any process holds it open. Every holder keeps a shared OFD lock on a marker byte of
// the file; the kernel drops it when the holder dies, so a killed creator takes the block
// with it. A block file that nobody holds is stale: Open refuses it and Create starts it
// afresh, filled with zeros. A short exclusive guard lock orders the existence test with
// joining, creating and leaving, so two processes never judge the same block differently.
class CSharedBlock
{
public:
    CSharedBlock() = default;
    ~CSharedBlock();
    CSharedBlock(const CSharedBlock&) = delete;
    CSharedBlock& operator=(const CSharedBlock&) = delete;

    // Creates the block, or joins it when another holder has it already. False with
    // errno set when the name, the folder, the file or the mapping fails, or when an
    // existing block is smaller than nSize.
    bool Create(const QString& strName, qint64 nSize);
    // Joins an existing block only; false (errno ENOENT) when nobody holds it.
    bool Open(const QString& strName, qint64 nSize);
    // Unmaps and leaves the block; the last holder to leave empties the file.
    void Close();

    bool IsOpen() const { return m_pData != nullptr; }
    // True when the last Create started the block instead of joining it.
    bool IsNew() const { return m_bNew; }
    void* Data() const { return m_pData; }
    qint64 Size() const { return m_nSize; }
    // Writes the mapped pages back (a no-op for the memory-backed runtime folder).
    void Flush();

private:
    bool Attach(const QString& strName, qint64 nSize, bool bCreate);

    int m_fd = -1;
    void* m_pData = nullptr;
    qint64 m_nSize = 0;
    bool m_bNew = false;
};
