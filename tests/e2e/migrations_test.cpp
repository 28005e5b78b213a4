// The migrate utility's three migrations driven under Wine with real input,
// against our group server (from a groups file written here) and our
// Pommick: group icons onto a menu, a new menu from a whole group with its
// location picked by a click on the screen, and desktop icons onto a menu.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/vlmigrat/resource.h"
#include "tests/e2e/peer_fixture.h"
#include "tests/e2e/pommick_fixture.h"
#include "tests/winlib/dialogs.h"
#include "tests/winlib/winlib.h"

namespace {

using namespace winlib;
using namespace e2e;

constexpr char main_caption[] = "Vimbrel Migrate Utility";
constexpr char group_caption[] = "Vimbrel Migrate Utility: from ProgMan icons";
constexpr char desktop_caption[] = "Vimbrel Migrate Utility: from Pommick desktop";
constexpr char picker_caption[] = "Create new Vimbrel menu";
constexpr char error_caption[] = "Vimbrel Migrate Utility error";
constexpr char plain_caption[] = "Vimbrel Migrate Utility";

constexpr char menu_open_text[] =
    "The selected Vimbrel menu is already displayed.  Please close it before attempting to "
    "migrate icons to it.";

std::string full_text(const std::string& menu) {
    return "The Vimbrel menu \"" + menu +
           "\" is full.  No more icons can be added or migrated to this menu.";
}
std::string room_text(const std::string& menu, int room) {
    return "Menu \"" + menu + "\" has room for " + std::to_string(room) + " icons.";
}

std::string letters(char from, char to) {
    std::string s;
    for (char c = from; c <= to; ++c) s += c;
    return s;
}

// A menu section with icons under the letters of `order`.
std::string menu_section(const std::string& name, const std::string& order) {
    std::string t = "[" + name + "]\r\nExpand=1004\r\nOriginX=100\r\nOriginY=100\r\nNumIcons=" +
                    std::to_string(order.size()) + "\r\nIcon Order=" + order + "\r\n";
    for (char c : order) t += std::string("Icon ") + c + "=OLD" + c + ".EXE\r\n";
    return t;
}

std::string menu_list(const std::vector<std::string>& names) {
    std::string t = "[Vimbrel menu list]\r\nNumMenus=" + std::to_string(names.size()) + "\r\n";
    for (std::size_t i = 0; i < names.size(); ++i)
        t += "Menu " + std::to_string(i + 1) + "=" + names[i] + "\r\n";
    return t;
}

// ---- the fixture

class Migrations : public PeerTest {
protected:
    void SetUp() override {
        PeerTest::SetUp();
        // A Pommick left running would save its own icons over this test's.
        ASSERT_TRUE(pommick_processes().empty()) << "a Pommick of an earlier test still runs";
    }

    // VIMBREL.INI: no 3-D, no question before Pommick is saved, then `rest`.
    void write_settings(const std::string& rest, bool confirm_pommick = false,
                        const std::string& preferences = "") {
        ASSERT_TRUE(write_file(vimbrel_ini_path(),
                               std::string("[Preferences]\r\nUse3D=0\r\nConfirmSavePommick=") +
                                   (confirm_pommick ? "1" : "0") + "\r\n" + preferences + rest));
    }

    // Our group server, serving the groups of this file's text.
    void serve(const std::string& groups) {
        const std::string path = fresh_dir("groups") + "\\groups.txt";
        ASSERT_TRUE(write_file(path, groups));
        start_server(in_quotes(path));
    }

    void start_server(const std::string& args) {
        server_ = start_program("groupserver.exe", args);
        // Its window is hidden: made once the service is registered.
        ASSERT_TRUE(expect_until(
            [&] { return !windows_of_class(server_.pid(), "VimbrelGroupServer").empty(); },
            "the group server"));
    }

    // The utility started, `choice` picked in its main dialog and Migrate
    // pressed.
    bool start(int choice) {
        utility_ = start_program("VLMIGRAT.EXE");
        main_ = expect_dialog(main_caption, utility_.pid());
        if (!main_) return false;
        return click_button(main_, choice) && click_button(main_, IDOK);
    }

    HWND open(int choice, const char* caption) {
        if (!start(choice)) return nullptr;
        return expect_dialog(caption, utility_.pid());
    }

    // A click on line `i` of a list box (the list shows its first lines).
    bool click_line(HWND dialog, int list, int i) {
        HWND box = GetDlgItem(dialog, list);
        const int h = static_cast<int>(SendMessageA(box, LB_GETITEMHEIGHT, 0, 0));
        return click(client_to_screen(box, {20, i * h + h / 2}));
    }

    // Moves a combo box's choice `steps` entries down by the keyboard.
    bool choose_down(HWND dialog, int combo, int steps) {
        if (!focus_control(dialog, combo)) return false;
        if (SendDlgItemMessageA(dialog, combo, CB_GETDROPPEDSTATE, 0, 0))
            key(VK_ESCAPE);  // the click opened the list: close it, keep the choice
        for (int i = 0; i < steps; ++i)
            if (!key(VK_DOWN)) return false;
        return true;
    }

    int selected_count(HWND dialog, int list) {
        return static_cast<int>(SendDlgItemMessageA(dialog, list, LB_GETSELCOUNT, 0, 0));
    }

    bool migrate_enabled(HWND dialog) { return IsWindowEnabled(GetDlgItem(dialog, IDOK)) != 0; }

    // A message box of the utility: the plain caption is the main dialog's
    // too, so a box is told by its text control.
    HWND find_box(const std::string& caption) {
        for (HWND w : top_level_windows(utility_.pid()))
            if (w != main_ && window_class(w) == "#32770" && window_title(w) == caption &&
                GetDlgItem(w, 0xFFFF))
                return w;
        return nullptr;
    }
    HWND wait_box(const std::string& caption, Where where = Where::current()) {
        HWND found = nullptr;
        expect_until([&] { return (found = find_box(caption)) != nullptr; },
                     "a message box \"" + caption + "\"", [] { return std::string(); },
                     default_timeout_ms, where);
        return found;
    }

    // Checks the box's text (when given) and icon, and answers it.
    void expect_box(const std::string& caption, const std::string& text, MbIcon icon,
                    const char* button = "OK", Where where = Where::current()) {
        HWND box = wait_box(caption, where);
        if (!box) return;
        const MessageBoxInfo info = read_message_box(box);
        if (!text.empty()) {
            EXPECT_EQ(info.text, text) << where.line();
        }
        EXPECT_EQ(info.icon, icon) << where.line();
        last_box_text_ = info.text;
        EXPECT_TRUE(click_button_text(box, button)) << where.line();
        EXPECT_TRUE(wait_window_gone(box)) << where.line();
    }

    std::string last_box_text_;
    Process server_;
    Process utility_;
    HWND main_ = nullptr;
};

// A groups file: "[Name]" then one item per line (caption, command line,
// directory, icon file, icon index, minimized, by TABs).
std::string items_group(const std::string& name, int n) {
    std::string t = "[" + name + "]\r\n";
    for (int k = 0; k < n; ++k)
        t += "Item " + std::to_string(k) + "\tP" + std::to_string(k) + ".EXE\r\n";
    return t;
}

// ---------------------------------------------------------------- group icons

struct GroupCase {
    const char* name;
    std::string order;   // Tools' icons before
    std::string item;    // the group's one item (TAB fields)
    std::string letter;  // the letter it gets ("": the menu is full)
    std::vector<std::pair<std::string, std::optional<std::string>>>
        keys;  // written (nullopt: absent)
};

void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

const GroupCase group_cases[] = {
    {"TwentyFiveTakeOneMore",
     letters('A', 'Y'),
     "Calc\tC:\\W\\CALC.EXE -x\tC:\\W\tC:\\I.ICO\t2\t1",
     "Z",
     {{"Icon Z", "C:\\W\\CALC.EXE"},
      {"Icon Z Description", "Calc"},
      {"Icon Z Arguments", "-x"},
      {"Icon Z WorkingDir", "C:\\W"},
      {"Icon Z IconFile", "C:\\I.ICO"},
      {"Icon Z IconIndex", "2"},
      {"Icon Z RunMin", "1"},
      {"Icon Z AcceptsDropped", std::nullopt}}},
    {"AFullMenuTakesNone", letters('A', 'Z'), "Calc\tCALC.EXE", "", {}},
    {"AFreeBBetweenAAndC", "AC", "Calc\tCALC.EXE", "B", {{"Icon B", "CALC.EXE"}}},
    // The icon file is the program but for case; index 0 and no minimize.
    {"NothingBeyondProgramAndCaption",
     "",
     "Calc\tC:\\W\\calc.exe\t\tC:\\W\\CALC.EXE\t0\t0",
     "A",
     {{"Icon A", "C:\\W\\calc.exe"},
      {"Icon A Description", "Calc"},
      {"Icon A Arguments", std::nullopt},
      {"Icon A WorkingDir", std::nullopt},
      {"Icon A IconFile", std::nullopt},
      {"Icon A IconIndex", std::nullopt},
      {"Icon A RunMin", std::nullopt}}},
};

class GroupIcons : public Migrations, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(GroupIcons, OneItemOntoTools) {
    const GroupCase& c = GetParam();
    write_settings(menu_list({"Tools"}) + menu_section("Tools", c.order));
    serve("[Main]\r\n" + c.item + "\r\n");
    HWND d = open(IDC_GROUP_ICONS, group_caption);
    ASSERT_TRUE(d);
    const int room = 26 - static_cast<int>(c.order.size());
    EXPECT_TRUE(expect_control_text(d, IDC_GI_STATUS, room_text("Tools", room)));
    EXPECT_EQ(list_box_items(d, IDC_GI_ITEMS), std::vector<std::string>{"Calc"});
    EXPECT_FALSE(migrate_enabled(d));
    ASSERT_TRUE(click_line(d, IDC_GI_ITEMS, 0));
    ASSERT_TRUE(expect_until([&] { return migrate_enabled(d); }, "Migrate enabled"));
    const std::string before = read_file(vimbrel_ini_path()).value_or("");
    ASSERT_TRUE(click_button(d, IDOK));
    if (c.letter.empty()) {
        expect_box(error_caption, full_text("Tools"), MbIcon::Hand);
        EXPECT_EQ(read_file(vimbrel_ini_path()).value_or(""), before);
    } else {
        EXPECT_TRUE(expect_control_text(d, IDC_GI_STATUS, room_text("Tools", room - 1)));
        EXPECT_EQ(menu_ini_value("Tools", "NumIcons"), std::to_string(c.order.size() + 1));
        const std::string order = menu_ini_value("Tools", "Icon Order").value_or("");
        EXPECT_TRUE(order.ends_with(c.letter)) << "Icon Order " << order;
        for (const auto& [key, value] : c.keys)
            EXPECT_EQ(menu_ini_value("Tools", key), value) << key;
    }
    // The list keeps its selection; Done ends the dialog.
    EXPECT_EQ(selected_count(d, IDC_GI_ITEMS), 1);
    ASSERT_TRUE(click_button(d, IDCANCEL));
    EXPECT_TRUE(expect_window_gone(d));
}

INSTANTIATE_TEST_SUITE_P(Migrate, GroupIcons, ::testing::ValuesIn(group_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Migrations, GroupIconsAllNoneTwoMenusAndTheFullMessage) {
    // "Full" has 25 icons: of the two items only the first goes in.
    write_settings(menu_list({"Tools", "Full"}) + menu_section("Tools", "AB") +
                   menu_section("Full", letters('A', 'Y')));
    serve(items_group("Main", 2) + "[Empty]\r\n");
    HWND d = open(IDC_GROUP_ICONS, group_caption);
    ASSERT_TRUE(d);
    // Sorted: Empty before Main, Full before Tools.
    EXPECT_EQ(combo_box_items(d, IDC_GI_GROUP), (std::vector<std::string>{"Empty", "Main"}));
    EXPECT_EQ(combo_box_items(d, IDC_GI_MENU), (std::vector<std::string>{"Full", "Tools"}));
    EXPECT_TRUE(expect_control_text(d, IDC_GI_STATUS, room_text("Full", 1)));
    // The empty group lists nothing; All leaves nothing to migrate.
    EXPECT_TRUE(list_box_items(d, IDC_GI_ITEMS).empty());
    ASSERT_TRUE(choose_down(d, IDC_GI_GROUP, 1));
    ASSERT_TRUE(expect_until([&] { return list_box_items(d, IDC_GI_ITEMS).size() == 2; },
                             "Main's items listed"));
    ASSERT_TRUE(click_button(d, IDC_GI_ALL));
    EXPECT_TRUE(expect_until([&] { return selected_count(d, IDC_GI_ITEMS) == 2; }, "all selected"));
    EXPECT_TRUE(migrate_enabled(d));
    ASSERT_TRUE(click_button(d, IDC_GI_NONE));
    EXPECT_TRUE(expect_until([&] { return selected_count(d, IDC_GI_ITEMS) == 0; }, "none"));
    EXPECT_FALSE(migrate_enabled(d));
    ASSERT_TRUE(click_button(d, IDC_GI_ALL));
    ASSERT_TRUE(click_button(d, IDOK));
    expect_box(error_caption, full_text("Full"), MbIcon::Hand);
    EXPECT_TRUE(expect_control_text(d, IDC_GI_STATUS, room_text("Full", 0)));
    EXPECT_EQ(menu_ini_value("Full", "Icon Z"), "P0.EXE");
    EXPECT_EQ(menu_ini_value("Full", "NumIcons"), "26");
    // The other menu, chosen: its room, then both items.
    ASSERT_TRUE(choose_down(d, IDC_GI_MENU, 1));
    EXPECT_TRUE(expect_control_text(d, IDC_GI_STATUS, room_text("Tools", 24)));
    ASSERT_TRUE(click_button(d, IDOK));
    EXPECT_TRUE(expect_control_text(d, IDC_GI_STATUS, room_text("Tools", 22)));
    EXPECT_EQ(menu_ini_value("Tools", "Icon Order"), "ABCD");
    EXPECT_EQ(menu_ini_value("Tools", "Icon D Description"), "Item 1");
}

TEST_F(Migrations, GroupIconsRefuseAnOpenMenu) {
    // A sticky menu stays open while the utility is used.
    write_settings(menu_list({"Tools"}) + menu_section("Tools", "A"), false, "StickyMenus=1\r\n");
    serve(items_group("Main", 1));
    Process menu = start_program("VIMBREL.EXE", "\"Tools\"");
    ASSERT_TRUE(expect_window("Vimbrel", std::string("Vimbrel menu: \"Tools\""), menu.pid()));
    HWND d = open(IDC_GROUP_ICONS, group_caption);
    ASSERT_TRUE(d);
    ASSERT_TRUE(click_button(d, IDC_GI_ALL));
    const std::string before = read_file(vimbrel_ini_path()).value_or("");
    ASSERT_TRUE(click_button(d, IDOK));
    expect_box(error_caption, menu_open_text, MbIcon::Hand);
    EXPECT_EQ(read_file(vimbrel_ini_path()).value_or(""), before);
    EXPECT_TRUE(find_dialog(group_caption, utility_.pid()));
}

TEST_F(Migrations, GroupIconsWithoutOurServer) {
    write_settings(menu_list({"Tools"}) + menu_section("Tools", "A"));
    ASSERT_TRUE(windows_of_class(0, "VimbrelGroupServer").empty()) << "a server of ours runs";
    const std::string before = read_file(vimbrel_ini_path()).value_or("");
    ASSERT_TRUE(start(IDC_GROUP_ICONS));
    // Nothing answers PROGMAN (the connection fails and the dialog ends), or
    // Wine's shell does with its Start Menu folders but no items for a group
    // (the group counts as empty). Either way nothing hangs.
    ASSERT_TRUE(expect_until([&] { return find_box(plain_caption) || find_box(error_caption); },
                             "a message"));
    RecordProperty("progman", find_box(plain_caption) ? "none" : "Wine's shell");
    if (find_box(plain_caption)) {
        expect_box(plain_caption,
                   "Unable to create DDE connection to Program Manager.  Cannot migrate from "
                   "Program Manager.",
                   MbIcon::Hand);
        EXPECT_TRUE(expect_until([&] { return !find_dialog(group_caption, utility_.pid()); },
                                 "the dialog ended"));
    } else {
        expect_box(error_caption, "Error communicating with Program Manager.", MbIcon::Hand);
        HWND d = expect_dialog(group_caption, utility_.pid());
        ASSERT_TRUE(d);
        EXPECT_FALSE(combo_box_items(d, IDC_GI_GROUP).empty());
        EXPECT_TRUE(list_box_items(d, IDC_GI_ITEMS).empty());
        // The next group, while the server still hangs: the connection may
        // wait for it too (under Wine it does), but only up to the round's
        // bound (5 s; 8 s for a loaded machine), where today's utility would
        // wait until the server wakes. Either the items come or the message.
        ASSERT_TRUE(choose_down(d, IDC_GI_GROUP, 1));
        ASSERT_TRUE(expect_until(
            [&] { return find_box(error_caption) || !list_box_items(d, IDC_GI_ITEMS).empty(); },
            "the next group's items or the message", 8000));
        if (find_box(error_caption))
            expect_box(error_caption, "Error communicating with Program Manager.", MbIcon::Hand);
        else
            EXPECT_EQ(list_box_items(d, IDC_GI_ITEMS), std::vector<std::string>{"Ruler"});
        ASSERT_TRUE(click_button(d, IDCANCEL));
    }
    EXPECT_EQ(read_file(vimbrel_ini_path()).value_or(""), before);
    ASSERT_TRUE(expect_until([&] { return IsWindowEnabled(main_) != 0; }, "the main dialog back"));
    EXPECT_TRUE(click_button(main_, IDCANCEL));
    expect_exit_code(utility_, 0);
}

TEST_F(Migrations, GroupIconsWithoutMenus) {
    write_settings("");
    serve(items_group("Main", 1));
    ASSERT_TRUE(start(IDC_GROUP_ICONS));
    expect_box(error_caption, "", MbIcon::Exclamation);
    EXPECT_EQ(last_box_text_.rfind("Vimbrel has not been configured; no Vimbrel menus exist.", 0),
              0u);
    EXPECT_TRUE(expect_until([&] { return !find_dialog(group_caption, utility_.pid()); },
                             "the dialog ended"));
}

// ---------------------------------------------------------------- group replies that lie

struct LyingReplyCase {
    const char* name;
    std::string reply;                // the bytes sent for the group "Lies"
    std::vector<std::string> listed;  // the item list
    std::string order;                // Tools' "Icon Order" after All and Migrate (from "A")
    bool full;                        // the menu fills up on the way, and says so
    std::vector<std::pair<std::string, std::optional<std::string>>>
        keys;  // in Tools after (nullopt: absent)
};

void PrintTo(const LyingReplyCase& c, std::ostream* os) { *os << c.name; }

std::vector<LyingReplyCase> lying_reply_cases() {
    const std::string caption(600, 'c');
    std::string big = "\"Big\",BIG.GRP,99999\r\n";
    std::size_t lines = 0;
    for (; big.size() < 1024 * 1024; ++lines)
        big += "\"" + caption + "\",\"X.EXE\",,,0,0,0,0,0\r\n";
    static const char nul[] = "\"Nul\",N.GRP,2\r\n\"A\",\"A.EXE\"\0\"B\",\"B.EXE\"\r\n";
    return {
        // Listed up to the lines there are, captions cut to the list's 60;
        // migrated up to the menu's room, captions cut to a value's 254.
        {"AMegabyteOf600CharacterLinesCounting99999",
         big,
         std::vector<std::string>(lines, std::string(60, 'c')),
         letters('A', 'Z'),
         true,
         {{"NumIcons", "26"},
          {"Icon Z", "X.EXE"},
          {"Icon Z Description", std::string(254, 'c')},
          {"Icon Z Arguments", std::nullopt}}},
        // Nothing behind the NUL counts: one item of the two.
        {"ANulByteInTheMiddle",
         std::string(nul, sizeof nul - 1),
         {"A"},
         "AB",
         false,
         {{"Icon B", "A.EXE"}, {"Icon B Description", "A"}, {"Icon C", std::nullopt}}},
        // A quote inside a caption ends no field: the program stays.
        {"ACaptionHoldingOneQuote",
         "\"Rulers\",R.GRP,1\r\n\"12\" Ruler\",\"C:\\TOOLS\\RULER.EXE /big\",C:\\TOOLS,"
         "C:\\TOOLS\\RULER.EXE,0,0,2,0,0\r\n",
         {"12\" Ruler"},
         "AB",
         false,
         {{"Icon B", "C:\\TOOLS\\RULER.EXE"},
          {"Icon B Description", "12\" Ruler"},
          {"Icon B Arguments", "/big"},
          {"Icon B WorkingDir", "C:\\TOOLS"},
          {"Icon B IconFile", std::nullopt},
          {"Icon B IconIndex", "2"},
          {"Icon B RunMin", std::nullopt}}},
        {"NoLineEndAtAll", "\"One line\",L.GRP,3", {}, "A", false, {{"Icon B", std::nullopt}}},
        // A line feed alone ends a line as CR LF does.
        {"LineFeedsWithoutCarriageReturns",
         "\"LF\",L.GRP,2\n\"A\",\"A.EXE\"\n\"B\",\"B.EXE\"",
         {"A", "B"},
         "ABC",
         false,
         {{"Icon B", "A.EXE"}, {"Icon C", "B.EXE"}, {"Icon D", std::nullopt}}},
        {"ACountLargerThanTheLines",
         "\"More\",M.GRP,5\r\n\"A\",\"A.EXE\",,,0,0,0,0,0\r\n\"B\",\"B.EXE\"\r\n",
         {"A", "B"},
         "ABC",
         false,
         {{"NumIcons", "3"},
          {"Icon C", "B.EXE"},
          {"Icon D", std::nullopt},
          {"Icon D Description", std::nullopt}}},
    };
}

class LyingReply : public Migrations, public ::testing::WithParamInterface<LyingReplyCase> {};

// The group icons dialog lists what the reply holds, stays usable, writes
// only what fits, and the utility ends as it should: nothing crashed.
TEST_P(LyingReply, GroupIconsDialogTakesWhatIsThere) {
    const LyingReplyCase& c = GetParam();
    write_settings(menu_list({"Tools"}) + menu_section("Tools", "A"));
    const std::string reply = fresh_dir("lies") + "\\reply.txt";
    ASSERT_TRUE(write_file(reply, c.reply));
    serve("[Lies]\r\n<" + reply + "\r\n");
    const std::string before = read_file(vimbrel_ini_path()).value_or("");
    HWND d = open(IDC_GROUP_ICONS, group_caption);
    ASSERT_TRUE(d);
    EXPECT_EQ(combo_box_items(d, IDC_GI_GROUP), std::vector<std::string>{"Lies"});
    const std::vector<std::string> listed = list_box_items(d, IDC_GI_ITEMS);
    EXPECT_EQ(listed.size(), c.listed.size());
    EXPECT_TRUE(listed == c.listed)
        << "first entry: " << (listed.empty() ? "none" : listed[0].substr(0, 80));
    ASSERT_TRUE(click_button(d, IDC_GI_ALL));
    const int count = static_cast<int>(c.listed.size());
    EXPECT_TRUE(
        expect_until([&] { return selected_count(d, IDC_GI_ITEMS) == count; }, "all selected"));
    EXPECT_EQ(migrate_enabled(d), count > 0);
    if (count > 0) {
        ASSERT_TRUE(click_button(d, IDOK));
        if (c.full) expect_box(error_caption, full_text("Tools"), MbIcon::Hand);
        EXPECT_TRUE(expect_control_text(d, IDC_GI_STATUS,
                                        room_text("Tools", 26 - static_cast<int>(c.order.size()))));
        EXPECT_EQ(menu_ini_value("Tools", "Icon Order"), c.order);
        EXPECT_EQ(menu_ini_value("Tools", "NumIcons"), std::to_string(c.order.size()));
    } else {
        EXPECT_EQ(read_file(vimbrel_ini_path()).value_or(""), before);
    }
    for (const auto& [key, value] : c.keys) EXPECT_EQ(menu_ini_value("Tools", key), value) << key;
    EXPECT_EQ(selected_count(d, IDC_GI_ITEMS), count);
    ASSERT_TRUE(click_button(d, IDCANCEL));
    EXPECT_TRUE(expect_window_gone(d));
    ASSERT_TRUE(click_button(main_, IDCANCEL));
    expect_exit_code(utility_, 0);
}

INSTANTIATE_TEST_SUITE_P(Migrate, LyingReply, ::testing::ValuesIn(lying_reply_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A server that takes the conversation and never answers: the group list's
// request fails at its bound, and each dialog that asks says so and ends;
// the utility goes on and nothing is written.
TEST_F(Migrations, AServerThatNeverAnswersEndsBothGroupDialogs) {
    write_settings(menu_list({"Tools"}) + menu_section("Tools", "A"));
    start_server("/silent");
    const std::string before = read_file(vimbrel_ini_path()).value_or("");
    utility_ = start_program("VLMIGRAT.EXE");
    main_ = expect_dialog(main_caption, utility_.pid());
    ASSERT_TRUE(main_);
    for (int choice : {IDC_GROUP_ICONS, IDC_GROUP_NEW_MENU}) {
        SCOPED_TRACE(choice);
        ASSERT_TRUE(click_button(main_, choice) && click_button(main_, IDOK));
        expect_box(error_caption, "Error communicating with Program Manager.", MbIcon::Hand);
        EXPECT_TRUE(expect_until([&] { return !find_dialog(group_caption, utility_.pid()); },
                                 "the dialog ended"));
        ASSERT_TRUE(
            expect_until([&] { return IsWindowEnabled(main_) != 0; }, "the main dialog back"));
    }
    EXPECT_EQ(read_file(vimbrel_ini_path()).value_or(""), before);
    EXPECT_TRUE(server_.running());
    ASSERT_TRUE(click_button(main_, IDCANCEL));
    expect_exit_code(utility_, 0);
}

// A server that hangs at a request, first the group list's, then a group's:
// the user hears of it once the request's own bound (3 s) has passed, not
// only after the end of the conversation has waited for the server too (10 s
// more under Wine), and the utility is not held afterwards either.
struct UnansweredCase {
    const char* name;
    const char* server;  // the group server's arguments ("" for the groups file below)
    const char* asked;   // the request that stays unanswered
    bool dialog_stays;   // a group counts as empty; without the list the dialog ends
};

void PrintTo(const UnansweredCase& c, std::ostream* os) { *os << c.name; }

const UnansweredCase unanswered_cases[] = {
    {"TheGroupList", "/hang", "GROUPS", false},
    {"AGroup", "", "Hangs", true},
};

class Unanswered : public Migrations, public ::testing::WithParamInterface<UnansweredCase> {};

TEST_P(Unanswered, TheMessageComesAtTheRequestsBound) {
    const UnansweredCase& c = GetParam();
    write_settings(menu_list({"Tools"}) + menu_section("Tools", "A"));
    if (*c.server)
        start_server(c.server);
    else
        serve("[Hangs]\r\n!hang\r\n[Works]\r\nRuler\tRULER.EXE\r\n");
    const std::string before = read_file(vimbrel_ini_path()).value_or("");
    ASSERT_TRUE(start(IDC_GROUP_ICONS));
    HWND server = windows_of_class(server_.pid(), "VimbrelGroupServer").at(0);
    // The title as the window manager keeps it: a server that hangs answers
    // no WM_GETTEXT.
    const auto title = [&] {
        char text[256] = "";
        GetWindowTextA(server, text, sizeof text);
        return std::string(text);
    };
    ASSERT_TRUE(
        expect_until([&] { return title() == std::string("Group server: asked for ") + c.asked; },
                     "the request at the server"));
    // The box may take the request's 3 s plus 3 s for a loaded machine; with
    // the end of the conversation waited for first it comes 13 s after the
    // request.
    ASSERT_TRUE(expect_until([&] { return find_box(error_caption) != nullptr; },
                             "the message within 6 s of the request", 6000));
    expect_box(error_caption, "Error communicating with Program Manager.", MbIcon::Hand);
    // Nothing left to wait for: the dialog, and then the utility, end at the
    // user's word. 4 s is ample for a click; a conversation's end waited for
    // now would take up to 10 s.
    if (c.dialog_stays) {
        HWND d = expect_dialog(group_caption, utility_.pid());
        ASSERT_TRUE(d);
        EXPECT_TRUE(list_box_items(d, IDC_GI_ITEMS).empty());
        // The next group, while the server still hangs: the connection may
        // wait for it too (under Wine it does), but only up to the round's
        // bound (5 s; 8 s for a loaded machine), where today's utility would
        // wait until the server wakes. Either the items come or the message.
        ASSERT_TRUE(choose_down(d, IDC_GI_GROUP, 1));
        ASSERT_TRUE(expect_until(
            [&] { return find_box(error_caption) || !list_box_items(d, IDC_GI_ITEMS).empty(); },
            "the next group's items or the message", 8000));
        if (find_box(error_caption))
            expect_box(error_caption, "Error communicating with Program Manager.", MbIcon::Hand);
        else
            EXPECT_EQ(list_box_items(d, IDC_GI_ITEMS), std::vector<std::string>{"Ruler"});
        ASSERT_TRUE(click_button(d, IDCANCEL));
    }
    EXPECT_TRUE(expect_until([&] { return !find_dialog(group_caption, utility_.pid()); },
                             "the dialog ended", 4000));
    ASSERT_TRUE(
        expect_until([&] { return IsWindowEnabled(main_) != 0; }, "the main dialog back", 4000));
    ASSERT_TRUE(click_button(main_, IDCANCEL));
    expect_exit_code(utility_, 0, 4000);
    EXPECT_EQ(read_file(vimbrel_ini_path()).value_or(""), before);
    EXPECT_TRUE(server_.running());
}

INSTANTIATE_TEST_SUITE_P(Migrate, Unanswered, ::testing::ValuesIn(unanswered_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- new menu

class NewMenu : public Migrations {
protected:
    HWND open_new_menu() { return open(IDC_GROUP_NEW_MENU, group_caption); }

    // Types the name, presses Migrate and waits for the picker.
    HWND migrate_as(HWND d, const std::string& name) {
        if (!type_into(d, IDC_NM_NAME, name)) return nullptr;
        if (!expect_until([&] { return migrate_enabled(d); }, "Migrate enabled")) return nullptr;
        if (!click_button(d, IDOK)) return nullptr;
        return expect_dialog(picker_caption, utility_.pid());
    }

    // A click beside the picker sets the point it shows.
    bool pick(HWND picker, POINT at, bool x_display) {
        if (x_display ? !x_click(at) : !click(at)) return false;
        return expect_control_text(picker, IDC_LP_X, std::to_string(at.x)) &&
               expect_control_text(picker, IDC_LP_Y, std::to_string(at.y));
    }
};

TEST_F(NewMenu, TheWholeRoadFromAGroupToAMenuOpenedFromItsNewIcon) {
    const bool x_display = have_x_display();
    write_settings(menu_list({"Old"}) + menu_section("Old", "A"));
    ASSERT_TRUE(
        write_file(pommick_ini_path(), pommick_text({{{"Caption", "Editor"},
                                                      {"Executable", "C:\\windows\\notepad.exe"},
                                                      {"XPos", "100"},
                                                      {"YPos", "600"}}})));
    Process pommick = start_program("POMMICK.EXE");
    ASSERT_TRUE(expect_until([&] { return pommick_up(pommick.pid()); }, "Pommick running"));
    serve(
        "[Tools]\r\nNotepad\tC:\\windows\\notepad.exe a.txt\tC:\\windows\t\t0\t1\r\n"
        "Calc\tC:\\windows\\system32\\calc.exe\r\n");
    HWND d = open_new_menu();
    ASSERT_TRUE(d);
    EXPECT_EQ(check_state(d, IDC_EXPAND_LEFT), BST_CHECKED);
    const std::string own_menu_program = program_path("VIMBREL.EXE");
    EXPECT_TRUE(expect_control_text(d, IDC_NM_ICON_FILE, upper(own_menu_program)));
    ASSERT_TRUE(click_button(d, IDC_EXPAND_TOP));
    HWND picker = migrate_as(d, "Fresh");
    ASSERT_TRUE(picker);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(picker, IDOK)));
    // Far from the picker: on the desktop.
    const RECT r = window_rect(picker);
    const POINT at{r.right + 150 < 1000 ? r.right + 150 : 40, 700};
    ASSERT_TRUE(pick(picker, at, x_display));
    ASSERT_TRUE(click_button(picker, IDOK));
    // Pommick closed and waited for, the files written, Pommick back. The
    // files are read once Pommick is back, after the last write: a read
    // while the platform rewrites the file in place can miss keys.
    ASSERT_TRUE(expect_until([&] { return menu_ini_value("Fresh", "Icon Order") == "AB"; },
                             "the new menu"));
    const DWORD again = restarted_pommick(pommick.pid());
    ASSERT_TRUE(again);
    EXPECT_EQ(menu_ini_value("Fresh", "Expand"), "1005");
    EXPECT_EQ(menu_ini_value("Fresh", "OriginX"), std::to_string(at.x));
    EXPECT_EQ(menu_ini_value("Fresh", "OriginY"), std::to_string(at.y));
    EXPECT_EQ(menu_ini_value("Vimbrel menu list", "NumMenus"), "2");
    EXPECT_EQ(menu_ini_value("Vimbrel menu list", "Menu 2"), "Fresh");
    EXPECT_EQ(menu_ini_value("Fresh", "Icon A Arguments"), "a.txt");
    EXPECT_EQ(menu_ini_value("Fresh", "Icon A RunMin"), "1");
    EXPECT_EQ(menu_ini_value("Fresh", "Icon B"), "C:\\windows\\system32\\calc.exe");
    EXPECT_EQ(pommick_ini_value("General", "NumIcons"), "2");
    EXPECT_EQ(pommick_ini_value("Icon1", "Arguments"), "%s \"Fresh\"");
    EXPECT_EQ(upper(pommick_ini_value("Icon1", "Executable").value_or("")),
              upper(own_menu_program));
    EXPECT_EQ(pommick_ini_value("Icon1", "Caption"), "Menu from ProgMan group");
    EXPECT_EQ(pommick_ini_value("Icon1", "IconIndex"), "1");
    EXPECT_EQ(pommick_ini_value("Icon1", "XPos"), std::to_string(at.x));
    EXPECT_EQ(pommick_ini_value("Icon1", "Pathname"), "1");
    // The dialog is reset for the next group.
    EXPECT_TRUE(expect_control_text(d, IDC_NM_NAME, ""));
    EXPECT_EQ(check_state(d, IDC_EXPAND_LEFT), BST_CHECKED);
    EXPECT_FALSE(migrate_enabled(d));
    // A press on the new icon opens the new menu.
    HWND icon = nullptr;
    ASSERT_TRUE(expect_until(
        [&] {
            for (HWND w : windows_of_class(again, pommick_icon_class))
                if (window_title(w) == "Menu from ProgMan group") icon = w;
            return icon != nullptr;
        },
        "the new desktop icon"));
    ASSERT_TRUE(click(rect_centre(window_rect(icon))));
    EXPECT_TRUE(expect_window("Vimbrel", std::string("Vimbrel menu: \"Fresh\"")));
}

TEST_F(NewMenu, ANameThatExistsAndAPickerCancelledWriteNothing) {
    write_settings(menu_list({"Tools"}) + menu_section("Tools", "A"));
    serve(items_group("Main", 2));
    HWND d = open_new_menu();
    ASSERT_TRUE(d);
    const std::string before = read_file(vimbrel_ini_path()).value_or("");
    ASSERT_TRUE(type_into(d, IDC_NM_NAME, "tools"));
    ASSERT_TRUE(click_button(d, IDOK));
    expect_box(error_caption, "A menu with this name already exists.  Please choose another name.",
               MbIcon::Hand);
    EXPECT_FALSE(find_dialog(picker_caption, utility_.pid()));
    HWND picker = migrate_as(d, "Other");
    ASSERT_TRUE(picker);
    ASSERT_TRUE(pick(picker, {60, 650}, false));
    ASSERT_TRUE(click_button(picker, IDCANCEL));
    EXPECT_TRUE(expect_window_gone(picker));
    EXPECT_EQ(read_file(vimbrel_ini_path()).value_or(""), before);
    EXPECT_FALSE(file_exists(pommick_ini_path()));
}

TEST_F(NewMenu, AGroupOfThirtyGivesTwentySixIconsAndOneFullMessage) {
    write_settings("");
    serve(items_group("Big", 30));
    HWND d = open_new_menu();
    ASSERT_TRUE(d);
    HWND picker = migrate_as(d, "Big menu");
    ASSERT_TRUE(picker);
    ASSERT_TRUE(pick(picker, {50, 50}, false));
    ASSERT_TRUE(click_button(picker, IDOK));
    expect_box(error_caption, full_text("Big menu"), MbIcon::Hand);
    EXPECT_EQ(menu_ini_value("Big menu", "Icon Order"), letters('A', 'Z'));
    EXPECT_EQ(menu_ini_value("Big menu", "Icon Z"), "P25.EXE");
    EXPECT_EQ(menu_ini_value("Big menu", "Expand"), "1003");
    // Pommick was not running: its file written, nothing started.
    EXPECT_EQ(pommick_ini_value("General", "NumIcons"), "1");
    EXPECT_TRUE(pommick_processes().empty());
}

// VIMBREL.INI cannot be written when the new menu is (another program holds
// it open without sharing it), after the desktop icon was appended: the
// utility says so, the icon goes again, both files are as they were, and
// once the file is free the same name is taken.
TEST_F(NewMenu, ASettingsFileThatCannotBeWrittenLeavesNoIconOfAMissingMenu) {
    write_settings(menu_list({"Old"}) + menu_section("Old", "A"));
    const std::string settings = read_file(vimbrel_ini_path()).value_or("");
    const std::string desktop = pommick_text({{{"Caption", "Editor"},
                                               {"Executable", "C:\\windows\\notepad.exe"},
                                               {"XPos", "100"},
                                               {"YPos", "600"}}});
    ASSERT_TRUE(write_file(pommick_ini_path(), desktop));
    serve(items_group("Main", 2));
    HWND d = open_new_menu();
    ASSERT_TRUE(d);
    HWND picker = migrate_as(d, "Fresh");
    ASSERT_TRUE(picker);
    ASSERT_TRUE(pick(picker, {60, 650}, false));
    {
        HeldFile held(vimbrel_ini_path());
        ASSERT_TRUE(held.held()) << GetLastError();
        ASSERT_TRUE(click_button(picker, IDOK));
        expect_box(error_caption,
                   "Unable to write the settings files.  The new menu may not be complete.",
                   MbIcon::Exclamation);
    }
    expect_file(vimbrel_ini_path(), settings);
    expect_file(pommick_ini_path(), desktop);

    // The name stays in its field: Migrate again.
    ASSERT_TRUE(expect_control_text(d, IDC_NM_NAME, "Fresh"));
    ASSERT_TRUE(expect_until([&] { return migrate_enabled(d); }, "Migrate enabled"));
    ASSERT_TRUE(click_button(d, IDOK));
    picker = expect_dialog(picker_caption, utility_.pid());
    ASSERT_TRUE(picker);
    ASSERT_TRUE(pick(picker, {70, 640}, false));
    ASSERT_TRUE(click_button(picker, IDOK));
    // The dialog is reset once the last item is written.
    ASSERT_TRUE(expect_until([&] { return control_text(d, IDC_NM_NAME) == ""; }, "the reset"));
    EXPECT_EQ(menu_ini_value("Fresh", "Icon Order"), "AB");
    EXPECT_EQ(menu_ini_value("Fresh", "OriginX"), "70");
    EXPECT_EQ(menu_ini_value("Vimbrel menu list", "NumMenus"), "2");
    EXPECT_EQ(menu_ini_value("Vimbrel menu list", "Menu 2"), "Fresh");
    EXPECT_EQ(pommick_ini_value("General", "NumIcons"), "2");
    EXPECT_EQ(pommick_ini_value("Icon1", "Arguments"), "%s \"Fresh\"");
    EXPECT_EQ(pommick_ini_value("Icon1", "XPos"), "70");
    EXPECT_EQ(pommick_ini_value("Icon0", "Caption"), "Editor");
}

// ---------------------------------------------------------------- desktop icons

PommickKeys desktop_icon(const std::string& caption, const std::string& exe,
                         PommickKeys more = {}) {
    PommickKeys k{{"Caption", caption}, {"Executable", exe}, {"XPos", "100"}, {"YPos", "600"}};
    k.insert(k.end(), more.begin(), more.end());
    return k;
}

// Seven icons, two of them menu icons (a full path and a bare name).
std::vector<PommickKeys> seven_icons() {
    return {desktop_icon("Zero", "C:\\A\\ZERO.EXE", {{"AcceptFiles", "1"}}),
            desktop_icon("Menu", "C:\\V\\VIMBREL.EXE", {{"Arguments", "%s \"Tools\""}}),
            desktop_icon("Two", "C:\\A\\TWO.EXE", {{"IconFrom", "c:\\a\\two.exe"}}),
            desktop_icon("Three", "C:\\A\\THREE.EXE"),
            desktop_icon("Bare", "vimbrel.exe"),
            desktop_icon("Five", "C:\\A\\FIVE.EXE", {{"Arguments", "-5"}, {"Iconized", "1"}}),
            desktop_icon("Six", "C:\\A\\SIX.EXE", {{"Own", "kept"}})};
}

TEST_F(Migrations, DesktopIconsCopiedWithoutRemoval) {
    write_settings(menu_list({"Tools"}) + menu_section("Tools", "AB"));
    ASSERT_TRUE(write_file(pommick_ini_path(), pommick_text(seven_icons())));
    const std::string desktop_before = read_file(pommick_ini_path()).value_or("");
    HWND d = open(IDC_FROM_DESKTOP, desktop_caption);
    ASSERT_TRUE(d);
    EXPECT_EQ(list_box_items(d, IDC_DI_ICONS),
              (std::vector<std::string>{"Zero\tC:\\A\\ZERO.EXE", "Two\tC:\\A\\TWO.EXE",
                                        "Three\tC:\\A\\THREE.EXE", "Five\tC:\\A\\FIVE.EXE",
                                        "Six\tC:\\A\\SIX.EXE"}));
    EXPECT_EQ(check_state(d, IDC_DI_REMOVE), BST_UNCHECKED);
    EXPECT_TRUE(expect_control_text(d, IDC_DI_STATUS, room_text("Tools", 24)));
    ASSERT_TRUE(click_line(d, IDC_DI_ICONS, 0));  // Zero
    ASSERT_TRUE(click_line(d, IDC_DI_ICONS, 1));  // Two
    ASSERT_TRUE(expect_until([&] { return migrate_enabled(d); }, "Migrate enabled"));
    ASSERT_TRUE(click_button(d, IDOK));
    EXPECT_TRUE(expect_control_text(d, IDC_DI_STATUS, room_text("Tools", 22)));
    // From the last listed to the first: Two, then Zero.
    EXPECT_EQ(menu_ini_value("Tools", "Icon Order"), "ABCD");
    EXPECT_EQ(menu_ini_value("Tools", "Icon C"), "C:\\A\\TWO.EXE");
    EXPECT_EQ(menu_ini_value("Tools", "Icon C IconFile"),
              std::nullopt);                                           // the program but for case
    EXPECT_EQ(menu_ini_value("Tools", "Icon C AcceptsDropped"), "0");  // no AcceptFiles
    EXPECT_EQ(menu_ini_value("Tools", "Icon D Description"), "Zero");
    EXPECT_EQ(menu_ini_value("Tools", "Icon D AcceptsDropped"), std::nullopt);  // AcceptFiles 1
    EXPECT_EQ(read_file(pommick_ini_path()).value_or(""), desktop_before);
    EXPECT_EQ(list_box_items(d, IDC_DI_ICONS).size(), 5u);
}

TEST_F(Migrations, DesktopIconsRemovedWithPommickSavedClosedAndRestarted) {
    write_settings(menu_list({"Tools"}) + menu_section("Tools", letters('A', 'W')), true);
    ASSERT_TRUE(write_file(pommick_ini_path(), pommick_text(seven_icons())));
    Process pommick = start_program("POMMICK.EXE");
    ASSERT_TRUE(expect_until([&] { return pommick_up(pommick.pid()); }, "Pommick running"));
    ASSERT_TRUE(start(IDC_FROM_DESKTOP));
    expect_box(plain_caption, "", MbIcon::Question, "Yes");
    HWND d = expect_dialog(desktop_caption, utility_.pid());
    ASSERT_TRUE(d);
    ASSERT_TRUE(click_button(d, IDC_DI_REMOVE));
    ASSERT_TRUE(expect_until([&] { return check_state(d, IDC_DI_REMOVE) == BST_CHECKED; },
                             "removal checked"));
    ASSERT_TRUE(click_line(d, IDC_DI_ICONS, 1));  // Two
    ASSERT_TRUE(click_line(d, IDC_DI_ICONS, 3));  // Five
    ASSERT_TRUE(click_button(d, IDOK));
    // Both fit (23 + 2 of 26); the desktop loses icons 2 and 5: six
    // becomes 2.
    ASSERT_TRUE(expect_until([&] { return pommick_ini_value("General", "NumIcons") == "5"; },
                             "the desktop rewritten"));
    EXPECT_EQ(menu_ini_value("Tools", "Icon X"), "C:\\A\\FIVE.EXE");
    EXPECT_EQ(menu_ini_value("Tools", "Icon X Arguments"), "-5");
    EXPECT_EQ(menu_ini_value("Tools", "Icon X RunMin"), "1");
    EXPECT_EQ(menu_ini_value("Tools", "Icon Y"), "C:\\A\\TWO.EXE");
    const char* captions[] = {"Zero", "Menu", "Six", "Three", "Bare"};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(pommick_ini_value("Icon" + std::to_string(k), "Caption"), captions[k]) << k;
    EXPECT_EQ(pommick_ini_value("Icon2", "Own"), "kept");
    EXPECT_EQ(pommick_ini_value("Icon5", "Caption"), std::nullopt);
    const DWORD again = restarted_pommick(pommick.pid());
    ASSERT_TRUE(again);
    EXPECT_EQ(list_box_items(d, IDC_DI_ICONS),
              (std::vector<std::string>{"Zero\tC:\\A\\ZERO.EXE", "Six\tC:\\A\\SIX.EXE",
                                        "Three\tC:\\A\\THREE.EXE"}));
    // The menu now has 25: of the next two only one fits.
    ASSERT_TRUE(click_button(d, IDC_DI_ALL));
    ASSERT_TRUE(click_button(d, IDOK));
    expect_box(error_caption, full_text("Tools"), MbIcon::Hand);
    EXPECT_EQ(menu_ini_value("Tools", "Icon Z"), "C:\\A\\THREE.EXE");
    ASSERT_TRUE(expect_until([&] { return pommick_ini_value("General", "NumIcons") == "4"; },
                             "the desktop rewritten again"));
    // Pommick back once more, before the test ends and its processes go.
    EXPECT_TRUE(restarted_pommick(again));
}

TEST_F(Migrations, DesktopIconsDeclinedSaveGreysTheRemoval) {
    write_settings(menu_list({"Tools"}) + menu_section("Tools", ""), true);
    ASSERT_TRUE(write_file(pommick_ini_path(), pommick_text(seven_icons())));
    ASSERT_TRUE(start(IDC_FROM_DESKTOP));
    expect_box(plain_caption, "", MbIcon::Question, "No");
    HWND d = expect_dialog(desktop_caption, utility_.pid());
    ASSERT_TRUE(d);
    EXPECT_EQ(check_state(d, IDC_DI_REMOVE), BST_INDETERMINATE);
    ASSERT_TRUE(click_button(d, IDC_DI_REMOVE));
    expect_box(plain_caption, "", MbIcon::Information);
    EXPECT_EQ(last_box_text_.rfind("The option to remove icons from the desktop is disabled", 0),
              0u);
    EXPECT_EQ(check_state(d, IDC_DI_REMOVE), BST_INDETERMINATE);
}

// The utility is closed while it waits for Pommick's end (its main dialog
// takes the migration dialog along): nothing is rewritten, and the Pommick
// it closed is started again rather than left closed.
TEST_F(Migrations, DesktopIconsDialogGoneDuringTheWaitRewritesNothingAndBringsPommickBack) {
    write_settings(menu_list({"Tools"}) + menu_section("Tools", "AB"));
    ASSERT_TRUE(write_file(pommick_ini_path(), pommick_text(seven_icons())));
    Process pommick = start_program("POMMICK.EXE");
    ASSERT_TRUE(expect_until([&] { return pommick_up(pommick.pid()); }, "Pommick running"));
    // A second POMMICK.EXE that ends only when told: the wait goes on
    // after the real one has ended.
    const std::string dir = fresh_dir("slow");
    const std::string flag = dir + "\\end";
    const Peer slow = make_peer(dir, "POMMICK", "waitfile " + flag + " 60000\r\n");
    Process slow_process = start_process(slow.exe(), in_quotes(slow.exe()));
    ASSERT_TRUE(slow_process);
    HWND d = open(IDC_FROM_DESKTOP, desktop_caption);
    ASSERT_TRUE(d);
    const std::string menus = read_file(vimbrel_ini_path()).value_or("");
    const std::string desktop = read_file(pommick_ini_path()).value_or("");
    ASSERT_TRUE(click_button(d, IDC_DI_REMOVE));
    ASSERT_TRUE(click_line(d, IDC_DI_ICONS, 1));  // Two
    ASSERT_TRUE(click_button(d, IDOK));
    EXPECT_TRUE(pommick.wait_exit().has_value()) << "Pommick was not closed";
    // Some seconds on the wait asks; meanwhile the last POMMICK.EXE ends.
    HWND question = nullptr;
    ASSERT_TRUE(expect_until([&] { return (question = find_box("Vimbrel")) != nullptr; },
                             "the question whether to go on waiting", [] { return std::string(); },
                             default_timeout_ms * 2));
    EXPECT_EQ(read_message_box(question).text,
              "Pommick has not ended yet.\n\nClick OK to go on waiting for it, or Cancel to stop; "
              "POMMICK.INI is then left as it is.");
    ASSERT_TRUE(write_file(flag, "x"));
    EXPECT_TRUE(slow_process.wait_exit().has_value());
    PostMessageA(main_, WM_CLOSE, 0, 0);
    expect_exit_code(utility_, 0);
    EXPECT_EQ(read_file(vimbrel_ini_path()).value_or(""), menus);
    EXPECT_EQ(read_file(pommick_ini_path()).value_or(""), desktop);
    EXPECT_TRUE(restarted_pommick(slow_process.pid()));
}

TEST_F(Migrations, DesktopWithOnlyMenuIconsHasNothingToMigrate) {
    write_settings(menu_list({"Tools"}) + menu_section("Tools", ""));
    ASSERT_TRUE(
        write_file(pommick_ini_path(), pommick_text({desktop_icon("Menu", "C:\\V\\VIMBREL.EXE"),
                                                     desktop_icon("Bare", "Vimbrel.Exe")})));
    ASSERT_TRUE(start(IDC_FROM_DESKTOP));
    expect_box(error_caption,
               "There are no icons on the Pommick desktop that can be migrated to Vimbrel.",
               MbIcon::Exclamation);
    EXPECT_TRUE(
        expect_until([&] { return !find_dialog(desktop_caption, utility_.pid()); }, "no dialog"));
}

// ---------------------------------------------------------------- a desktop file that lies

struct LyingDesktopCase {
    const char* name;
    std::string file;                 // POMMICK.INI as found
    std::vector<std::string> listed;  // the desktop icon list ({}: the dialog ends)
    std::vector<std::pair<std::string, std::optional<std::string>>>
        menu;  // Tools after All, with removal (nullopt: absent)
    std::vector<std::pair<std::string, std::string>> desktop;  // POMMICK.INI after
};

void PrintTo(const LyingDesktopCase& c, std::ostream* os) { *os << c.name; }

const LyingDesktopCase lying_desktop_cases[] = {
    // The count says four; only icon 1 is there, its numbers are words.
    {"ACountPastTheRecordsAndNumbersThatAreWords",
     "[General]\r\nNumIcons=4\r\n[Icon1]\r\nCaption=One\r\nExecutable=C:\\A\\ONE.EXE\r\n"
     "IconIndex=abc\r\nIconized=yes\r\nAcceptFiles=x\r\n",
     {"One\tC:\\A\\ONE.EXE"},
     {{"Icon Order", "AB"},
      {"Icon B", "C:\\A\\ONE.EXE"},
      {"Icon B IconIndex", std::nullopt},
      {"Icon B RunMin", std::nullopt},
      {"Icon B AcceptsDropped", "0"}},
     // The missing last record moved into place of the removed one.
     {{"NumIcons", "3"}}},
    // A menu icon whose menu VIMBREL.INI does not have stays a menu icon.
    {"AMenuIconOfAMenuThatIsNotThere",
     "[General]\r\nNumIcons=2\r\n[Icon0]\r\nCaption=Gone\r\nExecutable=C:\\V\\VIMBREL.EXE\r\n"
     "Arguments=%s \"Gone\"\r\n[Icon1]\r\nCaption=Ed\r\nExecutable=C:\\E\\ED.EXE\r\n",
     {"Ed\tC:\\E\\ED.EXE"},
     {{"Icon Order", "AB"}, {"Icon B", "C:\\E\\ED.EXE"}},
     {{"NumIcons", "1"}}},
    {"ACountThatIsNoNumber",
     "[General]\r\nNumIcons=many\r\n[Icon0]\r\nCaption=Ed\r\nExecutable=ED.EXE\r\n",
     {},
     {},
     {}},
    // Read up to the desktop's limit of icons, not to the count.
    {"ACountFarPastTheRecords",
     "[General]\r\nNumIcons=99999\r\n[Icon0]\r\nCaption=Ed\r\nExecutable=ED.EXE\r\n",
     {"Ed\tED.EXE"},
     {{"Icon Order", "AB"}, {"Icon B", "ED.EXE"}},
     {{"NumIcons", "4095"}}},
};

class LyingDesktop : public Migrations, public ::testing::WithParamInterface<LyingDesktopCase> {};

// The desktop icons dialog lists what it can read, migrates and removes
// that, and leaves the rest of the file as it lies; nothing crashes.
TEST_P(LyingDesktop, DesktopIconsDialogTakesWhatIsThere) {
    const LyingDesktopCase& c = GetParam();
    write_settings(menu_list({"Tools"}) + menu_section("Tools", "A"));
    ASSERT_TRUE(write_file(pommick_ini_path(), c.file));
    const std::string menus_before = read_file(vimbrel_ini_path()).value_or("");
    ASSERT_TRUE(start(IDC_FROM_DESKTOP));
    if (c.listed.empty()) {
        expect_box(error_caption,
                   "There are no icons on the Pommick desktop that can be migrated to Vimbrel.",
                   MbIcon::Exclamation);
        EXPECT_TRUE(expect_until([&] { return !find_dialog(desktop_caption, utility_.pid()); },
                                 "the dialog ended"));
        EXPECT_EQ(read_file(vimbrel_ini_path()).value_or(""), menus_before);
        EXPECT_EQ(read_file(pommick_ini_path()).value_or(""), c.file);
        ASSERT_TRUE(click_button(main_, IDCANCEL));
        expect_exit_code(utility_, 0);
        return;
    }
    HWND d = expect_dialog(desktop_caption, utility_.pid());
    ASSERT_TRUE(d);
    EXPECT_EQ(list_box_items(d, IDC_DI_ICONS), c.listed);
    ASSERT_TRUE(click_button(d, IDC_DI_REMOVE));
    ASSERT_TRUE(expect_until([&] { return check_state(d, IDC_DI_REMOVE) == BST_CHECKED; },
                             "removal checked"));
    ASSERT_TRUE(click_button(d, IDC_DI_ALL));
    ASSERT_TRUE(click_button(d, IDOK));
    expect_box(plain_caption, "All Pommick icons migrated.", MbIcon::Information);
    EXPECT_TRUE(expect_until([&] { return !find_dialog(desktop_caption, utility_.pid()); },
                             "the dialog ended"));
    for (const auto& [key, value] : c.menu) EXPECT_EQ(menu_ini_value("Tools", key), value) << key;
    for (const auto& [key, value] : c.desktop)
        EXPECT_EQ(pommick_ini_value("General", key), value) << key;
    // Pommick was not running: none was started.
    EXPECT_TRUE(pommick_processes().empty());
    ASSERT_TRUE(click_button(main_, IDCANCEL));
    expect_exit_code(utility_, 0);
}

INSTANTIATE_TEST_SUITE_P(Migrate, LyingDesktop, ::testing::ValuesIn(lying_desktop_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The new menu's desktop icon goes behind the count the file gives, however
// it lies, and the count grows by one; the menu is written as always.
TEST_F(NewMenu, ADesktopFileThatLiesGetsTheIconBehindItsCount) {
    const struct {
        const char* name;
        std::string file;
        const char* section;  // where the new icon goes
        const char* count;    // "NumIcons" after
    } cases[] = {
        {"a count past the records", "[General]\r\nNumIcons=3\r\n[Icon0]\r\nCaption=Ed\r\n",
         "Icon3", "4"},
        {"a count that is no number", "[General]\r\nNumIcons=some\r\n", "Icon0", "1"},
        {"a count below zero", "[General]\r\nNumIcons=-5\r\n", "Icon0", "1"},
    };
    write_settings("");
    serve(items_group("Main", 2));
    HWND d = open_new_menu();
    ASSERT_TRUE(d);
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "Lie " + std::to_string(++n);
        ASSERT_TRUE(write_file(pommick_ini_path(), c.file));
        HWND picker = migrate_as(d, name);
        ASSERT_TRUE(picker);
        ASSERT_TRUE(pick(picker, {50 + 40 * n, 50}, false));
        ASSERT_TRUE(click_button(picker, IDOK));
        ASSERT_TRUE(expect_until([&] { return menu_ini_value(name, "Icon Order") == "AB"; },
                                 "the new menu"));
        // The dialog is reset once the last item is written.
        ASSERT_TRUE(expect_control_text(d, IDC_NM_NAME, ""));
        EXPECT_EQ(pommick_ini_value("General", "NumIcons"), c.count);
        EXPECT_EQ(pommick_ini_value(c.section, "Arguments"), "%s \"" + name + "\"");
        EXPECT_EQ(menu_ini_value("Vimbrel menu list", "Menu " + std::to_string(n)), name);
    }
    EXPECT_TRUE(pommick_processes().empty());
}

// ---------------------------------------------------------------- help

// The Help button and F1 of each dialog, and F1 in the location picker.
TEST_F(Migrations, HelpOfEachDialog) {
    write_settings(menu_list({"Tools"}) + menu_section("Tools", "A"));
    ASSERT_TRUE(write_file(pommick_ini_path(), pommick_text(seven_icons())));
    serve(items_group("Main", 2));
    HelpViewer viewer;
    ASSERT_TRUE(viewer.ok());
    const struct {
        int choice;
        const char* caption;
        int focus;  // a control to press F1 in
        DWORD context;
    } cases[] = {
        {IDC_GROUP_ICONS, group_caption, IDC_GI_ALL, 41001},
        {IDC_GROUP_NEW_MENU, group_caption, IDC_NM_NAME, 41002},
        {IDC_FROM_DESKTOP, desktop_caption, IDC_DI_ALL, 41003},
    };
    utility_ = start_program("VLMIGRAT.EXE");
    main_ = expect_dialog(main_caption, utility_.pid());
    ASSERT_TRUE(main_);
    std::size_t seen = 0;
    for (const auto& c : cases) {
        ASSERT_TRUE(click_button(main_, c.choice) && click_button(main_, IDOK));
        HWND d = expect_dialog(c.caption, utility_.pid());
        ASSERT_TRUE(d);
        ASSERT_TRUE(click_button(d, IDC_HELP_BUTTON));
        ASSERT_TRUE(viewer.wait_requests(++seen));
        ASSERT_TRUE(activate(d));
        ASSERT_TRUE(focus_control(d, c.focus));
        ASSERT_TRUE(key(VK_F1));
        ASSERT_TRUE(viewer.wait_requests(++seen));
        if (c.choice == IDC_GROUP_NEW_MENU) {
            ASSERT_TRUE(type_into(d, IDC_NM_NAME, "Fresh"));
            ASSERT_TRUE(click_button(d, IDOK));
            HWND picker = expect_dialog(picker_caption, utility_.pid());
            ASSERT_TRUE(picker);
            ASSERT_TRUE(key(VK_F1));
            ASSERT_TRUE(viewer.wait_requests(++seen));
            EXPECT_EQ(viewer.requests().back().from, picker);
            ASSERT_TRUE(key(VK_ESCAPE));
            ASSERT_TRUE(expect_window_gone(picker));
        }
        for (std::size_t i = seen - (c.choice == IDC_GROUP_NEW_MENU ? 3 : 2); i < seen; ++i) {
            const HelpRequest& r = viewer.requests()[i];
            EXPECT_EQ(r.command, static_cast<unsigned>(HELP_CONTEXT));
            EXPECT_EQ(r.data, c.context) << c.caption;
            EXPECT_EQ(r.file, program_path("VLMIGRAT.HLP"));
        }
        ASSERT_TRUE(click_button(d, IDCANCEL));
        ASSERT_TRUE(expect_window_gone(d));
    }
}

}  // namespace
