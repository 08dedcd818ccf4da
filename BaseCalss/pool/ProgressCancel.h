#pragma once

// A progress display that lets the user stop the operation it shows. An operation that can
// stop asks for it (AllowCancel: the display then offers its Cancel button) and looks at
// IsCancelled after its reports; once that answers true it leaves its work undone, and its
// caller rolls back. The model reaches it from its CProgressPosition by a cast, so that
// displays without it need nothing.
class CProgressCancel
{
public:
    virtual ~CProgressCancel() = default;
    virtual void AllowCancel() = 0;
    virtual bool IsCancelled() const = 0;
};
