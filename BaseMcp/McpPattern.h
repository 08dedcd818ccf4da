#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// A compiled "pattern" of the schemas for the common subset of ECMAScript expressions:
// literals and escapes, ".", classes, groups, alternation, the quantifiers * + ? {n,m}
// (greedy or lazy) and the assertions ^ $ \b \B. Matching simulates the automaton on all its
// states at once (Thompson), in time linear in the text times the program and with no
// recursion, so neither a long text nor nested quantifiers can exhaust the stack or take
// exponential time. Look-ahead and back-references are outside the subset: Compile refuses
// them, and the caller falls back to the library's expression engine.
class CMcpPattern
{
public:
    // False when the pattern leaves the subset or is malformed.
    bool Compile(std::u32string_view strPattern);
    // Whether the expression matches anywhere in the text (code points).
    bool Search(std::u32string_view strText) const;

private:
    enum EOp : unsigned char {
        opChar,
        opAny,
        opClass,
        opSplit,
        opJump,
        opBegin,
        opEnd,
        opWordBoundary,
        opNotWordBoundary,
        opMatch
    };
    struct SInstruction {
        EOp op;
        int nX = 0; // jump target, first branch, class index
        int nY = 0; // second branch
        char32_t ch = 0;
    };
    struct SRange {
        char32_t chFirst;
        char32_t chLast;
    };
    struct SClass {
        std::vector<SRange> ranges;
        bool bNegated = false;
        bool Contains(char32_t ch) const;
    };
    class CParser;

    bool Accepts(const SInstruction& instruction, char32_t ch) const;

    std::vector<SInstruction> m_program;
    std::vector<SClass> m_classes;
};
