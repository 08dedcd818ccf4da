// Speed of finding the links of a note: notes of 256 KB, 1 MB and 2 MB, one made of
// "http://a" lines (every line a link), one of the same size without links, and one whose
// lines each hold a caption and a link. Prints per note its size, the links found and the
// median and worst of 5 runs of CExternalLinks::ParseText; the time per MB of the note shows
// whether the parse stays linear.
#include "server/ExternalLinks.h"

#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace
{
QString MakeNote(qsizetype nBytes, const QString& strLine)
{
    QString strNote;
    strNote.reserve(nBytes + strLine.size());
    while (strNote.size() < nBytes)
        strNote += strLine;
    return strNote;
}
} // namespace

int main()
{
    const struct {
        const char* pszName;
        QString strLine;
    } notes[] = {{"links only", QStringLiteral("http://a\n")},
                 {"no links", QStringLiteral("plain te\n")},
                 {"caption and link", QStringLiteral("see the plan at https://example.org/plan\n")}};
    std::printf("%-18s %10s %8s %12s %12s %12s\n", "note", "bytes", "links", "median ms", "worst ms", "ms per MB");
    for (const auto& note : notes) {
        for (const qsizetype nBytes : {qsizetype(256) << 10, qsizetype(1) << 20, qsizetype(2) << 20}) {
            const QString strNote = MakeNote(nBytes, note.strLine);
            std::vector<double> times;
            qsizetype nLinks = 0;
            for (int nRun = 0; nRun < 5; ++nRun) {
                CExternalLinks links;
                const auto start = std::chrono::steady_clock::now();
                links.ParseText(strNote);
                times.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
                nLinks = links.GetCount();
            }
            std::sort(times.begin(), times.end());
            const double dMedian = times[times.size() / 2];
            std::printf("%-18s %10lld %8lld %12.2f %12.2f %12.2f\n", note.pszName,
                        static_cast<long long>(strNote.size()), static_cast<long long>(nLinks), dMedian, times.back(),
                        dMedian / (double(strNote.size()) / double(1 << 20)));
        }
    }
    return 0;
}
