#pragma once

#include "BaseCalss/capacity/MapTime2Item2D.h"
#include "BaseCalss/pool/SortHelper.h"
#include "platform/MapPlus.h"
#include "platform/QArray.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <map>
#include <memory>

class CControlConfig;
class CPack;
class CResourceInfo;
class CResourceInfos;
class CResourceNode;
class CResourceQuantitys;
class CResourceReference;
class CShape;

// The rows of one key of a structure level, keyed by the entry's sequence (-1 pool rows,
// 1, 2, 3 ... shared-resource rows). Owns its nodes.
class CMapResourceNode : public CMapPlus<qint64, CResourceNode*>
{
public:
    CMapResourceNode() : CMapPlus(17, 10) {}
    ~CMapResourceNode();
    CMapResourceNode(const CMapResourceNode&) = delete;
    CMapResourceNode& operator=(const CMapResourceNode&) = delete;

    // The nodes of this key by sequence ascending, appended.
    void GetSortedList(QList<CResourceNode*>& list) const;
};

// One level of resource-structure rows: key (a pool id, a pack id at the project level, -1
// for none) -> the rows of that key. Beside the map: the level's kind, its sorted keys and
// the caches of the group row that owns the level (text, capacity state and cell state per
// (from, to)). Owns its rows.
class CMapResourceNode2D : public CMapPlus<qint64, CMapResourceNode*>
{
public:
    CMapResourceNode2D() : CMapPlus(17, 10) {}
    ~CMapResourceNode2D();
    CMapResourceNode2D(const CMapResourceNode2D&) = delete;
    CMapResourceNode2D& operator=(const CMapResourceNode2D&) = delete;

    // Deletes every row and empties the caches.
    void RemoveAllNodes();

    // Sorts the entry into the rows level by level from index i0 of the level list.
    void InsertInfo(CResourceReference* pReference, int nRowKind, CResourceInfo* pInfo, const QList<int>& levels,
                    int i0 = 0);
    // Fills and sorts the sorted keys of this level for the sort mode (the view's task sort
    // setting).
    void BuildSortedRows(int nSortMode, bool bAscending, CPack* pPack, CResourceReference* pReference);
    // Every node of the level in map order (all keys, all sequences).
    void GetNodes(QList<CResourceNode*>& list) const;
    // The nodes in display order: sorted keys (when built), then sequences.
    void GetSortedNodes(QList<CResourceNode*>& list) const;
    // Depth-first visible rows.
    void GetVisibleNodes(QList<CResourceNode*>& list) const;
    qsizetype CountVisibleRows(bool bTaskChart, bool bTaskValue, bool bCapacity) const;
    // The cell text of the group row owning this level (cached per range).
    void GetCellText(QString& strText, int& nState, CResourceInfos& infos, const CShape* pShape,
                     const CControlConfig& layout, int nViewType, qint64 tFrom, qint64 tTo,
                     const CResourceNode* pOwner);

    int m_nLevelKind = 0;
    CQArray<CSortHelper> m_arraySorted;
    CMapTime2Item2D m_mapTexts;
    CMapTime2TypeItemCapacity2D m_mapCapacityStates;
    CMapTime2TypeItem2D m_mapStates;
};

// One row of a resource or capacity view: a group row (children, no entry) or a leaf (an
// entry of the capacity data). Owns its children and state cache, not its entry.
class CResourceNode
{
public:
    CResourceNode(qint64 nKey, int nLevelKind) : m_nKey(nKey), m_nLevelKind(nLevelKind) {}

    bool IsExpanded() const { return m_nExpanded == 1; }

    // Totals: a leaf's entry field, a group's combination over all rows below.
    qint64 GetEarliestStart() const;
    qint64 GetLatestFinish() const;
    double GetTasksVolume() const;
    double GetTotalCost() const;
    double GetOverloadVolume() const;
    double GetTotalVolume() const;
    void AddDemand(CResourceQuantitys& curve) const;
    void AddAssignedCount(CResourceQuantitys& curve) const;
    void AddAssignedUnits(CResourceQuantitys& curve) const;
    qint64 GetDemandDuration() const;
    double GetCountRatio() const;
    double GetUnitsRatio() const;

    // The time cell's text and capacity state of the row over [tFrom, tTo).
    void GetCellText(QString& strText, int& nState, CResourceInfos& infos, const CShape* pShape,
                     const CControlConfig& layout, int nViewType, qint64 tFrom, qint64 tTo);
    // The assignment state (TYPEITEM 0-6) of the row's cell, cached per range.
    int GetCellState(CResourceInfos& infos, CResourceReference* pReference, const CResourceQuantitys* pCandidate,
                     const CControlConfig& layout, qint64 tFrom, qint64 tTo);
    // The assignment state of one provider of a leaf's entry (a capacity row: the data's
    // member kind and the id), cached per provider and range.
    int GetMemberCellState(CResourceInfos& infos, CResourceReference* pReference, const CResourceQuantitys* pCandidate,
                           const CControlConfig& layout, int nMember, qint64 tFrom, qint64 tTo);

    // The leaf entries below (the own entry for a leaf).
    void CollectLeaves(QList<const CResourceNode*>& list) const;
    // The capacity entries of the row: a leaf's own, else those of all rows below.
    void GetInfos(QList<CResourceInfo*>& list) const;

    qint64 m_nKey;
    int m_nExpanded = -1;
    // The row the resource list gave the node; -1 while it is not listed.
    int m_nRow = -1;
    CMapResourceNode2D m_children;
    CResourceInfo* m_pInfo = nullptr;
    int m_nLevelKind = 12;
    CMapTime2TypeItem2D m_mapStates;
    // A leaf's cell texts and their capacity states per range (a group row keeps them in its
    // level), and its providers' states.
    CMapTime2Item2D m_mapTexts;
    CMapTime2TypeItemCapacity2D m_mapTextStates;
    std::map<int, std::unique_ptr<CMapTime2TypeItem2D>> m_mapMemberStates;
};

// The cell text of a capacity cell from demand x, capacity c, balance b and factor e.
void FormatCapacityCell(QString& strText, int& nState, int nDisplayType, double x, double c, double b, double e);
// The assignment state of (kind, id) in a row's cell over [tFrom, tTo).
int GetAssignmentState(CResourceInfos& infos, CResourceReference* pReference, const CResourceQuantitys* pCandidate,
                       const CControlConfig& layout, const CResourceInfo& info, qint64 tFrom, qint64 tTo, int nKind,
                       int nId);
