// The user's questions as message boxes.
#pragma once

#include "common/ui.h"

namespace vimbrel {

class MessageBoxUi : public Ui {
public:
    bool ask_ok_cancel(std::string_view text, std::string_view caption) override;
};

}  // namespace vimbrel
