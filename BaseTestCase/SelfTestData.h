#pragma once

#include <QString>
#include <QStringList>

#include <string>

// Where the self-test suites find their data files and put their scratch files. The data
// root takes the place of the folders beside the installed program. It is looked for, in
// this order:
//   - the environment's VELM_SELFTEST_DATA, when set (then nothing else);
//   - else VELM_TEST_DATA followed by "/selftest", when set (then nothing else);
//   - else "selftest-data" beside the program, where a build tree copies it;
//   - else "../share/velmorax/selftest" beside the program, where an installation puts it.
// Scratch files go below the temporary folder of the run (TMPDIR, which the runner makes per
// run).

// The folders looked at for the data root, in order.
QStringList GetSelfTestDataCandidates();
// The first of them that exists; empty when none does.
QString GetSelfTestDataFolder();
// The data root followed by "/" and the relative path.
QString GetSelfTestDataPath(const QString& strRelative);
// A file the build puts with the data (the program's own files under "source/": the MCP
// server's developer document, the sources the MCP suite's guard reads): the first place
// that holds it among the data root's candidates and then the two beside the program, so
// that a data root named by the environment need not hold it; the first candidate when none
// does.
QString FindSelfTestDataFile(const QString& strRelative);
QString GetSelfTestTempFolder();
// Where files that a suite leaves for inspection go (the pools an import test wrote): the
// environment's VELM_SELFTEST_OUTPUT, made when missing, else the temporary folder.
QString GetSelfTestOutputFolder();

// A suite that reads the data root declares its registry with one static object of this
// class beside its registration. The run function refuses such a registry, with one message
// naming the folders looked at, when there is no data root.
class CSelfTestDataUser
{
public:
    explicit CSelfTestDataUser(const char* pszRegistry);
    // Whether a suite of the registry reads the data root.
    static bool IsUsedBy(const std::string& strRegistry);
};
