/*
 * Checks that dismissing closes the modal window on screen, be it a dialog or a plain widget,
 * reports whether there was one, and leaves other windows alone.
 */
#include "Tivani/Windows/ModalWindow.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

#include <gtest/gtest.h>

using orvo::app::ModalWindow;

namespace {

TEST(ModalWindow, DismissesTheModalWindowOnScreenAndSaysWhetherThereWasOne) {
    EXPECT_FALSE(ModalWindow::dismiss());

    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    EXPECT_TRUE(ModalWindow::dismiss());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // The dialog is hidden by now, so nothing modal is left to find.
    EXPECT_FALSE(ModalWindow::dismiss());

    // A plain widget has no dialog result, so only its visibility is checked.
    QWidget window;
    window.setWindowModality(Qt::ApplicationModal);
    window.show();
    EXPECT_TRUE(ModalWindow::dismiss());
    EXPECT_FALSE(window.isVisible());
}

TEST(ModalWindow, AWindowThatIsNotModalStays) {
    QWidget window;
    window.show();
    EXPECT_FALSE(ModalWindow::dismiss());
    EXPECT_TRUE(window.isVisible());
}

} // namespace
