// The TaskSplit suite: a split divides the task's duration, labour intensity and resource cost
// exactly in its ratio, for trusted scheduling off and on, every fixed type and every kind of
// resource (employee roles, employees, machine roles, machines). The assignments are built on
// the model directly inside the document's task-split command bracket; every split is then
// undone through the view, and the project must come back byte for byte.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "BaseTestCase/SuiteAssertion.h"
#include "BaseTestCase/VirtualProjectTestCase.h"
#include "Main/KalmoroView.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"
#include "platform/ui/MessageWnd.h"
#include "platform/ui/WindowMessage.h"

#include <cppunit/extensions/HelperMacros.h>

#include <cmath>

namespace
{
constexpr const char* pszLocation = "BaseTestCase/TaskSplitTestCase";
constexpr int nKindTaskSplitCommand = 23254;

// The main pack as the document archives it: what an undo has to give back.
QByteArray ProjectBytes(CPack* pMain)
{
    CMemFile memory(1 << 20);
    CArchive ar(&memory, CArchive::store);
    pMain->SetSortKeyAll(0);
    CMapShapes mapShapes;
    pMain->Serialize(ar, &mapShapes, true, true);
    ar.Close();
    return memory.GetData();
}
} // namespace

class CTaskSplitTestCase : public CVirtualProjectTestCase
{
    CPPUNIT_TEST_SUITE(CTaskSplitTestCase);
    CPPUNIT_TEST(testSplit);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        CVirtualProjectTestCase::setUp();
        CreateVirtualTask();
    }

    void testSplit()
    {
        const int arrTrusted[] = {0, 1};
        const int arrTypeFixed[] = {0, 1, 2};
        const int arrKinds[] = {typeResourceEmployeeRole, typeResourceEmployee, typeResourceMachineRole,
                                typeResourceMachine};
        const int arrResources[][2] = {{m_nEmployeeRoleId[0], m_nEmployeeRoleId[2]},
                                       {m_nEmployeeId[0], m_nEmployeeId[2]},
                                       {m_nMachineRoleId[0], m_nMachineRoleId[2]},
                                       {m_nMachineId[0], m_nMachineId[2]}};
        const double dSplits[] = {0.25, 0.5, 0.75};

        for (int nTrusted : arrTrusted) {
            for (int nTypeFixed : arrTypeFixed) {
                for (int k = 0; k < 4; ++k) {
                    for (int l = 0; l < 3; ++l) {
                        const QByteArray bytesBefore = ProjectBytes(MainPack());
                        const QString strPass = QStringLiteral(" [trusted %1, type %2, kind %3, share %4]")
                                                    .arg(nTrusted)
                                                    .arg(nTypeFixed)
                                                    .arg(arrKinds[k])
                                                    .arg(dSplits[l]);
                        SplitPass(nTrusted, nTypeFixed, arrKinds[k], arrResources[k], dSplits[l]);

                        SendWindowMessage(m_pKalmoroView, WM_COMMAND, MakeWParam(CKalmoroView::nIdEditUndo, 0), 0);
                        PumpMessages();
                        SuiteAssert(ProjectBytes(MainPack()) == bytesBefore, pszLocation, 153,
                                    QStringLiteral("ProjectBytes() == bytesBefore") + strPass);
                    }
                }
            }
        }
    }

private:
    CPack* MainPack() const { return m_pKalmoroDoc->m_pBase->m_pMainPack; }

    // One pass: two assignments of the kind on the first task, its figures, the split at the
    // share, and the six comparisons of the parts with the whole.
    void SplitPass(int nTrusted, int nTypeFixed, int nKind, const int arrIds[2], double dShare)
    {
        m_pKalmoroDoc->BeginCommand(nKindTaskSplitCommand);
        CPack* pMain = MainPack();
        CTask* pTask = pMain->m_tasks.GetHead();
        pMain->m_bTrustedScheduling = nTrusted;
        CResource& resource = pTask->GetResource();
        resource.SetTypeFixed(0);
        for (int i = 0; i < 2; ++i)
            AddAssignment(resource, nKind, arrIds[i], pMain);
        resource.UpdateLabourIntensity(1, pTask->GetStepTime());
        pTask->ChangeStartTime(pTask->GetStartTime());
        pTask->UpdateResourceTimes();
        resource.SetExtraCost(48.0);
        PumpMessages();

        const qint64 nDuration = pTask->GetDuration();
        const qint64 nLabourIntensity = pTask->GetLabourIntensity();
        const qint64 nCost = qint64(std::trunc(pTask->GetResourceCost(true, true, true, true, true, true, true)));

        resource.SetTypeFixed(nTypeFixed);
        pTask->Split(dShare, true, false);
        BuildLeftTime(pMain, 0, pMain->GetStartTime());
        pMain->UpdateTimeFromChildren();
        m_pKalmoroDoc->EndCommand(nKindTaskSplitCommand, false);
        PumpMessages();

        pMain = MainPack();
        const CTask* pTask1 = pMain->m_tasks.GetHead();
        const CTask* pTask2 = pMain->m_tasks.GetTail();
        const QString strPass = QStringLiteral(" [trusted %1, type %2, kind %3, share %4]")
                                    .arg(nTrusted)
                                    .arg(nTypeFixed)
                                    .arg(nKind)
                                    .arg(dShare);
        const double dRest = 1 - dShare;
        Compare(145, "nDuration * dSplits[ l ]", double(nDuration) * dShare, "pTask1->GetDuration()",
                double(pTask1->GetDuration()), strPass);
        Compare(146, "nLabourIntensity * dSplits[ l ]", double(nLabourIntensity) * dShare,
                "pTask1->GetLabourIntensity()", double(pTask1->GetLabourIntensity()), strPass);
        Compare(147, "nCost * dSplits[ l ]", double(nCost) * dShare,
                "static_cast<CShape*>( pTask1 )->GetResourceCost( TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE )",
                pTask1->GetResourceCost(true, true, true, true, true, true, true), strPass);
        Compare(149, "nDuration * ( 1 - dSplits[ l ] )", double(nDuration) * dRest, "pTask2->GetDuration()",
                double(pTask2->GetDuration()), strPass);
        Compare(150, "nLabourIntensity * ( 1 - dSplits[ l ] )", double(nLabourIntensity) * dRest,
                "pTask2->GetLabourIntensity()", double(pTask2->GetLabourIntensity()), strPass);
        Compare(151, "nCost * ( 1 - dSplits[ l ] )", double(nCost) * dRest,
                "static_cast<CShape*>( pTask2 )->GetResourceCost( TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE )",
                pTask2->GetResourceCost(true, true, true, true, true, true, true), strPass);
    }

    // A new assignment in the kind's list, kept in ascending resource-id order.
    static void AddAssignment(CResource& resource, int nKind, int nId, CPack* pMain)
    {
        CResourceVirtual* pNew = resource.NewResourceVirtual(nKind, nId, pMain->GetReference(), 0, 0);
        if (!pNew)
            return;
        CResourceVirtuals& list = resource.EditResourceVirtuals(nKind);
        if (list.IsEmpty() || list.GetTail()->GetId() < nId) {
            list.AddTail(pNew);
            return;
        }
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            const POSITION posThis = pos;
            if (list.GetNext(pos)->GetId() > nId) {
                list.InsertBefore(posThis, pNew);
                return;
            }
        }
        list.AddTail(pNew);
    }

    // Exact comparison of the whole's share with the part's figure.
    static void Compare(int nLine, const char* pszWhole, double dWhole, const char* pszPart, double dPart,
                        const QString& strPass)
    {
        SuiteAssertEqual(pszLocation, nLine, pszWhole, dWhole, pszPart, dPart, strPass);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CTaskSplitTestCase, "TaskSplit");
