#pragma once

#include <QString>
#include <QWidget>

class QKeySequenceEdit;
class QToolButton;

namespace orvo::platform {
class GlobalShortcuts;
}

namespace orvo::app {

// Records the keys of one global shortcut: one chord, typed into the field, stored and bound
// through the registry as soon as it is complete; Clear removes the keys for good (the
// default does not come back).
class ShortcutRecorder : public QWidget {
    Q_OBJECT
public:
    // The registry outlives the recorder.
    ShortcutRecorder(platform::GlobalShortcuts& shortcuts, QString name, QWidget* parent = nullptr);

    QKeySequenceEdit* field() const { return field_; }
    QToolButton* clearButton() const { return clear_; }
    // Shows the keys the registry holds now.
    void reload();

Q_SIGNALS:
    // New keys were stored; `bound` is false when another program holds them.
    void recorded(bool bound);
    // Keys no global shortcut may have (a key without Ctrl, Alt or Super) were typed and
    // dropped; the stored keys stay.
    void refusedWithoutModifier();

private:
    void store(const QKeySequence& keys);

    platform::GlobalShortcuts& shortcuts_;
    QString name_;
    QKeySequenceEdit* field_;
    QToolButton* clear_;
};

} // namespace orvo::app
