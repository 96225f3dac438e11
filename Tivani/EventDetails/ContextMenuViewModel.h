#pragma once

#include "Tivani/EventDetails/ContextMenuAlert.h"

#include "platform/rx/Completable.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/Observer.h"

#include <QIcon>
#include <QString>

#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace orvo::app {

// One line of a menu as the menu shows it.
struct ContextMenuEntry {
    bool isSeparator = false;
    QString title;
    QIcon icon;
};

// A menu model as a menu sees it: its lines in order, and the choice of one of them.
class ContextMenuViewModel {
public:
    virtual ~ContextMenuViewModel() = default;

    virtual std::vector<ContextMenuEntry> entries() const = 0;
    // Runs the action of the entry at `index` (a separator does nothing).
    virtual void trigger(std::size_t index) = 0;
};

// One item of a menu model: an action, or a separator (no action).
template <typename Action> struct ContextMenuViewModelItem {
    std::optional<Action> action;

    static ContextMenuViewModelItem separator() { return {}; }
    bool isSeparator() const { return !action.has_value(); }

    friend bool operator==(const ContextMenuViewModelItem&,
                           const ContextMenuViewModelItem&) = default;
};

// The base of every concrete menu model: it collects the items while the model is made, runs
// the chosen action and, once that is over, reports it to the owner, also when it failed (the
// failure is then explained in an alert). `Action` has `title()` and `icon()`.
template <typename Action> class BaseContextMenuViewModel : public ContextMenuViewModel {
public:
    using Item = ContextMenuViewModelItem<Action>;

    const std::vector<Item>& items() const { return items_; }

    std::vector<ContextMenuEntry> entries() const override {
        std::vector<ContextMenuEntry> lines;
        lines.reserve(items_.size());
        for (const Item& item : items_) {
            if (item.isSeparator())
                lines.push_back({true, {}, {}});
            else
                lines.push_back({false, item.action->title(), item.action->icon()});
        }
        return lines;
    }

    void trigger(std::size_t index) override {
        if (index < items_.size() && !items_[index].isSeparator())
            triggerAction(*items_[index].action);
    }

    void triggerAction(const Action& action) {
        auto callback = callback_;
        auto alert = alert_;
        disposeBag_.insert(
            onAction(action).subscribe([callback, action] { callback.onNext(action); },
                                       [callback, action, alert](std::exception_ptr error) {
                                           callback.onNext(action);
                                           if (alert)
                                               alert->showFailure(error);
                                       }));
    }

protected:
    // `alert` explains failed actions; none shows nothing.
    BaseContextMenuViewModel(platform::rx::Observer<Action> callback,
                             std::shared_ptr<ContextMenuAlerting> alert)
        : callback_(std::move(callback)), alert_(std::move(alert)) {}

    void addItem(Action action) { items_.push_back(Item{std::move(action)}); }
    template <typename... Actions> void addItems(Actions... actions) {
        (addItem(std::move(actions)), ...);
    }
    // Never as the first item.
    void addSeparator() {
        if (!items_.empty())
            items_.push_back(Item::separator());
    }

    // What choosing the action does; completes at once when there is nothing to wait for.
    virtual platform::rx::Completable onAction(const Action& action) = 0;

private:
    std::vector<Item> items_;
    platform::rx::Observer<Action> callback_;
    std::shared_ptr<ContextMenuAlerting> alert_;
    platform::rx::DisposeBag disposeBag_;
};

} // namespace orvo::app
