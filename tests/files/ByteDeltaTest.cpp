#include "BaseCalss/files/ByteDelta.h"

#include <cppunit/extensions/HelperMacros.h>

#include <algorithm>
#include <cstring>
#include <future>
#include <random>
#include <string>
#include <vector>

namespace
{

// Bytes that look like an archive: repeated records with small numbers and names, so that
// blocks recur and shifted comparisons can both match and mismatch.
QByteArray RecordBytes(std::mt19937& random, int nRecords)
{
    QByteArray bytes;
    for (int n = 0; n < nRecords; ++n) {
        bytes += "TASK";
        const qint64 nValue = qint64(random() % 1000);
        bytes.append(reinterpret_cast<const char*>(&nValue), sizeof nValue);
        bytes += QByteArray(int(random() % 40), char('a' + random() % 26));
    }
    return bytes;
}

// One random edit: bytes changed in place, inserted or removed.
void Edit(std::mt19937& random, QByteArray& bytes)
{
    const qsizetype nAt = bytes.isEmpty() ? 0 : qsizetype(random() % quint32(bytes.size()));
    const qsizetype nLength = qsizetype(random() % 200);
    switch (random() % 3) {
    case 0:
        for (qsizetype i = nAt; i < std::min(bytes.size(), nAt + nLength); ++i)
            bytes[i] = char(random());
        break;
    case 1: {
        QByteArray inserted;
        for (qsizetype i = 0; i < nLength; ++i)
            inserted += char(random());
        bytes.insert(nAt, inserted);
        break;
    }
    default:
        bytes.remove(nAt, nLength);
        break;
    }
}

} // namespace

class CByteDeltaTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CByteDeltaTest);
    CPPUNIT_TEST(testGeneratedEditsRoundTrip);
    CPPUNIT_TEST(testSmallChangeGivesSmallDelta);
    CPPUNIT_TEST(testOneChangedByteSplitsExactly);
    CPPUNIT_TEST(testMovedRecordsGiveSmallDelta);
    CPPUNIT_TEST(testMovesRoundTrip);
    CPPUNIT_TEST(testDeltasOnThreadsAtOnce);
    CPPUNIT_TEST(testBadDeltaRefused);
    CPPUNIT_TEST_SUITE_END();

public:
    // Any base and target: applying the delta to the base gives the target exactly.
    void testGeneratedEditsRoundTrip()
    {
        std::mt19937 random(2024);
        for (int nCase = 0; nCase < 400; ++nCase) {
            const QByteArray base = RecordBytes(random, int(random() % 300));
            QByteArray target = base;
            const int nEdits = int(random() % 6);
            for (int n = 0; n < nEdits; ++n)
                Edit(random, target);
            if (nCase % 50 == 0)
                target = RecordBytes(random, int(random() % 50)); // unrelated bytes
            const QByteArray delta = CByteDelta::Make(base, target);
            QByteArray result = "untouched";
            const std::string strName = "case " + std::to_string(nCase);
            CPPUNIT_ASSERT_MESSAGE(strName, CByteDelta::Apply(base, delta, result));
            CPPUNIT_ASSERT_MESSAGE(strName, result == target);
        }
    }

    // One insertion and one change far apart in a large archive: the delta holds little
    // more than the new bytes, not the shifted rest.
    void testSmallChangeGivesSmallDelta()
    {
        std::mt19937 random(7);
        const QByteArray base = RecordBytes(random, 20000);
        QByteArray target = base;
        target.insert(base.size() / 3, QByteArray(30, 'x'));
        target[target.size() / 4 * 3] = char(target[target.size() / 4 * 3] ^ 0x55);
        const QByteArray delta = CByteDelta::Make(base, target);
        CPPUNIT_ASSERT_MESSAGE(std::to_string(delta.size()), delta.size() < 400);
        QByteArray result;
        CPPUNIT_ASSERT(CByteDelta::Apply(base, delta, result));
        CPPUNIT_ASSERT(result == target);
    }

    // One byte changed anywhere in archives of many sizes (around the lengths the head and
    // tail are compared in): the delta is a copy of exactly the bytes before it, that byte,
    // and a copy of exactly the bytes after it.
    void testOneChangedByteSplitsExactly()
    {
        std::mt19937 random(40);
        const auto piece = [](const QByteArray& delta, qsizetype& nAt, char& chOp, qint64& nFirst, qint64& nSecond) {
            chOp = delta[nAt++];
            std::memcpy(&nFirst, delta.constData() + nAt, sizeof nFirst);
            nAt += qsizetype(sizeof nFirst);
            nSecond = 0;
            if (chOp == 'C') {
                std::memcpy(&nSecond, delta.constData() + nAt, sizeof nSecond);
                nAt += qsizetype(sizeof nSecond);
            } else {
                nAt += qsizetype(nFirst);
            }
        };
        for (int nCase = 0; nCase < 300; ++nCase) {
            const qsizetype nSize = qsizetype(1 + random() % 20000);
            QByteArray base(nSize, Qt::Uninitialized);
            for (char& ch : base)
                ch = char('a' + random() % 3);
            qsizetype nChanged = qsizetype(random() % quint32(nSize));
            if (nCase % 3 == 0) // next to a multiple of the long compare's length, either side
                nChanged = std::min(nSize - 1, qsizetype(4096 * (1 + random() % 4)) - 1 + qsizetype(random() % 3));
            QByteArray target = base;
            target[nChanged] = char(base[nChanged] + 5);
            const QByteArray delta = CByteDelta::Make(base, target);
            const std::string strName = "case " + std::to_string(nCase) + ", size " + std::to_string(nSize) +
                                        ", changed " + std::to_string(nChanged);
            qsizetype nAt = 0;
            char chOp = 0;
            qint64 nFirst = 0, nSecond = 0;
            if (nChanged > 0) {
                piece(delta, nAt, chOp, nFirst, nSecond);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, 'C', chOp);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, qint64(0), nFirst);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, qint64(nChanged), nSecond);
            }
            piece(delta, nAt, chOp, nFirst, nSecond);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, 'B', chOp);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, qint64(1), nFirst);
            if (nChanged + 1 < nSize) {
                piece(delta, nAt, chOp, nFirst, nSecond);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, 'C', chOp);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, qint64(nChanged + 1), nFirst);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, qint64(nSize - nChanged - 1), nSecond);
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, delta.size(), nAt);
        }
    }

    // A run of records moved far (a task into another subproject), with changed numbers
    // between (the dates the passes moved) and records renumbered: the delta holds the
    // changed bytes, not the bytes between the two places.
    void testMovedRecordsGiveSmallDelta()
    {
        struct SCase {
            const char* pszName;
            bool bForward; // moved towards the end
            int nChanges;
        };
        static const SCase cases[] = {
            {"moved back", false, 0},
            {"moved on", true, 0},
            {"moved back, numbers changed", false, 40},
            {"moved on, numbers changed", true, 40},
        };
        for (const SCase& c : cases) {
            std::mt19937 random(77);
            const QByteArray base = RecordBytes(random, 20000);
            const qsizetype nFrom = base.size() / 5, nTo = base.size() / 5 * 4, nLength = 300;
            QByteArray target = base;
            const QByteArray moved = target.mid(c.bForward ? nFrom : nTo, nLength);
            if (c.bForward) {
                target.remove(nFrom, nLength);
                target.insert(nTo - nLength, moved);
            } else {
                target.remove(nTo, nLength);
                target.insert(nFrom, moved);
            }
            for (int n = 0; n < c.nChanges; ++n) {
                const qsizetype nAt = qsizetype(random() % quint32(target.size()));
                target[nAt] = char(target[nAt] ^ 0x21);
            }
            const QByteArray delta = CByteDelta::Make(base, target);
            CPPUNIT_ASSERT_MESSAGE(std::string(c.pszName) + ", delta " + std::to_string(delta.size()),
                                   delta.size() < 64 * (c.nChanges + 4));
            QByteArray result;
            CPPUNIT_ASSERT_MESSAGE(c.pszName, CByteDelta::Apply(base, delta, result));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, result == target);
        }
    }

    // Runs cut out and put in elsewhere, among the other edits and over repetitive bytes:
    // the delta gives back the target exactly.
    void testMovesRoundTrip()
    {
        std::mt19937 random(515);
        for (int nCase = 0; nCase < 300; ++nCase) {
            QByteArray base = RecordBytes(random, int(1 + random() % 400));
            if (nCase % 7 == 0)
                base += QByteArray(int(random() % 5000), '\0'); // long runs of one byte
            QByteArray target = base;
            for (int n = int(random() % 5); n >= 0; --n) {
                if (random() % 2 == 0) {
                    Edit(random, target);
                    continue;
                }
                const qsizetype nAt = qsizetype(random() % quint32(target.size() + 1));
                const qsizetype nLength = std::min(target.size() - nAt, qsizetype(random() % 2000));
                const QByteArray run = target.mid(nAt, nLength);
                target.remove(nAt, nLength);
                target.insert(qsizetype(random() % quint32(target.size() + 1)), run);
            }
            const QByteArray delta = CByteDelta::Make(base, target);
            QByteArray result = "untouched";
            const std::string strName = "case " + std::to_string(nCase);
            CPPUNIT_ASSERT_MESSAGE(strName, CByteDelta::Apply(base, delta, result));
            CPPUNIT_ASSERT_MESSAGE(strName, result == target);
        }
    }

    // Undo and redo steps make their deltas on threads of their own, sharing what one call
    // leaves for the next: deltas made at once, over bases of different sizes, equal the ones
    // made one after the other.
    void testDeltasOnThreadsAtOnce()
    {
        std::mt19937 random(909);
        std::vector<std::pair<QByteArray, QByteArray>> pairs;
        for (int nCase = 0; nCase < 24; ++nCase) {
            const QByteArray base = RecordBytes(random, int(50 + random() % 3000));
            QByteArray target = base;
            // A run moved far makes the call index the base.
            const qsizetype nLength = std::min(base.size() / 4, qsizetype(300));
            const QByteArray run = target.mid(base.size() / 5, nLength);
            target.remove(base.size() / 5, nLength);
            target.insert(target.size() - target.size() / 5, run);
            Edit(random, target);
            pairs.emplace_back(base, target);
        }
        std::vector<QByteArray> alone;
        for (const auto& [base, target] : pairs)
            alone.push_back(CByteDelta::Make(base, target));
        std::vector<std::future<QByteArray>> together;
        for (const auto& [base, target] : pairs)
            together.push_back(std::async(std::launch::async, [&base, &target] { return CByteDelta::Make(base, target); }));
        for (size_t n = 0; n < pairs.size(); ++n) {
            const QByteArray delta = together[n].get();
            CPPUNIT_ASSERT_MESSAGE("case " + std::to_string(n), delta == alone[n]);
            QByteArray result;
            CPPUNIT_ASSERT(CByteDelta::Apply(pairs[n].first, delta, result));
            CPPUNIT_ASSERT(result == pairs[n].second);
        }
    }

    void testBadDeltaRefused()
    {
        std::mt19937 random(11);
        const QByteArray base = RecordBytes(random, 100);
        QByteArray target = base;
        Edit(random, target);
        Edit(random, target);
        const QByteArray delta = CByteDelta::Make(base, target);
        const QByteArray shortBase = base.left(base.size() / 2);
        struct SCase {
            const char* pszName;
            QByteArray base;
            QByteArray delta;
        };
        const SCase cases[] = {
            {"cut delta", base, delta.left(delta.size() - 3)},
            {"unknown piece", base, QByteArray("Z") + delta},
            {"copy past the base", shortBase, delta},
        };
        for (const SCase& c : cases) {
            QByteArray result = "untouched";
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !CByteDelta::Apply(c.base, c.delta, result));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, result == "untouched");
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CByteDeltaTest, "Model");
