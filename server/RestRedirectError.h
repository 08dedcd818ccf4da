#pragma once

#include <stdexcept>
#include <string>

// A redirect answer (status 3xx) of the integration server. The client follows none: a
// request with the bearer token goes to the configured server only. Carries the status and
// the target as the answer named it (control characters dropped, at most 2,000 bytes; empty
// when there was no Location); what() is "HTTP status " + status + ": redirect to " + target
// + " not followed" for the trace log (the user's text: RestErrorUserText).
class CRestRedirectError : public std::runtime_error
{
public:
    CRestRedirectError(int nStatus, const std::string& strLocation);

    int m_status;
    std::string m_target;
};
