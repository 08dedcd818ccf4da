#pragma once

// Runs the pool editor sheet for the frame's and the view's pool commands.
#include "BaseCalss/document/ResourceSheetRunner.h"

class CResourceSheetRunner : public IResourceSheetRunner
{
public:
    // The sheet over a copy of pool; on OK the copy goes back into pool.
    bool RunResourceSheet(CResourceReference& pool, const SResourceSheetRequest& request) override;

    // Makes this runner the registered one (program start).
    static void Register();
};
