#pragma once

#include "Tivani/Controls/Label.h"

#include <QString>

namespace orvo::app {

// One line of outside text that loses its end behind "…" when it does not fit. It asks for no
// width of its own, so a long text never squeezes the widgets beside it: the row gives it the
// room that is left. The whole text stays its accessible name, and its tooltip while cut.
class ElidedLabel : public Label {
public:
    // A dynamic property, true while the label shows its text cut on purpose, for checks that
    // look for text cut by accident.
    static constexpr const char* elidedProperty = "elidedOnPurpose";

    explicit ElidedLabel(const QString& text, QWidget* parent = nullptr);
    // In `font`, scaled with the user's text scaling.
    ElidedLabel(const QString& text, const QFont& font,
                std::optional<platform::rx::Observable<double>> scaling, QWidget* parent = nullptr);

    const QString& fullText() const { return fullText_; }
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setUp();
    void elide();

    QString fullText_;
};

} // namespace orvo::app
