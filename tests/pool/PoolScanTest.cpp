#include "BaseCalss/pool/PoolScan.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlNode.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QDate>

#include <random>
#include <string>

// The pool's plain walks against the XPath selections they stand for, on generated
// documents (names repeated at every depth, elements of other namespaces, texts, comments
// and processing instructions between them), and the day reading against Qt's own reading of
// the same format over generated texts.
class CPoolScanTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPoolScanTest);
    CPPUNIT_TEST(testPoolPathsOfAPool);
    CPPUNIT_TEST(testGeneratedDocumentsAgainstXPath);
    CPPUNIT_TEST(testDayTexts);
    CPPUNIT_TEST(testGeneratedDayTextsAgainstQt);
    CPPUNIT_TEST_SUITE_END();

    static const char* Name(std::mt19937& random)
    {
        static const char* const names[] = {"teams", "team_group", "team", "calendar_cycle", "calendars", "calendar"};
        return names[random() % std::size(names)];
    }

    static void AddChildren(std::mt19937& random, QByteArray& xml, int nDepth)
    {
        for (int i = int(random() % 4); i > 0; --i) {
            switch (random() % 8) {
            case 0:
                xml += "text";
                continue;
            case 1:
                xml += "<!-- c -->";
                continue;
            case 2:
                xml += "<?pi x?>";
                continue;
            case 3:
                xml += QByteArray("<p:") + Name(random) + " xmlns:p=\"urn:p\"/>";
                continue;
            default:
                break;
            }
            const QByteArray name = Name(random);
            xml += "<" + name + " n=\"" + QByteArray::number(quint32(random() % 1000)) + "\">";
            if (nDepth < 4)
                AddChildren(random, xml, nDepth + 1);
            xml += "</" + name + ">";
        }
    }

    static void CheckSame(const CXmlNodeList& expected, const CXmlNodeList& actual, const std::string& strWhat)
    {
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhat, expected.GetLength(), actual.GetLength());
        for (int i = 0; i < expected.GetLength(); ++i)
            CPPUNIT_ASSERT_MESSAGE(strWhat + " at " + std::to_string(i), expected.GetItem(i) == actual.GetItem(i));
    }

public:
    void testPoolPathsOfAPool()
    {
        CXmlDocument document = CXmlDocument::Create();
        CPPUNIT_ASSERT(document.LoadXml(
            u"<kalmoro_reference><teams><team_group id='1'><team id='2'/><x/><team id='3'/></team_group>"
            u"<team_group id='4'/><team_group id='5'><team id='6'><calendar_cycle/></team></team_group></teams>"
            u"<teams><team_group id='7'><team id='8'/></team_group></teams>"
            u"<calendars><calendar id='9'><calendar_cycle/></calendar></calendars></kalmoro_reference>"));
        const CXmlNode root = document.GetDocumentElement();
        const struct {
            const char16_t* pszPath;
            const char16_t* pszIds;
        } cases[] = {
            {u"teams/team_group/team", u"2,3,6,8"}, {u"teams/team_group", u"1,4,5,7"},
            {u"calendars/calendar", u"9"},          {u"team", u""},
            {u"teams/none", u""},
        };
        for (const auto& test : cases) {
            QStringList ids;
            for (const CXmlNode& node : SelectChildPath(root, test.pszPath))
                ids.append(node.GetAttribute(u"id"));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(QString::fromUtf16(test.pszPath).toStdString(),
                                         QString::fromUtf16(test.pszIds).toStdString(), ids.join(u',').toStdString());
        }
        const CXmlNodeList cycles = SelectDescendantsNamed(document.AsNode(), u"calendar_cycle");
        CPPUNIT_ASSERT_EQUAL(2, cycles.GetLength());
        CPPUNIT_ASSERT(cycles.GetItem(0).GetParentNode().GetAttribute(u"id") == u"6");
        CPPUNIT_ASSERT(cycles.GetItem(1).GetParentNode().GetAttribute(u"id") == u"9");
    }

    void testGeneratedDocumentsAgainstXPath()
    {
        std::mt19937 random(165);
        for (int nRound = 0; nRound < 60; ++nRound) {
            QByteArray xml = "<kalmoro_reference>";
            AddChildren(random, xml, 0);
            xml += "</kalmoro_reference>";
            CXmlDocument document = CXmlDocument::Create();
            CPPUNIT_ASSERT(document.LoadBytes(xml));
            const CXmlNodeList all = document.SelectNodes(u"//*");
            for (int nPath = 0; nPath < 20; ++nPath) {
                QString strPath = QString::fromLatin1(Name(random));
                for (int nStep = int(random() % 3); nStep > 0; --nStep)
                    strPath += u'/' + QString::fromLatin1(Name(random));
                const CXmlNode from = all.GetItem(int(random() % quint32(all.GetLength())));
                const std::string strWhat = std::to_string(nRound) + " " + strPath.toStdString();
                CheckSame(from.SelectNodes(strPath), SelectChildPath(from, strPath), strWhat);
            }
            for (const char* pszName : {"teams", "team", "calendar_cycle", "calendar", "none"}) {
                const QString strName = QString::fromLatin1(pszName);
                CheckSame(document.SelectNodes(QStringLiteral("//") + strName), SelectDescendantsNamed(document.AsNode(), strName),
                          std::to_string(nRound) + " //" + pszName);
            }
        }
    }

    void testDayTexts()
    {
        const struct {
            const char* pszText;
            QDate date;
        } cases[] = {
            {"2026-03-01", QDate(2026, 3, 1)}, {"2024-02-29", QDate(2024, 2, 29)}, {"2025-02-29", QDate()},
            {"2026-13-01", QDate()},           {"2026-00-10", QDate()},            {"2026-3-01", QDate()},
            {"26-03-01", QDate()},             {"2026/03/01", QDate()},            {"", QDate()},
            {"0999-12-31", QDate(999, 12, 31)},
        };
        for (const auto& test : cases) {
            const QDate date = ReadPoolDay(QString::fromLatin1(test.pszText));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.pszText, test.date.isValid(), date.isValid());
            if (test.date.isValid())
                CPPUNIT_ASSERT_MESSAGE(test.pszText, test.date == date);
        }
    }

    void testGeneratedDayTextsAgainstQt()
    {
        std::mt19937 random(2026);
        const QString strDigits = QStringLiteral("0123456789");
        const QString strOther = QStringLiteral("-+ /a\u0663");
        for (int nText = 0; nText < 20000; ++nText) {
            QString strText = QString::number(quint32(random() % 10000)).rightJustified(4, u'0') + u'-' +
                              QString::number(quint32(random() % 20)).rightJustified(2, u'0') + u'-' +
                              QString::number(quint32(random() % 40)).rightJustified(2, u'0');
            // Every other text spoiled: a character replaced, dropped or added.
            if (random() % 2) {
                const qsizetype nAt = qsizetype(random() % quint32(strText.size()));
                const QString& strFrom = random() % 2 ? strDigits : strOther;
                const QChar ch = strFrom[qsizetype(random() % quint32(strFrom.size()))];
                switch (random() % 3) {
                case 0:
                    strText[nAt] = ch;
                    break;
                case 1:
                    strText.remove(nAt, 1);
                    break;
                default:
                    strText.insert(nAt, ch);
                    break;
                }
            }
            const QDate expected = QDate::fromString(strText, u"yyyy-MM-dd");
            const QDate date = ReadPoolDay(strText);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strText.toStdString(), expected.isValid(), date.isValid());
            if (expected.isValid())
                CPPUNIT_ASSERT_MESSAGE(strText.toStdString(), expected == date);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPoolScanTest, "Pool");
