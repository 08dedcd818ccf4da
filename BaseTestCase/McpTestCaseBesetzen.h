#pragma once

// The shared routines of the suite's assignment tests that work on the model and on answers.
#include "BaseMcp/McpJson.h"

#include <QString>

class CPack;

// Turns the three tasks' own assignments of the machine into one shared use of the deepest
// pack holding all three (appended to its machine list), directly in the model: no command
// bracket, no undo step, no scheduling pass. Fails the test when a uuid names no task or a
// task has no own assignment of the machine. Result: the shared use's utilisation, the
// largest of the three removed ones.
double ShareMachineInModel(CPack* pMainPack, int nMachineId, const QString strTaskUuid[3]);
// The top-level entries of an "elements" array of type "task" that carry "sharedAssignments".
int CountSharedTasks(const CMcpJson& elements);
