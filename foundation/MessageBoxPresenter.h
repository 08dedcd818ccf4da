#pragma once

#include <QString>
#include <QtGlobal>

// One message box as the front-ends hand it to the window side.
struct SMessageBoxRequest {
    int nMessageId = 0;     // key of a remembered answer: the text's string id, 0 for text forms
    QString strText;        // the message, already formatted
    QString strLinkCaption; // visible text of the link under the message; empty for none
    QString strLinkTarget;  // address or file the link opens; empty for none
    quint32 nFlags = 0;     // MB_ flags plus the program's own bits (foundation/MessageBox.h)
};

// Shows message boxes for the layers that own no windows. The window side registers its
// implementation at start-up (SetMessageBoxPresenter); tests register a recording one.
class CMessageBoxPresenter
{
public:
    virtual ~CMessageBoxPresenter();

    // Shows the box modally and returns the answer id, or -1 when it could not be shown.
    virtual qint64 Present(const SMessageBoxRequest& request) = 0;
};

// Not owned; nullptr removes the presenter (boxes then answer -1 without showing).
void SetMessageBoxPresenter(CMessageBoxPresenter* pPresenter);
CMessageBoxPresenter* GetMessageBoxPresenter();
