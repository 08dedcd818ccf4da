#pragma once

#include "BaseMcp/McpJson.h"

#include <QList>
#include <QString>

class CXmlDocument;

// Holiday sources of the calendar tools: a local ".xml" file given by its absolute path, or
// the configured holiday service (an https address, fetched with a time-out and a size
// limit). Every other address is refused (34530), "http://" as well as another "https://".

// The configured service (resource text 26550, or the address a test put in its place).
QString McpHolidayServiceAddress();
// Puts an address in place of the configured one (null: back to the resource text).
void McpSetHolidayServiceAddress(const QString* pstrAddress);
// "source" of the arguments as the address to load, the configured one when it is empty.
bool McpCalendarSourceAddress(const CMcpJson& arguments, QString& strAddress, QString& strError);
// Loads the source document from the address.
bool McpLoadCalendarSource(const QString& strAddress, CXmlDocument& document, QString& strError);
// "years": missing or [] every year, an array of numbers, or {from, to} within 2000-2099.
bool McpArgHolidayYears(const CMcpJson& arguments, bool& bAll, QList<int>& years, QString& strError);
