#include "dialogs/BackStagePages.h"

#include "dialogs/BackStagePageExport.h"
#include "dialogs/BackStagePageImport.h"
#include "dialogs/BackStagePageInfo.h"
#include "dialogs/BackStagePageNew.h"
#include "dialogs/BackStagePageOpen.h"
#include "dialogs/BackStagePagePrint.h"
#include "dialogs/BackStagePageReferenceGlobal.h"
#include "dialogs/BackStagePageSaveAs.h"
#include "dialogs/StartPageDialog.h"

namespace
{
template <class T> QWidget* MakePage(QWidget* pParent)
{
    auto* pPage = new T(pParent);
    pPage->Create();
    return pPage;
}
} // namespace

void RegisterBackStagePages(const FBackStageRegister& fnRegister)
{
    fnRegister(QStringLiteral("CBackStagePageNew"), &MakePage<CBackStagePageNew>);
    fnRegister(QStringLiteral("CBackStagePageOpen"), &MakePage<CBackStagePageOpen>);
    fnRegister(QStringLiteral("CBackStagePageSaveAs"), &MakePage<CBackStagePageSaveAs>);
    fnRegister(QStringLiteral("CBackStagePageImport"), &MakePage<CBackStagePageImport>);
    fnRegister(QStringLiteral("CBackStagePageExport"), &MakePage<CBackStagePageExport>);
    fnRegister(QStringLiteral("CBackStagePageReferenceGlobal"), &MakePage<CBackStagePageReferenceGlobal>);
    fnRegister(QStringLiteral("CBackStagePageInfo"), &MakePage<CBackStagePageInfo>);
    fnRegister(QStringLiteral("CBackStagePagePrint"), &MakePage<CBackStagePagePrint>);
    fnRegister(QStringLiteral("CStartPageDialog"), &MakePage<CStartPageDialog>);
}
