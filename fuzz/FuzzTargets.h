#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// The fuzz targets: one entry per loader of outside input. Each takes any bytes and must
// end in a result or a clear refusal (an exception of the loader's own kinds is caught
// inside); a crash, a sanitizer report, a hang or a runaway allocation is a fault.
//
// The same functions run under libFuzzer (FuzzMain.cpp, built with -DVELM_FUZZ=ON) and in
// the normal test build, where the Fuzz registry replays the saved inputs of
// fuzz/corpus/<name>/ (seeds and every crash input found so far).
struct SFuzzTarget {
    const char* pszName;
    void (*pfnRun)(const QByteArray& data);
};

const std::vector<SFuzzTarget>& FuzzTargets();
const SFuzzTarget* FindFuzzTarget(const QString& strName);

// Once per process before the first input: silent message boxes, settings under
// strScratchFolder (created), a scratch folder for targets that need files.
void PrepareFuzzing(const QString& strScratchFolder);
// The scratch folder given to PrepareFuzzing.
const QString& FuzzScratchFolder();

// The targets (FuzzTargets*.cpp).
void FuzzProjectArchive(const QByteArray& data);
void FuzzProjectXml(const QByteArray& data);
void FuzzPoolXml(const QByteArray& data);
void FuzzXmlHelpers(const QByteArray& data);
void FuzzArchivePrimitives(const QByteArray& data);
void FuzzPredecessorText(const QByteArray& data);
void FuzzDateText(const QByteArray& data);
void FuzzPeriodText(const QByteArray& data);
void FuzzCostText(const QByteArray& data);
void FuzzSettingsFile(const QByteArray& data);
void FuzzDocumentReference(const QByteArray& data);
void FuzzCsvProject(const QByteArray& data);
void FuzzArpsEstimate(const QByteArray& data);
void FuzzRtfText(const QByteArray& data);
void FuzzRtfDocument(const QByteArray& data);
void FuzzMcpRequest(const QByteArray& data);
void FuzzServerAnswer(const QByteArray& data);
void FuzzClipboardPayload(const QByteArray& data);
void FuzzStandInSeeds(const QByteArray& data);
void FuzzTestCase(const QByteArray& data);
