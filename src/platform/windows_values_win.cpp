// Every value of windows_values.h, checked against the Windows headers when the Windows build compiles.
#include "platform/windows_values.h"

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <shlobj.h>

namespace sky::win {

// Window, edit, combo box, static and button style bits; a differing value stops the Windows build
// instead of showing up as a wrong control at run time.
static_assert(wsTabStop == WS_TABSTOP);
static_assert(wsVScroll == WS_VSCROLL);
static_assert(wsBorder == WS_BORDER);
static_assert(esMultiline == ES_MULTILINE);
static_assert(esAutoVScroll == ES_AUTOVSCROLL);
static_assert(esAutoHScroll == ES_AUTOHSCROLL);
static_assert(esReadOnly == ES_READONLY);
static_assert(esWantReturn == ES_WANTRETURN);
static_assert(cbsDropDownList == CBS_DROPDOWNLIST);
static_assert(ssIcon == SS_ICON);
static_assert(bsDefPushButton == BS_DEFPUSHBUTTON);
static_assert(bsOwnerDraw == BS_OWNERDRAW);
// The button type mask is checked along with the two type values it is meant to separate from the
// other style bits.
static_assert(bsTypeMask == BS_TYPEMASK);

// Message box flags go into MessageBox, and the ID values are what it returns, so the values must
// agree in both directions.
static_assert(mbYesNoCancel == MB_YESNOCANCEL);
static_assert(mbYesNo == MB_YESNO);
static_assert(mbIconError == MB_ICONERROR);
static_assert(mbIconQuestion == MB_ICONQUESTION);
static_assert(mbIconWarning == MB_ICONWARNING);
static_assert(mbIconInformation == MB_ICONINFORMATION);
static_assert(mbDefButton2 == MB_DEFBUTTON2);
static_assert(idOk == IDOK);
static_assert(idCancel == IDCANCEL);
static_assert(idYes == IDYES);
static_assert(idNo == IDNO);

// Flags of the common open and save file dialogs, as set in OPENFILENAME.Flags.
static_assert(ofnOverwritePrompt == OFN_OVERWRITEPROMPT);
static_assert(ofnHideReadOnly == OFN_HIDEREADONLY);
static_assert(ofnNoChangeDir == OFN_NOCHANGEDIR);
static_assert(ofnPathMustExist == OFN_PATHMUSTEXIST);
static_assert(ofnFileMustExist == OFN_FILEMUSTEXIST);
static_assert(ofnExplorer == OFN_EXPLORER);

// WM_APP is the base of application-defined message numbers.
static_assert(wmApp == WM_APP);

// Notification codes that edit and combo box controls send to their parent inside WM_COMMAND.
static_assert(enChange == EN_CHANGE);
static_assert(cbnSelChange == CBN_SELCHANGE);

static_assert(vkF1 == VK_F1);
static_assert(vkF5 == VK_F5);

// Header item format flags, which draw the sort arrow or a bitmap in a list column header.
static_assert(hdfSortDown == HDF_SORTDOWN);
static_assert(hdfSortUp == HDF_SORTUP);
static_assert(hdfBitmapOnRight == HDF_BITMAP_ON_RIGHT);
static_assert(hdfBitmap == HDF_BITMAP);

// The high-contrast flag read from the HIGHCONTRAST structure.
static_assert(hcfHighContrastOn == HCF_HIGHCONTRASTON);

// Shell folder IDs for the Start menu programs folder, the desktop folder and local application
// data.
static_assert(csidlPrograms == CSIDL_PROGRAMS);
static_assert(csidlDesktopDirectory == CSIDL_DESKTOPDIRECTORY);
static_assert(csidlLocalAppData == CSIDL_LOCAL_APPDATA);

}  // namespace sky::win
