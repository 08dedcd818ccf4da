// Text export and import of the pool editor's list pages: the column layout of every kind,
// the values that would shift a line, the file's code page, the questions of the import
// and its line reader.
#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/pool/ResourceImport.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "controls/UnattendedAnswers.h"
#include "dialogs/ResourcePage.h"
#include "dialogs/ResourcePageImportCallback.h"
#include "dialogs/ResourceSheet.h"
#include "dialogs/ResourceTextExport.h"
#include "foundation/DateTimeText.h"
#include "foundation/MessageBox.h"
#include "foundation/MessageBoxPresenter.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/StaticTables.h"
#include "foundation/UnattendedMode.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNodeList.h"
#include "platform/CodePage.h"
#include "platform/ui/DialogItem.h"
#include "tests/RecordingMessageBoxPresenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cppunit/extensions/HelperMacros.h>

#include <array>
#include <memory>

namespace
{
std::string S(const QString& str)
{
    return str.toStdString();
}

void Pump()
{
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents();
}

QByteArray ReadBytes(const QString& strPath)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void WriteBytes(const QString& strPath, const QByteArray& bytes)
{
    QFile file(strPath);
    CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

const QString strCalendars = QStringLiteral(
    "<calendars max_id=\"2\">"
    "<calendar id=\"1\" name=\"Standard\" code=\"STD\" notes=\"\" rgb_color=\"16777215\"><week>"
    "<dayweek id=\"1\" shift=\"\"/><dayweek id=\"2\" shift=\"08:00-16:00\"/><dayweek id=\"3\" shift=\"08:00-16:00\"/>"
    "<dayweek id=\"4\" shift=\"08:00-16:00\"/><dayweek id=\"5\" shift=\"08:00-16:00\"/>"
    "<dayweek id=\"6\" shift=\"08:00-16:00\"/><dayweek id=\"7\" shift=\"\"/></week><exeption/></calendar>"
    "<calendar id=\"2\" name=\"Night\" code=\"N\" notes=\"\" rgb_color=\"16777215\"><week>"
    "<dayweek id=\"1\" shift=\"\"/><dayweek id=\"2\" shift=\"22:00-06:00\"/><dayweek id=\"3\" shift=\"\"/>"
    "<dayweek id=\"4\" shift=\"\"/><dayweek id=\"5\" shift=\"\"/><dayweek id=\"6\" shift=\"\"/>"
    "<dayweek id=\"7\" shift=\"\"/></week><exeption/></calendar></calendars>");

int StepOf(int nKind)
{
    return nKind == typeResourceEmployee ? 100 : 1000;
}

// The kinds' containers without records.
QString EmptyRoots()
{
    QString str;
    for (int k = 0; k < g_nPoolKindCount; ++k)
        str += QStringLiteral("<%1 max_id=\"0\" step=\"%2\"/>").arg(g_strPoolContainers[k]).arg(StepOf(k));
    return str;
}

QString PoolXml(const QString& strBody)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kalmoro_reference version=\"5\">") +
           strCalendars + strBody + QStringLiteral("</kalmoro_reference>\n");
}

// One record of every kind, with the values the worked lines below show.
const QString strRecords = QStringLiteral(
    "<employee_roles max_id=\"11000\" step=\"1000\"><employee_role_group id=\"11000\" max_id=\"11001\" name=\"Mason\">"
    "<employee_role id=\"11001\" code=\"M1\" rang=\"A\" cost=\"12.5\" notes=\"good\"/></employee_role_group>"
    "</employee_roles>"
    "<teams max_id=\"11000\" step=\"1000\"><team_group id=\"11000\" max_id=\"11001\" name=\"Crew\">"
    "<team id=\"11001\" code=\"T1\" email=\"crew@x.org\" name=\"Alpha\" idref_calendar=\"2\" type_productivity=\"2\" "
    "productivity=\"0\" notes=\"\"/></team_group></teams>"
    "<employees max_id=\"1100\" step=\"100\"><employee_group id=\"1100\" max_id=\"1101\" first_name=\"Anna\" "
    "last_name=\"Berg\" email=\"anna@x.org\" idref_calendar=\"1\">"
    "<employee id=\"1101\" code=\"E1\" idref_team=\"11001\" idref_employee_role=\"\" efficiency=\"0.755\" "
    "cost=\"40\" notes=\"\"/></employee_group></employees>"
    "<materials max_id=\"13000\" step=\"1000\"><material_group id=\"13000\" max_id=\"13001\" name=\"Sand\">"
    "<material id=\"13001\" code=\"S\" name=\"fine\" metric=\"t\" cost=\"3\" notes=\"\"/></material_group></materials>"
    "<machine_roles max_id=\"11000\" step=\"1000\"><machine_role_group id=\"11000\" max_id=\"11001\" name=\"Lift\">"
    "<machine_role id=\"11001\" code=\"L\" name=\"small\" metric=\"h\" notes=\"\"/></machine_role_group>"
    "</machine_roles>"
    "<machines max_id=\"11000\" step=\"1000\"><machine_group id=\"11000\" max_id=\"11001\" name=\"Crane\">"
    "<machine id=\"11001\" code=\"K\" idref_team=\"\" idref_machine_role=\"11001\" cost=\"99.999\" notes=\"\"/>"
    "</machine_group></machines>"
    "<categorys max_id=\"11000\" step=\"1000\"><category_group id=\"11000\" max_id=\"11002\" name=\"Build\">"
    "<category id=\"11001\" code=\"B1\" name=\"House\" notes=\"n\"/><category id=\"11002\" code=\"B2\" "
    "name=\"Bridge\" notes=\"\"/></category_group></categorys>"
    "<statuses max_id=\"11000\" step=\"1000\"><status_group id=\"11000\" max_id=\"11001\" name=\"Open\">"
    "<status id=\"11001\" code=\"O\" name=\"new\" notes=\"\"/></status_group></statuses>"
    "<customers max_id=\"11000\" step=\"1000\"><customer_group id=\"11000\" max_id=\"11001\" name=\"Acme\" "
    "url=\"acme.example\" street_address=\"Main 1\" postal_code=\"12345\" city=\"Town\" state_province=\"\" "
    "country=\"DE\"><customer id=\"11001\" code=\"C\" contact_person=\"Bo\" email=\"bo@acme.example\" "
    "phone_number=\"123\" notes=\"\"/></customer_group></customers>");

class CTextFixture
{
public:
    explicit CTextFixture(const QString& strBody)
    {
        m_strPoolPath = m_dir.filePath(QStringLiteral("pool.xml"));
        WriteBytes(m_strPoolPath, PoolXml(strBody).toUtf8());
        m_pool.LoadFile(m_strPoolPath);
        m_pSheet = std::make_unique<CResourceSheet>(25915, 0);
        m_pSheet->m_reference.CopyFrom(m_pool);
        m_pSheet->m_reference.BuildCaches();
        m_pSheet->Create();
        m_pSheet->show();
        Pump();
    }
    ~CTextFixture()
    {
        if (m_pSheet && m_pSheet->isVisible())
            m_pSheet->reject();
    }

    CResourcePage* ShowKind(int nKind)
    {
        CResourcePage* pPage = m_pSheet->GetResourcePage(nKind);
        m_pSheet->SetActivePage(m_pSheet->GetPageIndex(pPage));
        Pump();
        return pPage;
    }

    CResourceReference& Pool() { return m_pSheet->m_reference; }
    QString File(const char* pszName) const { return m_dir.filePath(QString::fromLatin1(pszName)); }

    // Exports a kind and answers the lines of the file (CR LF on disk, LF here).
    QStringList Export(int nKind, const char* pszName)
    {
        CPPUNIT_ASSERT(m_pSheet->GetResourcePage(nKind)->ExportRecords(File(pszName)));
        const QString strText = QString::fromLatin1(ReadBytes(File(pszName)));
        CPPUNIT_ASSERT(!strText.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
        QStringList arr = strText.split(QStringLiteral("\r\n"));
        CPPUNIT_ASSERT(arr.takeLast().isEmpty());
        return arr;
    }

    QTemporaryDir m_dir;
    QString m_strPoolPath;
    CResourceReference m_pool;
    std::unique_ptr<CResourceSheet> m_pSheet;
};

// Records every box and, while it shows, the button captions in force.
class CCaptionRecordingPresenter : public CRecordingMessageBoxPresenter
{
public:
    explicit CCaptionRecordingPresenter(qint64 nAnswer) : CRecordingMessageBoxPresenter(nAnswer) {}
    qint64 Present(const SMessageBoxRequest& request) override
    {
        std::array<int, 4> captions{};
        std::copy(std::begin(g_arrMessageBoxButtonStrings), std::end(g_arrMessageBoxButtonStrings), captions.begin());
        m_captions.append(captions);
        return CRecordingMessageBoxPresenter::Present(request);
    }
    QList<std::array<int, 4>> m_captions;
};

QString Formatted(int nId, const QString& strFirst, const QString& strSecond)
{
    QString strText = LoadResourceString(nId);
    strText.replace(strText.indexOf(QStringLiteral("%s")), 2, strFirst);
    strText.replace(strText.indexOf(QStringLiteral("%s")), 2, strSecond);
    return strText;
}

// The import's callback as a list of the lines it was told were wrong.
class CLineRecorder : public CResourceImportCallback
{
public:
    int OnRecordError(int, int nRecord, const QString& strRecord) override
    {
        m_arrBad << QString::number(nRecord) + u':' + strRecord;
        return 1;
    }
    QStringList m_arrBad;
};
} // namespace

class CPoolTextTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPoolTextTest);
    CPPUNIT_TEST(testWorkedLinesOfEveryKind);
    CPPUNIT_TEST(testExportImportPassesColumnCheckForEveryKind);
    CPPUNIT_TEST(testExportFollowsFilter);
    CPPUNIT_TEST(testValuesThatWouldShiftColumnsAreReported);
    CPPUNIT_TEST(testExportAndImportButtons);
    CPPUNIT_TEST(testCodePageByLanguage);
    CPPUNIT_TEST(testWrongColumnCountPerLine);
    CPPUNIT_TEST(testCustomerLineErrorsAskNothing);
    CPPUNIT_TEST(testCostExeptionQuestion);
    CPPUNIT_TEST(testUnreadableFiles);
    CPPUNIT_TEST(testGeneratedPoolsRoundTrip);
    CPPUNIT_TEST(testGeneratedLinesReader);
    CPPUNIT_TEST(testImportButtonRefusesControlCharacters);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override { g_nLanguageId = 1033; }

    void testWorkedLinesOfEveryKind()
    {
        CTextFixture fixture(strRecords);
        CResourceReference& pool = fixture.Pool();
        CResourceReference::SetNodeCostExeption(pool.GetNodeResource(0, 11001), QStringLiteral("01.03.27/1.5"));
        const QString strNight = pool.GetCalendarName(2);
        const QString strStandard = pool.GetCalendarName(1);
        const QString strTeam = pool.GetResourceName(1, 11001, 1, 0);
        const QString strLift = pool.GetResourceName(4, 11001, 1, 0);
        CPPUNIT_ASSERT(strNight.startsWith(QStringLiteral("2 Night")));
        CPPUNIT_ASSERT(strTeam.startsWith(QStringLiteral("11.001 ")));
        const struct {
            int nKind;
            QString strLine;
        } arrCases[] = {
            {0, QStringLiteral("11.001#Mason#M1#A#12.50#01.03.27/1.5#good")},
            // productivity 0 is written as 1
            {1, QStringLiteral("11.001#Crew#T1#crew@x.org#Alpha#") + strNight + QStringLiteral("##2#1#0.00##")},
            // no working dates: three separators in a row after the calendar
            {2, QStringLiteral("11.01#Anna#Berg#E1#anna@x.org#") + strStandard + QStringLiteral("#####") + strTeam +
                    QStringLiteral("##0.755#40.00##")},
            {3, QStringLiteral("13.001#Sand#S#fine#t#3.00##")},
            {4, QStringLiteral("11.001#Lift#L#small#h#0.00##")},
            {5, QStringLiteral("11.001#Crane#K##") + strLift + QStringLiteral("#100.00##")},
            {6, QStringLiteral("11.001#Build#B1#House#n")},
            {7, QStringLiteral("11.001#Open#O#new#")},
            {8, QStringLiteral("11.001#Acme#C#acme.example#Main 1#12345#Town##DE#Bo#bo@acme.example#123#")},
        };
        for (const auto& c : arrCases) {
            const QStringList arrLines = fixture.Export(c.nKind, "out.txt");
            CPPUNIT_ASSERT_MESSAGE(std::to_string(c.nKind), !arrLines.isEmpty());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(c.nKind), S(c.strLine), S(arrLines.first()));
        }
        // Working dates within (1970, 3000) are written day, month, two-digit year.
        const CXmlNode person = pool.GetNode(QStringLiteral("employees/employee_group"));
        CResourceReference::SetNodeWorkStartDate(person, MakeDate(u"01.02.24"));
        CResourceReference::SetNodeWorkFinishDate(person, MakeDate(u"31.12.30"));
        CPPUNIT_ASSERT(fixture.Export(2, "dates.txt").first().contains(u"#01.02.24#31.12.30#"));
    }

    void testExportImportPassesColumnCheckForEveryKind()
    {
        CTextFixture fixture(strRecords);
        CResourceReference& pool = fixture.Pool();
        CResourceReference::SetNodeCostExeption(pool.GetNodeResource(2, 1101), QStringLiteral("01.03.27/1.5"));
        for (int k = 0; k < g_nPoolKindCount; ++k) {
            CPPUNIT_ASSERT(pool.GetNodeList(g_strPoolItemXPaths[k].toString()).GetLength() > 0);
            const QStringList arrLines = fixture.Export(k, "kind.txt");
            // Retry replaces the present cost exceptions by the same ones; no line is refused.
            CRecordingMessageBoxPresenter presenter(IDRETRY);
            CPPUNIT_ASSERT(fixture.m_pSheet->GetResourcePage(k)->ImportRecords(fixture.File("kind.txt")));
            for (const SMessageBoxRequest& request : presenter.m_requests)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(k), CResourcePageImportCallback::nIdsCostExeptionQuestion,
                                             request.nMessageId);
            pool.ClearCaches();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(k), S(arrLines.join(u'\n')),
                                         S(fixture.Export(k, "again.txt").join(u'\n')));
        }
        CPPUNIT_ASSERT_EQUAL(std::string("01.03.27/1.5"),
                             S(CResourceReference::GetNodeCostExeption(pool.GetNodeResource(2, 1101))));
    }

    void testExportFollowsFilter()
    {
        CTextFixture fixture(strRecords);
        CResourcePage* pPage = fixture.ShowKind(6);
        pPage->m_strFilter = QStringLiteral("Bridge");
        QStringList arrLines = fixture.Export(6, "filtered.txt");
        CPPUNIT_ASSERT_EQUAL(std::string("11.002#Build#B2#Bridge#"), S(arrLines.join(u'|')));
        pPage->m_strFilter = QStringLiteral("nothing-matches-this");
        CPPUNIT_ASSERT(pPage->ExportRecords(fixture.File("empty.txt")));
        CPPUNIT_ASSERT(QFile::exists(fixture.File("empty.txt")));
        CPPUNIT_ASSERT(ReadBytes(fixture.File("empty.txt")).isEmpty());
    }

    void testValuesThatWouldShiftColumnsAreReported()
    {
        const struct {
            const char* pszName;
            int nKind;
            const char16_t* pszPath;
            const char16_t* pszAttribute;
            QString strValue;
            QString strRecord;
            QString strColumn;
        } arrCases[] = {
            {"hash in a group name", 3, u"materials/material_group", u"name", QStringLiteral("Sand#Kies"),
             QStringLiteral("13.001"), QStringLiteral("2 (group)")},
            {"line break in notes", 8, u"customers/customer_group/customer", u"notes", QStringLiteral("a\nb"),
             QStringLiteral("11.001"), QStringLiteral("13 (notes)")},
            {"return in a code", 2, u"employees/employee_group/employee", u"code", QStringLiteral("E\r1"),
             QStringLiteral("11.01"), QStringLiteral("4 (code)")},
        };
        for (const auto& c : arrCases) {
            CTextFixture fixture(strRecords);
            SetAttributStringXML(fixture.Pool().GetNode(QString::fromUtf16(c.pszPath)), c.pszAttribute, c.strValue);
            const QString strFile = fixture.File("broken.txt");
            CRecordingMessageBoxPresenter presenter(IDOK);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !fixture.m_pSheet->GetResourcePage(c.nKind)->ExportRecords(strFile));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !QFile::exists(strFile));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(1), presenter.m_requests.size());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, S(Formatted(25857, c.strRecord, c.strColumn)),
                                         S(presenter.m_requests.at(0).strText));
        }
    }

    void testExportAndImportButtons()
    {
        CTextFixture fixture(strRecords);
        CResourcePage* pPage = fixture.ShowKind(7);
        const QString strFile = fixture.File("statuses");
        g_bTestModeDialogs = true;
        g_nTestModeDialogDelayMs = 0;
        g_nTestModeDialogOk = 1;
        CUnattendedAnswers::PushPath(strFile);
        auto* pExport = dynamic_cast<QAbstractButton*>(::GetDlgItem(pPage, CResourcePage::IDC_EXPORT));
        CPPUNIT_ASSERT(pExport && pExport->isEnabled());
        pExport->click();
        g_bTestModeDialogs = false;
        // The save dialog adds the default extension.
        CPPUNIT_ASSERT_EQUAL(std::string("11.001#Open#O#new#\r\n"),
                             ReadBytes(strFile + QStringLiteral(".txt")).toStdString());

        WriteBytes(strFile + QStringLiteral(".txt"), QByteArrayLiteral("#Open#O2#second#\r\n"));
        g_bTestModeDialogs = true;
        g_nTestModeDialogOk = 1;
        CUnattendedAnswers::PushPath(strFile + QStringLiteral(".txt"));
        auto* pImport = dynamic_cast<QAbstractButton*>(::GetDlgItem(pPage, CResourcePage::IDC_IMPORT));
        CPPUNIT_ASSERT(pImport && pImport->isEnabled());
        pImport->click();
        g_bTestModeDialogs = false;
        Pump();
        // The new status went into the group of that name and the list shows it.
        CPPUNIT_ASSERT_EQUAL(2, fixture.Pool().GetNodeList(QStringLiteral("statuses/status_group/status")).GetLength());
        CPPUNIT_ASSERT_EQUAL(
            std::string("second"),
            S(GetAttributStringXML(fixture.Pool().GetNode(QStringLiteral(
                                       "statuses/status_group[ @name = 'Open' ]/status[ @code = 'O2' ]")),
                                   u"name")));
        CPPUNIT_ASSERT_EQUAL(2, pPage->m_nItemCount);
    }

    void testCodePageByLanguage()
    {
        const struct {
            quint16 nLanguage;
            QString strName;
            QByteArray bytes;
        } arrCases[] = {
            {1031, QStringLiteral("S\u00e4ge"), QByteArrayLiteral("S\xe4ge")},
            {1049, QStringLiteral("\u041f\u0438\u043b\u0430"), QByteArrayLiteral("\xcf\xe8\xeb\xe0")},
            {1033, QStringLiteral("S\u00e4ge"), QByteArrayLiteral("S\xe4ge")},
        };
        for (const auto& c : arrCases) {
            g_nLanguageId = c.nLanguage;
            CTextFixture fixture(strRecords);
            SetAttributStringXML(fixture.Pool().GetNode(QStringLiteral("materials/material_group/material")), u"name",
                                 c.strName);
            const QString strFile = fixture.File("coded.txt");
            CPPUNIT_ASSERT(fixture.m_pSheet->GetResourcePage(3)->ExportRecords(strFile));
            CPPUNIT_ASSERT_EQUAL(QByteArray("13.001#Sand#S#" + c.bytes + "#t#3.00##\r\n").toHex().toStdString(),
                                 ReadBytes(strFile).toHex().toStdString());
            // Read back in the same code page: the name is found unchanged.
            SetAttributStringXML(fixture.Pool().GetNode(QStringLiteral("materials/material_group/material")), u"name",
                                 QStringLiteral("x"));
            CPPUNIT_ASSERT(fixture.m_pSheet->GetResourcePage(3)->ImportRecords(strFile));
            CPPUNIT_ASSERT_EQUAL(
                S(c.strName),
                S(GetAttributStringXML(fixture.Pool().GetNode(QStringLiteral("materials/material_group/material")),
                                       u"name")));
        }
        g_nLanguageId = 1033;
    }

    void testWrongColumnCountPerLine()
    {
        const QString strLong = QString(200, u'x');
        const QByteArray text = QByteArrayLiteral("#Mason#M2#B#1##\r\n") + strLong.toLatin1() +
                                QByteArrayLiteral("\r\n#Mason#M3#C#2##\r\nshort#line\r\n#Mason#M4#D#3##\r\n");
        for (const bool bCancel : {false, true}) {
            CTextFixture fixture(strRecords);
            const QString strFile = fixture.File("roles.txt");
            WriteBytes(strFile, text);
            CCaptionRecordingPresenter presenter(bCancel ? IDCANCEL : IDOK);
            CPPUNIT_ASSERT(fixture.m_pSheet->GetResourcePage(0)->ImportRecords(strFile));
            QStringList arrTexts;
            for (const SMessageBoxRequest& request : presenter.m_requests) {
                CPPUNIT_ASSERT_EQUAL(25854, request.nMessageId);
                CPPUNIT_ASSERT_EQUAL(MB_OKCANCEL | MB_ICONEXCLAMATION, request.nFlags);
                arrTexts << request.strText;
            }
            QString strFirst = LoadResourceString(25854);
            strFirst.replace(QStringLiteral("%d"), QStringLiteral("1"));
            strFirst.replace(QStringLiteral("%s"), strLong.left(180) + QStringLiteral("..."));
            CPPUNIT_ASSERT_EQUAL(qsizetype(bCancel ? 1 : 2), arrTexts.size());
            CPPUNIT_ASSERT_EQUAL(S(strFirst), S(arrTexts.at(0)));
            // Cancel stops at the bad line: the lines before it stay imported.
            QStringList arrCodes;
            for (const CXmlNode role :
                 fixture.Pool().GetNodeList(QStringLiteral("employee_roles/employee_role_group/employee_role")))
                arrCodes << GetAttributStringXML(role, u"code");
            CPPUNIT_ASSERT_EQUAL(std::string(bCancel ? "M1,M2" : "M1,M2,M3,M4"), S(arrCodes.join(u',')));
            // The import's captions while it asks, the program's own after it.
            CPPUNIT_ASSERT(presenter.m_captions.at(0) == (std::array<int, 4>{26251, 26253, 26250, 26252}));
            CPPUNIT_ASSERT((std::array<int, 4>{24880, 24870, -1, 24850}) ==
                           (std::array<int, 4>{g_arrMessageBoxButtonStrings[0], g_arrMessageBoxButtonStrings[1],
                                               g_arrMessageBoxButtonStrings[2], g_arrMessageBoxButtonStrings[3]}));
        }
    }

    // Customer lines have no column message: a wrong line is passed over without a box.
    void testCustomerLineErrorsAskNothing()
    {
        CTextFixture fixture(strRecords);
        const QString strFile = fixture.File("customers.txt");
        WriteBytes(strFile, QByteArrayLiteral("#Acme#C9\r\n#Acme#C8######DE#Al#al@acme.example#9#\r\n"));
        CRecordingMessageBoxPresenter presenter(IDCANCEL);
        CPPUNIT_ASSERT(fixture.m_pSheet->GetResourcePage(8)->ImportRecords(strFile));
        CPPUNIT_ASSERT(presenter.m_requests.isEmpty());
        QStringList arrCodes;
        for (const CXmlNode customer : fixture.Pool().GetNodeList(QStringLiteral("customers/customer_group/customer")))
            arrCodes << GetAttributStringXML(customer, u"code");
        CPPUNIT_ASSERT_EQUAL(std::string("C,C8"), S(arrCodes.join(u',')));
    }

    void testCostExeptionQuestion()
    {
        const struct {
            const char* pszName;
            qint64 nAnswer;
            bool bRemembered;
            const char* pszExpected;
            bool bNotesTaken;
        } arrCases[] = {
            {"retry replaces", IDRETRY, false, "01.06.27/2", true},
            {"ignore appends", IDIGNORE, false, "01.03.27/1.5;01.06.27/2", true},
            {"abort stops", IDABORT, false, "01.03.27/1.5", false},
            {"a remembered answer is not asked", IDIGNORE, true, "01.03.27/1.5;01.06.27/2", true},
        };
        for (const auto& c : arrCases) {
            CTextFixture fixture(strRecords);
            const CXmlNode role = fixture.Pool().GetNodeResource(0, 11001);
            CResourceReference::SetNodeCostExeption(role, QStringLiteral("01.03.27/1.5"));
            const QString strFile = fixture.File("cost.txt");
            WriteBytes(strFile, QByteArrayLiteral("11.001#Mason#M1#A#12.5#01.06.27/2#new notes\r\n"));
            if (c.bRemembered)
                g_mapMessageBoxResult[CResourcePageImportCallback::nIdsCostExeptionQuestion] = int(c.nAnswer);
            CRecordingMessageBoxPresenter presenter(c.nAnswer);
            CPPUNIT_ASSERT(fixture.m_pSheet->GetResourcePage(0)->ImportRecords(strFile));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(c.bRemembered ? 0 : 1), presenter.m_requests.size());
            if (!c.bRemembered) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, MB_ABORTRETRYIGNORE | MB_ICONEXCLAMATION | MB_DONTASK_SLOT,
                                             presenter.m_requests.at(0).nFlags);
                CPPUNIT_ASSERT_MESSAGE(c.pszName, presenter.m_requests.at(0).strText.contains(u"01.03.27/1.5"));
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszExpected),
                                         S(CResourceReference::GetNodeCostExeption(role)));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.bNotesTaken ? "new notes" : "good"),
                                         S(GetAttributStringXML(role, u"notes")));
            // The next import asks again.
            CPPUNIT_ASSERT_MESSAGE(
                c.pszName, g_mapMessageBoxResult.count(CResourcePageImportCallback::nIdsCostExeptionQuestion) == 0);
        }
    }

    void testUnreadableFiles()
    {
        CTextFixture fixture(strRecords);
        const QString strMissing = fixture.File("missing/none.txt");
        CRecordingMessageBoxPresenter presenter(IDOK);
        const QString strBefore = fixture.Pool().m_pXmlDocument.GetDocumentElement().GetXml();
        CPPUNIT_ASSERT(!fixture.m_pSheet->GetResourcePage(6)->ImportRecords(strMissing));
        CPPUNIT_ASSERT(!fixture.m_pSheet->GetResourcePage(6)->ExportRecords(strMissing));
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), presenter.m_requests.size());
        CPPUNIT_ASSERT_EQUAL(25850, presenter.m_requests.at(0).nMessageId);
        CPPUNIT_ASSERT_EQUAL(25859, presenter.m_requests.at(1).nMessageId);
        CPPUNIT_ASSERT(presenter.m_requests.at(1).strText.contains(strMissing));
        CPPUNIT_ASSERT(strBefore == fixture.Pool().m_pXmlDocument.GetDocumentElement().GetXml());
    }

    // Random pools of every kind, exported and imported into a pool that holds only the
    // calendars: the second pool exports the same lines, so every exported field arrived.
    void testGeneratedPoolsRoundTrip()
    {
        QRandomGenerator random(62123);
        const auto word = [&random](int nMin) {
            static const QString strLetters = QStringLiteral("abcdefghijkl mnopqrstuvwxyz\u00e4\u00f6\u00fc.,-@");
            QString str;
            const int n = nMin + int(random.bounded(8));
            for (int i = 0; i < n; ++i)
                str += strLetters.at(int(random.bounded(strLetters.size())));
            str = str.trimmed();
            return str.isEmpty() && nMin > 0 ? QStringLiteral("w") : str;
        };
        const auto attr = [](const char* pszName, const QString& strValue) {
            QString strEscaped = strValue;
            strEscaped.replace(u'&', QStringLiteral("&amp;")).replace(u'"', QStringLiteral("&quot;"));
            return QStringLiteral(" %1=\"%2\"").arg(QString::fromLatin1(pszName), strEscaped);
        };
        const auto cost = [&random] { return QString::number(double(random.bounded(2000)) / 4.0); };
        for (int nRound = 0; nRound < 6; ++nRound) {
            QString strBody;
            std::array<QList<int>, g_nPoolKindCount> ids;
            for (const int k : {0, 1, 4, 3, 2, 5, 6, 7, 8}) {
                const int nStep = StepOf(k);
                const int nGroups = 1 + int(random.bounded(3));
                QString strGroups;
                for (int g = 0; g < nGroups; ++g) {
                    const int nGroupId = (11 + g) * nStep;
                    const int nItems = 1 + int(random.bounded(3));
                    QString strGroup = QStringLiteral("<%1 id=\"%2\" max_id=\"%3\"")
                                           .arg(g_strPoolGroups[k])
                                           .arg(nGroupId)
                                           .arg(nGroupId + nItems);
                    if (k == typeResourceEmployee) {
                        strGroup += attr("first_name", word(1)) + attr("last_name", word(1)) + attr("email", word(0)) +
                                    attr("idref_calendar",
                                         random.bounded(3) == 0 ? QString() : QString::number(1 + random.bounded(2)));
                        if (random.bounded(2))
                            strGroup +=
                                attr("work_start_date",
                                     QString::asprintf("%04d-%02d-%02d", 1971 + int(random.bounded(60)),
                                                       1 + int(random.bounded(12)), 1 + int(random.bounded(28))));
                        if (random.bounded(2))
                            strGroup +=
                                attr("work_finish_date",
                                     QString::asprintf("%04d-%02d-%02d", 2031 + int(random.bounded(30)),
                                                       1 + int(random.bounded(12)), 1 + int(random.bounded(28))));
                    } else {
                        strGroup += attr("name", word(1));
                        if (k == typeProjectCustomer) {
                            for (const char* pszName :
                                 {"url", "street_address", "postal_code", "city", "state_province", "country"})
                                strGroup += attr(pszName, word(0));
                        }
                    }
                    strGroup += u'>';
                    for (int i = 1; i <= nItems; ++i) {
                        const int nId = nGroupId + i;
                        ids[size_t(k)] << nId;
                        QString strItem = QStringLiteral("<%1 id=\"%2\"").arg(g_strPoolItems[k]).arg(nId) +
                                          attr("code", word(0)) + attr("notes", word(0));
                        const auto reference = [&](int nKind) {
                            const QList<int>& list = ids[size_t(nKind)];
                            return random.bounded(3) == 0 ? QString()
                                                          : QString::number(list.at(int(random.bounded(list.size()))));
                        };
                        switch (k) {
                        case 0:
                            strItem += attr("rang", word(0)) + attr("cost", cost());
                            break;
                        case 1:
                            strItem += attr("email", word(0)) + attr("name", word(0)) +
                                       attr("idref_calendar", QString::number(1 + random.bounded(2))) +
                                       attr("type_productivity", QString::number(random.bounded(4))) +
                                       attr("productivity", QString::number(0.25 * (1 + random.bounded(8)))) +
                                       attr("cost", cost());
                            break;
                        case 2:
                            strItem += attr("idref_team", reference(1)) + attr("idref_employee_role", reference(0)) +
                                       attr("efficiency", QString::number(0.125 * (1 + random.bounded(12)))) +
                                       attr("cost", cost());
                            break;
                        case 3:
                        case 4:
                            strItem += attr("name", word(0)) + attr("metric", word(0)) + attr("cost", cost());
                            break;
                        case 5:
                            strItem += attr("idref_team", reference(1)) + attr("idref_machine_role", reference(4)) +
                                       attr("cost", cost());
                            break;
                        case 6:
                        case 7:
                            strItem += attr("name", word(0));
                            break;
                        default:
                            strItem += attr("contact_person", word(0)) + attr("email", word(0)) +
                                       attr("phone_number", word(0));
                            break;
                        }
                        strGroup += strItem + QStringLiteral("/>");
                    }
                    strGroups += strGroup + QStringLiteral("</%1>").arg(g_strPoolGroups[k]);
                }
                strBody += QStringLiteral("<%1 max_id=\"%2\" step=\"%3\">")
                               .arg(g_strPoolContainers[k])
                               .arg((10 + nGroups) * nStep)
                               .arg(nStep) +
                           strGroups + QStringLiteral("</%1>").arg(g_strPoolContainers[k]);
            }
            CTextFixture source(strBody);
            // Dated lists in their text forms.
            for (const int k : {0, 1, 2, 3, 4, 5}) {
                for (const int nId : ids[size_t(k)]) {
                    if (random.bounded(2))
                        CResourceReference::SetNodeCostExeption(
                            source.Pool().GetNodeResource(k, nId),
                            QString::asprintf("%02d.%02d.27/%g", 1 + int(random.bounded(28)),
                                              1 + int(random.bounded(12)), 0.5 * (1 + random.bounded(6))));
                }
            }
            for (const CXmlNode person : source.Pool().GetNodeList(QStringLiteral("employees/employee_group"))) {
                if (random.bounded(2))
                    CResourceReference::SetNodeCalendarExeption(person, QStringLiteral("01.07.26-14.07.26/U"));
                if (random.bounded(2))
                    CResourceReference::SetNodeCalendarCycle(person, QStringLiteral("01.01.26-31.01.26/2"));
            }
            for (const CXmlNode team : source.Pool().GetNodeList(QStringLiteral("teams/team_group/team"))) {
                if (random.bounded(2))
                    CResourceReference::SetNodeCalendarExeption(team, QStringLiteral("24.12.26/U"));
            }
            source.Pool().ClearCaches();
            CTextFixture target(EmptyRoots());
            for (const int k : {0, 1, 4, 3, 2, 5, 6, 7, 8}) {
                const QStringList arrLines = source.Export(k, "source.txt");
                CRecordingMessageBoxPresenter presenter(IDOK);
                CPPUNIT_ASSERT(target.m_pSheet->GetResourcePage(k)->ImportRecords(source.File("source.txt")));
                CPPUNIT_ASSERT_MESSAGE(std::to_string(k), presenter.m_requests.isEmpty());
                target.Pool().ClearCaches();
                const QStringList arrAgain = target.Export(k, "target.txt");
                CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(nRound) + "/" + std::to_string(k), S(arrLines.join(u'\n')),
                                             S(arrAgain.join(u'\n')));
            }
        }
    }

    // Random lines, some cut short: exactly the non-empty lines whose column count a plain
    // split finds wrong are reported, each once with its index and text.
    void testGeneratedLinesReader()
    {
        QRandomGenerator random(6262);
        CTextFixture fixture(strRecords);
        for (int nRound = 0; nRound < 30; ++nRound) {
            QStringList arrLines;
            const int nLines = int(random.bounded(40));
            for (int i = 0; i < nLines; ++i) {
                QString strLine;
                const int nColumns = int(random.bounded(8));
                for (int c = 0; c < nColumns; ++c) {
                    if (c > 0)
                        strLine += u'#';
                    strLine += c == 2 ? QStringLiteral("g%1_%2").arg(nRound).arg(i)
                                      : QString(int(random.bounded(4)), QChar(u'a' + int(random.bounded(26))));
                }
                if (random.bounded(4) == 0)
                    strLine.truncate(int(random.bounded(strLine.size() + 1)));
                arrLines << strLine;
            }
            QStringList arrExpected;
            for (int i = 0; i < arrLines.size(); ++i) {
                const QString& strLine = arrLines.at(i);
                if (!strLine.isEmpty() && strLine.count(u'#') + 1 != 5)
                    arrExpected << QString::number(i) + u':' + strLine;
            }
            CLineRecorder recorder;
            CResourceImport import(&fixture.Pool(), &recorder);
            CPPUNIT_ASSERT(import.ImportRecords(typeProjectCategory, arrLines));
            CPPUNIT_ASSERT_EQUAL(S(arrExpected.join(u'|')), S(recorder.m_arrBad.join(u'|')));
        }
    }

    // Generated files for the list page of every kind, imported with the page's own Import
    // button: a line for each control character the file's code page carries (every C0
    // character but the tab and the line feed, and DEL) in the id, the group and the code
    // column, a clean line after each. Every such line is refused with a
    // message that names it (OK goes on), every clean line is imported, and the pool still
    // reads back as XML.
    void testImportButtonRefusesControlCharacters()
    {
        QList<char> arrBytes;
        for (int b = 0; b < 0x20; ++b) {
            if (b != '\t' && b != '\n')
                arrBytes.append(char(b));
        }
        arrBytes.append(char(0x7F));
        for (int nKind = 0; nKind < g_nPoolKindCount; ++nKind) {
            const std::string strKind = "kind " + std::to_string(nKind);
            CTextFixture fixture(strRecords);
            if (!fixture.m_pSheet->GetResourcePage(nKind))
                continue;
            CResourcePage* pPage = fixture.ShowKind(nKind);
            int nColumns = 0;
            GetImportColumnKeys(nKind, nColumns);
            QByteArray text;
            QStringList arrExpected;
            QStringList arrCleanCodes;
            int nLine = 0;
            const auto line = [&](int nColumn, const QByteArray& value) {
                QList<QByteArray> arrColumns(nColumns);
                arrColumns[1] = "Name" + QByteArray::number(nLine);
                arrColumns[2] = "CODE-" + QByteArray::number(nLine);
                if (nColumn >= 0)
                    arrColumns[nColumn] = value;
                text += arrColumns.join('#') + "\r\n";
                ++nLine;
                return QString::fromLatin1(arrColumns[2]);
            };
            for (const char ch : arrBytes) {
                for (int nColumn = 0; nColumn < 3; ++nColumn) {
                    const QChar chDecoded =
                        CodePage::Decode(QByteArray(1, ch), CResourceTextExport::GetCodePage()).at(0);
                    line(nColumn, QByteArray("A") + ch + "B");
                    arrExpected += FormatResourceString(
                        31650, nLine,
                        QStringLiteral("U+%1").arg(uint(chDecoded.unicode()), 4, 16, QLatin1Char('0')).toUpper());
                    arrCleanCodes += line(-1, QByteArray());
                }
            }
            const QString strFile = fixture.File("generated.txt");
            WriteBytes(strFile, text);
            CRecordingMessageBoxPresenter presenter(IDOK);
            g_bTestModeDialogs = true;
            g_nTestModeDialogDelayMs = 0;
            g_nTestModeDialogOk = 1;
            CUnattendedAnswers::PushPath(strFile);
            auto* pImport = dynamic_cast<QAbstractButton*>(::GetDlgItem(pPage, CResourcePage::IDC_IMPORT));
            CPPUNIT_ASSERT_MESSAGE(strKind, pImport && pImport->isEnabled());
            pImport->click();
            g_bTestModeDialogs = false;
            Pump();
            QStringList arrTexts;
            for (const SMessageBoxRequest& request : presenter.m_requests)
                arrTexts += request.strText;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strKind, S(arrExpected.join(u'\n')), S(arrTexts.join(u'\n')));
            const QString strPool = fixture.Pool().m_pXmlDocument.GetXml();
            for (const QString& strCode : arrCleanCodes)
                CPPUNIT_ASSERT_MESSAGE(strKind + " " + S(strCode), strPool.contains(u'"' + strCode + u'"'));
            CXmlDocument copy = CXmlDocument::Create();
            CPPUNIT_ASSERT_MESSAGE(strKind, copy.LoadXml(strPool));
            CPPUNIT_ASSERT_MESSAGE(strKind, fixture.m_pSheet->isVisible());
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPoolTextTest, "PoolEditor");
