/*
 * A clipboard over Qt's own, with no state of its own.
 */
#pragma once

#include "core/platform/Clipboard.h"

namespace quoven {

class QtClipboard final : public Clipboard
{
public:
    void setText(const QString &text) override;
    QString text() const override;
};

}  // namespace quoven
