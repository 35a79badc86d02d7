/*
 * Formats dates and times by the user's Regional settings through the Win32 locale calls. Whenever
 * such a call gives nothing, CzechFormats formats the value instead.
 */
#include <windows.h>

#include "platform/clock.h"
#include "platform/wide_win.h"

namespace sentavo {
namespace {

// The user's own formats, as the Regional settings of the operator's PC give them.
class WindowsFormats final : public DateTimeFormats {
 public:
  std::string ShortDate(const DateTime& dt) const override {
    const SYSTEMTIME st = ToSystemTime(dt);
    wchar_t buf[128];
    const int n =
        GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, buf, 128, nullptr);
    // The count from GetDateFormatEx includes the terminating null, so n - 1 characters are kept.
    // A count of 0 means failure, for example a text longer than 128 characters, and then the
    // Czech short date stands in.
    return n > 0 ? Narrow(std::wstring_view(buf, static_cast<std::size_t>(n - 1)))
                 : CzechFormats().ShortDate(dt);
  }
  std::string LongTime(const DateTime& dt) const override {
    const SYSTEMTIME st = ToSystemTime(dt);
    wchar_t buf[128];
    const int n = GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &st, nullptr, buf, 128);
    // As in ShortDate: drop the null the count includes, or fall back to the Czech long time when
    // the count is 0.
    return n > 0 ? Narrow(std::wstring_view(buf, static_cast<std::size_t>(n - 1)))
                 : CzechFormats().LongTime(dt);
  }
};

}  // namespace

std::unique_ptr<DateTimeFormats> MakeSystemFormats() {
  return std::make_unique<WindowsFormats>();
}

}  // namespace sentavo
