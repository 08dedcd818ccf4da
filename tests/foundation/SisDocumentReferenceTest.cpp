#include "foundation/SisDocumentReference.h"
#include "platform/InvalidArgException.h"

#include <cppunit/extensions/HelperMacros.h>

namespace
{
// An address with a path of its own: readers must cut it by length, not split it.
const QString g_strAddress = QStringLiteral("https://sis.example.com/velmorax");
} // namespace

class CSisDocumentReferenceTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CSisDocumentReferenceTest);
    CPPUNIT_TEST(testWorkedExample);
    CPPUNIT_TEST(testEveryKindRoundTrips);
    CPPUNIT_TEST(testNames);
    CPPUNIT_TEST(testKindWords);
    CPPUNIT_TEST(testBadIndexAndShortReference);
    CPPUNIT_TEST_SUITE_END();

public:
    void testWorkedExample()
    {
        const QString strAddress = QStringLiteral("A");
        const QString strReference =
            FormatSisDocumentReference(strAddress, 1, 3, 42, QStringLiteral("Plan A/B"), 0, 1, 0, -1, -1, 0, 0);
        CPPUNIT_ASSERT_EQUAL(std::string("A/project/3/42/-1/-1/0/1/0/0/0/Plan A%2FB"), strReference.toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("Plan A/B"),
                             GetSisDocumentReferencePart(strAddress, strReference, 10).toStdString());
    }

    void testEveryKindRoundTrips()
    {
        struct SCase {
            const char* pszName;
            int nKind, nClient, nDocument, nLockType, nPlan, nTestCase, nVersionA, nVersionB, nNewFromTemplate,
                nReadOnly;
            const char16_t* pszDocumentName;
        };
        static const SCase cases[] = {
            {"template", 0, 7, 901, 1, 0, 0, -1, -1, 1, 0, u"Standard/Bau"},
            {"project", 1, 3, 42, 0, 1, 1, 1200, 1187, 0, 1, u"Rohbau Nord"},
            {"portfolio", 2, 12, 5, 1, 1, 0, -1, -1, 0, 0, u"Q3/2025 Portfolio"},
            {"combine", 3, 2147483647, -2147483647 - 1, 0, 0, 1, -1, -1, 0, 0, u"Halle 7"},
        };
        for (const SCase& c : cases) {
            const QString strReference = FormatSisDocumentReference(
                g_strAddress, c.nKind, c.nClient, c.nDocument, QString::fromUtf16(c.pszDocumentName), c.nLockType,
                c.nPlan, c.nTestCase, c.nVersionA, c.nVersionB, c.nNewFromTemplate, c.nReadOnly);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, strReference.startsWith(g_strAddress + QLatin1Char('/')));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(
                c.pszName, c.nKind, ParseSisDocumentKind(GetSisDocumentReferencePart(g_strAddress, strReference, 0)));
            const int arrExpected[] = {c.nClient, c.nDocument,        c.nVersionA, c.nVersionB, c.nLockType,
                                       c.nPlan,   c.nNewFromTemplate, c.nReadOnly, c.nTestCase};
            for (int nIndex = 1; nIndex <= 9; ++nIndex)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string(c.pszName) + " part " + std::to_string(nIndex),
                                             arrExpected[nIndex - 1],
                                             GetSisDocumentReferenceNumber(g_strAddress, strReference, nIndex));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QString::fromUtf16(c.pszDocumentName).toStdString(),
                                         GetSisDocumentReferencePart(g_strAddress, strReference, 10).toStdString());
        }
        // A kind outside 0..3 leaves the word empty, which reads back as unknown.
        const QString strUnknown =
            FormatSisDocumentReference(g_strAddress, 9, 1, 2, QStringLiteral("x"), 0, 0, 0, -1, -1, 0, 0);
        CPPUNIT_ASSERT_EQUAL(std::string("https://sis.example.com/velmorax//1/2/-1/-1/0/0/0/0/0/x"),
                             strUnknown.toStdString());
        CPPUNIT_ASSERT_EQUAL(int(SisKindUnknown),
                             ParseSisDocumentKind(GetSisDocumentReferencePart(g_strAddress, strUnknown, 0)));
    }

    void testNames()
    {
        struct SCase {
            const char* pszName;
            std::optional<QString> name;
            const char* pszNamePart; // as written
            const char* pszReadBack;
        };
        const SCase cases[] = {
            {"slashes escaped", QStringLiteral("a/b/c"), "a%2Fb%2Fc", "a/b/c"},
            {"empty name is one blank", QStringLiteral(""), " ", ""},
            {"no name at all", std::nullopt, "", ""},
            {"outer blanks trimmed", QStringLiteral("  Plan  "), "  Plan  ", "Plan"},
            {"escape written by hand", QStringLiteral("50%2F50"), "50%2F50", "50/50"},
        };
        for (const SCase& c : cases) {
            const QString strReference =
                FormatSisDocumentReference(g_strAddress, 1, 3, 42, c.name, 0, 0, 0, -1, -1, 0, 0);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(
                c.pszName,
                (g_strAddress + QStringLiteral("/project/3/42/-1/-1/0/0/0/0/0/") + QString::fromUtf8(c.pszNamePart))
                    .toStdString(),
                strReference.toStdString());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszReadBack),
                                         GetSisDocumentReferencePart(g_strAddress, strReference, 10).toStdString());
        }
        // Parts that are not numbers read as 0, as the run-time conversion does.
        const QString strDamaged = g_strAddress + QStringLiteral("/project/x3/ 42abc/-/+7/0/0/0/0/0/n");
        CPPUNIT_ASSERT_EQUAL(0, GetSisDocumentReferenceNumber(g_strAddress, strDamaged, 1));
        CPPUNIT_ASSERT_EQUAL(42, GetSisDocumentReferenceNumber(g_strAddress, strDamaged, 2));
        CPPUNIT_ASSERT_EQUAL(0, GetSisDocumentReferenceNumber(g_strAddress, strDamaged, 3));
        CPPUNIT_ASSERT_EQUAL(7, GetSisDocumentReferenceNumber(g_strAddress, strDamaged, 4));
    }

    void testKindWords()
    {
        struct SCase {
            const char* pszWord;
            int nKind;
        };
        static const SCase cases[] = {
            {"template", 0}, {"project", 1}, {"portfolio", 2}, {"combine", 3}, {"Project", 4}, {"", 4}, {"projects", 4},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszWord, c.nKind, ParseSisDocumentKind(QString::fromUtf8(c.pszWord)));
    }

    void testBadIndexAndShortReference()
    {
        const QString strReference =
            FormatSisDocumentReference(g_strAddress, 1, 3, 42, QStringLiteral("n"), 0, 0, 0, -1, -1, 0, 0);
        CPPUNIT_ASSERT_THROW(GetSisDocumentReferencePart(g_strAddress, strReference, 11), CInvalidArgException);
        CPPUNIT_ASSERT_THROW(GetSisDocumentReferencePart(g_strAddress, strReference, -1), CInvalidArgException);
        // Shorter than the address and its separator: one empty piece.
        CPPUNIT_ASSERT_EQUAL(std::string(),
                             GetSisDocumentReferencePart(g_strAddress, QStringLiteral("https://sis"), 0).toStdString());
        CPPUNIT_ASSERT_THROW(GetSisDocumentReferencePart(g_strAddress, QStringLiteral("https://sis"), 1),
                             CInvalidArgException);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CSisDocumentReferenceTest, "CrossInstance");
