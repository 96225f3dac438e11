#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QTextDocument>

#include <memory>

namespace orvo::app {

// A document that never loads anything a text refers to: no image, style sheet or file is
// read, whatever the notes ask for. It counts the requests it refused.
class NotesDocument : public QTextDocument {
    Q_OBJECT

public:
    using QTextDocument::QTextDocument;

    int refusedResourceRequests() const { return refused_; }

    // The notes as the details show them: HTML text (see NotesHtmlCleanup) rendered with the
    // given font and colour over whatever the HTML set; any other text, or HTML too long to
    // render, as plain text in that font.
    static std::unique_ptr<NotesDocument> make(const QString& text, const QFont& font,
                                               const QColor& color);

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    int refused_ = 0;
};

} // namespace orvo::app
