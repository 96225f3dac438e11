/*
 * Builds a fixed-width card for one event, from the header down to the action buttons. The
 * constructor works out the content once from the event, and the add methods read it in turn,
 * leaving out a section that has nothing to show. Joining, answering, editing and duplicating go
 * through finish, which acts and then closes the card; copying the link leaves it open, and
 * deleting first asks in a separate window. The actions are used long after construction, so they
 * must outlive the card and any open question.
 */
#include "Tivani/Agenda/EventDetailCard.h"

#include "Tivani/Agenda/EventFormat.h"
#include "Tivani/Agenda/OrvoBlue.h"
#include "Tivani/CalendarService/WorkspaceServiceProviding.h"
#include "Tivani/ClipboardProvider.h"
#include "Tivani/EventDetails/MeetingLink.h"
#include "Tivani/MonthGrid/GridColor.h"
#include "Tivani/Windows/OpenQuestion.h"

#include "OrvoKit/Desktop/OrvoSymbols.h"

#include "RoridoDizi/L10n.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace orvo::app {
namespace {

using core::L10n;

constexpr int cardWidth = 320;

// The event's texts pass through here. QLabel guesses the format by default, so plain text is
// forced to show a title with tags as typed. The label has no parent until a layout on the card
// adopts it.
QLabel* plainLabel(const QString& text, int pixelSize, QFont::Weight weight = QFont::Normal,
                   bool secondary = false) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    label->setFont(font);
    if (secondary) {
        QPalette palette = label->palette();
        QColor colour = palette.color(QPalette::WindowText);
        // Fades the palette's own text colour instead of naming a grey, so secondary text suits
        // light and dark themes alike.
        colour.setAlphaF(0.6F);
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    }
    return label;
}

// A push button only as wide as its text and symbol: the desktop style's minimum width for
// text buttons leaves no room for three answers or four actions in the card.
class SmallButton final : public QPushButton {
public:
    explicit SmallButton(const QString& text) : QPushButton(text) {}

    QSize sizeHint() const override {
        // The narrower of the two widths wins, so the button never asks for more than the style
        // would. A text 30 wide with a 14 pixel icon needs 30 + 18 + 14 + 4 = 66.
        const QSize standard = QPushButton::sizeHint();
        int width = fontMetrics().horizontalAdvance(text()) + 18;
        if (!icon().isNull())
            width += iconSize().width() + 4;
        return {std::min(standard.width(), width), standard.height()};
    }
    // Keeps a layout from squeezing the button until its text is cut.
    QSize minimumSizeHint() const override { return sizeHint(); }
};

QString answerSymbol(core::EventStatus status) {
    // There is no default case, so a compiler that warns about unhandled enum values points here
    // when a status is added.
    switch (status) {
    case core::EventStatus::accepted:
        return QStringLiteral("checkmark.circle.fill");
    case core::EventStatus::maybe:
        return QStringLiteral("questionmark.circle.fill");
    case core::EventStatus::declined:
        return QStringLiteral("xmark.circle.fill");
    case core::EventStatus::pending:
    case core::EventStatus::unknown:
        break;
    }
    return QStringLiteral("circle");
}

QLabel* symbolLabel(const QString& symbol, int side, const QColor& colour) {
    auto* label = new QLabel;
    // A pixmap does not tell which symbol it shows; the object name does, for anyone searching the
    // card's children.
    label->setObjectName(symbol);
    label->setFixedSize(side, side);
    // The label is not in a window yet, so the pixel ratio is the application's, which is the
    // highest among the screens.
    label->setPixmap(
        kit::OrvoSymbols::pixmap(symbol, QSize(side, side), colour, qApp->devicePixelRatio()));
    return label;
}

// A symbol before a text, as the time and place lines show them.
QHBoxLayout* symbolLine(const QString& symbol, QLabel* text) {
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    // The symbol takes the label's own text colour so that the two match. It is drawn once and
    // does not follow a later palette change.
    line->addWidget(symbolLabel(symbol, 14, text->palette().color(QPalette::WindowText)), 0,
                    Qt::AlignTop);
    line->addWidget(text, 1);
    return line;
}

void setSymbol(QPushButton* button, const QString& symbol, const QColor& colour) {
    button->setIcon(kit::OrvoSymbols::icon(symbol, colour));
    button->setIconSize(QSize(14, 14));
}

QColor answerColour(core::EventStatus status, const QPalette& palette) {
    switch (status) {
    case core::EventStatus::accepted:
        return QColor(0x34, 0xC7, 0x59);
    case core::EventStatus::maybe:
        return QColor(0xFF, 0x95, 0x00);
    case core::EventStatus::declined:
        return QColor(0xFF, 0x3B, 0x30);
    case core::EventStatus::pending:
    case core::EventStatus::unknown:
        break;
    }
    return palette.color(QPalette::PlaceholderText);
}

} // namespace

// Members are initialised in the order of their declaration, so event_ must stay declared before
// content_, which is built from it. The parameter has been moved from by then; read event_ in the
// body.
EventDetailCard::EventDetailCard(core::EventModel event, AgendaEventActions& actions,
                                 std::function<void()> close, Services services, QWidget* parent)
    : QWidget(parent), event_(std::move(event)), actions_(actions), close_(std::move(close)),
      services_(std::move(services)), content_(EventDetailCardContent::of(event_)) {
    setFixedWidth(cardWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    addHeader();
    layout->addLayout(symbolLine(QStringLiteral("clock"),
                                 plainLabel(EventFormat::range(event_, actions_.calendar()), 13)));
    if (!content_.place.isEmpty())
        layout->addLayout(
            symbolLine(QStringLiteral("mappin.and.ellipse"), plainLabel(content_.place, 13)));
    addMeeting();
    addAnswers();
    addParticipants();
    if (!content_.notes.isEmpty()) {
        auto* notes = plainLabel(content_.notes, 12, QFont::Normal, true);
        notes->setTextInteractionFlags(Qt::TextSelectableByMouse);
        notes->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        auto* scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        // The notes take the scroll area's width and wrap to it, which is why no horizontal bar is
        // needed.
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(notes);
        // Short notes take only their own height; long ones scroll within 110 points.
        scroll->setMaximumHeight(std::min(110, notes->heightForWidth(cardWidth - 32) + 2));
        layout->addWidget(scroll);
    }
    addActions();
}

void EventDetailCard::addHeader() {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* bar = new QFrame;
    bar->setFixedSize(4, 34);
    // name() gives the colour as #rrggbb, a form style sheets accept; any transparency is dropped.
    bar->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 2px;")
            .arg(GridColor::of(event_.calendar.colorValue).resolved(palette()).name()));
    row->addWidget(bar, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(plainLabel(content_.title, 15, QFont::Bold));
    texts->addWidget(plainLabel(content_.calendarLine, 11, QFont::Normal, true));
    row->addLayout(texts, 1);
    // The cast relies on the constructor having installed a QVBoxLayout before it calls any add
    // method. The other sections count on the same.
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

void EventDetailCard::addMeeting() {
    // The click handlers below dereference the link without asking again, which holds because they
    // exist only when there is one.
    if (!content_.link)
        return;
    auto* row = new QHBoxLayout;
    auto* join = new QPushButton(content_.joinTitle);
    join->setObjectName(QStringLiteral("join"));
    join->setDefault(true);
    setSymbol(join, QStringLiteral("video.fill"), palette().color(QPalette::ButtonText));
    connect(join, &QPushButton::clicked, this, [this] {
        // Without a workspace nothing is opened, but the card still closes.
        finish([this] {
            if (services_.workspace)
                MeetingLink::open(*content_.link, *services_.workspace);
        });
    });
    auto* copy = new QPushButton;
    copy->setObjectName(QStringLiteral("copyLink"));
    copy->setToolTip(L10n::text(QStringLiteral("Copiar link"), QStringLiteral("Copy link")));
    // The button has only an icon, so a screen reader needs this name.
    copy->setAccessibleName(copy->toolTip());
    setSymbol(copy, QStringLiteral("doc.on.doc"), palette().color(QPalette::ButtonText));
    connect(copy, &QPushButton::clicked, this, [this] {
        // Percent escapes are kept, so spaces and accents cannot break the link where it is
        // pasted.
        if (services_.clipboard)
            services_.clipboard->setText(content_.link->toString(QUrl::FullyEncoded));
    });
    row->addWidget(join);
    row->addWidget(copy);
    row->addStretch(1);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

void EventDetailCard::addAnswers() {
    if (!content_.showsAnswers)
        return;
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(plainLabel(L10n::text(QStringLiteral("Vai?"), QStringLiteral("Going?")), 13,
                              QFont::Normal, true));
    const std::pair<QString, core::EventStatus> answers[] = {
        {L10n::text(QStringLiteral("Sim"), QStringLiteral("Yes")), core::EventStatus::accepted},
        {L10n::text(QStringLiteral("Talvez"), QStringLiteral("Maybe")), core::EventStatus::maybe},
        {L10n::text(QStringLiteral("Não"), QStringLiteral("No")), core::EventStatus::declined}};
    for (const auto& [title, status] : answers) {
        auto* button = new SmallButton(title);
        button->setObjectName(QStringLiteral("answer"));
        // The present answer is marked but not disabled: clicking it sends the same answer again
        // and closes the card.
        if (content_.answer == status)
            button->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-weight: 600; }")
                                      .arg(orvoBlue().name()));
        // The status is copied into the handler, as the local array is gone by the time of a
        // click. The init capture is needed because structured bindings could not be captured by
        // name before C++20.
        connect(button, &QPushButton::clicked, this, [this, status = status] {
            finish([this, status] { actions_.respond(event_, status); });
        });
        row->addWidget(button);
    }
    row->addStretch(1);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

void EventDetailCard::addParticipants() {
    if (!content_.showsParticipants)
        return;
    auto* list = new QVBoxLayout;
    list->setSpacing(3);
    auto* heading = new QHBoxLayout;
    heading->addWidget(
        plainLabel(L10n::text(QStringLiteral("Participantes"), QStringLiteral("Participants")), 11,
                   QFont::DemiBold, true));
    heading->addStretch(1);
    // The functions in `people` are optional, and each is tested before its call; an empty one
    // just leaves its widget out. The layouts give the widgets they return to the card, which then
    // deletes them with its other children.
    if (content_.showsPhotosPermission && services_.people.photosPermissionButton)
        heading->addWidget(services_.people.photosPermissionButton());
    list->addLayout(heading);
    for (const auto& person : content_.participants) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        row->addWidget(
            symbolLabel(answerSymbol(person.status), 10, answerColour(person.status, palette())));
        if (services_.people.avatar)
            row->addWidget(services_.people.avatar(person, 18, content_.allowsRemotePhoto));
        auto* name = plainLabel(person.name, 12);
        // A long name must not wrap, or its row would grow taller than the others.
        name->setWordWrap(false);
        row->addWidget(name, 1);
        if (person.isOrganizer)
            row->addWidget(
                plainLabel(L10n::text(QStringLiteral("organizador"), QStringLiteral("organizer")),
                           10, QFont::Normal, true));
        list->addLayout(row);
    }
    if (!content_.moreParticipants.isEmpty())
        list->addWidget(plainLabel(content_.moreParticipants, 11, QFont::Normal, true));
    static_cast<QVBoxLayout*>(layout())->addLayout(list);
}

void EventDetailCard::addActions() {
    if (!content_.showsActions)
        return;
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setForegroundRole(QPalette::Mid);
    auto* row = new QHBoxLayout;
    if (content_.showsEdit) {
        auto* edit = new SmallButton(L10n::text(QStringLiteral("Editar"), QStringLiteral("Edit")));
        edit->setObjectName(QStringLiteral("edit"));
        // The shortcut belongs to the button, so it exists only on cards that offer editing.
        edit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
        setSymbol(edit, QStringLiteral("pencil"), palette().color(QPalette::ButtonText));
        connect(edit, &QPushButton::clicked, this,
                [this] { finish([this] { actions_.openEditor(event_); }); });
        row->addWidget(edit);
    }
    // Duplicating and deleting depend on showsActions alone, while editing has a flag of its own.
    auto* duplicate =
        new SmallButton(L10n::text(QStringLiteral("Duplicar"), QStringLiteral("Duplicate")));
    duplicate->setObjectName(QStringLiteral("duplicate"));
    setSymbol(duplicate, QStringLiteral("plus.square.on.square"),
              palette().color(QPalette::ButtonText));
    connect(duplicate, &QPushButton::clicked, this,
            [this] { finish([this] { actions_.openDuplicate(event_); }); });
    row->addWidget(duplicate);
    if (services_.people.shareButton)
        row->addWidget(services_.people.shareButton(event_));
    row->addStretch(1);
    auto* remove = new SmallButton(L10n::text(QStringLiteral("Apagar"), QStringLiteral("Delete")));
    remove->setObjectName(QStringLiteral("delete"));
    setSymbol(remove, QStringLiteral("trash"), palette().color(QPalette::ButtonText));
    // Not through finish: the card is asked to close only after a choice has been made, and
    // cancelling never calls close_.
    connect(remove, &QPushButton::clicked, this, &EventDetailCard::confirmDelete);
    row->addWidget(remove);
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->addWidget(divider);
    column->addLayout(row);
}

QMessageBox* EventDetailCard::confirmDelete() {
    // The card lives in a popover that closes when the question takes the focus, and the card
    // itself goes when another opens or its event leaves the view. So the question is a window
    // of its own, deleted when it closes, that blocks the application while it waits, and the
    // deletion it asks about goes to the window's actions, which outlive every card.
    auto* dialog = new QMessageBox(QMessageBox::Warning, content_.deleteTitle, content_.deleteTitle,
                                   QMessageBox::NoButton, nullptr);
    dialog->setTextFormat(Qt::PlainText);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    if (!content_.deleteMessage.isEmpty())
        dialog->setInformativeText(content_.deleteMessage);
    // One button for each scope, so a single click both confirms the deletion and says how far it
    // reaches.
    for (const auto& [title, scope] : content_.deleteChoices) {
        QPushButton* button = dialog->addButton(title, QMessageBox::DestructiveRole);
        // The card may be gone when this runs, so the handler must not capture `this`. The dialog
        // is the context object, the event and close are copies, and the actions are held by
        // pointer. The close function passed to the card must therefore bear being called after
        // the card's end.
        connect(button, &QPushButton::clicked, dialog,
                [actions = &actions_, event = event_, close = close_, scope = scope] {
                    actions->remove(event, scope);
                    if (close)
                        close();
                });
    }
    // As the only button with the reject role, it is also what Escape and the window's close
    // button stand for.
    dialog->addButton(L10n::text(QStringLiteral("Cancelar"), QStringLiteral("Cancel")),
                      QMessageBox::RejectRole);
    // Not open(): that would make it modal to a parent it does not have.
    dialog->show();
    // The system's termination ends it unanswered: no deletion.
    cancelOnTermination(dialog);
    // The pointer is good only while the question is open, because the dialog deletes itself on
    // closing.
    return dialog;
}

void EventDetailCard::finish(const std::function<void()>& action) {
    // The action first, then the card closes: closing may delete this card.
    action();
    // Nothing may touch the card after this call. That goes for the click handlers too, so finish
    // has to stay their last statement.
    if (close_)
        close_();
}

// The services are copied into the factory and again into each card, so the argument need not
// outlive this call. No parent is passed, which leaves placing the card to the caller.
AgendaEventCardFactory EventDetailCard::factory(Services services) {
    return [services](const core::EventModel& event, AgendaEventActions& actions,
                      std::function<void()> close) {
        return new EventDetailCard(event, actions, std::move(close), services);
    };
}

} // namespace orvo::app
