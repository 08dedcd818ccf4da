#pragma once

#include <cpprest/json.h>

#include <QString>
#include <QStringView>

#include <span>
#include <string>
#include <string_view>

// Small helpers over the JSON values of the MCP layer (cpprestsdk's web::json::value, whose
// objects keep their members sorted by key and whose texts are UTF-8). Reading helpers take
// const values and never add a member.

using CMcpJson = web::json::value;

// Conversions at the boundary between the framework's UTF-16 strings and the library's
// UTF-8 strings; every character is kept, a leading U+FEFF too.
std::string McpUtf8(QStringView str);
QString McpQString(const std::string& str);

// Parses JSON text into the value; false for text that is no JSON (never throws). A \u
// escape of an unpaired surrogate, which the library cannot convert, is kept as the
// surrogate's three-byte form, so that the reader can refuse it by its place
// (McpTextHasSurrogate).
bool McpJsonParse(const std::string& strText, CMcpJson& value);
// Whether a UTF-8 text holds the three-byte form of a surrogate code point (ED A0..BF xx),
// which no valid UTF-8 text has.
bool McpTextHasSurrogate(std::string_view str);
// The code unit of the four hexadecimal digits at the position; -1 when there are none.
int McpJsonHexUnit(std::string_view strText, size_t nPos);
// Whether a string or a member name of the value, outside pSkip (null: nowhere), holds a
// surrogate.
bool McpJsonHasSurrogate(const CMcpJson& value, const CMcpJson* pSkip = nullptr);

// Length of a UTF-8 text counted in UTF-16 code units.
qsizetype McpUtf16Length(std::string_view str);

// The member of an object, or null when the value is no object or has no such member.
const CMcpJson* McpJsonFind(const CMcpJson& object, const std::string& strKey);
const CMcpJson* McpJsonFind(const CMcpJson& object, QStringView strKey);

// "null", "boolean", "integer" for a number held in integral form, "number" for any other
// number, "string", "array" or "object".
QString McpJsonTypeName(const CMcpJson& value);
// The serialised value; longer than 60 UTF-16 units: its first 57 followed by "...", never
// cutting a surrogate pair.
QString McpJsonPreview(const CMcpJson& value);
// The serialised elements of an array joined by ", ".
QString McpJsonJoinValues(const CMcpJson& array);
// A JSON string of the text.
CMcpJson McpJsonString(QStringView str);
// Whether two values have the same serialised text, and a hash that agrees with it; both
// without serialising (numbers of a fractional or huge value aside).
bool McpJsonTextEqual(const CMcpJson& a, const CMcpJson& b);
size_t McpJsonTextHash(const CMcpJson& value);
// The serialised text of a value as a framework string.
QString McpJsonSerialize(const CMcpJson& value);

// A text written in place of one value while serialising: raw JSON text, or (bAsString) that
// text as one JSON string. The slot is found by its address, so it must be a value inside
// the serialised one.
struct SMcpJsonSplice {
    const CMcpJson* pSlot = nullptr;
    std::string_view strText;
    bool bAsString = false;
};
// The serialised text of the value, byte for byte what the library's serialize() gives (the
// same member order, escapes and number forms), written in one pass without the library's
// per-character appends. The splices replace values of the tree by ready texts.
std::string McpJsonWrite(const CMcpJson& value);
void McpJsonAppend(std::string& strOut, const CMcpJson& value, std::span<const SMcpJsonSplice> splices = {});
// The text as a JSON string, quotes included, escaped as the library escapes it.
void McpJsonAppendString(std::string& strOut, std::string_view str);
// The length McpJsonAppendString gives the text, without writing it.
size_t McpJsonStringLength(std::string_view str);
// A number held as a double, as the library writes it ("%.17g"; integral values as digits).
void McpJsonAppendDouble(std::string& strOut, double dValue);
