#include "BaseCalss/document/AssistantSheet.h"

#include <utility>

namespace
{
CAssistantSheet* s_pAssistantSheet = nullptr;
} // namespace

CAssistantSheet* GetAssistantSheet()
{
    return s_pAssistantSheet;
}

CAssistantSheet* SetAssistantSheet(CAssistantSheet* pSheet)
{
    return std::exchange(s_pAssistantSheet, pSheet);
}
