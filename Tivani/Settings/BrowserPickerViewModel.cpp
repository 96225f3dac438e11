/*
 * Turns the installed browsers into an ordered list of options and translates between an option's
 * index, used by the picker, and its desktop id, stored per calendar. The list is built once at
 * construction and copied into the reading and writing streams, so an index means the same browser
 * in both directions. A pick goes into the store, and the stored choice is what selectedIndex()
 * and, through it, controlShowIcon() report.
 */
#include "Tivani/Settings/BrowserPickerViewModel.h"

#include "Tivani/Preferences/LocalStorageProvider.h"

#include "RoridoDizi/L10n.h"
#include "platform/rx/Map.h"
#include "platform/rx/TakeWhile.h"

#include <algorithm>

namespace orvo::app {
namespace rx = platform::rx;

namespace {

// The option that follows the default browser when that browser is not among the options.
BrowserOption systemDefault() {
    return {QString(),
            core::L10n::text(QStringLiteral("Padrão do sistema"), QStringLiteral("System default")),
            QStringLiteral("web-browser"), true};
}

} // namespace

std::vector<BrowserOption>
BrowserPickerViewModel::optionsFrom(std::vector<InstalledBrowser> browsers,
                                    const std::optional<QString>& defaultId) {
    std::vector<BrowserOption> options;
    for (InstalledBrowser& browser : browsers) {
        // Compared before the next statement moves the id out of the browser.
        const bool isDefault = defaultId && browser.desktopId == *defaultId;
        options.push_back({std::move(browser.desktopId), std::move(browser.name),
                           std::move(browser.iconName), isDefault});
    }
    std::stable_sort(options.begin(), options.end(),
                     [](const BrowserOption& a, const BrowserOption& b) {
                         if (a.isDefault != b.isDefault)
                             return a.isDefault;
                         // Code points make the order independent of locale but sensitive to case:
                         // "Zen" (Z is 90) comes before "arc" (a is 97). Equal names keep the
                         // registry's order.
                         return a.name.toUcs4() < b.name.toUcs4();
                     });
    // After the sort a default can only be at the front, so one look suffices. An empty list gets
    // the entry too, so option 0 exists in every case.
    if (options.empty() || !options.front().isDefault)
        options.insert(options.begin(), systemDefault());
    return options;
}

BrowserPickerViewModel::BrowserPickerViewModel(QString calendarId, const BrowserRegistry& registry,
                                               const LocalStorageProvider& localStorage,
                                               BrowserPickerSource source)
    : calendarId_(std::move(calendarId)), localStorage_(localStorage), source_(source),
      options_(optionsFrom(registry.browsers(), registry.defaultBrowserId())) {}

rx::Observable<int> BrowserPickerViewModel::selectedIndex() const {
    return localStorage_.defaultBrowserPerCalendar.observable() |
           rx::map([id = calendarId_, options = options_](const StringDictionary& chosen) {
               const QString desktopId = chosen.value(id);
               if (desktopId.isEmpty())
                   return 0;
               // Starts at 1 because option 0 is also the result when nothing matches; a stored id
               // equal to the default browser's own therefore gives 0.
               for (std::size_t i = 1; i < options.size(); ++i) {
                   if (options[i].desktopId == desktopId)
                       return static_cast<int>(i);
               }
               return 0;
           });
}

rx::Observer<int> BrowserPickerViewModel::selectedIndexObserver() const {
    const Preference<StringDictionary>* stored = &localStorage_.defaultBrowserPerCalendar;
    return rx::Observer<int>::make([stored, id = calendarId_, options = options_](int index) {
        // Takes the whole current dictionary so that the other calendars' choices survive the
        // write.
        StringDictionary chosen = stored->value();
        // Option 0 removes the entry instead of storing an id, so the calendar follows a later
        // change of default. With three options, index 2 stores an id, while 0, -1 and 3 remove
        // it.
        if (index <= 0 || static_cast<std::size_t>(index) >= options.size())
            chosen.remove(id);
        else
            chosen.insert(id, options[static_cast<std::size_t>(index)].desktopId);
        stored->set(chosen);
    });
}

rx::Observable<bool> BrowserPickerViewModel::controlShowIcon() const {
    const bool always = source_ != BrowserPickerSource::event;
    // The inclusive end lets the first true through and then completes the stream. For an event,
    // indexes 0, 2, 0 give false, true and nothing more; in the settings the first value is
    // already true.
    return selectedIndex() | rx::map([always](int index) { return always || index > 0; }) |
           rx::takeWhile([](bool shown) { return !shown; }, rx::TakeWhileBehavior::inclusive);
}

} // namespace orvo::app
