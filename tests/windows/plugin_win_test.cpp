// The OvalKey plug-in's window base: children are kept anchored by their
// parent from the change of its client size, and the size and handle points.

#include "WinFixture.h"

namespace {

using PluginWinTest = FormTest;

TEST_F(PluginWinTest, ParentKeepsItsChildrenAnchored)
{
    struct Case {
        const char* name;
        uint8_t left, top, right, bottom;
        int maxWidth;
        RECT expected;  // child bounds after the form grew by 100 x 60
    } cases[] = {
        {"left+top stay", 1, 1, 0, 0, 0, {10, 20, 110, 70}},
        {"left+right stretch", 1, 1, 1, 0, 0, {10, 20, 210, 70}},
        {"right only moves", 0, 1, 1, 0, 0, {110, 20, 210, 70}},
        {"bottom only moves", 1, 0, 0, 1, 0, {10, 80, 110, 130}},
        {"stretch held by max width", 1, 1, 1, 0, 150, {10, 20, 160, 70}},
    };
    std::vector<TestWin*> children;
    for (const auto& c : cases) {
        TestWin* child = AddAnchoredChild(c.left, c.top, c.right, c.bottom);
        child->MaxWidth = c.maxWidth;
        children.push_back(child);
    }
    Form->Control->SetSize(500, 360);
    for (size_t i = 0; i < children.size(); ++i)
        ExpectRect(children[i]->Control, cases[i].expected, cases[i].name);
}

TEST_F(PluginWinTest, SizePointsAndHandle)
{
    TestWin* child = AddChild(10, 10, 80, 60);
    TData value;
    MakeInteger(value, 33);
    child->doWidth(value, 0);
    MakeInteger(value, 44);
    child->doHeight(value, 0);
    EXPECT_EQ(33, child->Control->Width());
    EXPECT_EQ(44, child->Control->Height());
    EXPECT_EQ(80, child->Width) << "the property keeps its value";

    TData handle;
    child->Handle(handle, 0);
    EXPECT_EQ(dkInteger, handle.Kind);
    EXPECT_EQ(reinterpret_cast<intptr_t>(child->Control->Handle()), handle.IntValue);
}

TEST_F(PluginWinTest, DoVisibleShowsAndHidesTheForm)
{
    TData value;
    MakeInteger(value, 0);
    Form->doVisible(value, 0);
    EXPECT_FALSE(IsWindowVisible(Form->Control->Handle()));
    MakeString(value, "0");  // any value but the integer 0 means visible
    Form->doVisible(value, 0);
    EXPECT_TRUE(IsWindowVisible(Form->Control->Handle()));
    EXPECT_TRUE(Form->Visible);
}

}  // namespace
