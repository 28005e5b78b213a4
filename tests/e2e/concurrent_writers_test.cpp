// Several programs writing VIMBREL.INI at the same moment: instances of the
// menu program started at once, each adding one file (into one menu, and
// into a menu each), and the migrate utility putting a whole group onto one
// menu through its dialogs while instances add to another. Every round
// starts from the same file. Afterwards every key that was there is there
// still, every new icon is there once with its whole record, each menu's
// order and count agree, and no program told or asked anything: the
// preferences switch the add confirmation off.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "resources/vlmigrat/resource.h"
#include "tests/e2e/menu_fixture.h"
#include "tests/e2e/peer_fixture.h"
#include "tests/e2e/pommick_fixture.h"
#include "tests/winlib/dialogs.h"

namespace e2e {
namespace {

// Rounds per case: each starts from the same file, so each is a fresh
// chance for two writers to meet.
constexpr int rounds = 5;
// Eight instances under Wine on a loaded machine take a while to end.
constexpr DWORD round_timeout_ms = 3 * default_timeout_ms;

constexpr char migrate_main_caption[] = "Vimbrel Migrate Utility";
constexpr char group_caption[] = "Vimbrel Migrate Utility: from ProgMan icons";

// ---------------------------------------------------------------- the file before

const Keys preferences = {{"ConfirmAddIcon", "0"},
                          {"Use3D", "0"},
                          {"ConfirmSavePommick", "0"},
                          {"ConfirmRemove", "1"},
                          {"StickyMenus", "0"}};

// A menu of `n` icons, each with a caption, and every other one with
// arguments and a working directory: keys that a lost write would take.
Menu menu_of(const std::string& name, int n, int direction, POINT origin) {
    Menu m;
    m.name = name;
    m.direction = direction;
    m.origin = origin;
    for (int i = 0; i < n; ++i) {
        Keys keys = {{"Description", name + " " + std::to_string(i)}};
        if (i % 2 == 0) {
            keys.push_back({"Arguments", "-" + std::to_string(i)});
            keys.push_back({"WorkingDir", "C:\\DATA\\" + name});
        }
        m.icons.push_back({"C:\\APPS\\" + name + "\\P" + std::to_string(i) + ".EXE", keys});
    }
    return m;
}

// Nine menus: Tools with ten icons, Code with four, the others with six.
std::vector<Menu> menus() {
    return {menu_of("Tools", 10, expand_left, {500, 300}),
            menu_of("Work", 6, expand_right, {100, 200}),
            menu_of("Games", 6, expand_top, {700, 900}),
            menu_of("Office", 6, expand_bottom, {900, 100}),
            menu_of("Net", 6, expand_left, {1200, 500}),
            menu_of("Music", 6, expand_right, {50, 700}),
            menu_of("Draw", 6, expand_top, {300, 1000}),
            menu_of("Code", 4, expand_bottom, {600, 50}),
            menu_of("Spare", 6, expand_left, {1000, 800})};
}

// A section of no program's, which every writer must leave as it is.
const std::string foreign_section = "[Notes]\r\nKept=yes\r\nLine=two words here\r\n";

std::string settings_before() { return settings_text(preferences, menus()) + foreign_section; }

// ---------------------------------------------------------------- the file read back

struct Entry {
    std::string key, value;
};
struct Section {
    std::string name;
    std::vector<Entry> entries;
    const Entry* find(const std::string& key) const {
        for (const Entry& e : entries)
            if (upper(e.key) == upper(key)) return &e;
        return nullptr;
    }
};
using Ini = std::vector<Section>;

const Section* find_section(const Ini& ini, const std::string& name) {
    for (const Section& s : ini)
        if (upper(s.name) == upper(name)) return &s;
    return nullptr;
}

// The file's sections and keys as they stand, line by line. A section that
// stands twice, a key twice in one section, or a line that is neither is
// itself a fault: the platform would read only the first.
Ini parse_ini(const std::string& text, std::vector<std::string>& faults) {
    Ini ini;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (line.front() == '[' && line.back() == ']') {
            const std::string name = line.substr(1, line.size() - 2);
            if (find_section(ini, name)) faults.push_back("section [" + name + "] stands twice");
            ini.push_back({name, {}});
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos || ini.empty()) {
            faults.push_back("a stray line \"" + line + "\"");
            continue;
        }
        Section& s = ini.back();
        const std::string key = line.substr(0, eq);
        if (s.find(key)) faults.push_back("[" + s.name + "] " + key + " stands twice");
        s.entries.push_back({key, line.substr(eq + 1)});
    }
    return ini;
}

// ---------------------------------------------------------------- what a round adds

// A new icon of a round: the menu it goes to, its program and the keys of
// its record beyond "Icon <c>" (field and value, compared without case:
// paths come back as the program spelled them).
struct Added {
    std::string menu;
    std::string program;
    Keys keys;
    char letter = 0;  // 0: any free letter (writers racing for them)
};

// The record of a file with no icon and no application of its own: the
// menu program's document icon.
Keys document_icon_keys() {
    return {{"IconFile", program_path("VIMBREL.EXE")}, {"IconIndex", "3"}, {"AcceptsDropped", "0"}};
}

std::string letter_key(char c) { return std::string("Icon ") + c; }

// A key of the record of "Icon <c>": the key itself or one of its fields.
bool is_record_key(const std::string& key, char c) {
    const std::string k = upper(key), base = upper(letter_key(c));
    return k == base || k.rfind(base + " ", 0) == 0;
}

// Checks a menu section that got new icons against the one before.
void check_grown_menu(const Section& before, const Section& after, const std::vector<Added>& added,
                      std::vector<std::string>& faults) {
    const std::string where = "[" + before.name + "] ";
    const Entry* order_entry = before.find("Icon Order");
    const std::string old_order = order_entry ? order_entry->value : "";
    const Entry* now_entry = after.find("Icon Order");
    const std::string order = now_entry ? now_entry->value : "";
    const Entry* count = after.find("NumIcons");
    if (order.rfind(old_order, 0) != 0)
        faults.push_back(where + "Icon Order \"" + order + "\" lost letters of \"" + old_order +
                         "\"");
    if (order.size() != old_order.size() + added.size())
        faults.push_back(where + "Icon Order \"" + order + "\" should hold " +
                         std::to_string(old_order.size() + added.size()) + " letters");
    if (!count || count->value != std::to_string(order.size()))
        faults.push_back(where + "NumIcons " + (count ? count->value : "missing") +
                         " with Icon Order \"" + order + "\"");
    std::string new_letters, twice;
    for (char c : order) {
        if (std::count(order.begin(), order.end(), c) > 1 && twice.find(c) == std::string::npos) {
            twice += c;
            faults.push_back(where + "letter " + c + " stands twice in the order");
        }
        if (old_order.find(c) == std::string::npos && new_letters.find(c) == std::string::npos)
            new_letters += c;
    }
    // Each new icon once, whole, under a new letter.
    std::string claimed;
    for (const Added& a : added) {
        std::string at;
        for (char c : new_letters) {
            const Entry* e = after.find(letter_key(c));
            if (e && upper(e->value) == upper(a.program)) at += c;
        }
        if (at.size() != 1) {
            faults.push_back(
                where + "the new icon " + a.program +
                (at.empty() ? " is missing"
                            : " stands " + std::to_string(at.size()) + " times in the order"));
            continue;
        }
        const char c = at[0];
        claimed += c;
        if (a.letter && c != a.letter)
            faults.push_back(where + "the new icon " + a.program + " is " + c + ", not " +
                             a.letter);
        for (const auto& [field, value] : a.keys) {
            const Entry* e = after.find(letter_key(c) + " " + field);
            if (!e || upper(e->value) != upper(value))
                faults.push_back(where + letter_key(c) + " " + field + " is " +
                                 (e ? "\"" + e->value + "\"" : std::string("missing")) +
                                 ", not \"" + value + "\"");
        }
        for (const Entry& e : after.entries) {
            if (!is_record_key(e.key, c) || upper(e.key) == upper(letter_key(c))) continue;
            const bool expected = std::any_of(a.keys.begin(), a.keys.end(), [&](const auto& k) {
                return upper(letter_key(c) + " " + k.first) == upper(e.key);
            });
            if (!expected) faults.push_back(where + e.key + "=" + e.value + " is no key of it");
        }
    }
    for (char c : new_letters) {
        if (claimed.find(c) != std::string::npos) continue;
        const Entry* e = after.find(letter_key(c));
        faults.push_back(where + "the new letter " + c + " holds " +
                         (e ? "\"" + e->value + "\"" : std::string("no icon")));
    }
    // Keys of no letter in the order: records whose letter was lost.
    for (const Entry& e : after.entries) {
        const std::string k = upper(e.key);
        if (k.size() < 6 || k.rfind("ICON ", 0) != 0 || k == "ICON ORDER") continue;
        const char c = e.key[5];
        if (order.find(c) == std::string::npos && before.find(e.key) == nullptr)
            faults.push_back(where + e.key + "=" + e.value + " belongs to no letter of the order");
    }
}

// Every fault of the file after a round, against the file before and the
// icons the round added.
std::vector<std::string> faults_after(const std::string& before_text,
                                      const std::vector<Added>& added,
                                      const std::string& after_text) {
    std::vector<std::string> faults;
    std::vector<std::string> ignored;
    const Ini before = parse_ini(before_text, ignored);
    const Ini after = parse_ini(after_text, faults);
    for (const Section& b : before) {
        const Section* a = find_section(after, b.name);
        if (!a) {
            faults.push_back("[" + b.name + "] is gone with its " +
                             std::to_string(b.entries.size()) + " keys");
            continue;
        }
        std::vector<Added> grown;
        for (const Added& x : added)
            if (x.menu == b.name) grown.push_back(x);
        for (const Entry& e : b.entries) {
            if (!grown.empty() && (e.key == "Icon Order" || e.key == "NumIcons")) continue;
            const Entry* now = a->find(e.key);
            if (!now)
                faults.push_back("[" + b.name + "] " + e.key + "=" + e.value + " is lost");
            else if (now->value != e.value)
                faults.push_back("[" + b.name + "] " + e.key + " is \"" + now->value +
                                 "\", not \"" + e.value + "\"");
        }
        if (!grown.empty()) {
            check_grown_menu(b, *a, grown, faults);
        } else {
            for (const Entry& e : a->entries)
                if (!b.find(e.key))
                    faults.push_back("[" + b.name + "] " + e.key + "=" + e.value +
                                     " came from nowhere");
        }
    }
    for (const Section& a : after)
        if (!find_section(before, a.name))
            faults.push_back("a section [" + a.name + "] came from nowhere");
    return faults;
}

std::string faults_text(const std::vector<std::string>& faults) {
    constexpr std::size_t shown = 20;
    std::string t = std::to_string(faults.size()) + " faults:";
    for (std::size_t i = 0; i < faults.size() && i < shown; ++i) t += "\n  " + faults[i];
    if (faults.size() > shown) t += "\n  ...";
    return t;
}

// ---------------------------------------------------------------- the writers

// Every message box a process of the round shows: noted and closed, so
// that the round ends. With the confirmation off, none may come.
class BoxWatch {
public:
    // Looks at the windows of `pid`; dialogs in `expected` are the
    // program's own.
    void look(DWORD pid, const std::string& who, const std::vector<HWND>& expected = {}) {
        for (HWND w : top_level_windows(pid)) {
            if (window_class(w) != "#32770") continue;
            if (std::find(expected.begin(), expected.end(), w) != expected.end()) continue;
            int& tries = tries_[w];
            if (tries == 0) {
                const MessageBoxInfo box = read_message_box(w);
                told_.push_back(who + " showed \"" + box.caption + "\": \"" + box.text + "\"");
            }
            close(w, tries++);
        }
    }
    const std::vector<std::string>& told() const { return told_; }

private:
    // Cancel where there is one (a question), else the box's first button;
    // boxes of several instances may stand on one another, so a box still
    // there when looked at again is clicked again, and closed at last.
    static void close(HWND box, int tries) {
        constexpr int clicks = 3;
        if (tries >= clicks) {
            PostMessageA(box, WM_CLOSE, 0, 0);
            return;
        }
        const std::vector<std::string> buttons = read_message_box(box).button_texts();
        const bool cancel = std::find(buttons.begin(), buttons.end(), "Cancel") != buttons.end();
        click_button_text(box, cancel ? "Cancel" : buttons.empty() ? "OK" : buttons.front());
        wait_window_gone(box, 2000);
    }

    std::map<HWND, int> tries_;
    std::vector<std::string> told_;
};

struct Adder {
    std::string menu;
    std::string file;
    Process process;
};

std::string vimbrel() { return program_path("VIMBREL.EXE"); }

// `"<VIMBREL.EXE>" "<menu>" <file>`, as a menu's desktop icon starts it
// for a file dropped on it.
Process start_adder(const std::string& menu, const std::string& file) {
    const std::string arg = file.find(' ') == std::string::npos ? file : in_quotes(file);
    return start_process(vimbrel(), in_quotes(vimbrel()) + " " + in_quotes(menu) + " " + arg);
}

class ConcurrentWriters : public PeerTest {
protected:
    // A file the shell knows no application for, one per adder.
    std::string new_file(int i) {
        if (dir_.empty()) dir_ = fresh_dir("concur");
        const std::string path = dir_ + "\\NEW" + std::to_string(i) + ".ZZQ";
        EXPECT_TRUE(write_file(path, "x")) << path;
        return path;
    }

    // The adders of one round, one per entry of `targets`, started one
    // right after another.
    std::vector<Adder> start_adders(const std::vector<std::string>& targets) {
        std::vector<Adder> adders;
        for (std::size_t i = 0; i < targets.size(); ++i)
            adders.push_back({targets[i], new_file(static_cast<int>(i)), {}});
        for (Adder& a : adders) a.process = start_adder(a.menu, a.file);
        return adders;
    }

    static std::vector<Added> added_by(const std::vector<Adder>& adders) {
        std::vector<Added> out;
        for (const Adder& a : adders) out.push_back({a.menu, a.file, document_icon_keys()});
        return out;
    }

    // Waits (bounded) until every adder has ended and `also` holds, closing
    // any box they show; adds a failure for each box, each adder that did
    // not start or end, or ended with another code than 0.
    void finish_round(
        int round, std::vector<Adder>& adders, BoxWatch& boxes,
        const std::function<bool()>& also = [] { return true; }) {
        const bool ended = wait_until(
            [&] {
                bool all = true;
                for (std::size_t i = 0; i < adders.size(); ++i) {
                    if (!adders[i].process.valid()) continue;
                    boxes.look(adders[i].process.pid(),
                               "adder " + std::to_string(i) + " (" + adders[i].menu + ")");
                    if (adders[i].process.running()) all = false;
                }
                return also() && all;
            },
            round_timeout_ms);
        EXPECT_TRUE(ended) << "round " << round << ": not every writer was done in time";
        for (std::size_t i = 0; i < adders.size(); ++i) {
            SCOPED_TRACE("round " + std::to_string(round) + ", adder " + std::to_string(i));
            const Adder& a = adders[i];
            if (!a.process.valid()) {
                ADD_FAILURE() << "did not start (error " << a.process.start_error() << ")";
                continue;
            }
            const std::optional<DWORD> code = a.process.wait_exit(0);
            EXPECT_EQ(code.value_or(STILL_ACTIVE), 0u) << describe_process(a.process.pid());
        }
        EXPECT_TRUE(boxes.told().empty())
            << "round " << round << ": the preferences ask for no question, yet\n  " << [&] {
                   std::string t;
                   for (const std::string& s : boxes.told()) t += s + "\n  ";
                   return t;
               }();
    }

    // Checks the file after the round.
    void check_file(int round, const std::vector<Added>& added) {
        const std::string after = read_file(vimbrel_ini_path()).value_or("");
        const std::vector<std::string> faults = faults_after(settings_before(), added, after);
        EXPECT_TRUE(faults.empty()) << "round " << round << ", VIMBREL.INI of " << after.size()
                                    << " bytes: " << faults_text(faults);
    }

private:
    std::string dir_;
};

// The check itself, on files written here: a round that lost nothing
// passes, and each kind of damage is found.
TEST(ConcurrentWritersCheck, FindsWhatARoundLost) {
    const std::string before = settings_before();
    const std::vector<Added> added = {{"Spare", "D:\\N.ZZQ", {{"IconIndex", "3"}}}};
    // Spare, the last menu, with its new icon G behind its last key.
    const auto replaced = [](std::string t, const std::string& from, const std::string& to) {
        const std::size_t at = t.find(from, t.find("[Spare]"));
        return t.replace(at, from.size(), to);
    };
    const std::string counts = "NumIcons=6\r\nIcon Order=ABCDEF\r\n";
    const auto in_spare = [](std::string t, const std::string& lines) {
        return t.insert(t.find("[Notes]"), lines);
    };
    const std::string good =
        in_spare(replaced(before, counts, "NumIcons=7\r\nIcon Order=ABCDEFG\r\n"),
                 "Icon G=D:\\N.ZZQ\r\nIcon G IconIndex=3\r\n");
    EXPECT_EQ(faults_after(before, added, good), std::vector<std::string>{});
    const auto without = [](std::string t, const std::string& line) {
        return t.erase(t.find(line), line.size());
    };
    const struct {
        const char* what;
        std::string file;
    } damaged[] = {
        {"nothing added", before},
        {"the count left behind", replaced(good, "NumIcons=7", "NumIcons=6")},
        {"the new icon twice", in_spare(replaced(good, "Icon Order=ABCDEFG", "Icon Order=ABCDEFGH"),
                                        "Icon H=D:\\N.ZZQ\r\n")},
        {"a part of the record lost", without(good, "Icon G IconIndex=3\r\n")},
        {"a key of another menu lost", without(good, "Icon C Description=Work 2\r\n")},
        {"the preferences gone", good.substr(good.find("[Vimbrel menu list]"))},
        {"a section twice", good + "[Notes]\r\nKept=yes\r\n"},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.what);
        EXPECT_FALSE(faults_after(before, added, d.file).empty());
    }
}

// ---------------------------------------------------------------- the cases

TEST_F(ConcurrentWriters, EightInstancesAddingToOneMenu) {
    const std::vector<std::string> targets(8, "Tools");
    for (int round = 1; round <= rounds; ++round) {
        ASSERT_TRUE(write_file(vimbrel_ini_path(), settings_before()));
        std::vector<Adder> adders = start_adders(targets);
        BoxWatch boxes;
        finish_round(round, adders, boxes);
        check_file(round, added_by(adders));
    }
}

TEST_F(ConcurrentWriters, EightInstancesAddingToEightMenus) {
    const std::vector<std::string> targets = {"Tools", "Work",  "Games", "Office",
                                              "Net",   "Music", "Draw",  "Code"};
    for (int round = 1; round <= rounds; ++round) {
        ASSERT_TRUE(write_file(vimbrel_ini_path(), settings_before()));
        std::vector<Adder> adders = start_adders(targets);
        BoxWatch boxes;
        finish_round(round, adders, boxes);
        check_file(round, added_by(adders));
    }
}

// The group of twenty: program, arguments, working directory, and every
// other item run minimized.
constexpr int group_items = 20;

std::string group_file() {
    std::string t = "[Main]\r\n";
    for (int k = 0; k < group_items; ++k)
        t += "Item " + std::to_string(k) + "\tC:\\GROUP\\G" + std::to_string(k) + ".EXE -" +
             std::to_string(k) + "\tC:\\GROUP\t\t0\t" + (k % 2 ? "1" : "0") + "\r\n";
    return t;
}

// Item k as the migration writes it onto Code (icons A to D): under letter
// E + k, in the list's order.
std::vector<Added> migrated_icons() {
    std::vector<Added> out;
    for (int k = 0; k < group_items; ++k) {
        const std::string n = std::to_string(k);
        Keys keys = {
            {"Description", "Item " + n}, {"Arguments", "-" + n}, {"WorkingDir", "C:\\GROUP"}};
        if (k % 2) keys.push_back({"RunMin", "1"});
        out.push_back({"Code", "C:\\GROUP\\G" + n + ".EXE", keys, static_cast<char>('E' + k)});
    }
    return out;
}

std::string room_text(const std::string& menu, int room) {
    return "Menu \"" + menu + "\" has room for " + std::to_string(room) + " icons.";
}

TEST_F(ConcurrentWriters, TheMigrateUtilityBesideSixInstances) {
    const std::string groups = fresh_dir("groups") + "\\groups.txt";
    ASSERT_TRUE(write_file(groups, group_file()));
    Process server = start_program("groupserver.exe", in_quotes(groups));
    ASSERT_TRUE(
        expect_until([&] { return !windows_of_class(server.pid(), "VimbrelGroupServer").empty(); },
                     "the group server"));
    Process utility = start_program("VLMIGRAT.EXE");
    HWND main = expect_dialog(migrate_main_caption, utility.pid());
    ASSERT_TRUE(main);
    const std::vector<std::string> targets(6, "Tools");
    for (int round = 1; round <= rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(write_file(vimbrel_ini_path(), settings_before()));
        ASSERT_TRUE(expect_until([&] { return IsWindowEnabled(main) != 0; }, "the main dialog"));
        ASSERT_TRUE(click_button(main, IDC_GROUP_ICONS) && click_button(main, IDOK));
        HWND d = expect_dialog(group_caption, utility.pid());
        ASSERT_TRUE(d);
        // Code comes first of the sorted menus: it is the one chosen.
        ASSERT_TRUE(expect_until(
            [&] { return control_text(d, IDC_GI_STATUS) == room_text("Code", 22); }, "Code's room",
            [&] { return control_text(d, IDC_GI_STATUS).value_or("no status"); }));
        ASSERT_TRUE(expect_until([&] { return list_box_items(d, IDC_GI_ITEMS).size() == 20u; },
                                 "the group's items"));
        ASSERT_TRUE(click_button(d, IDC_GI_ALL));
        ASSERT_TRUE(expect_until(
            [&] {
                return SendDlgItemMessageA(d, IDC_GI_ITEMS, LB_GETSELCOUNT, 0, 0) == group_items;
            },
            "every item selected"));
        // The instances first: they take longer to reach the file than the
        // utility takes from the click to its first write.
        std::vector<Adder> adders = start_adders(targets);
        ASSERT_TRUE(click_button(d, IDOK));
        BoxWatch boxes;
        // Done once the status tells the room again (after the last item).
        const auto migrated = [&] {
            boxes.look(utility.pid(), "the migrate utility", {main, d});
            const std::string s = control_text(d, IDC_GI_STATUS).value_or("");
            return s.rfind("Menu \"Code\" has room for ", 0) == 0 && s != room_text("Code", 22);
        };
        finish_round(round, adders, boxes, migrated);
        EXPECT_EQ(control_text(d, IDC_GI_STATUS), room_text("Code", 2));
        std::vector<Added> added = added_by(adders);
        const std::vector<Added> group = migrated_icons();
        added.insert(added.end(), group.begin(), group.end());
        check_file(round, added);
        ASSERT_TRUE(click_button(d, IDCANCEL));
        ASSERT_TRUE(expect_window_gone(d));
    }
}

}  // namespace
}  // namespace e2e
