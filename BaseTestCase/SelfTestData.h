#pragma once

#include <QString>

// Where the self-test suites find their data files and put their scratch files. The data
// root takes the place of the folders beside the installed program: the environment's
// VELM_SELFTEST_DATA, else VELM_TEST_DATA followed by "/selftest". Scratch files go below
// the temporary folder of the run (TMPDIR, which the runner makes per run).
QString GetSelfTestDataFolder();
// The data root followed by "/" and the relative path.
QString GetSelfTestDataPath(const QString& strRelative);
QString GetSelfTestTempFolder();
// Where files that a suite leaves for inspection go (the pools an import test wrote): the
// environment's VELM_SELFTEST_OUTPUT, made when missing, else the temporary folder.
QString GetSelfTestOutputFolder();
