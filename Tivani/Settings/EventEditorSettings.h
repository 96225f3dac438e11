#pragma once

#include "RoridoDizi/QuickEntry/EventTitleParserLanguage.h"

#include "platform/rx/Observable.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace orvo::app {

// What the event editor reads of the settings.
// Every stream starts with the current value and emits each later change.
class EventEditorSettings {
public:
    virtual ~EventEditorSettings() = default;

    virtual platform::rx::Observable<bool> naturalLanguageEventInputEnabled() const = 0;
    virtual platform::rx::Observable<core::EventTitleParserLanguage>
    naturalLanguageEventInputLanguage() const = 0;
};

} // namespace orvo::app
