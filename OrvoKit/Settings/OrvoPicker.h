#pragma once

#include <QAbstractButton>
#include <QString>
#include <QVariant>

#include <vector>

class QMenu;

namespace orvo::kit {

struct OrvoPickerOption {
    QVariant value;
    QString title;

    friend bool operator==(const OrvoPickerOption&, const OrvoPickerOption&) = default;
};

// A pill that shows the chosen option's title and opens a menu of the options.
class OrvoPicker : public QAbstractButton {
    Q_OBJECT
public:
    OrvoPicker(std::vector<OrvoPickerOption> options, QVariant selection,
               QWidget* parent = nullptr);

    const std::vector<OrvoPickerOption>& options() const { return options_; }
    const QVariant& selection() const { return selection_; }
    // Shows a value without announcing it, as when the stored value changes elsewhere.
    void setSelection(const QVariant& value);
    // What choosing a menu item does: shows the value and announces it.
    void choose(const QVariant& value);

    // The title of the first option with this value, or an empty text.
    static QString label(const QVariant& value, const std::vector<OrvoPickerOption>& options);

    QMenu* menu() const { return menu_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void chosen(const QVariant& value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildMenu();
    void openMenu();

    std::vector<OrvoPickerOption> options_;
    QVariant selection_;
    QMenu* menu_;
};

} // namespace orvo::kit
