#pragma once

#include "BaseCalss/capacity/MapResourceId2Quantitys.h"
#include "BaseCalss/capacity/MapTime2Item2D.h"
#include "BaseCalss/capacity/ResourceInfo.h"
#include "BaseCalss/capacity/ResourceNode.h"
#include "BaseCalss/capacity/Steps.h"
#include "BaseCalss/model/Packs.h"
#include "platform/TypedPtrArrayPlus.h"

#include <QList>
#include <QtGlobal>

class CArchive;
class CConfig;
class CMapShapes;
class CPack;
class CShape;

// The capacity data of the document: how much of each resource (or role) the plan needs,
// when, and how much there is. Rows (CResourceInfo) in the order the engine created them;
// row kind and member kind (TYPERESOURCE, 6 for none); per id block the summed demand of
// its members; the project groups; the step list of the last build; the resource-structure
// rows and the working seconds per time-scale step. Owns its rows, curves, steps and rows
// of the structure; not the project-group packs.
class CResourceInfos : public CTypedPtrArrayPlus<CResourceInfo*>
{
public:
    CResourceInfos() = default;
    ~CResourceInfos();
    CResourceInfos(const CResourceInfos&) = delete;
    CResourceInfos& operator=(const CResourceInfos&) = delete;

    // Deletes every row and empties the array.
    void RemoveAll();

    // Archive form: rows, row kind, member kind, block quantities, project groups. Reading
    // appends rows (kind 6); pack and task ids resolve through the map (an unknown pack is
    // skipped, an unknown task leaves a null task).
    void SerializeInfos(CArchive& ar, CMapShapes* pMapShapes);
    // Same kinds, counts, rows pairwise, block curves and project groups (in order).
    bool IsEqual(const CResourceInfos& other) const;

    // Post-processing (after BuildResourceInfos).
    // Overload volumes of the rows (views) or of the members per row (capacity views);
    // arrSteps: the pool's id step per kind.
    void BuildOverloadVolumes(const int* arrSteps);
    // Volume per time-scale step of every row and member curve, then of the block curves.
    void BuildScaleVolumes(const CConfig& config);
    // Working seconds of every time-scale step over the pack's span.
    void BuildDurationMap(CPack* pPack);
    // Rebuilds the structure rows from the rows in array order.
    void BuildResourceNodes(const QList<int>& levels, CPack* pPack);

    // Queries.
    int IsSameProjectGroup(const CPack* pFirst, const CPack* pSecond) const;
    double GetCapacityFactor(int nDisplayType, const CShape* pShape, qint64 tFrom, qint64 tTo, int nKind, int nId);
    double GetPeakCapacity() const;
    double GetPeakLoad(const QList<CResourceInfo*>& rows, qint64 tFrom, qint64 tTo) const;
    // The working seconds stored for (from, to); 0 when absent.
    qint64 GetDuration(qint64 tFrom, qint64 tTo) const;

    int m_nRowKind = 6;
    int m_nMemberKind = 6;
    CMapResourceId2Quantitys m_mapBlockQuantitys;
    CPacks m_packsProjectGroup;
    QList<int> m_arrStructureLevels;
    CSteps m_steps;
    CMapResourceNode2D m_mapResourceNodes;
    CMapTime2Duration2D m_mapDurations;
    // The pool the structure rows were built with (not owned).
    CResourceReference* m_pReference = nullptr;
};
