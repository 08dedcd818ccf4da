#pragma once

// Runs the position sheet for the document's position commands.
#include "BaseCalss/document/PositionSheetRunner.h"

class CPositionSheetRunner : public IPositionSheetRunner
{
public:
    int DoModal(CPack* pPack, SPositionResult& result) override;

    // Makes this runner the registered one (program start).
    static void Register();
};
