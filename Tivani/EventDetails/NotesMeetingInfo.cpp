/*
 * Separates the meeting block in an event's notes from the rest, by searching for the first two
 * separator lines.
 */
#include "Tivani/EventDetails/NotesMeetingInfo.h"

#include "platform/foundation/TextTrimming.h"

namespace orvo::app {

const QString& NotesMeetingInfo::separator() {
    static const QString line = QStringLiteral(
        "-::~:~::~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~::~:~::-");
    return line;
}

NotesMeetingInfo NotesMeetingInfo::parse(const std::optional<QString>& notes) {
    if (!notes)
        return {};
    const QString& text = *notes;
    const qsizetype first = text.indexOf(separator());
    if (first < 0)
        return {notes, std::nullopt};
    const qsizetype infoStart = first + separator().size();
    const qsizetype second = text.indexOf(separator(), infoStart);
    // A lone separator stays in the notes, which are returned untrimmed.
    if (second < 0)
        return {notes, std::nullopt};
    const QString info =
        platform::trimmingWhitespaceAndNewlines(text.mid(infoStart, second - infoStart));
    // The outer parts are joined directly: "A", a block holding "x", then "B" gives notes "AB" and
    // info "x".
    const QString rest = text.left(first) + text.mid(second + separator().size());
    return {platform::trimmingWhitespaceAndNewlines(rest), info};
}

} // namespace orvo::app
