#include "BaseCalss/pool/ListDiffId.h"
#include "BaseCalss/pool/PoolDifferences.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/CivilTime.h"
#include "foundation/StaticTables.h"
#include "foundation/XmlError.h"
#include "foundation/XmlHelpers.h"

#include <QSet>

#include <cppunit/extensions/HelperMacros.h>

#include <string>

namespace
{
QString Fixture(const char* pszName)
{
    return qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/pool/compare/") + QString::fromUtf8(pszName);
}

std::string Ids(const QList<int>& list)
{
    std::string strText;
    for (int nId : list)
        strText += (strText.empty() ? "" : ",") + std::to_string(nId);
    return strText;
}

std::string MapText(const QHash<int, int>& map)
{
    QList<int> keys = map.keys();
    std::sort(keys.begin(), keys.end());
    std::string strText;
    for (int nKey : keys)
        strText += (strText.empty() ? "" : ",") + std::to_string(nKey) + ">" + std::to_string(map.value(nKey));
    return strText;
}

// The fixture pair: the application's pool and a project's copy of it.
const qint64 tFrom = MakeModelTime(2024, 2, 1);
const qint64 tFebruary = MakeModelTime(2024, 2, 29);
const qint64 tMarch = MakeModelTime(2024, 3, 31);

int CountAttributeValue(const CResourceReference& reference, const char16_t* pszAttribute, const char16_t* pszValue)
{
    int nCount = 0;
    for (const CXmlNode& element :
         reference.m_pXmlDocument.GetDocumentElement().SelectNodes(QStringLiteral("//*[ @%1 ]").arg(pszAttribute))) {
        if (element.GetAttribute(pszAttribute) == QStringView(pszValue))
            ++nCount;
    }
    return nCount;
}
} // namespace

class CPoolCompareTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPoolCompareTest);
    CPPUNIT_TEST(testEveryState);
    CPPUNIT_TEST(testCostExceptionsAgainstPeriodEnd);
    CPPUNIT_TEST(testCostExceptionsAfter2069);
    CPPUNIT_TEST(testIdenticalPools);
    CPPUNIT_TEST(testPackVerdicts);
    CPPUNIT_TEST(testCarryRecordAcross);
    CPPUNIT_TEST(testCarryReferencesAcross);
    CPPUNIT_TEST(testMatchByCode);
    CPPUNIT_TEST(testIdMapByCode);
    CPPUNIT_TEST(testQuotedCodesCannotChangeQuery);
    CPPUNIT_TEST(testRemapReferences);
    CPPUNIT_TEST(testClearReferences);
    CPPUNIT_TEST(testAttributeLists);
    CPPUNIT_TEST(testSortNodesById);
    CPPUNIT_TEST(testSortRefusesNonSiblings);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        CPPUNIT_ASSERT(m_pool.LoadFile(Fixture("pool.xml")));
        CPPUNIT_ASSERT(m_project.LoadFile(Fixture("project.xml")));
    }

    void testEveryState()
    {
        struct SCase {
            const char* pszName;
            int nList; // kind 0-8, 9 for the calendars
            const char* pszIds;
            int nState;
        };
        static const SCase cases[] = {
            {"employee roles: cost exception after the period", 0, "", 0},
            {"teams: extra day inside the period only", 1, "11001", 1},
            {"employees: other last name, other email, extra absence", 2, "1101,1201,1301", 2},
            {"materials: codes differ, records missing", 3, "11001,11002,11003,12001,12002,12003", 2},
            {"machine roles: record missing in the pool", 4, "11001", 2},
            {"machines: coefficient that is no number", 5, "1101", 1},
            {"categories: notes only", 6, "101", 1},
            {"statuses: equal", 7, "", 0},
            {"customers: equal", 8, "", 0},
            {"calendars: notes, missing, shift, lone day", 9, "2,4,5,6", 2},
        };
        CListDiffId arrLists[g_nPoolDiffListCount];
        GetPoolDifferences(m_pool, m_project, tFrom, tFebruary, arrLists);
        for (const SCase& test : cases) {
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.pszName, std::string(test.pszIds), Ids(arrLists[test.nList]));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.pszName, test.nState, arrLists[test.nList].m_nState);
        }
    }

    void testCostExceptionsAgainstPeriodEnd()
    {
        // This pool's (1 March, 1.1) against the project's empty list counts once the
        // period reaches past 1 March; the project's own entry never does.
        CListDiffId listMarch;
        m_pool.GetDiffResources(typeResourceEmployeeRole, m_project, tFrom, tMarch, listMarch);
        CPPUNIT_ASSERT_EQUAL(std::string("11001"), Ids(listMarch));
        CPPUNIT_ASSERT_EQUAL(1, listMarch.m_nState);
        CListDiffId listOnTheDay;
        m_pool.GetDiffResources(typeResourceEmployeeRole, m_project, tFrom, MakeModelTime(2024, 3, 1), listOnTheDay);
        CPPUNIT_ASSERT_EQUAL(std::string(""), Ids(listOnTheDay));
    }

    void testCostExceptionsAfter2069()
    {
        // This pool's entry moved to 1 March 2075 still counts once the period reaches past it.
        const CXmlNode entry =
            m_pool.GetNodeResource(typeResourceEmployeeRole, 11001).SelectSingleNode(u"cost_exeptions/cost_exeption");
        SetAttributStringXML(entry, u"date", u"2075-03-01");
        CListDiffId listAfter;
        m_pool.GetDiffResources(typeResourceEmployeeRole, m_project, tFrom, MakeModelTime(2075, 6, 1), listAfter);
        CPPUNIT_ASSERT_EQUAL(std::string("11001"), Ids(listAfter));
        CListDiffId listOnTheDay;
        m_pool.GetDiffResources(typeResourceEmployeeRole, m_project, tFrom, MakeModelTime(2075, 3, 1), listOnTheDay);
        CPPUNIT_ASSERT_EQUAL(std::string(""), Ids(listOnTheDay));
    }

    void testIdenticalPools()
    {
        CResourceReference copy;
        CPPUNIT_ASSERT(copy.LoadFile(Fixture("pool.xml")));
        // A coefficient that is no number differs even from itself: give the machine a number.
        CResourceReference::SetNodeCostExeption(m_pool.GetNodeResource(typeResourceMachine, 1101),
                                                QStringLiteral("01.02.24/1.5"));
        CResourceReference::SetNodeCostExeption(copy.GetNodeResource(typeResourceMachine, 1101),
                                                QStringLiteral("01.02.24/1.50"));
        CListDiffId arrLists[g_nPoolDiffListCount];
        GetPoolDifferences(m_pool, copy, tFrom, tMarch, arrLists);
        for (int i = 0; i < g_nPoolDiffListCount; ++i) {
            const std::string strName = "list " + std::to_string(i);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, std::string(""), Ids(arrLists[i]));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, 0, arrLists[i].m_nState);
        }
        CPPUNIT_ASSERT(!HasPoolDifference(arrLists));
    }

    void testPackVerdicts()
    {
        CListDiffId arrLists[g_nPoolDiffListCount];
        GetPoolDifferences(m_pool, m_project, tFrom, tFebruary, arrLists);
        CPPUNIT_ASSERT(HasBlockingPoolDifference(arrLists));

        CListDiffId arrDataOnly[g_nPoolDiffListCount];
        arrDataOnly[6].append(101);
        arrDataOnly[6].m_nState = 1;
        CPPUNIT_ASSERT(!HasBlockingPoolDifference(arrDataOnly));
        CPPUNIT_ASSERT(HasPoolDifference(arrDataOnly));
    }

    void testCarryRecordAcross()
    {
        // Taking the project's values into the pool makes the records equal.
        const CXmlNode category = m_pool.GetNodeResource(typeProjectCategory, 101);
        CResourceReference::CopyNodeAttributes(category, m_project.GetNodeResource(typeProjectCategory, 101),
                                               g_strItemDataAttributes[typeProjectCategory]);
        CPPUNIT_ASSERT_EQUAL(std::string("changed"), CResourceReference::GetNodeNotes(category).toStdString());

        const CXmlNode person = m_pool.GetNodeResource(typeResourceEmployee, 1201).GetParentNode();
        const CXmlNode projectPerson = m_project.GetNodeResource(typeResourceEmployee, 1201).GetParentNode();
        CResourceReference::CopyNodeAttributes(person, projectPerson, g_strGroupDataAttributes[typeResourceEmployee]);

        CListDiffId listCategories;
        m_pool.GetDiffResources(typeProjectCategory, m_project, tFrom, tFebruary, listCategories);
        CPPUNIT_ASSERT_EQUAL(std::string(""), Ids(listCategories));
        CPPUNIT_ASSERT_EQUAL(0, listCategories.m_nState);
        CListDiffId listEmployees;
        m_pool.GetDiffResources(typeResourceEmployee, m_project, tFrom, tFebruary, listEmployees);
        CPPUNIT_ASSERT_EQUAL(std::string("1101,1301"), Ids(listEmployees));
    }

    void testCarryReferencesAcross()
    {
        // A team renumbered in the project's copy: its employees follow and differ from the
        // pool in data only; once the pool renumbers alike they agree again.
        CResourceReference copy;
        CPPUNIT_ASSERT(copy.LoadFile(Fixture("pool.xml")));
        const QHash<int, int> map{{11001, 11003}};
        copy.RemapReferences(typeResourceTeam, map);
        CPPUNIT_ASSERT_EQUAL(3, CountAttributeValue(copy, u"idref_team", u"11003"));
        CListDiffId list;
        m_pool.GetDiffResources(typeResourceEmployee, copy, tFrom, tFebruary, list);
        CPPUNIT_ASSERT_EQUAL(std::string("1101,1201,1301"), Ids(list));
        CPPUNIT_ASSERT_EQUAL(1, list.m_nState);
        m_pool.RemapReferences(typeResourceTeam, map);
        CListDiffId listAfter;
        m_pool.GetDiffResources(typeResourceEmployee, copy, tFrom, tFebruary, listAfter);
        CPPUNIT_ASSERT_EQUAL(std::string(""), Ids(listAfter));
        CPPUNIT_ASSERT_EQUAL(0, listAfter.m_nState);
    }

    void testMatchByCode()
    {
        struct SCase {
            const char* pszName;
            QList<int> listIds;
            int bMatch;
        };
        const SCase cases[] = {
            {"no ids", {}, true},
            {"unique codes in both pools", {11001, 11002, 12001}, true},
            {"code twice in the project", {12002}, false},
            {"the second record of a repeated code", {12003}, false},
            {"code the pool lacks", {11003}, false},
            {"unknown id gives the fallback", {99999}, false},
            {"one bad id among good ones", {11001, 99999}, false},
        };
        for (const SCase& test : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.pszName, test.bMatch,
                                         m_pool.CanMatchByCode(typeResourceMaterial, m_project, test.listIds));
        CPPUNIT_ASSERT(!m_pool.CanMatchByCode(42, m_project, {11001}));
    }

    void testIdMapByCode()
    {
        QHash<int, int> map;
        m_pool.BuildIdMapByCode(typeResourceMaterial, m_project, map);
        // "DUP" is keyed by its first project record only; "MISSING" has no pool record.
        CPPUNIT_ASSERT_EQUAL(std::string("11001>11002,11002>11001,12001>12002,12002>12001,13001>13001,13002>13002"),
                             MapText(map));
    }

    void testQuotedCodesCannotChangeQuery()
    {
        // "x' or '1'='1" and "say \"hi\" it's [x]" match only themselves: spliced in unquoted
        // the first would select every material and the second would not parse.
        CPPUNIT_ASSERT(m_pool.CanMatchByCode(typeResourceMaterial, m_project, {13001}));
        CPPUNIT_ASSERT(m_pool.CanMatchByCode(typeResourceMaterial, m_project, {13002}));
        CPPUNIT_ASSERT_EQUAL(std::string("say \"hi\" it's [x]"),
                             m_project.GetResourceCode(typeResourceMaterial, 13002).toStdString());
    }

    void testRemapReferences()
    {
        const QString strBefore = m_pool.m_pXmlDocument.GetDocumentElement().GetXml();
        m_pool.RemapReferences(typeResourceMaterial, QHash<int, int>{{1, 7}});
        CPPUNIT_ASSERT(strBefore == m_pool.m_pXmlDocument.GetDocumentElement().GetXml());

        // Calendars: persons, teams and shift cycles alike.
        m_pool.RemapReferences(6, QHash<int, int>{{1, 7}, {99, 0}});
        CPPUNIT_ASSERT_EQUAL(0, CountAttributeValue(m_pool, u"idref_calendar", u"1"));
        CPPUNIT_ASSERT_EQUAL(7, CountAttributeValue(m_pool, u"idref_calendar", u"7"));
        const CXmlNode cycle = m_pool.GetNode(QStringLiteral("teams/team_group/team/calendar_cycles/calendar_cycle"));
        CPPUNIT_ASSERT_EQUAL(std::string("7"), cycle.GetAttribute(u"idref_calendar").toStdString());

        // An empty reference reads as -1 and a mapped 0 is written as it is.
        m_pool.RemapReferences(typeResourceMachineRole, QHash<int, int>{{-1, 0}});
        CPPUNIT_ASSERT_EQUAL(
            std::string("0"),
            m_pool.GetNodeResource(typeResourceMachine, 1101).GetAttribute(u"idref_machine_role").toStdString());
    }

    void testClearReferences()
    {
        m_pool.ClearReferences(typeResourceEmployeeRole, QSet<int>{11001});
        CPPUNIT_ASSERT_EQUAL(0, CountAttributeValue(m_pool, u"idref_employee_role", u"11001"));
        CPPUNIT_ASSERT_EQUAL(3, CountAttributeValue(m_pool, u"idref_employee_role", u""));
        m_pool.ClearReferences(typeProjectStatus, QSet<int>{1});
        CPPUNIT_ASSERT_EQUAL(7, CountAttributeValue(m_pool, u"idref_calendar", u"1"));
    }

    void testAttributeLists()
    {
        const CXmlNode first = m_pool.GetNodeResource(typeProjectCategory, 101);
        const CXmlNode second = m_project.GetNodeResource(typeProjectCategory, 101);
        CPPUNIT_ASSERT(CResourceReference::IsNodeAttributesEqual(first, second, u"code,name"));
        CPPUNIT_ASSERT(!CResourceReference::IsNodeAttributesEqual(first, second, u"code,notes"));
        // The first empty name ends the list.
        CPPUNIT_ASSERT(CResourceReference::IsNodeAttributesEqual(first, second, u""));
        CPPUNIT_ASSERT(CResourceReference::IsNodeAttributesEqual(first, second, u"code,,notes"));
        try {
            CResourceReference::IsNodeAttributesEqual(first, second, u"code,no_such");
            CPPUNIT_FAIL("a missing attribute must raise");
        } catch (const CXmlError& error) {
            CPPUNIT_ASSERT_EQUAL(Com::E_POINTER, error.GetCode());
        }
    }

    void testSortNodesById()
    {
        CResourceReference reference;
        CPPUNIT_ASSERT(reference.m_pXmlDocument.LoadXml(
            u"<kalmoro_reference version=\"5\"><calendars max_id=\"3\"><calendar id=\"3\"/><calendar id=\"1\"/>"
            u"<calendar id=\"2\"/></calendars><teams max_id=\"13000\" step=\"1000\"><team_group id=\"12000\"/>"
            u"<note/><team_group id=\"11000\"><team id=\"11002\"/><team id=\"11001\"/></team_group>"
            u"<team_group id=\"13000\"/></teams></kalmoro_reference>"));
        reference.SortById();
        CPPUNIT_ASSERT_EQUAL(std::string("<calendars max_id=\"3\"><calendar id=\"1\"/><calendar id=\"2\"/>"
                                         "<calendar id=\"3\"/></calendars>"),
                             reference.GetNode(QStringLiteral("calendars")).GetXml().toStdString());
        // Groups follow the root's other children; items inside groups keep their order.
        CPPUNIT_ASSERT_EQUAL(std::string("<teams max_id=\"13000\" step=\"1000\"><note/><team_group id=\"11000\">"
                                         "<team id=\"11002\"/><team id=\"11001\"/></team_group>"
                                         "<team_group id=\"12000\"/><team_group id=\"13000\"/></teams>"),
                             reference.GetNode(QStringLiteral("teams")).GetXml().toStdString());
    }

    void testSortRefusesNonSiblings()
    {
        const QString strBefore = m_pool.m_pXmlDocument.GetDocumentElement().GetXml();
        try {
            m_pool.SortNodesById(u"*/*[ @id ]");
            CPPUNIT_FAIL("nodes of different parents must raise");
        } catch (const CXmlError& error) {
            CPPUNIT_ASSERT_EQUAL(Com::E_INVALIDARG, error.GetCode());
        }
        CPPUNIT_ASSERT(strBefore == m_pool.m_pXmlDocument.GetDocumentElement().GetXml());
        m_pool.SortNodesById(u"nothing/here");
    }

private:
    CResourceReference m_pool;
    CResourceReference m_project;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPoolCompareTest, "Pool");
