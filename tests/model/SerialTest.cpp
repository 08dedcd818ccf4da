#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Serials.h"
#include "BaseCalss/model/Task.h"
#include "tests/ModelFixture.h"
#include "foundation/ResourceStrings.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlNode.h"
#include "foundation/XmlNodeList.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"

#include <cppunit/extensions/HelperMacros.h>

#include <limits>

#include <QDateTime>
#include <QPoint>

#include <random>
#include <string>
#include <vector>

namespace
{
constexpr qint64 HOUR = 3600;
constexpr qint64 DAY = 86400;

// 00:00 UTC of a day in October 2024 (1 Oct is a Tuesday; 3 Oct is a holiday of the
// calendar "Standard").
qint64 October2024(int nDay)
{
    return QDateTime(QDate(2024, 10, nDay), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
}

std::string Std(const QString& str)
{
    return str.toStdString();
}

QByteArray StoreSerials(CSerials& serials)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    serials.Serialize(ar, nullptr);
    ar.Close();
    return file.GetData();
}

void LoadSerials(CSerials& serials, const QByteArray& bytes, const CMapShapes& map, unsigned nSchema = 127)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    ar.SetSchema(nSchema);
    serials.Serialize(ar, &map);
}

void MapTasks(CMapShapes& map, std::initializer_list<CTask*> tasks)
{
    for (CTask* pTask : tasks)
        map.SetAt(pTask->m_nId, pTask);
}

} // namespace

class CSerialTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CSerialTest);
    CPPUNIT_TEST(testConstructorEntersLists);
    CPPUNIT_TEST(testCheckNewSerialTable);
    CPPUNIT_TEST(testCheckNewSerialMessageText);
    CPPUNIT_TEST(testCheckNewSerialClearsGroupLinks);
    CPPUNIT_TEST(testDelayTimeTable);
    CPPUNIT_TEST(testDelayAfterMilestone);
    CPPUNIT_TEST(testAddDelayWork);
    CPPUNIT_TEST(testCanSetType);
    CPPUNIT_TEST(testGetText);
    CPPUNIT_TEST(testCommonPack);
    CPPUNIT_TEST(testResolveTasks);
    CPPUNIT_TEST(testSimplifyPoints);
    CPPUNIT_TEST(testArrangeLanes);
    CPPUNIT_TEST(testXmlRoundTrip);
    CPPUNIT_TEST(testXmlMissingEndDropped);
    CPPUNIT_TEST(testArchiveRoundTrip);
    CPPUNIT_TEST(testArchiveListAsEachLink);
    CPPUNIT_TEST(testArchiveMissingEndDropped);
    CPPUNIT_TEST(testArchiveOldSchemas);
    CPPUNIT_TEST(testBuildFromPredecessorText);
    CPPUNIT_TEST_SUITE_END();

public:
    void testConstructorEntersLists()
    {
        CModelFixture fx;
        CTask* pA = fx.AddTask(fx.Root(), 11, October2024(1) + 8 * HOUR, 8 * HOUR);
        CTask* pB = fx.AddTask(fx.Root(), 12, October2024(2) + 8 * HOUR, 8 * HOUR);
        auto* pSerial = new CSerial(pA, pB, typeConnectSerial2SS);
        CPPUNIT_ASSERT(pA->m_serialsNext.Contains(pSerial));
        CPPUNIT_ASSERT(pB->m_serialsPrevious.Contains(pSerial));
        CPPUNIT_ASSERT_EQUAL(quint32(0xFFFFFF), pSerial->m_colorref);
        pSerial->Detach();
        CPPUNIT_ASSERT(pA->m_serialsNext.IsEmpty());
        CPPUNIT_ASSERT(pB->m_serialsPrevious.IsEmpty());
        pSerial->Detach(); // no longer listed: nothing happens
        pA->m_serialsNext.AddTail(pSerial);
        pB->m_serialsPrevious.AddTail(pSerial);
        delete pSerial;
        CPPUNIT_ASSERT(pA->m_serialsNext.IsEmpty());
        CPPUNIT_ASSERT(pB->m_serialsPrevious.IsEmpty());

        // A link between projects stays out of the tasks' lists when deleted.
        auto* pUuidLink = new CSerial;
        pUuidLink->m_strStartUuid = QStringLiteral("a");
        pUuidLink->m_strFinishUuid = QStringLiteral("b");
        pUuidLink->m_pStart = pA;
        pA->m_serialsNext.AddTail(pUuidLink);
        delete pUuidLink;
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), pA->m_serialsNext.GetCount());
        pA->m_serialsNext.RemoveAll();
    }

    void testCheckNewSerialTable()
    {
        CModelFixture fx;
        CPack* pRoot = fx.Root();
        const qint64 t0 = October2024(7) + 8 * HOUR; // Monday
        auto task = [&](qint64 nId, int nDay) { return fx.AddTask(pRoot, nId, t0 + nDay * DAY, 8 * HOUR); };
        // A -> B -> C (finish_start)
        CTask* pA = task(11, 0);
        CTask* pB = task(12, 1);
        CTask* pC = task(13, 2);
        fx.AddLink(pA, pB);
        fx.AddLink(pB, pC);
        // G => H glued (no delay), G -> J
        CTask* pG = task(21, 0);
        CTask* pH = task(22, 1);
        CTask* pJ = task(23, 1);
        fx.AddLink(pG, pH, typeConnectSerial1FSW);
        fx.AddLink(pG, pJ);
        // K has progress; L is free
        CTask* pK = task(31, 0);
        CTask* pL = task(32, 1);
        pK->m_dPercent = 0.5;
        // M and N form an incompatibility group; M starts first
        CTask* pM = task(33, 0);
        CTask* pN = task(34, 0);
        pN->m_timeStart += HOUR;
        auto* pGroup = new CIncompatibl;
        pGroup->AddTask(pM);
        pGroup->AddTask(pN);
        pRoot->m_incompatibls.AddTail(pGroup);
        // P => Q glued; R free
        CTask* pP = task(41, 0);
        CTask* pQ = task(42, 1);
        CTask* pR = task(43, 2);
        fx.AddLink(pP, pQ, typeConnectSerial1FSW);

        struct SCase {
            const char* pszName;
            CTask* pStart;
            CTask* pFinish;
            int nType;
            int nMessage;
            QString strText1;
            QString strText2;
        };
        const SCase cases[] = {
            {"finish task has progress", pL, pK, 0, 25760, {}, {}},
            {"no-delay link from a started task", pK, pL, 1, 25760, {}, {}},
            {"finish_start link from a started task", pK, pL, 0, 0, {}, {}},
            {"no-delay link into a group member", pL, pM, 1, 25810, {}, {}},
            {"no-delay link out of a group member", pM, pL, 1, 25810, {}, {}},
            {"duplicate", pA, pB, 2, 25640, GetSerialTypeName(2), GetSerialTypeName(0)},
            {"second no-delay link out of a task", pP, pR, 1, 25820, LoadResourceString(23800), {}},
            {"second no-delay link into a task", pR, pQ, 1, 25820, LoadResourceString(23800), {}},
            {"chain closed to a cycle", pC, pA, 0, 25600, GetSerialTypeName(0), {}},
            {"start_finish cycle", pC, pA, 4, 25600, GetSerialTypeName(4), {}},
            {"link to itself", pA, pA, 0, 25600, GetSerialTypeName(0), {}},
            {"cycle through a glued pair", pJ, pH, 0, 25820, GetSerialTypeName(0), {}},
            {"no-delay link over a chain", pA, pC, 1, 25800, {}, {}},
            {"finish_start link over a chain", pA, pC, 0, 0, {}, {}},
            {"against the group's order", pN, pM, 0, 25600, GetSerialTypeName(0), {}},
            {"free tasks", pL, pR, 3, 0, {}, {}},
        };
        for (const SCase& c : cases) {
            SSerialCheckMessage result;
            result.m_nMessageId = -1;
            result.m_strText1 = QStringLiteral("stale");
            const bool bAllowed = pRoot->CheckNewSerial(c.pStart, c.pFinish, c.nType, result);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nMessage, int(result.m_nMessageId));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nMessage == 0, bAllowed);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Std(c.strText1), Std(result.m_strText1));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Std(c.strText2), Std(result.m_strText2));
        }
    }

    void testCheckNewSerialMessageText()
    {
        SSerialCheckMessage message;
        CPPUNIT_ASSERT(message.GetText().isEmpty());
        message.m_nMessageId = 25640;
        message.m_strText1 = GetSerialTypeName(2);
        message.m_strText2 = GetSerialTypeName(0);
        const QString strText = message.GetText();
        CPPUNIT_ASSERT(strText.contains(LoadResourceString(23810)));
        CPPUNIT_ASSERT(strText.contains(LoadResourceString(23790)));
        CPPUNIT_ASSERT(!strText.contains(u"%s"));
    }

    void testCheckNewSerialClearsGroupLinks()
    {
        CModelFixture fx;
        const qint64 t0 = October2024(7) + 8 * HOUR;
        CTask* pM = fx.AddTask(fx.Root(), 11, t0, 8 * HOUR);
        CTask* pN = fx.AddTask(fx.Root(), 12, t0 + DAY, 8 * HOUR);
        auto* pGroup = new CIncompatibl;
        pGroup->AddTask(pM);
        pGroup->AddTask(pN);
        fx.Root()->m_incompatibls.AddTail(pGroup);
        SSerialCheckMessage result;
        CPPUNIT_ASSERT(!fx.Root()->CheckNewSerial(pN, pM, 0, result));
        CPPUNIT_ASSERT_EQUAL(25600, int(result.m_nMessageId));
        // The temporary ordering links are gone again.
        CPPUNIT_ASSERT(fx.Root()->m_serialsIncompatibl.IsEmpty());
        CPPUNIT_ASSERT(pM->m_serialsNext.IsEmpty());
        CPPUNIT_ASSERT(pN->m_serialsPrevious.IsEmpty());
    }

    // Predecessor: Wed 2 Oct 08:00 with 16 working hours: Wednesday, the holiday Thursday,
    // Friday: finish Fri 4 Oct 17:00.
    void testDelayTimeTable()
    {
        CModelFixture fx;
        fx.Root()->m_bTrustedScheduling = 1;
        CTask* pA = fx.AddTask(fx.Root(), 11, October2024(2) + 8 * HOUR, 16 * HOUR);
        CTask* pB = fx.AddTask(fx.Root(), 12, October2024(8) + 8 * HOUR, 8 * HOUR);
        CPPUNIT_ASSERT_EQUAL(October2024(4) + 17 * HOUR, pA->m_timeFinish);
        CSerial* pSerial = fx.AddLink(pA, pB);

        struct SCase {
            const char* pszName;
            int nTypeLink;
            int nTypeDelay;
            qint64 nDelay;
            double dRelative;
            qint64 nExpected;
        };
        const SCase cases[] = {
            {"absolute positive", 0, typeDelayAbsolute, DAY, 0.0, DAY},
            {"absolute negative", 3, typeDelayAbsolute, -HOUR, 0.0, -HOUR},
            {"calendar zero", 0, typeDelayCalendar, 0, 0.0, 0},
            // 8 h = half the work after the finish: to Mon 7 Oct 17:00
            {"calendar positive FS", 0, typeDelayCalendar, 8 * HOUR, 0.0, 3 * DAY},
            // the last 4 h of the work start Fri 13:00
            {"calendar negative FS", 0, typeDelayCalendar, -4 * HOUR, 0.0, -4 * HOUR},
            // 6 h of work from Wed 08:00 end Wed 15:00
            {"calendar positive SS", 2, typeDelayCalendar, 6 * HOUR, 0.0, 7 * HOUR},
            // 12 h before the start: Mon 30 Sep 13:00
            {"calendar negative SS", 2, typeDelayCalendar, -12 * HOUR, 0.0, -43 * HOUR},
            {"relative zero", 0, typeDelayRelative, 0, 0.0, 0},
            {"relative positive FF", 3, typeDelayRelative, 0, 0.5, 3 * DAY},
            {"relative negative FS", 0, typeDelayRelative, 0, -0.25, -4 * HOUR},
            {"relative positive SF", 4, typeDelayRelative, 0, 0.375, 7 * HOUR},
            // 24 h of work end at the finish when started Tue 1 Oct 08:00
            {"relative negative SS", 2, typeDelayRelative, 0, -0.5, -DAY},
            {"other link type", 5, typeDelayRelative, 0, 0.5, 0},
            {"other delay type", 0, 3, DAY, 0.5, 0},
        };
        for (const SCase& c : cases) {
            pSerial->m_nTypeLink = c.nTypeLink;
            pSerial->m_nTypeDelay = c.nTypeDelay;
            pSerial->m_nDelayTime = c.nDelay;
            pSerial->m_dDelayRelative = c.dRelative;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nExpected, pSerial->GetDelayTime());
        }
    }

    void testDelayAfterMilestone()
    {
        CModelFixture fx;
        fx.Root()->m_bTrustedScheduling = 1;
        CTask* pB = fx.AddTask(fx.Root(), 12, October2024(14) + 8 * HOUR, 8 * HOUR);
        struct SCase {
            const char* pszName;
            qint64 tMilestone;
            int nTypeDelay;
            qint64 nDelay;
            double dRelative;
            qint64 nExpected;
        };
        const SCase cases[] = {
            {"8 h after Friday 17:00 reach Monday 17:00", October2024(4) + 17 * HOUR, typeDelayCalendar, 8 * HOUR,
             0.0, 3 * DAY},
            {"over the holiday", October2024(2) + 17 * HOUR, typeDelayCalendar, 8 * HOUR, 0.0, 2 * DAY},
            {"negative over the holiday", October2024(4) + 12 * HOUR, typeDelayCalendar, -8 * HOUR, 0.0,
             -(2 * DAY - HOUR)},
            {"relative after a milestone", October2024(4) + 17 * HOUR, typeDelayRelative, 0, 0.5, 0},
        };
        for (const SCase& c : cases) {
            CTask* pMilestone = fx.AddTask(fx.Root(), 100 + qint64(&c - cases), c.tMilestone, 0);
            CSerial* pSerial = fx.AddLink(pMilestone, pB);
            pSerial->m_nTypeDelay = c.nTypeDelay;
            pSerial->m_nDelayTime = c.nDelay;
            pSerial->m_dDelayRelative = c.dRelative;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nExpected, pSerial->GetDelayTime());
        }
    }

    void testAddDelayWork()
    {
        CModelFixture fx;
        fx.Root()->m_bTrustedScheduling = 1;
        CTask* pA = fx.AddTask(fx.Root(), 11, October2024(2) + 8 * HOUR, 16 * HOUR);
        CTask* pB = fx.AddTask(fx.Root(), 12, October2024(8) + 8 * HOUR, 8 * HOUR);
        CSerial* pSerial = fx.AddLink(pA, pB);
        struct SCase {
            const char* pszName;
            int nTypeLink;
            qint64 nDelay;
            double dPercentA;
            double dPercentB;
            qint64 nValue;
            qint64 nExpected;
        };
        const SCase cases[] = {
            {"no delay", 0, 0, 0.0, 0.0, 5000, 5000},
            // Fri 17:00 + 3 days: the 8 working hours of Monday
            {"FS positive", 0, 3 * DAY, 0.0, 0.0, 1000, 1000 + 8 * HOUR},
            // [Fri 09:00, Fri 17:00): 7 working hours
            {"FS negative", 0, -8 * HOUR, 0.0, 0.0, 10 * HOUR, 3 * HOUR},
            {"FS negative larger than the value", 0, -8 * HOUR, 0.0, 0.0, HOUR, 0},
            // [Wed 08:00, Fri 08:00): 8 working hours, 4 of them done
            {"SS positive less the work done", 2, 2 * DAY, 0.25, 0.0, 100, 100 + 4 * HOUR},
            {"SS positive all done", 2, 2 * DAY, 1.0, 0.0, 100, 100},
            // [Tue 08:00, Wed 08:00): 8 working hours
            {"SF negative", 4, -DAY, 0.0, 0.0, 9 * HOUR, HOUR},
            {"successor with progress", 0, 3 * DAY, 0.0, 0.5, 1000, 1000},
        };
        for (const SCase& c : cases) {
            pSerial->m_nTypeLink = c.nTypeLink;
            pSerial->m_nDelayTime = c.nDelay;
            pA->m_dPercent = c.dPercentA;
            pB->m_dPercent = c.dPercentB;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nExpected, pSerial->AddDelayWork(c.nValue));
        }
    }

    void testCanSetType()
    {
        CModelFixture fx;
        const qint64 t0 = October2024(7) + 8 * HOUR;
        CTask* pA = fx.AddTask(fx.Root(), 11, t0, 8 * HOUR);
        CTask* pB = fx.AddTask(fx.Root(), 12, t0 + DAY, 8 * HOUR);
        CTask* pC = fx.AddTask(fx.Root(), 13, t0 + 2 * DAY, 8 * HOUR);
        CSerial* pAB = fx.AddLink(pA, pB);
        CSerial* pBC = fx.AddLink(pB, pC, typeConnectSerial1FSW);

        CPPUNIT_ASSERT_MESSAGE("types 0-4 when no progress", pAB->CanSetType(0) && pAB->CanSetType(2) &&
                                                                 pAB->CanSetType(3) && pAB->CanSetType(4));
        CPPUNIT_ASSERT_MESSAGE("no-delay: free ends", pAB->CanSetType(1));
        CPPUNIT_ASSERT_MESSAGE("type 5 never", !pAB->CanSetType(5));
        CPPUNIT_ASSERT_MESSAGE("no-delay link keeps its type", pBC->CanSetType(1));

        CTask* pD = fx.AddTask(fx.Root(), 14, t0 + 3 * DAY, 8 * HOUR);
        CSerial* pBD = fx.AddLink(pB, pD);
        CPPUNIT_ASSERT_MESSAGE("B already has an outgoing no-delay link", !pBD->CanSetType(1));
        CSerial* pAC = fx.AddLink(pA, pC);
        CPPUNIT_ASSERT_MESSAGE("C already has an incoming no-delay link", !pAC->CanSetType(1));

        pA->m_dPercent = 0.5;
        CPPUNIT_ASSERT_MESSAGE("started predecessor: finish_start allowed", pAB->CanSetType(0));
        CPPUNIT_ASSERT_MESSAGE("started predecessor: no-delay refused", !pAB->CanSetType(1));
        pA->m_dPercent = 0.0;
        pB->m_dPercent = 0.5;
        CPPUNIT_ASSERT_MESSAGE("started successor: refused", !pAB->CanSetType(0));
        pB->m_dPercent = 0.0;

        auto* pGroup = new CIncompatibl;
        pGroup->AddTask(pA);
        fx.Root()->m_incompatibls.AddTail(pGroup);
        CPPUNIT_ASSERT_MESSAGE("group member: no-delay refused", !pAB->CanSetType(1));
        CPPUNIT_ASSERT_MESSAGE("group member: start_start allowed", pAB->CanSetType(2));
    }

    void testGetText()
    {
        CModelFixture fx;
        fx.Root()->m_bTrustedScheduling = 1;
        CTask* pA = fx.AddTask(fx.Root(), 11, October2024(2) + 8 * HOUR, 16 * HOUR);
        CTask* pB = fx.AddTask(fx.Root(), 12, October2024(8) + 8 * HOUR, 8 * HOUR);
        CSerial* pSerial = fx.AddLink(pA, pB);
        struct SCase {
            const char* pszName;
            int nScalePosDuration;
            int nTypeLink;
            int nTypeDelay;
            qint64 nDelay;
            double dRelative;
            const char* pszExpected;
        };
        const SCase cases[] = {
            {"start-start 2 days in days", 2, 2, typeDelayAbsolute, 2 * DAY, 0.0, "SS+2"},
            {"finish-start without delay", 2, 0, typeDelayAbsolute, 0, 0.0, ""},
            {"finish-start relative half", 2, 0, typeDelayRelative, 0, 0.5, "+50%"},
            {"no-delay label", 2, 1, typeDelayAbsolute, 0, 0.0, "FSW"},
            {"finish-finish negative hours", 1, 3, typeDelayAbsolute, -5400, 0.0, "FF-1.5"},
            {"start-finish in weeks", 4, 4, typeDelayAbsolute, 302400, 0.0, "SF+0.5"},
            {"minutes", 0, 0, typeDelayAbsolute, 90, 0.0, "+1.5"},
            {"calendar delay in hours", 1, 0, typeDelayCalendar, -4 * HOUR, 0.0, "-4'"},
            {"other link type", 2, 5, typeDelayAbsolute, DAY, 0.0, "+1"},
        };
        for (const SCase& c : cases) {
            fx.Root()->m_config->m_nScalePosDuration = c.nScalePosDuration;
            pSerial->m_nTypeLink = c.nTypeLink;
            pSerial->m_nTypeDelay = c.nTypeDelay;
            pSerial->m_nDelayTime = c.nDelay;
            pSerial->m_dDelayRelative = c.dRelative;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszExpected), Std(pSerial->GetText()));
        }
    }

    void testCommonPack()
    {
        CModelFixture fx;
        const qint64 t0 = October2024(7) + 8 * HOUR;
        CPack* pP = fx.AddPack(fx.Root(), 10);
        CPack* pQ = fx.AddPack(pP, 20);
        CPack* pR = fx.AddPack(pP, 30);
        CTask* pA = fx.AddTask(pQ, 21, t0, HOUR);
        CTask* pB = fx.AddTask(pQ, 22, t0, HOUR);
        CTask* pC = fx.AddTask(pR, 31, t0, HOUR);
        CTask* pD = fx.AddTask(fx.Root(), 2, t0, HOUR);
        CSerial ab;
        ab.m_pStart = pA;
        ab.m_pFinish = pB;
        CSerial ac;
        ac.m_pStart = pA;
        ac.m_pFinish = pC;
        CSerial ad;
        ad.m_pStart = pA;
        ad.m_pFinish = pD;
        CPPUNIT_ASSERT_MESSAGE("same sub-pack", ab.GetCommonPack() == pQ);
        CPPUNIT_ASSERT_MESSAGE("sibling sub-packs", ac.GetCommonPack() == pP);
        CPPUNIT_ASSERT_MESSAGE("root", ad.GetCommonPack() == fx.Root());
        // The links hold pointers only; keep them from unlisting what they never listed.
        ab.m_pStart = ab.m_pFinish = ac.m_pStart = ac.m_pFinish = ad.m_pStart = ad.m_pFinish = nullptr;
    }

    void testResolveTasks()
    {
        CModelFixture fx;
        const qint64 t0 = October2024(7) + 8 * HOUR;
        CPack* pP = fx.AddPack(fx.Root(), 10);
        CTask* pA = fx.AddTask(fx.Root(), 11, t0, 8 * HOUR); // finish Mon 17:00
        CTask* pB = fx.AddTask(pP, 12, t0 + 2 * DAY, 8 * HOUR);
        CSerial serial;
        serial.m_strStartUuid = pA->m_strUUID;
        serial.m_strFinishUuid = pB->m_strUUID;
        serial.m_nTimeOtherEnd = t0 + 5 * DAY;
        CPPUNIT_ASSERT_EQUAL_MESSAGE("both ends", 2 * DAY - 9 * HOUR, serial.ResolveTasks(fx.Root()));
        serial.m_nTypeLink = typeConnectSerial2SS;
        CPPUNIT_ASSERT_EQUAL_MESSAGE("start-start", 2 * DAY, serial.ResolveTasks(fx.Root()));
        serial.m_strFinishUuid = QStringLiteral("elsewhere");
        CPPUNIT_ASSERT_EQUAL_MESSAGE("start only", 5 * DAY, serial.ResolveTasks(fx.Root()));
        serial.m_strStartUuid = QStringLiteral("elsewhere");
        serial.m_strFinishUuid = pB->m_strUUID;
        CPPUNIT_ASSERT_EQUAL_MESSAGE("finish only", -3 * DAY, serial.ResolveTasks(fx.Root()));
        serial.m_strFinishUuid = QStringLiteral("elsewhere too");
        CPPUNIT_ASSERT_EQUAL_MESSAGE("neither", qint64(0), serial.ResolveTasks(fx.Root()));
    }

    void testSimplifyPoints()
    {
        QPoint points[] = {{0, 0}, {0, 0}, {10, 0}, {20, 10}, {30, 20}, {30, 40}, {30, 40}, {50, 40}};
        const int nCount = CSerial::SimplifyPoints(points, int(std::size(points)));
        const QPoint expected[] = {{0, 0}, {10, 0}, {30, 20}, {30, 40}, {50, 40}};
        CPPUNIT_ASSERT_EQUAL(int(std::size(expected)), nCount);
        for (int n = 0; n < nCount; ++n)
            CPPUNIT_ASSERT_MESSAGE(std::to_string(n), points[n] == expected[n]);

        const QPoint polyline[] = {{0, 0}, {10, 0}, {10, 10}};
        CPPUNIT_ASSERT(CSerial::HitTestPolyline(polyline, 3, QPoint(5, -5), QPoint(5, 5)));
        CPPUNIT_ASSERT(!CSerial::HitTestPolyline(polyline, 3, QPoint(20, -5), QPoint(20, 5)));
        const QPoint closed[] = {{0, 0}, {10, 0}, {0, 0}};
        CPPUNIT_ASSERT(!CSerial::HitTestPolyline(closed, 3, QPoint(5, -5), QPoint(5, 5)));
    }

    void testArrangeLanes()
    {
        CModelFixture fx;
        const qint64 t0 = October2024(7) + 8 * HOUR;
        auto task = [&](qint64 nId, int x, int y) {
            CTask* pTask = fx.AddTask(fx.Root(), nId, t0, HOUR);
            pTask->m_pointPert = POINT{x, y};
            return pTask;
        };
        CTask* pA = task(1, 100, 10);
        CTask* pB = task(2, 100, 30);
        CTask* pX = task(3, 200, 50);
        CTask* pY = task(4, 200, 20);
        CTask* pZ = task(5, 200, 10);
        CTask* pW = task(6, 300, 40);
        CSerial* pBX = fx.AddLink(pB, pX);
        CSerial* pAY = fx.AddLink(pA, pY);
        CSerial* pAX = fx.AddLink(pA, pX);
        CSerial* pAZ = fx.AddLink(pA, pZ); // same row: keeps its lane
        CSerial* pYW = fx.AddLink(pY, pW);
        pAZ->m_nLane = 7;
        fx.Root()->m_serials.ArrangeLanes();
        CPPUNIT_ASSERT_EQUAL_MESSAGE("A -> Y", qint32(0), pAY->m_nLane);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("A -> X", qint32(1), pAX->m_nLane);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("B -> X", qint32(2), pBX->m_nLane);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("same row", qint32(7), pAZ->m_nLane);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("next column starts again", qint32(0), pYW->m_nLane);
    }

    void testXmlRoundTrip()
    {
        CModelFixture fx;
        const qint64 t0 = October2024(7) + 8 * HOUR;
        CPack* pP = fx.AddPack(fx.Root(), 10);
        CTask* pA = fx.AddTask(pP, 11, t0, 8 * HOUR);
        CTask* pB = fx.AddTask(fx.Root(), 12, t0 + DAY, 8 * HOUR);
        CSerial* pSerial = fx.AddLink(pA, pB, typeConnectSerial3FF);
        pSerial->m_nTypeDelay = typeDelayRelative;
        pSerial->m_nDelayTime = -7200;
        pSerial->m_dDelayRelative = 0.25;
        pSerial->m_colorref = 0x123456;
        pSerial->m_bBold = 1;

        const CXmlDocument document = CXmlDocument::Create();
        CPPUNIT_ASSERT(document.LoadXml(u"<project/>"));
        const CXmlNode root = document.GetDocumentElement();
        pSerial->SaveXML(root);
        const CXmlNode element = root.SelectSingleNode(u"link");
        CPPUNIT_ASSERT(!element.IsNull());
        const char* arrNames[] = {"start_sub_project_id", "finish_sub_project_id", "type_link", "bold"};
        const char* arrValues[] = {"10", "1", "3", "-1"};
        for (size_t n = 0; n < std::size(arrNames); ++n)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(arrNames[n], std::string(arrValues[n]),
                                         Std(element.GetAttribute(QString::fromLatin1(arrNames[n]))));
        QStringList listOrder;
        const CXmlNodeList attributes = element.GetAttributes();
        for (int n = 0; n < attributes.GetLength(); ++n)
            listOrder.append(attributes.GetItem(n).GetNodeName());
        CPPUNIT_ASSERT_EQUAL(std::string("start_sub_project_id start_task_id finish_sub_project_id finish_task_id "
                                         "type_link type_delay delay_time delay_relative rgb_color bold"),
                             Std(listOrder.join(u' ')));

        CTask* pC = fx.AddTask(fx.Root(), 21, t0, HOUR);
        CTask* pD = fx.AddTask(fx.Root(), 22, t0, HOUR);
        CMapShapes map;
        map.SetAt(11, pC);
        map.SetAt(12, pD);
        std::unique_ptr<CSerial> pRead(CSerial::ReadXML(element, map));
        CPPUNIT_ASSERT(pRead);
        CPPUNIT_ASSERT(pRead->m_pStart == pC && pRead->m_pFinish == pD);
        CPPUNIT_ASSERT(pC->m_serialsNext.Contains(pRead.get()));
        CPPUNIT_ASSERT(pD->m_serialsPrevious.Contains(pRead.get()));
        CPPUNIT_ASSERT_EQUAL(qint32(3), pRead->m_nTypeLink);
        CPPUNIT_ASSERT_EQUAL(qint32(typeDelayRelative), pRead->m_nTypeDelay);
        CPPUNIT_ASSERT_EQUAL(qint64(-7200), pRead->m_nDelayTime);
        CPPUNIT_ASSERT_EQUAL(0.25, pRead->m_dDelayRelative);
        CPPUNIT_ASSERT_EQUAL(quint32(0x123456), pRead->m_colorref);
        CPPUNIT_ASSERT_EQUAL(qint32(1), pRead->m_bBold);
    }

    void testXmlMissingEndDropped()
    {
        CModelFixture fx;
        const qint64 t0 = October2024(7) + 8 * HOUR;
        CPack* pP = fx.AddPack(fx.Root(), 10);
        CTask* pA = fx.AddTask(fx.Root(), 11, t0, HOUR);
        const CXmlDocument document = CXmlDocument::Create();
        CPPUNIT_ASSERT(document.LoadXml(u"<project>"
                                        u"<link start_task_id=\"11\" finish_task_id=\"99\" type_link=\"0\"/>"
                                        u"<link start_task_id=\"11\" finish_task_id=\"10\" type_link=\"0\"/>"
                                        u"<link finish_task_id=\"11\" type_link=\"2\"/>"
                                        u"</project>"));
        CMapShapes map;
        map.SetAt(10, pP);
        map.SetAt(11, pA);
        const CXmlNodeList links = document.GetDocumentElement().SelectNodes(u"link");
        for (int n = 0; n < links.GetLength(); ++n)
            CPPUNIT_ASSERT_MESSAGE(std::to_string(n), CSerial::ReadXML(links.GetItem(n), map) == nullptr);
        CPPUNIT_ASSERT_MESSAGE("nothing left in the lists", pA->m_serialsNext.IsEmpty() && pA->m_serialsPrevious.IsEmpty());

        // LoadXML alone keeps what resolves; a pack id leaves the end unset.
        CSerial serial;
        serial.LoadXML(links.GetItem(1), map);
        CPPUNIT_ASSERT(serial.m_pStart == pA && serial.m_pFinish == nullptr);
        CPPUNIT_ASSERT(!serial.HasBothEnds());
        CPPUNIT_ASSERT(pA->m_serialsNext.Contains(&serial));
    }

    // Generated link lists of 0 to 100 links (past the runs the list writes at once), every
    // field drawn, an end left empty now and then: the list's record is its count and then
    // each link's own record, in order.
    void testArchiveListAsEachLink()
    {
        std::mt19937 random(142);
        const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
        for (int nCase = 0; nCase < 40; ++nCase) {
            CModelFixture fx;
            std::vector<CTask*> tasks;
            for (int n = 0; n < 12; ++n)
                tasks.push_back(fx.AddTask(fx.Root(), 11 + n + 1000 * pick(1000), October2024(7), HOUR));
            CSerials serials;
            const int nLinks = nCase < 4 ? nCase : pick(101);
            for (int n = 0; n < nLinks; ++n) {
                auto* pSerial = new CSerial;
                pSerial->m_pStart = pick(10) ? tasks[size_t(pick(12))] : nullptr;
                pSerial->m_pFinish = pick(10) ? tasks[size_t(pick(12))] : nullptr;
                pSerial->m_nTypeLink = pick(5);
                pSerial->m_nDelayTime = (qint64(random()) << pick(24)) - qint64(random());
                pSerial->m_dDelayRelative = double(random()) / double(1 + random());
                pSerial->m_nTypeDelay = pick(4);
                pSerial->m_colorref = quint32(random());
                pSerial->m_bBold = pick(2);
                serials.AddTail(pSerial);
            }
            CMemFile file;
            CArchive ar(&file, CArchive::store);
            ar.WriteInt32Count(serials.GetCount());
            for (CSerial* pSerial : serials)
                pSerial->Serialize(ar, nullptr);
            ar.Close();
            CPPUNIT_ASSERT_MESSAGE("case " + std::to_string(nCase), StoreSerials(serials) == file.GetData());
            while (!serials.IsEmpty()) {
                CSerial* pSerial = serials.RemoveHead();
                pSerial->m_pStart = pSerial->m_pFinish = nullptr; // never entered in the tasks' lists
                delete pSerial;
            }
        }
    }

    void testArchiveRoundTrip()
    {
        CModelFixture fx;
        const qint64 t0 = October2024(7) + 8 * HOUR;
        CTask* pA = fx.AddTask(fx.Root(), 11, t0, HOUR);
        CTask* pB = fx.AddTask(fx.Root(), 12, t0, HOUR);
        CTask* pC = fx.AddTask(fx.Root(), 13, t0, HOUR);
        CSerial* pAB = fx.AddLink(pA, pB, typeConnectSerial4SF);
        pAB->m_nDelayTime = -123456789012LL;
        pAB->m_dDelayRelative = -0.75;
        pAB->m_nTypeDelay = typeDelayCalendar;
        pAB->m_colorref = 0xFF00FF;
        pAB->m_bBold = 1;
        fx.AddLink(pB, pC);
        const QByteArray bytes = StoreSerials(fx.Root()->m_serials);
        // count, then per link 8 + 8 + 4 + 8 + 8 + 4 + 4 + 4 bytes
        CPPUNIT_ASSERT_EQUAL(qsizetype(4 + 2 * 48), bytes.size());

        CTask* pX = fx.AddTask(fx.Root(), 21, t0, HOUR);
        CTask* pY = fx.AddTask(fx.Root(), 22, t0, HOUR);
        CTask* pZ = fx.AddTask(fx.Root(), 23, t0, HOUR);
        CMapShapes map;
        map.SetAt(11, pX);
        map.SetAt(12, pY);
        map.SetAt(13, pZ);
        CSerials serials;
        LoadSerials(serials, bytes, map);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), serials.GetCount());
        const CSerial* pRead = serials.GetHead();
        CPPUNIT_ASSERT(pRead->m_pStart == pX && pRead->m_pFinish == pY);
        CPPUNIT_ASSERT(pX->m_serialsNext.Contains(const_cast<CSerial*>(pRead)));
        CPPUNIT_ASSERT(pY->m_serialsPrevious.Contains(const_cast<CSerial*>(pRead)));
        CPPUNIT_ASSERT_EQUAL(qint32(4), pRead->m_nTypeLink);
        CPPUNIT_ASSERT_EQUAL(qint64(-123456789012LL), pRead->m_nDelayTime);
        CPPUNIT_ASSERT_EQUAL(-0.75, pRead->m_dDelayRelative);
        CPPUNIT_ASSERT_EQUAL(qint32(typeDelayCalendar), pRead->m_nTypeDelay);
        CPPUNIT_ASSERT_EQUAL(quint32(0xFF00FF), pRead->m_colorref);
        CPPUNIT_ASSERT_EQUAL(qint32(1), pRead->m_bBold);
        CPPUNIT_ASSERT(serials.GetTail()->m_pStart == pY && serials.GetTail()->m_pFinish == pZ);
        serials.RemoveAllDelete();
        CPPUNIT_ASSERT(pX->m_serialsNext.IsEmpty() && pY->m_serialsPrevious.IsEmpty());
    }

    void testArchiveMissingEndDropped()
    {
        CModelFixture fx;
        const qint64 t0 = October2024(7) + 8 * HOUR;
        CTask* pA = fx.AddTask(fx.Root(), 11, t0, HOUR);
        CTask* pB = fx.AddTask(fx.Root(), 12, t0, HOUR);
        CTask* pC = fx.AddTask(fx.Root(), 13, t0, HOUR);
        fx.AddLink(pA, pB);
        fx.AddLink(pB, pC);
        fx.AddLink(pA, pC);
        const QByteArray bytes = StoreSerials(fx.Root()->m_serials);

        CTask* pX = fx.AddTask(fx.Root(), 21, t0, HOUR);
        CTask* pZ = fx.AddTask(fx.Root(), 23, t0, HOUR);
        CMapShapes map; // 12 is missing
        map.SetAt(11, pX);
        map.SetAt(13, pZ);
        CSerials serials;
        LoadSerials(serials, bytes, map);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("only the link with both ends", qsizetype(1), serials.GetCount());
        CPPUNIT_ASSERT(serials.GetHead()->m_pStart == pX && serials.GetHead()->m_pFinish == pZ);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), pX->m_serialsNext.GetCount());
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), pZ->m_serialsPrevious.GetCount());
        serials.RemoveAllDelete();
    }

    void testArchiveOldSchemas()
    {
        CModelFixture fx;
        const qint64 t0 = October2024(7) + 8 * HOUR;
        CTask* pA = fx.AddTask(fx.Root(), 7, t0, HOUR);
        CTask* pNeg = fx.AddTask(fx.Root(), -1, t0, HOUR);
        CMapShapes map;
        MapTasks(map, {pA, pNeg});

        // Schema 46: 32-bit ids and delay, no relative delay, colour or bold.
        {
            CMemFile file;
            CArchive ar(&file, CArchive::store);
            ar.WriteInt32Count(1);
            ar << quint32(7) << quint32(0xFFFFFFFFu) << qint32(2) << qint32(-3600);
            ar.Close();
            CSerials serials;
            LoadSerials(serials, file.GetData(), map, 46);
            CPPUNIT_ASSERT_EQUAL(qsizetype(1), serials.GetCount());
            const CSerial* pRead = serials.GetHead();
            CPPUNIT_ASSERT_MESSAGE("id 4294967295 is -1", pRead->m_pStart == pA && pRead->m_pFinish == pNeg);
            CPPUNIT_ASSERT_EQUAL(qint64(-3600), pRead->m_nDelayTime);
            CPPUNIT_ASSERT_EQUAL(qint32(2), pRead->m_nTypeLink);
            CPPUNIT_ASSERT_EQUAL(qint32(0), pRead->m_nTypeDelay);
            CPPUNIT_ASSERT_EQUAL(quint32(0xFFFFFF), pRead->m_colorref);
            serials.RemoveAllDelete();
        }
        // Schema 58: 64-bit ids (4294967295 still made negative), relative delay, colour.
        {
            CMemFile file;
            CArchive ar(&file, CArchive::store);
            ar.WriteInt32Count(1);
            ar << qint64(4294967295LL) << qint64(7) << qint32(3) << qint64(60) << 0.5 << qint32(2) << qint32(0xFF);
            ar.Close();
            CSerials serials;
            LoadSerials(serials, file.GetData(), map, 58);
            CPPUNIT_ASSERT_EQUAL(qsizetype(1), serials.GetCount());
            const CSerial* pRead = serials.GetHead();
            CPPUNIT_ASSERT(pRead->m_pStart == pNeg && pRead->m_pFinish == pA);
            CPPUNIT_ASSERT_EQUAL(0.5, pRead->m_dDelayRelative);
            CPPUNIT_ASSERT_EQUAL(qint32(2), pRead->m_nTypeDelay);
            CPPUNIT_ASSERT_EQUAL(quint32(0xFF), pRead->m_colorref);
            CPPUNIT_ASSERT_EQUAL(qint32(0), pRead->m_bBold);
            serials.RemoveAllDelete();
        }
    }

    void testBuildFromPredecessorText()
    {
        CModelFixture fx;
        const qint64 t0 = October2024(7) + 8 * HOUR;
        CPack* pRoot = fx.Root();
        pRoot->m_config->m_nStepTime = 3600;
        CTask* pA = fx.AddTask(pRoot, 11, t0, HOUR);
        CTask* pB = fx.AddTask(pRoot, 12, t0, HOUR);
        CTask* pC = fx.AddTask(pRoot, 13, t0, HOUR);
        CPack* pP = fx.AddPack(pRoot, 20);
        CTask* pP1 = fx.AddTask(pP, 21, t0, HOUR);
        CTask* pP2 = fx.AddTask(pP, 22, t0, HOUR);
        fx.AddLink(pP1, pP2);
        fx.AddLink(pB, pC); // C -> B would close a cycle
        CMapShapes map;
        map.SetAt(11, pA);
        map.SetAt(12, pB);
        map.SetAt(13, pC);
        map.SetAt(20, pP);

        CSerials out;
        // First pass: task sources; C -> B is skipped as a cycle, 99 is unknown, the empty
        // item ends the list.
        CSerial::BuildFromPredecessorText(out, pB, 0, map, QStringLiteral("11;5000 13 99;1  11"), false);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), out.GetCount());
        CPPUNIT_ASSERT(out.GetHead()->m_pStart == pA && out.GetHead()->m_pFinish == pB);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("delay raised to the step", qint64(7200), out.GetHead()->m_nDelayTime);
        CPPUNIT_ASSERT_EQUAL(qint32(typeDelayAbsolute), out.GetHead()->m_nTypeDelay);

        // Second pass: a pack source gives its finish tasks; task sources are left alone.
        CSerial::BuildFromPredecessorText(out, pA, 0, map, QStringLiteral("20;-60 12"), true);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), out.GetCount());
        CPPUNIT_ASSERT(out.GetTail()->m_pStart == pP2 && out.GetTail()->m_pFinish == pA);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("negative delay unchanged", qint64(-60), out.GetTail()->m_nDelayTime);

        // A pack target with expansion: its start tasks for a start_start link.
        CTask* pF = fx.AddTask(pRoot, 14, t0, HOUR);
        map.SetAt(14, pF);
        CSerial::BuildFromPredecessorText(out, pP, 2, map, QStringLiteral("14"), true);
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), out.GetCount());
        CPPUNIT_ASSERT(out.GetTail()->m_pStart == pF && out.GetTail()->m_pFinish == pP1);
        // C is reached from P1 (P1 -> P2 -> A -> B -> C): no link C -> P1.
        CSerial::BuildFromPredecessorText(out, pP, 2, map, QStringLiteral("13"), true);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("cycle through the pack", qsizetype(3), out.GetCount());
        CSerial::BuildFromPredecessorText(out, pP, 2, map, QStringLiteral("14"), false);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("pack target without expansion", qsizetype(3), out.GetCount());
        // A finish_finish link from the pack: its finish task P2.
        CSerial::BuildFromPredecessorText(out, pC, 3, map, QStringLiteral("20"), true);
        CPPUNIT_ASSERT_EQUAL(qsizetype(4), out.GetCount());
        CPPUNIT_ASSERT(out.GetTail()->m_pStart == pP2 && out.GetTail()->m_pFinish == pC);
        out.RemoveAllDelete();

        // Delays near the largest value never overflow when raised to the step.
        struct SCase {
            const char* pszText;
            qint64 nDelay;
        };
        constexpr qint64 nMax = std::numeric_limits<qint64>::max();
        static const SCase cases[] = {
            {"11;9223372036854775807", nMax - nMax % 3600},
            {"11;9223372036854775000", nMax - nMax % 3600},
            {"11;9223372036854770001", 9223372036854770400},
            {"11;9223372036854774000", 9223372036854774000},
            {"11;-9223372036854775808", std::numeric_limits<qint64>::min()},
            {"11;99999999999999999999", 0}, // not a number: no delay
        };
        for (const SCase& c : cases) {
            CSerials delays;
            CSerial::BuildFromPredecessorText(delays, pC, 0, map, QString::fromLatin1(c.pszText), false);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszText, qsizetype(1), delays.GetCount());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszText, c.nDelay, delays.GetHead()->m_nDelayTime);
            delays.RemoveAllDelete();
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CSerialTest, "Model");
