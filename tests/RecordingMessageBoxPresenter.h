#pragma once

#include "foundation/MessageBoxObserver.h"
#include "foundation/MessageBoxPresenter.h"

#include <QList>

// Stands in for the window side in tests: records every box it is asked to show and
// answers with a fixed answer. Installs itself for its lifetime and puts back the
// presenter it replaced.
class CRecordingMessageBoxPresenter : public CMessageBoxPresenter
{
public:
    explicit CRecordingMessageBoxPresenter(qint64 nAnswer = 1)
        : m_nAnswer(nAnswer), m_pPrevious(GetMessageBoxPresenter())
    {
        SetMessageBoxPresenter(this);
    }
    ~CRecordingMessageBoxPresenter() override { SetMessageBoxPresenter(m_pPrevious); }

    qint64 Present(const SMessageBoxRequest& request) override
    {
        m_requests.append(request);
        return m_nAnswer;
    }

    QList<SMessageBoxRequest> m_requests;

private:
    qint64 m_nAnswer;
    CMessageBoxPresenter* m_pPrevious;
};

// Records what the message box tells its observer.
class CRecordingMessageBoxObserver : public CMessageBoxObserver
{
public:
    struct SShow {
        QString strCaption;
        QString strText;
        QList<quint32> buttonIds;
        QStringList buttonCaptions;
        int nAutoCloseSeconds = 0;
    };
    struct SClose {
        int nAnswer = 0;
        bool bClosedByTimer = false;
        quint32 nShownMilliseconds = 0;
    };

    int OnShow(const QString& strCaption, const QString& strText, const QList<quint32>& buttonIds,
               const QStringList& buttonCaptions, int nAutoCloseSeconds) override
    {
        m_shows.append({strCaption, strText, buttonIds, buttonCaptions, nAutoCloseSeconds});
        return 0;
    }
    void OnClose(int nAnswer, bool bClosedByTimer, quint32 nShownMilliseconds) override
    {
        m_closes.append({nAnswer, bClosedByTimer, nShownMilliseconds});
    }

    QList<SShow> m_shows;
    QList<SClose> m_closes;
};
