#pragma once

#include "ui/Icons.h"

#include <QScrollArea>

namespace quoven {

class ProviderContainer;

// The page of a navigation entry whose screen is not built yet: the entry's
// icon, its label, a "Sắp ra mắt" / "Coming soon" pill and a line saying it
// is on its way, centred and scrolling when the window is too short.
class ComingSoonPage final : public QScrollArea
{
    Q_OBJECT
public:
    ComingSoonPage(ProviderContainer &container, AppIcon icon, QString title, QWidget *parent = nullptr);
};

}  // namespace quoven
