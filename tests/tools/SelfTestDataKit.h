#pragma once

// The fixture files of the program's self-test suites (tests/data/selftest), built through the
// program's own pool, portfolio and file classes. Every run writes the same bytes.
#include <QString>
#include <QStringList>

class CResourceReference;
class CXmlDocument;

namespace SelfTestDataKit
{
// Paths of the files the kit writes, relative to the data root, "/" separated.
inline constexpr char g_szReferencePool[] = "TC/Work/Kalmoro300.xml";
inline constexpr char g_szMachineBuilderFolder[] = "Samples/DE/02_maschinenbau";
inline constexpr char g_szMachineBuilderPool[] = "Samples/DE/02_maschinenbau/Kalmoro.xml";
inline constexpr char g_szMachineBuilderPortfolio[] = "Samples/DE/02_maschinenbau/Maschinen- und Anlagenbau.kpp";
inline constexpr char g_szEngineeringFolder[] = "Samples/DE/01_ingenieurbuero";
inline constexpr char g_szCalendarSource[] = "TC/Import/calendar_source.xml";
inline constexpr char g_szMcpPortfolio[] = "TC/Work/McpPortfolio.kpp";
inline constexpr char g_szImportErrorFile[] = "TC/Import/fehler_emploee.txt";

// The reference pool of the MCP, portfolio and document suites: 300 persons, 72 roles,
// 9 teams, 4 calendars and the records the suites look for by id.
void BuildReferencePool(CResourceReference& pool);
// The pool of the machine builder's sample portfolio.
void BuildMachineBuilderPool(CResourceReference& pool);
// The pool of the stand-in server's clients: the machine builder's people with materials,
// machine roles and machines, so that every kind of resource is there.
void BuildServerPool(CResourceReference& pool);
// The machine builder's project files, relative to its sample folder; the first two lie in
// the folder that the portfolio names by a folder line.
QStringList MachineBuilderProjects();
QString MachineBuilderProjectFolder();
// The MCP suites' sample portfolio's project files, relative to the reference pool's folder.
QStringList McpPortfolioProjects();
// The record files of the engineering office's sample pool: file name and its text
// (lines joined by line feeds, the file holds them in Windows-1252 with CR LF).
struct SRecordFile {
    QString strName;
    QString strText;
};
QList<SRecordFile> EngineeringRecordFiles();
// The record file of the import's error test (one record with a column too few, an absence
// text that is no date, a code three records share, unknown team and role ids).
SRecordFile ImportErrorRecordFile();
// The holiday source of the holiday import suite: "TC Land A" (id 1) with three days in 2026
// and two in 2027, then "TC Land B" (id 2).
CXmlDocument BuildCalendarSource();

// Writes every file of the kit below the root (folders made as needed) and returns their
// relative paths in the order written; on a failure strError names the file and the cause
// and the list ends before it.
QStringList WriteAll(const QString& strRoot, QString& strError);
} // namespace SelfTestDataKit
