#pragma once

// A project read from a project file or from the integration server, inserted into the open
// project as a subproject or as tasks. The read project is a root pack of its own (P) until
// it joins the target pack; the scheduling and the joining run inside the caller's command
// bracket, which also answers for the selection and the views.
#include <QList>
#include <QPoint>
#include <QString>

class CPack;
class CTask;

class CProjectInsertion
{
public:
    // A read project whose largest id is above this gets new ids.
    static constexpr qint64 nMaxKeptId = 10000;

    // Reads the project file into the empty root pack pInsert through the load archive (4 KiB
    // buffer, the file opened for reading alone). A project whose largest id is above
    // nMaxKeptId is renumbered by network level and its children sorted. False when the file
    // cannot be read or holds no project of a readable schema; then *pstrError (when given)
    // names the file and why, no box has shown, and pInsert holds whatever was read and is
    // to be deleted.
    static bool ReadProjectFile(const QString& strPath, CPack* pInsert, QString* pstrError = nullptr);

    // The earliest start the target pack allows its children: its own start when it is fixed
    // or the root, else the nearest fixed start above it.
    static qint64 GetEarliestStart(const CPack* pTarget);

    // Schedules P before it joins the target: a forward pass from P's own start (mode 0) for
    // a subproject, or from the insertion start (mode 1, P's start moved there first when
    // one is given) for tasks; then P takes the outline number, the box position and the
    // target's step time, every shape of P gets a new UUID, and a forward pass in mode 3 from
    // the target's earliest start runs inside the temporary links of P's incompatibility
    // groups, followed by the roll-up.
    static void Schedule(CPack* pInsert, const CPack* pTarget, bool bAsSubproject, qint64 tInsertStart, qint64 nWbsCode,
                         QPoint point);

    // P joins the target as a subproject at outline position nWbsCode (children at or after
    // it move one up): P and its shapes, ordered by their old ids, take consecutive ids after
    // the largest id of pRoot; P drops a pool copy of its own and borrows the root's (mode 2).
    static void InsertAsSubproject(CPack* pInsert, CPack* pTarget, CPack* pRoot, qint64 nWbsCode);

    // P's tasks join the target: the links, incompatibility groups and shared resources of P
    // and its sub-packs move into the target; then each task in outline order takes the next
    // id after the largest of pRoot, the outline numbers nWbsCode, nWbsCode + 1, ... (children
    // at or after nWbsCode move up) and a new UUID. P is deleted. Answers the tasks in that
    // order.
    static QList<CTask*> InsertAsTasks(CPack* pInsert, CPack* pTarget, CPack* pRoot, qint64 nWbsCode);
};
