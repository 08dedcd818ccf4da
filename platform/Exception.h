#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// Base of the framework's exception classes (archive, file). Thrown and caught by value or
// reference, never by pointer; what() gives the message in UTF-8 for traces.
class CException : public std::exception
{
public:
    CException() = default;

    // A text for the trace log or a report; user-facing texts come from the callers.
    virtual QString GetErrorMessage() const = 0;

    const char* what() const noexcept override
    {
        if (m_strWhat.isEmpty())
            m_strWhat = GetErrorMessage().toUtf8();
        return m_strWhat.constData();
    }

private:
    mutable QByteArray m_strWhat;
};
