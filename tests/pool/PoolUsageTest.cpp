#include "BaseCalss/pool/CalendarManager.h"
#include "BaseCalss/pool/NodeIdCursor.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/Format.h"
#include "foundation/XmlHelpers.h"
#include "platform/QArray.h"

#include <cppunit/extensions/HelperMacros.h>

#include <cerrno>

namespace
{
CXmlNode AddCalendar(CResourceReference& reference, const char16_t* pszName, const char16_t* pszCode)
{
    const CXmlNode calendar = reference.NewCalendar();
    UpdateAttributStringXML(calendar, u"name", pszName);
    UpdateAttributStringXML(calendar, u"code", pszCode);
    return calendar;
}

CXmlNode AddPerson(CResourceReference& reference, const QString& strFirst, const QString& strLast, CXmlNode& employee)
{
    CXmlNode person;
    employee = reference.AddResourceNode(typeResourceEmployee, person);
    CResourceReference::SetNodeFirstName(person, strFirst);
    CResourceReference::SetNodeLastName(person, strLast);
    return person;
}

std::string Join(const QStringList& list)
{
    return list.join(u'|').toStdString();
}
} // namespace

class CPoolUsageTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPoolUsageTest);
    CPPUNIT_TEST(testCalendarCodes);
    CPPUNIT_TEST(testCalendarByName);
    CPPUNIT_TEST(testCalendarUsers);
    CPPUNIT_TEST(testReferencingResources);
    CPPUNIT_TEST(testNodeOperations);
    CPPUNIT_TEST(testIdCursor);
    CPPUNIT_TEST_SUITE_END();

public:
    void testCalendarCodes()
    {
        CResourceReference reference;
        AddCalendar(reference, u"One", u"STD");
        AddCalendar(reference, u"Two", u"NIGHT");
        const CXmlNode third = AddCalendar(reference, u"Three", u"STD");
        const QList<int>* pIds = reference.FindCalendarIdsByCode(QStringLiteral("STD"));
        CPPUNIT_ASSERT(pIds);
        CPPUNIT_ASSERT(*pIds == QList<int>({1, 3}));
        CPPUNIT_ASSERT(*reference.FindCalendarIdsByCode(QStringLiteral("NIGHT")) == QList<int>({2}));
        CPPUNIT_ASSERT(!reference.FindCalendarIdsByCode(QStringLiteral("std")));
        CPPUNIT_ASSERT(!reference.FindCalendarIdsByCode(QString()));
        CPPUNIT_ASSERT_EQUAL(std::string("\t\tSTD (2x)\n"), reference.GetDuplicateCalendarCodes().toStdString());

        // The index sees a changed code only after it is invalidated.
        UpdateAttributStringXML(third, u"code", u"NIGHT");
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), reference.FindCalendarIdsByCode(QStringLiteral("STD"))->size());
        reference.InvalidateSearchIndex();
        CPPUNIT_ASSERT(*reference.FindCalendarIdsByCode(QStringLiteral("NIGHT")) == QList<int>({2, 3}));
        CPPUNIT_ASSERT_EQUAL(std::string("\t\tNIGHT (2x)\n"), reference.GetDuplicateCalendarCodes().toStdString());
    }

    void testCalendarByName()
    {
        CResourceReference reference;
        AddCalendar(reference, u"Standard", u"");
        AddCalendar(reference, u"Twice", u"");
        AddCalendar(reference, u"Twice", u"");
        struct SCase {
            const char* pszName;
            int nExpected;
        };
        static const SCase cases[] = {{"Standard", 1}, {"standard", -1}, {"Twice", -1}, {"None", -1}};
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nExpected,
                                         reference.FindCalendarIdByName(QString::fromUtf8(c.pszName)));
    }

    void testCalendarUsers()
    {
        CResourceReference reference;
        const int nCalendar = CResourceReference::GetNodeId(AddCalendar(reference, u"Standard", u""));
        AddCalendar(reference, u"Other", u"");
        CXmlNode group;
        const CXmlNode team = reference.AddResourceNode(typeResourceTeam, group);
        CResourceReference::SetNodeName(team, QStringLiteral("Alpha"));
        CResourceReference::SetNodeCalendarId(team, nCalendar);
        CResourceReference::SetNodeCalendarCycle(team, FormatText(u"01.01.24-31.01.24/%d", nCalendar));
        CXmlNode employee;
        const CXmlNode person = AddPerson(reference, QStringLiteral("Anna"), QStringLiteral("Miller"), employee);
        CResourceReference::SetNodeCalendarId(person, nCalendar);
        CXmlNode other;
        const CXmlNode second = AddPerson(reference, QStringLiteral("Ben"), QStringLiteral("Fox"), other);
        CResourceReference::SetNodeCalendarCycle(second, FormatText(u"01.02.24/%d", nCalendar));

        QStringList users{QStringLiteral("stale")};
        reference.GetCalendarUsers(nCalendar, users);
        // A team that uses the calendar directly and in a cycle is listed twice.
        CPPUNIT_ASSERT_EQUAL(std::string("Alpha|Miller, Anna|Alpha|Fox, Ben"), Join(users));
        reference.GetCalendarUsers(2, users);
        CPPUNIT_ASSERT(users.isEmpty());
    }

    void testReferencingResources()
    {
        CResourceReference reference;
        CXmlNode roleGroup;
        const CXmlNode role = reference.AddResourceNode(typeResourceEmployeeRole, roleGroup);
        CXmlNode teamGroup;
        const CXmlNode team = reference.AddResourceNode(typeResourceTeam, teamGroup);
        CXmlNode machineRoleGroup;
        const CXmlNode machineRole = reference.AddResourceNode(typeResourceMachineRole, machineRoleGroup);
        const int nRole = CResourceReference::GetNodeId(role);
        const int nTeam = CResourceReference::GetNodeId(team);
        const int nMachineRole = CResourceReference::GetNodeId(machineRole);
        CXmlNode employee;
        AddPerson(reference, QStringLiteral("Anna"), QStringLiteral("Miller"), employee);
        CResourceReference::SetNodeEmployeeRoleId(employee, nRole);
        CResourceReference::SetNodeTeamId(employee, nTeam);
        CXmlNode second;
        AddPerson(reference, QString(), QStringLiteral("Fox"), second);
        CResourceReference::SetNodeTeamId(second, nTeam);
        CXmlNode machineGroup;
        const CXmlNode machine = reference.AddResourceNode(typeResourceMachine, machineGroup);
        CResourceReference::SetNodeName(machineGroup, QStringLiteral("Digger"));
        CResourceReference::SetNodeMachineRoleId(machine, nMachineRole);
        CResourceReference::SetNodeTeamId(machine, nTeam);

        struct SCase {
            const char* pszName;
            int nType;
            int nId;
            const char* pszExpected;
        };
        const SCase cases[] = {
            {"employee role", typeResourceEmployeeRole, nRole, "Miller, Anna"},
            {"team: employees only", typeResourceTeam, nTeam, "Miller, Anna|Fox"},
            {"machine role: the machine's group names it", typeResourceMachineRole, nMachineRole, "Digger"},
            {"machine", typeResourceMachine, CResourceReference::GetNodeId(machine), ""},
            {"customer", typeProjectCustomer, 1101, ""},
        };
        for (const SCase& c : cases) {
            QStringList names{QStringLiteral("stale")};
            reference.GetReferencingResources(CXmlNode(), c.nType, c.nId, names);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszExpected), Join(names));
        }
        SetAttributStringXML(machine, u"name", u"Big one");
        QStringList names;
        reference.GetReferencingResources(CXmlNode(), typeResourceMachineRole, nMachineRole, names);
        CPPUNIT_ASSERT_EQUAL(std::string("Big one"), Join(names));
    }

    void testNodeOperations()
    {
        CResourceReference reference;
        const CXmlNode first = AddCalendar(reference, u"A", u"");
        const CXmlNode second = AddCalendar(reference, u"B", u"");
        CPPUNIT_ASSERT(IsSameDomNode(first, reference.GetNodeCalendar(1)));
        CPPUNIT_ASSERT(IsSameDomNode(CXmlNode(), CXmlNode()));
        CPPUNIT_ASSERT(!IsSameDomNode(first, CXmlNode()));
        CPPUNIT_ASSERT(!IsSameDomNode(first, second));

        CQArray<CNodeHelper> array;
        array.Add(CNodeHelper{first, 7});
        errno = 0;
        CPPUNIT_ASSERT(!array.QuickSort(array.GetSize()));
        CPPUNIT_ASSERT_EQUAL(EINVAL, errno);
        array.Add(CNodeHelper{second, 3});
        CPPUNIT_ASSERT(array.QuickSort(array.GetSize()));
        CPPUNIT_ASSERT_EQUAL(3, array[0].m_nId);
        CPPUNIT_ASSERT(array[0].m_pNode == second);

        // The calendar managers go with their calendars.
        reference.BuildCaches();
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), reference.m_mapCalendarManager.size());
        CResourceReference::DeleteCalendarManagers(reference.m_mapCalendarManager);
        CPPUNIT_ASSERT(reference.m_mapCalendarManager.isEmpty());
    }

    void testIdCursor()
    {
        const CXmlDocument document = CXmlDocument::Create();
        InitDocumentXML(document, u"list");
        for (int nId : {1, 2, 7, 9})
            SetAttributIntXML(document.GetDocumentElement().AppendChild(document.CreateElement(u"item")), u"id", nId);
        CNodeIdCursor cursor(document.GetDocumentElement().SelectNodes(u"item"));
        struct SCase {
            int nAsk;
            int nFound; // 0 for none
            int nCursor;
        };
        static const SCase cases[] = {{2, 2, 2}, {5, 0, 2}, {9, 9, 4}, {1, 0, 4}};
        for (const SCase& c : cases) {
            const CXmlNode found = cursor.FindById(c.nAsk);
            const std::string strName = "ask " + std::to_string(c.nAsk);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, c.nFound, found.IsNull() ? 0 : GetAttributIntXML(found, u"id", 0));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, c.nCursor, cursor.m_nIndex);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPoolUsageTest, "Pool");
