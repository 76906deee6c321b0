#pragma once
// The dialog runtime's own way to the current front end when it puts a
// question to it (a dialog to play, a message box, a file dialog): each such
// question is counted, for DialogQuestions.
#include "platform/dialog_front_end.hpp"

namespace platform {

DialogFrontEnd& FrontEndToAsk();

}  // namespace platform
