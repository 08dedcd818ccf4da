#include "BaseCalss/resources/TaskCostMemo.h"

namespace
{

std::unordered_map<const CTask*, double>* s_pActive = nullptr;

} // namespace

CTaskCostMemo::CTaskCostMemo()
{
    if (!s_pActive) {
        s_pActive = &m_costs;
        m_bOutermost = true;
    }
}

CTaskCostMemo::~CTaskCostMemo()
{
    if (m_bOutermost)
        s_pActive = nullptr;
}

std::unordered_map<const CTask*, double>* CTaskCostMemo::Active()
{
    return s_pActive;
}
