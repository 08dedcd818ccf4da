// Speed of the text imports on generated files of N lines (default 20000), over a pool with
// one Monday-to-Friday calendar: delimited text by paths (sections of 100 tasks with start
// and finish), delimited text by levels (two levels, two tasks a line), and an ARPS estimate
// of N work items in sections of 100, each with two materials of 500 codes, a machine and
// a labour line. Measured: the import from the split lines to the finished tree (and, for
// ARPS, the project's own pool). Prints one line per form; pass sizes as arguments.
#include "BaseCalss/formats/ArpsImport.h"
#include "BaseCalss/formats/CsvProject.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/SilentMode.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "BenchPools.h"

namespace
{

std::unique_ptr<CResourceReference> MakePool()
{
    return bench::MakeCalendarPool("08:00-12:00;13:00-17:00");
}

QString DateText(int nDay, int nHour)
{
    // Days of January to March 2025, working days only.
    static const int days[] = {2, 3, 6, 7, 8, 9, 10, 13, 14, 15, 16, 17, 20, 21, 22, 23, 24, 27, 28, 29, 30, 31};
    return QStringLiteral("%1.01.25 %2:00")
        .arg(days[nDay % 22], 2, 10, QLatin1Char('0'))
        .arg(nHour, 2, 10, QLatin1Char('0'));
}

QStringList BuildPathLines(int nLines)
{
    QStringList lines;
    int nSection = 0;
    while (lines.size() < nLines) {
        ++nSection;
        lines << QStringLiteral("%1;Abschnitt %1;;;").arg(nSection);
        for (int i = 1; i < 100 && lines.size() < nLines; ++i)
            lines << QStringLiteral("%1.%2;Vorgang %2;%3;%4;Notiz")
                         .arg(nSection)
                         .arg(i)
                         .arg(DateText(i, 8), DateText(i + 2, 17));
    }
    return lines;
}

QStringList BuildLevelLines(int nLines)
{
    QStringList lines;
    for (int i = 0; i < nLines; ++i)
        lines << QStringLiteral("Bereich %1;Gruppe %2;A%3;%4;%5;B%3")
                     .arg(i / 1000)
                     .arg(i / 100)
                     .arg(i)
                     .arg(DateText(i, 8), DateText(i + 1, 17));
    return lines;
}

QString ItemLine(int nItem)
{
    QStringList fields(30);
    fields[0] = QStringLiteral("20");
    fields[2] = QStringLiteral("E%1").arg(nItem);
    fields[3] = QStringLiteral("m3");
    fields[4] = QStringLiteral("Arbeit %1").arg(nItem);
    fields[16] = QStringLiteral("120,50");
    fields[23] = QStringLiteral("1,5");
    fields[26] = QStringLiteral("10");
    fields[27] = QStringLiteral("0");
    return fields.join(u'#');
}

QString MaterialLine(int nCode)
{
    QStringList fields(30);
    fields[0] = QStringLiteral("20");
    fields[2] = QStringLiteral("M'%1\"").arg(nCode);
    fields[3] = QStringLiteral("t");
    fields[4] = QStringLiteral("Material %1").arg(nCode);
    fields[9] = QStringLiteral("410,5");
    fields[27] = QStringLiteral("2,5");
    return fields.join(u'#');
}

QStringList BuildEstimate(int nItems, CMapArpsKinds& mapKinds)
{
    QStringList lines{QStringLiteral("1#ARPS#Bench#x"), QStringLiteral("3#1#2025#x#y#Bench")};
    for (int nItem = 0; nItem < nItems; ++nItem) {
        if (nItem % 100 == 0)
            lines << QStringLiteral("10#%1#0#Abschnitt %2").arg(nItem % 1000 == 0 ? 1 : 2).arg(nItem / 100);
        lines << ItemLine(nItem) << MaterialLine(nItem % 500) << MaterialLine((nItem * 7 + 3) % 500)
              << QStringLiteral("30#K%1#h#Kran#1#0,5#900##").arg(nItem % 50)
              << QStringLiteral("30#L#h#Arbeiter#0#2#0##");
    }
    for (int nCode = 0; nCode < 500; ++nCode)
        mapKinds.insert(QStringLiteral("M'%1\"").arg(nCode), 3);
    for (int nCode = 0; nCode < 50; ++nCode)
        mapKinds.insert(QStringLiteral("K%1").arg(nCode), 4);
    return lines;
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void ImportCsv(CResourceReference* pPool, const char* pszName, const QStringList& lines, int nTypeStruct,
               const QList<quint32>& listKeys)
{
    std::unique_ptr<CPack> pRoot = bench::MakeImportRoot(pPool);
    const auto start = std::chrono::steady_clock::now();
    int nIndex = 0;
    QStringList listParentPaths;
    ImportCsvProject(pRoot.get(), u';', QStringLiteral("DD.MM.YY hh:mm"), 2, listKeys, nTypeStruct, lines, nIndex,
                     listParentPaths, QString());
    std::printf("%s: %lld lines, %lld tasks, %.3f s\n", pszName, qlonglong(lines.size()),
                qlonglong(pRoot->GetTaskCount()), Seconds(start));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    g_bSilent = true;
    std::unique_ptr<CResourceReference> pPool = MakePool();
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << std::atoi(argv[i]);
    if (sizes.isEmpty())
        sizes << 20000;
    for (const int nLines : sizes) {
        ImportCsv(pPool.get(), "Delimited text by paths ", BuildPathLines(nLines), 0, {1, 2, 13, 24, 65});
        ImportCsv(pPool.get(), "Delimited text by levels", BuildLevelLines(nLines), 1, {35, 36, 3, 14, 25, 4});
        CMapArpsKinds mapKinds;
        const QStringList lines = BuildEstimate(nLines, mapKinds);
        std::unique_ptr<CPack> pRoot = bench::MakeImportRoot(pPool.get());
        const auto start = std::chrono::steady_clock::now();
        MapArpsResourcesToPool(pRoot.get(), mapKinds, lines);
        std::printf("ARPS estimate: %d items, %lld lines, %lld tasks, %.3f s\n", nLines, qlonglong(lines.size()),
                    qlonglong(pRoot->GetTaskCount()), Seconds(start));
    }
    return 0;
}
