#pragma once

#include <memory>

class QMenuBar;

namespace orvo::app {

// The application's menu bar, built once in code with Portuguese or English titles chosen as
// it is built. Its own items go to OrvoMenuActions::shared(); the text and window commands go
// to the focused widget and the active window. The agenda window carries it.
class OrvoMainMenu {
public:
    OrvoMainMenu() = delete;

    static std::unique_ptr<QMenuBar> make();
};

} // namespace orvo::app
