#pragma once

// How densely the long sweeps of the Calendar and ResourceQuantity suites visit their
// points. By default a sweep checks every n-th point (n = the suite's default stride), with
// the first point moved on from one pass to the next, so that a default run stays short and
// still covers the whole range across passes; every test runs. The environment variable
// VELM_SELFTEST_SWEEP set to "full" (or 1) checks every point; set to a number from 1 to
// 1000000 it is the stride.
class CSweepStride
{
public:
    explicit CSweepStride(int nDefaultStride);

    int GetStride() const { return m_nStride; }
    bool IsFull() const { return m_nStride == 1; }
    // Whether pass nPass checks point nPoint (both counted from 0).
    bool Visits(long long nPoint, int nPass) const;

private:
    int m_nStride;
};
