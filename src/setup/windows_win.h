#pragma once
// The installer's thin layer over Windows: the system libraries it loads by full path, text for the
// wide-character calls, message boxes, known folders, shell links and the uninstall entry. A fatal
// failure (a library or function missing, a zero character in a text, an identifier rejected)
// is thrown as SetupFatal and shown by the program's last-resort handler.
#include <windows.h>

#include <stdexcept>
#include <string>

#include "base/error.h"
#include "setup/driver.h"

namespace sky::setup {

struct SetupFatal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Loads user32, shell32, ole32 and advapi32 from the system folder (platform::sysdll) and binds the
// functions used here; raises std::runtime_error when a library or function is missing. `boxesShown`
// becomes true once user32 is bound, from when a failure can be shown in a box.
void bindSystemLibraries(bool& boxesShown);

// UTF-16 text with its terminating zero; a zero character inside is fatal.
std::wstring w(const std::string& text);

// A message box without owner, titled "Skyrill <edition> Setup"; the button pressed. Only once
// bindSystemLibraries has bound user32.
int box(const std::string& edition, const std::string& text, unsigned flags);
inline constexpr unsigned kQuestion = MB_YESNO | MB_ICONQUESTION;
inline constexpr unsigned kInformation = MB_ICONINFORMATION;
inline constexpr unsigned kErrorIcon = MB_ICONERROR;
inline constexpr int kYes = IDYES;

Result<std::string> folder(int id);
Error shortcut(const std::string& link, const std::string& target, const std::string& arguments,
               const std::string& description);
Error registerEntry(const std::string& key, const registryValues& values);
long deleteEntry(const std::string& key);

}  // namespace sky::setup
