#pragma once

#include <QStringView>
#include <QtGlobal>

#include <string>
#include <string_view>
#include <vector>

// Writes a JSON value straight into a string, byte for byte as the library's serialize()
// writes the same value (see McpJsonWrite): no white space, strings escaped as
// McpJsonAppendString does, integers as their digits, doubles as "%.17g". A large answer is
// so written in one pass, without building the library's value tree first.
//
// The library keeps an object's members sorted by key (bytewise), so the caller gives each
// object's keys in that order, once each; keys are plain ASCII names that need no escape.
// The writer does not check the order: the schema check over the text refuses members out
// of order (McpJsonTextPasses). One writer per text, one thread.
class CMcpJsonTextWriter
{
public:
    explicit CMcpJsonTextWriter(std::string& strOut);

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view strKey);

    void String(std::string_view strUtf8);
    // UTF-16 text converted as QString::toUtf8 converts it.
    void String(QStringView str);
    void Integer(qint64 nValue);
    void Double(double dValue);
    void Boolean(bool bValue);
    void Null();

    // Whether a double that is not finite was written: the text is then no JSON.
    bool HasNonFinite() const { return m_bNonFinite; }
    // Whether every object and array begun was ended.
    bool IsComplete() const { return m_levels.empty(); }

private:
    struct SLevel {
        bool bObject = false;
        bool bEmpty = true;
    };

    // The comma before a value of an array; the value of a key needs none.
    void BeforeValue();

    std::string& m_strOut;
    std::vector<SLevel> m_levels;
    bool m_bAfterKey = false;
    bool m_bNonFinite = false;
};
