#include "server/ApiClient.h"
#include "server/PayloadReaders.h"
#include "server/RestErrorReport.h"
#include "server/RestHttpError.h"
#include "server/RestJsonSize.h"
#include "server/RestText.h"

#include "foundation/ResourceModule.h"
#include "foundation/XmlHelpers.h"

#include <cpprest/json.h>

#include <cppunit/extensions/HelperMacros.h>

#include <QByteArrayView>

#include <iterator>
#include <map>
#include <random>

using web::json::value;

namespace
{
std::string Std(const QString& strText)
{
    return strText.toStdString();
}

// The values of a parsed tree, member names included: what CountJsonValues must find in
// its text.
uint64_t CountTreeValues(const value& node)
{
    uint64_t nCount = 1;
    if (node.is_array()) {
        for (const value& element : node.as_array())
            nCount += CountTreeValues(element);
    } else if (node.is_object()) {
        for (const auto& member : node.as_object())
            nCount += 1 + CountTreeValues(member.second);
    }
    return nCount;
}

value RandomValue(std::mt19937& generator, int nDepth)
{
    std::uniform_int_distribution<int> kind(0, nDepth > 3 ? 4 : 6);
    std::uniform_int_distribution<int> size(0, 5);
    const char* const texts[] = {"", "a", "with \"quotes\"", "back\\slash", "tab\there", "1,2", "[{x}]", "\xC3\xA4"};
    std::uniform_int_distribution<size_t> text(0, std::size(texts) - 1);
    switch (kind(generator)) {
    case 0:
        return value::number(std::uniform_int_distribution<int>(-100000, 100000)(generator));
    case 1:
        return value::number(std::uniform_real_distribution<double>(-1e6, 1e6)(generator));
    case 2:
        return value::string(texts[text(generator)]);
    case 3:
        return value::boolean(size(generator) % 2 == 0);
    case 4:
        return value::null();
    case 5: {
        value array = value::array();
        const int nSize = size(generator);
        for (int i = 0; i < nSize; ++i)
            array[i] = RandomValue(generator, nDepth + 1);
        return array;
    }
    default: {
        value object = value::object(true);
        const int nSize = size(generator);
        for (int i = 0; i < nSize; ++i)
            object[std::string("k") + texts[text(generator)] + std::to_string(i)] = RandomValue(generator, nDepth + 1);
        return object;
    }
    }
}

// Random bytes with a bias to the forms that are not UTF-8: stray continuation bytes, cut
// sequences, encoded surrogates, overlong forms, bytes that never occur.
std::string RandomBrokenBytes(std::mt19937& generator)
{
    static const char* const pieces[] = {"a",
                                         "Z",
                                         " ",
                                         "\x80",
                                         "\xBF",
                                         "\xC3",
                                         "\xC3\xA4",
                                         "\xE2\x82",
                                         "\xE2\x82\xAC",
                                         "\xED\xA0\x80",
                                         "\xED\xBF\xBF",
                                         "\xC0\xAF",
                                         "\xF0\x9F\x98",
                                         "\xF0\x9F\x98\x80",
                                         "\xF5\x80\x80\x80",
                                         "\xFE",
                                         "\xFF",
                                         "__set_state"};
    std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> count(0, 12);
    std::string strBytes;
    const int nPieces = count(generator);
    for (int i = 0; i < nPieces; ++i)
        strBytes += pieces[piece(generator)];
    return strBytes;
}

// The bytes inside a JSON string: quote and backslash escaped, everything else raw.
std::string JsonString(const std::string& strBytes)
{
    std::string strText = "\"";
    for (const char ch : strBytes) {
        if (ch == '"' || ch == '\\')
            strText += '\\';
        strText += ch;
    }
    return strText + "\"";
}
} // namespace

// What the server client does with the text of answers: the size estimate of JSON values,
// lenient decoding of messages and malformed UTF-8 through every reader and error path.
class CRestAnswerTextTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CRestAnswerTextTest);
    CPPUNIT_TEST(testValueCountOfGeneratedJson);
    CPPUNIT_TEST(testValueCountOfTexts);
    CPPUNIT_TEST(testMessageJsonAgainstPlainDecoder);
    CPPUNIT_TEST(testMalformedUtf8ThroughEveryPath);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override { CPPUNIT_ASSERT(LoadResourceModule().IsOk()); }

    void testValueCountOfGeneratedJson()
    {
        std::mt19937 generator(20261214);
        for (int nRound = 0; nRound < 500; ++nRound) {
            const value tree = RandomValue(generator, 0);
            const std::string strText = tree.serialize();
            const auto* pText = reinterpret_cast<const unsigned char*>(strText.data());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strText, CountTreeValues(tree), CountJsonValues(pText, strText.size()));
            CPPUNIT_ASSERT_EQUAL(strText.size() + kJsonValueBytes * CountTreeValues(tree),
                                 EstimateParsedJsonBytes(pText, strText.size()));
        }
    }

    void testValueCountOfTexts()
    {
        struct SCase {
            const char* pszName;
            std::string strText;
            uint64_t nValues;
        };
        const SCase cases[] = {
            {"empty", "", 0},
            {"white space between", " [ 1 , -2.5e3 , true , null ] ", 5},
            {"member names count", "{\"a\":1,\"b\":{}}", 5},
            {"escaped quote stays inside", "[\"x\\\"y,1\"]", 2},
            {"escaped backslash ends before the quote", "[\"x\\\\\",1]", 3},
            {"numbers of one array", "[1,1,1,1]", 5},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(
                c.pszName, c.nValues,
                CountJsonValues(reinterpret_cast<const unsigned char*>(c.strText.data()), c.strText.size()));
    }

    // Generated message texts of escapes, whole and broken surrogates against a plain
    // decoder written from the JSON rules: a surrogate escape without its partner is U+FFFD.
    void testMessageJsonAgainstPlainDecoder()
    {
        std::mt19937 generator(6606);
        std::uniform_int_distribution<int> kind(0, 8);
        for (int nRound = 0; nRound < 2000; ++nRound) {
            std::string strText;
            std::u16string strExpected;
            bool bAfterLoneHigh = false;
            const int nUnits = std::uniform_int_distribution<int>(0, 10)(generator);
            for (int i = 0; i < nUnits; ++i) {
                int nKind = kind(generator);
                // A lone low right after a lone high would make a pair.
                if (bAfterLoneHigh && nKind == 6)
                    nKind = 0;
                bAfterLoneHigh = false;
                switch (nKind) {
                case 0:
                    strText += "x";
                    strExpected += u"x";
                    break;
                case 1:
                    strText += "\\\"";
                    strExpected += u"\"";
                    break;
                case 2:
                    strText += "\\\\";
                    strExpected += u"\\";
                    break;
                case 3:
                    strText += "\\\\ud800"; // an escaped backslash, then plain letters
                    strExpected += u"\\ud800";
                    break;
                case 4:
                    strText += "\\u00e4";
                    strExpected += u"\u00E4";
                    break;
                case 5:
                    strText += "\\ud83d\\ude00";
                    strExpected += u"\U0001F600";
                    break;
                case 6:
                    strText += "\\udc00";
                    strExpected += u"\uFFFD";
                    break;
                case 7:
                    strText += "\\uD9FF";
                    strExpected += u"\uFFFD";
                    bAfterLoneHigh = true;
                    break;
                default:
                    strText += "\\n";
                    strExpected += u"\n";
                    break;
                }
            }
            const std::string strBody = "{\"details\":\"" + strText + "\"}";
            const value body = ParseMessageJson(strBody);
            CPPUNIT_ASSERT_MESSAGE(strBody, body.is_object() && body.at("details").is_string());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strBody, Std(QString::fromStdU16String(strExpected)),
                                         Std(Utf8ToMessageText(body.at("details").as_string())));
        }
        // Text that is no JSON at all, or cut inside an escape, gives a null value.
        for (const char* pszBroken : {"{\"details\":\"\\ud8", "{\"details\":\"\\u", "<html>", "\\ud800", ""})
            CPPUNIT_ASSERT_MESSAGE(pszBroken, ParseMessageJson(pszBroken).is_null());
    }

    // Malformed UTF-8 in every text member of every reader and in every error path: nothing
    // throws; payload texts are strict (broken ones give an empty attribute), messages are
    // lenient (U+FFFD in place of what is broken).
    void testMalformedUtf8ThroughEveryPath()
    {
        using Reader = void (*)(const value&, const CXmlNode&);
        const Reader readers[] = {ReadProjectPayload, ReadFolderPayload, ReadPortfolioPayload,
                                  ReadHistoryPayload, ReadLinkPayload,   ReadDocumentPayload};
        const char* const members[] = {"name",          "description", "uuid",       "notes",           "lockUserName",
                                       "startTaskUuid", "folderIds",   "parentUuid", "createdUserName", "path",
                                       "status"};
        const CXmlDocument document = CXmlDocument::Create();
        InitDocumentXML(document, u"root");
        std::mt19937 generator(3506);
        for (int nRound = 0; nRound < 400; ++nRound) {
            const std::string strBytes = RandomBrokenBytes(generator);
            const bool bValid = QByteArrayView(strBytes.data(), qsizetype(strBytes.size())).isValidUtf8();
            std::string strObject = "{";
            for (const char* pszMember : members)
                strObject +=
                    std::string(strObject.size() > 1 ? "," : "") + "\"" + pszMember + "\":" + JsonString(strBytes);
            strObject += "}";
            // The library's parser refuses some of these bytes itself; what it takes goes on.
            std::error_code errorCode;
            const value object = value::parse(strObject, errorCode);
            for (const Reader reader :
                 errorCode ? std::vector<Reader>() : std::vector<Reader>(std::begin(readers), std::end(readers))) {
                const CXmlNode element = document.CreateElement(u"e");
                CPPUNIT_ASSERT_NO_THROW_MESSAGE(strObject, reader(object, element));
                const CXmlNodeList attributes = element.GetAttributes();
                for (int i = 0; i < attributes.GetLength(); ++i) {
                    const QString strValue = attributes.GetItem(i).GetText();
                    CPPUNIT_ASSERT_MESSAGE(strObject, QStringView(strValue).isValidUtf16());
                    if (!bValid)
                        CPPUNIT_ASSERT_MESSAGE(strObject, strValue.isEmpty());
                }
            }

            const QString strLenient = QString::fromUtf8(strBytes.data(), qsizetype(strBytes.size())).trimmed();
            const std::string strBody = "{\"details\":" + JsonString(strBytes) + "}";
            std::error_code bodyError;
            (void)value::parse(strBody, bodyError);
            const QString strMessage =
                bodyError || strLenient.contains(QLatin1String("__set_state")) ? QString() : strLenient;
            QString strResult;
            CPPUNIT_ASSERT_NO_THROW_MESSAGE(strBody, strResult = DBErrorBodyMessage(strBody));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strBody, Std(strMessage), Std(strResult));
            CPPUNIT_ASSERT_NO_THROW_MESSAGE(strBody,
                                            strResult = DBHttpErrorText(CRestHttpError("Get", 404, strBody), {}, 0));
            CPPUNIT_ASSERT_MESSAGE(strBody, QStringView(strResult).isValidUtf16());

            // The same bytes as a lock conflict, also cut short and with broken escapes.
            const std::string strConflict =
                "{\"details\":[{\"projectId\":7,\"message\":" + JsonString(strBytes) + "}]}";
            for (const std::string& strError :
                 {strConflict, strConflict.substr(0, strConflict.size() / 2),
                  "{\"details\":[{\"projectId\":7,\"message\":\"\\udfff" + strBytes + "\\ud800\"}]}"}) {
                std::vector<int> conflicts;
                std::map<int, QString> messages;
                bool bConflict = false;
                CPPUNIT_ASSERT_NO_THROW_MESSAGE(
                    strError, bConflict = CApiClient::ParseLockConflict("HTTP-Fehler beim Post: 409 Body: " + strError,
                                                                        conflicts, messages));
                if (bConflict)
                    CPPUNIT_ASSERT_MESSAGE(strError, QStringView(messages[7]).isValidUtf16());
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CRestAnswerTextTest, "Server");
