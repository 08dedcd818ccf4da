#include "BaseCalss/document/AssistantSheetRunner.h"

#include <utility>

namespace
{
IAssistantSheetRunner* s_pAssistantSheet = nullptr;
} // namespace

IAssistantSheetRunner* GetAssistantSheetRunner()
{
    return s_pAssistantSheet;
}

IAssistantSheetRunner* SetAssistantSheetRunner(IAssistantSheetRunner* pSheet)
{
    return std::exchange(s_pAssistantSheet, pSheet);
}
