#pragma once

// The date-time picker: a one-line sectioned edit of a date and time value with a
// drop-down month calendar. The display is made from a format in the picker's format
// language: text between single quotes is literal (a quote toggles, so "''" is an empty
// literal), outside quotes "d"/"dd" day, "M"/"MM" month, "yy" two-digit year, "yyy"/"yyyy"
// full year, "H"/"HH" hours, "m"/"mm" minutes, "s"/"ss" seconds and runs of "X" callback
// fields whose text, size and keys the derived class supplies (OnFormat, OnFormatQuery,
// OnKeyDownField). Other characters outside quotes are literal as well.
//
// Keys: Left and Right move between the fields, Up and Down step the field under the
// caret, digits are typed into it (a field takes digits until it is full or a further
// digit could not fit, then the next field has the caret), Alt+Down and F4 drop the
// calendar down. The value stays within the range; seconds are kept.
//
// The notifications of the picker arrive at the virtual handlers (value change, drop-down,
// close-up) and then at m_fnNotify, which a host window sets to hear them too.
#include <QDateTime>
#include <QList>
#include <QWidget>

#include <functional>

class QCalendarWidget;

class CDateTimeCtrl : public QWidget
{
public:
    // Notification codes for m_fnNotify.
    enum ENotify {
        notifyDateTimeChange = 1,
        notifyDropDown = 2,
        notifyCloseUp = 3,
        notifyKillFocus = 4,
    };

    explicit CDateTimeCtrl(QWidget* pParent = nullptr);
    ~CDateTimeCtrl() override;

    // The display format; false for a format that cannot be parsed (an unclosed quote is
    // closed at the end, so every text parses).
    bool SetFormat(const QString& strFormat);
    const QString& GetFormat() const { return m_strFormat; }
    // The value (no time zone; seconds kept). Outside the range it is clamped.
    void SetDateTime(const QDateTime& value);
    const QDateTime& GetDateTime() const { return m_value; }
    void SetRange(const QDateTime& minimum, const QDateTime& maximum);

    // The shown text, fields filled in.
    QString GetDisplayText() const;
    // The field under the caret (index among the fields), -1 when the format has none.
    int GetCurrentField() const { return m_nCurrentField; }
    int GetFieldCount() const;
    void SetCurrentField(int nField);

    // The month calendar while it is dropped down, else none.
    QCalendarWidget* GetMonthCalendar() const { return m_pCalendar; }
    bool IsDroppedDown() const { return m_pCalendar != nullptr; }
    void DropDown();
    // Closes the calendar; with bTake its selected date becomes the value's date.
    void CloseUp(bool bTake);
    // The drop-down button's rectangle (client coordinates).
    virtual QRect GetButtonRect() const;

    std::function<void(int nCode)> m_fnNotify;

protected:
    // One token of the format: a literal text or a field.
    struct SToken {
        enum EKind { literal, day, month, year2, year4, hour, minute, second, callback } nKind;
        QString strText; // literal text, or the callback field's letters ("XX")
        int nWidth = 0;  // letters of the field
    };

    virtual void OnDateTimeChange();
    virtual void OnDropDown();
    virtual void OnCloseUp();
    // A callback field's text, its size in pixels, and a key in it: the handler may
    // change the value (returned through value).
    virtual QString OnFormat(const QString& strField);
    virtual QSize OnFormatQuery(const QString& strField);
    virtual void OnKeyDownField(const QString& strField, int nKey, QDateTime& value);
    // Keys before the picker handles them: true when taken.
    virtual bool PreTranslateKey(QKeyEvent* pEvent);

    // Sets the value from a key or the calendar and tells about the change.
    void ChangeValue(const QDateTime& value);
    const QList<SToken>& GetTokens() const { return m_tokens; }

    void paintEvent(QPaintEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;
    QSize sizeHint() const override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    static QList<SToken> ParseFormat(const QString& strFormat);
    QString FieldText(const SToken& token) const;
    int TokenOfField(int nField) const;
    void StepField(const SToken& token, int nDelta);
    void TypeDigit(const SToken& token, int nDigit);
    int FieldMaximum(const SToken& token) const;
    int FieldValue(const SToken& token) const;
    QDateTime WithField(const SToken& token, int nValue) const;
    QDateTime Clamped(const QDateTime& value) const;

    QString m_strFormat;
    QList<SToken> m_tokens;
    QDateTime m_value;
    QDateTime m_minimum;
    QDateTime m_maximum;
    int m_nCurrentField = 0;
    QString m_strTyped; // digits typed into the current numeric field
    QCalendarWidget* m_pCalendar = nullptr;
};
