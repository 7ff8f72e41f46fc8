/*
 * Holds the clipboard text in memory and counts writes, so setting the same text twice counts as
 * two.
 */
#pragma once

#include "core/platform/Clipboard.h"

namespace quoven::test {

class FakeClipboard final : public Clipboard
{
public:
    void setText(const QString &text) override
    {
        content = text;
        ++setCount;
    }
    QString text() const override { return content; }

    QString content;
    int setCount = 0;
};

}  // namespace quoven::test
