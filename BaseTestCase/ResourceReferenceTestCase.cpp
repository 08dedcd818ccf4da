// The ResourceReference suite: the pool's reference normalisation keeps every reference to
// an existing element and clears every reference to an id that no element of the kind
// carries, without disturbing the valid references of the other elements.
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseTestCase/SuiteAssertion.h"
#include "foundation/Format.h"
#include "foundation/XmlNode.h"

#include <cppunit/extensions/HelperMacros.h>

#include <source_location>

namespace
{
constexpr const char* pszLocation = "BaseTestCase/ResourceReferenceTestCase";
constexpr int nDangling = 999999;

// One reference read after the normalisation: "CResourceReference::READ( NODE ) == ARRAY[ n ]",
// or "== -1" for the elements of index 0, whose references named nobody.
void CheckReference(const char* pszRead, const char* pszNode, int nActual, const char* pszArray,
                    const int (&arrIds)[10], int n, std::source_location where = std::source_location::current())
{
    const QString strExpression =
        QStringLiteral("CResourceReference::%1( %2 ) == %3")
            .arg(QString::fromLatin1(pszRead), QString::fromLatin1(pszNode),
                 n == 0 ? QStringLiteral("-1") : QString::fromLatin1(pszArray) + QStringLiteral("[ n ]"));
    SuiteAssertInt(pszLocation, int(where.line()), strExpression, nActual, n == 0 ? -1 : arrIds[n]);
}
} // namespace

class CResourceReferenceTestCase : public CppUnit::TestCase
{
    CPPUNIT_TEST_SUITE(CResourceReferenceTestCase);
    CPPUNIT_TEST(testNormalize);
    CPPUNIT_TEST_SUITE_END();

public:
    void testNormalize()
    {
        int nCalendarId[10] = {};
        int nEmployeeRoleId[10] = {};
        int nTeamId[10] = {};
        int nEmployeeId[10] = {};
        int nMachineRoleId[10] = {};
        int nMachineId[10] = {};
        // Element 0 of each kind refers to an id nobody carries, the others to element i.
        const auto ref = [](const int(&arrIds)[10], int i) { return i == 0 ? nDangling : arrIds[i]; };

        for (int i = 0; i < 10; ++i) {
            const CXmlNode calendar = m_reference.NewCalendar();
            nCalendarId[i] = CResourceReference::GetNodeId(calendar);
            CResourceReference::SetNodeName(calendar, FormatText(u"Calendar-%d", i));

            CXmlNode group;
            const CXmlNode role = m_reference.AddResourceNode(typeResourceEmployeeRole, group);
            nEmployeeRoleId[i] = CResourceReference::GetNodeId(role);
            CResourceReference::SetNodeName(group, FormatText(u"Role-%d", i));
            CResourceReference::SetNodeRang(role, FormatText(u"Rang-%d", i));

            group = CXmlNode();
            const CXmlNode team = m_reference.AddResourceNode(typeResourceTeam, group);
            nTeamId[i] = CResourceReference::GetNodeId(team);
            CResourceReference::SetNodeName(group, FormatText(u"Group-%d", i));
            CResourceReference::SetNodeName(team, FormatText(u"Team-%d", i));
            CResourceReference::SetNodeCalendarId(team, ref(nCalendarId, i));

            group = CXmlNode();
            const CXmlNode employee = m_reference.AddResourceNode(typeResourceEmployee, group);
            nEmployeeId[i] = CResourceReference::GetNodeId(employee);
            CResourceReference::SetNodeFirstName(group, FormatText(u"First-%d", i));
            CResourceReference::SetNodeLastName(group, FormatText(u"Last-%d", i));
            CResourceReference::SetNodeTeamId(employee, ref(nTeamId, i));
            CResourceReference::SetNodeCalendarId(group, ref(nCalendarId, i));
            CResourceReference::SetNodeEmployeeRoleId(employee, ref(nEmployeeRoleId, i));

            group = CXmlNode();
            const CXmlNode material = m_reference.AddResourceNode(typeResourceMaterial, group);
            (void)CResourceReference::GetNodeId(material);
            CResourceReference::SetNodeName(group, FormatText(u"Group-%d", i));
            CResourceReference::SetNodeName(material, FormatText(u"Material-%d", i));

            group = CXmlNode();
            const CXmlNode machineRole = m_reference.AddResourceNode(typeResourceMachineRole, group);
            nMachineRoleId[i] = CResourceReference::GetNodeId(machineRole);
            CResourceReference::SetNodeName(group, FormatText(u"Group-%d", i));
            CResourceReference::SetNodeName(machineRole, FormatText(u"Machine-%d", i));

            group = CXmlNode();
            const CXmlNode machine = m_reference.AddResourceNode(typeResourceMachine, group);
            nMachineId[i] = CResourceReference::GetNodeId(machine);
            CResourceReference::SetNodeName(group, FormatText(u"Machine-%d", i));
            CResourceReference::SetNodeTeamId(machine, ref(nTeamId, i));
            CResourceReference::SetNodeMachineRoleId(machine, ref(nMachineRoleId, i));
        }

        m_reference.Upgrade();

        for (int n = 0; n < 10; ++n) {
            const CXmlNode pNodeTeam = m_reference.GetNodeResource(typeResourceTeam, nTeamId[n]);
            const CXmlNode pNodeEmployee = m_reference.GetNodeResource(typeResourceEmployee, nEmployeeId[n]);
            const CXmlNode pNodeMachine = m_reference.GetNodeResource(typeResourceMachine, nMachineId[n]);
            SuiteAssert(!pNodeTeam.IsNull() && !pNodeEmployee.IsNull() && !pNodeMachine.IsNull(), pszLocation, __LINE__,
                        QStringLiteral("the elements of index %1 are in the pool").arg(n));
            CheckReference("GetNodeCalendarId", "pNodeTeam", CResourceReference::GetNodeCalendarId(pNodeTeam),
                           "nCalendarId", nCalendarId, n);
            CheckReference("GetNodeTeamId", "pNodeEmployee", CResourceReference::GetNodeTeamId(pNodeEmployee),
                           "nTeamId", nTeamId, n);
            CheckReference("GetNodeCalendarId", "pNodeEmployee->GetparentNode()",
                           CResourceReference::GetNodeCalendarId(pNodeEmployee.GetParentNode()), "nCalendarId",
                           nCalendarId, n);
            CheckReference("GetNodeEmployeeRoleId", "pNodeEmployee",
                           CResourceReference::GetNodeEmployeeRoleId(pNodeEmployee), "nEmployeeRoleId", nEmployeeRoleId,
                           n);
            CheckReference("GetNodeTeamId", "pNodeMachine", CResourceReference::GetNodeTeamId(pNodeMachine), "nTeamId",
                           nTeamId, n);
            CheckReference("GetNodeMachineRoleId", "pNodeMachine",
                           CResourceReference::GetNodeMachineRoleId(pNodeMachine), "nMachineRoleId", nMachineRoleId, n);
        }
    }

private:
    CResourceReference m_reference;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CResourceReferenceTestCase, "ResourceReference");
