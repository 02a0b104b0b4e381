/*
 * A numeric edit box with a square spin button at its right edge, plus the button itself, a
 * control split along its diagonal. The button reports clicks on its top-left or bottom-right half
 * through OnTopClick and OnBottomClick, and repeats them from a timer while the left mouse button
 * stays down. The edit turns those clicks into steps of its increment. Its value is kept only as
 * text: Value() parses the text as float, decimal or hexadecimal, and SetValue clamps the value
 * and writes it back, so every change of type, decimals or step goes through that pair.
 */
#include "support/SpinEdit.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "vcl/Canvas.h"
#include "vcl/Forms.h"
#include "vcl/WinUser.h"

namespace {

// The arrows, 6 by 6, "X" black on the face.
constexpr const char* kUpGlyph[] = {"..XX..", ".XXXX.", "XXXXXX", "..XX..", "..XX..", "..XX.."};
constexpr const char* kDownGlyph[] = {"..XX..", "..XX..", "..XX..", "XXXXXX", ".XXXX.", "..XX.."};
constexpr int kGlyphSize = 6;

constexpr unsigned kFirstRepeatMs = 400;
constexpr unsigned kRepeatMs = 100;

// Each "X" cell is painted as a black line one pixel long; left and top place the glyph's top-left
// corner.
void DrawGlyph(TCanvas& canvas, const char* const (&rows)[kGlyphSize], int left, int top) {
  canvas.Pen()->SetColor(clBlack);
  for (int y = 0; y < kGlyphSize; ++y)
    for (int x = 0; x < kGlyphSize; ++x)
      if (rows[y][x] == 'X') {
        canvas.MoveTo(left + x, top + y);
        canvas.LineTo(left + x + 1, top + y);
      }
}

// Joins the points in order in one colour. The list must hold at least one point, because the
// first is read without a check.
void Line(TCanvas& canvas, TColor color, std::initializer_list<TPoint> points) {
  canvas.Pen()->SetColor(color);
  auto point = points.begin();
  canvas.MoveTo(point->x, point->y);
  for (++point; point != points.end(); ++point) canvas.LineTo(point->x, point->y);
}

// True when the parser stopped at the terminating null, that is, when it used every character.
bool ConsumedWhole(const std::string& text, const char* end) { return end == text.c_str() + text.size(); }

// A decimal integer of the 32-bit range: optional blanks, sign and digits, nothing after them.
bool ParseInteger(const std::string& text, int base, double& value) {
  // strtoll skips leading blanks by itself, so only trailing ones need rejecting here.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text.back()))) return false;
  // In base 16 strtoll would also accept a sign and a "0x" prefix; hexadecimal text here must be
  // bare digits.
  if (base == 16 && (text.find_first_of("+- ") != std::string::npos || text.find("0x") != std::string::npos ||
                     text.find("0X") != std::string::npos))
    return false;
  errno = 0;
  char* end = nullptr;
  const long long parsed = std::strtoll(text.c_str(), &end, base);
  if (errno != 0 || !ConsumedWhole(text, end)) return false;
  // errno catches numbers beyond long long. The bounds then keep decimal text inside int32 and
  // hexadecimal text at or below "FFFFFFFF"; for example "80000000" gives 2147483648, which reads
  // as -2147483648.
  if (base == 10 && (parsed < INT32_MIN || parsed > INT32_MAX)) return false;
  if (base == 16 && parsed > UINT32_MAX) return false;
  // Hexadecimal text is read as a 32-bit pattern: "FFFFFFFF" is -1.
  value = base == 16 ? static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(parsed)))
                     : static_cast<double>(parsed);
  return true;
}

bool ParseFloat(const std::string& text, double& value) {
  // Only the number forms a person types: no "inf", "nan" or hexadecimal floats.
  if (text.empty() || text.find_first_not_of("0123456789+-.eE ") != std::string::npos) return false;
  if (std::isspace(static_cast<unsigned char>(text.back()))) return false;
  char* end = nullptr;
  const double parsed = std::strtod(text.c_str(), &end);
  if (!ConsumedWhole(text, end)) return false;
  value = parsed;
  return true;
}

// "%.14E" gives 15 significant digits, so 2e15 becomes "2.00000000000000E+15" whatever decimals
// is.
std::string FormatFixed(double value, int decimals) {
  char buffer[512];
  // Beyond 15 significant digits the fixed form would invent digits: such values read as exponents.
  if (std::fabs(value) >= 1e15)
    std::snprintf(buffer, sizeof buffer, "%.14E", value);
  else
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

std::string FormatRounded(double value, bool hex) {
  // Rounded half to the even neighbour, as the default rounding mode does.
  const long long n = std::llrint(value);
  char buffer[32];
  // Hexadecimal output is the 32-bit two's-complement pattern, so -1 gives "FFFFFFFF", the same
  // text ParseInteger reads back as -1.
  if (hex)
    std::snprintf(buffer, sizeof buffer, "%llX", static_cast<unsigned long long>(static_cast<std::uint32_t>(n)));
  else
    std::snprintf(buffer, sizeof buffer, "%lld", n);
  return buffer;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// TOmSpinButton

TOmSpinButton::TOmSpinButton(TComponent* AOwner) : TCustomControl(AOwner) { SetBounds(0, 0, 20, 20); }

// The free notification follows the pointer, so Notification can clear it when that control is
// destroyed.
void TOmSpinButton::SetFocusControl(TWinControl* Value) {
  if (focusControl_) RemoveFreeNotification(focusControl_);
  focusControl_ = Value;
  if (focusControl_) FreeNotification(focusControl_);
}

void TOmSpinButton::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == focusControl_) focusControl_ = nullptr;
}

// The diagonal runs from bottom-left to top-right. For a 20 by 20 button, the point (15, 10) has
// 10 > 20 - 15, so it is bottom; the point (2, 3) has 3 <= 18, so it is top. A zero width is
// treated as 1, which avoids dividing by it.
TSpinButtonState TOmSpinButton::HalfAt(int X, int Y) const {
  const double w = Width() > 0 ? Width() : 1;
  const double h = Height();
  return Y > h - X * h / w ? sbBottomDown : sbTopDown;
}

void TOmSpinButton::SetDown(TSpinButtonState Value) {
  if (down_ == Value) return;
  down_ = Value;
  Invalidate();
}

// The half stays drawn pressed only while held_ is set. Otherwise it is released right after its
// event.
void TOmSpinButton::ClickHalf(TSpinButtonState Half) {
  Fire(Half == sbTopDown ? OnTopClick : OnBottomClick, this);
  if (!held_) SetDown(sbNotDown);
}

void TOmSpinButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !Enabled()) return;
  // held_ is set before ClickHalf, so the first click leaves the half pressed.
  held_ = true;
  if (focusControl_ && focusControl_->TabStop && focusControl_->CanFocus() && !focusControl_->Focused())
    focusControl_->SetFocus();
  if (down_ == sbNotDown) {
    lastDown_ = sbNotDown;
    const TSpinButtonState half = HalfAt(X, Y);
    // lastDown_ remembers which half this press started on; MouseMove only ever shows that half
    // pressed again.
    down_ = half;
    ClickHalf(half);
    if (down_ != lastDown_) {
      lastDown_ = down_;
      Invalidate();
    }
    // The timer is created once and reused. Its first tick comes after kFirstRepeatMs;
    // TimerExpired then shortens the interval to kRepeatMs.
    if (!repeatTimer_) {
      repeatTimer_ = new TTimer(this);
      repeatTimer_->OnTimer = TNotifyEvent(this, &TOmSpinButton::TimerExpired);
    }
    repeatTimer_->SetInterval(kFirstRepeatMs);
    repeatTimer_->SetEnabled(true);
  }
  dragging_ = true;
}

void TOmSpinButton::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (!dragging_) return;
  if (!Inside(X, Y)) {
    SetDown(sbNotDown);
    return;
  }
  const TSpinButtonState half = HalfAt(X, Y);
  // While dragging, the starting half is shown pressed again only when the pointer is back over
  // it; over the other half nothing is pressed, so the timer stops repeating.
  if (half != down_) SetDown(half == lastDown_ ? half : sbNotDown);
}

void TOmSpinButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) held_ = false;
  TCustomControl::MouseUp(Button, Shift, X, Y);
  // After a release outside the control, lastDown_ keeps the half that was pressed; down_ was
  // already cleared by MouseMove.
  if (!dragging_) return;
  dragging_ = false;
  if (Inside(X, Y)) {
    lastDown_ = sbNotDown;
    SetDown(sbNotDown);
  }
}

void TOmSpinButton::TimerExpired(TObject*) {
  // The interval is set on every tick. With nothing pressed, or the button released, a tick fires
  // nothing but the timer stays enabled.
  repeatTimer_->SetInterval(kRepeatMs);
  if (down_ == sbNotDown || !held_) return;
  try {
    ClickHalf(down_);
  } catch (...) {
    // If a handler throws, the repeat stops before the exception passes on.
    repeatTimer_->SetEnabled(false);
    throw;
  }
}

void TOmSpinButton::EnabledChanged() {
  TCustomControl::EnabledChanged();
  Invalidate();
}

void TOmSpinButton::Paint() {
  // A disabled button cannot keep a drag going.
  if (!Enabled()) dragging_ = false;
  TCanvas& canvas = *Canvas();
  const int w = Width();
  const int h = Height();
  const bool top = down_ == sbTopDown;
  const bool bottom = down_ == sbBottomDown;
  canvas.Brush()->SetColor(clBtnFace);
  canvas.FillRect(Rect(0, 0, w, h));
  // The frame, then the diagonal from bottom-left to top-right, which is the same split HalfAt
  // uses.
  Line(canvas, clWindowFrame, {{0, 0}, {w - 1, 0}, {w - 1, h - 1}, {0, h - 1}, {0, 0}});
  Line(canvas, clWindowFrame, {{-1, h}, {w, -1}});
  // The pressed half swaps its highlight and shadow colours so that it looks sunken.
  Line(canvas, top ? clBtnShadow : clBtnHighlight, {{1, h - 4}, {1, 1}, {w - 3, 1}});
  if (!top) Line(canvas, clBtnShadow, {{1, h - 3}, {w - 2, 0}});
  Line(canvas, bottom ? clBtnHighlight : clBtnShadow, {{2, h - 2}, {w - 2, h - 2}, {w - 2, 1}});
  Line(canvas, bottom ? clBtnShadow : clBtnHighlight, {{2, h - 2}, {w - 1, 1}});
  if (bottom) Line(canvas, clBtnShadow, {{3, h - 2}, {w - 1, 2}});
  const int shift = top ? 1 : 0;
  // Each glyph is centred in its quarter of the button. At 20 by 20, the up arrow sits at (3, 3),
  // or (4, 4) while the top is pressed, and the down arrow at (11, 11).
  DrawGlyph(canvas, kUpGlyph, static_cast<int>(std::lround(w / 4.0 - kGlyphSize / 2.0)) + 1 + shift,
            static_cast<int>(std::lround(h / 4.0 - kGlyphSize / 2.0)) + 1 + shift);
  DrawGlyph(canvas, kDownGlyph, static_cast<int>(std::lround(3 * w / 4.0 - kGlyphSize / 2.0)) - 1,
            static_cast<int>(std::lround(3 * h / 4.0 - kGlyphSize / 2.0)) - 1);
}

// ---------------------------------------------------------------------------------------------------
// TOmSpinEdit

TOmSpinEdit::TOmSpinEdit(TComponent* AOwner) : TEdit(AOwner) {
  SetText("0");
  // The button lives in its own child window, which it fills; LayoutButton moves only that window.
  buttonWindow_ = new TWinControl(this);
  buttonWindow_->SetParent(this);
  button_ = new TOmSpinButton(this);
  button_->SetParent(buttonWindow_);
  button_->SetAlign(alClient);
  // With the edit as its focus control, pressing the button moves the focus into the edit.
  button_->SetFocusControl(this);
  button_->OnTopClick = TNotifyEvent(this, &TOmSpinEdit::SpinUp);
  button_->OnBottomClick = TNotifyEvent(this, &TOmSpinEdit::SpinDown);
  LayoutButton();
}

double TOmSpinEdit::Value() {
  double value = 0;
  const std::string& text = Text();
  const bool ok = valueType_ == vtFloat ? ParseFloat(text, value) : ParseInteger(text, valueType_ == vtHex ? 16 : 10, value);
  if (ok) return value;
  // Text that does not parse reads as MinValue, truncated for integer types; with MinValue 2.7 an
  // integer edit reads 2.
  return valueType_ == vtFloat ? MinValue : std::trunc(MinValue);
}

void TOmSpinEdit::SetValue(double Value) {
  const double clamped = ClampSpinValue(Value);
  SetText(valueType_ == vtFloat ? FormatFixed(clamped, decimal_) : FormatRounded(clamped, valueType_ == vtHex));
}

double TOmSpinEdit::ClampSpinValue(double X) const {
  // Equal bounds mean no limits: with MinValue and MaxValue both 0, 500 stays 500.
  if (MinValue == MaxValue) return X;
  if (X < MinValue) return MinValue;
  return X > MaxValue ? MaxValue : X;
}

void TOmSpinEdit::SetValueType(TValueType Value) {
  if (valueType_ == Value) return;
  // The text is read under the new type and written back in its form.
  valueType_ = Value;
  // Float text such as "2.5" fails ParseInteger, so switching to an integer type rewrites it as
  // trunc(MinValue).
  SetValue(this->Value());
  if (valueType_ != vtFloat) {
    // Integer types step by whole numbers: an increment of 0.4 rounds to 0 and becomes 1.
    increment_ = std::nearbyint(increment_);
    if (increment_ == 0) increment_ = 1;
  }
}

void TOmSpinEdit::SetDecimal(unsigned char Value) {
  if (decimal_ == Value) return;
  decimal_ = Value;
  SetValue(this->Value());
}

bool TOmSpinEdit::AcceptsChar(char Key) {
  const auto code = static_cast<unsigned char>(Key);
  // With the editor disabled, only control characters other than backspace pass, so keys can
  // neither type nor delete.
  if (!EditorEnabled) return code < 32 && code != 8;
  if (code < 32) return true;
  if (Key == '+' || Key == '-' || (Key >= '0' && Key <= '9')) return true;
  const std::string& text = Text();
  if (valueType_ == vtFloat) {
    // At most one '.' and one exponent letter are allowed, judged on the whole current text.
    if (Key == '.' && text.find('.') == std::string::npos) return true;
    if ((Key == 'E' || Key == 'e') && UpperCase(text).find('E') == std::string::npos) return true;
  }
  return valueType_ == vtHex && std::isxdigit(code);
}

void TOmSpinEdit::StepUp() { Step(increment_, OnTopClick); }
void TOmSpinEdit::StepDown() { Step(-increment_, OnBottomClick); }

void TOmSpinEdit::Step(double Delta, const TNotifyEvent& Event) {
  // A step on a read-only edit only beeps.
  if (ReadOnly()) {
    MessageBeep(0);
    return;
  }
  const std::string before = Text();
  {
    // The edit's own change notifications wait: a step reports at most one change.
    struct Changing {
      bool& flag;
      explicit Changing(bool& f) : flag(f) { flag = true; }
      ~Changing() { flag = false; }
    } changing(changing_);
    SetValue(Value() + Delta);
  }
  // With MaxValue 10 and text "10", a step up leaves the text alone: no change is reported and
  // Modified stays untouched, but OnTopClick still fires.
  if (!SameText(Text(), before)) {
    Modified = true;
    TEdit::Change();
  }
  Fire(Event, this);
}

void TOmSpinEdit::Change() {
  if (!changing_) TEdit::Change();
}

void TOmSpinEdit::KeyDown(WORD& Key, TShiftState Shift) {
  TEdit::KeyDown(Key, Shift);
  if (!ArrowKeys || (Key != VK_UP && Key != VK_DOWN)) return;
  if (Key == VK_UP)
    StepUp();
  else
    StepDown();
  // Clearing Key keeps the arrow from doing anything else in the edit.
  Key = 0;
}

void TOmSpinEdit::KeyPress(char& Key) {
  if (!AcceptsChar(Key)) {
    Key = 0;
    MessageBeep(0);
    return;
  }
  TEdit::KeyPress(Key);
  if (Key != '\r' && Key != '\x1b') return;
  // The nearest ancestor that is a form gets Enter or Esc as a dialog key. Enter is then consumed,
  // while Esc goes on.
  TControl* form = Parent();
  while (form && !dynamic_cast<TCustomForm*>(form)) form = form->Parent();
  if (!form) return;
  form->Perform(CM_DIALOGKEY, static_cast<WPARAM>(Key == '\r' ? VK_RETURN : VK_ESCAPE), 0);
  if (Key == '\r') Key = 0;
}

void TOmSpinEdit::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PASTE:
    case WM_CUT:
      // Paste and cut change the text without passing through KeyPress, so they are ignored when
      // typing is off or the edit is read-only.
      if (!EditorEnabled || ReadOnly()) return;
      break;
    case WM_GETDLGCODE:
      // Made multi-line, the edit keeps Enter and Esc; KeyPress hands them to the form itself.
      Message.Result = DLGC_WANTALLKEYS;
      return;
    default:
      break;
  }
  TEdit::WndProc(Message);
}

void TOmSpinEdit::DoEnter() {
  TEdit::DoEnter();
  // The high bit of GetKeyState marks the left button as down, so focus that arrives with a mouse
  // press does not select everything.
  if (AutoSelect && !(GetKeyState(VK_LBUTTON) & 0x8000)) SelectAll();
}

void TOmSpinEdit::DoExit() {
  TEdit::DoExit();
  const double value = Value();
  // Only text outside the range is rewritten: with MaxValue 10, "25" becomes "10". Text like "abc"
  // stays, because it reads as MinValue, which is already in range.
  if (ClampSpinValue(value) != value) SetValue(value);
}

int TOmSpinEdit::MinHeight() const {
  TCanvas canvas;
  canvas.Font()->Assign(Font());
  // The height of the edit font's "0" plus four border widths and one pixel.
  return canvas.TextHeight("0") + 4 * GetSystemMetrics(SM_CYBORDER) + 1;
}

void TOmSpinEdit::BoundsChanged() {
  TEdit::BoundsChanged();
  // buttonWindow_ is null until the constructor creates it, so earlier calls skip the layout.
  if (!buttonWindow_) return;
  // A height below MinHeight is raised to it, and this call then returns without laying out the
  // button.
  if (Height() < MinHeight()) {
    SetHeight(MinHeight());
    return;
  }
  LayoutButton();
}

void TOmSpinEdit::FontChanged() {
  TEdit::FontChanged();
  if (buttonWindow_) LayoutButton();
}

void TOmSpinEdit::LayoutButton() {
  // Square at the right edge; the text keeps clear of it.
  const int side = Height();
  // With Width 100 and Height 21, the button is 21 square at x 79, and the text keeps a right
  // margin of 23.
  buttonWindow_->SetBounds(Width() - side, 0, side, side);
  SetTextMargins(0, side + 2);
}

void TOmSpinEdit::EnabledChanged() {
  TEdit::EnabledChanged();
  if (!buttonWindow_) return;
  buttonWindow_->SetEnabled(Enabled());
  button_->SetEnabled(Enabled());
}
