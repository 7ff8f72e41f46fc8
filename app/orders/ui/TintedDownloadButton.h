#pragma once

#include "ui/Buttons.h"

namespace quoven {

// The tinted full-width button that opens a QR code's download and print
// choices, on a table card and on the remote-ordering QR card: brand teal
// at 10 % over white, no visible border, the download icon (14 px) and the
// label in dark teal. Without an action it is disabled.
class TintedDownloadButton final : public SecondaryButton
{
    Q_OBJECT
public:
    explicit TintedDownloadButton(const QString &label, std::function<void()> onPressed = {},
                                  QWidget *parent = nullptr);
};

}  // namespace quoven
