// The Microsoft Project XML import: a hand-written file of the published schema (default
// namespace) into the expected tree, pool, links and assignments; the time step; and
// export -> import round trips, one fixed and many generated.
#include "BaseCalss/config/Config.h"
#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "tests/ModelFixture.h"
#include "tests/formats/MspTestSupport.h"

#include <QFile>

#include <cppunit/extensions/HelperMacros.h>

#include <map>
#include <random>
#include <set>
#include <tuple>

namespace
{

CXmlDocument ParseMsp(const QByteArray& bytes)
{
    CXmlDocument document = CXmlDocument::Create();
    InitMsProjectDocument(document);
    CPPUNIT_ASSERT_MESSAGE("file parses", document.LoadBytes(bytes));
    document.SetSelectionNamespaces(QStringLiteral("xmlns:msp='%1'").arg(g_strMsProjectNamespace));
    return document;
}

QByteArray FixtureBytes(const QString& strName)
{
    QFile file(qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/formats/msp/") + strName);
    CPPUNIT_ASSERT_MESSAGE(strName.toStdString(), file.open(QIODevice::ReadOnly));
    return file.readAll();
}

qint64 Time(int nDay, int nHour, int nMinute = 0)
{
    return July2024(nDay) + nHour * 3600 + nMinute * 60;
}

// Links of a tree as (start id, finish id, type, delay kind, delay seconds as stored).
using CLinkSet = std::set<std::tuple<qint64, qint64, int, int, qint64>>;
CLinkSet Links(const CPack* pRoot)
{
    CLinkSet links;
    CTasks tasks;
    pRoot->GetAllTasks(tasks);
    for (const CTask* pTask : tasks) {
        for (const CSerial* pSerial : pTask->m_serialsPrevious)
            links.insert({pSerial->m_pStart->m_nId, pTask->m_nId, pSerial->m_nTypeLink, pSerial->m_nTypeDelay,
                          pSerial->m_nDelayTime});
    }
    return links;
}

// Links of a tree as (start id, finish id) -> the delay in elapsed seconds where it applies.
std::map<std::pair<qint64, qint64>, qint64> EffectiveDelays(const CPack* pRoot)
{
    std::map<std::pair<qint64, qint64>, qint64> delays;
    CTasks tasks;
    pRoot->GetAllTasks(tasks);
    for (const CTask* pTask : tasks) {
        for (const CSerial* pSerial : pTask->m_serialsPrevious)
            delays[{pSerial->m_pStart->m_nId, pTask->m_nId}] = pSerial->GetDelayTime();
    }
    return delays;
}

std::unique_ptr<CPack> ImportFixture(CMapResourceKind& mapKinds)
{
    // The dialog's answer: 1, 2 employees, 3 an employee role, 5 a team, 8 a machine role;
    // 6 without a kind.
    for (const auto& [nUid, nKind] : {std::pair{1, 2}, {2, 2}, {3, 0}, {5, 1}, {8, 4}})
        mapKinds.SetAt(nUid, nKind);
    return ImportIntoNewPack(ParseMsp(FixtureBytes(QStringLiteral("outline.xml"))), mapKinds);
}

// A small file: the given task starts (one task each, on a working Monday) and a duration.
QByteArray StepFile(const QStringList& listStarts, const QString& strDuration)
{
    QString strTasks;
    int nUid = 1;
    for (const QString& strStart : listStarts) {
        strTasks += QStringLiteral("<Task><UID>%1</UID><WBS>%1</WBS><OutlineLevel>1</OutlineLevel>"
                                   "<Start>%2</Start><Finish>2024-07-01T17:00:00</Finish><Duration>%3</Duration></Task>")
                        .arg(nUid++)
                        .arg(strStart, strDuration);
    }
    return QStringLiteral("<Project xmlns=\"http://schemas.microsoft.com/project\"><StartDate>2024-07-01T08:00:00</StartDate>"
                          "<MinutesPerDay>480</MinutesPerDay><Tasks>%1</Tasks></Project>")
        .arg(strTasks)
        .toUtf8();
}

} // namespace

class CMspImportTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMspImportTest);
    CPPUNIT_TEST(testFixtureTree);
    CPPUNIT_TEST(testFixtureLinks);
    CPPUNIT_TEST(testFixturePool);
    CPPUNIT_TEST(testFixtureAssignments);
    CPPUNIT_TEST(testTimeStep);
    CPPUNIT_TEST(testOnlyResourceCalendars);
    CPPUNIT_TEST(testRoundTrip);
    CPPUNIT_TEST(testGeneratedRoundTrips);
    CPPUNIT_TEST_SUITE_END();

public:
    void testFixtureTree()
    {
        CMapResourceKind mapKinds;
        const std::unique_ptr<CPack> pMain = ImportFixture(mapKinds);
        struct SCase {
            qint64 nId;
            bool bPack;
            qint64 nParent; // 0: the main pack
            const char* pszName;
            qint64 nWbs;
            qint64 timeStart;
            qint64 timeFinish;
            int nCalendar;
        };
        const SCase cases[] = {
            // A task followed by a deeper one is a pack; its start comes down to Design's.
            {1, true, 0, "Phase A", 1, Time(1, 8), Time(5, 17), 0},
            // Calendar 5 is a resource calendar based on file calendar 1, pool calendar 2.
            {2, false, 1, "Design", 1, Time(1, 8), Time(2, 17), 2},
            {3, false, 1, "Build", 10, Time(3, 8, 30), Time(3, 17), 0},
            // Level 3 after level 1: into the level-1 pack, no pack between; WBS "A.1b": the UID.
            {4, false, 1, "Deep", 4, Time(4, 8), Time(4, 17), 0},
            {5, true, 0, "Empty pack", 2, Time(8, 8), Time(8, 17), 0},
            {7, false, 0, "Close", 4, Time(9, 8), Time(9, 17), 0},
        };
        CShapes shapes;
        pMain->GetAllShapes(shapes);
        CPPUNIT_ASSERT_EQUAL(qsizetype(std::size(cases)), shapes.GetCount()); // UID 0 and WBS 3.0 skipped
        CMapShapes map;
        for (CShape* pShape : shapes)
            map.SetAt(pShape->m_nId, pShape);
        for (const SCase& c : cases) {
            const std::string strName = c.pszName;
            const CShape* pShape = map.FindShape(c.nId);
            CPPUNIT_ASSERT_MESSAGE(strName, pShape);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, c.bPack, pShape->IsPack());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, c.nParent == 0 ? pMain.get() : map.FindShape(c.nParent),
                                         static_cast<CShape*>(pShape->m_pParent));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, QString::fromUtf8(c.pszName), pShape->m_strName);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, c.nWbs, pShape->m_nWbsCode);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, c.timeStart, pShape->m_timeStart);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, c.timeFinish, pShape->m_timeFinish);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, c.nCalendar, pShape->m_nCalendarId);
        }
        const auto* pDesign = static_cast<const CTask*>(map.FindShape(2));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Draw it first"), pDesign->m_strNotes);
        CPPUNIT_ASSERT_EQUAL(120.0, pDesign->GetResource().GetExtraCost());
        CPPUNIT_ASSERT_EQUAL(0.25, pDesign->m_dPercent);
        // Build's duration comes from its role: 8 hours at 2.5 units, up to the half-hour step.
        CPPUNIT_ASSERT_EQUAL(qint64(12600), static_cast<const CTask*>(map.FindShape(3))->GetResource().GetDuration());
        CPPUNIT_ASSERT_EQUAL(qint64(1800), pMain->GetConfig()->m_nStepTime);
        CPPUNIT_ASSERT_EQUAL(Time(1, 8), pMain->m_timeStart);
        CPPUNIT_ASSERT_EQUAL(Time(20, 17), pMain->m_timeFinish);
        CPPUNIT_ASSERT_EQUAL(1, pMain->m_nCalendarId); // file calendar 0, shifted by one
        CPPUNIT_ASSERT_EQUAL(0, pMain->m_nReferenceMode);
    }

    void testFixtureLinks()
    {
        CMapResourceKind mapKinds;
        const std::unique_ptr<CPack> pMain = ImportFixture(mapKinds);
        // "LinkLag" is in tenths of a minute whatever the format; days and hours are working time.
        const CLinkSet expected = {
            {2, 3, typeConnectSerial0FS, typeDelayCalendar, 28800},  // 480 working minutes shown in days
            {3, 7, typeConnectSerial3FF, typeDelayCalendar, 28800},  // the same shown in hours
            {2, 7, typeConnectSerial2SS, typeDelayAbsolute, 0},      // lag format 19: no lag
            {4, 7, typeConnectSerial4SF, typeDelayCalendar, -28800}, // a lead of 480 working minutes
        };
        CPPUNIT_ASSERT(expected == Links(pMain.get()));
    }

    void testFixturePool()
    {
        CMapResourceKind mapKinds;
        const std::unique_ptr<CPack> pMain = ImportFixture(mapKinds);
        CResourceReference* pPool = pMain->GetReference();
        CPPUNIT_ASSERT(pPool);
        struct SDay {
            int nCalendar;
            int nDay;
            const char* pszShift;
        };
        static const SDay days[] = {
            {1, 1, ""},
            {1, 2, "07:00-11:00;12:00-16:00"},
            {1, 3, "08:00-12:00;13:00-17:00"}, // not listed: the default
            {1, 7, ""},                        // working without times: a day off
            {2, 2, "14:00-22:00"},
        };
        for (const SDay& d : days) {
            CPPUNIT_ASSERT_EQUAL_MESSAGE(d.pszShift, QString::fromUtf8(d.pszShift),
                                         pPool->GetCalendarWeekdayShift(d.nCalendar, d.nDay));
        }
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Late"), pPool->GetNodeCalendar(2).GetAttribute(u"name"));
        CPPUNIT_ASSERT_EQUAL(2, pPool->GetCalendarCount());

        struct SItem {
            int nKind;
            int nId;
            const char* pszAttribute;
            const char* pszValue;
        };
        static const SItem items[] = {
            {2, 1101, "../@last_name", "Alpha"},
            {2, 1101, "../@first_name", "Beta"},
            {2, 1101, "../@idref_calendar", "2"},
            {2, 1101, "@code", "AB"},
            {2, 1101, "@cost", "60"}, // 1 a minute
            {2, 1201, "../@first_name", "Beta"},
            {2, 1201, "../@last_name", "Alpha"},
            {2, 1201, "../@idref_calendar", "1"},
            {2, 1201, "../@id", "1200"},
            {0, 11001, "../@name", "Gamma"},
            {0, 11001, "@cost", "240"}, // 9600 a week of 40 hours
            {1, 11001, "../@name", "Crew"},
            {1, 11001, "@cost", "7.5"}, // 60 a day of 8 hours
            {1, 11001, "@idref_calendar", "1"},
            {3, 11001, "@metric", "m3"},
            {3, 11001, "@cost", "60"},  // a material's rate stays
            {4, 11001, "@cost", "5"},   // 9600 a year of 12 x 20 x 8 hours
        };
        for (const SItem& item : items) {
            const CXmlNode node = pPool->GetNodeResource(item.nKind, item.nId);
            const std::string strName = std::to_string(item.nKind) + " " + std::to_string(item.nId) + " " + item.pszAttribute;
            CPPUNIT_ASSERT_MESSAGE(strName, !node.IsNull());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, QString::fromUtf8(item.pszValue),
                                         node.SelectSingleNode(QString::fromUtf8(item.pszAttribute)).GetText());
        }
        CPPUNIT_ASSERT_EQUAL(1200, pPool->GetMaxId(2));
        CPPUNIT_ASSERT_EQUAL(2, pPool->GetResourceCount(2));
        CPPUNIT_ASSERT_EQUAL(0, pPool->GetResourceCount(5));
        int nKind = -1;
        CPPUNIT_ASSERT(mapKinds.Lookup(4, nKind));
        CPPUNIT_ASSERT_EQUAL(3, nKind);
        CPPUNIT_ASSERT(!mapKinds.Lookup(7, nKind)); // a cost resource
    }

    void testFixtureAssignments()
    {
        CMapResourceKind mapKinds;
        const std::unique_ptr<CPack> pMain = ImportFixture(mapKinds);
        const CResource& design = pMain->GetTaskById(2)->GetResource();
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), design.GetResourceVirtuals(2).GetCount());
        const CResourceVirtual* pEmployee = design.GetResourceVirtuals(2).GetHead();
        CPPUNIT_ASSERT_EQUAL(1101, pEmployee->m_nId);
        CPPUNIT_ASSERT_EQUAL(1.0, pEmployee->m_dUtilization);
        CPPUNIT_ASSERT_EQUAL(1.0, pEmployee->m_dEfficiency);
        CPPUNIT_ASSERT_EQUAL(qint64(57600), pEmployee->m_nVolume);
        CPPUNIT_ASSERT_EQUAL(qint64(57600), design.GetLabourIntensity());

        const CResource& build = pMain->GetTaskById(3)->GetResource();
        const CResourceVirtual* pRole = build.GetResourceVirtuals(0).GetHead();
        CPPUNIT_ASSERT(pRole);
        CPPUNIT_ASSERT_EQUAL(quint32(2), pRole->m_nQuantity);
        CPPUNIT_ASSERT_EQUAL(1.25, pRole->m_dUtilization);
        CPPUNIT_ASSERT_EQUAL(qint64(28800), pRole->m_nVolume);
        const CResourceVirtual* pMaterial = build.GetResourceVirtuals(3).GetHead();
        CPPUNIT_ASSERT(pMaterial);
        CPPUNIT_ASSERT_EQUAL(3.0, pMaterial->m_dAmount);
        CPPUNIT_ASSERT_EQUAL(int(typeCalculateFix), pMaterial->m_nTypeCalculate);

        // Close: the employee's units cut to 1.0, the team's productivity the units; the
        // assignment with no units is skipped; the effort is the employees'.
        const CResource& close = pMain->GetTaskById(7)->GetResource();
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), close.GetResourceVirtuals(2).GetCount());
        CPPUNIT_ASSERT_EQUAL(1.0, close.GetResourceVirtuals(2).GetHead()->m_dUtilization);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), close.GetResourceVirtuals(1).GetCount());
        CPPUNIT_ASSERT_EQUAL(2.0, close.GetResourceVirtuals(1).GetHead()->m_dProductivity);
        CPPUNIT_ASSERT_EQUAL(qint64(14400), close.GetLabourIntensity());
        // Deep has none: the pack target and the unmapped resource are skipped.
        CPPUNIT_ASSERT(pMain->GetTaskById(4)->GetResource().IsEmpty());
    }

    void testTimeStep()
    {
        struct SCase {
            const char* pszName;
            QStringList listStarts;
            qint64 nStep;
            qint64 nDuration;
        };
        const SCase cases[] = {
            {"all on the hour", {QStringLiteral("2024-07-01T08:00:00")}, 3600, 28800},
            {"one half hour", {QStringLiteral("2024-07-01T08:30:00")}, 1800, 27000},
            // The step divides every time: two half hours do not make an hour.
            {"two half hours", {QStringLiteral("2024-07-01T08:30:00"), QStringLiteral("2024-07-01T09:30:00")}, 1800, 27000},
            {"quarter and three quarters", {QStringLiteral("2024-07-01T08:15:00"), QStringLiteral("2024-07-01T09:45:00")}, 900, 27000},
            {"quarter", {QStringLiteral("2024-07-01T08:15:00")}, 900, 27000},
            {"ten minutes", {QStringLiteral("2024-07-01T08:10:00")}, 600, 27000},
            {"five minutes", {QStringLiteral("2024-07-01T08:05:00")}, 300, 27000},
            {"one minute", {QStringLiteral("2024-07-01T08:01:00")}, 60, 27000},
        };
        for (const SCase& c : cases) {
            CMapResourceKind mapKinds;
            const std::unique_ptr<CPack> pMain =
                ImportIntoNewPack(ParseMsp(StepFile(c.listStarts, QStringLiteral("PT7H30M0S"))), mapKinds);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nStep, pMain->GetConfig()->m_nStepTime);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nDuration, pMain->GetTaskById(1)->GetResource().GetDuration());
        }
    }

    void testOnlyResourceCalendars()
    {
        const QByteArray bytes =
            "<Project xmlns=\"http://schemas.microsoft.com/project\"><CalendarUID>3</CalendarUID>"
            "<Calendars><Calendar><UID>3</UID><IsBaseCalendar>0</IsBaseCalendar><BaseCalendarUID>9</BaseCalendarUID></Calendar></Calendars>"
            "<Tasks><Task><UID>1</UID><WBS>1</WBS><OutlineLevel>1</OutlineLevel><CalendarUID>3</CalendarUID>"
            "<Start>2024-07-01T08:00:00</Start><Finish>2024-07-01T17:00:00</Finish></Task></Tasks>"
            "<Resources><Resource><UID>1</UID><Name>Team</Name><CalendarUID>3</CalendarUID></Resource></Resources></Project>";
        CMapResourceKind mapKinds;
        mapKinds.SetAt(1, 1);
        const std::unique_ptr<CPack> pMain = ImportIntoNewPack(ParseMsp(bytes), mapKinds);
        CResourceReference* pPool = pMain->GetReference();
        CPPUNIT_ASSERT_EQUAL(1, pPool->GetCalendarCount());
        const int nDefault = pPool->GetFirstCalendarId();
        CPPUNIT_ASSERT_EQUAL(nDefault, pMain->m_nCalendarId);
        CPPUNIT_ASSERT_EQUAL(nDefault, pMain->GetTaskById(1)->m_nCalendarId);
        CPPUNIT_ASSERT_EQUAL(QString::number(nDefault),
                             pPool->GetNodeResource(1, 11001).GetAttribute(u"idref_calendar"));
    }

    void testRoundTrip()
    {
        CModelFixture fx;
        BuildRandomProject(fx, 7, 12);
        CheckRoundTrip(fx, "fixed");
    }

    void testGeneratedRoundTrips()
    {
        for (unsigned nSeed = 1; nSeed <= 40; ++nSeed) {
            CModelFixture fx;
            BuildRandomProject(fx, nSeed, 5 + int(nSeed % 20));
            CheckRoundTrip(fx, ("seed " + std::to_string(nSeed)).c_str());
        }
    }

private:
    // A random tree below the fixture's root: packs up to three deep, tasks on whole hours
    // with whole-hour durations, links forward in creation order of every type with delays
    // of every kind (absolute -2 to 3 days plus some hours, working time of -8 to 20 hours,
    // shares of -1 to 2 of the predecessor), and employee, team and material assignments.
    static void BuildRandomProject(CModelFixture& fx, unsigned nSeed, int nTasks)
    {
        std::mt19937 random(nSeed);
        const auto pick = [&](int nFrom, int nTo) { return std::uniform_int_distribution<int>(nFrom, nTo)(random); };
        CPack* pRoot = fx.Root();
        pRoot->m_timeStart = July2024(1);
        pRoot->m_timeFinish = July2024(31);
        std::vector<CPack*> packs = {pRoot};
        std::vector<CTask*> tasks;
        qint64 nId = 10;
        for (int i = 0; i < nTasks; ++i) {
            CPack* pParent = packs[size_t(pick(0, int(packs.size()) - 1))];
            if (pick(0, 3) == 0 && pParent != pRoot && pParent->m_pParent->m_pParent == nullptr) {
                packs.push_back(fx.AddPack(pParent, nId++));
                pParent = packs.back();
            } else if (pick(0, 4) == 0) {
                packs.push_back(fx.AddPack(pParent, nId++));
                pParent = packs.back();
            }
            const qint64 timeStart = July2024(1 + pick(0, 14)) + (8 + pick(0, 7)) * 3600;
            CTask* pTask = fx.AddTask(pParent, nId++, timeStart, pick(1, 24) * 3600);
            pTask->m_strName = QStringLiteral("Task %1 \u00e9").arg(pTask->m_nId);
            tasks.push_back(pTask);
            if (pick(0, 2) == 0) {
                auto* pVirtual = new CResourceVirtual(pick(0, 1) ? 1401 : 1501);
                pVirtual->m_dUtilization = 1.0;
                pVirtual->m_dEfficiency = 1.0;
                pVirtual->SetVolume(pTask->GetResource().GetDuration());
                pTask->GetResource().EditResourceVirtuals(typeResourceEmployee).InsertSorted(pVirtual);
            }
            if (pick(0, 3) == 0) {
                auto* pVirtual = new CResourceVirtual(11001);
                pVirtual->m_dAmount = pick(1, 5);
                pTask->GetResource().EditResourceVirtuals(typeResourceMaterial).InsertSorted(pVirtual);
            }
        }
        for (size_t i = 1; i < tasks.size(); ++i) {
            if (pick(0, 2) == 0)
                continue;
            CTask* pStart = tasks[size_t(pick(0, int(i) - 1))];
            CSerial* pSerial = fx.AddLink(pStart, tasks[i], pick(0, 4));
            switch (pick(0, 2)) {
            case 0:
                pSerial->m_nTypeDelay = typeDelayAbsolute;
                pSerial->m_nDelayTime = pick(-2, 3) * 86400 + pick(0, 1) * pick(1, 20) * 3600;
                break;
            case 1:
                // Working time, on half hours: the import's step follows.
                pSerial->m_nTypeDelay = typeDelayCalendar;
                pSerial->m_nDelayTime = pick(-16, 40) * 1800;
                break;
            default:
                // A share of the predecessor's whole-hour duration in quarters: whole minutes.
                pSerial->m_nTypeDelay = typeDelayRelative;
                pSerial->m_dDelayRelative = pick(-4, 8) / 4.0;
                break;
            }
        }
        pRoot->UpdateTimeFromChildren();
    }

    // Export, import with the kind map the dialog would give, and compare.
    static void CheckRoundTrip(CModelFixture& fx, const char* pszCase)
    {
        CPack* pRoot = fx.Root();
        const CXmlDocument document = ExportAndReparse(pRoot);
        CMapResourceKind mapKinds;
        FillKindsFromPool(*fx.Pool(), document.GetDocumentElement(), mapKinds);
        const std::unique_ptr<CPack> pImported = ImportIntoNewPack(document, mapKinds);
        pImported->m_nId = pRoot->m_nId;

        CShapes original;
        pRoot->GetAllShapes(original);
        CShapes imported;
        pImported->GetAllShapes(imported);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(pszCase, original.GetCount(), imported.GetCount());
        for (const CShape* pShape : original) {
            const std::string strName = std::string(pszCase) + " shape " + std::to_string(pShape->m_nId);
            const CShape* pOther = pImported->GetShapeById(pShape->m_nId);
            CPPUNIT_ASSERT_MESSAGE(strName, pOther);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, pShape->IsPack(), pOther->IsPack());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, pShape->m_pParent->m_nId, pOther->m_pParent->m_nId);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, pShape->m_strName, pOther->m_strName);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, pShape->m_nWbsCode, pOther->m_nWbsCode);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, pShape->m_timeStart, pOther->m_timeStart);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, pShape->m_timeFinish, pOther->m_timeFinish);
            if (pShape->IsPack())
                continue;
            const CResource& resource = static_cast<const CTask*>(pShape)->GetResource();
            const CResource& other = static_cast<const CTask*>(pOther)->GetResource();
            for (int nKind : {typeResourceEmployee, typeResourceMaterial}) {
                const CResourceVirtuals& list = resource.GetResourceVirtuals(nKind);
                const CResourceVirtuals& otherList = other.GetResourceVirtuals(nKind);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, list.GetCount(), otherList.GetCount());
                if (list.IsEmpty())
                    continue;
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, fx.Pool()->GetResourceName(nKind, list.GetHead()->m_nId, 0, 0),
                                             pImported->GetReference()->GetResourceName(nKind, otherList.GetHead()->m_nId, 0, 0));
                if (nKind == typeResourceEmployee)
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, list.GetHead()->m_nVolume, otherList.GetHead()->m_nVolume);
            }
        }
        // Links: the types the format tells apart; every delay to the second, an absolute one
        // as it was, working time and a share of the predecessor as working time.
        CLinkSet expected;
        CTasks tasks;
        pRoot->GetAllTasks(tasks);
        for (const CTask* pTask : tasks) {
            for (const CSerial* pSerial : pTask->m_serialsPrevious) {
                const int nType = pSerial->m_nTypeLink == typeConnectSerial1FSW ? typeConnectSerial0FS : pSerial->m_nTypeLink;
                qint64 nDelay = pSerial->m_nDelayTime;
                if (pSerial->m_nTypeDelay == typeDelayRelative)
                    nDelay = qint64(pSerial->m_dDelayRelative * double(pSerial->m_pStart->GetDuration()));
                const int nKind = nDelay == 0 ? typeDelayAbsolute
                                  : pSerial->m_nTypeDelay == typeDelayAbsolute ? typeDelayAbsolute
                                                                               : typeDelayCalendar;
                expected.insert({pSerial->m_pStart->m_nId, pTask->m_nId, nType, nKind, nDelay});
            }
        }
        CPPUNIT_ASSERT_MESSAGE(pszCase, expected == Links(pImported.get()));
        // The import's step divides every time and delay it read (raising to it moved none).
        const qint64 nStep = pImported->GetConfig()->m_nStepTime;
        for (const CShape* pShape : imported) {
            CPPUNIT_ASSERT_EQUAL_MESSAGE(pszCase, qint64(0), pShape->m_timeStart % nStep);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(pszCase, qint64(0), pShape->m_timeFinish % nStep);
        }
        for (const auto& link : expected)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(pszCase, qint64(0), std::get<4>(link) % nStep);
        // With that step on both sides every delay applies over the same elapsed span (a
        // working-time delay is aligned to the step where it is applied).
        pRoot->m_config.Get().m_nStepTime = nStep;
        CPPUNIT_ASSERT_MESSAGE(pszCase, EffectiveDelays(pRoot) == EffectiveDelays(pImported.get()));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMspImportTest, "Formats");
