/*
 * Translates Qt key numbers into virtual-key codes: runs of consecutive keys by arithmetic, single
 * keys through a table, and 0 for whatever neither covers.
 */
#include "controls/virtualkey.h"

#include <Qt>

int VirtualKey(int qtKey)
{
    // Letters and digits share their codes with ASCII upper case in both schemes.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    // Function keys are consecutive in both schemes, so the distance from F1 carries over: F5
    // gives 112 + 4 = 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return VK::F1 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace: return VK::Back;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own, while the classic codes have one Tab.
    case Qt::Key_Backtab: return VK::Tab;
    case Qt::Key_Return:
    // Key_Enter is the keypad's key; both give Return.
    case Qt::Key_Enter: return VK::Return;
    case Qt::Key_Shift: return VK::Shift;
    case Qt::Key_Control: return VK::Control;
    case Qt::Key_Alt: return VK::Menu;
    case Qt::Key_Escape: return VK::Escape;
    case Qt::Key_Space: return VK::Space;
    case Qt::Key_PageUp: return VK::Prior;
    case Qt::Key_PageDown: return VK::Next;
    case Qt::Key_End: return VK::End;
    case Qt::Key_Home: return VK::Home;
    case Qt::Key_Left: return VK::Left;
    case Qt::Key_Up: return VK::Up;
    case Qt::Key_Right: return VK::Right;
    case Qt::Key_Down: return VK::Down;
    case Qt::Key_Insert: return VK::Insert;
    case Qt::Key_Delete: return VK::Delete;
    default: return 0;
    }
}
