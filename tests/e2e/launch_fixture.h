// What the launch and conversation tests share: copies of the test peer
// under names of their own, the peer's record read back, a one-menu
// settings file, and starting an icon with a real click.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/winlib/winlib.h"

namespace launchtest {

using namespace bench;

// A copy of testpeer.exe: it reads <dir>\<name>.script and appends to
// <dir>\<name>.record.
struct Peer {
    std::string dir;
    std::string name;
    std::string exe() const { return dir + "\\" + name + ".exe"; }
    std::string record_path() const { return dir + "\\" + name + ".record"; }
    std::string script_path() const { return dir + "\\" + name + ".script"; }
};

// Deletes a directory with everything in it.
inline void remove_tree(const std::string& dir) {
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = fd.cFileName;
            if (name == "." || name == "..") continue;
            const std::string path = dir + "\\" + name;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                remove_tree(path);
            else
                DeleteFileA(path.c_str());
        } while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    RemoveDirectoryA(dir.c_str());
}

// A fresh directory under the temporary directory, for one test.
inline std::string fresh_dir(const std::string& tag) {
    char temp[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, temp);
    std::string base(temp);
    if (!base.empty() && base.back() == '\\') base.pop_back();
    static int counter = 0;
    std::string dir = base + "\\vbl_" + std::to_string(GetCurrentProcessId()) + "_" +
                      std::to_string(++counter) + "_" + tag;
    remove_tree(dir);
    CreateDirectoryA(dir.c_str(), nullptr);
    return dir;
}

// The base of the launch tests: fresh directories for the peers, removed
// again once the test's processes have ended.
class PeerTest : public BenchTest {
protected:
    void TearDown() override {
        BenchTest::TearDown();
        for (const auto& d : dirs_) remove_tree(d);
    }

    std::string fresh_dir(const std::string& tag) {
        dirs_.push_back(launchtest::fresh_dir(tag));
        return dirs_.back();
    }

private:
    std::vector<std::string> dirs_;
};

inline Peer make_peer(const std::string& dir, const std::string& name,
                      const std::string& script = {}) {
    Peer p{dir, name};
    CreateDirectoryA(dir.c_str(), nullptr);
    EXPECT_TRUE(CopyFileA(program_path("testpeer.exe").c_str(), p.exe().c_str(), FALSE))
        << "copy to " << p.exe() << " failed: " << GetLastError();
    delete_file(p.record_path());
    if (!script.empty()) { EXPECT_TRUE(write_file(p.script_path(), script)); }
    return p;
}

inline std::vector<std::string> record_lines(const Peer& p) {
    std::vector<std::string> lines;
    auto text = read_file(p.record_path());
    if (!text) return lines;
    std::string line;
    for (char c : *text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    return lines;
}

inline bool record_has(const Peer& p, const std::string& line) {
    for (const auto& l : record_lines(p))
        if (l == line) return true;
    return false;
}

// The value of the first line that starts with `key` ("cmdline=" ...).
inline std::optional<std::string> record_value(const Peer& p, const std::string& key) {
    for (const auto& l : record_lines(p))
        if (l.rfind(key, 0) == 0) return l.substr(key.size());
    return std::nullopt;
}

// Waits for the peer's "done" line (it has run its script and ends).
inline bool wait_done(const Peer& p, DWORD timeout_ms = default_timeout_ms) {
    return wait_until([&] { return record_has(p, "done"); }, timeout_ms);
}

// One answer the peer received, in order of arrival.
struct Answer {
    std::string kind;  // "data", "ack" or "none"
    std::string item;
    std::map<std::string, std::string> fields;
    std::vector<std::uint8_t> bytes;  // data: the whole block
    std::string text;                 // data in CF_TEXT: the text
    unsigned word(std::size_t at) const {
        return at + 1 < bytes.size() ? bytes[at] | bytes[at + 1] << 8 : 0xFFFFFFFFu;
    }
    unsigned dword(std::size_t at) const { return word(at) | word(at + 2) << 16; }
};

inline std::vector<Answer> answers(const Peer& p) {
    std::vector<Answer> out;
    for (const auto& l : record_lines(p)) {
        std::string kind = l.substr(0, l.find(' '));
        if (kind != "data" && kind != "ack" && kind != "timeout" && kind != "lost") continue;
        Answer a;
        // No answer: it did not come, or the menu window was gone already.
        a.kind = kind == "data" || kind == "ack" ? kind : "none";
        std::string rest = l.substr(kind.size());
        if (auto t = rest.find(" text="); t != std::string::npos) {
            a.text = rest.substr(t + 6);
            rest.erase(t);
        }
        std::size_t i = 0;
        while (i < rest.size()) {
            while (i < rest.size() && rest[i] == ' ') ++i;
            std::size_t end = rest.find(' ', i);
            if (end == std::string::npos) end = rest.size();
            std::string field = rest.substr(i, end - i);
            if (auto eq = field.find('='); eq != std::string::npos)
                a.fields[field.substr(0, eq)] = field.substr(eq + 1);
            i = end;
        }
        a.item = a.fields["item"];
        const std::string& hex = a.fields["hex"];
        for (std::size_t h = 0; h + 1 < hex.size(); h += 2)
            a.bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(h, 2), nullptr, 16)));
        out.push_back(a);
    }
    return out;
}

// A menu that unrolls downwards from (500, 200): its window spans y 220 to
// 260 + 40N, the icon next to the origin first and the Config icon at the
// far end, so cell k is the (N - k)-th cell from the top.
struct IconKeys {
    char letter = 'A';
    std::vector<std::pair<std::string, std::string>> keys;  // "" = "Icon %c" itself
};

struct MenuSetup {
    std::string name = "Launch";
    std::vector<IconKeys> icons;
    std::vector<std::pair<std::string, std::string>> preferences;
};

inline void write_menu(const MenuSetup& m) {
    std::string t = "[Preferences]\r\n";
    for (const auto& [k, v] : m.preferences) t += k + "=" + v + "\r\n";
    t += "[Vimbrel menu list]\r\nNumMenus=1\r\nMenu 1=" + m.name + "\r\n";
    std::string order;
    for (const auto& i : m.icons) order += i.letter;
    t += "[" + m.name + "]\r\nExpand=1006\r\nOriginX=500\r\nOriginY=200\r\nNumIcons=" +
         std::to_string(m.icons.size()) + "\r\nIcon Order=" + order + "\r\n";
    for (const auto& i : m.icons)
        for (const auto& [k, v] : i.keys)
            t += std::string("Icon ") + i.letter + (k.empty() ? "" : " ") + k + "=" + v + "\r\n";
    ASSERT_TRUE(write_file(vimbrel_ini_path(), t));
}

struct OpenMenu {
    Process process;
    HWND window = nullptr;
};

inline OpenMenu open_menu(const MenuSetup& m, const std::string& work_dir = {},
                          Where where = Where::current()) {
    OpenMenu o;
    o.process = start_program("VIMBREL.EXE", in_quotes(m.name), work_dir);
    o.window = expect_window("Vimbrel", "Vimbrel menu: \"" + m.name + "\"", o.process.pid(),
                             default_timeout_ms, where);
    // Placed from its origin once created: 20 pixels below (500, 200).
    const int height = 40 * (static_cast<int>(m.icons.size()) + 1);
    if (o.window &&
        !expect_until([&] { const RECT r = window_rect(o.window);
                            return r.left == 480 && r.top == 220 && r.bottom == 220 + height; },
                      "the menu in its place", default_timeout_ms, where))
        o.window = nullptr;
    return o;
}

inline POINT cell_in_window(HWND menu, int k) {
    const RECT r = window_rect(menu);
    const int n = (r.bottom - r.top) / 40 - 1;
    return {20, 40 * (n - k) + 20};
}

inline POINT cell_centre(HWND menu, int k) {
    const RECT r = window_rect(menu);
    const POINT p = cell_in_window(menu, k);
    return {r.left + p.x, r.top + p.y};
}

// A real click on cell k with `mods` held from before the press until
// `launched` says the launch has happened: the menu reads the keys when it
// starts the icon, which may be after the button is up again.
inline void click_cell(HWND menu, int k, unsigned mods = 0,
                       const std::function<bool()>& launched = {}) {
    ASSERT_TRUE(move_to(cell_centre(menu, k)));
    if (mods) { ASSERT_TRUE(press_modifiers(mods)); }
    EXPECT_TRUE(press());
    EXPECT_TRUE(release());
    if (mods) {
        if (launched) { EXPECT_TRUE(wait_until(launched)) << "the launch did not happen"; }
        release_modifiers(mods);
    }
}

}  // namespace launchtest
