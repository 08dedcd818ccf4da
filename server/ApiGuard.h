#pragma once

#include "server/RestErrorReport.h"

#include "foundation/XmlError.h"

#include <exception>

// Runs the request body of a server operation: any failure is reported (an error of the XML
// layer with the system text of its code) and gives the failure value, so nothing is thrown
// past an operation. bShow false keeps the text without a message box.
template <typename T, typename Body> T ApiGuarded(T failure, Body&& body, bool bShow = true)
{
    try {
        return body();
    } catch (const CXmlError& error) {
        DBReportError(error.GetCodeMeaning(), bShow);
    } catch (const std::exception& error) {
        DBReportException(error, bShow);
    } catch (...) {
        DBReportUnknownException(bShow);
    }
    return failure;
}
