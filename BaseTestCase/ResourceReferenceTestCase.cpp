// The ResourceReference suite: the pool's reference normalisation keeps every reference to
// an existing element and clears every reference to an id that no element of the kind
// carries, without disturbing the valid references of the other elements.
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/pool/TypeResource.h"
#include "foundation/Format.h"
#include "foundation/XmlNode.h"

#include <cppunit/extensions/HelperMacros.h>

#include <string>

namespace
{
constexpr int nDangling = 999999;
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
            const std::string strIndex = "index " + std::to_string(n);
            CPPUNIT_ASSERT_MESSAGE(strIndex, !pNodeTeam.IsNull() && !pNodeEmployee.IsNull() && !pNodeMachine.IsNull());
            const auto expected = [n](const int(&arrIds)[10]) { return n == 0 ? -1 : arrIds[n]; };
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strIndex + ", team calendar", expected(nCalendarId),
                                         CResourceReference::GetNodeCalendarId(pNodeTeam));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strIndex + ", employee team", expected(nTeamId),
                                         CResourceReference::GetNodeTeamId(pNodeEmployee));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strIndex + ", person calendar", expected(nCalendarId),
                                         CResourceReference::GetNodeCalendarId(pNodeEmployee.GetParentNode()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strIndex + ", employee role", expected(nEmployeeRoleId),
                                         CResourceReference::GetNodeEmployeeRoleId(pNodeEmployee));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strIndex + ", machine team", expected(nTeamId),
                                         CResourceReference::GetNodeTeamId(pNodeMachine));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strIndex + ", machine role", expected(nMachineRoleId),
                                         CResourceReference::GetNodeMachineRoleId(pNodeMachine));
        }
    }

private:
    CResourceReference m_reference;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CResourceReferenceTestCase, "ResourceReference");
