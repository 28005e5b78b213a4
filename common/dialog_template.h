// The controls of a dialog template as the resource compiler writes it
// (DLGTEMPLATE and its DLGITEMTEMPLATE items), read without the window
// system: what the dialog manager makes each control from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vimbrel {

// A name or text of a template: a string, or a number in its place (a
// predefined class, a resource id).
struct TemplateName {
    bool is_number = false;
    std::uint16_t number = 0;
    std::u16string text;
};

// The predefined control classes' numbers in a template.
inline constexpr std::uint16_t template_button_class = 0x0080;
inline constexpr std::uint16_t template_static_class = 0x0082;

struct TemplateItem {
    std::uint32_t style = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    std::uint16_t id = 0;
    TemplateName window_class;
    TemplateName title;
};

struct DialogTemplate {
    std::uint32_t style = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    std::vector<TemplateItem> items;            // in the order the controls are made
};

// The template in `bytes`; nothing for an extended template (DLGTEMPLATEEX)
// or one that ends before its items do.
std::optional<DialogTemplate> parse_dialog_template(const unsigned char* bytes, std::size_t size);

// Whether a template name is the predefined class `number` or its name
// (`name` in ASCII, compared without case).
bool is_template_class(const TemplateName& n, std::uint16_t number, const char* name);

}  // namespace vimbrel
