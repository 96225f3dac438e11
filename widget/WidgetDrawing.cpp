/*
 * Looks things up in a finished drawing by walking its items or links in the order they were
 * added, without changing it. The list methods return copies, while the two finders return
 * pointers into the drawing.
 */
#include "widget/WidgetDrawing.h"

namespace orvo::widget {

QStringList WidgetDrawing::texts() const {
    QStringList found;
    for (const DrawnItem& item : items) {
        if (const auto* text = std::get_if<DrawnText>(&item))
            found.append(text->text);
    }
    return found;
}

std::vector<DrawnText> WidgetDrawing::textItems() const {
    std::vector<DrawnText> found;
    for (const DrawnItem& item : items) {
        if (const auto* text = std::get_if<DrawnText>(&item))
            found.push_back(*text);
    }
    return found;
}

std::vector<DrawnSymbol> WidgetDrawing::symbols() const {
    std::vector<DrawnSymbol> found;
    for (const DrawnItem& item : items) {
        if (const auto* symbol = std::get_if<DrawnSymbol>(&item))
            found.push_back(*symbol);
    }
    return found;
}

// Matches the text as drawn, so an elided one is found by its shortened form. The pointer lasts
// until `items` changes.
const DrawnText* WidgetDrawing::findText(const QString& wanted) const {
    for (const DrawnItem& item : items) {
        if (const auto* text = std::get_if<DrawnText>(&item); text && text->text == wanted)
            return text;
    }
    return nullptr;
}

// Where links overlap, the one added first wins.
const LinkArea* WidgetDrawing::linkAt(QPointF point) const {
    for (const LinkArea& link : links) {
        if (link.rect.contains(point))
            return &link;
    }
    return nullptr;
}

} // namespace orvo::widget
