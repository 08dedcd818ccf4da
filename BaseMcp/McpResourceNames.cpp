#include "BaseMcp/McpResourceNames.h"

#include "BaseMcp/McpKeywords.h"

namespace
{
// Grouping levels of a resource structure; searched front to back.
constexpr SMcpKeyword g_mcpGroupingLevels[] = {
    {u"role", 0},    {u"team", 1},    {u"employee", 2},         {u"material", 3},       {u"machine_role", 4},
    {u"machine", 5}, {u"project", 9}, {u"project_category", 6}, {u"project_status", 7}, {u"project_customer", 8},
};

template <size_t N> QString NameOf(const SMcpKeyword (&rows)[N], int nValue)
{
    for (const SMcpKeyword& row : rows) {
        if (row.nValue == nValue)
            return QString::fromUtf16(row.pszKeyword);
    }
    return QString();
}
} // namespace

QString CMcpResourceNames::NameFromControl(int nViewType)
{
    return NameOf(g_mcpViewNames, nViewType);
}

bool CMcpResourceNames::ControlFromName(const QString& strName, int& nViewType)
{
    for (const SMcpKeyword& row : g_mcpViewNames) {
        if (strName == QStringView(row.pszKeyword)) {
            nViewType = row.nValue;
            return true;
        }
    }
    return false;
}

QString CMcpResourceNames::NameFromLevel(int nLevel)
{
    return NameOf(g_mcpGroupingLevels, nLevel);
}

QString CMcpResourceNames::NameFromDisplay(int nDisplayMode)
{
    return NameOf(g_mcpDisplayModes, nDisplayMode);
}
