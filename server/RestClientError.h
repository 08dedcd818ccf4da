#pragma once

#include <QString>

#include <stdexcept>
#include <string>

// A failure of the REST client itself (a refused login, a token that cannot be used, a
// client without its address, a file that cannot be sent). what() keeps the client's own
// text for the trace log; UserText() is what a user is shown, in the interface's language,
// made from the resource module when the error is raised.
class CRestClientError : public std::runtime_error
{
public:
    CRestClientError(const std::string& strWhat, QString strUserText);

    const QString& UserText() const { return m_strUserText; }

private:
    QString m_strUserText;
};
