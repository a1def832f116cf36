// The installed program: the real SkyrillSetup installs the standard edition into the case's folders,
// the program is started from its Start-menu shortcut as a person starts it, and its Help commands
// open the installed documents. Documents open with the prefix's associated program, which for the
// case is our recorder (recorder_win.cpp): it writes down the exact path it was given.
#include <stdexcept>
#include <string>
#include <vector>

#include "skyrill.h"

namespace e2e {
namespace {

// One registry value (a key's default value when `name` is empty), put back as it was when the
// owner ends; a value that was not there is removed again, and so is a key that was not there.
class RegistryValue {
 public:
  RegistryValue(HKEY root, std::wstring key, std::wstring name, DWORD type, const std::wstring& value)
      : root_(root), key_(std::move(key)), name_(std::move(name)) {
    HKEY k = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExW(root_, key_.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &k, &disposition) !=
        ERROR_SUCCESS) {
      throw std::runtime_error("cannot open registry key " + narrow(key_));
    }
    DWORD size = 0;
    if (RegQueryValueExW(k, name_.c_str(), nullptr, &oldType_, nullptr, &size) == ERROR_SUCCESS) {
      old_.resize(size);
      had_ = RegQueryValueExW(k, name_.c_str(), nullptr, &oldType_, old_.data(), &size) == ERROR_SUCCESS;
    }
    LSTATUS set = RegSetValueExW(k, name_.c_str(), 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                                 static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(k);
    created_ = disposition == REG_CREATED_NEW_KEY;
    if (set != ERROR_SUCCESS) throw std::runtime_error("cannot set registry value under " + narrow(key_));
  }
  RegistryValue(const RegistryValue&) = delete;
  RegistryValue& operator=(const RegistryValue&) = delete;
  ~RegistryValue() {
    if (created_) {
      RegDeleteTreeW(root_, key_.c_str());
      return;
    }
    HKEY k = nullptr;
    if (RegOpenKeyExW(root_, key_.c_str(), 0, KEY_WRITE, &k) != ERROR_SUCCESS) return;
    if (had_) {
      RegSetValueExW(k, name_.c_str(), 0, oldType_, old_.data(), static_cast<DWORD>(old_.size()));
    } else {
      RegDeleteValueW(k, name_.c_str());
    }
    RegCloseKey(k);
  }

 private:
  HKEY root_;
  std::wstring key_, name_;
  bool had_ = false, created_ = false;
  DWORD oldType_ = 0;
  std::vector<BYTE> old_;
};

// While it lives, programs started see the given folders as the user's local application data,
// Start-menu programs and desktop folders.
class ShellFolders {
 public:
  ShellFolders(const std::wstring& local, const std::wstring& programs, const std::wstring& desktop)
      : local_(HKEY_CURRENT_USER, kKey, L"Local AppData", REG_EXPAND_SZ, local),
        programs_(HKEY_CURRENT_USER, kKey, L"Programs", REG_EXPAND_SZ, programs),
        desktop_(HKEY_CURRENT_USER, kKey, L"Desktop", REG_EXPAND_SZ, desktop) {}

 private:
  static constexpr const wchar_t* kKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
  RegistryValue local_, programs_, desktop_;
};

// While it lives, .pdf and .html files open with the recorder, which appends each path to `record`.
class RecordedDocuments {
 public:
  RecordedDocuments(const std::wstring& recorder, const std::wstring& record)
      : command_(HKEY_CLASSES_ROOT, kClass + L"\\shell\\open\\command", L"", REG_SZ,
                 L"\"" + recorder + L"\" \"" + record + L"\" \"%1\""),
        pdf_(HKEY_CLASSES_ROOT, L".pdf", L"", REG_SZ, kClass),
        html_(HKEY_CLASSES_ROOT, L".html", L"", REG_SZ, kClass) {}
  ~RecordedDocuments() { RegDeleteTreeW(HKEY_CLASSES_ROOT, kClass.c_str()); }

 private:
  inline static const std::wstring kClass = L"Skyrill.E2E.RecordedDocument";
  RegistryValue command_, pdf_, html_;
};

// Runs the installer with the case's folders: Yes to installing, No to the desktop shortcut, OK to the
// report. Returns the texts of the boxes it showed; the question and the report are saved as screenshots.
std::vector<std::wstring> install(const std::wstring& setup, const CaseFolder& folder) {
  Program p = Program::start(setup, {}, folder.environment());
  std::vector<std::wstring> texts;
  for (int answerWith : {IDYES, IDNO, IDOK}) {
    Box box = waitBox(p.pid(), nullptr, 60s);
    texts.push_back(box.message);
    if (answerWith == IDYES) screenshot(box.window, "setup-question");
    if (answerWith == IDOK) screenshot(box.window, "setup-complete");
    answer(box, box.has(answerWith) ? answerWith : IDOK);
  }
  auto code = p.waitExit(60s);
  if (code != std::optional<DWORD>(0)) throw std::runtime_error("the installer did not end with status 0");
  return texts;
}

TEST(Installed, StartsFromItsStartMenuShortcutAndOpensItsHelpDocuments) {
  std::wstring setup = env(L"SKYRILL_SETUP_STANDARD");
  std::wstring recorder = env(L"SKYRILL_E2E_RECORDER");
  SKYRILL_REQUIRE((exists(setup) ? setup : L""), "SkyrillSetup.exe (standard)");
  SKYRILL_REQUIRE((exists(recorder) ? recorder : L""), "the document recorder");
  CaseFolder folder = CaseFolder::user();  // the guide shows the installer's boxes
  std::wstring programs = join(folder.root, L"AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs");
  std::wstring desktop = join(folder.root, L"Desktop");
  makeFolders(programs);
  const std::wstring version = join(folder.local, L"Programs\\Halvorn\\Skyrill\\Standard\\v" SKYRILL_VERSION "-x86");
  const std::wstring menu = join(programs, L"Halvorn\\Skyrill Standard " SKYRILL_VERSION " x86");

  std::vector<std::wstring> boxes;
  {
    ShellFolders redirected(folder.local, programs, desktop);
    boxes = install(setup, folder);
  }
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(narrow(boxes[0]).rfind("Install Skyrill Standard " SKYRILL_VERSION " (x86) for the current Windows user?", 0), 0u)
      << narrow(boxes[0]);
  EXPECT_EQ(narrow(boxes[1]), "Create a desktop shortcut?");
  EXPECT_EQ(narrow(boxes[2]), "Installation complete. Open Skyrill or Safe Start from the Start menu.\n\n" +
                                  narrow(version));

  std::optional<Shortcut> link = readShortcut(join(menu, L"Skyrill.lnk"));
  ASSERT_TRUE(link) << "no Start-menu shortcut under " << narrow(menu);
  EXPECT_EQ(narrow(link->target), narrow(join(version, L"Skyrill.exe")));
  EXPECT_EQ(narrow(link->workingFolder), narrow(version));
  EXPECT_EQ(narrow(link->arguments), "");

  std::wstring record = join(folder.root, L"opened.txt");
  RecordedDocuments recorded(recorder, record);
  Skyrill app(Build{"standard", link->target}, folder, splitArguments(link->arguments), {}, link->workingFolder);
  app.waitReady();
  EXPECT_TRUE(app.waitLogLine("Normal start ready"));

  // Each Help command opens its document from the program's own folder, and no box reports a failure.
  auto opened = [&] { return exists(record) ? lines(readFile(record)) : std::vector<std::string>{}; };
  postCommand(app.main(), command::guide);
  EXPECT_TRUE(waitUntil([&] { return opened().size() >= 1; }, 30s)) << "the guide was not opened";
  postCommand(app.main(), command::dataSources);
  EXPECT_TRUE(waitUntil([&] { return opened().size() >= 2; }, 30s)) << "the data-sources page was not opened";
  EXPECT_EQ(opened(), (std::vector<std::string>{narrow(join(version, L"Skyrill_Operating_Guide.pdf")),
                                                narrow(join(version, L"Skyrill_Data_Sources.html"))}));
  EXPECT_FALSE(waitUntil([&] { return currentBox(app.pid()).has_value(); }, 1s))
      << narrow(currentBox(app.pid()) ? currentBox(app.pid())->message : L"");
  EXPECT_NE(app.summary(), kFailedSummary);
  screenshot(app.main(), "installed-help", programCaption(app.build()));
  EXPECT_EQ(app.close(), std::optional<DWORD>(0));

  RegDeleteTreeW(HKEY_CURRENT_USER,
                 L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Halvorn.Skyrill.Standard.x86." SKYRILL_VERSION);
}

}  // namespace
}  // namespace e2e
