// Self-test case files: a tcs archive (view, saved view, command to replay and the capacity
// data the view showed) with the project beside it in "<name>.tcs.kpj". Replaying puts the
// project back, shows the view, replays the command and, in self-test mode, compares the
// capacity data with what the program computes now into g_nTestResult.
#include "BaseCalss/document/KalmoroDoc.h"

#include "BaseCalss/capacity/ResourceInfos.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/DocumentView.h"
#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/document/StartupValues.h"
#include "BaseCalss/document/TestCaseHost.h"
#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/files/Favorit.h"
#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/FileUtil.h"
#include "foundation/Logger.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/TraceScope.h"
#include "platform/Archive.h"
#include "platform/DiskFile.h"
#include "platform/Exception.h"
#include "platform/MemFile.h"

#include <QFileInfo>

#include <memory>
#include <utility>

namespace
{

constexpr qint32 nTestCaseSchema = 127;
constexpr unsigned nIdsWrongView = 25877;
constexpr unsigned nIdsRecordCommand = 25348;
constexpr int nKindTestCase = 23255;
constexpr int nViewFavorit = 15;
constexpr int nFirstViewCommand = 11140;
constexpr int nLastViewCommand = 11159;
constexpr int nSelectFavoritCommand = 15100;
// The framework's command message: the view routes its parameter as a command id.
constexpr int nMsgCommand = 0x0111;

bool IsCapacityView(int nView)
{
    return (nView >= 4 && nView <= 9) || nView == 12 || nView == 13;
}

// The view type a test case is about: a saved view's own type for view type 15.
int EffectiveView(const CPack* pMain, int nView, int nFavorit)
{
    if (nView != nViewFavorit)
        return nView;
    if (nFavorit < 0 || nFavorit >= pMain->m_arrFavorit.GetSize())
        return nView;
    return pMain->m_arrFavorit.GetAt(nFavorit)->m_typeControl;
}

QString SideFilePath(const QString& strPath, const char16_t* pszExtension)
{
    return strPath + QString::fromUtf16(pszExtension);
}

// Every shape of the project by id, for the capacity rows' references.
void FillShapeMap(CPack* pMain, CMapShapes& mapShapes)
{
    CShapes shapes;
    pMain->GetAllShapes(shapes);
    shapes.AddTail(pMain);
    for (CShape* pShape : shapes)
        mapShapes.SetAt(pShape->m_nId, pShape);
}

} // namespace

// The command to record: none for the view switches, and otherwise only when it has a text
// and the user agrees.
static int ChooseTestCaseCommand()
{
    const int nCommand = g_nLastCommandId;
    if (nCommand >= nFirstViewCommand && nCommand <= nLastViewCommand)
        return 0;
    if (nCommand == 0)
        return 0;
    const QString strText = LoadResourceString(unsigned(nCommand));
    if (strText.isEmpty())
        return 0;
    if (VelmMessageBoxId(int(nIdsRecordCommand), MB_YESNO | MB_ICONWARNING, strText) != IDYES)
        return 0;
    return nCommand;
}

bool CKalmoroDoc::SaveTestCase(const QString& strPath)
{
    CTraceScope trace(u"CKalmoroDoc::SaveTestCase");
    CPack* pMain = m_pBase->m_pMainPack;
    const int nView = m_pBase->m_typeControl;
    int nFavorit = -1;
    if (nView == nViewFavorit && m_pBase->m_pFavorit)
        nFavorit = int(pMain->m_arrFavorit.Find(m_pBase->m_pFavorit));
    if (!IsCapacityView(EffectiveView(pMain, nView, nFavorit))) {
        ReportMessage(nIdsWrongView, MB_ICONWARNING, QString());
        return false;
    }
    const int nCommand = ChooseTestCaseCommand();

    const qsizetype nFavoritIndex = m_pBase->GetFavoritIndex();
    CCommandHistory::CCommand snapshot(nKindTestCase, m_pBase->GetCommandState(), nullptr);
    if (!BeginCommand(nKindTestCase))
        return false;

    // The project file carries the pool it was computed with.
    pMain = m_pBase->m_pMainPack;
    const int nReferenceMode = pMain->GetRootReferenceMode();
    CResourceReference* pReference = pMain->GetReference();
    if (nReferenceMode == 1)
        pMain->SetReference(0, pReference);
    pMain->SetSortKeyAll(0);
    QByteArray bytesProject;
    QByteArray bytesCase;
    try {
        CMemFile project(1 << 20);
        CArchive arProject(&project, CArchive::store);
        pMain->Serialize(arProject, nullptr, true, true);
        arProject.Close();
        bytesProject = project.GetData();

        CMemFile testCase(CCommandHistory::nFileGrowBytes);
        CArchive ar(&testCase, CArchive::store);
        ar << nTestCaseSchema << qint32(nView) << qint32(nFavorit) << qint32(nCommand);
        if (IsCapacityView(EffectiveView(pMain, nView, nFavorit)) && m_pBase->m_pResourceInfos)
            m_pBase->m_pResourceInfos->SerializeInfos(ar, nullptr);
        ar.Close();
        bytesCase = testCase.GetData();
    } catch (const CException& error) {
        theLogger.Log(1000, u"Test case %s not written: %s", strPath, error.GetErrorMessage());
    }
    // Both files or a message that names the one that failed and why.
    QString strWriteError;
    for (const auto& [strFile, bytes] :
         {std::pair(SideFilePath(strPath, u".kpj"), bytesProject), std::pair(strPath, bytesCase)}) {
        if (bytes.isEmpty() || !strWriteError.isEmpty())
            continue;
        if (const int nError = WriteFileReplacingErrno(strFile, bytes))
            strWriteError = FileWriteErrorText(strFile, nError);
    }

    SCommandState state = m_pBase->GetCommandState();
    try {
        snapshot.Undo(state);
        m_pBase->SetCommandState(state, nFavoritIndex);
        // The snapshot keeps the pool in use; the project goes back to the shared one.
        if (nReferenceMode == 1)
            m_pBase->m_pMainPack->SetReference(1, pReference);
    } catch (const CException& error) {
        theLogger.Log(1000, u"Test case: the project could not be restored: %s", error.GetErrorMessage());
    }
    UpdateReadOnly();
    AddDBLinks(false);
    AddDBDocuments();
    EndCommand(nKindTestCase, false);
    if (!strWriteError.isEmpty()) {
        theLogger.Log(1000, u"%s", strWriteError);
        McpMessageBoxText(strWriteError, MB_ICONERROR);
        return false;
    }
    return bytesProject.size() > 0 && bytesCase.size() > 0;
}

bool CKalmoroDoc::LoadTestCase()
{
    CTraceScope trace(u"CKalmoroDoc::LoadTestCase");
    const QString strPath = m_strPathName;
    const QString strProject = SideFilePath(strPath, u".kpj");
    bool bLoaded = false;
    try {
        CDiskFile file;
        if (file.Open(strProject, CFile::modeRead | CFile::shareDenyWrite)) {
            CArchive ar(&file, CArchive::load);
            auto pPack = std::make_unique<CPack>();
            CMapShapes mapShapes;
            if (pPack->Serialize(ar, &mapShapes, true, true)) {
                ar.Abort();
                pPack->m_timeStatus = pPack->m_timeStart;
                ReplaceMainPack(pPack.release());
                m_pBase->m_pLineControl->m_time = m_pBase->m_pMainPack->m_timeStatus;
                bLoaded = true;
            }
        }
    } catch (const CException& error) {
        theLogger.Log(1000, u"Test case project %s not read: %s", strProject, error.GetErrorMessage());
    }
    if (!bLoaded)
        bLoaded = LoadXML(SideFilePath(strPath, u".xml"));
    if (bLoaded && m_pBase->m_pMainPack->GetRootReferenceMode() == 1)
        VelmMessageBox(QStringLiteral("%s\n\nTestCase & ReferenceGlobal ?"), MB_ICONWARNING, strProject);

    bool bResult = false;
    if (bLoaded) {
        try {
            CDiskFile file;
            if (file.Open(strPath, CFile::modeRead | CFile::shareDenyWrite))
                bResult = TestCase(file);
        } catch (const CException& error) {
            theLogger.Log(1000, u"Test case %s not read: %s", strPath, error.GetErrorMessage());
        }
    }
    // A replay that could not run has failed.
    if (!bResult && g_bTestMode) {
        g_nTestResult = 1;
        if (CTestCaseHost* pHost = GetTestCaseHost())
            pHost->CloseMainWindow();
    }
    return bResult;
}

bool CKalmoroDoc::TestCase(CFile& file)
{
    CTraceScope trace(u"CKalmoroDoc::TestCase");
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    qint32 nSchema = 0;
    qint32 nView = 0;
    qint32 nFavorit = -1;
    qint32 nCommand = 0;
    ar >> nSchema;
    ar.SetSchema(quint32(nSchema));
    ar >> nView >> nFavorit;
    if (nView != nViewFavorit || nFavorit == -1)
        SendViewMessage(CDocumentView::nMsgChangeControl, quint64(nView));
    else
        SendViewMessage(nMsgCommand, quint64(nSelectFavoritCommand + nFavorit));
    if (m_pView)
        m_pView->PumpOneMessage();
    ar >> nCommand;
    if (nCommand != 0) {
        SendViewMessage(nMsgCommand, quint64(nCommand));
        if (m_pView)
            m_pView->PumpOneMessage();
    }
    CPack* pMain = m_pBase->m_pMainPack;
    const bool bCapacity = IsCapacityView(EffectiveView(pMain, nView, nFavorit));
    if (bCapacity) {
        CMapShapes mapShapes;
        FillShapeMap(pMain, mapShapes);
        if (m_pBase->m_pResourceInfos == m_pBase->m_pResourceInfosTestCaseExpect)
            m_pBase->m_pResourceInfos = m_pBase->m_pResourceInfosSave;
        delete m_pBase->m_pResourceInfosTestCaseExpect;
        m_pBase->m_pResourceInfosTestCaseExpect = new CResourceInfos;
        m_pBase->m_pResourceInfosTestCaseExpect->SerializeInfos(ar, &mapShapes);
    }
    ar.Abort();

    if (g_bTestMode) {
        if (m_pView)
            m_pView->PumpOneMessage();
        const CResourceInfos* pCurrent = m_pBase->m_pResourceInfos;
        const CResourceInfos* pExpected = m_pBase->m_pResourceInfosTestCaseExpect;
        if (bCapacity)
            g_nTestResult = pCurrent && pExpected && pCurrent != pExpected && pCurrent->IsEqual(*pExpected) ? 0 : 1;
        if (CTestCaseHost* pHost = GetTestCaseHost()) {
            if (!g_strTestReport.isEmpty())
                pHost->RunSelfTestSuites();
            pHost->CloseMainWindow();
        }
    }
    return true;
}
