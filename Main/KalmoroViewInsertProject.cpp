// The main view's insertion of a project from a project file or from the integration server,
// as tasks or as a subproject (insertion modes 2 to 5 of OnNewShape).
#include "Main/KalmoroView.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/PoolConnection.h"
#include "BaseCalss/document/ProjectInsertion.h"
#include "BaseCalss/document/ServerDocumentClient.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "Main/KalmoroAppCommands.h"
#include "controls/FileDialog.h"
#include "dialogs/DBFolderDialog.h"
#include "dialogs/QPTDialog.h"
#include "foundation/DefaultFolders.h"
#include "foundation/MessageBox.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/TraceScope.h"
#include "platform/ui/WaitCursor.h"

#include <memory>
#include <optional>

namespace
{
constexpr unsigned nIdsInsertOwnPool = 25771;
constexpr unsigned nIdsInsertPoolDiffers = 25772;
constexpr int nModeFileTask = 2;
constexpr int nModeFilePack = 3;
constexpr int nModeDBPack = 5;
} // namespace

bool CKalmoroView::ReadInsertProject(int nMode, CPack* pInsert)
{
    if (nMode == nModeFileTask || nMode == nModeFilePack) {
        CFileDialog dialog(true, QStringLiteral(".kpj"), QString(),
                           CFileDialog::OFN_FILEMUSTEXIST | CKalmoroAppCommands::OFN_HIDEREADONLY,
                           QStringLiteral("Velmorax Project (*.kpj)|*.kpj||"), this);
        dialog.SetInitialFolder(g_strPathTemplates);
        if (dialog.DoModal() != IDOK || dialog.GetPathName().isEmpty())
            return false;
        QString strError;
        bool bRead = false;
        {
            CWaitCursor wait;
            bRead = CProjectInsertion::ReadProjectFile(dialog.GetPathName(), pInsert, &strError);
        }
        // The file the user chose is named with the reason; the project stays as it was.
        if (!bRead)
            m_pDocument->McpMessageBoxText(strError, MB_ICONWARNING);
        return bRead;
    }
    CServerDocumentClient* pClient = GetServerDocumentClient();
    if (!pClient || (!pClient->HasLogin() && !pClient->Login()))
        return false;
    CDBFolderDialog dialog(true, false, false, false, false, false, std::nullopt, this);
    if (dialog.DoModal() != IDOK || dialog.GetProjectId() == -1)
        return false;
    CWaitCursor wait;
    int nVersion = -1;
    return m_pDocument->LoadProject(g_nClientId, dialog.GetProjectId(), -1, pInsert, nVersion);
}

qintptr CKalmoroView::InsertProject(int nMode, CPack* pTarget, qint64 nWbsCode, QPoint point, qint64 tStart)
{
    CTraceScope trace(u"CKalmoroView::InsertProject");
    CBase* pBase = GetBase();
    CPack* pRoot = pBase->m_pMainPack;
    const bool bAsSubproject = nMode == nModeFilePack || nMode == nModeDBPack;
    // The inserted project's resources must be the program pool's.
    if (pRoot->GetRootReferenceMode() == 0) {
        const QString strCommand = ProgramPoolCommandText();
        m_pDocument->McpMessageBox(nIdsInsertOwnPool, MB_ICONWARNING, &strCommand);
        return 0;
    }
    auto pInsert = std::make_unique<CPack>();
    if (!ReadInsertProject(nMode, pInsert.get()))
        return 0;
    if (!pInsert->CompareResource()) {
        m_pDocument->McpMessageBox(nIdsInsertPoolDiffers, MB_ICONWARNING);
        return 0;
    }
    if (bAsSubproject && !m_pDocument->AcceptsPackDepth(pTarget->GetDepthWith(*pInsert)))
        return 0;
    pInsert->RemoveAllPlans();
    CQPTDialog dialog(pInsert.get(), tStart, bAsSubproject, this);
    if (dialog.DoModal() != IDOK)
        return 0;
    if (!m_pDocument->BeginCommand(nCommandKindNewPack))
        return 0;
    pTarget->SetExpanded(true);
    CProjectInsertion::Schedule(pInsert.get(), pTarget, bAsSubproject, tStart, nWbsCode, point);
    if (bAsSubproject) {
        CPack* pPack = pInsert.release();
        CProjectInsertion::InsertAsSubproject(pPack, pTarget, pRoot, nWbsCode);
        ShowNewShape(pBase, pPack);
        SendWindowMessage(this, nMsgEditPack, reinterpret_cast<quintptr>(static_cast<CShape*>(pPack)));
    } else {
        const QList<CTask*> listTasks = CProjectInsertion::InsertAsTasks(pInsert.release(), pTarget, pRoot, nWbsCode);
        pBase->ResetInteraction();
        CShapes* pSelect = pBase->m_pSelectShapes;
        if (pSelect)
            pSelect->RemoveAll();
        for (CTask* pTask : listTasks)
            ShowNewShape(pBase, pTask, true);
        if (pSelect && pSelect->GetCount() == 1)
            SendWindowMessage(this, nMsgEditTask, reinterpret_cast<quintptr>(pSelect->GetHead()));
    }
    return m_pDocument->EndCommand(nCommandKindNewPack, false) ? 1 : 0;
}
