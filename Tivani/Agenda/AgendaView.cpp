/*
 * Puts the sidebar beside a pane with the toolbar above a stack of mode views, and follows two of
 * the model's signals. A mode change brings the matching view to the front, making it on the first
 * visit. An error change opens, updates or closes a single alert, and an error that arrives while
 * the widget is hidden waits for the next show event.
 */
#include "Tivani/Agenda/AgendaView.h"

#include "Tivani/Agenda/EventDetailCard.h"
#include "Tivani/ClipboardProvider.h"
#include "Tivani/Agenda/AgendaModeViews.h"
#include "Tivani/Agenda/AgendaSidebar.h"
#include "Tivani/Agenda/AgendaToolbar.h"
#include "Tivani/Agenda/AgendaViewModel.h"

#include "RoridoDizi/L10n.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace orvo::app {
namespace {

QFrame* divider(QFrame::Shape shape) {
    auto* line = new QFrame;
    line->setFrameShape(shape);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    return line;
}

} // namespace

AgendaView::AgendaView(AgendaViewModel& model, Services services, QWidget* parent)
    : QWidget(parent), model_(model), services_(std::move(services)) {
    // The window opens with the keyboard on itself, not in a text field, unless asked.
    setFocusPolicy(Qt::StrongFocus);
    // A factory given by the caller wins; otherwise the default card is built from the workspace
    // and the shared clipboard. This must come before the sidebar is made, since the sidebar and
    // the mode views are handed the same factory.
    if (!services_.eventCard)
        services_.eventCard =
            EventDetailCard::factory({services_.workspace, &ClipboardProvider::shared()});
    sidebar_ =
        new AgendaSidebar(model_, services_.storage, services_.workspace, services_.eventCard);
    toolbar_ = new AgendaToolbar(model_);
    content_ = new QStackedWidget;

    auto* pane = new QWidget;
    pane->setBackgroundRole(QPalette::Base);
    pane->setAutoFillBackground(true);
    auto* paneLayout = new QVBoxLayout(pane);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    paneLayout->setSpacing(0);
    paneLayout->addWidget(toolbar_);
    paneLayout->addWidget(divider(QFrame::HLine));
    // Only the mode views stretch, so the toolbar keeps its own height.
    paneLayout->addWidget(content_, 1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(sidebar_);
    layout->addWidget(divider(QFrame::VLine));
    layout->addWidget(pane, 1);

    connect(&model_, &AgendaViewModel::modeChanged, this, &AgendaView::showMode);
    connect(&model_, &AgendaViewModel::errorMessageChanged, this, &AgendaView::showError);
    // The model sends no signal for the mode it already has, so the first view is put up by hand.
    showMode();
}

QWidget* AgendaView::modeView() const {
    return content_->currentWidget();
}

// Each mode's view is made once and kept: going from week to month and back shows the same week
// widget again. The stack owns the views, and the map holds plain pointers to find them by mode.
void AgendaView::showMode() {
    const AgendaMode mode = model_.mode();
    auto found = modeViews_.find(mode);
    if (found == modeViews_.end()) {
        QWidget* view = services_.modeViews ? services_.modeViews(mode, model_)
                                            : makeAgendaModeView(mode, model_, services_.workspace,
                                                                 services_.eventCard);
        content_->addWidget(view);
        found = modeViews_.emplace(mode, view).first;
    }
    content_->setCurrentWidget(found->second);
}

void AgendaView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    showError();
}

// No message closes an alert still open. A message with an alert already up replaces its text, so
// two errors in a row do not stack two boxes.
void AgendaView::showError() {
    const auto& message = model_.errorMessage();
    if (!message) {
        if (alert_)
            alert_->close();
        return;
    }
    // An alert is not opened over a hidden view; showEvent calls this method again and picks the
    // message up then.
    if (!isVisible())
        return;
    if (!alert_) {
        const QString title = core::L10n::text(QStringLiteral("Algo deu errado"),
                                               QStringLiteral("Something went wrong"));
        // Window-modal over the agenda window, which outlives it; deletes itself once
        // dismissed, and reaches the model only through a guarded pointer.
        alert_ = new QMessageBox(QMessageBox::Warning, title, title, QMessageBox::Ok, window());
        alert_->setTextFormat(Qt::PlainText);
        alert_->setWindowModality(Qt::WindowModal);
        alert_->setAttribute(Qt::WA_DeleteOnClose);
        // The alert's pointer clears itself when the box is deleted, so the next error makes a new
        // one.
        QPointer<AgendaViewModel> model(&model_);
        connect(alert_, &QMessageBox::finished, this, [model] {
            if (model)
                model->dismissError();
        });
    }
    // The message may carry a server's words: shown as they are, never as markup.
    alert_->setInformativeText(*message);
    // The informative text has a label of its own, which exists only once the text is set, so the
    // lookup comes after it. If no label has that name, this step is skipped.
    if (auto* informative =
            alert_->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);
    // open() returns at once, unlike exec(), so the outcome arrives through the finished signal.
    alert_->open();
}

} // namespace orvo::app
