#pragma once

// Programmer errors: VELM_ASSERT writes the condition, file and line to the trace log and
// standard error, then recovers. With VELM_ASSERT_FATAL=1 in the environment (the test
// runner sets it) a failed assertion aborts, so the suites catch it.
#define VELM_ASSERT(cond) \
    ((cond) ? true : (::VelmAssertFailed(#cond, __FILE__, __LINE__), false))

void VelmAssertFailed(const char* pszCondition, const char* pszFile, int nLine);
