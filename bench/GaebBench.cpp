// Speed of the GAEB imports on a generated bill: N items (default 20000) in sections of
// 100 items, 20 top-level sections each split into subsections, every item with quantity,
// unit, total, time quota and a two-line short text; the pool has one Monday-to-Friday
// calendar. Measured: GAEB DA XML (bytes parsed and the tree built) and GAEB 90 (text split
// into records and the tree built). Prints one line per form; pass sizes as arguments.
// Then GAEB 90 texts of 2 KB to 64 KB (records read into the tree, then the schedule), in
// four shapes: a plain bill, sections nested one in the next, one item
// with a long text, items without totals or texts; each line gives the time per KB, which
// stays flat while the work grows with the text.
#include "BaseCalss/formats/GaebRecordText.h"
#include "BaseCalss/formats/GaebXml.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/SilentMode.h"
#include "foundation/XmlHelpers.h"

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

QByteArray BuildXml(int nItems)
{
    const int nSections = std::max(1, nItems / 100);
    const int nTop = std::min(20, nSections);
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GAEB xmlns=\"http://www.gaeb.de/GAEB_DA_XML/DA83/3.2\">"
                     "<PrjInfo><LblPrj>Bench</LblPrj></PrjInfo><Award><AwardInfo><CnstStart>2025-01-01</CnstStart>"
                     "</AwardInfo><BoQ><BoQBody>";
    int nItem = 0;
    for (int t = 0; t < nTop; ++t) {
        xml += "<BoQCtgy RNoPart=\"" + QByteArray::number(t + 1) + "\"><LblTx>Top</LblTx><BoQBody>";
        for (int s = t; s < nSections; s += nTop) {
            xml += "<BoQCtgy RNoPart=\"" + QByteArray::number(s / nTop + 1) + "\"><LblTx>Sub</LblTx><BoQBody><Itemlist>";
            for (int i = 0; i < 100 && nItem < nItems; ++i, ++nItem)
                xml += "<Item ID=\"I" + QByteArray::number(nItem) + "\" RNoPart=\"" + QByteArray::number(i + 1) +
                       "\"><Qty>12.5</Qty><QU>m2</QU><TimeQu>0.4</TimeQu><IT>125.00</IT><Description><CompleteText>"
                       "<OutlineText><p>Mauerwerk</p>\n<p>KS 24 cm</p></OutlineText></CompleteText></Description></Item>";
            xml += "</Itemlist></BoQBody></BoQCtgy>";
        }
        xml += "</BoQBody></BoQCtgy>";
    }
    xml += "</BoQBody></BoQ></Award></GAEB>";
    return xml;
}

QString Record(const char* pszType, int nColumn, const QString& strText)
{
    QString strLine = QString::fromLatin1(pszType).leftJustified(80, u' ');
    strLine.replace(nColumn - 1, strText.size(), strText);
    return strLine;
}

QString BuildRecords(int nItems)
{
    const int nSections = std::max(1, nItems / 100);
    QStringList lines{Record("00", 63, QStringLiteral("1122PPPP "))};
    int nItem = 0;
    for (int s = 0; s < nSections; ++s) {
        lines << Record("11", 3, QStringLiteral("%1").arg(s % 99 + 1, 2, 10, QLatin1Char('0')))
              << Record("12", 3, QStringLiteral("Abschnitt"));
        for (int i = 0; i < 100 && nItem < nItems; ++i, ++nItem) {
            QString str21 = Record("21", 3, QStringLiteral("%1  %2").arg(s % 99 + 1, 2, 10, QLatin1Char('0')).arg(i + 1, 4, 10, QLatin1Char('0')));
            str21.replace(23, 15, QStringLiteral("00000012500m2  "));
            lines << str21 << Record("23", 25, QStringLiteral("000000012500")) << Record("30", 3, QStringLiteral("000000400"))
                  << Record("25", 3, QStringLiteral("Mauerwerk")) << Record("25", 3, QStringLiteral("KS 24 cm"));
        }
        lines << Record("31", 3, QString());
    }
    lines << Record("99", 3, QString());
    return lines.join(u'\n');
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A GAEB 90 text of at least nBytes in one of the shapes the document bench walks.
QByteArray BuildShape(int nShape, int nBytes)
{
    QStringList lines{Record("00", 63, QStringLiteral("1122PPPP "))};
    qsizetype nSize = 82;
    const auto add = [&](const QString& strLine) {
        lines << strLine;
        nSize += strLine.size() + 2;
    };
    int nItem = 0;
    if (nShape == 1)
        add(Record("11", 3, QStringLiteral("01")));
    while (nSize < nBytes) {
        switch (nShape) {
        case 0: // a plain bill: a section of ten items with totals, quotas and texts
            if (nItem % 10 == 0) {
                add(Record("11", 3, QStringLiteral("%1").arg(nItem / 10 % 99 + 1, 2, 10, QLatin1Char('0'))));
                add(Record("12", 3, QStringLiteral("Abschnitt")));
            }
            add(Record("21", 3, QStringLiteral("01  %1").arg(nItem % 9999 + 1, 4, 10, QLatin1Char('0'))));
            add(Record("23", 25, QStringLiteral("000000012500")));
            add(Record("30", 3, QStringLiteral("000000400")));
            add(Record("25", 3, QStringLiteral("Mauerwerk KS 24 cm")));
            if (++nItem % 10 == 0)
                add(Record("31", 3, QString()));
            break;
        case 1: // sections nested one in the next
            add(Record("11", 3, QStringLiteral("01")));
            add(Record("12", 3, QStringLiteral("Abschnitt")));
            break;
        case 2: // one item with a long text
            if (nItem++ == 0)
                add(Record("21", 3, QStringLiteral("01  0001")));
            add(Record("25", 3, QStringLiteral("Langer Text des Postens, Zeile um Zeile")));
            break;
        default: // items without totals or texts
            add(Record("21", 3, QStringLiteral("01  %1").arg(nItem++ % 9999 + 1, 4, 10, QLatin1Char('0'))));
            break;
        }
    }
    if (nShape == 1)
        lines << Record("21", 3, QStringLiteral("01  0001"));
    lines << Record("99", 3, QString());
    return lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
}

// GAEB 90 texts growing from 2 KB to 64 KB, per shape: the records read into a new main
// pack and the pack's schedule rebuilt, as the document's text open does after reading.
int RunGrowingTexts(CResourceReference* pPool)
{
    static const char* const s_shapes[] = {"plain bill", "nested sections", "one long text", "bare items"};
    for (int nShape = 0; nShape < int(std::size(s_shapes)); ++nShape) {
        for (int nKb = 2; nKb <= 64; nKb *= 2) {
            const QString strText = QString::fromLatin1(BuildShape(nShape, nKb * 1024));
            std::unique_ptr<CPack> pRoot = bench::MakeImportRoot(pPool);
            const auto start = std::chrono::steady_clock::now();
            QStringList lines = strText.split(QStringLiteral("\r\n"));
            ImportBoqRecordText(pRoot.get(), lines, nullptr);
            const double dRead = Seconds(start);
            pRoot->RebuildTime(3, true);
            const double dSeconds = Seconds(start);
            std::printf(
                "GAEB 90 text, %-15s %3d KB: %6lld tasks, read %8.4f s, with schedule %8.4f s, %7.2f ms per KB\n",
                s_shapes[nShape], nKb, qlonglong(pRoot->GetTaskCount()), dRead, dSeconds, dSeconds * 1000.0 / nKb);
            pRoot->m_pReference = nullptr;
        }
    }
    return 0;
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
    for (const int nItems : sizes) {
        const QByteArray xml = BuildXml(nItems);
        {
            std::unique_ptr<CPack> pRoot = bench::MakeImportRoot(pPool.get());
            const auto start = std::chrono::steady_clock::now();
            CXmlDocument document = CXmlDocument::Create();
            if (!document.LoadBytes(xml)) {
                std::fprintf(stderr, "bill does not parse\n");
                return 1;
            }
            document.SetSelectionNamespaces(u"xmlns:gaeb='http://www.gaeb.de/GAEB_DA_XML/DA83/3.2'");
            LoadGaebXml(pRoot.get(), document.GetDocumentElement(), nullptr);
            std::printf("GAEB DA XML: %d items, %lld tasks, %.3f s\n", nItems, qlonglong(pRoot->GetTaskCount()),
                        Seconds(start));
            pRoot->m_pReference = nullptr;
        }
        const QString strRecords = BuildRecords(nItems);
        {
            std::unique_ptr<CPack> pRoot = bench::MakeImportRoot(pPool.get());
            const auto start = std::chrono::steady_clock::now();
            QStringList lines = strRecords.split(u'\n');
            ImportBoqRecordText(pRoot.get(), lines, nullptr);
            std::printf("GAEB 90:     %d items, %lld tasks, %.3f s\n", nItems, qlonglong(pRoot->GetTaskCount()),
                        Seconds(start));
            pRoot->m_pReference = nullptr;
        }
    }
    return RunGrowingTexts(pPool.get());
}
