// The project archive driver: round trips of a project that uses every record, byte
// fixtures of older schemas written field by field, the header's refusals, the clipboard
// entry, the MD5 digest and a fuzz loop over a valid file.
#include "BaseCalss/files/Favorit.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "tests/ModelFixture.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "tests/files/ArchiveBytes.h"
#include "foundation/MD5Context.h"
#include "platform/Archive.h"
#include "platform/ArchiveException.h"
#include "platform/MemFile.h"

#include <cppunit/extensions/HelperMacros.h>

#include <memory>
#include <random>
#include <string>

namespace {

std::string Utf8(const QString& strText)
{
    return strText.toStdString();
}

QByteArray WriteProject(CPack& pack, bool bWithPool, bool bWithBaselines)
{
    pack.SetSortKeyAll(0);
    CMemFile file(4096);
    CArchive ar(&file, CArchive::store);
    pack.Serialize(ar, nullptr, bWithPool, bWithBaselines);
    ar.Close();
    return file.GetData();
}

// Reads into a fresh pack; null when the signature is refused.
std::unique_ptr<CPack> ReadProject(const QByteArray& bytes, bool bWithPool, bool bWithBaselines)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    CMapShapes mapShapes;
    auto pPack = std::make_unique<CPack>();
    if (!pPack->Serialize(ar, &mapShapes, bWithPool, bWithBaselines))
        return nullptr;
    return pPack;
}

CTask* FindTask(const CPack& root, qint64 nId)
{
    CTasks tasks;
    root.GetAllTasks(tasks);
    for (CTask* pTask : tasks) {
        if (pTask->m_nId == nId)
            return pTask;
    }
    return nullptr;
}

int CountOccurrences(const QByteArray& bytes, const QByteArray& part)
{
    int nCount = 0;
    for (qsizetype n = bytes.indexOf(part); n >= 0; n = bytes.indexOf(part, n + 1))
        ++nCount;
    return nCount;
}

QByteArray SignatureBytes()
{
    return CArchiveBytes().Text(QStringLiteral("VELMORAX-PRJ")).m_data;
}

// A project that fills every record of the archive: nested packs, tasks with resource
// records, links of every type, a group, shared assignments, user fields, colours,
// configuration, a saved view, a baseline; the pool comes from the fixture (mode 1).
class CFullProject
{
public:
    CFullProject()
    {
        CPack* pRoot = fx.Root();
        pRoot->m_strSignature[0] = QStringLiteral("Header left");
        pRoot->m_strSignature[5] = QStringLiteral("Footer right");
        pRoot->m_strUserFieldName[0] = QStringLiteral("Cost centre");
        pRoot->m_strUserFieldName[19] = QStringLiteral("Last field");
        pRoot->m_strTextDefaultPosition[0][6] = QStringLiteral("%name%");
        pRoot->m_strTextDefaultPosition[1][2] = QStringLiteral("%code%");
        pRoot->m_timeStatus = July2024(3);
        pRoot->m_timeUpdate = July2024(4);
        pRoot->m_timeRead = July2024(5);
        pRoot->m_timeLastFinish = July2024(20);
        pRoot->m_nCategoryId = 1101;
        pRoot->m_nStatusId = 1101;
        pRoot->m_nCustomerId = 1101;
        pRoot->m_bPortfolio = 1;
        pRoot->m_bCombine = 1;
        pRoot->m_bPrimaryColor = 1;
        pRoot->m_bTrustedScheduling = 1;
        pRoot->m_bRedistributionDynamic = 1;
        pRoot->m_nTypeReference = 2;
        pRoot->m_config->m_nStepTime = 1800;
        pRoot->m_config->m_arrControlConfig[2].m_nWidthLeft = 333;
        pRoot->m_resourceColors.AddTail(new CResourceColor(2, 1101, 0x00AA55));
        auto* pFavorit = new CFavorit;
        pFavorit->m_strName = QStringLiteral("Week view");
        pFavorit->m_typeControl = 2;
        pFavorit->m_timeStart = July2024(1);
        pFavorit->m_timeFinish = July2024(8);
        pFavorit->m_strFilterText = QStringLiteral("Dig");
        pFavorit->m_configControl.Normalize(2); // as a view's layout always is
        pRoot->m_arrFavorit.Add(pFavorit);

        CPack* pA = fx.AddPack(pRoot, 10, July2024(1), July2024(10));
        pA->m_strNotes = QStringLiteral("First line\r\nSecond line");
        pA->m_strCode = QStringLiteral("A");
        pA->m_dPriority = 2.5;
        pA->m_bExpanded = 0;
        CPack* pB = fx.AddPack(pA, 20, July2024(2), July2024(9));
        CTask* p11 = fx.AddTask(pA, 11, July2024(1) + 8 * 3600, 16 * 3600);
        CTask* p12 = fx.AddTask(pA, 12, July2024(3) + 8 * 3600, 8 * 3600);
        CTask* p21 = fx.AddTask(pB, 21, July2024(4) + 8 * 3600, 8 * 3600);
        CTask* p30 = fx.AddTask(pRoot, 30, July2024(5) + 8 * 3600, 8 * 3600);
        CTask* p31 = fx.AddTask(pRoot, 31, July2024(8) + 8 * 3600, 0);

        p11->m_strUserField[0] = QStringLiteral("4711");
        p11->m_strUserField[19] = QStringLiteral("x");
        p11->m_strTextPosition[6] = QStringLiteral("%start%");
        p11->m_colorrefFill = 0x123456;
        p11->m_dPercent = 0.25;
        p11->m_nTimeSheet = 1;
        p11->m_bPrimaryCalendar = 1;
        p11->m_bPrimaryStart = 1;
        p11->m_bFixTime = 1;
        p12->m_bSubItem = 1;
        p21->m_nCalendarId = 2;

        CResource& resource = p11->m_resource;
        resource.m_strPhysicalMetric = QStringLiteral("m3");
        resource.m_dPhysicalVolume = 120.0;
        resource.m_dExtraCost = 99.5;
        auto* pEmployee = new CResourceVirtual(1101);
        pEmployee->SetUtilization(0.5);
        pEmployee->SetVolume(8 * 3600);
        pEmployee->SetNotes(QStringLiteral("morning only"));
        pEmployee->GetCalendarDisables().AddPeriod(July2024(2), July2024(3), 0);
        resource.EditResourceVirtuals(2).AddTail(pEmployee);
        auto* pRole = new CResourceVirtual(11001);
        pRole->SetQuantity(2);
        resource.EditResourceVirtuals(0).AddTail(pRole);
        auto* pMaterial = new CResourceVirtual(11001);
        pMaterial->SetAmount(12.0);
        pMaterial->SetTypeCalculate(typeCalculatePhysicalVolume);
        resource.EditResourceVirtuals(3).AddTail(pMaterial);
        auto* pMachine = new CResourceVirtual(1101);
        pMachine->SetUtilizationAdd(0.25);
        p30->m_resource.EditResourceVirtuals(5).AddTail(pMachine);

        // Links of every type, with the delay forms.
        fx.AddLink(p11, p12, 0)->m_nDelayTime = 3600;
        CSerial* pRelative = fx.AddLink(p12, p21, 1);
        pRelative->m_nTypeDelay = 1;
        pRelative->m_dDelayRelative = 0.5;
        fx.AddLink(p11, p21, 2)->m_colorref = 0x0000FF;
        fx.AddLink(p21, p30, 3)->m_bBold = 1;
        fx.AddLink(p30, p31, 4)->m_nDelayTime = -7200;

        auto* pGroup = new CIncompatibl;
        pGroup->AddTask(p12);
        pGroup->AddTask(p21);
        pGroup->m_nGroupValue = 42;
        pA->m_incompatibls.AddTail(pGroup);

        auto* pShared = new CResourceShared(1101, 1, 1.0);
        pShared->m_strNotes = QStringLiteral("one crane");
        pShared->m_tasks.AddTail(p30);
        pShared->m_tasks.AddTail(p31);
        pRoot->m_resourceShareds[5].AddTail(pShared);
        auto* pSharedRole = new CResourceShared(11001, 2, 0.5);
        pSharedRole->m_tasks.AddTail(p12);
        pA->m_resourceShareds[4].AddTail(pSharedRole);

        fx.AddBaselineCopy();
    }

    CModelFixture fx;
};

} // namespace

class CProjectArchiveTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CProjectArchiveTest);
    CPPUNIT_TEST(testRoundTripGivesIdenticalBytes);
    CPPUNIT_TEST(testRoundTripKeepsTheTree);
    CPPUNIT_TEST(testEntryVariants);
    CPPUNIT_TEST(testSubPackAloneHasHeader);
    CPPUNIT_TEST(testClipboardEntry);
    CPPUNIT_TEST(testBadSignatureLeavesPack);
    CPPUNIT_TEST(testSchemaRange);
    CPPUNIT_TEST(testSchema8Fixture);
    CPPUNIT_TEST(testSubPackConfigurations);
    CPPUNIT_TEST(testSchema46Fixture);
    CPPUNIT_TEST(testDeepNestingRefused);
    CPPUNIT_TEST(testMd5);
    CPPUNIT_TEST(testFuzzRefusedCleanly);
    CPPUNIT_TEST_SUITE_END();

public:
    void testRoundTripGivesIdenticalBytes()
    {
        CFullProject project;
        const QByteArray bytesFirst = WriteProject(*project.fx.Root(), true, true);
        std::unique_ptr<CPack> pRead = ReadProject(bytesFirst, true, true);
        CPPUNIT_ASSERT(pRead);
        const QByteArray bytesSecond = WriteProject(*pRead, true, true);
        CPPUNIT_ASSERT_EQUAL(bytesFirst.size(), bytesSecond.size());
        CPPUNIT_ASSERT_MESSAGE("write, read, write gives the same bytes", bytesFirst == bytesSecond);
        // The project file holds its own header and the baseline's.
        CPPUNIT_ASSERT_EQUAL(2, CountOccurrences(bytesFirst, SignatureBytes()));
    }

    void testRoundTripKeepsTheTree()
    {
        CFullProject project;
        std::unique_ptr<CPack> pRead = ReadProject(WriteProject(*project.fx.Root(), true, true), true, true);
        CPPUNIT_ASSERT(pRead);
        const CPack& root = *pRead;
        CPack* pA = root.m_packs.GetHead();
        CPack* pB = pA->m_packs.GetHead();
        CTask* p11 = FindTask(root, 11);
        CTask* p12 = FindTask(root, 12);
        CTask* p21 = FindTask(root, 21);
        CTask* p30 = FindTask(root, 30);
        CPPUNIT_ASSERT(p11 && p12 && p21 && p30);

        struct SCase {
            const char* pszName;
            qint64 nExpected;
            qint64 nActual;
        };
        const SCase cases[] = {
            {"pool mode after reading", 0, root.m_nReferenceMode},
            {"private pool", 1, root.m_pReference != nullptr && root.m_pReference != project.fx.Pool()},
            {"type reference", 2, root.m_nTypeReference},
            {"selected baseline", 1, root.m_nPlanSelect},
            {"status date", July2024(3), root.m_timeStatus},
            {"update time", July2024(4), root.m_timeUpdate},
            {"customer", 1101, root.m_nCustomerId},
            {"dynamic redistribution", 1, root.m_bRedistributionDynamic},
            {"step time", 1800, root.m_config->m_nStepTime},
            {"layout width", 333, root.m_config->m_arrControlConfig[2].m_nWidthLeft},
            {"saved views", 1, root.m_arrFavorit.GetSize()},
            {"saved view start", July2024(1), root.m_arrFavorit.GetAt(0)->m_timeStart},
            {"resource colours", 1, root.m_resourceColors.GetCount()},
            {"sub-pack id", 10, pA->m_nId},
            {"sub-pack parent", 1, pA->m_pParent == &root},
            {"open state is not carried", 1, pA->m_bExpanded},
            {"nested pack id", 20, pB->m_nId},
            {"nested pack parent", 1, pB->m_pParent == pA},
            {"task parent", 1, p21->m_pParent == pB},
            {"root links", 2, root.m_serials.GetCount()},
            {"pack A links", 3, pA->m_serials.GetCount()},
            {"outgoing of 11", 2, p11->m_serialsNext.GetCount()},
            {"incoming of 21", 2, p21->m_serialsPrevious.GetCount()},
            {"group in pack A", 1, pA->m_incompatibls.GetCount()},
            {"group value", 42, pA->m_incompatibls.GetHead()->m_nGroupValue},
            {"group of 21", 1, p21->m_pIncompatibl == pA->m_incompatibls.GetHead()},
            {"shared machines", 1, root.m_resourceShareds[5].GetCount()},
            {"shared tasks", 2, root.m_resourceShareds[5].GetHead()->m_tasks.GetCount()},
            {"shared machine roles of A", 1, pA->m_resourceShareds[4].GetCount()},
            {"employee assignment volume", 8 * 3600, p11->m_resource.GetResourceVirtuals(2).GetHead()->GetVolume()},
            {"calendar disables", 1, p11->m_resource.GetResourceVirtuals(2).GetHead()->GetCalendarDisables().GetCount()},
            {"machine assignment", 1, p30->m_resource.GetResourceVirtuals(5).GetCount()},
            {"time sheet flag", 1, p11->m_nTimeSheet},
            {"fixed", 1, p11->m_bFixTime},
            {"sub item", 1, p12->m_bSubItem},
            {"calendar", 2, p21->m_nCalendarId},
            {"fill colour", 0x123456, qint64(p11->m_colorrefFill)},
            {"baselines", 1, root.m_plans.GetCount()},
            {"baseline id", 1, root.m_plans.GetHead()->m_nId},
            {"baseline tasks", 5, root.m_plans.GetHead()->m_pack.GetTaskCount()},
            {"baseline pool mode", 0, root.m_plans.GetHead()->m_pack.m_nReferenceMode},
        };
        for (const SCase& item : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, item.nExpected, item.nActual);

        CPPUNIT_ASSERT_EQUAL(std::string("Footer right"), Utf8(root.m_strSignature[5]));
        CPPUNIT_ASSERT_EQUAL(std::string("Last field"), Utf8(root.m_strUserFieldName[19]));
        CPPUNIT_ASSERT_EQUAL(std::string("First line\r\nSecond line"), Utf8(pA->m_strNotes));
        CPPUNIT_ASSERT_EQUAL(std::string("4711"), Utf8(p11->m_strUserField[0]));
        CPPUNIT_ASSERT_EQUAL(std::string("%start%"), Utf8(p11->m_strTextPosition[6]));
        CPPUNIT_ASSERT_EQUAL(Utf8(project.fx.Root()->m_packs.GetHead()->m_strUUID), Utf8(pA->m_strUUID));
        CPPUNIT_ASSERT_EQUAL(std::string("Baseline 1"), Utf8(root.m_plans.GetHead()->m_strName));
        CPPUNIT_ASSERT_EQUAL(0.25, p11->m_dPercent);
        CPPUNIT_ASSERT_MESSAGE("resource record equal",
                               p11->m_resource.IsEqual(FindTask(*project.fx.Root(), 11)->m_resource));
        // The read pool is a pool: the employee of the assignment is found in it.
        CPPUNIT_ASSERT(root.m_pReference->IsResourceExists(2, 1101));
    }

    void testEntryVariants()
    {
        // The undo step and the baseline copy leave out the baselines or the pool.
        CFullProject project;
        CPack& root = *project.fx.Root();
        const QByteArray bytesFile = WriteProject(root, true, true);
        const QByteArray bytesUndo = WriteProject(root, false, true);
        const QByteArray bytesCopy = WriteProject(root, true, false);
        const QByteArray bytesBare = WriteProject(root, false, false);
        CPPUNIT_ASSERT(bytesUndo.size() < bytesFile.size());
        CPPUNIT_ASSERT(bytesCopy.size() < bytesFile.size());
        CPPUNIT_ASSERT(bytesBare.size() < bytesUndo.size() && bytesBare.size() < bytesCopy.size());
        CPPUNIT_ASSERT_EQUAL(1, CountOccurrences(bytesBare, SignatureBytes()));

        std::unique_ptr<CPack> pUndo = ReadProject(bytesUndo, false, true);
        CPPUNIT_ASSERT(pUndo);
        CPPUNIT_ASSERT_EQUAL(1, pUndo->m_nReferenceMode); // no pool read: the constructor's mode
        CPPUNIT_ASSERT(pUndo->m_pReference == nullptr);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), pUndo->m_plans.GetCount());
        CPPUNIT_ASSERT(WriteProject(*pUndo, false, true) == bytesUndo);

        std::unique_ptr<CPack> pCopy = ReadProject(bytesCopy, true, false);
        CPPUNIT_ASSERT(pCopy);
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), pCopy->m_plans.GetCount());
        CPPUNIT_ASSERT_EQUAL(0, pCopy->m_nReferenceMode);

        // Two writes of an unchanged project give the same bytes.
        CPPUNIT_ASSERT(WriteProject(root, false, false) == bytesBare);
    }

    void testSubPackAloneHasHeader()
    {
        CFullProject project;
        CPack* pA = project.fx.Root()->m_packs.GetHead();
        const QByteArray bytesInside = WriteProject(*pA, false, false);
        CPPUNIT_ASSERT(!bytesInside.startsWith(SignatureBytes()));
        CPack* pParent = pA->m_pParent;
        pA->m_pParent = nullptr;
        const QByteArray bytesAlone = WriteProject(*pA, false, false);
        pA->m_pParent = pParent;
        CPPUNIT_ASSERT(bytesAlone.startsWith(SignatureBytes()));
        std::unique_ptr<CPack> pRead = ReadProject(bytesAlone, false, false);
        CPPUNIT_ASSERT(pRead);
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), pRead->GetTaskCount());
        CPPUNIT_ASSERT(pRead->m_pParent == nullptr);
    }

    void testClipboardEntry()
    {
        CFullProject project;
        CPack* pA = project.fx.Root()->m_packs.GetHead();
        CMemFile file(4096);
        {
            CArchive ar(&file, CArchive::store);
            CMapShapes mapUnused;
            CPack::SerializeClipboardSchema(ar, mapUnused);
            pA->Serialize(ar, nullptr, false, false);
            ar.Close();
        }
        const QByteArray bytes = file.GetData();
        CPPUNIT_ASSERT_EQUAL(qint32(127), *reinterpret_cast<const qint32*>(bytes.constData()));
        CPPUNIT_ASSERT_EQUAL(0, CountOccurrences(bytes, SignatureBytes()));

        CMemFile fileRead(bytes);
        CArchive ar(&fileRead, CArchive::load);
        CMapShapes mapShapes;
        CPack::SerializeClipboardSchema(ar, mapShapes);
        CPPUNIT_ASSERT_EQUAL(127u, ar.GetSchema());
        CPPUNIT_ASSERT(mapShapes.PLookup(-1) != nullptr);
        auto pPasted = std::make_unique<CPack>();
        CPPUNIT_ASSERT(pPasted->Serialize(ar, &mapShapes, false, false));
        CPPUNIT_ASSERT_EQUAL(qint64(10), pPasted->m_nId);
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), pPasted->GetTaskCount());
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), pPasted->m_serials.GetCount());
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), pPasted->m_incompatibls.GetCount());

        // A clipboard number outside the readable schemas is refused.
        const QByteArray bytesBad = CArchiveBytes().I32(128).m_data;
        CMemFile fileBad(bytesBad);
        CArchive arBad(&fileBad, CArchive::load);
        CMapShapes mapBad;
        CPPUNIT_ASSERT_THROW(CPack::SerializeClipboardSchema(arBad, mapBad), CArchiveException);
    }

    void testBadSignatureLeavesPack()
    {
        CRecordingMessageBoxPresenter presenter;
        const QByteArray bytes = CArchiveBytes().Text(QStringLiteral("VELMORAX-PRX")).I32(127).I32(0).m_data;
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        CMapShapes mapShapes;
        CPack pack;
        pack.m_strName = QStringLiteral("Untouched");
        pack.m_config->m_nStepTime = 900;
        CPPUNIT_ASSERT(!pack.Serialize(ar, &mapShapes, true, true));
        CPPUNIT_ASSERT_EQUAL(std::string("Untouched"), Utf8(pack.m_strName));
        CPPUNIT_ASSERT_EQUAL(qint64(900), pack.m_config->m_nStepTime);
        CPPUNIT_ASSERT_EQUAL(qint64(1), qint64(presenter.m_requests.size()));
        CPPUNIT_ASSERT_EQUAL(25675, presenter.m_requests[0].nMessageId);
    }

    void testSchemaRange()
    {
        struct SCase {
            const char* pszName;
            qint32 nSchema;
            int nMessageId;
        };
        static const SCase cases[] = {
            {"schema 7", 7, 25685},
            {"schema 0", 0, 25685},
            {"schema 128", 128, 25680},
            {"schema -1 counts as above", -1, 25680},
        };
        for (const SCase& item : cases) {
            CRecordingMessageBoxPresenter presenter;
            const QByteArray bytes = CArchiveBytes().Text(QStringLiteral("VELMORAX-PRJ")).I32(item.nSchema).m_data;
            CMemFile file(bytes);
            CArchive ar(&file, CArchive::load);
            CMapShapes mapShapes;
            CPack pack;
            int nCause = -1;
            try {
                pack.Serialize(ar, &mapShapes, true, true);
            } catch (const CArchiveException& e) {
                nCause = e.m_cause;
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, int(CArchiveException::badIndex), nCause);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, qint64(1), qint64(presenter.m_requests.size()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, item.nMessageId, presenter.m_requests[0].nMessageId);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, quint32(item.nSchema), quint32(ar.GetSchema()));
        }
    }

    // Only a root's configuration is used: sub-packs carry one only when it was changed or
    // a file gave them one; one never made is written as the defaults and reads back as
    // such, one that was changed keeps its values.
    void testSubPackConfigurations()
    {
        CModelFixture fx;
        CPack* pPlain = fx.AddPack(fx.Root(), 10);
        CPack* pChanged = fx.AddPack(fx.Root(), 20);
        CPPUNIT_ASSERT(!pPlain->m_config.IsMade());
        CPPUNIT_ASSERT_EQUAL(qint64(3600), static_cast<const CPack*>(pPlain)->m_config->m_nStepTime);
        CPPUNIT_ASSERT_MESSAGE("reading does not make it", !pPlain->m_config.IsMade());
        CPPUNIT_ASSERT_MESSAGE("a sub-pack answers with the root's", pPlain->GetConfig() == &fx.Root()->m_config.Get());
        CPPUNIT_ASSERT(!pPlain->m_config.IsMade());
        pChanged->m_config->m_nStepTime = 900;
        pChanged->m_config->m_arrControlConfig[2].m_nWidthLeft = 444;
        CPPUNIT_ASSERT(pChanged->m_config.IsMade());

        const QByteArray bytes = WriteProject(*fx.Root(), false, true);
        std::unique_ptr<CPack> pRead = ReadProject(bytes, false, true);
        CPPUNIT_ASSERT(pRead);
        const CPack* pPlainRead = pRead->m_packs.GetHead();
        const CPack* pChangedRead = pRead->m_packs.GetTail();
        CPPUNIT_ASSERT_EQUAL(qint64(3600), pPlainRead->m_config->m_nStepTime);
        CPPUNIT_ASSERT_EQUAL(qint64(900), pChangedRead->m_config->m_nStepTime);
        CPPUNIT_ASSERT_EQUAL(444, pChangedRead->m_config->m_arrControlConfig[2].m_nWidthLeft);
        CPPUNIT_ASSERT_MESSAGE("write, read, write gives the same bytes", WriteProject(*pRead, false, true) == bytes);

        // A copy of a pack copies a made configuration and leaves an unmade one unmade.
        CPack copy;
        copy.m_config->m_nStepTime = 60;
        copy.m_config.CopyFrom(pPlain->m_config);
        CPPUNIT_ASSERT(!copy.m_config.IsMade());
        copy.m_config.CopyFrom(pChanged->m_config);
        CPPUNIT_ASSERT_EQUAL(qint64(900), static_cast<const CPack&>(copy).m_config->m_nStepTime);
    }

    // Schema 8, the oldest: 32-bit values everywhere, one footer text, a corridor list,
    // percentages as integers, no configuration; a narrow pool text.
    void testSchema8Fixture()
    {
        const QByteArray poolXml = "<?xml version=\"1.0\"?><kalmoro_reference version=\"5\"><calendars max_id=\"1\">"
                                   "<calendar id=\"1\" name=\"Standard\"/></calendars></kalmoro_reference>";
        auto shape = [](CArchiveBytes& b, quint32 nParent, const QString& strName, quint32 nId, const QString& strNotes,
                        quint32 nWbs, qint32 nCalendar, qint32 bFix) {
            b.U32(nParent).Text(strName).U32(nId).U32(1719820800).U32(1719849600).I32(5).I32(6).Text(strNotes);
            b.U32(nWbs).I32(nCalendar).I32(bFix);
        };
        auto task = [&shape](CArchiveBytes& b, quint32 nParent, const QString& strName, quint32 nId, qint32 nPercent,
                             bool bAssignment) {
            shape(b, nParent, strName, nId, QString(), 1, 0, 1);
            b.I32(nPercent).I32(0).I32(1).I32(0).I32(0);
            // Resource record: duration, extra cost, its basis, lists of kinds 0-4.
            b.U32(28800).D(12.5).I32(2);
            b.I32(0).I32(0);
            if (bAssignment)
                b.I32(1).I32(1101).I32(2).D(0.5).U32(14400).D(1.0).D(3.0);
            else
                b.I32(0);
            b.I32(0).I32(0);
        };
        CArchiveBytes b;
        b.Text(QStringLiteral("VELMORAX-PRJ")).I32(8).U32(1800).U32(3).U32(77).Narrow(poolXml);
        // Root settings and shape.
        b.Text(QStringLiteral("Footer")).U32(1720000000);
        shape(b, 0, QStringLiteral("Old project"), 1, QStringLiteral("line1\nline2"), 0, 1, 0);
        // One sub-pack with one task.
        b.I32(1);
        b.Text(QString()).U32(0);
        shape(b, 1, QStringLiteral("Phase"), 2, QString(), 1, 0, 0);
        b.I32(0).I32(1);
        task(b, 2, QStringLiteral("Dig"), 3, 50, true);
        b.I32(0).I32(0).I32(0);            // corridors, links, groups
        b.I32(0).I32(0).I32(0).I32(0).I32(0); // shared lists 0-4
        b.I32(0);                          // baselines (always read below 79)
        // Root tasks.
        b.I32(2);
        task(b, 1, QStringLiteral("Build"), 4, 0, false);
        task(b, 1, QStringLiteral("Check"), 5, 100, false);
        // Corridors: one obsolete record.
        b.I32(1).I32(1).Text(QStringLiteral("corridor")).I32(2).I32(3).I32(2).I32(4).I32(5);
        // Links: 3 -> 4, 4 -> 5 and one from an unknown task.
        b.I32(3);
        b.U32(3).U32(4).I32(0).I32(-3600);
        b.U32(4).U32(5).I32(2).I32(7200);
        b.U32(99).U32(5).I32(0).I32(0);
        // A group with an unknown member.
        b.I32(1).I32(3).U32(3).U32(5).U32(98);
        // Shared lists 0-4: kind 4 lists task 4 and the pack 2 (dropped).
        b.I32(0).I32(0).I32(0).I32(0);
        b.I32(1).I32(11001).I32(1).D(1.0).I64(0).I32(2).U32(4).U32(2);
        b.I32(0);

        std::unique_ptr<CPack> pRead = ReadProject(b.m_data, true, true);
        CPPUNIT_ASSERT(pRead);
        const CPack& root = *pRead;
        CTask* p3 = FindTask(root, 3);
        CTask* p4 = FindTask(root, 4);
        CTask* p5 = FindTask(root, 5);
        CPPUNIT_ASSERT(p3 && p4 && p5);
        struct SCase {
            const char* pszName;
            qint64 nExpected;
            qint64 nActual;
        };
        const SCase cases[] = {
            {"step time from the header", 1800, root.m_config->m_nStepTime},
            {"selected baseline", 3, root.m_nPlanSelect},
            {"status date dropped below 15", 0, root.m_timeStatus},
            {"type reference below 19", 1, root.m_nTypeReference},
            {"pool mode", 0, root.m_nReferenceMode},
            {"last finish", 1720000000, root.m_timeLastFinish},
            {"sub-packs", 1, root.m_packs.GetCount()},
            {"a sub-pack makes no configuration of its own", 0, root.m_packs.GetHead()->m_config.IsMade()},
            {"task start", 1719820800, p3->m_timeStart},
            {"task percent", 50, qRound(p3->m_dPercent * 100)},
            {"fixed", 1, p3->m_bFixTime},
            {"primary calendar", 1, p3->m_bPrimaryCalendar},
            {"duration", 28800, p3->m_resource.GetDuration()},
            {"employee volume", 14400, p3->m_resource.GetResourceVirtuals(2).GetHead()->GetVolume()},
            {"links kept", 2, root.m_serials.GetCount()},
            {"delay sign-extended", -3600, root.m_serials.GetHead()->m_nDelayTime},
            {"link type", 2, root.m_serials.GetTail()->m_nTypeLink},
            {"incoming of 5", 1, p5->m_serialsPrevious.GetCount()},
            {"group members", 2, root.m_incompatibls.GetHead()->m_tasks.GetCount()},
            {"group of 3", 1, p3->m_pIncompatibl != nullptr},
            {"shared entries", 1, root.m_resourceShareds[4].GetCount()},
            {"shared tasks", 1, root.m_resourceShareds[4].GetHead()->m_tasks.GetCount()},
        };
        for (const SCase& item : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, item.nExpected, item.nActual);
        CPPUNIT_ASSERT_EQUAL(std::string("Footer"), Utf8(root.m_strSignature[3]));
        CPPUNIT_ASSERT_EQUAL(std::string("line1\r\nline2"), Utf8(root.m_strNotes));
        CPPUNIT_ASSERT_EQUAL(12.5, p4->m_resource.m_dExtraCost);
        CPPUNIT_ASSERT(root.m_pReference->GetCalendar(1, 1, 6, 0) != nullptr);
        // It is written back as schema 127.
        const QByteArray bytesNew = WriteProject(*pRead, true, true);
        CPPUNIT_ASSERT(ReadProject(bytesNew, true, true) != nullptr);
    }

    // Schema 46: 32-bit ids, times, WBS codes and delays; ids up to 64 wrap to negative;
    // a configuration block that is read and replaced by the defaults.
    void testSchema46Fixture()
    {
        auto shape = [](CArchiveBytes& b, quint32 nParent, const QString& strName, quint32 nId, quint32 timeStart) {
            b.U32(nParent).Text(strName).U32(nId).U32(timeStart).U32(timeStart + 3600).I32(0).I32(0).Text(QString());
            b.U32(1).I32(0).I32(0).I32(0);        // WBS, calendar, fixed, sub item
            b.Texts(9).Text(QStringLiteral("uf")); // 10 user fields
            b.I32(0xFFFFFF).Texts(5);             // fill colour, 5 text positions
        };
        auto task = [&shape](CArchiveBytes& b, quint32 nId, quint32 timeStart) {
            shape(b, 1, QStringLiteral("Task"), nId, timeStart);
            b.D(0.75).I32(0).I32(0).I32(1).I64(0);
            b.Text(QStringLiteral("t")).D(2.0).D(10.0).U32(7200).U32(3600).D(0.0).I32(0);
            b.D(5.0).U32(86400).U32(1720000000).I32(9).I32(1).I32(0);
            b.I32(0).I32(0).I32(0).I32(0).I32(0).I32(0);
        };
        CArchiveBytes b;
        b.Text(QStringLiteral("VELMORAX-PRJ")).I32(46);
        // Settings.
        b.U32(5).U32(0xF0000000u);
        b.Texts(6, QStringLiteral("sig")).I32(0).I32(0);
        b.Text(QStringLiteral("Field 1")).Texts(9);
        b.I32(1).I32(1101).I32(2).I32(0x112233);
        b.Texts(10);
        b.U32(0xFFFFFFF0u);
        b.I32(0).I32(3).I32(4);
        // Configuration of schema 46: scales, step, edit flags, 15 layout records.
        b.I32(3).I32(3).I32(0).I32(0).I32(0).I32(9).D(5.0).U32(900).I32(0).I32(1);
        for (int n = 0; n < 15; ++n) {
            b.I32(999).I32(99).Text(QStringLiteral("1;2")).Text(QStringLiteral("1;1")).Text(QStringLiteral("0;1"));
            b.I32(20).I32(0).I32(0).I32(0).I32(1).I32(0).I32(1).I32(1).I32(0).I32(2);
        }
        b.I32(1).I32(1).I32(0); // portfolio, primary colour, saved views
        shape(b, 0, QStringLiteral("Project 46"), 1, 1719820800);
        b.I32(0).I32(2);
        task(b, 0xFFFFFFFFu, 0x80000000u);
        task(b, 2, 1719820800);
        b.I32(1).U32(0xFFFFFFFFu).U32(2).I32(3).I32(-7200);
        b.I32(1).I32(2).U32(0xFFFFFFFFu).U32(2).U32(9);
        b.I32(0).I32(0).I32(0).I32(0).I32(0);
        b.I32(1).I32(3).I32(2).D(0.5).I64(0).I32(1).U32(2);
        b.I32(0);

        std::unique_ptr<CPack> pRead = ReadProject(b.m_data, false, true);
        CPPUNIT_ASSERT(pRead);
        const CPack& root = *pRead;
        CTask* pNegative = FindTask(root, -1);
        CTask* p2 = FindTask(root, 2);
        CPPUNIT_ASSERT(pNegative && p2);
        const CConfig configDefault;
        struct SCase {
            const char* pszName;
            qint64 nExpected;
            qint64 nActual;
        };
        const SCase cases[] = {
            {"selected baseline", 5, root.m_nPlanSelect},
            {"status zero-extended", 4026531840LL, root.m_timeStatus},
            {"last finish zero-extended", 4294967280LL, root.m_timeLastFinish},
            {"corridor top", 3, root.m_nCorridorTop},
            {"resource colours", 1, root.m_resourceColors.GetCount()},
            {"portfolio", 1, root.m_bPortfolio},
            {"primary colour", 1, root.m_bPrimaryColor},
            {"default step time", configDefault.m_nStepTime, root.m_config->m_nStepTime},
            {"default layout",
             configDefault.m_arrControlConfig[2].m_nWidthLeft, root.m_config->m_arrControlConfig[2].m_nWidthLeft},
            {"start zero-extended", 2147483648LL, pNegative->m_timeStart},
            {"labour intensity", 7200, pNegative->m_resource.GetLabourIntensity()},
            {"payment date", 1720000000, pNegative->m_resource.m_tPaymentDate},
            {"link from id -1", 1, root.m_serials.GetHead()->m_pStart == pNegative},
            {"link delay", -7200, root.m_serials.GetHead()->m_nDelayTime},
            {"link type", 3, root.m_serials.GetHead()->m_nTypeLink},
            {"group value", 9, root.m_incompatibls.GetHead()->m_nGroupValue},
            {"group members", 2, root.m_incompatibls.GetHead()->m_tasks.GetCount()},
            {"shared machine", 1, root.m_resourceShareds[5].GetHead()->m_tasks.GetCount()},
        };
        for (const SCase& item : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, item.nExpected, item.nActual);
        CPPUNIT_ASSERT_EQUAL(0.75, p2->m_dPercent);
        CPPUNIT_ASSERT_EQUAL(std::string("Field 1"), Utf8(root.m_strUserFieldName[0]));
        CPPUNIT_ASSERT_EQUAL(std::string("uf"), Utf8(p2->m_strUserField[9]));
        CPPUNIT_ASSERT_EQUAL(std::string("sig"), Utf8(root.m_strSignature[5]));
    }

    // Packs nested deeper than any project are refused before the stack runs out; a
    // moderate depth reads.
    void testDeepNestingRefused()
    {
        auto nested = [](int nDepth) {
            CArchiveBytes b;
            b.Text(QStringLiteral("VELMORAX-PRJ")).I32(8).U32(3600).U32(0).U32(0);
            for (int n = 0; n < nDepth; ++n) {
                b.Text(QString()).U32(0);
                b.U32(quint32(n)).Text(QStringLiteral("P")).U32(quint32(n + 1)).U32(0).U32(0).I32(0).I32(0).Text(QString());
                b.U32(1).I32(0).I32(0);
                b.I32(n + 1 < nDepth ? 1 : 0);
            }
            for (int n = 0; n < nDepth; ++n)
                b.I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0);
            return b.m_data;
        };
        std::unique_ptr<CPack> pRead = ReadProject(nested(200), false, true);
        CPPUNIT_ASSERT(pRead);
        const CPack* pDeepest = pRead.get();
        int nLevels = 1;
        while (!pDeepest->m_packs.IsEmpty()) {
            pDeepest = pDeepest->m_packs.GetHead();
            ++nLevels;
        }
        CPPUNIT_ASSERT_EQUAL(200, nLevels);
        CPPUNIT_ASSERT_THROW(ReadProject(nested(5000), false, true), CArchiveException);
    }

    void testMd5()
    {
        CFullProject project;
        CPack& root = *project.fx.Root();
        const QString strDigest = root.GetMD5();
        CPPUNIT_ASSERT_EQUAL(qsizetype(32), strDigest.size());
        CPPUNIT_ASSERT_EQUAL(Utf8(strDigest.toLower()), Utf8(strDigest));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("selected baseline restored", qint64(1), root.m_nPlanSelect);

        // The digest is the MD5 of the bare archive with no baseline selected.
        root.m_nPlanSelect = 0;
        const QByteArray bytes = WriteProject(root, false, false);
        root.m_nPlanSelect = 1;
        MD5Context context;
        context.Update(reinterpret_cast<const unsigned char*>(bytes.constData()), uint32_t(bytes.size()));
        unsigned char digest[16];
        context.Final(digest);
        CPPUNIT_ASSERT_EQUAL(Utf8(MD5Context::DigestText(digest)), Utf8(strDigest));

        root.m_nPlanSelect = 0;
        root.SetSortKeyAll(17);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("independent of baseline and sort keys", Utf8(strDigest), Utf8(root.GetMD5()));
        root.m_packs.GetHead()->m_strName = QStringLiteral("Renamed");
        CPPUNIT_ASSERT_MESSAGE("a change changes the digest", strDigest != root.GetMD5());
    }

    // Random cuts and bit flips of a valid project file are read or refused with the
    // archive exception; a refused read leaves a tree that deletes cleanly.
    void testFuzzRefusedCleanly()
    {
        CRecordingMessageBoxPresenter presenter;
        CFullProject project;
        const QByteArray bytesValid = WriteProject(*project.fx.Root(), true, true);
        std::mt19937 random(20240701);
        int nRefused = 0;
        int nRead = 0;
        for (int n = 0; n < 400; ++n) {
            QByteArray bytes = bytesValid;
            if (n % 2 == 0) {
                bytes.truncate(qsizetype(random() % quint32(bytes.size())));
            } else {
                const int nFlips = 1 + int(random() % 8);
                for (int i = 0; i < nFlips; ++i) {
                    const qsizetype nPos = qsizetype(random() % quint32(bytes.size()));
                    bytes[nPos] = char(quint8(bytes[nPos]) ^ quint8(1u << (random() % 8)));
                }
            }
            CMemFile file(bytes);
            CArchive ar(&file, CArchive::load);
            CMapShapes mapShapes;
            auto pPack = std::make_unique<CPack>();
            try {
                if (pPack->Serialize(ar, &mapShapes, true, true)) {
                    ++nRead;
                    // What was read can be written again.
                    WriteProject(*pPack, false, true);
                } else {
                    ++nRefused; // the signature was hit
                }
            } catch (const CArchiveException&) {
                ++nRefused;
            }
        }
        CPPUNIT_ASSERT_MESSAGE("most damaged files are refused", nRefused > 200);
        CPPUNIT_ASSERT_EQUAL(400, nRefused + nRead);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CProjectArchiveTest, "Model");
