#pragma once

// The seeds of the stand-in integration server (tests/data/server/seeds, loaded by
// velmsis --seeds): the seed list standin-seeds.xml, the clients' pool and the project
// versions as the program writes them for the server, and the documents. Every run writes the
// same bytes.
#include "tests/tools/SelfTestDataChecklist.h"

#include <QString>
#include <QStringList>

namespace SelfTestDataKit
{
inline constexpr char g_szSeedList[] = "standin-seeds.xml";
// The tasks of the project "Performance": subprojects x work packages x tasks.
inline constexpr int nPerformanceSubprojects = 10;
inline constexpr int nPerformancePackages = 10;
inline constexpr int nPerformanceTasks = 50;

// Writes every seed file below the root and returns their relative paths in the order
// written; on a failure strError names the file and the cause and the list ends before it.
QStringList WriteServerSeeds(const QString& strRoot, QString& strError);
// What the suites rely on in the seeds, each item checked on the files below the root.
QList<SCheckResult> RunServerSeedChecklist(const QString& strRoot);
// Faults that the seed checker must find, planted into a copy of the seeds.
QList<SPlantedFault> SeedPlantedFaults();
bool PlantSeedFault(const QString& strFault, const QString& strRoot, QString& strError);
} // namespace SelfTestDataKit
