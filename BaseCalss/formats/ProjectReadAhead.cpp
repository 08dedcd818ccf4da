#include "BaseCalss/formats/ProjectReadAhead.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/LazyConfig.h"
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

// Reads part nPart of nParts of the elements with read (element) into results; those that
// cannot be read alone stay empty.
template <class T, class Read>
void ReadRange(const std::vector<_xmlNode*>& elements, std::vector<T>& results, size_t nPart, size_t nParts,
               CXmlConcurrentReads& scope, Read read)
{
    const size_t nCount = elements.size();
    for (size_t i = nCount * nPart / nParts; i < nCount * (nPart + 1) / nParts; ++i) {
        try {
            T result = read(CXmlNode(elements[i]));
            if (!scope.TakeRefused())
                results[i] = std::move(result);
        } catch (...) {
            scope.TakeRefused();
        }
    }
}

// Part nPart of nParts of each list.
void ReadPart(const CProjectReadAhead::SElements& elements, std::vector<std::unique_ptr<CTask>>& tasks,
              std::vector<std::unique_ptr<CLazyConfig>>& configs, std::vector<std::optional<SSerialXml>>& links,
              size_t nPart, size_t nParts)
{
    CXmlConcurrentReads scope;
    // A task's read registers it under its id, for the reads after it: here in a map of this
    // part's own, left again right after the read (the task may be dropped), so that no read
    // finds another task of the part.
    CMapShapes mapShapes(17, 10);
    ReadRange(elements.tasks, tasks, nPart, nParts, scope, [&mapShapes](const CXmlNode& element) {
        auto pTask = std::make_unique<CTask>();
        struct SLeave {
            CMapShapes& mapShapes;
            const CTask& task;
            ~SLeave() { mapShapes.RemoveKey(task.m_nId); }
        } leave{mapShapes, *pTask};
        pTask->LoadXML(element, mapShapes);
        pTask->m_pParent = nullptr;
        return pTask;
    });
    ReadRange(elements.configs, configs, nPart, nParts, scope, [](const CXmlNode& element) {
        auto pConfig = std::make_unique<CLazyConfig>();
        pConfig->Get().LoadXML(element);
        return pConfig;
    });
    ReadRange(elements.links, links, nPart, nParts, scope,
              [](const CXmlNode& element) { return std::optional<SSerialXml>(SSerialXml::Read(element)); });
}

template <class T>
void Index(const std::vector<_xmlNode*>& elements, const std::vector<std::unique_ptr<T>>& objects,
           std::unordered_map<const _xmlNode*, size_t>& index)
{
    index.reserve(elements.size());
    for (size_t i = 0; i < elements.size(); ++i)
        if (objects[i])
            index.emplace(elements[i], i);
}

} // namespace

CProjectReadAhead::CProjectReadAhead() = default;

CProjectReadAhead::~CProjectReadAhead() = default;

size_t CProjectReadAhead::Taken()
{
    return g_nTaken.load();
}

void CProjectReadAhead::SetParallel(size_t nMinTasks, size_t nThreads)
{
    g_nMinTasks = nMinTasks;
    g_nThreads = nThreads;
}

bool CProjectReadAhead::Read(SElements&& elements, const std::function<void()>& alongside)
{
    const size_t nThreads = ThreadCount();
    if (nThreads < 2 || elements.tasks.size() < std::max<size_t>(g_nMinTasks.load(), 2))
        return false;
    m_elements = std::move(elements);
    m_tasks.resize(m_elements.tasks.size());
    m_configs.resize(m_elements.configs.size());
    m_links.resize(m_elements.links.size());
    const size_t nParts = std::min(nThreads, m_elements.tasks.size());
    std::vector<std::thread> threads;
    threads.reserve(nParts);
    // A part whose thread cannot start is read by no one here: the walk reads it.
    for (size_t nPart = 0; nPart < nParts; ++nPart) {
        try {
            threads.emplace_back(ReadPart, std::cref(m_elements), std::ref(m_tasks), std::ref(m_configs),
                                 std::ref(m_links), nPart, nParts);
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
    Index(m_elements.tasks, m_tasks, m_taskIndex);
    Index(m_elements.configs, m_configs, m_configIndex);
    return true;
}

CTask* CProjectReadAhead::TakeTask(const CXmlNode& element)
{
    if (m_taskIndex.empty())
        return nullptr;
    const auto it = m_taskIndex.find(element.GetRaw());
    if (it == m_taskIndex.end())
        return nullptr;
    CTask* pTask = m_tasks[it->second].release();
    m_taskIndex.erase(it);
    ++g_nTaken;
    return pTask;
}

bool CProjectReadAhead::TakeConfig(const CXmlNode& element, CLazyConfig& config)
{
    if (m_configIndex.empty())
        return false;
    const auto it = m_configIndex.find(element.GetRaw());
    if (it == m_configIndex.end())
        return false;
    config.CopyFrom(*m_configs[it->second]);
    m_configs[it->second].reset();
    m_configIndex.erase(it);
    ++g_nTaken;
    return true;
}
