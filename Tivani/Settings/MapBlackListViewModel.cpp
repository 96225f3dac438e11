/*
 * Holds the words and the expression while they are edited and writes them to the local storage.
 * Setters change the memory and emit changed; words reach the store through save, the expression
 * through save or its own delayed path. Both paths end in saveRegex, which alone updates the
 * invalid flag after construction and decides whether the expression is stored.
 */
#include "Tivani/Settings/MapBlackListViewModel.h"

#include "Tivani/Preferences/LocalStorageProvider.h"
#include "Tivani/Strings/Strings.h"

#include "platform/foundation/Regex.h"
#include "platform/rx/Debounce.h"

#include <QPointer>

#include <chrono>

namespace orvo::app {
namespace {

// Each change restarts the wait: typing at 0, 100 and 200 ms gives one save at about 500 ms.
constexpr std::chrono::milliseconds regexSaveDelay{300};

bool isBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

} // namespace

bool isValidRegex(const QString& text) {
    return isBlank(text) || platform::Regex::compiled(text).has_value();
}

MapBlackListViewModel::MapBlackListViewModel(LocalStorageProvider& localStorage,
                                             IDProviding<QUuid>& idProvider,
                                             platform::rx::SchedulerPtr scheduler, QObject* parent)
    : QObject(parent), localStorage_(localStorage), idProvider_(idProvider) {
    // Ids are made anew for each model and are not stored, so they must not be kept beyond it. Two
    // equal words get an id each and can be edited or removed apart.
    for (const QString& text : localStorage_.showMapBlacklistItems.value()) {
        if (!isBlank(text))
            items_.push_back({idProvider_.next(), text});
    }
    regexText_ = localStorage_.showMapBlacklistRegex.value().value_or(QString());
    isRegexVisible_ = !isBlank(regexText_);
    isRegexInvalid_ = !isValidRegex(regexText_);
    QPointer<MapBlackListViewModel> self(this);
    disposeBag_.insert(
        (regexChanged_.asObservable() | platform::rx::debounce(regexSaveDelay, scheduler))
            .subscribe([self](const platform::rx::Unit&) {
                if (self)
                    self->saveRegex();
            }));
}

void MapBlackListViewModel::setItemText(const QUuid& id, const QString& text) {
    for (Item& item : items_) {
        if (item.id == id && item.text != text) {
            item.text = text;
            Q_EMIT changed();
        }
    }
}

void MapBlackListViewModel::setSelection(const QSet<QUuid>& selection) {
    if (selection_ == selection)
        return;
    selection_ = selection;
    Q_EMIT changed();
}

// The invalid flag keeps its last verdict until saveRegex runs, so a half-typed expression is not
// marked at each key.
void MapBlackListViewModel::setRegexText(const QString& text) {
    if (regexText_ == text)
        return;
    regexText_ = text;
    Q_EMIT changed();
    regexChanged_.onNext(platform::rx::Unit{});
}

void MapBlackListViewModel::showRegex() {
    if (isRegexVisible_)
        return;
    isRegexVisible_ = true;
    Q_EMIT changed();
}

// The new item becomes the whole selection, so a removal right after it takes away just this one.
// Nothing is stored before the next save.
QUuid MapBlackListViewModel::newItem() {
    const QUuid id = idProvider_.next();
    items_.push_back({id, Strings::MapBlackList::newItemText()});
    selection_ = {id};
    Q_EMIT changed();
    return id;
}

// The selection is emptied after the erase, since it would otherwise hold ids of items that are
// gone and canRemove would stay true.
void MapBlackListViewModel::removeSelected() {
    std::erase_if(items_, [this](const Item& item) { return selection_.contains(item.id); });
    selection_.clear();
    Q_EMIT changed();
    save();
}

void MapBlackListViewModel::save() {
    saveItems();
    saveRegex();
}

// Blank words stay in the list on screen but are left out of the store: "a", " ", "b" is stored as
// "a", "b". Other words keep their outer spaces.
void MapBlackListViewModel::saveItems() {
    QStringList texts;
    for (const Item& item : items_) {
        if (!isBlank(item.text))
            texts.append(item.text);
    }
    localStorage_.showMapBlacklistItems.set(texts);
}

// The verdict is announced before the early return, so the user sees the mark even though the
// store keeps its earlier expression. Blank text clears the stored expression instead of storing
// an empty one.
void MapBlackListViewModel::saveRegex() {
    const bool invalid = !isValidRegex(regexText_);
    if (invalid != isRegexInvalid_) {
        isRegexInvalid_ = invalid;
        Q_EMIT changed();
    }
    if (invalid)
        return;
    localStorage_.showMapBlacklistRegex.set(isBlank(regexText_) ? std::nullopt
                                                                : std::optional(regexText_));
}

} // namespace orvo::app
