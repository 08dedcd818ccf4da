#include "fuzz/FuzzTargets.h"

#include "foundation/SilentMode.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

namespace
{
QString g_strScratchFolder;
} // namespace

const std::vector<SFuzzTarget>& FuzzTargets()
{
    static const std::vector<SFuzzTarget> s_targets = {
        {"project-archive", &FuzzProjectArchive},
        {"project-xml", &FuzzProjectXml},
        {"pool-xml", &FuzzPoolXml},
        {"xml-helpers", &FuzzXmlHelpers},
        {"archive-primitives", &FuzzArchivePrimitives},
        {"predecessor-text", &FuzzPredecessorText},
        {"date-text", &FuzzDateText},
        {"period-text", &FuzzPeriodText},
        {"cost-text", &FuzzCostText},
        {"settings-file", &FuzzSettingsFile},
        {"document-reference", &FuzzDocumentReference},
        {"csv-project", &FuzzCsvProject},
        {"arps-estimate", &FuzzArpsEstimate},
        {"rtf-text", &FuzzRtfText},
        {"rtf-document", &FuzzRtfDocument},
        {"mcp-request", &FuzzMcpRequest},
        {"server-answer", &FuzzServerAnswer},
        {"element-clipboard", &FuzzClipboardPayload},
        {"standin-seeds", &FuzzStandInSeeds},
        {"test-case", &FuzzTestCase},
    };
    return s_targets;
}

const SFuzzTarget* FindFuzzTarget(const QString& strName)
{
    for (const SFuzzTarget& target : FuzzTargets()) {
        if (strName == QLatin1String(target.pszName))
            return &target;
    }
    return nullptr;
}

void PrepareFuzzing(const QString& strScratchFolder)
{
    g_bSilent = 1;
    g_strScratchFolder = strScratchFolder;
    QDir().mkpath(strScratchFolder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, strScratchFolder + QStringLiteral("/config"));
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, strScratchFolder + QStringLiteral("/xdg"));
}

const QString& FuzzScratchFolder()
{
    return g_strScratchFolder;
}
