#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

namespace orvo::app {

// One key combination drawn as a row of key caps ("Ctrl Shift ←": three caps). Read by
// assistive technology as the whole combination.
class KeyCombo : public QWidget {
    Q_OBJECT
public:
    explicit KeyCombo(const QString& text, QWidget* parent = nullptr);

    // The caps, in order: the text split at single spaces, empty pieces dropped.
    const QStringList& caps() const { return caps_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int capWidth(const QString& cap) const;

    QStringList caps_;
};

} // namespace orvo::app
