/*
 * Lays out and paints a suggested invitee as a single clickable row. The avatar is a child widget
 * placed once, while the name and address are measured, shared out over the remaining width and
 * drawn by hand. One calculation decides both cut texts, and painting and the text accessors use
 * it alike.
 */
#include "Tivani/EditorSections/AttendeeSuggestionRow.h"

#include "Tivani/EventEditor/EditorMetrics.h"
#include "Tivani/People/AttendeeAvatar.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace orvo::app {

namespace {

constexpr int verticalInset = 4;
constexpr int spacing = 6;
// The texts start under the field's text, like the dividers.
constexpr int sideInset = EditorMetrics::dividerInset;

QFont rowFont(const QFont& base) {
    QFont font = base;
    font.setPixelSize(EditorMetrics::fieldFontPixels);
    return font;
}

} // namespace

// The avatar is built from attendee_ and not from the parameter, which has been moved from;
// attendee_ must stay declared before avatar_.
AttendeeSuggestionRow::AttendeeSuggestionRow(core::MeetingAttendee attendee,
                                             std::optional<bool> allowsRemotePhoto,
                                             PeoplePhotos* photos, QWidget* parent)
    : QAbstractButton(parent), attendee_(std::move(attendee)),
      allowsRemotePhoto_(allowsRemotePhoto),
      avatar_(new AttendeeAvatar(attendee_.name, attendee_.email, avatarSize, allowsRemotePhoto,
                                 photos, this)) {
    setFont(rowFont(font()));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus); // chosen with the mouse; the keyboard stays in the field
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(nameText());
    setAccessibleDescription(attendee_.email);
    // Needs the row font set above, since the hint depends on it. The fixed vertical policy keeps
    // layouts at that height, so the avatar is not placed again on resize. With a font 16 high the
    // row is 18 + 8 = 26 and the avatar's top is 4.
    avatar_->move(sideInset, (sizeHint().height() - avatarSize) / 2);
}

// A missing name and an empty one are treated the same.
QString AttendeeSuggestionRow::nameText() const {
    return attendee_.name && !attendee_.name->isEmpty() ? *attendee_.name : attendee_.email;
}

QSize AttendeeSuggestionRow::sizeHint() const {
    const QFontMetrics metrics(font());
    const int height = std::max(avatarSize, metrics.height()) + 2 * verticalInset;
    const int texts = metrics.horizontalAdvance(nameText()) + spacing +
                      metrics.horizontalAdvance(attendee_.email);
    return {2 * sideInset + avatarSize + spacing + texts, height};
}

// Leaves the texts out, so a long address gets cut instead of forcing the surroundings wider.
QSize AttendeeSuggestionRow::minimumSizeHint() const {
    return {2 * sideInset + avatarSize, sizeHint().height()};
}

int AttendeeSuggestionRow::textRoom() const {
    return std::max(0, width() - 2 * sideInset - avatarSize - spacing);
}

// In a room of 200, a name needing 150 and an address needing 120 get max(200 - 6 - 120, 100) =
// 100 and 94, so both are cut. If the address needs only 50, the name gets 144 and the address
// fits exactly. A name needing 40 takes just 40, leaving 154.
AttendeeSuggestionRow::Shown AttendeeSuggestionRow::shown() const {
    const QFontMetrics metrics(font());
    const int room = textRoom();
    const QString name = nameText();
    const int nameNeeds = metrics.horizontalAdvance(name);
    const int emailNeeds = metrics.horizontalAdvance(attendee_.email);
    // The name keeps what the address leaves it, and at least half of the room.
    const int nameWidth = std::min(nameNeeds, std::max(room - spacing - emailNeeds, room / 2));
    const int emailWidth = std::max(0, room - nameWidth - spacing);
    // Cut only what does not fit: eliding measures a little wider than the advance does.
    const auto cut = [&metrics](const QString& text, int needs, int width) {
        return needs <= width ? text : metrics.elidedText(text, Qt::ElideRight, width);
    };
    return {cut(name, nameNeeds, nameWidth), cut(attendee_.email, emailNeeds, emailWidth),
            nameWidth};
}

QString AttendeeSuggestionRow::shownName() const {
    return shown().name;
}

QString AttendeeSuggestionRow::shownEmail() const {
    return shown().email;
}

void AttendeeSuggestionRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (underMouse()) {
        QColor hover = palette().color(QPalette::WindowText);
        hover.setAlphaF(0.06f);
        painter.fillRect(rect(), hover);
    }
    const Shown texts = shown();
    const QFontMetrics metrics(font());
    const int left = sideInset + avatarSize + spacing;
    // Text drawn at a point sits with its baseline there, so the ascent is added to the top of the
    // centred line.
    const int baseline = (height() - metrics.height()) / 2 + metrics.ascent();
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QPoint(left, baseline), texts.name);
    painter.setPen(palette().color(QPalette::PlaceholderText));
    // The address starts after the width allotted to the name, which can be slightly more than the
    // cut name fills.
    painter.drawText(QPoint(left + texts.nameWidth + spacing, baseline), texts.email);
}

void AttendeeSuggestionRow::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    // The hover tint is read from underMouse() while painting, so entering and leaving must each
    // ask for a repaint.
    update();
}

void AttendeeSuggestionRow::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    update();
}

} // namespace orvo::app
