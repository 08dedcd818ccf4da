#pragma once

#include "BaseMcp/McpElementForms.h"
#include "BaseMcp/McpJsonTextWriter.h"

#include <QList>

#include <string>
#include <unordered_map>

class CPack;
class CResourceReference;
class CShape;
class CTask;

// The project tree answer written straight as JSON text: the same bytes as the value that
// McpElementTreeJson and the tree reader's header and dependency members build, serialised
// (members in the library's sorted order), in one pass and without the value tree. Pool
// names, ranks and metrics are looked up once per resource and answer. A pool of null
// leaves them out, as the value forms do. Pure reader of the model; user-interface thread.
class CMcpElementTreeWriter
{
public:
    CMcpElementTreeWriter(std::string& strOut, CResourceReference* pPool, bool bPositionRange);

    // The whole answer: the main pack's element object with the header members and the
    // dependencies. pRoots: the roots to start at (null: the main pack with nDepth).
    // pEmitted: the elements written, for the dependency filter (null: every link).
    void ProjectTree(const CPack& main, const QList<CShape*>* pRoots, int nDepth, const CMcpEmittedSet* pEmitted);
    // One element object as McpElementTreeJson builds it.
    void Element(const CShape& element, bool bProject, int nDepth);

    // The elements the answer writes at the depth, as McpElementTreeJson collects them.
    static void CollectEmitted(const CShape& element, int nDepth, CMcpEmittedSet& emitted);

    // Whether ProjectTree of the whole tree (every depth, without the position range) can be
    // written: every date it writes within the formattable range and every number finite.
    // Looks at those values only, without writing (a walk over the tasks, their assignments
    // and the links); kept next to the writer so that both name the same values. A tree of
    // nMinTasksOnThreads tasks or more is looked at on a few threads.
    static constexpr qsizetype nMinTasksOnThreadsDefault = 8192;
    static constexpr size_t nMaxCheckThreads = 4;
    static bool IsWritable(const CPack& main, qsizetype nMinTasksOnThreads = nMinTasksOnThreadsDefault);

    // Whether a number that is not finite was written (the text is then no JSON).
    bool HasNonFinite() const { return m_writer.HasNonFinite(); }
    bool IsComplete() const { return m_writer.IsComplete(); }

private:
    void Pack(const CPack& pack, bool bProject, int nDepth);
    void Task(const CTask& task);
    void Children(const CPack& pack, int nDepth);
    void Assignments(const CTask& task, int nKind);
    void Material(const CTask& task, int nId, double dQuantity, int nCalculate, const QString& strNotes);
    void SharedAssignments(const CTask& task);
    bool HasSharedAssignments(const CTask& task) const;
    void PreferredTeams(const CPack& pack);
    void Header(const CPack& main);
    void Dependencies(const CPack& main, const CMcpEmittedSet* pEmitted);
    void DateTime(qint64 tTime);
    void Wbs(const CShape& element);

    // The pool's name of a resource (roles and machine roles by their group), its rank and
    // its metric, as UTF-8.
    const std::string& PoolName(int nKind, int nId);
    const std::string& Rank(int nId);
    const std::string& Metric(int nId);

    std::string& m_strOut;
    CMcpJsonTextWriter m_writer;
    CResourceReference* m_pPool;
    bool m_bPositionRange;
    std::unordered_map<quint64, std::string> m_names;
    std::unordered_map<int, std::string> m_ranks;
    std::unordered_map<int, std::string> m_metrics;
    std::string m_strScratch;
};
