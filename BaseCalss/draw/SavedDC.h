#pragma once

#include "foundation/DC.h"

// Saves a device context's state (objects, colours, modes, mapping, clip) for the lifetime of
// the object and restores exactly that state at its end, on every return path of a painter.
class CSavedDC
{
public:
    explicit CSavedDC(CDC& dc) : m_dc(dc), m_nSaved(dc.SaveDC()) {}
    ~CSavedDC() { m_dc.RestoreDC(m_nSaved); }
    CSavedDC(const CSavedDC&) = delete;
    CSavedDC& operator=(const CSavedDC&) = delete;

private:
    CDC& m_dc;
    int m_nSaved;
};
