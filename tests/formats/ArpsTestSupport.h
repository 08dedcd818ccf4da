#pragma once

// Record lines of ARPS estimates for the suites, written field by field as the format lays
// them out, and a scope that keeps the program-wide ARPS options of a test.
#include "BaseCalss/formats/ArpsRecord.h"

#include <QStringList>

// Work item: code, unit, name, price per unit (field 16), hours per unit (23), quantity (26).
inline QString ArpsItemLine(const QString& strCode, const QString& strUnit, const QString& strName,
                            const QString& strPrice, const QString& strHours, const QString& strQuantity)
{
    QStringList fields(30);
    fields[0] = QStringLiteral("20");
    fields[2] = strCode;
    fields[3] = strUnit;
    fields[4] = strName;
    fields[16] = strPrice;
    fields[23] = strHours;
    fields[26] = strQuantity;
    fields[27] = QStringLiteral("0");
    return fields.join(u'#');
}

// Material of the current work item: code, unit, name, cost (field 9), quantity (27).
inline QString ArpsMaterialLine(const QString& strCode, const QString& strUnit, const QString& strName,
                                const QString& strCost, const QString& strQuantity)
{
    QStringList fields(30);
    fields[0] = QStringLiteral("20");
    fields[2] = strCode;
    fields[3] = strUnit;
    fields[4] = strName;
    fields[9] = strCost;
    fields[27] = strQuantity;
    return fields.join(u'#');
}

// Resource line: code, unit, name, kind code, hours per unit or quantity, cost.
inline QString ArpsResourceLine(const QString& strCode, const QString& strUnit, const QString& strName, int nKindCode,
                                const QString& strAmount, const QString& strCost)
{
    return QStringList{QStringLiteral("30"),
                       strCode,
                       strUnit,
                       strName,
                       QString::number(nKindCode),
                       strAmount,
                       strCost,
                       QString(),
                       QString()}
        .join(u'#');
}

inline QString ArpsSectionLine(int nLevel, const QString& strName)
{
    return QStringLiteral("10#%1#0#%2").arg(nLevel).arg(strName);
}

class CArpsOptionsScope
{
public:
    explicit CArpsOptionsScope(bool bCost = false) : m_saved(g_arpsOptions)
    {
        g_arpsOptions = SArpsOptions();
        g_arpsOptions.bCost = bCost;
    }
    ~CArpsOptionsScope() { g_arpsOptions = m_saved; }
    CArpsOptionsScope(const CArpsOptionsScope&) = delete;
    CArpsOptionsScope& operator=(const CArpsOptionsScope&) = delete;

private:
    SArpsOptions m_saved;
};
