// What a Windows user, an installer or a virus scanner reads from the files
// we ship: each one's version resource (read with the platform's version
// functions), the programs' manifests as the platform takes them (the Windows
// versions they support, and no dependency that would change their look, no
// DPI awareness that would change their size), and the About boxes showing
// the versions the files carry.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/peer_fixture.h"
#include "tests/winlib/dialogs.h"

namespace e2e {
namespace {

struct VersionResource {
    bool found = false;
    VS_FIXEDFILEINFO fixed{};
    DWORD translation = 0;  // language in the low word, code page in the high
    std::vector<char> block;
    std::optional<std::string> text(const std::string& name) const {
        char* value = nullptr;
        UINT size = 0;
        const std::string path = "\\StringFileInfo\\040904E4\\" + name;
        if (!VerQueryValueA(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &size) ||
            !value)
            return std::nullopt;
        return std::string(value, strnlen(value, size));
    }
};

VersionResource read_version(const std::string& file) {
    VersionResource v;
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(file.c_str(), &ignored);
    if (size == 0) return v;
    v.block.resize(size);
    if (!GetFileVersionInfoA(file.c_str(), 0, size, v.block.data())) return v;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT n = 0;
    if (!VerQueryValueA(v.block.data(), "\\", reinterpret_cast<void**>(&fixed), &n) || !fixed ||
        n < sizeof *fixed)
        return v;
    v.fixed = *fixed;
    DWORD* translation = nullptr;
    if (VerQueryValueA(v.block.data(), "\\VarFileInfo\\Translation",
                       reinterpret_cast<void**>(&translation), &n) &&
        translation && n >= sizeof(DWORD))
        v.translation = *translation;
    v.found = true;
    return v;
}

// Every file the package holds that can carry a resource.
TEST(Version, EveryShippedFileCarriesItsVersion) {
    struct Case {
        const char* file;
        const char* version;  // the file's own
        DWORD version_ms;     // major << 16 | minor
        const char* description;
        DWORD type;
    } cases[] = {
        {"VIMBREL.EXE", "1.21", 0x10015, "Vimbrel popup menus", VFT_APP},
        {"VLMIGRAT.EXE", "1.0", 0x10000, "Vimbrel Migrate Utility", VFT_APP},
        {"POMMICK.EXE", "1.21", 0x10015, "Pommick desktop icons", VFT_APP},
        {"groupserver.exe", "1.21", 0x10015,
         "Program Manager groups for the Vimbrel Migrate Utility", VFT_APP},
        {"CTL3D.DLL", "1.21", 0x10015, "3-D look of the Vimbrel dialogs", VFT_DLL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const VersionResource v = read_version(program_path(c.file));
        ASSERT_TRUE(v.found) << "no version resource";
        EXPECT_EQ(v.fixed.dwSignature, 0xFEEF04BDu);
        EXPECT_EQ(v.fixed.dwFileVersionMS, c.version_ms);
        EXPECT_EQ(v.fixed.dwFileVersionLS, 0u);
        EXPECT_EQ(v.fixed.dwProductVersionMS, 0x10015u) << "the product is Vimbrel 1.21";
        EXPECT_EQ(v.fixed.dwProductVersionLS, 0u);
        EXPECT_EQ(v.fixed.dwFileType, c.type);
        EXPECT_EQ(v.fixed.dwFileFlags & v.fixed.dwFileFlagsMask, 0u) << "a debug or pre-release build";
        EXPECT_EQ(v.translation, MAKELONG(0x409, 1252));
        EXPECT_EQ(v.text("FileVersion"), c.version);
        EXPECT_EQ(v.text("ProductVersion"), "1.21");
        EXPECT_EQ(v.text("ProductName"), "Vimbrel");
        EXPECT_EQ(v.text("FileDescription"), c.description);
        EXPECT_EQ(v.text("OriginalFilename"), c.file);
        EXPECT_EQ(v.text("CompanyName"), "The Vimbrel developers");
    }
}

// The manifest resource of a program, as text without its comments; empty
// when it has none.
std::string manifest_text(const std::string& file) {
    HMODULE m = LoadLibraryExA(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!m) return {};
    std::string text;
    if (HRSRC r = FindResourceA(m, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24))) {
        if (HGLOBAL g = LoadResource(m, r)) {
            const char* p = static_cast<const char*>(LockResource(g));
            if (p) text.assign(p, SizeofResource(m, r));
        }
    }
    FreeLibrary(m);
    for (std::size_t at; (at = text.find("<!--")) != std::string::npos;) {
        const std::size_t end = text.find("-->", at);
        text.erase(at, end == std::string::npos ? std::string::npos : end + 3 - at);
    }
    return text;
}

// The Windows versions a program declares, as the platform reads them from
// its manifest (what version queries then answer by), and the assemblies its
// activation context holds.
struct ManifestAsTaken {
    bool accepted = false;
    DWORD os_elements = 0;
    std::vector<std::string> found_os;
    DWORD assemblies = 0;
};

ManifestAsTaken take_manifest(const std::string& file, const std::vector<std::pair<std::string, GUID>>& oses) {
    ManifestAsTaken t;
    ACTCTXA context{};
    context.cbSize = sizeof context;
    context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    context.lpSource = file.c_str();
    context.lpResourceName = MAKEINTRESOURCEA(1);
    HANDLE h = CreateActCtxA(&context);
    if (h == INVALID_HANDLE_VALUE) return t;
    t.accepted = true;
    std::vector<unsigned char> info(4096);
    SIZE_T got = 0;
    if (QueryActCtxW(0, h, nullptr, CompatibilityInformationInActivationContext, info.data(),
                     info.size(), &got) &&
        got >= sizeof(DWORD)) {
        std::memcpy(&t.os_elements, info.data(), sizeof(DWORD));
        // The element's layout differs between versions of the platform: the
        // identifiers are looked for in the answer as they stand.
        for (const auto& [name, id] : oses) {
            for (SIZE_T at = 0; at + sizeof id <= got; ++at) {
                if (std::memcmp(info.data() + at, &id, sizeof id) == 0) {
                    t.found_os.push_back(name);
                    break;
                }
            }
        }
    }
    // The detail is followed by its texts, in the same buffer.
    std::vector<unsigned char> detail(4096);
    if (QueryActCtxW(0, h, nullptr, ActivationContextDetailedInformation, detail.data(),
                     detail.size(), &got) &&
        got >= sizeof(ACTIVATION_CONTEXT_DETAILED_INFORMATION))
        t.assemblies =
            reinterpret_cast<const ACTIVATION_CONTEXT_DETAILED_INFORMATION*>(detail.data())
                ->ulAssemblyCount;
    ReleaseActCtx(h);
    return t;
}

TEST(Version, TheProgramsDeclareTheirWindowsAndChangeNothingElse) {
    const std::vector<std::pair<std::string, GUID>> oses = {
        {"Vista", {0xe2011457, 0x1546, 0x43c5, {0xa5, 0xfe, 0x00, 0x8d, 0xee, 0xe3, 0xd3, 0xf0}}},
        {"7", {0x35138b9a, 0x5d96, 0x4fbd, {0x8e, 0x2d, 0xa2, 0x44, 0x02, 0x25, 0xf9, 0x3a}}},
        {"8", {0x4a2f28e3, 0x53b9, 0x4441, {0xba, 0x9c, 0xd6, 0x9d, 0x4a, 0x4a, 0x6e, 0x38}}},
        {"8.1", {0x1f676c76, 0x80e1, 0x4239, {0x95, 0xbb, 0x83, 0xd0, 0xf6, 0xd0, 0xda, 0x78}}},
        {"10 and 11", {0x8e0f7a12, 0xbfb3, 0x4fe8, {0xb9, 0xa5, 0x48, 0xfd, 0x50, 0xa1, 0x5a, 0x9a}}},
    };
    std::vector<std::string> every_os;
    for (const auto& [name, id] : oses) every_os.push_back(name);
    for (const char* file : {"VIMBREL.EXE", "VLMIGRAT.EXE", "POMMICK.EXE", "groupserver.exe"}) {
        SCOPED_TRACE(file);
        const ManifestAsTaken t = take_manifest(program_path(file), oses);
        ASSERT_TRUE(t.accepted) << "the platform refuses the manifest: error " << GetLastError();
        EXPECT_EQ(t.os_elements, oses.size());
        EXPECT_EQ(t.found_os, every_os);
        // The program's own assembly alone: no common controls 6, whose
        // visual styles would change every dialog's look.
        EXPECT_EQ(t.assemblies, 1u);
        const std::string text = manifest_text(program_path(file));
        ASSERT_FALSE(text.empty());
        for (const char* changes : {"dpiAware", "dpiAwareness", "Common-Controls", "dependency",
                                    "gdiScaling", "requestedExecutionLevel"}) {
            EXPECT_EQ(text.find(changes), std::string::npos) << "the manifest declares " << changes;
        }
    }
    EXPECT_TRUE(manifest_text(program_path("CTL3D.DLL")).empty())
        << "a library takes its program's manifest";
}

class AboutBoxes : public WinTest {};

// The About boxes say the versions the files carry, as the dialogs stand.
TEST_F(AboutBoxes, ShowTheVersionsTheFilesCarry) {
    EXPECT_EQ(read_version(program_path("VIMBREL.EXE")).text("FileVersion"), "1.21");
    Process host = start_program("dialog_host.exe", "about");
    HWND about = expect_dialog("About Vimbrel", host.pid());
    ASSERT_TRUE(about);
    constexpr int vimbrel_about_version = 1101;
    expect_control_text(about, vimbrel_about_version, "Vimbrel version 1.21");
    ASSERT_TRUE(click_button(about, IDOK));
    expect_exit_code(host, IDOK);

    const VersionResource migrate = read_version(program_path("VLMIGRAT.EXE"));
    EXPECT_EQ(migrate.text("FileVersion"), "1.0");
    EXPECT_EQ(migrate.text("ProductVersion"), "1.21");
    const std::string program = program_path("VLMIGRAT.EXE");
    Process p = start_process(program, in_quotes(program));
    HWND main = expect_dialog("Vimbrel Migrate Utility", p.pid());
    ASSERT_TRUE(main);
    constexpr int migrate_about_button = 1004, migrate_about_version = 1102;
    ASSERT_TRUE(click_button(main, migrate_about_button));
    HWND box = expect_dialog("About Vimbrel Migrate Utility", p.pid());
    ASSERT_TRUE(box);
    expect_control_text(box, migrate_about_version, "version 1.0 (shipped with Vimbrel version 1.21)");
    ASSERT_TRUE(click_button(box, IDOK));
    ASSERT_TRUE(wait_window_gone(box));
    ASSERT_TRUE(click_button(main, IDCANCEL));
    expect_exit_code(p, 0);
}

}  // namespace
}  // namespace e2e
