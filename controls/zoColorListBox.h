#pragma once
// TZOColorListBox: a list view of colours, each row a swatch and a name,
// that reports the colour the user picks and can keep the chosen colours at
// the top of the list.

#include "platform/StringList.h"
#include "windows/Win.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// ---------------------------------------------------------------- palettes

struct TNamedColor {
    const char* Name;
    uint32_t Value;  // 0x00BBGGRR, or 0x80000000 + a system colour index
};

constexpr int StandardColorCount = 47;
constexpr int NamedColorCount = 218;
extern const TNamedColor StandardColors[StandardColorCount];
extern const TNamedColor NamedColors[NamedColorCount];

struct TColorEntry {
    std::string Name;
    uint32_t Value = 0;
};

// Hexadecimal reading: an optional "$", then digits up to the first other
// character; no digits give 0.
uint32_t ReadHexColor(const std::string& text);
// Exchanges the lowest and the third byte (0xRRGGBB <-> 0xBBGGRR).
uint32_t SwapRedBlueBytes(uint32_t value);
// One line of an own colour list, "name=value"; a line without "=" is both
// the name and the value.
TColorEntry ParseColorLine(const std::string& line, bool swapRedBlue);

// ---------------------------------------------------------------- swatch

// A 16 x 16 icon: the colour inside a one-pixel black frame, fully opaque.
class TColorIcon {
public:
    explicit TColorIcon(uint32_t color);
    ~TColorIcon();
    TColorIcon(const TColorIcon&) = delete;
    TColorIcon& operator=(const TColorIcon&) = delete;

    HICON Icon = nullptr;  // owned
};

// Adds one swatch per colour, each the picture of TColorIcon's icon, to a
// 16 x 16 image list. False when the pictures could not be made or added.
bool AddSwatches(HIMAGELIST list, const std::vector<uint32_t>& colors);

// ---------------------------------------------------------------- element

class TZOColorListBox : public TZOWin {
public:
    explicit TZOColorListBox(PControl parent);
    ~TZOColorListBox() override;

    // Properties, written by the container before Init.
    std::string CustomColors;   // "name=hex" lines; empty: a built-in palette
    bool SwapRedBlue = false;   // CustomColors values are written 0xRRGGBB
    bool History = false;       // keep chosen colours at the top
    int32_t HistorySize = 0;
    uint8_t Palette = 0;        // 0 the standard colours, other values the named ones

    TEventPoint onColor;
    TEventPoint onChoose;

    void Init() override;                                // slot 15
    void MouseDblClick(zo::MouseEvent& mouse) override;  // slot 10

    // Run-time state.
    zo::StringList Definitions;
    std::unique_ptr<zo::StringList> Remembered;  // names, oldest first
    int32_t RememberedCount = 0;
    uint32_t LastColor = 0;
    std::string SelectedText;

    // Rows (history rows first, newest at the top).
    int RowCount() const;
    std::string RowCaption(int row) const;
    uint32_t RowColor(int row) const;
    int RowImage(int row) const;
    int SelectedRow() const;
    HIMAGELIST Images() const { return ImageList; }

    // Installed on the list view's click and item-change notifications.
    void ListClick();
    void SelectionChanged();

private:
    HWND ListWindow() const;
    bool AddRow(const std::string& name, uint32_t color, std::vector<uint32_t>& swatches);
    void Remember(int row, const std::string& name, uint32_t color);
    void HandleNotify(const NMHDR& header);

    HIMAGELIST ImageList = nullptr;  // owned: the view shares it and never frees it
};
