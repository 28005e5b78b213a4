/*
 * Turns a cell's stored settings into a launch request and judges it without starting anything.
 * launch_request gathers the fields, starts_directly decides whether direct_command_line may be
 * used, and launch_outcome sorts the result of the start. The caller has to find out is_file and
 * make the start itself.
 */
#include "menu/launch_rules.h"

#include <optional>

#include "common/menu_settings.h"
#include "common/settings_names.h"

namespace vimbrel {

int launch_show_command(int run_min) { return run_min != 0 ? show_minimized : show_normal; }

// Dropped files given without arguments leave a leading blank; with neither, the result is empty
// and direct_command_line adds nothing.
std::string launch_parameters(std::string_view arguments, std::string_view dropped) {
    std::string p(arguments);
    if (!dropped.empty()) {
        p += ' ';
        p += dropped;
    }
    return p;
}

LaunchRequest launch_request(const SectionView& menu, int cell, std::string_view dropped,
                             bool shift) {
    LaunchRequest r;
    const std::optional<char> letter = cell_slot_letter(menu, cell);
    // Without a letter the default is returned, so the fields below need no branch of their own.
    auto text = [&](IconField field, std::string_view def) {
        return letter ? menu.text(icon_key(*letter, field), def, settings_value_limit)
                      : std::string(def);
    };
    if (letter) r.letter = *letter;
    r.program = text(IconField::Program, "");
    r.show =
        launch_show_command(letter ? menu.integer(icon_key(*letter, IconField::RunMin), 0) : 0);
    // The program must be read before this, as the default directory is taken from it.
    r.directory = text(IconField::WorkingDir, directory_of_path(r.program));
    r.parameters = launch_parameters(text(IconField::Arguments, ""), dropped);
    if (shift) r.verb = "print";
    return r;
}

bool icon_takes_drops(Profile& menus, std::string_view menu, int cell) {
    // A cell beyond the order has no record, and so the record's default.
    const std::optional<char> letter = cell_slot_letter(menus, menu, cell);
    return !letter || menus.read_int(menu, icon_key(*letter, IconField::AcceptsDropped), 1) != 0;
}

namespace {

// Folds only A to Z, so the result does not depend on the locale.
bool ascii_equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// "X:\..." or "\\server\share\..."; not the device forms "\\?\" and "\\.\".
bool fully_qualified(std::string_view p) {
    // The size is tested first because three characters are indexed. A path such as C:a.exe fails,
    // being relative to the drive's current directory.
    const bool drive = p.size() >= 3 &&
                       ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z')) &&
                       p[1] == ':' && p[2] == '\\';
    const bool unc =
        p.size() >= 3 && p[0] == '\\' && p[1] == '\\' && p[2] != '?' && p[2] != '.' && p[2] != '\\';
    return drive || unc;
}

}  // namespace

bool starts_directly(const LaunchRequest& r, bool is_file) {
    if (!is_file || r.verb != "open" || !fully_qualified(r.program)) return false;
    if (!r.directory.empty() && !fully_qualified(r.directory)) return false;
    // A quote would end the quoted path early.
    if (r.program.find('"') != std::string::npos) return false;
    // fully_qualified has already ensured a backslash. Cutting the name off first keeps a dot in a
    // directory from counting: C:\a.exe\tool has no extension and is refused, and so is x.exe.bat,
    // whose last dot gives .bat.
    const std::string_view name = std::string_view(r.program).substr(r.program.rfind('\\') + 1);
    const size_t dot = name.rfind('.');
    return dot != std::string_view::npos && ascii_equal_ignoring_case(name.substr(dot), ".exe");
}

// Relies on starts_directly having refused a program path with a quote in it. The parameters are
// appended as they are, with no quoting added.
std::string direct_command_line(const LaunchRequest& r) {
    std::string line = "\"" + r.program + "\"";
    if (!r.parameters.empty()) {
        line += ' ';
        line += r.parameters;
    }
    return line;
}

// error is ignored on success. A failure with error 0 counts as Failed.
LaunchOutcome launch_outcome(bool ok, int error) {
    if (ok) return LaunchOutcome::Started;
    return error == shell_error_no_association ? LaunchOutcome::NoApplication
                                               : LaunchOutcome::Failed;
}

}  // namespace vimbrel
