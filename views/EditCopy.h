#pragma once

// The working copy a pane edits during a drag: a task or pack copied from the project. It
// shares the original's parent, group and links, which a plain delete would take out of the
// project with it; the deleter cuts them first.
#include <memory>

class CShape;

struct SEditCopyDelete {
    void operator()(CShape* pCopy) const;
};

template <class TYPE> using CEditCopyPtr = std::unique_ptr<TYPE, SEditCopyDelete>;
