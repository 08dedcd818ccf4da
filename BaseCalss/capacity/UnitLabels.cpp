#include "BaseCalss/capacity/UnitLabels.h"

#include "foundation/ResourceStrings.h"

namespace
{
constexpr unsigned s_arrEffortUnitIds[CUnitLabelTable::nCount] = {24980, 24990, 24992, 24993, 24994};
constexpr unsigned s_arrMachineUnitIds[CUnitLabelTable::nCount] = {24930, 24940, 24942, 24943, 24944};
} // namespace

const CUnitLabelTable g_strEffortUnitLabels(s_arrEffortUnitIds);
const CUnitLabelTable g_strMachineUnitLabels(s_arrMachineUnitIds);

QString CUnitLabelTable::operator[](int nUnit) const
{
    if (nUnit < 0 || nUnit >= nCount)
        return QString();
    return LoadResourceString(m_arrIds[nUnit]);
}
