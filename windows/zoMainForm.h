#pragma once
// TZOMainForm: the window element of a top-level form. The first one created
// makes the application object and is the application's form (its close ends
// the program); any further one is a secondary form that closing only hides.

#include "platform/DibBitmap.h"
#include "windows/Win.h"

#include <vector>

class TZOMainForm : public TZOWin {
public:
    using TFormProc = void (TZOMainForm::*)();
    using TSaveProc = void (TZOMainForm::*)(bool save);

    explicit TZOMainForm(PControl parent);
    ~TZOMainForm() override;

    bool OwnsApplication = false;
    bool FirstShowDone = false;
    PControl ReturnFocus = nullptr;     // re-activated when this form closes; not owned
    zo::DibBitmap Background;           // drawn under the form's children when not empty
    TControlAccessor FollowTarget;      // the form followed on the inner message
    int32_t FollowDX = 0;
    int32_t FollowDY = 0;
    bool DragAnywhere = false;
    uint8_t AlphaBlend = 255;           // 255: an ordinary opaque window
    uint8_t WindowState = 0;            // at the first show: 0 normal, 1 minimised, 2 maximised
    TSaveProc SavePositionProc = nullptr;
    std::string PositionKey;            // registry key under HKCU\Software, or "file.ini\section"
    bool ClientSized = false;           // Width and Height give the client area
    TFormProc PlaceProc = nullptr;
    TEventPoint CloseQuery;             // data point: non-zero refuses a user close
    TEventPoint onActivate;
    TEventPoint onDeactivate;
    TEventPoint onCreate;
    TEventPoint onClose;

    void SetCaption(const std::string& text);
    // n from 0 to 9 picks a row of the frame table; larger values are ignored.
    void SetFrameStyle(int n);
    // Null: the parent's icon, else the application's, else "MAINICON".
    void SetIcon(HICON icon);
    void SetHideFromTaskbar(bool hide);

    void MouseDown(zo::MouseEvent& mouse) override;
    bool WindowMessage(MSG& message, LRESULT& result) override;
    void Shown() override;
    void Init() override;

#if !ZO_PLUGIN
    // Called once by the program entry on the application's form.
    void Start();
    void CenterOnScreen();
#endif
#if ZO_OVALKEY
    void doVisible(TData& data, uint16_t index);
#endif

    // Position keeping, chosen by Init from PositionKey.
    void SavePositionRegistry(bool save);
    void SavePositionIni(bool save);

private:
    void StartHandler();
    // Answers true when the close is handled here and the form stays.
    bool CloseProcedure(bool userClose);
    void NotifyFollowers();
    void ApplyAlphaBlend();

    HWND listedWindow_ = nullptr;       // this form's entry in SecondaryForms()
};

// The message posted to secondary forms when a form with NotifyMoves moves
// ("inner message", registered once per process).
UINT InnerMessage();

// Window handles of all secondary forms, in the order they were initialised.
std::vector<HWND>& SecondaryForms();
