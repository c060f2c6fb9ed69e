/*
 * Gives accessibility clients an object for a control's window that mixes the control's own
 * answers with those of the system's standard proxy. AccessibleObjectResult creates the proxy,
 * wraps it and hands the wrapper out as a message result; from then on the client's references
 * keep both alive. Each overridden query looks up the control's provider, or its list of children,
 * through the window handle, and falls back to the proxy where the control supplies nothing.
 * Children are counted from 0 on the provider's side and from 1 on the client's, so ids are
 * shifted by one at this border. NotifyAccessible is the opposite direction: it tells clients that
 * an answer has changed.
 */
#include "platform/Accessible.h"
#include <oleacc.h>
#include <algorithm>
#include <utility>
#include "platform/Control.h"
#include "platform/Text.h"

namespace zo {

namespace {

// A VARIANT of another type, such as VT_DISPATCH, does not count as the object itself, whatever
// its bits hold.
bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// The string in out belongs to the caller, who frees it with SysFreeString. Empty text still
// yields an allocated, zero-length string and S_OK.
HRESULT ToBstr(const std::wstring& text, BSTR* out) {
    if (!out) return E_POINTER;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT ToBstr(const std::string& text, BSTR* out) { return ToBstr(Widen1251(text), out); }

// Overwrites out without clearing it, so it must not hold anything that needs releasing.
HRESULT ToInt(long value, VARIANT* out) {
    if (!out) return E_POINTER;
    out->vt = VT_I4;
    out->lVal = value;
    return S_OK;
}

// The object is the client's from the first reference; the last Release
// deletes it.
template <class Interface>
class RefCounted : public Interface {
public:
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because refs_ no longer exists once the object has deleted
        // itself.
        LONG n = InterlockedDecrement(&refs_);
        if (n == 0) delete this;
        return static_cast<ULONG>(n);
    }

protected:
    // Protected, so outside code cannot delete the object and has to go through Release; virtual,
    // so that the derived destructor runs as well.
    virtual ~RefCounted() = default;

private:
    LONG refs_ = 1;
};

// The child ids of a selection of several children.
class IdEnumerator final : public RefCounted<IEnumVARIANT> {
public:
    // The ids are handed to the client as they are, so they must already be counted from 1. The
    // start position is there for Clone.
    explicit IdEnumerator(std::vector<long> ids, size_t at = 0) : ids_(std::move(ids)), at_(at) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IEnumVARIANT) return E_NOINTERFACE;
        *out = static_cast<IEnumVARIANT*>(this);
        AddRef();
        return S_OK;
    }
    // Delivers what is left and reports a short count with S_FALSE. With ids 2, 5, 7 and at_ 1,
    // asking for three gives 5 and 7, fetched 2 and at_ 3. Without fetched the caller could not
    // learn of a short count, so null is accepted there just for n up to 1.
    HRESULT STDMETHODCALLTYPE Next(ULONG n, VARIANT* out, ULONG* fetched) override {
        if (!out || (n > 1 && !fetched)) return E_POINTER;
        ULONG i = 0;
        for (; i < n && at_ < ids_.size(); ++i, ++at_) ToInt(ids_[at_], &out[i]);
        if (fetched) *fetched = i;
        return i == n ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG n) override {
        const size_t left = ids_.size() - at_;
        // Stops at the end, so at_ never passes ids_.size() and the unsigned subtraction above
        // cannot wrap. With three ids and at_ 1, Skip(5) moves to 3 and returns S_FALSE.
        at_ += std::min<size_t>(n, left);
        return n <= left ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override {
        at_ = 0;
        return S_OK;
    }
    // The copy has its own ids and continues from the current position; its initial reference goes
    // to the caller.
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** out) override {
        if (!out) return E_POINTER;
        *out = new IdEnumerator(ids_, at_);
        return S_OK;
    }

private:
    std::vector<long> ids_;
    size_t at_;
};

// Delegates everything to the standard proxy of the window except what the
// window's provider answers. The provider is looked up on every call: a
// client may keep the object after the control is gone, and then only the
// proxy answers (and says the window is gone).
class ProxyAccessible final : public RefCounted<IAccessible> {
public:
    // Takes over the caller's reference to proxy without an AddRef; the destructor gives it back.
    ProxyAccessible(HWND wnd, IAccessible* proxy, bool ownChildren)
        : wnd_(wnd), proxy_(proxy), ownChildren_(ownChildren) {}

    // IUnknown. Interfaces beyond IAccessible (IOleWindow, IServiceProvider,
    // and IEnumVARIANT unless the provider has the children) are the proxy's own.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        // These three must yield this wrapper and not the proxy, otherwise the client would bypass
        // the control's answers. IAccessible derives from IUnknown and IDispatch, so one pointer
        // serves for all three.
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        // The proxy would enumerate its own children; without the interface
        // clients count and ask get_accChild.
        if (iid == IID_IEnumVARIANT && ownChildren_) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        return proxy_->QueryInterface(iid, out);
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
        long i = 0;
        // With three children, id 2 asks for Name(1) and id 4 leaves i at -1, which is refused.
        // The object itself gives no part and goes on to Text.
        if (auto part = Element(child, i)) return i < 0 ? E_INVALIDARG : ToBstr(part->Name(i), out);
        return Text(child, &AccessibleProvider::Name, out, &IAccessible::get_accName);
    }
    // Child ids are not looked up among the provider's children here: Text finds no provider for
    // them and passes them to the proxy. The description and the default action work the same way.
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
        long i = 0;
        if (auto part = Element(child, i)) return i < 0 ? E_INVALIDARG : ToInt(part->Role(), out);
        const AccessibleProvider* p = Provider(child);
        // A Role of 0 counts as not set.
        if (!p || !p->Role) return proxy_->get_accRole(child, out);
        return ToInt(p->Role, out);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override {
        long i = 0;
        if (auto part = Element(child, i)) return i < 0 ? E_INVALIDARG : ToInt(part->State(i), out);
        // The proxy goes first because its state is the base: the provider's bits are added to it
        // and can't clear any that the proxy has set.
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
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* out) override {
        auto part = Children();
        if (!part) return proxy_->get_accChildCount(out);
        if (!out) return E_POINTER;
        *out = part->Count();
        return S_OK;
    }
    // The children are simple elements: no objects of their own.
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        long i = 0;
        auto part = Element(child, i);
        if (!part) return proxy_->get_accChild(child, out);
        if (i < 0) return E_INVALIDARG;
        if (!out) return E_POINTER;
        *out = nullptr;
        // S_FALSE with a null pointer is the MSAA answer for a simple element: the client goes on
        // using this object together with the child id.
        return S_FALSE;
    }
    // The proxy says whether the window has the focus; the child says where in it.
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override {
        HRESULT hr = proxy_->get_accFocus(out);
        auto part = Children();
        // Refined just when the proxy names the window itself. If no child has the focus (a
        // negative index), the answer stays CHILDID_SELF.
        if (part && hr == S_OK && IsSelf(*out)) {
            const long focused = part->Focused();
            if (focused >= 0) out->lVal = focused + 1;
        }
        return hr;
    }
    // The result's type depends on the number selected: none leaves VT_EMPTY with S_FALSE, one
    // gives a plain VT_I4 id, several give an enumerator. Indexes 0 and 2 become ids 1 and 3.
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override {
        auto part = Children();
        if (!part) return proxy_->get_accSelection(out);
        if (!out) return E_POINTER;
        VariantInit(out);
        std::vector<long> ids = part->Selected();
        if (ids.empty()) return S_FALSE;
        for (long& id : ids) ++id;
        if (ids.size() == 1) return ToInt(ids[0], out);
        out->vt = VT_UNKNOWN;
        // The enumerator's initial reference passes to the client inside the VARIANT, so it is not
        // released here.
        out->punkVal = new IdEnumerator(std::move(ids));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        long i = 0;
        auto part = Element(child, i);
        if (!part) return proxy_->accSelect(flags, child);
        return i >= 0 && part->Select(i, flags) ? S_OK : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* x, LONG* y, LONG* w, LONG* h, VARIANT child) override {
        long i = 0;
        auto part = Element(child, i);
        if (!part) return proxy_->accLocation(x, y, w, h, child);
        if (i < 0) return E_INVALIDARG;
        if (!x || !y || !w || !h) return E_POINTER;
        // IAccessible reports screen coordinates and nothing is converted here, so Location must
        // return a screen rectangle. Edges 10, 20, 110, 50 become x 10, y 20, width 100, height
        // 30.
        const RECT r = part->Location(i);
        *x = r.left;
        *y = r.top;
        *w = r.right - r.left;
        *h = r.bottom - r.top;
        return S_OK;
    }
    // First and last child from the object, next and previous among the
    // children; the proxy moves between windows and in every other direction.
    HRESULT STDMETHODCALLTYPE accNavigate(LONG dir, VARIANT start, VARIANT* out) override {
        auto part = Children();
        if (!part || start.vt != VT_I4) return proxy_->accNavigate(dir, start, out);
        const long count = part->Count();
        long target = 0;
        if (start.lVal == CHILDID_SELF && dir == NAVDIR_FIRSTCHILD) target = 1;
        else if (start.lVal == CHILDID_SELF && dir == NAVDIR_LASTCHILD) target = count;
        else if (start.lVal == CHILDID_SELF) return proxy_->accNavigate(dir, start, out);
        else if (start.lVal < 1 || start.lVal > count) return E_INVALIDARG;
        else if (dir == NAVDIR_NEXT) target = start.lVal + 1;
        else if (dir == NAVDIR_PREVIOUS) target = start.lVal - 1;
        else return proxy_->accNavigate(dir, start, out);
        if (!out) return E_POINTER;
        VariantInit(out);
        // Running off either end is no error: with three children, next from 3 gives 4 and
        // previous from 1 gives 0, and both return S_FALSE with an empty VARIANT. An empty list
        // ends here too, for the first child (1) and the last (0).
        return target >= 1 && target <= count ? ToInt(target, out) : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* out) override {
        HRESULT hr = proxy_->accHitTest(x, y, out);
        auto part = Children();
        if (part && hr == S_OK && IsSelf(*out)) {
            // The point is passed on in screen coordinates, as the client gave it. A negative
            // result means no child is hit and the window itself remains the answer.
            const long at = part->At(POINT{x, y});
            if (at >= 0) out->lVal = at + 1;
        }
        return hr;
    }

    // IAccessible: the proxy's answers.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** out) override { return proxy_->get_accParent(out); }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* out) override {
        return proxy_->get_accHelp(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        return proxy_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override {
        return proxy_->get_accKeyboardShortcut(child, out);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return proxy_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return proxy_->put_accValue(child, value);
    }

private:
    ~ProxyAccessible() override { proxy_->Release(); }

    // The result points into the Control, so use it within the current call and don't store it.
    const AccessibleProvider* Provider() const {
        Control* c = Control::FromHandle(wnd_);
        return c && c->Accessible ? &c->Accessible : nullptr;
    }

    // The provider answers for the object itself only.
    const AccessibleProvider* Provider(const VARIANT& child) const { return IsSelf(child) ? Provider() : nullptr; }

    // Returned as a shared_ptr so that the list stays alive until the calling method is done with
    // it, even if the provider lets go of it meanwhile.
    std::shared_ptr<AccessibleChildren> Children() const {
        const AccessibleProvider* p = Provider();
        return p ? p->Children : nullptr;
    }

    // The provider's children when child is a child id (index -1 for an id
    // past them); null for the object itself and when the proxy has the children.
    std::shared_ptr<AccessibleChildren> Element(const VARIANT& child, long& index) const {
        if (child.vt != VT_I4 || child.lVal == CHILDID_SELF) return nullptr;
        auto part = Children();
        if (part) index = child.lVal >= 1 && child.lVal <= part->Count() ? child.lVal - 1 : -1;
        return part;
    }

    using TextMember = std::function<std::string()> AccessibleProvider::*;
    using ProxyText = HRESULT (STDMETHODCALLTYPE IAccessible::*)(VARIANT, BSTR*);
    // One path for the text properties: member picks the provider's function, fallback the
    // matching proxy method. Only an unset function falls back; one that returns an empty string
    // has answered, and the client gets that empty text.
    HRESULT Text(VARIANT child, TextMember member, BSTR* out, ProxyText fallback) {
        const AccessibleProvider* p = Provider(child);
        if (!p || !(p->*member)) return (proxy_->*fallback)(child, out);
        return ToBstr((p->*member)(), out);
    }

    HWND wnd_;
    IAccessible* proxy_;  // owned reference
    // Fixed at creation so that QueryInterface gives the same answer about IEnumVARIANT for the
    // object's whole life, as COM requires.
    bool ownChildren_;    // the provider had children when the object was made
};

}  // namespace

LRESULT AccessibleObjectResult(HWND wnd, WPARAM wp, LPARAM lp) {
    // Only the low 32 bits are compared, because OBJID_CLIENT is negative and the upper half of a
    // 64-bit lParam may or may not carry its sign.
    if (static_cast<LONG>(lp) != OBJID_CLIENT) return 0;
    IAccessible* proxy = nullptr;
    if (FAILED(CreateStdAccessibleObject(wnd, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&proxy))))
        return 0;
    Control* c = Control::FromHandle(wnd);
    auto* object = new ProxyAccessible(wnd, proxy, c && c->Accessible.Children);
    LRESULT result = LresultFromObject(IID_IAccessible, wp, object);
    // Gives up the creator's reference, and must come after LresultFromObject, which takes its
    // own. If that call failed, this deletes the wrapper and with it releases the proxy.
    object->Release();
    // A negative value is an error HRESULT and is turned into 0, the same result as for an object
    // id not served here.
    return result > 0 ? result : 0;
}

// Clients may react by querying the object again, so the new state has to be in place before the
// call; the fader's Tick, for example, sets FadePos to 100 first, which switches its Name to the
// new text.
void NotifyAccessible(HWND wnd, DWORD event) {
    if (wnd) NotifyWinEvent(event, wnd, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace zo
