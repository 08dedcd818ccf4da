#pragma once

#include "BaseCalss/calendar/ResourceQuantitysCache.h"
#include "BaseCalss/capacity/MapResourceId2Quantitys.h"
#include "BaseCalss/capacity/ResourceCapacity.h"
#include "BaseCalss/model/TaskInfo.h"
#include "BaseCalss/resources/ResourceAmounts.h"
#include "platform/MapPlus.h"

#include <QList>
#include <QString>
#include <QtGlobal>

class CArchive;
class CMapShapes;
class CPack;
class CResourceReference;

// One row of the capacity data: the demand of the project's tasks on one pool resource (or
// role), with its volume and cost figures, its contributing tasks and, in the capacity
// views, the capacity its members give it. Times are model time; a curve's value is a rate
// in resource units (1.0 = one resource full time); volumes are rate x seconds. The row owns
// its lists, curves and maps, not the project-group pack or the tasks.
class CResourceInfo
{
public:
    static constexpr qint64 timeNoStart = 4294967295; // earliest start while the row has no task

    CResourceInfo(int nKind, int nResourceId, int nSequence);
    ~CResourceInfo();
    CResourceInfo(const CResourceInfo&) = delete;
    CResourceInfo& operator=(const CResourceInfo&) = delete;

    // Releases the lists, curves and maps.
    void RemoveAll();

    // The capacity curve of a member; null when the member has none.
    CResourceQuantitysCache* GetMemberQuantitys(int nMemberId) const;
    // The priority of the project-group pack; 1 without one.
    double GetPriority() const;
    // Whether the project group allows the team: no group, an empty restriction list (the
    // group pack's team list, else the one its parent finds), or the team in the list.
    bool IsTeamAllowed(int nTeamId) const;
    // The same for the team of at least one of the members.
    bool IsAnyTeamAllowed(CResourceReference* pReference, int nMemberKind, const QList<int>& lstMemberIds) const;
    // Demand that the members' capacity does not cover within [tFrom, tTo): per positive
    // demand segment h, overlap x h minus the integral of min(h, capacity); segments adding
    // 1 or less are ignored.
    double GetVolume(qint64 tFrom, qint64 tTo) const;

    // Archive form of one row (see CResourceInfos::SerializeInfos).
    void Serialize(CArchive& ar, CMapShapes* pMapShapes);
    // Stored fields equal (doubles exactly); kind, unit text and unstored curves not compared.
    bool IsEqual(const CResourceInfo& other) const;

    int m_nKind;
    int m_nResourceId;
    int m_nSequence;
    double m_dOverloadVolume = 0.0;
    double m_dTotalVolume = 0.0;
    double m_dLowestCostRate = 0.0;
    double m_dHighestCostRate = 0.0;
    double m_dTotalCost = 0.0;
    double m_dLowestRate = 0.0;
    double m_dPeakRate = 0.0;
    qint64 m_timeEarliestStart = timeNoStart;
    qint64 m_timeLatestFinish = 0;
    CPack* m_pProjectGroup = nullptr;
    QString m_strUnit;
    CResourceAmounts m_amounts;
    CResourceQuantitysCache m_quantitysDemand;
    CResourceQuantitysCache m_quantitysAssignedCount;
    CResourceQuantitysCache m_quantitysAssignedUnits;
    CResourceQuantitysCache m_quantitysBooked;
    CTaskInfos m_taskInfos;
    QList<int> m_arrMembers;
    CMapResourceId2Quantitys m_mapMemberQuantitys;
    CMapPlus<int, double> m_mapMemberOverloads;
    CMapResourceId2Quantitys m_mapGroupedQuantitys;
    CMapResourceId2Capacity m_mapCapacitys;

private:
    // The team restriction list of the project group; empty for none.
    QList<int> GetAllowedTeams() const;
};
