#include "BaseCalss/document/EditCommandDialogs.h"

#include <utility>

namespace
{
CEditCommandDialogs* s_pEditCommandDialogs = nullptr;
} // namespace

CEditCommandDialogs* GetEditCommandDialogs()
{
    return s_pEditCommandDialogs;
}

CEditCommandDialogs* SetEditCommandDialogs(CEditCommandDialogs* pDialogs)
{
    return std::exchange(s_pEditCommandDialogs, pDialogs);
}
