#pragma once

#include <QFont>
#include <QString>

#include <deque>

// Answers that the common dialogs (file, font, colour, print) give in the unattended mode,
// queued by the suites or an automation client before the dialog opens. A dialog that
// ends with OK takes the oldest answer of its kind; with none queued it keeps what it was
// opened with. User-interface thread only.
class CUnattendedAnswers
{
public:
    static void PushPath(const QString& strPath);
    static void PushFont(const QFont& font);
    static void PushColor(quint32 colour);
    // A print answer: the page range chosen (0, 0 = all pages).
    static void PushPageRange(unsigned nFrom, unsigned nTo);
    static void Clear();

    static bool TakePath(QString& strPath);
    static bool TakeFont(QFont& font);
    static bool TakeColor(quint32& colour);
    static bool TakePageRange(unsigned& nFrom, unsigned& nTo);

    // Whether the dialog that now closes itself ends with OK (g_nTestModeDialogOk counts
    // down, as for every dialog of the unattended mode).
    static bool TakeDialogOk();
};
