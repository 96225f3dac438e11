#pragma once

#include <QAbstractButton>

namespace orvo::kit {

// A tab of the settings toolbar: its symbol above its title, on a soft highlight while it
// is the selected one.
class OrvoSettingsTabButton : public QAbstractButton {
    Q_OBJECT
public:
    OrvoSettingsTabButton(const QString& title, const QString& symbolName,
                          QWidget* parent = nullptr);

    QSize sizeHint() const override;
    bool hasSymbol() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbolName_;
};

} // namespace orvo::kit
