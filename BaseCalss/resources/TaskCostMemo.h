#pragma once

#include <unordered_map>

class CTask;

// While one is alive, CTask::GetCost remembers each task's whole cost (no filter, no window,
// mode 0) the first time it is asked, and answers later questions from memory. For passes
// that read a project without changing it and ask for the same costs again and again: a
// writer gives every task and every pack above it its cost, so each task would be costed
// once per level. Scopes nest (the outermost one keeps the memory); one thread only, like
// the model.
class CTaskCostMemo
{
public:
    CTaskCostMemo();
    ~CTaskCostMemo();
    CTaskCostMemo(const CTaskCostMemo&) = delete;
    CTaskCostMemo& operator=(const CTaskCostMemo&) = delete;

    // The memory of the outermost live scope; null when none is alive.
    static std::unordered_map<const CTask*, double>* Active();

private:
    std::unordered_map<const CTask*, double> m_costs;
    bool m_bOutermost = false;
};
