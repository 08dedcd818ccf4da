// The attribute reader against the typed readers of XmlHelpers.h on generated elements: held
// back by the plain parser, held back by writing, and in libxml2's lists; every getter, in
// runs along the writing order with skips, steps back, repeats and absent names; also as
// readers of several threads read (CXmlConcurrentReads), which leave elements whose
// attributes are in libxml2's lists to a read without the scope.
#include "foundation/XmlAttributeReader.h"
#include "foundation/XmlConcurrentReads.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlPrivate.h"

#include <cppunit/extensions/HelperMacros.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

class CXmlAttributeReaderTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CXmlAttributeReaderTest);
    CPPUNIT_TEST(testGeneratedReadsAgainstTypedReaders);
    CPPUNIT_TEST(testLongElementsAgainstTypedReaders);
    CPPUNIT_TEST(testIntegerTextsAgainstStrtoll);
    CPPUNIT_TEST(testEmptyTextsAsTheConversionGivesThem);
    CPPUNIT_TEST(testNumberTextsAgainstTypedReadings);
    CPPUNIT_TEST_SUITE_END();

    // The value text of the attribute: written as it stands in the document and the text a
    // writer gives SetAttributStringXML.
    struct SValue {
        const char* pszXml;
        const char16_t* pszText;
    };

    // What a read gave, comparable across both ways: the value, or the exception's text.
    template <class T> static std::string Outcome(const std::function<T()>& read)
    {
        try {
            const T value = read();
            if constexpr (std::is_same_v<T, QString>)
                return "s:" + std::string(value.isNull() ? "null" : "") + value.toStdString();
            else if constexpr (std::is_same_v<T, double>) {
                if (std::isnan(value))
                    return "nan";
                uint64_t nBits = 0;
                std::memcpy(&nBits, &value, sizeof nBits);
                return "d:" + std::to_string(nBits);
            } else
                return "n:" + std::to_string(value);
        } catch (const std::exception& error) {
            return std::string("throw:") + error.what();
        }
    }

public:
    void testGeneratedReadsAgainstTypedReaders()
    {
        // Some alike in their length and first or last bytes, or in all but a middle one.
        static const char* const kNames[] = {"id",
                                             "uuid",
                                             "name",
                                             "start_datetime",
                                             "user_field_0",
                                             "user_field_1",
                                             "user_field_10",
                                             "percent",
                                             "payment_date",
                                             "confirmed",
                                             "a",
                                             "text_position_5",
                                             "text_position_6",
                                             "a_name_of_twenty_chars",
                                             "b_name_of_twenty_chars",
                                             "a_start_time",
                                             "b_start_time",
                                             "ab_cd",
                                             "ab_ce",
                                             "abxcd",
                                             "abcdefghij_x_klmnopqrst",
                                             "abcdefghij_y_klmnopqrst",
                                             "abcdefghijklmnopq_x_rstuvwxyz_0",
                                             "abcdefghijklmnopq_y_rstuvwxyz_0"};
        static const SValue kValues[] = {
            {"", u""},
            {"0", u"0"},
            {"-1", u"-1"},
            {" 42 ", u" 42 "},
            {"3.5", u"3.5"},
            {"1e400", u"1e400"},
            {"-7e-400", u"-7e-400"},
            {"99999999999999999999", u"99999999999999999999"},
            {"-2147483649", u"-2147483649"},
            {"abc", u"abc"},
            {"2025-01-02T08:00:00", u"2025-01-02T08:00:00"},
            {"2025-01-02", u"2025-01-02"},
            {"2025-13-40T25:00:00", u"2025-13-40T25:00:00"},
            {"text  ", u"text  "},
            {"line&#13;&#10;", u"line\r\n"},
            {"&lt;x&gt; &amp;", u"<x> &"},
            {"\xC3\xA4\xE2\x82\xAC", u"\u00E4\u20AC"},
            {"+17abc", u"+17abc"},
            {"-0", u"-0"},
            {"007", u"007"},
            {"-", u"-"},
            {"123456789012345", u"123456789012345"},
            {"-1234567890123456", u"-1234567890123456"},
            {"12.5", u"12.5"},
            {"2025-01-02 08:00:00", u"2025-01-02 08:00:00"},
            {"2024-02-29T23:59:59  ", u"2024-02-29T23:59:59  "},
            {"2025-01-02T08:00:00&#13;&#10;", u"2025-01-02T08:00:00\r\n"},
            {" 2025-01-02", u" 2025-01-02"},
            {"2025-01-02T08:00:0\xC3\xA4", u"2025-01-02T08:00:0\u00E4"},
            {"2025-01-02T08:00:00.000000000000000000", u"2025-01-02T08:00:00.000000000000000000"},
        };
        constexpr int nNames = int(std::size(kNames));
        constexpr int nValues = int(std::size(kValues));
        std::mt19937 random(9371);
        const auto pick = [&](int n) { return int(random() % unsigned(n)); };
        for (int nRound = 0; nRound < 60; ++nRound) {
            // Elements with distinct names in a random order and random values.
            QByteArray bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root>";
            std::vector<std::vector<std::pair<int, int>>> written;
            const int nElements = 1 + pick(6);
            for (int nElement = 0; nElement < nElements; ++nElement) {
                std::vector<int> order(nNames);
                for (int i = 0; i < nNames; ++i)
                    order[size_t(i)] = i;
                std::shuffle(order.begin(), order.end(), random);
                order.resize(size_t(pick(nNames + 1)));
                std::vector<std::pair<int, int>> attributes;
                bytes += "<e";
                for (const int nName : order) {
                    const int nValue = pick(nValues);
                    attributes.emplace_back(nName, nValue);
                    bytes += QByteArray(" ") + kNames[nName] + "=\"" + kValues[nValue].pszXml + "\"";
                }
                bytes += "/>";
                written.push_back(attributes);
            }
            bytes += "</root>";

            for (int nKind = 0; nKind < 3; ++nKind) {
                // 0: parsed and held back, 1: parsed into libxml2's lists, 2: written.
                CXmlDocument document = CXmlDocument::Create();
                const std::vector<CXmlNode> elements =
                    Elements(document, nKind, bytes, written, [&](const CXmlNode& element, int nName, int nValue) {
                        SetAttributStringXML(element, QString::fromLatin1(kNames[nName]),
                                             QStringView(kValues[nValue].pszText));
                    });
                CPPUNIT_ASSERT_EQUAL(written.size(), elements.size());
                for (size_t nElement = 0; nElement < elements.size(); ++nElement) {
                    for (const bool bConcurrent : {false, true})
                        CheckReads(elements[nElement], written[nElement], kNames, nNames, pick, nKind, bConcurrent);
                }
            }
        }
    }

    // Elements of hundreds of attributes (a view layout's element holds about a thousand),
    // where a name not found near the one read last is looked up by the document: every
    // getter in random runs, with names the element lacks and names no element has.
    void testLongElementsAgainstTypedReaders()
    {
        std::vector<std::string> names;
        for (int i = 0; i < 400; ++i)
            names.push_back((i % 3 == 0 ? "sort_item_" : i % 3 == 1 ? "width_left_" : "w_") + std::to_string(i));
        std::vector<const char*> pNames;
        for (const std::string& strName : names)
            pNames.push_back(strName.c_str());
        static const char* const kValues[] = {"0", "17", "-3", "abc", "2025-01-02T08:00:00", "3.5", "", " 9 "};
        std::mt19937 random(5113);
        const auto pick = [&](int n) { return int(random() % unsigned(n)); };
        for (int nRound = 0; nRound < 12; ++nRound) {
            // Two elements with names of their own and names of both; the last hundred names
            // are on neither.
            std::vector<std::vector<std::pair<int, int>>> written(2);
            QByteArray bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root>";
            for (auto& attributes : written) {
                std::vector<int> order(300);
                for (int i = 0; i < 300; ++i)
                    order[size_t(i)] = i;
                std::shuffle(order.begin(), order.end(), random);
                order.resize(size_t(60 + pick(241)));
                bytes += "<e";
                for (const int nName : order) {
                    const int nValue = pick(int(std::size(kValues)));
                    attributes.emplace_back(nName, nValue);
                    bytes += QByteArray(" ") + pNames[size_t(nName)] + "=\"" + kValues[nValue] + "\"";
                }
                bytes += "/>";
            }
            bytes += "</root>";
            for (int nKind = 0; nKind < 3; ++nKind) {
                CXmlDocument document = CXmlDocument::Create();
                const std::vector<CXmlNode> elements =
                    Elements(document, nKind, bytes, written, [&](const CXmlNode& element, int nName, int nValue) {
                        SetAttributStringXML(element, QString::fromLatin1(pNames[size_t(nName)]),
                                             QString::fromLatin1(kValues[nValue]));
                    });
                CPPUNIT_ASSERT_EQUAL(written.size(), elements.size());
                // The elements in turns.
                for (int nRun = 0; nRun < 16; ++nRun)
                    CheckReads(elements[size_t(nRun % 2)], written[size_t(nRun % 2)], pNames.data(), int(pNames.size()),
                               pick, nKind, nRun >= 8);
            }
        }
    }

    // The integer reading of every typed reader against the C run-time's strtoll, clamped to
    // the reader's range, on generated texts: white space, signs, digit runs around the 64-bit
    // limits, other characters after them.
    void testIntegerTextsAgainstStrtoll()
    {
        std::mt19937 random(2207);
        const auto pick = [&](int n) { return int(random() % unsigned(n)); };
        static const char kBlanks[] = {' ', '\t', '\n', '\v', '\f', '\r'};
        static const char* const kSigns[] = {"", "", "-", "+", "--", "+-", "-+"};
        static const char* const kLimits[] = {"9223372036854775807", "9223372036854775808", "2147483647", "2147483648",
                                              "18446744073709551616"};
        static const char* const kTails[] = {"", "", "x", " 5", ".5", "e3", "\x01"};
        static const std::pair<int64_t, int64_t> kRanges[] = {
            {INT64_MIN, INT64_MAX}, {INT32_MIN, INT32_MAX}, {-1000, 1000}};
        for (int nCase = 0; nCase < 20000; ++nCase) {
            std::string strText;
            for (int n = pick(3); n > 0; --n)
                strText += kBlanks[pick(6)];
            strText += kSigns[pick(7)];
            if (pick(4) == 0) {
                strText += kLimits[pick(5)];
            } else {
                for (int n = pick(26); n > 0; --n)
                    strText += char('0' + pick(10));
            }
            strText += kTails[pick(7)];
            errno = 0;
            const long long nRead = std::strtoll(strText.c_str(), nullptr, 10);
            for (const auto& [nMin, nMax] : kRanges) {
                const int64_t nExpected = std::clamp<int64_t>(nRead, nMin, nMax);
                CPPUNIT_ASSERT_EQUAL_MESSAGE("\"" + strText + "\"", nExpected,
                                             XmlReadInteger(strText.c_str(), nMin, nMax));
            }
        }
    }

    // A value that is empty, or empty once trimmed, reads as the UTF-8 conversion of no bytes
    // gives it (empty, and null exactly when that is null), held back or not.
    void testEmptyTextsAsTheConversionGivesThem()
    {
        const QString strConverted = QString::fromUtf8("x", 0);
        for (const bool bPlainParser : {true, false}) {
            CXmlDocument document = CXmlDocument::Create();
            document.GetData()->m_bPlainParser = bPlainParser;
            CPPUNIT_ASSERT(document.LoadBytes("<e a=\"\" b=\"&#13;&#10;  \" c=\"x\"/>"));
            const CXmlNode element = document.GetDocumentElement();
            CXmlAttributeReader reader(element);
            for (const char* pszName : {"a", "b"}) {
                const QString strTyped = GetAttributStringXML(element, QString::fromLatin1(pszName));
                const QString strRead = reader.GetString(QLatin1StringView(pszName));
                for (const QString& str : {strTyped, strRead}) {
                    CPPUNIT_ASSERT(str.isEmpty());
                    CPPUNIT_ASSERT_EQUAL(strConverted.isNull(), str.isNull());
                }
            }
        }
    }

    // The number readings of held-back values, which take whole numbers themselves, against
    // the text-to-number readings of the typed readers (doubles bit for bit) on generated
    // texts: whole numbers of 1 to 20 digits (leading zeros, signs, past the 32- and 64-bit
    // limits), and such numbers with a fraction, an exponent, blanks or other characters
    // around them.
    void testNumberTextsAgainstTypedReadings()
    {
        std::mt19937 random(6151);
        const auto pick = [&](int n) { return int(random() % unsigned(n)); };
        static const char* const kSigns[] = {"", "", "", "-", "+", "--"};
        static const char* const kHeads[] = {"", "", "", "", " ", "0", "00"};
        static const char* const kTails[] = {"", "", "", "", ".5", ".", "e3", "e-2", " ", "x", "0"};
        std::vector<std::string> texts;
        for (int nCase = 0; nCase < 4000; ++nCase) {
            std::string strText = std::string(kHeads[pick(7)]) + kSigns[pick(6)];
            const int nDigits = 1 + pick(20);
            for (int n = 0; n < nDigits; ++n)
                strText += char('0' + (n == 0 && pick(3) == 0 ? 9 : pick(10)));
            strText += kTails[pick(11)];
            texts.push_back(strText);
        }
        // One element per hundred texts, read back in the order they were written.
        for (size_t nFirst = 0; nFirst < texts.size(); nFirst += 100) {
            QByteArray bytes = "<e";
            for (size_t i = nFirst; i < nFirst + 100; ++i)
                bytes += " a" + QByteArray::number(qulonglong(i)) + "=\"" + QByteArray::fromStdString(texts[i]) + "\"";
            bytes += "/>";
            CXmlDocument document = CXmlDocument::Create();
            document.GetData()->m_bPlainParser = true;
            CPPUNIT_ASSERT(document.LoadBytes(bytes));
            CXmlAttributeReader reader(document.GetDocumentElement());
            for (size_t i = nFirst; i < nFirst + 100; ++i) {
                const QByteArray name = "a" + QByteArray::number(qulonglong(i));
                const double dExpected = XmlReadDouble(texts[i].c_str());
                const double dRead = reader.GetDouble(QLatin1StringView(name), -1.0);
                const std::function<double()> expected = [&] { return dExpected; };
                const std::function<double()> read = [&] { return dRead; };
                const std::string strCase = "\"" + texts[i] + "\"";
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, Outcome<double>(expected), Outcome<double>(read));
                const QLatin1StringView latin1(name);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, XmlReadInt32(texts[i].c_str()), reader.GetInt(latin1, -1));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, XmlReadInteger(texts[i].c_str(), INT64_MIN, INT64_MAX),
                                             int64_t(reader.GetInt64(latin1, -1)));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, XmlReadInt32(texts[i].c_str()) != 0,
                                             reader.GetBool(latin1, false));
            }
        }
    }

private:
    // The elements "e" of a document of one origin: 0 parsed with attributes held back, 1
    // parsed into libxml2's lists, 2 written, each element with its (name, value) pairs set.
    static std::vector<CXmlNode> Elements(CXmlDocument& document, int nKind, const QByteArray& bytes,
                                          const std::vector<std::vector<std::pair<int, int>>>& written,
                                          const std::function<void(const CXmlNode&, int, int)>& setAttribute)
    {
        std::vector<CXmlNode> elements;
        if (nKind < 2) {
            document.GetData()->m_bPlainParser = nKind == 0;
            CPPUNIT_ASSERT(document.LoadBytes(bytes));
            for (CXmlNode element = document.GetDocumentElement().GetFirstChildElement(u"e"); element;
                 element = element.GetNextSiblingElement(u"e"))
                elements.push_back(element);
            return elements;
        }
        InitDocumentXML(document, u"root");
        const CXmlNode root = document.GetDocumentElement();
        for (const auto& attributes : written) {
            const CXmlNode element = root.AppendChild(document.CreateElement(u"e"));
            for (const auto& [nName, nValue] : attributes)
                setAttribute(element, nName, nValue);
            elements.push_back(element);
        }
        return elements;
    }

    template <class PICK>
    static void CheckReads(const CXmlNode& element, const std::vector<std::pair<int, int>>& attributes,
                           const char* const* pNames, int nNames, PICK& pick, int nKind, bool bConcurrent)
    {
        // Under the scope an element is read alone when it holds its attributes back or has
        // none; any other is refused, and its reads are not compared.
        std::optional<CXmlConcurrentReads> scope;
        if (bConcurrent)
            scope.emplace();
        const bool bAlone = CXmlDeferredAttributes::Holds(element.GetRaw()) || !element.GetRaw()->properties;
        for (int nPass = 0; nPass < 4; ++nPass) {
            CXmlAttributeReader reader(element);
            size_t nAt = 0;
            const int nReads = 1 + pick(40);
            for (int nRead = 0; nRead < nReads; ++nRead) {
                // Mostly the next one written, else a skip, a step back, a repeat or any name.
                int nName = 0;
                const int nWay = pick(10);
                if (attributes.empty() || nWay == 0) {
                    nName = pick(nNames);
                } else {
                    if (nWay == 1)
                        nAt += 1 + size_t(pick(3));
                    else if (nWay == 2)
                        nAt = nAt >= 2 ? nAt - 2 : 0;
                    nName = attributes[nAt % attributes.size()].first;
                    if (nWay != 3)
                        ++nAt;
                }
                const QLatin1StringView name(pNames[nName]);
                const QString strName = QString::fromLatin1(pNames[nName]);
                const std::string strCase = "kind " + std::to_string(nKind) + (bConcurrent ? ", concurrent, " : ", ") +
                                            pNames[nName] + ", getter ";
                const int nGetter = pick(13);
                std::string strExpected;
                std::string strActual;
                switch (nGetter) {
                case 0:
                    strExpected = Outcome<QString>([&] { return GetAttributStringXML(element, strName, u"-"_qs); });
                    strActual = Outcome<QString>([&] { return reader.GetString(name, u"-"_qs); });
                    break;
                case 1:
                    strExpected = Outcome<int64_t>([&] { return GetAttributIntXML(element, strName, -5); });
                    strActual = Outcome<int64_t>([&] { return reader.GetInt(name, -5); });
                    break;
                case 2:
                    strExpected = Outcome<int64_t>([&] { return GetAttributInt64XML(element, strName, -6); });
                    strActual = Outcome<int64_t>([&] { return reader.GetInt64(name, -6); });
                    break;
                case 3:
                    strExpected = Outcome<int64_t>([&] { return GetAttributBoolXML(element, strName, true); });
                    strActual = Outcome<int64_t>([&] { return reader.GetBool(name, true); });
                    break;
                case 4:
                    strExpected = Outcome<double>([&] { return GetAttributDoubleXML(element, strName, 2.5); });
                    strActual = Outcome<double>([&] { return reader.GetDouble(name, 2.5); });
                    break;
                case 5:
                    strExpected = Outcome<int64_t>([&] { return GetAttributDateXML(element, strName, -7); });
                    strActual = Outcome<int64_t>([&] { return reader.GetDate(name, -7); });
                    break;
                case 6:
                    strExpected = Outcome<int64_t>([&] { return GetAttributDateTimeXML(element, strName, -8); });
                    strActual = Outcome<int64_t>([&] { return reader.GetDateTime(name, -8); });
                    break;
                case 7:
                    strExpected = Outcome<double>([&] { return GetAttributXPathNumberXML(element, strName); });
                    strActual = Outcome<double>([&] { return reader.GetXPathNumber(name); });
                    break;
                case 8:
                    strExpected = Outcome<int64_t>([&] { return GetAttributStringXML(element, strName).isEmpty(); });
                    strActual = Outcome<int64_t>([&] { return reader.IsBlank(name); });
                    break;
                case 9: {
                    // A run of up to four names from this one on in the writing order.
                    std::vector<QLatin1StringView> run{name};
                    for (size_t n = 1 + size_t(pick(4)); run.size() < n && !attributes.empty();)
                        run.emplace_back(pNames[attributes[(nAt + run.size()) % attributes.size()].first]);
                    strExpected = Outcome<int64_t>([&] {
                        int64_t nBlank = 0;
                        while (nBlank < int64_t(run.size()) &&
                               GetAttributStringXML(element, QString(run[size_t(nBlank)])).isEmpty())
                            ++nBlank;
                        return nBlank;
                    });
                    strActual = Outcome<int64_t>([&] { return reader.CountBlank(run.data(), int(run.size())); });
                    break;
                }
                case 10:
                    strExpected = Outcome<int64_t>([&] { return HasAttributXML(element, strName); });
                    strActual = Outcome<int64_t>([&] { return reader.Has(name); });
                    break;
                case 11:
                    strExpected = Outcome<int64_t>([&] {
                        return HasAttributXML(element, strName) ? int64_t(GetAttributBoolXML(element, strName, true))
                                                                : -10;
                    });
                    strActual = Outcome<int64_t>([&] {
                        bool bValue = true;
                        return reader.TryGetBool(name, bValue) ? int64_t(bValue) : -10;
                    });
                    break;
                default:
                    strExpected = Outcome<int64_t>([&] {
                        return HasAttributXML(element, strName) ? GetAttributInt64XML(element, strName, -9) : -10;
                    });
                    strActual = Outcome<int64_t>([&] {
                        int64_t nValue = -11;
                        return reader.TryGetInt64(name, nValue) ? nValue : -10;
                    });
                    break;
                }
                if (bAlone)
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + std::to_string(nGetter), strExpected, strActual);
            }
        }
        if (scope) {
            CPPUNIT_ASSERT_EQUAL_MESSAGE("kind " + std::to_string(nKind) + ", refused", !bAlone, scope->TakeRefused());
            scope.reset();
        }
        // A name test over all attributes: names ending in "0" (held back: exactly when one
        // is written; else a "may"). Most elements parsed by the plain parser are held back.
        const auto isMatch = [](const char* pszName, size_t nSize) { return nSize > 0 && pszName[nSize - 1] == '0'; };
        bool bWritten = false;
        for (const auto& attribute : attributes) {
            const std::string strName = pNames[attribute.first];
            bWritten = bWritten || isMatch(strName.data(), strName.size());
        }
        const bool bMay = CXmlAttributeReader(element).MayHaveName(isMatch);
        if (CXmlDeferredAttributes::Holds(element.GetRaw()))
            CPPUNIT_ASSERT_EQUAL_MESSAGE("kind " + std::to_string(nKind) + ", held, a name ending in 0", bWritten,
                                         bMay);
        else
            CPPUNIT_ASSERT_MESSAGE("kind " + std::to_string(nKind) + ", a name ending in 0", bMay || !bWritten);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CXmlAttributeReaderTest, "Foundation");
