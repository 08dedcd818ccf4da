#pragma once

#include <QString>
#include <QtGlobal>

// One shift-cycle entry of a team or employee: in [from, to) the pool calendar named by the
// text applies.
class CCycle
{
public:
    CCycle(qint64 tFrom, qint64 tTo, QString strText)
        : m_tFrom(tFrom), m_tTo(tTo), m_nLength(tTo - tFrom), m_strText(std::move(strText))
    {
    }

    qint64 m_tFrom;
    qint64 m_tTo;      // exclusive
    qint64 m_nLength;  // to - from, seconds
    QString m_strText; // the pool calendar id as written
};
