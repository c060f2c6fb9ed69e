#pragma once
// Base of every generated child container. A child container owns the
// elements of its scheme and frees them in reverse creation order in its
// destructor; the creating TZOMultiElement deletes it through this base.

class TZOWin;
class TZOEditMulti;

class TClassMultiBase {
public:
    TClassMultiBase() = default;
    TClassMultiBase(const TClassMultiBase&) = delete;
    TClassMultiBase& operator=(const TClassMultiBase&) = delete;
    virtual ~TClassMultiBase() = default;

    TZOWin* Control = nullptr;          // the scheme's top window element
    TZOEditMulti* EditMulti = nullptr;  // handed back to the creator
};
