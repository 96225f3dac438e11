#pragma once

#include <QMenu>

#include <functional>
#include <vector>

namespace orvo::app {

// A menu that is listed while it is open, so that everything open can be closed at once (a
// global shortcut closes the open menus before it acts).
class TrackedMenu : public QMenu {
    Q_OBJECT

public:
    explicit TrackedMenu(QWidget* parent = nullptr);
    ~TrackedMenu() override;

    // Closes every open tracked menu; `completion` runs once the last one has closed, at once
    // when none is open.
    static void closeAll(std::function<void()> completion = {});
    static std::size_t openCount();

private:
    void didOpen();
    void didClose();
};

} // namespace orvo::app
