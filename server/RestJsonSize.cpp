#include "server/RestJsonSize.h"

namespace
{
bool IsLiteralByte(unsigned char ch)
{
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '-' || ch == '+' ||
           ch == '.';
}
} // namespace

uint64_t CountJsonValues(const unsigned char* pText, size_t nLength)
{
    uint64_t nValues = 0;
    bool bInString = false;
    bool bEscaped = false;
    bool bInLiteral = false;
    for (size_t i = 0; i < nLength; ++i) {
        const unsigned char ch = pText[i];
        if (bInString) {
            if (bEscaped)
                bEscaped = false;
            else if (ch == '\\')
                bEscaped = true;
            else if (ch == '"')
                bInString = false;
            continue;
        }
        const bool bLiteral = IsLiteralByte(ch);
        if (bLiteral && !bInLiteral)
            ++nValues;
        bInLiteral = bLiteral;
        if (ch == '"') {
            bInString = true;
            ++nValues;
        } else if (ch == '{' || ch == '[') {
            ++nValues;
        }
    }
    return nValues;
}

uint64_t EstimateParsedJsonBytes(const unsigned char* pText, size_t nLength)
{
    return uint64_t(nLength) + kJsonValueBytes * CountJsonValues(pText, nLength);
}
