/*
 * Declares a section whose optional parts can be replaced at any time, while its card of rows
 * stays the same object throughout.
 */
#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace orvo::kit {

class OrvoSectionRows;

// A group of rows in one card, with an optional header above and footer below.
class OrvoSection : public QWidget {
    Q_OBJECT
public:
    explicit OrvoSection(QWidget* parent = nullptr);
    explicit OrvoSection(const QString& header, const std::optional<QString>& footer = std::nullopt,
                         QWidget* parent = nullptr);

    // Takes ownership of the widget and destroys the previous header; null only removes it.
    // setFooter follows the same rule.
    void setHeader(QWidget* header);
    void setFooter(QWidget* footer);
    void addRow(QWidget* row);

    // The frame around the widget given to setHeader, or null without a header.
    QWidget* header() const { return header_; }
    QWidget* footer() const { return footer_; }
    OrvoSectionRows* rows() const { return rows_; }

    static QWidget* makeHeaderText(const QString& text);
    static QWidget* makeFooterText(const QString& text);

private:
    QVBoxLayout* layout_;
    QWidget* header_ = nullptr;
    OrvoSectionRows* rows_;
    QWidget* footer_ = nullptr;
};

} // namespace orvo::kit
