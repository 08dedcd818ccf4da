#include "BaseTestCase/SuiteRegistryTable.h"

const std::vector<SSuiteRegistryRow>& GetSuiteRegistryTable()
{
    static const std::vector<SSuiteRegistryRow> table = {
        {"Api", "CApiTestCase"},
        {"CalendarCycle", "CCalendarCycleTestCase"},
        {"Calendar", "CCalendarTestCase"},
        {"ColumnWidth", "CColumnWidthTestCase"},
        {"GUI", "CGUITestCase"},
        {"Mcp", "CMcpTestCase"},
        {"McpNet", "CMcpNetTestCase"},
        {"McpSis", "CMcpSisTestCase"},
        {"PerformancePortfolio", "CPerformancePortfolioTestCase"},
        {"PerformanceProjectBase", "CPerformanceProjectBaseTestCase"},
        {"PerformanceProjectCapacity", "CPerformanceProjectCapacityTestCase"},
        {"Placement", "CPlacementTestCase"},
        {"StdioFile", "CStdioFileTestCase"},
        {"Period", "CPeriodTestCase"},
        {"QuickSort", "CQuickSortTestCase"},
        {"Random", "CRandomTestCase"},
        {"Regression", "CRegressionTestCase"},
        {"ResourceQuantity", "CResourceQuantityTestCase"},
        {"ResourceImport", "CResourceImportTestCase"},
        {"ResourceReference", "CResourceReferenceTestCase"},
        {"Portfolio", "CPortfolioTestCase"},
        {"TaskPercent", "CTaskPercentTestCase"},
        {"TaskResourceDynamicBug1", "CTaskResourceDynamicBug1TestCase"},
        {"TaskResourceDynamicBug2", "CTaskResourceDynamicBug2TestCase"},
        {"TaskResourceCalendar", "CTaskResourceCalendarTestCase"},
        {"TaskResource", "CTaskResourceTestCase"},
        {"TaskResourceLongTime", "CTaskResourceLongTimeTestCase"},
        {"TaskResourceShortTime", "CTaskResourceShortTimeTestCase"},
        {"TaskSplit", "CTaskSplitTestCase"},
    };
    return table;
}

bool IsSuiteRegistryName(const std::string& strRegistry)
{
    for (const SSuiteRegistryRow& row : GetSuiteRegistryTable()) {
        if (strRegistry == row.pszRegistry)
            return true;
    }
    return false;
}

QStringList GetSuiteRegistryNames()
{
    QStringList names;
    for (const SSuiteRegistryRow& row : GetSuiteRegistryTable())
        names += QString::fromLatin1(row.pszRegistry);
    return names;
}
