#include "BaseTestCase/SuiteReportNotes.h"

namespace
{
std::vector<std::pair<QString, QString>>& Notes()
{
    static std::vector<std::pair<QString, QString>> notes;
    return notes;
}
} // namespace

void AddSuiteReportNote(const QString& strName, const QString& strText)
{
    Notes().emplace_back(strName, strText);
}

const std::vector<std::pair<QString, QString>>& GetSuiteReportNotes()
{
    return Notes();
}

void ClearSuiteReportNotes()
{
    Notes().clear();
}
