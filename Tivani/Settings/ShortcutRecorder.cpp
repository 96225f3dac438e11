#include "Tivani/Settings/ShortcutRecorder.h"

#include "RoridoDizi/L10n.h"
#include "platform/shortcuts/GlobalShortcuts.h"

#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QSignalBlocker>
#include <QToolButton>

namespace orvo::app {
namespace {

// Ends recording as soon as the first chord is released, instead of waiting a second for a
// second chord that a global shortcut cannot have.
class OneChordEdit final : public QKeySequenceEdit {
public:
    using QKeySequenceEdit::QKeySequenceEdit;

protected:
    void keyReleaseEvent(QKeyEvent* event) override {
        QKeySequenceEdit::keyReleaseEvent(event);
        if (keySequence().isEmpty())
            return;
        // Setting the keys ends the recording and its wait.
        setKeySequence(QKeySequence(keySequence()[0]));
        Q_EMIT editingFinished();
        clearFocus();
    }
};

} // namespace

ShortcutRecorder::ShortcutRecorder(platform::GlobalShortcuts& shortcuts, QString name,
                                   QWidget* parent)
    : QWidget(parent), shortcuts_(shortcuts), name_(std::move(name)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    field_ = new OneChordEdit(this);
    field_->setFixedWidth(130);
    field_->setAttribute(Qt::WA_MacSmallSize);
    clear_ = new QToolButton(this);
    clear_->setText(core::L10n::text(QStringLiteral("Limpar"), QStringLiteral("Clear")));
    clear_->setAutoRaise(true);
    layout->addWidget(field_);
    layout->addWidget(clear_);

    // A shortcut is one chord: recording ends, and the keys are stored, with the first one.
    connect(field_, &QKeySequenceEdit::keySequenceChanged, this, [this](const QKeySequence& keys) {
        if (keys.isEmpty())
            return;
        {
            const QSignalBlocker quiet(field_);
            field_->setKeySequence(QKeySequence(keys[0]));
        }
        field_->clearFocus();
        store(keys);
    });
    connect(field_, &QKeySequenceEdit::editingFinished, this,
            [this] { store(field_->keySequence()); });
    connect(clear_, &QToolButton::clicked, this, [this] {
        field_->clear();
        store(QKeySequence());
    });
    reload();
}

void ShortcutRecorder::reload() {
    const QSignalBlocker quiet(field_);
    field_->setKeySequence(shortcuts_.keys(name_));
    clear_->setEnabled(!field_->keySequence().isEmpty());
}

void ShortcutRecorder::store(const QKeySequence& keys) {
    const QKeySequence chord = keys.isEmpty() ? QKeySequence() : QKeySequence(keys[0]);
    if (chord == shortcuts_.keys(name_))
        return reload();
    if (!platform::GlobalShortcuts::isAcceptable(chord)) {
        reload();
        Q_EMIT refusedWithoutModifier();
        return;
    }
    const bool bound = shortcuts_.setKeys(name_, chord);
    reload();
    Q_EMIT recorded(bound);
}

} // namespace orvo::app
