#pragma once

// ARPS estimates: one record per line, fields separated by "#". The record type is field 0;
// the types read are 1 (header, the writing program in field 2), 3 (project), 10
// (section), 20 (work item, or a material of the current work item when field 27 is not 0)
// and 30 (a resource line of the current work item).
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// Resource code -> pool kind (3 material, 4 machine role, or what the user chose).
using CMapArpsKinds = QMap<QString, int>;

namespace ArpsRecord
{
constexpr int Header = 1;
constexpr int Project = 3;
constexpr int Section = 10;
constexpr int Item = 20;
constexpr int Resource = 30;

constexpr int ItemFields = 30;
constexpr int ResourceFields = 9;
} // namespace ArpsRecord

// The fields of a line split at "#", each trimmed at both ends.
QStringList SplitArpsRecord(const QString& strLine);
// A field read as an integer: its leading digits (a sign allowed), 0 without any;
// "0,5" gives 0.
int ReadArpsInteger(const QString& strField);
// A field read as a decimal with "," or "." as the decimal sign; 0 when no number starts it.
double ReadArpsDecimal(const QString& strField);

// The dialect of an estimate and the cost option: program-wide values that the ARPS dialog
// sets and the import reads.
struct SArpsOptions {
    int nLabourCode = 0;
    int nMachineCode = 1;
    int nMaterialCode = 2;
    bool bCost = false; // work items take their price per unit as extra cost

    // The kind codes of the program that wrote the file (field 2 of the header record):
    // 1, 2, 3 for "Смета-Багира", else 0, 1, 2.
    void SetDialect(const QStringList& lines);
};
extern SArpsOptions g_arpsOptions;

// A machine or material as the ARPS dialog lists it.
struct SArpsResource {
    QString strCode;
    QString strName;
    QString strUnit;
    int nKind = -1; // 3 material, 4 machine role; -1 for another kind code (no default)
};

// The machines and materials of the file once per code, in the order of their first line:
// materials of type 20 records and resource lines of type 30 whose kind code is not the
// labour code.
QList<SArpsResource> CollectArpsResources(const QStringList& lines, const SArpsOptions& options);
