// The stand-in integration server's seed list, as the seeds folder's standin-seeds.xml gives
// it: every file it names reads as a small project text, so that the whole list is walked.
// A refused list is a result; an exception or a crash out of the loader is a fault.
#include "fuzz/FuzzTargets.h"

#include "tests/server/standin/SisStandIn.h"

void FuzzStandInSeeds(const QByteArray& data)
{
    const auto readSeedFile = [](const std::string& strName, std::string& strBytes) {
        if (strName.find("missing") != std::string::npos)
            return false;
        strBytes = "<kalmoro version=\"13\"/>";
        return true;
    };
    // One server for every input: each list replaces what the one before left.
    static CSisStandIn server;
    std::string strError;
    (void)server.LoadSeedList(data, readSeedFile, strError);
}
