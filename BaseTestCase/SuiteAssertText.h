#pragma once

// A condition that fails the way a plain CppUnit condition does ("assertion failed", detail
// "Expression: " and the expression), but with the expression text as the suite writes it
// rather than as the compiler's preprocessor spells the source. A non-empty message follows as
// a detail of its own. The suite's CPPUNIT_SOURCELINE names the place.
#include <cppunit/Asserter.h>
#include <cppunit/Message.h>
#include <cppunit/SourceLine.h>

#include <string>

inline CppUnit::Message SuiteTextMessage(const std::string& strExpression, const std::string& strMessage)
{
    CppUnit::Message message("assertion failed", "Expression: " + strExpression);
    if (!strMessage.empty())
        message.addDetail(strMessage);
    return message;
}

#define SUITE_ASSERT_TEXT(condition, expression, message)                                                              \
    CppUnit::Asserter::failIf(!(condition), SuiteTextMessage(expression, message), CPPUNIT_SOURCELINE())
