#pragma once
// The picture view's key handling speaks in the classic virtual-key codes (Page Up 33 ...
// Down 40), which its key table and its OnKeyDown listeners are written in.
namespace VK {
constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18, Escape = 27, Space = 32;
constexpr int Prior = 33, Next = 34, End = 35, Home = 36, Left = 37, Up = 38, Right = 39, Down = 40;
constexpr int Insert = 45, Delete = 46, F1 = 112;
} // namespace VK

// The virtual-key code of a Qt key; 0 for keys that have none here.
int VirtualKey(int qtKey);
