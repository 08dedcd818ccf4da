// The ResourceImport suite: the text import of the resource pool against the sample pool of
// an engineering office, an error file and stored reference pools: the imported pool as a
// whole and byte for byte, faulty records and the import report, finding elements by id and
// by code, the pool built element by element, the care of single elements, and the window
// operation on absences.
#include "BaseCalss/calendar/CalendarExeption.h"
#include "BaseCalss/pool/ResourceImport.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseTestCase/SelfTestData.h"
#include "foundation/DateTimeText.h"
#include "foundation/Format.h"
#include "foundation/McpText.h"
#include "foundation/StdioFileEx.h"
#include "foundation/TextSplit.h"
#include "foundation/XmlError.h"
#include "foundation/XmlNode.h"
#include "foundation/XmlNodeList.h"
#include "platform/Array.h"
#include "platform/File.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QByteArray>
#include <QFile>
#include <QStringList>

#include <string>
#include <utility>
#include <vector>

// Every assertion of the suite reports its place as the suite's own file, whatever path the
// compiler was given, so that a report names the same place on every build.
#undef CPPUNIT_SOURCELINE
#define CPPUNIT_SOURCELINE() CPPUNIT_NS::SourceLine("BaseTestCase/ResourceImportTestCase", __LINE__)

namespace
{
constexpr unsigned nCodePage1252 = 1252;

// The sample files in the order of import, with their kinds.
struct SSampleFile {
    const char16_t* pszName;
    TYPERESOURCE typeResource;
};
const SSampleFile s_arrSampleFiles[6] = {
    {u"01_roles_8.txt", typeResourceEmployeeRole},   {u"02_teams_5.txt", typeResourceTeam},
    {u"03_emploee_30.txt", typeResourceEmployee},    {u"07_project_categories_4.txt", typeProjectCategory},
    {u"08_project_status_8.txt", typeProjectStatus}, {u"09_project_customers_4.txt", typeProjectCustomer},
};

const char16_t* const s_arrItemPaths[9] = {
    u"employee_roles/employee_role_group/employee_role",
    u"teams/team_group/team",
    u"employees/employee_group/employee",
    u"materials/material_group/material",
    u"machine_roles/machine_role_group/machine_role",
    u"machines/machine_group/machine",
    u"categorys/category_group/category",
    u"statuses/status_group/status",
    u"customers/customer_group/customer",
};

std::string Std(const QString& strText)
{
    return strText.toStdString();
}

QString SampleFolder()
{
    return GetSelfTestDataPath(QStringLiteral("Samples/DE/01_ingenieurbuero/"));
}

QString ImportFolder()
{
    return GetSelfTestDataPath(QStringLiteral("TC/Import/"));
}

// The whole record file as Windows-1252 text, split at line feeds without trimming.
QStringList ReadRecords(const QString& strPath)
{
    CStdioFileEx file;
    CPPUNIT_ASSERT_MESSAGE(Std(QStringLiteral("Quelldatei nicht lesbar: ") + strPath),
                           file.Open(strPath, CFile::modeRead | CFile::typeText) != 0);
    QString strText;
    file.ReadAllText(strText, nCodePage1252);
    file.Close();
    STextTokenizer tokenizer;
    tokenizer.strText = strText;
    tokenizer.chSeparator = u'\n';
    QStringList arrRecords;
    SplitTextToArray(tokenizer, arrRecords, false);
    return arrRecords;
}

void ImportZeilen(CResourceReference& reference, int nType, const QStringList& arrRecords)
{
    CResourceImport import(&reference, nullptr);
    import.ImportRecords(nType, arrRecords);
}

void ImportDatei(CResourceReference& reference, int nType, const QString& strPath)
{
    ImportZeilen(reference, nType, ReadRecords(strPath));
}

void ImportSamplePool(CResourceReference& reference)
{
    for (const SSampleFile& sample : s_arrSampleFiles)
        ImportDatei(reference, sample.typeResource, SampleFolder() + QString::fromUtf16(sample.pszName));
}

// Saves the pool into the output folder and compares it byte for byte with the
// stored reference of that name; the written file stays for inspection.
void CompareSchnappschuss(CResourceReference& reference, const QString& strName)
{
    const QString strReferenz = ImportFolder() + strName + QStringLiteral(".xml");
    const QString strIst = GetSelfTestOutputFolder() + u'/' + strName + QStringLiteral(".ist.xml");
    CPPUNIT_ASSERT_MESSAGE("Ist-Stand nicht schreibbar", reference.SaveFile(strIst) != 0);
    QFile fileReferenz(strReferenz);
    CPPUNIT_ASSERT_MESSAGE(Std(QStringLiteral("Referenzstand fehlt: ") + strReferenz +
                               QStringLiteral(" \u2014 Ist-Stand liegt unter ") + strIst),
                           fileReferenz.open(QIODevice::ReadOnly));
    QFile fileIst(strIst);
    CPPUNIT_ASSERT(fileIst.open(QIODevice::ReadOnly));
    const qint64 nLength = fileReferenz.size();
    CPPUNIT_ASSERT_MESSAGE(Std(QStringLiteral("L\u00e4nge weicht vom Referenzstand ab: ") + strIst),
                           nLength == fileIst.size());
    const QByteArray bytesReferenz = fileReferenz.readAll();
    const QByteArray bytesIst = fileIst.readAll();
    for (qint64 i = 0; i < nLength; ++i) {
        if (bytesReferenz[i] != bytesIst[i])
            CPPUNIT_FAIL(Std(FormatText(u"Byte %lld weicht vom Referenzstand ab: %s", i, strIst)));
    }
}

// An employee record of 16 columns; the columns not given are empty.
QString EmployeeRecord(std::initializer_list<std::pair<int, const char16_t*>> columns)
{
    QStringList arrColumns(16);
    for (const auto& column : columns)
        arrColumns[column.first] = QString::fromUtf16(column.second);
    return arrColumns.join(u'#');
}

SCalendarExeption Absence(const char16_t* pszFrom, const char16_t* pszTo, const char16_t* pszType)
{
    SCalendarExeption exeption;
    exeption.m_timeStart = MakeDate(pszFrom);
    exeption.m_timeFinish = MakeDate(pszTo);
    exeption.m_strType = QString::fromUtf16(pszType);
    return exeption;
}
} // namespace

class CResourceImportTestCase : public CppUnit::TestCase
{
    CPPUNIT_TEST_SUITE(CResourceImportTestCase);
    CPPUNIT_TEST(testSchnappschuss);
    CPPUNIT_TEST(testFehlerdatei);
    CPPUNIT_TEST(testBericht);
    CPPUNIT_TEST(testAdressierung);
    CPPUNIT_TEST(testGranularerAufbau);
    CPPUNIT_TEST(testElementPflege);
    CPPUNIT_TEST(testFensteroperationen);
    CPPUNIT_TEST_SUITE_END();

public:
    void testSchnappschuss()
    {
        CResourceReference reference;
        ImportSamplePool(reference);
        CPPUNIT_ASSERT_EQUAL(8, reference.GetResourceCount(typeResourceEmployeeRole));
        CPPUNIT_ASSERT_EQUAL(5, reference.GetResourceCount(typeResourceTeam));
        CPPUNIT_ASSERT_EQUAL(30, reference.GetNodeList(QStringLiteral("employees/employee_group")).GetLength());
        CPPUNIT_ASSERT_EQUAL(34,
                             reference.GetNodeList(QStringLiteral("employees/employee_group/employee")).GetLength());
        CPPUNIT_ASSERT_EQUAL(4, reference.GetResourceCount(typeProjectCategory));
        CPPUNIT_ASSERT_EQUAL(8, reference.GetResourceCount(typeProjectStatus));
        CPPUNIT_ASSERT_EQUAL(4, reference.GetResourceCount(typeProjectCustomer));
        CompareSchnappschuss(reference, QStringLiteral("01_ingenieurbuero"));
    }

    void testFehlerdatei()
    {
        CResourceReference reference;
        ImportSamplePool(reference);
        const CXmlNode pNode = reference.GetNode(QStringLiteral("employees/employee_group[ @id = '10100' ]"));
        CPPUNIT_ASSERT(!pNode.IsNull());
        CPPUNIT_ASSERT(CResourceReference::GetNodeCalendarExeption(pNode).isEmpty());

        const auto record = [](const char16_t* pszAbsences) {
            return EmployeeRecord({{0, u"101.01"},
                                   {1, u"Ilse"},
                                   {2, u"Varnholt"},
                                   {4, u"ilse.varnholt@ib-varnholt.example"},
                                   {9, pszAbsences},
                                   {10, u"11.001"},
                                   {11, u"12.001"},
                                   {12, u"1"},
                                   {13, u"80.00"}});
        };
        {
            CResourceImport import(&reference, nullptr);
            import.ImportRecords(typeResourceEmployee, {record(u"01.07.26-14.07.26/U")});
        }
        CPPUNIT_ASSERT_EQUAL(std::string("01.07.26-14.07.26/U"),
                             Std(CResourceReference::GetNodeCalendarExeption(pNode)));
        {
            CResourceImport import(&reference, nullptr);
            import.ImportRecords(typeResourceEmployee, {record(u"kaputt")});
            CPPUNIT_ASSERT(import.GetReport()->IsError());
            CPPUNIT_ASSERT(!import.GetReport()->at(0).m_strError.isEmpty());
        }
        CPPUNIT_ASSERT_EQUAL_MESSAGE("eine unparsbare Spalte 9 darf nicht mehr still leeren",
                                     std::string("01.07.26-14.07.26/U"),
                                     Std(CResourceReference::GetNodeCalendarExeption(pNode)));
        {
            CResourceImport import(&reference, nullptr);
            import.ImportRecords(typeResourceEmployee, {record(u"")});
        }
        CPPUNIT_ASSERT_EQUAL(std::string("01.07.26-14.07.26/U"),
                             Std(CResourceReference::GetNodeCalendarExeption(pNode)));

        CResourceReference referenceFehler;
        ImportSamplePool(referenceFehler);
        ImportDatei(referenceFehler, typeResourceEmployee, ImportFolder() + QStringLiteral("fehler_emploee.txt"));
        CPPUNIT_ASSERT(referenceFehler.GetNode(QStringLiteral("employees/employee_group[ @id = '90100' ]")).IsNull());
        const CXmlNode pNode10401 =
            referenceFehler.GetNode(QStringLiteral("employees/employee_group/employee[ @id = '10401' ]"));
        CPPUNIT_ASSERT(!pNode10401.IsNull());
        CPPUNIT_ASSERT_EQUAL(-1, CResourceReference::GetNodeTeamId(pNode10401));
        CPPUNIT_ASSERT_EQUAL(-1, CResourceReference::GetNodeEmployeeRoleId(pNode10401));
        CPPUNIT_ASSERT_EQUAL(
            3, referenceFehler.GetNodeList(QStringLiteral("employees/employee_group/employee[ @code = 'DOPPEL' ]"))
                   .GetLength());
        CPPUNIT_ASSERT_EQUAL(31, referenceFehler.GetNodeList(QStringLiteral("employees/employee_group")).GetLength());
        CPPUNIT_ASSERT_EQUAL(std::string("01.07.26-14.07.26/U"),
                             Std(CResourceReference::GetNodeCalendarExeption(referenceFehler.GetNode(
                                 QStringLiteral("employees/employee_group[ @id = '10100' ]")))));
        CompareSchnappschuss(referenceFehler, QStringLiteral("fehler_emploee"));
    }

    void testBericht()
    {
        CResourceReference reference;
        ImportSamplePool(reference);
        const QStringList strarrRec = ReadRecords(ImportFolder() + QStringLiteral("fehler_emploee.txt"));
        CResourceImport import(&reference, nullptr);
        CPPUNIT_ASSERT(import.ImportRecords(typeResourceEmployee, strarrRec));
        const CImportReport* pReport = import.GetReport();
        CPPUNIT_ASSERT_EQUAL(qsizetype(7), pReport->size());
        CPPUNIT_ASSERT_EQUAL(0, pReport->at(0).m_nRecord);
        CPPUNIT_ASSERT_EQUAL(int(typeImportResultSkipped), int(pReport->at(0).m_typeResult));
        CPPUNIT_ASSERT(!pReport->at(0).m_strError.isEmpty());
        CPPUNIT_ASSERT_EQUAL(10101, pReport->at(1).m_nId);
        CPPUNIT_ASSERT_EQUAL(int(typeImportResultUpdated), int(pReport->at(1).m_typeResult));
        CPPUNIT_ASSERT_EQUAL(10401, pReport->at(2).m_nId);
        CPPUNIT_ASSERT_EQUAL(int(typeImportResultUpdated), int(pReport->at(2).m_typeResult));
        CPPUNIT_ASSERT_EQUAL(int(typeImportResultCreated), int(pReport->at(5).m_typeResult));
        CPPUNIT_ASSERT_EQUAL(std::string("DOPPEL"), Std(pReport->at(5).m_strCode));
        CPPUNIT_ASSERT_EQUAL(int(typeImportResultError), int(pReport->at(6).m_typeResult));
        CPPUNIT_ASSERT(!pReport->at(6).m_strError.isEmpty());
        CPPUNIT_ASSERT_EQUAL(1, pReport->GetCount(typeImportResultSkipped));
        CPPUNIT_ASSERT_EQUAL(1, pReport->GetCount(typeImportResultCreated));
        CPPUNIT_ASSERT(pReport->IsError());

        CResourceImport importZwei(&reference, nullptr);
        importZwei.ImportRecords(typeResourceEmployee, strarrRec);
        CPPUNIT_ASSERT_EQUAL(4, importZwei.GetReport()->GetCount(typeImportResultUnchanged));
        CPPUNIT_ASSERT_EQUAL(0, importZwei.GetReport()->GetCount(typeImportResultUpdated));
        CPPUNIT_ASSERT_EQUAL(1, importZwei.GetReport()->GetCount(typeImportResultCreated));
        CPPUNIT_ASSERT_EQUAL(1, importZwei.GetReport()->GetCount(typeImportResultSkipped));
        CPPUNIT_ASSERT_EQUAL(1, importZwei.GetReport()->GetCount(typeImportResultError));
    }

    void testAdressierung()
    {
        CResourceReference reference;
        ImportSamplePool(reference);
        CResourceImport import(&reference, nullptr);
        QString strError;

        // Every element of every kind by its id and, where it has one, by its code.
        for (int typeResource = typeResourceEmployeeRole; typeResource <= typeProjectCustomer; ++typeResource) {
            const CXmlNodeList nodes = reference.GetNodeList(QString::fromUtf16(s_arrItemPaths[typeResource]));
            for (int i = 0; i < nodes.GetLength(); ++i) {
                const int nId = CResourceReference::GetNodeId(nodes.GetItem(i));
                const QString strCode = CResourceReference::GetNodeCode(nodes.GetItem(i));
                const std::string strCase = Std(FormatText(u"kind %d, id %d, code \"%s\"", typeResource, nId, strCode));
                strError.clear();
                CPPUNIT_ASSERT_MESSAGE(strCase, !import.FindElement(typeResource, nId, QString(), strError).IsNull());
                CPPUNIT_ASSERT_MESSAGE(strCase, strError.isEmpty());
                if (strCode.isEmpty())
                    continue;
                strError.clear();
                const CXmlNode pNodeCode = import.FindElement(typeResource, -1, strCode, strError);
                CPPUNIT_ASSERT_MESSAGE(strCase, !pNodeCode.IsNull());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nId, CResourceReference::GetNodeId(pNodeCode));
            }
        }

        // Wrong ways of naming an employee role.
        strError.clear();
        CPPUNIT_ASSERT(import.FindElement(typeResourceEmployeeRole, -1, QString(), strError).IsNull());
        CPPUNIT_ASSERT(!strError.isEmpty());
        CPPUNIT_ASSERT(
            import.FindElement(typeResourceEmployeeRole, 11001, QStringLiteral("4310101"), strError).IsNull());
        CPPUNIT_ASSERT(!strError.isEmpty());
        CPPUNIT_ASSERT(import.FindElement(typeResourceEmployeeRole, 99999, QString(), strError).IsNull());
        CPPUNIT_ASSERT(!strError.isEmpty());
        CPPUNIT_ASSERT(
            import.FindElement(typeResourceEmployeeRole, -1, QStringLiteral("gibt-es-nicht"), strError).IsNull());
        CPPUNIT_ASSERT(!strError.isEmpty());

        // The person that carries the absences, by its own id and by its employees' ids.
        strError.clear();
        const CXmlNode pNodeGroup = import.FindAbsenceNode(typeResourceEmployee, 10100, QString(), strError);
        CPPUNIT_ASSERT(!pNodeGroup.IsNull() && CResourceReference::GetNodeId(pNodeGroup) == 10100);
        const CXmlNode pNodeZeile1 = import.FindAbsenceNode(typeResourceEmployee, 10101, QString(), strError);
        const CXmlNode pNodeZeile2 = import.FindAbsenceNode(typeResourceEmployee, 10102, QString(), strError);
        CPPUNIT_ASSERT(!pNodeZeile1.IsNull() && CResourceReference::GetNodeId(pNodeZeile1) == 10100);
        CPPUNIT_ASSERT(!pNodeZeile2.IsNull() && CResourceReference::GetNodeId(pNodeZeile2) == 10100);
        strError.clear();
        CPPUNIT_ASSERT(import.FindAbsenceNode(typeResourceEmployee, 99999, QString(), strError).IsNull());
        CPPUNIT_ASSERT(!strError.isEmpty());

        // One code on two employees of one person, then on employees of two persons.
        ImportZeilen(reference, typeResourceEmployee,
                     {EmployeeRecord({{0, u"101.01"},
                                      {1, u"Ilse"},
                                      {2, u"Varnholt"},
                                      {3, u"IV-1"},
                                      {4, u"ilse.varnholt@ib-varnholt.example"},
                                      {10, u"11.001"},
                                      {11, u"12.001"},
                                      {12, u"1"},
                                      {13, u"80.00"}}),
                      EmployeeRecord({{0, u"101.02"},
                                      {1, u"Ilse"},
                                      {2, u"Varnholt"},
                                      {3, u"IV-1"},
                                      {4, u"ilse.varnholt@ib-varnholt.example"},
                                      {10, u"11.001"},
                                      {11, u"17.001"},
                                      {12, u"1"},
                                      {13, u"76.00"}})});
        strError.clear();
        const CXmlNode pNodeCode = import.FindAbsenceNode(typeResourceEmployee, -1, QStringLiteral("IV-1"), strError);
        CPPUNIT_ASSERT_MESSAGE("zwei Qualifikationen derselben Person sind kein Konflikt", !pNodeCode.IsNull());
        CPPUNIT_ASSERT_EQUAL(10100, CResourceReference::GetNodeId(pNodeCode));
        strError.clear();
        CPPUNIT_ASSERT(import.FindElement(typeResourceEmployee, -1, QStringLiteral("IV-1"), strError).IsNull());
        // The program's text for an ambiguous code names the code and the elements carrying it.
        CPPUNIT_ASSERT_EQUAL(Std(CMcpText::Format(34589, QStringLiteral("IV-1"), QStringLiteral("10101, 10102"))),
                             Std(strError));

        ImportZeilen(reference, typeResourceEmployee,
                     {EmployeeRecord({{0, u"102.01"},
                                      {1, u"Konrad"},
                                      {2, u"Steegmann"},
                                      {3, u"IV-1"},
                                      {4, u"konrad.steegmann@ib-varnholt.example"}})});
        strError.clear();
        CPPUNIT_ASSERT(import.FindAbsenceNode(typeResourceEmployee, -1, QStringLiteral("IV-1"), strError).IsNull());
        CPPUNIT_ASSERT_MESSAGE("beide Personen muessen genannt werden",
                               strError.contains(u"Varnholt") && strError.contains(u"Steegmann"));

        // Other kinds: the element itself.
        const CXmlNodeList pNodeTeams = reference.GetNodeList(QStringLiteral("teams/team_group/team"));
        CPPUNIT_ASSERT_EQUAL(5, pNodeTeams.GetLength());
        const int nTeamId = CResourceReference::GetNodeId(pNodeTeams.GetItem(0));
        strError.clear();
        const CXmlNode pNodeTeam = import.FindAbsenceNode(typeResourceTeam, nTeamId, QString(), strError);
        CPPUNIT_ASSERT(!pNodeTeam.IsNull() && CResourceReference::GetNodeId(pNodeTeam) == nTeamId);
    }

    void testGranularerAufbau()
    {
        CResourceReference referenceDatei;
        CResourceReference referenceGranular;
        ImportSamplePool(referenceDatei);
        ImportSamplePoolGranular(referenceGranular);
        for (int typeResource = 0; typeResource <= 8; ++typeResource) {
            const QString strPath = QString::fromUtf16(s_arrItemPaths[typeResource]);
            const CXmlNodeList pListDatei = referenceDatei.GetNodeList(strPath);
            const CXmlNodeList pListGranular = referenceGranular.GetNodeList(strPath);
            CPPUNIT_ASSERT_MESSAGE(Std(FormatText(u"Bestandszahl weicht ab bei typ %d: %d statt %d", typeResource,
                                                  pListGranular.GetLength(), pListDatei.GetLength())),
                                   pListDatei.GetLength() == pListGranular.GetLength());
            for (int i = 0; i < pListDatei.GetLength(); ++i) {
                const CXmlNode pNodeDatei = pListDatei.GetItem(i);
                const CXmlNode pNodeGranular = pListGranular.GetItem(i);
                QString strError;
                if (!CompareNodeAttributes(pNodeDatei, pNodeGranular, &strError) ||
                    !CompareNodeAttributes(pNodeDatei.GetParentNode(), pNodeGranular.GetParentNode(), &strError)) {
                    CPPUNIT_FAIL(Std(FormatText(u"typ %d, Element %d: %s", typeResource, i, strError)));
                }
                if (typeResource != typeResourceEmployee)
                    continue;
                CPPUNIT_ASSERT_EQUAL(Std(ResolveRefName(referenceDatei, typeResourceTeam,
                                                        CResourceReference::GetNodeTeamId(pNodeDatei))),
                                     Std(ResolveRefName(referenceGranular, typeResourceTeam,
                                                        CResourceReference::GetNodeTeamId(pNodeGranular))));
                CPPUNIT_ASSERT_EQUAL(Std(ResolveRefName(referenceDatei, typeResourceEmployeeRole,
                                                        CResourceReference::GetNodeEmployeeRoleId(pNodeDatei))),
                                     Std(ResolveRefName(referenceGranular, typeResourceEmployeeRole,
                                                        CResourceReference::GetNodeEmployeeRoleId(pNodeGranular))));
            }
        }
        CPPUNIT_ASSERT_EQUAL(30, referenceGranular.GetNodeList(QStringLiteral("employees/employee_group")).GetLength());
        CPPUNIT_ASSERT_EQUAL(
            referenceDatei.GetNodeList(QStringLiteral("employee_roles/employee_role_group")).GetLength(),
            referenceGranular.GetNodeList(QStringLiteral("employee_roles/employee_role_group")).GetLength());
    }

    void testElementPflege()
    {
        CResourceReference reference;
        ImportSamplePool(reference);
        CResourceImport import(&reference, nullptr);
        QString strError;

        const CXmlNode pNode = import.FindElement(typeResourceEmployeeRole, 11001, QString(), strError);
        CPPUNIT_ASSERT(!pNode.IsNull());
        const QString strVorher = pNode.GetParentNode().GetXml();
        const QString strRang = CResourceReference::GetNodeRang(pNode);
        const QString strCode = CResourceReference::GetNodeCode(pNode);
        const double dCost = CResourceReference::GetNodeCost(pNode);

        const int nCost = FindImportColumn(typeResourceEmployeeRole, u"cost");
        CPPUNIT_ASSERT_EQUAL(4, nCost);
        QStringList strarrCol(7);
        strarrCol[nCost] = QStringLiteral("99");
        import.UpdateElement(typeResourceEmployeeRole, pNode, strarrCol);
        CPPUNIT_ASSERT(CResourceReference::GetNodeCost(pNode) == 99);
        CPPUNIT_ASSERT(CResourceReference::GetNodeRang(pNode) == strRang);
        CPPUNIT_ASSERT(CResourceReference::GetNodeCode(pNode) == strCode);

        strarrCol[nCost] = FormatText(u"%g", dCost);
        import.UpdateElement(typeResourceEmployeeRole, pNode, strarrCol);
        CPPUNIT_ASSERT_EQUAL(Std(strVorher), Std(pNode.GetParentNode().GetXml()));
        import.UpdateElement(typeResourceEmployeeRole, pNode, QStringList(7));
        CPPUNIT_ASSERT_EQUAL(Std(strVorher), Std(pNode.GetParentNode().GetXml()));

        const int nGruppen = reference.GetNodeList(QStringLiteral("employee_roles/employee_role_group")).GetLength();
        const int nRollen = reference.GetResourceCount(typeResourceEmployeeRole);
        import.DeleteElement(typeResourceEmployeeRole, pNode);
        CPPUNIT_ASSERT_EQUAL(nRollen - 1, reference.GetResourceCount(typeResourceEmployeeRole));
        CPPUNIT_ASSERT_EQUAL(nGruppen - 1,
                             reference.GetNodeList(QStringLiteral("employee_roles/employee_role_group")).GetLength());
        CPPUNIT_ASSERT(
            reference.GetNode(QStringLiteral("employee_roles/employee_role_group/employee_role[ @id = '11001' ]"))
                .IsNull());

        const CXmlNode pNodeZeile = import.FindElement(typeResourceEmployee, 10102, QString(), strError);
        CPPUNIT_ASSERT(!pNodeZeile.IsNull());
        import.DeleteElement(typeResourceEmployee, pNodeZeile);
        CPPUNIT_ASSERT(!reference.GetNode(QStringLiteral("employees/employee_group[ @id = '10100' ]")).IsNull());
        CPPUNIT_ASSERT(
            reference.GetNode(QStringLiteral("employees/employee_group/employee[ @id = '10102' ]")).IsNull());
        CPPUNIT_ASSERT(
            !reference.GetNode(QStringLiteral("employees/employee_group/employee[ @id = '10101' ]")).IsNull());

        import.DeleteElement(typeResourceEmployee,
                             import.FindElement(typeResourceEmployee, 10101, QString(), strError));
        CPPUNIT_ASSERT(reference.GetNode(QStringLiteral("employees/employee_group[ @id = '10100' ]")).IsNull());
    }

    void testFensteroperationen()
    {
        CResourceReference reference;
        ImportSamplePool(reference);
        CXmlNode pNodeArr[2];
        pNodeArr[0] = reference.GetNode(QStringLiteral("employees/employee_group[ @id = '10100' ]"));
        pNodeArr[1] = reference.GetNode(QStringLiteral("teams/team_group/team[ @id = '11001' ]"));
        CPPUNIT_ASSERT(!pNodeArr[0].IsNull());
        CPPUNIT_ASSERT_MESSAGE("Team traegt calendar_exeptions in derselben Form", !pNodeArr[1].IsNull());

        for (const CXmlNode& pNode : pNodeArr)
            RunWindowSequence(pNode);

        const CXmlNode pNodePerson = reference.GetNode(QStringLiteral("employees/employee_group[ @id = '10100' ]"));
        CPPUNIT_ASSERT_EQUAL(std::string("Ilse"), Std(CResourceReference::GetNodeFirstName(pNodePerson)));
        CPPUNIT_ASSERT_EQUAL(std::string("Varnholt"), Std(CResourceReference::GetNodeLastName(pNodePerson)));
        CPPUNIT_ASSERT_EQUAL(
            2, reference.GetNodeList(QStringLiteral("employees/employee_group[ @id = '10100' ]/employee")).GetLength());
    }

private:
    // The sample pool built line by line through CreateElement, every element with a new id.
    static void ImportSamplePoolGranular(CResourceReference& reference)
    {
        CResourceImport import(&reference, nullptr);
        for (const SSampleFile& sample : s_arrSampleFiles) {
            const QString strFile = QString::fromUtf16(sample.pszName);
            const QStringList arrLines = ReadRecords(SampleFolder() + strFile);
            int nColumns = 0;
            GetImportColumnKeys(sample.typeResource, nColumns);
            for (int j = 0; j < arrLines.size(); ++j) {
                if (arrLines[j].isEmpty())
                    continue;
                try {
                    STextTokenizer tokenizer;
                    tokenizer.strText = arrLines[j];
                    tokenizer.chSeparator = u'#';
                    QStringList strarrCol;
                    SplitTextToArray(tokenizer, strarrCol, true);
                    if (strarrCol.size() < nColumns)
                        continue;
                    strarrCol[0].clear();
                    CPPUNIT_ASSERT(!import.CreateElement(sample.typeResource, strarrCol).IsNull());
                } catch (const CXmlError& error) {
                    CPPUNIT_FAIL(Std(FormatText(u"%s Satz %d: %s", strFile, j, error.GetDescription())));
                }
            }
        }
    }

    // Whether the nodes carry the same attributes, ids and id references aside (their number
    // still counts); the first difference goes to the error text.
    static bool CompareNodeAttributes(const CXmlNode& pNodeErwartet, const CXmlNode& pNodeIst, QString* pError)
    {
        const CXmlNodeList attributesErwartet = pNodeErwartet.GetAttributes();
        const CXmlNodeList attributesIst = pNodeIst.GetAttributes();
        if (attributesIst.GetLength() != attributesErwartet.GetLength()) {
            *pError =
                FormatText(u"Attributzahl %d statt %d", attributesIst.GetLength(), attributesErwartet.GetLength());
            return false;
        }
        for (int i = 0; i < attributesErwartet.GetLength(); ++i) {
            const CXmlNode attribute = attributesErwartet.GetItem(i);
            const QString strName = attribute.GetNodeName();
            if (strName == u"id" || strName == u"max_id" || strName.startsWith(u"idref_"))
                continue;
            if (!pNodeIst.HasAttribute(strName)) {
                *pError = FormatText(u"Attribut '%s' fehlt", strName);
                return false;
            }
            const QString strIst = pNodeIst.GetAttribute(strName);
            if (strIst != attribute.GetNodeValue()) {
                *pError = FormatText(u"Attribut '%s': '%s' statt '%s'", strName, strIst, attribute.GetNodeValue());
                return false;
            }
        }
        return true;
    }

    // "group name / item name" (the rank for employee roles), "?" for an unknown id, empty
    // for no reference.
    static QString ResolveRefName(CResourceReference& reference, int typeResource, int nId)
    {
        if (nId == -1)
            return QString();
        const CXmlNode pNode =
            reference.GetNode(FormatText(u"%s[ @id = '%d' ]", QString::fromUtf16(s_arrItemPaths[typeResource]), nId));
        if (pNode.IsNull())
            return QStringLiteral("?");
        return pNode.GetParentNode().GetAttribute(u"name") + QStringLiteral(" / ") +
               pNode.GetAttribute(typeResource == typeResourceEmployeeRole ? u"rang" : u"name");
    }

    // One window operation on the node's absences; the node's absence text after it.
    static QString UpdateFenster(const CXmlNode& pNode, const char16_t* pszVon, const char16_t* pszBis,
                                 const CArray<SCalendarExeption>& arrayNeu)
    {
        QString strError;
        SCalendarExeptionResult result;
        const int bOk = CResourceReference::UpdateNodeCalendarExeption(pNode, MakeDate(pszVon), MakeDate(pszBis),
                                                                       arrayNeu, result, strError);
        CPPUNIT_ASSERT_MESSAGE(Std(QStringLiteral("Fensteroperation fehlgeschlagen: ") + strError), bOk);
        return CResourceReference::GetNodeCalendarExeption(pNode);
    }

    static void RunWindowSequence(const CXmlNode& pNode)
    {
        struct SRow {
            const char16_t* pszVon;
            const char16_t* pszBis;
            std::vector<SCalendarExeption> neu;
            const char* pszExpected; // null: a preparing row
        };
        const SRow rows[] = {
            {u"01.01.26",
             u"31.12.26",
             {Absence(u"25.07.26", u"05.08.26", u"U"), Absence(u"20.12.26", u"31.12.26", u"U")},
             "25.07.26-05.08.26/U;20.12.26-31.12.26/U"},
            {u"01.08.26",
             u"31.08.26",
             {Absence(u"10.08.26", u"14.08.26", u"U")},
             "25.07.26-31.07.26/U;10.08.26-14.08.26/U;20.12.26-31.12.26/U"},
        };
        CArray<SCalendarExeption> arrayNeu;
        const auto fill = [&arrayNeu](const std::vector<SCalendarExeption>& neu) {
            arrayNeu.RemoveAll();
            for (const SCalendarExeption& exeption : neu)
                arrayNeu.Add(exeption);
        };
        for (const SRow& row : rows) {
            fill(row.neu);
            CPPUNIT_ASSERT_EQUAL(std::string(row.pszExpected),
                                 Std(UpdateFenster(pNode, row.pszVon, row.pszBis, arrayNeu)));
        }
        // Row 3: the same operation again leaves the XML unchanged to the byte.
        const QString strXml = pNode.GetXml();
        fill({Absence(u"10.08.26", u"14.08.26", u"U")});
        UpdateFenster(pNode, u"01.08.26", u"31.08.26", arrayNeu);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("zweiter identischer Lauf muss byte-identisch sein", Std(strXml),
                                     Std(pNode.GetXml()));

        const SRow rowsAfter[] = {
            {u"01.08.26", u"31.08.26", {}, "25.07.26-31.07.26/U;20.12.26-31.12.26/U"},
            {u"01.08.26",
             u"31.08.26",
             {Absence(u"03.08.26", u"07.08.26", u"K")},
             "25.07.26-31.07.26/U;03.08.26-07.08.26/K;20.12.26-31.12.26/U"},
            {u"01.08.26",
             u"31.08.26",
             {Absence(u"01.08.26", u"05.08.26", u"U")},
             "25.07.26-05.08.26/U;20.12.26-31.12.26/U"},
            {u"01.01.26", u"31.12.26", {Absence(u"01.07.26", u"30.09.26", u"U")}, "01.07.26-30.09.26/U"},
            {u"01.08.26", u"31.08.26", {}, "01.07.26-31.07.26/U;01.09.26-30.09.26/U"},
            {u"01.01.26", u"31.12.26", {Absence(u"20.08.26", u"10.09.26", u"U")}, "20.08.26-10.09.26/U"},
            {u"01.08.26", u"31.08.26", {}, "01.09.26-10.09.26/U"},
            {u"01.08.26",
             u"31.08.26",
             {Absence(u"10.08.26", u"12.08.26", u"U")},
             "10.08.26-12.08.26/U;01.09.26-10.09.26/U"},
            {u"01.08.26", u"31.08.26", {}, "01.09.26-10.09.26/U"},
        };
        for (const SRow& row : rowsAfter) {
            fill(row.neu);
            CPPUNIT_ASSERT_EQUAL(std::string(row.pszExpected),
                                 Std(UpdateFenster(pNode, row.pszVon, row.pszBis, arrayNeu)));
        }

        // The counters of one operation.
        SCalendarExeptionResult result;
        QString strError;
        fill({Absence(u"05.09.26", u"06.09.26", u"K")});
        CPPUNIT_ASSERT(CResourceReference::UpdateNodeCalendarExeption(
            pNode, MakeDate(u"01.09.26"), MakeDate(u"07.09.26"), arrayNeu, result, strError));
        CPPUNIT_ASSERT_EQUAL(1, result.m_nCreated);
        CPPUNIT_ASSERT_EQUAL(1, result.m_nRemoved);
        CPPUNIT_ASSERT_EQUAL(1, result.m_nSplit);
        CPPUNIT_ASSERT_EQUAL(0, result.m_nUnchanged);
        CPPUNIT_ASSERT_EQUAL(std::string("05.09.26-06.09.26/K;08.09.26-10.09.26/U"),
                             Std(CResourceReference::GetNodeCalendarExeption(pNode)));

        // Invalid input changes nothing.
        result = SCalendarExeptionResult();
        strError.clear();
        const QString strVorher = pNode.GetXml();
        fill({Absence(u"10.08.26", u"05.08.26", u"U")});
        CPPUNIT_ASSERT(!CResourceReference::UpdateNodeCalendarExeption(
            pNode, MakeDate(u"01.08.26"), MakeDate(u"31.08.26"), arrayNeu, result, strError));
        CPPUNIT_ASSERT(!strError.isEmpty());
        fill({Absence(u"10.08.26", u"12.08.26", u"")});
        CPPUNIT_ASSERT(!CResourceReference::UpdateNodeCalendarExeption(
            pNode, MakeDate(u"01.08.26"), MakeDate(u"31.08.26"), arrayNeu, result, strError));
        fill({Absence(u"10.09.26", u"12.09.26", u"U")});
        CPPUNIT_ASSERT(!CResourceReference::UpdateNodeCalendarExeption(
            pNode, MakeDate(u"01.08.26"), MakeDate(u"31.08.26"), arrayNeu, result, strError));
        fill({});
        CPPUNIT_ASSERT(!CResourceReference::UpdateNodeCalendarExeption(
            pNode, MakeDate(u"31.08.26"), MakeDate(u"01.08.26"), arrayNeu, result, strError));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("eine ungueltige Eingabe darf nie loeschen", Std(strVorher), Std(pNode.GetXml()));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CResourceImportTestCase, "ResourceImport");
namespace
{
const CSelfTestDataUser s_dataUser("ResourceImport");
} // namespace
