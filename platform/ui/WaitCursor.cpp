#include "platform/ui/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace
{
int g_nWaitCursors = 0;
}

CWaitCursor::CWaitCursor()
{
    Restore();
}

CWaitCursor::~CWaitCursor()
{
    if (!m_bShown)
        return;
    --g_nWaitCursors;
    QGuiApplication::restoreOverrideCursor();
}

void CWaitCursor::Restore()
{
    if (m_bShown) {
        // Put the wait cursor back on top if a dialog changed the cursor meanwhile.
        const QCursor* pCursor = QGuiApplication::overrideCursor();
        if (!pCursor || pCursor->shape() != Qt::WaitCursor)
            QGuiApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
        return;
    }
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    m_bShown = true;
    ++g_nWaitCursors;
}

bool CWaitCursor::IsShown()
{
    return g_nWaitCursors > 0;
}
