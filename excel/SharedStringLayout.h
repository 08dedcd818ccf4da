#pragma once

#include "excel/ByteCursor.h"
#include "excel/Record.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace YExcel
{
// The data of the shared string table (SST) in CONTINUE parts, for any list of texts
// that tell whether they are wide (IsWide), their character count (Count) and bytes
// (CharBytes), whether a cut falls inside a surrogate pair (SplitsPair) and that write a
// range of their character bytes (WriteChars). The SST record and the workbook's stream
// encoder lay out their texts with this one algorithm, so both write the same bytes.
//
// Layout in one pass: a string that fits goes whole into the current part; one that does
// not fit while fewer than 12 bytes remain starts a new CONTINUE part; otherwise it is
// cut at the part's end (a byte earlier for a wide string when an even number of bytes
// remain, so that whole UTF-16 units fill the part) and continues in parts that each
// begin with the string's option byte. A cut never falls between the halves of a
// surrogate pair (it moves back one unit), since readers that decode each part on its
// own cannot join the halves.
class SharedStringLayout
{
public:
    // The data size (the two counts, the strings and the option bytes repeated at cuts);
    // fills `boundaries` with the offsets at which CONTINUE parts begin.
    template <class TTexts> static uint32_t LayOut(const TTexts& texts, std::vector<uint32_t>& boundaries)
    {
        constexpr uint32_t kMaxData = Record::kMaxDataSize;
        boundaries.clear();
        uint32_t nSize = 8;
        uint32_t nLimit = kMaxData;
        for (const auto& text : texts) {
            const uint32_t nBytes = text.CharBytes();
            if (nSize + 3 + nBytes <= nLimit) {
                nSize += 3 + nBytes;
                continue;
            }
            if (nLimit - nSize < 12) {
                boundaries.push_back(nSize);
                nLimit = nSize + kMaxData;
                if (nSize + 3 + nBytes <= nLimit) {
                    nSize += 3 + nBytes;
                    continue;
                }
            }
            const bool bWide = text.IsWide();
            uint32_t nSplit = (bWide && (nLimit - nSize) % 2 == 0) ? nLimit - 1 : nLimit;
            uint32_t nDone = nSplit - nSize - 3;
            if (text.SplitsPair(nDone)) {
                nSplit -= 2;
                nDone -= 2;
            }
            const uint32_t nPartChars = bWide ? kMaxData - 2 : kMaxData - 1;
            uint32_t nPartStart = nSplit;
            uint32_t nPos = nSplit;
            while (nDone < nBytes) {
                boundaries.push_back(nPos);
                nPartStart = nPos;
                uint32_t nChunk = std::min(nBytes - nDone, nPartChars);
                if (text.SplitsPair(nDone + nChunk))
                    nChunk -= 2;
                nPos += 1 + nChunk;
                nDone += nChunk;
            }
            nSize = nPos;
            nLimit = nPartStart + kMaxData;
        }
        return nSize;
    }

    // Encodes the data laid out by LayOut into pData (nDataSize bytes): the two counts,
    // then each string's header and characters; at every boundary inside a string its
    // option byte comes first and its remaining characters follow.
    template <class TTexts>
    static void Encode(const TTexts& texts, uint32_t nTotal, uint32_t nUnique, uint8_t* pData, uint32_t nDataSize,
                       const std::vector<uint32_t>& boundaries)
    {
        PutU32(pData, nTotal);
        PutU32(pData + 4, nUnique);
        uint32_t nPos = 8;
        auto nextBoundary = boundaries.begin();
        for (const auto& text : texts) {
            while (nextBoundary != boundaries.end() && *nextBoundary <= nPos)
                ++nextBoundary;
            const uint8_t nOption = text.IsWide() ? 1 : 0;
            PutU16(pData + nPos, uint16_t(text.Count()));
            PutU8(pData + nPos + 2, nOption);
            nPos += 3;
            const uint32_t nBytes = text.CharBytes();
            uint32_t nDone = 0;
            while (nDone < nBytes) {
                const uint32_t nPartEnd = nextBoundary != boundaries.end() ? *nextBoundary : nDataSize;
                const uint32_t nChunk = std::min(nBytes - nDone, nPartEnd - nPos);
                text.WriteChars(pData + nPos, nDone, nChunk);
                nPos += nChunk;
                nDone += nChunk;
                if (nDone < nBytes) {
                    PutU8(pData + nPos, nOption);
                    ++nPos;
                    ++nextBoundary;
                }
            }
        }
    }
};
} // namespace YExcel
