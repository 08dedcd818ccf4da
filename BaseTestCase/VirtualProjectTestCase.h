#pragma once

// The base of the assignment-calculation suites. In an empty document it builds a small pool
// of its own (the virtual pool: four calendars, three employee-role groups of two roles, 21
// virtual employees of two records each, three machine-role groups of two roles, twelve
// machines), installs it as the project's own pool, gives the project fixed dates and units
// (working days of the "Default" calendar, 8 hours), and creates the one task the tests work
// on (the virtual task), shown in the properties panel. The five date operations place the
// scenario; a derived suite overrides them. The three checking walks move a date or the
// duration across the project window through the panel and assert that the model takes each
// value unchanged.
//
// The document stays open between tests: a set-up that finds the project built only reads
// the ids back from the project's pool, in document order, which is creation order.
#include "BaseTestCase/SimulationTestCase.h"

#include "foundation/XmlNode.h"

#include <QString>

class CResourceReference;

class CVirtualProjectTestCase : public CSimulationTestCase
{
public:
    void setUp() override;

    // Adds the virtual task to the root pack and shows it in the panel.
    void CreateVirtualTask();
    // The checking walks.
    void changeFinishTime();
    void changeStartTime();
    void changeDuration();

    // The scenario's dates (model times) and the absences of virtual employee nIndex (days and
    // day ranges "dd.mm.yy[-dd.mm.yy]" separated by ";").
    virtual qint64 GetProjectStart();
    virtual qint64 GetProjectFinish();
    virtual qint64 GetTaskStart();
    virtual qint64 GetTaskFinish();
    virtual QString GetEmployeeExceptions(int nIndex);

    // Whether a walk enters a step whose date (or, for the duration walk, whose finish) falls on
    // the day tDay (midnight); every step by default. A suite that bounds its walks leaves
    // steps out here; the steps it enters are counted in m_nWalkSteps.
    virtual bool IsWalkDay(qint64 tDay);
    int m_nWalkSteps = 0;

    // Pool ids: roles 2g and 2g + 1 of role group g; records 2i and 2i + 1 of virtual
    // employee i; machine roles 2j and 2j + 1 of machine-role group j; machines 0-11.
    int m_nEmployeeRoleId[6] = {};
    int m_nEmployeeId[42] = {};
    int m_nMachineRoleId[6] = {};
    int m_nMachineId[12] = {};

private:
    void BuildVirtualProject();
    void ReadPoolIds();
    bool IsFreshDocument() const;
};

// The pool builders; each returns the new node. Calendar ids, role ids and the "cost" 48 of
// every record are those of the virtual pool.
CXmlNode AddTestCalendar(CResourceReference& pool, const QString& strName, const QString& strShift);
CXmlNode AddTestEmployeeRole(CResourceReference& pool, const QString& strGroup, const QString& strRole);
CXmlNode AddTestEmployeeRoleToGroup(CResourceReference& pool, const CXmlNode& group, const QString& strRole);
CXmlNode AddTestEmployee(CResourceReference& pool, const QString& strFirstName, const QString& strLastName, int nRoleId,
                         double dEfficiency, const QString& strAbsences, int nCalendarId);
CXmlNode AddTestEmployeeToGroup(CResourceReference& pool, const CXmlNode& employee, int nRoleId, double dEfficiency);
CXmlNode AddTestMachineRole(CResourceReference& pool, const QString& strGroup, const QString& strRole);
CXmlNode AddTestMachineRoleToGroup(CResourceReference& pool, const CXmlNode& group, const QString& strRole);
CXmlNode AddTestMachine(CResourceReference& pool, const QString& strName, int nMachineRoleId);
// The smaller pool of the MCP suites: calendar "Standard", three role groups of one role,
// four employees, one crane role and one crane.
void BuildMcpTestPool(CResourceReference& pool);
