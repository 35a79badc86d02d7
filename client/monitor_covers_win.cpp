/*
 * Keeps one borderless, topmost, black popup on each monitor rectangle that the lock window does
 * not occupy. Cover enumerates the monitors, finds the lock window's (the primary one as fallback)
 * and passes both to CoverRects; Place applies the result. Place reuses existing covers by index,
 * destroys the surplus from the back and creates any missing ones, so a call after a display
 * change only adjusts what differs. Remove is Place with no rectangles, and the destructor calls
 * it.
 */
#include "client/monitor_covers_win.h"

namespace sentavo::client {

// One monitor's cover.
class MonitorCovers::CoverWindow final : public ui::Window {
 public:
  bool Create(const ScreenRect& r) {
    ui::WindowSpec cover;
    cover.className = L"SentavoMonitorCover";
    cover.style = WS_POPUP;
    cover.exStyle = WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW;
    cover.x = r.left;
    cover.y = r.top;
    cover.width = r.right - r.left;
    cover.height = r.bottom - r.top;
    cover.background = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));  // the lock window's
    return ui::Window::Create(cover);
  }

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override {
    switch (msg) {
      // A click neither activates the cover nor goes anywhere else.
      case WM_MOUSEACTIVATE: return MA_NOACTIVATEANDEAT;
      case WM_CLOSE: return 0;  // only the lock takes its covers away
      default: return ui::Window::HandleMessage(msg, wp, lp);
    }
  }
};

namespace {

// A monitor whose info cannot be read is skipped; returning TRUE keeps the enumeration going.
BOOL CALLBACK CollectMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM lp) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(monitor, &info)) {
    const RECT& r = info.rcMonitor;
    reinterpret_cast<std::vector<ScreenRect>*>(lp)->push_back({r.left, r.top, r.right, r.bottom});
  }
  return TRUE;
}

}  // namespace

MonitorCovers::MonitorCovers() = default;

MonitorCovers::~MonitorCovers() {
  Remove();
}

void MonitorCovers::Cover(HWND lockWindow) {
  std::vector<ScreenRect> monitors;
  EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&monitors));
  MONITORINFO info{};
  info.cbSize = sizeof info;
  // When the lock window's monitor cannot be read, nothing changes and the existing covers stay
  // where they were.
  if (!GetMonitorInfoW(MonitorFromWindow(lockWindow, MONITOR_DEFAULTTOPRIMARY), &info)) return;
  const RECT& r = info.rcMonitor;
  Place(CoverRects(monitors, {r.left, r.top, r.right, r.bottom}));
}

void MonitorCovers::Place(const std::vector<ScreenRect>& rects) {
  // Surplus covers go first, newest first, so the loop below only reuses or appends.
  while (covers_.size() > rects.size()) {
    covers_.back()->Destroy();
    covers_.pop_back();
  }
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const ScreenRect& r = rects[i];
    // Index i equals the size only when no cover exists there yet; covers before it are reused and
    // just moved.
    if (i == covers_.size()) {
      auto cover = std::make_unique<CoverWindow>();
      // A failed creation stops placing: rectangles from i on stay uncovered and the covers
      // already placed stay.
      if (!cover->Create(r)) return;
      covers_.push_back(std::move(cover));
    }
    // Applied to reused covers as well, so each is resized and raised again; SWP_SHOWWINDOW shows
    // a newly created one.
    SetWindowPos(covers_[i]->hwnd(), HWND_TOPMOST, r.left, r.top, r.right - r.left,
                 r.bottom - r.top, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  }
}

std::vector<HWND> MonitorCovers::windows() const {
  std::vector<HWND> out;
  for (const auto& c : covers_) out.push_back(c->hwnd());
  return out;
}

}  // namespace sentavo::client
