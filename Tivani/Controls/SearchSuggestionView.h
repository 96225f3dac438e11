#pragma once

#include "platform/rx/Observable.h"

#include <QWidget>

#include <optional>

namespace orvo::app {

class Label;

// The chip under the popover's search field with the date the search text stands for and a
// Return symbol: pressing Return goes there.
class SearchSuggestionView : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal cornerRadius = 4;

    explicit SearchSuggestionView(
        std::optional<platform::rx::Observable<double>> scaling = std::nullopt,
        QWidget* parent = nullptr);

    Label* textField() const { return textField_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Label* textField_;
};

} // namespace orvo::app
