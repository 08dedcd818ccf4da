// The document's Microsoft Project XML: the export (SaveMSP) and the "Project" branch of the
// XML load (LoadXML), which imports into a pack of its own and takes it as the main pack only
// when the import succeeded, so that a failed import leaves the open project as it was.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/document/SaveErrorText.h"
#include "BaseCalss/document/SaveProgress.h"
#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/formats/MsProjectExport.h"
#include "BaseCalss/formats/MsProjectImport.h"
#include "BaseCalss/formats/MspResourceKindChooser.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/ProgressSweep.h"
#include "BaseCalss/model/Shapes.h"
#include "foundation/DateTimeText.h"
#include "foundation/FileUtil.h"
#include "foundation/Format.h"
#include "foundation/MessageBox.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlFileError.h"
#include "foundation/XmlHelpers.h"

#include <exception>
#include <memory>
#include <optional>

namespace
{

// Written to a temporary file renamed over the target: a failure keeps any earlier file.
void WriteFileAtomically(const QString& strPath, const QByteArray& bytes)
{
    if (const int nError = WriteFileReplacingErrno(strPath, bytes))
        throw XmlFileWriteError(strPath, nError, QStringLiteral("CKalmoroDoc::SaveMSP"));
}

// A progress that shows another's percentages shrunk to 0..nTo.
class CProgressShare : public CProgressPosition
{
public:
    CProgressShare(CProgressPosition* pProgress, int nTo) : m_pProgress(pProgress), m_nTo(nTo) {}
    int GetPos() const override { return m_nPos; }
    void SetPos(int nPos) override
    {
        m_nPos = nPos;
        m_pProgress->SetPos(nPos * m_nTo / 100);
    }

private:
    CProgressPosition* m_pProgress;
    int m_nTo;
    int m_nPos = 0;
};

// The share of the export's progress that building the file's bytes takes; their write (flushed
// to disk) takes the rest.
constexpr int nBuildShare = 85;

} // namespace

// The trace scope writes the exit line on every return, a failed export's too, so that each
// entry line has its exit; the failure itself is in the message box.
bool CKalmoroDoc::SaveMSP(const QString& strPath)
{
    CTraceScope trace(u"CKalmoroDoc::SaveMSP");
    // A large project's export takes seconds: its progress shows in the status bar.
    std::unique_ptr<CDocumentProgress> pProgress = CreateSaveProgress();
    const auto closeProgress = [&pProgress] {
        if (pProgress)
            pProgress->Close();
    };
    try {
        const qint64 timeExport = GetNowModelTime();
        std::optional<CProgressShare> buildProgress;
        if (pProgress)
            buildProgress.emplace(pProgress.get(), nBuildShare);
        const QByteArray bytes = BuildMsProjectBytes(m_pBase->m_pMainPack, timeExport, LoadMsProjectTemplateText(),
                                                     buildProgress ? &*buildProgress : nullptr);
        {
            const CProgressSweep sweep(pProgress.get(), nBuildShare, 100);
            WriteFileAtomically(strPath, bytes);
        }
        if (pProgress)
            pProgress->SetPos(100);
    } catch (const CXmlError& error) {
        closeProgress();
        McpMessageBoxText(FormatSaveErrorText(strPath, error), MB_ICONERROR);
        return false;
    } catch (const std::exception&) {
        closeProgress();
        McpMessageBoxText(FormatUnknownSaveErrorText(strPath), MB_ICONERROR);
        return false;
    }
    closeProgress();
    return true;
}

bool CKalmoroDoc::LoadMSProjectXmlDocument(const CXmlDocument& document)
{
    CTraceScope trace(u"CKalmoroDoc::LoadMSProjectXmlDocument");
    document.SetSelectionNamespaces(QStringLiteral("xmlns:msp='%1'").arg(g_strMsProjectNamespace));
    const CXmlNode root = document.GetDocumentElement();
    // A file without tasks is refused before the resource kinds are asked for.
    RequireMsProjectTasks(root);
    CMapResourceKind mapKinds(17, 10);
    if (CountMsProjectWorkResources(root) > 0 && !g_bTestMode) {
        CMspResourceKindChooser* pChooser = GetMspResourceKindChooser();
        if (pChooser && !pChooser->ChooseResourceKinds(document, mapKinds))
            return false;
    }

    const CPack* pOld = m_pBase->m_pMainPack;
    auto pNew = std::make_unique<CPack>();
    pNew->m_nId = pOld->m_nId;
    pNew->m_strName = pOld->m_strName;
    pNew->m_timeStatus = pOld->m_timeStatus;
    pNew->m_timeRead = pOld->m_timeRead;
    pNew->m_timeUpdate = pOld->m_timeUpdate;
    pNew->m_strPath = pOld->m_strPath;
    pNew->m_config.CopyFrom(pOld->m_config);
    LoadMSProjectXml(pNew.get(), mapKinds, root);
    const CXmlNode statusDate = root.SelectSingleNode(u"msp:StatusDate");
    pNew->m_timeStatus = statusDate.IsNull() ? pNew->m_timeStart : ParseIsoDateTime(statusDate.GetText());

    // The import succeeded: the new tree replaces the open one.
    ReplaceMainPack(pNew.release());

    m_pBase->m_pLineControl->m_time = GetProjectPack()->m_timeStatus;
    m_pBase->m_typeSource = 3;
    RebuildTime();
    return true;
}
