#pragma once

#include <QDialog>

#include <memory>

class QListWidget;
class QPushButton;
class QWidget;

namespace orvo::app {

class MapBlackListViewModel;
class TextInput;

// The window of the map black-list: an editable list of words, " + " and " - ", and the
// regular-expression row. Edits are stored when a row's editing ends and when the window
// closes, so nothing typed is lost; an expression that does not compile is still not stored.
class MapBlackListDialog : public QDialog {
    Q_OBJECT
public:
    explicit MapBlackListDialog(std::unique_ptr<MapBlackListViewModel> model,
                                QWidget* parent = nullptr);
    ~MapBlackListDialog() override;

    MapBlackListViewModel& model() const { return *model_; }
    QListWidget* list() const { return list_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* removeButton() const { return remove_; }
    QPushButton* regexButton() const { return showRegex_; }
    TextInput* regexInput() const { return regex_; }

    void done(int result) override;

private:
    void showItems();
    void showState();

    std::unique_ptr<MapBlackListViewModel> model_;
    QListWidget* list_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* showRegex_ = nullptr;
    QWidget* regexRow_ = nullptr;
    TextInput* regex_ = nullptr;
};

} // namespace orvo::app
