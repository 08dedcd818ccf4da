#include "BaseCalss/files/ByteDelta.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <mutex>
#include <utility>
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

// The middle of the target, between the common head and tail, as copies from anywhere in
// the base and literal runs. A copy goes on as long as the bytes agree at its offset; where
// they stop, the same offset is tried again a little further on (a changed date or number
// inside equal records), then the offset that lines up the tails, and only then the base is
// indexed: its blocks of nWindow bytes at every nWindow-th offset by a hash of their bytes,
// so that from each target position on a run of at least 2 * nWindow bytes that sits
// anywhere in the base (records moved to another place) is found. The index is built at most
// once per call, and only when the first two tries fail.
constexpr qsizetype nWindow = 16;
constexpr qsizetype nResync = 64;
// Positions looked up in the index (and offsets switched to) after which the search gives up
// (a target mostly new, or bytes that recur everywhere): the rest is compared block by
// block, linear in its length.
constexpr qsizetype nGiveUp = 65536;

// The index of a large base is as large as the base: one is kept from the last call, so that
// the next one writes over memory already mapped instead of faulting in fresh pages.
class CIndexStore
{
public:
    static std::vector<quint32> Take()
    {
        const std::lock_guard lock(s_mutex);
        return std::exchange(s_spare, {});
    }
    static void Give(std::vector<quint32>&& index)
    {
        const std::lock_guard lock(s_mutex);
        if (index.capacity() > s_spare.capacity())
            s_spare = std::move(index);
    }

private:
    static inline std::mutex s_mutex;
    static inline std::vector<quint32> s_spare;
};

class CMiddleMatcher
{
public:
    CMiddleMatcher(const QByteArray& base, const QByteArray& target, CDeltaWriter& writer)
        : m_pBase(base.constData()), m_nBase(base.size()), m_pTarget(target.constData()), m_writer(writer)
    {
    }
    ~CMiddleMatcher()
    {
        if (m_bIndexed)
            CIndexStore::Give(std::move(m_index));
    }
    CMiddleMatcher(const CMiddleMatcher&) = delete;
    CMiddleMatcher& operator=(const CMiddleMatcher&) = delete;

    // Writes target [nFrom, nTo); nTail is the length of the common tail of both.
    void Run(qsizetype nFrom, qsizetype nTo, qsizetype nTail)
    {
        m_nTo = nTo;
        // Base offset minus target offset of the copy under way, and of the tails.
        qsizetype nOffset = 0;
        const qsizetype nTailOffset = (m_nBase - nTail) - nTo;
        qsizetype nLiteral = nFrom;
        qsizetype t = nFrom;
        while (t < nTo) {
            if (m_nSearched > nGiveUp) {
                // Little of it is in the base: the rest block by block at the two offsets.
                Blocks(nLiteral, nOffset, nTailOffset);
                return;
            }
            const qsizetype nLength = Matching(t, t + nOffset);
            if (nLength >= nWindow) {
                qsizetype nStart = t;
                while (nStart > nLiteral && nStart + nOffset > 0 && m_pTarget[nStart - 1] == m_pBase[nStart - 1 + nOffset])
                    --nStart;
                m_writer.Bytes(nLiteral, nStart - nLiteral);
                m_writer.Copy(nStart + nOffset, t + nLength - nStart);
                t += nLength;
                nLiteral = t;
                continue;
            }
            const qsizetype nAgain = Resync(t, nOffset);
            if (nAgain > t) {
                t = nAgain;
                continue;
            }
            const qsizetype nKnown = KnownOffset(t, nOffset, nTailOffset);
            if (nKnown != nOffset) {
                ++m_nSearched;
                Remember(nOffset);
                nOffset = nKnown;
                continue;
            }
            ++m_nSearched;
            const qsizetype nFound = Lookup(t);
            if (nFound >= 0) {
                Remember(nOffset);
                nOffset = nFound - t;
                continue;
            }
            ++t;
        }
        m_writer.Bytes(nLiteral, nTo - nLiteral);
    }

private:
    // Length of the agreeing run of target from t and base from b, within the middle.
    qsizetype Matching(qsizetype t, qsizetype b) const
    {
        if (b < 0 || b >= m_nBase)
            return 0;
        const qsizetype nMax = std::min(m_nTo - t, m_nBase - b);
        qsizetype n = 0;
        while (n + nBlock <= nMax && std::memcmp(m_pTarget + t + n, m_pBase + b + n, size_t(nBlock)) == 0)
            n += nBlock;
        while (n < nMax && m_pTarget[t + n] == m_pBase[b + n])
            ++n;
        return n;
    }

    // An offset used before (or the tails') from which at least nWindow bytes agree at t;
    // nOffset when none does.
    qsizetype KnownOffset(qsizetype t, qsizetype nOffset, qsizetype nTailOffset) const
    {
        if (nOffset != nTailOffset && Matching(t, t + nTailOffset) >= nWindow)
            return nTailOffset;
        for (const qsizetype nRecent : m_recent) {
            if (nRecent != nOffset && Matching(t, t + nRecent) >= nWindow)
                return nRecent;
        }
        return nOffset;
    }

    void Remember(qsizetype nOffset)
    {
        if (std::find(std::begin(m_recent), std::end(m_recent), nOffset) != std::end(m_recent))
            return;
        m_recent[m_nNextRecent] = nOffset;
        m_nNextRecent = (m_nNextRecent + 1) % std::size(m_recent);
    }

    // The first position after t, within nResync bytes, from which a window agrees at the
    // same offset; t when there is none. Positions already looked at for this offset are not
    // looked at again, so that a long literal run costs one window compare per byte.
    qsizetype Resync(qsizetype t, qsizetype nOffset)
    {
        const qsizetype nLast = std::min(m_nTo - nWindow, t + nResync);
        if (nOffset != m_nResyncOffset) {
            m_nResyncOffset = nOffset;
            m_nResyncDone = -1;
        }
        for (qsizetype u = std::max(t + 1, m_nResyncDone + 1); u <= nLast; ++u) {
            const qsizetype b = u + nOffset;
            if (b >= 0 && b + nWindow <= m_nBase && std::memcmp(m_pTarget + u, m_pBase + b, size_t(nWindow)) == 0)
                return u;
        }
        m_nResyncDone = std::max(m_nResyncDone, nLast);
        return t;
    }

    // From nFrom on, each block copied where it agrees at one of the two offsets.
    void Blocks(qsizetype nFrom, qsizetype nOffset, qsizetype nTailOffset)
    {
        for (qsizetype t = nFrom; t < m_nTo; t += nBlock) {
            const qsizetype nLength = std::min(nBlock, m_nTo - t);
            if (Agrees(t, t + nOffset, nLength))
                m_writer.Copy(t + nOffset, nLength);
            else if (Agrees(t, t + nTailOffset, nLength))
                m_writer.Copy(t + nTailOffset, nLength);
            else
                m_writer.Bytes(t, nLength);
        }
    }

    bool Agrees(qsizetype t, qsizetype b, qsizetype nLength) const
    {
        return b >= 0 && b + nLength <= m_nBase && std::memcmp(m_pTarget + t, m_pBase + b, size_t(nLength)) == 0;
    }

    static quint64 Hash(const char* p)
    {
        quint64 a = 0, b = 0;
        std::memcpy(&a, p, sizeof a);
        std::memcpy(&b, p + sizeof a, sizeof b);
        return (a * 0x9E3779B97F4A7C15ULL) ^ ((b ^ (b >> 29)) * 0xC2B2AE3D27D4EB4FULL);
    }

    size_t Slot(const char* p) const { return size_t(Hash(p) >> m_nShift); }

    void BuildIndex()
    {
        m_bIndexed = true;
        const qsizetype nWindows = m_nBase / nWindow;
        // Windows are kept by number; a base of more windows than a number holds is compared
        // without the index.
        if (nWindows == 0 || nWindows >= qsizetype(nNoWindow))
            return;
        m_nShift = 64;
        size_t nSlots = 1;
        while (nSlots < size_t(2 * nWindows)) {
            nSlots <<= 1;
            --m_nShift;
        }
        m_index = CIndexStore::Take();
        m_index.assign(nSlots, nNoWindow);
        // Later windows first, so that each slot keeps the earliest window.
        for (qsizetype w = nWindows - 1; w >= 0; --w)
            m_index[Slot(m_pBase + w * nWindow)] = quint32(w);
    }

    // The base offset of a run of at least nWindow bytes agreeing with the target at t;
    // -1 when the index knows none.
    qsizetype Lookup(qsizetype t)
    {
        if (t + nWindow > m_nTo)
            return -1;
        if (!m_bIndexed)
            BuildIndex();
        if (m_index.empty())
            return -1;
        // A window that recurs (runs of zeros, equal names) may point elsewhere than the run
        // moved: only a run of two windows counts.
        const quint32 nFound = m_index[Slot(m_pTarget + t)];
        if (nFound == nNoWindow)
            return -1;
        const qsizetype b = qsizetype(nFound) * nWindow;
        if (Matching(t, b) < 2 * nWindow)
            return -1;
        return b;
    }

    const char* m_pBase;
    qsizetype m_nBase;
    const char* m_pTarget;
    qsizetype m_nTo = 0;
    CDeltaWriter& m_writer;
    qsizetype m_recent[4] = {0, 0, 0, 0}; // offsets copied from before, newest last written
    size_t m_nNextRecent = 0;
    qsizetype m_nSearched = 0;
    qsizetype m_nResyncOffset = 0;
    qsizetype m_nResyncDone = -1;
    bool m_bIndexed = false;
    int m_nShift = 64;
    static constexpr quint32 nNoWindow = std::numeric_limits<quint32>::max();
    std::vector<quint32> m_index; // window number by slot, nNoWindow where none
};

} // namespace

QByteArray CByteDelta::Make(const QByteArray& base, const QByteArray& target)
{
    const qsizetype nBase = base.size();
    const qsizetype nTarget = target.size();
    const qsizetype nShortest = std::min(nBase, nTarget);
    const qsizetype nHead = CommonHead(base.constData(), target.constData(), nShortest);
    const qsizetype nTail = CommonTail(base.constData(), nBase, target.constData(), nTarget, nShortest - nHead);

    CDeltaWriter writer(target);
    writer.Copy(0, nHead);
    CMiddleMatcher(base, target, writer).Run(nHead, nTarget - nTail, nTail);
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
