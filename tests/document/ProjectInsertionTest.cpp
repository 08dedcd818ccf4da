// A project read from a project file and inserted into the open project, as a subproject or
// as tasks: the read (and the renumbering of large ids), the scheduling from the project's
// own start or from the insertion start, the new ids, outline numbers, parents, links,
// groups and UUIDs, and one undo step that restores the project.
#include "BaseCalss/document/ProjectInsertion.h"

#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "foundation/FileUtil.h"
#include "foundation/ResourceStrings.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "tests/document/DocumentFileFixture.h"
#include "tests/files/ArchiveBytes.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <map>
#include <random>
#include <vector>

namespace
{
constexpr int nKindInsert = 23243;

// A project as a project file holds it: root id 0 on the program's pool and calendar 1.
class CSourceProject
{
public:
    CSourceProject()
    {
        m_model.Root()->m_nId = 0;
        m_model.Root()->m_strName = QStringLiteral("Inserted");
        m_model.Root()->SetReference(1, &g_reference);
        m_model.Root()->InvalidateIndex();
    }
    CPack* Root() const { return m_model.Root(); }
    CModelFixture& Model() { return m_model; }
    void Write(const QString& strPath)
    {
        Root()->UpdateTimeFromChildren();
        CDocumentFileFixture::WriteProject(Root(), strPath);
    }

private:
    CModelFixture m_model;
};

// Reads the file into a new pack; fails the test when it cannot.
std::unique_ptr<CPack> Read(const QString& strPath)
{
    auto pPack = std::make_unique<CPack>();
    CPPUNIT_ASSERT_MESSAGE(strPath.toStdString(), CProjectInsertion::ReadProjectFile(strPath, pPack.get()));
    return pPack;
}

std::vector<qint64> TaskIds(const CPack* pPack)
{
    CTasks tasks;
    pPack->GetAllTasks(tasks);
    std::vector<qint64> ids;
    for (const CTask* pTask : tasks)
        ids.push_back(pTask->m_nId);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The tasks of the pack in outline order, by a plain walk over the children sorted by
// their outline numbers.
void OutlineTasks(const CPack* pPack, std::vector<CTask*>& list)
{
    std::vector<CShape*> children;
    for (CTask* pTask : pPack->m_tasks)
        children.push_back(pTask);
    for (CPack* pSub : pPack->m_packs)
        children.push_back(pSub);
    std::stable_sort(children.begin(), children.end(),
                     [](const CShape* a, const CShape* b) { return a->m_nWbsCode < b->m_nWbsCode; });
    for (CShape* pChild : children) {
        if (pChild->IsPack())
            OutlineTasks(static_cast<CPack*>(pChild), list);
        else
            list.push_back(static_cast<CTask*>(pChild));
    }
}

bool IsAncestorOrSelf(const CPack* pPack, const CShape* pShape)
{
    for (const CShape* pNode = pShape; pNode; pNode = pNode->m_pParent) {
        if (pNode == pPack)
            return true;
    }
    return false;
}

// Whole-tree checks: every shape's parent is the pack that lists it, ids and UUIDs are
// unique and found by the index, every link and group lies in a pack above its tasks.
void CheckTree(CPack* pRoot, const std::string& strCase)
{
    CShapes shapes;
    pRoot->GetAllShapes(shapes);
    QSet<qint64> ids{pRoot->m_nId};
    QSet<QString> uuids{pRoot->GetUUID()};
    CPacks packs;
    pRoot->GetAllPacks(packs);
    packs.AddHead(pRoot);
    for (CPack* pPack : packs) {
        QSet<qint64> codes;
        for (CTask* pTask : pPack->m_tasks) {
            CPPUNIT_ASSERT_MESSAGE(strCase + " parent of a task", pTask->m_pParent == pPack);
            codes.insert(pTask->m_nWbsCode);
        }
        for (CPack* pSub : pPack->m_packs) {
            CPPUNIT_ASSERT_MESSAGE(strCase + " parent of a pack", pSub->m_pParent == pPack);
            codes.insert(pSub->m_nWbsCode);
        }
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " outline numbers unique among siblings",
                                     pPack->m_tasks.GetCount() + pPack->m_packs.GetCount(), qsizetype(codes.size()));
        for (CSerial* pSerial : pPack->m_serials) {
            CPPUNIT_ASSERT_MESSAGE(strCase + " link start in the tree",
                                   pRoot->GetTaskById(pSerial->m_pStart->m_nId) == pSerial->m_pStart);
            CPPUNIT_ASSERT_MESSAGE(strCase + " link finish in the tree",
                                   pRoot->GetTaskById(pSerial->m_pFinish->m_nId) == pSerial->m_pFinish);
            CPPUNIT_ASSERT_MESSAGE(strCase + " link held above both tasks",
                                   IsAncestorOrSelf(pPack, pSerial->m_pStart) &&
                                       IsAncestorOrSelf(pPack, pSerial->m_pFinish));
        }
        for (CIncompatibl* pGroup : pPack->m_incompatibls) {
            for (CTask* pTask : pGroup->m_tasks)
                CPPUNIT_ASSERT_MESSAGE(strCase + " group held above its tasks",
                                       IsAncestorOrSelf(pPack, pTask) && pRoot->GetTaskById(pTask->m_nId) == pTask);
        }
    }
    for (CShape* pShape : shapes) {
        CPPUNIT_ASSERT_MESSAGE(strCase + " id unique", !ids.contains(pShape->m_nId));
        ids.insert(pShape->m_nId);
        CPPUNIT_ASSERT_MESSAGE(strCase + " UUID unique", !uuids.contains(pShape->GetUUID()));
        uuids.insert(pShape->GetUUID());
        CPPUNIT_ASSERT_MESSAGE(strCase + " found by id", pRoot->GetShapeById(pShape->m_nId) == pShape);
    }
}

int LinkCount(const CPack* pRoot)
{
    CSerials links;
    pRoot->GetAllSerials(links, 6, false);
    return int(links.GetCount());
}

int GroupCount(const CPack* pRoot)
{
    CIncompatibls groups;
    pRoot->GetAllIncompatibls(groups);
    return int(groups.GetCount());
}
} // namespace

class CProjectInsertionTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CProjectInsertionTest);
    CPPUNIT_TEST(testReadRenumbersLargeIds);
    CPPUNIT_TEST(testUnreadableFiles);
    CPPUNIT_TEST(testSubprojectIdsOutlineAndParent);
    CPPUNIT_TEST(testTasksIdsOutlineLinksAndGroups);
    CPPUNIT_TEST(testScheduleDates);
    CPPUNIT_TEST(testRandomInsertionsKeepTheTreeAndUndo);
    CPPUNIT_TEST_SUITE_END();

public:
    // Largest id 10001: ids by network level (the root 0, the first task of the chain 1)
    // and children sorted; largest id 10000: the ids stay.
    void testReadRenumbersLargeIds()
    {
        CApplicationPoolScope pool;
        QTemporaryDir dir;
        const struct {
            qint64 nLargeId;
            std::vector<qint64> ids;
        } cases[] = {{10000, {5, 10000}}, {10001, {1, 2}}};
        for (const auto& c : cases) {
            CSourceProject source;
            CTask* pLate = source.Model().AddTask(source.Root(), 5, July2024(3) + 8 * nHour, 8 * nHour);
            CTask* pEarly = source.Model().AddTask(source.Root(), c.nLargeId, July2024(1) + 8 * nHour, 8 * nHour);
            source.Model().AddLink(pEarly, pLate);
            const QString strPath = dir.filePath(QStringLiteral("p%1.kpj").arg(c.nLargeId));
            source.Write(strPath);
            std::unique_ptr<CPack> pRead = Read(strPath);
            CPPUNIT_ASSERT(c.ids == TaskIds(pRead.get()));
            CPPUNIT_ASSERT_EQUAL(qint64(0), pRead->m_nId);
            if (c.nLargeId > CProjectInsertion::nMaxKeptId) {
                // The chain's first task became id 1 and leads the sorted list.
                CPPUNIT_ASSERT_EQUAL(qint64(1), pRead->m_tasks.GetHead()->m_nId);
                CPPUNIT_ASSERT_EQUAL(QStringLiteral("Task 10001").toStdString(),
                                     pRead->m_tasks.GetHead()->m_strName.toStdString());
            }
            // The link came along: the task of the later start follows the other.
            for (const CTask* pTask : pRead->m_tasks)
                CPPUNIT_ASSERT_EQUAL(pTask->m_strName == QLatin1String("Task 5") ? 1 : 0,
                                     int(pTask->m_serialsPrevious.GetCount()));
        }
    }

    // A file that cannot be inserted gives false and a text that names the file and why, and
    // shows no box of its own: an empty file, a text, a header of another signature, of a
    // schema too new or too old, a project cut short, a folder and a missing file.
    void testUnreadableFiles()
    {
        CApplicationPoolScope pool;
        CRecordingMessageBoxPresenter boxes;
        QTemporaryDir dir;
        CSourceProject source;
        source.Model().AddTask(source.Root(), 1, July2024(1) + 8 * nHour, 8 * nHour);
        const QString strWhole = dir.filePath(QStringLiteral("whole.kpj"));
        source.Write(strWhole);
        const QByteArray whole = CDocumentFileFixture::FileBytes(strWhole);
        const QString strSignature = QStringLiteral("VELMORAX-PRJ");
        const QString strNotProject = LoadResourceString(61761);
        enum EPath { eFile, eFolder, eMissing };
        const struct {
            const char* pszName;
            EPath path;
            QByteArray bytes;
            QString strReason;
        } cases[] = {
            {"empty", eFile, QByteArray(), strNotProject},
            {"text", eFile, QByteArray("this is not a project file at all"), strNotProject},
            {"other signature", eFile, CArchiveBytes().Text(QStringLiteral("VELMORAX-PRX")).I32(127).m_data,
             strNotProject},
            {"schema 128", eFile, CArchiveBytes().Text(strSignature).I32(128).m_data, LoadResourceString(61762)},
            {"schema 7", eFile, CArchiveBytes().Text(strSignature).I32(7).m_data, LoadResourceString(61763)},
            {"half", eFile, whole.left(whole.size() / 2), LoadResourceString(61764)},
            {"folder", eFolder, QByteArray(), FileErrorReason(EISDIR, false)},
            {"missing", eMissing, QByteArray(), FileErrorReason(ENOENT, false)},
        };
        for (const auto& c : cases) {
            const QString strPath = dir.filePath(QString::fromLatin1(c.pszName));
            if (c.path == eFolder) {
                CPPUNIT_ASSERT(QDir(dir.path()).mkdir(QString::fromLatin1(c.pszName)));
            } else if (c.path == eFile) {
                QFile file(strPath);
                CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
                file.write(c.bytes);
                file.close();
            }
            CPack pack;
            QString strError;
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !CProjectInsertion::ReadProjectFile(strPath, &pack, &strError));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, FormatResourceString(61760, strPath, c.strReason).toStdString(),
                                         strError.toStdString());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(0), boxes.m_requests.size());
        }
        // The header is read again for the project itself.
        CPack pack;
        QString strError;
        CPPUNIT_ASSERT(CProjectInsertion::ReadProjectFile(strWhole, &pack, &strError));
        CPPUNIT_ASSERT(strError.isEmpty());
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), pack.m_tasks.GetCount());
    }

    // P (0) with tasks 3 and 1 and sub-pack 2 holding task 4, inserted at outline number 2 of
    // the project (pack 10 at 1, task 13 at 2; largest id 13): P 14, task 1 15, pack 2 16,
    // task 3 17, task 4 18 in the order of the old ids; task 13 moves to 3.
    void testSubprojectIdsOutlineAndParent()
    {
        CApplicationPoolScope pool;
        QTemporaryDir dir;
        CSourceProject source;
        source.Model().AddTask(source.Root(), 3, July2024(1) + 8 * nHour, 8 * nHour);
        source.Model().AddTask(source.Root(), 1, July2024(1) + 8 * nHour, 8 * nHour);
        CPack* pSub = source.Model().AddPack(source.Root(), 2);
        source.Model().AddTask(pSub, 4, July2024(2) + 8 * nHour, 8 * nHour);
        pSub->UpdateTimeFromChildren();
        const QString strPath = dir.filePath(QStringLiteral("sub.kpj"));
        source.Write(strPath);

        CDocumentFixture fx;
        fx.BuildProject();
        CPack* pMain = fx.Main();
        std::unique_ptr<CPack> pRead = Read(strPath);
        QSet<QString> oldUuids{pRead->GetUUID()};
        CShapes oldShapes;
        pRead->GetAllShapes(oldShapes);
        std::map<qint64, CShape*> byOldId{{0, pRead.get()}};
        for (CShape* pShape : oldShapes) {
            oldUuids.insert(pShape->GetUUID());
            byOldId[pShape->m_nId] = pShape;
        }
        CPack* pInsert = pRead.get();
        CPPUNIT_ASSERT(fx.Run(nKindInsert, [&] {
            CProjectInsertion::Schedule(pInsert, pMain, true, 0, 2, QPoint(40, 80));
            CProjectInsertion::InsertAsSubproject(pRead.release(), pMain, pMain, 2);
        }));
        const std::map<qint64, qint64> expected{{0, 14}, {1, 15}, {2, 16}, {3, 17}, {4, 18}};
        for (const auto& [nOld, nNew] : expected) {
            CPPUNIT_ASSERT_EQUAL(nNew, byOldId[nOld]->m_nId);
            CPPUNIT_ASSERT(pMain->GetShapeById(nNew) == byOldId[nOld]);
            CPPUNIT_ASSERT(!oldUuids.contains(byOldId[nOld]->GetUUID()));
        }
        CPPUNIT_ASSERT(pInsert->m_pParent == pMain);
        CPPUNIT_ASSERT_EQUAL(qint64(2), pInsert->m_nWbsCode);
        CPPUNIT_ASSERT_EQUAL(40, int(pInsert->m_pointPert.x));
        CPPUNIT_ASSERT_EQUAL(80, int(pInsert->m_pointPert.y));
        CPPUNIT_ASSERT_EQUAL(2, pInsert->m_nReferenceMode);
        CPPUNIT_ASSERT(pInsert->m_pReference == nullptr);
        CPPUNIT_ASSERT_EQUAL(qint64(1), pMain->GetPackById(10)->m_nWbsCode);
        CPPUNIT_ASSERT_EQUAL(qint64(3), fx.Task(13)->m_nWbsCode);
        CheckTree(pMain, "subproject");
    }

    // P's tasks 7 (outline 2), 9 (1) and, in sub-pack 5 (3), tasks 8 (1) and 6 (2); links 9 -> 8
    // across the sub-pack and 8 -> 6 inside it, and a group of 7 and 6. Inserted as tasks
    // into pack 10 at outline number 2 (task 11 at 1, task 12 at 2; largest id 13): 9, 7, 8,
    // 6 become 14, 15, 16, 17 with the outline numbers 2 to 5; task 12 moves to 6; both links,
    // the group and the sub-pack's shared machine role now belong to pack 10.
    void testTasksIdsOutlineLinksAndGroups()
    {
        CApplicationPoolScope pool;
        QTemporaryDir dir;
        CSourceProject source;
        CModelFixture& m = source.Model();
        CTask* p9 = m.AddTask(source.Root(), 9, July2024(1) + 8 * nHour, 8 * nHour);
        CTask* p7 = m.AddTask(source.Root(), 7, July2024(1) + 8 * nHour, 8 * nHour);
        CPack* pSub = m.AddPack(source.Root(), 5);
        CTask* p8 = m.AddTask(pSub, 8, July2024(2) + 8 * nHour, 8 * nHour);
        CTask* p6 = m.AddTask(pSub, 6, July2024(3) + 8 * nHour, 8 * nHour);
        m.AddLink(p9, p8);
        m.AddLink(p8, p6);
        auto* pGroup = new CIncompatibl;
        pGroup->AddTask(p7);
        pGroup->AddTask(p6);
        source.Root()->m_incompatibls.AddTail(pGroup);
        // Machine role 1 shared by 8 and 6 in the sub-pack.
        auto* pShared = new CResourceShared(1, 2, 0.5);
        pShared->m_tasks.AddTail(p8);
        pShared->m_tasks.AddTail(p6);
        pSub->m_resourceShareds[4].AddTail(pShared);
        pSub->UpdateTimeFromChildren();
        const QString strPath = dir.filePath(QStringLiteral("tasks.kpj"));
        source.Write(strPath);

        CDocumentFixture fx;
        fx.BuildProject();
        CPack* pMain = fx.Main();
        CPack* pTarget = pMain->GetPackById(10);
        std::unique_ptr<CPack> pRead = Read(strPath);
        std::map<qint64, CTask*> byOldId;
        QSet<QString> oldUuids;
        CTasks oldTasks;
        pRead->GetAllTasks(oldTasks);
        for (CTask* pTask : oldTasks) {
            byOldId[pTask->m_nId] = pTask;
            oldUuids.insert(pTask->GetUUID());
        }
        const int nLinksBefore = LinkCount(pMain);
        QList<CTask*> listInserted;
        CPPUNIT_ASSERT(fx.Run(nKindInsert, [&] {
            CProjectInsertion::Schedule(pRead.get(), pTarget, false, July2024(1), 2, QPoint());
            listInserted = CProjectInsertion::InsertAsTasks(pRead.release(), pTarget, pMain, 2);
        }));
        const struct {
            qint64 nOld, nNew, nCode;
        } expected[] = {{9, 14, 2}, {7, 15, 3}, {8, 16, 4}, {6, 17, 5}};
        CPPUNIT_ASSERT_EQUAL(4, int(listInserted.size()));
        for (qsizetype i = 0; i < listInserted.size(); ++i) {
            CTask* pTask = byOldId[expected[i].nOld];
            CPPUNIT_ASSERT(listInserted[i] == pTask);
            CPPUNIT_ASSERT_EQUAL(expected[i].nNew, pTask->m_nId);
            CPPUNIT_ASSERT_EQUAL(expected[i].nCode, pTask->m_nWbsCode);
            CPPUNIT_ASSERT(pTask->m_pParent == pTarget);
            CPPUNIT_ASSERT(!oldUuids.contains(pTask->GetUUID()));
        }
        CPPUNIT_ASSERT_EQUAL(qint64(1), fx.Task(11)->m_nWbsCode);
        CPPUNIT_ASSERT_EQUAL(qint64(6), fx.Task(12)->m_nWbsCode);
        CPPUNIT_ASSERT_EQUAL(nLinksBefore + 2, LinkCount(pMain));
        CPPUNIT_ASSERT_EQUAL(3, int(pTarget->m_serials.GetCount()));
        CPPUNIT_ASSERT_EQUAL(1, int(pTarget->m_incompatibls.GetCount()));
        CPPUNIT_ASSERT(pTarget->m_incompatibls.GetHead()->m_tasks.Contains(byOldId[7]));
        CPPUNIT_ASSERT(byOldId[6]->m_serialsPrevious.GetHead()->m_pStart == byOldId[8]);
        // The shared machine role went along with its tasks.
        CPPUNIT_ASSERT_EQUAL(1, int(pTarget->m_resourceShareds[4].GetCount()));
        const CResourceShared* pMoved = pTarget->m_resourceShareds[4].GetHead();
        CPPUNIT_ASSERT_EQUAL(1, pMoved->GetId());
        CPPUNIT_ASSERT_EQUAL(2, int(pMoved->m_tasks.GetCount()));
        CPPUNIT_ASSERT(pMoved->ContainsTask(byOldId[8]) && pMoved->ContainsTask(byOldId[6]));
        CPPUNIT_ASSERT_EQUAL(6, int(pTarget->m_tasks.GetCount()));
        CPPUNIT_ASSERT(pTarget->m_packs.IsEmpty());
        CheckTree(pMain, "tasks");
    }

    // Calendar "Standard" (Mon-Fri 08-12, 13-17); P from Mon 1 Jul with A (16 h) -> B (8 h):
    // A 1 Jul 08:00 - 2 Jul 17:00, B 3 Jul 08:00 - 17:00.
    //  - as tasks from Mon 8 Jul: A 8 Jul 08:00, B 10 Jul 08:00; also when the insertion
    //    start lies before P's start (P from Mon 15 Jul, inserted from 8 Jul);
    //  - as a subproject into the project (start 1 Jul): P keeps its own dates;
    //  - as a subproject into a pack fixed from Mon 15 Jul: A 15 Jul 08:00, B 17 Jul 08:00.
    void testScheduleDates()
    {
        CApplicationPoolScope pool;
        QTemporaryDir dir;
        const struct {
            const char* pszName;
            int nSourceDay;
            bool bSubproject;
            int nInsertDay;
            int nFixedTargetDay; // 0: the project itself is the target
            int nStartA, nStartB;
        } cases[] = {
            {"tasks from 8 Jul", 1, false, 8, 0, 8, 10},
            {"tasks from 8 Jul, P from 15 Jul", 15, false, 8, 0, 8, 10},
            {"subproject", 1, true, 8, 0, 1, 3},
            {"subproject into a pack fixed from 15 Jul", 1, true, 8, 15, 15, 17},
        };
        for (const auto& c : cases) {
            CSourceProject source;
            source.Root()->m_timeStart = July2024(c.nSourceDay);
            CTask* pA = source.Model().AddTask(source.Root(), 1, July2024(c.nSourceDay) + 8 * nHour, 16 * nHour);
            CTask* pB = source.Model().AddTask(source.Root(), 2, July2024(c.nSourceDay + 2) + 8 * nHour, 8 * nHour);
            source.Model().AddLink(pA, pB);
            const QString strPath = dir.filePath(QStringLiteral("%1.kpj").arg(QString::fromLatin1(c.pszName)));
            source.Write(strPath);

            CDocumentFixture fx;
            fx.BuildProject();
            CPack* pTarget = fx.Main();
            if (c.nFixedTargetDay != 0) {
                pTarget = fx.model.AddPack(fx.Main(), 20, July2024(c.nFixedTargetDay), July2024(c.nFixedTargetDay + 5));
                pTarget->m_bFixTime = 1;
            }
            std::unique_ptr<CPack> pRead = Read(strPath);
            CPack* pInsert = pRead.get();
            CTask* pReadA = pInsert->GetTaskById(1);
            CTask* pReadB = pInsert->GetTaskById(2);
            CPPUNIT_ASSERT(fx.Run(nKindInsert, [&] {
                CProjectInsertion::Schedule(pInsert, pTarget, c.bSubproject, July2024(c.nInsertDay) + 8 * nHour, 1,
                                            QPoint());
                if (c.bSubproject)
                    CProjectInsertion::InsertAsSubproject(pRead.release(), pTarget, fx.Main(), 1);
                else
                    CProjectInsertion::InsertAsTasks(pRead.release(), pTarget, fx.Main(), 1);
            }));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, July2024(c.nStartA) + 8 * nHour, pReadA->m_timeStart);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, July2024(c.nStartA + 1) + 17 * nHour, pReadA->m_timeFinish);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, July2024(c.nStartB) + 8 * nHour, pReadB->m_timeStart);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, July2024(c.nStartB) + 17 * nHour, pReadB->m_timeFinish);
        }
    }

    // Random projects (nested sub-packs, forward links, groups, ids sometimes above 10000)
    // read from files and inserted into random packs of a random project at random outline
    // numbers, as a subproject or as tasks, each in one bracket: the tree stays whole (see
    // CheckTree), the counts add up, the new ids follow the old ids (subproject) or the
    // outline order (tasks) from the largest id + 1, the inserted tasks take consecutive
    // outline numbers, and one undo gives the project's bytes back.
    void testRandomInsertionsKeepTheTreeAndUndo()
    {
        CApplicationPoolScope pool;
        QTemporaryDir dir;
        std::mt19937 random(20261215);
        auto pick = [&random](int nFrom, int nTo) { return std::uniform_int_distribution<int>(nFrom, nTo)(random); };
        for (int nRound = 0; nRound < 60; ++nRound) {
            const std::string strCase = "round " + std::to_string(nRound);
            // The project to insert.
            CSourceProject source;
            std::vector<CPack*> sourcePacks{source.Root()};
            std::vector<CTask*> sourceTasks;
            std::vector<qint64> freeIds;
            for (qint64 n = 1; n <= 40; ++n)
                freeIds.push_back(n);
            std::shuffle(freeIds.begin(), freeIds.end(), random);
            if (pick(0, 3) == 0)
                freeIds[0] = 10000 + pick(1, 50);
            size_t nNextFree = 0;
            const int nPacks = pick(0, 3);
            for (int i = 0; i < nPacks; ++i)
                sourcePacks.push_back(source.Model().AddPack(sourcePacks[size_t(pick(0, int(sourcePacks.size()) - 1))],
                                                             freeIds[nNextFree++]));
            const int nTasks = pick(1, 8);
            for (int i = 0; i < nTasks; ++i)
                sourceTasks.push_back(source.Model().AddTask(sourcePacks[size_t(pick(0, int(sourcePacks.size()) - 1))],
                                                             freeIds[nNextFree++], July2024(pick(1, 10)) + 8 * nHour,
                                                             pick(1, 16) * nHour));
            for (int i = 0; i < nTasks; ++i)
                for (int j = i + 1; j < nTasks; ++j)
                    if (pick(0, 3) == 0)
                        source.Model().AddLink(sourceTasks[size_t(i)], sourceTasks[size_t(j)], pick(0, 3));
            if (nTasks >= 2 && pick(0, 1) == 0) {
                auto* pGroup = new CIncompatibl;
                pGroup->AddTask(sourceTasks[0]);
                pGroup->AddTask(sourceTasks[size_t(nTasks - 1)]);
                CPack* pHolder = pGroup->GetCommonPack();
                (pHolder ? pHolder : source.Root())->m_incompatibls.AddTail(pGroup);
            }
            for (auto it = sourcePacks.rbegin(); it != sourcePacks.rend(); ++it)
                (*it)->UpdateTimeFromChildren();
            const QString strPath = dir.filePath(QStringLiteral("r%1.kpj").arg(nRound));
            source.Write(strPath);

            // The project inserted into.
            CDocumentFixture fx;
            fx.BuildProject();
            CPack* pMain = fx.Main();
            std::vector<CPack*> targets{pMain, pMain->GetPackById(10)};
            for (int i = 0; i < pick(0, 2); ++i) {
                CPack* pParent = targets[size_t(pick(0, int(targets.size()) - 1))];
                CPack* pPack = fx.model.AddPack(pParent, 20 + i, pParent->m_timeStart, pParent->m_timeFinish);
                pPack->m_bFixTime = pick(0, 1);
                fx.model.AddTask(pPack, 30 + i, July2024(5) + 8 * nHour, 8 * nHour);
                targets.push_back(pPack);
            }
            pMain->UpdateTimeFromChildren();
            std::vector<qint64> targetIds;
            for (const CPack* pPack : targets)
                targetIds.push_back(pPack->m_nId);
            // A first bracket and its undo bring the hand-made project into the form a
            // snapshot gives back.
            CPPUNIT_ASSERT(fx.Run(nKindInsert, [] {}));
            fx.doc.OnEditUndo();
            pMain = fx.Main();
            fx.History()->ClearUndo();
            fx.History()->ClearRedo();
            const qint64 nTargetId = targetIds[size_t(pick(0, int(targetIds.size()) - 1))];
            CPack* pTarget = nTargetId == pMain->m_nId ? pMain : pMain->GetPackById(nTargetId);
            CPPUNIT_ASSERT(pTarget);
            const qint64 nCode = pick(1, int(pTarget->GetMaxChildWbsCode()) + 1);
            const bool bSubproject = pick(0, 1) == 0;

            const QByteArray before = fx.Bytes();
            const int nTasksBefore = int(TaskIds(pMain).size());
            const int nLinksBefore = LinkCount(pMain);
            const int nGroupsBefore = GroupCount(pMain);
            const qint64 nMaxBefore = pMain->GetMaxId();
            std::unique_ptr<CPack> pRead = Read(strPath);
            CPack* pInsert = pRead.get();
            const int nInsertTasks = int(TaskIds(pInsert).size());
            const int nInsertLinks = LinkCount(pInsert);
            const int nInsertGroups = GroupCount(pInsert);
            // The expected order of the new ids.
            std::vector<CShape*> order;
            if (bSubproject) {
                CShapes shapes;
                pInsert->GetAllShapes(shapes);
                order.push_back(pInsert);
                for (CShape* pShape : shapes)
                    order.push_back(pShape);
                std::sort(order.begin(), order.end(),
                          [](const CShape* a, const CShape* b) { return a->m_nId < b->m_nId; });
            } else {
                std::vector<CTask*> tasks;
                OutlineTasks(pInsert, tasks);
                order.assign(tasks.begin(), tasks.end());
            }
            QSet<QString> oldUuids;
            for (const CShape* pShape : order)
                oldUuids.insert(pShape->GetUUID());
            std::map<CShape*, qint64> codesBefore;
            for (CTask* pTask : pTarget->m_tasks)
                codesBefore[pTask] = pTask->m_nWbsCode;
            for (CPack* pPack : pTarget->m_packs)
                codesBefore[pPack] = pPack->m_nWbsCode;
            const qint64 nInsertTime = July2024(pick(1, 20)) + pick(0, 23) * nHour;

            CPPUNIT_ASSERT_MESSAGE(strCase, fx.Run(nKindInsert, [&] {
                CProjectInsertion::Schedule(pInsert, pTarget, bSubproject, nInsertTime, nCode, QPoint(10, 20));
                if (bSubproject)
                    CProjectInsertion::InsertAsSubproject(pRead.release(), pTarget, pMain, nCode);
                else
                    CProjectInsertion::InsertAsTasks(pRead.release(), pTarget, pMain, nCode);
            }));

            CheckTree(pMain, strCase);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nTasksBefore + nInsertTasks, int(TaskIds(pMain).size()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nLinksBefore + nInsertLinks, LinkCount(pMain));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nGroupsBefore + nInsertGroups, GroupCount(pMain));
            for (size_t i = 0; i < order.size(); ++i) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " new id", nMaxBefore + 1 + qint64(i), order[i]->m_nId);
                CPPUNIT_ASSERT_MESSAGE(strCase + " new UUID", !oldUuids.contains(order[i]->GetUUID()));
                if (!bSubproject) {
                    CPPUNIT_ASSERT_MESSAGE(strCase, order[i]->m_pParent == pTarget);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " outline number", nCode + qint64(i), order[i]->m_nWbsCode);
                }
            }
            const qint64 nShift = bSubproject ? 1 : qint64(order.size());
            if (bSubproject) {
                CPPUNIT_ASSERT_MESSAGE(strCase, pInsert->m_pParent == pTarget);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nCode, pInsert->m_nWbsCode);
            }
            for (const auto& [pShape, nOldCode] : codesBefore)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " sibling's outline number",
                                             nOldCode >= nCode ? nOldCode + nShift : nOldCode, pShape->m_nWbsCode);

            fx.doc.OnEditUndo();
            CPPUNIT_ASSERT_MESSAGE(strCase + " undo restores the bytes", fx.Bytes() == before);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CProjectInsertionTest, "Document");
