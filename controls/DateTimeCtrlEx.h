#pragma once

// The picker the list's date-time cell editor lays over a cell: the dialog picker's
// modes, formats, week fields and empty state, exchanging its value as a display text
// of the mode (date, time of day, date and time, week).
#include "controls/VelmoraxDateTimeCtrl.h"

class CDateTimeCtrlEx : public CVelmoraxDateTimeCtrl
{
public:
    explicit CDateTimeCtrlEx(QWidget* pParent = nullptr);
    ~CDateTimeCtrlEx() override;

    // Reads the text by mode (MakeDate, ParseTimeText, MakeDateTime, ParseWeekText) and
    // shows it; a text that does not read shows the empty state (time mode: 00:00).
    void SetTimeText(const QString& strText);
    void SetTimeText(unsigned nStringId);
    // The shown value as text of the mode.
    QString GetTimeText() const;
};
