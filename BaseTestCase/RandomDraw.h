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
