#pragma once

#include "RoridoDizi/Meetings/MeetingAttendee.h"

#include <QAbstractButton>

#include <optional>

namespace orvo::app {

class AttendeeAvatar;
class PeoplePhotos;

// One suggested invitee under the invitees field: the person's avatar, then the name (the
// address when there is none) and the address, each cut short on one line. The whole row
// is one flat button; the texts are painted as typed, never as markup.
class AttendeeSuggestionRow : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int avatarSize = 18;

    // `allowsRemotePhoto` none: the avatar's own rule decides. `photos` none: the shared
    // photo service.
    AttendeeSuggestionRow(core::MeetingAttendee attendee, std::optional<bool> allowsRemotePhoto,
                          PeoplePhotos* photos = nullptr, QWidget* parent = nullptr);

    const core::MeetingAttendee& attendee() const { return attendee_; }
    const std::optional<bool>& allowsRemotePhoto() const { return allowsRemotePhoto_; }
    AttendeeAvatar* avatar() const { return avatar_; }
    // The first text: the name, or the address for a person without one.
    QString nameText() const;
    // What each text shows at the row's width, for tests of long texts.
    QString shownName() const;
    QString shownEmail() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Shown {
        QString name;
        QString email;
        int nameWidth = 0;
    };
    Shown shown() const;
    int textRoom() const;

    core::MeetingAttendee attendee_;
    std::optional<bool> allowsRemotePhoto_;
    AttendeeAvatar* avatar_;
};

} // namespace orvo::app
