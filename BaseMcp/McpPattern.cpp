#include "BaseMcp/McpPattern.h"

#include <memory>

namespace
{
// Programs beyond this size (large counted repetitions) are left to the library engine.
constexpr size_t MAX_PROGRAM = 20000;

bool IsLineTerminator(char32_t ch)
{
    return ch == U'\n' || ch == U'\r' || ch == 0x2028 || ch == 0x2029;
}

bool IsWordChar(char32_t ch)
{
    return (ch >= U'a' && ch <= U'z') || (ch >= U'A' && ch <= U'Z') || (ch >= U'0' && ch <= U'9') || ch == U'_';
}

int HexValue(char32_t ch)
{
    if (ch >= U'0' && ch <= U'9')
        return int(ch - U'0');
    if (ch >= U'a' && ch <= U'f')
        return int(ch - U'a' + 10);
    if (ch >= U'A' && ch <= U'F')
        return int(ch - U'A' + 10);
    return -1;
}
} // namespace

bool CMcpPattern::SClass::Contains(char32_t ch) const
{
    bool bIn = false;
    for (const SRange& range : ranges) {
        if (ch >= range.chFirst && ch <= range.chLast) {
            bIn = true;
            break;
        }
    }
    return bIn != bNegated;
}

// Recursive descent over the pattern, building a syntax tree that is then emitted as the
// program. The depth follows the nesting of groups in the pattern, never the text.
class CMcpPattern::CParser
{
public:
    CParser(std::u32string_view strPattern, CMcpPattern& pattern) : m_strPattern(strPattern), m_pattern(pattern) {}

    bool Run()
    {
        std::unique_ptr<SNode> pRoot = Alternation();
        if (!pRoot || m_nPos != m_strPattern.size())
            return false;
        if (!Emit(*pRoot))
            return false;
        m_pattern.m_program.push_back({opMatch});
        return m_pattern.m_program.size() <= MAX_PROGRAM;
    }

private:
    enum EKind { kindEmpty, kindAtom, kindConcat, kindAlternation, kindRepeat };
    struct SNode {
        EKind kind = kindEmpty;
        SInstruction atom{opMatch};
        std::vector<std::unique_ptr<SNode>> children;
        int nMin = 0;
        int nMax = -1; // -1: unbounded
    };

    bool AtEnd() const { return m_nPos >= m_strPattern.size(); }
    char32_t Peek() const { return m_strPattern[m_nPos]; }

    std::unique_ptr<SNode> Alternation()
    {
        if (++m_nDepth > 200)
            return nullptr;
        auto pAlternation = std::make_unique<SNode>();
        pAlternation->kind = kindAlternation;
        for (;;) {
            std::unique_ptr<SNode> pBranch = Concatenation();
            if (!pBranch)
                return nullptr;
            pAlternation->children.push_back(std::move(pBranch));
            if (AtEnd() || Peek() != U'|')
                break;
            ++m_nPos;
        }
        --m_nDepth;
        return pAlternation;
    }

    std::unique_ptr<SNode> Concatenation()
    {
        auto pConcat = std::make_unique<SNode>();
        pConcat->kind = kindConcat;
        while (!AtEnd() && Peek() != U'|' && Peek() != U')') {
            std::unique_ptr<SNode> pTerm = Term();
            if (!pTerm)
                return nullptr;
            pConcat->children.push_back(std::move(pTerm));
        }
        return pConcat;
    }

    std::unique_ptr<SNode> Term()
    {
        std::unique_ptr<SNode> pAtom;
        bool bAssertion = false;
        const char32_t ch = Peek();
        if (ch == U'^' || ch == U'$') {
            ++m_nPos;
            pAtom = Atom(ch == U'^' ? opBegin : opEnd);
            bAssertion = true;
        } else if (ch == U'(') {
            ++m_nPos;
            if (!AtEnd() && Peek() == U'?') {
                // Only the non-capturing group; look-ahead is outside the subset.
                if (m_nPos + 1 >= m_strPattern.size() || m_strPattern[m_nPos + 1] != U':')
                    return nullptr;
                m_nPos += 2;
            }
            pAtom = Alternation();
            if (!pAtom || AtEnd() || Peek() != U')')
                return nullptr;
            ++m_nPos;
        } else if (ch == U'[') {
            ++m_nPos;
            pAtom = Class();
        } else if (ch == U'.') {
            ++m_nPos;
            pAtom = Atom(opAny);
        } else if (ch == U'\\') {
            ++m_nPos;
            pAtom = Escape(bAssertion);
        } else if (ch == U'*' || ch == U'+' || ch == U'?' || ch == U'{' || ch == U'}' || ch == U']') {
            return nullptr;
        } else {
            ++m_nPos;
            pAtom = Atom(opChar, ch);
        }
        if (!pAtom)
            return nullptr;
        if (bAssertion)
            return pAtom;
        return Quantified(std::move(pAtom));
    }

    std::unique_ptr<SNode> Quantified(std::unique_ptr<SNode> pAtom)
    {
        if (AtEnd())
            return pAtom;
        int nMin = 0, nMax = -1;
        const char32_t ch = Peek();
        if (ch == U'*') {
            ++m_nPos;
        } else if (ch == U'+') {
            nMin = 1;
            ++m_nPos;
        } else if (ch == U'?') {
            nMax = 1;
            ++m_nPos;
        } else if (ch == U'{') {
            ++m_nPos;
            if (!Number(nMin))
                return nullptr;
            nMax = nMin;
            if (!AtEnd() && Peek() == U',') {
                ++m_nPos;
                nMax = -1;
                if (!AtEnd() && Peek() != U'}' && !Number(nMax))
                    return nullptr;
            }
            if (AtEnd() || Peek() != U'}' || (nMax >= 0 && nMax < nMin))
                return nullptr;
            ++m_nPos;
        } else {
            return pAtom;
        }
        if (!AtEnd() && Peek() == U'?')
            ++m_nPos; // lazy: the same set of matches
        auto pRepeat = std::make_unique<SNode>();
        pRepeat->kind = kindRepeat;
        pRepeat->nMin = nMin;
        pRepeat->nMax = nMax;
        pRepeat->children.push_back(std::move(pAtom));
        return pRepeat;
    }

    bool Number(int& nValue)
    {
        size_t nDigits = 0;
        nValue = 0;
        while (!AtEnd() && Peek() >= U'0' && Peek() <= U'9') {
            nValue = nValue * 10 + int(Peek() - U'0');
            if (nValue > 100000)
                return false;
            ++m_nPos;
            ++nDigits;
        }
        return nDigits > 0;
    }

    std::unique_ptr<SNode> Atom(EOp op, char32_t ch = 0, int nClass = 0)
    {
        auto pNode = std::make_unique<SNode>();
        pNode->kind = kindAtom;
        pNode->atom.op = op;
        pNode->atom.ch = ch;
        pNode->atom.nX = nClass;
        return pNode;
    }

    std::unique_ptr<SNode> ClassAtom(std::vector<SRange> ranges, bool bNegated)
    {
        m_pattern.m_classes.push_back({std::move(ranges), bNegated});
        return Atom(opClass, 0, int(m_pattern.m_classes.size() - 1));
    }

    // The ranges of \d \w \s (and the flag for their upper-case negations); false for any
    // other letter.
    static bool ShorthandRanges(char32_t ch, std::vector<SRange>& ranges, bool& bNegated)
    {
        bNegated = ch == U'D' || ch == U'W' || ch == U'S';
        switch (ch) {
        case U'd':
        case U'D':
            ranges = {{U'0', U'9'}};
            return true;
        case U'w':
        case U'W':
            ranges = {{U'a', U'z'}, {U'A', U'Z'}, {U'0', U'9'}, {U'_', U'_'}};
            return true;
        case U's':
        case U'S':
            ranges = {{U'\t', U'\r'}, {U' ', U' '},     {0xA0, 0xA0},     {0x1680, 0x1680}, {0x2000, 0x200A},
                      {0x2028, 0x2029}, {0x202F, 0x202F}, {0x205F, 0x205F}, {0x3000, 0x3000}, {0xFEFF, 0xFEFF}};
            return true;
        default:
            return false;
        }
    }

    // A character escape (after the backslash); false for one outside the subset.
    bool CharacterEscape(char32_t& chOut)
    {
        if (AtEnd())
            return false;
        const char32_t ch = Peek();
        ++m_nPos;
        switch (ch) {
        case U't':
            chOut = U'\t';
            return true;
        case U'n':
            chOut = U'\n';
            return true;
        case U'v':
            chOut = U'\v';
            return true;
        case U'f':
            chOut = U'\f';
            return true;
        case U'r':
            chOut = U'\r';
            return true;
        case U'0':
            if (!AtEnd() && Peek() >= U'0' && Peek() <= U'9')
                return false;
            chOut = 0;
            return true;
        case U'x':
        case U'u': {
            const size_t nDigits = ch == U'x' ? 2 : 4;
            if (m_nPos + nDigits > m_strPattern.size())
                return false;
            char32_t nValue = 0;
            for (size_t n = 0; n < nDigits; ++n) {
                const int nHex = HexValue(m_strPattern[m_nPos + n]);
                if (nHex < 0)
                    return false;
                nValue = nValue * 16 + char32_t(nHex);
            }
            m_nPos += nDigits;
            chOut = nValue;
            return true;
        }
        default:
            // Back-references, \c and letters with a meaning of their own are left to the
            // library engine; other characters stand for themselves.
            if ((ch >= U'1' && ch <= U'9') || (ch >= U'a' && ch <= U'z') || (ch >= U'A' && ch <= U'Z'))
                return false;
            chOut = ch;
            return true;
        }
    }

    std::unique_ptr<SNode> Escape(bool& bAssertion)
    {
        if (AtEnd())
            return nullptr;
        const char32_t ch = Peek();
        if (ch == U'b' || ch == U'B') {
            ++m_nPos;
            bAssertion = true;
            return Atom(ch == U'b' ? opWordBoundary : opNotWordBoundary);
        }
        std::vector<SRange> ranges;
        bool bNegated = false;
        if (ShorthandRanges(ch, ranges, bNegated)) {
            ++m_nPos;
            return ClassAtom(std::move(ranges), bNegated);
        }
        char32_t chLiteral = 0;
        if (!CharacterEscape(chLiteral))
            return nullptr;
        return Atom(opChar, chLiteral);
    }

    // One member of a class: a character (chOut) or a shorthand set (ranges appended).
    bool ClassMember(std::vector<SRange>& ranges, char32_t& chOut, bool& bSet)
    {
        bSet = false;
        const char32_t ch = Peek();
        ++m_nPos;
        if (ch != U'\\') {
            chOut = ch;
            return true;
        }
        if (AtEnd())
            return false;
        const char32_t chEscaped = Peek();
        if (chEscaped == U'b') {
            ++m_nPos;
            chOut = U'\b';
            return true;
        }
        std::vector<SRange> shorthand;
        bool bNegated = false;
        if (ShorthandRanges(chEscaped, shorthand, bNegated)) {
            if (bNegated)
                return false; // a negated set inside a class is left to the library engine
            ++m_nPos;
            ranges.insert(ranges.end(), shorthand.begin(), shorthand.end());
            bSet = true;
            return true;
        }
        if (chEscaped == U'-') {
            ++m_nPos;
            chOut = U'-';
            return true;
        }
        return CharacterEscape(chOut);
    }

    std::unique_ptr<SNode> Class()
    {
        bool bNegated = false;
        if (!AtEnd() && Peek() == U'^') {
            bNegated = true;
            ++m_nPos;
        }
        std::vector<SRange> ranges;
        while (!AtEnd() && Peek() != U']') {
            char32_t chFirst = 0;
            bool bSet = false;
            if (!ClassMember(ranges, chFirst, bSet))
                return nullptr;
            if (bSet)
                continue;
            if (m_nPos + 1 < m_strPattern.size() && Peek() == U'-' && m_strPattern[m_nPos + 1] != U']') {
                ++m_nPos;
                char32_t chLast = 0;
                bool bLastSet = false;
                if (!ClassMember(ranges, chLast, bLastSet) || bLastSet || chLast < chFirst)
                    return nullptr;
                ranges.push_back({chFirst, chLast});
            } else {
                ranges.push_back({chFirst, chFirst});
            }
        }
        if (AtEnd())
            return nullptr;
        ++m_nPos;
        return ClassAtom(std::move(ranges), bNegated);
    }

    int Here() const { return int(m_pattern.m_program.size()); }
    SInstruction& At(int nIndex) { return m_pattern.m_program[size_t(nIndex)]; }

    bool Emit(const SNode& node)
    {
        if (m_pattern.m_program.size() > MAX_PROGRAM)
            return false;
        switch (node.kind) {
        case kindEmpty:
            return true;
        case kindAtom:
            m_pattern.m_program.push_back(node.atom);
            return true;
        case kindConcat:
            for (const auto& pChild : node.children)
                if (!Emit(*pChild))
                    return false;
            return true;
        case kindAlternation:
            return EmitAlternation(node, 0);
        case kindRepeat:
            return EmitRepeat(node);
        }
        return false;
    }

    bool EmitAlternation(const SNode& node, size_t nFirst)
    {
        if (nFirst + 1 == node.children.size())
            return Emit(*node.children[nFirst]);
        const int nSplit = Here();
        m_pattern.m_program.push_back({opSplit});
        At(nSplit).nX = Here();
        if (!Emit(*node.children[nFirst]))
            return false;
        const int nJump = Here();
        m_pattern.m_program.push_back({opJump});
        At(nSplit).nY = Here();
        if (!EmitAlternation(node, nFirst + 1))
            return false;
        At(nJump).nX = Here();
        return true;
    }

    bool EmitRepeat(const SNode& node)
    {
        const SNode& child = *node.children.front();
        for (int n = 0; n < node.nMin; ++n)
            if (!Emit(child))
                return false;
        if (node.nMax < 0) {
            // L: split body, out; body; jump L
            const int nSplit = Here();
            m_pattern.m_program.push_back({opSplit});
            At(nSplit).nX = Here();
            if (!Emit(child))
                return false;
            m_pattern.m_program.push_back({opJump, nSplit});
            At(nSplit).nY = Here();
            return true;
        }
        // Optional copies, each inside the one before: split body, out.
        std::vector<int> splits;
        for (int n = node.nMin; n < node.nMax; ++n) {
            splits.push_back(Here());
            m_pattern.m_program.push_back({opSplit});
            splits.back() = splits.back();
            At(splits.back()).nX = Here();
            if (!Emit(child))
                return false;
        }
        for (const int nSplit : splits)
            At(nSplit).nY = Here();
        return true;
    }

    std::u32string_view m_strPattern;
    CMcpPattern& m_pattern;
    size_t m_nPos = 0;
    int m_nDepth = 0;
};

bool CMcpPattern::Compile(std::u32string_view strPattern)
{
    m_program.clear();
    m_classes.clear();
    CParser parser(strPattern, *this);
    return parser.Run();
}

bool CMcpPattern::Accepts(const SInstruction& instruction, char32_t ch) const
{
    switch (instruction.op) {
    case opChar:
        return instruction.ch == ch;
    case opAny:
        return !IsLineTerminator(ch);
    case opClass:
        return m_classes[size_t(instruction.nX)].Contains(ch);
    default:
        return false;
    }
}

bool CMcpPattern::Search(std::u32string_view strText) const
{
    const int nCount = int(m_program.size());
    // Per-thread scratch: the current and next state lists, the mark of the step each state
    // was last added in, and the work stack of the closure.
    thread_local std::vector<int> current, next, stack;
    thread_local std::vector<size_t> marks;
    current.clear();
    next.clear();
    marks.assign(size_t(nCount), size_t(-1));
    const bool bAnchored = !m_program.empty() && m_program.front().op == opBegin;

    // Adds the state and every state reachable from it without consuming, at position nPos.
    const auto addClosure = [&](std::vector<int>& list, int nStart, size_t nPos) {
        stack.clear();
        stack.push_back(nStart);
        while (!stack.empty()) {
            const int nPc = stack.back();
            stack.pop_back();
            if (marks[size_t(nPc)] == nPos)
                continue;
            marks[size_t(nPc)] = nPos;
            const SInstruction& instruction = m_program[size_t(nPc)];
            switch (instruction.op) {
            case opJump:
                stack.push_back(instruction.nX);
                break;
            case opSplit:
                stack.push_back(instruction.nY);
                stack.push_back(instruction.nX);
                break;
            case opBegin:
                if (nPos == 0)
                    stack.push_back(nPc + 1);
                break;
            case opEnd:
                if (nPos == strText.size())
                    stack.push_back(nPc + 1);
                break;
            case opWordBoundary:
            case opNotWordBoundary: {
                const bool bBefore = nPos > 0 && IsWordChar(strText[nPos - 1]);
                const bool bAfter = nPos < strText.size() && IsWordChar(strText[nPos]);
                if ((bBefore != bAfter) == (instruction.op == opWordBoundary))
                    stack.push_back(nPc + 1);
                break;
            }
            case opMatch:
                return true;
            default:
                list.push_back(nPc);
                break;
            }
        }
        return false;
    };

    for (size_t nPos = 0;; ++nPos) {
        if ((nPos == 0 || !bAnchored) && addClosure(current, 0, nPos))
            return true;
        if (current.empty() && (bAnchored || nPos >= strText.size()))
            return false;
        if (nPos >= strText.size())
            return false;
        const char32_t ch = strText[nPos];
        next.clear();
        for (const int nPc : current) {
            if (Accepts(m_program[size_t(nPc)], ch) && addClosure(next, nPc + 1, nPos + 1))
                return true;
        }
        std::swap(current, next);
    }
}
