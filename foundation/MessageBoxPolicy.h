#pragma once

#include <QList>
#include <QtGlobal>

#include <optional>

// One button of a message box: its command id (the answer it gives) and the string id of
// its caption.
struct SMessageBoxButton {
    int nCommandId = 0;
    int nCaptionStringId = 0;

    bool operator==(const SMessageBoxButton&) const = default;
};

// What a message box does, decided from its flags and message id without any window:
// which buttons in which order, the default button, whether the window's Close command
// stays available, the icon, the option not to ask again and the answers it remembers,
// how a command or an automatic close answers. The dialog (controls/MessageBoxDialog)
// only lays this out.
class CMessageBoxPolicy
{
public:
    // What a command sent to an open box does.
    enum EAction {
        ActionPass,   // not the box's: leave it to the framework
        ActionEnd,    // end the box with nAnswer
        ActionHelp,   // show help, keep the box open
        ActionIgnore, // nothing: the box offers no cancel-like way out
    };
    struct SCommandResult {
        EAction action = ActionPass;
        int nAnswer = 0;
    };

    static constexpr unsigned kSelfTestTimerId = 777;
    static constexpr unsigned kSelfTestTimerMs = 1000;
    static constexpr unsigned kAutoCloseTimerId = 778;
    static constexpr int kOptionControlId = 19;

    CMessageBoxPolicy(quint32 nFlags, int nMessageId);

    quint32 GetFlags() const { return m_nFlags; }
    int GetMessageId() const { return m_nMessageId; }

    const QList<SMessageBoxButton>& GetButtons() const { return m_arrButtons; }
    bool HasButton(int nCommandId) const;
    // The default button's id; -1 for none.
    int GetDefaultId() const { return m_nDefaultId; }
    // The button that stands for closing the window; -1 when Close is greyed.
    int GetCloseId() const { return m_nCloseId; }
    // MB_ICONHAND, MB_ICONQUESTION, MB_ICONEXCLAMATION, MB_ICONASTERISK or 0 for none.
    quint32 GetIcon() const;

    // Whether the box offers to remember its answer. Only boxes with a message id of their
    // own do: the text forms all share id 0, and an answer kept there would answer every
    // other text-form box unseen.
    bool OffersOption() const;
    // String id of the option's caption; -1 for none.
    int GetOptionCaptionId() const;
    bool IsOptionTicked() const;

    // The answer remembered for this box, when it remembers answers and has one.
    std::optional<int> FindRememberedAnswer() const;
    // Keeps the answer for this box when it remembers answers (the option was ticked).
    void RememberAnswer(int nAnswer) const;

    // A command with its notification code (0 for a click, Escape and Close).
    SCommandResult HandleCommand(int nCommandId, int nNotifyCode) const;

    // The self-test timer runs in self-test mode.
    bool UsesSelfTestTimer() const;
    // Period of the automatic close in milliseconds; 0 when it is off.
    unsigned GetAutoCloseMilliseconds() const;
    // Seconds handed to the observer: the automatic close delay when it is on, else 0.
    int GetObserverAutoCloseSeconds() const;
    // The answer of the automatic close in mode 1 (cancel-like) or mode 2 (default button).
    int GetAutoCloseAnswer(int nMode) const;

private:
    void BuildButtons();

    quint32 m_nFlags;
    int m_nMessageId;
    QList<SMessageBoxButton> m_arrButtons;
    int m_nDefaultId = -1;
    int m_nCloseId = -1;
};
