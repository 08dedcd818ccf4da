#include "BaseCalss/document/KeptMoveMemo.h"

#include "BaseCalss/model/TaskMoveMemo.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace
{

struct SKeptMemo {
    bool bKeep = true;
    std::unique_ptr<CTaskMoveMemo> pMemo;
};

std::mutex g_mutex;
std::unordered_map<const CKalmoroDoc*, SKeptMemo> g_memos;

} // namespace

CTaskMoveMemo* GetKeptMoveMemo(const CKalmoroDoc& doc)
{
    const std::lock_guard lock(g_mutex);
    SKeptMemo& kept = g_memos[&doc];
    if (!kept.bKeep)
        return nullptr;
    if (!kept.pMemo)
        kept.pMemo = std::make_unique<CTaskMoveMemo>(CTaskMoveMemo::SKept());
    return kept.pMemo.get();
}

void SetKeepMoveMemo(const CKalmoroDoc& doc, bool bKeep)
{
    const std::lock_guard lock(g_mutex);
    SKeptMemo& kept = g_memos[&doc];
    kept.bKeep = bKeep;
    if (!bKeep)
        kept.pMemo.reset();
}

void ForgetKeptMoveMemo(const CKalmoroDoc& doc)
{
    const std::lock_guard lock(g_mutex);
    g_memos.erase(&doc);
}
