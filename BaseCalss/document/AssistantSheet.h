#pragma once

// The resource-assignment assistant sheet as the document sees it: shown modally for a pack
// and a mode (0 add employees, 1 remove employees, 2 add machines, 3 remove machines, 4 keep
// employee roles, 5 keep machine roles), it makes its assignments on the pack's tasks and
// answers how it ended. The window side registers its sheet (SetAssistantSheet); tests
// register a recording one.
class CPack;

class CAssistantSheet
{
public:
    // The framework's wizard-finish result.
    static constexpr int nResultFinish = 12325;

    virtual ~CAssistantSheet() = default;
    // Runs the sheet for the pack in the mode; nResultFinish when the user finished it.
    virtual int DoModal(CPack* pPack, int nMode) = 0;
};

CAssistantSheet* GetAssistantSheet();
// Registers the sheet; returns the one registered before.
CAssistantSheet* SetAssistantSheet(CAssistantSheet* pSheet);
