#include "BaseMcp/McpPoolWorkUnit.h"

// The pool's write tools keep no working copy yet, so there is nothing to discard.
void McpPoolWorkUnitDiscard() {}
