// The save and export commands: each chooses the form the document is written in by
// switching the source kind for the duration of one save.
#include "BaseCalss/document/KalmoroDoc.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/ServerTestCase.h"
#include "foundation/TraceScope.h"

void CKalmoroDoc::SaveWithKind(int nKind, int nReplace)
{
    const int nSource = m_pBase->m_typeSource;
    m_pBase->m_typeSource = nKind;
    DoSave(QString(), nReplace);
    m_pBase->m_typeSource = nSource;
}

void CKalmoroDoc::OnFileSave()
{
    CTraceScope trace(u"CKalmoroDoc::OnFileSave");
    DoSave(m_strPathName, 1);
}

void CKalmoroDoc::OnQuickSaveAs()
{
    CTraceScope trace(u"CKalmoroDoc::OnQuickSaveAs");
    // A file project is saved as another file, a server project as a new server project;
    // a server template has no quick save-as.
    if (m_pBase->m_typeSource == nTypeSourceProject)
        OnFileSaveAs();
    else if (m_pBase->m_typeSource == CBase::nTypeSourceFileDB)
        OnDBSaveAsProject();
}

void CKalmoroDoc::OnFileSaveAs()
{
    CTraceScope trace(u"CKalmoroDoc::OnFileSaveAs");
    SaveWithKind(nTypeSourceProject, m_pBase->m_typeSource == nTypeSourceProject ? 1 : 0);
}

void CKalmoroDoc::OnFileSaveTemplate()
{
    CTraceScope trace(u"CKalmoroDoc::OnFileSaveTemplate");
    SaveWithKind(nTypeSourceTemplate, 0);
}

void CKalmoroDoc::OnFileExportMSP()
{
    CTraceScope trace(u"CKalmoroDoc::OnFileExportMSP");
    SaveWithKind(nTypeSourceMsp, 0);
}

void CKalmoroDoc::OnFileExportXML()
{
    CTraceScope trace(u"CKalmoroDoc::OnFileExportXML");
    SaveWithKind(nTypeSourceXml, 0);
}

void CKalmoroDoc::OnFileSaveTestCase()
{
    CTraceScope trace(u"CKalmoroDoc::OnFileSaveTestCase");
    SaveWithKind(nTypeSourceTestCase, 0);
}

void CKalmoroDoc::OnSaveTestCase()
{
    CTraceScope trace(u"CKalmoroDoc::OnSaveTestCase");
    if (m_pBase->m_typeSource == nTypeSourceProject)
        OnFileSaveTestCase();
    else if (m_pBase->m_typeSource == CBase::nTypeSourceFileDB)
        OnDBTestCaseSave(*this);
}

void CKalmoroDoc::OnFileExportXLS(bool bCtrlHeld)
{
    CTraceScope trace(u"CKalmoroDoc::OnFileExportXLS");
    if (!bCtrlHeld)
        ReportPrint();
}
