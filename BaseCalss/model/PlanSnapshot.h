#pragma once

// What the baseline comparison reads of a baseline copy of a project, taken from the
// project itself instead of a copied tree: per pack its uuid, times and last finish (in
// the order the copy's GetAllPacks gives, its root last), per task its uuid, times and
// resource record (in GetAllTasks order). The resource records go through the archive
// forms, so that each holds what a copy read back from the archive would hold.
// CPack::ComparePlanSnapshots compares a tree with such snapshots as ComparePlan compares
// it with the selected baselines.
#include "BaseCalss/resources/Resource.h"

#include <QString>
#include <QtGlobal>

#include <deque>

class CPack;

class CPlanSnapshot
{
public:
    struct SPack {
        QString m_strUUID;
        qint64 m_timeStart = 0;
        qint64 m_timeFinish = 0;
        qint64 m_timeLastFinish = 0;
        qint64 GetLastFinishTime() const { return m_timeLastFinish; }
    };
    struct STask {
        QString m_strUUID;
        qint64 m_timeStart = 0;
        qint64 m_timeFinish = 0;
        CResource m_resource;
        qint64 GetDuration() const { return m_resource.GetDuration(); }
    };

    // Takes the project's tree as it stands.
    void Capture(const CPack& project);

    std::deque<SPack> m_packs;
    std::deque<STask> m_tasks;
};
