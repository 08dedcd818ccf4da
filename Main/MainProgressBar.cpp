#include "Main/MainProgressBar.h"

#include "controls/VelmoraxStatusBar.h"

#include <QProgressBar>

CMainProgressBar::CMainProgressBar(CVelmoraxStatusBar* pStatusBar, const QString& strTitle, const QString& strText)
    : m_pStatusBar(pStatusBar), m_strTitle(strTitle), m_strText(strText)
{
    m_started.start();
}

CMainProgressBar::~CMainProgressBar()
{
    Close();
}

void CMainProgressBar::SetPos(int nPos)
{
    m_nPos = qBound(0, nPos, 100);
    if (!m_pBar && m_started.elapsed() >= nShowAfterMs)
        Show();
    if (m_pBar)
        m_pBar->setValue(m_nPos);
}

void CMainProgressBar::Show()
{
    if (!m_pStatusBar)
        return;
    m_pBar = new QProgressBar;
    m_pBar->setRange(0, 100);
    m_pBar->setFormat(m_strText.isEmpty() ? m_strTitle + QStringLiteral(" %p%")
                                          : m_strTitle + QLatin1Char(' ') + m_strText + QStringLiteral(" %p%"));
    m_pBar->setValue(m_nPos);
    m_pStatusBar->AddDynamicElement(nIdPane, m_pBar, m_strTitle);
}

void CMainProgressBar::Close()
{
    if (m_pBar && m_pStatusBar)
        m_pStatusBar->RemoveElement(nIdPane);
    m_pBar = nullptr;
}
