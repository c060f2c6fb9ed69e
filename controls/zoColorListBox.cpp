/*
 * Fills a one-column list view with named colours, each beside a 16 x 16 swatch, and reports the
 * colour the user picks. Init takes the rows from the custom definitions or from one of two
 * palettes, collects their colours and adds all swatches as one strip, so that a palette row and
 * its image share a number. Each row carries its colour in the item's lParam. Selection changes
 * and clicks end in ListClick, where LastColor holds back repeats; a double click reports a choice
 * and, with History on, puts a remembered row on top.
 */
#include "controls/zoColorListBox.h"

#include "platform/DibBitmap.h"
#include "platform/Gdi.h"
#include "platform/Text.h"

#include <algorithm>

// ---------------------------------------------------------------- palettes

const TNamedColor StandardColors[StandardColorCount] = {
    {"Black", 0x00000000},
    {"Maroon", 0x00000080},
    {"Green", 0x00008000},
    {"Olive", 0x00008080},
    {"Navy", 0x00800000},
    {"Purple", 0x00800080},
    {"Teal", 0x00808000},
    {"Gray", 0x00808080},
    {"Silver", 0x00C0C0C0},
    {"Red", 0x000000FF},
    {"Lime", 0x0000FF00},
    {"Yellow", 0x0000FFFF},
    {"Blue", 0x00FF0000},
    {"Fuchsia", 0x00FF00FF},
    {"Aqua", 0x00FFFF00},
    {"White", 0x00FFFFFF},
    {"MoneyGreen", 0x00C0DCC0},
    {"SkyBlue", 0x00F0CAA6},
    {"Cream", 0x00F0FBFF},
    {"MedGray", 0x00A4A0A0},
    {"ActiveBorder", 0x8000000A},
    {"ActiveCaption", 0x80000002},
    {"AppWorkSpace", 0x8000000C},
    {"Background", 0x80000001},
    {"BtnFace", 0x8000000F},
    {"BtnHighlight", 0x80000014},
    {"BtnShadow", 0x80000010},
    {"BtnText", 0x80000012},
    {"CaptionText", 0x80000009},
    {"Default", 0x20000000},
    {"GrayText", 0x80000011},
    {"Highlight", 0x8000000D},
    {"HighlightText", 0x8000000E},
    {"InactiveBorder", 0x8000000B},
    {"InactiveCaption", 0x80000003},
    {"InactiveCaptionText", 0x80000013},
    {"InfoBk", 0x80000018},
    {"InfoText", 0x80000017},
    {"Menu", 0x80000004},
    {"MenuText", 0x80000007},
    {"None", 0x1FFFFFFF},
    {"ScrollBar", 0x80000000},
    {"3DDkShadow", 0x80000015},
    {"3DLight", 0x80000016},
    {"Window", 0x80000005},
    {"WindowFrame", 0x80000006},
    {"WindowText", 0x80000008},
};

// Stored values, blue in the high byte of the six digits.
const TNamedColor NamedColors[NamedColorCount] = {
    {"Air Force Blue", 0xA88A5D},
    {"Alice Blue", 0xFFF8F0},
    {"Alizarin Crimson", 0x3626E3},
    {"Almond", 0xCDDEEF},
    {"Amaranth", 0x502BE5},
    {"Amber", 0x00BFFF},
    {"American Rose", 0x3E03FF},
    {"Amethyst", 0xCC6699},
    {"Antiflash White", 0xF4F3F2},
    {"Antique White", 0xD7EBFA},
    {"Apple Green", 0x00B68D},
    {"Asparagus", 0x5BA07B},
    {"Aqua", 0xFFFF00},
    {"Aquamarine", 0xD4FF7F},
    {"Army Green", 0x20534B},
    {"Arsenic", 0x4B443B},
    {"Azure", 0xFF7F00},
    {"Battleship Grey", 0x828484},
    {"Beige", 0xDCF5F5},
    {"Bistre", 0x1F2B3D},
    {"Bittersweet", 0x5E6FFE},
    {"Black", 0x000000},
    {"Blond", 0xBEF0FA},
    {"Blue", 0xFF0000},
    {"Bondi Blue", 0xB69500},
    {"Boston University Red", 0x0000CC},
    {"Brass", 0x42A6B5},
    {"Bright green", 0x00FF66},
    {"Bright turquoise", 0xDEE808},
    {"Bright violet", 0xCD00CD},
    {"Bronze", 0x327FCD},
    {"Brown", 0x004B96},
    {"Buff", 0x82DCF0},
    {"Burgundy", 0x200090},
    {"Burnt Orange", 0x0055CC},
    {"Burnt Sienna", 0x5174E9},
    {"Burnt umber", 0x24338A},
    {"Camel", 0x6B9AC1},
    {"Camouflage green", 0x6B8678},
    {"Canonical aubergine  Canonical", 0x532977},
    {"Cardinal", 0x3A1EC4},
    {"Carmine", 0x180096},
    {"Carrot", 0x2191ED},
    {"Celadon", 0xAFE1AC},
    {"Cerise", 0x6331DE},
    {"Cerulean", 0xA77B00},
    {"Cerulean blue", 0xBE522A},
    {"Chartreuse", 0x00FF7F},
    {"Chestnut", 0x5C5CCD},
    {"Chocolate", 0x1E69D2},
    {"Cinnamon", 0x003F7B},
    {"Cobalt", 0xAB4700},
    {"Copper", 0x3373B8},
    {"Coral", 0x507FFF},
    {"Corn", 0x5DECFB},
    {"Cornflower blue", 0xED9564},
    {"Cream", 0xD0FDFF},
    {"Crimson", 0x3C14DC},
    {"Cyan", 0xFFFF00},
    {"Dark blue", 0x8B0000},
    {"Dark brown", 0x214365},
    {"Dark cerulean", 0x7E4508},
    {"Dark chestnut", 0x606998},
    {"Dark coral", 0x455BCD},
    {"Dark goldenrod", 0x0B86B8},
    {"Dark green", 0x203201},
    {"Dark Indigo", 0x620031},
    {"Dark Khaki", 0x6BB7BD},
    {"Dark Olive", 0x326855},
    {"Dark pastel green", 0x3CC003},
    {"Dark Peach", 0xB9DAFF},
    {"Dark pink", 0x8054E7},
    {"Dark salmon", 0x7A96E9},
    {"Dark Scarlet", 0x190356},
    {"Dark slate gray", 0x4F4F2F},
    {"Dark spring green", 0x457217},
    {"Dark tan", 0x518191},
    {"Dark tangerine", 0x12A8FF},
    {"Dark Tea Green", 0xADDBBA},
    {"Dark turquoise", 0x626011},
    {"Dark violet", 0x893142},
    {"Deep pink", 0x9314FF},
    {"Deep sky blue", 0xFFBF00},
    {"Denim", 0xBD6015},
    {"Dodger blue", 0xFF901E},
    {"Emerald", 0x78C850},
    {"Eggplant", 0x660099},
    {"Fawn", 0x70AAE5},
    {"Fern green", 0x42794F},
    {"Fire brick", 0x2222B2},
    {"Flax", 0x82DCEE},
    {"Fuchsia", 0xFF00FF},
    {"Gamboge", 0x0F9BE4},
    {"Gold", 0x00D7FF},
    {"Goldenrod", 0x20A5DA},
    {"Gray", 0x808080},
    {"Grayasparagus", 0x455946},
    {"GrayTea Green", 0xBADACA},
    {"Green", 0x00FF00},
    {"Greenyellow", 0x2FFFAD},
    {"Gradus Blue", 0xFF7D00},
    {"Heliotrope", 0xFF73DF},
    {"Hot pink", 0xC00FFC},
    {"Indigo", 0x82004B},
    {"International orange", 0x004FFF},
    {"Indian Red", 0x5C5CCD},
    {"Jade", 0x6BA800},
    {"Khaki", 0x91B0C3},
    {"Kiwi", 0x3FE58E},
    {"Lavender", 0xFAE6E6},
    {"Lavender Blush", 0xF5F0FF},
    {"Lemon", 0x10E9FD},
    {"Lemon Cream", 0xCDFAFF},
    {"Light brown", 0x3F85CD},
    {"Lilac", 0xC8A2C8},
    {"Lime", 0x00FFCC},
    {"Linen", 0xE6F0FA},
    {"Lawn Green", 0x00FC7C},
    {"Magenta", 0xFF00FF},
    {"Malachite", 0x51DA0B},
    {"Maroon", 0x000080},
    {"Mauve", 0x663399},
    {"Midnight Blue", 0x663300},
    {"Mint Green", 0x98FF98},
    {"Moss green", 0xADDFAD},
    {"Mulberry", 0x8C4BC5},
    {"Mustard", 0x58DBFF},
    {"Navajo white", 0xADDEFF},
    {"Navy", 0x800000},
    {"Ochre", 0x2277CC},
    {"Old Gold", 0x3BB5CF},
    {"Olive", 0x008080},
    {"Olive Drab", 0x238E6B},
    {"Orange", 0x00A5FF},
    {"Orchid", 0xD670DA},
    {"Old Lace", 0xE6F5FD},
    {"Pale Blue", 0xEEEEAF},
    {"Pale brown", 0x547698},
    {"Pale carmine", 0x3540AF},
    {"Pale chestnut", 0xAFADDD},
    {"Pale cornflower blue", 0xEFCDAB},
    {"Pale magenta", 0xE584F9},
    {"Pale mauve", 0x666699},
    {"Pale pink", 0xDDDAFA},
    {"Pale redviolet", 0x9370DB},
    {"Pale Sandy Brown", 0xABBDDA},
    {"Pale yellow", 0x82DCF0},
    {"Pang", 0xECFCC7},
    {"Papaya whip", 0xD5EFFF},
    {"Pastel green", 0x77DD77},
    {"Pastel pink", 0xDCD1FF},
    {"Peach", 0xB4E5FF},
    {"Peachorange", 0x99CCFF},
    {"Peachyellow", 0xADDFFA},
    {"Pear", 0x31E2D1},
    {"Periwinkle", 0xFFCCCC},
    {"Persian blue", 0xFF0066},
    {"Pine Green", 0x6F7901},
    {"Pink", 0xCBC0FF},
    {"Pinkorange", 0x6699FF},
    {"Plum", 0x660066},
    {"Powder blue", 0x993300},
    {"Puce   (.)", 0x9988CC},
    {"Prussian blue", 0x533100},
    {"Pumpkin", 0x1875FF},
    {"Purple", 0x800080},
    {"Raw umber", 0x124A73},
    {"Red", 0x0000FF},
    {"Redviolet", 0x8515C7},
    {"Robin egg blue", 0xCCCC00},
    {"Royal Blue", 0xE16941},
    {"Russet", 0x575A75},
    {"Rust", 0x0E41B7},
    {"Rosy Brown", 0x8F8FBC},
    {"Safety Orange", 0x0099FF},
    {"Saffron", 0x30C4F4},
    {"Sapphire", 0x672508},
    {"Sana", 0x4396F3},
    {"Salmon", 0x698CFF},
    {"Sandy brown", 0x60A4F4},
    {"Sangria", 0x0A0092},
    {"Scarlet", 0x0024FF},
    {"School bus yellow", 0x00D8FF},
    {"Sea Green", 0x578B2E},
    {"Seashell", 0xEEF5FF},
    {"Selective yellow", 0x00BAFF},
    {"Sepia", 0x144270},
    {"Silver", 0xC0C0C0},
    {"Slate gray", 0x908070},
    {"Spring Green", 0x7FFF00},
    {"Steel blue", 0xB48246},
    {"Swamp green", 0x8EB7AC},
    {"Tan", 0x8CB4D2},
    {"Tenne", 0x0057CD},
    {"Tangerine", 0x00CCFF},
    {"Tea Green", 0xC0F0D0},
    {"Teal", 0x808000},
    {"Thistle", 0xD8BFD8},
    {"Turquoise", 0xC8D530},
    {"Tyrian purple", 0x3C0266},
    {"Transport Red", 0x0506CC},
    {"Tomato", 0x4763FF},
    {"Ultramarine", 0x8F0A12},
    {"United Nations Blue", 0xE5925B},
    {"Ubuntu orange  Ubuntu", 0x1448DD},
    {"Vanilla", 0xABE5F3},
    {"Vermilion", 0x3442E3},
    {"Violet", 0xFF008B},
    {"Violeteggplant", 0x991199},
    {"Viridian", 0x6D8240},
    {"Wheat", 0xB3DEF5},
    {"White", 0xFFFFFF},
    {"Wisteria", 0xDCA0C9},
    {"Wine", 0x372F72},
    {"Xanadu", 0x788673},
    {"Yellow", 0x00FFFF},
    {"Zinnwaldite", 0xAFC2EB},
    {"Zaffre", 0xA81400},
};

// Reads hexadecimal digits after an optional '$' and stops at the first other character: "$1A"
// gives 1 * 16 + 10 = 26. Text without a leading digit gives 0. Beyond eight digits the value
// wraps, so the last eight count.
uint32_t ReadHexColor(const std::string& text)
{
    uint32_t value = 0;
    for (size_t i = (!text.empty() && text[0] == '$') ? 1 : 0; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            break;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    return value;
}

// Exchanges the lowest and the third byte and keeps the other two: 0x00123456 becomes 0x00563412.
// Applying it twice gives the value back.
uint32_t SwapRedBlueBytes(uint32_t value)
{
    return (value & 0xFF00FF00u) | ((value & 0xFFu) << 16) | ((value >> 16) & 0xFFu);
}

// A definition reads name, '=', hex value: "Red=$0000FF" gives 0x0000FF, or 0xFF0000 when the
// bytes are swapped.
TColorEntry ParseColorLine(const std::string& line, bool swapRedBlue)
{
    // A copy to work on, because CutToken takes the name off the front and leaves the value
    // behind.
    std::string rest = line;
    TColorEntry entry;
    entry.Name = CutToken(rest, '=');
    entry.Value = ReadHexColor(rest);
    if (swapRedBlue)
        entry.Value = SwapRedBlueBytes(entry.Value);
    return entry;
}

// ---------------------------------------------------------------- swatch

namespace {

// Has to agree with the 16 x 16 that Init passes to ImageList_Create, since the strip is cut up by
// the list's image width.
constexpr int kSwatchSize = 16;

// One swatch into a 32-bit picture: the colour inside a one-pixel frame of
// zero pixels.
void DrawSwatch(uint8_t* topLeft, int stride, uint32_t color)
{
    const COLORREF rgb = zo::ResolveColor(color);
    // A COLORREF has red in its low byte, a 32-bit DIB pixel has blue there, so the channels are
    // put together anew: COLORREF 0x000080, a dark red, becomes pixel 0x00800000.
    const uint32_t inner = (GetRValue(rgb) << 16) | (GetGValue(rgb) << 8) | GetBValue(rgb);
    for (int y = 0; y < kSwatchSize; ++y) {
        // The stride is that of the whole picture, not of the swatch, which lets the same loop
        // draw a single icon or one cell of the strip.
        auto* pixel = reinterpret_cast<uint32_t*>(topLeft + y * stride);
        for (int x = 0; x < kSwatchSize; ++x)
            pixel[x] = (x > 0 && x < kSwatchSize - 1 && y > 0 && y < kSwatchSize - 1) ? inner : 0;
    }
}

}  // namespace

// The mask is all zero bits: every pixel comes from the colour bitmap, so a
// white swatch stays white instead of turning into a see-through hole.
TColorIcon::TColorIcon(uint32_t color)
{
    zo::DibBitmap picture(kSwatchSize, kSwatchSize, 32);
    // One bit a pixel makes 16 * 16 / 8 = 32 bytes. A row takes two bytes, which meets the word
    // alignment CreateBitmap expects.
    static const uint8_t kClearMask[kSwatchSize * kSwatchSize / 8] = {};
    const zo::Bitmap mask(CreateBitmap(kSwatchSize, kSwatchSize, 1, 1, kClearMask));
    // Leaves without assigning Icon; the destructor destroys an icon only when the handle is not
    // null.
    if (picture.Empty() || !mask)
        return;
    DrawSwatch(picture.ScanLine(0), picture.Stride(), color);
    ICONINFO icon{};
    icon.fIcon = TRUE;
    icon.hbmMask = mask;
    icon.hbmColor = picture.Handle();
    // CreateIconIndirect copies both bitmaps, so picture and mask may be freed when the
    // constructor returns. The icon itself belongs to this object.
    Icon = CreateIconIndirect(&icon);
}

// The same pictures as the icons, side by side in one strip and added in one
// call: under Wine making and adding an icon costs about two milliseconds a
// row, which made the swatches most of the program's start-up.
bool AddSwatches(HIMAGELIST list, const std::vector<uint32_t>& colors)
{
    // No colours means nothing to add, which counts as success; a section of width 0 could not be
    // created.
    if (colors.empty())
        return true;
    const int width = kSwatchSize * static_cast<int>(colors.size());
    BITMAPINFO info{};
    // The negative height makes the rows run from the top down, the order in which DrawSwatch
    // writes them.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -kSwatchSize, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const zo::Bitmap strip(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!strip)
        return false;
    // Swatch i starts 16 pixels of 4 bytes, or 64 bytes, after the one before it, so number 3
    // begins at byte 192 of the top row.
    for (size_t i = 0; i < colors.size(); ++i)
        DrawSwatch(static_cast<uint8_t*>(bits) + 4 * kSwatchSize * i, 4 * width, colors[i]);
    // The list cuts the strip into images of its own width, so one call adds as many images as
    // there are colours, in their order. It copies the pixels, and the strip can go afterwards.
    // The result is the first new index, or -1 on failure.
    return ImageList_Add(list, strip, nullptr) >= 0;
}

TColorIcon::~TColorIcon()
{
    if (Icon)
        DestroyIcon(Icon);
}

// ---------------------------------------------------------------- element

namespace {

constexpr char kHistoryPrefix[] = "-History ";
// sizeof counts the closing null as well, hence the 1 taken off: the prefix has 9 characters.
constexpr size_t kHistoryPrefixLength = sizeof(kHistoryPrefix) - 1;

// A remembered row's caption without its prefix; other captions as they are.
std::string WithoutHistoryPrefix(const std::string& caption)
{
    // The leading dash alone marks a remembered row. "-History Red" gives "Red", and a dashed
    // caption no longer than the prefix gives an empty string.
    if (caption.empty() || caption[0] != '-')
        return caption;
    return caption.size() > kHistoryPrefixLength ? caption.substr(kHistoryPrefixLength) : std::string();
}

}  // namespace

TZOColorListBox::TZOColorListBox(PControl parent) : TZOWin(parent) {}

// Cuts the ties to the window before the image list is freed. Control is null when Init never ran.
TZOColorListBox::~TZOColorListBox()
{
    if (Control) {
        // The handler captured this object, so a notification arriving later must not find it.
        Control->OnNotify = nullptr;
        // The window may be gone already. If it still exists, it has to let go of the image list
        // before the list is destroyed below.
        if (!ControlDestroyed && Control->Handle())
            ListView_SetImageList(Control->Handle(), nullptr, LVSIL_SMALL);
    }
    if (ImageList)
        ImageList_Destroy(ImageList);
}

// Null before Init. RowCount and SelectedRow test for that; RowColor and RowImage send to the null
// handle, get 0 back and take their failure return.
HWND TZOColorListBox::ListWindow() const { return Control ? Control->Handle() : nullptr; }

// Creates the window, fills it with redrawing off, and connects the notifications last. The rows
// depend on the properties as they stand now: CustomColors, SwapRedBlue, Palette, Color and Width.
void TZOColorListBox::Init()
{
    // LVS_SHAREIMAGELISTS keeps the list view from destroying the image list with itself; that is
    // the destructor's task.
    Control = zo::Control::NewListView(ParentControl, WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT |
                                                          LVS_ALIGNLEFT | LVS_SHAREIMAGELISTS)
                  .release();
    const HWND list = Control->Handle();
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
    TZOWin::Init();
    Definitions.SetText(CustomColors);

    ImageList = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
    Control->SetStyle(Control->Style() | LVS_NOCOLUMNHEADER);
    // The window, the area behind the text and the image list each have a background of their own.
    // All three get the same colour, or the rows would show patches.
    const COLORREF background = zo::ResolveColor(Color);
    ImageList_SetBkColor(ImageList, background);
    ListView_SetBkColor(list, background);
    ListView_SetTextBkColor(list, background);

    // Keeps the list from repainting after every inserted row. It has to be paired with the TRUE
    // below.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    // In report view rows appear only when there is a column, so one is inserted even though its
    // header is hidden.
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
    column.fmt = LVCFMT_LEFT;
    column.cx = Width - 22;
    // The structure wants a writable pointer, but inserting a column only reads the text.
    column.pszText = const_cast<wchar_t*>(L"1");
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    ListView_SetColumnWidth(list, 0, Width - 22);

    bool added = true;
    std::vector<uint32_t> swatches;
    // Custom definitions take the place of both palettes; Palette matters only when there are
    // none.
    if (Definitions.Count() > 0) {
        for (const std::string& line : Definitions.Items()) {
            const TColorEntry entry = ParseColorLine(line, SwapRedBlue);
            // The assignment inside the condition is meant: it keeps the result for the check
            // after the loop and stops at the first row that fails.
            if (!(added = AddRow(entry.Name, entry.Value, swatches)))
                break;
        }
    } else {
        const TNamedColor* first = Palette ? NamedColors : StandardColors;
        const int count = Palette ? NamedColorCount : StandardColorCount;
        for (const TNamedColor* c = first; added && c != first + count; ++c)
            added = AddRow(c->Name, c->Value, swatches);
    }
    // Runs even after a failed row: swatches then holds a colour for each row that did get in, and
    // those still need their images.
    if (!AddSwatches(ImageList, swatches))
        added = false;
    if (!added)
        ShowDebugText("Error");

    ListView_SetImageList(list, ImageList, LVSIL_SMALL);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    // Turning redraw back on does not paint what changed in the meantime, so the whole window is
    // invalidated.
    Control->Invalidate();

    // Connected only now, so that notifications caused by filling the list do not reach
    // HandleNotify and report a colour nobody picked.
    Control->OnNotify = [this](zo::Control&, NMHDR& header, LRESULT&) {
        HandleNotify(header);
        return false;
    };
}

// Changing the selection can bring several LVN_ITEMCHANGED messages, one for the row left and one
// for the row entered. SelectionChanged has to cope with a moment in which no row is selected.
void TZOColorListBox::HandleNotify(const NMHDR& header)
{
    switch (header.code) {
    case NM_CLICK:
    case NM_RCLICK:
        ListClick();
        break;
    case LVN_ITEMCHANGED:
        // Only state changes can move the selection; changes of text, image or lParam are passed
        // over.
        if (reinterpret_cast<const NMLISTVIEW&>(header).uChanged & LVIF_STATE)
            SelectionChanged();
        break;
    default:
        break;
    }
}

// The row's swatch is collected in swatches; Init adds them all at once.
bool TZOColorListBox::AddRow(const std::string& name, uint32_t color, std::vector<uint32_t>& swatches)
{
    // The count before the insertion is the index of the new last row. It also serves as the image
    // index, because swatches gains one colour for each row added.
    const int row = RowCount();
    std::wstring text = zo::Widen1251(name);
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = row;
    item.pszText = text.data();
    item.iImage = row;
    // The colour travels with the item, so it stays right when remembered rows push the item down.
    item.lParam = static_cast<LPARAM>(color);
    if (SendMessageW(ListWindow(), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)) < 0)
        return false;
    // Reached only after a successful insertion, or later rows would point at the wrong image.
    swatches.push_back(color);
    return true;
}

// ---------------------------------------------------------------- rows

int TZOColorListBox::RowCount() const
{
    return ListWindow() ? ListView_GetItemCount(ListWindow()) : 0;
}

// Gives an empty string for a row out of range, -1 included; SelectionChanged counts on that. A
// caption longer than 255 characters is cut to fit the buffer.
std::string TZOColorListBox::RowCaption(int row) const
{
    if (row < 0 || row >= RowCount())
        return std::string();
    wchar_t buffer[256] = L"";
    LVITEMW item{};
    item.iSubItem = 0;
    item.pszText = buffer;
    item.cchTextMax = static_cast<int>(sizeof(buffer) / sizeof(buffer[0]));
    SendMessageW(ListWindow(), LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    return zo::Narrow1251(buffer);
}

// Returns 0 when the row cannot be read. That is also the value of black, so a 0 alone does not
// prove that the row is missing.
uint32_t TZOColorListBox::RowColor(int row) const
{
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    if (row < 0 || !SendMessageW(ListWindow(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)))
        return 0;
    return static_cast<uint32_t>(item.lParam);
}

// Returns -1 for a row that cannot be read, since 0 is a valid image.
int TZOColorListBox::RowImage(int row) const
{
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    if (row < 0 || !SendMessageW(ListWindow(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)))
        return -1;
    return item.iImage;
}

int TZOColorListBox::SelectedRow() const
{
    // Starting from -1 searches from the first row on; the result is -1 again when nothing is
    // selected.
    return ListWindow() ? ListView_GetNextItem(ListWindow(), -1, LVNI_SELECTED) : -1;
}

// ---------------------------------------------------------------- input

void TZOColorListBox::ListClick()
{
    const uint32_t color = RowColor(SelectedRow());
    // The comparison is by value, not by row. In the named palette Aqua and Cyan are both
    // 0xFFFF00, so going from one to the other sends nothing.
    if (color != LastColor) {
        LastColor = color;
        SendInteger(onColor, static_cast<int32_t>(color));
    }
}

// Moving the selection reports the new row once; a row with the colour that
// was reported last reports nothing.
void TZOColorListBox::SelectionChanged()
{
    // The prefix is dropped before comparing, so moving from the row "Red" to "-History Red"
    // counts as the same name.
    const std::string name = WithoutHistoryPrefix(RowCaption(SelectedRow()));
    // An empty name means that no row is selected at this moment; an equal name is a further
    // message about a change already handled.
    if (name.empty() || name == SelectedText)
        return;
    SelectedText = name;
    ListClick();
}

// Reports the choice and, with History on, remembers it. Row, colour and caption are read first,
// because Remember inserts at the top and shifts the row numbers.
void TZOColorListBox::MouseDblClick(zo::MouseEvent& mouse)
{
    TZOWin::MouseDblClick(mouse);
    const int row = SelectedRow();
    const uint32_t color = RowColor(row);
    SelectedText = RowCaption(row);
    if (History && row >= 0) {
        if (!Remembered)
            Remembered = std::make_unique<zo::StringList>();
        // A double click on a remembered row only strips the prefix and adds no second entry. On
        // an empty string index 0 yields the null character, so the test also holds for a row
        // without a caption.
        if (SelectedText[0] == '-')
            SelectedText = WithoutHistoryPrefix(SelectedText);
        else if (Remembered->IndexOf(SelectedText) < 0)
            Remember(row, SelectedText, color);
    }
    // Sent on each double click; there is no comparison with LastColor as in ListClick.
    SendInteger(onChoose, static_cast<int32_t>(color));
}

// The new row goes to the top with the image of its palette row. Past
// HistorySize the oldest remembered colour goes: its row is the lowest of the
// remembered rows and its name the first of Remembered, so the two stay in step.
void TZOColorListBox::Remember(int row, const std::string& name, uint32_t color)
{
    // Added before the row exists, and taken back below if the insertion fails, so that the names
    // and the remembered rows keep the same count.
    Remembered->Add(name);
    std::wstring text = zo::Widen1251(kHistoryPrefix + name);
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = 0;
    item.pszText = text.data();
    // The remembered rows above push the palette rows down, and the subtraction undoes that: with
    // 2 remembered, row 7 has image 5. It must use the count from before this row is added, and
    // the row must be a palette row, which the caller sees to.
    item.iImage = row - RememberedCount;
    item.lParam = static_cast<LPARAM>(color);
    if (SendMessageW(ListWindow(), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)) < 0) {
        Remembered->Delete(Remembered->Count() - 1);
        return;
    }
    ++RememberedCount;
    // A negative size counts as 0, and the row just inserted is then removed again at once.
    const int32_t limit = std::max<int32_t>(HistorySize, 0);
    // With a limit of 3 and A, B, C remembered, the rows read C, B, A. Adding D makes them D, C,
    // B, A: row 3 and name 0 are both A, and both go. The loop also removes several when
    // HistorySize has been lowered in between.
    while (RememberedCount > limit) {
        ListView_DeleteItem(ListWindow(), RememberedCount - 1);
        Remembered->Delete(0);
        --RememberedCount;
    }
}
