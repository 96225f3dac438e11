#pragma once

#include <QColor>
#include <QCoroTask>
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

    // Links made clickable, at most: past them the notes read on as plain text, so pasted
    // lists of thousands of addresses cost what their text costs.
    static constexpr int maximumLinks = 1000;

    // The notes as the details show them: HTML text (see NotesHtmlCleanup) rendered with the
    // given font and colour over whatever the HTML set; any other text, or HTML too long to
    // render, as plain text in that font. Built in one pass over the text; callable on any
    // thread (the document then belongs to that thread).
    static std::unique_ptr<NotesDocument> make(const QString& text, const QFont& font,
                                               const QColor& color);
    // The same, made and laid out at `width` on a worker thread and handed to the main thread.
    static QCoro::Task<std::unique_ptr<NotesDocument>> makeOffMainThread(QString text, QFont font,
                                                                         QColor color, int width);

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    int refused_ = 0;
};

} // namespace orvo::app
