#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Watches the program's message boxes: the MCP layer records the boxes a tool call opens,
// the suites check what was asked and answered. One observer at a time is installed in
// g_pMessageBoxObserver (foundation/MessageBox.h); the box never owns it.
class CMessageBoxObserver
{
public:
    virtual ~CMessageBoxObserver();

    // Once the box is laid out, before it shows. Captions are the loaded button texts
    // without "&", in button order like the ids; autoCloseSeconds is the automatic close
    // delay when one is on, else 0. The box ignores the result.
    virtual int OnShow(const QString& strCaption, const QString& strText, const QList<quint32>& buttonIds,
                       const QStringList& buttonCaptions, int nAutoCloseSeconds) = 0;

    // After the box closed: the answer, whether a timer answered, and how long it showed.
    virtual void OnClose(int nAnswer, bool bClosedByTimer, quint32 nShownMilliseconds) = 0;
};
