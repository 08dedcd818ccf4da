// Self-test case files: a tcs archive (view, saved view, command to replay and the capacity
// data the view showed) with the project beside it in "<name>.tcs.kpj" (and, for a server
// project, the server's project XML in "<name>.tcs.xml"). A server project may keep the
// archive as its attachment instead. Replaying puts the project back, shows the view,
// replays the command and, in self-test mode, compares the capacity data with what the
// program computes now into g_nTestResult.
#include "BaseCalss/document/KalmoroDoc.h"

#include "BaseCalss/capacity/ResourceInfos.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/DocumentView.h"
#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/document/ServerDocumentClient.h"
#include "BaseCalss/document/ServerTestCase.h"
#include "BaseCalss/document/StartupValues.h"
#include "BaseCalss/document/TestCaseHost.h"
#include "BaseCalss/document/TestCaseRoom.h"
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
#include "foundation/SisConnectionSettings.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlError.h"
#include "foundation/XmlHelpers.h"
#include "platform/Archive.h"
#include "platform/ArchiveException.h"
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
constexpr unsigned nIdsCommandStopped = 31651;
constexpr int nKindTestCase = 23255;
constexpr int nViewFavorit = 15;
constexpr int nFirstViewCommand = 11140;
constexpr int nLastViewCommand = 11159;
constexpr int nSelectFavoritCommand = 15100;
constexpr int nLastSelectFavoritCommand = 15199;
// The framework's command message: the view routes its parameter as a command id.
constexpr int nMsgCommand = 0x0111;
// The kind of a server project's attachment that holds its test case.
constexpr int nAttachmentTestCase = 1;
constexpr qint64 nTestCaseGrowBytes = 512 * 1024;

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

// The shown view and the index of the shown saved view (-1 for none).
std::pair<int, int> ShownView(const CBase& base)
{
    int nFavorit = -1;
    if (base.m_typeControl == nViewFavorit && base.m_pFavorit)
        nFavorit = int(base.m_pMainPack->m_arrFavorit.Find(base.m_pFavorit));
    return {base.m_typeControl, nFavorit};
}

void WriteTestCaseArchive(CArchive& ar, const CPack* pMain, int nView, int nFavorit, int nCommand,
                          CResourceInfos* pInfos)
{
    ar << nTestCaseSchema << qint32(nView) << qint32(nFavorit) << qint32(nCommand);
    if (IsCapacityView(EffectiveView(pMain, nView, nFavorit)) && pInfos)
        pInfos->SerializeInfos(ar, nullptr);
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
    const auto [nView, nFavorit] = ShownView(*m_pBase);
    if (!IsCapacityView(EffectiveView(pMain, nView, nFavorit))) {
        ReportMessage(nIdsWrongView, MB_ICONWARNING, QString());
        return false;
    }
    const int nCommand = ChooseTestCaseCommand();
    // A server project: the server's project XML beside it as well; none when the fetch fails.
    QByteArray bytesServerXml;
    if (m_nClientId != -1 && m_nProjectId != -1 && m_nVersionId != -1) {
        CServerDocumentClient* pClient = GetServerDocumentClient();
        const CXmlDocument document = CXmlDocument::Create();
        InitDocumentXML(document);
        try {
            if (pClient && pClient->GetProject(m_nClientId, m_nProjectId, -1, document))
                bytesServerXml = document.SaveToBytes();
        } catch (const CXmlError& error) {
            theLogger.Log(1000, u"Test case: the server project is not kept beside it: %s", error.GetDescription());
        }
    }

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
    // Every file or a message that names the one that failed and why.
    QString strWriteError;
    try {
        CMemFile project(1 << 20);
        CTestCaseRoom::Apply(project);
        CArchive arProject(&project, CArchive::store);
        pMain->Serialize(arProject, nullptr, true, true);
        arProject.Close();
        bytesProject = project.GetData();

        CMemFile testCase(CCommandHistory::nFileGrowBytes);
        CTestCaseRoom::Apply(testCase);
        CArchive ar(&testCase, CArchive::store);
        WriteTestCaseArchive(ar, pMain, nView, nFavorit, nCommand, m_pBase->m_pResourceInfos);
        ar.Close();
        bytesCase = testCase.GetData();
    } catch (const CException& error) {
        // Nothing is written: a project beside no test case would be replayed as a failure.
        strWriteError = FileWriteErrorText(strPath, error.GetErrorMessage());
    }
    for (const auto& [strFile, bytes] :
         {std::pair(SideFilePath(strPath, u".kpj"), bytesProject),
          std::pair(SideFilePath(strPath, u".xml"), bytesServerXml), std::pair(strPath, bytesCase)}) {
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
    // A test case that was not written leaves the change mark as it was.
    EndCommand(nKindTestCase, !strWriteError.isEmpty());
    if (!strWriteError.isEmpty()) {
        theLogger.Log(1000, u"%s", strWriteError);
        McpMessageBoxText(strWriteError, MB_ICONERROR);
        return false;
    }
    return bytesProject.size() > 0 && bytesCase.size() > 0;
}

bool OnDBTestCaseSave(CKalmoroDoc& doc)
{
    CTraceScope trace(u"CKalmoroDoc::OnDBTestCaseSave");
    const CBase& base = *doc.m_pBase;
    const CPack* pMain = base.m_pMainPack;
    const auto [nView, nFavorit] = ShownView(base);
    if (!IsCapacityView(EffectiveView(pMain, nView, nFavorit))) {
        doc.McpMessageBox(nIdsWrongView, MB_ICONWARNING);
        return false;
    }
    const int nCommand = ChooseTestCaseCommand();
    CMemFile file(nTestCaseGrowBytes);
    CTestCaseRoom::Apply(file);
    try {
        CArchive ar(&file, CArchive::store);
        WriteTestCaseArchive(ar, pMain, nView, nFavorit, nCommand, base.m_pResourceInfos);
        ar.Close();
    } catch (const CException& error) {
        const QString strError = error.GetErrorMessage();
        theLogger.Log(1000, u"Test case of server project %d not written: %s", doc.m_nProjectId, strError);
        doc.McpMessageBox(nIdsCommandStopped, MB_ICONERROR | MB_OK, &strError);
        return false;
    }
    file.SeekToBegin();
    CServerDocumentClient* pClient = GetServerDocumentClient();
    if (!pClient ||
        !pClient->SetAttachment(g_nClientId, doc.m_nProjectId, doc.m_nPortfolioId, nAttachmentTestCase, file)) {
        theLogger.Log(1000, u"Test case of server project %d not stored", doc.m_nProjectId);
        return false;
    }
    return true;
}

bool LoadDBTestCase(CKalmoroDoc& doc)
{
    CTraceScope trace(u"CKalmoroDoc::LoadDBTestCase");
    bool bResult = false;
    CMemFile file(nTestCaseGrowBytes);
    CServerDocumentClient* pClient = GetServerDocumentClient();
    if (pClient &&
        pClient->GetAttachment(doc.m_nClientId, doc.m_nProjectId, doc.m_nPortfolioId, nAttachmentTestCase, file)) {
        try {
            bResult = doc.TestCase(file);
        } catch (const CException& error) {
            theLogger.Log(1000, u"Test case of server project %d not read: %s", doc.m_nProjectId,
                          error.GetErrorMessage());
        }
    }
    if (!bResult && g_bTestMode) {
        g_nTestResult = 1;
        if (CTestCaseHost* pHost = GetTestCaseHost())
            pHost->CloseMainWindow();
    }
    return bResult;
}

bool ReplayTestCase(CKalmoroDoc& doc)
{
    // A server portfolio has no project id; its test case is still kept on the server.
    if (doc.m_nProjectId == -1 && doc.m_nPortfolioId == -1)
        return doc.LoadTestCase();
    return LoadDBTestCase(doc);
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
    CPack* pMain = m_pBase->m_pMainPack;
    // A saved view is selected by its command, one of a block of a hundred: an index that
    // names none of the project's saved views is a damaged file.
    if (nView == nViewFavorit && nFavorit != -1 &&
        (nFavorit < 0 || nFavorit > nLastSelectFavoritCommand - nSelectFavoritCommand ||
         nFavorit >= pMain->m_arrFavorit.GetSize()))
        ar.ThrowException(CArchiveException::badIndex, QStringLiteral("saved view %1").arg(nFavorit));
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
    pMain = m_pBase->m_pMainPack;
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
