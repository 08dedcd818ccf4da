#include "Main/ViewRebuild.h"

#include "BaseMcp/McpHandOff.h"

void EndViewRebuild()
{
    g_nViewRebuilds.fetch_sub(1);
}

CViewRebuildScope::CViewRebuildScope()
{
    g_nViewRebuilds.fetch_add(1);
}

CViewRebuildScope::~CViewRebuildScope()
{
    EndViewRebuild();
}
