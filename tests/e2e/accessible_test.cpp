// The menu window as assistive technology sees it: a client of the
// accessibility interface reads the cells' names and roles, and follows
// the keyboard selection through the focus events and get_accFocus.
#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/menu_fixture.h"
#include "tests/winlib/winlib.h"

namespace {

using namespace e2e;

// Drives a menu window in another process as a client of the accessibility interface. open()
// writes a menu's settings, starts the menu and fetches the IAccessible of its client area;
// cells() and focused() read through that pointer, so they need a successful open() first. One
// test compares names and roles under two caption settings. The other presses arrow keys and waits
// until the focus event, get_accFocus and the cell's state name the same child. Cells count from 0
// and children from 1, so cell k is child k + 1.
constexpr char configure_name[] = "Configure this menu";

// Owns a COM pointer.
template <typename T>
class Com {
public:
    Com() = default;
    ~Com() {
        if (p_) p_->Release();
    }
    // A copy would release the same reference a second time.
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    // For functions that store a new reference. A pointer already held would be overwritten
    // without its Release, so use it once per object.
    T** out() { return &p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

// Takes ownership of the string and frees it. A null one becomes "(none)", which makes a missing
// name visible in a failed comparison.
std::string narrow(BSTR s) {
    if (!s) return "(none)";
    const int n = WideCharToMultiByte(CP_ACP, 0, s, -1, nullptr, 0, nullptr, nullptr);
    // With length -1 the count includes the terminator: "Cards" gives n = 6 and a string of 5
    // characters. A failed conversion gives 0 and an empty string.
    std::string out(static_cast<size_t>(n > 0 ? n - 1 : 0), '\0');
    if (n > 1) WideCharToMultiByte(CP_ACP, 0, s, -1, out.data(), n, nullptr, nullptr);
    SysFreeString(s);
    return out;
}

// A VT_I4 variant holds no resource, so callers need not clear it.
VARIANT child(LONG id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

struct Cell {
    std::string name;
    // Stays 0 when the role cannot be read, which is no button's role and fails the comparison.
    LONG role = 0;
};

class Accessible : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    }
    void TearDown() override {
        if (hook_) UnhookWinEvent(hook_);
        WinTest::TearDown();
        CoUninitialize();
    }

    // Settings go to disk before the menu starts, as it reads them when it opens. False means the
    // test cannot go on.
    bool open(const Menu& m) {
        if (!write_menu(m)) return false;
        o_ = open_menu(m);
        if (!o_.window) return false;
        // __uuidof: MinGW's import library gives IID_IAccessible as a thunk.
        const HRESULT hr = AccessibleObjectFromWindow(
            o_.window, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(acc_.out()));
        EXPECT_TRUE(SUCCEEDED(hr) && acc_) << "no accessible object: 0x" << std::hex << hr;
        return acc_ ? true : false;
    }

    std::vector<Cell> cells() {
        std::vector<Cell> out;
        LONG count = 0;
        if (FAILED(acc_->get_accChildCount(&count))) return out;
        // Id 0 would be the window's own object, so the cells begin at 1.
        for (LONG id = 1; id <= count; ++id) {
            Cell c;
            BSTR name = nullptr;
            // A failed call leaves its mark in the list instead of shortening it, so the later
            // names stay at their cells' places.
            c.name = SUCCEEDED(acc_->get_accName(child(id), &name)) ? narrow(name) : "(failed)";
            VARIANT role;
            VariantInit(&role);
            if (SUCCEEDED(acc_->get_accRole(child(id), &role)) && role.vt == VT_I4)
                c.role = role.lVal;
            out.push_back(c);
        }
        return out;
    }

    // The child that get_accFocus names; 0 for none.
    LONG focused() {
        VARIANT v;
        VariantInit(&v);
        // With no child focused the variant is not VT_I4, and that counts as 0, just as a failed
        // call does.
        if (FAILED(acc_->get_accFocus(&v)) || v.vt != VT_I4) return 0;
        return v.lVal;
    }

    static void CALLBACK on_focus(HWINEVENTHOOK, DWORD, HWND hwnd, LONG object, LONG id, DWORD,
                                  DWORD) {
        // The hook passes no user data, hence the static list. Focus events for objects other than
        // a client area are dropped.
        if (object == OBJID_CLIENT) events_.push_back({hwnd, id});
    }

    void follow_focus() {
        // The list is static and outlives a test, so events of an earlier one must go before the
        // hook is set.
        events_.clear();
        hook_ = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, on_focus,
                                o_.process.pid(), 0, WINEVENT_OUTOFCONTEXT);
        ASSERT_TRUE(hook_);
    }

    // The last focus event of the menu window named child `id`.
    bool focus_event_on(LONG id) {
        // Out-of-context events reach the callback through this thread's message queue, so without
        // pumping none would arrive.
        pump_messages();
        return !events_.empty() && events_.back().first == o_.window && events_.back().second == id;
    }

    OpenMenu o_;
    Com<IAccessible> acc_;
    HWINEVENTHOOK hook_ = nullptr;
    static inline std::vector<std::pair<HWND, LONG>> events_;
};

struct NameCase {
    const char* name;
    Keys preferences;
    std::vector<std::string> names;  // of the icons, after the Config icon
};

// Makes a failure show the case's name instead of the struct's raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

// Described, undescribed, empty description: the caption help's texts.
const NameCase name_cases[] = {
    {"FileNames", {}, {"Cards", "SOL.EXE", "WRITE.EXE"}},
    {"FullPaths",
     {{"CaptionFullPathname", "1"}},
     {"Cards", "C:\\NOWHERE\\SOL.EXE", "C:\\WIN\\WRITE.EXE"}},
};

class AccessibleNames : public Accessible, public ::testing::WithParamInterface<NameCase> {};

TEST_P(AccessibleNames, EveryCellHasItsCaptionAndTheRoleOfAButton) {
    const NameCase& c = GetParam();
    Menu m;
    m.preferences = c.preferences;
    m.preferences.push_back({"ShowDescriptions", "0"});
    m.icons = {{"C:\\NOWHERE\\CARDS.EXE", {{"Description", "Cards"}}},
               {"C:\\NOWHERE\\SOL.EXE"},
               {"C:\\WIN\\WRITE.EXE", {{"Description", ""}}}};
    ASSERT_TRUE(open(m));
    // The Config icon is the first child, before the icons of the menu.
    std::vector<std::string> want = {configure_name};
    want.insert(want.end(), c.names.begin(), c.names.end());
    const std::vector<Cell> got = cells();
    // Must stop here on a mismatch, since the loop indexes both lists by the size of one.
    ASSERT_EQ(got.size(), want.size()) << "children of the menu window";
    for (size_t k = 0; k < got.size(); ++k) {
        EXPECT_EQ(got[k].name, want[k]) << "the name of cell " << k;
        EXPECT_EQ(got[k].role, ROLE_SYSTEM_PUSHBUTTON) << "the role of cell " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Menu, AccessibleNames, ::testing::ValuesIn(name_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Accessible, TheKeyboardSelectionMovesTheFocus) {
    Menu m;
    m.direction = expand_left;
    m.preferences = {{"ShowDescriptions", "0"}};
    m.icons = {{"C:\\NOWHERE\\A.EXE"}, {"C:\\NOWHERE\\B.EXE"}};
    ASSERT_TRUE(open(m));
    EXPECT_EQ(focused(), 0) << "a cell has the focus before any key";
    follow_focus();
    ASSERT_TRUE(activate(o_.window));
    // On a menu that expands to the left the Config icon is at the left end.
    const struct {
        WORD key;
        int cell;
    } steps[] = {{VK_RIGHT, 0}, {VK_RIGHT, 1}, {VK_RIGHT, 2}, {VK_LEFT, 1}};
    for (const auto& s : steps) {
        SCOPED_TRACE("to cell " + std::to_string(s.cell));
        ASSERT_TRUE(key(s.key));
        // Cell 0, the Config icon, is child 1. The first VK_RIGHT lands there because nothing was
        // selected before.
        const LONG id = s.cell + 1;
        // The key is handled in another process, so the event is polled for before the focus and
        // state are read.
        expect_until([&] { return focus_event_on(id); }, "the focus event on the cell's child",
                     [&] {
                         return events_.empty()
                                    ? std::string("no focus event")
                                    : "the last on child " + std::to_string(events_.back().second);
                     });
        EXPECT_EQ(focused(), id) << "get_accFocus";
        VARIANT state;
        VariantInit(&state);
        ASSERT_TRUE(SUCCEEDED(acc_->get_accState(child(id), &state)));
        EXPECT_TRUE(state.vt == VT_I4 && (state.lVal & STATE_SYSTEM_FOCUSED)) << "its state";
    }
    ASSERT_TRUE(key(VK_ESCAPE));
    expect_exit_code(o_.process, 0);
}

}  // namespace
