#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace orvo::kit {

// A row's title and, when there is one, its subtitle beneath it, wrapping as it needs.
class OrvoRowLabel : public QWidget {
    Q_OBJECT
public:
    explicit OrvoRowLabel(const QString& title,
                          const std::optional<QString>& subtitle = std::nullopt,
                          QWidget* parent = nullptr);

    void setTitle(const QString& title);
    // An empty subtitle shows no second line, like an absent one.
    void setSubtitle(const std::optional<QString>& subtitle);

    QLabel* titleLabel() const { return title_; }
    QLabel* subtitleLabel() const { return subtitle_; }

private:
    QLabel* title_;
    QLabel* subtitle_;
};

} // namespace orvo::kit
