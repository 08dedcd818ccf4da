#pragma once

// The progress display of long document updates in the main frame's status bar: a title,
// a text and a bar of 0-100 per cent. It appears only once the work has lasted 500 ms, so
// that short updates leave the status bar as it is; Close (or the end of the object) takes
// it away again.
#include "BaseCalss/document/MainFrameLink.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class CVelmoraxStatusBar;
class QProgressBar;

class CMainProgressBar : public CDocumentProgress
{
public:
    static constexpr unsigned nIdPane = 32899;
    static constexpr int nShowAfterMs = 500;

    CMainProgressBar(CVelmoraxStatusBar* pStatusBar, const QString& strTitle, const QString& strText);
    ~CMainProgressBar() override;

    int GetPos() const override { return m_nPos; }
    void SetPos(int nPos) override;
    void Close() override;
    bool IsShown() const { return m_pBar != nullptr; }

private:
    void Show();

    QPointer<CVelmoraxStatusBar> m_pStatusBar;
    QString m_strTitle;
    QString m_strText;
    QElapsedTimer m_started;
    QProgressBar* m_pBar = nullptr;
    int m_nPos = 0;
};
