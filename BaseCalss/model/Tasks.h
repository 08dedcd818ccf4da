#pragma once

// A list of tasks.
#include "BaseCalss/pool/TypeResource.h"
#include "platform/TypedPtrListPlus.h"

#include <QString>

class CArchive;
class CMapShapes;
class CPack;
class CTask;

// A typed pointer list of tasks (block size 10). Never deletes its tasks: their pack does.
class CTasks : public CTypedPtrListPlus<CTask*>
{
public:
    CTasks() : CTypedPtrListPlus<CTask*>(10) {}

    // Cuts strText at blanks, reads each piece as a 64-bit id and appends the task the map
    // holds under it; unknown ids, packs and empty pieces are skipped.
    void ParseIdsText(const QString& strText, const CMapShapes& mapShapes);
    // The resources of kind nKind assigned to the listed tasks, by display name, joined by
    // "; "; role names (kinds 0 and 4) follow the summed quantity and a blank.
    void GetResourcesText(QString& strText, TYPERESOURCE nKind) const;
    // The deepest pack that holds every listed task (the rule of CGroup::GetCommonPack);
    // null for an empty list or tasks of different trees. O(tasks x depth).
    CPack* GetCommonPack() const;
    // Storing: the count (32-bit) and each task's record. Loading: reads the count, then
    // each task, appends it and enters it into the map (when given) by its id. The loaded
    // tasks belong to the caller.
    void Serialize(CArchive& ar, CMapShapes* pMapShapes);
};
