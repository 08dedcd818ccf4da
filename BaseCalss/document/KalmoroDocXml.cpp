// The project XML of the document: the file form (save and open), the server's upload form
// and its file export.
#include "BaseCalss/document/KalmoroDoc.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/SaveErrorText.h"
#include "BaseCalss/document/SaveProgress.h"
#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/formats/GaebXml.h"
#include "BaseCalss/formats/ProjectXml.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/model/ProgressSweep.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/TaskWriteProgress.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "foundation/DateTimeText.h"
#include "foundation/FileUtil.h"
#include "foundation/Format.h"
#include "foundation/MessageBox.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlFileError.h"
#include "foundation/XmlHelpers.h"

#include <memory>

namespace
{

constexpr unsigned nIdsNotProjectFile = 25675;
constexpr int nProjectXmlVersion = 13;
constexpr int nTypeSourceProjectXml = 2;

// The maker's stylesheet service, for the export when no stylesheet address is set.
const char16_t* const pszBuiltInStylesheet = u"https://www.velmorax.com/v6/kalmoro.xsl";

void PrepareDocument(const CXmlDocument& document)
{
    document.SetAsync(false);
    document.SetResolveExternals(false);
    document.SetValidateOnParse(false);
    document.SetPreserveWhiteSpace(true);
    document.SetNewParser(true);
    document.SetSelectionLanguage(u"XPath");
}

void AppendStylesheet(const CXmlDocument& document, const QString& strStylesheet)
{
    if (strStylesheet.isEmpty())
        return;
    document.AppendChild(document.CreateProcessingInstruction(
        u"xml-stylesheet", QStringLiteral("type=\"text/xsl\" href=\"") + strStylesheet + u'"'));
}

// The root "kalmoro" with the version and the three times of the project pack.
CXmlNode AppendRoot(const CXmlDocument& document, const CPack& project)
{
    const CXmlNode root = document.AppendChild(document.CreateElement(u"kalmoro"));
    SetAttributIntXML(root, u"version", nProjectXmlVersion);
    SetAttributStringXML(root, u"deadline_datetime", FormatIsoDateTime(project.m_timeStatus));
    SetAttributStringXML(root, u"update_datetime", FormatIsoDateTime(project.m_timeUpdate));
    SetAttributStringXML(root, u"read_datetime", FormatIsoDateTime(project.m_timeRead));
    return root;
}

// View order of the written tree: the pack and its own tasks 0, everything below its
// sub-packs 0, then the pack and its subtree numbered in WBS order from 0.
void RenumberViewOrder(CPack* pPack)
{
    pPack->m_nViewOrder = 0;
    for (CTask* pTask : pPack->m_tasks)
        pTask->m_nViewOrder = 0;
    for (CPack* pSub : pPack->m_packs)
        pSub->SetViewOrderAll(0);
    pPack->SetViewOrder(0);
}

// The links the project XML writes: those of every pack of the tree and of the root's
// baselines' trees.
qint64 CountTreeLinks(const CPack& pack)
{
    qint64 nLinks = pack.m_serials.GetCount();
    for (const CPack* pSub : pack.m_packs)
        nLinks += CountTreeLinks(*pSub);
    return nLinks;
}

qint64 CountLinks(const CPack& root)
{
    qint64 nLinks = CountTreeLinks(root);
    for (const CPlan* pPlan : root.m_plans)
        nLinks += CountTreeLinks(pPlan->m_pack);
    return nLinks;
}

// Time sheets that the form does not carry: confirmed ones of the tree, planned ones of
// the baselines. The progress moves from nFrom to nTo over the two walks, shared by the
// tasks of the tree and of the baselines.
void RemoveTimeSheets(const CXmlNode& root, const CPack& main, CProgressPosition* pProgress = nullptr, int nFrom = 0,
                      int nTo = 100)
{
    const qint64 nTree = main.GetTaskCount();
    const qint64 nAll = qMax(CTaskWriteProgress::CountTasks(main), nTree + 1);
    const int nSplit = nFrom + int(qint64(nTo - nFrom) * nTree / nAll);
    // "subproject//time_sheet[ @confirmed = 1 ]" and "plans//time_sheet[ @confirmed = 0 ]",
    // without an XPath over the attributes of the whole tree.
    {
        const CProgressSweep sweep(pProgress, nFrom, nSplit);
        RemoveMarkedDescendantsXML(root, u"subproject", u"time_sheet", u"confirmed", 1);
    }
    const CProgressSweep sweep(pProgress, nSplit, nTo);
    RemoveMarkedDescendantsXML(root, u"plans", u"time_sheet", u"confirmed", 0);
}

// Writes the bytes to a temporary file beside the path and renames it over the path, so
// that a failed save leaves the old file; the error names the file and the system's reason.
void WriteXmlFileReplacing(const QString& strPath, const QByteArray& bytes)
{
    if (const int nError = WriteFileReplacingErrno(strPath, bytes))
        throw XmlFileWriteError(strPath, nError, QStringLiteral("CXmlDocument::save"));
}

} // namespace

bool CKalmoroDoc::SaveXML(const QString& strPath)
{
    CTraceScope trace(u"CKalmoroDoc::SaveXML");
    // A large project's export takes seconds: the status bar shows its progress, the task
    // and link elements a little under half, the walk for the time sheets, the document's
    // text and the file the rest.
    std::unique_ptr<CDocumentProgress> pProgress = CreateSaveProgress();
    const auto closeProgress = [&pProgress] {
        if (pProgress)
            pProgress->Close();
    };
    try {
        CXmlDocument document = CXmlDocument::Create();
        PrepareDocument(document);
        QString strEncoding = g_settings.XML.strEncoding;
        if (strEncoding.isEmpty())
            strEncoding = QStringLiteral("UTF-8");
        document.AppendChild(document.CreateProcessingInstruction(
            u"xml", QStringLiteral("version=\"1.0\" encoding=\"") + strEncoding + u'"'));
        AppendStylesheet(document, g_settings.strXmlStylesheet);

        CPack* pMain = m_pBase->m_pMainPack;
        const CXmlNode root = AppendRoot(document, *GetProjectPack());
        if (!g_settings.XML.strSchema.isEmpty())
            SetAttributStringXML(root, u"xmlns", QStringLiteral("x-schema:") + g_settings.XML.strSchema);

        RenumberViewOrder(pMain);
        {
            const CTaskWriteProgress taskProgress(pProgress.get(),
                                                  CTaskWriteProgress::CountTasks(*pMain) + CountLinks(*pMain), 0, 45);
            SaveProjectXml(pMain, root, true, nNewProjectSeconds);
        }
        if (pProgress)
            pProgress->SetPos(45);
        RemoveTimeSheets(root, *pMain, pProgress.get(), 45, 55);
        QByteArray bytes;
        {
            const CProgressSweep sweep(pProgress.get(), 55, 80);
            bytes = document.SaveToBytes();
        }
        {
            const CProgressSweep sweep(pProgress.get(), 80, 100);
            WriteXmlFileReplacing(strPath, bytes);
        }
        if (pProgress)
            pProgress->SetPos(100);
        closeProgress();
        return true;
    } catch (const CXmlError& error) {
        closeProgress();
        McpMessageBoxText(FormatSaveErrorText(strPath, error), MB_ICONERROR);
    } catch (...) {
        closeProgress();
        McpMessageBoxText(FormatUnknownSaveErrorText(strPath), MB_ICONERROR);
    }
    return false;
}

bool CKalmoroDoc::LoadXML(const QString& strPath)
{
    CTraceScope trace(u"CKalmoroDoc::LoadXML");
    try {
        CXmlDocument document = CXmlDocument::Create();
        PrepareDocument(document);
        if (!document.Load(strPath)) {
            McpMessageBoxText(document.GetParseError().FormatLoadErrorText(strPath), MB_ICONERROR);
            return false;
        }
        const CXmlNode root = document.GetDocumentElement();
        if (!root.IsNull() && root.GetNodeName() == u"Project")
            return LoadMSProjectXmlDocument(document);
        if (!root.IsNull() && root.GetNodeName() == u"GAEB")
            return LoadGaebDocument(document, root);
        if (root.IsNull() || root.GetNodeName() != u"kalmoro") {
            McpMessageBox(nIdsNotProjectFile, MB_ICONWARNING);
            return false;
        }
        const CXmlNode subproject = root.SelectSingleNode(u"subproject");
        if (subproject.IsNull())
            ThrowXmlPointerError(QStringLiteral("The project file holds no subproject element"));

        // Read apart: the open project stays as it was until the whole file has been read.
        CPack* pMain = m_pBase->m_pMainPack;
        auto pPack = std::make_unique<CPack>();
        pPack->m_timeStatus = pMain->m_timeStatus;
        pPack->m_timeUpdate = pMain->m_timeUpdate;
        pPack->m_timeRead = pMain->m_timeRead;
        pPack->m_strPath = pMain->m_strPath;
        LoadProjectXml(pPack.get(), subproject, nullptr);
        pPack->m_timeRead = GetAttributDateTimeXML(root, u"read_datetime", pPack->m_timeRead);
        pPack->m_timeStatus = GetAttributDateTimeXML(root, u"deadline_datetime", pPack->m_timeStatus);
        ReplaceMainPack(pPack.release());

        m_pBase->m_pLineControl->m_time = GetProjectPack()->m_timeStatus;
        m_pBase->m_typeSource = nTypeSourceProjectXml;
        RebuildTime();
        return true;
    } catch (const CXmlError& error) {
        McpMessageBoxText(error.FormatLoadErrorText(strPath), MB_ICONERROR);
    } catch (...) {
        McpMessageBoxText(CXmlError::FormatUnknownLoadErrorText(strPath), MB_ICONERROR);
    }
    return false;
}

// The GAEB bill fills the main pack; its prefix "gaeb" is bound to the file's namespace.
bool CKalmoroDoc::LoadGaebDocument(const CXmlDocument& document, const CXmlNode& root)
{
    QString strNamespace = root.GetNamespaceUri();
    if (strNamespace.isEmpty()) {
        for (const CXmlNode attribute : root.GetAttributes()) {
            const QString strName = attribute.GetNodeName();
            if (strName == u"xmlns" || strName.startsWith(u"xmlns:")) {
                strNamespace = attribute.GetNodeValue();
                break;
            }
        }
    }
    if (!strNamespace.isEmpty())
        document.SetSelectionNamespaces(QStringLiteral("xmlns:gaeb='") + strNamespace + u'\'');

    CPack* pMain = m_pBase->m_pMainPack;
    LoadGaebXml(pMain, root, nullptr);
    pMain->m_timeStatus = pMain->m_timeStart;
    m_pBase->m_pLineControl->m_time = GetProjectPack()->m_timeStatus;
    m_pBase->m_typeSource = nTypeSourceGaeb;
    RebuildTime();
    return true;
}

void CKalmoroDoc::ReplaceMainPack(CPack* pPack)
{
    CPack* pOld = m_pBase->m_pMainPack;
    if (CPack* pParent = pOld->m_pParent) {
        if (const POSITION position = pParent->m_packs.Find(pOld)) {
            pParent->UnregisterShape(pOld);
            pParent->m_packs.SetAt(position, pPack);
            pPack->m_pParent = pParent;
            pParent->RegisterShape(pPack);
        }
    }
    m_pBase->m_pMainPack = pPack;
    m_pBase->m_pPack = pPack;
    m_pBase->ForgetTreePointers();
    for (CResourceFilter* pFilter :
         {m_pBase->m_pFilterTask, m_pBase->m_pFilterResource, m_pBase->m_pFilterFavorit, m_pBase->m_pFilterAdd}) {
        if (pFilter)
            pFilter->m_listShapes.RemoveAll();
    }
    pOld->m_pParent = nullptr;
    delete pOld;
}

CXmlDocument CKalmoroDoc::BuildSisProjectXml(CPack* pPack, qint64 nTimeSheetWindow, const QString& strStylesheet)
{
    CTraceScope trace(u"CKalmoroDoc::BuildSisProjectXml");
    CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document);
    AppendStylesheet(document, strStylesheet);
    const CXmlNode root = AppendRoot(document, *GetProjectPack());
    RenumberViewOrder(pPack);
    SaveProjectXml(pPack, root, true, nTimeSheetWindow);
    RemoveTimeSheets(root, *pPack);
    return document;
}

bool CKalmoroDoc::SaveSisXML(const QString& strPath, QString* pstrError)
{
    CTraceScope trace(u"CKalmoroDoc::SaveSisXML");
    try {
        QString strStylesheet = g_settings.strXmlStylesheet;
        if (strStylesheet.isEmpty())
            strStylesheet = QString::fromUtf16(pszBuiltInStylesheet);
        const CXmlDocument document = BuildSisProjectXml(m_pBase->m_pMainPack, nNewProjectSeconds, strStylesheet);
        WriteXmlFileReplacing(strPath, document.SaveToBytes());
        return true;
    } catch (const CXmlError& error) {
        if (pstrError)
            *pstrError = FormatSaveErrorText(strPath, error);
    } catch (...) {
        if (pstrError)
            *pstrError = FormatUnknownSaveErrorText(strPath);
    }
    return false;
}
