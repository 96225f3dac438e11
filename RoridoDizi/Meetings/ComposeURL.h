#pragma once

#include <QString>
#include <QUrl>

#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace orvo::core {

struct MeetingDraft;

// "https://<host><path>?<query>" with every value encoded as one query value. The parts are
// fixed and the values encoded, so a failure to form the link is a fault of the program.
QUrl composeURL(const QString& host, const QString& path,
                const std::vector<std::pair<QString, QString>>& items);

// The draft's invitees' addresses joined by "," without spaces.
QString attendeeAddresses(const MeetingDraft& draft);

// Texts joined by an empty line, absent and empty ones left out.
QString paragraphs(std::initializer_list<std::optional<QString>> texts);

} // namespace orvo::core
