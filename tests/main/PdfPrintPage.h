#pragma once

// File > Print as the backstage opens it: the print page, the PDF printer chosen.
#include "Main/MainFrm.h"
#include "controls/RibbonBackstageView.h"
#include "controls/RibbonBar.h"
#include "dialogs/BackStagePagePrint.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QCoreApplication>

inline CBackStagePagePrint* OpenPdfPrintPage(CMainFrame* pFrame)
{
    CRibbonBackstageView* pBackstage = pFrame->GetRibbonBar()->GetBackstageView();
    CBackStagePagePrint* pPrint = nullptr;
    for (int i = 0; i < pBackstage->GetItemCount() && !pPrint; ++i)
        if ((pPrint = dynamic_cast<CBackStagePagePrint*>(pBackstage->GetPageWidget(i))))
            pBackstage->Open(i);
    CPPUNIT_ASSERT(pPrint);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    CPPUNIT_ASSERT(pPrint->SelectPrinter(QString()));
    return pPrint;
}
