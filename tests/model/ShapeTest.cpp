#include "BaseCalss/model/ArrayDBDocument.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/model/DmsDocument.h"
#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceColor.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/model/Shape.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "tests/ModelFixture.h"

#include "foundation/ColorHls.h"
#include "foundation/Settings.h"
#include "foundation/XmlHelpers.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"

#include <QRegularExpression>

#include <cppunit/extensions/HelperMacros.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{
std::string Std(const QString& str)
{
    return str.toStdString();
}

// Settings the shape reads, restored after each test.
class CSettingsGuard
{
public:
    CSettingsGuard() : m_saved(g_settings) {}
    ~CSettingsGuard() { g_settings = m_saved; }

private:
    CSettings m_saved;
};

std::vector<const CShape*> ToVector(const CShapes& list)
{
    std::vector<const CShape*> shapes;
    for (const CShape* pShape : list)
        shapes.push_back(pShape);
    return shapes;
}

QByteArray StoreRecord(CShape& shape)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        shape.Serialize(ar, nullptr);
        ar.Close();
    }
    return file.Detach();
}

void LoadRecord(const QByteArray& bytes, unsigned nSchema, CShape& shape, CMapShapes* pMap)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    ar.SetSchema(nSchema);
    shape.Serialize(ar, pMap);
    CPPUNIT_ASSERT_EQUAL_MESSAGE("record read to its end", qint64(0), ar.GetBytesLeft());
}

CDmsDocument* NewDocument(int nId, const QString& strName, const QString& strDescription)
{
    auto* pDocument = new CDmsDocument;
    pDocument->m_nId = nId;
    pDocument->m_strName = strName;
    pDocument->m_strDescription = strDescription;
    return pDocument;
}
} // namespace

class CShapeTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CShapeTest);
    CPPUNIT_TEST(testNewShape);
    CPPUNIT_TEST(testNavigation);
    CPPUNIT_TEST(testCalendarInheritance);
    CPPUNIT_TEST(testFixedParentTimes);
    CPPUNIT_TEST(testOutlineOrder);
    CPPUNIT_TEST(testUserFieldTexts);
    CPPUNIT_TEST(testUnits);
    CPPUNIT_TEST(testFillColor);
    CPPUNIT_TEST(testPartColor);
    CPPUNIT_TEST(testTextMatch);
    CPPUNIT_TEST(testFilterIntersect);
    CPPUNIT_TEST(testSubItems);
    CPPUNIT_TEST(testRemoveNestedShapes);
    CPPUNIT_TEST(testCopyAndCompare);
    CPPUNIT_TEST(testDocuments);
    CPPUNIT_TEST(testXmlRoundTrip);
    CPPUNIT_TEST(testXmlLoadRules);
    CPPUNIT_TEST(testArchiveRoundTrip);
    CPPUNIT_TEST(testArchiveTextRunsAgainstPlainWrites);
    CPPUNIT_TEST(testArchiveOldSchemas);
    CPPUNIT_TEST_SUITE_END();

public:
    void testNewShape()
    {
        CTask first;
        CTask second;
        CPack pack;
        for (const CShape* pShape : {static_cast<const CShape*>(&first), static_cast<const CShape*>(&pack)}) {
            CPPUNIT_ASSERT_EQUAL(1.0, pShape->m_dPriority);
            CPPUNIT_ASSERT_EQUAL(0, pShape->m_nCalendarId);
            CPPUNIT_ASSERT_EQUAL(-1, pShape->m_nRow);
            CPPUNIT_ASSERT_EQUAL(COLORREF(0xFFFFFF), pShape->m_colorrefFill);
            CPPUNIT_ASSERT_EQUAL(qint64(32503680000), pShape->m_timeDBReserveBefore);
            CPPUNIT_ASSERT_EQUAL(qint64(32503680000), pShape->m_timeDBReserveAfter);
            CPPUNIT_ASSERT_EQUAL(qsizetype(36), pShape->m_strUUID.size());
        }
        CPPUNIT_ASSERT(first.m_strUUID != second.m_strUUID);
        CPPUNIT_ASSERT(first.m_strUUID != pack.m_strUUID);
        // Base answers a task keeps.
        first.m_timeFinish = July2024(5);
        CPPUNIT_ASSERT_EQUAL(July2024(5), first.GetPaymentDate(false));
        CPPUNIT_ASSERT_EQUAL(qint64(8), first.SetViewOrder(7));
        CPPUNIT_ASSERT_EQUAL(qint64(7), first.m_nViewOrder);
    }

    void testNavigation()
    {
        // Portfolio root -> project -> work package -> task.
        CModelFixture fx;
        CPack* pRoot = fx.Root();
        pRoot->m_bPortfolio = 1;
        CPack* pProject = fx.AddPack(pRoot, 10);
        CPack* pPackage = fx.AddPack(pProject, 11);
        CTask* pTask = fx.AddTask(pPackage, 12, July2024(1) + 8 * 3600, 8 * 3600);

        CPPUNIT_ASSERT(pTask->GetProject() == pProject);
        CPPUNIT_ASSERT(pPackage->GetProject() == pProject);
        CPPUNIT_ASSERT(pRoot->GetProject() == pRoot);
        CPPUNIT_ASSERT(pTask->GetRootPack() == pRoot);
        CPPUNIT_ASSERT(pRoot->GetRootPack() == pRoot);
        CPPUNIT_ASSERT(pTask->GetTopSubproject() == pProject);
        CPPUNIT_ASSERT(pProject->GetTopSubproject() == pProject);
        CPPUNIT_ASSERT(pRoot->GetTopSubproject() == pRoot);

        // A combined-project root stops the climb the same way; a plain root does not.
        pRoot->m_bPortfolio = 0;
        CPPUNIT_ASSERT(pTask->GetProject() == pRoot);
        pRoot->m_bCombine = 1;
        CPPUNIT_ASSERT(pTask->GetProject() == pProject);

        // A detached task has no project and no root pack.
        CTask detached;
        CPPUNIT_ASSERT(detached.GetProject() == nullptr);
        CPPUNIT_ASSERT(detached.GetRootPack() == nullptr);
        CPPUNIT_ASSERT(detached.GetTopSubproject() == &detached);

        // Overlap with [from, to) against start and last finish.
        CPPUNIT_ASSERT(pTask->IsOverlapping(July2024(1), July2024(2)));
        CPPUNIT_ASSERT(!pTask->IsOverlapping(July2024(2), July2024(3)));
        CPPUNIT_ASSERT(!pTask->IsOverlapping(July2024(1), July2024(1) + 8 * 3600));
    }

    void testCalendarInheritance()
    {
        CModelFixture fx;
        CPack* pPack = fx.AddPack(fx.Root(), 10);
        CTask* pTask = fx.AddTask(pPack, 11, July2024(1) + 8 * 3600, 3600);
        struct SCase {
            const char* name;
            int nRoot;
            int nPack;
            int nTask;
            bool bInherited;
            int nExpected;
        };
        static const SCase cases[] = {
            {"own value without the flag", 1, 2, 0, false, 0},
            {"own value with the flag", 1, 2, 3, true, 3},
            {"parent's value", 1, 2, 0, true, 2},
            {"root's value", 1, 0, 0, true, 1},
            {"all zero", 0, 0, 0, true, 0},
        };
        for (const SCase& c : cases) {
            fx.Root()->m_nCalendarId = c.nRoot;
            pPack->m_nCalendarId = c.nPack;
            pTask->m_nCalendarId = c.nTask;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nExpected, pTask->GetCalendarId(c.bInherited));
        }
    }

    void testFixedParentTimes()
    {
        CModelFixture fx;
        fx.Root()->m_timeStart = July2024(1);
        fx.Root()->m_timeFinish = July2024(31);
        CPack* pPack = fx.AddPack(fx.Root(), 10, July2024(3), July2024(20));
        CTask* pTask = fx.AddTask(pPack, 11, July2024(4) + 8 * 3600, 3600);
        CPPUNIT_ASSERT_EQUAL(July2024(1), pTask->GetFixedParentStart());
        CPPUNIT_ASSERT_EQUAL(July2024(31), pTask->GetFixedParentFinish());
        pPack->m_bFixTime = 1;
        CPPUNIT_ASSERT_EQUAL(July2024(3), pTask->GetFixedParentStart());
        CPPUNIT_ASSERT_EQUAL(July2024(20), pTask->GetFixedParentFinish());
        pTask->m_bFixTime = 1;
        CPPUNIT_ASSERT_EQUAL(July2024(4) + 8 * 3600, pTask->GetFixedParentStart());
    }

    void testOutlineOrder()
    {
        // Root: P (WBS 1) with p1 (1) and p2 (2); task a (2); task b (3, changed to 2 below).
        CModelFixture fx;
        CPack* pRoot = fx.Root();
        CPack* pP = fx.AddPack(pRoot, 10);
        CTask* p1 = fx.AddTask(pP, 11, July2024(1), 3600);
        CTask* p2 = fx.AddTask(pP, 12, July2024(1), 3600);
        CTask* a = fx.AddTask(pRoot, 13, July2024(1), 3600);
        CTask* b = fx.AddTask(pRoot, 14, July2024(1), 3600);
        b->m_nWbsCode = a->m_nWbsCode;
        struct SCase {
            const char* name;
            const CShape* pFirst;
            const CShape* pSecond;
            bool bLess;
            bool bGreater;
        };
        const SCase cases[] = {
            {"pack before its task", pP, p1, true, false},
            {"task after its pack", p1, pP, false, true},
            {"same shape", p1, p1, false, false},
            {"siblings by WBS code", p1, p2, true, false},
            {"cousins by their ancestors' codes", p2, a, true, false},
            {"root before everything", pRoot, p2, true, false},
            {"equal codes are neither", a, b, false, false},
        };
        for (const SCase& c : cases) {
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bLess, ShapeOutlineLess(c.pFirst, c.pSecond));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bGreater, ShapeOutlineGreater(c.pFirst, c.pSecond));
        }
        // The list's sorted insertion follows the outline.
        CShapes list;
        list.InsertSorted(a);
        list.InsertSorted(p2);
        list.InsertSorted(pP);
        list.InsertSorted(p1);
        const std::vector<const CShape*> expected = {pP, p1, p2, a};
        CPPUNIT_ASSERT(ToVector(list) == expected);
    }

    void testUserFieldTexts()
    {
        CModelFixture fx;
        CPack* pPack = fx.AddPack(fx.Root(), 10);
        CTask* pTask = fx.AddTask(pPack, 11, July2024(1) + 8 * 3600, 3600);
        fx.Root()->m_strUserField[2] = QStringLiteral("%code%*2");
        fx.Root()->m_strUserField[3] = QStringLiteral("plain");
        pTask->m_strCode = QStringLiteral("21");
        pTask->m_strUserField[2] = QStringLiteral("hidden");
        pTask->m_strUserField[3] = QStringLiteral("shown");

        CPPUNIT_ASSERT(pTask->GetUserFieldType(2));
        CPPUNIT_ASSERT(!pTask->GetUserFieldType(3));
        CPPUNIT_ASSERT(!pTask->GetUserFieldType(20));

        struct SCase {
            const char* name;
            int nIndex;
            bool bFormatted;
            double dValue;
            const char* pszExpected;
        };
        const double dInfinity = std::numeric_limits<double>::infinity();
        const SCase cases[] = {
            {"unformatted formula field shows its own text", 2, false, 42.0, "hidden"},
            {"formula value", 2, true, 42.0, "42"},
            {"fractional value", 2, true, 2.5, "2.5"},
            {"negative value", 2, true, -3.0, "-3"},
            {"plus infinity shows nothing", 2, true, dInfinity, ""},
            {"minus infinity shows nothing", 2, true, -dInfinity, ""},
            {"undefined value shows nothing", 2, true, std::numeric_limits<double>::quiet_NaN(), ""},
            {"value 0 shows the expanded formula", 2, true, 0.0, "21*2"},
            {"plain field", 3, true, 5.0, "shown"},
        };
        for (const SCase& c : cases) {
            pTask->m_dUserField[c.nIndex] = c.dValue;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, std::string(c.pszExpected),
                                         Std(pTask->GetUserFieldText(c.nIndex, c.bFormatted)));
        }
    }

    void testUnits()
    {
        // 16 working hours on the fixture's 8-hour days, a quarter done.
        CModelFixture fx;
        CTask* pTask = fx.AddTask(fx.Root(), 11, July2024(1) + 8 * 3600, 16 * 3600);
        pTask->m_dPercent = 0.25;
        CPPUNIT_ASSERT_EQUAL(qint64(4 * 3600), pTask->GetDurationDone());
        CPPUNIT_ASSERT_EQUAL(qint64(12 * 3600), pTask->GetDurationRemaining());

        struct SCase {
            const char* name;
            int nUnit;
            double dDuration;
            double dDone;
            double dRemaining;
        };
        static const SCase cases[] = {
            {"minutes", 0, 960.0, 240.0, 720.0},
            {"hours", 1, 16.0, 4.0, 12.0},
            {"days of 8 hours", 2, 2.0, 0.5, 1.5},
            {"working days", 3, 2.0, 0.5, 1.5},
            {"unknown unit counts seconds", 9, 57600.0, 14400.0, 43200.0},
        };
        for (const SCase& c : cases) {
            fx.Root()->m_config->m_nScalePosDuration = c.nUnit;
            fx.Root()->m_config->m_nScalePosVolume = c.nUnit;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.dDuration, pTask->GetDurationInUnits());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.dDone, pTask->CShape::GetDurationDoneInUnits());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.dRemaining, pTask->CShape::GetDurationRemainingInUnits());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.dDuration, pTask->GetLabourIntensityInUnits());
        }
        // Two decimals: 1000 seconds are 16.67 minutes.
        fx.Root()->m_config->m_nScalePosDuration = 0;
        CTask* pShort = fx.AddTask(fx.Root(), 12, July2024(1) + 8 * 3600, 1000);
        CPPUNIT_ASSERT_EQUAL(16.67, pShort->GetDurationInUnits());
    }

    void testFillColor()
    {
        CSettingsGuard guard;
        g_settings.Task.colorrefFill = 0x00A0B0;
        g_settings.Pack.colorrefFill = 0x30C040;
        CModelFixture fx;
        CPack* pRoot = fx.Root();
        CPack* pPack = fx.AddPack(pRoot, 10);
        CPack* pInner = fx.AddPack(pPack, 11);
        CTask* pTask = fx.AddTask(pInner, 12, July2024(1) + 8 * 3600, 3600);

        CPPUNIT_ASSERT_EQUAL_MESSAGE("task default", COLORREF(0x00A0B0), pTask->GetFillColor());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("pack default", COLORREF(0x30C040), pInner->GetFillColor());

        pPack->m_bPrimaryColor = 1;
        CPPUNIT_ASSERT_EQUAL_MESSAGE("primary pack without colour", COLORREF(0x30C040), pTask->GetFillColor());
        pPack->m_colorrefFill = 0x112233;
        CPPUNIT_ASSERT_EQUAL_MESSAGE("primary pack's colour", COLORREF(0x112233), pTask->GetFillColor());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("primary pack's colour below", COLORREF(0x112233), pInner->GetFillColor());

        pTask->m_colorrefFill = 0x445566;
        CPPUNIT_ASSERT_EQUAL_MESSAGE("own colour first", COLORREF(0x445566), pTask->GetFillColor());

        // The project's colour list: the project's own category is one of its resources.
        pRoot->m_nCategoryId = 5;
        pRoot->m_resourceColors.AddTail(new CResourceColor(typeProjectCategory, 6, 0x010101));
        pRoot->m_resourceColors.AddTail(new CResourceColor(typeProjectCategory, 5, 0x020202));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("first listed resource in use", COLORREF(0x020202), pRoot->GetFillColor());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("own colour before the list", COLORREF(0x445566), pTask->GetFillColor());

        // Read-only projects are grey: luminance 160 of 0x808080.
        g_settings.Editor.bReadOnlyColorGray = true;
        pRoot->m_bReadOnly = 1;
        CPPUNIT_ASSERT_EQUAL_MESSAGE("read-only grey", COLORREF(0xAAAAAA), pTask->GetFillColor());
        g_settings.Editor.bReadOnlyColorGray = false;
        CPPUNIT_ASSERT_EQUAL_MESSAGE("grey switched off", COLORREF(0x445566), pTask->GetFillColor());
    }

    void testPartColor()
    {
        CSettingsGuard guard;
        g_settings.colorrefPercent = 0x0000FF;
        g_settings.colorrefCritical = 0x354BEA;
        g_settings.colorrefDifferenz = 0xDDF2FF;
        g_settings.bDrawCritical[2] = true;
        CModelFixture fx;
        CTask* pTask = fx.AddTask(fx.Root(), 11, July2024(1) + 8 * 3600, 3600);
        const COLORREF fill = 0x3080C0;
        pTask->m_colorrefFill = fill;

        quint8 nHue = 0;
        quint8 nLum = 0;
        quint8 nSat = 0;
        RgbToHls(fill, nHue, nLum, nSat);
        const COLORREF pale = HlsToRgb(nHue, 180, 50);
        const COLORREF darker = HlsToRgb(nHue, std::min(nLum - 20, 100), nSat);
        const COLORREF lighterBorder = HlsToRgb(nHue, nLum - 10, nSat);
        RgbToHls(0xDDF2FF, nHue, nLum, nSat);
        const COLORREF difference = HlsToRgb(nHue, std::clamp(nLum - 86, 0, 110), nSat);

        struct SCase {
            const char* name;
            int nView;
            int nPart;
            bool bCritical;
            int nPlanState;
            int nBuildMark;
            COLORREF expected;
        };
        const SCase cases[] = {
            {"inner box white in the network", 0, 1, false, 0, 0, 0xFFFFFF},
            {"percent bar", 2, 4, true, 0, 4, 0x0000FF},
            {"critical bar", 2, 0, true, 0, 4, 0x354BEA},
            {"critical flag without a critical task", 2, 0, true, 0, 0, fill},
            {"critical view switch off", 5, 0, true, 0, 4, fill},
            {"baseline part, changed", 2, 7, false, 2, 0, difference},
            {"baseline part, unchanged", 2, 8, false, 0, 0, pale},
            {"network border darkened", 1, 0, false, 0, 0, darker},
            {"bar border darkened", 2, 2, false, 0, 0, darker},
            {"part 3", 2, 3, false, 0, 0, lighterBorder},
            {"bar in the Gantt chart", 2, 0, false, 0, 0, fill},
            {"variance view, unchanged", 3, 1, false, 0, 0, pale},
            {"variance view, changed", 16, 9, false, 1, 0, fill},
            {"unknown part", 2, 5, false, 0, 0, 0},
        };
        for (const SCase& c : cases) {
            pTask->m_nPlanState = c.nPlanState;
            pTask->m_nBuildMark = c.nBuildMark;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.expected, pTask->GetPartColor(c.nView, c.nPart, c.bCritical));
        }

        // A black fill darkened further stays a valid colour (no spill into other bytes).
        pTask->m_colorrefFill = 0x000000;
        pTask->m_nPlanState = 0;
        CPPUNIT_ASSERT_EQUAL(COLORREF(0), pTask->GetPartColor(2, 2, false));
    }

    void testTextMatch()
    {
        CSettingsGuard guard;
        g_settings.Editor.nTypeId = 0;
        CModelFixture fx;
        CTask* pTask = fx.AddTask(fx.Root(), 11, July2024(1) + 8 * 3600, 3600);
        pTask->m_strName = QStringLiteral("Foundation work");
        pTask->m_strCode = QStringLiteral("FW-7");
        pTask->m_strNotes = QStringLiteral("Pour the concrete\r\nslab");
        pTask->m_strUserField[4] = QStringLiteral("Crane");
        pTask->m_arrDBDocument.Add(NewDocument(1, QStringLiteral("plan.pdf"), QStringLiteral("Building Permit")));
        struct SCase {
            const char* name;
            const char* pszText;
            bool bExpected;
        };
        static const SCase cases[] = {
            {"empty text", "", true},
            {"two blanks", "  ", true},
            {"two words in two texts", "foundation SLAB", true},
            {"one word missing", "foundation roof", false},
            {"code", "fw-7", true},
            {"user field", "crane", true},
            {"document name", "PLAN.PDF", true},
            {"document description", "permit", true},
            {"number text", "11", true},
            {"blanks around words", "  work   concrete ", true},
            {"substring of nothing", "xyz", false},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bExpected, pTask->CShape::IsTextMatch(QString::fromUtf8(c.pszText)));
    }

    void testFilterIntersect()
    {
        CModelFixture fx;
        CTask* pTask = fx.AddTask(fx.Root(), 11, July2024(1) + 8 * 3600, 16 * 3600);
        pTask->m_timeFinish = July2024(2) + 17 * 3600;
        CResourceReference* pPool = fx.Pool();
        CResourceFilter filter;
        filter.m_bUseResource = 0;
        const STimeWindow later{July2024(3), July2024(4)};
        const STimeWindow during{July2024(2), July2024(3)};
        const STimeWindow openStart{0, July2024(1)};
        const STimeWindow afterFinish{July2024(2) + 17 * 3600, July2024(3)};

        CPPUNIT_ASSERT(pTask->IsFilterIntersect(pPool, filter, nullptr, QString()));
        CPPUNIT_ASSERT_MESSAGE("window after the task", !pTask->IsFilterIntersect(pPool, filter, &later, QString()));
        CPPUNIT_ASSERT_MESSAGE("window during the task", pTask->IsFilterIntersect(pPool, filter, &during, QString()));
        CPPUNIT_ASSERT_MESSAGE("half-open window restricts nothing",
                               pTask->IsFilterIntersect(pPool, filter, &openStart, QString()));
        CPPUNIT_ASSERT_MESSAGE("window from the finish on",
                               !pTask->IsFilterIntersect(pPool, filter, &afterFinish, QString()));
        CPPUNIT_ASSERT_MESSAGE("text not found",
                               !pTask->IsFilterIntersect(pPool, filter, nullptr, QStringLiteral("nothing")));
        CPPUNIT_ASSERT_MESSAGE("text found", pTask->IsFilterIntersect(pPool, filter, nullptr, QStringLiteral("task")));

        filter.m_bHideTaskCompleted = 1;
        pTask->m_dPercent = 0.999;
        CPPUNIT_ASSERT_MESSAGE("almost complete", pTask->IsFilterIntersect(pPool, filter, nullptr, QString()));
        pTask->m_dPercent = 1.0;
        CPPUNIT_ASSERT_MESSAGE("complete and hidden", !pTask->IsFilterIntersect(pPool, filter, nullptr, QString()));

        // The filter's own shapes always pass.
        filter.m_listShapes.AddTail(pTask);
        CPPUNIT_ASSERT(pTask->IsFilterIntersect(pPool, filter, &later, QStringLiteral("nothing")));
        filter.m_listShapes.RemoveAll();
        filter.m_bHideTaskCompleted = 0;

        // Project kinds: the project's category must be selected.
        fx.Root()->m_nCategoryId = 5;
        filter.AddResource(typeProjectCategory, 5, 1);
        CPPUNIT_ASSERT_MESSAGE("category selected", pTask->IsFilterIntersect(pPool, filter, nullptr, QString()));
        fx.Root()->m_nCategoryId = 6;
        CPPUNIT_ASSERT_MESSAGE("other category", !pTask->IsFilterIntersect(pPool, filter, nullptr, QString()));
    }

    void testSubItems()
    {
        // t1 (WBS 1), t2 and t3 sub items of t1, t4 alone, then pack P.
        CModelFixture fx;
        CPack* pRoot = fx.Root();
        CTask* t1 = fx.AddTask(pRoot, 11, July2024(1), 3600);
        CTask* t2 = fx.AddTask(pRoot, 12, July2024(1), 3600);
        CTask* t3 = fx.AddTask(pRoot, 13, July2024(1), 3600);
        CTask* t4 = fx.AddTask(pRoot, 14, July2024(1), 3600);
        CPack* pP = fx.AddPack(pRoot, 15);
        t2->m_bSubItem = 1;
        t3->m_bSubItem = 1;
        struct SCase {
            const char* name;
            CShape* pShape;
            std::vector<const CShape*> expected;
        };
        const SCase cases[] = {
            {"head of the group", t1, {t1, t2, t3}},
            {"middle of the group", t2, {t1, t2, t3}},
            {"end of the group", t3, {t1, t2, t3}},
            {"task without sub items", t4, {t4}},
            {"pack", pP, {pP}},
        };
        for (const SCase& c : cases) {
            CShapes list;
            c.pShape->GetWithSubItems(list);
            CPPUNIT_ASSERT_MESSAGE(c.name, ToVector(list) == c.expected);
        }
    }

    void testRemoveNestedShapes()
    {
        CModelFixture fx;
        CPack* pRoot = fx.Root();
        CPack* pS = fx.AddPack(pRoot, 10);
        CPack* pInner = fx.AddPack(pS, 11);
        CTask* pDeep = fx.AddTask(pInner, 12, July2024(1), 3600);
        CTask* pTop = fx.AddTask(pRoot, 13, July2024(1), 3600);
        CTask* pInS = fx.AddTask(pS, 14, July2024(1), 3600);
        // A stale mark of an earlier use must not count.
        pInner->m_nSortKey = 1;

        CShapes list;
        list.AddTail(pDeep);
        list.AddTail(pTop);
        list.AddTail(pS);
        list.AddTail(pInS);
        list.RemoveNestedShapes(pRoot);
        const std::vector<const CShape*> expected = {pTop, pS};
        CPPUNIT_ASSERT(ToVector(list) == expected);

        CShapes separate;
        separate.AddTail(pDeep);
        separate.AddTail(pInS);
        separate.RemoveNestedShapes(pRoot);
        const std::vector<const CShape*> both = {pDeep, pInS};
        CPPUNIT_ASSERT(ToVector(separate) == both);
    }

    void testCopyAndCompare()
    {
        CModelFixture fx;
        CPack* pPack = fx.AddPack(fx.Root(), 10);
        CTask* pTask = fx.AddTask(pPack, 11, July2024(1) + 8 * 3600, 3600);
        pTask->m_strNotes = QStringLiteral("notes");
        pTask->m_strUserField[15] = QStringLiteral("fifteen");
        pTask->m_pointPert = POINT{40, 80};
        pTask->m_timeEarliestStart = July2024(9);
        pTask->m_arrDBDocument.Add(NewDocument(3, QStringLiteral("a.txt"), QString()));

        CTask copy;
        copy.CShape::Copy(*pTask);
        CPPUNIT_ASSERT(copy.IsEqualUserFields(*pTask));
        CPPUNIT_ASSERT(copy.m_pParent == pPack);
        CPPUNIT_ASSERT_EQUAL(Std(pTask->m_strUUID), Std(copy.m_strUUID));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("earliest start not copied", qint64(0), copy.m_timeEarliestStart);
        CPPUNIT_ASSERT(copy.m_arrDBDocument.GetAt(0) != pTask->m_arrDBDocument.GetAt(0));

        copy.m_strUserField[15] = QStringLiteral("Fifteen");
        CPPUNIT_ASSERT_MESSAGE("user field 15 differs", !copy.IsEqualUserFields(*pTask));
        copy.m_strUserField[15] = pTask->m_strUserField[15];
        copy.m_arrDBDocument.GetAt(0)->m_strDescription = QStringLiteral("changed");
        CPPUNIT_ASSERT_MESSAGE("document differs", !copy.IsEqualUserFields(*pTask));
        copy.m_pParent = nullptr; // a working copy leaves the tree alone when it goes
    }

    void testDocuments()
    {
        CArrayDBDocument first;
        first.Add(NewDocument(1, QStringLiteral("a"), QStringLiteral("x")));
        first.Add(NewDocument(2, QStringLiteral("b"), QStringLiteral("y")));
        CArrayDBDocument second;
        second.Add(NewDocument(9, QStringLiteral("old"), QString()));
        second.Copy(first);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), second.GetSize());
        CPPUNIT_ASSERT(!second.IsDifferent(first));
        CPPUNIT_ASSERT(second.GetAt(0) != first.GetAt(0));

        struct SCase {
            const char* name;
            void (*change)(CDmsDocument&);
        };
        static const SCase cases[] = {
            {"id", [](CDmsDocument& d) { d.m_nId = 7; }},
            {"folder", [](CDmsDocument& d) { d.m_nFolderId = 3; }},
            {"name case", [](CDmsDocument& d) { d.m_strName = QStringLiteral("B"); }},
            {"size", [](CDmsDocument& d) { d.m_nFileSize = 10; }},
            {"created", [](CDmsDocument& d) { d.m_timeCreated = 1; }},
            {"local file", [](CDmsDocument& d) { d.m_strLocalFile = QStringLiteral("/tmp/f"); }},
        };
        for (const SCase& c : cases) {
            CArrayDBDocument changed;
            changed.Copy(first);
            c.change(*changed.GetAt(1));
            CPPUNIT_ASSERT_MESSAGE(c.name, changed.IsDifferent(first));
        }

        // Remove hands the record to the caller.
        CDmsDocument* pTaken = second.GetAt(0);
        CPPUNIT_ASSERT(second.Remove(pTaken));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), second.GetSize());
        CPPUNIT_ASSERT(second.IsDifferent(first));
        CPPUNIT_ASSERT_EQUAL(std::string("a"), Std(pTaken->m_strName));
        delete pTaken;
        second.RemoveAll();
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), second.GetSize());
    }

    void testXmlRoundTrip()
    {
        CSettingsGuard guard;
        g_settings.Editor.nTypeId = 0;
        CModelFixture fx;
        CPack* pPack = fx.AddPack(fx.Root(), 10);
        CTask* pTask = fx.AddTask(pPack, 11, July2024(1) + 8 * 3600, 3600);
        pTask->m_timeFinish = July2024(1) + 9 * 3600;
        pTask->m_strCode = QStringLiteral("C-1");
        pTask->m_dPriority = 2.5;
        pTask->m_bFixTime = 1;
        pTask->m_bSubItem = 1;
        pTask->m_colorrefFill = 0x102030;
        pTask->m_nViewOrder = 4;
        pTask->m_strUserField[0] = QStringLiteral("first");
        pTask->m_strUserField[19] = QStringLiteral("last\x1e");
        pTask->m_strTextPosition[6] = QStringLiteral("%name%");
        pTask->m_strNotes = QStringLiteral("line 1\r\nends ]]> here");

        CXmlDocument document = CXmlDocument::Create();
        InitDocumentXML(document, u"project");
        const CXmlNode element = document.GetDocumentElement().AppendChild(document.CreateElement(u"task"));
        pTask->CShape::SaveXML(element);

        struct SAttribute {
            const char16_t* pszName;
            const char* pszValue;
        };
        static const SAttribute attributes[] = {
            {u"id", "11"},
            {u"wbs_code", "1"},
            {u"name", "Task 11"},
            {u"priority", "2.5"},
            {u"start_datetime", "2024-07-01T08:00:00"},
            {u"finish_datetime", "2024-07-01T09:00:00"},
            {u"fix_time", "-1"},
            {u"sub_item", "-1"},
            {u"idref_calendar", ""},
            {u"rgb_color", "1056816"},
            {u"user_field_5", ""},
            {u"user_field_19", "last"},
            {u"idref_subproject", "10"},
            {u"view_start", "1719820800"},
            {u"view_order", "4"},
            {u"view_id", "11"},
        };
        for (const SAttribute& a : attributes) {
            const QString strName = QString::fromUtf16(a.pszName);
            CPPUNIT_ASSERT_MESSAGE(Std(strName), HasAttributXML(element, strName));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(Std(strName), std::string(a.pszValue),
                                         Std(GetAttributStringXML(element, strName)));
        }
        CPPUNIT_ASSERT_EQUAL(std::string("notes"), Std(element.GetFirstChild().GetNodeName()));

        // Back through the text form.
        CXmlDocument reread = CXmlDocument::Create();
        CPPUNIT_ASSERT(reread.LoadXml(document.GetXml()));
        const CXmlNode loadedElement = reread.GetDocumentElement().SelectSingleNode(u"task");
        CMapShapes map;
        map.SetAt(10, pPack);
        CTask loaded;
        loaded.LoadXML(loadedElement, map);
        CPPUNIT_ASSERT(loaded.m_pParent == pPack);
        CPPUNIT_ASSERT(map.FindShape(11) == &loaded);
        CPPUNIT_ASSERT_EQUAL(Std(pTask->m_strNotes), Std(loaded.m_strNotes));
        pTask->m_strUserField[19] = QStringLiteral("last");
        loaded.m_nRow = pTask->m_nRow;
        loaded.m_pointPert = pTask->m_pointPert;
        CPPUNIT_ASSERT(loaded.IsEqualUserFields(*pTask));
        loaded.m_pParent = nullptr;

        // Without notes: an empty CDATA section in "notes".
        CTask empty;
        const CXmlNode second = document.GetDocumentElement().AppendChild(document.CreateElement(u"task"));
        empty.CShape::SaveXML(second);
        const CXmlNode notes = second.GetFirstChild();
        CPPUNIT_ASSERT(notes.HasChildNodes());
        CPPUNIT_ASSERT(notes.GetFirstChild().GetNodeType() == EXmlNodeType::CData);
        CPPUNIT_ASSERT(!HasAttributXML(second, u"idref_subproject"));
    }

    void testXmlLoadRules()
    {
        CModelFixture fx;
        CPack* pPack = fx.AddPack(fx.Root(), 10);
        CTask* pOther = fx.AddTask(pPack, 11, July2024(1), 3600);
        struct SCase {
            const char* name;
            const char* pszXml;
            bool bParentBefore; // parent set to the pack before loading
            const CShape* pParentAfter;
            bool bInMap;
            const char* pszNotes;
        };
        const SCase cases[] = {
            {"LF becomes CR LF", "<task id='5' wbs_code='2'><notes><![CDATA[a\nb]]></notes></task>", false, nullptr,
             true, "a\r\nb"},
            {"CR LF stays", "<task id='5' wbs_code='2'><notes><![CDATA[a\r\nb]]></notes></task>", false, nullptr,
             true, "a\r\nb"},
            {"no wbs code: not in the map", "<task id='5'/>", false, nullptr, false, "kept"},
            {"parent is a pack", "<task id='5' wbs_code='1' idref_subproject='10'/>", false, pPack, true, "kept"},
            {"parent id names a task", "<task id='5' wbs_code='1' idref_subproject='11'/>", true, nullptr, true,
             "kept"},
            {"unknown parent id", "<task id='5' wbs_code='1' idref_subproject='99'/>", true, pPack, true, "kept"},
            {"notes without CDATA", "<task id='5' wbs_code='1'><notes>text</notes></task>", false, nullptr, true,
             "kept"},
        };
        for (const SCase& c : cases) {
            CXmlDocument document = CXmlDocument::Create();
            CPPUNIT_ASSERT_MESSAGE(c.name, document.LoadXml(QString::fromUtf8(c.pszXml)));
            CMapShapes map;
            map.SetAt(10, pPack);
            map.SetAt(11, pOther);
            CTask task;
            task.m_strNotes = QStringLiteral("kept");
            task.m_pParent = c.bParentBefore ? pPack : nullptr;
            task.LoadXML(document.GetDocumentElement(), map);
            CPPUNIT_ASSERT_MESSAGE(c.name, task.m_pParent == c.pParentAfter);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bInMap, map.FindShape(5) == &task);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, std::string(c.pszNotes), Std(task.m_strNotes));
            task.m_pParent = nullptr;
        }

        // Defaults of absent attributes.
        CXmlDocument document = CXmlDocument::Create();
        CPPUNIT_ASSERT(document.LoadXml(u"<task user_field_3='value \r\n'/>"));
        CMapShapes map;
        CTask task;
        task.m_colorrefFill = 0;
        task.m_dPriority = 7.0;
        task.LoadXML(document.GetDocumentElement(), map);
        CPPUNIT_ASSERT_EQUAL(qint64(-1), task.m_nId);
        CPPUNIT_ASSERT_EQUAL(qint64(-1), task.m_nWbsCode);
        CPPUNIT_ASSERT_EQUAL(1.0, task.m_dPriority);
        CPPUNIT_ASSERT_EQUAL(COLORREF(0xFFFFFF), task.m_colorrefFill);
        CPPUNIT_ASSERT(task.m_strUUID.isEmpty());
        CPPUNIT_ASSERT_EQUAL(std::string("value"), Std(task.m_strUserField[3]));
        CPPUNIT_ASSERT(map.IsEmpty());
    }

    void testArchiveRoundTrip()
    {
        CModelFixture fx;
        CPack* pPack = fx.AddPack(fx.Root(), 10);
        CTask* pTask = fx.AddTask(pPack, 11, July2024(1) + 8 * 3600, 3600);
        pTask->m_strCode = QStringLiteral("C");
        pTask->m_dPriority = 0.5;
        pTask->m_nCalendarId = 3;
        pTask->m_bFixTime = 1;
        pTask->m_bSubItem = 1;
        pTask->m_colorrefFill = 0x0A0B0C;
        pTask->m_strNotes = QStringLiteral("n\r\nm");
        pTask->m_nSortKey = 77;
        for (int i = 0; i < CShape::nUserFields; ++i)
            pTask->m_strUserField[i] = QStringLiteral("u%1").arg(i);
        for (int i = 0; i < CShape::nTextPositions; ++i)
            pTask->m_strTextPosition[i] = QStringLiteral("p%1").arg(i);

        const QByteArray bytes = StoreRecord(*pTask);
        CMapShapes map;
        map.SetAt(10, pPack);
        CTask loaded;
        LoadRecord(bytes, 127, loaded, &map);
        CPPUNIT_ASSERT(loaded.m_pParent == pPack);
        CPPUNIT_ASSERT(map.FindShape(11) == &loaded);
        CPPUNIT_ASSERT_EQUAL(qint64(77), loaded.m_nSortKey);
        loaded.m_nRow = pTask->m_nRow;
        CPPUNIT_ASSERT(loaded.IsEqualUserFields(*pTask));

        // The same record twice gives the same bytes.
        CPPUNIT_ASSERT(StoreRecord(loaded) == bytes);
        loaded.m_pParent = nullptr;

        // A root record names parent 0; reading it leaves the parent alone.
        CTask root;
        const QByteArray rootBytes = StoreRecord(root);
        CTask rootLoaded;
        CMapShapes emptyMap;
        LoadRecord(rootBytes, 127, rootLoaded, &emptyMap);
        CPPUNIT_ASSERT(rootLoaded.m_pParent == nullptr);
    }

    // Shapes whose user fields and text positions are never set, set and cleared again, or
    // partly set, with uuid texts of every shape, through archives with small and default
    // buffers: the record's bytes equal the fields written one text at a time in the record's
    // order, the uuid as the text it was set from.
    void testArchiveTextRunsAgainstPlainWrites()
    {
        std::mt19937 random(77);
        const auto pick = [&random](unsigned n) { return unsigned(random() % n); };
        // Uuid texts of every shape: none, nil, random digits in lower or upper case with or
        // without braces, mixed case, and texts that are no uuid at all.
        const auto uuidText = [&]() -> QString {
            QString strDigits;
            const bool bNil = pick(6) == 0;
            for (int i = 0; i < 32; ++i) {
                if (i == 8 || i == 12 || i == 16 || i == 20)
                    strDigits += u'-';
                strDigits += bNil ? u'0' : QChar(u"0123456789abcdef"[pick(16)]);
            }
            switch (pick(9)) {
            case 0:
                return QString();
            case 1:
                return strDigits;
            case 2:
                return strDigits.toUpper();
            case 3:
                return u'{' + strDigits + u'}';
            case 4:
                return u'{' + strDigits.toUpper() + u'}';
            case 5: { // one letter of the other case, or all digits when there is no letter
                QString strMixed = strDigits;
                const qsizetype nLetter = strMixed.indexOf(QRegularExpression(QStringLiteral("[a-f]")));
                if (nLetter >= 0)
                    strMixed[nLetter] = strMixed[nLetter].toUpper();
                return strMixed;
            }
            case 6:
                return strDigits.left(int(pick(36)));
            case 7:
                return u'{' + strDigits;
            default:
                return QString(int(1 + pick(300)), QChar(u'a' + char16_t(pick(26))));
            }
        };
        CModelFixture fx;
        CPack* pPack = fx.AddPack(fx.Root(), 10);
        for (int nRun = 0; nRun < 600; ++nRun) {
            CTask task;
            task.m_pParent = pPack;
            task.m_nId = 100 + nRun;
            task.m_strName = pick(4) ? QStringLiteral("Task %1").arg(nRun) : QString();
            task.m_strNotes = pick(3) ? QString() : QStringLiteral("n");
            task.m_strCode = pick(2) ? QString() : QString(int(pick(300)), u'c');
            task.m_colorrefFill = COLORREF(pick(1000));
            const unsigned nFields = pick(4); // 0: never set, 1: set then cleared, else some set
            for (int i = 0; i < CShape::nUserFields && nFields > 0; ++i)
                task.m_strUserField[i] = nFields == 1 || pick(3) ? QString() : QStringLiteral("u%1").arg(pick(50));
            const unsigned nPositions = pick(4);
            for (int i = 0; i < CShape::nTextPositions && nPositions > 0; ++i)
                task.m_strTextPosition[i] = nPositions == 1 || pick(2) ? QString() : QString(int(pick(4)), u'p');
            const QString strUuid = uuidText();
            task.SetUUID(strUuid);
            for (const int nBuffer : {8, 4096}) {
                const auto written = [&](const std::function<void(CArchive&)>& fWrite) {
                    CMemFile file;
                    CArchive ar(&file, CArchive::store, nBuffer);
                    fWrite(ar);
                    ar.Close();
                    return file.Detach();
                };
                const QByteArray record = written([&](CArchive& ar) { task.CShape::Serialize(ar, nullptr); });
                const QByteArray plain = written([&](CArchive& ar) {
                    ar << qint64(pPack->m_nId) << task.m_strName << task.m_nId << task.m_timeStart << task.m_timeFinish
                       << task.m_strNotes << task.m_nWbsCode;
                    ar << qint32(task.m_nCalendarId) << qint32(task.m_bFixTime) << qint32(task.m_bSubItem);
                    ar << task.m_strCode << task.m_dPriority;
                    for (int i = 0; i < CShape::nUserFields; ++i)
                        ar << std::as_const(task.m_strUserField)[i];
                    ar << qint32(task.m_colorrefFill);
                    for (int i = 0; i < CShape::nTextPositions; ++i)
                        ar << std::as_const(task.m_strTextPosition)[i];
                    ar << strUuid << task.m_nSortKey;
                });
                CPPUNIT_ASSERT_MESSAGE("run " + std::to_string(nRun) + " buffer " + std::to_string(nBuffer) + " uuid " +
                                           strUuid.toStdString(),
                                       record == plain);
            }
            task.m_pParent = nullptr;
        }
    }

    void testArchiveOldSchemas()
    {
        // Records as older versions wrote them.
        struct SCase {
            const char* name;
            unsigned nSchema;
            quint64 nParentId;
            quint64 nId;
            qint64 nExpectedId;
            const char* pszNotes;
            const char* pszExpectedNotes;
        };
        static const SCase cases[] = {
            {"schema 8", 8, 10, 5, 5, "a\nb", "a\r\nb"},
            {"schema 46, 32-bit fields", 46, 10, 4000000000u, 4000000000 - 4294967296, "x", "x"},
            {"schema 47, 64-bit fields, ids still 32-bit values", 47, 10, 4000000000u, 4000000000 - 4294967296, "x",
             "x"},
            {"schema 64, id 2^32 - 1", 64, 10, 4294967295u, -1, "a\r\nb", "a\r\nb"},
            {"schema 65, id 2^32 - 1 stays", 65, 10, 4294967295u, 4294967295, "a\nb", "a\r\nb"},
            {"schema 119, five text positions", 119, 10, 6, 6, "a", "a"},
            {"schema 120, seven text positions", 120, 10, 6, 6, "a", "a"},
            {"schema 102 normalises notes", 102, 10, 4294967295u, 4294967295, "a\nb\r\nc", "a\r\nb\r\nc"},
            {"schema 103 keeps notes", 103, 10, 6, 6, "a\nb", "a\nb"},
        };
        CPack pack;
        pack.m_nId = 10;
        for (const SCase& c : cases) {
            const unsigned s = c.nSchema;
            CMemFile file;
            {
                CArchive ar(&file, CArchive::store);
                auto wide = [&](quint64 nValue) {
                    if (s < 47)
                        ar << quint32(nValue);
                    else
                        ar << qint64(nValue);
                };
                wide(c.nParentId);
                ar << QStringLiteral("old");
                wide(c.nId);
                wide(1000);
                wide(2000);
                if (s <= 88)
                    ar << qint32(12) << qint32(34);
                ar << QString::fromUtf8(c.pszNotes);
                wide(3);
                ar << qint32(2) << qint32(1);
                if (s >= 46)
                    ar << qint32(1);
                if (s >= 49)
                    ar << QStringLiteral("code");
                if (s >= 55)
                    ar << 3.5;
                if (s >= 16) {
                    for (int i = 0; i < (s < 78 ? 10 : 20); ++i)
                        ar << QStringLiteral("f%1").arg(i);
                }
                if (s >= 21) {
                    ar << qint32(0x123456);
                    for (int i = 0; i < (s < 120 ? 5 : 7); ++i)
                        ar << QStringLiteral("t%1").arg(i);
                }
                if (s >= 63)
                    ar << QStringLiteral("uuid-text");
                if (s >= 118)
                    ar << qint64(5);
                ar.Close();
            }
            CMapShapes map;
            map.SetAt(10, &pack);
            CTask task;
            const QString strNewUuid = task.m_strUUID;
            LoadRecord(file.Detach(), s, task, &map);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nExpectedId, task.m_nId);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, std::string(c.pszExpectedNotes), Std(task.m_strNotes));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qint64(2000), task.m_timeFinish);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qint64(3), task.m_nWbsCode);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, 2, task.m_nCalendarId);
            CPPUNIT_ASSERT_MESSAGE(c.name, task.m_pParent == &pack);
            CPPUNIT_ASSERT_MESSAGE(c.name, map.FindShape(c.nExpectedId) == &task);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, s <= 88 ? 34 : 0, task.m_pointPert.y);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, s >= 46 ? 1 : 0, task.m_bSubItem);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, std::string(s >= 49 ? "code" : ""), Std(task.m_strCode));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, s >= 55 ? 3.5 : 1.0, task.m_dPriority);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, std::string(s >= 78 ? "f19" : ""), Std(task.m_strUserField[19]));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, COLORREF(s >= 21 ? 0x123456 : 0xFFFFFF), task.m_colorrefFill);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, std::string(s >= 120 ? "t6" : ""), Std(task.m_strTextPosition[6]));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, Std(s >= 63 ? QStringLiteral("uuid-text") : strNewUuid),
                                         Std(task.m_strUUID));
            task.m_pParent = nullptr;
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CShapeTest, "Model");
