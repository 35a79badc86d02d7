/*
 * Drives Windows programs under test from outside, through their windows. A Program starts a
 * process with its own environment block and optional output file, then finds that process's
 * top-level windows, dialogs and controls by process id, title, class and control id. Free
 * functions read and set text and send mouse and key messages straight to a window. List views are
 * read through memory allocated inside the target process. The waits hand WaitUntil a predicate
 * that stores its latest result in a captured variable, so the caller gets the last value seen
 * even when the wait runs out.
 */
#include "driver_win.h"

// GDI+ needs the COM declarations that WIN32_LEAN_AND_MEAN leaves out, so objidl.h comes first.
// clang-format off
#include <objidl.h>
#include <gdiplus.h>
// clang-format on

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "gina/trial_mode_win.h"
#include "platform/wide_win.h"

namespace sentavo::e2e {

// A path that starts with '/' gets a "Z:" prefix, so "/tmp/a" becomes "Z:/tmp/a", the Unix root as
// a Windows drive; any other path passes through unchanged.
std::filesystem::path FromBuild(const char* path) {
  return path[0] == '/' ? std::filesystem::path(std::string("Z:") + path)
                        : std::filesystem::path(path);
}

// A missing or unreadable file gives an empty vector, because the failed stream's iterator equals
// the end iterator at once.
std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Rereads the whole file on every check until it holds at least `size` bytes; after a timeout it
// returns the last, possibly shorter, read.
std::vector<std::uint8_t> ReadWhole(const std::filesystem::path& path, std::size_t size,
                                    std::chrono::milliseconds timeout) {
  std::vector<std::uint8_t> bytes;
  WaitUntil([&] { return (bytes = ReadAll(path)).size() >= size; }, timeout);
  return bytes;
}

// Every argument, the program's path included, is wrapped in double quotes so that spaces inside
// it survive.
Program::Program(const std::string& exe, const std::vector<std::string>& args,
                 const std::string& workDir, const std::vector<std::string>& extraEnv,
                 const std::string& outputFile) {
  std::wstring commandLine = L"\"" + Widen(exe) + L"\"";
  for (const auto& a : args) commandLine += L" \"" + Widen(a) + L"\"";
  // The environment block: ours plus the extra entries, each NUL-terminated, then one more NUL.
  // An extra entry replaces an inherited one of the same name: the first of two would win.
  const auto overridden = [&](std::wstring_view entry) {
    // The name keeps its '=', so "PATH=C:\x" gives "PATH=" and an extra "PATHEXT=..." does not
    // count as replacing it.
    const std::wstring_view name = entry.substr(0, entry.find(L'=') + 1);
    for (const auto& e : extraEnv) {
      if (Widen(e).starts_with(name)) return true;
    }
    return false;
  };
  std::wstring env;
  // The inherited block is a run of NUL-terminated strings that ends at an empty one, so each step
  // skips one string and its NUL.
  if (wchar_t* block = GetEnvironmentStringsW()) {
    for (const wchar_t* p = block; *p; p += wcslen(p) + 1) {
      if (!overridden(p)) env.append(p).push_back(L'\0');
    }
    FreeEnvironmentStringsW(block);
  }
  for (const auto& e : extraEnv) env.append(Widen(e)).push_back(L'\0');
  // This NUL closes the block; the block is UTF-16, which is why CREATE_UNICODE_ENVIRONMENT is
  // passed below.
  env.push_back(L'\0');
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  HANDLE output = INVALID_HANDLE_VALUE;
  // CREATE_ALWAYS empties the file at start, and FILE_APPEND_DATA makes every write of stdout and
  // stderr go to its end; the handle is inheritable so the child gets its own copy, while stdin
  // stays ours.
  if (!outputFile.empty()) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    output = CreateFileW(Widen(outputFile).c_str(), FILE_APPEND_DATA,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = output;
    si.hStdError = output;
  }
  // Handles are inherited only when an output file was opened.
  const BOOL made =
      CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, output != INVALID_HANDLE_VALUE,
                     CREATE_UNICODE_ENVIRONMENT, env.data(), Widen(workDir).c_str(), &si, &pi);
  // The child holds its own inherited handle, so ours can be closed at once.
  if (output != INVALID_HANDLE_VALUE) CloseHandle(output);
  // Only the process handle is kept, for waiting and Kill; a failed start keeps the error code
  // instead.
  if (made) {
    CloseHandle(pi.hThread);
    process_ = pi.hProcess;
    pid_ = pi.dwProcessId;
  } else {
    startError_ = GetLastError();
  }
}

// A program still running is terminated before its handle is closed.
Program::~Program() {
  Kill();
  if (process_) CloseHandle(process_);
}

// Gives none when the program never started or has not exited within `timeout`, and its exit code
// otherwise.
std::optional<DWORD> Program::WaitForExit(std::chrono::milliseconds timeout) {
  if (!process_ ||
      WaitForSingleObject(process_, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0)
    return std::nullopt;
  DWORD code = 0;
  GetExitCodeProcess(process_, &code);
  return code;
}

void Program::Kill() {
  // A zero wait that times out means the program is still running; it is ended with exit code 255,
  // and the wait of up to 5 s lets it finish before the handle is closed.
  if (process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
    TerminateProcess(process_, 255);
    WaitForSingleObject(process_, 5000);
  }
}

// Collects every top-level window whose owning process is ours, hidden ones too, in the order
// EnumWindows gives them.
std::vector<HWND> Program::TopWindows() const {
  struct Search {
    DWORD pid;
    std::vector<HWND> found;
  } search{pid_, {}};
  EnumWindows(
      [](HWND hwnd, LPARAM lp) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lp);
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        if (pid == s->pid) s->found.push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Returns the first visible window that matches; an empty title or class name matches any window.
HWND Program::FindTopWindow(const std::wstring& title, const std::wstring& className) const {
  for (HWND hwnd : TopWindows()) {
    if (!IsWindowVisible(hwnd)) continue;
    if (!title.empty() && Text(hwnd) != title) continue;
    if (!className.empty()) {
      wchar_t cls[256];
      GetClassNameW(hwnd, cls, 256);
      if (className != cls) continue;
    }
    return hwnd;
  }
  return nullptr;
}

// Matches by title only, with any class.
HWND Program::WaitForTopWindow(const std::wstring& title, std::chrono::milliseconds timeout) const {
  HWND found = nullptr;
  WaitUntil([&] { return (found = FindTopWindow(title)) != nullptr; }, timeout);
  return found;
}

// EnumChildWindows visits descendants at any depth, so a control inside a group or panel is found
// too; the first match stops the walk, and nullptr means no control has that id.
HWND FindControl(HWND top, int id) {
  struct Search {
    int id;
    HWND found;
  } search{id, nullptr};
  EnumChildWindows(
      top,
      [](HWND hwnd, LPARAM lp) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lp);
        if (GetDlgCtrlID(hwnd) == s->id) {
          s->found = hwnd;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::wstring Text(HWND hwnd) {
  // The buffer has room for the terminating NUL: "Kód" has length 3 and gets a buffer of 4;
  // WM_GETTEXT returns 3 characters copied, and the resize drops the NUL.
  const auto length = SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const auto got = SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(text.size()),
                                reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(got));
  return text;
}

std::string TextUtf8(HWND hwnd) {
  return Narrow(Text(hwnd));
}

void SetText(HWND edit, const std::wstring& text) {
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void TypeChar(HWND hwnd, wchar_t c) {
  // An lParam of 1 is a repeat count of one.
  SendMessageW(hwnd, WM_CHAR, c, 1);
}

namespace {
// The middle of the client area in client coordinates: a client area of 80 by 24 gives (40, 12).
LPARAM Middle(HWND hwnd) {
  RECT r{};
  GetClientRect(hwnd, &r);
  return MAKELPARAM(r.right / 2, r.bottom / 2);
}
}  // namespace

// The messages are sent, not posted, so Click returns only once the window has handled the
// release; a modal box opened by the click keeps it waiting until the box is closed.
void Click(HWND hwnd) {
  const LPARAM at = Middle(hwnd);
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(hwnd, WM_LBUTTONUP, 0, at);
}

// The combo box's own key handling moves the selection and sends its notifications: Home goes to
// item 0 and each Down moves one item, so index 2 takes Home and two Downs; the result says
// whether the selection ended on `index`.
bool ChooseItem(HWND combo, int index) {
  SendMessageW(combo, WM_KEYDOWN, VK_HOME, 0);
  SendMessageW(combo, WM_KEYUP, VK_HOME, 0);
  for (int i = 0; i < index; ++i) {
    SendMessageW(combo, WM_KEYDOWN, VK_DOWN, 0);
    SendMessageW(combo, WM_KEYUP, VK_DOWN, 0);
  }
  return SendMessageW(combo, CB_GETCURSEL, 0, 0) == index;
}

// Follows the order of a real double click: press, release, double-click press, release.
void DoubleClick(HWND hwnd) {
  const LPARAM at = Middle(hwnd);
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(hwnd, WM_LBUTTONUP, 0, at);
  SendMessageW(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  SendMessageW(hwnd, WM_LBUTTONUP, 0, at);
}

bool IsVisible(HWND hwnd) {
  return hwnd && IsWindowVisible(hwnd);
}
bool IsEnabled(HWND hwnd) {
  return hwnd && IsWindowEnabled(hwnd);
}
// An indeterminate check box counts as not checked.
bool IsChecked(HWND checkBox) {
  return SendMessageW(checkBox, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

namespace {

// A block of memory in the process that owns `window`, freed with the object.
class RemoteMemory {
 public:
  // List-view messages that carry a pointer need it valid in the list's own process, so the buffer
  // is allocated there; if the process cannot be opened or the allocation fails, valid() is false.
  RemoteMemory(HWND window, std::size_t size) : size_(size) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (process_) {
      at_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
  }
  ~RemoteMemory() {
    if (at_) VirtualFreeEx(process_, at_, 0, MEM_RELEASE);
    if (process_) CloseHandle(process_);
  }
  RemoteMemory(const RemoteMemory&) = delete;
  RemoteMemory& operator=(const RemoteMemory&) = delete;

  bool valid() const { return at_ != nullptr; }
  char* at(std::size_t offset = 0) const { return static_cast<char*>(at_) + offset; }
  // Both refuse any range that goes past the allocated size before touching the other process.
  bool Write(std::size_t offset, const void* data, std::size_t size) const {
    return offset + size <= size_ && WriteProcessMemory(process_, at(offset), data, size, nullptr);
  }
  bool Read(std::size_t offset, void* data, std::size_t size) const {
    return offset + size <= size_ && ReadProcessMemory(process_, at(offset), data, size, nullptr);
  }

 private:
  HANDLE process_ = nullptr;
  void* at_ = nullptr;
  std::size_t size_;
};

}  // namespace

int ListViewCount(HWND list) {
  return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
}

std::string ListViewText(HWND list, int row, int column) {
  constexpr std::size_t kChars = 512;
  // The remote block holds the LVITEMW at offset 0 and, right after it, room for 512 wide
  // characters, which the item's pszText points at.
  RemoteMemory memory(list, sizeof(LVITEMW) + kChars * sizeof(wchar_t));
  // Failures come back as bracketed text instead of an empty string, so that a failed check shows
  // the cause.
  if (!memory.valid()) return "<no memory in the program>";
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = reinterpret_cast<wchar_t*>(memory.at(sizeof(LVITEMW)));
  item.cchTextMax = kChars;
  if (!memory.Write(0, &item, sizeof item)) return "<not written>";
  const auto length = SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                                   reinterpret_cast<LPARAM>(memory.at()));
  std::wstring text(kChars, L'\0');
  if (!memory.Read(sizeof(LVITEMW), text.data(), kChars * sizeof(wchar_t))) return "<not read>";
  // The message returns the number of characters copied, which is clamped to 0 to 511: "Kód" gives
  // 3.
  text.resize(static_cast<std::size_t>(std::clamp<LRESULT>(length, 0, kChars - 1)));
  return Narrow(text);
}

std::string ListViewColumn(HWND list, int column) {
  constexpr std::size_t kChars = 256;
  RemoteMemory memory(list, sizeof(LVCOLUMNW) + kChars * sizeof(wchar_t));
  if (!memory.valid()) return "<no memory in the program>";
  LVCOLUMNW header{};
  header.mask = LVCF_TEXT;
  header.pszText = reinterpret_cast<wchar_t*>(memory.at(sizeof(LVCOLUMNW)));
  header.cchTextMax = kChars;
  std::wstring text(kChars, L'\0');
  // A wide NUL is written at the start of the text buffer, so that a header with no text reads
  // back as empty.
  if (!memory.Write(0, &header, sizeof header) || !memory.Write(sizeof(LVCOLUMNW), text.data(), 2))
    return "<not written>";
  if (!SendMessageW(list, LVM_GETCOLUMNW, static_cast<WPARAM>(column),
                    reinterpret_cast<LPARAM>(memory.at())))
    return "<no column>";
  if (!memory.Read(sizeof(LVCOLUMNW), text.data(), kChars * sizeof(wchar_t))) return "<not read>";
  // The text ends at its first NUL, and at 255 characters at most.
  text.resize(std::min(text.find(L'\0'), kChars - 1));
  return Narrow(text);
}

// Marks the row both selected and focused, as a click would.
bool ListViewSelect(HWND list, int row) {
  RemoteMemory memory(list, sizeof(LVITEMW));
  if (!memory.valid()) return false;
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  return memory.Write(0, &item, sizeof item) &&
         SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                      reinterpret_cast<LPARAM>(memory.at())) != FALSE;
}

int ListViewSelected(HWND list) {
  // Searching from -1 gives the first selected row, or -1 when none is selected.
  return static_cast<int>(
      SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

// "#32770" is the system dialog class, so the first visible dialog of any kind in the program is
// taken; the caption is the window's text, and the message stays empty when the dialog has no
// static control with the message-box id.
std::optional<MessageBoxInfo> FindMessageBox(const Program& program) {
  for (HWND hwnd : program.TopWindows()) {
    wchar_t cls[64];
    GetClassNameW(hwnd, cls, 64);
    if (std::wstring(cls) != L"#32770" || !IsWindowVisible(hwnd)) continue;
    MessageBoxInfo box{hwnd, TextUtf8(hwnd), {}};
    // The message is the static control with ID 0xFFFF (65535) in a system message box.
    if (HWND text = GetDlgItem(hwnd, 0xFFFF)) box.text = TextUtf8(text);
    return box;
  }
  return std::nullopt;
}

std::optional<MessageBoxInfo> WaitForMessageBox(const Program& program,
                                                std::chrono::milliseconds timeout) {
  std::optional<MessageBoxInfo> box;
  WaitUntil([&] { return (box = FindMessageBox(program)).has_value(); }, timeout);
  return box;
}

bool Answer(const MessageBoxInfo& box, int buttonId) {
  // Posted rather than sent, so the caller does not block while the box's owner handles the click;
  // the wait then gives up to 5 s for the box to close or hide.
  PostMessageW(box.hwnd, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(box.hwnd, buttonId)));
  return WaitUntil([&] { return !IsWindow(box.hwnd) || !IsWindowVisible(box.hwnd); }, 5s);
}

namespace {

// The screen's pixels inside `r`, top row first, as 32-bit BGRX.
std::vector<std::uint32_t> Capture(const RECT& r) {
  // The negative height asks GetDIBits for rows top first, at 32 bits per pixel.
  const int w = r.right - r.left, h = r.bottom - r.top;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  // The bitmap is deselected from the memory DC before GetDIBits reads it.
  SelectObject(memory, old);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  GetDIBits(memory, bitmap, 0, static_cast<UINT>(h), pixels.data(), &info, DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

// The programs draw in their own time: a shot is taken once two captures in a row agree (or the
// last of a bounded number, where something keeps moving, such as a caret or a countdown).
bool SaveRect(const RECT& r, const std::string& pngPath) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return false;
  std::vector<std::uint32_t> pixels = Capture(r);
  // At most 20 more captures, 50 ms apart, so a screen that keeps changing is saved after about a
  // second.
  for (int i = 0; i < 20; ++i) {
    std::this_thread::sleep_for(50ms);
    std::vector<std::uint32_t> again = Capture(r);
    const bool same = again == pixels;
    pixels = std::move(again);
    if (same) break;
  }
  return SavePng(w, h, pixels, pngPath);
}

}  // namespace

bool SavePng(int w, int h, const std::vector<std::uint32_t>& pixels, const std::string& pngPath) {
  // The pixel count has to equal w times h: a 4 by 3 shot needs 12 pixels.
  if (w <= 0 || h <= 0 ||
      pixels.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
    return false;
  std::vector<std::uint32_t> copy = pixels;  // GDI+ takes the rows as writable memory
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  // GDI+ is started and shut down on each call; the Bitmap lives in the inner block so that it is
  // destroyed before the shutdown.
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return false;
  bool saved = false;
  {
    // The stride is w * 4 bytes per row; with 32bppRGB the fourth byte of each pixel is ignored.
    Gdiplus::Bitmap image(w, h, w * 4, PixelFormat32bppRGB, reinterpret_cast<BYTE*>(copy.data()));
    // The PNG encoder's class ID, as GDI+ lists it.
    UINT count = 0, size = 0;
    Gdiplus::GetImageEncodersSize(&count, &size);
    std::vector<unsigned char> buffer(size);
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    Gdiplus::GetImageEncoders(count, size, encoders);
    for (UINT i = 0; i < count; ++i) {
      if (std::wstring(encoders[i].MimeType) == L"image/png") {
        saved = image.Save(Widen(pngPath).c_str(), &encoders[i].Clsid, nullptr) == Gdiplus::Ok;
      }
    }
  }
  Gdiplus::GdiplusShutdown(token);
  return saved;
}

bool SaveScreenshot(const std::string& pngPath) {
  // The shot covers the primary screen from its top-left corner.
  return SaveRect({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, pngPath);
}

// Lists, as "id N (Class)", each visible control whose window rectangle reaches outside its
// parent's client area, comparing both in screen coordinates.
std::vector<std::string> ControlsCutOff(HWND window) {
  struct Walk {
    std::vector<std::string> cut;
  } walk;
  EnumChildWindows(
      window,
      [](HWND child, LPARAM lp) -> BOOL {
        // IsWindowVisible is false when any ancestor is hidden, so controls on a hidden page are
        // skipped.
        if (!IsWindowVisible(child)) return TRUE;
        const HWND parent = GetParent(child);
        // The parts a system control makes inside itself (a picker's or a tab row's arrows) are
        // its own to place.
        wchar_t parentClass[64] = {};
        GetClassNameW(parent, parentClass, 64);
        for (const wchar_t* system : {L"SysDateTimePick32", L"SysTabControl32", L"ComboBox",
                                      L"SysListView32", L"msctls_updown32", L"Edit"}) {
          // The class names are compared ignoring case.
          if (CompareStringOrdinal(parentClass, -1, system, -1, TRUE) == CSTR_EQUAL) return TRUE;
        }
        RECT inside{}, rect{};
        GetClientRect(parent, &inside);
        // Two points turn the client rectangle into screen coordinates.
        MapWindowPoints(parent, nullptr, reinterpret_cast<POINT*>(&inside), 2);
        GetWindowRect(child, &rect);
        if (rect.left < inside.left || rect.top < inside.top || rect.right > inside.right ||
            rect.bottom > inside.bottom) {
          wchar_t cls[64] = {};
          GetClassNameW(child, cls, 64);
          reinterpret_cast<Walk*>(lp)->cut.push_back("id " + std::to_string(GetDlgCtrlID(child)) +
                                                     " (" + Narrow(cls) + ")");
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&walk));
  return walk.cut;
}

// Returns false, with no shot, when the window cannot be made topmost.
bool SaveWindowShot(HWND window, const std::string& pngPath) {
  // Lifted above a stay-on-top window (a lock window covers the whole screen) for the shot only,
  // and repainted whole before it is taken.
  constexpr UINT kKeep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  std::vector<HWND> above;  // the visible windows over it, lowest first
  // GW_HWNDPREV walks up the z-order, so the windows over this one are collected lowest first.
  for (HWND w = GetWindow(window, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV)) {
    if (IsWindowVisible(w)) above.push_back(w);
  }
  if (!SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, kKeep)) return false;
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  RECT r{};
  GetWindowRect(window, &r);
  const bool saved = SaveRect(r, pngPath);
  // Back under the windows that were over it, in their order: "not topmost" alone leaves it over
  // the windows that are not topmost either, and the display's stacking follows only raises.
  SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, kKeep);
  // Raising them lowest first leaves the highest of them on top again.
  for (HWND w : above) {
    // A window that was topmost is raised within the topmost band, so it stays there.
    const bool topmost = GetWindowLongPtrW(w, GWL_EXSTYLE) & WS_EX_TOPMOST;
    SetWindowPos(w, topmost ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0, kKeep);
  }
  return saved;
}

// Stores the journal's path as a string value under HKEY_LOCAL_MACHINE; the byte count includes
// the terminating NUL, so a 10-character path is 22 bytes.
TrialMode::TrialMode(const std::filesystem::path& journal) {
  const std::wstring path = journal.wstring();
  RegSetKeyValueW(HKEY_LOCAL_MACHINE, gina::kTrialKey, gina::kTrialValue, REG_SZ, path.c_str(),
                  static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
}

void TrialMode::Clear() {
  RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, gina::kTrialKey, gina::kTrialValue);
}

// Each check first answers any open box of the program, and records it when `answered` is given,
// so a window that appears only after a chain of boxes is still reached; every Answer can itself
// wait up to 5 s within the check.
HWND WaitForTopWindowPastBoxes(const Program& program, const std::wstring& title,
                               std::vector<MessageBoxInfo>* answered,
                               std::chrono::milliseconds timeout) {
  HWND window = nullptr;
  WaitUntil(
      [&] {
        if (const auto box = FindMessageBox(program)) {
          if (answered) answered->push_back(*box);
          Answer(*box);
        }
        window = program.FindTopWindow(title);
        return window != nullptr;
      },
      timeout);
  return window;
}

// Searches the top-level windows of all processes and takes the first visible one whose caption
// matches exactly; if none matches, `found` keeps its default value.
ProcessWindow FindVisibleWindow(const std::wstring& caption) {
  struct Search {
    const std::wstring& caption;
    ProcessWindow found;
  } search{caption, {}};
  EnumWindows(
      [](HWND hwnd, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        if (!IsWindowVisible(hwnd) || Text(hwnd) != s->caption) return TRUE;
        s->found.hwnd = hwnd;
        GetWindowThreadProcessId(hwnd, &s->found.pid);
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void AnswerBoxesOf(DWORD pid) {
  EnumWindows(
      [](HWND hwnd, LPARAM param) -> BOOL {
        DWORD owner = 0;
        GetWindowThreadProcessId(hwnd, &owner);
        wchar_t cls[16] = {};
        GetClassNameW(hwnd, cls, 16);
        if (owner == static_cast<DWORD>(param) && IsWindowVisible(hwnd) &&
            std::wstring_view(cls) == L"#32770") {
          // Sent, not posted, so each box has handled its IDOK before the walk goes on.
          SendMessageW(hwnd, WM_COMMAND, IDOK, 0);
        }
        return TRUE;
      },
      static_cast<LPARAM>(pid));
}

// Gives none when the variable is unset or empty; otherwise the folder name carries our process
// id, so root "/s", name "in" and process 1234 give "/s/in-1234".
std::optional<std::filesystem::path> ShareFolder(const std::string& name) {
  const char* root = std::getenv("SENTAVO_E2E_SHARE_ROOT");
  if (!root || !*root) return std::nullopt;
  return std::filesystem::path(root) / (name + "-" + std::to_string(GetCurrentProcessId()));
}

const char* ShareControl() {
  const char* control = std::getenv("SENTAVO_E2E_SHARE_CONTROL");
  return control && *control ? control : nullptr;
}

bool ControlShare(const char* what) {
  // Wine starts a Linux program but gives no handle that tells when it ends: the script's exit
  // status goes to a file of this call's own, which is waited for. Otherwise a "resume" could
  // overtake a "pause" still at work, which would then stop the server again after it.
  static int calls = 0;
  // A status file of its own for each call: the third call of process 40 writes
  // "/tmp/sentavo-share-40-3.status", read here as "Z:/tmp/...".
  const std::string status = "/tmp/sentavo-share-" + std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(++calls) + ".status";
  const std::filesystem::path seen = FromBuild(status.c_str());
  std::error_code ignored;
  // A file left over from an earlier run is removed first, so it cannot be taken as this call's
  // status.
  std::filesystem::remove(seen, ignored);
  std::wstring line = L"Z:\\bin\\sh -c \"PATH=/usr/bin:/bin:/usr/sbin:/sbin " +
                      Widen(ShareControl()) + L" " + Widen(what) + L"; echo $? > " + Widen(status) +
                      L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &pi)) {
    return false;
  }
  if (pi.hThread) CloseHandle(pi.hThread);
  if (pi.hProcess) CloseHandle(pi.hProcess);
  std::string text;
  WaitUntil(
      [&] {
        const auto bytes = ReadAll(seen);
        text.assign(bytes.begin(), bytes.end());
        // echo writes the status and then a newline, so a file seen before the write has finished
        // is not yet taken as the result.
        return text.ends_with('\n');
      },
      60s);
  std::filesystem::remove(seen, ignored);
  // Only an exit status of 0 counts as success; anything else is reported on stderr.
  if (text == "0\n") return true;
  if (text.ends_with('\n')) text.pop_back();
  std::fprintf(stderr, "%s %s: %s\n", ShareControl(), what,
               text.empty() ? "not finished after 60 s" : ("exit status " + text).c_str());
  return false;
}

namespace {

// "H:MM:SS" as seconds; none for anything else ("LOCKED").
std::optional<int> CountdownSeconds(const std::string& text) {
  int h = 0, m = 0, s = 0;
  char end = 0;
  // Exactly three numbers and nothing after them: "0:01:30" gives 90, while "0:01:30x" scans four
  // fields and "LOCKED" none, so both give no value.
  if (std::sscanf(text.c_str(), "%d:%d:%d%c", &h, &m, &s, &end) != 3) return std::nullopt;
  return h * 3600 + m * 60 + s;
}

}  // namespace

// Runs until `limit` has passed or 5 s after the lock is seen, whichever comes first; each pass
// times how long the window's thread takes to answer a WM_NULL, which SendMessageTimeoutW bounds
// at 10 s, and keeps the longest time.
PeriodEndWatched WatchPeriodEnd(HWND window, HWND led, HWND info, std::string_view timeUp,
                                std::chrono::seconds limit) {
  using Clock = std::chrono::steady_clock;
  PeriodEndWatched w;
  const auto began = Clock::now();
  const std::string shown = TextUtf8(led);
  while (Clock::now() - began < limit && (!w.locked || Clock::now() - *w.locked < 5s)) {
    const auto sent = Clock::now();
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer);
    const auto now = Clock::now();
    w.slowest = std::max(w.slowest, now - sent);
    // The period's end is due as many seconds after the countdown's first change as it shows.
    const std::string ledNow = TextUtf8(led);
    if (!w.due && ledNow != shown) {
      // If the first changed text is not a countdown, `due` stays empty and the next pass tries
      // again; "0:00:42" makes the end due 42 s from now.
      if (const auto left = CountdownSeconds(ledNow)) w.due = now + std::chrono::seconds(*left);
    }
    // The lock's second shows its message; the LED says "LOCKED" from the next.
    if (!w.locked && TextUtf8(info) == timeUp) w.locked = now;
    Sleep(50);
  }
  return w;
}

}  // namespace sentavo::e2e
