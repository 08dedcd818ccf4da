#pragma once

// Printing lays a view out at seconds per pixel of its own. While an override lives, its
// level of the zoom table (CConfig::GetSecondsPerPixel) reads the printing value on the
// thread that made it; when it ends, by return or by exception, the level reads what it read
// before. The table itself never changes.
class CZoomTableOverride
{
public:
    explicit CZoomTableOverride(int nLevel);
    ~CZoomTableOverride();
    CZoomTableOverride(const CZoomTableOverride&) = delete;
    CZoomTableOverride& operator=(const CZoomTableOverride&) = delete;

    // The level's value from now on; 0 or below gives it back the value it had before.
    void Set(double dSecondsPerPixel);
    // The value an override gives a level (0..21) on this thread, 0 when none does.
    static double Get(int nLevel);

private:
    int m_nLevel;
    double m_dBefore;
};
