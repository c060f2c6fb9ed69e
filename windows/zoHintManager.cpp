/*
 * Shows hint popups for controls, in one of two builds. Without ZO_OVALKEY the managers share one
 * popup window: entering a registered control builds a tip and starts a 100 ms timer on that
 * window, and the ticks measure, draw, place and finally hide the popup. With ZO_OVALKEY each
 * registered window gets a platform tooltip of its own, described by a heap record whose address
 * is the handle. In both builds a manager publishes its functions through the hint link when
 * constructed and withdraws them when destroyed. HintManagerStartUp has to run before HintManager
 * can return a manager, and HintManagerShutDown ends its life.
 */
#include "windows/zoHintManager.h"

#include "platform/Gdi.h"
#include "platform/Text.h"
#include "windows/HintManagerIconData.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <cmath>

namespace {

TZOHintManager* processManager = nullptr;

}  // namespace

#if !ZO_OVALKEY

// Shared by the managers: the first one constructed creates it, and HintManagerShutDown destroys
// it after deleting the process-wide manager.
HWND HintWindow = nullptr;
// Set from mouse enter to mouse leave, even after the popup has been hidden. While it is set
// HintEnter does nothing, so the saved handlers cannot be overwritten by a second cycle.
bool HintActive = false;

namespace {

// The built-in icons by storage order, loaded at start-up.
HICON builtInIcons[HintIconCount] = {};

const wchar_t kHintWindowClass[] = L"ZoHintWindow";

// HintWindow's user data: the manager whose cycle owns the ticker.
TZOHintManager* TickingManager()
{
    // Null until a ticker has been started, and again once the owning manager has been destroyed,
    // so callers have to check.
    return reinterpret_cast<TZOHintManager*>(GetWindowLongPtrW(HintWindow, GWLP_USERDATA));
}

LRESULT CALLBACK HintWindowProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_PAINT: {
        zo::PaintDC dc(wnd);
        if (TZOHintManager* manager = TickingManager(); manager && manager->Tip)
            manager->Tip->PaintTo(dc);
        return 0;
    }
    case WM_PRINTCLIENT:
        if (TZOHintManager* manager = TickingManager(); manager && manager->Tip)
            manager->Tip->PaintTo(reinterpret_cast<HDC>(wp));
        return 0;
    case WM_ERASEBKGND:
        // Reports the background as erased: the tip's bitmap fills the whole popup, and erasing
        // first would only flicker.
        return 1;
    case WM_MOUSEACTIVATE:
        // A click on the popup must not take the activation away from the window the user is
        // working in.
        return MA_NOACTIVATE;
    case WM_TIMER:
        if (wp == HintTimerId)
            if (TZOHintManager* manager = TickingManager())
                manager->Tick();
        return 0;
    default:
        return DefWindowProcW(wnd, msg, wp, lp);
    }
}

void CreateHintWindow()
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = HintWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    wc.lpszClassName = kHintWindowClass;
    RegisterClassExW(&wc);
    // No caption, no frame, no taskbar button. An overlapped window is given a
    // caption when it is created, so the style is replaced afterwards.
    const DWORD style = WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU;
    // Created hidden and off the screen; Place gives it its real position and size and shows it.
    HintWindow = CreateWindowExW(WS_EX_TOOLWINDOW, kHintWindowClass, L"", style, -100, -100, 100, 100, nullptr,
                                 nullptr, wc.hInstance, nullptr);
    SetWindowLongPtrW(HintWindow, GWL_STYLE, style);
    // A changed window style affects the frame only after SWP_FRAMECHANGED makes the system
    // recalculate it.
    SetWindowPos(HintWindow, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Splits at every carriage return + line feed.
std::vector<std::string> SplitLines(const std::string& text)
{
    // The result has at least one element, so lines[0] is valid even for empty text. "a\r\nb"
    // gives "a" and "b"; a trailing line break gives an empty last line.
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
        lines.push_back(text.substr(start, at - start));
    lines.push_back(text.substr(start));
    return lines;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    // The search resumes after the inserted text, so a replacement is not scanned again. The
    // searched text must not be empty, or the loop would find a match at every position.
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

// Every line followed by a line break.
std::string JoinLines(std::vector<std::string>::const_iterator first,
                      std::vector<std::string>::const_iterator last)
{
    std::string text;
    for (; first != last; ++first)
        text += *first + "\r\n";
    return text;
}

// The bold argument overrides the bold bit of the font's own style; the other style bits pass
// through.
zo::FontDesc HintFontDesc(const TFontRec& font, bool bold)
{
    zo::FontDesc desc;
    desc.Name = font.Name;
    desc.Height = PointsToFontHeight(font.Size);
    desc.Style = bold ? (font.Style | zo::fsBold) : (font.Style & ~zo::fsBold);
    desc.Color = font.Color;
    desc.CharSet = font.CharSet;
    return desc;
}

// The icon of a kind, as an icon object the tip owns.
HICON TipIcon(uint32_t kind)
{
    if (kind == 0)
        return nullptr;
    // A value above 4 is itself an icon handle. It is copied because the tip destroys its icon,
    // while the caller's icon has to survive.
    if (kind > 4)
        return CopyIcon(reinterpret_cast<HICON>(static_cast<uintptr_t>(kind)));
#if ZO_ROTOKNOB
    struct SystemIcon {
        const wchar_t* File;
        int Index;
    };
    static const SystemIcon systemIcons[] = {
        {L"imageres.dll", 93}, {L"imageres.dll", 73}, {L"shell32.dll", 236}, {L"shell32.dll", 221}};
    // Stays null when the icon cannot be extracted; the tip is then drawn without it. Kind 1 reads
    // table entry 0.
    HICON small = nullptr;
    ExtractIconExW(systemIcons[kind - 1].File, systemIcons[kind - 1].Index, nullptr, &small, 1);
    return small;
#else
    // Indexed by kind - 1, so kind 3 gives the warning icon. The tip gets a copy because the
    // built-in icons are reused until shut-down.
    static const THintIconFile byKind[] = {hifError, hifShield, hifWarning, hifInformation};
    HICON icon = builtInIcons[byKind[kind - 1]];
    return icon ? CopyIcon(icon) : nullptr;
#endif
}

// Layout of a popup for a font of the given size in points.
#if ZO_ROTOKNOB
constexpr int kIconSize = 20;
constexpr int kSingleLineTop = 0;
// With a font size of 8 the body starts at x = 11 and y = 27, below the title.
int BodyLeft(int size) { return size + 3; }
int BodyTop(int size) { return 3 * size + 3; }
#else
constexpr int kIconSize = 16;
constexpr int kSingleLineTop = 2;
// With a font size of 8 the body starts at x = 8 and y = 22, below the title.
int BodyLeft(int size) { return size; }
int BodyTop(int size) { return 3 * size - 2; }
#endif
constexpr int kTitleTop = 5;
constexpr int kIconLeft = 5;
constexpr int kIconTitleLeft = 32;

// The size of text drawn in the regular or the bold hint font; the canvas
// keeps that font.
RECT TextBlock(zo::Canvas& canvas, const TFontRec& font, const std::string& text, bool bold)
{
    // The rectangle starts at 0,0, so after DT_CALCRECT its right and bottom are the text's width
    // and height.
    RECT rect{0, 0, 1000, 1000};
    canvas.SetFont(HintFontDesc(font, bold));
    canvas.DrawText(text, rect, DT_CALCRECT);
    return rect;
}

}  // namespace

// ---------------------------------------------------------------- TToolTipsEx

TToolTipsEx::TToolTipsEx(zo::Control* control, const TFontRec& font, uint32_t topColor, uint32_t bottomColor,
                         uint32_t borderColor, const std::string& text, uint32_t iconKind)
    : ControlHandle(control->Handle()),
      Control(control),
      TopColor(zo::ResolveColor(topColor)),
      BottomColor(zo::ResolveColor(bottomColor)),
      BorderColor(zo::ResolveColor(borderColor)),
      TipText(text),
      Icon(TipIcon(iconKind)),
      IconKind(static_cast<uint8_t>(std::min<uint32_t>(iconKind, 5))),
      Font(font)
{
}

TToolTipsEx::~TToolTipsEx()
{
    if (Icon)
        DestroyIcon(Icon);
}

// Measuring needs a canvas with the font selected, so a small scratch bitmap supplies one before
// the size is known. The bitmap is then resized and painted from back to front: gradient, border,
// icon and text. The brush is cleared so that the border rectangle does not fill over the
// gradient.
void TToolTipsEx::Render()
{
    const std::vector<std::string> lines = SplitLines(TipText);
    bitmap_.SetSize(10, 10, 24);
    bitmap_.Fill(0xFFFFFF);
    zo::Canvas& canvas = bitmap_.GetCanvas();
    canvas.SetFont(HintFontDesc(Font, lines.size() > 1));
    canvas.SetTextTransparent(true);
    Measure(canvas, lines);
    bitmap_.SetSize(Width, Height, 24);
    PaintBackground();
    canvas.SetPen(BorderColor);
    canvas.SetBrushStyle(zo::BrushStyle::Clear);
    canvas.Rectangle(0, 0, Width, Height);
    PaintText(canvas, lines);
    bitmap_.Flush();
    zo::ClientDC dc(HintWindow);
    PaintTo(dc);
}

// The popup's size: the text's measured rectangle plus room for the margins
// (and, with a title, five letters that widen the bold line).
void TToolTipsEx::Measure(zo::Canvas& canvas, const std::vector<std::string>& lines)
{
    const int size = Font.Size;
    const bool oneLine = lines.size() == 1;
    RECT rect{0, 0, 1000, 1000};
#if ZO_ROTOKNOB
    canvas.DrawText(TipText, rect, DT_CALCRECT | DT_WORDBREAK);
    // One line at font size 9 gets a height of 21. Three lines get four line heights plus 3, the
    // extra one leaving room between title and body.
    rect.bottom = oneLine ? 2 * size + 3
                          : static_cast<LONG>(lines.size() + 1) * canvas.TextHeight("Ay") + 3;
    rect.left = 0;
    // At font size 9 a text 100 wide gives a popup 112 wide.
    if (IconKind == 0 && oneLine)
        rect.right = size + rect.right + 3;
    if (!oneLine) {
        // The lines are drawn indented; the popup must be wide enough for them.
        const RECT title = TextBlock(canvas, Font, lines[0], true);
        const RECT body = TextBlock(canvas, Font, JoinLines(lines.begin() + 1, lines.end()), false);
        // The title counts from its own indent: with an icon, a title 120 wide needs 32 + 120 + 5
        // = 157.
        rect.right = std::max({rect.right, TitleLeft() + title.right + 5, BodyLeft(size) + body.right + 5});
    }
#else
    if (oneLine) {
        // Only the measured width is kept here; the height is replaced by one derived from the
        // font size.
        canvas.DrawText(lines[0] + "\r\n", rect, DT_CALCRECT);
        rect.bottom = 2 * size + 3;
    } else {
        canvas.DrawText("AAAAA" + JoinLines(lines.begin(), lines.end()), rect, DT_CALCRECT | DT_WORDBREAK);
    }
    rect.left = 0;
    if (!oneLine)
        rect.right += 5;
    if (IconKind == 0 && oneLine)
        rect.right = size + rect.right + 3;
    else
        rect.right += 5;
    if (!oneLine) {
        // The body starts below the title at a fixed offset; make room for
        // every line of it so that the last one is not cut off.
        const RECT body = TextBlock(canvas, Font, JoinLines(lines.begin() + 1, lines.end()), false);
        // At font size 8 the body starts at 22, so a body 39 high needs a popup at least 64 high.
        rect.bottom = std::max<LONG>(rect.bottom, BodyTop(size) + body.bottom + 3);
    }
#endif
    // The left edge is 0, so right and bottom serve directly as the popup's size. PaintText uses
    // the same right and bottom as limits for its text rectangles.
    TextRect = rect;
    Width = rect.right;
    Height = rect.bottom;
}

// Row y takes TopColor + (BottomColor - TopColor) * y / Height per channel.
void TToolTipsEx::PaintBackground()
{
    bitmap_.Flush();
    // Channels are taken in the order blue, green, red, which is how a 24-bit bitmap row stores
    // each pixel.
    const int top[3] = {GetBValue(TopColor), GetGValue(TopColor), GetRValue(TopColor)};
    const int bottom[3] = {GetBValue(BottomColor), GetGValue(BottomColor), GetRValue(BottomColor)};
    for (int y = 0; y < Height; ++y) {
        uint8_t channel[3];
        // From 200 to 100 over 50 rows, row 25 gets 150 and the last row, 49, gets 102: the bottom
        // colour is approached, not reached. A height of 0 skips the loop, so there is no division
        // by zero.
        for (int c = 0; c < 3; ++c)
            channel[c] = static_cast<uint8_t>(std::nearbyint(top[c] + (bottom[c] - top[c]) * double(y) / Height));
        uint8_t* row = bitmap_.ScanLine(y);
        for (int x = 0; x < Width; ++x, row += 3)
            std::copy(channel, channel + 3, row);
    }
}

// Takes the lines by value because it removes the title from them before joining the rest into the
// body.
void TToolTipsEx::PaintText(zo::Canvas& canvas, std::vector<std::string> lines)
{
    const int size = Font.Size;
    if (lines.size() == 1) {
        // Relies on the regular font selected by Render; Measure switches fonts only for tips with
        // several lines. No icon is drawn for a single line.
        RECT rect{5, kSingleLineTop, TextRect.right, TextRect.bottom};
        canvas.DrawText(lines[0], rect, 0);
        return;
    }
    // The icon can be missing although a kind was given. TitleLeft looks at the kind alone, so the
    // title keeps its indent in that case.
    if (IconKind != 0 && Icon)
        DrawIconEx(canvas.Handle(), kIconLeft, kTitleTop, Icon, kIconSize, kIconSize, 0, nullptr, DI_NORMAL);
    RECT title{TitleLeft(), kTitleTop, TextRect.right, TextRect.bottom};
    canvas.SetFont(HintFontDesc(Font, true));
    canvas.DrawText(lines[0], title, 0);
    canvas.SetFont(HintFontDesc(Font, false));
    lines.erase(lines.begin());
    RECT body{BodyLeft(size), BodyTop(size), TextRect.right, TextRect.bottom};
    canvas.DrawText(JoinLines(lines.begin(), lines.end()), body, 0);
}

int TToolTipsEx::TitleLeft() const { return IconKind != 0 ? kIconTitleLeft : Font.Size + 3; }

void TToolTipsEx::PaintTo(HDC dc) const
{
    // The popup can be asked to paint before the first Render, when there is no picture yet.
    if (!bitmap_.Empty())
        bitmap_.Draw(dc, 0, 0);
}

void TToolTipsEx::Place()
{
    RECT bounds;
    // The control's window may have been destroyed during the delay, so the stored handle is
    // tested instead of going through the control object.
    if (!IsWindow(ControlHandle) || !GetWindowRect(ControlHandle, &bounds))
        return;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // Aligned with the control's left edge unless that runs off the screen: with a screen 1920
    // wide, a popup 200 wide and a left edge at 1800, x becomes 1718.
    int x = bounds.left;
    if (x + Width > screenWidth)
        x = screenWidth - Width - 2;
    // Two pixels below the control, or above it when there is no room. On a screen 1080 high, a
    // control from 1020 to 1050 with a popup 40 high needs 1092, so y becomes 978.
    int y = bounds.bottom + 2;
    if (bounds.bottom + Height + 2 > screenHeight)
        y = bounds.top - Height - 2;
    SetWindowPos(HintWindow, HWND_TOPMOST, x, y, Width, Height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// ---------------------------------------------------------------- TZOHintManager

TZOHintManager::TZOHintManager()
{
    if (!HintWindow)
        CreateHintWindow();
    Link.Add = [this](zo::Control* control, const std::string& text) { return Add(control, text); };
    Link.Remove = [this](uintptr_t handle) { Remove(handle); };
    Link.SetText = [this](zo::Control* control, const std::string& text) { SetText(control, text); };
    Link.Show = [this](zo::Control* control) { Show(control); };
    Link.Hide = [this] { Hide(); };
    SetHintLink(&Link);
}

TZOHintManager::~TZOHintManager()
{
    // Must come before the user data is cleared: StopTicker kills the timer only while the window
    // still names this manager.
    StopTicker();
    // The popup window can outlive this manager, and its procedure must not find a pointer to a
    // deleted object.
    if (TickingManager() == this)
        SetWindowLongPtrW(HintWindow, GWLP_USERDATA, 0);
    // The link is withdrawn only if it is still this manager's, so that another manager's link
    // stays in place.
    if (GetHintLink() == &Link)
        SetHintLink(nullptr);
}

// With several entries for one control the first wins. The pointer is valid only until Entries
// changes.
const TZOHintManager::TEntry* TZOHintManager::FindEntry(const zo::Control* control) const
{
    for (const TEntry& entry : Entries)
        if (entry.Control == control)
            return &entry;
    return nullptr;
}

uintptr_t TZOHintManager::Add(zo::Control* control, const std::string& text)
{
    // Returns 0, registering nothing, for empty text or a null control. Otherwise the handle is
    // the control's address, which Remove turns back into a pointer.
    if (text.empty() || !control)
        return 0;
    Entries.push_back({ReplaceAll(text, "\r\n", "|"), control});
    // Replaces, not chains, the control's own mouse-enter handler.
    control->OnMouseEnter = [this](zo::Control& sender) { HintEnter(sender); };
    return reinterpret_cast<uintptr_t>(control);
}

// The handle is the control of an element being destroyed: its entries go,
// so that a later control at the same address cannot inherit them, and a
// cycle running for it ends.
void TZOHintManager::Remove(uintptr_t handle)
{
    const auto* control = reinterpret_cast<const zo::Control*>(handle);
    Entries.erase(std::remove_if(Entries.begin(), Entries.end(),
                                 [control](const TEntry& entry) { return entry.Control == control; }),
                  Entries.end());
    // The null test matters because CurrentControl is null when no cycle has run, and a handle of
    // 0 must not match it.
    if (control && control == CurrentControl) {
        Hide();
        Tip.reset();
        CurrentControl = nullptr;
        // The saved handlers are dropped, not put back, because their control is going away. No
        // mouse leave will follow either, so HintActive has to be cleared here or no further hint
        // could start.
        SavedLeave = nullptr;
        SavedDown = nullptr;
        HintActive = false;
    }
}

// Changes the first entry for the control and ignores an unregistered one. A tip already built
// keeps its old text until the next Show.
void TZOHintManager::SetText(zo::Control* control, const std::string& text)
{
    for (TEntry& entry : Entries)
        if (entry.Control == control) {
            entry.Text = ReplaceAll(text, "\r\n", "|");
            return;
        }
}

void TZOHintManager::Show(zo::Control* control)
{
    const TEntry* entry = FindEntry(control);
    if (!entry)
        return;
    // Entries hold "|" for a line break, so a "|" typed in the hint text also starts a new line.
    const std::string text = ReplaceAll(entry->Text, "|", "\r\n");
    CurrentControl = control;
    Tip.reset();
    StopTicker();
    // Only the data and the icon are prepared here; measuring and drawing wait until Tick finds
    // that the delay has passed.
    Tip = std::make_unique<TToolTipsEx>(control, HintFont, TopColor, BottomColor, BorderColor, text, IconKind);
    StartTicker();
    Elapsed = 0;
    TipVisible = false;
}

// Keeps Tip and HintActive: the popup does not return until the mouse has left and a control is
// entered again, or Show is called directly.
void TZOHintManager::Hide()
{
    ShowWindow(HintWindow, SW_HIDE);
    StopTicker();
    TipVisible = false;
}

void TZOHintManager::Tick()
{
    // A tick that was already queued when the ticker stopped changes nothing.
    if (!Ticker)
        return;
    // Must match the interval in StartTicker, since time is counted in ticks. With a ShowDelay of
    // 500 the tip appears at 600, because the comparison is strict; with a ShowTime of 3000 it is
    // hidden at 3600.
    Elapsed += 100;
    if (Elapsed > ShowDelay && !TipVisible && Tip) {
        // The first paint goes to the window before it is moved and sized,
        // the second to the shown window.
        Tip->Render();
        Tip->Place();
        Tip->Render();
        TipVisible = true;
    }
    if (Elapsed > ShowDelay + ShowTime)
        Hide();
}

void TZOHintManager::StartTicker()
{
    // Claims the shared window first, so that the ticks reach this manager. If the timer cannot be
    // created, Ticker stays false and no tip appears.
    SetWindowLongPtrW(HintWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    Ticker = SetTimer(HintWindow, HintTimerId, 100, nullptr) != 0;
}

void TZOHintManager::StopTicker()
{
    // Another manager may have claimed the window and its timer since; killing the timer then
    // would end that manager's cycle.
    if (Ticker && TickingManager() == this)
        KillTimer(HintWindow, HintTimerId);
    Ticker = false;
}

// State of a registered control:
//   idle --enter (no hint active)--> cycle running, hidden --Elapsed > ShowDelay--> shown
//   shown --Elapsed > ShowDelay + ShowTime, or mouse down--> hidden, still active
//   any --leave--> idle (handlers restored)
void TZOHintManager::HintEnter(zo::Control& control)
{
    // The enter hook set by Add stays on the control after Remove, so the entry has to be looked
    // up again here.
    if (HintActive || !FindEntry(&control))
        return;
    SavedLeave = control.OnMouseLeave;
    control.OnMouseLeave = [this](zo::Control& sender) { HintLeave(sender); };
    SavedDown = control.OnMouseDown;
    control.OnMouseDown = [this](zo::Control& sender, zo::MouseEvent& mouse) { HintDown(sender, mouse); };
    HintActive = true;
    Show(&control);
}

void TZOHintManager::HintDown(zo::Control& control, zo::MouseEvent& mouse)
{
    // Also cancels a tip still waiting for its delay, because hiding stops the ticker.
    Hide();
    // A copy: the handler may replace the control's hooks.
    if (zo::MouseHook down = SavedDown)
        down(control, mouse);
}

void TZOHintManager::HintLeave(zo::Control& control)
{
    // Restoring the handlers replaces the hook that is running now; only
    // locals are used after that.
    zo::NotifyHook leave = std::move(SavedLeave);
    // Cleared explicitly, since a moved-from hook need not be empty.
    SavedLeave = nullptr;
    control.OnMouseDown = std::move(SavedDown);
    SavedDown = nullptr;
    control.OnMouseLeave = leave;
    Hide();
    HintActive = false;
    // Called last, when the control's handlers are back and the hint state is idle, so the handler
    // sees a finished cycle.
    if (leave)
        leave(control);
}

// ---------------------------------------------------------------- start-up

void HintManagerStartUp()
{
#if !ZO_ROTOKNOB
    // Icons already loaded are skipped, and so is an existing manager below, so a repeated call
    // creates nothing twice.
    for (int i = 0; i < HintIconCount; ++i)
        if (!builtInIcons[i])
            builtInIcons[i] = CreateHintIcon(static_cast<THintIconFile>(i));
#endif
    if (!processManager)
        processManager = new TZOHintManager;
}

void HintManagerShutDown()
{
    // The manager goes before the window because its destructor still reads the window's user data
    // and stops its timer.
    delete processManager;
    processManager = nullptr;
    if (HintWindow) {
        DestroyWindow(HintWindow);
        HintWindow = nullptr;
    }
    HintActive = false;
    for (HICON& icon : builtInIcons)
        if (icon) {
            DestroyIcon(icon);
            icon = nullptr;
        }
}

#else  // ZO_OVALKEY

namespace {

// One tool of a tooltip control: the platform's tool record (its last word
// holds the tooltip window), the font given to the tooltip and the text the
// record points at.
struct TToolRecord {
    // The record must stay at one address while registered: the handle is that address, and
    // lpszText points into Text.
    TTTOOLINFOW Info{};
    HFONT Font = nullptr;
    std::wstring Text;
};

HWND Tooltip(const TToolRecord& record) { return reinterpret_cast<HWND>(record.Info.lParam); }

TToolRecord* AsRecord(uintptr_t record) { return reinterpret_cast<TToolRecord*>(record); }

}  // namespace

LOGFONTW HintLogFont(const TFontRec& font)
{
    LOGFONTW logFont{};
    const std::wstring face = zo::Widen1251(font.Name);
    // At most LF_FACESIZE - 1 characters are copied, leaving room for the terminating zero; a
    // longer name is cut.
    const size_t length = std::min(face.size(), static_cast<size_t>(LF_FACESIZE - 1));
    std::copy(face.begin(), face.begin() + length, logFont.lfFaceName);
    logFont.lfFaceName[length] = 0;
    logFont.lfHeight = PointsToFontHeight(font.Size);
    logFont.lfWeight = (font.Style & frBold) ? FW_BOLD : 0;
    logFont.lfItalic = (font.Style & frItalic) ? 1 : 0;
    logFont.lfUnderline = (font.Style & frUnderline) ? 1 : 0;
    logFont.lfStrikeOut = (font.Style & frStrikeOut) ? 1 : 0;
    logFont.lfCharSet = font.CharSet;
    return logFont;
}

TZOHintManager::TZOHintManager()
{
    Link.Add = [this](HWND window) { return Add(window); };
    Link.Remove = [this](uintptr_t record) { Remove(record); };
    Link.SetText = [this](uintptr_t record, const std::string& text) { SetText(record, text); };
    Link.SetTitle = [this](uintptr_t record, int icon, const std::string& title) { SetTitle(record, icon, title); };
    Link.Activate = [this](uintptr_t record) { Activate(record); };
    Link.Deactivate = [this](uintptr_t record) { Deactivate(record); };
    Link.Track = [this](uintptr_t record, int x, int y) { Track(record, x, y); };
    SetHintLink(&Link);
}

TZOHintManager::~TZOHintManager()
{
    if (GetHintLink() == &Link)
        SetHintLink(nullptr);
}

uintptr_t TZOHintManager::Add(HWND window)
{
    if (!window)
        return 0;
    auto* record = new TToolRecord;
    // This size ends with lParam, the field that carries the tooltip window, and older tooltip
    // controls accept it too.
    record->Info.cbSize = TTTOOLINFOW_V2_SIZE;
    // The whole window is the tool, named by its handle in uId. The tooltip subclasses it to see
    // the mouse itself, so nobody has to relay messages.
    record->Info.uFlags = TTF_IDISHWND | TTF_SUBCLASS | TTF_TRANSPARENT;
    record->Info.hwnd = window;
    record->Info.uId = reinterpret_cast<UINT_PTR>(window);
    const DWORD style = WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP | (PlainStyle ? 0 : TTS_BALLOON);
    HWND tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, style, CW_USEDEFAULT, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr, GetModuleHandleW(nullptr),
                                   nullptr);
    record->Info.lParam = reinterpret_cast<LPARAM>(tooltip);
    const LOGFONTW logFont = HintLogFont(HintFont);
    record->Font = CreateFontIndirectW(&logFont);
    SendMessageW(tooltip, WM_SETFONT, reinterpret_cast<WPARAM>(record->Font), FALSE);
    SetWindowPos(tooltip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The tool is added without text; SetText supplies it later through the returned handle.
    SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&record->Info));
    SendMessageW(tooltip, TTM_SETTIPTEXTCOLOR, zo::ResolveColor(TextColor), 0);
    SendMessageW(tooltip, TTM_SETTIPBKCOLOR, zo::ResolveColor(BackColor), 0);
    SendMessageW(tooltip, TTM_SETDELAYTIME, TTDT_INITIAL, InitialDelay);
    SendMessageW(tooltip, TTM_SETDELAYTIME, TTDT_AUTOPOP, AutoPopTime);
    // Setting a maximum width also makes the tooltip honour line breaks in its text.
    SendMessageW(tooltip, TTM_SETMAXTIPWIDTH, 0, MaxTipWidth);
    RECT margin{Margin, Margin, Margin, Margin};
    SendMessageW(tooltip, TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(&margin));
    return reinterpret_cast<uintptr_t>(record);
}

void TZOHintManager::Remove(uintptr_t handle)
{
    TToolRecord* record = AsRecord(handle);
    if (!record)
        return;
    // The window is read from the record and the tool deleted through it, so the record is freed
    // last.
    HWND tooltip = Tooltip(*record);
    SendMessageW(tooltip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&record->Info));
    DestroyWindow(tooltip);
    // The tooltip has gone, so nothing holds the font any more.
    DeleteObject(record->Font);
    delete record;
}

void TZOHintManager::SetText(uintptr_t handle, const std::string& text)
{
    TToolRecord* record = AsRecord(handle);
    if (!record)
        return;
    record->Text = zo::Widen1251(text);
    // Set again on each change, because assigning the text may have moved its buffer.
    record->Info.lpszText = record->Text.data();
    SendMessageW(Tooltip(*record), TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&record->Info));
}

void TZOHintManager::SetTitle(uintptr_t handle, int icon, const std::string& title)
{
    TToolRecord* record = AsRecord(handle);
    if (!record)
        return;
    const std::wstring wide = zo::Widen1251(title);
    SendMessageW(Tooltip(*record), TTM_SETTITLEW, icon, reinterpret_cast<LPARAM>(wide.c_str()));
}

void TZOHintManager::Activate(uintptr_t handle)
{
    // Does nothing unless Tracking is set, as in Deactivate and Track; a handle of 0 is ignored as
    // well.
    if (TToolRecord* record = AsRecord(handle); record && Tracking)
        SendMessageW(Tooltip(*record), TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&record->Info));
}

void TZOHintManager::Deactivate(uintptr_t handle)
{
    if (TToolRecord* record = AsRecord(handle); record && Tracking)
        SendMessageW(Tooltip(*record), TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&record->Info));
}

void TZOHintManager::Track(uintptr_t handle, int x, int y)
{
    // The position travels as two 16-bit halves, x in the low word and y in the high word.
    if (TToolRecord* record = AsRecord(handle); record && Tracking)
        SendMessageW(Tooltip(*record), TTM_TRACKPOSITION, 0, MAKELPARAM(x, y));
}

void HintManagerStartUp()
{
    if (!processManager)
        processManager = new TZOHintManager;
}

void HintManagerShutDown()
{
    delete processManager;
    processManager = nullptr;
}

#endif

// Null before start-up and after shut-down.
TZOHintManager* HintManager() { return processManager; }
