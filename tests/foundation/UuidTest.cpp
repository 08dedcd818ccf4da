// The compact uuid against its text: every stored text comes back unchanged, equality and
// hashing follow the texts, and the usual forms allocate nothing.
#include "foundation/Uuid.h"
#include "foundation/UuidText.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QSet>
#include <QUuid>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{
std::string Std(const QString& strText)
{
    return strText.toStdString();
}

// Random texts near the uuid forms: random digits and case, braces, and now and then one
// character changed, added or left out.
QString RandomText(std::mt19937& random)
{
    static const QString strHex = QStringLiteral("0123456789abcdefABCDEF");
    auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    QString strText;
    const int nCase = pick(3); // 0 lower, 1 upper, 2 mixed
    for (int i = 0; i < 36; ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            strText += u'-';
            continue;
        }
        QChar ch = strHex[pick(16)];
        if (nCase == 1 || (nCase == 2 && pick(2)))
            ch = ch.toUpper();
        strText += ch;
    }
    if (pick(4) == 0)
        strText = u'{' + strText + u'}';
    switch (pick(12)) {
    case 0:
        strText[pick(int(strText.size()))] = QChar(u"xg-{} 0Z\u00e4"[pick(9)]);
        break;
    case 1:
        strText.insert(pick(int(strText.size()) + 1), u'0');
        break;
    case 2:
        strText.remove(pick(int(strText.size())), 1);
        break;
    case 3:
        strText = strText.left(pick(int(strText.size())));
        break;
    default:
        break;
    }
    return strText;
}

// The usual forms, checked the plain way: 36 characters with "-" at 8, 13, 18 and 23 and
// hexadecimal digits elsewhere, optionally in braces, letters of one case.
bool IsUsualForm(const QString& strText)
{
    const bool bBraces = strText.size() == 38 && strText.startsWith(u'{') && strText.endsWith(u'}');
    const QString strCore = bBraces ? strText.mid(1, 36) : strText;
    if (strCore.size() != 36)
        return false;
    bool bLower = false;
    bool bUpper = false;
    for (int i = 0; i < 36; ++i) {
        const char16_t c = strCore[i].unicode();
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != u'-')
                return false;
            continue;
        }
        if (c >= u'a' && c <= u'f')
            bLower = true;
        else if (c >= u'A' && c <= u'F')
            bUpper = true;
        else if (c < u'0' || c > u'9')
            return false;
    }
    return !(bLower && bUpper);
}
} // namespace

class CUuidTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CUuidTest);
    CPPUNIT_TEST(testForms);
    CPPUNIT_TEST(testRandomTextsAgainstPlainText);
    CPPUNIT_TEST(testFormAgainstPlainRule);
    CPPUNIT_TEST(testCopiesAndMoves);
    CPPUNIT_TEST(testCreateRandom);
    CPPUNIT_TEST_SUITE_END();

    // What WriteCompactText writes, as a string (empty where it writes nothing).
    static QString WrittenText(const CUuid& uuid)
    {
        char16_t units[40];
        std::fill(std::begin(units), std::end(units), u'#');
        const qsizetype nUnits = uuid.WriteCompactText(units);
        CPPUNIT_ASSERT(nUnits <= 38);
        CPPUNIT_ASSERT(units[38] == u'#' && units[39] == u'#');
        return QString(reinterpret_cast<const QChar*>(units), nUnits);
    }

public:
    void testForms()
    {
        static const struct {
            const char* pszName;
            const char16_t* pszText;
            bool bCompact;
        } cases[] = {
            {"empty", u"", true},
            {"lower", u"5c3a1f0e-0000-4000-8000-000000000002", true},
            {"upper", u"5C3A1F0E-0000-4000-8000-00000000000A", true},
            {"digits only", u"01234567-8901-2345-6789-012345678901", true},
            {"braces lower", u"{5c3a1f0e-0000-4000-8000-000000000002}", true},
            {"braces upper", u"{5C3A1F0E-0000-4000-8000-000000000002}", true},
            {"mixed case", u"5c3A1f0e-0000-4000-8000-000000000002", false},
            {"no dashes", u"5c3a1f0e000040008000000000000002", false},
            {"dash moved", u"5c3a1f0-e0000-4000-8000-000000000002", false},
            {"not hex", u"5c3a1f0g-0000-4000-8000-000000000002", false},
            {"one brace", u"{5c3a1f0e-0000-4000-8000-000000000002", false},
            {"braces inside", u"5c3a1f0e-{0000-4000-8000-0000000000}", false},
            {"other text", u"uuid-17", false},
            {"changed", u"changed", false},
            {"blank", u" ", false},
        };
        for (const auto& test : cases) {
            const QString strText = QString::fromUtf16(test.pszText);
            const CUuid uuid(strText);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.pszName, Std(strText), Std(uuid.ToText()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.pszName, test.bCompact, uuid.IsCompact());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.pszName, test.bCompact ? Std(strText) : std::string(),
                                         Std(WrittenText(uuid)));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.pszName, strText.size(), uuid.size());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.pszName, strText.isEmpty(), uuid.isEmpty());
            CPPUNIT_ASSERT_MESSAGE(test.pszName, uuid == strText);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.pszName, Std(strText.toUpper()), Std(uuid.toUpper()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.pszName, Std(strText.toLower()), Std(uuid.toLower()));
        }
        // Upper and lower case, with and without braces, are different texts.
        const CUuid lower(QStringLiteral("5c3a1f0e-0000-4000-8000-00000000000a"));
        CPPUNIT_ASSERT(!(lower == QStringLiteral("5C3A1F0E-0000-4000-8000-00000000000A")));
        CPPUNIT_ASSERT(!(lower == QStringLiteral("{5c3a1f0e-0000-4000-8000-00000000000a}")));
        CPPUNIT_ASSERT(!(lower == QString()));
    }

    // 10,000 texts: the uuid gives back each text, and two uuids are equal (and hash alike)
    // exactly when their texts are equal.
    void testRandomTextsAgainstPlainText()
    {
        std::mt19937 random(67);
        std::vector<QString> texts;
        for (int i = 0; i < 10000; ++i)
            texts.push_back(RandomText(random));
        // Some repeated, some differing from another only in case.
        for (int i = 0; i < 500; ++i) {
            const QString& strText = texts[random() % texts.size()];
            texts.push_back(i % 2 ? strText : strText.toUpper());
        }
        std::vector<CUuid> uuids;
        for (const QString& strText : texts) {
            uuids.emplace_back(strText);
            const CUuid& uuid = uuids.back();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(Std(strText), Std(strText), Std(uuid.ToText()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(Std(strText), Std(strText), Std(QString(uuid)));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(Std(strText), strText.size(), uuid.size());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(Std(strText), Std(strText), Std(CUuid(uuid.ToText()).ToText()));
            if (uuid.IsCompact())
                CPPUNIT_ASSERT_EQUAL_MESSAGE(Std(strText), Std(strText), Std(WrittenText(uuid)));
        }
        for (int i = 0; i < 20000; ++i) {
            const size_t a = random() % texts.size();
            const size_t b = i % 4 ? random() % texts.size() : a;
            const bool bEqual = texts[a] == texts[b];
            const std::string strCase = Std(texts[a]) + " / " + Std(texts[b]);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, bEqual, uuids[a] == uuids[b]);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, bEqual, uuids[a] == texts[b]);
            if (bEqual)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, uuids[a].Hash(), uuids[b].Hash());
        }
        // Case-only differences never compare equal.
        for (size_t i = 0; i < 2000; ++i) {
            const QString strUpper = texts[i].toUpper();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(Std(texts[i]), texts[i] == strUpper, uuids[i] == CUuid(strUpper));
        }
    }

    // Generated texts, some with characters beyond ASCII whose low byte is a digit, a letter,
    // "-" or a brace: kept as bytes exactly when the plain rule says so, and then the same
    // value as QUuid reads.
    void testFormAgainstPlainRule()
    {
        static const char16_t s_aliases[] = {u'\u0130', u'\u0161', u'\u0146', u'\u012D', u'\u017B',
                                             u'\u017D', u'\uFF10', u'\uFF41', u'\u0000', u'\u007F'};
        std::mt19937 random(71);
        for (int i = 0; i < 20000; ++i) {
            QString strText = RandomText(random);
            if (i % 3 == 0 && !strText.isEmpty()) {
                const int nAt = int(random() % unsigned(strText.size()));
                strText[nAt] = QChar(s_aliases[random() % std::size(s_aliases)]);
            }
            const CUuid uuid(strText);
            const bool bUsual = IsUsualForm(strText);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(Std(strText), bUsual || strText.isEmpty(), uuid.IsCompact());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(Std(strText), Std(strText), Std(uuid.ToText()));
            if (!bUsual)
                continue;
            const QUuid quuid = QUuid::fromString(strText);
            const QString strCore = strText.size() == 38 ? strText.mid(1, 36) : strText;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(Std(strText), Std(quuid.toString(QUuid::WithoutBraces)),
                                         Std(strCore.toLower()));
            const QString strQt = quuid.toString(QUuid::WithoutBraces);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(Std(strText), strText == strQt, uuid == CUuid(strQt));
        }
    }

    void testCopiesAndMoves()
    {
        const QString strCompact = QStringLiteral("{5C3A1F0E-0000-4000-8000-000000000003}");
        const QString strText = QStringLiteral("uuid-5");
        for (const QString& strFirst : {strCompact, strText, QString()}) {
            for (const QString& strSecond : {strCompact, strText, QString()}) {
                const std::string strCase = Std(strFirst) + " <- " + Std(strSecond);
                CUuid first(strFirst);
                const CUuid second(strSecond);
                CUuid copy(first);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, Std(strFirst), Std(copy.ToText()));
                first = second;
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, Std(strSecond), Std(first.ToText()));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, Std(strFirst), Std(copy.ToText()));
                CUuid moved(std::move(first));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, Std(strSecond), Std(moved.ToText()));
                copy = std::move(moved);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, Std(strSecond), Std(copy.ToText()));
                copy = strFirst;
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, Std(strFirst), Std(copy.ToText()));
                copy.clear();
                CPPUNIT_ASSERT_MESSAGE(strCase, copy.isEmpty());
            }
        }
    }

    void testCreateRandom()
    {
        QSet<QString> seen;
        for (int i = 0; i < 1000; ++i) {
            const CUuid uuid = CUuid::CreateRandom();
            const QString strText = uuid.ToText();
            CPPUNIT_ASSERT(uuid.IsCompact());
            CPPUNIT_ASSERT_EQUAL(qsizetype(36), strText.size());
            CPPUNIT_ASSERT_EQUAL(Std(strText.toLower()), Std(strText));
            CPPUNIT_ASSERT_MESSAGE(Std(strText), strText[14] == u'4');
            seen.insert(strText);
        }
        CPPUNIT_ASSERT_EQUAL(qsizetype(1000), seen.size());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CUuidTest, "Foundation");
