#pragma once

#include <QScrollArea>

class QVBoxLayout;

namespace orvo::kit {

// A scrolling settings page: its blocks stacked in a column at most 640 wide, centred, and
// every push button inside drawn in the kit's button style.
class OrvoSettingsPage : public QScrollArea {
    Q_OBJECT
public:
    explicit OrvoSettingsPage(QWidget* parent = nullptr);

    void addBlock(QWidget* block);
    QWidget* column() const { return column_; }
    // Scrolls the widget into sight with `margin` around it. What lies between the page and
    // the widget is laid out first: a widget just shown has its place only once its layouts
    // have run, which would otherwise happen after this scroll.
    void scrollToShow(QWidget* widget, int margin = 16);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* column_;
    QVBoxLayout* columnLayout_;
};

} // namespace orvo::kit
