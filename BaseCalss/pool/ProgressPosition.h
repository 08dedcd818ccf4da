#pragma once

// The position of a progress-bar control as a model operation sweeps it. The window side
// implements it over its control; the model never touches a window itself.
class CProgressPosition
{
public:
    virtual ~CProgressPosition() = default;
    virtual int GetPos() const = 0;
    virtual void SetPos(int nPos) = 0;
};
