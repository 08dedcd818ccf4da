#pragma once

// The room the archives of a test case may take in memory. User-interface thread only, like
// the commands that save a test case.
#include <QtGlobal>

class CMemFile;

class CTestCaseRoom
{
public:
    // The most bytes one archive may take; 0 (the default) sets no limit. Tests set it to
    // make the archive's write fail.
    static qint64 s_nLimit;
    // With a limit, makes the file a fixed buffer of that size, which refuses the bytes past
    // its end.
    static void Apply(CMemFile& file);
};
