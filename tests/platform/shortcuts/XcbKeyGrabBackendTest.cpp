/*
 * Tests XcbKeyGrabBackend on a real X server started for the test, with xdotool typing as a
 * separate client. Key events only arrive on the display's connection, so pump() has to read them
 * and pass them to the backend before heard_ can change. A test therefore binds, types, pumps and
 * then compares. Without Xvfb or xdotool the tests are skipped.
 */
#include "platform/shortcuts/XcbKeyGrabBackend.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdlib>

using orvo::platform::XcbKeyGrabBackend;

namespace {

// A virtual X server of the test's own, and keys typed on it through the XTEST extension.
class VirtualDisplay {
public:
    // Leaves connection_ null when no server could be reached, which SetUp takes as the reason to
    // skip.
    VirtualDisplay() {
        const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (server.isEmpty())
            return;
        // The process id spreads test processes over different display numbers. With id 4321 the
        // remainder is 21, so the tries are 161, 211, 261, 311 and 361.
        for (int number = 140 + static_cast<int>(QCoreApplication::applicationPid() % 50);
             number < 400 && connection_ == nullptr; number += 50) {
            name_ = QStringLiteral(":%1").arg(number);
            process_.start(server, {name_, QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                    QStringLiteral("-screen"), QStringLiteral("0"),
                                    QStringLiteral("640x480x24")});
            if (!process_.waitForStarted(3000))
                return;
            const QDeadlineTimer deadline(5000);
            // A started server needs a moment before it accepts clients, so connecting is retried
            // every 50 ms for up to five seconds.
            while (!deadline.hasExpired() && process_.state() == QProcess::Running) {
                xcb_connection_t* made = xcb_connect(name_.toLatin1().constData(), nullptr);
                if (xcb_connection_has_error(made) == 0) {
                    connection_ = made;
                    break;
                }
                // xcb_connect returns an object even when it fails, and that object has to be
                // released too.
                xcb_disconnect(made);
                QThread::msleep(50);
            }
            if (connection_ == nullptr) {
                // The same QProcess is started again for the next number, which requires the
                // previous run to be over.
                process_.kill();
                process_.waitForFinished();
            }
        }
    }

    ~VirtualDisplay() {
        if (connection_ != nullptr)
            xcb_disconnect(connection_);
        process_.kill();
        process_.waitForFinished();
    }

    xcb_connection_t* connection() const { return connection_; }
    // Needs a live connection, so call it only after connection() has proved non-null.
    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root; }
    // Another client on the same server.
    xcb_connection_t* connectAnother() const {
        // The caller owns the result and must disconnect it, also when connecting failed.
        return xcb_connect(name_.toLatin1().constData(), nullptr);
    }

    bool type(const QString& keys) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Set for the tool alone, so the keys go to the virtual display and the test's own
        // environment stays unchanged.
        environment.insert(QStringLiteral("DISPLAY"), name_);
        QProcess tool;
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
        return tool.waitForFinished(5000) && tool.exitCode() == 0;
    }

private:
    QProcess process_;
    QString name_;
    xcb_connection_t* connection_ = nullptr;
};

class XcbKeyGrabs : public ::testing::Test {
protected:
    void SetUp() override {
        if (display_.connection() == nullptr)
            GTEST_SKIP() << "no Xvfb";
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "no xdotool to type with";
        backend_ = std::make_unique<XcbKeyGrabBackend>(display_.connection(), display_.root());
        backend_->onActivated = [this](const QString& name) { heard_.append(name); };
    }

    // Reads the events that arrived until the server has answered a round trip.
    void pump() {
        // The reply comes after the events the server sent before it, so those can be polled
        // without blocking. Twenty rounds with a 10 ms pause give later events at least 200 ms to
        // arrive.
        for (int round = 0; round < 20; ++round) {
            xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(
                display_.connection(), xcb_get_input_focus(display_.connection()), nullptr);
            std::free(reply);
            while (xcb_generic_event_t* event = xcb_poll_for_event(display_.connection())) {
                backend_->handleEvent(event);
                // xcb hands over events that the caller must free, so the backend may not keep the
                // pointer after handleEvent.
                std::free(event);
            }
            QThread::msleep(10);
        }
    }

    // Declared before backend_ and so destroyed after it, which keeps the connection open for as
    // long as the backend exists.
    VirtualDisplay display_;
    std::unique_ptr<XcbKeyGrabBackend> backend_;
    QStringList heard_;
};

TEST_F(XcbKeyGrabs, AGrabbedKeyActsOnceOnReleaseWhateverTheLocks) {
    ASSERT_TRUE(backend_->bind(QStringLiteral("openAgendaWindow"),
                               QKeySequence(QStringLiteral("Ctrl+Alt+A"))));
    ASSERT_TRUE(display_.type(QStringLiteral("ctrl+alt+a")));
    pump();
    // Typing both presses and releases the keys, so a single entry shows that the two events are
    // not counted separately.
    EXPECT_EQ(heard_, QStringList{QStringLiteral("openAgendaWindow")});

    // X reports NumLock as a modifier, so a grab on exactly Ctrl+Alt+A would not match while it is
    // on. The second Num_Lock below switches it off again for the later steps.
    ASSERT_TRUE(display_.type(QStringLiteral("Num_Lock")));
    ASSERT_TRUE(display_.type(QStringLiteral("ctrl+alt+a")));
    ASSERT_TRUE(display_.type(QStringLiteral("Num_Lock")));
    pump();
    EXPECT_EQ(heard_.size(), 2) << "NumLock on";

    // The first has the right key without Alt, the second the right modifiers with another key;
    // the count must stay at 2.
    ASSERT_TRUE(display_.type(QStringLiteral("ctrl+a")));
    ASSERT_TRUE(display_.type(QStringLiteral("ctrl+alt+b")));
    pump();
    EXPECT_EQ(heard_.size(), 2) << "other keys are not ours";

    backend_->unbind(QStringLiteral("openAgendaWindow"));
    ASSERT_TRUE(display_.type(QStringLiteral("ctrl+alt+a")));
    pump();
    EXPECT_EQ(heard_.size(), 2) << "unbound";
}

TEST_F(XcbKeyGrabs, KeysAreHeardWhileOneOfOurWindowsHasTheFocus) {
    xcb_connection_t* connection = display_.connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    // The window asks for key events itself, on the same connection as the grab, yet the shortcut
    // must be heard exactly once.
    const uint32_t events = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 100, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK,
                      &events);
    xcb_map_window(connection, window);
    // X gives the focus only to a viewable window, so mapping has to come first.
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    xcb_flush(connection);
    pump();
    ASSERT_TRUE(backend_->bind(QStringLiteral("quickEntry"),
                               QKeySequence(QStringLiteral("Ctrl+Alt+N"))));
    ASSERT_TRUE(display_.type(QStringLiteral("ctrl+alt+n")));
    pump();
    EXPECT_EQ(heard_, QStringList{QStringLiteral("quickEntry")});
}

TEST_F(XcbKeyGrabs, AKeyAnotherClientGrabbedIsRefused) {
    // A second connection is needed because X refuses a grab only when another client holds it. It
    // is declared before first, so it closes after that backend is gone.
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> other(display_.connectAnother(),
                                                                      &xcb_disconnect);
    XcbKeyGrabBackend first(other.get(), display_.root());
    ASSERT_TRUE(first.bind(QStringLiteral("quickEntry"), QKeySequence(QStringLiteral("Ctrl+Alt+N"))));
    EXPECT_FALSE(backend_->bind(QStringLiteral("quickEntry"),
                                QKeySequence(QStringLiteral("Ctrl+Alt+N"))));
    EXPECT_TRUE(backend_->bind(QStringLiteral("openAgendaWindow"),
                               QKeySequence(QStringLiteral("Ctrl+Alt+A"))));
    EXPECT_FALSE(backend_->bind(QStringLiteral("odd"), QKeySequence(Qt::Key_F35)))
        << "a key the server has no symbol for";
}

} // namespace
