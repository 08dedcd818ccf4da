#include "controls/VelmoraxMemFile.h"

CVelmoraxMemFile::CVelmoraxMemFile(qint64 nGrowBytes) : CMemFile(nGrowBytes) {}

CVelmoraxMemFile::CVelmoraxMemFile(const QByteArray& bytes, qint64 nGrowBytes) : CMemFile(bytes, nGrowBytes) {}

CVelmoraxMemFile::~CVelmoraxMemFile() = default;
