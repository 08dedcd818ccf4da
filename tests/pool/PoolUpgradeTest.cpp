#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/Format.h"
#include "foundation/SilentMode.h"
#include "foundation/XmlHelpers.h"

#include <cppunit/extensions/HelperMacros.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace
{
QString Fixture(const char* pszName)
{
    return qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/pool/") + QString::fromUtf8(pszName);
}

// The attribute at the XPath, "<absent>" without it, "<missing>" without the node.
std::string Attribute(const CResourceReference& reference, const char* pszXPath, const char* pszName)
{
    const CXmlNode node = reference.m_pXmlDocument.GetDocumentElement().SelectSingleNode(QString::fromUtf8(pszXPath));
    if (node.IsNull())
        return "<missing>";
    if (!HasAttributXML(node, QString::fromUtf8(pszName)))
        return "<absent>";
    return GetAttributStringXML(node, QString::fromUtf8(pszName)).toStdString();
}

struct SExpected {
    const char* pszName;
    const char* pszXPath;
    const char* pszAttribute;
    const char* pszValue;
};

void CheckAll(const CResourceReference& reference, const SExpected* pCases, size_t nCount)
{
    for (size_t i = 0; i < nCount; ++i)
        CPPUNIT_ASSERT_EQUAL_MESSAGE(pCases[i].pszName, std::string(pCases[i].pszValue),
                                     Attribute(reference, pCases[i].pszXPath, pCases[i].pszAttribute));
}
} // namespace

class CPoolUpgradeTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPoolUpgradeTest);
    CPPUNIT_TEST(testOldestLayout);
    CPPUNIT_TEST(testVersion3);
    CPPUNIT_TEST(testVersion5KeepsName);
    CPPUNIT_TEST(testUpgradeIsStable);
    CPPUNIT_TEST(testRepairIds);
    CPPUNIT_TEST(testRepairIdsBehindStaleMaxId);
    CPPUNIT_TEST(testRepairIdsOverGeneratedGroups);
    CPPUNIT_TEST(testCompleteNewItems);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        m_nSilent = g_bSilent;
        g_bSilent = 1;
    }
    void tearDown() override { g_bSilent = m_nSilent; }

    void testOldestLayout()
    {
        CResourceReference reference;
        CPPUNIT_ASSERT(reference.LoadFile(Fixture("oldest.xml")));
        CPPUNIT_ASSERT_EQUAL(1, g_nReferenceVersion);
        static const SExpected cases[] = {
            {"version", ".", "version", "5"},
            {"renamed role", "employee_roles/employee_role_group[ @id=11000 ]/employee_role", "rang", "Senior"},
            {"role cost", "employee_roles/employee_role_group/employee_role", "cost", "50"},
            {"cost text converted", "employee_roles/employee_role_group/employee_role/cost_exeptions/cost_exeption",
             "coefficient", "1.5"},
            {"cost text removed", "employee_roles/employee_role_group/employee_role", "cost_exeption", "<absent>"},
            {"teams root gets a step", "teams", "step", "1000"},
            {"team productivity normalised", "teams/team_group/team", "productivity", "1"},
            {"team type productivity", "teams/team_group/team", "type_productivity", "3"},
            {"team calendar kept", "teams/team_group/team", "idref_calendar", "1"},
            {"team absence text removed", "teams/team_group/team", "calendar_exeption", "<absent>"},
            {"cycle calendar from calendar_id", "teams/team_group/team/calendar_cycles/calendar_cycle",
             "idref_calendar", "2"},
            {"cycle keeps calendar_id", "teams/team_group/team/calendar_cycles/calendar_cycle", "calendar_id", "2"},
            {"comma name: last", "employees/employee_group[ @id=1100 ]", "last_name", "Miller"},
            {"comma name: every first name", "employees/employee_group[ @id=1100 ]", "first_name", "Anna Maria"},
            {"name removed", "employees/employee_group[ @id=1100 ]", "name", "<absent>"},
            {"blank name: first", "employees/employee_group[ @id=1200 ]", "first_name", "John"},
            {"blank name: every other word", "employees/employee_group[ @id=1200 ]", "last_name", "Ronald Tolkien"},
            {"dangling person calendar cleared", "employees/employee_group[ @id=1100 ]", "idref_calendar", ""},
            {"person email added", "employees/employee_group[ @id=1100 ]", "email", ""},
            {"role from idref_skill", "employees/employee_group/employee[ @id=1101 ]", "idref_employee_role", "11001"},
            {"idref_skill removed", "employees/employee_group/employee[ @id=1101 ]", "idref_skill", "<absent>"},
            {"idref_skill wins over a role", "employees/employee_group/employee[ @id=1201 ]", "idref_employee_role",
             "11001"},
            {"efficiency normalised", "employees/employee_group/employee[ @id=1101 ]", "efficiency", "1"},
            {"existing team kept", "employees/employee_group/employee[ @id=1101 ]", "idref_team", "11001"},
            {"dangling team cleared", "employees/employee_group/employee[ @id=1201 ]", "idref_team", ""},
            {"material", "materials/material_group/material", "metric", "m3"},
            {"material cost added", "materials/material_group/material", "cost", "0"},
            {"machine role", "machine_roles/machine_role_group/machine_role", "name", "Big"},
            {"machine role from idref_device", "machines/machine_group/machine", "idref_machine_role", "11001"},
            {"idref_device removed", "machines/machine_group/machine", "idref_device", "<absent>"},
            {"colour moved", "calendars/calendar[ @id=1 ]", "rgb_color", "255"},
            {"colour removed", "calendars/calendar[ @id=1 ]", "color", "<absent>"},
            {"calendar code added", "calendars/calendar[ @id=1 ]", "code", ""},
            {"white without colour", "calendars/calendar[ @id=2 ]", "rgb_color", "16777215"},
            {"missing root created", "categorys", "max_id", "1000"},
            {"missing root step", "customers", "step", "100"},
        };
        CheckAll(reference, cases, std::size(cases));
        const CXmlNode team = reference.GetNodeResource(typeResourceTeam, 11001);
        CPPUNIT_ASSERT_EQUAL(std::string("01.07.24-14.07.24/U;03.10.24"),
                             CResourceReference::GetNodeCalendarExeption(team).toStdString());
        // Missing roots are appended in kind order after the renamed ones.
        QStringList names;
        for (const CXmlNode& child : reference.m_pXmlDocument.GetDocumentElement().SelectNodes(u"*"))
            names.append(child.GetNodeName());
        CPPUNIT_ASSERT_EQUAL(std::string("calendars employee_roles teams employees materials machine_roles machines "
                                         "categorys statuses customers"),
                             names.join(u' ').toStdString());
        CPPUNIT_ASSERT(reference.m_pXmlDocument.GetDocumentElement()
                           .SelectNodes(u"//skill | //sub_employee | //machinery | //device")
                           .IsEmpty());
    }

    void testVersion3()
    {
        CResourceReference reference;
        CPPUNIT_ASSERT(reference.LoadFile(Fixture("version3.xml")));
        CPPUNIT_ASSERT_EQUAL(3, g_nReferenceVersion);
        static const SExpected cases[] = {
            {"version", ".", "version", "5"},
            {"absence text kept from version 3 on", "teams/team_group/team", "calendar_exeption", "01.07.24/U"},
            {"no list made", "teams/team_group/team/calendar_exeptions", "type", "<missing>"},
            {"productivity kept", "teams/team_group/team", "productivity", "2"},
            {"blank name: first", "employees/employee_group[ @id=1100 ]", "first_name", "Jane"},
            {"blank name: last", "employees/employee_group[ @id=1100 ]", "last_name", "Doe"},
            {"existing first name never overwritten", "employees/employee_group[ @id=1200 ]", "first_name", "Keep"},
            {"single word is the last name", "employees/employee_group[ @id=1200 ]", "last_name", "Smith"},
            {"name removed", "employees/employee_group[ @id=1200 ]", "name", "<absent>"},
            {"no name: empty first", "employees/employee_group[ @id=1300 ]", "first_name", ""},
            {"no name: empty last", "employees/employee_group[ @id=1300 ]", "last_name", ""},
            {"firm url added", "customers/customer_group", "url", ""},
            {"contact added", "customers/customer_group/customer", "contact_person", ""},
            {"customers get no cost", "customers/customer_group/customer", "cost", "<absent>"},
        };
        CheckAll(reference, cases, std::size(cases));
    }

    void testVersion5KeepsName()
    {
        CResourceReference reference;
        CPPUNIT_ASSERT(reference.LoadFile(Fixture("version5.xml")));
        CPPUNIT_ASSERT_EQUAL(5, g_nReferenceVersion);
        static const SExpected cases[] = {
            {"name untouched", "employees/employee_group", "name", "Kept As Is"},
            {"first name untouched", "employees/employee_group", "first_name", "A"},
        };
        CheckAll(reference, cases, std::size(cases));
    }

    void testUpgradeIsStable()
    {
        for (const char* pszFile : {"oldest.xml", "version3.xml", "version5.xml"}) {
            CResourceReference reference;
            CPPUNIT_ASSERT_MESSAGE(pszFile, reference.LoadFile(Fixture(pszFile)));
            const QString strFirst = reference.m_pXmlDocument.GetXml();
            reference.Upgrade();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(pszFile, 5, g_nReferenceVersion);
            if (QByteArray(pszFile) != "oldest.xml") // below 3 the absence attribute comes back
                CPPUNIT_ASSERT_EQUAL_MESSAGE(pszFile, strFirst.toStdString(),
                                             reference.m_pXmlDocument.GetXml().toStdString());
        }
    }

    void testRepairIds()
    {
        CResourceReference reference;
        CPPUNIT_ASSERT(reference.LoadFile(Fixture("version5.xml")));
        // 11005 lies outside [11000, 11002]; two records share 11002: the last keeps it.
        QStringList order;
        for (const CXmlNode& role : reference.m_pXmlDocument.GetDocumentElement().SelectNodes(
                 u"employee_roles/employee_role_group/employee_role"))
            order.append(
                FormatText(u"%d:%s", CResourceReference::GetNodeId(role), CResourceReference::GetNodeCode(role)));
        CPPUNIT_ASSERT_EQUAL(std::string("11001:a 11002:second 11003:outside 11004:first"),
                             order.join(u' ').toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("11004"),
                             Attribute(reference, "employee_roles/employee_role_group", "max_id"));

        // The renumbering is reported so that a project can follow it.
        CResourceReference again;
        again.m_pXmlDocument.LoadXml(u"<kalmoro_reference version=\"5\"><teams max_id=\"11000\" step=\"1000\">"
                                     u"<team_group id=\"11000\" max_id=\"11001\"><team id=\"11001\"/><team id=\"500\"/>"
                                     u"<team id=\"11001\"/></team_group></teams></kalmoro_reference>");
        const auto remaps = again.RepairIds();
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), remaps[typeResourceTeam].size());
        CPPUNIT_ASSERT_EQUAL(11003, remaps[typeResourceTeam].value(500));
        CPPUNIT_ASSERT_EQUAL(
            3, again.m_pXmlDocument.GetDocumentElement().SelectNodes(u"teams/team_group/team").GetLength());
        CPPUNIT_ASSERT_EQUAL(std::string("11003"), Attribute(again, "teams/team_group", "max_id"));
    }

    // Generated pools of three team groups (ids 11000, 12000, 13000, each max_id a few above
    // its id) whose records take ids in their range, below every range, above their max_id, in
    // another group's range, and twice. After the repair no group holds an id twice, every id
    // lies in its group's range under its max_id, no record is lost, and a reference to an id
    // (renumbered through the remaps, as the project's are) finds a record of the group whose
    // record it found before (the first in document order) that had the id: which of several
    // records of a group sharing an id it follows is that group's own matter, but a record of
    // another group it never takes.
    void testRepairIdsOverGeneratedGroups()
    {
        for (unsigned nSeed = 1; nSeed <= 400; ++nSeed) {
            std::mt19937 random(nSeed);
            const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
            const int groupIds[] = {11000, 12000, 13000};
            int maxIds[3];
            for (int& nMax : maxIds)
                nMax = 0;
            QString strXml = QStringLiteral("<kalmoro_reference version=\"5\"><teams max_id=\"13000\" step=\"1000\">");
            std::multiset<std::string> codesBefore;
            std::set<int> ids;
            int nRecord = 0;
            for (int g = 0; g < 3; ++g) {
                maxIds[g] = groupIds[g] + 1 + pick(5);
                strXml += FormatText(u"<team_group id=\"%d\" max_id=\"%d\">", groupIds[g], maxIds[g]);
                for (int n = 1 + pick(6); n > 0; --n) {
                    int nId = 0;
                    switch (pick(6)) {
                    case 0:
                        nId = 500 + pick(3);
                        break;
                    case 1:
                        nId = maxIds[g] + 1 + pick(3);
                        break;
                    case 2:
                        nId = groupIds[(g + 1 + pick(2)) % 3] + 1 + pick(3);
                        break;
                    default:
                        nId = groupIds[g] + 1 + pick(maxIds[g] - groupIds[g]);
                        break;
                    }
                    const std::string strCode = "c" + std::to_string(++nRecord);
                    codesBefore.insert(strCode);
                    ids.insert(nId);
                    strXml += FormatText(u"<team id=\"%d\" code=\"%s\"/>", nId, QString::fromStdString(strCode));
                }
                strXml += QStringLiteral("</team_group>");
            }
            strXml += QStringLiteral("</teams></kalmoro_reference>");
            const std::string strSeed = "seed " + std::to_string(nSeed) + ": " + strXml.toStdString();
            CResourceReference reference;
            CPPUNIT_ASSERT(reference.m_pXmlDocument.LoadXml(strXml));
            // As a pool file is loaded: completed, repaired, then looked up.
            reference.Upgrade();

            // The record each id finds before the repair, and the one it is to find after.
            reference.BuildCaches();
            std::map<int, std::set<std::string>> wanted;
            for (const int nId : ids) {
                const CXmlNode found = reference.GetNodeResource(typeResourceTeam, nId);
                CPPUNIT_ASSERT(!found.IsNull());
                for (const CXmlNode& team : found.GetParentNode().SelectNodes(u"team"))
                    if (CResourceReference::GetNodeId(team) == nId)
                        wanted[nId].insert(CResourceReference::GetNodeCode(team).toStdString());
            }

            const auto remaps = reference.RepairIds();
            reference.BuildCaches();
            std::multiset<std::string> codesAfter;
            for (const CXmlNode& group : reference.m_pXmlDocument.GetDocumentElement().SelectNodes(u"teams/team_group")) {
                const int nGroupId = GetAttributIntXML(group, u"id", 0);
                const int nMaxId = GetAttributIntXML(group, u"max_id", 0);
                std::set<int> held;
                for (const CXmlNode& team : group.SelectNodes(u"team")) {
                    const int nId = CResourceReference::GetNodeId(team);
                    codesAfter.insert(CResourceReference::GetNodeCode(team).toStdString());
                    CPPUNIT_ASSERT_MESSAGE(strSeed + ": " + std::to_string(nId) + " once in its group",
                                           held.insert(nId).second);
                    CPPUNIT_ASSERT_MESSAGE(strSeed + ": " + std::to_string(nId) + " in its group's range",
                                           nId > nGroupId && nId <= nMaxId);
                }
            }
            CPPUNIT_ASSERT_MESSAGE(strSeed + ": every record kept", codesBefore == codesAfter);
            for (const auto& [nId, codes] : wanted) {
                const int nNewId = remaps[typeResourceTeam].value(nId, nId);
                const CXmlNode found = reference.GetNodeResource(typeResourceTeam, nNewId);
                const std::string strFound =
                    found.IsNull() ? std::string("<none>") : CResourceReference::GetNodeCode(found).toStdString();
                CPPUNIT_ASSERT_MESSAGE(strSeed + ": a reference to " + std::to_string(nId) + " (now " +
                                           std::to_string(nNewId) + ") finds " + strFound,
                                       codes.count(strFound) == 1);
            }
        }
    }

    void testRepairIdsBehindStaleMaxId()
    {
        // A group whose max_id lags behind its records: a record that needs a new id never
        // takes the id another record of the group still holds.
        const struct {
            const char* pszName;
            const char16_t* pszGroup;
            const char* pszIds;
            const char* pszRemaps;
            const char* pszMaxId;
        } cases[] = {
            {"record below the group first",
             u"<team_group id=\"11000\" max_id=\"11001\"><team id=\"500\" code=\"low\"/>"
             u"<team id=\"11001\" code=\"a\"/><team id=\"11002\" code=\"stale\"/></team_group>",
             "11001:a 11002:stale 11003:low", "500>11003", "11003"},
            {"duplicate before a record above max_id",
             u"<team_group id=\"11000\" max_id=\"11002\"><team id=\"11001\" code=\"d1\"/>"
             u"<team id=\"11001\" code=\"d2\"/><team id=\"11003\" code=\"stale\"/></team_group>",
             "11001:d2 11003:stale 11004:d1", "", "11004"},
            {"nothing held above max_id",
             u"<team_group id=\"11000\" max_id=\"11002\"><team id=\"11001\" code=\"a\"/>"
             u"<team id=\"900\" code=\"x\"/><team id=\"800\" code=\"y\"/></team_group>",
             "11001:a 11003:x 11004:y", "800>11004 900>11003", "11004"},
        };
        for (const auto& c : cases) {
            CResourceReference reference;
            reference.m_pXmlDocument.LoadXml(QStringLiteral("<kalmoro_reference version=\"5\"><teams max_id=\"11000\" step=\"1000\">") +
                                             QString::fromUtf16(c.pszGroup) + QStringLiteral("</teams></kalmoro_reference>"));
            const auto remaps = reference.RepairIds();
            QStringList ids;
            for (const CXmlNode& team :
                 reference.m_pXmlDocument.GetDocumentElement().SelectNodes(u"teams/team_group/team"))
                ids.append(FormatText(u"%d:%s", CResourceReference::GetNodeId(team), CResourceReference::GetNodeCode(team)));
            QStringList pairs;
            for (auto it = remaps[typeResourceTeam].constBegin(); it != remaps[typeResourceTeam].constEnd(); ++it)
                pairs.append(FormatText(u"%d>%d", it.key(), it.value()));
            pairs.sort();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszIds), ids.join(u' ').toStdString());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszRemaps), pairs.join(u' ').toStdString());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszMaxId), Attribute(reference, "teams/team_group", "max_id"));
        }
    }

    void testCompleteNewItems()
    {
        // Every kind's record gets exactly the attributes the pool format lists, in order.
        struct SCase {
            int nType;
            const char* pszAttributes;
        };
        static const SCase cases[] = {
            {typeResourceEmployeeRole, "id code rang cost notes"},
            {typeResourceTeam, "id code name email idref_calendar calendar_exeption calendar_cycle type_productivity "
                               "productivity cost notes"},
            {typeResourceEmployee, "id code idref_team idref_employee_role efficiency cost notes"},
            {typeResourceMaterial, "id code name metric cost notes"},
            {typeResourceMachineRole, "id code name metric cost notes"},
            {typeResourceMachine, "id code idref_team idref_machine_role cost notes"},
            {typeProjectCategory, "id code name notes"},
            {typeProjectStatus, "id code name notes"},
            {typeProjectCustomer, "id code contact_person email phone_number notes"},
        };
        CResourceReference reference;
        for (const SCase& c : cases) {
            const CXmlNode group = reference.m_pXmlDocument.CreateElement(u"group");
            const CXmlNode item = group.AppendChild(reference.m_pXmlDocument.CreateElement(u"item"));
            reference.CompleteItemAttributes(c.nType, item);
            QStringList names;
            for (const CXmlNode& attribute : item.GetAttributes())
                names.append(attribute.GetNodeName());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszAttributes, std::string(c.pszAttributes), names.join(u' ').toStdString());
        }
    }

private:
    int m_nSilent = 0;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPoolUpgradeTest, "Pool");
