#pragma once

// Notes a suite adds to the XML report of its run (the seed of a random run, counts):
// written as <Notes><Note name="...">text</Note>...</Notes> at the end of the report's root
// element, in the order added. Emptied at the start of each run.
#include <QString>

#include <utility>
#include <vector>

void AddSuiteReportNote(const QString& strName, const QString& strText);
const std::vector<std::pair<QString, QString>>& GetSuiteReportNotes();
void ClearSuiteReportNotes();
