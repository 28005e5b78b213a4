// Files added to a menu by the menu program's start modes that carry files:
// with the menu's name on the command line, as a menu's Pommick icon starts
// it, and through the add-to-which-menu dialog. Real command lines, real
// settings files, real files of every kind, real input.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "resources/vimbrel/resource.h"
#include "tests/core/icon_fixtures.h"
#include "tests/e2e/menu_fixture.h"
#include "tests/e2e/peer_fixture.h"
#include "tests/e2e/pommick_fixture.h"
#include "tests/winlib/dialogs.h"

namespace e2e {
namespace {

// The tests look the dialog up by this caption. It also identifies the owner of the message box in
// the test without menus, where the dialog itself stays hidden.
constexpr char choose_caption[] = "Add file(s) to which Vimbrel menu?";
// Stands for a missing value in failure messages only. Comparisons use std::nullopt, so a missing
// key and a key with an empty value stay distinct.
constexpr char absent[] = "<absent>";
// The question is asked unless it is switched off. A test that does not answer it needs this
// setting, or the started instance would wait at the message box and never give its exit code.
const Keys no_confirmation = {{"ConfirmAddIcon", "0"}};

// The tests use this path in two roles: as the program to start, and as a handy file to add, since
// it is a program with icons of its own.
std::string vimbrel() { return program_path("VIMBREL.EXE"); }

// Starts the menu program with exactly `"<VIMBREL.EXE>" <args>`.
Process start_vimbrel(const std::string& args) {
    // `args` goes in untouched, so each test decides itself which words stand in quotes and where
    // the menu's name comes.
    return start_process(vimbrel(), in_quotes(vimbrel()) + " " + args);
}

// Without a field this reads the icon's file, under a key such as "Icon B". With one it reads a
// property, under a key such as "Icon B IconFile". The result is nullopt if the key is not there.
std::optional<std::string> icon_text(const std::string& menu, char letter,
                                     const std::string& field = {}) {
    return menu_ini_value(menu, std::string("Icon ") + letter + (field.empty() ? "" : " " + field));
}

// A value for a failure message.
std::string shown(const std::optional<std::string>& value) { return value.value_or(absent); }

// The key names of a section, in file order.
std::vector<std::string> section_keys(const std::string& section) {
    // A profile section holds at most 32767 characters, so this buffer takes any section whole.
    std::vector<char> buffer(32768);
    // The call fills the buffer with "key=value" strings, each ended by a NUL, and one more NUL
    // after the last. It returns the count without that last NUL, which is 0 for a section that is
    // missing or empty; the result is then an empty list.
    const DWORD n =
        GetPrivateProfileSectionA(section.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()),
                                  vimbrel_ini_path().c_str());
    std::vector<std::string> keys;
    // Steps from string to string. With "Expand=1", NUL, "OriginX=5", NUL, the first line has 8
    // characters, so `at` becomes 9, where "OriginX=5" begins.
    for (DWORD at = 0; at < n && buffer[at];) {
        const std::string line(buffer.data() + at);
        // A line without '=' is kept whole, because find then gives npos and substr takes
        // everything.
        keys.push_back(line.substr(0, line.find('=')));
        at += static_cast<DWORD>(line.size()) + 1;
    }
    return keys;
}

// An absent value is no path.
bool same_path(const std::optional<std::string>& a, const std::string& b) {
    // Case is ignored, as Windows does with file names, but nothing else is evened out: the short
    // and the long form of one path count as different here.
    return a && lstrcmpiA(a->c_str(), b.c_str()) == 0;
}

// Where the icon of a new icon comes from, as the test expects it.
struct Source {
    // Own expects no icon keys at all in the record. Application expects IconFile to name the
    // program that opens the file, and MenuProgram expects it to name VIMBREL.EXE, both with
    // `index` as IconIndex.
    enum Kind { Own, Application, MenuProgram } kind = Own;
    std::string application;  // Application: the program that opens the file
    int index = 0;            // Application, MenuProgram
};

Source own_icon() { return {}; }
// The tests expect index 3 for documents without a usable application icon, for directories and
// for devices, 4 for programs whose icon cannot be had, and 5 for DOS programs and batch files.
Source menu_program(int index) { return {Source::MenuProgram, {}, index}; }

// Checks the record of icon `letter` of `menu` for `file` and `source`.
void expect_icon(const std::string& menu, char letter, const std::string& file,
                 const Source& source) {
    SCOPED_TRACE(std::string("icon ") + letter + " of " + file);
    // The file's name is compared exactly, with its case: it must be stored just as it was given
    // on the command line.
    EXPECT_EQ(icon_text(menu, letter), file);
    // Nothing beyond what the file needs: the icon takes the defaults.
    for (const char* field : {"Description", "Arguments", "WorkingDir", "RunMin"})
        EXPECT_EQ(icon_text(menu, letter, field), std::nullopt) << field;
    // With an icon of its own the file needs no further key, so these three must be absent, not
    // merely hold default values.
    if (source.kind == Source::Own) {
        for (const char* field : {"IconFile", "IconIndex", "AcceptsDropped"})
            EXPECT_EQ(icon_text(menu, letter, field), std::nullopt) << field;
        return;
    }
    const std::string want = source.kind == Source::Application ? source.application : vimbrel();
    // Unlike the file's name, the icon's source is a path that the menu program finds for itself,
    // so a difference in case is accepted.
    EXPECT_TRUE(same_path(icon_text(menu, letter, "IconFile"), want))
        << shown(icon_text(menu, letter, "IconFile")) << " is not " << want;
    EXPECT_EQ(icon_text(menu, letter, "IconIndex"), std::to_string(source.index));
    EXPECT_EQ(icon_text(menu, letter, "AcceptsDropped"), "0");
}

// The program the shell opens a document with.
std::optional<std::string> application_of(const std::string& document) {
    char found[MAX_PATH] = "";
    // The value returned is a result code in the guise of a handle, hence the cast; there is
    // nothing to free. The path itself arrives in `found`.
    if (reinterpret_cast<INT_PTR>(FindExecutableA(document.c_str(), ".", found)) < 32)
        return std::nullopt;
    return std::string(found);
}

// A document type of the prefix's registry, opened by `program`, removed
// again with the object. Under HKLM: Wine's shell ignores types under HKCU.
class DocumentType {
public:
    // `extension` comes with its dot, which substr(1) drops for the class name: ".vbltxt" gives
    // "vbladdtestvbltxtfile". An empty extension would make substr throw.
    DocumentType(const std::string& extension, const std::string& program)
        : extension_(extension), class_name_("vbladdtest" + extension.substr(1) + "file") {
        // Two keys make a type: the extension names the class, and the class holds the open
        // command. The second is written only if the first succeeded, and `ok_` is true only with
        // both in place. The quotes around %1 keep a document's path with blanks one argument.
        ok_ = set(extension_, class_name_) &&
              set(class_name_ + "\\shell\\open\\command", in_quotes(program) + " \"%1\"");
    }
    // Both trees go with all their subkeys, also after a constructor that got only halfway; a key
    // that is not there is simply not deleted. Since the extension's whole key is removed, use
    // only extensions that no real type has.
    ~DocumentType() {
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, ("Software\\Classes\\" + extension_).c_str());
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, ("Software\\Classes\\" + class_name_).c_str());
    }
    // A copy would remove the keys when it ends, while the first object still needs them.
    DocumentType(const DocumentType&) = delete;
    DocumentType& operator=(const DocumentType&) = delete;
    bool ok() const { return ok_; }

private:
    // Writes the unnamed default value of a key below Software\Classes, where the shell looks for
    // both the class name and the command. RegCreateKeyExA also makes the missing keys along the
    // way, so "...\shell\open\command" needs no steps of its own.
    static bool set(const std::string& key, const std::string& value) {
        HKEY k = nullptr;
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, ("Software\\Classes\\" + key).c_str(), 0, nullptr,
                            0, KEY_WRITE, nullptr, &k, nullptr) != ERROR_SUCCESS)
            return false;
        // The size of a REG_SZ value counts its ending NUL, hence the + 1.
        const bool ok =
            RegSetValueExA(k, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
        // Reached only with an open key, and before the result is returned, so a failed write does
        // not leak the handle.
        RegCloseKey(k);
        return ok;
    }
    std::string extension_, class_name_;
    bool ok_ = false;
};

// Serves as the application that has icons. Its full path is needed both for the registered
// command and for the comparison with what the shell finds.
std::string notepad() {
    char dir[MAX_PATH] = "";
    GetSystemDirectoryA(dir, MAX_PATH);
    return std::string(dir) + "\\notepad.exe";
}

// Keeps one directory for each test, made at the first call of make_file or dir, whichever comes
// first. Google Test builds a new fixture object for every test, so files of one test do not turn
// up in another's directory.
class AddFiles : public PeerTest {
protected:
    // A file with these bytes in this test's directory.
    std::string make_file(const std::string& name, const std::string& bytes = "x") {
        if (dir_.empty()) dir_ = fresh_dir("add");
        const std::string path = dir_ + "\\" + name;
        const auto slash = path.rfind('\\');
        // Makes the one folder that a name such as "My Docs\\c d.zzq" needs. For a plain name the
        // folder is the test's own, and the failure of the call does not matter. Only one level is
        // made: with two missing folders in `name`, the write below would fail.
        CreateDirectoryA(path.substr(0, slash).c_str(), nullptr);
        EXPECT_TRUE(write_file(path, bytes)) << path;
        return path;
    }
    std::string dir() {
        if (dir_.empty()) dir_ = fresh_dir("add");
        return dir_;
    }

private:
    std::string dir_;
};

// ---------------------------------------------------------------- with the menu's name

TEST_F(AddFiles, EachKindOfFileGetsItsIcon) {
    const std::string peer = make_peer(dir(), "plain").exe();  // a program without icons
    // Documents opened by a program with icons and by one without.
    ASSERT_GT(reinterpret_cast<UINT_PTR>(ExtractIconA(GetModuleHandleA(nullptr), notepad().c_str(),
                                                      static_cast<UINT>(-1))),
              0u);
    // Both types must stay registered until the last case has run; they vanish with these objects
    // at the end of the test.
    DocumentType with_icons(".vbltxt", notepad()), without_icons(".vblraw", peer);
    ASSERT_TRUE(with_icons.ok() && without_icons.ok());
    // Most cases put these paths on the command line without quotes, which works only as long as
    // the test directory's path has no blanks. The one path made with blanks is passed in quotes.
    const std::string txt = make_file("A.VBLTXT");
    const std::string raw = make_file("C.VBLRAW");
    const std::string zzq = make_file("B.ZZQ");
    const std::optional<std::string> editor = application_of(txt);
    // Asks the shell before the menu program is tried, so that a registration that did not take
    // effect shows up here and not as a wrong icon below. `editor` then holds the spelling of the
    // path that the shell reports.
    ASSERT_TRUE(editor && same_path(*editor, notepad())) << editor.value_or("no application");
    ASSERT_TRUE(application_of(raw)) << "the type without icons is not registered";
    // 2 + 62 bytes make the 64 of a DOS header. All after the "MZ" is zero, so the header points
    // to no Windows header and the file counts as a DOS program.
    const std::string dos_exe = make_file("OLD.EXE", std::string("MZ") + std::string(62, '\0'));
    const std::string com = make_file("GAME.COM", "\xCD\x20");
    const std::string bat = make_file("go.bat", "@echo off\r\n");
    const std::string blanks = make_file("My Docs\\c d.zzq");
    const iconfix::Entry image{32, 32, 4, iconfix::solid_image(0x0000CC)};
    const iconfix::Bytes ico_bytes = iconfix::icon_file({image});
    const std::string ico = make_file("STAR.ICO", std::string(ico_bytes.begin(), ico_bytes.end()));
    // Half of a valid program file with an icon: it begins like a Windows program, but its data
    // break off. The table expects the same icon as for a program that has none.
    iconfix::Bytes cut = iconfix::pe_file(true, {{"", 1, {image}}});
    cut.resize(cut.size() / 2);
    const std::string truncated = make_file("CUT.EXE", std::string(cut.begin(), cut.end()));
    const std::string directory = dir() + "\\Folder";
    ASSERT_TRUE(CreateDirectoryA(directory.c_str(), nullptr));

    // Each pair in `icons` holds the text expected under "Icon B", "Icon C" and so on, and where
    // its icon comes from. The order is that of the files on the command line.
    struct Case {
        const char* what;
        std::string files;  // the command line's part in place of %s
        std::vector<std::pair<std::string, Source>> icons;
    } cases[] = {
        {"two documents, with and without an application",
         txt + " " + zzq,
         {{txt, {Source::Application, *editor, 0}}, {zzq, menu_program(3)}}},
        {"a document whose application has no icons", raw, {{raw, menu_program(3)}}},
        {"a program with its own icons", vimbrel(), {{vimbrel(), own_icon()}}},
        {"a program without icons", peer, {{peer, menu_program(4)}}},
        {"DOS programs and a batch file",
         dos_exe + " " + com + " " + bat,
         {{dos_exe, menu_program(5)}, {com, menu_program(5)}, {bat, menu_program(5)}}},
        {"an icon file", ico, {{ico, own_icon()}}},
        {"a program cut short", truncated, {{truncated, menu_program(4)}}},
        {"a path with blanks in quotes", in_quotes(blanks), {{blanks, menu_program(3)}}},
        {"a directory and a device",
         directory + " NUL",
         {{directory, menu_program(3)}, {"NUL", menu_program(3)}}},
    };
    // Each case writes the settings anew with one icon, A, so the added files begin at B whatever
    // the case before has left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Menu m;
        m.preferences = no_confirmation;
        m.icons = {{"C:\\FIRST.EXE"}};
        ASSERT_TRUE(write_menu(m));
        // The menu icon's arguments: the files in place of %s, a blank, the
        // quoted name.
        Process p = start_vimbrel(c.files + " " + in_quotes(m.name));
        // Waiting for the end comes first: the settings are read only once the instance can write
        // nothing more.
        expect_exit_code(p, 0);
        // The letters run on from the icon already there: two files give "ABC" and a count of 3,
        // three give "ABCD" and 4.
        std::string order = "A";
        for (std::size_t i = 0; i < c.icons.size(); ++i) order += static_cast<char>('B' + i);
        EXPECT_EQ(menu_ini_value(m.name, "Icon Order"), order);
        EXPECT_EQ(menu_ini_value(m.name, "NumIcons"), std::to_string(order.size()));
        for (std::size_t i = 0; i < c.icons.size(); ++i)
            expect_icon(m.name, static_cast<char>('B' + i), c.icons[i].first, c.icons[i].second);
        // No menu is shown in this start mode.
        EXPECT_FALSE(find_window("Vimbrel", menu_title(m.name)));
    }
}

TEST_F(AddFiles, AProgramWithItsOwnIconWritesOnlyThreeKeys) {
    Menu m;
    m.preferences = no_confirmation;
    ASSERT_TRUE(write_menu(m));
    expect_exit_code(start_vimbrel(in_quotes(vimbrel()) + " " + in_quotes(m.name)), 0);
    // Compares the complete list of keys, in file order. An IconFile, IconIndex or AcceptsDropped
    // key would fail the test even if its value were harmless.
    EXPECT_EQ(section_keys(m.name), (std::vector<std::string>{"Expand", "OriginX", "OriginY",
                                                              "NumIcons", "Icon Order", "Icon A"}));
    EXPECT_TRUE(same_path(icon_text(m.name, 'A'), vimbrel()));
}

TEST_F(AddFiles, AMenuWithoutASectionGetsOnlyIconKeys) {
    // The settings name no menu at all, so "Fresh" has no section before the start.
    ASSERT_TRUE(write_settings(no_confirmation, {}));
    const std::string file = make_file("A.ZZQ");
    // The name after the files, or before them: both are the menu's.
    expect_exit_code(start_vimbrel(in_quotes("Fresh") + " " + file), 0);
    // The document has no application, so three icon keys join its name. The keys of a menu's
    // place and look, such as Expand and OriginX, must not appear, as nobody has set this menu up.
    EXPECT_EQ(section_keys("Fresh"),
              (std::vector<std::string>{"Icon Order", "NumIcons", "Icon A", "Icon A IconFile",
                                        "Icon A IconIndex", "Icon A AcceptsDropped"}));
    EXPECT_EQ(menu_ini_value("Fresh", "Icon Order"), "A");
    EXPECT_EQ(menu_ini_value("Fresh", "NumIcons"), "1");
    // It is no menu until it has been set up.
    EXPECT_EQ(menu_ini_value("Vimbrel menu list", "NumMenus"), "0");
}

TEST_F(AddFiles, AFullMenuIsToldOnceAndTakesNoMore) {
    // A menu holds 26 icons, one for each letter. With 25 there, the first of the three files
    // becomes Z and the other two find no room; with 26 there, none does. Either way one warning
    // is expected, not one for each file left over.
    const struct {
        const char* what;
        int icons;
        int added;
    } cases[] = {{"25 icons and three files", 25, 1}, {"26 icons", 26, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Menu m;
        m.preferences = no_confirmation;
        for (int i = 0; i < c.icons; ++i) m.icons.push_back({"C:\\P" + std::to_string(i) + ".EXE"});
        ASSERT_TRUE(write_menu(m));
        Process p = start_vimbrel(vimbrel() + " D:\\B.EXE D:\\C.EXE " + in_quotes(m.name));
        // The instance waits while its box is up, so the box has to be found and answered before
        // the exit code can come.
        expect_message_box({.caption = "Vimbrel warning",
                            .text = "This menu is now full.  No more icons can be added to it.",
                            .icon = MbIcon::Exclamation,
                            .buttons = {"OK"},
                            .pid = p.pid()});
        answer_message_box("Vimbrel warning", "OK", p.pid());
        // No second warning: the instance ends.
        expect_exit_code(p, 0);
        EXPECT_EQ(menu_ini_value(m.name, "Icon Order"), std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
        EXPECT_EQ(menu_ini_value(m.name, "NumIcons"), "26");
        // The paths count from 0, so P25.EXE is the 26th icon. It must still be Z if the menu was
        // full from the start.
        EXPECT_EQ(icon_text(m.name, 'Z'), c.added ? vimbrel() : "C:\\P25.EXE");
    }
}

TEST_F(AddFiles, NamesTooLongAreLeftOutWithOneMessage) {
    // 3 + 290 + 6 characters make 299, well over the 254 that the message names. The path has no
    // blanks, so it stays one word without quotes.
    const std::string too_long = "D:\\" + std::string(290, 'L') + "\\A.EXE";
    const struct {
        const char* what;
        int names;
        const char* text;
    } cases[] = {
        {"one", 1,
         "A file name has more than 254 characters.  That file cannot be added to the menu."},
        {"thirty", 30,
         "30 file names have more than 254 characters.  Those files cannot be added to the "
         "menu."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Menu m;
        m.preferences = no_confirmation;
        m.icons = {{"C:\\FIRST.EXE"}};
        ASSERT_TRUE(write_menu(m));
        // As a menu's desktop icon passes a drop: the names, then the menu's.
        std::string files;
        // Puts the one usable name before the long name with index names / 2: before the only one
        // if there is one (1 / 2 is 0), and before the sixteenth of thirty. In the second case
        // long names stand on both sides of it, so it must be found among them.
        for (int i = 0; i < c.names; ++i)
            files += (i == c.names / 2 ? vimbrel() + " " : "") + too_long + " ";
        Process p = start_vimbrel(files + in_quotes(m.name));
        expect_message_box({.caption = "Vimbrel cannot add file to menu",
                            .text = c.text,
                            .icon = MbIcon::Exclamation,
                            .buttons = {"OK"},
                            .pid = p.pid()});
        answer_message_box("Vimbrel cannot add file to menu", "OK", p.pid());
        expect_exit_code(p, 0);
        // Only the usable name has become an icon, directly after A: the names left out use up no
        // letters.
        EXPECT_EQ(menu_ini_value(m.name, "Icon Order"), "AB");
        EXPECT_TRUE(same_path(icon_text(m.name, 'B'), vimbrel())) << shown(icon_text(m.name, 'B'));
    }
}

TEST_F(AddFiles, TheConfirmationDecides) {
    // The first case leaves the key out of the settings altogether, which must act like "1".
    const struct {
        const char* what;
        Keys preferences;
        const char* answer;  // nullptr: not asked
        bool added;
    } cases[] = {
        {"asked by default, accepted", {}, "OK", true},
        {"asked, declined", {{"ConfirmAddIcon", "1"}}, "Cancel", false},
        {"not asked when off", {{"ConfirmAddIcon", "0"}}, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Menu m;
        m.preferences = c.preferences;
        m.icons = {{"C:\\FIRST.EXE"}};
        ASSERT_TRUE(write_menu(m));
        Process p = start_vimbrel(vimbrel() + " " + in_quotes(m.name));
        // Where no answer is given, no box may come: it would hold the instance, and the check of
        // the exit code below would fail.
        if (c.answer) {
            expect_message_box({.caption = "Vimbrel confirmation",
                                .text = "Is it OK to add icons to your menu?",
                                .icon = MbIcon::Question,
                                .buttons = {"OK", "Cancel"},
                                .pid = p.pid()});
            // Asked before anything is written.
            EXPECT_EQ(menu_ini_value(m.name, "Icon Order"), "A");
            answer_message_box("Vimbrel confirmation", c.answer, p.pid());
        }
        expect_exit_code(p, 0);
        EXPECT_EQ(menu_ini_value(m.name, "Icon Order"), c.added ? "AB" : "A");
        EXPECT_EQ(menu_ini_value(m.name, "NumIcons"), c.added ? "2" : "1");
        // Both arms need one type to be compared, hence the explicit optional: the file if it was
        // added, no key at all if it was not.
        EXPECT_EQ(icon_text(m.name, 'B'), c.added ? std::optional(vimbrel()) : std::nullopt);
    }
}

// Under Wine, files dragged from a file manager of the X desktop onto a
// menu's icon of our Pommick arrive as the platform's drop, offered to the
// icon's own X window or, as a file manager offers them, to the virtual
// desktop's: Pommick starts the menu program with them in place of %s, and
// they join the menu.
class AddFilesXDrag : public AddFiles, public ::testing::WithParamInterface<XDragTarget> {};

TEST_P(AddFilesXDrag, FilesDraggedFromTheXDesktopOntoTheMenusPommickIconJoinTheMenu) {
    Menu m;
    m.preferences = no_confirmation;
    m.icons = {{"C:\\FIRST.EXE"}};
    ASSERT_TRUE(write_menu(m));
    const std::string one = make_file("ONE.ZZQ"), two = make_file("two words.zzq");
    // Pommick puts the dropped files in place of %s, so the menu program gets the files first and
    // the quoted name last, as in the other tests. XPos and YPos place the icon where the drag
    // below ends.
    ASSERT_TRUE(
        write_file(pommick_ini_path(), pommick_text({{{"Caption", m.name},
                                                      {"Executable", vimbrel()},
                                                      {"Arguments", "%s " + in_quotes(m.name)},
                                                      {"AcceptFiles", "1"},
                                                      {"Locked", "1"},
                                                      {"XPos", "300"},
                                                      {"YPos", "300"}}})));
    Process pommick = start_program("POMMICK.EXE");
    ASSERT_TRUE(pommick) << "POMMICK.EXE did not start: " << pommick.start_error();
    ASSERT_TRUE(expect_until([&] { return pommick_up(pommick.pid()); }, "Pommick's icons up"));
    const HWND icon = expect_window(pommick_icon_class, m.name, pommick.pid());
    ASSERT_TRUE(icon);
    // A drop made before the window accepts drops would come to nothing, so the drag waits for
    // this. A timeout is recorded as a failure, but the test goes on.
    expect_until([&] { return has_drop_target(icon); }, "the icon's drop target");

    // The icon's place is the centre of its image.
    const XDragOutcome out = x_drag_files({300, 300}, {one, two}, GetParam());
    EXPECT_EQ(out.result, XDrop::Dropped) << out.report;
    // The menu program that Pommick started has written everything once it
    // has ended.
    auto menu_program_runs = [] {
        // Pommick starts the menu program, so the test has no handle to wait on and searches the
        // running processes by name. Any other running VIMBREL.EXE would count as well.
        for (DWORD pid : process_ids())
            if (upper(process_name(pid)) == "VIMBREL.EXE") return true;
        return false;
    };
    // Neither condition is enough alone. The order may be in the file while other keys are still
    // to be written, and no menu program runs before Pommick has started it either.
    expect_until(
        [&] { return menu_ini_value(m.name, "Icon Order") == "ABC" && !menu_program_runs(); },
        "Icon Order ABC, the menu program ended",
        [&] {
            return "Icon Order " + shown(menu_ini_value(m.name, "Icon Order")) +
                   (menu_program_runs() ? ", the menu program runs" : "");
        });
    EXPECT_EQ(menu_ini_value(m.name, "NumIcons"), "3");
    EXPECT_TRUE(same_path(icon_text(m.name, 'B'), one))
        << shown(icon_text(m.name, 'B')) << " is not " << one;
    // A name with a blank comes in its short form, so that it stays one name
    // on the command line.
    char full[MAX_PATH] = "";
    // Turns the short form back into the long one, since same_path compares spelling only. If the
    // icon is missing, the call gets an empty path, `full` stays empty and the check fails as it
    // should.
    GetLongPathNameA(icon_text(m.name, 'C').value_or("").c_str(), full, MAX_PATH);
    EXPECT_TRUE(same_path(full, two)) << shown(icon_text(m.name, 'C'));
}

// Runs the test once for each drop target and puts the target's name into the test's name, so that
// a failure tells which kind of drop it was.
INSTANTIATE_TEST_SUITE_P(Drags, AddFilesXDrag, ::testing::ValuesIn(x_drag_targets),
                         [](const auto& info) { return x_drag_target_name(info.param); });

// ---------------------------------------------------------------- the open menu

TEST_F(AddFiles, AnOpenMenuTakesUpTheAddedIcons) {
    // Each peer leaves a file at its record_path when it is started. That shows which icon of the
    // menu a click really started.
    const Peer first = make_peer(dir(), "first");
    const Peer added = make_peer(dir(), "added");
    Menu m;
    m.preferences = {{"StickyMenus", "1"}, {"ConfirmAddIcon", "0"}};
    m.icons = {{first.exe()}};
    ASSERT_TRUE(write_menu(m));
    OpenMenu o = open_menu(m);
    ASSERT_TRUE(o.window);

    // A second instance adds the icon and ends, while the menu stays open in the first. The open
    // menu has to learn of the change by itself.
    expect_exit_code(start_vimbrel(in_quotes(added.exe()) + " " + in_quotes(m.name)), 0);
    // The window grows by the new cell...
    Menu grown = m;
    grown.icons.push_back({added.exe()});
    // The expected rectangle is worked out from a model of the menu with one icon more, not from
    // the window's size before.
    const RECT want = menu_rect(grown);
    expect_until(
        [&] {
            const RECT r = window_rect(o.window);
            return EqualRect(&r, &want) != 0;
        },
        "the open menu grown to " + describe(want),
        [&] { return "the window at " + describe(window_rect(o.window)); });
    // ...and its count is the file's: the new cell is an icon that starts.
    click_cell(grown, 2);
    EXPECT_TRUE(wait_until([&] { return file_exists(added.record_path()); }))
        << "the added icon did not start";
    EXPECT_FALSE(file_exists(first.record_path()));
    expect_exit_code(o.process, 0);
    EXPECT_EQ(menu_ini_value(m.name, "NumIcons"), "2");
    EXPECT_EQ(menu_ini_value(m.name, "Icon Order"), "AB");
}

TEST_F(AddFiles, AnOpenMenuLaterWritesTheNewCount) {
    const Peer first = make_peer(dir(), "first");
    const Peer added = make_peer(dir(), "added");
    Menu m;
    // With ConfirmRemove off, the delete button below acts at once and no question needs an
    // answer.
    m.preferences = {{"StickyMenus", "1"}, {"ConfirmAddIcon", "0"}, {"ConfirmRemove", "0"}};
    m.icons = {{first.exe()}};
    ASSERT_TRUE(write_menu(m));
    OpenMenu o = open_menu(m);
    ASSERT_TRUE(o.window);
    expect_exit_code(start_vimbrel(in_quotes(added.exe()) + " " + in_quotes(m.name)), 0);
    Menu grown = m;
    grown.icons.push_back({added.exe()});
    const RECT want = menu_rect(grown);
    // This must hold before the test goes on, hence ASSERT: the right click below is aimed with
    // the grown menu's layout, and the removal is to start from two icons.
    ASSERT_TRUE(wait_until([&] {
        const RECT r = window_rect(o.window);
        return EqualRect(&r, &want) != 0;
    }));

    // The open menu removes its first icon and writes its count: the icon
    // the other instance added stays, counted.
    ASSERT_TRUE(click(cell_centre(grown, 1), Button::Right));
    HWND properties = expect_dialog("Vimbrel icon properties", o.process.pid());
    ASSERT_TRUE(properties);
    ASSERT_TRUE(click_button(properties, IDC_DELETE_ICON));
    expect_window_gone(properties);
    // Letters are not dealt out again: the added icon stays B after A is gone. The count is 2 - 1
    // = 1; a menu that still counted only the icon it was opened with would write 0.
    EXPECT_EQ(menu_ini_value(m.name, "Icon Order"), "B");
    EXPECT_EQ(menu_ini_value(m.name, "NumIcons"), "1");
    EXPECT_EQ(icon_text(m.name, 'B'), added.exe());
    EXPECT_EQ(icon_text(m.name, 'A'), std::nullopt);
    // Models the menu that is left, with the added program as its only icon, to get the rectangle
    // of a menu with one cell.
    Menu shrunk = m;
    shrunk.icons = {{added.exe()}};
    const RECT after = menu_rect(shrunk);
    expect_until(
        [&] {
            const RECT r = window_rect(o.window);
            return EqualRect(&r, &after) != 0;
        },
        "the menu shrunk to " + describe(after),
        [&] { return "the window at " + describe(window_rect(o.window)); });
}

// ---------------------------------------------------------------- the add-to-which-menu dialog

// Three menus listed out of alphabetical order, one entry missing.
std::vector<Menu> listed_menus() {
    Menu zeta, alpha, middle;
    zeta.name = "Zeta";
    alpha.name = "Alpha";
    middle.name = "Mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm";  // 31 characters
    return {zeta, alpha, middle};
}

// The settings of listed_menus with "NumMenus" one more than the entries.
bool write_listed_menus() {
    // The settings then promise four menus but name three, and the dialog shows "(invalid)" for
    // the fourth. The text must contain "NumMenus=3": if a change of listed_menus alters the
    // count, find gives npos and replace throws.
    std::string text = settings_text(no_confirmation, listed_menus());
    const std::string count = "NumMenus=3";
    text.replace(text.find(count), count.size(), "NumMenus=4");
    return write_file(vimbrel_ini_path(), text);
}

// The centre of line `i` of a list box scrolled to its top, on the screen.
POINT list_line_centre(HWND dialog, int id, int i) {
    HWND list = GetDlgItem(dialog, id);
    const int height = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    return client_to_screen(list, {10, height * i + height / 2});
}

TEST_F(AddFiles, TheDialogListsTheMenusSortedAndShowsTheFiles) {
    ASSERT_TRUE(write_listed_menus());
    const std::string files = "D:\\A.EXE D:\\Docs\\b.txt";
    Process p = start_vimbrel(files);
    HWND d = expect_dialog(choose_caption, p.pid());
    ASSERT_TRUE(d);
    expect_control_text(d, IDC_DROPPED_FILES, files);
    expect_control_text(
        d, static_cast<int>(0xFFFF),  // the explanation, of id -1 in the template

        "You have dropped a file or files on a Vimbrel menu.  Which menu would you like to add "
        "this icon to?");
    // The missing entry is shown, not skipped, and comes first because the parenthesis sorts
    // before the letters.
    EXPECT_EQ(list_box_items(d, IDC_MENU_LIST),
              (std::vector<std::string>{"(invalid)", "Alpha", "Mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
                                        "Zeta"}));
    EXPECT_EQ(list_box_selection(d, IDC_MENU_LIST), 0);
    expect_control_text(d, IDOK, "OK");
    expect_control_text(d, IDCANCEL, "Cancel");
    expect_control_text(d, IDC_HELP_BUTTON, "&Help");
    // Without owner.
    EXPECT_EQ(GetWindow(d, GW_OWNER), nullptr);
    ASSERT_TRUE(click_button(d, IDCANCEL));
    expect_exit_code(p, 0);
}

TEST_F(AddFiles, TheChosenMenuGetsTheFiles) {
    // One program with its own icon and one document without an application, so the chosen menu
    // must get both kinds of record. The document need not exist for that.
    const std::string files = vimbrel() + " D:\\Docs\\b.zzq";
    enum class How { OkAfterClick, DoubleClick, KeysAndEnter, Cancel, Escape };
    const struct {
        const char* what;
        How how;
        const char* menu;  // nullptr: none gets them
    } cases[] = {
        {"a click on a line and OK", How::OkAfterClick, "Zeta"},
        {"a double click on a line", How::DoubleClick, "Alpha"},
        {"a 31-character name chosen with the keys", How::KeysAndEnter,
         "Mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm"},
        {"Cancel", How::Cancel, nullptr},
        {"Escape", How::Escape, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew for each case, so icons added in an earlier one cannot make a later one
        // pass or fail.
        ASSERT_TRUE(write_listed_menus());
        Process p = start_vimbrel(files);
        HWND d = expect_dialog(choose_caption, p.pid());
        ASSERT_TRUE(d);
        switch (c.how) {
        case How::OkAfterClick:
            ASSERT_TRUE(click(list_line_centre(d, IDC_MENU_LIST, 3)));
            ASSERT_TRUE(wait_until([&] { return list_box_selection(d, IDC_MENU_LIST) == 3; }));
            ASSERT_TRUE(click_button(d, IDOK));
            break;
        case How::DoubleClick:
            // The double click both selects the line and accepts it, so no OK follows; the exit
            // code below shows that the dialog has closed.
            ASSERT_TRUE(double_click(list_line_centre(d, IDC_MENU_LIST, 1)));
            break;
        case How::KeysAndEnter:
            // Keys go to the control that has the focus, so the list must have it before the
            // arrows are sent.
            ASSERT_TRUE(focus_control(d, IDC_MENU_LIST));
            ASSERT_TRUE(key(VK_DOWN));
            ASSERT_TRUE(key(VK_DOWN));
            ASSERT_TRUE(wait_until([&] { return list_box_selection(d, IDC_MENU_LIST) == 2; }));
            // Enter acts as the dialog's OK although the focus is in the list.
            ASSERT_TRUE(key(VK_RETURN));
            break;
        case How::Cancel:
            ASSERT_TRUE(click_button(d, IDCANCEL));
            break;
        case How::Escape:
            ASSERT_TRUE(focus_control(d, IDC_MENU_LIST));
            ASSERT_TRUE(key(VK_ESCAPE));
            break;
        }
        expect_exit_code(p, 0);
        // All three menus are checked, not just the chosen one: the others must still have an
        // empty order. After Cancel or Escape, that holds for all of them.
        for (const Menu& m : listed_menus()) {
            SCOPED_TRACE(m.name);
            const bool chosen = c.menu && m.name == c.menu;
            EXPECT_EQ(menu_ini_value(m.name, "Icon Order"), chosen ? "AB" : "");
            if (chosen) {
                expect_icon(m.name, 'A', vimbrel(), own_icon());
                expect_icon(m.name, 'B', "D:\\Docs\\b.zzq", menu_program(3));
            }
        }
        // "(invalid)" is only a line in the list, so no section may come into being under that
        // name.
        EXPECT_EQ(section_keys("(invalid)"), std::vector<std::string>{});
    }
}

TEST_F(AddFiles, WithoutMenusTheDialogTellsSoAndAddsNothing) {
    ASSERT_TRUE(write_settings(no_confirmation, {}));
    Process p = start_vimbrel(vimbrel());
    // The box is kept for its window handle, which leads to its owner below.
    const MessageBoxInfo box = expect_message_box(
        {.caption = "Vimbrel cannot add file to menu",
         .text =
             "This Vimbrel menu has not been properly initialized.  Simply click on it to do so.",
         .icon = MbIcon::Information,
         .buttons = {"OK"},
         .pid = p.pid()});
    ASSERT_TRUE(box.hwnd);
    // Owned by the dialog, which is never shown.
    HWND owner = GetWindow(box.hwnd, GW_OWNER);
    // "#32770" is the window class that Windows gives its dialogs. Together with the caption it
    // shows that the owner is the choosing dialog.
    EXPECT_EQ(window_class(owner), "#32770");
    EXPECT_EQ(window_title(owner), choose_caption);
    EXPECT_FALSE(IsWindowVisible(owner));
    answer_message_box("Vimbrel cannot add file to menu", "OK", p.pid());
    expect_exit_code(p, 0);
    // The whole file is compared with the text written at the start, so any key added or changed
    // on the way would show.
    EXPECT_EQ(read_file(vimbrel_ini_path()), settings_text(no_confirmation, {}));
}

TEST_F(AddFiles, HelpOpensAtTheDialogsPlace) {
    // Has to be in place before help is first asked for, as it is what collects the requests.
    HelpViewer viewer;
    ASSERT_TRUE(viewer.ok());
    ASSERT_TRUE(write_listed_menus());
    Process p = start_vimbrel(vimbrel());
    HWND d = expect_dialog(choose_caption, p.pid());
    ASSERT_TRUE(d);
    ASSERT_TRUE(click_button(d, IDC_HELP_BUTTON));
    // Waiting for each request before making the next shows that the button and F1 each cause one;
    // waiting for two at the end could not tell which was missing.
    ASSERT_TRUE(viewer.wait_requests(1));
    ASSERT_TRUE(focus_control(d, IDC_MENU_LIST));
    ASSERT_TRUE(key(VK_F1));
    ASSERT_TRUE(viewer.wait_requests(2));
    // The button and F1 must lead to the same place: the same help file and, for HELP_CONTEXT, the
    // same topic number in `data`.
    for (const HelpRequest& r : viewer.requests()) {
        EXPECT_EQ(r.file, program_path("VIMBREL.HLP"));
        EXPECT_EQ(r.command, static_cast<unsigned>(HELP_CONTEXT));
        EXPECT_EQ(r.data, 41002u);
    }
    // Help leaves the dialog up.
    EXPECT_TRUE(IsWindow(d));
    ASSERT_TRUE(click_button(d, IDCANCEL));
    expect_exit_code(p, 0);
}

}  // namespace
}  // namespace e2e
