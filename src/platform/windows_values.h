#pragma once
// The Windows values that portable code must know: control styles, message-box flags and answers,
// open/save dialog flags, notification codes, virtual keys, header format flags and folder ids. The
// portable layers build their tables from these names and include no Windows header;
// windows_values_win.cpp checks every value here against the Windows headers in the Windows build.
#include <cstdint>

namespace sky::win {

// Window and control styles (WS_, ES_, CBS_, SS_, BS_).
inline constexpr std::uint32_t wsTabStop = 0x00010000;
inline constexpr std::uint32_t wsVScroll = 0x00200000;
inline constexpr std::uint32_t wsBorder = 0x00800000;
inline constexpr std::uint32_t esMultiline = 0x0004;
inline constexpr std::uint32_t esAutoVScroll = 0x0040;
inline constexpr std::uint32_t esAutoHScroll = 0x0080;
inline constexpr std::uint32_t esReadOnly = 0x0800;
inline constexpr std::uint32_t esWantReturn = 0x1000;
inline constexpr std::uint32_t cbsDropDownList = 0x0003;
inline constexpr std::uint32_t ssIcon = 0x0003;
inline constexpr std::uint32_t bsDefPushButton = 0x0001;
inline constexpr std::uint32_t bsOwnerDraw = 0x000B;
inline constexpr std::uint32_t bsTypeMask = 0x000F;

// Message boxes: buttons, icons, default button (MB_) and the button pressed (ID).
inline constexpr unsigned mbYesNoCancel = 0x0003;
inline constexpr unsigned mbYesNo = 0x0004;
inline constexpr unsigned mbIconError = 0x0010;
inline constexpr unsigned mbIconQuestion = 0x0020;
inline constexpr unsigned mbIconWarning = 0x0030;
inline constexpr unsigned mbIconInformation = 0x0040;
inline constexpr unsigned mbDefButton2 = 0x0100;
inline constexpr int idOk = 1;
inline constexpr int idCancel = 2;
inline constexpr int idYes = 6;
inline constexpr int idNo = 7;

// The open and save dialogs (OFN_).
inline constexpr unsigned ofnOverwritePrompt = 0x00000002;
inline constexpr unsigned ofnHideReadOnly = 0x00000004;
inline constexpr unsigned ofnNoChangeDir = 0x00000008;
inline constexpr unsigned ofnPathMustExist = 0x00000800;
inline constexpr unsigned ofnFileMustExist = 0x00001000;
inline constexpr unsigned ofnExplorer = 0x00080000;

// The first message id a program may give its own window messages (WM_APP).
inline constexpr unsigned wmApp = 0x8000;

// Notification codes of WM_COMMAND.
inline constexpr unsigned enChange = 0x0300;   // an edit box's text changed
inline constexpr unsigned cbnSelChange = 1;    // a drop-down list's selection changed

// Virtual-key codes (letters and digits are their upper-case characters).
inline constexpr unsigned vkF1 = 0x70;
inline constexpr unsigned vkF5 = 0x74;

// Header item formats (HDF_).
inline constexpr int hdfSortDown = 0x0200;
inline constexpr int hdfSortUp = 0x0400;
inline constexpr int hdfBitmapOnRight = 0x1000;
inline constexpr int hdfBitmap = 0x2000;

// HIGHCONTRAST flags.
inline constexpr std::uint32_t hcfHighContrastOn = 0x00000001;

// Folder ids of SHGetFolderPathW (CSIDL_).
inline constexpr int csidlPrograms = 0x0002;
inline constexpr int csidlDesktopDirectory = 0x0010;
inline constexpr int csidlLocalAppData = 0x001C;

}  // namespace sky::win
