#pragma once

// The resource kind: indexes every per-kind table of the pool, the packs and the tasks.
// Kinds 0-5 are the resource kinds of tasks, 6-8 describe projects.
enum TYPERESOURCE {
    typeResourceEmployeeRole = 0,
    typeResourceTeam = 1,
    typeResourceEmployee = 2,
    typeResourceMaterial = 3,
    typeResourceMachineRole = 4,
    typeResourceMachine = 5,
    typeProjectCategory = 6,
    typeProjectStatus = 7,
    typeProjectCustomer = 8,
};

// Number of pool kinds (0-8) and of task resource kinds (0-5).
inline constexpr int g_nPoolKindCount = 9;
inline constexpr int g_nResourceKindCount = 6;
