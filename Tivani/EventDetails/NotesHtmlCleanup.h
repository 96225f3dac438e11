#pragma once

#include <QString>

namespace orvo::app {

// Notes arrive as HTML, or as plain text with web addresses in angle brackets that an HTML
// reader would swallow as unknown tags. Prepares such text for rendering as HTML.
class NotesHtmlCleanup {
public:
    NotesHtmlCleanup() = delete;

    // Notes longer than this are shown as plain text: rendering them would cost more than
    // they are worth.
    static constexpr qsizetype maximumHtmlLength = 256 * 1024;

    // A non-empty text holding both "<" and ">".
    static bool looksLikeHtml(const QString& text);

    // Trimmed; line ends become "<br>"; bracketed web addresses removed; breaks with only
    // white space between them, and runs of three or more, become one empty line.
    static QString cleaned(const QString& text);
};

} // namespace orvo::app
