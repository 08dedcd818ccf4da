#pragma once

// A working copy of a task or pack (a pane's during a drag, the panel's while it shows it). It
// shares the original's parent, group and links, which a plain delete would take out of the
// project with it; the deleter cuts them first.
#include <memory>

class CShape;

struct SEditCopyDelete {
    void operator()(CShape* pCopy) const;
};

template <class TYPE> using CEditCopyPtr = std::unique_ptr<TYPE, SEditCopyDelete>;
