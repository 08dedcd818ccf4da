#pragma once

#include <QString>
#include <QtGlobal>

// One element of a sortable display list: a record id with the key it sorts by. The tag
// names the key that counts (the others stay 0 or empty): 0 the first integer, 1 the second
// integer, 2 the double, 3 the text (UTF-16 ordinal), 4 the 64-bit integer. Two elements are
// ordered by the key that the left element's tag names.
class CSortHelper
{
public:
    enum ETag { tagInt1 = 0, tagInt2 = 1, tagDouble = 2, tagText = 3, tagInt64 = 4 };

    int m_nTag = tagInt1;
    qint64 m_nId = 0;
    int m_nKey1 = 0;
    int m_nKey2 = 0;
    double m_dKey = 0.0;
    QString m_strKey;
    qint64 m_nKey64 = 0;

    bool operator<(const CSortHelper& other) const
    {
        switch (m_nTag) {
        case tagInt1:
            return m_nKey1 < other.m_nKey1;
        case tagInt2:
            return m_nKey2 < other.m_nKey2;
        case tagDouble:
            return m_dKey < other.m_dKey;
        case tagText:
            return QStringView(m_strKey).compare(QStringView(other.m_strKey), Qt::CaseSensitive) < 0;
        case tagInt64:
            return m_nKey64 < other.m_nKey64;
        default:
            return false;
        }
    }
};
