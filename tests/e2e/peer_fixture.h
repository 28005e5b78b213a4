// The test peer of the end-to-end tests: copies of testpeer.exe under names
// of their own in fresh directories, what each recorded read back, and the
// answers it received in the properties conversation.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/winlib/winlib.h"

namespace e2e {

using namespace winlib;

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

// The base of the tests that copy peers or plant files: fresh directories,
// removed again once the test's processes have ended.
class PeerTest : public WinTest {
protected:
    void TearDown() override {
        WinTest::TearDown();
        for (const auto& d : dirs_) remove_tree(d);
    }

    std::string fresh_dir(const std::string& tag) {
        dirs_.push_back(e2e::fresh_dir(tag));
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
    if (!script.empty()) {
        EXPECT_TRUE(write_file(p.script_path(), script));
    }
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

// The answers as "<kind> <item>", in order of arrival.
inline std::vector<std::string> kinds_and_items(const std::vector<Answer>& as) {
    std::vector<std::string> out;
    for (const auto& a : as) out.push_back(a.kind + " " + a.item);
    return out;
}

// A peer script that asks for all three properties and waits for each answer.
inline const std::string fetch_all =
    "initiate SHELL APPPROPERTIES\n"
    "request GETICON\n"
    "request GETDESCRIPTION\n"
    "request GETWORKINGDIR\n";

}  // namespace e2e
