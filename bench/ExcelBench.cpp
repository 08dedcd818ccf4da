// Speed of the workbook writer on the largest grid a workbook holds: 65,536 rows × 20
// columns of texts, integers and doubles with cell formats, as a view's export fills it.
// Measures filling the grid, encoding the stream a save writes, the same stream through
// the record worksheets, and the whole save into a file (target: under 250 ms); Google
// Benchmark prints the figures.
#include "excel/ExcelCellFormat.h"
#include "excel/ExcelFormatManager.h"
#include "excel/ExcelWorkbook.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace
{
constexpr int kRows = 65536;
constexpr int kColumns = 20;

// Columns 0, 3, 6, … texts (names that repeat every 500 rows, and distinct notes),
// 1, 4, 7, … integers, 2, 5, 8, … doubles (hundredths, and values RK cannot hold).
void Fill(ExcelWorkbook& workbook)
{
    workbook.New();
    ExcelFormatManager manager(workbook);
    ExcelFont font;
    font.nWeight = 400;
    font.nColor = 0;
    ExcelCellFormat text(manager);
    text.SetFont(font);
    text.SetNumberFormat(QByteArray("@"));
    ExcelCellFormat integer(manager);
    integer.SetFont(font);
    integer.SetNumberFormat(QByteArray("0"));
    ExcelCellFormat decimal(manager);
    decimal.SetFont(font);
    decimal.SetNumberFormat(QByteArray("0.00"));
    auto pSheet = workbook.GetWorksheet(0);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            ExcelCell* pCell = pSheet->Cell(r, c);
            switch (c % 3) {
            case 0:
                pCell->SetText(c % 2 ? QStringLiteral("Note %1 of column %2").arg(r).arg(c)
                                     : QStringLiteral("Mauerwerk %1").arg(r % 500));
                pCell->SetFormat(text);
                break;
            case 1:
                pCell->SetInteger(r * 17 - c * 1000);
                pCell->SetFormat(integer);
                break;
            default:
                pCell->SetDouble(c % 2 ? r / 7.0 : r * 0.25 + c);
                pCell->SetFormat(decimal);
                break;
            }
        }
    }
}

void BM_FillGrid(benchmark::State& state)
{
    for (auto _ : state) {
        ExcelWorkbook workbook;
        Fill(workbook);
        benchmark::DoNotOptimize(workbook.GetWorksheet(0)->RowCount());
    }
}
BENCHMARK(BM_FillGrid)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BuildStream(benchmark::State& state)
{
    ExcelWorkbook workbook;
    Fill(workbook);
    qsizetype nBytes = 0;
    for (auto _ : state) {
        const QByteArray stream = workbook.EncodeStream();
        nBytes = stream.size();
    }
    state.counters["stream_MB"] = double(nBytes) / (1024 * 1024);
}
BENCHMARK(BM_BuildStream)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveAs(benchmark::State& state)
{
    ExcelWorkbook workbook;
    Fill(workbook);
    QTemporaryDir dir;
    const QString strPath = dir.filePath(QStringLiteral("bench.xls"));
    for (auto _ : state) {
        if (!workbook.SaveAs(strPath))
            state.SkipWithError("save failed");
    }
    state.counters["file_MB"] = double(QFile(strPath).size()) / (1024 * 1024);
}
BENCHMARK(BM_SaveAs)->Unit(benchmark::kMillisecond)->Iterations(5);

// The record worksheets (a record object per cell) give the same bytes.
void BM_RecordStream(benchmark::State& state)
{
    ExcelWorkbook workbook;
    Fill(workbook);
    qsizetype nBytes = 0;
    for (auto _ : state) {
        const QByteArray stream = workbook.BuildStream();
        nBytes = stream.size();
    }
    state.counters["stream_MB"] = double(nBytes) / (1024 * 1024);
}
BENCHMARK(BM_RecordStream)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

BENCHMARK_MAIN();
