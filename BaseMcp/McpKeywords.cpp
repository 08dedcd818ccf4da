#include "BaseMcp/McpKeywords.h"

#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpRequest.h"
#include "foundation/McpText.h"

namespace
{
template <typename Row, size_t N> CMcpJson KeywordArray(const Row (&rows)[N])
{
    CMcpJson array = CMcpJson::array(N);
    for (size_t n = 0; n < N; ++n)
        array[n] = McpJsonString(QStringView(rows[n].pszKeyword));
    return array;
}

template <typename Row, size_t N> QString KeywordList(const Row (&rows)[N])
{
    QString strList;
    for (size_t n = 0; n < N; ++n) {
        if (n > 0)
            strList += QStringLiteral(", ");
        strList += QStringView(rows[n].pszKeyword);
    }
    return strList;
}

CMcpJson TextArray(std::initializer_list<const char16_t*> texts)
{
    CMcpJson array = CMcpJson::array(texts.size());
    size_t n = 0;
    for (const char16_t* psz : texts)
        array[n++] = McpJsonString(QStringView(psz));
    return array;
}
} // namespace

QString McpJoinKeywords(const char16_t* const* ppszKeywords, size_t nCount)
{
    QString strList;
    for (size_t n = 0; n < nCount; ++n) {
        if (n > 0)
            strList += QStringLiteral(", ");
        strList += QStringView(ppszKeywords[n]);
    }
    return strList;
}

CMcpJson McpCatalogTypeEnum(bool bWithCalendar)
{
    CMcpJson array = KeywordArray(g_mcpCatalogTypes);
    if (bWithCalendar)
        array[array.size()] = McpJsonString(u"calendar");
    return array;
}

CMcpJson McpCatalogTypeNames()
{
    CMcpJson array = CMcpJson::array();
    for (const SMcpCatalogType& row : g_mcpCatalogTypes) {
        if (row.nKind < 6)
            array[array.size()] = McpJsonString(QStringView(row.pszKeyword));
    }
    return array;
}

CMcpJson McpViewNames()
{
    return KeywordArray(g_mcpViewNames);
}

CMcpJson McpDisplayModeNames()
{
    return KeywordArray(g_mcpDisplayModes);
}

CMcpJson McpConflictCategoryNames()
{
    return KeywordArray(g_mcpConflictCategories);
}

CMcpJson McpDependencyTypeNames()
{
    return KeywordArray(g_mcpDependencyTypes);
}

CMcpJson McpTimeScaleUnitNames()
{
    return KeywordArray(g_mcpTimeScaleUnits);
}

CMcpJson McpDurationUnitNames()
{
    CMcpJson array = CMcpJson::array(std::size(g_mcpDurationUnits));
    for (size_t n = 0; n < std::size(g_mcpDurationUnits); ++n)
        array[n] = McpJsonString(QStringView(g_mcpDurationUnits[n]));
    return array;
}

CMcpJson McpCalculationModeEnum()
{
    return KeywordArray(g_mcpCalculationModes);
}

CMcpJson McpFixedTypeEnum()
{
    return KeywordArray(g_mcpFixedTypes);
}

CMcpJson McpSortCriterionEnum()
{
    return KeywordArray(g_mcpSortCriteria);
}

CMcpJson McpOutlineStateNames(bool bForInput)
{
    if (bForInput)
        return TextArray({u"collapsed", u"level_1", u"level_2", u"level_3", u"expanded", u"step_expand",
                          u"step_collapse"});
    return TextArray({u"collapsed", u"level_1", u"level_2", u"level_3", u"expanded", u"mixed"});
}

QString McpChartKindList()
{
    return KeywordList(g_mcpChartKinds);
}

QString McpCalculationModeNames()
{
    return KeywordList(g_mcpCalculationModes);
}

QString McpFixedTypeList()
{
    return KeywordList(g_mcpFixedTypes);
}

QString McpSortCriterionList()
{
    return KeywordList(g_mcpSortCriteria);
}

QString McpDependencyTypeList()
{
    return KeywordList(g_mcpDependencyTypes);
}

bool McpArgFixedType(SMcpRequest& request, bool& bGiven, int& nFixedType)
{
    bGiven = McpArgPresent(request.arguments, u"fixedType");
    if (!bGiven)
        return true;
    const QString strText = McpArgString(request.arguments, u"fixedType");
    for (const SMcpKeyword& row : g_mcpFixedTypes) {
        if (strText == QStringView(row.pszKeyword)) {
            nFixedType = row.nValue;
            return true;
        }
    }
    request.strError = CMcpText::Format(34284, strText, McpFixedTypeList());
    return false;
}
