#pragma once

// What the baseline comparison reads of a baseline copy of a project, taken from the
// project itself instead of a copied tree: per pack its uuid, times and last finish (in
// the order the copy's GetAllPacks gives, its root last), per task its uuid, times and
// resource record (in GetAllTasks order). The resource records are kept in their archive
// form, the form a copy read back from the archive is made of; CResourceMatch answers for
// a live record what comparing it with that read-back copy answers.
// CPack::ComparePlanSnapshots compares a tree with such snapshots as ComparePlan compares
// it with the selected baselines.
#include "foundation/Uuid.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <deque>
#include <memory>

class CArchive;
class CCompareFile;
class CPack;
class CResource;

class CPlanSnapshot
{
public:
    struct SPack {
        CUuid m_strUUID; // the shape's uuid as it holds it (its text when asked)
        qint64 m_timeStart = 0;
        qint64 m_timeFinish = 0;
        qint64 m_timeLastFinish = 0;
        qint64 GetLastFinishTime() const { return m_timeLastFinish; }
    };
    struct STask {
        CUuid m_strUUID; // the shape's uuid as it holds it (its text when asked)
        qint64 m_timeStart = 0;
        qint64 m_timeFinish = 0;
        qint64 m_nDuration = 0; // the resource record's duration
        // The record's bytes in m_resources: [m_nResourceFrom, m_nResourceTo).
        qint64 m_nResourceFrom = 0;
        qint64 m_nResourceTo = 0;
        qint64 GetDuration() const { return m_nDuration; }
    };

    // Tells whether a live resource record equals what the archive gives back of a task's
    // record in the snapshot (CResource::IsEqual with the copy read back). One match serves
    // any number of questions about its snapshot.
    class CResourceMatch
    {
    public:
        explicit CResourceMatch(const CPlanSnapshot& snapshot);
        ~CResourceMatch();
        CResourceMatch(const CResourceMatch&) = delete;
        CResourceMatch& operator=(const CResourceMatch&) = delete;

        bool IsEqual(const STask& plan, const CResource& live);

    private:
        const CPlanSnapshot& m_snapshot;
        std::unique_ptr<CCompareFile> m_pFile;
        std::unique_ptr<CArchive> m_pArchive;
    };

    // Takes the project's tree as it stands.
    void Capture(const CPack& project);
    // The task's resource record as the archive gives it back.
    void LoadResource(const STask& plan, CResource& resource) const;

    std::deque<SPack> m_packs;
    std::deque<STask> m_tasks;
    QByteArray m_resources;
};
