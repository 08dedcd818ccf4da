#include "tests/PoolCacheFixture.h"

#include "BaseCalss/pool/CalendarEdit.h"
#include "BaseCalss/pool/ResourceImport.h"
#include "foundation/CivilTime.h"
#include "foundation/McpText.h"
#include "foundation/XmlHelpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <sys/stat.h>

#include <cppunit/extensions/HelperMacros.h>

namespace
{
std::string Std(const QString& str)
{
    return str.toStdString();
}

QString SourcePath(const char* pszFile)
{
    return qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/pool/") + QString::fromUtf8(pszFile);
}

// The "date" texts of the calendar's exception days, in document order.
QStringList DayDates(const CXmlNode& calendar)
{
    QStringList arrDates;
    for (const CXmlNode day : calendar.SelectNodes(u"exeption/day"))
        arrDates += GetAttributStringXML(day, u"date");
    return arrDates;
}

std::string YearsText(const QList<SCalendarSourceYear>& arrYears)
{
    QStringList arrTexts;
    for (const SCalendarSourceYear& year : arrYears)
        arrTexts += QStringLiteral("{%1,%2,%3}").arg(year.m_nYear).arg(year.m_nRemoved).arg(year.m_nCreated);
    return Std(arrTexts.join(u' '));
}

CXmlNode SourceCalendar(CXmlDocument& document, const char* pszKey)
{
    QString strError;
    CPPUNIT_ASSERT_MESSAGE(Std(strError),
                           LoadCalendarSourceDocument(SourcePath("calendar-source.xml"), document, strError));
    const CXmlNode calendar = FindCalendarInSourceDocument(document, QString::fromUtf8(pszKey), strError);
    CPPUNIT_ASSERT_MESSAGE(Std(strError), !calendar.IsNull());
    return calendar;
}
} // namespace

class CCalendarLookupTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CCalendarLookupTest);
    CPPUNIT_TEST(testFindCalendar);
    CPPUNIT_TEST(testCreateAndDelete);
    CPPUNIT_TEST(testDeleteUsedCalendar);
    CPPUNIT_TEST(testDeleteLastCalendar);
    CPPUNIT_TEST(testLoadSource);
    CPPUNIT_TEST(testFindSourceCalendar);
    CPPUNIT_TEST(testImportYear);
    CPPUNIT_TEST(testImportAllYears);
    CPPUNIT_TEST(testImportRefused);
    CPPUNIT_TEST_SUITE_END();

public:
    void testFindCalendar()
    {
        auto pPool = LoadPoolCacheFixture();
        CResourceImport import(pPool.get(), nullptr);
        static const struct {
            const char* pszName;
            int nId;
            const char* pszCode;
            const char* pszCalendarName;
            int nFoundId;
            QString (*message)();
        } cases[] = {
            {"by id", 2, "", "", 2, [] { return QString(); }},
            {"by code", -1, "EARLY", "", 2, [] { return QString(); }},
            {"code with quotes and brackets", -1, "Q'\"[1]", "", 3, [] { return QString(); }},
            {"injected code", -1, "x' or '1'='1", "", -1,
             [] { return CMcpText::Format(34596, QStringLiteral("x' or '1'='1")); }},
            {"by name", -1, "", "Early", 2, [] { return QString(); }},
            {"nothing given", -1, "", "", -1, [] { return CMcpText::Load(34593); }},
            {"two given", 1, "", "Early", -1, [] { return CMcpText::Load(34594); }},
            {"unknown id", 9, "", "", -1, [] { return CMcpText::Format(34595, 9); }},
            {"unknown name", -1, "", "Late", -1, [] { return CMcpText::Format(34598, QStringLiteral("Late")); }},
        };
        for (const auto& c : cases) {
            QString strError;
            const CXmlNode calendar = import.FindCalendar(c.nId, QString::fromUtf8(c.pszCode),
                                                          QString::fromUtf8(c.pszCalendarName), strError);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nFoundId,
                                         calendar.IsNull() ? -1 : CResourceReference::GetNodeId(calendar));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Std(c.message()), Std(strError));
        }
        pPool->GetNodeCalendar(2).SetAttribute(u"code", u"STD");
        pPool->InvalidateSearchIndex();
        QString strError;
        CPPUNIT_ASSERT(import.FindCalendar(-1, QStringLiteral("STD"), QString(), strError).IsNull());
        CPPUNIT_ASSERT_EQUAL(Std(CMcpText::Format(34597, QStringLiteral("STD"), QStringLiteral("1, 2"))),
                             Std(strError));
    }

    void testCreateAndDelete()
    {
        auto pPool = LoadPoolCacheFixture();
        CResourceImport import(pPool.get(), nullptr);
        const CXmlNode calendar = import.CreateCalendar();
        CPPUNIT_ASSERT_EQUAL(4, CResourceReference::GetNodeId(calendar));
        CPPUNIT_ASSERT_EQUAL(std::string("4"),
                             Std(GetAttributStringXML(pPool->GetNode(QStringLiteral("calendars")), u"max_id")));
        CPPUNIT_ASSERT(!calendar.SelectSingleNode(u"exeption").IsNull());
        QString strError;
        CPPUNIT_ASSERT(import.DeleteCalendar(calendar, strError));
        CPPUNIT_ASSERT(strError.isEmpty());
        CPPUNIT_ASSERT(pPool->GetNodeCalendar(4).IsNull());
        CPPUNIT_ASSERT_EQUAL(3, pPool->GetCalendarCount());
    }

    void testDeleteUsedCalendar()
    {
        auto pPool = LoadPoolCacheFixture();
        CXmlNode group;
        for (int i = 1; i <= 25; ++i) {
            const CXmlNode team = pPool->AddResourceNode(typeResourceTeam, group);
            SetAttributStringXML(team, u"name", QStringLiteral("T%1").arg(i, 2, 10, QLatin1Char('0')));
            SetAttributStringXML(team, u"idref_calendar", u"2");
        }
        CResourceImport import(pPool.get(), nullptr);
        QString strError;
        CPPUNIT_ASSERT(!import.DeleteCalendar(pPool->GetNodeCalendar(2), strError));
        QStringList arrNames;
        for (int i = 1; i <= 20; ++i)
            arrNames += QStringLiteral("T%1").arg(i, 2, 10, QLatin1Char('0'));
        // 25 teams, the person Müller and the cycles of Team A and of person 1100.
        CPPUNIT_ASSERT_EQUAL(
            Std(CMcpText::Format(34600, 28, arrNames.join(QStringLiteral(", ")) + QStringLiteral(", …"))),
            Std(strError));
        CPPUNIT_ASSERT(!pPool->GetNodeCalendar(2).IsNull());
    }

    void testDeleteLastCalendar()
    {
        auto pPool = LoadPoolCacheFixture();
        for (const int nId : {2, 3}) {
            const CXmlNode calendar = pPool->GetNodeCalendar(nId);
            calendar.GetParentNode().RemoveChild(calendar);
        }
        CResourceImport import(pPool.get(), nullptr);
        QString strError;
        CPPUNIT_ASSERT(!import.DeleteCalendar(pPool->GetNodeCalendar(1), strError));
        CPPUNIT_ASSERT_EQUAL(Std(CMcpText::Load(34599)), Std(strError));
        CPPUNIT_ASSERT(!pPool->GetNodeCalendar(1).IsNull());
    }

    void testLoadSource()
    {
        const QString strMalformed = qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/xml/malformed.xml");
        const QString strMissing = SourcePath("no-such-source.xml");
        const QString strUrl = QStringLiteral("http://holidays.example.com/calendar.xml");
        // Special files and folders are refused before a line is read.
        QTemporaryDir dir;
        const QString strFifo = dir.filePath(QStringLiteral("pipe.xml"));
        CPPUNIT_ASSERT_EQUAL(0, ::mkfifo(QFile::encodeName(strFifo).constData(), 0600));
        const QString strFolder = dir.filePath(QStringLiteral("folder.xml"));
        CPPUNIT_ASSERT(QDir().mkdir(strFolder));
        const struct {
            const char* pszName;
            QString strPath;
            int bResult;
            unsigned nMessage;
        } cases[] = {
            {"local file", SourcePath("calendar-source.xml"), 1, 0},
            {"file url", QUrl::fromLocalFile(SourcePath("calendar-source.xml")).toString(), 1, 0},
            {"empty path", QString(), 0, 34601},
            {"network address refused", strUrl, 0, 34604},
            {"no calendar", SourcePath("calendar-source-empty.xml"), 0, 34605},
            {"malformed", strMalformed, 0, 34602},
            {"missing file", strMissing, 0, 34603},
            {"fifo", strFifo, 0, 34603},
            {"folder", strFolder, 0, 34603},
        };
        for (const auto& c : cases) {
            CXmlDocument document;
            QString strError;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bResult,
                                         LoadCalendarSourceDocument(c.strPath, document, strError));
            if (c.nMessage == 0) {
                CPPUNIT_ASSERT_MESSAGE(c.pszName, strError.isEmpty());
                continue;
            }
            const QString strFormat = CMcpText::Load(c.nMessage);
            const QString strPrefix = strFormat.left(strFormat.indexOf(u'%'));
            CPPUNIT_ASSERT_MESSAGE(std::string(c.pszName) + ": " + Std(strError), strError.startsWith(strPrefix));
            if (c.nMessage != 34601)
                CPPUNIT_ASSERT_MESSAGE(c.pszName, strError.contains(c.strPath));
            // A line is named only where the text was read up to it.
            CPPUNIT_ASSERT_MESSAGE(std::string(c.pszName) + ": " + Std(strError), !strError.contains(u"line 0"));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nMessage == 34602, strError.contains(u"line "));
        }
    }

    void testFindSourceCalendar()
    {
        CXmlDocument document;
        QString strError;
        CPPUNIT_ASSERT(LoadCalendarSourceDocument(SourcePath("calendar-source.xml"), document, strError));
        static const struct {
            const char* pszName;
            const char* pszKey;
            const char* pszFound;
        } cases[] = {
            {"by name", "Hessen", "Hessen"}, {"name before another's id", "7", "7"},   {"by id", "12", "7"},
            {"by id only", "13", "Leer"},    {"name is case-sensitive", "hessen", ""},
        };
        for (const auto& c : cases) {
            strError.clear();
            const CXmlNode calendar = FindCalendarInSourceDocument(document, QString::fromUtf8(c.pszKey), strError);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszFound),
                                         calendar.IsNull() ? std::string()
                                                           : Std(GetAttributStringXML(calendar, u"name")));
            if (calendar.IsNull())
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Std(CMcpText::Format(34607, QString::fromUtf8(c.pszKey))),
                                             Std(strError));
        }
        strError.clear();
        CPPUNIT_ASSERT(FindCalendarInSourceDocument(document, QString(), strError).IsNull());
        CPPUNIT_ASSERT_EQUAL(Std(CMcpText::Load(34606)), Std(strError));
    }

    // Three holidays of 2026 in the source replace the five days of 2026 of the pool
    // calendar; the days of other years stay.
    void testImportYear()
    {
        auto pPool = LoadPoolCacheFixture();
        const CXmlNode calendar = pPool->GetNodeCalendar(1);
        for (const int nDay : {2, 5, 6, 7, 8})
            CPPUNIT_ASSERT(SetCalendarExeptionDay(calendar, MakeModelTime(2026, 1, nDay), QStringLiteral("08:00-12:00"),
                                                  QString()));
        CXmlDocument document;
        const CXmlNode source = SourceCalendar(document, "Hessen");
        CResourceImport import(pPool.get(), nullptr);
        const QList<int> arrYears = {2026};
        QList<SCalendarSourceYear> arrResults;
        QString strError;
        CPPUNIT_ASSERT(import.ImportCalendarExeptionYears(calendar, source, &arrYears, nullptr, &arrResults, strError));
        CPPUNIT_ASSERT_EQUAL(std::string("{2026,5,3}"), YearsText(arrResults));
        CPPUNIT_ASSERT_EQUAL(std::string("2024-10-03 2026-01-01 2026-04-03 2026-12-25"),
                             Std(DayDates(calendar).join(u' ')));
        for (const CXmlNode day : calendar.SelectNodes(u"exeption/day[ starts-with( @date, '2026' ) ]")) {
            CPPUNIT_ASSERT_EQUAL(std::string(""), Std(GetAttributStringXML(day, u"shift")));
            CPPUNIT_ASSERT_EQUAL(std::string(""), Std(GetAttributStringXML(day, u"idref_dayweek")));
        }
    }

    void testImportAllYears()
    {
        const struct {
            const char* pszName;
            QList<int> arrYears;
            QList<qint64> arrSkip;
            const char* pszResults;
            const char* pszDates;
            const char* pszSource;
        } cases[] = {
            {"empty year list",
             {},
             {},
             "{2025,0,1} {2026,0,3}",
             "2024-10-03 2025-12-25 2026-01-01 2026-04-03 2026-12-25",
             "Hessen"},
            {"date left out",
             {2026},
             {MakeModelTime(2026, 4, 3)},
             "{2026,0,2}",
             "2024-10-03 2026-01-01 2026-12-25",
             "Hessen"},
            {"year without source days", {2024, 2100}, {}, "", "2024-10-03", "Hessen"},
            {"unreadable date passed over", {}, {}, "{2026,0,1}", "2024-10-03 2026-05-01", "7"},
        };
        for (const auto& c : cases) {
            auto pPool = LoadPoolCacheFixture();
            const CXmlNode calendar = pPool->GetNodeCalendar(1);
            CXmlDocument document;
            const CXmlNode source = SourceCalendar(document, c.pszSource);
            CResourceImport import(pPool.get(), nullptr);
            QList<SCalendarSourceYear> arrResults;
            QString strError;
            CPPUNIT_ASSERT_MESSAGE(c.pszName, import.ImportCalendarExeptionYears(calendar, source, &c.arrYears,
                                                                                 &c.arrSkip, &arrResults, strError));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszResults), YearsText(arrResults));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszDates), Std(DayDates(calendar).join(u' ')));
        }
        // Without a year list or results, the same as the empty list.
        auto pPool = LoadPoolCacheFixture();
        CXmlDocument document;
        CResourceImport import(pPool.get(), nullptr);
        QString strError;
        CPPUNIT_ASSERT(import.ImportCalendarExeptionYears(pPool->GetNodeCalendar(3), SourceCalendar(document, "Hessen"),
                                                          nullptr, nullptr, nullptr, strError));
        CPPUNIT_ASSERT_EQUAL(std::string("2025-12-25 2026-01-01 2026-04-03 2026-12-25"),
                             Std(DayDates(pPool->GetNodeCalendar(3)).join(u' ')));
    }

    void testImportRefused()
    {
        auto pPool = LoadPoolCacheFixture();
        CXmlDocument document;
        const CXmlNode source = SourceCalendar(document, "Hessen");
        const CXmlNode calendar = pPool->GetNodeCalendar(1);
        CResourceImport import(pPool.get(), nullptr);
        QString strError;
        CPPUNIT_ASSERT(!import.ImportCalendarExeptionYears(CXmlNode(), source, nullptr, nullptr, nullptr, strError));
        CPPUNIT_ASSERT_EQUAL(Std(CMcpText::Load(34608)), Std(strError));
        calendar.RemoveChild(calendar.SelectSingleNode(u"exeption"));
        const QString strBefore = pPool->m_pXmlDocument.GetXml();
        CPPUNIT_ASSERT(!import.ImportCalendarExeptionYears(calendar, source, nullptr, nullptr, nullptr, strError));
        CPPUNIT_ASSERT_EQUAL(Std(CMcpText::Load(34609)), Std(strError));
        CPPUNIT_ASSERT_EQUAL(Std(strBefore), Std(pPool->m_pXmlDocument.GetXml()));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CCalendarLookupTest, "Pool");
