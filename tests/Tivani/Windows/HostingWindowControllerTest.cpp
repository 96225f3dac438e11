/*
 * Checks that a hosted window consults its delegate before it closes, and that its size resists or
 * follows changes according to its resizable setting. The closing tests send Escape, close() and
 * reject() to a window whose view model is also its delegate, flipping the model's flag between
 * two requests. The sizing tests present the window and run pending events before they read a
 * size, since layout work is queued.
 */
#include "Tivani/Windows/HostingViewModelController.h"
#include "Tivani/Windows/HostingWindowController.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

using orvo::app::HostingViewModelController;
using orvo::app::HostingWindowController;
using orvo::app::HostingWindowControllerDelegate;

namespace {

// An editor's view model: refuses to close while it holds unsaved changes.
struct EditorViewModel : HostingWindowControllerDelegate {
    bool requestWindowClose() override {
        // Counts before answering, so a refused request is counted as well.
        ++requests;
        return !hasUnsavedChanges;
    }
    bool hasUnsavedChanges = false;
    int requests = 0;
};

struct EditorView : QLabel {
    using ViewModel = EditorViewModel;
    // The view model is taken and not kept; the tests reach it through their own shared pointer.
    explicit EditorView(std::shared_ptr<EditorViewModel>) : QLabel(QStringLiteral("Editor")) {
        setFixedSize(320, 200);
    }
};

using EditorWindow = HostingViewModelController<EditorView>;

void pressEscape(QWidget& window) {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&window, &escape);
}

TEST(HostingWindowController, UnsavedChangesKeepTheWindowOpenOnEveryCloseRequest) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*request)(HostingWindowController&);
    };
    const Case cases[] = {
        {"Escape", [](HostingWindowController& w) { pressEscape(w); }},
        {"the close button", [](HostingWindowController& w) { w.close(); }},
        {"the close command", [](HostingWindowController& w) { w.reject(); }},
    };
    for (const Case& c : cases) {
        auto viewModel = std::make_shared<EditorViewModel>();
        EditorWindow window(viewModel);
        // Without this link the refusals below would never be asked for, and the case would test
        // nothing.
        ASSERT_EQ(window.delegate(), viewModel.get());
        window.present();
        viewModel->hasUnsavedChanges = true;
        c.request(window);
        EXPECT_TRUE(window.isVisible()) << c.what;
        // At least one, not exactly one: a way of closing may ask more than once.
        EXPECT_GE(viewModel->requests, 1) << c.what;

        viewModel->hasUnsavedChanges = false;
        // Repeats the request on the same window, which shows that a refusal leaves it able to
        // close later.
        c.request(window);
        EXPECT_FALSE(window.isVisible()) << c.what;
    }
}

TEST(HostingWindowController, WithoutADelegateEscapeClosesAtOnce) {
    HostingWindowController window(new QLabel(QStringLiteral("Alert")));
    window.present();
    ASSERT_TRUE(window.isVisible());
    pressEscape(window);
    EXPECT_FALSE(window.isVisible());
}

TEST(HostingWindowController, ANonResizableWindowKeepsItsFirstSize) {
    auto viewModel = std::make_shared<EditorViewModel>();
    EditorWindow window(viewModel);
    window.setResizable(false);
    window.present();
    QApplication::processEvents();
    ASSERT_FALSE(window.isFirstLayout());
    const QSize first = window.size();
    window.resize(first + QSize(200, 100));
    EXPECT_EQ(window.size(), first);
}

TEST(HostingWindowController, ANonResizableWindowFollowsItsPageAsItGrowsAndShrinks) {
    auto* page = new QLabel(QStringLiteral("Editor"));
    page->setFixedSize(320, 200);
    HostingWindowController window(page);
    window.setResizable(false);
    window.present();
    QApplication::processEvents();
    ASSERT_EQ(window.size(), QSize(320, 200));
    page->setFixedSize(320, 260);
    // Lets the queued layout work run before the size is read.
    QApplication::processEvents();
    EXPECT_EQ(window.size(), QSize(320, 260)) << "a row came";
    // Goes below the first height of 200, so a window that could only grow would fail here.
    page->setFixedSize(320, 180);
    QApplication::processEvents();
    EXPECT_EQ(window.size(), QSize(320, 180)) << "rows went";
}

TEST(HostingWindowController, AResizableWindowFollowsTheUser) {
    HostingWindowController window(new QLabel(QStringLiteral("Alert")));
    window.present();
    QApplication::processEvents();
    const QSize larger = window.size() + QSize(200, 100);
    window.resize(larger);
    EXPECT_EQ(window.size(), larger);
}

} // namespace
