// Splitter bar: a custom control aligned like the control before it; dragging
// it with the left button resizes that control, so that neither it nor the
// next aligned control becomes smaller than its minimum size.
#pragma once
#include <memory>
#include "platform/Control.h"

namespace zo {

class Splitter {
public:
    // The bar is created in parent after its existing children, so it
    // follows the last of them in the alignment order.
    Splitter(Control* parent, int minPrev, int minNext);
    Splitter(const Splitter&) = delete;
    Splitter& operator=(const Splitter&) = delete;

    Control& Bar() { return *bar_; }
    int MinPrev() const { return minPrev_; }
    int MinNext() const { return minNext_; }

    // The control the bar resizes (the nearest earlier sibling with the bar's
    // alignment) and the next aligned sibling after the bar; null when none.
    Control* PrevControl() const;
    Control* NextControl() const;

    // Model of a drag: the size of the previous control after the pointer
    // moved by delta pixels (towards right or bottom positive), from prevSize
    // at the start, with room pixels that the next control (or the free
    // space) could give up.
    static int DraggedSize(Align align, int prevSize, int room, int delta, int minPrev, int minNext);

private:
    void BeginDrag(const MouseEvent& e);
    void Drag(const MouseEvent& e);
    void EndDrag();
    bool Horizontal() const;  // a bar between left / right neighbours
    int Along(const Control& c) const { return Horizontal() ? c.Width() : c.Height(); }
    POINT ScreenPoint(const MouseEvent& e) const;
    int Room() const;

    std::unique_ptr<Control> bar_;
    int minPrev_, minNext_;
    bool dragging_ = false;
    POINT start_{};
    int startSize_ = 0;
    int startRoom_ = 0;
};

}  // namespace zo
