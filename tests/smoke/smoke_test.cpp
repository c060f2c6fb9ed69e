/*
 * Checks that narrow literals are stored as one-byte Windows-1251 text and that the system can
 * create a window.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
TEST(Smoke, Cp1251) { const char* s = "Тест"; EXPECT_EQ(4u, strlen(s)); EXPECT_EQ('\xD2', s[0]); }
TEST(Smoke, Window) { HWND h = CreateWindowW(L"STATIC", L"x", WS_POPUP, 0,0,10,10,0,0,0,0); EXPECT_NE(nullptr, h); DestroyWindow(h); }
int main(int c, char** v) { testing::InitGoogleTest(&c, v); return RUN_ALL_TESTS(); }
