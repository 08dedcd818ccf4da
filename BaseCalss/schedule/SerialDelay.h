#pragma once

// The delay of a link counted from the end it is measured from.
#include <QtGlobal>

class CCalendar;
class CSerial;
class CTask;

// A link's delay as the passes apply it. An absolute delay is a plain shift. A calendar or
// relative delay is working time of the predecessor, counted on the predecessor's calendars
// from the anchor it is measured from: forward from the predecessor's end (After), or back
// from the successor's end (Before), wherever the predecessor sits at the moment. So
// After(Before(y)) <= y and Before(After(x)) >= x up to non-working time: a plan that keeps
// either bound keeps the link. A calendar delay is a share of the predecessor's duration
// (measured along its work profile), on a milestone the delay itself on its calendar; a
// relative delay is the share given. Negative delays count the other way (an overlap).
class CSerialDelay
{
public:
    explicit CSerialDelay(const CSerial* pSerial);

    // No working time involved: After and Before only add and subtract.
    bool IsShift() const { return m_nKind == kindShift; }
    qint64 GetShift() const { return m_nShift; }

    // The earliest finish-side anchor (successor's start or finish, by link type) when the
    // start-side anchor (predecessor's finish or start) lies at tStartAnchor.
    qint64 After(qint64 tStartAnchor) const;
    // The latest start-side anchor that lets the finish-side anchor lie at tFinishAnchor.
    qint64 Before(qint64 tFinishAnchor) const;

private:
    enum EKind { kindShift, kindShare, kindCalendar };

    qint64 WorkFinish(qint64 t, double dShare) const;
    qint64 WorkStart(qint64 t, double dShare) const;
    qint64 CalendarFinish(qint64 t, qint64 nWork) const;
    qint64 CalendarStart(qint64 t, qint64 nWork) const;

    CTask* m_pTask = nullptr;
    int m_nKind = kindShift;
    qint64 m_nShift = 0;   // kindShift: seconds; kindCalendar: working seconds
    double m_dShare = 0.0; // kindShare: share of the predecessor's duration
    CCalendar* m_pCalendar = nullptr;
    qint64 m_nStep = 0;
};
