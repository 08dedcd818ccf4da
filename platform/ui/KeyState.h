#pragma once

#include <functional>
#include <optional>

class QKeyEvent;

// Key and mouse-button state as the window code asks for it: GetKeyState answers with the
// high bit set (a negative value) while the key is down, and bit 0 as the toggle of the
// lock keys. Shift, Ctrl and Alt come from the keyboard modifiers, the mouse buttons from
// the pressed buttons, other keys from the key events the application has seen. Tests set
// an override that answers first.
constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_F1 = 0x70;
constexpr int VK_NUMLOCK = 0x90;

short GetKeyState(int nVirtKey);
// Whether the key is down now.
inline bool IsKeyDown(int nVirtKey)
{
    return GetKeyState(nVirtKey) < 0;
}

// The virtual key of a Qt key (letters and digits as their upper-case character codes);
// 0 when it has none.
int VirtualKeyFromQtKey(int nQtKey);
// Records a key press or release for GetKeyState (the pre-translate chain calls it).
void TrackKeyEvent(const QKeyEvent& event);

// Replaces the answers of GetKeyState while it lives: the function answers for the keys it
// knows and leaves the others (nullopt) to the real state. Overrides nest.
class CKeyStateOverride
{
public:
    explicit CKeyStateOverride(std::function<std::optional<short>(int)> answer);
    ~CKeyStateOverride();
    CKeyStateOverride(const CKeyStateOverride&) = delete;
    CKeyStateOverride& operator=(const CKeyStateOverride&) = delete;

    // An override in which exactly the listed keys are down.
    static std::function<std::optional<short>(int)> KeysDown(std::initializer_list<int> keys);

private:
    std::function<std::optional<short>(int)> m_previous;
};
