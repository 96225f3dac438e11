// Notes full of links must open the details within a frame or two however many links they
// hold. Each case runs beside its floor: the same text set as plain text into a bare
// document and laid out at the same width, which is the least any text view pays.
//   - NotesDocument: the details' document of the notes, made and laid out.
//   - PlainTextFloor: QTextDocument::setPlainText of the same text, laid out.
//   - NotesShown: what is left for the interface thread once a worker made and laid out the
//     document: handing it to the details' text browser and showing it; its floor shows a
//     single line.
#include "Tivani/EventDetails/NotesDocument.h"

#include <QApplication>
#include <QScrollArea>
#include <QTextBrowser>
#include <QTextDocument>

#include <benchmark/benchmark.h>

namespace {

using orvo::app::NotesDocument;

constexpr int shownWidth = 272;

// Lines of about 40 characters, each with a link: 75 KiB hold about 1,900 of them.
QString plainNotes(qsizetype size) {
    QString text;
    for (int line = 0; text.size() < size; ++line)
        text += QStringLiteral("Item %1 see https://example.com/p/%1 ok\n").arg(line);
    return text;
}

// The same links as anchors of an HTML invitation.
QString htmlNotes(qsizetype size) {
    QString html = QStringLiteral("<html><body>");
    for (int line = 0; html.size() < size; ++line)
        html += QStringLiteral("<p>Item %1 <a href='https://example.com/p/%1'>page</a></p>\n")
                    .arg(line);
    return html + QStringLiteral("</body></html>");
}

QFont notesFont() {
    QFont font;
    font.setPointSizeF(13);
    return font;
}

void laidOut(QTextDocument& document) {
    document.setTextWidth(shownWidth);
    benchmark::DoNotOptimize(document.size());
}

void notesDocument(benchmark::State& state, const QString& text) {
    const QFont font = notesFont();
    for (auto _ : state) {
        auto document = NotesDocument::make(text, font, Qt::black);
        laidOut(*document);
    }
    state.counters["KiB"] = static_cast<double>(text.size()) / 1024;
}

void plainTextFloor(benchmark::State& state, const QString& text) {
    const QFont font = notesFont();
    for (auto _ : state) {
        QTextDocument document;
        document.setDefaultFont(font);
        document.setPlainText(text);
        laidOut(document);
    }
    state.counters["KiB"] = static_cast<double>(text.size()) / 1024;
}

void notesShown(benchmark::State& state, const QString& text) {
    const QFont font = notesFont();
    for (auto _ : state) {
        state.PauseTiming();
        auto document = NotesDocument::make(text, font, Qt::black);
        laidOut(*document);
        state.ResumeTiming();
        // As in the details: the browser as tall as its text, in a scroll area a window high.
        QScrollArea details;
        details.setFixedSize(shownWidth + 20, 600);
        auto* browser = new QTextBrowser();
        browser->setFixedWidth(shownWidth);
        browser->setFixedHeight(static_cast<int>(document->size().height()));
        document->setParent(browser);
        browser->setDocument(document.release());
        details.setWidget(browser);
        details.show();
        QApplication::processEvents();
    }
}

void BM_NotesDocument_Plain75KiB1900Links(benchmark::State& state) {
    notesDocument(state, plainNotes(75 * 1024));
}
void BM_PlainTextFloor_Plain75KiB(benchmark::State& state) {
    plainTextFloor(state, plainNotes(75 * 1024));
}
void BM_NotesDocument_Plain300KiB(benchmark::State& state) {
    notesDocument(state, plainNotes(300 * 1024));
}
void BM_PlainTextFloor_Plain300KiB(benchmark::State& state) {
    plainTextFloor(state, plainNotes(300 * 1024));
}
void BM_NotesDocument_Html75KiB(benchmark::State& state) {
    notesDocument(state, htmlNotes(75 * 1024));
}
void BM_PlainTextFloor_Html75KiB(benchmark::State& state) {
    plainTextFloor(state, htmlNotes(75 * 1024));
}

void BM_NotesShown_Plain75KiB(benchmark::State& state) {
    notesShown(state, plainNotes(75 * 1024));
}
void BM_NotesShown_Plain300KiB(benchmark::State& state) {
    notesShown(state, plainNotes(300 * 1024));
}
void BM_NotesShownFloor_OneLine(benchmark::State& state) {
    notesShown(state, QStringLiteral("Bring the sketches. https://example.com/board"));
}

BENCHMARK(BM_NotesDocument_Plain75KiB1900Links)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTextFloor_Plain75KiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NotesDocument_Plain300KiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTextFloor_Plain300KiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NotesDocument_Html75KiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTextFloor_Html75KiB)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_NotesShown_Plain75KiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NotesShown_Plain300KiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NotesShownFloor_OneLine)->Unit(benchmark::kMillisecond);

} // namespace
