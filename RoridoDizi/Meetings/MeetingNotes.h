#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace orvo::core {

// Notes that carry a Teams invitation block: the block and the bare link are hidden while the
// notes are edited, and put back when the edited notes are stored.
class MeetingNotes {
public:
    MeetingNotes() = delete;

    // The notes without the blocks and the link; none when nothing else is left.
    static std::optional<QString> visible(const std::optional<QString>& notes,
                                          const std::optional<QUrl>& link);
    // The edited notes followed by the block (or the bare link) that the stored notes held.
    static QString raw(const QString& edited, const std::optional<QString>& original,
                       const std::optional<QUrl>& link);

private:
    // The Portuguese block, the English block, and the block in the user's language.
    static QStringList inviteBlocks(const QUrl& link);
};

} // namespace orvo::core
