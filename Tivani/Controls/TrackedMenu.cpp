/*
 * Keeps one process-wide list of open menus and one of callbacks waiting for that list to empty. A
 * menu enters the list on aboutToShow and leaves it on aboutToHide or in its destructor. The
 * removal that leaves the list empty runs the callbacks.
 */
#include "Tivani/Controls/TrackedMenu.h"

#include <algorithm>

namespace orvo::app {

namespace {

std::vector<TrackedMenu*>& activeMenus() {
    static std::vector<TrackedMenu*> open;
    return open;
}

std::vector<std::function<void()>>& closeAllCallbacks() {
    static std::vector<std::function<void()>> waiting;
    return waiting;
}

void runCallbacksWhenAllClosed() {
    if (!activeMenus().empty())
        return;
    // Taken out before running, so each callback runs once, and one that calls closeAll again
    // cannot change the vector being walked.
    auto callbacks = std::move(closeAllCallbacks());
    closeAllCallbacks().clear();
    for (const auto& callback : callbacks)
        callback();
}

} // namespace

TrackedMenu::TrackedMenu(QWidget* parent) : QMenu(parent) {
    connect(this, &QMenu::aboutToShow, this, &TrackedMenu::didOpen);
    connect(this, &QMenu::aboutToHide, this, &TrackedMenu::didClose);
}

TrackedMenu::~TrackedMenu() {
    auto& open = activeMenus();
    // A menu destroyed while still listed would leave a dangling pointer and keep the callbacks
    // waiting.
    if (std::find(open.begin(), open.end(), this) != open.end())
        didClose();
}

void TrackedMenu::didOpen() {
    activeMenus().push_back(this);
    runCallbacksWhenAllClosed();
}

void TrackedMenu::didClose() {
    auto& open = activeMenus();
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
    runCallbacksWhenAllClosed();
}

void TrackedMenu::closeAll(std::function<void()> completion) {
    if (activeMenus().empty()) {
        if (completion)
            completion();
        return;
    }
    if (completion)
        closeAllCallbacks().push_back(std::move(completion));
    // A copy is walked because close() leads to didClose, which erases from the live list.
    const auto open = activeMenus();
    for (TrackedMenu* menu : open)
        menu->close();
}

std::size_t TrackedMenu::openCount() {
    return activeMenus().size();
}

} // namespace orvo::app
