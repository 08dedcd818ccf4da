#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/model/Plans.h"
#include "BaseCalss/model/Task.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlNode.h"
#include "platform/Archive.h"
#include "platform/ArchiveException.h"
#include "platform/MemFile.h"

#include <cppunit/extensions/HelperMacros.h>

#include <string>

namespace
{

// Stand-ins for the project files' tree writers: they record their calls and keep a
// baseline's tree as its name and the names of its sub-packs.
struct SCalls {
    int nSaveXml = 0;
    int nLoadXml = 0;
    int nSerialize = 0;
    bool bPlanFlag = false;
    bool bWithPool = false;
    bool bWithBaselines = false;
    QString strElement;
};
SCalls g_calls;

void SaveTreeXml(CPack* pPack, const CXmlNode& element, bool bPlan, bool)
{
    ++g_calls.nSaveXml;
    g_calls.bPlanFlag = bPlan;
    const CXmlNode subproject = element.AppendChild(element.GetOwnerDocument().CreateElement(u"subproject"));
    subproject.SetAttribute(u"name", pPack->m_strName);
}

void LoadTreeXml(CPack* pPack, const CXmlNode& element, CMapShapes*)
{
    ++g_calls.nLoadXml;
    g_calls.strElement = element.GetNodeName();
    pPack->m_strName = element.GetAttribute(u"name");
}

bool SerializeTree(CPack* pPack, CArchive& ar, CMapShapes*, bool bWithPool, bool bWithBaselines)
{
    ++g_calls.nSerialize;
    g_calls.bWithPool = bWithPool;
    g_calls.bWithBaselines = bWithBaselines;
    if (ar.IsStoring()) {
        ar << pPack->m_strName;
        ar.WriteInt32Count(pPack->m_packs.GetCount());
        for (const CPack* pSub : pPack->m_packs)
            ar << pSub->m_strName << pSub->m_strSignature[0];
        ar.WriteInt32Count(pPack->m_plans.GetCount());
        for (const CPlan* pPlan : pPack->m_plans)
            ar << pPlan->m_strName;
        return true;
    }
    ar >> pPack->m_strName;
    const int nPacks = ar.ReadInt32Count();
    for (int n = 0; n < nPacks; ++n) {
        auto* pSub = new CPack;
        ar >> pSub->m_strName >> pSub->m_strSignature[0];
        pSub->m_pParent = pPack;
        pPack->m_packs.AddTail(pSub);
    }
    const int nPlans = ar.ReadInt32Count();
    for (int n = 0; n < nPlans; ++n) {
        auto* pPlan = new CPlan;
        ar >> pPlan->m_strName;
        pPack->m_plans.AddTail(pPlan);
    }
    return true;
}

class CTreeIo
{
public:
    CTreeIo()
    {
        m_old = g_planTreeIo;
        g_planTreeIo.pfnSaveProjectXml = &SaveTreeXml;
        g_planTreeIo.pfnLoadProjectXml = &LoadTreeXml;
        g_planTreeIo.pfnSerializePack = &SerializeTree;
        g_calls = SCalls();
    }
    ~CTreeIo() { g_planTreeIo = m_old; }

private:
    SPlanTreeIo m_old;
};

CPlan* NewPlan(qint64 nId, const QString& strName)
{
    auto* pPlan = new CPlan;
    pPlan->m_nId = nId;
    pPlan->m_strName = strName;
    pPlan->m_strUuid = QStringLiteral("0f0e0d0c-0b0a-4908-8706-050403020100");
    pPlan->m_pack.m_strName = strName + QStringLiteral(" tree");
    pPlan->m_pack.m_strSignature[0] = QStringLiteral("root header");
    auto* pSub = new CPack;
    pSub->m_strName = QStringLiteral("phase");
    pSub->m_strSignature[0] = QStringLiteral("sub header");
    pSub->m_pParent = &pPlan->m_pack;
    pPlan->m_pack.m_packs.AddTail(pSub);
    return pPlan;
}

} // namespace

class CPlanTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPlanTest);
    CPPUNIT_TEST(testSaveXml);
    CPPUNIT_TEST(testLoadXml);
    CPPUNIT_TEST(testXmlWithoutTreeIo);
    CPPUNIT_TEST(testClearSignatures);
    CPPUNIT_TEST(testPlansLookup);
    CPPUNIT_TEST(testArchiveRoundTrip);
    CPPUNIT_TEST(testArchiveOldSchema);
    CPPUNIT_TEST(testArchiveWithoutTreeIo);
    CPPUNIT_TEST_SUITE_END();

public:
    void testSaveXml()
    {
        CTreeIo io;
        std::unique_ptr<CPlan> pPlan(NewPlan(4, QStringLiteral("Baseline <4>")));
        auto* pTask = new CTask;
        pTask->m_pParent = &pPlan->m_pack;
        pTask->m_nViewOrder = 5;
        pPlan->m_pack.m_tasks.AddTail(pTask);
        pPlan->m_pack.m_nViewOrder = 3;
        pPlan->m_pack.m_packs.GetHead()->m_nViewOrder = 9;

        const CXmlDocument document = CXmlDocument::Create();
        CPPUNIT_ASSERT(document.LoadXml(u"<project/>"));
        pPlan->SaveXML(document.GetDocumentElement());
        const CXmlNode element = document.GetDocumentElement().SelectSingleNode(u"plan");
        CPPUNIT_ASSERT(!element.IsNull());
        CPPUNIT_ASSERT_EQUAL(std::string("4"), element.GetAttribute(u"id").toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("Baseline <4>"), element.GetAttribute(u"name").toStdString());
        CPPUNIT_ASSERT_EQUAL(pPlan->m_strUuid.toStdString(), element.GetAttribute(u"uuid").toStdString());
        CPPUNIT_ASSERT_EQUAL(1, g_calls.nSaveXml);
        CPPUNIT_ASSERT(g_calls.bPlanFlag);
        CPPUNIT_ASSERT(!element.SelectSingleNode(u"subproject").IsNull());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("root", qint64(0), pPlan->m_pack.m_nViewOrder);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("task", qint64(0), pTask->m_nViewOrder);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("sub-pack", qint64(0), pPlan->m_pack.m_packs.GetHead()->m_nViewOrder);
    }

    void testLoadXml()
    {
        CTreeIo io;
        const CXmlDocument document = CXmlDocument::Create();
        CPPUNIT_ASSERT(document.LoadXml(
            u"<project><plan id=\"8589934592\" name=\"B2\" uuid=\"u-2\"><subproject name=\"copy\"/></plan>"
            u"<plan name=\"bare\"/></project>"));
        CPlan plan;
        plan.LoadXML(document.GetDocumentElement().SelectSingleNode(u"plan[1]"));
        CPPUNIT_ASSERT_EQUAL(qint64(8589934592LL), plan.m_nId);
        CPPUNIT_ASSERT_EQUAL(std::string("B2"), plan.m_strName.toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("u-2"), plan.m_strUuid.toStdString());
        CPPUNIT_ASSERT_EQUAL(1, g_calls.nLoadXml);
        CPPUNIT_ASSERT_EQUAL(std::string("subproject"), g_calls.strElement.toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("copy"), plan.m_pack.m_strName.toStdString());

        CPlan bare;
        bare.m_nId = 77;
        bare.LoadXML(document.GetDocumentElement().SelectSingleNode(u"plan[2]"));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("id defaults to 0", qint64(0), bare.m_nId);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("no subproject: tree untouched", 1, g_calls.nLoadXml);
        CPPUNIT_ASSERT(bare.m_pack.m_strName.isEmpty());
    }

    void testXmlWithoutTreeIo()
    {
        const SPlanTreeIo old = g_planTreeIo;
        g_planTreeIo = SPlanTreeIo();
        std::unique_ptr<CPlan> pPlan(NewPlan(2, QStringLiteral("B")));
        const CXmlDocument document = CXmlDocument::Create();
        CPPUNIT_ASSERT(document.LoadXml(u"<project/>"));
        pPlan->SaveXML(document.GetDocumentElement());
        const CXmlNode element = document.GetDocumentElement().SelectSingleNode(u"plan");
        g_planTreeIo = old;
        CPPUNIT_ASSERT_EQUAL(std::string("2"), element.GetAttribute(u"id").toStdString());
        CPPUNIT_ASSERT(element.SelectSingleNode(u"subproject").IsNull());
    }

    void testClearSignatures()
    {
        std::unique_ptr<CPlan> pPlan(NewPlan(1, QStringLiteral("B")));
        auto* pDeep = new CPack;
        pDeep->m_strSignature[5] = QStringLiteral("deep footer");
        pDeep->m_pParent = pPlan->m_pack.m_packs.GetHead();
        pPlan->m_pack.m_packs.GetHead()->m_packs.AddTail(pDeep);
        pPlan->ClearSignatures();
        CPPUNIT_ASSERT_EQUAL_MESSAGE("root keeps its texts", std::string("root header"),
                                     pPlan->m_pack.m_strSignature[0].toStdString());
        CPPUNIT_ASSERT(pPlan->m_pack.m_packs.GetHead()->m_strSignature[0].isEmpty());
        CPPUNIT_ASSERT(pDeep->m_strSignature[5].isEmpty());
    }

    void testPlansLookup()
    {
        CPlans plans;
        CPPUNIT_ASSERT_EQUAL(qint64(0), plans.GetMaxId());
        plans.AddTail(NewPlan(3, QStringLiteral("a")));
        plans.AddTail(NewPlan(7, QStringLiteral("b")));
        plans.AddTail(NewPlan(5, QStringLiteral("c")));
        CPPUNIT_ASSERT_EQUAL(qint64(7), plans.GetMaxId());
        CPPUNIT_ASSERT(plans.FindPlan(5) && plans.FindPlan(5)->m_strName == QStringLiteral("c"));
        CPPUNIT_ASSERT(plans.FindPlan(4) == nullptr);
        plans.RemoveAllDelete();
        CPPUNIT_ASSERT(plans.IsEmpty());
    }

    void testArchiveRoundTrip()
    {
        CTreeIo io;
        CPlans plans;
        plans.AddTail(NewPlan(1, QStringLiteral("first")));
        CPlan* pSecond = NewPlan(1LL << 33, QStringLiteral("second"));
        pSecond->m_pack.m_plans.AddTail(NewPlan(9, QStringLiteral("nested")));
        pSecond->m_pack.m_nSortKey = 42;
        plans.AddTail(pSecond);
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            plans.Serialize(ar);
            ar.Close();
        }
        CPPUNIT_ASSERT_EQUAL(2, g_calls.nSerialize);
        CPPUNIT_ASSERT(g_calls.bWithPool && g_calls.bWithBaselines);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("sort keys cleared before writing", qint64(0), pSecond->m_pack.m_nSortKey);
        plans.RemoveAllDelete();

        CMemFile input(file.GetData());
        CArchive ar(&input, CArchive::load);
        CPlans read;
        read.Serialize(ar);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), read.GetCount());
        const CPlan* pRead = read.GetTail();
        CPPUNIT_ASSERT_EQUAL(std::string("second"), pRead->m_strName.toStdString());
        CPPUNIT_ASSERT_EQUAL(qint64(1LL << 33), pRead->m_nId);
        CPPUNIT_ASSERT_EQUAL(std::string("0f0e0d0c-0b0a-4908-8706-050403020100"), pRead->m_strUuid.toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("second tree"), pRead->m_pack.m_strName.toStdString());
        CPPUNIT_ASSERT_MESSAGE("nested baselines deleted", pRead->m_pack.m_plans.IsEmpty());
        CPPUNIT_ASSERT_MESSAGE("sub-pack signatures cleared",
                               pRead->m_pack.m_packs.GetHead()->m_strSignature[0].isEmpty());
        CPPUNIT_ASSERT_EQUAL(qint64(0), ar.GetBytesLeft());
        read.RemoveAllDelete();
    }

    void testArchiveOldSchema()
    {
        CTreeIo io;
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            ar << QStringLiteral("old") << quint32(4000000000u); // schema 46: 32-bit id, no uuid
            ar << QStringLiteral("old tree");
            ar.WriteInt32Count(0);
            ar.WriteInt32Count(0);
            ar.Close();
        }
        CMemFile input(file.GetData());
        CArchive ar(&input, CArchive::load);
        ar.SetSchema(46);
        CPlan plan;
        plan.ReadArchive(ar);
        CPPUNIT_ASSERT_EQUAL(qint64(4000000000LL), plan.m_nId);
        CPPUNIT_ASSERT(plan.m_strUuid.isEmpty());
        CPPUNIT_ASSERT_EQUAL(std::string("old tree"), plan.m_pack.m_strName.toStdString());
        CPPUNIT_ASSERT_EQUAL(qint64(0), ar.GetBytesLeft());
    }

    void testArchiveWithoutTreeIo()
    {
        const SPlanTreeIo old = g_planTreeIo;
        g_planTreeIo = SPlanTreeIo();
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            ar << QStringLiteral("x") << qint64(1) << QStringLiteral("u");
            ar.Close();
        }
        CMemFile input(file.GetData());
        CArchive ar(&input, CArchive::load);
        CPlan plan;
        bool bThrown = false;
        try {
            plan.ReadArchive(ar);
        } catch (const CArchiveException&) {
            bThrown = true;
        }
        g_planTreeIo = old;
        CPPUNIT_ASSERT_MESSAGE("a baseline without its tree is refused, not half read", bThrown);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPlanTest, "Model");
