#include "Main/KalmoroAppCommandsFile.h"

#include "BaseCalss/document/DocumentPoolCommands.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "platform/ui/KeyState.h"

CDocumentFileCommands::CDocumentFileCommands(CKalmoroDoc* pDocument) : m_pDocument(pDocument)
{
    CKalmoroDoc* pDoc = m_pDocument;
    OnCommand(57603, [pDoc] { pDoc->OnFileSave(); });
    // The quick-access toolbar's save: the same save, a name asked for a new project.
    OnCommand(11084, [pDoc] { pDoc->OnFileSave(); });
    OnCommand(57604, [pDoc] { pDoc->OnFileSaveAs(); });
    OnCommand(11085, [pDoc] { pDoc->OnQuickSaveAs(); });
    OnCommand(11281, [pDoc] { pDoc->OnFileSaveTemplate(); });
    OnCommand(11292, [pDoc] { pDoc->OnFileExportMSP(); });
    OnCommand(11293, [pDoc] { pDoc->OnFileExportXML(); });
    OnCommand(11313, [pDoc] { pDoc->OnFileSaveTestCase(); });
    OnCommand(11280, [pDoc] { pDoc->OnSaveTestCase(); });
    OnCommand(11294, [pDoc] { pDoc->OnFileExportXLS(IsKeyDown(VK_CONTROL)); });
    OnCommand(10107, [pDoc] { CDocumentPoolCommands(*pDoc).OnBuildResourceGlobal(); });
    OnCommand(10105, [pDoc] { CDocumentPoolCommands(*pDoc).OnBuildResourceLocal(); });
    OnCommand(10922, [pDoc] { CDocumentPoolCommands(*pDoc).OnToolsEditReferenceLocal(); });
    OnCommand(11088, [pDoc] { CDocumentPoolCommands(*pDoc).OnFileReload(); });
    OnCommand(11315, [pDoc] { CDocumentPoolCommands(*pDoc).OnFileReload(); });
}
