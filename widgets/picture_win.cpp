/*
 * Turns picture files or in-memory bytes into Graphic objects that report a natural size and draw
 * themselves stretched into a rectangle, and shows one in PictureBox. LoadGraphicFile picks a
 * loader by PictureKindOf: bitmaps, icons and enhanced metafiles load straight from the path,
 * while Windows metafiles, JPEGs and PNGs are read into memory and go through DecodeGraphic. PNGs
 * decode through GDI+, which is found and started on first use, into premultiplied 32-bit DIBs.
 * JPEGs keep their bytes and one bitmap scaled to the drawn size. PictureBox fits the graphic into
 * its client area, paints a background colour or what lies behind it, and buffers the result
 * unless an opaque graphic covers everything.
 */
#include "widgets/picture_win.h"

// GDI+ reads its interfaces from objidl.h, which WIN32_LEAN_AND_MEAN leaves out of windows.h.
#include <objidl.h>
#include <shlwapi.h>
// clang-format off
#include <gdiplus.h>
// clang-format on

#include <algorithm>
#include <utility>
#include <vector>

#include "imaging/jpeg_decoder.h"
#include "platform/wide_win.h"
#include "ui/gdi_canvas_win.h"
#include "ui/system_dll_win.h"

namespace sentavo::widgets {
namespace {

namespace gp = Gdiplus::DllExports;

// A raster picture as a 32-bit DIB; with `alpha`, premultiplied and drawn blended.
class DibGraphic final : public Graphic {
 public:
  DibGraphic(ui::Dib dib, bool alpha) : dib_(std::move(dib)), alpha_(alpha) {}
  ui::Size NaturalSize() const override { return {dib_.Width(), dib_.Height()}; }
  void Draw(HDC dc, const RECT& d) const override {
    ui::MemoryDC mem(dc);
    ui::SelectScope select(mem.get(), dib_.get());
    const int w = d.right - d.left, h = d.bottom - d.top;
    if (alpha_) {
      // AC_SRC_ALPHA uses each pixel's own alpha, which AlphaBlend expects premultiplied; the
      // constant 255 keeps the whole picture at full strength.
      const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
      AlphaBlend(dc, d.left, d.top, w, h, mem.get(), 0, 0, dib_.Width(), dib_.Height(), blend);
    } else {
      // HALFTONE averages source pixels when shrinking, and the brush origin has to be set after
      // choosing that mode.
      SetStretchBltMode(dc, HALFTONE);
      SetBrushOrgEx(dc, 0, 0, nullptr);
      StretchBlt(dc, d.left, d.top, w, h, mem.get(), 0, 0, dib_.Width(), dib_.Height(), SRCCOPY);
    }
  }

 private:
  ui::Dib dib_;
  bool alpha_;
};

class MetafileGraphic final : public Graphic {
 public:
  explicit MetafileGraphic(HENHMETAFILE emf) : emf_(emf) {
    ENHMETAHEADER header{};
    // A header that cannot be read leaves the bounds at zero, which gives a natural size of 1 by
    // 1.
    GetEnhMetaFileHeader(emf_, sizeof header, &header);
    // rclBounds is inclusive, hence the + 1: bounds from 0 to 99 give a width of 100.
    size_ = {header.rclBounds.right - header.rclBounds.left + 1,
             header.rclBounds.bottom - header.rclBounds.top + 1};
  }
  // The graphic owns the metafile and deletes it once, which is why copying is deleted.
  ~MetafileGraphic() override { DeleteEnhMetaFile(emf_); }
  MetafileGraphic(const MetafileGraphic&) = delete;
  MetafileGraphic& operator=(const MetafileGraphic&) = delete;
  ui::Size NaturalSize() const override { return size_; }
  void Draw(HDC dc, const RECT& dest) const override { PlayEnhMetaFile(dc, emf_, &dest); }

 private:
  HENHMETAFILE emf_;
  ui::Size size_;
};

class IconGraphic final : public Graphic {
 public:
  explicit IconGraphic(HICON icon) : icon_(icon) {
    ICONINFO info{};
    // GetIconInfo hands back new copies of the mask and colour bitmaps, which are deleted here
    // after measuring.
    if (GetIconInfo(icon_, &info)) {
      BITMAP bm{};
      GetObjectW(info.hbmMask, sizeof bm, &bm);
      // A monochrome icon stacks its two masks in the one mask bitmap, so a 32 by 64 mask is a 32
      // by 32 icon.
      size_ = {bm.bmWidth, info.hbmColor ? bm.bmHeight : bm.bmHeight / 2};
      if (info.hbmColor) DeleteObject(info.hbmColor);
      if (info.hbmMask) DeleteObject(info.hbmMask);
    }
  }
  ~IconGraphic() override { DestroyIcon(icon_); }
  IconGraphic(const IconGraphic&) = delete;
  IconGraphic& operator=(const IconGraphic&) = delete;
  ui::Size NaturalSize() const override { return size_; }
  void Draw(HDC dc, const RECT& d) const override {
    DrawIconEx(dc, d.left, d.top, icon_, d.right - d.left, d.bottom - d.top, 0, nullptr, DI_NORMAL);
  }

 private:
  HICON icon_;
  ui::Size size_;
};

void SetError(std::string* error, std::string text) {
  // Callers may pass a null error pointer to skip the message.
  if (error) *error = std::move(text);
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path) {
  const HANDLE file = CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  // The result is nullopt when the file cannot be opened, is 256 MiB or larger, or reads short.
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  LARGE_INTEGER size{};
  std::optional<std::vector<std::uint8_t>> out;
  if (GetFileSizeEx(file, &size) && size.QuadPart < 256LL * 1024 * 1024) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size.QuadPart));
    DWORD got = 0;
    // An empty file counts as read and yields an empty vector, not nullopt.
    if (bytes.empty() ||
        (ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) &&
         got == bytes.size())) {
      out = std::move(bytes);
    }
  }
  CloseHandle(file);
  return out;
}

// A 24-bit top-down DIB section: a JPEG's pixels take three bytes here, not four.
class RgbDib {
 public:
  RgbDib() = default;
  RgbDib(int width, int height) {
    // A non-positive size, or a failed CreateDIBSection, leaves the object invalid with width and
    // height 0.
    if (width <= 0 || height <= 0) return;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    // A negative height makes the rows run top to bottom, so row 0 is at bits_.
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_.Reset(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap_) return;
    // The pixel memory belongs to the DIB section and lives as long as bitmap_.
    bits_ = static_cast<std::uint8_t*>(bits);
    width_ = width;
    height_ = height;
  }
  bool Valid() const { return static_cast<bool>(bitmap_); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  HBITMAP get() const { return bitmap_.get(); }
  // Rows of a DIB are padded to whole 32-bit words.
  PixelRows Rows() const {
    // Three bytes per pixel, rounded up to a multiple of four: a width of 5 gives 15 bytes, padded
    // to 16.
    return {bits_, (static_cast<std::size_t>(width_) * 3 + 3) & ~std::size_t{3}};
  }

 private:
  ui::BitmapHandle bitmap_;
  std::uint8_t* bits_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

// The JPEG decoded straight into a DIB; an empty one when it does not decode.
RgbDib DecodeJpegDib(std::span<const std::uint8_t> bytes, std::string* error) {
  RgbDib dib;
  const bool decoded = DecodeJpegInto(
      bytes,
      [&](int width, int height) {
        // The decoder reports the size first. The DIB is made then and its rows are handed back
        // for the decoder to fill, or empty rows if it could not be allocated.
        dib = RgbDib(width, height);
        return dib.Valid() ? dib.Rows() : PixelRows{};
      },
      error);
  // A DIB allocated for a picture that then fails to decode is dropped.
  return decoded ? std::move(dib) : RgbDib();
}

// A JPEG background kept as one bitmap at the size it is drawn. The file's bytes are decoded when
// loaded, so that a picture that does not decode is refused then; the first draw (or Prepare, where
// the size is known before) stretches that decode once, as every draw used to (halftone), and lets
// it go. A draw at another size (a change of the display) decodes the bytes again.
class JpegGraphic final : public Graphic {
 public:
  // The natural size is taken from the first decode, which is kept for the first scale.
  JpegGraphic(std::vector<std::uint8_t> bytes, RgbDib decoded)
      : bytes_(std::move(bytes)),
        size_{decoded.Width(), decoded.Height()},
        decoded_(std::move(decoded)) {}
  ui::Size NaturalSize() const override { return size_; }
  // Being opaque lets PictureBox draw it straight to the target when it covers the whole box.
  bool Opaque() const override { return true; }
  void Prepare(int w, int h) const override {
    // Scales only when the wanted size differs from the bitmap already made, so repeated paints at
    // one size reuse it.
    if (w > 0 && h > 0 && (!drawn_.Valid() || drawn_.Width() != w || drawn_.Height() != h))
      Scale(w, h);
  }
  // Only the part that shows is copied, a band of rows at a time: a copy into the screen's format
  // goes through a converted copy of what it copies (Wine makes one), which is then a band's worth,
  // not a whole screen's.
  void Draw(HDC dc, const RECT& d) const override {
    const int w = d.right - d.left, h = d.bottom - d.top;
    Prepare(w, h);
    // If scaling failed, nothing is drawn.
    if (!drawn_.Valid() || drawn_.Width() != w || drawn_.Height() != h) return;
    RECT shown = d;
    RECT clip{};
    // A clip box that misses the destination draws nothing; when GetClipBox fails, the whole
    // destination is drawn.
    if (GetClipBox(dc, &clip) != ERROR && !IntersectRect(&shown, &d, &clip)) return;
    ui::MemoryDC mem(dc);
    ui::SelectScope select(mem.get(), drawn_.get());
    constexpr int kBandRows = 64;
    for (int top = shown.top; top < shown.bottom; top += kBandRows) {
      // The last band may be short: 200 rows go as 64, 64, 64 and 8.
      const int rows = std::min(kBandRows, static_cast<int>(shown.bottom) - top);
      // drawn_ starts at the corner of d, so source coordinates are offset by d.left and d.top.
      BitBlt(dc, shown.left, top, shown.right - shown.left, rows, mem.get(), shown.left - d.left,
             top - d.top, SRCCOPY);
    }
  }

 private:
  void Scale(int w, int h) const {
    // The first decode is used once and released. Later sizes decode bytes_ again, with no error
    // text.
    RgbDib source = std::exchange(decoded_, RgbDib());
    drawn_ = RgbDib();  // one bitmap of the picture at a time beside the decode
    if (!source.Valid()) source = DecodeJpegDib(bytes_, nullptr);
    if (!source.Valid()) return;
    RgbDib target(w, h);
    // On failure drawn_ stays empty, so the next Prepare or Draw tries again.
    if (!target.Valid()) return;
    {
      ui::MemoryDC from(nullptr), to(nullptr);
      ui::SelectScope selectFrom(from.get(), source.get());
      ui::SelectScope selectTo(to.get(), target.get());
      SetStretchBltMode(to.get(), HALFTONE);
      SetBrushOrgEx(to.get(), 0, 0, nullptr);
      StretchBlt(to.get(), 0, 0, w, h, from.get(), 0, 0, source.Width(), source.Height(), SRCCOPY);
      // Flushes GDI's batch so the stretch is finished before the DCs let go of the bitmaps.
      GdiFlush();
    }
    drawn_ = std::move(target);
  }

  std::vector<std::uint8_t> bytes_;
  ui::Size size_;
  mutable RgbDib decoded_;  // until the first stretch
  mutable RgbDib drawn_;    // at the size last drawn
};

std::unique_ptr<Graphic> FromJpeg(std::span<const std::uint8_t> bytes, std::string* error) {
  RgbDib dib = DecodeJpegDib(bytes, error);
  if (!dib.Valid()) return nullptr;
  // The bytes are copied so the picture can be decoded again at another size.
  return std::make_unique<JpegGraphic>(std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
                                       std::move(dib));
}

// GDI+ is loaded and started for the whole process when the first PNG is read, not with the
// program: most runs never show one.
struct GdiplusFunctions {
  // Each entry point is looked up in gdiplus.dll, and any missing one leaves started false.
  decltype(&Gdiplus::GdiplusStartup) startup =
      ui::SystemFunction<decltype(startup)>(L"gdiplus.dll", "GdiplusStartup");
  decltype(&gp::GdipCreateBitmapFromStream) createFromStream =
      ui::SystemFunction<decltype(createFromStream)>(L"gdiplus.dll", "GdipCreateBitmapFromStream");
  decltype(&gp::GdipGetImageWidth) width =
      ui::SystemFunction<decltype(width)>(L"gdiplus.dll", "GdipGetImageWidth");
  decltype(&gp::GdipGetImageHeight) height =
      ui::SystemFunction<decltype(height)>(L"gdiplus.dll", "GdipGetImageHeight");
  decltype(&gp::GdipBitmapLockBits) lockBits =
      ui::SystemFunction<decltype(lockBits)>(L"gdiplus.dll", "GdipBitmapLockBits");
  decltype(&gp::GdipBitmapUnlockBits) unlockBits =
      ui::SystemFunction<decltype(unlockBits)>(L"gdiplus.dll", "GdipBitmapUnlockBits");
  decltype(&gp::GdipDisposeImage) dispose =
      ui::SystemFunction<decltype(dispose)>(L"gdiplus.dll", "GdipDisposeImage");
  bool started = false;

  GdiplusFunctions() {
    if (!startup || !createFromStream || !width || !height || !lockBits || !unlockBits || !dispose)
      return;
    ULONG_PTR token = 0;
    const Gdiplus::GdiplusStartupInput input;
    // GDI+ counts as usable only when every function was found and startup returned Ok.
    started = startup(&token, &input, nullptr) == Gdiplus::Ok;
  }
};

// Null when GDI+ is missing or does not start.
const GdiplusFunctions* StartedGdiplus() {
  // As a function-local static it is looked up and started once, on the first call, even when
  // several threads call at once.
  static const GdiplusFunctions gdiplus;
  return gdiplus.started ? &gdiplus : nullptr;
}

std::unique_ptr<Graphic> FromPng(std::span<const std::uint8_t> bytes, std::string* error) {
  const GdiplusFunctions* gdip = StartedGdiplus();
  if (!gdip) {
    SetError(error, "GDI+ is not available");
    return nullptr;
  }
  IStream* stream = SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size()));
  if (!stream) {
    SetError(error, "out of memory");
    return nullptr;
  }
  Gdiplus::GpBitmap* bitmap = nullptr;
  const Gdiplus::GpStatus status = gdip->createFromStream(stream, &bitmap);
  stream->Release();
  if (status != Gdiplus::Ok || !bitmap) {
    SetError(error, "not a picture GDI+ can read");
    return nullptr;
  }
  UINT w = 0, h = 0;
  gdip->width(bitmap, &w);
  gdip->height(bitmap, &h);
  std::unique_ptr<Graphic> out;
  ui::Dib dib(static_cast<int>(w), static_cast<int>(h));
  Gdiplus::BitmapData data{};
  const Gdiplus::GpRect rect(0, 0, static_cast<INT>(w), static_cast<INT>(h));
  // Locking in 32bppPARGB gives premultiplied pixels, the form DibGraphic's blend expects.
  if (dib.Valid() && gdip->lockBits(bitmap, &rect, Gdiplus::ImageLockModeRead,
                                    PixelFormat32bppPARGB, &data) == Gdiplus::Ok) {
    for (UINT y = 0; y < h; ++y) {
      // Each row is found from Scan0 by Stride, which can be wider than w pixels, and then w
      // pixels are copied.
      const auto* row =
          reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(data.Scan0) +
                                                 static_cast<std::ptrdiff_t>(y) * data.Stride);
      std::copy(row, row + w, &dib.At(0, static_cast<int>(y)));
    }
    gdip->unlockBits(bitmap, &data);
    out = std::make_unique<DibGraphic>(std::move(dib), true);
  } else {
    SetError(error, "the picture's pixels cannot be read");
  }
  // The GDI+ bitmap is disposed on both the success and the failure path.
  gdip->dispose(bitmap);
  return out;
}

std::unique_ptr<Graphic> FromBitmapFile(const std::string& path, std::string* error) {
  ui::BitmapHandle bitmap(static_cast<HBITMAP>(LoadImageW(
      nullptr, Widen(path).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
  BITMAP bm{};
  if (!bitmap || !GetObjectW(bitmap.get(), sizeof bm, &bm)) {
    SetError(error, "not a bitmap");
    return nullptr;
  }
  // The bitmap is copied into a 32-bit Dib so it draws through DibGraphic; without alpha it is
  // stretched, not blended.
  ui::Dib dib(bm.bmWidth, bm.bmHeight);
  if (!dib.Valid()) return nullptr;
  ui::MemoryDC src(nullptr), dst(nullptr);
  ui::SelectScope s1(src.get(), bitmap.get());
  ui::SelectScope s2(dst.get(), dib.get());
  BitBlt(dst.get(), 0, 0, bm.bmWidth, bm.bmHeight, src.get(), 0, 0, SRCCOPY);
  GdiFlush();
  return std::make_unique<DibGraphic>(std::move(dib), false);
}

std::unique_ptr<Graphic> FromWmf(std::span<const std::uint8_t> bytes, std::string* error) {
  // A placeable metafile starts with a 22-byte header of its own before the Windows metafile.
  constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
  std::size_t skip = 0;
  // The key is read little-endian from the first four bytes, and input shorter than the header is
  // never treated as placeable.
  if (bytes.size() >= 22 && (bytes[0] | bytes[1] << 8 | bytes[2] << 16 |
                             static_cast<std::uint32_t>(bytes[3]) << 24) == kPlaceableKey) {
    skip = 22;
  }
  // Empty input, or a placeable header with nothing after it, is refused before conversion.
  if (bytes.size() <= skip) {
    SetError(error, "not a metafile");
    return nullptr;
  }
  // SetWinMetaFileBits converts the older metafile into an enhanced one, with default sizing
  // because no reference DC or picture info is given.
  const HENHMETAFILE emf = SetWinMetaFileBits(static_cast<UINT>(bytes.size() - skip),
                                              bytes.data() + skip, nullptr, nullptr);
  if (!emf) {
    SetError(error, "not a metafile");
    return nullptr;
  }
  return std::make_unique<MetafileGraphic>(emf);
}

}  // namespace

std::unique_ptr<Graphic> DecodeGraphic(std::span<const std::uint8_t> bytes, PictureKind kind,
                                       std::string* error) {
  switch (kind) {
    case PictureKind::Jpeg: return FromJpeg(bytes, error);
    case PictureKind::Png: return FromPng(bytes, error);
    case PictureKind::Wmf: return FromWmf(bytes, error);
    case PictureKind::Emf: {
      // Enhanced metafile bytes are used as they are.
      const HENHMETAFILE emf = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
      if (!emf) {
        SetError(error, "not an enhanced metafile");
        return nullptr;
      }
      return std::make_unique<MetafileGraphic>(emf);
    }
    // Icons and bitmaps load only from a path, so these kinds are refused here.
    case PictureKind::Icon:
    case PictureKind::Bitmap:
    case PictureKind::Unknown: break;
  }
  SetError(error, "not a picture format that can be read from memory");
  return nullptr;
}

std::unique_ptr<Graphic> LoadGraphicFile(const std::string& path, std::string* error) {
  // The kind comes from the path alone, not from the file's contents.
  const PictureKind kind = PictureKindOf(path);
  switch (kind) {
    case PictureKind::Unknown: SetError(error, "unknown picture file extension"); return nullptr;
    case PictureKind::Bitmap: return FromBitmapFile(path, error);
    case PictureKind::Icon: {
      const HICON icon = static_cast<HICON>(
          LoadImageW(nullptr, Widen(path).c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE));
      if (!icon) {
        SetError(error, "not an icon");
        return nullptr;
      }
      return std::make_unique<IconGraphic>(icon);
    }
    case PictureKind::Emf: {
      const HENHMETAFILE emf = GetEnhMetaFileW(Widen(path).c_str());
      if (!emf) {
        SetError(error, "not an enhanced metafile");
        return nullptr;
      }
      return std::make_unique<MetafileGraphic>(emf);
    }
    case PictureKind::Wmf:
    case PictureKind::Jpeg:
    case PictureKind::Png: {
      const std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(path);
      if (!bytes) {
        SetError(error, "the file cannot be read");
        return nullptr;
      }
      return DecodeGraphic(*bytes, kind, error);
    }
  }
  // Reached only for a value outside the listed cases.
  return nullptr;
}

// ---- PictureBox

bool PictureBox::Create(HWND parent, int id, const ui::Bounds& bounds) {
  ui::WindowSpec desc = ui::WindowSpec::Child(parent, id, bounds);
  desc.className = L"SentavoPicture";
  return ui::Window::Create(desc);
}

bool PictureBox::LoadFromFile(const std::string& path, std::string* error) {
  // On failure the current graphic stays in place.
  std::unique_ptr<Graphic> g = LoadGraphicFile(path, error);
  if (!g) return false;
  SetGraphic(std::move(g));
  return true;
}

bool PictureBox::LoadFromMemory(std::span<const std::uint8_t> bytes, PictureKind kind,
                                std::string* error) {
  std::unique_ptr<Graphic> g = DecodeGraphic(bytes, kind, error);
  if (!g) return false;
  SetGraphic(std::move(g));
  return true;
}

void PictureBox::SetGraphic(std::shared_ptr<const Graphic> graphic) {
  // Setting the same graphic again does nothing; a unique_ptr from the loaders converts to the
  // shared one.
  if (graphic == graphic_) return;
  graphic_ = std::move(graphic);
  Changed();
}

void PictureBox::Clear() {
  if (!graphic_) return;
  graphic_.reset();
  Changed();
}

void PictureBox::SetFit(PictureFit fit) {
  fit_ = fit;
  Changed();
}

void PictureBox::SetTransparent(bool transparent) {
  transparent_ = transparent;
  Changed();
}

void PictureBox::SetColor(ui::TColor color) {
  color_ = color;
  Changed();
}

void PictureBox::Changed() {
  // Before the window exists there is nothing to redraw.
  if (!hwnd()) return;
  // Transparent controls above this one show it through: they repaint too.
  const HWND parent = Parent();
  RECT r;
  GetWindowRect(hwnd(), &r);
  // The box's screen rectangle is mapped into parent coordinates as two corner points, and the
  // parent redraws that area with all its children, including the siblings over the box.
  MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
  RedrawWindow(parent, &r, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void PictureBox::Prepare() {
  // Only an opaque, non-transparent graphic is prepared, the one kind PaintTo may draw without a
  // buffer. The fitting matches PaintTo, so the sizes agree.
  if (!graphic_ || transparent_ || !graphic_->Opaque()) return;
  const ui::Size size = ClientSize();
  const ui::Rect r = FitPicture(graphic_->NaturalSize(), {0, 0, size.cx, size.cy}, fit_);
  graphic_->Prepare(r.Width(), r.Height());
}

void PictureBox::PaintTo(HDC target) {
  const ui::Size size = ClientSize();
  // An empty transparent picture (the lock window's logo without its file) is what lies behind it;
  // a buffer of its size (the whole page) would only hold a copy of that.
  if (transparent_ && !graphic_) {
    ui::PaintBehind(hwnd(), target);
    return;
  }
  if (graphic_ && !transparent_ && graphic_->Opaque()) {
    const ui::Rect r = FitPicture(graphic_->NaturalSize(), {0, 0, size.cx, size.cy}, fit_);
    // When the fitted rectangle covers the whole client area no background shows, so the graphic
    // draws straight to the target with no buffer or fill.
    if (r.left <= 0 && r.top <= 0 && r.right >= size.cx && r.bottom >= size.cy) {
      graphic_->Draw(target, RECT{r.left, r.top, r.right, r.bottom});
      return;
    }
  }
  ui::OffscreenBuffer buffer(target, size.cx, size.cy);
  // With no offscreen buffer, painting goes directly to the target.
  const HDC dc = buffer.Valid() ? buffer.dc() : target;
  if (transparent_) {
    ui::PaintBehind(hwnd(), dc);
  } else {
    const RECT all{0, 0, size.cx, size.cy};
    ui::Brush back(CreateSolidBrush(ui::ToColorRef(color_)));
    FillRect(dc, &all, back.get());
  }
  if (graphic_) {
    const ui::Rect r = FitPicture(graphic_->NaturalSize(), {0, 0, size.cx, size.cy}, fit_);
    graphic_->Draw(dc, RECT{r.left, r.top, r.right, r.bottom});
  }
  if (buffer.Valid()) buffer.CopyTo(target);
}

LRESULT PictureBox::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      ui::PaintScope ps(hwnd());
      PaintTo(ps.get());
      return 0;
    }
    case WM_PRINTCLIENT: PaintTo(reinterpret_cast<HDC>(wp)); return 0;
    // For a control above: what lies below this picture is painted already, and an empty
    // transparent one adds nothing to it.
    case ui::kPaintForSibling:
      if (transparent_ && !graphic_) return 0;
      PaintTo(reinterpret_cast<HDC>(wp));
      return 0;
    // The fitted rectangle depends on the client size, so a resize repaints everything.
    case WM_SIZE: Invalidate(); return 0;
    case WM_LBUTTONDOWN: pressed_ = true; return 0;
    case WM_LBUTTONUP:
      // OnClick fires on release only after a press on this window, and pressed_ is cleared either
      // way.
      if (pressed_ && OnClick) OnClick();
      pressed_ = false;
      return 0;
    default: return ui::Window::HandleMessage(msg, wp, lp);
  }
}

}  // namespace sentavo::widgets
