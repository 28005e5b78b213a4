// The preferences dialog, run by the dialog host through the function the
// menu configuration dialog calls, driven with real clicks and keys over the
// real VIMBREL.INI; and the question asked before Pommick saves its settings.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "resources/vimbrel/resource.h"
#include "tests/winlib/dialogs.h"
#include "tests/winlib/winlib.h"

namespace {

using namespace winlib;

constexpr char preferences_caption[] = "Vimbrel Preferences";
constexpr char sticky_caption[] = "Sticky Menus warning:";
constexpr char sticky_text[] =
    "With Sticky Menus enabled, you can drop files on Vimbrel icons, but since switching to "
    "other applications is allowed, clicking away from the menu will not hide it.  To hide the "
    "menu, press Escape or right-click the Config icon.  For more information, see Help.";
constexpr char confirmation_caption[] = "Vimbrel confirmation";
constexpr char save_pommick_text[] =
    "This action will require saving Pommick settings.  Do you want to continue?";

// The keys in the order OK writes them, with what OK writes on a fresh file.
const std::vector<std::pair<std::string, int>> fresh_values = {
    {"ConfirmAddIcon", 0},     {"ConfirmRemove", 1},
    {"ConfirmSavePommick", 1}, {"CaptionFullPathname", 0},
    {"ShowDescriptions", 5},   {"SingleClickLaunch", 0},
    {"StickyMenus", 0},        {"Use3D", 0},
    {"StayForeground", 0},     {"IconBorders", 1},
    {"SetDOSIcon", 0}};

// VIMBREL.INI as OK leaves one that held only the keys `present` (in their
// order, where they stay): the others follow in the order of the writes, and
// every key has its fresh value unless `changed` gives another.
std::string file_after_ok(const std::map<std::string, int>& changed,
                          const std::vector<std::string>& present = {}) {
    auto line = [&](const std::string& key, int fresh) {
        const auto c = changed.find(key);
        return key + "=" + std::to_string(c == changed.end() ? fresh : c->second) + "\r\n";
    };
    std::string text = "[Preferences]\r\n";
    for (const std::string& key : present)
        for (const auto& [k, value] : fresh_values)
            if (k == key) text += line(key, value);
    for (const auto& [key, value] : fresh_values)
        if (std::find(present.begin(), present.end(), key) == present.end())
            text += line(key, value);
    return text;
}

bool enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

int combo_selection(HWND dialog, int id) {
    return static_cast<int>(SendMessageA(GetDlgItem(dialog, id), CB_GETCURSEL, 0, 0));
}

// Clicks a check box or radio button and waits until it shows `state`.
bool click_to(HWND dialog, int id, int state) {
    return click_button(dialog, id) && wait_until([&] { return check_state(dialog, id) == state; });
}

class Preferences : public WinTest {
protected:
    // Starts the host on the dialog and waits for it.
    HWND open(const char* mode = "preferences") {
        host_ = start_program("dialog_host.exe", mode);
        return expect_dialog(preferences_caption, host_.pid());
    }
    // OK (or Cancel): the dialog ends with 0 in either case.
    void close_with(HWND dialog, int button) {
        ASSERT_TRUE(click_button(dialog, button));
        expect_exit_code(host_, 0);
    }
    bool answer_sticky_warning() {
        const MessageBoxInfo box = expect_message_box({.caption = sticky_caption,
                                                       .text = sticky_text,
                                                       .icon = MbIcon::Information,
                                                       .buttons = {"OK"},
                                                       .pid = host_.pid()});
        if (!box.hwnd) return false;
        EXPECT_EQ(GetWindow(box.hwnd, GW_OWNER), find_dialog(preferences_caption, host_.pid()));
        return !answer_message_box(sticky_caption, "OK", host_.pid()).empty();
    }
    DWORD pid() const { return host_.pid(); }

    Process host_;
};

TEST_F(Preferences, FreshFileShowsTheDialogsDefaults) {
    HWND d = open();
    ASSERT_TRUE(d);
    const struct {
        int id;
        const char* text;
        std::optional<int> state;  // check boxes and radio buttons
        bool enabled;
    } controls[] = {
        {IDC_CONFIRM_ADD, "Confirm on &add icon", BST_UNCHECKED, true},
        {IDC_CONFIRM_REMOVE, "Confirm on &remove icon", BST_CHECKED, true},
        {IDC_CONFIRM_SAVE_POMMICK, "Confirm on &save Pommick settings", BST_CHECKED, true},
        {IDC_CAPTION_FILENAME, "File&name", BST_CHECKED, true},
        {IDC_CAPTION_PATHNAME, "&Pathname", BST_UNCHECKED, true},
        {IDC_SHOW_CAPTION_HELP, "Show &caption help after", BST_CHECKED, true},
        {IDC_CAPTION_HELP_DELAY, "5", std::nullopt, true},
        {IDC_SINGLE_CLICK, "Single c&lick to launch", BST_UNCHECKED, true},
        {IDC_USE_3D, "Use &3D dialog boxes", BST_UNCHECKED, true},
        {IDC_ICON_BORDERS, "Icon &Borders", BST_CHECKED, true},
        {IDC_SET_DOS_ICON, "Set icon for &DOS programs", BST_UNCHECKED, true},
        {IDC_DOS_ICON_METHOD, "1", std::nullopt, false},
        {IDC_STICKY_MENUS, "Stic&ky Menus (allow dropped files)", BST_UNCHECKED, true},
        {IDC_STAY_FOREGROUND, "Stay in &Foreground", BST_UNCHECKED, false},
        {IDOK, "&OK", std::nullopt, true},
        {IDCANCEL, "&Cancel", std::nullopt, true},
        {IDC_HELP_BUTTON, "&Help", std::nullopt, true},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.text);
        expect_control_text(d, c.id, c.text);
        if (c.state) {
            EXPECT_EQ(check_state(d, c.id), c.state);
        }
        EXPECT_EQ(enabled(d, c.id), c.enabled);
    }
    EXPECT_EQ(combo_box_items(d, IDC_DOS_ICON_METHOD), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(combo_selection(d, IDC_DOS_ICON_METHOD), 0);

    close_with(d, IDCANCEL);
    expect_file(vimbrel_ini_path(), std::nullopt);
}

// One change made with real input, then OK: the file holds every key, in
// the order of the writes, with that change alone.
struct WriteCase {
    const char* name;
    std::function<bool(HWND dialog)> change;
    std::map<std::string, int> stored;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class PreferencesWrite : public Preferences, public ::testing::WithParamInterface<WriteCase> {
public:
    static std::vector<WriteCase> cases();
};

std::vector<WriteCase> PreferencesWrite::cases() {
    auto toggle = [](int id, int state) {
        return [id, state](HWND d) { return click_to(d, id, state); };
    };
    auto type_delay = [](const char* text) {
        return [text](HWND d) { return type_into(d, IDC_CAPTION_HELP_DELAY, text); };
    };
    return {
        {"ConfirmOnAdd", toggle(IDC_CONFIRM_ADD, BST_CHECKED), {{"ConfirmAddIcon", 1}}},
        {"ConfirmOnRemove", toggle(IDC_CONFIRM_REMOVE, BST_UNCHECKED), {{"ConfirmRemove", 0}}},
        {"ConfirmOnSavePommick",
         toggle(IDC_CONFIRM_SAVE_POMMICK, BST_UNCHECKED),
         {{"ConfirmSavePommick", 0}}},
        {"Pathname",
         [](HWND d) {
             return click_to(d, IDC_CAPTION_PATHNAME, BST_CHECKED) &&
                    check_state(d, IDC_CAPTION_FILENAME) == BST_UNCHECKED;
         },
         {{"CaptionFullPathname", 1}}},
        {"CaptionHelpOff", toggle(IDC_SHOW_CAPTION_HELP, BST_UNCHECKED), {{"ShowDescriptions", 0}}},
        {"DelayTyped", type_delay("37"), {{"ShowDescriptions", 37}}},
        {"DelayNotANumber", type_delay("abc"), {{"ShowDescriptions", 0}}},
        {"DelayEmpty", type_delay(""), {{"ShowDescriptions", 0}}},
        {"DelayNegative", type_delay("-5"), {{"ShowDescriptions", 0}}},
        // Beyond the integer keys' range: the largest delay they hold.
        {"DelayAboveTheKeysRange", type_delay("40000"), {{"ShowDescriptions", 32767}}},
        {"SingleClick", toggle(IDC_SINGLE_CLICK, BST_CHECKED), {{"SingleClickLaunch", 1}}},
        {"Use3D", toggle(IDC_USE_3D, BST_CHECKED), {{"Use3D", 1}}},
        {"IconBorders", toggle(IDC_ICON_BORDERS, BST_UNCHECKED), {{"IconBorders", 0}}},
        {"DosIconWithTheFirstMethod", toggle(IDC_SET_DOS_ICON, BST_CHECKED), {{"SetDOSIcon", 1}}},
        // The label's mnemonic reaches the list; typing picks the method.
        {"DosIconWithMethodThree",
         [](HWND d) {
             HWND list = GetDlgItem(d, IDC_DOS_ICON_METHOD);
             return click_to(d, IDC_SET_DOS_ICON, BST_CHECKED) && key('T', mod_alt) &&
                    wait_until([&] { return focus_of_thread(d) == list; }) && key('3') &&
                    wait_until([&] { return combo_selection(d, IDC_DOS_ICON_METHOD) == 2; });
         },
         {{"SetDOSIcon", 3}}},
        // A method picked, then the box unchecked: 0.
        {"DosIconUncheckedAgain",
         [](HWND d) {
             return click_to(d, IDC_SET_DOS_ICON, BST_CHECKED) && key('T', mod_alt) &&
                    wait_until(
                        [&] { return focus_of_thread(d) == GetDlgItem(d, IDC_DOS_ICON_METHOD); }) &&
                    key('2') &&
                    wait_until([&] { return combo_selection(d, IDC_DOS_ICON_METHOD) == 1; }) &&
                    click_to(d, IDC_SET_DOS_ICON, BST_UNCHECKED);
         },
         {}},
    };
}

TEST_P(PreferencesWrite, OkStoresTheChange) {
    HWND d = open();
    ASSERT_TRUE(d);
    ASSERT_TRUE(GetParam().change(d));
    close_with(d, IDOK);
    expect_file(vimbrel_ini_path(), file_after_ok(GetParam().stored));
}

INSTANTIATE_TEST_SUITE_P(Controls, PreferencesWrite, ::testing::ValuesIn(PreferencesWrite::cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Sticky Menus takes the warning; Stay in Foreground follows it, and keeps
// (and stores) its check while Sticky Menus is off again.
TEST_F(Preferences, StickyMenusAndStayInForeground) {
    HWND d = open();
    ASSERT_TRUE(d);
    ASSERT_TRUE(click_button(d, IDC_STICKY_MENUS));
    ASSERT_TRUE(answer_sticky_warning());
    ASSERT_TRUE(wait_until([&] { return enabled(d, IDC_STAY_FOREGROUND); }));
    ASSERT_TRUE(click_to(d, IDC_STAY_FOREGROUND, BST_CHECKED));
    close_with(d, IDOK);
    expect_file(vimbrel_ini_path(), file_after_ok({{"StickyMenus", 1}, {"StayForeground", 1}}));

    reset_settings();
    d = open();
    ASSERT_TRUE(d);
    ASSERT_TRUE(click_button(d, IDC_STICKY_MENUS));
    ASSERT_TRUE(answer_sticky_warning());
    ASSERT_TRUE(click_to(d, IDC_STAY_FOREGROUND, BST_CHECKED));
    ASSERT_TRUE(click_to(d, IDC_STICKY_MENUS, BST_UNCHECKED));
    EXPECT_FALSE(enabled(d, IDC_STAY_FOREGROUND));
    close_with(d, IDOK);
    expect_file(vimbrel_ini_path(), file_after_ok({{"StayForeground", 1}}));
}

// Each box enables the control it governs, both ways; the delay field keeps
// its text meanwhile.
TEST_F(Preferences, BoxesEnableTheirControls) {
    ASSERT_TRUE(write_file(vimbrel_ini_path(), "[Preferences]\r\nStickyMenus=1\r\n"));
    HWND d = open();
    ASSERT_TRUE(d);
    const struct {
        int box;
        int dependent;
        int state;  // of the box at the opening
    } rules[] = {
        {IDC_SHOW_CAPTION_HELP, IDC_CAPTION_HELP_DELAY, BST_CHECKED},
        {IDC_SET_DOS_ICON, IDC_DOS_ICON_METHOD, BST_UNCHECKED},
        {IDC_STICKY_MENUS, IDC_STAY_FOREGROUND, BST_CHECKED},
    };
    for (const auto& r : rules) {
        SCOPED_TRACE(r.box);
        const int other = r.state == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        EXPECT_EQ(enabled(d, r.dependent), r.state == BST_CHECKED);
        ASSERT_TRUE(click_to(d, r.box, other));
        EXPECT_TRUE(expect_until([&] { return enabled(d, r.dependent) == (other == BST_CHECKED); },
                                 "the control following its box"));
        ASSERT_TRUE(click_to(d, r.box, r.state));
        EXPECT_TRUE(
            expect_until([&] { return enabled(d, r.dependent) == (r.state == BST_CHECKED); },
                         "the control following its box back"));
    }
    expect_control_text(d, IDC_CAPTION_HELP_DELAY, "5");
    // Sticky Menus was on at the opening: no warning came. A box would have
    // disabled the dialog, and OK would not end it.
    close_with(d, IDOK);
    EXPECT_EQ(find_message_box(sticky_caption, pid()), nullptr);
    expect_file(vimbrel_ini_path(), file_after_ok({{"StickyMenus", 1}}, {"StickyMenus"}));
}

// The warning comes once per opening: not again after unchecking and
// checking, and again in the next opening.
TEST_F(Preferences, StickyWarningOncePerOpening) {
    HWND d = open();
    ASSERT_TRUE(d);
    ASSERT_TRUE(click_button(d, IDC_STICKY_MENUS));
    ASSERT_TRUE(answer_sticky_warning());
    ASSERT_TRUE(click_to(d, IDC_STICKY_MENUS, BST_UNCHECKED));
    ASSERT_TRUE(click_to(d, IDC_STICKY_MENUS, BST_CHECKED));
    close_with(d, IDCANCEL);  // ends only when no box holds the dialog
    EXPECT_EQ(find_message_box(sticky_caption, pid()), nullptr);

    d = open();
    ASSERT_TRUE(d);
    ASSERT_TRUE(click_button(d, IDC_STICKY_MENUS));
    ASSERT_TRUE(answer_sticky_warning());
    close_with(d, IDCANCEL);
    expect_file(vimbrel_ini_path(), std::nullopt);
}

// Cancel and Escape write nothing, whatever was changed.
struct CancelCase {
    const char* name;
    bool escape;  // else the Cancel button
};

void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }

class PreferencesCancel : public Preferences, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(PreferencesCancel, WritesNothing) {
    const std::string before =
        "[Preferences]\r\nConfirmRemove=0\r\nShowDescriptions=9\r\n\r\n[Tools]\r\nExpand=1004\r\n";
    ASSERT_TRUE(write_file(vimbrel_ini_path(), before));
    HWND d = open();
    ASSERT_TRUE(d);
    expect_control_text(d, IDC_CAPTION_HELP_DELAY, "9");
    ASSERT_TRUE(click_to(d, IDC_CONFIRM_REMOVE, BST_CHECKED));
    ASSERT_TRUE(click_to(d, IDC_ICON_BORDERS, BST_UNCHECKED));
    ASSERT_TRUE(click_to(d, IDC_SET_DOS_ICON, BST_CHECKED));
    ASSERT_TRUE(type_into(d, IDC_CAPTION_HELP_DELAY, "12"));
    if (GetParam().escape) {
        ASSERT_TRUE(key(VK_ESCAPE));
        expect_exit_code(host_, 0);
    } else {
        close_with(d, IDCANCEL);
    }
    expect_file(vimbrel_ini_path(), before);
}

INSTANTIATE_TEST_SUITE_P(Preferences, PreferencesCancel,
                         ::testing::Values(CancelCase{"CancelButton", false},
                                           CancelCase{"Escape", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// OK on a file that takes no writes says so and leaves the dialog up, so
// that the choices can be kept by trying again or dropped by Cancel.
TEST_F(Preferences, OkOnAFileThatTakesNoWritesSaysSoAndStaysOpen) {
    // A directory in the file's place takes no writes (a read-only file
    // would: the session runs as the superuser).
    const std::string path = vimbrel_ini_path();
    ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr));
    struct Removed {
        std::string path;
        ~Removed() { RemoveDirectoryA(path.c_str()); }
    } removed{path};

    HWND d = open();
    ASSERT_TRUE(d);
    ASSERT_TRUE(click_to(d, IDC_CONFIRM_REMOVE, BST_UNCHECKED));
    ASSERT_TRUE(click_button(d, IDOK));
    const MessageBoxInfo box = expect_message_box(
        {.caption = "Vimbrel error",
         .text = "Unable to save the preferences in VIMBREL.INI.  Try OK again later, or choose "
                 "Cancel.",
         .icon = MbIcon::Exclamation,
         .buttons = {"OK"},
         .pid = pid()});
    ASSERT_TRUE(box.hwnd);
    EXPECT_EQ(GetWindow(box.hwnd, GW_OWNER), d);
    answer_message_box("Vimbrel error", "OK", pid());
    EXPECT_TRUE(host_.running());
    EXPECT_EQ(check_state(d, IDC_CONFIRM_REMOVE), BST_UNCHECKED);

    // A file again: OK now stores the choice.
    ASSERT_TRUE(RemoveDirectoryA(path.c_str()));
    close_with(d, IDOK);
    expect_file(path, file_after_ok({{"ConfirmRemove", 0}}));
}

// A stored method opens selected; one above 3 opens with none, and OK then
// stores 0.
TEST_F(Preferences, StoredDosIconMethod) {
    const struct {
        int stored;
        int selection;
        int written;
    } cases[] = {{2, 1, 2}, {7, CB_ERR, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(write_file(vimbrel_ini_path(),
                               "[Preferences]\r\nSetDOSIcon=" + std::to_string(c.stored) + "\r\n"));
        HWND d = open();
        ASSERT_TRUE(d);
        EXPECT_EQ(check_state(d, IDC_SET_DOS_ICON), BST_CHECKED);
        EXPECT_TRUE(enabled(d, IDC_DOS_ICON_METHOD));
        EXPECT_EQ(combo_selection(d, IDC_DOS_ICON_METHOD), c.selection);
        close_with(d, IDOK);
        EXPECT_EQ(
            GetPrivateProfileIntA("Preferences", "SetDOSIcon", -1, vimbrel_ini_path().c_str()),
            c.written);
    }
}

TEST_F(Preferences, HelpOpensAtThePreferencesContext) {
    HelpViewer viewer;
    ASSERT_TRUE(viewer.ok());
    HWND d = open();
    ASSERT_TRUE(d);
    ASSERT_TRUE(click_button(d, IDC_HELP_BUTTON));
    ASSERT_TRUE(viewer.wait_requests(1));
    ASSERT_TRUE(focus_control(d, IDC_CAPTION_HELP_DELAY));
    ASSERT_TRUE(key(VK_F1));
    ASSERT_TRUE(viewer.wait_requests(2));
    close_with(d, IDCANCEL);
    ASSERT_EQ(viewer.requests().size(), 2u);
    for (const HelpRequest& r : viewer.requests()) {
        EXPECT_EQ(r.from, d);
        EXPECT_EQ(r.command, static_cast<unsigned>(HELP_CONTEXT));
        EXPECT_EQ(r.data, 41004u);
        EXPECT_EQ(r.file, program_path("VIMBREL.HLP"));
    }
    expect_file(vimbrel_ini_path(), std::nullopt);
}

TEST_F(Preferences, ModalOverItsOwner) {
    HWND d = open("preferences-owned");
    HWND owner = expect_window("DialogHostOwner", "Dialog host owner", pid());
    ASSERT_TRUE(owner && d);
    EXPECT_EQ(GetWindow(d, GW_OWNER), owner);
    EXPECT_FALSE(IsWindowEnabled(owner));
    close_with(d, IDOK);
    expect_file(vimbrel_ini_path(), file_after_ok({}));
}

// The question before Pommick saves its settings: the host exits with 1 for
// yes and 0 for no.
TEST_F(Preferences, SavePommickConfirmation) {
    const struct {
        const char* name;
        const char* file;
        const char* answer;  // nullptr: no question
        DWORD result;
    } cases[] = {
        {"off: yes without asking", "[Preferences]\r\nConfirmSavePommick=0\r\n", nullptr, 1},
        {"on, OK", "[Preferences]\r\nConfirmSavePommick=1\r\n", "OK", 1},
        {"on, Cancel", "[Preferences]\r\nConfirmSavePommick=1\r\n", "Cancel", 0},
        {"absent, Cancel", "", "Cancel", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(write_file(vimbrel_ini_path(), c.file));
        Process host = start_program("dialog_host.exe", "confirm-save-pommick");
        if (c.answer) {
            const MessageBoxInfo box = expect_message_box({.caption = confirmation_caption,
                                                           .text = save_pommick_text,
                                                           .icon = MbIcon::Question,
                                                           .buttons = {"OK", "Cancel"},
                                                           .pid = host.pid()});
            ASSERT_TRUE(box.hwnd);
            EXPECT_EQ(GetWindow(box.hwnd, GW_OWNER), nullptr);
            answer_message_box(confirmation_caption, c.answer, host.pid());
        }
        // Without a question the host ends at once: a box would hold it.
        expect_exit_code(host, c.result);
        expect_file(vimbrel_ini_path(), std::string(c.file));
    }
}

}  // namespace
