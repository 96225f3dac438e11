#pragma once

#include <QLabel>
#include <QString>

namespace orvo::app {

// A row's symbol in the secondary text colour, centred in the icon column.
class EditorIcon : public QLabel {
    Q_OBJECT

public:
    explicit EditorIcon(QString systemImage, QWidget* parent = nullptr);

    const QString& systemImage() const { return systemImage_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void redraw();

    QString systemImage_;
};

} // namespace orvo::app
