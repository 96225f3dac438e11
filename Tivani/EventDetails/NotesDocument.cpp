#include "Tivani/EventDetails/NotesDocument.h"

#include "Tivani/EventDetails/EventLink.h"
#include "Tivani/EventDetails/NotesHtmlCleanup.h"

#include "RoridoDizi/Meetings/LinkDetector.h"
#include "platform/async/RunOnWorkerThread.h"

#include <QCoreApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextOption>
#include <QThread>

namespace orvo::app {
namespace {

QTextCharFormat textFormat(const QFont& font, const QColor& color) {
    QTextCharFormat format;
    format.setFont(font, QTextCharFormat::FontPropertiesAll);
    format.setForeground(color);
    return format;
}

// The underline is the one mark that tells a link from the text around it.
QTextCharFormat linkFormat(const QTextCharFormat& text, const QString& href) {
    QTextCharFormat format = text;
    format.setAnchor(true);
    format.setAnchorHref(href);
    format.setFontUnderline(true);
    return format;
}

// A link is made only where clicking it can open something: one of a scheme the details
// refuse (file:, ssh:) would look like a link and do nothing.
bool makesALink(const QString& href) {
    return isOpenableLink(QUrl(href));
}

// The HTML's own look gives way to the details' font and colour; links keep their underline,
// and a link past the cap, or one that cannot be opened, becomes text. One merge covers the
// whole text, then one edit each link, all in one edit block.
void applyFontAndColour(QTextDocument& document, const QTextCharFormat& text) {
    // Where the links lie; the edits below change fragments, never positions.
    std::vector<std::pair<int, int>> anchors;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isAnchor())
                anchors.emplace_back(fragment.position(), fragment.length());
        }
    }
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(text);
    QTextCharFormat underline;
    underline.setFontUnderline(true);
    int made = 0;
    for (const auto& [position, length] : anchors) {
        cursor.setPosition(position);
        cursor.setPosition(position + length, QTextCursor::KeepAnchor);
        if (made < NotesDocument::maximumLinks && makesALink(cursor.charFormat().anchorHref())) {
            cursor.mergeCharFormat(underline);
            ++made;
            continue;
        }
        QTextCharFormat plain = cursor.charFormat();
        plain.setAnchor(false);
        plain.clearProperty(QTextFormat::AnchorHref);
        plain.merge(text);
        cursor.setCharFormat(plain);
    }
    cursor.endEditBlock();
}

// Plain notes with their first links made clickable; the text itself stays plain. The text
// is written once, from start to end, each piece in its final format.
void setPlainTextWithLinks(QTextDocument& document, const QString& text,
                           const QTextCharFormat& plain) {
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    cursor.setBlockCharFormat(plain);
    qsizetype written = 0;
    int made = 0;
    for (const core::DetectedLink& link : core::LinkDetector::links(text)) {
        if (made == NotesDocument::maximumLinks)
            break;
        if (link.range.location < written || !isOpenableLink(link.url))
            continue;
        cursor.insertText(text.mid(written, link.range.location - written), plain);
        cursor.insertText(text.mid(link.range.location, link.range.length),
                          linkFormat(plain, link.url.toString(QUrl::FullyEncoded)));
        written = link.range.end();
        ++made;
    }
    cursor.insertText(text.mid(written), plain);
    cursor.endEditBlock();
}

// The layout's image handler reads a picture from disk by itself when the document gives it
// none, so pictures are taken out of the text altogether.
void removeImages(QTextDocument& document) {
    std::vector<std::pair<int, int>> images;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isImageFormat())
                images.emplace_back(fragment.position(), fragment.length());
        }
    }
    QTextCursor cursor(&document);
    for (auto image = images.rbegin(); image != images.rend(); ++image) {
        cursor.setPosition(image->first);
        cursor.setPosition(image->first + image->second, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
}

} // namespace

QVariant NotesDocument::loadResource(int, const QUrl&) {
    ++refused_;
    return {};
}

std::unique_ptr<NotesDocument> NotesDocument::make(const QString& text, const QFont& font,
                                                   const QColor& color) {
    auto document = std::make_unique<NotesDocument>();
    // Nobody undoes the details' notes; keeping every edit for undo slows each one down.
    document->setUndoRedoEnabled(false);
    document->setDocumentMargin(0);
    QTextOption option = document->defaultTextOption();
    option.setTabStopDistance(12);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document->setDefaultTextOption(option);
    document->setDefaultFont(font);
    const QTextCharFormat plain = textFormat(font, color);
    if (NotesHtmlCleanup::looksLikeHtml(text) &&
        text.size() <= NotesHtmlCleanup::maximumHtmlLength) {
        document->setHtml(NotesHtmlCleanup::cleaned(text));
        removeImages(*document);
        applyFontAndColour(*document, plain);
    } else {
        setPlainTextWithLinks(*document, text, plain);
    }
    return document;
}

QCoro::Task<std::unique_ptr<NotesDocument>>
NotesDocument::makeOffMainThread(QString text, QFont font, QColor color, int width) {
    QThread* const mainThread = QCoreApplication::instance()->thread();
    // Made in a statement of its own: g++ 12 destroys the by-value arguments of a coroutine
    // called inside a co_await expression twice.
    QCoro::Task<std::unique_ptr<NotesDocument>> making =
        platform::runOnWorkerThread([text, font, color, width, mainThread] {
            std::unique_ptr<NotesDocument> document = make(text, font, color);
            // Laid out here, so the interface thread finds its height ready.
            document->setTextWidth(width);
            static_cast<void>(document->size());
            document->moveToThread(mainThread);
            return document;
        });
    co_return co_await std::move(making);
}

} // namespace orvo::app
