#include "BaseCalss/model/CompareFile.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"

#include <cppunit/extensions/HelperMacros.h>

#include <random>
#include <string>
#include <vector>

class CCompareFileTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CCompareFileTest);
    CPPUNIT_TEST(testWrites);
    CPPUNIT_TEST(testMovesAndLengthChanges);
    CPPUNIT_TEST(testArchiveWritesAgainstCopy);
    CPPUNIT_TEST_SUITE_END();

public:
    // Pieces written one after another against the expected bytes "abcdef".
    void testWrites()
    {
        struct SCase {
            const char* pszName;
            std::vector<std::string> pieces;
            bool bEqual;
        };
        static const SCase cases[] = {
            {"all in one piece", {"abcdef"}, true},  {"in pieces, one empty", {"ab", "", "cde", "f"}, true},
            {"nothing written", {}, false},          {"shorter", {"abc", "de"}, false},
            {"longer", {"abcdef", "g"}, false},      {"last piece too long", {"abcd", "efg"}, false},
            {"one byte differs", {"abcdEf"}, false}, {"a difference early, equal tail", {"x", "bcdef"}, false},
        };
        const QByteArray expected("abcdef");
        for (const SCase& c : cases) {
            CCompareFile file(expected);
            qint64 nWritten = 0;
            for (const std::string& piece : c.pieces) {
                file.Write(piece.data(), qint64(piece.size()));
                nWritten += qint64(piece.size());
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bEqual, file.IsEqual());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, nWritten, file.GetPosition());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, nWritten, file.GetLength());
        }

        // Nothing written equals nothing expected; a new expectation starts over.
        CCompareFile file;
        CPPUNIT_ASSERT(file.IsEqual());
        file.Expect(expected);
        file.Write("abx", 3);
        CPPUNIT_ASSERT(!file.IsEqual());
        file.Expect(expected.constData() + 2, 3);
        file.Write("cde", 3);
        CPPUNIT_ASSERT(file.IsEqual());
        CPPUNIT_ASSERT_EQUAL(qint64(3), file.GetPosition());
    }

    // Staying in place is the archive's own call; any real move or a new length is a difference.
    void testMovesAndLengthChanges()
    {
        struct SCase {
            const char* pszName;
            qint64 nOffset;
            int nFrom;
            bool bSetLength;
            bool bEqual;
        };
        static const SCase cases[] = {
            {"stay in place", 0, CFile::current, false, true}, {"move back", -2, CFile::current, false, false},
            {"to the start", 0, CFile::begin, false, false},   {"to the end", 0, CFile::end, false, false},
            {"new length", 0, CFile::current, true, false},
        };
        const QByteArray expected("abcdef");
        for (const SCase& c : cases) {
            CCompareFile file(expected);
            file.Write("abc", 3);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qint64(3), file.Seek(c.nOffset, c.nFrom));
            if (c.bSetLength)
                file.SetLength(6);
            file.Write("def", 3);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bEqual, file.IsEqual());
            char buffer[4] = {};
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qint64(0), file.Read(buffer, 4));
        }
    }

    // Over generated values written through an archive, the answer is whether the bytes the
    // same values give in a memory copy equal the expected bytes.
    void testArchiveWritesAgainstCopy()
    {
        std::mt19937 random(1217);
        int nEqual = 0;
        for (int nRound = 0; nRound < 400; ++nRound) {
            std::vector<qint32> values(random() % 6);
            for (qint32& nValue : values)
                nValue = qint32(random() % 3);
            const QString strText =
                random() % 2 ? QStringLiteral("Fl\u00e4che") : QString(int(random() % 3), QLatin1Char('x'));
            const QByteArray expected =
                random() % 2 ? Written(values, strText) : Written(Changed(values, random), strText);

            CCompareFile file(expected);
            CArchive ar(&file, CArchive::store);
            Write(ar, values, strText);
            ar.Close();
            const bool bExpected = Written(values, strText) == expected;
            CPPUNIT_ASSERT_EQUAL_MESSAGE("round " + std::to_string(nRound), bExpected, file.IsEqual());
            nEqual += bExpected ? 1 : 0;
        }
        CPPUNIT_ASSERT(nEqual > 0 && nEqual < 400);
    }

private:
    static void Write(CArchive& ar, const std::vector<qint32>& values, const QString& strText)
    {
        ar << qint32(values.size());
        for (qint32 nValue : values)
            ar << nValue;
        ar << strText;
    }

    static QByteArray Written(const std::vector<qint32>& values, const QString& strText)
    {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        Write(ar, values, strText);
        ar.Close();
        return file.GetData();
    }

    // Drops, adds or changes one value, or leaves them as they are.
    static std::vector<qint32> Changed(std::vector<qint32> values, std::mt19937& random)
    {
        switch (random() % 4) {
        case 0:
            if (!values.empty())
                values.pop_back();
            break;
        case 1:
            values.push_back(qint32(random() % 3));
            break;
        case 2:
            if (!values.empty())
                values[random() % values.size()] ^= 1;
            break;
        default:
            break;
        }
        return values;
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CCompareFileTest, "Model");
