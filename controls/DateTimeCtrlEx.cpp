#include "controls/DateTimeCtrlEx.h"

#include "foundation/DateTimeText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/WeekNumber.h"

CDateTimeCtrlEx::CDateTimeCtrlEx(QWidget* pParent) : CVelmoraxDateTimeCtrl(pParent) {}

CDateTimeCtrlEx::~CDateTimeCtrlEx() = default;

void CDateTimeCtrlEx::SetTimeText(const QString& strText)
{
    switch (m_nMode) {
    case modeDate:
        SetTime(MakeDate(strText));
        break;
    case modeTime:
        SetTime(ParseTimeText(strText));
        break;
    case modeWeek:
        SetTime(ParseWeekText(strText));
        break;
    default:
        SetTime(MakeDateTime(strText));
        break;
    }
}

void CDateTimeCtrlEx::SetTimeText(unsigned nStringId)
{
    SetTimeText(LoadResourceString(nStringId));
}

QString CDateTimeCtrlEx::GetTimeText() const
{
    const qint64 t = GetTime();
    switch (m_nMode) {
    case modeDate:
        return FormatDate(t, u"%d.%m.%y");
    case modeTime:
        return FormatSecondsHMS(t);
    case modeWeek:
        return FormatWeek(t);
    default:
        return FormatDateTime(t);
    }
}
