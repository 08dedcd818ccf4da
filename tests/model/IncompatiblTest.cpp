#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/Incompatibls.h"
#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "tests/ModelFixture.h"
#include "foundation/Settings.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlNode.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"

#include <cppunit/extensions/HelperMacros.h>

#include <string>

namespace
{
constexpr qint64 HOUR = 3600;

std::string Ids(const CTasks& tasks)
{
    std::string strText;
    for (const CTask* pTask : tasks)
        strText += std::to_string(pTask->m_nId) + " ";
    return strText;
}
} // namespace

class CIncompatiblTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CIncompatiblTest);
    CPPUNIT_TEST(testMembership);
    CPPUNIT_TEST(testDeletingTaskDissolvesGroup);
    CPPUNIT_TEST(testSortByFinish);
    CPPUNIT_TEST(testCommonPack);
    CPPUNIT_TEST(testLogPen);
    CPPUNIT_TEST(testXmlRoundTrip);
    CPPUNIT_TEST(testArchiveRoundTrip);
    CPPUNIT_TEST(testArchiveOldSchemas);
    CPPUNIT_TEST_SUITE_END();

public:
    void testMembership()
    {
        CModelFixture fx;
        const qint64 t0 = July2024(1) + 8 * HOUR;
        CTask* pA = fx.AddTask(fx.Root(), 11, t0, HOUR);
        CTask* pB = fx.AddTask(fx.Root(), 12, t0, HOUR);
        CTask* pC = fx.AddTask(fx.Root(), 13, t0, HOUR);
        auto* pGroup = new CIncompatibl;
        CPPUNIT_ASSERT_EQUAL(qint64(0), pGroup->m_nGroupValue);
        pGroup->AddTask(pA);
        pGroup->AddTask(pB);
        pGroup->AddTask(pB); // listed once
        CPPUNIT_ASSERT(pA->m_pIncompatibl == pGroup && pB->m_pIncompatibl == pGroup);
        CPPUNIT_ASSERT_EQUAL(std::string("11 12 "), Ids(pGroup->m_tasks));

        // A task joins another group: it leaves the first.
        CIncompatibl other;
        other.AddTask(pB);
        CPPUNIT_ASSERT(pB->m_pIncompatibl == &other);
        CPPUNIT_ASSERT_EQUAL(std::string("11 "), Ids(pGroup->m_tasks));

        pGroup->AddTask(pC);
        pGroup->RemoveTask(pC);
        CPPUNIT_ASSERT(pC->m_pIncompatibl == nullptr);

        // RemoveAll only empties the list.
        other.RemoveAll();
        CPPUNIT_ASSERT(other.m_tasks.IsEmpty());
        CPPUNIT_ASSERT(pB->m_pIncompatibl == &other);
        pB->m_pIncompatibl = nullptr;

        delete pGroup;
        CPPUNIT_ASSERT_MESSAGE("deleting the group clears its members", pA->m_pIncompatibl == nullptr);
    }

    void testDeletingTaskDissolvesGroup()
    {
        CModelFixture fx;
        const qint64 t0 = July2024(1) + 8 * HOUR;
        CTask* pA = fx.AddTask(fx.Root(), 11, t0, HOUR);
        CTask* pB = fx.AddTask(fx.Root(), 12, t0, HOUR);
        CTask* pC = fx.AddTask(fx.Root(), 13, t0, HOUR);
        auto* pGroup = new CIncompatibl;
        pGroup->AddTask(pA);
        pGroup->AddTask(pB);
        pGroup->AddTask(pC);
        fx.Root()->m_incompatibls.AddTail(pGroup);
        fx.Root()->RemoveShape(pB);
        delete pB;
        CPPUNIT_ASSERT(fx.Root()->m_incompatibls.IsEmpty());
        CPPUNIT_ASSERT(pA->m_pIncompatibl == nullptr && pC->m_pIncompatibl == nullptr);
    }

    void testSortByFinish()
    {
        CModelFixture fx;
        const qint64 t0 = July2024(1) + 8 * HOUR;
        struct SMember {
            qint64 nId;
            qint64 nHours;
        };
        const SMember members[] = {{30, 4}, {20, 2}, {12, 4}, {40, 1}, {11, 2}, {50, 8}};
        CIncompatibl group;
        for (const SMember& m : members)
            group.AddTask(fx.AddTask(fx.Root(), m.nId, t0, m.nHours * HOUR));
        group.SortByFinish();
        CPPUNIT_ASSERT_EQUAL(std::string("40 11 20 12 30 50 "), Ids(group.m_tasks));
        CPPUNIT_ASSERT_EQUAL(group.m_tasks.GetHead()->m_timeFinish, group.m_tasks.GetHead()->m_nSortKey);
    }

    void testCommonPack()
    {
        CModelFixture fx;
        const qint64 t0 = July2024(1) + 8 * HOUR;
        CPack* pP = fx.AddPack(fx.Root(), 10);
        CPack* pQ = fx.AddPack(pP, 20);
        CPack* pR = fx.AddPack(pP, 30);
        CIncompatibl group;
        group.AddTask(fx.AddTask(pQ, 21, t0, HOUR));
        group.AddTask(fx.AddTask(pR, 31, t0, HOUR));
        CPPUNIT_ASSERT_MESSAGE("sibling sub-packs: their parent", group.GetCommonPack() == pP);
        group.AddTask(fx.AddTask(fx.Root(), 2, t0, HOUR));
        CPPUNIT_ASSERT_MESSAGE("with a task of the root", group.GetCommonPack() == fx.Root());
        CIncompatibl one;
        one.AddTask(fx.AddTask(pQ, 22, t0, HOUR));
        CPPUNIT_ASSERT(one.GetCommonPack() == pQ);
    }

    void testLogPen()
    {
        const LOGPEN old = g_settings.logpenIncompatibl;
        g_settings.logpenIncompatibl.lopnStyle = 2;
        g_settings.logpenIncompatibl.lopnWidth.x = 3;
        g_settings.logpenIncompatibl.lopnColor = 0x0000FF;
        CIncompatibl group;
        const LOGPEN pen = group.GetLogPen();
        g_settings.logpenIncompatibl = old;
        CPPUNIT_ASSERT_EQUAL(quint32(2), pen.lopnStyle);
        CPPUNIT_ASSERT_EQUAL(qint32(3), pen.lopnWidth.x);
        CPPUNIT_ASSERT_EQUAL(quint32(0x0000FF), pen.lopnColor);
    }

    void testXmlRoundTrip()
    {
        CModelFixture fx;
        const qint64 t0 = July2024(1) + 8 * HOUR;
        CTask* p3 = fx.AddTask(fx.Root(), 3, t0, HOUR);
        CTask* p7 = fx.AddTask(fx.Root(), 7, t0, HOUR);
        CTask* p12 = fx.AddTask(fx.Root(), 12, t0, HOUR);
        CIncompatibl group;
        group.AddTask(p3);
        group.AddTask(p7);
        group.AddTask(p12);
        group.m_nGroupValue = 99; // not part of the XML element
        const CXmlDocument document = CXmlDocument::Create();
        CPPUNIT_ASSERT(document.LoadXml(u"<project/>"));
        group.SaveXML(document.GetDocumentElement());
        const CXmlNode element = document.GetDocumentElement().SelectSingleNode(u"incompatible");
        CPPUNIT_ASSERT(!element.IsNull());
        CPPUNIT_ASSERT_EQUAL(std::string("3 7 12"), element.GetAttribute(u"idrefs_tasks").toStdString());
        CPPUNIT_ASSERT_EQUAL(1, element.GetAttributes().GetLength());

        group.RemoveAll();
        for (CTask* pTask : {p3, p7, p12})
            pTask->m_pIncompatibl = nullptr;
        CMapShapes map;
        map.SetAt(3, p3);
        map.SetAt(12, p12);
        map.SetAt(1, fx.Root());
        element.SetAttribute(u"idrefs_tasks", u"12 99 1 3");
        CIncompatibl read;
        read.LoadXML(element, map);
        CPPUNIT_ASSERT_EQUAL(std::string("12 3 "), Ids(read.m_tasks));
        CPPUNIT_ASSERT(p12->m_pIncompatibl == &read && p3->m_pIncompatibl == &read && p7->m_pIncompatibl == nullptr);
    }

    void testArchiveRoundTrip()
    {
        CModelFixture fx;
        const qint64 t0 = July2024(1) + 8 * HOUR;
        CTask* pA = fx.AddTask(fx.Root(), 11, t0, HOUR);
        CTask* pB = fx.AddTask(fx.Root(), 12, t0, HOUR);
        CTask* pC = fx.AddTask(fx.Root(), 13, t0, HOUR);
        CIncompatibls groups;
        auto* pGroup = new CIncompatibl;
        pGroup->AddTask(pB);
        pGroup->AddTask(pA);
        pGroup->m_nGroupValue = 1LL << 40;
        groups.AddTail(pGroup);
        auto* pOrphan = new CIncompatibl;
        pOrphan->AddTask(pC);
        groups.AddTail(pOrphan);
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            groups.Serialize(ar, nullptr);
            ar.Close();
        }
        const QByteArray bytes = file.GetData();
        CPPUNIT_ASSERT_EQUAL(qsizetype(4 + (4 + 16 + 8) + (4 + 8 + 8)), bytes.size());
        groups.RemoveAllDelete();
        CPPUNIT_ASSERT(pA->m_pIncompatibl == nullptr);

        CMapShapes map; // 13 is not there: its group keeps no member and is dropped
        map.SetAt(11, pA);
        map.SetAt(12, pB);
        CMemFile input(bytes);
        CArchive ar(&input, CArchive::load);
        CIncompatibls read;
        read.Serialize(ar, &map);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), read.GetCount());
        CPPUNIT_ASSERT_EQUAL(std::string("12 11 "), Ids(read.GetHead()->m_tasks));
        CPPUNIT_ASSERT_EQUAL(qint64(1) << 40, read.GetHead()->m_nGroupValue);
        CPPUNIT_ASSERT(pA->m_pIncompatibl == read.GetHead());
        CPPUNIT_ASSERT(pC->m_pIncompatibl == nullptr);
        read.RemoveAllDelete();
    }

    void testArchiveOldSchemas()
    {
        CModelFixture fx;
        CTask* pA = fx.AddTask(fx.Root(), 11, July2024(1) + 8 * HOUR, HOUR);
        CMapShapes map;
        map.SetAt(11, pA);
        struct SCase {
            const char* pszName;
            unsigned nSchema;
            qint64 nExpectedValue;
        };
        const SCase cases[] = {{"schema 8: no value", 8, 0}, {"schema 46: 32-bit value", 46, 4000000000LL}};
        for (const SCase& c : cases) {
            CMemFile file;
            {
                CArchive ar(&file, CArchive::store);
                ar.WriteInt32Count(1);
                ar << quint32(11);
                if (c.nSchema >= 9)
                    ar << quint32(4000000000u);
                ar.Close();
            }
            CMemFile input(file.GetData());
            CArchive ar(&input, CArchive::load);
            ar.SetSchema(c.nSchema);
            CIncompatibl group;
            group.Serialize(ar, &map);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string("11 "), Ids(group.m_tasks));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nExpectedValue, group.m_nGroupValue);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qint64(0), ar.GetBytesLeft());
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CIncompatiblTest, "Model");
