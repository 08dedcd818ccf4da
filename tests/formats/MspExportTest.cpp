// The Microsoft Project XML export: project elements, task elements, links, assignments and
// the pool's calendars and resources, checked on the exported document.
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ProgressPosition.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "foundation/Settings.h"
#include "foundation/XmlError.h"
#include "foundation/XmlHelpers.h"
#include "tests/ModelFixture.h"
#include "tests/formats/MspTestSupport.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cppunit/extensions/HelperMacros.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace
{

CResourceVirtual* Assign(CTask* pTask, int nKind, int nId, double dUtilization, qint64 nVolume)
{
    auto* pVirtual = new CResourceVirtual(nId);
    pVirtual->m_dUtilization = dUtilization;
    pVirtual->m_dEfficiency = 1.0;
    pVirtual->m_dProductivity = 1.0;
    pVirtual->m_nQuantity = 1;
    pVirtual->SetVolume(nVolume);
    pTask->GetResource().EditResourceVirtuals(nKind).InsertSorted(pVirtual);
    return pVirtual;
}

CXmlNode TaskElement(const CXmlDocument& document, qint64 nUid)
{
    return document.GetDocumentElement().SelectSingleNode(
        QStringLiteral("msp:Tasks/msp:Task[ msp:UID = '%1' ]").arg(nUid));
}

// Every percentage reported.
class CRecordedProgress : public CProgressPosition
{
public:
    std::vector<int> m_reports;
    int GetPos() const override { return m_reports.empty() ? 0 : m_reports.back(); }
    void SetPos(int nPos) override { m_reports.push_back(nPos); }
};

} // namespace

class CMspExportTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMspExportTest);
    CPPUNIT_TEST(testProjectElements);
    CPPUNIT_TEST(testTaskElements);
    CPPUNIT_TEST(testLinks);
    CPPUNIT_TEST(testTaskFigures);
    CPPUNIT_TEST(testCalendarOtherThanEightHours);
    CPPUNIT_TEST(testCurrencyCode);
    CPPUNIT_TEST(testSchemaValidity);
    CPPUNIT_TEST(testAssignments);
    CPPUNIT_TEST(testCalendarsAndResources);
    CPPUNIT_TEST(testAbsencesOfEveryYear);
    CPPUNIT_TEST(testOnlyRootPack);
    CPPUNIT_TEST(testTemplateWithoutElement);
    CPPUNIT_TEST(testLargeExportReportsItsLastStep);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        m_nSavedTypeId = g_settings.Editor.nTypeId;
        m_strSavedMetric = g_settings.Editor.strCostMetric;
        g_settings.Editor.nTypeId = 1;
        g_settings.Editor.strCostMetric = QStringLiteral("EUR");
    }
    void tearDown() override
    {
        g_settings.Editor.nTypeId = m_nSavedTypeId;
        g_settings.Editor.strCostMetric = m_strSavedMetric;
    }

    // Root: pack 10 (WBS 1) with tasks 11, 12; task 13 (WBS 2); milestone 14 (WBS 3).
    void Build(CModelFixture& fx)
    {
        CPack* pRoot = fx.Root();
        pRoot->m_timeStart = July2024(1);
        pRoot->m_timeFinish = July2024(20);
        pRoot->m_timeStatus = July2024(2);
        CPack* pPack = fx.AddPack(pRoot, 10, July2024(1), July2024(10));
        m_pA = fx.AddTask(pPack, 11, July2024(1) + 8 * 3600, 16 * 3600);
        m_pB = fx.AddTask(pPack, 12, July2024(3) + 8 * 3600, 8 * 3600);
        m_pC = fx.AddTask(pRoot, 13, July2024(4) + 8 * 3600, 8 * 3600);
        m_pD = fx.AddTask(pRoot, 14, July2024(8) + 8 * 3600, 0);
        m_pA->m_strNotes = QStringLiteral("first notes");
        m_pA->m_dPercent = 0.5;
        m_pA->m_dPriority = 1.0;
        m_pB->m_dPriority = 0.5;
        m_pA->m_strUserField[0] = QStringLiteral("field one");
        m_pA->m_strUserField[19] = QStringLiteral("field twenty");
        pRoot->UpdateTimeFromChildren();
    }

    void testProjectElements()
    {
        CModelFixture fx;
        Build(fx);
        fx.Root()->m_strUserFieldName[0] = QStringLiteral("Cost centre");
        const CXmlDocument document = ExportAndReparse(fx.Root());
        const CXmlNode root = document.GetDocumentElement();
        CPPUNIT_ASSERT_EQUAL(QString(g_strMsProjectNamespace.toString()), root.GetNamespaceUri());
        struct SCase {
            const char* pszPath;
            const char* pszText;
        };
        static const SCase cases[] = {
            {"msp:Name", "Project"},
            {"msp:CreationDate", "2024-07-01T12:00:00"},
            {"msp:LastSaved", "2024-07-01T12:00:00"},
            {"msp:StartDate", "2024-07-01T08:00:00"},
            {"msp:CurrencySymbol", "EUR"},
            {"msp:CurrencyCode", "EUR"},
            {"msp:MinutesPerDay", "480"},
            {"msp:MinutesPerWeek", "2400"},
            {"msp:StatusDate", "2024-07-02T00:00:00"},
            {"msp:CurrentDate", "2024-07-02T00:00:00"},
            // A named user field gives its alias; an unnamed one keeps only the field name.
            {"msp:ExtendedAttributes/msp:ExtendedAttribute[ msp:FieldID = '188743731' ]/msp:Alias", "Cost centre"},
            {"msp:ExtendedAttributes/msp:ExtendedAttribute[ msp:FieldID = '188743734' ]/msp:Alias", "<none>"},
            {"msp:ExtendedAttributes/msp:ExtendedAttribute[ msp:FieldID = '188743734' ]/msp:FieldName", "Text2"},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszPath, QString::fromUtf8(c.pszText),
                                         ChildText(root, QString::fromUtf8(c.pszPath)));
    }

    void testTaskElements()
    {
        CModelFixture fx;
        Build(fx);
        const CXmlDocument document = ExportAndReparse(fx.Root());
        const CXmlNode root = document.GetDocumentElement();
        // Outline order: pack 10, its tasks 11 and 12, then 13 and 14.
        const CXmlNodeList tasks = root.SelectNodes(u"msp:Tasks/msp:Task");
        CPPUNIT_ASSERT_EQUAL(5, tasks.GetLength());
        const qint64 arrOrder[] = {10, 11, 12, 13, 14};
        for (int i = 0; i < 5; ++i) {
            CPPUNIT_ASSERT_EQUAL(QString::number(arrOrder[i]), ChildText(tasks.GetItem(i), u"msp:UID"));
            CPPUNIT_ASSERT_EQUAL(QString::number(i + 1), ChildText(tasks.GetItem(i), u"msp:ID"));
        }
        struct SCase {
            qint64 nUid;
            const char* pszPath;
            const char* pszText;
        };
        static const SCase cases[] = {
            {10, "msp:Type", "1"},
            {10, "msp:Summary", "1"},
            {10, "msp:Rollup", "1"},
            {10, "msp:OutlineLevel", "1"},
            {10, "msp:Milestone", "0"},
            {11, "msp:Type", "0"},
            {11, "msp:Summary", "0"},
            {11, "msp:OutlineNumber", "1.1"},
            {11, "msp:OutlineLevel", "2"},
            {11, "msp:WBS", "1"},
            {11, "msp:Priority", "500"},
            {12, "msp:Priority", "250"},
            {11, "msp:Start", "2024-07-01T08:00:00"},
            {11, "msp:Finish", "2024-07-02T17:00:00"},
            {11, "msp:Duration", "PT16H0M0S"},
            {11, "msp:Notes", "first notes"},
            {12, "msp:Notes", "<none>"},
            {11, "msp:PercentComplete", "50"},
            {11, "msp:ActualStart", "2024-07-01T08:00:00"},
            {12, "msp:ActualStart", "<none>"},
            {11, "msp:ActualDuration", "PT8H0M0S"},
            {11, "msp:ConstraintType", "4"},
            {11, "msp:ConstraintDate", "2024-07-01T08:00:00"},
            {11, "msp:Milestone", "0"},
            {14, "msp:Milestone", "1"},
            {13, "msp:OutlineNumber", "2"},
            {11, "msp:ExtendedAttribute[ msp:FieldID = '188743731' ]/msp:Value", "field one"},
            {11, "msp:ExtendedAttribute[ msp:FieldID = '188744006' ]/msp:Value", "field twenty"},
            {11, "msp:ExtendedAttribute[ msp:FieldID = '188743767' ]/msp:Value", "0"},
        };
        for (const SCase& c : cases) {
            const QString strName = QStringLiteral("%1 %2").arg(c.nUid).arg(QString::fromUtf8(c.pszPath));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName.toStdString(), QString::fromUtf8(c.pszText),
                                         ChildText(TaskElement(document, c.nUid), QString::fromUtf8(c.pszPath)));
        }
        CPPUNIT_ASSERT_EQUAL(
            m_pA->m_strUUID.ToText(),
            ChildText(TaskElement(document, 11), u"msp:ExtendedAttribute[ msp:FieldID = '188744007' ]/msp:Value"));
        // A pack keeps the template's values where the export sets none.
        CPPUNIT_ASSERT_EQUAL(
            QStringLiteral(""),
            ChildText(TaskElement(document, 10), u"msp:ExtendedAttribute[ msp:FieldID = '188743731' ]/msp:Value"));
    }

    void testLinks()
    {
        CModelFixture fx;
        Build(fx);
        // A's duration is 16 working hours, B's 8. Working-time and relative delays go out
        // as working minutes x 10 (format 7), absolute ones as elapsed minutes x 10 (format 8).
        struct SCase {
            CTask* pStart;
            CTask* pFinish;
            int nTypeLink;
            int nTypeDelay;
            qint64 nDelay;
            double dShare;
            const char* pszType;
            const char* pszLag;
            const char* pszFormat;
        };
        const SCase cases[] = {
            {m_pA, m_pB, typeConnectSerial0FS, typeDelayAbsolute, 129600, 0.0, "1", "21600", "8"},   // 36 elapsed hours
            {m_pA, m_pC, typeConnectSerial2SS, typeDelayCalendar, 86400, 0.0, "3", "14400", "7"},    // 3 working days
            {m_pB, m_pC, typeConnectSerial3FF, typeDelayAbsolute, -172800, 0.0, "0", "-28800", "8"}, // a lead
            {m_pC, m_pD, typeConnectSerial4SF, typeDelayCalendar, 14400, 0.0, "2", "2400", "7"},     // 4 working hours
            {m_pA, m_pD, typeConnectSerial1FSW, typeDelayAbsolute, 0, 0.0, "1", "0", "8"},
            {m_pB, m_pD, typeConnectSerial0FS, typeDelayRelative, 0, 0.5, "1", "2400", "7"},    // half of 8 hours
            {m_pA, m_pC, typeConnectSerial0FS, typeDelayRelative, 0, -0.25, "1", "-2400", "7"}, // a quarter of 16 back
        };
        for (const SCase& c : cases) {
            CSerial* pSerial = fx.AddLink(c.pStart, c.pFinish, c.nTypeLink);
            pSerial->m_nDelayTime = c.nDelay;
            pSerial->m_dDelayRelative = c.dShare;
            pSerial->m_nTypeDelay = c.nTypeDelay;
        }
        const CXmlDocument document = ExportAndReparse(fx.Root());
        for (const SCase& c : cases) {
            const CXmlNode link =
                TaskElement(document, c.pFinish->m_nId)
                    .SelectSingleNode(
                        QStringLiteral("msp:PredecessorLink[ msp:PredecessorUID = '%1' and msp:Type = '%2' ]")
                            .arg(c.pStart->m_nId)
                            .arg(QString::fromUtf8(c.pszType)));
            const std::string strName = QStringLiteral("%1->%2 %3")
                                            .arg(c.pStart->m_nId)
                                            .arg(c.pFinish->m_nId)
                                            .arg(QString::fromUtf8(c.pszType))
                                            .toStdString();
            CPPUNIT_ASSERT_MESSAGE(strName, !link.IsNull());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, QString::fromUtf8(c.pszLag), ChildText(link, u"msp:LinkLag"));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, QString::fromUtf8(c.pszFormat), ChildText(link, u"msp:LagFormat"));
            // The schema puts the links before the extended attributes.
            CPPUNIT_ASSERT_MESSAGE(strName,
                                   link.SelectSingleNode(u"preceding-sibling::msp:ExtendedAttribute").IsNull());
        }
        CPPUNIT_ASSERT(TaskElement(document, 11).SelectSingleNode(u"msp:PredecessorLink").IsNull());
    }

    void testTaskFigures()
    {
        CModelFixture fx;
        Build(fx);
        // A: 16 working hours from Mon 1 Jul 08:00, half done, 120.5 of fixed extra cost, and
        // employee 1401 (40 an hour, on the standard calendar, no absences) for 10 hours:
        // Mon 08:00-17:00 less the break and Tue 08:00-10:00, 10 h x 40 = 400 of work cost.
        // (Employee 1101 would cost nothing here: the team's absence covers 1-5 July.)
        m_pA->GetResource().SetExtraCost(120.5);
        Assign(m_pA, typeResourceEmployee, 1401, 1.0, 10 * 3600);
        m_pA->GetResource().SetLabourIntensity(10 * 3600);
        const CXmlDocument document = ExportAndReparse(fx.Root());
        const CXmlNode task = TaskElement(document, 11);
        struct SCase {
            const char* pszPath;
            const char* pszText;
        };
        static const SCase cases[] = {
            {"msp:FixedCost", "120"},
            {"msp:Cost", "520"},
            {"msp:Work", "PT10H0M0S"},
            {"msp:RegularWork", "PT10H0M0S"},
            {"msp:ActualWork", "PT5H0M0S"},
            {"msp:RemainingWork", "PT5H0M0S"},
            {"msp:PercentComplete", "50"},
            {"msp:PercentWorkComplete", "50"},
            {"msp:RemainingDuration", "PT8H0M0S"},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszPath, QString::fromUtf8(c.pszText),
                                         ChildText(task, QString::fromUtf8(c.pszPath)));
    }

    void testCalendarOtherThanEightHours()
    {
        struct SCase {
            const char* pszName;
            const char16_t* pszOtherDays; // Tuesday to Friday; Monday stays 07:45-12:00;13:00-17:00
            const char* pszMinutesPerDay;
            const char* pszMinutesPerWeek;
        };
        // The day is the typical day of the calendar: the length most weekdays share among
        // those of at least the average, else the average (whole seconds). The week adds every
        // day up. Monday has 495 minutes. A calendar without working time keeps the 8-hour day.
        static const SCase cases[] = {
            // 4 x 480 and 495: only Monday reaches the average of 28980 s, so the average.
            {"8 h days", u"08:00-12:00;13:00-17:00", "483", "2415"},
            // 4 x 540 and 495: four days of 9 h reach the average of 31860 s.
            {"9 h days", u"07:00-12:00;13:00-17:00", "540", "2655"},
            {"no working time", u"", "480", "0"},
        };
        for (const SCase& c : cases) {
            CModelFixture fx;
            Build(fx);
            fx.Root()->m_nCalendarId = 3;
            const CXmlNode calendar =
                fx.Pool()->m_pXmlDocument.GetDocumentElement().SelectSingleNode(u"calendars/calendar[ @id = '3' ]");
            for (int nDay = 2; nDay <= 7; ++nDay) {
                const CXmlNode dayweek =
                    calendar.SelectSingleNode(QStringLiteral("week/dayweek[ @id = '%1' ]").arg(nDay));
                if (nDay > 2 || !*c.pszOtherDays)
                    dayweek.SetAttribute(u"shift", nDay == 7 ? QString() : QString::fromUtf16(c.pszOtherDays));
            }
            fx.Pool()->BuildCaches();
            // Three working days of 8 hours: the lag is working time, whatever the day's length.
            CSerial* pSerial = fx.AddLink(m_pA, m_pB, typeConnectSerial0FS);
            pSerial->m_nTypeDelay = typeDelayCalendar;
            pSerial->m_nDelayTime = 3 * 8 * 3600;
            const CXmlDocument document = ExportAndReparse(fx.Root());
            const CXmlNode root = document.GetDocumentElement();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QString::fromUtf8(c.pszMinutesPerDay),
                                         ChildText(root, u"msp:MinutesPerDay"));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QString::fromUtf8(c.pszMinutesPerWeek),
                                         ChildText(root, u"msp:MinutesPerWeek"));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QStringLiteral("14400"),
                                         ChildText(TaskElement(document, 12), u"msp:PredecessorLink/msp:LinkLag"));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QStringLiteral("7"),
                                         ChildText(TaskElement(document, 12), u"msp:PredecessorLink/msp:LagFormat"));
        }
    }

    void testCurrencyCode()
    {
        struct SCase {
            const char16_t* pszSymbol;
            const char* pszCode;
        };
        static const SCase cases[] = {
            {u"EUR", "EUR"},    {u"\u20AC", "EUR"}, {u"$", "USD"},
            {u"\u00A3", "GBP"}, {u" CHF ", "CHF"},  {u"\u0440\u0443\u0431.", "RUB"},
        };
        for (const SCase& c : cases) {
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszCode, QString::fromUtf8(c.pszCode),
                                         GetMsProjectCurrencyCode(QString::fromUtf16(c.pszSymbol)));
        }
        // Any other symbol: the locale's code, three letters.
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), GetMsProjectCurrencyCode(QStringLiteral("Taler")).size());

        CModelFixture fx;
        Build(fx);
        g_settings.Editor.strCostMetric = QStringLiteral("$");
        const CXmlDocument document = ExportAndReparse(fx.Root());
        const CXmlNode root = document.GetDocumentElement();
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("$"), ChildText(root, u"msp:CurrencySymbol"));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("USD"), ChildText(root, u"msp:CurrencyCode"));
        // In the schema's order: right after the symbol.
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("CurrencySymbol"),
                             root.SelectSingleNode(u"msp:CurrencyCode/preceding-sibling::*[1]").GetBaseName());
    }

    // The export of a project with every kind of link, delay and assignment against the
    // published schema's element rules, with xmllint where it is installed.
    void testSchemaValidity()
    {
        const QString strXmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
        if (strXmllint.isEmpty()) {
            std::puts("CMspExportTest::testSchemaValidity: xmllint is not installed, not checked");
            return;
        }
        CModelFixture fx;
        Build(fx);
        m_pA->GetResource().SetExtraCost(12.75);
        Assign(m_pA, typeResourceEmployee, 1401, 1.0, 16 * 3600);
        Assign(m_pA, typeResourceMaterial, 11001, 0.0, 0)->m_dAmount = 2;
        Assign(m_pB, typeResourceMachine, 1101, 1.0, 0);
        Assign(m_pC, typeResourceEmployeeRole, 11002, 1.0, 8 * 3600)->m_nQuantity = 2;
        int nTypeLink = 0;
        for (int nTypeDelay : {typeDelayAbsolute, typeDelayCalendar, typeDelayRelative}) {
            for (auto [pStart, pFinish] : {std::pair{m_pA, m_pB}, {m_pB, m_pC}, {m_pC, m_pD}}) {
                CSerial* pSerial = fx.AddLink(pStart, pFinish, nTypeLink++ % 5);
                pSerial->m_nTypeDelay = nTypeDelay;
                pSerial->m_nDelayTime = 7200;
                pSerial->m_dDelayRelative = 0.25;
            }
        }
        QTemporaryDir dir;
        const QString strPath = dir.filePath(QStringLiteral("export.xml"));
        {
            QFile file(strPath);
            CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
            file.write(BuildMsProjectDocument(fx.Root(), g_timeMspExport, LoadMsProjectTemplateText()).SaveToBytes());
        }
        QProcess process;
        process.start(strXmllint,
                      {QStringLiteral("--noout"), QStringLiteral("--schema"),
                       qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/formats/msp/mspdi-rules.xsd"),
                       strPath});
        CPPUNIT_ASSERT(process.waitForFinished(60000));
        const QByteArray output = process.readAllStandardError();
        CPPUNIT_ASSERT_EQUAL_MESSAGE(output.toStdString(), 0, process.exitCode());
    }

    void testAssignments()
    {
        CModelFixture fx;
        Build(fx);
        // Task 11: two employees and a team (only the employees go out), the second
        // employee the owner; a material beside them. Task 12: a machine and a machine role
        // (only the machine). Task 13: an employee role only.
        Assign(m_pA, typeResourceEmployee, 1401, 1.0, 16 * 3600);
        Assign(m_pA, typeResourceEmployee, 1501, 0.5, 4 * 3600)->m_nOwner = 1;
        Assign(m_pA, typeResourceTeam, 11001, 1.0, 16 * 3600);
        Assign(m_pA, typeResourceMaterial, 11001, 0.0, 0)->m_dAmount = 2;
        Assign(m_pB, typeResourceMachine, 1101, 1.0, 0);
        Assign(m_pB, typeResourceMachineRole, 11001, 1.0, 0);
        Assign(m_pC, typeResourceEmployeeRole, 11002, 1.0, 8 * 3600)->m_nQuantity = 2;
        const CXmlDocument document = ExportAndReparse(fx.Root());
        const CXmlNode root = document.GetDocumentElement();
        // UID offsets of the fixture pool: 0, 12000, 24000, 25600, 37600, 49600.
        struct SCase {
            const char* pszTask;
            const char* pszResource;
            const char* pszWork;
            const char* pszStart;
            const char* pszFinish;
        };
        static const SCase cases[] = {
            {"11", "25401", "PT16H0M0S", "2024-07-01T08:00:00", "2024-07-02T17:00:00"},
            // Half time: 8 hours laid out for 4 hours of work.
            {"11", "25501", "PT4H0M0S", "2024-07-01T08:00:00", "2024-07-01T17:00:00"},
            {"11", "36601", "PT0H0M0S", "2024-07-01T08:00:00", "2024-07-02T17:00:00"},
            {"12", "50701", "PT8H0M0S", "2024-07-03T08:00:00", "2024-07-03T17:00:00"},
            {"13", "11002", "PT16H0M0S", "2024-07-04T08:00:00", "2024-07-04T17:00:00"},
        };
        const CXmlNodeList assignments = root.SelectNodes(u"msp:Assignments/msp:Assignment");
        CPPUNIT_ASSERT_EQUAL(int(std::size(cases)), assignments.GetLength());
        for (int i = 0; i < assignments.GetLength(); ++i) {
            const SCase& c = cases[i];
            const CXmlNode assignment = assignments.GetItem(i);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszResource, QString::number(i + 1), ChildText(assignment, u"msp:UID"));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszResource, QString::fromUtf8(c.pszTask),
                                         ChildText(assignment, u"msp:TaskUID"));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszResource, QString::fromUtf8(c.pszResource),
                                         ChildText(assignment, u"msp:ResourceUID"));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszResource, QString::fromUtf8(c.pszWork),
                                         ChildText(assignment, u"msp:Work"));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszResource, QString::fromUtf8(c.pszStart),
                                         ChildText(assignment, u"msp:Start"));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszResource, QString::fromUtf8(c.pszFinish),
                                         ChildText(assignment, u"msp:Finish"));
            CPPUNIT_ASSERT(assignment.SelectSingleNode(u"msp:TimephasedData").IsNull());
        }
        // Half done: actual work is half the work.
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("PT8H0M0S"), ChildText(assignments.GetItem(0), u"msp:ActualWork"));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("PT8H0M0S"), ChildText(assignments.GetItem(0), u"msp:RemainingWork"));
        // Number1: the owning employee.
        CPPUNIT_ASSERT_EQUAL(
            QStringLiteral("25501"),
            ChildText(TaskElement(document, 11), u"msp:ExtendedAttribute[ msp:FieldID = '188743767' ]/msp:Value"));
    }

    void testCalendarsAndResources()
    {
        CModelFixture fx;
        Build(fx);
        fx.Root()->m_nReferenceMode = 1;
        fx.Root()->m_nReferenceMode = 0; // the project's own pool: the whole pool goes out
        fx.Root()->m_pReference = nullptr;
        fx.Root()->SetReference(0, fx.Pool());
        const CXmlDocument document = ExportAndReparse(fx.Root());
        const CXmlNode root = document.GetDocumentElement();
        const CXmlNode standard = root.SelectSingleNode(u"msp:Calendars/msp:Calendar[ msp:UID = '1' ]");
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Standard"), ChildText(standard, u"msp:Name"));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("1"), ChildText(standard, u"msp:IsBaseCalendar"));
        CPPUNIT_ASSERT_EQUAL(7, standard.SelectNodes(u"msp:WeekDays/msp:WeekDay").GetLength());
        const CXmlNode monday = standard.SelectSingleNode(u"msp:WeekDays/msp:WeekDay[ msp:DayType = '2' ]");
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("1"), ChildText(monday, u"msp:DayWorking"));
        CPPUNIT_ASSERT_EQUAL(2, monday.SelectNodes(u"msp:WorkingTimes/msp:WorkingTime").GetLength());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("13:00:00"),
                             ChildText(monday, u"msp:WorkingTimes/msp:WorkingTime[2]/msp:FromTime"));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("0"),
                             ChildText(standard, u"msp:WeekDays/msp:WeekDay[ msp:DayType = '1' ]/msp:DayWorking"));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("2024-10-03T00:00:00"),
                             ChildText(standard, u"msp:Exceptions/msp:Exception/msp:TimePeriod/msp:FromDate"));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("0"), ChildText(standard, u"msp:Exceptions/msp:Exception/msp:DayWorking"));
        const CXmlNode early = root.SelectSingleNode(u"msp:Calendars/msp:Calendar[ msp:UID = '2' ]");
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("1"), ChildText(early, u"msp:Exceptions/msp:Exception/msp:DayWorking"));
        CPPUNIT_ASSERT_EQUAL(
            QStringLiteral("10:00:00"),
            ChildText(early, u"msp:Exceptions/msp:Exception/msp:WorkingTimes/msp:WorkingTime/msp:FromTime"));

        // Team A (UID 12000 + 11001), its resource calendar UID 4 based on calendar 1 with
        // its absence of 1-5 July.
        const CXmlNode team = root.SelectSingleNode(u"msp:Resources/msp:Resource[ msp:UID = '23001' ]");
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("4"), ChildText(team, u"msp:CalendarUID"));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("1"), ChildText(team, u"msp:Type"));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("TA"), ChildText(team, u"msp:Code"));
        const CXmlNode teamCalendar = root.SelectSingleNode(u"msp:Calendars/msp:Calendar[ msp:UID = '4' ]");
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("0"), ChildText(teamCalendar, u"msp:IsBaseCalendar"));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("1"), ChildText(teamCalendar, u"msp:BaseCalendarUID"));
        CPPUNIT_ASSERT(teamCalendar.SelectSingleNode(u"msp:WeekDays").IsNull());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("2024-07-01T00:00:00"),
                             ChildText(teamCalendar, u"msp:Exceptions/msp:Exception/msp:TimePeriod/msp:FromDate"));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("2024-07-05T23:59:00"),
                             ChildText(teamCalendar, u"msp:Exceptions/msp:Exception/msp:TimePeriod/msp:ToDate"));
        // Employee 1101 carries its role's UID; Anna's calendar is based on her calendar 2.
        const CXmlNode employee = root.SelectSingleNode(u"msp:Resources/msp:Resource[ msp:UID = '25101' ]");
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("11002"),
                             ChildText(employee, u"msp:ExtendedAttribute[ msp:FieldID = '205521008' ]/msp:Value"));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("50"), ChildText(employee, u"msp:StandardRate"));
        const QString strAnnaCalendar =
            ChildText(root.SelectSingleNode(u"msp:Resources/msp:Resource[ msp:UID = '25201' ]"), u"msp:CalendarUID");
        CPPUNIT_ASSERT_EQUAL(
            QStringLiteral("2"),
            ChildText(root.SelectSingleNode(
                          QStringLiteral("msp:Calendars/msp:Calendar[ msp:UID = '%1' ]").arg(strAnnaCalendar)),
                      u"msp:BaseCalendarUID"));
        const CXmlNode material = root.SelectSingleNode(u"msp:Resources/msp:Resource[ msp:UID = '36601' ]");
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("0"), ChildText(material, u"msp:Type"));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("t"), ChildText(material, u"msp:MaterialLabel"));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("-1"), ChildText(material, u"msp:CalendarUID"));
        const CXmlNode machine = root.SelectSingleNode(u"msp:Resources/msp:Resource[ msp:UID = '50701' ]");
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("48601"),
                             ChildText(machine, u"msp:ExtendedAttribute[ msp:FieldID = '205521008' ]/msp:Value"));
        // Categories, statuses and customers never appear: 2 + 3 + 6 + 1 + 1 + 1 resources.
        CPPUNIT_ASSERT_EQUAL(14, root.SelectNodes(u"msp:Resources/msp:Resource").GetLength());
    }

    // Team A's absence of 1-5 July 2024 and two more, one of them on a single day: each goes
    // out over its own days, those of 2070 and later too.
    void testAbsencesOfEveryYear()
    {
        CModelFixture fx;
        Build(fx);
        const CXmlNode list = fx.Pool()->GetNodeResource(1, 11001).SelectSingleNode(u"calendar_exeptions");
        for (const auto& [pszStart, pszFinish] :
             {std::pair(u"2069-12-30", u"2069-12-30"), std::pair(u"2075-03-03", u"2075-03-04")}) {
            const CXmlNode entry = list.AppendChild(fx.Pool()->m_pXmlDocument.CreateElement(u"calendar_exeption"));
            SetAttributStringXML(entry, u"start_date", pszStart);
            SetAttributStringXML(entry, u"finish_date", pszFinish);
            SetAttributStringXML(entry, u"type", u"U");
        }
        fx.Root()->m_nReferenceMode = 0;
        fx.Root()->m_pReference = nullptr;
        fx.Root()->SetReference(0, fx.Pool());
        const CXmlDocument document = ExportAndReparse(fx.Root());
        const CXmlNodeList exeptions = document.GetDocumentElement().SelectNodes(
            u"msp:Calendars/msp:Calendar[ msp:UID = '4' ]/msp:Exceptions/msp:Exception");
        static const char16_t* const periods[][2] = {{u"2024-07-01T00:00:00", u"2024-07-05T23:59:00"},
                                                     {u"2069-12-30T00:00:00", u"2069-12-30T23:59:00"},
                                                     {u"2075-03-03T00:00:00", u"2075-03-04T23:59:00"}};
        CPPUNIT_ASSERT_EQUAL(int(std::size(periods)), exeptions.GetLength());
        for (int i = 0; i < exeptions.GetLength(); ++i) {
            CPPUNIT_ASSERT_EQUAL(QString::fromUtf16(periods[i][0]),
                                 ChildText(exeptions.GetItem(i), u"msp:TimePeriod/msp:FromDate"));
            CPPUNIT_ASSERT_EQUAL(QString::fromUtf16(periods[i][1]),
                                 ChildText(exeptions.GetItem(i), u"msp:TimePeriod/msp:ToDate"));
        }
    }

    void testOnlyRootPack()
    {
        CModelFixture fx;
        fx.Root()->m_timeStart = July2024(1);
        fx.Root()->m_timeFinish = July2024(2);
        const CXmlDocument document = ExportAndReparse(fx.Root());
        const CXmlNode root = document.GetDocumentElement();
        CPPUNIT_ASSERT(!root.SelectSingleNode(u"msp:Tasks").IsNull());
        CPPUNIT_ASSERT_EQUAL(0, root.SelectNodes(u"msp:Tasks/*").GetLength());
        CPPUNIT_ASSERT_EQUAL(0, root.SelectNodes(u"msp:Assignments/*").GetLength());
        CPPUNIT_ASSERT(!root.SelectSingleNode(u"msp:Calendars/msp:Calendar[ msp:UID = '1' ]").IsNull());
    }

    void testTemplateWithoutElement()
    {
        CModelFixture fx;
        Build(fx);
        QString strTemplate = LoadMsProjectTemplateText();
        strTemplate.replace(QStringLiteral("<CurrencySymbol></CurrencySymbol>"), QString());
        CPPUNIT_ASSERT_THROW(BuildMsProjectDocument(fx.Root(), g_timeMspExport, strTemplate), CXmlError);
        CPPUNIT_ASSERT_THROW(BuildMsProjectDocument(fx.Root(), g_timeMspExport, QStringLiteral("<Project")), CXmlError);
    }

    // A file of some megabytes: once the tree's elements are written (95 percent), putting
    // them into the file's text moves the progress on its way to 100; the bytes are those of
    // the export without progress, whose lists hold every task and assignment.
    void testLargeExportReportsItsLastStep()
    {
        CModelFixture fx;
        Build(fx);
        constexpr int nTasks = 4000;
        CPack* pPack = fx.AddPack(fx.Root(), 20, July2024(1), July2024(20));
        for (int i = 0; i < nTasks; ++i) {
            CTask* pTask = fx.AddTask(pPack, 100 + i, July2024(1 + i % 15) + 8 * 3600, 8 * 3600);
            pTask->m_strName = QStringLiteral("Generated task %1 of the large export").arg(i);
            pTask->m_strNotes = QStringLiteral("Notes of task %1").arg(i);
            Assign(pTask, typeResourceEmployee, 1401, 1.0, 8 * 3600);
        }
        fx.Root()->InvalidateIndex();
        fx.Root()->UpdateTimeFromChildren();

        CRecordedProgress progress;
        const QByteArray bytes =
            BuildMsProjectBytes(fx.Root(), g_timeMspExport, LoadMsProjectTemplateText(), &progress);
        CPPUNIT_ASSERT(bytes.size() > (qsizetype(4) << 20));
        CPPUNIT_ASSERT_EQUAL(100, progress.m_reports.back());
        for (size_t i = 1; i < progress.m_reports.size(); ++i)
            CPPUNIT_ASSERT(progress.m_reports[i] >= progress.m_reports[i - 1]);
        const auto nAfterTree = std::count_if(progress.m_reports.begin(), progress.m_reports.end(),
                                              [](int nPos) { return nPos > 95 && nPos < 100; });
        CPPUNIT_ASSERT_MESSAGE("reports between the tree and the end: " + std::to_string(nAfterTree), nAfterTree >= 2);

        CPPUNIT_ASSERT(bytes == BuildMsProjectBytes(fx.Root(), g_timeMspExport, LoadMsProjectTemplateText()));
        CXmlDocument document = CXmlDocument::Create();
        InitMsProjectDocument(document);
        CPPUNIT_ASSERT(document.LoadBytes(bytes));
        document.SetSelectionNamespaces(QStringLiteral("xmlns:msp='%1'").arg(g_strMsProjectNamespace));
        const CXmlNode root = document.GetDocumentElement();
        CPPUNIT_ASSERT(root.SelectNodes(u"msp:Tasks/msp:Task").GetLength() >= nTasks + 4);
        CPPUNIT_ASSERT(root.SelectNodes(u"msp:Assignments/msp:Assignment").GetLength() >= nTasks);
        CPPUNIT_ASSERT(bytes.trimmed().endsWith("</Project>"));
    }

private:
    int m_nSavedTypeId = 1;
    QString m_strSavedMetric;
    CTask* m_pA = nullptr;
    CTask* m_pB = nullptr;
    CTask* m_pC = nullptr;
    CTask* m_pD = nullptr;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMspExportTest, "Formats");
