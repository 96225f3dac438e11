/*
 * Converts notes between the stored form, which carries a Teams invite, and the form shown for
 * editing. visible() strips each known block wording and then the bare link, while raw() looks in
 * the original stored notes to decide what to append to the edited text. Both go through
 * linkText() and inviteBlocks(), so what one hides the other can recognise and restore.
 */
#include "RoridoDizi/Meetings/MeetingNotes.h"

#include "RoridoDizi/Meetings/LinkText.h"
#include "RoridoDizi/Meetings/MeetingInvite.h"
#include "RoridoDizi/TextHelpers.h"
#include "platform/foundation/Regex.h"

namespace orvo::core {

namespace {

// An empty link stands for no link: every text contains the empty text.
std::optional<QString> linkText(const std::optional<QUrl>& link) {
    if (!link || link->isEmpty())
        return std::nullopt;
    return absoluteString(*link);
}

QString joinedWithBlankLine(const QString& first, const QString& second) {
    if (first.isEmpty())
        return second;
    if (second.isEmpty())
        return first;
    return first + QStringLiteral("\n\n") + second;
}

} // namespace

QStringList MeetingNotes::inviteBlocks(const QUrl& link) {
    const QString text = absoluteString(link);
    return {QStringLiteral("Reunião do Microsoft Teams\nEntrar: ") + text,
            QStringLiteral("Microsoft Teams meeting\nJoin: ") + text, MeetingInvite::text(link)};
}

std::optional<QString> MeetingNotes::visible(const std::optional<QString>& notes,
                                             const std::optional<QUrl>& link) {
    if (!notes)
        return std::nullopt;
    QString shown = *notes;
    if (const std::optional<QString> text = linkText(link)) {
        // Whole blocks go first: removing the bare link earlier would break the match and leave
        // the heading and "Join: " in view.
        for (const QString& block : inviteBlocks(*link))
            shown.remove(block);
        shown.remove(u'<' + *text + u'>');
        shown.remove(*text);
    }
    // Catches brackets left around the link with blanks inside, such as "< link >", which the
    // exact removal above misses.
    static const platform::Regex emptyAngleBrackets(QStringLiteral("<\\s*>"));
    shown = trimmed(emptyAngleBrackets.replacingMatches(shown, QString()));
    return notEmpty(shown);
}

QString MeetingNotes::raw(const QString& edited, const std::optional<QString>& original,
                          const std::optional<QUrl>& link) {
    const QString text = trimmed(edited);
    const std::optional<QString> linkString = linkText(link);
    if (!original || !linkString || !original->contains(*linkString))
        return text;
    // The block found in the original is put back in its own language, even if the user's language
    // has changed since.
    for (const QString& block : inviteBlocks(*link)) {
        if (original->contains(block))
            return joinedWithBlankLine(text, block);
    }
    // The original held the link without a known block, so just the link returns.
    return joinedWithBlankLine(text, *linkString);
}

} // namespace orvo::core
