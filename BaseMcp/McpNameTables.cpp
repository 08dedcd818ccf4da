#include "BaseMcp/McpNameTables.h"

#include "BaseMcp/McpKeywords.h"
#include "foundation/McpText.h"

#include <iterator>

QString McpCatalogTypeName(int nCatalogType)
{
    if (nCatalogType < 0 || nCatalogType >= int(std::size(g_mcpCatalogTypes)))
        return QString();
    return QString::fromUtf16(g_mcpCatalogTypes[nCatalogType].pszKeyword);
}

QString McpConflictCategoryName(int nCategory)
{
    for (const SMcpConflictCategory& row : g_mcpConflictCategories) {
        if (row.nCategory == nCategory)
            return QString::fromUtf16(row.pszReportKey);
    }
    return QString();
}

QString McpScaleUnitList()
{
    QString strList;
    for (const SMcpTimeScaleUnit& row : g_mcpTimeScaleUnits) {
        if (!strList.isEmpty())
            strList += QStringLiteral(", ");
        strList += QStringView(row.pszKeyword);
    }
    return strList;
}

QString McpConflictCategoryList()
{
    QString strList;
    for (const SMcpConflictCategory& row : g_mcpConflictCategories) {
        if (!strList.isEmpty())
            strList += QStringLiteral(", ");
        strList += QStringView(row.pszKeyword);
    }
    return strList;
}

bool McpScaleLevelFromUnit(const QString& strUnit, bool bCountGiven, int nCount, int& nLevel, QString& strMessage)
{
    const SMcpTimeScaleUnit* pUnit = nullptr;
    for (const SMcpTimeScaleUnit& row : g_mcpTimeScaleUnits) {
        if (strUnit == QStringView(row.pszKeyword)) {
            pUnit = &row;
            break;
        }
    }
    if (!pUnit) {
        strMessage = CMcpText::Format(34283, strUnit, McpScaleUnitList());
        return false;
    }
    if (pUnit->nLevelCount == 1 && bCountGiven) {
        strMessage = CMcpText::Format(34280, strUnit);
        return false;
    }
    const int n = bCountGiven ? nCount : 1;
    if (n < 1 || n > pUnit->nLevelCount) {
        strMessage = CMcpText::Format(34281, n, strUnit, pUnit->nLevelCount);
        return false;
    }
    nLevel = pUnit->nFirstLevel + n - 1;
    return true;
}
