// The properties conversation: a launched test peer asks the menu that
// started it for its caption, working directory and icon with raw DDE
// messages, and records what came back.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/menu_fixture.h"
#include "tests/e2e/peer_fixture.h"

namespace e2e {
namespace {

// Adds nothing to PeerTest; it gives these tests a suite name of their own.
class Conversation : public PeerTest {};

// Checks one text answer: two 16-bit words of header, then the text. The floor of 133 bytes is 4
// of header, 128 characters and the terminating null, whatever the length of the text itself.
// `where` defaults to the caller's position, so the trace names the failing call and not this
// helper.
void expect_text_block(const Answer& a, const std::string& text, Where where = Where::current()) {
    SCOPED_TRACE(testing::Message() << "from line " << where.line());
    EXPECT_EQ(a.kind, "data");
    EXPECT_GE(a.bytes.size(), 133u);
    EXPECT_EQ(a.word(0), 0u);  // flags
    EXPECT_EQ(a.word(2), 1u);  // CF_TEXT
    EXPECT_EQ(a.text, text);
}

// Starts icon 1 of a fresh menu and returns the menu.
OpenMenu launch_first_icon(const Menu& m, Where where = Where::current()) {
    // A failed write is recorded but does not stop the launch; the caller learns of trouble
    // through the window it gets back.
    EXPECT_TRUE(write_menu(m)) << "VIMBREL.INI could not be written; at line " << where.line();
    OpenMenu o = open_menu(m, {}, where);
    // Without a window there is nothing to click. The null window goes back to the caller, so each
    // caller tests `o.window` before it relies on the launch.
    if (o.window) click_cell(m, 1);
    return o;
}

// Launches the client from a menu of its own and waits until the client
// holds its first answer: the menu is then in its close wait, waiting for the
// rest. No window when either did not happen (a failure says which).
OpenMenu launch_into_close_wait(const Peer& client, Where where = Where::current()) {
    Menu m;
    // No keys are given, so the client's caption and working directory are the defaults.
    m.icons = {{client.exe()}};
    OpenMenu o = launch_first_icon(m, where);
    // The count must be exactly one when it is looked at. A client script therefore has to pause
    // after its first request, with a waitfile or a flood; one that ran straight on could hold two
    // answers by then and the wait would fail. Clearing the window on failure lets callers test a
    // single thing.
    if (o.window && !expect_until([&] { return answers(client).size() == 1; },
                                  "the client's first answer", default_timeout_ms, where))
        o.window = nullptr;
    return o;
}

// A peer started on its own, not from a menu.
Process start_peer(const Peer& p) { return start_process(p.exe(), in_quotes(p.exe())); }

// Runs the whole exchange twice, with default properties and with written ones, and expects the
// menu to end by itself once both text items are fetched.
TEST_F(Conversation, DescriptionAndWorkingDirectoryThenTheMenuCloses) {
    const std::string dir = fresh_dir("props");
    // 200 characters against the 128 that are expected back, so the cut has to happen.
    const std::string long_caption(200, 'D');
    struct Case {
        const char* what;
        Keys keys;
        std::string caption, working_dir;
    } cases[] = {
        {"defaults: the file name and the program's directory", {}, "client.exe", dir},
        {"a caption longer than a block holds is cut",
         {{"Description", long_caption}, {"WorkingDir", "C:\\"}},
         long_caption.substr(0, 128),
         "C:\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // GETICON goes unanswered without SetDOSIcon; the last request comes
        // after everything was fetched and finds the menu gone.
        Peer p = make_peer(dir, "client",
                           "initiate SHELL APPPROPERTIES\n"
                           "post GETICON\n"
                           "request GETDESCRIPTION\n"
                           "request GETWORKINGDIR\n"
                           "request GETDESCRIPTION 1 3000\n");
        Menu m;
        m.icons = {{p.exe(), c.keys}};
        OpenMenu o = launch_first_icon(m);
        ASSERT_TRUE(o.window);
        ASSERT_TRUE(wait_done(p));
        // Shows that the initiate was acknowledged; the server's value differs from run to run and
        // is not compared.
        EXPECT_TRUE(record_value(p, "acked server=").has_value());
        const auto as = answers(p);
        // Stops the test here on a mismatch, because the lines below index the first two answers.
        // The posted GETICON must leave no entry at all, while the last request leaves a "none".
        ASSERT_EQ(kinds_and_items(as),
                  (std::vector<std::string>{"data GETDESCRIPTION", "data GETWORKINGDIR",
                                            "none GETDESCRIPTION"}));
        expect_text_block(as[0], c.caption);
        expect_text_block(as[1], c.working_dir);
        EXPECT_TRUE(o.process.wait_exit().has_value()) << "the menu did not end";
    }
}

// The icon as the menu shows it, looked at here: size and colour format.
struct OwnIcon {
    // `bits` counts the bits of a pixel over all planes. The zeros remain when the icon cannot be
    // loaded, which the size checks in the test then catch.
    int width = 0, height = 0, bits = 0;
};

// Loads the icon and measures its bitmaps, to give the test a reference that does not come from
// the menu's answer.
OwnIcon own_icon(const std::string& file, int index) {
    OwnIcon o;
    HICON icon = ExtractIconA(GetModuleHandleA(nullptr), file.c_str(), static_cast<UINT>(index));
    ICONINFO ii{};
    if (icon && GetIconInfo(icon, &ii)) {
        BITMAP bm{};
        // A monochrome icon has no colour bitmap. Its mask then holds the AND and XOR halves one
        // above the other, so a 32 by 32 icon has a mask 64 high, and the height is halved below.
        GetObjectA(ii.hbmColor ? ii.hbmColor : ii.hbmMask, sizeof bm, &bm);
        o.width = bm.bmWidth;
        o.height = ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
        o.bits = ii.hbmColor ? bm.bmBitsPixel * bm.bmPlanes : 1;
        // GetIconInfo makes new bitmaps that belong to the caller, so they are deleted here, apart
        // from the icon itself.
        DeleteObject(ii.hbmMask);
        if (ii.hbmColor) DeleteObject(ii.hbmColor);
    }
    if (icon) DestroyIcon(icon);
    return o;
}

// Fetches the icon under SetDOSIcon 1, 2 and 3 and checks the block field by field. Method 1 is
// expected in the screen's size and colour format, 2 and 3 in the icon's own depth with a single
// plane.
TEST_F(Conversation, IconOnlyWithSetDosIcon) {
    const std::string dir = fresh_dir("icon");
    const std::string icon_file = program_path("VIMBREL.EXE");
    const OwnIcon own = own_icon(icon_file, 1);
    // The wanted values for methods 2 and 3 and the offsets checked below are written for 32 by
    // 32, so another size ends the test at once.
    ASSERT_EQ(own.width, 32);
    ASSERT_EQ(own.height, 32);
    HDC screen = GetDC(nullptr);
    const int screen_planes = GetDeviceCaps(screen, PLANES);
    const int screen_bits = GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);

    struct Want {
        unsigned width, height, planes, bits;
    };
    struct Case {
        int method;
        Want want;
    } cases[] = {
        {1,
         {static_cast<unsigned>(GetSystemMetrics(SM_CXICON)),
          static_cast<unsigned>(GetSystemMetrics(SM_CYICON)), static_cast<unsigned>(screen_planes),
          static_cast<unsigned>(screen_bits)}},
        {2, {32, 32, 1, static_cast<unsigned>(own.bits)}},
        {3, {32, 32, 1, static_cast<unsigned>(own.bits)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "SetDOSIcon " << c.method);
        Peer p = make_peer(dir, "iconic", fetch_all);
        Menu m;
        m.preferences = {{"SetDOSIcon", std::to_string(c.method)}};
        // The same file and index that own_icon looked at, so `own.bits` describes the picture the
        // menu is asked for.
        m.icons = {{p.exe(), {{"IconFile", icon_file}, {"IconIndex", "1"}}}};
        OpenMenu o = launch_first_icon(m);
        ASSERT_TRUE(o.window);
        ASSERT_TRUE(wait_done(p));
        const auto as = answers(p);
        ASSERT_EQ(kinds_and_items(as),
                  (std::vector<std::string>{"data GETICON", "data GETDESCRIPTION",
                                            "data GETWORKINGDIR"}));
        const Answer& icon = as[0];
        EXPECT_EQ(icon.word(0), 0u);
        // The format word is 0 for an icon, where the text items carry CF_TEXT.
        EXPECT_EQ(icon.word(2), 0u);
        EXPECT_EQ(icon.word(4), c.want.width);
        EXPECT_EQ(icon.word(6), c.want.height);
        // The last header field read below takes bytes 14 to 17, so 18 bytes cover them all; a
        // shorter block must not be indexed.
        ASSERT_GE(icon.bytes.size(), 18u);
        EXPECT_EQ(icon.bytes[8], c.want.planes);
        EXPECT_EQ(icon.bytes[9], c.want.bits);
        // The first offset points just past the 18 bytes of header. The second lies 32 * 32 / 8 =
        // 128 bytes on, at 146, the room of one bit per pixel. Both also hold for method 1 only
        // where the system icon size is 32 by 32.
        EXPECT_EQ(icon.dword(10), 18u);
        EXPECT_EQ(icon.dword(14), 18u + 32 * 32 / 8);
        // A 32 by 32 icon holds every byte the method counts.
        const unsigned n = (c.want.planes * c.want.bits + 1) * c.want.width * c.want.height / 8;
        // The 1 added to the colour bits is the mask's bit per pixel. With 1 plane of 32 bits, n
        // is 33 * 1024 / 8 = 4224 and the block 4244 bytes.
        EXPECT_EQ(icon.bytes.size(), 20u + n);
        EXPECT_TRUE(o.process.wait_exit().has_value());
    }
}

// Tells a refusal from silence: with SetDOSIcon on and no image the request gets a negative
// acknowledgement, with it off it gets nothing. In both cases the text items still arrive and the
// menu ends.
TEST_F(Conversation, IconRequestWithoutIconOrWithoutSetDosIcon) {
    const std::string dir = fresh_dir("noicon");
    struct Case {
        const char* what;
        int method;
        std::vector<std::string> answered;
    } cases[] = {
        // The peer's program file holds no icon: the menu says no.
        {"no image", 2, {"ack GETICON", "data GETDESCRIPTION", "data GETWORKINGDIR"}},
        // Without SetDOSIcon nothing answers it; the peer's wait for it ends.
        {"SetDOSIcon 0", 0, {"data GETDESCRIPTION", "data GETWORKINGDIR"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Peer p = make_peer(dir, "plain",
                           "initiate SHELL APPPROPERTIES\n"
                           "post GETICON\n"
                           "request GETDESCRIPTION\n"
                           "request GETWORKINGDIR\n");
        Menu m;
        m.preferences = {{"SetDOSIcon", std::to_string(c.method)}};
        m.icons = {{p.exe()}};
        OpenMenu o = launch_first_icon(m);
        ASSERT_TRUE(o.window);
        ASSERT_TRUE(wait_done(p));
        const auto as = answers(p);
        EXPECT_EQ(kinds_and_items(as), c.answered);
        // The comparison above does not stop the test, so the list may be empty here. Only the
        // case without an image starts with an ack, and status 0 makes it a refusal.
        if (!as.empty() && as[0].kind == "ack") {
            EXPECT_EQ(as[0].fields.at("status"), "0");
        }
        EXPECT_TRUE(o.process.wait_exit().has_value());
    }
}

TEST_F(Conversation, NamesOfServiceAndTopicInAnyCaseItemsOnlyInCapitals) {
    const std::string dir = fresh_dir("case");
    Peer p = make_peer(dir, "casual",
                       "initiate shell AppProperties\n"
                       "post GetIcon\n"
                       "request GETDESCRIPTION\n"
                       "request GETWORKINGDIR\n"
                       "request GETICON\n");
    Menu m;
    // The icon is fully available, so the missing answer to GetIcon can only come from its
    // spelling; the same request in capitals gets data at the end.
    m.preferences = {{"SetDOSIcon", "2"}};
    m.icons = {{p.exe(), {{"IconFile", program_path("VIMBREL.EXE")}, {"IconIndex", "1"}}}};
    OpenMenu o = launch_first_icon(m);
    ASSERT_TRUE(o.window);
    ASSERT_TRUE(wait_done(p));
    EXPECT_TRUE(record_value(p, "acked server=").has_value());
    // The menu answers requests in order: the first answer would be GetIcon's.
    EXPECT_EQ(
        kinds_and_items(answers(p)),
        (std::vector<std::string>{"data GETDESCRIPTION", "data GETWORKINGDIR", "data GETICON"}));
    EXPECT_TRUE(o.process.wait_exit().has_value());
}

TEST_F(Conversation, AnotherProcessIsRefusedAndThePendingItemsStay) {
    const std::string dir = fresh_dir("foreign");
    // Two files set the order: the stranger runs when the first appears, the client goes on when
    // the second does.
    const std::string stranger_go = dir + "\\stranger.go", client_go = dir + "\\client.go";
    // The stranger is started first, so that it is ready when the menu waits
    // for its own client; it knocks on the menu window directly.
    Peer stranger = make_peer(dir, "stranger",
                              "waitfile " + stranger_go +
                                  "\n"
                                  "initiate SHELL APPPROPERTIES\n"
                                  "target Vimbrel\n"
                                  "request GETWORKINGDIR\n"
                                  "request GETDESCRIPTION\n");
    Peer client = make_peer(dir, "client",
                            "initiate SHELL APPPROPERTIES\n"
                            "request GETDESCRIPTION\n"
                            "waitfile " +
                                client_go +
                                "\n"
                                "request GETWORKINGDIR\n"
                                "request GETDESCRIPTION 1 3000\n");
    Process s = start_peer(stranger);
    ASSERT_TRUE(s);
    // The menu is closing now and waits for the working directory.
    OpenMenu o = launch_into_close_wait(client);
    ASSERT_TRUE(o.window);
    ASSERT_TRUE(write_file(stranger_go, "go"));
    ASSERT_TRUE(wait_done(stranger));
    // The stranger's own initiate is not acknowledged, which is why its script then names the menu
    // window as its target.
    EXPECT_TRUE(record_has(stranger, "noack"));
    const auto refused = answers(stranger);
    // One item is still pending and the other was already fetched; both must be refused alike.
    ASSERT_EQ(kinds_and_items(refused),
              (std::vector<std::string>{"ack GETWORKINGDIR", "ack GETDESCRIPTION"}));
    for (const auto& a : refused) EXPECT_EQ(a.fields.at("status"), "0");

    // The client is let go only after the stranger is done. Its working directory arriving now
    // proves that the refused request did not use the item up.
    ASSERT_TRUE(write_file(client_go, "go"));
    ASSERT_TRUE(wait_done(client));
    EXPECT_EQ(kinds_and_items(answers(client)),
              (std::vector<std::string>{"data GETDESCRIPTION", "data GETWORKINGDIR",
                                        "none GETDESCRIPTION"}));
    EXPECT_TRUE(o.process.wait_exit().has_value());
}

// The client takes one of its two items and then waits, so the menu has to end on a limit of its
// own.
TEST_F(Conversation, ClientThatNeverFinishesDoesNotKeepTheMenu) {
    const std::string dir = fresh_dir("silent");
    const std::string go = dir + "\\silent.go";
    Peer p = make_peer(dir, "silent",
                       "initiate SHELL APPPROPERTIES\n"
                       "request GETDESCRIPTION\n"
                       "waitfile " +
                           go + " 120000\n");
    Menu m;
    m.icons = {{p.exe()}};
    OpenMenu o = launch_first_icon(m);
    ASSERT_TRUE(o.window);
    EXPECT_TRUE(o.process.wait_exit().has_value()) << "the menu waits for ever";
    // Had the client finished already, the menu's exit could be owed to that and would prove
    // nothing about the limit.
    EXPECT_FALSE(record_has(p, "done")) << "the client ended first";
    // Lets the client run to its end, so that it does not outlive the test.
    ASSERT_TRUE(write_file(go, "go"));
    EXPECT_TRUE(wait_done(p));
}

// Programs that misbehave, launched ones and strangers: the menu answers
// what it should, ignores the rest, and always ends.
class Misbehaving : public PeerTest {};

// True when a recorded line begins with `prefix`, for lines whose remainder varies. Searching
// backwards from position 0 can match only at the start of the line; an empty record gives false.
bool record_starts(const Peer& p, const std::string& prefix) {
    for (const auto& l : record_lines(p))
        if (l.rfind(prefix, 0) == 0) return true;
    return false;
}

// Under DDE an initiate is acknowledged with a sent message, and a plain send to a window whose
// thread sleeps would block the menu for as long. Both the client's initiate and the menu's exit
// must come through regardless.
TEST_F(Misbehaving, ClientWhoseWindowNeverRunsItsMessages) {
    const std::string dir = fresh_dir("stuck");
    const std::string go = dir + "\\stuck.go";
    // The initiate names a window whose thread sleeps for two minutes.
    Peer p = make_peer(dir, "stuck",
                       "initiate-stuck SHELL APPPROPERTIES 120000\n"
                       "waitfile " +
                           go + " 120000\n");
    Menu m;
    m.icons = {{p.exe()}};
    OpenMenu o = launch_first_icon(m);
    ASSERT_TRUE(o.window);
    EXPECT_TRUE(wait_until([&] { return record_has(p, "initiated stuck"); }))
        << "the client's initiate did not come back";
    EXPECT_TRUE(o.process.wait_exit().has_value()) << "the menu waits on the stuck client";
    EXPECT_FALSE(record_has(p, "done")) << "the client ended first, so nothing was shown";
    ASSERT_TRUE(write_file(go, "go"));
    EXPECT_TRUE(wait_done(p));
}

TEST_F(Misbehaving, FloodDuringTheCloseWaitDoesNotKeepTheMenu) {
    const std::string dir = fresh_dir("flood");
    const struct {
        const char* what;
        bool stranger;
    } cases[] = {{"the launched program floods", false}, {"a stranger floods", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string go = dir + "\\flood.go";
        // A file already there would let a waitfile through at once, before the menu is in its
        // close wait.
        delete_file(go);
        // The client fetches one item and never the other, so the menu
        // waits for it until its bound; meanwhile the queue is never empty.
        Peer client = make_peer(
            dir, "client",
            "initiate SHELL APPPROPERTIES\n"
            "request GETDESCRIPTION\n" +
                std::string(c.stranger ? "waitfile " + go + " 120000\n" : "flood 30000\n"));
        // Made in both cases but started only in the second; in the first, `s` stays empty.
        Peer stranger = make_peer(dir, "stranger",
                                  "waitfile " + go +
                                      " 120000\n"
                                      "target Vimbrel\n"
                                      "flood 30000\n");
        Process s;
        if (c.stranger) {
            s = start_peer(stranger);
            ASSERT_TRUE(s);
        }
        OpenMenu o = launch_into_close_wait(client);
        ASSERT_TRUE(o.window) << "the client got no description";
        if (c.stranger) {
            // The flood starts only now, when the menu is known to be waiting.
            ASSERT_TRUE(write_file(go, "go"));
        }
        EXPECT_TRUE(o.process.wait_exit().has_value()) << "the flood keeps the menu";
        // The "flooded" line would mean that the flood had ended; its absence shows that the menu
        // left while messages were still coming.
        EXPECT_FALSE(record_starts(c.stranger ? stranger : client, "flooded"))
            << "the flood was over before the menu ended";
        // The next case starts afresh: the flooders go.
        if (s) s.kill();
        // The menu started the client, so the test holds no Process for it and takes the pid from
        // the client's own record.
        if (auto pid = record_value(client, "start pid=")) end_process(std::stoul(*pid));
    }
}

// Messages posted by one thread to one window arrive in order, so the refusal of the last request
// marks the point by which the three before it have been handled.
TEST_F(Misbehaving, RequestsNamingNoRealWindowGetNoAnswer) {
    const std::string dir = fresh_dir("nowindow");
    const std::string go = dir + "\\go";
    // HWND_BROADCAST, no window and a handle that names nothing; then a
    // request from the stranger's own window, whose refusal comes after any
    // answer to the ones before.
    Peer stranger = make_peer(dir, "stranger",
                              "waitfile " + go +
                                  "\n"
                                  "target Vimbrel\n"
                                  "postas 0xFFFF GETDESCRIPTION\n"
                                  "postas 0 GETDESCRIPTION\n"
                                  "postas 0x7FFF1234 GETDESCRIPTION\n"
                                  "request GETWORKINGDIR\n");
    Process s = start_peer(stranger);
    ASSERT_TRUE(s);
    Menu m;
    // The menu only needs an icon to show. Nothing is clicked, so the stranger running here was
    // not launched by it.
    m.icons = {{stranger.exe()}};
    ASSERT_TRUE(write_menu(m));
    OpenMenu o = open_menu(m);
    ASSERT_TRUE(o.window);
    ASSERT_TRUE(write_file(go, "go"));
    ASSERT_TRUE(wait_done(stranger));
    EXPECT_EQ(kinds_and_items(answers(stranger)), (std::vector<std::string>{"ack GETWORKINGDIR"}));
    EXPECT_FALSE(record_starts(stranger, "error")) << "something reached the stranger's window";
    // With nothing launched the menu has no reason to close, and the bad handles must not give it
    // one.
    EXPECT_TRUE(o.process.running()) << "the menu ended";
}

// A WM_CLOSE from outside must not cut the close wait short: the client still gets its second item
// afterwards.
TEST_F(Misbehaving, CloseSentByAnotherProgramWhileTheMenuWaits) {
    const std::string dir = fresh_dir("closer");
    const std::string closed = dir + "\\closed", go = dir + "\\go";
    Peer client = make_peer(dir, "client",
                            "initiate SHELL APPPROPERTIES\n"
                            "request GETDESCRIPTION\n"
                            "waitfile " +
                                closed +
                                "\n"
                                "request GETWORKINGDIR\n");
    Peer closer = make_peer(dir, "closer",
                            "waitfile " + go +
                                "\n"
                                "target Vimbrel\n"
                                "sendclose\n");
    Process s = start_peer(closer);
    ASSERT_TRUE(s);
    // The menu is in its close wait now, waiting for the working directory.
    OpenMenu o = launch_into_close_wait(client);
    ASSERT_TRUE(o.window);
    ASSERT_TRUE(write_file(go, "go"));
    ASSERT_TRUE(wait_done(closer));
    // The send has returned, so the menu has dealt with the close before the client is told to go
    // on.
    EXPECT_TRUE(record_has(closer, "closesent ok=1"));
    ASSERT_TRUE(write_file(closed, "closed"));
    ASSERT_TRUE(wait_done(client));
    EXPECT_EQ(kinds_and_items(answers(client)),
              (std::vector<std::string>{"data GETDESCRIPTION", "data GETWORKINGDIR"}));
    // Asks for a normal end, code 0, and not merely that the process is gone.
    expect_exit_code(o.process, 0);
}

}  // namespace
}  // namespace e2e
