#include "common/icon_source_rule_win32.h"

#include "common/handles_win32.h"
#include "common/icon_file_win32.h"
#include "common/shell_win32.h"

namespace vimbrel {

namespace {

std::optional<std::string> associated_application(const std::string& file) {
    char found[MAX_PATH] = "";
    const auto r = reinterpret_cast<INT_PTR>(find_executable(file.c_str(), ".", found));
    if (r < 32 || !found[0]) return std::nullopt;
    return std::string(found);
}

// Version 3 of the icon resource format, the one of 32-bit programs.
constexpr DWORD icon_format_version = 0x00030000;

// The system icon size and the screen's depth, whose image the platform picks.
IconWant screen_icon_want() {
    HDC screen = GetDC(nullptr);
    const int depth = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
    ReleaseDC(nullptr, screen);
    return {GetSystemMetrics(SM_CXICON), depth};
}

// Icon `index` of `file` with the image the platform would show.
IconPick pick_file_icon(const std::string& file, int index) {
    OwnedHandle h = open_icon_file(file);
    if (!h) return {};
    return find_file_icon(icon_file_reader(h.get()), index, screen_icon_want());
}

// The picked image as an icon object at the system icon size. Only bytes
// that hold every part their header declares go to the platform: its icon
// readers do not check bounds.
HICON icon_of_pick(const IconPick& pick) {
    if (pick.status != IconStatus::Found || !platform_may_read_image(pick.image)) return nullptr;
    return CreateIconFromResourceEx(const_cast<BYTE*>(pick.image.data()),
                                    static_cast<DWORD>(pick.image.size()), TRUE,
                                    icon_format_version, GetSystemMetrics(SM_CXICON),
                                    GetSystemMetrics(SM_CYICON), 0);
}

}  // namespace

std::string own_program_path() {
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return {};
    return std::string(path, n);
}

IconChoice icon_source_rule(const std::string& path, int index) {
    IconRuleFacts facts;
    facts.count = [](const std::string& f) { return count_file_icons(f); };
    facts.holds = [](const std::string& f, int i) {
        return pick_file_icon(f, i).status == IconStatus::Found;
    };
    facts.application = associated_application;
    facts.own_path = own_program_path();
    return choose_icon_source(path, index, facts);
}

HICON load_file_icon(const std::string& file, int index) {
    return icon_of_pick(pick_file_icon(file, index));
}

FileIconLook look_at_file_icon(const std::string& file, int index) {
    FileIconLook look;
    OwnedHandle h = open_icon_file(file);
    if (!h) return look;
    const IconLook l = look_at_file_icon(icon_file_reader(h.get()), index, screen_icon_want());
    look.count = l.count;
    look.icon = icon_of_pick(l.pick);
    return look;
}

}  // namespace vimbrel
