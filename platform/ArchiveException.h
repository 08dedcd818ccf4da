#pragma once

#include "platform/Exception.h"

// An archive could not be read or written: the framework's archive exception with its
// cause codes (the numbers are the framework's). m_strDetail says what exactly was wrong,
// for example which length exceeded the bytes left.
class CArchiveException : public CException
{
public:
    enum ECause {
        none = 0,
        genericException = 1,
        readOnly = 2,  // writing to a loading archive
        endOfFile = 3, // the data ends before the record does
        writeOnly = 4, // reading from a storing archive
        badIndex = 5,
        badClass = 6,
        badSchema = 7,
        bufferFull = 8,
    };

    explicit CArchiveException(int nCause = none, QString strFileName = {}, QString strDetail = {});

    QString GetErrorMessage() const override;

    int m_cause;
    QString m_strFileName;
    QString m_strDetail;
};
