#include "dialogs/MSPDialogRunner.h"

#include "dialogs/MSPDialog.h"
#include "foundation/MessageBox.h"

bool CMSPDialogRunner::ChooseResourceKinds(const CXmlDocument& document, CMapResourceKind& mapKinds)
{
    CMSPDialog dlg;
    dlg.m_pMapKind = &mapKinds;
    dlg.m_pXMLDocument = document;
    return dlg.DoModal() == IDOK;
}

namespace
{
CMSPDialogRunner s_runner;
}

void CMSPDialogRunner::Register()
{
    SetMspResourceKindChooser(&s_runner);
}

void CMSPDialogRunner::Unregister()
{
    if (GetMspResourceKindChooser() == &s_runner)
        SetMspResourceKindChooser(nullptr);
}
