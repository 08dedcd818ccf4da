#pragma once

// Runs the build assistant sheet for the document's assistant commands.
#include "BaseCalss/document/AssistantSheetRunner.h"

class CAssistantSheetRunner : public IAssistantSheetRunner
{
public:
    int DoModal(CAssistantSession& session) override;

    // Makes this runner the registered one (program start); Unregister takes it back out
    // (shut-down) unless another one was registered since.
    static void Register();
    static void Unregister();
};
