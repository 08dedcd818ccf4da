// The document's text open for ARPS estimates (code page 866) and delimited text (UTF-8,
// both structure types, a week format), RTF blocks of GAEB 2000 bills, and files that are
// refused or cancelled leaving the open project byte for byte.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "foundation/StaticTables.h"
#include "foundation/XmlHelpers.h"
#include "platform/CodePage.h"
#include "tests/document/DocumentFixture.h"
#include "tests/formats/HandOverScope.h"
#include "tests/formats/RecordingImportDialogs.h"
#include "tests/formats/TreeText.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace
{

std::string Std(const QString& strText)
{
    return strText.toStdString();
}

QString DataFile(const char* pszPath)
{
    return qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/formats/") + QString::fromLatin1(pszPath);
}

QString WriteFile(const QTemporaryDir& dir, const char* pszName, const QByteArray& bytes)
{
    const QString strPath = dir.filePath(QString::fromLatin1(pszName));
    QFile file(strPath);
    CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return strPath;
}

SCsvImportSettings CsvSettings(const char* pszDelimiter, const char* pszFormat, bool bHeader, int nTypeStruct,
                               int nWeekStart, const QList<quint32>& listKeys)
{
    SCsvImportSettings settings;
    settings.strDelimiter = QString::fromLatin1(pszDelimiter);
    settings.strTimeFormat = QString::fromLatin1(pszFormat);
    settings.bHeader = bHeader;
    settings.nTypeStruct = nTypeStruct;
    settings.nWeekStart = nWeekStart;
    settings.listKeys = listKeys;
    return settings;
}

} // namespace

class CTextImportDocumentTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CTextImportDocumentTest);
    CPPUNIT_TEST(testArpsEstimateInCp866);
    CPPUNIT_TEST(testDelimitedTextFiles);
    CPPUNIT_TEST(testDelimitedTextStoppedEarly);
    CPPUNIT_TEST(testRefusedAndCancelledLeaveTheProject);
    CPPUNIT_TEST(testGaebRtfBlocks);
    CPPUNIT_TEST_SUITE_END();

public:
    void testArpsEstimateInCp866()
    {
        CHandOverScope kind(8);
        CRecordingARPSDialog dialog;
        dialog.m_bCost = true;
        CDocumentFixture fx;
        // The pool holds a material whose code has both quotes and brackets.
        CXmlNode group;
        const CXmlNode record = fx.model.Pool()->AddResourceNode(typeResourceMaterial, group);
        SetAttributStringXML(record, u"code", u"Q'\"[1]"_qs);
        SetAttributStringXML(record, u"name", u"Sand"_qs);
        const int nSandId = GetAttributIntXML(record, u"id", 0);

        CPPUNIT_ASSERT(fx.doc.LoadTXT(DataFile("arps/estimate.arp")));
        CPPUNIT_ASSERT(fx.boxes.m_requests.isEmpty());
        CPPUNIT_ASSERT_EQUAL(8, fx.Base()->m_typeSource);
        CPPUNIT_ASSERT_EQUAL(1, dialog.m_nCalls);
        CPPUNIT_ASSERT_EQUAL(std::string("Разработка грунта экскаватором"), Std(dialog.m_lines[3].split(u'#')[4]));
        CPPUNIT_ASSERT_EQUAL(0, dialog.m_optionsShown.nLabourCode);
        CPPUNIT_ASSERT_EQUAL(4, dialog.m_mapShown.value(u"030101"_qs));
        CPPUNIT_ASSERT_EQUAL(3, dialog.m_mapShown.value(u"401-0066"_qs));

        CPack* pMain = fx.Main();
        CPPUNIT_ASSERT_EQUAL(std::string("Школа № 5 - пристройка[Земляные работы[Обратная засыпка(Засыпка пазух)]"
                                         "(Разработка грунта экскаватором),Фундаменты(Устройство фундаментов)]"),
                             Std(TreeText(pMain)));
        const CTask* pDig = pMain->m_packs.GetHead()->m_tasks.GetHead();
        CPPUNIT_ASSERT_EQUAL(qint64(72000), pDig->m_resource.GetLabourIntensity());
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1205.0, pDig->m_resource.GetExtraCost(), 1e-9);
        CPPUNIT_ASSERT_EQUAL(std::string("ФЕР01-01-003"), Std(pDig->m_strCode));
        CPPUNIT_ASSERT_EQUAL(pMain->m_timeStatus, fx.Base()->m_pLineControl->m_time);

        // The quoted code found the pool's record; the code shaped like an XPath condition
        // got a record of its own.
        CResourceReference* pOwn = pMain->GetReference();
        CPPUNIT_ASSERT_EQUAL(0, pMain->m_nReferenceMode);
        const CTask* pFill = pMain->m_packs.GetHead()->m_packs.GetHead()->m_tasks.GetHead();
        const CResourceVirtuals& fillMaterials = pFill->m_resource.GetResourceVirtuals(typeResourceMaterial);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), fillMaterials.GetCount());
        CPPUNIT_ASSERT(fillMaterials.Find(nSandId) != nullptr);
        CPPUNIT_ASSERT_EQUAL(std::string("Sand"),
                             Std(GetAttributStringXML(pOwn->GetNodeResource(typeResourceMaterial, nSandId), u"name")));
        const CTask* pBase = pMain->m_packs.GetTail()->m_tasks.GetHead();
        const CResourceVirtuals& baseMaterials = pBase->m_resource.GetResourceVirtuals(typeResourceMaterial);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), baseMaterials.GetCount());
        const CXmlNode injected = pOwn->GetNodeResource(typeResourceMaterial, baseMaterials.GetTail()->GetId());
        CPPUNIT_ASSERT_EQUAL(std::string("x' or @code!='"), Std(GetAttributStringXML(injected, u"code")));
        CPPUNIT_ASSERT_EQUAL(std::string("Закладная деталь"), Std(GetAttributStringXML(injected, u"name")));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), pDig->m_resource.GetResourceVirtuals(typeResourceMachineRole).GetCount());
    }

    void testDelimitedTextFiles()
    {
        QTemporaryDir dir;
        QFile paths(DataFile("csv/paths.csv"));
        CPPUNIT_ASSERT(paths.open(QIODevice::ReadOnly));
        QByteArray bytes = paths.readAll();
        bytes.replace("\r\n", "\r");
        const QString strCrOnly = WriteFile(dir, "cr-only.csv", bytes);
        // The project is named after its file.
        const QString strPathsTree = QStringLiteral("[Rohbau(Erdarbeiten,Fundamente)](Abnahme)");
        const struct {
            const char* pszName;
            QString strPath;
            SCsvImportSettings settings;
            QString strTree;
        } cases[] = {
            {"paths", DataFile("csv/paths.csv"), CsvSettings(";", "DD.MM.YY hh:mm", true, 0, 2, {1, 2, 13, 24, 65}),
             u"paths"_qs + strPathsTree},
            {"paths, CR line ends", strCrOnly, CsvSettings(";", "DD.MM.YY hh:mm", true, 0, 2, {1, 2, 13, 24, 65}),
             u"cr-only"_qs + strPathsTree},
            {"levels", DataFile("csv/levels.csv"),
             CsvSettings(";", "DD.MM.YY hh:mm", true, 1, 2, {35, 36, 3, 14, 25, 4}),
             QStringLiteral("levels[Rohbau[Keller(Schalung,Bewehrung)](Kran stellen),Ausbau(Estrich)]")},
            {"weeks", DataFile("csv/weeks.csv"), CsvSettings(",", "YYYY-WW", false, 0, 3, {1, 2, 13, 24}),
             QStringLiteral("weeks(Planung,Abnahme)")},
        };
        for (const auto& c : cases) {
            CHandOverScope kind(9);
            CRecordingImportSheet sheet;
            sheet.m_settings = c.settings;
            CDocumentFixture fx;
            fx.BuildProject();
            CPPUNIT_ASSERT_MESSAGE(c.pszName, fx.doc.LoadTXT(c.strPath));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, fx.boxes.m_requests.isEmpty());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 9, fx.Base()->m_typeSource);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Std(c.strTree), Std(TreeText(fx.Main())));
            // The confirmed settings are kept for the next import.
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Std(c.settings.strTimeFormat),
                                         Std(g_settings.TimeFormat.ImportDelimiterPage));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, c.settings.listKeys == g_settings.Assignment.ImportAssignmentPage);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 1, fx.Main()->m_nCalendarId);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, fx.Main()->m_timeStatus, fx.Base()->m_pLineControl->m_time);
        }
        // The notes and the UTF-8 of the file arrive.
        CHandOverScope kind(9);
        CRecordingImportSheet sheet;
        sheet.m_settings = cases[0].settings;
        CDocumentFixture fx;
        CPPUNIT_ASSERT(fx.doc.LoadTXT(DataFile("csv/paths.csv")));
        CPPUNIT_ASSERT_EQUAL(std::string("Aushub mit Bagger"),
                             Std(fx.Main()->m_packs.GetHead()->m_tasks.GetHead()->m_strNotes));
        CPPUNIT_ASSERT_EQUAL(std::string("Nr;Name;Start;Ende;Notiz"), Std(sheet.m_lines.first()));
    }

    void testDelimitedTextStoppedEarly()
    {
        CHandOverScope kind(9);
        CRecordingImportSheet sheet;
        sheet.m_settings = CsvSettings(";", "DD.MM.YY hh:mm", false, 0, 2, {1, 2});
        CDocumentFixture fx;
        CPPUNIT_ASSERT(fx.doc.LoadTXT(DataFile("csv/orphan.csv")));
        CPPUNIT_ASSERT_EQUAL(std::string("orphan[Rohbau(Erdarbeiten)]"), Std(TreeText(fx.Main())));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.boxes.m_requests.size());
        CPPUNIT_ASSERT_EQUAL(25689, int(fx.boxes.m_requests.first().nMessageId));
    }

    void testRefusedAndCancelledLeaveTheProject()
    {
        QTemporaryDir dir;
        const QString strEmpty = WriteFile(dir, "empty.arp", QByteArray());
        const QString strNoHeader = WriteFile(dir, "noheader.arp", "3#1#2#3#4#Name\r\n10#1#1#S\r\n");
        const struct {
            const char* pszName;
            int nKind;
            QString strPath;
            int nDialogResult; // of the ARPS dialog and the wizard
            int nMessageId;    // -1: no message
        } cases[] = {
            {"ARPS without its first record", 8, strNoHeader, CARPSDialog::nIdOk, 25675},
            {"empty ARPS file", 8, strEmpty, CARPSDialog::nIdOk, 25675},
            {"delimited text as ARPS", 8, DataFile("csv/paths.csv"), CARPSDialog::nIdOk, 25675},
            {"ARPS dialog cancelled", 8, DataFile("arps/estimate.arp"), 2, -1},
            {"wizard cancelled", 9, DataFile("csv/paths.csv"), 2, -1},
            {"missing file", 9, dir.filePath(QStringLiteral("missing.csv")), CImportSheet::nIdFinish, 0},
        };
        for (const auto& c : cases) {
            CHandOverScope kind(c.nKind);
            CRecordingARPSDialog dialog;
            dialog.m_nResult = c.nDialogResult;
            CRecordingImportSheet sheet;
            sheet.m_nResult = c.nDialogResult == CARPSDialog::nIdOk ? CImportSheet::nIdFinish : c.nDialogResult;
            sheet.m_settings = CsvSettings(";", "DD.MM.YY hh:mm", true, 0, 2, {1, 2});
            CDocumentFixture fx;
            fx.BuildProject();
            const QByteArray before = fx.Bytes();
            const int nTypeSource = fx.Base()->m_typeSource;
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !fx.doc.LoadTXT(c.strPath));
            if (c.nMessageId < 0) {
                CPPUNIT_ASSERT_MESSAGE(c.pszName, fx.boxes.m_requests.isEmpty());
            } else {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(1), fx.boxes.m_requests.size());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nMessageId, int(fx.boxes.m_requests.first().nMessageId));
            }
            CPPUNIT_ASSERT_MESSAGE(c.pszName, before == fx.Bytes());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, nTypeSource, fx.Base()->m_typeSource);
        }
    }

    // GAEB 2000 with its short and long texts in RTF: the short text becomes the task's
    // name in plain text.
    void testGaebRtfBlocks()
    {
        const QString strBill = QStringLiteral(
            "#begin[GAEB]\r\n#begin[LVBereich]\r\n[OZ]01[end]\r\n[Bez]Erdarbeiten[end]\r\n#begin[Position]\r\n"
            "[OZ]010010[end]\r\n"
            "[Kurztext]{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fswiss Arial;}}\r\n"
            "{\\colortbl ;\\red0\\green0\\blue0;}\\pard\\f0\\fs20 Boden l\\'f6sen,\\par Klasse\r\n 3-5\\par}[end]\r\n"
            "[Langtext]{\\rtf1\\ansi{\\*\\generator W;}Aushub \\{lang\\}\\par weiter}[end]\r\n"
            "[Menge]12,5[end]\r\n[ME]m3[end]\r\n#end[Position]\r\n#end[LVBereich]\r\n#end[GAEB]\r\n");
        QTemporaryDir dir;
        const QString strPath = WriteFile(dir, "rtf.p83", CodePage::Encode(strBill, CodePage::Ansi));
        CHandOverScope kind(4);
        CDocumentFixture fx;
        CPPUNIT_ASSERT(fx.doc.LoadTXT(strPath));
        CPPUNIT_ASSERT(fx.boxes.m_requests.isEmpty());
        const CTask* pTask = fx.Main()->m_packs.GetHead()->m_tasks.GetHead();
        CPPUNIT_ASSERT_EQUAL(std::string("Boden lösen, Klasse 3-5"), Std(pTask->m_strName));
        CPPUNIT_ASSERT_EQUAL(12.5, pTask->m_resource.GetPhysicalVolume());
        CPPUNIT_ASSERT_EQUAL(qint64(10), pTask->m_nWbsCode);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CTextImportDocumentTest, "Formats");
