// The user's messages as message boxes over one owner window.
#pragma once

#include <windows.h>

#include "common/ui.h"

namespace vimbrel {

class MessageBoxUi : public Ui {
public:
    explicit MessageBoxUi(HWND owner = nullptr) : owner_(owner) {}

    void tell(const Message& m) override;
    bool ask(const Message& m) override;

private:
    HWND owner_;
};

}  // namespace vimbrel
