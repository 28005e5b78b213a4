// How the shared operations tell and ask the user, behind a seam so that the
// operations stay portable and their tests answer for the user.
#pragma once

#include "common/message.h"

namespace vimbrel {

class Ui {
public:
    virtual ~Ui() = default;

    virtual void tell(const Message& m) = 0;
    // A question; true when the user chooses OK or Yes.
    virtual bool ask(const Message& m) = 0;
};

}  // namespace vimbrel
