#include "Main/MainFrameTestCaseHost.h"

#include "Main/MainFrm.h"
#include "platform/ui/WindowMessage.h"

#include <QMetaObject>

void CMainFrameTestCaseHost::RunSelfTestSuites()
{
    if (CMainFrame* pFrame = m_getFrame())
        SendWindowMessage(pFrame, CMainFrame::nMsgRunTests);
}

void CMainFrameTestCaseHost::CloseMainWindow()
{
    if (CMainFrame* pFrame = m_getFrame())
        QMetaObject::invokeMethod(pFrame, &QWidget::close, Qt::QueuedConnection);
}
