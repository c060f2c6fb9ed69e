#include <gtest/gtest.h>
#include <windows.h>
#include "platform/FormFixture.h"

using namespace zo;

namespace {

struct Bounds {
    int left, top, width, height;
    bool operator==(const Bounds& o) const {
        return left == o.left && top == o.top && width == o.width && height == o.height;
    }
};

std::ostream& operator<<(std::ostream& os, const Bounds& b) {
    return os << "(" << b.left << "," << b.top << " " << b.width << "x" << b.height << ")";
}

Bounds Of(const Control& c) { return Bounds{c.Left(), c.Top(), c.Width(), c.Height()}; }

}  // namespace

// Client 300 x 200, margins 5/6/7/8, spacing 3: top and bottom strips take
// the full inner width, left and right the height between them, the client
// control the rest.
TEST_F(FormTest, AlignmentHonoursMarginsAndSpacing) {
    form->SetClientSize(300, 200);
    form->SetMargins(5, 6, 7, 8);
    form->SetChildSpacing(3);
    auto client = Control::NewCustom(form.get());
    auto top = Control::NewCustom(form.get());
    auto left = Control::NewCustom(form.get());
    auto bottom = Control::NewCustom(form.get());
    auto right = Control::NewCustom(form.get());
    auto free = Control::NewCustom(form.get());
    top->SetSize(10, 20);
    bottom->SetSize(10, 30);
    left->SetSize(40, 10);
    right->SetSize(50, 10);
    free->SetBounds(11, 12, 13, 14);
    client->SetAlign(Align::Client);
    top->SetAlign(Align::Top);
    left->SetAlign(Align::Left);
    bottom->SetAlign(Align::Bottom);
    right->SetAlign(Align::Right);
    // inner rect: x 5..293, y 6..192
    EXPECT_EQ((Bounds{5, 6, 288, 20}), Of(*top));
    EXPECT_EQ((Bounds{5, 162, 288, 30}), Of(*bottom));
    EXPECT_EQ((Bounds{5, 29, 40, 130}), Of(*left));
    EXPECT_EQ((Bounds{243, 29, 50, 130}), Of(*right));
    EXPECT_EQ((Bounds{48, 29, 192, 130}), Of(*client));
    EXPECT_EQ((Bounds{11, 12, 13, 14}), Of(*free));

    form->SetClientSize(400, 250);  // the parent's resize realigns
    EXPECT_EQ((Bounds{5, 6, 388, 20}), Of(*top));
    EXPECT_EQ((Bounds{5, 212, 388, 30}), Of(*bottom));
    EXPECT_EQ((Bounds{343, 29, 50, 180}), Of(*right));
    EXPECT_EQ((Bounds{48, 29, 292, 180}), Of(*client));

    bottom->SetHeight(40);  // an aligned child's own resize realigns too
    EXPECT_EQ((Bounds{5, 202, 388, 40}), Of(*bottom));
    EXPECT_EQ((Bounds{48, 29, 292, 170}), Of(*client));

    top->SetVisible(false);  // hidden children take no room
    EXPECT_EQ((Bounds{48, 6, 292, 193}), Of(*client));
}

TEST_F(FormTest, ConstraintsHoldOnEverySizeChange) {
    auto c = Control::NewCustom(form.get());
    c->SetConstraints(30, 0, 0, 100);
    c->SetBounds(0, 0, 10, 150);
    EXPECT_EQ(30, c->Width());
    EXPECT_EQ(100, c->Height());
    SetWindowPos(c->Handle(), nullptr, 0, 0, 500, 20, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(500, c->Width());  // no maximum width
    EXPECT_EQ(20, c->Height());  // no minimum height
    c->SetAlign(Align::Client);  // alignment is bound by them as well
    EXPECT_EQ(100, c->Height());
}

TEST_F(FormTest, BoundsAreInParentClientCoordinates) {
    auto group = Control::NewGroupBox(form.get(), "g");
    group->SetBounds(20, 30, 150, 100);
    auto inner = Control::NewCustom(group.get());
    inner->SetBounds(4, 5, 6, 7);
    EXPECT_EQ((Bounds{4, 5, 6, 7}), Of(*inner));
    EXPECT_EQ((Bounds{20, 30, 150, 100}), Of(*group));
    EXPECT_EQ((Bounds{100, 100, 320, 240}), Of(*form));  // forms: screen coordinates
    form->SetClientSize(200, 100);
    EXPECT_EQ(200, form->ClientWidth());
    EXPECT_EQ(100, form->ClientHeight());
    EXPECT_GT(form->Height(), 100);  // caption and frame on top
}
