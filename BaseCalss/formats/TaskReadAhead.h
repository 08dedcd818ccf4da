#pragma once

// The tasks of a large project XML tree read ahead on several threads, before the tree's
// reader walks it: each task element is read into a new task of its own, which the reader
// then takes in place of reading the element itself. A task's read touches only its element's
// subtree and the new task; the reader still links each task into its pack and registers it
// in the id map where the walk meets it, so the result is the walk's alone. An element whose
// read failed, threw or needed the document's shared look-ups is left to the walk, which reads
// it (and raises its error) at its place. Owns the tasks not taken.
#include <QtGlobal>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class CTask;
class CXmlNode;
struct _xmlNode;

class CTaskReadAhead
{
public:
    CTaskReadAhead() = default;
    ~CTaskReadAhead();
    CTaskReadAhead(const CTaskReadAhead&) = delete;
    CTaskReadAhead& operator=(const CTaskReadAhead&) = delete;

    // Reads the task elements when there are enough of them, and runs alongside on the
    // calling thread meanwhile; else does nothing and returns false.
    bool Read(std::vector<_xmlNode*>&& elements, const std::function<void()>& alongside);
    // The task read for that element, now the caller's; null when there is none.
    CTask* Take(const CXmlNode& element);

    // Trees of nMinTasks tasks or more are read ahead on up to nThreads threads in all (0:
    // one for each processor, up to four; 1: none). For tests, which compare with the walk.
    static void SetParallel(size_t nMinTasks, size_t nThreads);
    // How many tasks read ahead were taken so far.
    static size_t TasksTaken();

private:
    std::vector<_xmlNode*> m_elements;
    std::vector<std::unique_ptr<CTask>> m_tasks;
    std::unordered_map<const _xmlNode*, size_t> m_index;
};
