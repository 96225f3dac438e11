#pragma once

#include "OrvoKit/Family/OrvoFamilySibling.h"
#include "OrvoKit/Foundation/OrvoKitEnvironment.h"

#include <QWidget>

#include <vector>

class QHBoxLayout;

namespace orvo::kit {

class OrvoFamilyIconButton;

// The icons of the family's other installed apps, each opening its app. While the family
// celebrates, a green dot pops up on each icon, one after the other.
class OrvoFamilyRow : public QWidget {
    Q_OBJECT
public:
    OrvoFamilyRow(int iconSize, const OrvoKitEnvironment& environment, QWidget* parent = nullptr);

    const std::vector<OrvoFamilySibling>& siblings() const { return siblings_; }
    bool isCelebrating() const { return celebrating_; }
    void setCelebrating(bool celebrating);

    OrvoFamilyIconButton* iconButton(int index) const;

protected:
    // The list is read each time the row comes on screen, not while it stays there.
    void showEvent(QShowEvent* event) override;

private:
    void reload();

    int iconSize_;
    OrvoKitEnvironment environment_;
    bool celebrating_ = false;
    std::vector<OrvoFamilySibling> siblings_;
    std::vector<OrvoFamilyIconButton*> buttons_;
    QHBoxLayout* layout_;
};

} // namespace orvo::kit
