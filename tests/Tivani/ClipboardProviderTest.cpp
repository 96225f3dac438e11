/*
 * Checks that setting text through the provider clears the HTML the clipboard held, so a paste
 * cannot bring back the old content.
 */
#include "Tivani/ClipboardProvider.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

TEST(ClipboardProvider, CopiedTextReplacesEveryFormatTheClipboardHeld) {
    QClipboard& clipboard = *QGuiApplication::clipboard();
    // Not deleted here, because setMimeData() hands it over to the clipboard.
    auto* rich = new QMimeData;
    rich->setHtml(QStringLiteral("<b>Standup</b>"));
    rich->setText(QStringLiteral("Standup"));
    clipboard.setMimeData(rich);

    orvo::app::ClipboardProvider(clipboard).setText(QStringLiteral("https://example.com/join"));

    EXPECT_EQ(clipboard.text(), QStringLiteral("https://example.com/join"));
    EXPECT_FALSE(clipboard.mimeData()->hasHtml());
}

} // namespace
