#pragma once

#include "platform/Exception.h"

// An argument outside what an operation accepts: the framework's invalid-argument
// exception. m_strDetail names the argument and its value.
class CInvalidArgException : public CException
{
public:
    explicit CInvalidArgException(QString strDetail = {}) : m_strDetail(std::move(strDetail)) {}

    QString GetErrorMessage() const override
    {
        return m_strDetail.isEmpty() ? QStringLiteral("invalid argument")
                                     : QStringLiteral("invalid argument: ") + m_strDetail;
    }

    QString m_strDetail;
};
