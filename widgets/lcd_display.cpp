/*
 * Implements the LCD model's value change and its repaint. SetValue normalizes and stores the
 * text, tells the host and OnChange, and marks the next repaint as a reveal. Paint picks a canvas,
 * which is an off-screen buffer when double-buffered and one can be made. It uses kept_ to decide
 * whether that buffer still holds the last picture. DrawDigits then adds digits to painter_ in
 * eight segment frames, pausing between frames through the host's message pump when animating. A
 * repaint re-entered during a pause returns at once, and one that finds the value changed
 * meanwhile asks for another.
 */
#include "widgets/lcd_display.h"

#include <algorithm>
#include <vector>

namespace sentavo::widgets {

// What DrawDigits needs from its Paint call: host, canvas, layout, whether the canvas is a buffer
// to present, and the repaint's start time.
struct LcdDisplayModel::PaintPass {
  LcdPaintHost& host;
  ui::Canvas& canvas;
  const LcdLayout& layout;
  bool buffered;
  std::uint32_t start;
};

// Inputs outside the table are clamped: animation 6 (anRandom) reads row 5, and frame 0 reads
// frame 1.
int AnimationSegment(int animation, int frame) {
  static constexpr int kOrder[6][8] = {
      {1, 2, 3, 8, 4, 5, 6, 7},  // none: drawn at once, in the anDown order
      {8, 4, 2, 1, 3, 6, 7, 5},  // anSpiral
      {7, 6, 5, 8, 4, 3, 2, 1},  // anUp
      {1, 2, 3, 8, 4, 5, 6, 7},  // anDown
      {6, 3, 7, 8, 4, 1, 5, 2},  // anLeft
      {2, 5, 1, 8, 4, 7, 3, 6},  // anRight
  };
  return kOrder[std::clamp(animation, 0, 5)][std::clamp(frame, 1, 8) - 1];
}

void LcdDisplayModel::SetValue(std::string_view text) {
  if (text == value_) return;  // case-sensitive: "locked" over "LOCKED" is a change
  // old keeps the previous value for OnChange, which fires after the host already has the new one.
  const std::string old = value_;
  value_ = NormalizeLcdValue(text);
  host_.ValueStored(value_);
  if (OnChange) OnChange(*this, old, value_);
  // The reveal applies only to the next repaint; Paint clears the flag when it completes.
  animatePending_ = true;
  host_.RequestRepaint();
}

void LcdDisplayModel::SetAbout(TLCDAbout v) {
  // Any other value is ignored and nothing is stored, so About() stays abNone.
  if (v == TLCDAbout::abAbout) {
    host_.ShowAbout({ui::Message::Kind::Information, "About TLcdDisplay",
                     "TLcdDisplay 1.0\nSeven-segment LCD display of Sentavo."});
  }
}

// Adds the point marks, then each digit's segments in eight frames; with incremental set, cells
// equal to previous are skipped. Returns false only when a pause's message pump reports the
// display destroyed.
bool LcdDisplayModel::DrawDigits(PaintPass& pass, int animation, int budget, bool incremental,
                                 const LcdCells& current, const LcdCells& previous) {
  const LcdLayout& k = pass.layout;
  const LcdColors colors{onColor_, offColor_};
  for (int i = 1; i <= k.digitNum; ++i) {
    const char point = current.points[static_cast<std::size_t>(i - 1)];
    if (incremental && point == previous.points[static_cast<std::size_t>(i - 1)]) continue;
    painter_.AddPoint(i, point == '.', colors);
  }

  const int elapsed = static_cast<int>(pass.host.NowMs() - pass.start);
  // Pause per gap is the budget left after the time already spent, split over seven gaps; for
  // example, budget 700 with 70 ms elapsed gives d = 90.
  const int d = std::max(0, (budget - elapsed) / 7);
  int carry = 0;
  for (int frame = 1; frame <= 8; ++frame) {
    const std::uint32_t frameStart = pass.host.NowMs();
    const int segment = AnimationSegment(animation, frame);
    for (int i = 1; i <= k.digitNum; ++i) {
      const char c = current.cells[static_cast<std::size_t>(i - 1)];
      if (incremental && c == previous.cells[static_cast<std::size_t>(i - 1)]) continue;
      painter_.AddSegment(i, segment, c, colors);
    }
    // Without pauses the frames add up to one picture, painted at the end of the repaint.
    if (animation == 0 || d <= 0) continue;
    // When animating, each frame is painted, and shown at once if buffered.
    painter_.Flush(pass.canvas);
    if (pass.buffered) pass.host.PresentBuffer();
    if (frame == 8) continue;
    // carry is how far the previous pause overran; for example, d 90 with a 100 ms pause gives
    // carry 10 and a next target of 80.
    const int target = d - carry;
    int waited = static_cast<int>(pass.host.NowMs() - frameStart);
    while (waited < target) {
      // The display is gone: return at once without touching any member.
      if (!pass.host.ProcessMessages(static_cast<std::uint32_t>(target - waited))) return false;
      waited = static_cast<int>(pass.host.NowMs() - frameStart);
    }
    // Capped at d, so the target stays between 0 and d.
    carry = std::min(d, waited - target);
  }
  return true;
}

bool LcdDisplayModel::Paint(LcdPaintHost& host, int width, int height) {
  // Re-entered from a message handled during a pause: nothing is drawn, and the caller sees
  // success.
  if (isPainting_) return true;
  isPainting_ = true;
  const std::uint32_t start = host.NowMs();
  // The value drawn by this repaint; one written while the animation pauses comes after it.
  const std::string drawn = value_;

  bool buffered = doubleBuffer_;
  ui::Canvas* canvas = nullptr;
  if (buffered) {
    canvas = host.CreateBuffer(width, height);
    // No buffer: free whatever was made and paint straight onto the window.
    if (!canvas) {
      host.FreeBuffer();
      buffered = false;
    }
  }
  if (!canvas) canvas = &host.WindowCanvas();
  // The picture this repaint starts from when the kept buffer still shows it.
  KeptPicture picture{
      buffered ? host.BufferId() : 0, width, height, params_, color_, onColor_, offColor_, {}};
  std::optional<std::string> shown;
  if (picture.buffer != 0 && kept_) {
    // The kept value is copied in first, so the comparison turns only on buffer id, size, params
    // and colours.
    picture.value = kept_->value;
    if (*kept_ == picture) shown = kept_->value;
  }
  kept_.reset();  // until this repaint has finished its picture
  // Without a matching kept picture, the background is filled first.
  if (!shown) {
    canvas->SetBrush(color_);
    canvas->FillRect({0, 0, width, height});
  }

  int animation = static_cast<int>(animation_);
  // RandomBelow(5) gives 0 to 4, so anRandom picks one of animations 1 to 5.
  if (animation_ == TLCDAnimation::anRandom) animation = 1 + host.RandomBelow(5);

  if (const LcdLayout* layout = painter_.Prepare(params_, width, height)) {
    PaintPass pass{host, *canvas, *layout, buffered, start};
    const int n = params_.digitNum;
    const LcdCells blank = PadCells({}, n);
    const LcdCells previous = PadCells(SplitPoints(prevValue_), n);
    // An empty value draws blank cells in every position.
    if (drawn.empty()) {
      if (!DrawDigits(pass, animatePending_ ? animation : 0, animatePending_ ? animationDelay_ : 0,
                      false, blank, previous)) {
        return false;
      }
    } else if (shown) {
      // The buffer shows the last value: only the cells that differ from it are drawn.
      const LcdCells current = PadCells(SplitPoints(drawn), n);
      if (!DrawDigits(pass, animatePending_ ? animation : 0, animatePending_ ? animationDelay_ : 0,
                      true, current, PadCells(SplitPoints(*shown), n))) {
        return false;
      }
    } else {
      // On a fresh background, the previous value is drawn first without animation. Then only the
      // cells that differ are revealed, with the time already spent taken from the budget.
      if (!DrawDigits(pass, 0, 0, false, previous, blank)) return false;
      const LcdCells current = PadCells(SplitPoints(drawn), n);
      const int spent = static_cast<int>(host.NowMs() - start);
      if (!DrawDigits(pass, animatePending_ ? animation : 0,
                      animatePending_ ? std::max(0, animationDelay_ - spent) : 0, true, current,
                      previous)) {
        return false;
      }
    }
    painter_.Flush(*canvas);
  }
  // The value drawn is recorded, not value_, which may have changed during a pause.
  prevValue_ = drawn;
  // Only a buffer that persists (nonzero id) is remembered for the next repaint.
  if (picture.buffer != 0) {
    picture.value = drawn;
    kept_ = picture;
  }
  if (buffered) {
    host.PresentBuffer();
    host.FreeBuffer();
  }
  animatePending_ = false;
  isPainting_ = false;
  paintDuration_ = host.NowMs() - start;
  // A value set during a reveal's pause gets a repaint of its own.
  if (value_ != drawn) host_.RequestRepaint();
  return true;
}

}  // namespace sentavo::widgets
