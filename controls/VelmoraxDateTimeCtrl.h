#pragma once

// The date-time picker of dialogs, pages and list cells: a date, a time of day, both, or a
// calendar week ("Week 01/2026": the ISO week and its week-based year in two callback
// fields), values exchanged as model time, an empty state shown as underscores, a step
// check, and WM_COMMAND code 0x52C to the parent when the format or the value changes or
// the calendar closes. The owner sets m_nMode before it sets a value or a format.
//
// Week fields: Up/Down (or keypad +/-) move a week, but never before week 1 or after the
// last week of the week-based year; typed digits choose the week (a third digit, or a
// number above the year's weeks, restarts with the digit alone; 0 goes to week 1). In the
// year field Up/Down move a year and four typed digits within 1971-2069 set it.
//
// Its drop-down button (a scroll bar's width plus 4 at the right, inset by 2) is drawn as a
// combo box's button: disabled with the window, pushed while the calendar is down and hot
// while the pointer is over it.
#include "platform/ui/DateTimeCtrl.h"

class CVelmoraxDateTimeCtrl : public CDateTimeCtrl
{
public:
    static constexpr int NOTIFY_CHANGE = 0x52C;
    static constexpr qint64 nRangeFirst = 31536000;    // 1971-01-01
    static constexpr qint64 nRangeLast = 32503680000;  // 3000-01-01
    enum EMode { modeDate = 0, modeTime = 1, modeDateTime = 2, modeWeek = 3 };

    explicit CVelmoraxDateTimeCtrl(QWidget* pParent = nullptr);
    ~CVelmoraxDateTimeCtrl() override;

    // The mode's picker format and its empty form.
    QString GetFormatText() const;
    QString GetEmptyFormatText() const;
    // Sets a format; the empty format switches to the empty state. Tells the parent.
    void SetFormatText(const QString& strFormat);
    // Shows a model time, normalised by mode (whole days, seconds of the day, the week's
    // Monday); 0 shows the empty state except in time mode. Dates are kept within 1971-3000,
    // a range widened to take in a value that lies outside it.
    void SetTime(qint64 t);
    // The shown value as model time (seconds 0), whether empty or not.
    qint64 GetTime() const;
    // In time and date-time mode: false after message 24590 when the value is not a
    // multiple of the step (the picker keeps the focus).
    bool CheckStep(qint64 nStep);
    bool IsEmptyShown() const { return m_bEmptyShown; }
    // The week and the week-based year the week fields show.
    int GetShownWeek() const;
    int GetShownWeekYear() const;
    QRect GetButtonRect() const override;
    bool IsButtonHot() const { return m_bButtonHot; }

    int m_nMode = modeDateTime;

protected:
    void OnDateTimeChange() override;
    void OnDropDown() override;
    void OnCloseUp() override;
    QString OnFormat(const QString& strField) override;
    QSize OnFormatQuery(const QString& strField) override;
    void OnKeyDownField(const QString& strField, int nKey, QDateTime& value) override;
    bool PreTranslateKey(QKeyEvent* pEvent) override;
    void NotifyChange();
    void paintEvent(QPaintEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;

    bool m_bDroppedDown = false;
    bool m_bEmptyShown = false;
    bool m_bButtonHot = false;
    QString m_strTypedWeek;
    QString m_strTypedYear;

private:
    void SetButtonHot(bool bHot);
    void KeyInWeekField(int nKey, QDateTime& value);
    void KeyInYearField(int nKey, QDateTime& value);
};
