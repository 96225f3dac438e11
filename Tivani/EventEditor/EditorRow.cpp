#include "Tivani/EventEditor/EditorRow.h"

#include "Tivani/EventEditor/EditorIcon.h"
#include "Tivani/EventEditor/EditorMetrics.h"

#include <QHBoxLayout>
#include <QLabel>

namespace orvo::app {

namespace {

// A one-line title that cuts itself short to the width its layout gives it.
class ElidedTitle : public QLabel {
public:
    explicit ElidedTitle(QString title) : title_(std::move(title)) {
        setTextFormat(Qt::PlainText);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setText(title_);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        setText(fontMetrics().elidedText(title_, Qt::ElideRight, width()));
    }

private:
    QString title_;
};

} // namespace

EditorRow::EditorRow(const QString& title, const QString& systemImage, QWidget* content,
                     QWidget* parent)
    : QWidget(parent), titleLabel_(new ElidedTitle(title)), content_(content) {
    // The title gives way to the control: it is cut short, never wrapped.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(EditorMetrics::rowPadding, 0, EditorMetrics::rowPadding, 0);
    layout->setSpacing(EditorMetrics::spacing);
    layout->addWidget(new EditorIcon(systemImage));
    layout->addWidget(titleLabel_, 1);
    layout->addSpacing(12 - EditorMetrics::spacing);
    if (content_)
        layout->addWidget(content_, 0, Qt::AlignVCenter);
    setMinimumHeight(EditorMetrics::rowMinimumHeight);
}

} // namespace orvo::app
