// The tools that put one resource of the pool on one task, change that assignment or take
// it off again: role, machine role, machine, material and person. Quantity 0 removes.

#include "BaseMcp/McpAssignmentSchemas.h"
#include "BaseMcp/McpKeywords.h"
#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpToolFamilies.h"
#include "BaseMcp/McpSchemaShorthand.h"
#include "foundation/Format.h"

namespace
{
using namespace McpSchemaShorthand;

// taskUuid, the id, quantity and utilization: the shape of every kind but material.
CMcpJson UtilizationProperties(QStringView strIdKey, QStringView strIdDescription, QStringView strQuantityDescription)
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"taskUuid", McpSchemaProperty(u"string", u"UUID of the task"));
    Add(properties, strIdKey, McpSchemaProperty(u"integer", strIdDescription));
    Add(properties, u"quantity", McpSchemaProperty(u"integer", strQuantityDescription));
    Add(properties, u"utilization",
        McpSchemaDefault(McpSchemaUtilization(u"utilization greater than 0 up to 1 (defaults to 1)"),
                         CMcpJson::number(1)));
    return properties;
}

void RegisterAssignment(CMcpToolTable& table, QStringView strName, QStringView strTitle, QStringView strDescription,
                        const CMcpJson& properties, const char16_t* pszIdKey, const CMcpJson& outputSchema)
{
    McpRegisterTool(table, strName, mcpAccessWrite, mcpHintIdempotent, nullptr, strTitle, strDescription, properties,
                    McpSchemaRequired(u"taskUuid", pszIdKey, u"quantity"), outputSchema, CMcpJson::null());
}

void RegisterRole(CMcpToolTable& table)
{
    RegisterAssignment(
        table, u"velmorax_task_role_assignment_set", u"Assign role",
        u"Assigns a role (a professional qualification) from the existing pool to a task, or removes it again with "
        u"quantity 0. A role is the requirement, not the person: filling it with someone concrete goes through "
        u"velmorax_task_employee_assignment_set, and velmorax_task_role_assignment_derive works the other way round "
        u"and rebuilds roles out of the people already assigned. Machine kinds are the mirror case "
        u"(velmorax_task_machine_role_assignment_set). One undo step.",
        UtilizationProperties(u"roleId",
                              u"id of the qualification from velmorax_resource_pool_catalog_list with "
                              u"types:[\"role\"]",
                              u"how many people of this role; 0 removes the assignment"),
        u"roleId", McpSchemaTaskAssignmentResult(u"assignments", u"roleId", 0));
}

void RegisterMachineRole(CMcpToolTable& table)
{
    RegisterAssignment(
        table, u"velmorax_task_machine_role_assignment_set", u"Assign machine role",
        u"Assigns a machine role from the existing master data to a task, or removes it again with quantity 0. The "
        u"twin of velmorax_task_role_assignment_set for the machine park; one undo step.",
        UtilizationProperties(u"machineRoleId", u"id of the machine role from velmorax_resource_pool_catalog_list",
                              u"how many machines of this machine role; 0 removes the assignment"),
        u"machineRoleId", McpSchemaTaskAssignmentResult(u"machineRoleAssignments", u"machineRoleId", 4));
}

void RegisterMachine(CMcpToolTable& table)
{
    RegisterAssignment(
        table, u"velmorax_task_machine_assignment_set", u"Assign machine",
        u"Assigns one specific existing machine to a task, or removes that assignment with quantity 0. The twin of "
        u"velmorax_task_employee_assignment_set; machines carry neither an employment period nor an efficiency. It "
        u"touches one task - letting several tasks share one machine goes through velmorax_machine_sharing_create. "
        u"The master data stays untouched; an overload over time is a legitimate planning state and shows up in the "
        u"report. One undo step.",
        UtilizationProperties(u"machineId", u"id of the machine from velmorax_resource_pool_catalog_list",
                              u"1 assigns, 0 removes the assignment"),
        u"machineId", McpSchemaTaskAssignmentResult(u"machineAssignments", u"machineId", 5));
}

void RegisterMaterial(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"taskUuid", McpSchemaProperty(u"string", u"UUID of the task"));
    Add(properties, u"materialId",
        McpSchemaProperty(u"integer", u"id of the material from velmorax_resource_pool_catalog_list"));
    Add(properties, u"quantity",
        McpSchemaProperty(u"number", u"quantity in the metric of the material (> 0); 0 removes the assignment"));
    Add(properties, u"calculationMode",
        McpSchemaEnum(McpCalculationModeEnum(),
                      FormatText(u"calculation mode: %s (defaults to fixed). It says how 'quantity' becomes the "
                                 u"consumption: fixed = quantity, duration = duration[h] * quantity, effort = "
                                 u"effort[h] * quantity, deliverable = output quantity * quantity",
                                 McpCalculationModeNames())));
    Add(properties, u"notes", McpSchemaProperty(u"string", u"remark on this assignment"));
    RegisterAssignment(
        table, u"velmorax_task_material_assignment_set", u"Assign material",
        u"Assigns material from the existing master data to a task, or removes that assignment with quantity 0. "
        u"Material carries neither utilization nor capacity: it moves no dates but feeds the cost through quantity "
        u"and calculation mode. Calling it again changes the existing assignment. One undo step.",
        properties, u"materialId", McpSchemaMaterialAssignmentResult());
}

void RegisterEmployee(CMcpToolTable& table)
{
    RegisterAssignment(
        table, u"velmorax_task_employee_assignment_set", u"Assign person",
        u"Assigns one specific existing person to a task, or removes that assignment with quantity 0. It touches "
        u"one task - one person across many tasks goes through velmorax_resource_usage_set, and filling many tasks "
        u"at once through velmorax_task_resource_assignment_fill. The master data stays untouched; an overload over "
        u"time is a legitimate planning state and shows up in the report. One undo step.",
        UtilizationProperties(u"employeeId", u"id of the person from velmorax_resource_pool_catalog_list",
                              u"1 assigns, 0 removes the assignment"),
        u"employeeId", McpSchemaTaskAssignmentResult(u"employeeAssignments", u"employeeId", 2));
}
} // namespace

void McpRegisterAssignmentTools(CMcpToolTable& table)
{
    RegisterRole(table);
    RegisterMachineRole(table);
    RegisterMachine(table);
    RegisterMaterial(table);
    RegisterEmployee(table);
}
