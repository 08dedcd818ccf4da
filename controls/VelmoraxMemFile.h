#pragma once

// The memory file of the undo history and the document's snapshots: the framework's memory
// file, whose buffer lives on the C run-time heap (allocated, grown and freed there).
#include "platform/MemFile.h"

class CVelmoraxMemFile : public CMemFile
{
public:
    explicit CVelmoraxMemFile(qint64 nGrowBytes = 1024);
    explicit CVelmoraxMemFile(const QByteArray& bytes, qint64 nGrowBytes = 0);
    ~CVelmoraxMemFile() override;
};
