#pragma once

// The resource-assignment assistant sheet as the document sees it: shown modally on a
// session (CAssistantSession: the pack, the mode 0 add employees, 1 remove employees, 2 add
// machines, 3 remove machines, 4 keep employee roles, 5 keep machine roles, the tasks the
// mode may change). Its pages read the session's lists and candidate rows and leave their
// choices in it; when the sheet ends with its finish button the document runs the session
// (CAssistantSession::Finish). The window side registers its sheet (SetAssistantSheetRunner);
// tests register a scripted one.
class CAssistantSession;

class IAssistantSheetRunner
{
public:
    // The framework's wizard-finish result.
    static constexpr int nResultFinish = 12325;

    virtual ~IAssistantSheetRunner() = default;
    // Runs the sheet on the session; nResultFinish when the user finished it.
    virtual int DoModal(CAssistantSession& session) = 0;
};

IAssistantSheetRunner* GetAssistantSheetRunner();
// Registers the sheet; returns the one registered before.
IAssistantSheetRunner* SetAssistantSheetRunner(IAssistantSheetRunner* pSheet);
