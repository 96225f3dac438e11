#include "Tivani/EventDetails/NotesDocument.h"

#include "Tivani/EventDetails/NotesHtmlCleanup.h"

#include "RoridoDizi/Meetings/LinkDetector.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextOption>

namespace orvo::app {
namespace {

void applyFontAndColour(QTextDocument& document, const QFont& font, const QColor& color) {
    document.setDefaultFont(font);
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setFont(font, QTextCharFormat::FontPropertiesAll);
    format.setForeground(color);
    cursor.mergeCharFormat(format);
}

// Plain notes with their links made clickable; the text itself stays plain.
void setPlainTextWithLinks(QTextDocument& document, const QString& text) {
    QTextCursor cursor(&document);
    qsizetype written = 0;
    for (const core::DetectedLink& link : core::LinkDetector::links(text)) {
        if (link.range.location < written)
            continue;
        cursor.insertText(text.mid(written, link.range.location - written), QTextCharFormat());
        QTextCharFormat anchor;
        anchor.setAnchor(true);
        anchor.setAnchorHref(link.url.toString(QUrl::FullyEncoded));
        anchor.setFontUnderline(true);
        cursor.insertText(text.mid(link.range.location, link.range.length), anchor);
        written = link.range.end();
    }
    cursor.insertText(text.mid(written), QTextCharFormat());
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
    document->setDocumentMargin(0);
    QTextOption option = document->defaultTextOption();
    option.setTabStopDistance(12);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document->setDefaultTextOption(option);
    document->setDefaultFont(font);
    if (NotesHtmlCleanup::looksLikeHtml(text) &&
        text.size() <= NotesHtmlCleanup::maximumHtmlLength) {
        document->setHtml(NotesHtmlCleanup::cleaned(text));
        removeImages(*document);
    } else {
        setPlainTextWithLinks(*document, text);
    }
    applyFontAndColour(*document, font, color);
    return document;
}

} // namespace orvo::app
