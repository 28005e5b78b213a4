#include "common/dialog_template.h"

#include <cstring>

namespace vimbrel {

namespace {

// A reader over the template's bytes that refuses to pass their end.
struct Reader {
    const unsigned char* bytes;
    std::size_t size;
    std::size_t at = 0;
    bool ok = true;

    template <typename T>
    T take() {
        T v{};
        if (!ok || size - at < sizeof v) {
            ok = false;
            return v;
        }
        std::memcpy(&v, bytes + at, sizeof v);
        at += sizeof v;
        return v;
    }

    std::u16string string() {
        std::u16string s;
        for (char16_t c; ok && (c = take<char16_t>()) != 0;) s.push_back(c);
        return s;
    }

    // A string, or 0xFFFF and a number; 0x0000 alone is the empty string.
    TemplateName name() {
        TemplateName n;
        if (!ok || size - at < 2) {
            ok = false;
            return n;
        }
        char16_t first;
        std::memcpy(&first, bytes + at, sizeof first);
        if (first == 0xFFFF) {
            at += 2;
            n.is_number = true;
            n.number = take<std::uint16_t>();
        } else {
            n.text = string();
        }
        return n;
    }

    void align_to_dword() {
        const std::size_t to = (at + 3) & ~static_cast<std::size_t>(3);
        if (to > size) ok = false;
        at = to;
    }
};

constexpr std::uint32_t ds_setfont = 0x40;

}  // namespace

std::optional<DialogTemplate> parse_dialog_template(const unsigned char* bytes, std::size_t size) {
    if (!bytes) return std::nullopt;
    Reader r{bytes, size};
    DialogTemplate t;
    t.style = r.take<std::uint32_t>();
    if (r.ok && (t.style & 0xFFFF) == 1 && (t.style >> 16) == 0xFFFF) return std::nullopt;
    r.take<std::uint32_t>();  // extended style
    const std::uint16_t count = r.take<std::uint16_t>();
    t.x = r.take<std::int16_t>();
    t.y = r.take<std::int16_t>();
    t.cx = r.take<std::int16_t>();
    t.cy = r.take<std::int16_t>();
    r.name();    // menu
    r.name();    // class
    r.string();  // caption
    if (t.style & ds_setfont) {
        r.take<std::uint16_t>();  // point size
        r.string();               // face
    }
    for (std::uint16_t i = 0; r.ok && i < count; ++i) {
        r.align_to_dword();
        TemplateItem item;
        item.style = r.take<std::uint32_t>();
        r.take<std::uint32_t>();  // extended style
        item.x = r.take<std::int16_t>();
        item.y = r.take<std::int16_t>();
        item.cx = r.take<std::int16_t>();
        item.cy = r.take<std::int16_t>();
        item.id = r.take<std::uint16_t>();
        item.window_class = r.name();
        item.title = r.name();
        const std::uint16_t extra = r.take<std::uint16_t>();
        if (r.ok && size - r.at < extra) r.ok = false;
        r.at += r.ok ? extra : 0;
        t.items.push_back(std::move(item));
    }
    if (!r.ok) return std::nullopt;
    return t;
}

bool is_template_class(const TemplateName& n, std::uint16_t number, const char* name) {
    if (n.is_number) return n.number == number;
    const std::size_t length = std::strlen(name);
    if (n.text.size() != length) return false;
    for (std::size_t i = 0; i < length; ++i) {
        char16_t c = n.text[i];
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
        char e = name[i];
        if (e >= 'A' && e <= 'Z') e = static_cast<char>(e - 'A' + 'a');
        if (c != static_cast<unsigned char>(e)) return false;
    }
    return true;
}

}  // namespace vimbrel
