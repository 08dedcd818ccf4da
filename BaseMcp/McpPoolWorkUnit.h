#pragma once

// Discards the working copy of the resource pool that the pool's write tools may hold,
// with its locks. The server calls it on every stop.
void McpPoolWorkUnitDiscard();
