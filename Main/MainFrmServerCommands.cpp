#include "Main/MainFrmServerCommands.h"

#include "BaseCalss/document/KalmoroDoc.h"
#include "foundation/Logger.h"
#include "platform/ui/CmdUI.h"

namespace
{
void TraceUpdate(const char16_t* pszName)
{
    theLogger.Log(8000, u"< %s", QString::fromUtf16(pszName));
}
} // namespace

CDocumentServerCommands::CDocumentServerCommands(CKalmoroDoc* pDocument) : m_pDocument(pDocument)
{
    CKalmoroDoc* pDoc = m_pDocument;
    OnCommand(11503, [pDoc] { pDoc->OnDBSave(); });
    OnCommand(11506, [pDoc] { pDoc->OnDBSaveAsProject(); });
    OnCommand(11444, [pDoc] { pDoc->OnDBSaveTemplate(); });
    OnCommand(10088, [pDoc] { pDoc->OnProjectSISLinks(); });
    OnCommand(10089, [pDoc] { pDoc->OnProjectSISDocuments(); });
    OnCommand(10085, [pDoc] { pDoc->OnProjectSISImplode(); });
    OnCommand(10086, [pDoc] { pDoc->OnProjectSISExplode(); });
    OnCommand(10108, [pDoc] { pDoc->OnProjectSISTimeSheet(); });
    OnCommand(10923, [pDoc] { pDoc->OnProjectSettingsSave(); });
    OnCommand(10924, [pDoc] { pDoc->OnProjectSettingsLoad(); });
    OnCommand(10007, [pDoc] { pDoc->OnProjectSISSettingSave(); });
    OnCommand(10008, [pDoc] { pDoc->OnProjectSISSignatureSave(); });
    OnCommand(10009, [pDoc] { pDoc->OnProjectSISFavoritSave(); });

    struct SRule {
        unsigned nId;
        const char16_t* pszName;
    };
    static constexpr SRule arrRules[] = {
        {10088, u"CKalmoroDoc::OnUpdateProjectSISLinks"},
        {10089, u"CKalmoroDoc::OnUpdateProjectSISDocuments"},
        {10085, u"CKalmoroDoc::OnUpdateProjectSISImplode"},
        {10086, u"CKalmoroDoc::OnUpdateProjectSISExplode"},
        {10007, u"CKalmoroDoc::OnUpdateProjectSISSettingSave"},
        {10008, u"CKalmoroDoc::OnUpdateProjectSISSignatureSave"},
        {10009, u"CKalmoroDoc::OnUpdateProjectSISFavoritSave"},
        {10923, u"CKalmoroDoc::OnUpdateProjectSettingsSave"},
        {10924, u"CKalmoroDoc::OnUpdateProjectSettingsLoad"},
    };
    for (const SRule& rule : arrRules) {
        const unsigned nId = rule.nId;
        const char16_t* pszName = rule.pszName;
        OnUpdateCommand(nId, [pDoc, nId, pszName](CCmdUI* pCmdUI) {
            TraceUpdate(pszName);
            pCmdUI->Enable(pDoc->IsServerCommandEnabled(nId));
        });
    }
}
