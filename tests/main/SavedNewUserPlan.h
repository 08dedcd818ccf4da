#pragma once

// The new user's twelve-task plan (tests/NewUserPlan.h) in the shown, active frame of an
// application fixture, in the view type, every group open, saved with Ctrl+S as plan12.kpj
// in the fixture's folder; the caller's adjustment runs on the plan before its schedule.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/Pack.h"
#include "Main/KalmoroView.h"
#include "platform/ui/WindowMessage.h"
#include "tests/NewUserPlan.h"
#include "tests/PoolCacheFixture.h"
#include "tests/main/AppFixture.h"
#include "views/BaseWnd.h"

#include <QApplication>
#include <QFileInfo>
#include <QTest>

#include <functional>

namespace savedplan
{
inline void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Ctrl+S where the view has the keys.
inline void PressSave(CAppFixture& app)
{
    QApplication::setActiveWindow(app.fx.Frame());
    app.fx.View()->GetViewWindow()->setFocus(Qt::MouseFocusReason);
    Settle();
    QWidget* pFocus = QApplication::focusWidget();
    CPPUNIT_ASSERT_MESSAGE("a widget has the keys", pFocus != nullptr);
    QTest::keyClick(pFocus, Qt::Key_S, Qt::ControlModifier);
    Settle();
}

inline void ShowSavedPlan(CAppFixture& app, int nView, const std::function<void(CPack*)>& adjust = {})
{
    // The network's steps from the box sizes, as the program's start derives them.
    g_settings.Normalize();
    CKalmoroDoc* pDoc = app.Doc();
    CPack* pMain = pDoc->m_pBase->m_pMainPack;
    pMain->m_timeStart = July2024(1) + 8 * 3600;
    pMain->m_timeStatus = pMain->m_timeStart;
    newuserplan::Fill(pMain, 8 * 3600);
    if (adjust)
        adjust(pMain);
    pDoc->BuildLeftTime(pMain);
    app.fx.RetakePanel();
    CMainFrame* pFrame = app.fx.Frame();
    pFrame->resize(1400, 900);
    pFrame->show();
    QApplication::setActiveWindow(pFrame);
    CPPUNIT_ASSERT(QTest::qWaitForWindowActive(pFrame, 30000));
    SendWindowMessage(app.fx.View(), CKalmoroView::nMsgChangeControl, quintptr(nView), 0);
    Settle();
    // Start > Expand All: every group shows its tasks (in the network, in its band).
    CPPUNIT_ASSERT(app.Run(10544));
    Settle();
    CUnattendedAnswers::PushPath(app.dir.filePath(QStringLiteral("plan12")));
    PressSave(app);
    CPPUNIT_ASSERT(QFileInfo::exists(app.dir.filePath(QStringLiteral("plan12.kpj"))));
    CPPUNIT_ASSERT(!pDoc->IsModified());
}
} // namespace savedplan
