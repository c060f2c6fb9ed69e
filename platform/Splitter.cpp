/*
 * Lets the user resize an aligned control by dragging a bar beside it. Pressing the left button
 * records the pointer, the previous control's size and the available room. Each move computes a
 * new size from those starting values, applies it and realigns the parent, so clamped steps leave
 * no drift. Both neighbours are found through the parent's child order, which therefore decides
 * what is resized.
 */
#include "platform/Splitter.h"
#include <algorithm>

namespace zo {

Splitter::Splitter(Control* parent, int minPrev, int minNext)
    : bar_(Control::NewCustom(parent)), minPrev_(minPrev), minNext_(minNext) {
    bar_->OnMouseDown = [this](Control&, MouseEvent& e) { if (e.Button == mbLeft) BeginDrag(e); };
    bar_->OnMouseMove = [this](Control&, MouseEvent& e) { if (dragging_) Drag(e); };
    bar_->OnMouseUp = [this](Control&, MouseEvent&) { EndDrag(); };
}

bool Splitter::Horizontal() const {
    const Align a = bar_->GetAlign();
    return a == Align::Left || a == Align::Right;
}

// Walks back from the bar to the nearest visible sibling with the same alignment, or gives null.
Control* Splitter::PrevControl() const {
    const auto& siblings = bar_->Parent()->Children();
    auto self = std::find(siblings.begin(), siblings.end(), bar_.get());
    for (auto it = self; it != siblings.begin();) {
        --it;
        if ((*it)->GetAlign() == bar_->GetAlign() && (*it)->Visible()) return *it;
    }
    return nullptr;
}

Control* Splitter::NextControl() const {
    const auto& siblings = bar_->Parent()->Children();
    auto self = std::find(siblings.begin(), siblings.end(), bar_.get());
    // Unlike in PrevControl, any alignment but None qualifies.
    for (auto it = self; it != siblings.end(); ++it)
        if (it != self && (*it)->GetAlign() != Align::None && (*it)->Visible()) return *it;
    return nullptr;
}

// What the previous control can grow by: the next control's size along the
// drag, or without one the free space between the bar and the far edge.
int Splitter::Room() const {
    if (const Control* next = NextControl()) return Along(*next);
    const Control& parent = *bar_->Parent();
    const RECT margins = parent.Margins();
    switch (bar_->GetAlign()) {
    case Align::Left: return parent.ClientWidth() - margins.right - (bar_->Left() + bar_->Width());
    case Align::Right: return bar_->Left() - margins.left;
    case Align::Top: return parent.ClientHeight() - margins.bottom - (bar_->Top() + bar_->Height());
    case Align::Bottom: return bar_->Top() - margins.top;
    default: return 0;
    }
}

int Splitter::DraggedSize(Align align, int prevSize, int room, int delta, int minPrev, int minNext) {
    // A bar on the right or bottom of its control grows it when dragged back.
    const int grow = (align == Align::Right || align == Align::Bottom) ? -delta : delta;
    // With prevSize 200, room 300 and minNext 50, growth stops at 450.
    int size = std::min(prevSize + grow, prevSize + room - minNext);
    // Applied last, so minPrev wins when both limits cannot be met.
    return std::max(size, minPrev);
}

POINT Splitter::ScreenPoint(const MouseEvent& e) const {
    POINT p{e.X, e.Y};
    // Screen coordinates stay comparable while realigning moves the bar under the pointer.
    ClientToScreen(bar_->Handle(), &p);
    return p;
}

void Splitter::BeginDrag(const MouseEvent& e) {
    Control* prev = PrevControl();
    if (!prev) return;
    dragging_ = true;
    start_ = ScreenPoint(e);
    startSize_ = Along(*prev);
    // Must date from the same moment as startSize_, since the drag itself changes the room.
    startRoom_ = Room();
    // Keeps mouse moves coming when the pointer leaves the bar.
    SetCapture(bar_->Handle());
}

void Splitter::Drag(const MouseEvent& e) {
    Control* prev = PrevControl();
    if (!prev) return;
    const POINT p = ScreenPoint(e);
    const int delta = Horizontal() ? p.x - start_.x : p.y - start_.y;
    const int size = DraggedSize(bar_->GetAlign(), startSize_, startRoom_, delta, minPrev_, minNext_);
    // Past a limit the size stays put, so the parent need not be realigned.
    if (size == Along(*prev)) return;
    if (Horizontal()) prev->SetWidth(size);
    else prev->SetHeight(size);
    bar_->Parent()->Realign();
}

void Splitter::EndDrag() {
    if (!dragging_) return;
    dragging_ = false;
    if (GetCapture() == bar_->Handle()) ReleaseCapture();
}

}  // namespace zo
