#include "BaseCalss/files/ByteDelta.h"

#include <cppunit/extensions/HelperMacros.h>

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
