#pragma once

#include <QString>

class QClipboard;

namespace orvo::app {

// Where screens copy text to, so that tests can see what was copied.
class ClipboardProviding {
public:
    virtual ~ClipboardProviding() = default;
    // Replaces whatever the clipboard held, in every format, with the plain text.
    virtual void setText(const QString& text) = 0;
};

class ClipboardProvider final : public ClipboardProviding {
public:
    explicit ClipboardProvider(QClipboard& clipboard) : clipboard_(clipboard) {}

    // The desktop's clipboard. Needs the application object.
    static ClipboardProvider& shared();

    void setText(const QString& text) override;

private:
    QClipboard& clipboard_;
};

} // namespace orvo::app
