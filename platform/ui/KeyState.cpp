#include "platform/ui/KeyState.h"

#include "platform/ui/PreTranslateChain.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include <set>
#include <vector>

namespace
{
std::function<std::optional<short>(int)> g_override;
std::set<int> g_keysDown;
std::set<int> g_keysToggled;

constexpr short kDown = short(0x8000);
} // namespace

int VirtualKeyFromQtKey(int nQtKey)
{
    if ((nQtKey >= Qt::Key_A && nQtKey <= Qt::Key_Z) || (nQtKey >= Qt::Key_0 && nQtKey <= Qt::Key_9))
        return nQtKey;
    if (nQtKey >= Qt::Key_F1 && nQtKey <= Qt::Key_F24)
        return VK_F1 + (nQtKey - Qt::Key_F1);
    switch (nQtKey) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    case Qt::Key_CapsLock:
        return VK_CAPITAL;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_NumLock:
        return VK_NUMLOCK;
    default:
        return 0;
    }
}

void TrackKeyEvent(const QKeyEvent& event)
{
    const int nVirtKey = VirtualKeyFromQtKey(event.key());
    if (nVirtKey == 0 || event.isAutoRepeat())
        return;
    if (event.type() == QEvent::KeyPress) {
        g_keysDown.insert(nVirtKey);
        if (nVirtKey == VK_CAPITAL || nVirtKey == VK_NUMLOCK) {
            if (!g_keysToggled.erase(nVirtKey))
                g_keysToggled.insert(nVirtKey);
        }
    } else if (event.type() == QEvent::KeyRelease) {
        g_keysDown.erase(nVirtKey);
    }
}

short GetKeyState(int nVirtKey)
{
    // Key events are tracked by the pre-translate chain from the first question on.
    CPreTranslateChain::Install();
    if (g_override) {
        if (const std::optional<short> answer = g_override(nVirtKey))
            return *answer;
    }
    bool bDown = false;
    switch (nVirtKey) {
    case VK_SHIFT:
        bDown = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
        break;
    case VK_CONTROL:
        bDown = QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
        break;
    case VK_MENU:
        bDown = QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
        break;
    case VK_LBUTTON:
        bDown = QGuiApplication::mouseButtons() & Qt::LeftButton;
        break;
    case VK_RBUTTON:
        bDown = QGuiApplication::mouseButtons() & Qt::RightButton;
        break;
    case VK_MBUTTON:
        bDown = QGuiApplication::mouseButtons() & Qt::MiddleButton;
        break;
    default:
        bDown = g_keysDown.count(nVirtKey) != 0;
        break;
    }
    return short((bDown ? kDown : 0) | (g_keysToggled.count(nVirtKey) ? 1 : 0));
}

CKeyStateOverride::CKeyStateOverride(std::function<std::optional<short>(int)> answer) : m_previous(g_override)
{
    std::function<std::optional<short>(int)> previous = m_previous;
    g_override = [answer = std::move(answer), previous](int nVirtKey) -> std::optional<short> {
        if (answer) {
            if (std::optional<short> result = answer(nVirtKey))
                return result;
        }
        return previous ? previous(nVirtKey) : std::nullopt;
    };
}

CKeyStateOverride::~CKeyStateOverride()
{
    g_override = m_previous;
}

std::function<std::optional<short>(int)> CKeyStateOverride::KeysDown(std::initializer_list<int> keys)
{
    std::vector<int> listDown(keys);
    return [listDown](int nVirtKey) -> std::optional<short> {
        for (int nKey : listDown) {
            if (nKey == nVirtKey)
                return kDown;
        }
        return short(0);
    };
}
