// Microsoft Project XML files as other programs write them: lags in every format, durations
// with fractions and signs, duplicate task UIDs, a file without the namespace, tasks without
// dates, and files with nothing to read, which say so instead of giving an empty project.
#include "BaseCalss/config/Config.h"
#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "foundation/ResourceStrings.h"
#include "foundation/XmlError.h"
#include "tests/ModelFixture.h"
#include "tests/document/DocumentFixture.h"
#include "tests/formats/MspTestSupport.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <cppunit/extensions/HelperMacros.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>

namespace
{

QString MspFixturePath(const char* pszName)
{
    return qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/formats/msp/") + QString::fromLatin1(pszName);
}

CXmlDocument ParseMspBytes(const QByteArray& bytes)
{
    CXmlDocument document = CXmlDocument::Create();
    InitMsProjectDocument(document);
    CPPUNIT_ASSERT_MESSAGE("file parses", document.LoadBytes(bytes));
    document.SetSelectionNamespaces(QStringLiteral("xmlns:msp='%1'").arg(g_strMsProjectNamespace));
    return document;
}

CXmlDocument ParseMspFixture(const char* pszName)
{
    QFile file(MspFixturePath(pszName));
    CPPUNIT_ASSERT_MESSAGE(pszName, file.open(QIODevice::ReadOnly));
    return ParseMspBytes(file.readAll());
}

const CSerial* LinkTo(const CPack* pMain, qint64 nFinish)
{
    const CTask* pTask = pMain->GetTaskById(nFinish);
    CPPUNIT_ASSERT(pTask);
    CPPUNIT_ASSERT_EQUAL(qsizetype(1), pTask->m_serialsPrevious.GetCount());
    return pTask->m_serialsPrevious.GetHead();
}

qint64 At(int nDay, int nHour)
{
    return July2024(nDay) + nHour * 3600;
}

} // namespace

class CMspInteropTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMspInteropTest);
    CPPUNIT_TEST(testLagFormats);
    CPPUNIT_TEST(testDurationTexts);
    CPPUNIT_TEST(testGeneratedTimeSteps);
    CPPUNIT_TEST(testFractionsAreRead);
    CPPUNIT_TEST(testDuplicateUids);
    CPPUNIT_TEST(testWithoutNamespace);
    CPPUNIT_TEST(testMissingDates);
    CPPUNIT_TEST(testNothingToRead);
    CPPUNIT_TEST(testNothingToReadLeavesDocument);
    CPPUNIT_TEST_SUITE_END();

public:
    void testLagFormats()
    {
        CMapResourceKind mapKinds;
        const std::unique_ptr<CPack> pMain = ImportIntoNewPack(ParseMspFixture("lags.xml"), mapKinds);
        // "LinkLag" is tenths of a minute in every format; the file's 450 minutes a day and
        // 2250 a week only show it. Working formats give working time, elapsed ones elapsed.
        struct SCase {
            const char* pszName;
            qint64 nFinish;
            int nTypeLink;
            int nTypeDelay;
            qint64 nDelay;
        };
        static const SCase cases[] = {
            {"working days", 2, typeConnectSerial0FS, typeDelayCalendar, 28800},
            {"one elapsed day", 3, typeConnectSerial0FS, typeDelayAbsolute, 86400},
            {"one elapsed week", 4, typeConnectSerial0FS, typeDelayAbsolute, 604800},
            {"working hours", 5, typeConnectSerial2SS, typeDelayCalendar, 14400},
            {"elapsed hours", 6, typeConnectSerial3FF, typeDelayAbsolute, 3600},
            {"a quarter of a day", 7, typeConnectSerial0FS, typeDelayCalendar, 7200},
            {"percent: no lag", 8, typeConnectSerial0FS, typeDelayAbsolute, 0},
            {"no type, no format", 9, typeConnectSerial0FS, typeDelayCalendar, 3600},
            {"a lead in weeks", 10, typeConnectSerial0FS, typeDelayCalendar, -14400},
            {"estimated days", 11, typeConnectSerial0FS, typeDelayCalendar, 900},
            {"elapsed months", 12, typeConnectSerial4SF, typeDelayAbsolute, 162000},
        };
        for (const SCase& c : cases) {
            const CSerial* pSerial = LinkTo(pMain.get(), c.nFinish);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qint64(1), pSerial->m_pStart->m_nId);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nTypeLink, int(pSerial->m_nTypeLink));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nTypeDelay, int(pSerial->m_nTypeDelay));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nDelay, pSerial->m_nDelayTime);
        }
        // The step divides every lag, so that none is moved: 15 minutes.
        CPPUNIT_ASSERT_EQUAL(qint64(900), pMain->GetConfig()->m_nStepTime);
    }

    void testDurationTexts()
    {
        struct SCase {
            const char* pszName;
            const char16_t* pszText;
            std::optional<qint64> nSeconds;
        };
        static const SCase cases[] = {
            {"Microsoft Project form", u"PT8H0M0S", 28800},
            {"fraction of a second", u"PT7H30M0.5S", 27000},
            {"zero fraction", u"PT8H0M0.000S", 28800},
            {"hours only", u"PT8H", 28800},
            {"negative", u"-PT4H0M0S", -14400},
            {"days of 24 hours", u"P1DT2H", 93600},
            {"zero years and months", u"P0Y0M1DT0H0M0S", 86400},
            {"blanks around", u" PT1H ", 3600},
            {"half a second", u"PT0.5S", 0},
            {"largest", u"PT9223372036854775807S", std::numeric_limits<qint64>::max()},
            {"months have no length", u"P1M", std::nullopt},
            {"fraction of an hour", u"PT8.5H", std::nullopt},
            {"no part", u"PT", std::nullopt},
            {"only P", u"P", std::nullopt},
            {"no P", u"8H", std::nullopt},
            {"out of order", u"PT8H30S15M", std::nullopt},
            {"hours before T", u"P8H", std::nullopt},
            {"point without digits", u"PT1.S", std::nullopt},
            {"digits beyond 64 bits", u"PT9223372036854775808S", std::nullopt},
            {"hours beyond 64 bits", u"PT2562047788015216H", std::nullopt},
            {"sign twice", u"--PT1H", std::nullopt},
            {"empty", u"", std::nullopt},
        };
        for (const SCase& c : cases) {
            const std::optional<qint64> nSeconds = ParseMsProjectDuration(QStringView(c.pszText));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nSeconds.has_value(), nSeconds.has_value());
            if (c.nSeconds)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, *c.nSeconds, *nSeconds);
        }
        // Generated texts of every part, some left out, against the sum of the parts.
        std::mt19937 random(7);
        const auto pick = [&](int nFrom, int nTo) { return std::uniform_int_distribution<int>(nFrom, nTo)(random); };
        for (int i = 0; i < 2000; ++i) {
            const int nDays = pick(0, 1) ? pick(0, 400) : -1;
            const int nHours = pick(0, 1) ? pick(0, 100000) : -1;
            const int nMinutes = pick(0, 1) ? pick(0, 5000) : -1;
            const int nSeconds = pick(0, 1) ? pick(0, 100000) : -1;
            const bool bNegative = pick(0, 3) == 0;
            QString strText = bNegative ? QStringLiteral("-P") : QStringLiteral("P");
            qint64 nExpected = 0;
            if (nDays >= 0) {
                strText += QStringLiteral("%1D").arg(nDays);
                nExpected += nDays * 86400LL;
            }
            if (nHours >= 0 || nMinutes >= 0 || nSeconds >= 0)
                strText += u'T';
            if (nHours >= 0) {
                strText += QStringLiteral("%1H").arg(nHours);
                nExpected += nHours * 3600LL;
            }
            if (nMinutes >= 0) {
                strText += QStringLiteral("%1M").arg(nMinutes);
                nExpected += nMinutes * 60LL;
            }
            if (nSeconds >= 0) {
                strText += pick(0, 1)
                               ? QStringLiteral("%1.%2S").arg(nSeconds).arg(pick(0, 999), 3, 10, QLatin1Char('0'))
                               : QStringLiteral("%1S").arg(nSeconds);
                nExpected += nSeconds;
            }
            const bool bValid = nDays >= 0 || nHours >= 0 || nMinutes >= 0 || nSeconds >= 0;
            const std::optional<qint64> nRead = ParseMsProjectDuration(strText);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strText.toStdString(), bValid, nRead.has_value());
            if (bValid)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strText.toStdString(), bNegative ? -nExpected : nExpected, *nRead);
        }
    }

    void testGeneratedTimeSteps()
    {
        // Files whose times and lags lie on random grids: the step is the longest of the
        // candidates that divides every one of them (a plain search over the candidates).
        std::mt19937 random(11);
        const auto pick = [&](int nFrom, int nTo) { return std::uniform_int_distribution<int>(nFrom, nTo)(random); };
        static const int arrGrids[] = {3600, 1800, 900, 600, 300, 60, 120, 1200};
        for (int nCase = 0; nCase < 60; ++nCase) {
            QString strTasks;
            std::vector<qint64> listValues;
            const int nTasks = pick(1, 6);
            for (int i = 1; i <= nTasks; ++i) {
                const qint64 timeStart = At(1 + pick(0, 20), 6) + qint64(arrGrids[pick(0, 7)]) * pick(0, 12);
                const qint64 nLag = qint64(arrGrids[pick(0, 7)]) * pick(0, 10);
                listValues.push_back(timeStart);
                listValues.push_back(nLag);
                const QString strLink =
                    i > 1 ? QStringLiteral("<PredecessorLink><PredecessorUID>%1</PredecessorUID>"
                                           "<LinkLag>%2</LinkLag><LagFormat>8</LagFormat></PredecessorLink>")
                                .arg(i - 1)
                                .arg(nLag / 6)
                          : QString();
                strTasks +=
                    QStringLiteral("<Task><UID>%1</UID><WBS>%1</WBS><OutlineLevel>1</OutlineLevel><Start>%2</Start>"
                                   "<Finish>%2</Finish>%3</Task>")
                        .arg(i)
                        .arg(QDateTime::fromSecsSinceEpoch(timeStart, Qt::UTC).toString(Qt::ISODate).left(19), strLink);
                if (i == 1)
                    listValues.pop_back(); // the first task has no link
            }
            const QByteArray bytes =
                QStringLiteral("<Project xmlns=\"http://schemas.microsoft.com/project\"><Tasks>%1</Tasks></Project>")
                    .arg(strTasks)
                    .toUtf8();
            qint64 nExpected = 60;
            for (qint64 nStep : {3600, 1800, 900, 600, 300}) {
                if (std::all_of(listValues.begin(), listValues.end(), [nStep](qint64 n) { return n % nStep == 0; })) {
                    nExpected = nStep;
                    break;
                }
            }
            CMapResourceKind mapKinds;
            const std::unique_ptr<CPack> pMain = ImportIntoNewPack(ParseMspBytes(bytes), mapKinds);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(bytes.toStdString(), nExpected, pMain->GetConfig()->m_nStepTime);
        }
    }

    void testFractionsAreRead()
    {
        CMapResourceKind mapKinds;
        mapKinds.SetAt(1, typeResourceEmployee);
        const std::unique_ptr<CPack> pMain = ImportIntoNewPack(ParseMspFixture("fractions.xml"), mapKinds);
        const CTask* pTask = pMain->GetTaskById(1);
        CPPUNIT_ASSERT(pTask);
        const CResourceVirtuals& employees = pTask->GetResource().GetResourceVirtuals(typeResourceEmployee);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), employees.GetCount());
        CPPUNIT_ASSERT_EQUAL(qint64(28800), employees.GetHead()->m_nVolume);
        CPPUNIT_ASSERT_EQUAL(qint64(28800), pTask->GetResource().GetLabourIntensity());
        // 7 h 30 min and half a second: whole seconds, up to the hour step.
        CPPUNIT_ASSERT_EQUAL(qint64(28800), pTask->GetDuration());
    }

    void testDuplicateUids()
    {
        CMapResourceKind mapKinds;
        mapKinds.SetAt(1, typeResourceEmployee);
        const std::unique_ptr<CPack> pMain = ImportIntoNewPack(ParseMspFixture("duplicate-uids.xml"), mapKinds);
        CShapes shapes;
        pMain->GetAllShapes(shapes);
        CPPUNIT_ASSERT_EQUAL(qsizetype(4), shapes.GetCount());
        std::set<qint64> ids;
        for (const CShape* pShape : shapes)
            ids.insert(pShape->m_nId);
        CPPUNIT_ASSERT_EQUAL(size_t(4), ids.size());
        // The copy is renumbered past the file's largest UID; UID 2 stays the first.
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Second"), pMain->GetTaskById(2)->m_strName);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Copy"), pMain->GetTaskById(4)->m_strName);
        // The link and the assignment naming UID 2 keep to the first; the copy keeps its own link.
        CPPUNIT_ASSERT_EQUAL(pMain->GetTaskById(2), LinkTo(pMain.get(), 3)->m_pStart);
        CPPUNIT_ASSERT_EQUAL(pMain->GetTaskById(1), LinkTo(pMain.get(), 4)->m_pStart);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1),
                             pMain->GetTaskById(2)->GetResource().GetResourceVirtuals(typeResourceEmployee).GetCount());
        CPPUNIT_ASSERT(pMain->GetTaskById(4)->GetResource().GetResourceVirtuals(typeResourceEmployee).IsEmpty());
    }

    void testWithoutNamespace()
    {
        const CXmlDocument document = ParseMspFixture("no-namespace.xml");
        CPPUNIT_ASSERT_EQUAL(0, CountMsProjectWorkResources(document.GetDocumentElement()));
        CMapResourceKind mapKinds;
        const std::unique_ptr<CPack> pMain = ImportIntoNewPack(document, mapKinds);
        const CTask* pPlain = pMain->GetTaskById(1);
        const CTask* pFollows = pMain->GetTaskById(2);
        CPPUNIT_ASSERT(pPlain && pFollows);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Follows"), pFollows->m_strName);
        CPPUNIT_ASSERT_EQUAL(At(2, 8), pFollows->m_timeStart);
        CPPUNIT_ASSERT_EQUAL(qint64(28800), pFollows->GetDuration());
        const CSerial* pSerial = LinkTo(pMain.get(), 2);
        CPPUNIT_ASSERT_EQUAL(static_cast<const CTask*>(pPlain), static_cast<const CTask*>(pSerial->m_pStart));
        CPPUNIT_ASSERT_EQUAL(int(typeDelayCalendar), int(pSerial->m_nTypeDelay));
        CPPUNIT_ASSERT_EQUAL(qint64(28800), pSerial->m_nDelayTime);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Standard"),
                             pMain->GetReference()->GetNodeCalendar(1).GetAttribute(u"name"));
        const CResourceVirtuals& materials = pFollows->GetResource().GetResourceVirtuals(typeResourceMaterial);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), materials.GetCount());
        CPPUNIT_ASSERT_EQUAL(4.0, materials.GetHead()->m_dAmount);
    }

    void testMissingDates()
    {
        CMapResourceKind mapKinds;
        const std::unique_ptr<CPack> pMain = ImportIntoNewPack(ParseMspFixture("missing-dates.xml"), mapKinds);
        // The project spans the dates the tasks give; a missing date is the enclosing pack's.
        struct SCase {
            const char* pszName;
            const CShape* pShape;
            qint64 timeStart;
            qint64 timeFinish;
        };
        const SCase cases[] = {
            {"project", pMain.get(), At(2, 8), At(5, 17)},
            {"pack", pMain->GetPackById(5), At(2, 8), At(4, 17)},
            {"undated in the pack", pMain->GetTaskById(2), At(2, 8), At(4, 17)},
            {"start only", pMain->GetTaskById(3), At(3, 8), At(5, 17)},
            {"finish only", pMain->GetTaskById(4), At(2, 8), At(5, 17)},
        };
        for (const SCase& c : cases) {
            CPPUNIT_ASSERT_MESSAGE(c.pszName, c.pShape);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.timeStart, c.pShape->m_timeStart);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.timeFinish, c.pShape->m_timeFinish);
        }
    }

    void testNothingToRead()
    {
        struct SCase {
            const char* pszName;
            QByteArray bytes;
            unsigned nMessageId;
        };
        const SCase cases[] = {
            {"no tasks",
             "<Project xmlns=\"http://schemas.microsoft.com/project\"><StartDate>2024-07-01T08:00:00</StartDate>"
             "<Tasks/></Project>",
             26751},
            {"only the project summary",
             "<Project xmlns=\"http://schemas.microsoft.com/project\"><StartDate>2024-07-01T08:00:00</StartDate><Tasks>"
             "<Task><UID>0</UID><OutlineLevel>0</OutlineLevel><Start>2024-07-01T08:00:00</Start></Task></Tasks></"
             "Project>",
             26751},
            {"no dates anywhere",
             "<Project xmlns=\"http://schemas.microsoft.com/project\"><Tasks><Task><UID>1</UID>"
             "<WBS>1</WBS><OutlineLevel>1</OutlineLevel></Task></Tasks></Project>",
             26752},
            {"resources and calendars only",
             "<Project xmlns=\"http://schemas.microsoft.com/project\"><StartDate>2024-07-01T08:00:00</StartDate>"
             "<Calendars><Calendar><UID>1</UID><Name>Standard</Name><IsBaseCalendar>1</IsBaseCalendar></Calendar>"
             "</Calendars><Tasks><Task><UID>0</UID><OutlineLevel>0</OutlineLevel></Task></Tasks><Resources>"
             "<Resource><UID>1</UID><Name>Anna</Name><Type>1</Type></Resource></Resources></Project>",
             31653},
            {"another namespace's elements only",
             "<Project xmlns=\"http://schemas.microsoft.com/project\">"
             "<x:Tasks xmlns:x=\"urn:other\"><x:Task><x:UID>1</x:UID></x:Task></x:Tasks>"
             "<StartDate>2024-07-01T08:00:00</StartDate></Project>",
             26751},
        };
        for (const SCase& c : cases) {
            CMapResourceKind mapKinds;
            try {
                ImportIntoNewPack(ParseMspBytes(c.bytes), mapKinds);
                CPPUNIT_FAIL(std::string(c.pszName) + ": no error");
            } catch (const CXmlError& error) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, LoadResourceString(c.nMessageId), error.GetDescription());
            }
        }
    }

    void testNothingToReadLeavesDocument()
    {
        QTemporaryDir dir;
        const QString strPath = dir.filePath(QStringLiteral("empty.xml"));
        {
            QFile file(strPath);
            CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
            file.write(
                "<Project xmlns=\"http://schemas.microsoft.com/project\"><StartDate>2024-07-01T08:00:00</StartDate>"
                "<Tasks/></Project>");
        }
        CDocumentFixture fx;
        fx.BuildProject();
        const QByteArray before = fx.Bytes();
        g_bTestMode = true;
        CPPUNIT_ASSERT(!fx.doc.LoadXML(strPath));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.boxes.m_requests.size());
        const QString strText = fx.boxes.m_requests.first().strText;
        CPPUNIT_ASSERT_MESSAGE(strText.toStdString(), strText.contains(LoadResourceString(26751)));
        CPPUNIT_ASSERT(before == fx.Bytes());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMspInteropTest, "Formats");
