/*
 * Builds a window of widget previews in two stages. The constructor lays out blank surfaces of the
 * right size and starts a read on a worker thread; when that answers, the stored list of surfaces
 * is walked again and each gets its real drawing. A click on a preview or on the button below it
 * emits the same request, and adding the widget is left to whoever listens.
 */
#include "widget/WidgetGallery.h"

#include "widget/AgendaLayout.h"
#include "widget/RemindersLayout.h"
#include "widget/TimelineProviders.h"
#include "widget/WidgetSurface.h"
#include "widget/WidgetText.h"

#include "platform/async/RunOnWorkerThread.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvo::widget {
namespace {

// Both texts are decoded as UTF-8, which the accented letters and the middle dot need.
QString say(const char* pt, const char* en) {
    return WidgetLanguage::text(QString::fromUtf8(pt), QString::fromUtf8(en));
}

QString familyName(WidgetFamily family) {
    switch (family) {
    case WidgetFamily::small:
        return say("Pequeno", "Small");
    case WidgetFamily::medium:
        return say("Médio", "Medium");
    case WidgetFamily::large:
    case WidgetFamily::extraLarge:
        break;
    }
    // Extra large has no name of its own and reads as large.
    return say("Grande", "Large");
}

} // namespace

QString WidgetGallery::displayName(WidgetKind kind) {
    if (kind == WidgetKind::agenda)
        return QStringLiteral("Orvo Calendar");
    return say("Orvo Calendar · Lembretes", "Orvo Calendar · Reminders");
}

QString WidgetGallery::description(WidgetKind kind) {
    if (kind == WidgetKind::agenda) {
        return say(
            "O próximo evento, o resto de hoje ou hoje e amanhã, com o botão de entrar na reunião.",
            "Your next event, the rest of today, or today and tomorrow, with a join button for "
            "meetings.");
    }
    return say("Os lembretes de hoje, com os atrasados primeiro, e os dos próximos dias.",
               "Today's reminders, overdue first, and the ones for the next days.");
}

WidgetGallery::WidgetGallery(const WidgetSnapshotSource& source, platform::Date now,
                             const platform::Calendar& calendar, const WidgetColors& colors,
                             bool placedByCompositor, QWidget* parent)
    : QWidget(parent), calendar_(calendar), colors_(colors) {
    setWindowTitle(say("Widgets do Orvo Calendar", "Orvo Calendar widgets"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    if (placedByCompositor) {
        auto* note = new QLabel(
            say("Nesta área de trabalho o sistema posiciona os widgets; arraste-os para movê-los.",
                "On this desktop the system places the widgets; drag them to move them."),
            this);
        // Fixed as plain text, so the label does not try to detect rich text in it.
        note->setTextFormat(Qt::PlainText);
        note->setWordWrap(true);
        layout->addWidget(note);
    }
    // Until the agenda arrives the previews stand blank, at the sample's sizes.
    const AgendaEntry sampleAgenda = AgendaProvider(source).placeholder(now, calendar);
    const RemindersEntry sampleReminders = RemindersProvider(source).placeholder(now, calendar);
    for (WidgetKind kind : {WidgetKind::agenda, WidgetKind::reminders}) {
        auto* name = new QLabel(displayName(kind), this);
        QFont bold = name->font();
        bold.setBold(true);
        bold.setPointSizeF(bold.pointSizeF() * 1.2);
        name->setFont(bold);
        layout->addWidget(name);
        auto* text = new QLabel(description(kind), this);
        text->setWordWrap(true);
        layout->addWidget(text);
        auto* row = new QHBoxLayout;
        row->setSpacing(16);
        for (WidgetFamily family :
             {WidgetFamily::small, WidgetFamily::medium, WidgetFamily::large}) {
            auto* column = new QVBoxLayout;
            auto* preview = new WidgetSurface(this);
            WidgetDrawing blank;
            // The whole layout is made just for its size; its items are dropped. Taking the size
            // from the layout itself means the window does not shift when the real drawing
            // replaces the blank one.
            blank.size = (kind == WidgetKind::agenda
                              ? AgendaLayout::make(family, sampleAgenda, calendar, colors)
                              : RemindersLayout::make(family, sampleReminders, calendar, colors))
                             .size;
            blank.background = colors.background;
            preview->setDrawing(std::move(blank));
            // Remembers which kind and size each surface stands for, which showPreviews() needs to
            // draw it. The surface belongs to the gallery as its Qt parent, so the pointer is not
            // deleted here.
            previews_.push_back({kind, family, preview});
            // In the gallery a preview has no agenda to open, so its click asks for the widget to
            // be added. Kind and family are captured by value because the loop variables are gone
            // by then.
            connect(preview, &WidgetSurface::agendaRequested, this,
                    [this, kind, family] { Q_EMIT addRequested(kind, family); });
            column->addWidget(preview, 0, Qt::AlignTop | Qt::AlignHCenter);
            auto* add = new QPushButton(
                say("Adicionar", "Add") + QStringLiteral(" · ") + familyName(family), this);
            connect(add, &QPushButton::clicked, this,
                    [this, kind, family] { Q_EMIT addRequested(kind, family); });
            column->addWidget(add, 0, Qt::AlignHCenter);
            // Takes up the spare height, which keeps the columns of small widgets aligned at the
            // top beside taller ones.
            column->addStretch();
            row->addLayout(column);
        }
        row->addStretch();
        layout->addLayout(row);
    }
    // Started last, when all previews are in the list. The task is dropped on purpose: the
    // coroutine runs on by itself and nobody waits for it.
    static_cast<void>(readPreviews(this, source, now, calendar));
}

// The gallery is the one owner of its previews: one closed before the worker answers is
// gone from the guarded pointer, and the answer is dropped.
QCoro::Task<void> WidgetGallery::readPreviews(QPointer<WidgetGallery> gallery,
                                              WidgetSnapshotSource source, platform::Date now,
                                              platform::Calendar calendar) {
    // Carries both answers back from one trip to the worker.
    struct Entries {
        AgendaEntry agenda;
        RemindersEntry reminders;
    };
    // Made in a statement of its own: g++ 12 destroys the by-value arguments of a coroutine
    // called inside a co_await expression twice.
    QCoro::Task<Entries> reading = platform::runOnWorkerThread([source, now, calendar] {
        // The lambda works on its own copies and does not touch the gallery. The empty braces pass
        // a default intent, with no particular calendars or lists chosen.
        return Entries{AgendaProvider(source).snapshot({}, true, now, calendar),
                       RemindersProvider(source).snapshot({}, true, now, calendar)};
    });
    const Entries entries = co_await std::move(reading);
    if (gallery)
        gallery->showPreviews(entries.agenda, entries.reminders);
}

// Lays out one entry per kind for each size, so the three previews of a kind show the same data.
// The signal follows once all surfaces have their drawing.
void WidgetGallery::showPreviews(const AgendaEntry& agenda, const RemindersEntry& reminders) {
    for (const Preview& preview : previews_) {
        preview.surface->setDrawing(
            preview.kind == WidgetKind::agenda
                ? AgendaLayout::make(preview.family, agenda, calendar_, colors_)
                : RemindersLayout::make(preview.family, reminders, calendar_, colors_));
    }
    Q_EMIT previewsShown();
}

} // namespace orvo::widget
