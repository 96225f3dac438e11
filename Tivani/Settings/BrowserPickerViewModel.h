#pragma once

#include "Tivani/Settings/BrowserRegistry.h"

#include "platform/rx/Observable.h"
#include "platform/rx/Observer.h"

#include <QString>

#include <vector>

namespace orvo::app {

class LocalStorageProvider;

enum class BrowserPickerSource { settings, event };

// One entry of the browser picker. An empty desktop id stands for "follow the default".
struct BrowserOption {
    QString desktopId;
    QString name;
    QString iconName;
    bool isDefault = false;
    friend bool operator==(const BrowserOption&, const BrowserOption&) = default;
};

// The browser a calendar's links open in, stored per calendar as a desktop id. The first
// option always means "follow the default browser": the default browser itself when it is
// among the browsers, else an entry "System default". A stored id that names no listed
// browser reads as the first option.
//
// Main thread only; the store outlives the model.
class BrowserPickerViewModel {
public:
    BrowserPickerViewModel(QString calendarId, const BrowserRegistry& registry,
                           const LocalStorageProvider& localStorage, BrowserPickerSource source);

    const std::vector<BrowserOption>& options() const { return options_; }
    platform::rx::Observable<int> selectedIndex() const;
    platform::rx::Observer<int> selectedIndexObserver() const;
    // Whether the control shows at full width; once true it stays so.
    platform::rx::Observable<bool> controlShowIcon() const;
    bool controlShowImageOnly() const { return source_ == BrowserPickerSource::event; }

    // The options in their order: the default first, then by name in code-point order.
    static std::vector<BrowserOption> optionsFrom(std::vector<InstalledBrowser> browsers,
                                                  const std::optional<QString>& defaultId);

private:
    QString calendarId_;
    const LocalStorageProvider& localStorage_;
    BrowserPickerSource source_;
    std::vector<BrowserOption> options_;
};

} // namespace orvo::app
