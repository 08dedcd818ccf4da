#pragma once

#include <QString>

// A table of unit labels indexed by the project's effort unit (0 minute, 1 hour, 2 day,
// 3 working day, 4 working week); the texts come from the resource module. An index
// outside the table gives an empty text.
class CUnitLabelTable
{
public:
    static constexpr int nCount = 5;
    constexpr explicit CUnitLabelTable(const unsigned (&arrIds)[nCount])
        : m_arrIds{arrIds[0], arrIds[1], arrIds[2], arrIds[3], arrIds[4]}
    {
    }
    QString operator[](int nUnit) const;

private:
    unsigned m_arrIds[nCount];
};

// Personnel effort ("person-h") and machine time ("machine-h") labels.
extern const CUnitLabelTable g_strEffortUnitLabels;
extern const CUnitLabelTable g_strMachineUnitLabels;
