// The client object of a window as an accessibility client reads it, in this
// process or from another one.
#pragma once
#include <windows.h>
#include <oleacc.h>

#include <string>

// Holds one COM reference from constructor to destructor and forbids copying, since two holders
// would release it twice. If the lookup fails the object tests false, the readers return their
// failure values and operator-> gives null, so test it before using the arrow.
class ClientObject {
public:
    explicit ClientObject(HWND wnd, long id = OBJID_CLIENT)
    {
        if (FAILED(AccessibleObjectFromWindow(wnd, id, IID_IAccessible, reinterpret_cast<void**>(&acc_))))
            acc_ = nullptr;
    }
    ClientObject(const ClientObject&) = delete;
    ClientObject& operator=(const ClientObject&) = delete;
    ~ClientObject()
    {
        if (acc_)
            acc_->Release();
    }
    explicit operator bool() const { return acc_ != nullptr; }
    IAccessible* operator->() const { return acc_; }
    IAccessible* Get() const { return acc_; }

    // CHILDID_SELF is 0 and means the object itself; list rows count from 1, so row 0 is Child(1).
    static VARIANT Child(long id = CHILDID_SELF)
    {
        VARIANT v;
        v.vt = VT_I4;
        v.lVal = id;
        return v;
    }

    // -1 when the object does not answer.
    long Role(long child = CHILDID_SELF) const { return Int(&IAccessible::get_accRole, child); }
    long State(long child = CHILDID_SELF) const { return Int(&IAccessible::get_accState, child); }
    // "<failed>" when the object does not answer.
    std::wstring Name(long child = CHILDID_SELF) const { return Text(&IAccessible::get_accName, child); }
    std::wstring Value() const { return Text(&IAccessible::get_accValue, CHILDID_SELF); }
    std::wstring Description() const { return Text(&IAccessible::get_accDescription, CHILDID_SELF); }
    std::wstring DefaultAction() const { return Text(&IAccessible::get_accDefaultAction, CHILDID_SELF); }
    HRESULT DoDefaultAction() const { return acc_ ? acc_->accDoDefaultAction(Child()) : E_FAIL; }

private:
    using IntGetter = HRESULT (STDMETHODCALLTYPE IAccessible::*)(VARIANT, VARIANT*);
    using TextGetter = HRESULT (STDMETHODCALLTYPE IAccessible::*)(VARIANT, BSTR*);

    long Int(IntGetter get, long child) const
    {
        VARIANT v;
        VariantInit(&v);
        // An answer that is not VT_I4 counts as no answer.
        if (!acc_ || FAILED((acc_->*get)(Child(child), &v)) || v.vt != VT_I4)
            return -1;
        return v.lVal;
    }
    std::wstring Text(TextGetter get, long child) const
    {
        BSTR text = nullptr;
        // S_FALSE is a success code, so an object without a text yields an empty string and not
        // "<failed>".
        if (!acc_ || FAILED((acc_->*get)(Child(child), &text)))
            return L"<failed>";
        // The length comes from the BSTR itself, so a null character inside the text does not cut
        // it short.
        std::wstring out = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
        // SysFreeString accepts null, so the path without a text needs no test.
        SysFreeString(text);
        return out;
    }

    IAccessible* acc_ = nullptr;
};
