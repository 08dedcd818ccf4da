// Writes and checks the fixture files of the self-test suites (tests/data/selftest):
//   velmmakedata write DIR            writes every file of the kit below DIR
//   velmmakedata compare SOURCE DIR   writes the kit below DIR and compares each file byte for
//                                     byte with the one of the same path below SOURCE
//   velmmakedata check DIR            checks every item of the checklist on the files below DIR
//   velmmakedata planted FAULT SOURCE DIR
//                                     copies the kit's files from SOURCE to DIR, plants the fault
//                                     and passes when the check fails on its item and on no other
//   velmmakedata seeds-write DIR      writes the stand-in server's seeds below DIR
//   velmmakedata seeds-compare SOURCE DIR
//   velmmakedata seeds-check DIR
//   velmmakedata seeds-planted FAULT SOURCE DIR
//                                     as compare, check and planted, for the seeds
// To renew the committed files: velmmakedata write tests/data/selftest and
// velmmakedata seeds-write tests/data/server/seeds
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/ResourceModule.h"
#include "foundation/SilentMode.h"
#include "tests/tools/SelfTestDataChecklist.h"
#include "tests/tools/SelfTestDataKit.h"
#include "tests/tools/SelfTestServerSeeds.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace
{
void Print(const QString& strText)
{
    std::fputs(strText.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
}

QByteArray ReadBytes(const QString& strPath, bool& bRead)
{
    QFile file(strPath);
    bRead = file.open(QIODevice::ReadOnly);
    return bRead ? file.readAll() : QByteArray();
}

using WriteFunction = QStringList (*)(const QString&, QString&);

int Write(const QString& strRoot, WriteFunction pfnWrite)
{
    QString strError;
    const QStringList written = pfnWrite(strRoot, strError);
    for (const QString& strFile : written)
        Print(QStringLiteral("written: ") + strFile);
    if (!strError.isEmpty()) {
        Print(QStringLiteral("FAILED: ") + strError);
        return 1;
    }
    return 0;
}

int Compare(const QString& strSource, const QString& strRoot, WriteFunction pfnWrite)
{
    QDir(strRoot).removeRecursively();
    QString strError;
    const QStringList written = pfnWrite(strRoot, strError);
    int nExit = strError.isEmpty() ? 0 : 1;
    if (!strError.isEmpty())
        Print(QStringLiteral("FAILED: ") + strError);
    for (const QString& strFile : written) {
        bool bCommitted = false;
        bool bWritten = false;
        const QByteArray committed = ReadBytes(strSource + QLatin1Char('/') + strFile, bCommitted);
        const QByteArray regenerated = ReadBytes(strRoot + QLatin1Char('/') + strFile, bWritten);
        if (!bCommitted) {
            Print(QStringLiteral("FAILED: %1 is not committed").arg(strFile));
            nExit = 1;
            continue;
        }
        qsizetype nAt = 0;
        while (nAt < committed.size() && nAt < regenerated.size() && committed[nAt] == regenerated[nAt])
            ++nAt;
        if (!bWritten || committed != regenerated) {
            Print(QStringLiteral("FAILED: %1 differs from the committed file from byte %2 on (%3 against %4 bytes)")
                      .arg(strFile)
                      .arg(nAt)
                      .arg(regenerated.size())
                      .arg(committed.size()));
            nExit = 1;
        } else {
            Print(QStringLiteral("same: ") + strFile);
        }
    }
    return nExit;
}

int Report(const QList<SelfTestDataKit::SCheckResult>& results, QStringList* pFailed = nullptr)
{
    int nExit = 0;
    for (const SelfTestDataKit::SCheckResult& result : results) {
        if (result.strFailure.isEmpty()) {
            Print(QStringLiteral("ok: ") + result.strItem);
        } else {
            Print(QStringLiteral("FAILED: %1: %2").arg(result.strItem, result.strFailure));
            if (pFailed)
                *pFailed << result.strItem;
            nExit = 1;
        }
    }
    return nExit;
}

bool CopyTree(const QString& strFrom, const QString& strTo)
{
    const QDir from(strFrom);
    if (!QDir().mkpath(strTo))
        return false;
    for (const QFileInfo& info : from.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString strTarget = strTo + QLatin1Char('/') + info.fileName();
        if (info.isDir() ? !CopyTree(info.absoluteFilePath(), strTarget)
                         : !QFile::copy(info.absoluteFilePath(), strTarget))
            return false;
    }
    return true;
}

// The kit's or the seeds' planted faults, how to plant one, and their checklist.
struct SPlanting {
    QList<SelfTestDataKit::SPlantedFault> (*pfnFaults)();
    bool (*pfnPlant)(const QString&, const QString&, QString&);
    QList<SelfTestDataKit::SCheckResult> (*pfnCheck)(const QString&);
};

int Planted(const QString& strFault, const QString& strSource, const QString& strRoot, const SPlanting& planting)
{
    const char* pszItem = nullptr;
    for (const SelfTestDataKit::SPlantedFault& fault : planting.pfnFaults()) {
        if (strFault == QLatin1String(fault.pszName))
            pszItem = fault.pszItem;
    }
    if (!pszItem) {
        Print(QStringLiteral("FAILED: unknown fault ") + strFault);
        return 2;
    }
    QDir(strRoot).removeRecursively();
    if (!CopyTree(strSource, strRoot)) {
        Print(QStringLiteral("FAILED: the kit cannot be copied to ") + strRoot);
        return 2;
    }
    QString strError;
    if (!planting.pfnPlant(strFault, strRoot, strError)) {
        Print(QStringLiteral("FAILED: ") + strError);
        return 2;
    }
    QStringList failed;
    Report(planting.pfnCheck(strRoot), &failed);
    if (failed != QStringList{QString::fromUtf8(pszItem)}) {
        Print(QStringLiteral("FAILED: the planted fault %1 should fail exactly \"%2\"; failed: %3")
                  .arg(strFault, QString::fromUtf8(pszItem),
                       failed.isEmpty() ? QStringLiteral("nothing") : failed.join(QStringLiteral("; "))));
        return 1;
    }
    Print(QStringLiteral("the planted fault %1 fails \"%2\" alone").arg(strFault, QString::fromUtf8(pszItem)));
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    g_bSilent = 1;
    if (const CStatus module = LoadResourceModule(); !module) {
        Print(module.Message());
        return 2;
    }
    const QString strCommand = args.value(1);
    if (strCommand == QStringLiteral("write") && args.size() == 3)
        return Write(args[2], SelfTestDataKit::WriteAll);
    if (strCommand == QStringLiteral("compare") && args.size() == 4)
        return Compare(args[2], args[3], SelfTestDataKit::WriteAll);
    if (strCommand == QStringLiteral("seeds-write") && args.size() == 3)
        return Write(args[2], SelfTestDataKit::WriteServerSeeds);
    if (strCommand == QStringLiteral("seeds-compare") && args.size() == 4)
        return Compare(args[2], args[3], SelfTestDataKit::WriteServerSeeds);
    if (strCommand == QStringLiteral("seeds-check") && args.size() == 3)
        return Report(SelfTestDataKit::RunServerSeedChecklist(args[2]));
    if (strCommand == QStringLiteral("check") && args.size() == 3)
        return Report(SelfTestDataKit::RunChecklist(args[2]));
    if (strCommand == QStringLiteral("planted") && args.size() == 5)
        return Planted(args[2], args[3], args[4],
                       {SelfTestDataKit::PlantedFaults, SelfTestDataKit::PlantFault, SelfTestDataKit::RunChecklist});
    if (strCommand == QStringLiteral("seeds-planted") && args.size() == 5)
        return Planted(args[2], args[3], args[4],
                       {SelfTestDataKit::SeedPlantedFaults, SelfTestDataKit::PlantSeedFault,
                        SelfTestDataKit::RunServerSeedChecklist});
    std::fprintf(stderr,
                 "usage: %s write DIR | compare SOURCE DIR | check DIR | planted FAULT SOURCE DIR | seeds-write DIR | "
                 "seeds-compare SOURCE DIR | seeds-check DIR | seeds-planted FAULT SOURCE DIR\n",
                 argc > 0 ? argv[0] : "velmmakedata");
    return 2;
}
