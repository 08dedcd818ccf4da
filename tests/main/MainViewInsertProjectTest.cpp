// The insert commands that bring a project file into the open project: as tasks (10900) and
// as a subproject (10902), through the open-file dialog and the template dialog, each one
// undo step; and every refusal leaves the project and its undo list as they were.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "Main/KalmoroViewCommands.h"
#include "foundation/DateTimeText.h"
#include "platform/ui/CommandRouter.h"
#include "platform/ui/WindowMessage.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "tests/main/InsertDialogScript.h"
#include "tests/main/MainFixture.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <memory>

namespace
{
using C = CKalmoroViewCommands;

// The project to insert, written as a project file on the program's pool: "Inserted" from
// tStart with task A (16 h) -> B (8 h) in sub-pack "Phase" and task C (8 h) after it.
void WriteSource(const QString& strPath, qint64 tStart, bool bOwnDifferingPool = false)
{
    CModelFixture model;
    CPack* pRoot = model.Root();
    pRoot->m_nId = 0;
    pRoot->m_strName = QStringLiteral("Inserted");
    pRoot->SetReference(1, &g_reference);
    pRoot->m_timeStart = tStart;
    pRoot->InvalidateIndex();
    CPack* pPhase = model.AddPack(pRoot, 1);
    pPhase->m_strName = QStringLiteral("Phase");
    CTask* pA = model.AddTask(pPhase, 2, tStart, 16 * 3600);
    pA->m_strName = QStringLiteral("A");
    CTask* pB = model.AddTask(pPhase, 3, tStart + 2 * 86400, 8 * 3600);
    pB->m_strName = QStringLiteral("B");
    CTask* pC = model.AddTask(pRoot, 4, tStart + 3 * 86400, 8 * 3600);
    pC->m_strName = QStringLiteral("C");
    model.AddLink(pA, pB);
    pPhase->UpdateTimeFromChildren();
    pRoot->UpdateTimeFromChildren();
    if (bOwnDifferingPool) {
        pRoot->SetReference(0, &g_reference);
        pRoot->m_pReference->m_pXmlDocument.SelectSingleNode(u"//calendar[@id='1']")
            .SetAttribute(u"notes", u"changed in the copy");
        pRoot->m_pReference->BuildCaches();
    }
    CDocumentFileFixture::WriteProject(pRoot, strPath);
}

// tests/data/views/small.kpj opened from a copy in the Gantt view, and a project file to
// insert beside it.
struct SInsertProject {
    QTemporaryDir dir;
    CMainFixture fx;
    CKalmoroDoc* pDoc = nullptr;
    CBase* pBase = nullptr;

    SInsertProject()
    {
        const QString strCopy = dir.filePath(QStringLiteral("small.kpj"));
        CPPUNIT_ASSERT(
            QFile::copy(qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/views/small.kpj"), strCopy));
        pDoc = fx.tmpl.OpenDocumentFile(strCopy, false);
        CPPUNIT_ASSERT_MESSAGE("small.kpj opens", pDoc != nullptr);
        pBase = pDoc->m_pBase;
        SendWindowMessage(fx.View(), CKalmoroView::nMsgChangeControl, 2, 0);
        pBase->m_pCommandHistory->ClearUndo();
        fx.RetakePanel();
    }
    CPack* Root() const { return pBase->m_pMainPack; }
    QByteArray Bytes() const { return CDocumentFileFixture::ProjectBytes(Root(), false); }
    qsizetype UndoCount() const { return pBase->m_pCommandHistory->m_listUndo.GetCount(); }
    bool Run(unsigned nId) { return fx.Frame()->GetCommandRouter()->Execute(nId); }
    QString Source(qint64 tStart, bool bOwnDifferingPool = false)
    {
        const QString strPath = dir.filePath(QStringLiteral("insert.kpj"));
        QFile::remove(strPath);
        WriteSource(strPath, tStart, bOwnDifferingPool);
        return strPath;
    }
    void Select(const QList<CShape*>& shapes)
    {
        pBase->m_pSelectShapes->RemoveAll();
        for (CShape* pShape : shapes)
            pBase->m_pSelectShapes->AddTail(pShape);
    }
    // The view's request as the document's insert commands send it; its answer.
    qintptr Request(int nMode)
    {
        pBase->m_typeNewShape = nMode;
        pBase->m_nInteractionWord[1] = Root()->m_timeStatus;
        pBase->m_nInteractionWord[2] = 0;
        pBase->m_nInteractionInt[3] = 99999;
        const qintptr nAnswer = SendWindowMessage(fx.View(), CKalmoroView::nMsgNewShape, 0, 0);
        pBase->m_typeNewShape = 0;
        return nAnswer;
    }
    // The first pack of the project, the target of the tests.
    CPack* Target() const
    {
        CPPUNIT_ASSERT(!Root()->m_packs.IsEmpty());
        return Root()->m_packs.GetHead();
    }
    QSet<QString> Uuids() const
    {
        QSet<QString> set{Root()->GetUUID()};
        CShapes shapes;
        Root()->GetAllShapes(shapes);
        for (const CShape* pShape : shapes)
            set.insert(pShape->GetUUID());
        return set;
    }
};

QSet<QString> FileUuids(const QString& strPath)
{
    std::unique_ptr<CPack> pPack = CDocumentFileFixture::ReadProject(strPath);
    CPPUNIT_ASSERT(pPack);
    QSet<QString> set{pPack->GetUUID()};
    CShapes shapes;
    pPack->GetAllShapes(shapes);
    for (const CShape* pShape : shapes)
        set.insert(pShape->GetUUID());
    return set;
}

CTask* Named(const QList<CTask*>& list, const char* pszName)
{
    for (CTask* pTask : list) {
        if (pTask->m_strName == QLatin1String(pszName))
            return pTask;
    }
    CPPUNIT_FAIL(std::string("no task ") + pszName);
    return nullptr;
}
} // namespace

class CMainViewInsertProjectTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMainViewInsertProjectTest);
    CPPUNIT_TEST(testFileAsTasks);
    CPPUNIT_TEST(testFileAsSubproject);
    CPPUNIT_TEST(testRefusalsLeaveTheProject);
    CPPUNIT_TEST_SUITE_END();

public:
    // Command 10900 with the first pack selected: the template dialog shows the file's
    // project with the status date as the insertion start, not in pack mode; A, B and C join
    // the pack in outline order after its children with the next ids and new UUIDs, A from the
    // insertion start, B after A through the moved link; they are the selection. One undo
    // takes it all back.
    void testFileAsTasks()
    {
        SInsertProject p;
        CRecordingMessageBoxPresenter boxes;
        CPack* pTarget = p.Target();
        const QString strPath = p.Source(p.Root()->m_timeStatus - 20 * 86400);
        const QSet<QString> fileUuids = FileUuids(strPath);
        p.Select({pTarget});
        const QByteArray before = p.Bytes();
        const qint64 nMaxId = p.Root()->GetMaxId();
        const qint64 nLastCode = pTarget->GetMaxChildWbsCode();
        const qsizetype nChildren = pTarget->m_tasks.GetCount() + pTarget->m_packs.GetCount();
        const qsizetype nLinks = pTarget->m_serials.GetCount();
        const qsizetype nUndo = p.UndoCount();
        const qint64 tInsert = p.Root()->m_timeStatus;

        CInsertDialogScript script;
        CInsertDialogScript::STemplateSeen seen;
        script.ChooseFile(strPath);
        script.Template(true, &seen);
        CPPUNIT_ASSERT(p.Run(C::nIdStartFileTask));
        CPPUNIT_ASSERT_EQUAL(0, script.Left());
        CPPUNIT_ASSERT(boxes.m_requests.isEmpty());
        CPPUNIT_ASSERT(seen.bShown);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Inserted").toStdString(), seen.strName.toStdString());
        CPPUNIT_ASSERT(!seen.bPackMode && !seen.bPackModeChecked);
        CPPUNIT_ASSERT_EQUAL(FormatDateTime(seen.tInsertStart).toStdString(), seen.strInsertStart.toStdString());

        CPPUNIT_ASSERT_EQUAL(nChildren + 3, pTarget->m_tasks.GetCount() + pTarget->m_packs.GetCount());
        QList<CTask*> inserted;
        for (CShape* pShape : *p.pBase->m_pSelectShapes) {
            CPPUNIT_ASSERT(!pShape->IsPack());
            inserted.append(static_cast<CTask*>(pShape));
        }
        CPPUNIT_ASSERT_EQUAL(3, int(inserted.size()));
        const char* order[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) {
            CTask* pTask = inserted[i];
            CPPUNIT_ASSERT_EQUAL(std::string(order[i]), pTask->m_strName.toStdString());
            CPPUNIT_ASSERT_EQUAL(nMaxId + 1 + i, pTask->m_nId);
            CPPUNIT_ASSERT_EQUAL(nLastCode + 1 + i, pTask->m_nWbsCode);
            CPPUNIT_ASSERT(pTask->m_pParent == pTarget);
            CPPUNIT_ASSERT(!fileUuids.contains(pTask->GetUUID()));
            CPPUNIT_ASSERT(p.Root()->GetTaskById(pTask->m_nId) == pTask);
        }
        CTask* pA = Named(inserted, "A");
        CTask* pB = Named(inserted, "B");
        CPPUNIT_ASSERT_EQUAL(nLinks + 1, pTarget->m_serials.GetCount());
        CPPUNIT_ASSERT_EQUAL(1, int(pB->m_serialsPrevious.GetCount()));
        CPPUNIT_ASSERT(pB->m_serialsPrevious.GetHead()->m_pStart == pA);
        CPPUNIT_ASSERT_MESSAGE("A from the insertion start",
                               pA->m_timeStart >= tInsert && pA->m_timeStart < tInsert + 4 * 86400);
        CPPUNIT_ASSERT(pB->m_timeStart >= pA->m_timeFinish);
        CPPUNIT_ASSERT_EQUAL(nUndo + 1, p.UndoCount());

        p.pDoc->OnEditUndo();
        CPPUNIT_ASSERT_MESSAGE("one undo restores the project", p.Bytes() == before);
    }

    // Command 10902: the template dialog in pack mode; the file's project becomes a sub-pack
    // of the selected pack after its children, with the ids after the largest in the order
    // of its old ids (the project 0, Phase 1, A 2, B 3, C 4), new UUIDs and no pool of its
    // own; its tasks keep their dates, which lie after the project's start; it is the
    // selection. One undo takes it back.
    void testFileAsSubproject()
    {
        SInsertProject p;
        CRecordingMessageBoxPresenter boxes;
        CPack* pTarget = p.Target();
        // A Monday 08:00 some weeks after the status date (1 January 1970 was a Thursday).
        qint64 nDays = p.Root()->m_timeStatus / 86400 + 40;
        while ((nDays + 3) % 7 != 0)
            ++nDays;
        const qint64 tOwn = nDays * 86400 + 8 * 3600;
        const QString strPath = p.Source(tOwn);
        const QSet<QString> fileUuids = FileUuids(strPath);
        std::unique_ptr<CPack> pFile = CDocumentFileFixture::ReadProject(strPath);
        const qint64 tFileStartA = pFile->GetTaskById(2)->m_timeStart;
        const qint64 tFileStartC = pFile->GetTaskById(4)->m_timeStart;
        p.Select({pTarget});
        const QByteArray before = p.Bytes();
        const qint64 nMaxId = p.Root()->GetMaxId();
        const qint64 nLastCode = pTarget->GetMaxChildWbsCode();
        const qsizetype nUndo = p.UndoCount();

        CInsertDialogScript script;
        CInsertDialogScript::STemplateSeen seen;
        script.ChooseFile(strPath);
        script.Template(true, &seen);
        CPPUNIT_ASSERT(p.Run(C::nIdStartFilePack));
        CPPUNIT_ASSERT_EQUAL(0, script.Left());
        CPPUNIT_ASSERT(boxes.m_requests.isEmpty());
        CPPUNIT_ASSERT(seen.bPackMode && seen.bPackModeChecked);

        CPPUNIT_ASSERT_EQUAL(1, int(p.pBase->m_pSelectShapes->GetCount()));
        CShape* pSelected = p.pBase->m_pSelectShapes->GetHead();
        CPPUNIT_ASSERT(pSelected->IsPack());
        auto* pInserted = static_cast<CPack*>(pSelected);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Inserted").toStdString(), pInserted->m_strName.toStdString());
        CPPUNIT_ASSERT(pInserted->m_pParent == pTarget);
        CPPUNIT_ASSERT_EQUAL(nLastCode + 1, pInserted->m_nWbsCode);
        CPPUNIT_ASSERT_EQUAL(2, pInserted->m_nReferenceMode);
        CPPUNIT_ASSERT_EQUAL(nMaxId + 1, pInserted->m_nId);
        const struct {
            const char* pszName;
            qint64 nOffset;
        } expected[] = {{"Phase", 2}, {"A", 3}, {"B", 4}, {"C", 5}};
        CShapes shapes;
        pInserted->GetAllShapes(shapes);
        CPPUNIT_ASSERT_EQUAL(4, int(shapes.GetCount()));
        for (const auto& e : expected) {
            CShape* pFound = nullptr;
            for (CShape* pShape : shapes)
                if (pShape->m_strName == QLatin1String(e.pszName))
                    pFound = pShape;
            CPPUNIT_ASSERT_MESSAGE(e.pszName, pFound != nullptr);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(e.pszName, nMaxId + e.nOffset, pFound->m_nId);
            CPPUNIT_ASSERT(!fileUuids.contains(pFound->GetUUID()));
        }
        CPPUNIT_ASSERT(!fileUuids.contains(pInserted->GetUUID()));
        CPPUNIT_ASSERT_EQUAL(tFileStartA, p.Root()->GetTaskById(nMaxId + 3)->m_timeStart);
        CPPUNIT_ASSERT_EQUAL(tFileStartC, p.Root()->GetTaskById(nMaxId + 5)->m_timeStart);
        CPPUNIT_ASSERT_EQUAL(nUndo + 1, p.UndoCount());

        p.pDoc->OnEditUndo();
        CPPUNIT_ASSERT_MESSAGE("one undo restores the project", p.Bytes() == before);
    }

    // Each refusal answers FALSE and leaves the project's bytes and its undo list: the
    // project keeps its own pool (25771, which names the command that connects it to the
    // program's pool; no dialog), the file's pool differs (25772), Cancel in the file dialog,
    // Cancel in the template dialog (no message), a file that is no project (one box that
    // names the file and why).
    void testRefusalsLeaveTheProject()
    {
        enum EStep { eNone, eFile, eFileCancel, eFileThenTemplateCancel };
        enum EBox { eNoBox, eOwnPool, ePoolDiffers, eNotProject };
        const struct {
            const char* pszName;
            int nMode;
            bool bOwnPool;
            bool bDifferingFile;
            bool bBrokenFile;
            EStep steps;
            EBox box;
        } cases[] = {
            {"own pool, tasks", 2, true, false, false, eNone, eOwnPool},
            {"own pool, subproject", 3, true, false, false, eNone, eOwnPool},
            {"pool differs", 2, false, true, false, eFile, ePoolDiffers},
            {"pool differs, subproject", 3, false, true, false, eFile, ePoolDiffers},
            {"file dialog cancelled", 2, false, false, false, eFileCancel, eNoBox},
            {"template dialog cancelled", 3, false, false, false, eFileThenTemplateCancel, eNoBox},
            {"no project file", 2, false, false, true, eFile, eNotProject},
            {"no project file, subproject", 3, false, false, true, eFile, eNotProject},
        };
        for (const auto& c : cases) {
            SInsertProject p;
            CRecordingMessageBoxPresenter boxes;
            QString strPath = p.Source(p.Root()->m_timeStatus, c.bDifferingFile);
            if (c.bBrokenFile) {
                QFile file(strPath);
                CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write("VELMORAX but not a project");
            }
            if (c.bOwnPool)
                p.Root()->SetReference(0, &g_reference);
            p.Select({p.Target()});
            const QByteArray before = p.Bytes();
            const qsizetype nUndo = p.UndoCount();
            CInsertDialogScript script;
            switch (c.steps) {
            case eNone:
                break;
            case eFile:
                script.ChooseFile(strPath);
                break;
            case eFileCancel:
                script.ChooseFile(QString());
                break;
            case eFileThenTemplateCancel:
                script.ChooseFile(strPath);
                script.Template(false);
                break;
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qintptr(0), p.Request(c.nMode));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 0, script.Left());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.box == eNoBox ? 0 : 1, int(boxes.m_requests.size()));
            switch (c.box) {
            case eNoBox:
                break;
            case eOwnPool:
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 25771, boxes.m_requests[0].nMessageId);
                CPPUNIT_ASSERT_MESSAGE(boxes.m_requests[0].strText.toStdString(),
                                       boxes.m_requests[0].strText.contains(
                                           QStringLiteral("with Build \u203a Resource Pool \u203a Program Pool.")));
                break;
            case ePoolDiffers:
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 25772, boxes.m_requests[0].nMessageId);
                break;
            case eNotProject:
                CPPUNIT_ASSERT_EQUAL_MESSAGE(
                    c.pszName,
                    QStringLiteral("The file \"%1\" cannot be inserted: it is not a Velmorax project file.")
                        .arg(strPath)
                        .toStdString(),
                    boxes.m_requests[0].strText.toStdString());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, MB_ICONWARNING, boxes.m_requests[0].nFlags & MB_ICONMASK);
                break;
            }
            CPPUNIT_ASSERT_MESSAGE(c.pszName, p.Bytes() == before);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, nUndo, p.UndoCount());
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMainViewInsertProjectTest, "MainFrame");
