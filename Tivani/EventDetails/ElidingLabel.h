#pragma once

#include "Tivani/Controls/Label.h"

#include <QString>

namespace orvo::app {

// One line of outside text that loses its end behind "…" when it does not fit. It asks for no
// width of its own, so a long text never squeezes the widgets beside it: the row gives it the
// room that is left. The whole text stays its tooltip and its accessible name.
class ElidingLabel : public Label {
public:
    // A dynamic property, true while the label shows its text cut on purpose, for checks that
    // look for text cut by accident.
    static constexpr const char* elidedProperty = "elidedOnPurpose";

    ElidingLabel(const QString& text, const QFont& font,
                 std::optional<platform::rx::Observable<double>> scaling = std::nullopt,
                 QWidget* parent = nullptr);

    const QString& fullText() const { return fullText_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void elide();

    QString fullText_;
};

} // namespace orvo::app
