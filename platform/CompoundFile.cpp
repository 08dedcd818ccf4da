#include "platform/CompoundFile.h"

#include "platform/ReplacingFile.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr uint32_t kFreeSector = 0xFFFFFFFF;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFatSector = 0xFFFFFFFD;
constexpr uint32_t kDifatSector = 0xFFFFFFFC;
constexpr uint32_t kNoStream = 0xFFFFFFFF;
constexpr uint32_t kEntriesPerSector = CCompoundFile::kSectorSize / 4;
constexpr uint32_t kHeaderDifatEntries = 109;
constexpr uint32_t kDirEntrySize = 128;

uint32_t CeilDiv(uint64_t nValue, uint32_t nDivisor) { return uint32_t((nValue + nDivisor - 1) / nDivisor); }

void Put16(QByteArray& bytes, qsizetype nAt, uint16_t v)
{
    bytes[nAt] = char(v);
    bytes[nAt + 1] = char(v >> 8);
}

void Put32(QByteArray& bytes, qsizetype nAt, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[nAt + i] = char(v >> (8 * i));
}

// Directory order of sibling names: shorter first, then by upper-case code units.
bool NameLess(const QString& strFirst, const QString& strSecond)
{
    if (strFirst.size() != strSecond.size())
        return strFirst.size() < strSecond.size();
    return strFirst.toUpper() < strSecond.toUpper();
}

struct SStreamPlan {
    QString strName;
    const QByteArray* pData;
    bool bMini;
    uint32_t nStart = kEndOfChain;
    uint32_t nLeft = kNoStream;
    uint32_t nRight = kNoStream;
};

// Balanced binary tree over the sorted entries [nFirst, nLast); returns its root's
// directory id (entry k of the plan is directory entry k + 1).
uint32_t BuildTree(std::vector<SStreamPlan>& plans, size_t nFirst, size_t nLast)
{
    if (nFirst >= nLast)
        return kNoStream;
    const size_t nMiddle = nFirst + (nLast - nFirst) / 2;
    plans[nMiddle].nLeft = BuildTree(plans, nFirst, nMiddle);
    plans[nMiddle].nRight = BuildTree(plans, nMiddle + 1, nLast);
    return uint32_t(nMiddle + 1);
}

void WriteDirEntry(QByteArray& bytes, qsizetype nAt, const QString& strName, uint8_t nType, uint32_t nLeft,
                   uint32_t nRight, uint32_t nChild, uint32_t nStart, uint32_t nSize)
{
    for (qsizetype i = 0; i < strName.size(); ++i)
        Put16(bytes, nAt + 2 * i, strName.at(i).unicode());
    Put16(bytes, nAt + 64, strName.isEmpty() ? 0 : uint16_t(2 * (strName.size() + 1)));
    bytes[nAt + 66] = char(nType);
    bytes[nAt + 67] = char(nType ? 1 : 0); // black
    Put32(bytes, nAt + 68, nLeft);
    Put32(bytes, nAt + 72, nRight);
    Put32(bytes, nAt + 76, nChild);
    Put32(bytes, nAt + 116, nStart);
    Put32(bytes, nAt + 120, nSize);
}

// Everything of the file before the large streams, and the large streams in order.
struct SLayout {
    QByteArray head;
    std::vector<const QByteArray*> large;
};

SLayout Plan(const std::map<QString, QByteArray>& streams)
{
    std::vector<SStreamPlan> plans;
    for (const auto& [strName, data] : streams)
        plans.push_back({strName, &data, data.size() < CCompoundFile::kMiniStreamCutoff});
    std::sort(plans.begin(), plans.end(),
              [](const SStreamPlan& a, const SStreamPlan& b) { return NameLess(a.strName, b.strName); });

    uint32_t nMiniSectors = 0;
    uint32_t nLargeSectors = 0;
    for (SStreamPlan& plan : plans) {
        const uint32_t nSize = uint32_t(plan.pData->size());
        if (plan.bMini) {
            if (nSize)
                plan.nStart = nMiniSectors;
            nMiniSectors += CeilDiv(nSize, CCompoundFile::kMiniSectorSize);
        } else {
            nLargeSectors += CeilDiv(nSize, CCompoundFile::kSectorSize);
        }
    }
    const uint32_t nMiniStreamBytes = nMiniSectors * CCompoundFile::kMiniSectorSize;
    const uint32_t nMiniStreamSectors = CeilDiv(nMiniStreamBytes, CCompoundFile::kSectorSize);
    const uint32_t nMiniFatSectors = CeilDiv(nMiniSectors, kEntriesPerSector);
    const uint32_t nDirSectors = CeilDiv(plans.size() + 1, CCompoundFile::kSectorSize / kDirEntrySize);
    const uint32_t nOther = nDirSectors + nMiniFatSectors + nMiniStreamSectors + nLargeSectors;

    // The FAT covers every sector, its own and the DIFAT's included.
    uint32_t nFat = 0, nDifat = 0;
    for (;;) {
        const uint32_t nFatNeeded = CeilDiv(uint64_t(nOther) + nFat + nDifat, kEntriesPerSector);
        const uint32_t nDifatNeeded =
            nFatNeeded > kHeaderDifatEntries ? CeilDiv(nFatNeeded - kHeaderDifatEntries, kEntriesPerSector - 1) : 0;
        if (nFatNeeded == nFat && nDifatNeeded == nDifat)
            break;
        nFat = nFatNeeded;
        nDifat = nDifatNeeded;
    }
    const uint32_t nDifatStart = nFat;
    const uint32_t nDirStart = nDifatStart + nDifat;
    const uint32_t nMiniFatStart = nDirStart + nDirSectors;
    const uint32_t nMiniStreamStart = nMiniFatStart + nMiniFatSectors;
    const uint32_t nLargeStart = nMiniStreamStart + nMiniStreamSectors;

    std::vector<uint32_t> fat(size_t(nFat) * kEntriesPerSector, kFreeSector);
    auto chain = [&fat](uint32_t nFirst, uint32_t nCount) {
        for (uint32_t k = 0; k < nCount; ++k)
            fat[nFirst + k] = k + 1 < nCount ? nFirst + k + 1 : kEndOfChain;
    };
    for (uint32_t k = 0; k < nFat; ++k)
        fat[k] = kFatSector;
    for (uint32_t k = 0; k < nDifat; ++k)
        fat[nDifatStart + k] = kDifatSector;
    chain(nDirStart, nDirSectors);
    chain(nMiniFatStart, nMiniFatSectors);
    chain(nMiniStreamStart, nMiniStreamSectors);
    uint32_t nNextLarge = nLargeStart;
    std::vector<uint32_t> miniFat(size_t(nMiniFatSectors) * kEntriesPerSector, kFreeSector);
    SLayout layout;
    for (SStreamPlan& plan : plans) {
        const uint32_t nSize = uint32_t(plan.pData->size());
        if (plan.bMini) {
            const uint32_t nCount = CeilDiv(nSize, CCompoundFile::kMiniSectorSize);
            for (uint32_t k = 0; k < nCount; ++k)
                miniFat[plan.nStart + k] = k + 1 < nCount ? plan.nStart + k + 1 : kEndOfChain;
        } else {
            const uint32_t nCount = CeilDiv(nSize, CCompoundFile::kSectorSize);
            plan.nStart = nNextLarge;
            chain(nNextLarge, nCount);
            nNextLarge += nCount;
            layout.large.push_back(plan.pData);
        }
    }

    const uint32_t nHeadSectors = nLargeStart;
    QByteArray& head = layout.head;
    head = QByteArray(qsizetype(CCompoundFile::kSectorSize) * (1 + nHeadSectors), '\0');
    static const unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(head.data(), kSignature, sizeof kSignature);
    Put16(head, 24, 0x003E);
    Put16(head, 26, 0x0003);
    Put16(head, 28, 0xFFFE);
    Put16(head, 30, 9);
    Put16(head, 32, 6);
    Put32(head, 44, nFat);
    Put32(head, 48, nDirStart);
    Put32(head, 56, CCompoundFile::kMiniStreamCutoff);
    Put32(head, 60, nMiniFatSectors ? nMiniFatStart : kEndOfChain);
    Put32(head, 64, nMiniFatSectors);
    Put32(head, 68, nDifat ? nDifatStart : kEndOfChain);
    Put32(head, 72, nDifat);
    for (uint32_t k = 0; k < kHeaderDifatEntries; ++k)
        Put32(head, 76 + 4 * k, k < nFat ? k : kFreeSector);

    auto sectorAt = [](uint32_t nSector) { return qsizetype(CCompoundFile::kSectorSize) * (1 + nSector); };
    for (size_t k = 0; k < fat.size(); ++k)
        Put32(head, sectorAt(0) + qsizetype(4 * k), fat[k]);
    // DIFAT sectors: 127 FAT sector ids each, then the next DIFAT sector.
    for (uint32_t d = 0; d < nDifat; ++d) {
        const qsizetype nAt = sectorAt(nDifatStart + d);
        for (uint32_t k = 0; k < kEntriesPerSector - 1; ++k) {
            const uint32_t nFatIndex = kHeaderDifatEntries + d * (kEntriesPerSector - 1) + k;
            Put32(head, nAt + 4 * k, nFatIndex < nFat ? nFatIndex : kFreeSector);
        }
        Put32(head, nAt + 4 * (kEntriesPerSector - 1), d + 1 < nDifat ? nDifatStart + d + 1 : kEndOfChain);
    }
    // Directory: the root entry, the streams, unused entries.
    const qsizetype nDirAt = sectorAt(nDirStart);
    const uint32_t nRootChild = BuildTree(plans, 0, plans.size());
    WriteDirEntry(head, nDirAt, QStringLiteral("Root Entry"), 5, kNoStream, kNoStream, nRootChild,
                  nMiniStreamSectors ? nMiniStreamStart : kEndOfChain, nMiniStreamBytes);
    for (size_t k = 0; k < plans.size(); ++k)
        WriteDirEntry(head, nDirAt + qsizetype(kDirEntrySize * (k + 1)), plans[k].strName, 2, plans[k].nLeft,
                      plans[k].nRight, kNoStream, plans[k].nStart, uint32_t(plans[k].pData->size()));
    for (size_t k = plans.size() + 1; k < size_t(nDirSectors) * 4; ++k)
        WriteDirEntry(head, nDirAt + qsizetype(kDirEntrySize * k), QString(), 0, kNoStream, kNoStream, kNoStream, 0, 0);
    for (size_t k = 0; k < miniFat.size(); ++k)
        Put32(head, sectorAt(nMiniFatStart) + qsizetype(4 * k), miniFat[k]);
    for (const SStreamPlan& plan : plans) {
        if (plan.bMini && !plan.pData->isEmpty())
            std::memcpy(head.data() + sectorAt(nMiniStreamStart) + qsizetype(plan.nStart) * CCompoundFile::kMiniSectorSize,
                        plan.pData->constData(), size_t(plan.pData->size()));
    }
    return layout;
}

qsizetype Padding(qsizetype nSize)
{
    return (CCompoundFile::kSectorSize - nSize % CCompoundFile::kSectorSize) % CCompoundFile::kSectorSize;
}

} // namespace

bool CCompoundFile::Create(const QString& strPath)
{
    m_strPath.clear();
    m_streams.clear();
    if (strPath.isEmpty())
        return false;
    const QString strTarget = CReplacingFile::TargetOf(strPath);
    const QByteArray target = QFile::encodeName(strTarget);
    m_nError = CReplacingFile::CheckReplaceable(target);
    if (m_nError != 0)
        return false;
    QByteArray temporary;
    const int fd = CReplacingFile::CreateTemporary(target, temporary);
    if (fd < 0) {
        m_nError = errno;
        return false;
    }
    ::close(fd);
    ::unlink(temporary.constData());
    m_strPath = strTarget;
    return true;
}

bool CCompoundFile::CreateStream(const QString& strName)
{
    if (!IsOpen() || strName.isEmpty() || strName.size() > kMaxNameLength)
        return false;
    m_streams[strName] = QByteArray();
    return true;
}

bool CCompoundFile::WriteStream(const QString& strName, const QByteArray& data)
{
    auto it = m_streams.find(strName);
    if (!IsOpen() || it == m_streams.end() || data.size() > qsizetype(0xFFFFF000))
        return false;
    it->second = data;
    return Commit();
}

QByteArray CCompoundFile::Image() const
{
    const SLayout layout = Plan(m_streams);
    QByteArray image = layout.head;
    for (const QByteArray* pData : layout.large) {
        image += *pData;
        image += QByteArray(Padding(pData->size()), '\0');
    }
    return image;
}

bool CCompoundFile::Commit()
{
    const QByteArray target = QFile::encodeName(m_strPath);
    m_nError = CReplacingFile::CheckReplaceable(target);
    if (m_nError != 0)
        return false;

    const SLayout layout = Plan(m_streams);
    QByteArray temporary;
    const int fd = CReplacingFile::CreateTemporary(target, temporary);
    if (fd < 0) {
        m_nError = errno;
        return false;
    }
    bool bOk = CReplacingFile::WriteAll(fd, layout.head.constData(), layout.head.size());
    const QByteArray padding(kSectorSize, '\0');
    for (const QByteArray* pData : layout.large) {
        bOk = bOk && CReplacingFile::WriteAll(fd, pData->constData(), pData->size());
        bOk = bOk && CReplacingFile::WriteAll(fd, padding.constData(), Padding(pData->size()));
    }
    if (!bOk) {
        m_nError = errno;
        ::close(fd);
        ::unlink(temporary.constData());
        return false;
    }
    m_nError = CReplacingFile::Finish(fd, temporary, target);
    return m_nError == 0;
}
