#pragma once

// The program-wide count of view rebuilds in progress (g_nViewRebuilds): the main view
// raises it when it starts building or reloading its view window and lowers it on every way
// out, an exception included. While it is above 0 the MCP hand-off refuses tool calls as
// busy. Changed with atomic operations; read on the user-interface thread.

// Lowers the count by one.
void EndViewRebuild();

// Raises the count for its lifetime.
class CViewRebuildScope
{
public:
    CViewRebuildScope();
    ~CViewRebuildScope();
    CViewRebuildScope(const CViewRebuildScope&) = delete;
    CViewRebuildScope& operator=(const CViewRebuildScope&) = delete;
};
