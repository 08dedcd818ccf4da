#pragma once

// The draws of the Random suite: the run time's 15-bit generator (values 0 to 32767, the
// ranges the suite's rules assume; glibc's rand() is 31-bit) with a state of its own, and
// the draw of a command kind by weight.
#include <QtGlobal>

#include <array>

class CRandom15
{
public:
    explicit CRandom15(quint32 nSeed = 1) : m_nState(nSeed) {}
    void Seed(quint32 nSeed) { m_nState = nSeed; }
    int Next()
    {
        m_nState = m_nState * 214013u + 2531011u;
        return int((m_nState >> 16) & 0x7FFF);
    }

private:
    quint32 m_nState;
};

// The kind at which the running total of the weights (kinds 0 upwards) first exceeds f, for
// 0 <= f < the total; -1 when f lies outside.
template <std::size_t N>
int DrawKindByWeight(const std::array<int, N>& weights, int f)
{
    if (f < 0)
        return -1;
    int nTotal = 0;
    for (std::size_t k = 0; k < N; ++k) {
        nTotal += weights[k] > 0 ? weights[k] : 0;
        if (f < nTotal)
            return int(k);
    }
    return -1;
}

// The default weight of a command kind (0 to 95); kinds outside weigh 0. They add up to 3795.
inline int RandomDefaultWeight(int nKind)
{
    struct SRange {
        int nFirst;
        int nLast;
        int nWeight;
    };
    static constexpr SRange ranges[] = {
        {0, 0, 200},   {1, 1, 100},   {2, 2, 50},    {3, 3, 200},   {4, 4, 50},    {5, 5, 200},   {6, 8, 100},
        {9, 9, 30},    {10, 10, 25},  {11, 11, 50},  {12, 12, 10},  {13, 13, 20},  {14, 19, 10},  {20, 38, 5},
        {39, 39, 0},   {40, 40, 30},  {41, 41, 80},  {42, 42, 100}, {43, 43, 80},  {44, 44, 100}, {45, 45, 30},
        {46, 46, 5},   {47, 47, 30},  {48, 48, 0},   {49, 50, 20},  {51, 51, 10},  {52, 52, 30},  {53, 55, 10},
        {56, 56, 5},   {57, 57, 10},  {58, 61, 5},   {62, 62, 10},  {63, 63, 30},  {64, 64, 20},  {65, 67, 5},
        {68, 68, 20},  {69, 81, 50},  {82, 84, 200}, {85, 86, 50},  {87, 87, 100}, {88, 89, 80},  {90, 91, 50},
        {92, 95, 0},
    };
    for (const SRange& range : ranges) {
        if (nKind >= range.nFirst && nKind <= range.nLast)
            return range.nWeight;
    }
    return 0;
}
