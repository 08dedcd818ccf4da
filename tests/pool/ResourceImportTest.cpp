#include "tests/PoolCacheFixture.h"

#include "BaseCalss/pool/ImportTexts.h"
#include "BaseCalss/pool/ResourceImport.h"
#include "foundation/McpText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/StdioFileEx.h"
#include "foundation/XmlHelpers.h"

#include <cppunit/extensions/HelperMacros.h>

namespace
{
std::string Std(const QString& str)
{
    return str.toStdString();
}

std::string Ints(const QList<int>& arrValues)
{
    std::string strText;
    for (const int nValue : arrValues)
        strText += (strText.empty() ? "" : ",") + std::to_string(nValue);
    return strText;
}

QStringList ReadRecords(const char* pszFile)
{
    const QString strPath =
        qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/pool/import/") + QString::fromUtf8(pszFile);
    const CResult<QString> text = CStdioFileEx::ReadWholeFile(strPath, 65001);
    CPPUNIT_ASSERT_MESSAGE(Std(text.Message()), text.IsOk());
    QStringList arrRecords = text.Value().split(u'\n');
    if (!arrRecords.isEmpty() && arrRecords.last().isEmpty())
        arrRecords.removeLast();
    return arrRecords;
}

QString Attr(CResourceReference& pool, const char* pszXPath, const char* pszAttribute)
{
    const CXmlNode node = pool.GetNode(QString::fromUtf8(pszXPath));
    if (node.IsNull())
        return QStringLiteral("<none>");
    return GetAttributStringXML(node, QString::fromUtf8(pszAttribute));
}

// Records the questions and stops where told to.
class CRecordingCallback : public CResourceImportCallback
{
public:
    int OnRecordError(int, int nRecord, const QString&) override
    {
        m_arrRecordErrors += nRecord;
        return m_bGoOnAfterError;
    }
    int AskCostExeptionChange(const QString&, const QString& strPresent, const QString& strNew) override
    {
        m_arrQuestions += strPresent + u'|' + strNew;
        return m_nCostAnswer;
    }
    void OnWarning(int nType, int nRecord, const QString&) override { m_arrWarnings += nType * 100 + nRecord; }
    void OnProgress(int nDone, int nCount) override { m_arrProgress += nDone * 100 + nCount; }
    int OnRecordRefused(int, int nRecord, const QString&) override
    {
        m_arrRefused += nRecord;
        return 1;
    }

    int m_bGoOnAfterError = 1;
    int m_nCostAnswer = 0;
    QList<int> m_arrRecordErrors;
    QStringList m_arrQuestions;
    QList<int> m_arrWarnings;
    QList<int> m_arrProgress;
    QList<int> m_arrRefused;
};

struct SExpectedLine {
    int nRecord;
    int nId;
    TYPEIMPORTRESULT typeResult;
};

void CheckReport(const char* pszName, const CImportReport& report, std::initializer_list<SExpectedLine> expected)
{
    CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string(pszName) + " lines", static_cast<int>(expected.size()),
                                 static_cast<int>(report.size()));
    int i = 0;
    for (const SExpectedLine& line : expected) {
        const std::string strLine = std::string(pszName) + " line " + std::to_string(i);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strLine + " record", line.nRecord, report.at(i).m_nRecord);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strLine + " id", line.nId, report.at(i).m_nId);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strLine + " result", static_cast<int>(line.typeResult),
                                     static_cast<int>(report.at(i).m_typeResult));
        ++i;
    }
}
} // namespace

class CResourceImportTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CResourceImportTest);
    CPPUNIT_TEST(testImportFileTwice);
    CPPUNIT_TEST(testKindLayouts);
    CPPUNIT_TEST(testBadRecords);
    CPPUNIT_TEST(testStopAfterRecordError);
    CPPUNIT_TEST(testCostExeptionQuestion);
    CPPUNIT_TEST(testIdsAndCodes);
    CPPUNIT_TEST(testQuotesCannotChangeQuery);
    CPPUNIT_TEST(testControlCharactersRefused);
    CPPUNIT_TEST(testFindElement);
    CPPUNIT_TEST(testSingleElementOperations);
    CPPUNIT_TEST(testColumnKeys);
    CPPUNIT_TEST(testTexts);
    CPPUNIT_TEST_SUITE_END();

public:
    void testImportFileTwice()
    {
        auto pPool = LoadPoolCacheFixture();
        const QStringList arrRecords = ReadRecords("employees.txt");
        CRecordingCallback callback;
        CResourceImport import(pPool.get(), &callback);
        CPPUNIT_ASSERT(import.ImportRecords(typeResourceEmployee, arrRecords));
        CheckReport("first run", *import.GetReport(),
                    {{0, 1101, typeImportResultUpdated},
                     {1, 10101, typeImportResultCreated},
                     {3, 1201, typeImportResultUpdated},
                     {4, -1, typeImportResultSkipped},
                     {5, 1401, typeImportResultUpdated}});
        CPPUNIT_ASSERT_EQUAL(std::string("Ungültige Spaltenzahl: 15 statt 16"),
                             Std(import.GetReport()->at(3).m_strError));
        CPPUNIT_ASSERT_EQUAL(std::string("4"), Ints(callback.m_arrRecordErrors));
        CPPUNIT_ASSERT_EQUAL(std::string("106,206,306,406,506,606"), Ints(callback.m_arrProgress));
        CPPUNIT_ASSERT_EQUAL(3, import.GetReport()->GetCount(typeImportResultUpdated));
        CPPUNIT_ASSERT(!import.GetReport()->IsError());
        // The caller's callback gets the same lines.
        CPPUNIT_ASSERT_EQUAL(5, static_cast<int>(callback.m_arrayReport.size()));

        static const struct {
            const char* pszName;
            const char* pszXPath;
            const char* pszAttribute;
            const char* pszExpected;
        } checks[] = {
            {"person email", "employees/employee_group[@id='1100']", "email", "y@x.org"},
            {"person calendar", "employees/employee_group[@id='1100']", "idref_calendar", "2"},
            {"work start", "employees/employee_group[@id='1100']", "work_start_date", "2024-02-01"},
            {"work finish", "employees/employee_group[@id='1100']", "work_finish_date", "2030-12-31"},
            {"max id kept below", "employees/employee_group[@id='1100']", "max_id", "1102"},
            {"team", "employees/employee_group/employee[@id='1101']", "idref_team", "11001"},
            {"dotted role id", "employees/employee_group/employee[@id='1101']", "idref_employee_role", "11002"},
            {"efficiency", "employees/employee_group/employee[@id='1101']", "efficiency", "0.9"},
            {"cost", "employees/employee_group/employee[@id='1101']", "cost", "55"},
            {"notes", "employees/employee_group/employee[@id='1101']", "notes", "Lead"},
            {"new person", "employees/employee_group[@id='10100']", "last_name", "Neu"},
            {"new person max id", "employees/employee_group[@id='10100']", "max_id", "10101"},
            {"root max id", "employees", "max_id", "10100"},
            {"new item code", "employees/employee_group/employee[@id='10101']", "code", "N-1"},
            {"new item team", "employees/employee_group/employee[@id='10101']", "idref_team", "11002"},
            {"code match", "employees/employee_group/employee[@id='1201']", "notes", "Day shift"},
            {"apostrophe id", "employees/employee_group/employee[@id='1401']", "code", "B-1"},
            {"missing calendar empty", "employees/employee_group[@id='1400']", "idref_calendar", ""},
        };
        for (const auto& check : checks)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(check.pszName, std::string(check.pszExpected),
                                         Std(Attr(*pPool, check.pszXPath, check.pszAttribute)));
        const CXmlNode person = pPool->GetNode(QStringLiteral("employees/employee_group[@id='1100']"));
        CPPUNIT_ASSERT_EQUAL(std::string("01.07.26-14.07.26/U"),
                             Std(CResourceReference::GetNodeCalendarExeption(person)));
        CPPUNIT_ASSERT_EQUAL(std::string("01.01.26-31.01.26/3"), Std(CResourceReference::GetNodeCalendarCycle(person)));
        const CXmlNode item = pPool->GetNode(QStringLiteral("employees/employee_group/employee[@id='1101']"));
        CPPUNIT_ASSERT_EQUAL(std::string("01.03.24/1.5"), Std(CResourceReference::GetNodeCostExeption(item)));

        const QString strAfterFirst = pPool->m_pXmlDocument.GetXml();
        CResourceImport second(pPool.get(), nullptr);
        CPPUNIT_ASSERT(second.ImportRecords(typeResourceEmployee, arrRecords));
        CheckReport("second run", *second.GetReport(),
                    {{0, 1101, typeImportResultUnchanged},
                     {1, 10101, typeImportResultUnchanged},
                     {3, 1201, typeImportResultUnchanged},
                     {4, -1, typeImportResultSkipped},
                     {5, 1401, typeImportResultUnchanged}});
        CPPUNIT_ASSERT_EQUAL(Std(strAfterFirst), Std(pPool->m_pXmlDocument.GetXml()));
    }

    // One record per kind into the fixture pool, read back attribute by attribute.
    void testKindLayouts()
    {
        static const struct {
            const char* pszName;
            int nType;
            const char* pszRecord;
            TYPEIMPORTRESULT typeResult;
            int nId;
            const char* pszXPath;
            const char* pszAttribute;
            const char* pszExpected;
        } cases[] = {
            {"role rank", 0, "#Engineer#ENG-J#Junior#65,5##", typeImportResultCreated, 11003,
             "employee_roles/employee_role_group/employee_role[@id='11003']", "rang", "Junior"},
            {"role cost comma", 0, "#Engineer#ENG-J#Junior#65,5##", typeImportResultCreated, 11003,
             "employee_roles/employee_role_group/employee_role[@id='11003']", "cost", "65.5"},
            {"team missing calendar", 1, "#Assembly#TD#td@x.org#Team D#99 Nowhere##7#2,5#10##", typeImportResultCreated,
             11004, "teams/team_group/team[@id='11004']", "idref_calendar", ""},
            {"team calendar first word", 1, "#Assembly#TD#td@x.org#Team D#2 Early##7#2,5#10##", typeImportResultCreated,
             11004, "teams/team_group/team[@id='11004']", "idref_calendar", "2"},
            {"team capacity type clamped", 1, "#Assembly#TD#td@x.org#Team D#99##7#2,5#10##", typeImportResultCreated,
             11004, "teams/team_group/team[@id='11004']", "type_productivity", "3"},
            {"team capacity point only", 1, "#Assembly#TD#td@x.org#Team D#99##7#2,5#10##", typeImportResultCreated,
             11004, "teams/team_group/team[@id='11004']", "productivity", "2"},
            {"team email", 1, "#Assembly#TD#td@x.org#Team D#99##7#2,5#10##", typeImportResultCreated, 11004,
             "teams/team_group/team[@id='11004']", "email", "td@x.org"},
            {"material new group", 3, "#Concrete#M-2#Mix#m3#80#01.01.25/1,2#bulk", typeImportResultCreated, 12001,
             "materials/material_group[@id='12000']", "name", "Concrete"},
            {"material metric", 3, "#Concrete#M-2#Mix#m3#80#01.01.25/1,2#bulk", typeImportResultCreated, 12001,
             "materials/material_group/material[@id='12001']", "metric", "m3"},
            {"machine role unchanged", 4, "11001#Crane#CR#Mobile#h#120##", typeImportResultUnchanged, 11001,
             "machine_roles/machine_role_group/machine_role[@id='11001']", "name", "Mobile"},
            {"machine role renames group", 4, "11001#Cranes#CR#Mobile#h#120##", typeImportResultUpdated, 11001,
             "machine_roles/machine_role_group[@id='11000']", "name", "Cranes"},
            {"machine team dotted", 5, "#Liebherr LTM#LTM-2#11.001#11001#200##", typeImportResultCreated, 1102,
             "machines/machine_group/machine[@id='1102']", "idref_team", "11001"},
            {"machine role ref", 5, "#Liebherr LTM#LTM-2#11.001#11001#200##", typeImportResultCreated, 1102,
             "machines/machine_group/machine[@id='1102']", "idref_machine_role", "11001"},
            {"category", 6, "#Dept#C-1#External#n", typeImportResultCreated, 1201,
             "categorys/category_group/category[@id='1201']", "name", "External"},
            {"status unchanged", 7, "1101#Open##Planned#", typeImportResultUnchanged, 1101,
             "statuses/status_group/status[@id='1101']", "name", "Planned"},
            {"customer group city", 8, "1101#ACME#K-1##Main St#12345#Springfield####a@b.c#555#",
             typeImportResultUpdated, 1101, "customers/customer_group[@id='1100']", "city", "Springfield"},
            {"customer item phone", 8, "1101#ACME#K-1##Main St#12345#Springfield####a@b.c#555#",
             typeImportResultUpdated, 1101, "customers/customer_group/customer[@id='1101']", "phone_number", "555"},
            {"customer contact kept", 8, "1101#ACME#K-1##Main St#12345#Springfield####a@b.c#555#",
             typeImportResultUpdated, 1101, "customers/customer_group/customer[@id='1101']", "contact_person",
             "Jane Doe"},
            {"wanted id in a new group", 3, "13005#Wood#W-5#Oak#m3###", typeImportResultCreated, 13005,
             "materials/material_group[@id='13000']", "max_id", "13005"},
        };
        for (const auto& c : cases) {
            auto pPool = LoadPoolCacheFixture();
            CResourceImport import(pPool.get(), nullptr);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, import.ImportRecords(c.nType, {QString::fromUtf8(c.pszRecord)}));
            const CImportReport& report = *import.GetReport();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 1, static_cast<int>(report.size()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, static_cast<int>(c.typeResult),
                                         static_cast<int>(report.at(0).m_typeResult));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nId, report.at(0).m_nId);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszExpected),
                                         Std(Attr(*pPool, c.pszXPath, c.pszAttribute)));
        }
    }

    void testBadRecords()
    {
        auto pPool = LoadPoolCacheFixture();
        CRecordingCallback callback;
        CResourceImport import(pPool.get(), &callback);
        const QStringList arrRecords = {
            QStringLiteral("1101#ACME#K-1##Main St#12345#Springfield####a@b.c#555"), // 12 columns
            QStringLiteral("1101#Y#X###########kaputt########"),                     // too many
            QStringLiteral("1101#Y#X#E-9#####01.01.26/3#kaputt######"),              // bad absences
        };
        CPPUNIT_ASSERT(import.ImportRecords(typeProjectCustomer, arrRecords.mid(0, 1)));
        CPPUNIT_ASSERT(import.ImportRecords(typeResourceEmployee, arrRecords.mid(1)));
        const CImportReport& report = *import.GetReport();
        CheckReport(
            "bad records", report,
            {{0, -1, typeImportResultSkipped}, {0, -1, typeImportResultSkipped}, {1, 1101, typeImportResultError}});
        CPPUNIT_ASSERT_EQUAL(std::string("Ungültige Spaltenzahl: 12 statt 13"), Std(report.at(0).m_strError));
        CPPUNIT_ASSERT_EQUAL(Std(CMcpText::Format(34584, QStringLiteral("kaputt"))), Std(report.at(2).m_strError));
        CPPUNIT_ASSERT(report.IsError());
        CPPUNIT_ASSERT_EQUAL(std::string("201"), Ints(callback.m_arrWarnings));
        // The absences stay; the other columns are still written.
        const CXmlNode person = pPool->GetNode(QStringLiteral("employees/employee_group[@id='1100']"));
        CPPUNIT_ASSERT_EQUAL(std::string("03.07.24/U;15.07.24-16.07.24/K"),
                             Std(CResourceReference::GetNodeCalendarExeption(person)));
        CPPUNIT_ASSERT_EQUAL(std::string("01.01.26/3"), Std(CResourceReference::GetNodeCalendarCycle(person)));
        CPPUNIT_ASSERT_EQUAL(std::string("E-9"),
                             Std(Attr(*pPool, "employees/employee_group/employee[@id='1101']", "code")));

        // A team's invalid list is emptied (list rule), a valid one written.
        CResourceImport teams(pPool.get(), nullptr);
        CPPUNIT_ASSERT(teams.ImportRecords(typeResourceTeam, {QStringLiteral("11001######kaputt#####")}));
        const CXmlNode team = pPool->GetNode(QStringLiteral("teams/team_group/team[@id='11001']"));
        CPPUNIT_ASSERT_EQUAL(std::string(""), Std(CResourceReference::GetNodeCalendarExeption(team)));
        CPPUNIT_ASSERT(teams.ImportRecords(typeResourceTeam, {QStringLiteral("11001######01.07.26-14.07.26/U#####")}));
        CPPUNIT_ASSERT_EQUAL(std::string("01.07.26-14.07.26/U"),
                             Std(CResourceReference::GetNodeCalendarExeption(team)));
    }

    void testStopAfterRecordError()
    {
        auto pPool = LoadPoolCacheFixture();
        CRecordingCallback callback;
        callback.m_bGoOnAfterError = 0;
        CResourceImport import(pPool.get(), &callback);
        CPPUNIT_ASSERT(
            !import.ImportRecords(typeProjectStatus, {QStringLiteral("1101#Open#X#Done#"), QStringLiteral("#"),
                                                      QStringLiteral("1101#Closed##Done#")}));
        CheckReport("stopped", *import.GetReport(),
                    {{0, 1101, typeImportResultUpdated}, {1, -1, typeImportResultSkipped}});
        CPPUNIT_ASSERT_EQUAL(std::string("103"), Ints(callback.m_arrProgress));
        CPPUNIT_ASSERT_EQUAL(std::string("Open"), Std(Attr(*pPool, "statuses/status_group[@id='1100']", "name")));
    }

    void testCostExeptionQuestion()
    {
        static const struct {
            const char* pszName;
            int nAnswer;
            int bResult;
            const char* pszExeptions;
            const char* pszNotes;
            int nLines;
        } cases[] = {
            {"replace", 0, 1, "01.01.25/1.2", "n", 2},
            {"append", 1, 1, "15.07.24/1.1;01.01.25/1.2", "n", 2},
            {"stop", 2, 0, "15.07.24/1.1", "", 1},
        };
        for (const auto& c : cases) {
            auto pPool = LoadPoolCacheFixture();
            CRecordingCallback callback;
            callback.m_nCostAnswer = c.nAnswer;
            CResourceImport import(pPool.get(), &callback);
            const int bResult =
                import.ImportRecords(typeResourceMaterial, {QStringLiteral("11001#Steel#M-1#Beam#t#50#01.01.25/1,2#n"),
                                                            QStringLiteral("#X#M-9#####")});
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bResult, bResult);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string("15.07.24/1.1|01.01.25/1.2"),
                                         Std(callback.m_arrQuestions.join(u'#')));
            const CXmlNode item = pPool->GetNode(QStringLiteral("materials/material_group/material[@id='11001']"));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszExeptions),
                                         Std(CResourceReference::GetNodeCostExeption(item)));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszNotes), Std(GetAttributStringXML(item, u"notes")));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nLines, static_cast<int>(import.GetReport()->size()));
        }
    }

    void testIdsAndCodes()
    {
        auto pPool = LoadPoolCacheFixture();
        CResourceImport import(pPool.get(), nullptr);
        // An id at or below the step creates even when the code matches; a code that several
        // items carry creates again on every run.
        const QStringList arrRecords = {QStringLiteral("0#Engineer#ENG####"), QStringLiteral("#Y#X#E-1############"),
                                        QStringLiteral("1102#Y#X#E-2############")};
        CPPUNIT_ASSERT(import.ImportRecords(typeResourceEmployeeRole, arrRecords.mid(0, 1)));
        CPPUNIT_ASSERT(import.ImportRecords(typeResourceEmployee, arrRecords.mid(1)));
        CPPUNIT_ASSERT(import.ImportRecords(typeResourceEmployee, arrRecords.mid(1)));
        CheckReport("ids and codes", *import.GetReport(),
                    {{0, 11003, typeImportResultCreated},
                     {0, 1103, typeImportResultCreated},
                     {1, 1102, typeImportResultUnchanged},
                     {0, 1104, typeImportResultCreated},
                     {1, 1102, typeImportResultUnchanged}});
        CPPUNIT_ASSERT_EQUAL(std::string("1104"), Std(Attr(*pPool, "employees/employee_group[@id='1100']", "max_id")));
    }

    void testQuotesCannotChangeQuery()
    {
        auto pPool = LoadPoolCacheFixture();
        CResourceImport import(pPool.get(), nullptr);
        const QString strRecord = QStringLiteral("#St\"e'el] or [1#x' or '1'='1\"]#Odd#t###");
        CPPUNIT_ASSERT(import.ImportRecords(typeResourceMaterial, {strRecord}));
        CPPUNIT_ASSERT(import.ImportRecords(typeResourceMaterial, {strRecord}));
        CheckReport("quoted", *import.GetReport(),
                    {{0, 12001, typeImportResultCreated}, {0, 12001, typeImportResultUnchanged}});
        CPPUNIT_ASSERT_EQUAL(std::string("Beam"),
                             Std(Attr(*pPool, "materials/material_group/material[@id='11001']", "name")));
        CPPUNIT_ASSERT_EQUAL(std::string("x' or '1'='1\"]"),
                             Std(Attr(*pPool, "materials/material_group/material[@id='12001']", "code")));
        CPPUNIT_ASSERT_EQUAL(std::string("St\"e'el] or [1"),
                             Std(Attr(*pPool, "materials/material_group[@id='12000']", "name")));
        // The same group name finds the group again.
        CPPUNIT_ASSERT(import.ImportRecords(typeResourceMaterial, {QStringLiteral("#St\"e'el] or [1#Q-2#Other#t###")}));
        CPPUNIT_ASSERT_EQUAL(12002, import.GetReport()->last().m_nId);
    }

    // Generated lines of every kind with every character a pool text cannot hold (C0 but
    // the tab, DEL, C1, the non-characters, lone surrogates) in a text column: each line is
    // refused with a message naming it, the import goes on, the pool stays writable and
    // readable, and a clean line after it is imported.
    void testControlCharactersRefused()
    {
        QList<char16_t> arrRefused = {0xFFFE, 0xFFFF, 0xD800, 0xDFFF};
        for (char16_t ch = 0; ch < 0xA0; ++ch) {
            if ((ch < 0x20 && ch != u'\t') || ch >= 0x7F)
                arrRefused.append(ch);
        }
        for (int nKind = 0; nKind < g_nPoolKindCount; ++nKind) {
            int nColumns = 0;
            GetImportColumnKeys(nKind, nColumns);
            auto pPool = LoadPoolCacheFixture();
            CRecordingCallback callback;
            CResourceImport import(pPool.get(), &callback);
            QStringList arrRecords;
            for (const char16_t ch : arrRefused) {
                for (int nColumn : {1, 2}) {
                    QStringList arrColumns;
                    for (int i = 0; i < nColumns; ++i)
                        arrColumns += QString();
                    arrColumns[1] = QStringLiteral("Name%1").arg(arrRecords.size());
                    arrColumns[2] = QStringLiteral("Code%1").arg(arrRecords.size());
                    arrColumns[nColumn] = QStringLiteral("A") + QChar(ch) + QStringLiteral("B");
                    arrRecords += arrColumns.join(u'#');
                }
            }
            QStringList arrClean;
            for (int i = 0; i < nColumns; ++i)
                arrClean += QString();
            arrClean[1] = QStringLiteral("Clean");
            arrClean[2] = QStringLiteral("CLEAN-1");
            arrRecords += arrClean.join(u'#');
            const std::string strKind = "kind " + std::to_string(nKind);
            CPPUNIT_ASSERT_MESSAGE(strKind, import.ImportRecords(nKind, arrRecords));
            const CImportReport& report = *import.GetReport();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strKind, static_cast<int>(arrRecords.size()), static_cast<int>(report.size()));
            for (int i = 0; i + 1 < arrRecords.size(); ++i) {
                const std::string strLine = strKind + " record " + std::to_string(i);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strLine, static_cast<int>(typeImportResultSkipped),
                                             static_cast<int>(report.at(i).m_typeResult));
                const QString strHex =
                    QStringLiteral("U+%1").arg(uint(arrRefused[i / 2]), 4, 16, QLatin1Char('0')).toUpper();
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strLine, Std(FormatResourceString(31650, i + 1, strHex)),
                                             Std(report.at(i).m_strError));
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strKind, static_cast<int>(typeImportResultCreated),
                                         static_cast<int>(report.last().m_typeResult));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strKind, static_cast<int>(arrRecords.size() - 1),
                                         static_cast<int>(callback.m_arrRefused.size()));
            // Nothing of the refused lines reached the pool, which still reads back.
            CXmlDocument copy = CXmlDocument::Create();
            CPPUNIT_ASSERT_MESSAGE(strKind, copy.LoadXml(pPool->m_pXmlDocument.GetXml()));
            CPPUNIT_ASSERT_MESSAGE(strKind, !pPool->m_pXmlDocument.GetXml().contains(QStringLiteral("Name0")));
        }
    }

    void testFindElement()
    {
        auto pPool = LoadPoolCacheFixture();
        CResourceImport import(pPool.get(), nullptr);
        for (const char* pszXPath :
             {"employees/employee_group/employee[@id='1101']", "employees/employee_group/employee[@id='1102']"})
            pPool->GetNode(QString::fromUtf8(pszXPath)).SetAttribute(u"code", u"Dup");
        pPool->InvalidateSearchIndex();
        static const struct {
            const char* pszName;
            bool bAbsence;
            int nType;
            int nId;
            const char* pszCode;
            int nFoundId;
            QString (*message)();
        } cases[] = {
            {"nothing given", false, 3, -1, "", -1, [] { return CMcpText::Load(34585); }},
            {"both given", false, 0, 11001, "4310101", -1, [] { return CMcpText::Load(34586); }},
            {"by id", false, 0, 11001, "", 11001, [] { return QString(); }},
            {"unknown id", false, 0, 11009, "", -1, [] { return CMcpText::Format(34587, 11009); }},
            {"by code", false, 3, -1, "M-1", 11001, [] { return QString(); }},
            {"unknown code", false, 3, -1, "M-7", -1, [] { return CMcpText::Format(34588, QStringLiteral("M-7")); }},
            {"code twice", false, 2, -1, "Dup", -1,
             [] { return CMcpText::Format(34589, QStringLiteral("Dup"), QStringLiteral("1101, 1102")); }},
            {"absence of one person", true, 2, -1, "Dup", 1100, [] { return QString(); }},
            {"absence by employee id", true, 2, 1201, "", 1200, [] { return QString(); }},
            {"absence by person id", true, 2, 1300, "", 1300, [] { return QString(); }},
            {"absence unknown id", true, 2, 1777, "", -1, [] { return CMcpText::Format(34590, 1777); }},
            {"absence unknown code", true, 2, -1, "Z", -1, [] { return CMcpText::Format(34591, QStringLiteral("Z")); }},
            {"absence two persons", true, 2, -1, "E-1", -1,
             [] { return CMcpText::Format(34592, QStringLiteral("E-1"), QStringLiteral("Müller, Anna, Brown")); }},
            {"absence of a team", true, 1, -1, "TB", 11002, [] { return QString(); }},
        };
        // Two persons with E-1 for the last employee case.
        pPool->GetNode(QStringLiteral("employees/employee_group/employee[@id='1201']")).SetAttribute(u"code", u"E-1");
        pPool->InvalidateSearchIndex();
        for (const auto& c : cases) {
            QString strError;
            const QString strCode = QString::fromUtf8(c.pszCode);
            const CXmlNode node = c.bAbsence ? import.FindAbsenceNode(c.nType, c.nId, strCode, strError)
                                             : import.FindElement(c.nType, c.nId, strCode, strError);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nFoundId,
                                         node.IsNull() ? -1 : CResourceReference::GetNodeId(node));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Std(c.message()), Std(strError));
        }
    }

    void testSingleElementOperations()
    {
        auto pPool = LoadPoolCacheFixture();
        CResourceImport import(pPool.get(), nullptr);
        const QStringList arrColumns = {QString(),
                                        QStringLiteral("Wood"),
                                        QStringLiteral("W-1"),
                                        QStringLiteral("Plank"),
                                        QStringLiteral("m"),
                                        QStringLiteral("3.5"),
                                        QString(),
                                        QString()};
        const CXmlNode created = import.CreateElement(typeResourceMaterial, arrColumns);
        CPPUNIT_ASSERT_EQUAL(12001, CResourceReference::GetNodeId(created));
        import.UpdateElement(typeResourceMaterial, created, arrColumns);
        QStringList arrChanged = arrColumns;
        arrChanged[3] = QStringLiteral("Board");
        import.UpdateElement(typeResourceMaterial, created, arrChanged);
        const CXmlNode second = import.CreateElement(typeResourceMaterial, arrColumns);
        CPPUNIT_ASSERT_EQUAL(12002, CResourceReference::GetNodeId(second));
        import.DeleteElement(typeResourceMaterial, second);
        CPPUNIT_ASSERT_EQUAL(std::string("<none>"),
                             Std(Attr(*pPool, "materials/material_group/material[@id='12002']", "id")));
        CPPUNIT_ASSERT_EQUAL(std::string("12000"), Std(Attr(*pPool, "materials/material_group[@name='Wood']", "id")));
        import.DeleteElement(typeResourceMaterial, created);
        CPPUNIT_ASSERT_EQUAL(std::string("<none>"), Std(Attr(*pPool, "materials/material_group[@name='Wood']", "id")));
        CheckReport("single", *import.GetReport(),
                    {{-1, 12001, typeImportResultCreated},
                     {-1, 12001, typeImportResultUnchanged},
                     {-1, 12001, typeImportResultUpdated},
                     {-1, 12002, typeImportResultCreated},
                     {-1, 12002, typeImportResultUpdated},
                     {-1, 12001, typeImportResultUpdated}});
        QString strError;
        CPPUNIT_ASSERT(import.FindElement(typeResourceMaterial, 12001, QString(), strError).IsNull());
    }

    void testColumnKeys()
    {
        static const struct {
            const char* pszName;
            int nType;
            const char* pszKey;
            int nColumn;
        } cases[] = {
            {"employee role id", 2, "roleId", 11},
            {"customer phone", 8, "phone", 11},
            {"team capacity", 1, "capacity", 8},
            {"machine role", 5, "machineRoleId", 4},
            {"empty key", 1, "", -1},
            {"case sensitive", 3, "Code", -1},
            {"kind 9", 9, "code", -1},
            {"material key", 4, "metric", 4},
        };
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nColumn, FindImportColumn(c.nType, QString::fromUtf8(c.pszKey)));
        CPPUNIT_ASSERT_EQUAL(std::string("group, code, name, notes"), Std(GetImportColumnKeyList(typeProjectStatus)));
        int nCount = -1;
        CPPUNIT_ASSERT(GetImportColumnKeys(9, nCount) == nullptr);
        CPPUNIT_ASSERT_EQUAL(0, nCount);
        CPPUNIT_ASSERT(GetImportColumnKeys(typeResourceEmployee, nCount) != nullptr);
        CPPUNIT_ASSERT_EQUAL(16, nCount);
    }

    void testTexts()
    {
        static const struct {
            const char* pszName;
            const char* pszText;
            int nItems;
        } lists[] = {
            {"range with type", "01.07.26-14.07.26/U", 1},
            {"two items", "01.07.26/U; 03.10.26-04.10.26/K;", 2},
            {"no value", "03.10.24", 1},
            {"word", "kaputt", 0},
            {"bad month", "01.13.26/U", 0},
            {"empty value", "01.07.26/", 0},
            {"empty", "", 0},
            {"one bad of two", "01.07.26/U;1.7.26/U", 0},
        };
        for (const auto& c : lists) {
            QString strText = QString::fromUtf8(c.pszText);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nItems, NormalizeDatedListText(strText));
        }
        CPPUNIT_ASSERT_EQUAL(std::string("11001"), Std(GetFirstWord(u"  11.001 Team A ")));
        CPPUNIT_ASSERT_EQUAL(42, ReadLeadingInt(u" 42abc"));
        CPPUNIT_ASSERT_EQUAL(2.0, ReadLeadingDouble(u"2,5"));
        CPPUNIT_ASSERT_EQUAL(-0.25, ReadLeadingDouble(u"-.25x"));
        CPPUNIT_ASSERT_EQUAL(1500.0, ReadLeadingDouble(u"1.5e3"));
        CPPUNIT_ASSERT_EQUAL(0.0, ReadLeadingDouble(u"e3"));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CResourceImportTest, "Pool");
