#pragma once

#include <QList>
#include <QtGlobal>

#include <vector>

class CControlConfig;
class CPack;
class CProgressPosition;
class CResourceFilter;
class CResourceInfos;
class CResourceReference;
class CResourceShareds;
class CTask;

// What the capacity engine hands the distribution.
struct SCapacityDistributionInput {
    CResourceInfos* pInfos = nullptr;
    const CResourceFilter* pFilter = nullptr; // working filter A
    const std::vector<CTask*>* pTasks = nullptr;
    CResourceReference* pReference = nullptr;
    CPack* pPack = nullptr;
    qint64 tFrom = 0; // window; set when both are non-zero
    qint64 tTo = 0;
    qint64 nStepTime = 3600;
    const CControlConfig* pLayout = nullptr; // member sort settings
    bool bGrouping = false;
    CProgressPosition* pProgress = nullptr;
};

// The capacity distribution of the employee and machine capacity views: cuts the build
// range into elementary steps and, step by step, spreads each member's availability (per
// person, or machine group) over the role rows it can serve: first along the tasks where
// it is assigned in that role, then its free capacity by priority and need. Leaves the
// step list and, per row, one capacity curve per member. Each curve's step volumes are
// computed once; additions within a step start from the curves' point indexes; the tasks
// of a row are swept by start, so a step touches only the tasks that overlap it.
void DistributeCapacity(const SCapacityDistributionInput& input);

// The distribution keeps the addresses of the rows' working records from its second step on;
// with this set it looks them up in every step instead (the tests compare the two).
void SetCapacityDistributionLookups(bool bEveryStep);
