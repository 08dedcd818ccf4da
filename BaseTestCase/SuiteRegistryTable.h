#pragma once

#include <QStringList>

#include <string>
#include <vector>

// The program's suite registries: each named registry holds the suite of one fixture class
// (registered by the suite's own source with CppUnit's named registration, which keeps the
// registry and the suite factory and takes the factory out again at exit while CppUnit's
// registry list still exists). The self-test mode runs one of them per process, "Regression"
// when the switch names none. Names are compared case-sensitively: a name of no row asks
// CppUnit for a registry that holds no test.
struct SSuiteRegistryRow {
    const char* pszRegistry;
    // The fixture class, the name of the suite the registry yields inside its own.
    const char* pszFixture;
};

// The rows in the order of the registrations at start-up.
const std::vector<SSuiteRegistryRow>& GetSuiteRegistryTable();
// Whether a row carries the name (exactly).
bool IsSuiteRegistryName(const std::string& strRegistry);
// The names of the rows, in order.
QStringList GetSuiteRegistryNames();
