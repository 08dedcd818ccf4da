#include "dialogs/AssistantSheetRunner.h"

#include "BaseCalss/document/AssistantSession.h"
#include "dialogs/AssistantSheet.h"

namespace
{
CAssistantSheetRunner s_runner;
} // namespace

int CAssistantSheetRunner::DoModal(CAssistantSession& session)
{
    CAssistantSheet sheet(session.GetMode());
    sheet.SetSession(&session);
    return int(sheet.DoModal());
}

void CAssistantSheetRunner::Register()
{
    SetAssistantSheetRunner(&s_runner);
}

void CAssistantSheetRunner::Unregister()
{
    if (GetAssistantSheetRunner() == &s_runner)
        SetAssistantSheetRunner(nullptr);
}
