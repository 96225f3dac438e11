/*
 * These tests pin down how the on/off setting for meeting notifications is read from and written
 * to user defaults. Writing and announcing go together: either the store changes and one event is
 * sent, or neither happens.
 */
#include "Tivani/MeetingNotifications/MeetingNotificationPreference.h"

#include "platform/userdefaults/InMemoryUserDefaults.h"

#include <gtest/gtest.h>

namespace {

using orvo::app::MeetingNotificationPreference;
using orvo::platform::rx::PublishRelay;
using orvo::platform::rx::Unit;

const QString kKey = QStringLiteral("orvo.meetingNotifications.enabled");

TEST(MeetingNotificationPreference, ReadsOnUnlessABooleanSaysOff) {
    struct Case {
        const char* what;
        QVariant stored;
        bool enabled;
    } cases[] = {
        {"absent", QVariant(), true}, {"on", true, true},
        {"off", false, false},        {"a text", QStringLiteral("false"), true},
        {"a number", 0, true},
    };
    // QVariant would convert both the text "false" and the number 0 to false, so the stored type
    // has to be checked before the value.
    for (const Case& c : cases) {
        orvo::platform::InMemoryUserDefaults defaults;
        if (c.stored.isValid())
            defaults.set(c.stored, kKey);
        EXPECT_EQ(MeetingNotificationPreference::isEnabled(defaults), c.enabled) << c.what;
    }
}

TEST(MeetingNotificationPreference, WritesAndAnnouncesOnlyWhatChangesTheStore) {
    struct Case {
        const char* what;
        QVariant stored;
        bool value;
        bool announced;
    } cases[] = {
        {"off on a fresh store", QVariant(), false, true},
        {"on on a fresh store", QVariant(), true, true},
        {"off again", false, false, false},
        {"on again", true, true, false},
        {"on over off", false, true, true},
        {"off over a text", QStringLiteral("yes"), false, true},
        // A text already reads as on, so there is nothing to write.
        {"on over a text", QStringLiteral("yes"), true, false},
    };
    // A fresh store already reads as on, yet switching it on is still written and announced.
    for (const Case& c : cases) {
        orvo::platform::InMemoryUserDefaults defaults;
        if (c.stored.isValid())
            defaults.set(c.stored, kKey);
        PublishRelay<Unit> didChange;
        int announcements = 0;
        // A publish relay does not replay past events, so the subscription has to come before the
        // write.
        auto subscription = didChange.asObservable().subscribe([&](Unit) { ++announcements; });

        MeetingNotificationPreference::set(c.value, defaults, didChange);

        EXPECT_EQ(announcements, c.announced ? 1 : 0) << c.what;
        // Without an announcement the stored value keeps its type too: "yes" stays a text and does
        // not become true.
        EXPECT_EQ(defaults.object(kKey), c.announced ? QVariant(c.value) : c.stored) << c.what;
    }
}

} // namespace
