#pragma once

// What the self-test suites rely on in the kit's files, as one checklist of named items,
// each checked on the files as the program's own loaders read them.
#include <QList>
#include <QString>
#include <QStringList>

namespace SelfTestDataKit
{
struct SCheckResult {
    QString strItem;
    QString strFailure; // empty when the item holds
};

// The names of the checklist's items, in checking order.
QStringList ChecklistItems();
// Checks every item on the files below the root.
QList<SCheckResult> RunChecklist(const QString& strRoot);

// Faults that the checker must find, planted into a copy of the kit.
struct SPlantedFault {
    const char* pszName; // as given on the command line
    const char* pszItem; // the checklist item that must fail, and only that one
};
QList<SPlantedFault> PlantedFaults();
// Plants the fault into the kit below the root (a copy); false with strError when it cannot.
bool PlantFault(const QString& strFault, const QString& strRoot, QString& strError);
} // namespace SelfTestDataKit
