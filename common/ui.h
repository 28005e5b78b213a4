// The questions the shared operations ask the user, behind a seam so that the
// operations stay portable and their tests answer for the user.
#pragma once

#include <string_view>

namespace vimbrel {

class Ui {
public:
    virtual ~Ui() = default;

    // An OK/Cancel question without owner window; true when OK is chosen.
    virtual bool ask_ok_cancel(std::string_view text, std::string_view caption) = 0;
};

}  // namespace vimbrel
