#include "BaseCalss/pool/ListDiffId.h"
#include "BaseCalss/pool/PoolDifferences.h"
#include "BaseCalss/pool/PoolScan.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/CivilTime.h"
#include "foundation/StaticTables.h"
#include "foundation/TextSplit.h"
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
    CPPUNIT_TEST(testGeneratedPoolDifferencesAgainstPlainQueries);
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


    // One pool of a generated pair: every kind with groups and items (ids ascending, as pools
    // keep them), the attributes the comparison reads, values drawn from a few so that the two
    // pools often agree; items and calendars left out at random; calendars with weekdays and
    // exception days, some dates not canonical.
    static QByteArray GeneratedPool(std::mt19937 random, std::mt19937& vary)
    {
        auto value = [&](int nChoices) { return QByteArray::number(quint32((random() + (vary() % 60 == 0)) % nChoices)); };
        auto attributes = [&](QStringView strNames) {
            QByteArray text;
            for (QStringView strName : SplitTextUpToEmpty(strNames, u','))
                text += " " + strName.toUtf8() + "=\"" + value(3) + "\"";
            return text;
        };
        QByteArray xml = "<kalmoro_reference version=\"5\">";
        for (int nType = 0; nType < g_nPoolKindCount; ++nType) {
            xml += "<" + g_strRootNames[nType].toUtf8() + ">";
            for (int nGroup = 0; nGroup < 3; ++nGroup) {
                QStringList listNames =
                    (g_strGroupMatchAttributes[nType].toString() + u',' + g_strGroupDataAttributes[nType].toString())
                        .split(u',');
                listNames.removeDuplicates();
                xml += "<" + g_strGroupNames[nType].toUtf8() + " id=\"" + QByteArray::number(1000 * (nGroup + 1)) + "\"" +
                       attributes(listNames.join(u',')) + ">";
                for (int nItem = 0; nItem < 4; ++nItem) {
                    const bool bLeftOut = vary() % 7 == 0;
                    const QByteArray item = "<" + g_strItemNames[nType].toUtf8() + " id=\"" +
                                            QByteArray::number(1000 * (nGroup + 1) + nItem + 1) + "\"" +
                                            attributes(g_strItemDataAttributes[nType]) + "/>";
                    if (!bLeftOut)
                        xml += item;
                }
                xml += "</" + g_strGroupNames[nType].toUtf8() + ">";
            }
            xml += "</" + g_strRootNames[nType].toUtf8() + ">";
        }
        xml += "<calendars>";
        for (int nCalendar = 1; nCalendar <= 4; ++nCalendar) {
            const bool bLeftOut = vary() % 8 == 0;
            QByteArray calendar = "<calendar id=\"" + QByteArray::number(nCalendar) + "\"" + attributes(u"name,notes") + "><week>";
            for (int nDay = 1; nDay <= 7; ++nDay)
                calendar += "<dayweek id=\"" + QByteArray::number(nDay) + "\" shift=\"" + value(4 - (random() % 2) * 3) + "\"/>";
            calendar += "</week><exeption>";
            for (int nDay = int(random() % 5); nDay > 0; --nDay) {
                static const char* const dates[] = {"2024-02-10", "2024-03-01", "2024-01-31", "2024-2-12",
                                                    "2024-02-30", "2024-04-02", "x",          "2024-02-01"};
                const char* pszDate = dates[(random() + (vary() % 5 == 0)) % std::size(dates)];
                calendar += "<day date=\"" + QByteArray(pszDate) + "\"" + attributes(u"shift,idref_dayweek") + "/>";
            }
            calendar += "</exeption></calendar>";
            if (!bLeftOut)
                xml += calendar;
        }
        xml += "</calendars></kalmoro_reference>";
        return xml;
    }

    static bool PlainEqual(const CXmlNode& first, const CXmlNode& second, QStringView strNames)
    {
        for (QStringView strName : SplitTextUpToEmpty(strNames, u',')) {
            if (first.GetAttribute(strName) != second.GetAttribute(strName))
                return false;
        }
        return true;
    }

    // Days of a calendar's exception list within [tFrom, tTo], by their canonical text
    // (first of a date wins).
    static QHash<QString, CXmlNode> PlainDays(const CXmlNode& calendar, qint64 tFrom, qint64 tTo)
    {
        QHash<QString, CXmlNode> days;
        for (const CXmlNode& day : calendar.SelectNodes(u"exeption/day")) {
            const QString strDate = day.GetAttribute(u"date");
            const QDate date = QDate::fromString(strDate, u"yyyy-MM-dd");
            if (days.contains(strDate) || !date.isValid() || date.toString(u"yyyy-MM-dd") != strDate)
                continue;
            const qint64 tDay = MakeModelTime(date.year(), date.month(), date.day());
            if (tDay >= tFrom && tDay <= tTo)
                days.insert(strDate, day);
        }
        return days;
    }

    // The differences as plain queries find them: each record of the project's copy looked up
    // by "path[ @id='N' ]" in the pool.
    static void PlainDifferences(const CResourceReference& pool, const CResourceReference& project, qint64 tFrom,
                                 qint64 tTo, CListDiffId (&arrLists)[g_nPoolDiffListCount])
    {
        const CXmlNode root = pool.m_pXmlDocument.GetDocumentElement();
        const CXmlNode projectRoot = project.m_pXmlDocument.GetDocumentElement();
        for (int nType = 0; nType < g_nPoolKindCount; ++nType) {
            CListDiffId& list = arrLists[nType];
            list.m_nState = 0;
            for (const CXmlNode& item : projectRoot.SelectNodes(g_strItemPaths[nType])) {
                const int nId = item.GetAttribute(u"id").toInt();
                const CXmlNode mine =
                    root.SelectSingleNode(QStringLiteral("%1[ @id='%2' ]").arg(g_strItemPaths[nType]).arg(nId));
                if (mine.IsNull() ||
                    !PlainEqual(item.GetParentNode(), mine.GetParentNode(), g_strGroupMatchAttributes[nType])) {
                    list.m_nState = 2;
                    list.append(nId);
                } else if (!PlainEqual(item.GetParentNode(), mine.GetParentNode(), g_strGroupDataAttributes[nType]) ||
                           !PlainEqual(item, mine, g_strItemDataAttributes[nType])) {
                    list.append(nId);
                }
            }
            if (list.m_nState == 0 && !list.isEmpty())
                list.m_nState = 1;
        }
        CListDiffId& list = arrLists[g_nPoolDiffCalendarList];
        list.m_nState = 0;
        const qint64 tFirstDay = tFrom - tFrom % 86400;
        for (const CXmlNode& calendar : projectRoot.SelectNodes(u"calendars/calendar")) {
            const int nId = calendar.GetAttribute(u"id").toInt();
            const CXmlNode mine = root.SelectSingleNode(QStringLiteral("calendars/calendar[ @id='%1' ]").arg(nId));
            if (mine.IsNull()) {
                list.m_nState = 2;
                list.append(nId);
                continue;
            }
            bool bDiffer = !PlainEqual(calendar, mine, u"name,notes");
            for (int nDay = 1; nDay <= 7; ++nDay) {
                const QString strPath = QStringLiteral("week/dayweek[ @id='%1' ]").arg(nDay);
                bDiffer = bDiffer || !PlainEqual(calendar.SelectSingleNode(strPath), mine.SelectSingleNode(strPath), u"shift");
            }
            const QHash<QString, CXmlNode> days = PlainDays(calendar, tFirstDay, tTo);
            const QHash<QString, CXmlNode> myDays = PlainDays(mine, tFirstDay, tTo);
            for (auto it = days.cbegin(); it != days.cend(); ++it)
                bDiffer = bDiffer || !myDays.contains(it.key()) || !PlainEqual(it.value(), myDays.value(it.key()), u"shift,idref_dayweek");
            for (auto it = myDays.cbegin(); it != myDays.cend(); ++it)
                bDiffer = bDiffer || !days.contains(it.key());
            if (bDiffer)
                list.append(nId);
        }
        if (list.m_nState == 0 && !list.isEmpty())
            list.m_nState = 1;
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
        // Edge years and leap days first, then generated texts.
        const QStringList edges = {QStringLiteral("0000-01-01"), QStringLiteral("0001-01-01"), QStringLiteral("9999-12-31"),
                                   QStringLiteral("1900-02-29"), QStringLiteral("2000-02-29"), QStringLiteral("2023-02-29"),
                                   QStringLiteral("0000-00-00"), QStringLiteral("2026-12-32")};
        for (int nText = 0; nText < 20000 + edges.size(); ++nText) {
            QString strText = QString::number(quint32(random() % 10000)).rightJustified(4, u'0') + u'-' +
                              QString::number(quint32(random() % 20)).rightJustified(2, u'0') + u'-' +
                              QString::number(quint32(random() % 40)).rightJustified(2, u'0');
            if (nText < edges.size())
                strText = edges[nText];
            // Every other text spoiled: a character replaced, dropped or added.
            else if (random() % 2) {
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

    void testGeneratedPoolDifferencesAgainstPlainQueries()
    {
        const qint64 tFrom = MakeModelTime(2024, 2, 1) + 3600;
        const qint64 tTo = MakeModelTime(2024, 3, 1);
        std::mt19937 random(1650);
        int nDiffering = 0;
        for (int nRound = 0; nRound < 80; ++nRound) {
            const std::mt19937 common(random());
            std::mt19937 varyPool(random());
            std::mt19937 varyProject(random());
            CResourceReference pool;
            CResourceReference project;
            CPPUNIT_ASSERT(pool.m_pXmlDocument.LoadBytes(GeneratedPool(common, varyPool)));
            CPPUNIT_ASSERT(project.m_pXmlDocument.LoadBytes(GeneratedPool(common, varyProject)));
            CListDiffId arrExpected[g_nPoolDiffListCount];
            CListDiffId arrActual[g_nPoolDiffListCount];
            PlainDifferences(pool, project, tFrom, tTo, arrExpected);
            GetPoolDifferences(pool, project, tFrom, tTo, arrActual);
            for (int nList = 0; nList < g_nPoolDiffListCount; ++nList) {
                const std::string strWhat = std::to_string(nRound) + " list " + std::to_string(nList);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhat, arrExpected[nList].m_nState, arrActual[nList].m_nState);
                CPPUNIT_ASSERT_MESSAGE(strWhat, QList<int>(arrExpected[nList]) == QList<int>(arrActual[nList]));
                nDiffering += arrActual[nList].m_nState != 0;
            }
        }
        // The pairs are alike enough to agree often and different enough to differ often.
        CPPUNIT_ASSERT_MESSAGE(std::to_string(nDiffering), nDiffering > 80 && nDiffering < 80 * g_nPoolDiffListCount);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPoolScanTest, "Pool");
