/*
 * Runs the application's message loop, its forms and its timers with real windows and checks how
 * they start and end. The tests share one current Application per process; making a form brings it
 * into being and the end of Run takes it away. Hooks drive the steps from inside a running loop:
 * OnIdle closes the forms in turn, and OnShow arranges the end of a modal form. The timer tests
 * have no Run and get their ticks by pumping messages.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <memory>
#include "common/Pump.h"
#include "platform/Application.h"
#include "platform/Control.h"
#include "platform/Timer.h"

using namespace zo;

TEST(Application, RunEndsWhenTheApplicationsFormClosesAndTakesTheWindowsAlong) {
    // Drops an Application left by an earlier test in this process, so that the first form made
    // below becomes its main form.
    Application::Destroy();
    auto main = Control::NewForm(nullptr, "Main");
    auto second = Control::NewForm(nullptr, "Second");
    auto child = Control::NewCustom(main.get());
    Application* app = Application::Current();
    ASSERT_NE(nullptr, app);
    EXPECT_EQ(main.get(), app->MainForm());
    EXPECT_EQ(main.get(), app->FirstForm());
    EXPECT_EQ(app->Handle(), GetWindow(main->Handle(), GW_OWNER));
    app->SetCaption("Test controls");
    EXPECT_EQ("Test controls", app->Caption());
    main->SetVisible(true);
    second->SetVisible(true);
    int idles = 0;
    // Works as a small script, one step per idle. The closes are posted, so the loop handles them
    // after this handler has returned. If closing the second form ended the loop, the count would
    // stop at 1 and the check after Run would fail.
    app->OnIdle = [&] {
        if (++idles == 1) {
            PostMessageW(second->Handle(), WM_CLOSE, 0, 0);  // a secondary form only hides
        } else if (idles == 2) {
            EXPECT_FALSE(second->Visible());
            EXPECT_NE(nullptr, second->Handle());
            PostMessageW(main->Handle(), WM_CLOSE, 0, 0);
        }
    };
    // Saved before Run, because the application object is gone afterwards and app must not be used
    // again.
    HWND appWnd = app->Handle();
    app->Run();
    EXPECT_GE(idles, 2);
    EXPECT_EQ(nullptr, Application::Current());
    EXPECT_FALSE(IsWindow(appWnd));
    // The Control objects are still owned by this test; only their windows are gone, so the
    // handles read null.
    EXPECT_EQ(nullptr, main->Handle());
    EXPECT_EQ(nullptr, second->Handle());
    EXPECT_EQ(nullptr, child->Handle());
}

TEST(Application, CurrentFormIsTheActiveOne) {
    auto a = Control::NewForm(nullptr, "A");
    auto b = Control::NewForm(nullptr, "B");
    a->SetVisible(true);
    b->SetVisible(true);
    SetActiveWindow(a->Handle());
    zotest::PumpPending();
    EXPECT_EQ(a.get(), Application::Current()->CurrentForm());
    SetActiveWindow(b->Handle());
    zotest::PumpPending();
    EXPECT_EQ(b.get(), Application::Current()->CurrentForm());
}

TEST(Application, ModalFormRunsUntilEndModalAndDisablesTheOthers) {
    auto main = Control::NewForm(nullptr, "Main");
    auto dialog = Control::NewForm(main.get(), "Dialog");
    main->SetVisible(true);
    // ShowModal returns only after the form has ended, so something inside its loop must end it.
    // The timer starts disabled and OnShow switches it on.
    Timer t(10, false);
    bool checked = false;
    t.OnTimer = [&](Timer& self) {
        self.SetEnabled(false);
        checked = dialog->IsModal() && main->ModalChild() == dialog.get() && !IsWindowEnabled(main->Handle()) &&
                  dialog->Visible();
        dialog->EndModal(7);
    };
    dialog->OnShow = [&](Control&) { t.SetEnabled(true); };
    EXPECT_EQ(7, dialog->ShowModal());
    EXPECT_TRUE(checked);
    EXPECT_FALSE(dialog->IsModal());
    EXPECT_EQ(nullptr, main->ModalChild());
    EXPECT_TRUE(IsWindowEnabled(main->Handle()));
    EXPECT_FALSE(dialog->Visible());

    dialog->OnShow = [&](Control& d) { PostMessageW(d.Handle(), WM_CLOSE, 0, 0); };
    EXPECT_EQ(-1, dialog->ShowModal()) << "closing a modal form ends it with -1";
}

TEST(Timer, TicksFromTheLoopAndStopsWhenDisabled) {
    int ticks = 0;
    Timer t(10);
    t.OnTimer = [&](Timer&) { ++ticks; };
    zotest::PumpFor(40);
    EXPECT_EQ(0, ticks) << "a timer starts disabled";
    t.SetEnabled(true);
    ASSERT_TRUE(zotest::PumpUntil([&] { return ticks >= 3; }));
    t.SetEnabled(false);
    int stopped = ticks;
    // Six intervals of 10 ms, long enough for a timer that was still running to add a tick.
    zotest::PumpFor(60);
    EXPECT_EQ(stopped, ticks);
    t.SetInterval(5);  // disabled stays disabled
    zotest::PumpFor(30);
    EXPECT_EQ(stopped, ticks);
    EXPECT_EQ(5u, t.Interval());
}

TEST(Timer, MayBeFreedFromItsOwnTick) {
    auto t = std::make_unique<Timer>(5, true);
    int ticks = 0;
    // The count goes up first, because reset destroys the timer whose OnTimer holds this lambda.
    t->OnTimer = [&](Timer&) { ++ticks; t.reset(); };
    ASSERT_TRUE(zotest::PumpUntil([&] { return !t; }));
    zotest::PumpFor(30);
    EXPECT_EQ(1, ticks);
}
