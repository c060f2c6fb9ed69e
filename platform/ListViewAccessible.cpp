// The rows of a list view as simple children of its client object, and the
// focus and selection events for them.
#include "platform/Accessible.h"
#include <commctrl.h>
#include <oleacc.h>
#include "platform/Control.h"

namespace zo {

namespace {

// What a message may have moved. Row numbers compare only while the count
// stays: a message that added or removed rows renumbered them.
struct RowMarks {
    explicit RowMarks(HWND list)
        : Count(ListView_GetItemCount(list)),
          Focused(ListView_GetNextItem(list, -1, LVNI_FOCUSED)),
          FirstSelected(ListView_GetNextItem(list, -1, LVNI_SELECTED)),
          Selected(static_cast<int>(ListView_GetSelectedCount(list))) {}
    int Count, Focused, FirstSelected, Selected;
};

// The messages with which the view moves its focus or selection.
bool MayMoveRows(UINT msg, WPARAM wp) {
    switch (msg) {
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case LVM_SETITEMSTATE:
    case LVM_SETITEMA:
    case LVM_SETITEMW:
        return true;
    case WM_MOUSEMOVE:  // dragging a band over the rows
        return (wp & (MK_LBUTTON | MK_RBUTTON)) != 0;
    default:
        return false;
    }
}

void RaiseRowEvent(HWND list, DWORD event, int row) { NotifyWinEvent(event, list, OBJID_CLIENT, row + 1); }

void RaiseMoves(HWND list, const RowMarks& before, const RowMarks& after) {
    if (after.Count != before.Count) return;
    if (after.Focused != before.Focused && after.Focused >= 0 && GetFocus() == list)
        RaiseRowEvent(list, EVENT_OBJECT_FOCUS, after.Focused);
    if (after.FirstSelected == before.FirstSelected && after.Selected == before.Selected) return;
    if (after.Selected == 1) RaiseRowEvent(list, EVENT_OBJECT_SELECTION, after.FirstSelected);
    else NotifyWinEvent(EVENT_OBJECT_SELECTIONWITHIN, list, OBJID_CLIENT, CHILDID_SELF);
}

class ListViewRows final : public AccessibleChildren {
public:
    explicit ListViewRows(HWND list) : list_(list) {}

    long Count() const override { return ListView_GetItemCount(list_); }
    long Role() const override { return ROLE_SYSTEM_LISTITEM; }

    // The first column's text; the view cuts it at the buffer, so the buffer
    // grows until the text fits with room to spare.
    std::wstring Name(long index) const override {
        std::wstring text(64, L'\0');
        for (;;) {
            LVITEMW item{};
            item.pszText = &text[0];
            item.cchTextMax = static_cast<int>(text.size());
            const auto n = static_cast<size_t>(
                SendMessageW(list_, LVM_GETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
            if (n + 1 < text.size()) {
                text.resize(n);
                return text;
            }
            text.resize(text.size() * 2);
        }
    }

    // Focused only while the view has the keyboard focus; rows scrolled out
    // of the client area are off screen.
    long State(long index) const override {
        const UINT item = ListView_GetItemState(list_, index, LVIS_SELECTED | LVIS_FOCUSED);
        long state = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
        if (!(GetWindowLongW(list_, GWL_STYLE) & LVS_SINGLESEL))
            state |= STATE_SYSTEM_MULTISELECTABLE | STATE_SYSTEM_EXTSELECTABLE;
        if (item & LVIS_SELECTED) state |= STATE_SYSTEM_SELECTED;
        if ((item & LVIS_FOCUSED) && GetFocus() == list_) state |= STATE_SYSTEM_FOCUSED;
        RECT row = Bounds(index), client, shown;
        GetClientRect(list_, &client);
        if (!IsWindowVisible(list_)) state |= STATE_SYSTEM_INVISIBLE;
        else if (!IntersectRect(&shown, &row, &client)) state |= STATE_SYSTEM_OFFSCREEN | STATE_SYSTEM_INVISIBLE;
        return state;
    }

    RECT Location(long index) const override {
        RECT r = Bounds(index);
        MapWindowPoints(list_, nullptr, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    long At(POINT screen) const override {
        LVHITTESTINFO hit{};
        hit.pt = screen;
        ScreenToClient(list_, &hit.pt);
        const int row = ListView_HitTest(list_, &hit);
        return row >= 0 && (hit.flags & LVHT_ONITEM) ? row : -1;
    }

    long Focused() const override { return ListView_GetNextItem(list_, -1, LVNI_FOCUSED); }

    std::vector<long> Selected() const override {
        std::vector<long> rows;
        for (int row = -1; (row = ListView_GetNextItem(list_, row, LVNI_SELECTED)) >= 0;) rows.push_back(row);
        return rows;
    }

    bool Select(long index, long flags) override {
        if (flags & ~(SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION)) return false;
        if (flags & SELFLAG_TAKEFOCUS) {
            SetFocus(list_);
            ListView_SetItemState(list_, index, LVIS_FOCUSED, LVIS_FOCUSED);
        }
        if (flags & SELFLAG_TAKESELECTION) {
            ListView_SetItemState(list_, -1, 0, LVIS_SELECTED);
            ListView_SetItemState(list_, index, LVIS_SELECTED, LVIS_SELECTED);
        }
        if (flags) ListView_EnsureVisible(list_, index, FALSE);
        return true;
    }

    bool Watches(UINT msg, WPARAM wp) const override { return msg == WM_SETFOCUS || MayMoveRows(msg, wp); }

    LRESULT Around(UINT msg, WPARAM wp, const std::function<LRESULT()>& handle) override {
        if (msg == WM_SETFOCUS) {
            // The system names the view; a reader wants the row.
            const LRESULT r = handle();
            const int focused = ListView_GetNextItem(list_, -1, LVNI_FOCUSED);
            if (focused >= 0 && GetFocus() == list_) RaiseRowEvent(list_, EVENT_OBJECT_FOCUS, focused);
            return r;
        }
        const RowMarks before(list_);
        const LRESULT r = handle();
        if (IsWindow(list_)) RaiseMoves(list_, before, RowMarks(list_));
        return r;
    }

private:
    RECT Bounds(long index) const {
        RECT r{};
        ListView_GetItemRect(list_, index, &r, LVIR_BOUNDS);
        return r;
    }

    HWND list_;
};

}  // namespace

void ExposeListViewRows(Control& list) {
    HWND wnd = list.Handle();
    if (!wnd) return;
    list.Accessible.Role = ROLE_SYSTEM_LIST;
    list.Accessible.Children = std::make_shared<ListViewRows>(wnd);
}

}  // namespace zo
