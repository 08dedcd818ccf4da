#include "BaseCalss/files/ByteDelta.h"

#include <cppunit/extensions/HelperMacros.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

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
