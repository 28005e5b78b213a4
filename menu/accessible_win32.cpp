/*
 * Answers accessibility clients that ask about the menu window, presenting its cells as simple
 * child elements of the client area. A request for the client object loads the system libraries
 * once, creates the platform's standard object for the window and wraps it in an object of our
 * own, which goes back to the client through the message result. Calls about the window itself
 * pass on to the standard object, while calls about a cell are answered from the window's current
 * record, looked up again on each call. When the keyboard selection moves, a focus event names the
 * cell by the same child id the object uses.
 */
#include "menu/accessible_win32.h"

#include <oleacc.h>

#include <optional>
#include <string>

#include "common/com_object_win32.h"
#include "common/profile_scan_win32.h"
#include "common/settings_names.h"
#include "common/system_library_win32.h"
#include "menu/caption_help.h"
#include "menu/geometry.h"
#include "resources/vimbrel/resource.h"

namespace vimbrel {

namespace {

// The functions of oleacc, ole32 and oleaut32 that the object needs, found
// at the first request.
struct Libraries {
    // Set before the first attempt, so a failed load is remembered and not tried again; later
    // requests then get the stored `ok`.
    bool tried = false;
    bool ok = false;
    decltype(&CreateStdAccessibleObject) create_std = nullptr;
    decltype(&LresultFromObject) lresult_from_object = nullptr;
    decltype(&SysAllocString) alloc_string = nullptr;
};
Libraries g_libraries;

// Loaded once and kept: objects handed out may be called until the end.
bool load_libraries() {
    Libraries& l = g_libraries;
    if (l.tried) return l.ok;
    l.tried = true;
    using CoInit = HRESULT(WINAPI*)(LPVOID, DWORD);
    // Needed just for this one call, so it stays a local and is not kept with the other entries.
    const auto co_initialize =
        library_entry<CoInit>(load_system_library("ole32.dll"), "CoInitializeEx");
    HMODULE oleacc = load_system_library("oleacc.dll");
    l.create_std = library_entry<decltype(l.create_std)>(oleacc, "CreateStdAccessibleObject");
    l.lresult_from_object =
        library_entry<decltype(l.lresult_from_object)>(oleacc, "LresultFromObject");
    l.alloc_string = library_entry<decltype(l.alloc_string)>(load_system_library("oleaut32.dll"),
                                                             "SysAllocString");
    // The object is handed over as a COM object: the thread must be in an
    // apartment, a single-threaded one since the window's thread answers.
    const bool apartment =
        co_initialize && SUCCEEDED(co_initialize(nullptr, COINIT_APARTMENTTHREADED));
    // All or nothing: with one entry missing no object is ever created, so the code that runs
    // inside an object calls these pointers without testing them. CoInitializeEx also succeeds,
    // with S_FALSE, on a thread already in a single-threaded apartment; a thread in a
    // multithreaded one makes it fail, and `ok` stays false.
    l.ok = apartment && l.create_std && l.lresult_from_object && l.alloc_string;
    return l.ok;
}

// Converts from the ANSI code page into a string the caller owns; nullptr when the conversion or
// the allocation fails. The length -1 makes the count include the closing NUL: "Run" gives n = 4,
// and `c_str()` then ends the copy after three characters.
BSTR to_bstr(const std::string& text) {
    const int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    if (n <= 0) return nullptr;
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), n);
    return g_libraries.alloc_string(wide.c_str());
}

// The name of cell k: the text its caption help shows.
std::optional<std::string> cell_name(const MenuWindow& w, int k) {
    // Built anew for each name asked for, so this object keeps no captions that could go stale
    // while a client holds it.
    ScanProfile menus(vimbrel_ini);
    SectionEntries entries;
    // Cell 0 has no line of the menu's section to look up, so its caption is asked for with empty
    // entries and the section is not read.
    if (k >= 1) entries = menus.read_section(w.menu_name);
    const bool full_path = menus.read_int(preferences_section, caption_full_pathname_key, 0) != 0;
    char config[max_caption_text + 1] = "";
    LoadStringA(g_app.instance, IDS_CONFIGURE, config, sizeof config);
    return caption_label_text(SectionView(entries), k, full_path, config);
}

// Cell k is child k + 1; child 0 (CHILDID_SELF) is the window itself.
constexpr LONG child_of_cell(int k) { return k + 1; }

// Holds the window's handle, not a pointer to its record, because a client's reference can outlive
// the window. Methods that take a child id first turn it into a cell with `cell_of`, which also
// notices that the window has gone.
class CellsAccessible final : public ComObject<CellsAccessible, IAccessible, IDispatch> {
public:
    // Takes over the caller's reference to `standard` without adding one; the destructor gives it
    // back.
    CellsAccessible(HWND hwnd, IAccessible* standard) : hwnd_(hwnd), standard_(standard) {}
    ~CellsAccessible() { standard_->Release(); }

    // IDispatch: not offered beyond the interface itself.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
        if (!n) return E_POINTER;
        *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return standard_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        // Cells run from 0 to `count` inclusive, so there is one more child than `count`: with
        // count = 3 the children are 1 to 4.
        const MenuWindow* w = window();
        if (!w) return CO_E_OBJNOTCONNECTED;
        if (!count) return E_POINTER;
        *count = w->input.count + 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        const int k = cell_of(child);
        if (k == bad_child) return E_INVALIDARG;
        if (k == self) return standard_->get_accChild(child, out);
        return S_FALSE;  // a cell is a simple element of this object
    }
    // The one method that allocates: out of memory, it answers so.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) noexcept override try {
        if (!name) return E_POINTER;
        *name = nullptr;
        const int k = cell_of(child);
        if (k == bad_child) return E_INVALIDARG;
        if (k == self) return standard_->get_accName(child, name);
        // `window()` is not null here: `cell_of` returns a cell number only after it has found the
        // record.
        const std::optional<std::string> text = cell_name(*window(), k);
        if (!text) return S_FALSE;
        *name = to_bstr(*text);
        // `to_bstr` answers null for a failed conversion too, so that case is also reported as out
        // of memory.
        return *name ? S_OK : E_OUTOFMEMORY;
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return self_only(child, value, &IAccessible::get_accValue);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        return self_only(child, text, &IAccessible::get_accDescription);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!role) return E_POINTER;
        const int k = cell_of(child);
        if (k == bad_child) return E_INVALIDARG;
        if (k == self) return standard_->get_accRole(child, role);
        role->vt = VT_I4;
        role->lVal = ROLE_SYSTEM_PUSHBUTTON;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (!state) return E_POINTER;
        const int k = cell_of(child);
        if (k == bad_child) return E_INVALIDARG;
        if (k == self) return standard_->get_accState(child, state);
        state->vt = VT_I4;
        state->lVal = STATE_SYSTEM_FOCUSABLE;
        // The same selection that `get_accFocus` reports, so the two answers agree about which
        // cell has the focus.
        if (window()->input.selection == k) state->lVal |= STATE_SYSTEM_FOCUSED;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* text) override {
        return self_only(child, text, &IAccessible::get_accHelp);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        // A bad id and a vanished window take the same way out as a cell here, since neither
        // equals `self`.
        if (cell_of(child) == self) return standard_->get_accHelpTopic(file, child, topic);
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* text) override {
        return self_only(child, text, &IAccessible::get_accKeyboardShortcut);
    }
    // The focused cell is the keyboard selection, when there is one.
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        const MenuWindow* w = window();
        if (!w) return CO_E_OBJNOTCONNECTED;
        if (!focus) return E_POINTER;
        // Without a selected cell the focus question is about the window as a whole, which the
        // standard object can answer.
        if (w->input.selection == no_selection) return standard_->get_accFocus(focus);
        focus->vt = VT_I4;
        focus->lVal = child_of_cell(w->input.selection);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        if (!selection) return E_POINTER;
        // Cells can be focused but are not reported as selected, so the answer is an empty variant
        // with S_FALSE.
        selection->vt = VT_EMPTY;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return self_only(child, action, &IAccessible::get_accDefaultAction);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        if (cell_of(child) == self) return standard_->accSelect(flags, child);
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        const int k = cell_of(child);
        if (k == bad_child) return E_INVALIDARG;
        if (k == self) return standard_->accLocation(left, top, width, height, child);
        if (!left || !top || !width || !height) return E_POINTER;
        const MenuWindow* w = window();
        const Point p = cell_position(k, w->input.count, w->input.direction);
        // `cell_position` works in client coordinates, while this interface reports places on the
        // screen, hence the conversion.
        POINT s{p.x, p.y};
        ClientToScreen(hwnd_, &s);
        *left = s.x;
        *top = s.y;
        *width = cell_size;
        *height = cell_size;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        if (!end) return E_POINTER;
        // Emptied first, so that a refused id or a step that leads nowhere leaves no stale value
        // for the client to read.
        end->vt = VT_EMPTY;
        const int k = cell_of(start);
        if (k == bad_child) return E_INVALIDARG;
        const int last = window()->input.count;
        // Doubles as "nowhere to go". With count = 3, next from cell 3, previous from cell 0 and
        // directions other than these two from a cell leave it unchanged and end in S_FALSE; from
        // the window, first child gives id 1 and last child id 4.
        int to = bad_child;
        if (k == self) {
            if (direction == NAVDIR_FIRSTCHILD)
                to = 0;
            else if (direction == NAVDIR_LASTCHILD)
                to = last;
            else
                return standard_->accNavigate(direction, start, end);
        } else if (direction == NAVDIR_NEXT && k < last) {
            to = k + 1;
        } else if (direction == NAVDIR_PREVIOUS && k > 0) {
            to = k - 1;
        }
        if (to == bad_child) return S_FALSE;
        end->vt = VT_I4;
        end->lVal = child_of_cell(to);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* at) override {
        const MenuWindow* w = window();
        if (!w) return CO_E_OBJNOTCONNECTED;
        if (!at) return E_POINTER;
        POINT p{x, y};
        ScreenToClient(hwnd_, &p);
        RECT client;
        GetClientRect(hwnd_, &client);
        // Points outside the client area must not reach `cell_at_point`, whose result is reported
        // as a cell without a further check.
        if (!PtInRect(&client, p)) return standard_->accHitTest(x, y, at);
        at->vt = VT_I4;
        at->lVal = child_of_cell(cell_at_point({p.x, p.y}, w->input.count, w->input.direction));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (cell_of(child) == self) return standard_->accDoDefaultAction(child);
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // Both values are negative so that they cannot be mistaken for a cell number, which starts at
    // 0.
    static constexpr int self = -1;
    static constexpr int bad_child = -2;

    // The window's record; nullptr once the window has gone (a client may
    // hold the object longer).
    const MenuWindow* window() const { return menu_window_of(hwnd_); }

    // The cell a child id names, `self` for the window, `bad_child` for
    // anything else.
    int cell_of(const VARIANT& child) const {
        const MenuWindow* w = window();
        if (!w || child.vt != VT_I4) return bad_child;
        if (child.lVal == CHILDID_SELF) return self;
        // With count = 3, id 4 is the last one accepted and names cell 3; id 5 is refused. The
        // count is read at each call, so an id a client kept from a longer menu is refused once
        // the menu has shrunk.
        if (child.lVal < 1 || child.lVal > w->input.count + 1) return bad_child;
        return child.lVal - 1;
    }

    // A text the cells do not have; the window's comes from the standard object.
    HRESULT self_only(VARIANT child, BSTR* out,
                      HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) {
        if (!out) return E_POINTER;
        *out = nullptr;
        const int k = cell_of(child);
        if (k == bad_child) return E_INVALIDARG;
        // The member pointer names the interface's method, and the call through it is virtual, so
        // it runs the standard object's version.
        if (k == self) return (standard_->*get)(child, out);
        return S_FALSE;
    }

    HWND hwnd_;
    IAccessible* standard_;  // the platform's object of the client area
};

}  // namespace

LRESULT accessible_on_get_object(MenuWindow& w, WPARAM wp, LPARAM lp) {
    // Compares the low 32 bits, because the object id is a negative 32-bit number that may arrive
    // in a 64-bit parameter with or without its sign extended.
    if (static_cast<LONG>(lp) != static_cast<LONG>(OBJID_CLIENT)) return 0;
    if (!load_libraries()) return 0;
    IAccessible* standard = nullptr;
    if (FAILED(g_libraries.create_std(w.hwnd, OBJID_CLIENT, __uuidof(IAccessible),
                                      reinterpret_cast<void**>(&standard))))
        return 0;
    // From here the object owns `standard`, so nothing below releases it separately.
    auto* object = new CellsAccessible(w.hwnd, standard);
    const LRESULT r = g_libraries.lresult_from_object(__uuidof(IAccessible), wp, object);
    object->Release();  // the answer holds its own reference
    // LresultFromObject reports an error as a failing HRESULT inside the result; it is turned into
    // 0, the same answer as for a request not handled here.
    return FAILED(static_cast<HRESULT>(r)) ? 0 : r;
}

// Takes a cell number, not a child id. A client that receives the event asks the object about the
// id given here, so the mapping must stay the one `cell_of` reverses.
void accessible_selection_moved(const MenuWindow& w, int k) {
    NotifyWinEvent(EVENT_OBJECT_FOCUS, w.hwnd, OBJID_CLIENT, child_of_cell(k));
}

}  // namespace vimbrel
