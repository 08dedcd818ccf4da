#pragma once

// The tasks, the packs' view configurations and the links' values of a large project XML tree
// read ahead on several threads, before the tree's reader walks it: each element is read into
// a new object of its own, which the reader then takes in place of reading the element itself.
// Such a read touches only its element's subtree and the new object; the reader still links
// each task into its pack and registers it in the id map where the walk meets it, and resolves
// the links' ends, so the result is the walk's alone. An element whose read failed, threw or needed the document's
// shared look-ups is left to the walk, which reads it (and raises its error) at its place. Owns what is not taken.
#include "BaseCalss/model/SerialXml.h"

#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class CLazyConfig;
class CTask;
class CXmlNode;
struct _xmlNode;

class CProjectReadAhead
{
public:
    // The elements to read: "task" elements, "config" elements of packs whose view
    // configuration is not made yet when the walk reads it, and "link" elements.
    struct SElements {
        std::vector<_xmlNode*> tasks;
        std::vector<_xmlNode*> configs;
        std::vector<_xmlNode*> links;
    };

    CProjectReadAhead();
    ~CProjectReadAhead();
    CProjectReadAhead(const CProjectReadAhead&) = delete;
    CProjectReadAhead& operator=(const CProjectReadAhead&) = delete;

    // Reads the elements when there are enough tasks, and runs alongside on the calling thread
    // meanwhile; else does nothing and returns false.
    bool Read(SElements&& elements, const std::function<void()>& alongside);
    // The task read for that element, now the caller's; null when there is none.
    CTask* TakeTask(const CXmlNode& element);
    // Makes config (not made yet) the configuration read for that element; false when there
    // is none.
    bool TakeConfig(const CXmlNode& element, CLazyConfig& config);
    // The values read for the link elements, in the order given (none for one not read, and
    // none at all when nothing was read ahead).
    const std::vector<std::optional<SSerialXml>>& GetLinks() const { return m_links; }

    // Trees of nMinTasks tasks or more are read ahead on up to nThreads threads in all (0:
    // one for each processor, up to four; 1: none). For tests, which compare with the walk.
    static void SetParallel(size_t nMinTasks, size_t nThreads);
    // How many objects read ahead were taken so far.
    static size_t Taken();

private:
    SElements m_elements;
    std::vector<std::unique_ptr<CTask>> m_tasks;
    std::vector<std::unique_ptr<CLazyConfig>> m_configs;
    std::vector<std::optional<SSerialXml>> m_links;
    std::unordered_map<const _xmlNode*, size_t> m_taskIndex;
    std::unordered_map<const _xmlNode*, size_t> m_configIndex;
};
