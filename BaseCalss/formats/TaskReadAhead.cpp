#include "BaseCalss/formats/TaskReadAhead.h"

#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Task.h"
#include "foundation/XmlConcurrentReads.h"
#include "foundation/XmlNode.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>

namespace
{

std::atomic<size_t> g_nMinTasks{2000};
std::atomic<size_t> g_nThreads{0};
std::atomic<size_t> g_nTaken{0};
constexpr size_t kMostThreads = 4;

size_t ThreadCount()
{
    static const size_t s_nProcessors = std::thread::hardware_concurrency();
    const size_t nThreads = g_nThreads.load();
    return nThreads != 0 ? nThreads : std::clamp<size_t>(s_nProcessors, 1, kMostThreads);
}

// Reads the elements [nFirst, nLast) into tasks; the ones that cannot be read alone stay null.
void ReadRange(const std::vector<_xmlNode*>& elements, std::vector<std::unique_ptr<CTask>>& tasks, size_t nFirst,
               size_t nLast)
{
    CXmlConcurrentReads scope;
    // The read registers the task under its id: in a map of this range's own, dropped.
    CMapShapes mapShapes(1021, 64);
    for (size_t i = nFirst; i < nLast; ++i) {
        try {
            auto pTask = std::make_unique<CTask>();
            pTask->LoadXML(CXmlNode(elements[i]), mapShapes);
            if (scope.TakeRefused())
                continue;
            pTask->m_pParent = nullptr;
            tasks[i] = std::move(pTask);
        } catch (...) {
            scope.TakeRefused();
        }
    }
}

} // namespace

CTaskReadAhead::~CTaskReadAhead() = default;

size_t CTaskReadAhead::TasksTaken()
{
    return g_nTaken.load();
}

void CTaskReadAhead::SetParallel(size_t nMinTasks, size_t nThreads)
{
    g_nMinTasks = nMinTasks;
    g_nThreads = nThreads;
}

bool CTaskReadAhead::Read(std::vector<_xmlNode*>&& elements, const std::function<void()>& alongside)
{
    const size_t nThreads = ThreadCount();
    if (nThreads < 2 || elements.size() < std::max<size_t>(g_nMinTasks.load(), 2))
        return false;
    m_elements = std::move(elements);
    m_tasks.resize(m_elements.size());
    const size_t nCount = m_elements.size();
    const size_t nParts = std::min(nThreads, nCount);
    std::vector<std::thread> threads;
    threads.reserve(nParts);
    // A range whose thread cannot start is read by no one here: the walk reads it.
    for (size_t nPart = 0; nPart < nParts; ++nPart) {
        try {
            threads.emplace_back(ReadRange, std::cref(m_elements), std::ref(m_tasks), nCount * nPart / nParts,
                                 nCount * (nPart + 1) / nParts);
        } catch (const std::system_error&) {
            break;
        }
    }
    const auto joinAll = [&threads] {
        for (std::thread& thread : threads)
            thread.join();
    };
    try {
        alongside();
    } catch (...) {
        joinAll();
        throw;
    }
    joinAll();
    m_index.reserve(nCount);
    for (size_t i = 0; i < nCount; ++i)
        if (m_tasks[i])
            m_index.emplace(m_elements[i], i);
    return true;
}

CTask* CTaskReadAhead::Take(const CXmlNode& element)
{
    if (m_index.empty())
        return nullptr;
    const auto it = m_index.find(element.GetRaw());
    if (it == m_index.end())
        return nullptr;
    CTask* pTask = m_tasks[it->second].release();
    m_index.erase(it);
    ++g_nTaken;
    return pTask;
}
