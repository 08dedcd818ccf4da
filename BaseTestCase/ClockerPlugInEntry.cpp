// The exported entry of the timing plug-in library, which an external CppUnit runner
// (DllPlugInTester, PlugInManager) looks up by name. The plug-in object is built on the
// first call (thread-safe) and lives until the process ends.
#include "BaseTestCase/ClockerPlugIn.h"

CPPUNIT_PLUGIN_EXPORT CppUnitTestPlugIn* cppunitTestPlugIn()
{
    static ClockerPlugIn plugIn;
    return &plugIn;
}
