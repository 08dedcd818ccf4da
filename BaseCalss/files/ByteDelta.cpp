#include "BaseCalss/files/ByteDelta.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{

constexpr qsizetype nBlock = 64;
constexpr char chCopy = 'C';
constexpr char chBytes = 'B';
constexpr qint64 nMaxLength = qint64(1) << 40;

// Writes the pieces, joining a copy that continues the previous one and neighbouring
// literal runs.
class CDeltaWriter
{
public:
    explicit CDeltaWriter(const QByteArray& target) : m_target(target) {}

    void Copy(qsizetype nBaseOffset, qsizetype nLength)
    {
        if (nLength <= 0)
            return;
        FlushBytes();
        if (m_nCopyLength > 0 && m_nCopyOffset + m_nCopyLength == nBaseOffset) {
            m_nCopyLength += nLength;
            return;
        }
        FlushCopy();
        m_nCopyOffset = nBaseOffset;
        m_nCopyLength = nLength;
    }

    void Bytes(qsizetype nTargetOffset, qsizetype nLength)
    {
        if (nLength <= 0)
            return;
        FlushCopy();
        if (m_nBytesLength > 0 && m_nBytesOffset + m_nBytesLength == nTargetOffset) {
            m_nBytesLength += nLength;
            return;
        }
        FlushBytes();
        m_nBytesOffset = nTargetOffset;
        m_nBytesLength = nLength;
    }

    QByteArray Finish()
    {
        FlushCopy();
        FlushBytes();
        return m_delta;
    }

private:
    void Number(qint64 nValue) { m_delta.append(reinterpret_cast<const char*>(&nValue), sizeof nValue); }

    void FlushCopy()
    {
        if (m_nCopyLength == 0)
            return;
        m_delta.append(chCopy);
        Number(m_nCopyOffset);
        Number(m_nCopyLength);
        m_nCopyLength = 0;
    }

    void FlushBytes()
    {
        if (m_nBytesLength == 0)
            return;
        m_delta.append(chBytes);
        Number(m_nBytesLength);
        m_delta.append(m_target.constData() + m_nBytesOffset, m_nBytesLength);
        m_nBytesLength = 0;
    }

    const QByteArray& m_target;
    QByteArray m_delta;
    qsizetype m_nCopyOffset = 0;
    qsizetype m_nCopyLength = 0;
    qsizetype m_nBytesOffset = 0;
    qsizetype m_nBytesLength = 0;
};

// The common head and tail are most of a snapshot: compared in long runs first (the
// library's wide compare), then in blocks and bytes within the run that differs.
constexpr qsizetype nRun = 4096;

qsizetype CommonHead(const char* pA, const char* pB, qsizetype nMax)
{
    qsizetype n = 0;
    while (n + nRun <= nMax && std::memcmp(pA + n, pB + n, size_t(nRun)) == 0)
        n += nRun;
    while (n + nBlock <= nMax && std::memcmp(pA + n, pB + n, size_t(nBlock)) == 0)
        n += nBlock;
    while (n < nMax && pA[n] == pB[n])
        ++n;
    return n;
}

qsizetype CommonTail(const char* pA, qsizetype nA, const char* pB, qsizetype nB, qsizetype nMax)
{
    qsizetype n = 0;
    while (n + nRun <= nMax && std::memcmp(pA + nA - n - nRun, pB + nB - n - nRun, size_t(nRun)) == 0)
        n += nRun;
    while (n + nBlock <= nMax && std::memcmp(pA + nA - n - nBlock, pB + nB - n - nBlock, size_t(nBlock)) == 0)
        n += nBlock;
    while (n < nMax && pA[nA - n - 1] == pB[nB - n - 1])
        ++n;
    return n;
}

} // namespace

QByteArray CByteDelta::Make(const QByteArray& base, const QByteArray& target)
{
    const qsizetype nBase = base.size();
    const qsizetype nTarget = target.size();
    const char* pBase = base.constData();
    const char* pTarget = target.constData();
    const qsizetype nShortest = std::min(nBase, nTarget);
    const qsizetype nHead = CommonHead(pBase, pTarget, nShortest);
    const qsizetype nTail = CommonTail(pBase, nBase, pTarget, nTarget, nShortest - nHead);
    const qsizetype nShift = nTarget - nBase;

    // The middle of the target in blocks: whether each matches the base at its own offset
    // (before the split) and at the shifted offset (after it).
    const qsizetype nFrom = nHead;
    const qsizetype nTo = nTarget - nTail;
    const qsizetype nBlocks = (nTo - nFrom + nBlock - 1) / nBlock;
    const auto blockEnd = [&](qsizetype j) { return std::min(nTo, nFrom + (j + 1) * nBlock); };
    const auto matchesAt = [&](qsizetype j, qsizetype nOffset) {
        const qsizetype nStart = nFrom + j * nBlock;
        const qsizetype nEnd = blockEnd(j);
        const qsizetype nBaseStart = nStart - nOffset;
        return nBaseStart >= 0 && nEnd - nOffset <= nBase &&
               std::memcmp(pTarget + nStart, pBase + nBaseStart, size_t(nEnd - nStart)) == 0;
    };
    const auto nCount = static_cast<size_t>(nBlocks);
    std::vector<char> front(nCount), back(nCount);
    for (qsizetype j = 0; j < nBlocks; ++j) {
        front[size_t(j)] = matchesAt(j, 0) ? 1 : 0;
        back[size_t(j)] = nShift == 0 ? front[size_t(j)] : (matchesAt(j, nShift) ? 1 : 0);
    }
    // The split that keeps the most matching blocks: front matches before it, back after.
    qsizetype nBackMatches = 0;
    for (char b : back)
        nBackMatches += b;
    qsizetype nBest = nBackMatches;
    qsizetype nSplit = 0;
    qsizetype nScore = nBackMatches;
    for (qsizetype j = 0; j < nBlocks; ++j) {
        nScore += front[size_t(j)] - back[size_t(j)];
        if (nScore > nBest) {
            nBest = nScore;
            nSplit = j + 1;
        }
    }

    CDeltaWriter writer(target);
    writer.Copy(0, nHead);
    for (qsizetype j = 0; j < nBlocks; ++j) {
        const qsizetype nStart = nFrom + j * nBlock;
        const qsizetype nLength = blockEnd(j) - nStart;
        const bool bFront = j < nSplit;
        if (bFront ? front[size_t(j)] : back[size_t(j)])
            writer.Copy(bFront ? nStart : nStart - nShift, nLength);
        else
            writer.Bytes(nStart, nLength);
    }
    writer.Copy(nBase - nTail, nTail);
    return writer.Finish();
}

bool CByteDelta::Apply(const QByteArray& base, const QByteArray& delta, QByteArray& target)
{
    const char* p = delta.constData();
    const char* pEnd = p + delta.size();
    const auto readNumber = [&](qint64& nValue) {
        if (pEnd - p < qsizetype(sizeof nValue))
            return false;
        std::memcpy(&nValue, p, sizeof nValue);
        p += sizeof nValue;
        return true;
    };
    // First the length, so that the result is allocated once.
    qint64 nLength = 0;
    for (const char* q = p; q < pEnd;) {
        const char chOp = *q++;
        qint64 nFirst = 0, nSecond = 0;
        if (pEnd - q < qsizetype(sizeof nFirst))
            return false;
        std::memcpy(&nFirst, q, sizeof nFirst);
        q += sizeof nFirst;
        if (chOp == chCopy) {
            if (pEnd - q < qsizetype(sizeof nSecond))
                return false;
            std::memcpy(&nSecond, q, sizeof nSecond);
            q += sizeof nSecond;
            if (nFirst < 0 || nSecond <= 0 || nFirst > base.size() || nSecond > base.size() - nFirst)
                return false;
            nLength += nSecond;
        } else if (chOp == chBytes) {
            if (nFirst <= 0 || nFirst > pEnd - q)
                return false;
            q += nFirst;
            nLength += nFirst;
        } else {
            return false;
        }
        if (nLength > nMaxLength)
            return false;
    }
    QByteArray result(nLength, Qt::Uninitialized);
    char* pOut = result.data();
    while (p < pEnd) {
        const char chOp = *p++;
        qint64 nFirst = 0, nSecond = 0;
        if (!readNumber(nFirst))
            return false;
        if (chOp == chCopy) {
            if (!readNumber(nSecond))
                return false;
            std::memcpy(pOut, base.constData() + nFirst, size_t(nSecond));
            pOut += nSecond;
        } else {
            std::memcpy(pOut, p, size_t(nFirst));
            p += nFirst;
            pOut += nFirst;
        }
    }
    target = std::move(result);
    return true;
}
