#include "platform/Accessible.h"
#include <oleacc.h>
#include "platform/Control.h"
#include "platform/Text.h"

namespace zo {

namespace {

bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

HRESULT ToBstr(const std::string& text, BSTR* out) {
    if (!out) return E_POINTER;
    std::wstring wide = Widen1251(text);
    *out = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// Delegates everything to the standard proxy of the window except what the
// window's provider answers. The provider is looked up on every call: a
// client may keep the object after the control is gone, and then only the
// proxy answers (and says the window is gone).
class ProxyAccessible final : public IAccessible {
public:
    ProxyAccessible(HWND wnd, IAccessible* proxy) : wnd_(wnd), proxy_(proxy) {}

    // IUnknown. Interfaces beyond IAccessible (IOleWindow, IEnumVARIANT,
    // IServiceProvider) are the proxy's own.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        return proxy_->QueryInterface(iid, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        LONG n = InterlockedDecrement(&refs_);
        if (n == 0) delete this;
        return static_cast<ULONG>(n);
    }

    // IDispatch: the proxy's type information describes IAccessible as well.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override { return proxy_->GetTypeInfoCount(n); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT i, LCID lcid, ITypeInfo** info) override {
        return proxy_->GetTypeInfo(i, lcid, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT n, LCID lcid, DISPID* ids) override {
        return proxy_->GetIDsOfNames(iid, names, n, lcid, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* error, UINT* argError) override {
        return proxy_->Invoke(id, iid, lcid, flags, params, result, error, argError);
    }

    // IAccessible: the overridden answers.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
        return Text(child, &AccessibleProvider::Name, out, &IAccessible::get_accName);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override {
        return Text(child, &AccessibleProvider::Value, out, &IAccessible::get_accValue);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
        return Text(child, &AccessibleProvider::Description, out, &IAccessible::get_accDescription);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override {
        return Text(child, &AccessibleProvider::DefaultAction, out, &IAccessible::get_accDefaultAction);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
        const AccessibleProvider* p = Provider(child);
        if (!p || !p->Role) return proxy_->get_accRole(child, out);
        if (!out) return E_POINTER;
        out->vt = VT_I4;
        out->lVal = p->Role;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override {
        HRESULT hr = proxy_->get_accState(child, out);
        const AccessibleProvider* p = Provider(child);
        if (FAILED(hr) || !p || !p->State || out->vt != VT_I4) return hr;
        out->lVal |= p->State();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        const AccessibleProvider* p = Provider(child);
        if (!p || !p->DoDefaultAction) return proxy_->accDoDefaultAction(child);
        p->DoDefaultAction();
        return S_OK;
    }

    // IAccessible: the proxy's answers.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** out) override { return proxy_->get_accParent(out); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* out) override { return proxy_->get_accChildCount(out); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        return proxy_->get_accChild(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* out) override {
        return proxy_->get_accHelp(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        return proxy_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override {
        return proxy_->get_accKeyboardShortcut(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override { return proxy_->get_accFocus(out); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override { return proxy_->get_accSelection(out); }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        return proxy_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* x, LONG* y, LONG* w, LONG* h, VARIANT child) override {
        return proxy_->accLocation(x, y, w, h, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG dir, VARIANT start, VARIANT* out) override {
        return proxy_->accNavigate(dir, start, out);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* out) override {
        return proxy_->accHitTest(x, y, out);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return proxy_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return proxy_->put_accValue(child, value);
    }

private:
    ~ProxyAccessible() { proxy_->Release(); }

    // The provider answers for the object itself only.
    const AccessibleProvider* Provider(const VARIANT& child) const {
        if (!IsSelf(child)) return nullptr;
        Control* c = Control::FromHandle(wnd_);
        return c && c->Accessible ? &c->Accessible : nullptr;
    }

    using TextMember = std::function<std::string()> AccessibleProvider::*;
    using ProxyText = HRESULT (STDMETHODCALLTYPE IAccessible::*)(VARIANT, BSTR*);
    HRESULT Text(VARIANT child, TextMember member, BSTR* out, ProxyText fallback) {
        const AccessibleProvider* p = Provider(child);
        if (!p || !(p->*member)) return (proxy_->*fallback)(child, out);
        return ToBstr((p->*member)(), out);
    }

    LONG refs_ = 1;
    HWND wnd_;
    IAccessible* proxy_;  // owned reference
};

}  // namespace

LRESULT AccessibleObjectResult(HWND wnd, WPARAM wp, LPARAM lp) {
    if (static_cast<LONG>(lp) != OBJID_CLIENT) return 0;
    IAccessible* proxy = nullptr;
    if (FAILED(CreateStdAccessibleObject(wnd, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&proxy))))
        return 0;
    auto* object = new ProxyAccessible(wnd, proxy);
    LRESULT result = LresultFromObject(IID_IAccessible, wp, object);
    object->Release();
    return result > 0 ? result : 0;
}

void NotifyAccessible(HWND wnd, DWORD event) {
    if (wnd) NotifyWinEvent(event, wnd, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace zo
