// Reading a list view of another process: the records and text buffers the control fills live in a
// block of the target's memory (VirtualAllocEx) and are copied in and out with Write/ReadProcessMemory.
#include "driver.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>

// The driver is built with the same toolchain and word size as the programs it drives, so the records it
// places in their memory have their layout.
#ifndef _WIN64
static_assert(sizeof(LVITEMW) == 60, "LVITEMW as the 32-bit control expects it");
static_assert(sizeof(LVCOLUMNW) == 44, "LVCOLUMNW as the 32-bit control expects it");
#endif

namespace e2e {

namespace {

// Capacity of the text buffer in wide characters, so it takes 8192 bytes in the target; it is also
// the cchTextMax handed to the control.
constexpr size_t kTextUnits = 4096;

// One block of memory in the process that owns a window; freed on destruction.
class Remote {
 public:
  // Opens the owning process with just the rights needed to allocate and copy, then commits size
  // read-write bytes there; if the allocation fails the handle is closed here, because a throwing
  // constructor never runs the destructor.
  Remote(HWND w, size_t size) : size_(size) {
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processOf(w));
    if (!process_) throw std::runtime_error("OpenProcess failed");
    base_ = static_cast<char*>(VirtualAllocEx(process_, nullptr, size, MEM_COMMIT, PAGE_READWRITE));
    if (!base_) {
      CloseHandle(process_);
      throw std::runtime_error("VirtualAllocEx failed");
    }
  }
  // Not copyable, so the handle and the block are each released exactly once.
  Remote(const Remote&) = delete;
  Remote& operator=(const Remote&) = delete;
  ~Remote() {
    VirtualFreeEx(process_, base_, 0, MEM_RELEASE);
    CloseHandle(process_);
  }
  // The returned address is only meaningful inside the target process; it is never dereferenced
  // here, only placed in records and message parameters for the control to use.
  char* at(size_t offset) const { return base_ + offset; }
  void write(size_t offset, const void* data, size_t n) const {
    SIZE_T done = 0;
    // Rejects ranges past the block before calling, and also treats a short copy (done below n) as
    // failure.
    if (offset + n > size_ || !WriteProcessMemory(process_, base_ + offset, data, n, &done) || done != n) {
      throw std::runtime_error("WriteProcessMemory failed");
    }
  }
  void read(size_t offset, void* data, size_t n) const {
    SIZE_T done = 0;
    if (offset + n > size_ || !ReadProcessMemory(process_, base_ + offset, data, n, &done) || done != n) {
      throw std::runtime_error("ReadProcessMemory failed");
    }
  }
  // Copies all units, then cuts at the first NUL; if the buffer holds none, all units are kept.
  std::wstring readText(size_t offset, size_t units) const {
    std::wstring s(units, L'\0');
    read(offset, s.data(), units * sizeof(wchar_t));
    s.resize(wcsnlen(s.c_str(), units));
    return s;
  }

 private:
  HANDLE process_ = nullptr;
  char* base_ = nullptr;
  size_t size_;
};

// One block holds the record at offset 0, in the first 256 bytes, and the text buffer after it:
// kBlock = 256 + 4096 * 2 = 8448 bytes.
constexpr size_t kRecord = 0, kText = 256;
constexpr size_t kBlock = kText + kTextUnits * sizeof(wchar_t);

// Writes an LVITEMW whose pszText points at the block's text buffer, sends the message with the
// record's remote address, and the control writes the cell's text into that buffer.
std::wstring cellIn(const Remote& r, HWND list, int row, int column) {
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = row;
  item.iSubItem = column;
  item.pszText = reinterpret_cast<LPWSTR>(r.at(kText));
  item.cchTextMax = static_cast<int>(kTextUnits);
  r.write(kRecord, &item, sizeof item);
  auto length = static_cast<size_t>(
      sendTo(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(r.at(kRecord))));
  // The message answers the text's length; only that much (and its NUL) is copied back.
  if (length == 0) return {};
  // For a length of 5 this reads 6 units; the min keeps a length at or past 4096 from reading
  // outside the buffer.
  return r.readText(kText, std::min(length + 1, kTextUnits));
}

}  // namespace

int itemCount(HWND list) { return static_cast<int>(sendTo(list, LVM_GETITEMCOUNT)); }

// Asks for column 0, 1, 2... and stops at the first index the control rejects, or after 256. The
// record is rewritten on each pass so every query starts with the same mask and buffer pointer,
// then read back for the width.
std::vector<Column> columns(HWND list) {
  Remote r(list, kBlock);
  std::vector<Column> out;
  for (int i = 0; i < 256; ++i) {
    LVCOLUMNW col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.pszText = reinterpret_cast<LPWSTR>(r.at(kText));
    col.cchTextMax = static_cast<int>(kTextUnits);
    r.write(kRecord, &col, sizeof col);
    if (!sendTo(list, LVM_GETCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(r.at(kRecord)))) break;
    r.read(kRecord, &col, sizeof col);
    out.push_back({r.readText(kText, kTextUnits), col.cx});
  }
  return out;
}

std::wstring cell(HWND list, int row, int column) {
  Remote r(list, kBlock);
  return cellIn(r, list, row, column);
}

// Takes the column count from columns() and reuses one block for all rows × width cell queries.
std::vector<std::vector<std::wstring>> cells(HWND list) {
  size_t width = columns(list).size();
  int rows = itemCount(list);
  Remote r(list, kBlock);
  std::vector<std::vector<std::wstring>> out;
  out.reserve(static_cast<size_t>(rows));
  for (int i = 0; i < rows; ++i) {
    std::vector<std::wstring> line;
    for (size_t c = 0; c < width; ++c) line.push_back(cellIn(r, list, i, static_cast<int>(c)));
    out.push_back(std::move(line));
  }
  return out;
}

std::vector<std::wstring> columnCells(HWND list, int column) {
  int rows = itemCount(list);
  Remote r(list, kBlock);
  std::vector<std::wstring> out;
  for (int i = 0; i < rows; ++i) out.push_back(cellIn(r, list, i, column));
  return out;
}

// A start of -1 searches from before the first item, so this gives the lowest selected row, or -1
// when none is.
int selectedRow(HWND list) {
  return static_cast<int>(sendTo(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

// Only the selected and focused bits are touched, via stateMask; the row's other state bits are
// left as they are.
void selectRow(HWND list, int row) {
  Remote r(list, kBlock);
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  r.write(kRecord, &item, sizeof item);
  sendTo(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(r.at(kRecord)));
}

// The header belongs to the same process as the list, so a block opened through the list serves
// for its messages.
int headerFormat(HWND list, int column) {
  auto header = reinterpret_cast<HWND>(sendTo(list, LVM_GETHEADER));
  if (!header) throw std::runtime_error("the list view has no header");
  Remote r(list, kBlock);
  HDITEMW item{};
  item.mask = HDI_FORMAT;
  r.write(kRecord, &item, sizeof item);
  if (!sendTo(header, HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(r.at(kRecord)))) {
    throw std::runtime_error("the header has no item " + std::to_string(column));
  }
  r.read(kRecord, &item, sizeof item);
  return item.fmt;
}

void clickHeader(HWND list, int column) {
  auto header = reinterpret_cast<HWND>(sendTo(list, LVM_GETHEADER));
  if (!header) throw std::runtime_error("the list view has no header");
  Remote r(list, kBlock);
  RECT rect{};
  r.write(kRecord, &rect, sizeof rect);
  if (!sendTo(header, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(r.at(kRecord)))) {
    throw std::runtime_error("the header has no item " + std::to_string(column));
  }
  r.read(kRecord, &rect, sizeof rect);
  // Centre of the item in header client coordinates, e.g. left 100, right 200, top 0, bottom 24
  // gives (150, 12).
  LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  // Posted rather than sent, so this returns without waiting; move, press and release arrive in
  // that order.
  postTo(header, WM_MOUSEMOVE, 0, at);
  postTo(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
  postTo(header, WM_LBUTTONUP, 0, at);
}

}  // namespace e2e
