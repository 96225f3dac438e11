#pragma once

#include <QString>
#include <QUrl>

#include <array>
#include <functional>
#include <optional>

namespace orvo::platform {
class UserDefaults;
}

namespace orvo::core {

class ExternalLinkOpening;
struct MeetingDraft;

// Where a new meeting is handed for the user to finish and send: the Teams application (or
// its web page) or Outlook on the web. The user's choice is kept in the preferences.
class MeetingComposer {
public:
    enum Kind { teamsApp, outlookWeb };

    constexpr MeetingComposer(Kind kind) : kind_(kind) {}
    constexpr operator Kind() const { return kind_; }

    static constexpr std::array<Kind, 2> allCases = {teamsApp, outlookWeb};
    static constexpr Kind defaultComposer = teamsApp;
    // The preference that keeps the choice, as the raw value.
    static const QString preferenceKey; // "orvo.meeting.composer"

    // "teamsApp", "outlookWeb"; also the identifier.
    QString rawValue() const;
    QString id() const { return rawValue(); }
    // Exact: any other text names no composer.
    static std::optional<MeetingComposer> fromRaw(const QString& rawValue);
    // The stored choice; nothing stored or any other text reads as the default.
    static MeetingComposer fromStored(const std::optional<QString>& stored);

    // The user's choice, read afresh from the preferences on every call (the settings page
    // may have changed it since).
    static MeetingComposer current(const platform::UserDefaults& preferences);
    // Stores the choice as its raw value.
    static void setCurrent(MeetingComposer composer, platform::UserDefaults& preferences);

    // In the interface's language.
    QString title() const;

    QUrl composeURL(const MeetingDraft& draft) const;
    // The compose link, in the Teams application's scheme when that is installed.
    QUrl launchURL(const MeetingDraft& draft, bool teamsAppInstalled) const;
    // On a phone only the installed Teams application is worth opening; otherwise Outlook on
    // the web.
    QUrl phoneLaunchURL(const MeetingDraft& draft, bool teamsAppInstalled) const;

    // Hands the launch link to the opener; false when it was not handed over.
    bool open(const MeetingDraft& draft, bool teamsAppInstalled, ExternalLinkOpening& opener) const;

private:
    Kind kind_;
};

} // namespace orvo::core

template <> struct std::hash<orvo::core::MeetingComposer> {
    std::size_t operator()(orvo::core::MeetingComposer composer) const noexcept {
        return std::hash<int>()(static_cast<orvo::core::MeetingComposer::Kind>(composer));
    }
};
