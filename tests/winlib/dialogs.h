// Driving the dialogs of other programs: found by caption, their controls by
// id, with real input. Reading works across processes as the platform allows
// it: WM_GETTEXT for what a field holds (GetWindowText gives only its creation
// text), SendMessageW for the lines of list and combo boxes (SendMessageA
// brings only their first character). Buttons, check boxes and any other
// control are clicked by id with click_button (winlib.h).
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/winlib/winlib.h"

namespace winlib {

// ---------------------------------------------------------------- dialogs
// A visible dialog (class "#32770") with this caption, of process `pid` when
// not 0; nullptr when there is none.
HWND find_dialog(std::string_view caption, DWORD pid = 0);
HWND wait_dialog(std::string_view caption, DWORD pid = 0, DWORD timeout_ms = default_timeout_ms);

// A control's text; nullopt when the dialog has no control of that id.
std::optional<std::string> control_text(HWND dialog, int id);
// BST_CHECKED, BST_UNCHECKED or BST_INDETERMINATE of a check box or radio
// button; nullopt when there is no such control.
std::optional<int> check_state(HWND dialog, int id);
// The lines of a list box, or of a combo box's list, in their order.
std::vector<std::string> list_box_items(HWND dialog, int id);
std::vector<std::string> combo_box_items(HWND dialog, int id);
// The selected line of a list box (LB_ERR when none).
int list_box_selection(HWND dialog, int id);

// The window that has the keyboard focus in the thread of `window`.
HWND focus_of_thread(HWND window);
// Clicks the control and waits until it has the focus, so that keys go to
// it and never press a button's mnemonic.
bool focus_control(HWND dialog, int id);
// Focuses an edit field, selects what it holds and types `text` over it;
// true once the field holds exactly `text`.
bool type_into(HWND dialog, int id, std::string_view text);

// The common file dialog with this caption, of process `pid`: types `path`
// into its file-name field and presses its Open (or Save) button; true once
// the dialog has gone.
bool choose_file(std::string_view caption, DWORD pid, std::string_view path,
                 DWORD timeout_ms = default_timeout_ms);

// ---------------------------------------------------------------- help requests
// The first line of the topic that Wine's help viewer (the real one, class
// "MS_WINHELP") shows; "" when none is shown.
std::string help_viewer_title();

// What a program's WinHelp call asks the help viewer.
struct HelpRequest {
    HWND from = nullptr;   // the window that asked (nullptr: none)
    unsigned command = 0;  // HELP_CONTEXT, ...
    DWORD data = 0;        // the context number for HELP_CONTEXT
    std::string file;      // the help file, as the program named it
};

// A stand-in for the help viewer. While one lives, every program's WinHelp
// call hands it the request (Wine's WinHelp sends it to the window of class
// "MS_WINHELP", and starts a viewer only when there is none). Requests
// arrive while the test thread dispatches messages (wait_until does).
// A viewer made with `shows` false takes each request and answers that it
// could not show it, as a viewer without the file does.
class HelpViewer {
public:
    explicit HelpViewer(bool shows = true);
    HelpViewer(const HelpViewer&) = delete;
    HelpViewer& operator=(const HelpViewer&) = delete;
    ~HelpViewer();

    bool ok() const { return hwnd_ != nullptr; }
    const std::vector<HelpRequest>& requests() const { return requests_; }
    // Waits until at least `count` requests have come; true when they have.
    bool wait_requests(size_t count, DWORD timeout_ms = default_timeout_ms);

private:
    static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    HWND hwnd_ = nullptr;
    bool shows_ = true;
    std::vector<HelpRequest> requests_;
};

// ---------------------------------------------------------------- dialog texts
// Where each visible control of a dialog draws its text and the room it has
// for it, measured here in the dialog's font as its template names it (the
// font of another process's window cannot be asked for; the same name and
// size give the same font): static texts word-wrapped at their width (unless
// their style says otherwise), buttons, check boxes and radio buttons on one
// line beside their glyph, group boxes' captions. Screen coordinates.
struct ControlText {
    HWND hwnd = nullptr;
    int id = 0;
    std::string kind;  // "static", "button", "check box", "radio button", "group box"
    std::string text;  // as the control holds it, '&' markers included
    RECT control{};    // the control's window
    RECT room{};       // where the control has room for its text
    RECT text_rect{};  // where the text is drawn, as large as it needs
};
std::vector<ControlText> dialog_texts(HWND dialog, const char* face, int points);
// True when the system has a font family of this name (not a face given in
// its place).
bool font_family_present(const char* face);
// The dialog units of a dialog in this font, in pixels, as the platform
// takes them: the average width of the 52 letters (rounded) across, the
// line height down; a dialog unit is a quarter and an eighth of them.
SIZE dialog_base_units(const char* face, int points);

// ---------------------------------------------------------------- dialog checks
HWND expect_dialog(std::string_view caption, DWORD pid = 0, DWORD timeout_ms = default_timeout_ms,
                   Where where = Where::current());
// The control holds exactly `text`.
bool expect_control_text(HWND dialog, int id, std::string_view text,
                         Where where = Where::current());
// Every text of the dialog (dialog_texts) lies within its room, over no
// other text and no other control, inside the group box or frame that holds
// its control, and 4 pixels or more inside the dialog's client area. One
// failure per fault, naming the control.
bool expect_texts_fit(HWND dialog, const char* face, int points, Where where = Where::current());

}  // namespace winlib
