#pragma once

#include <QString>

class QScrollArea;
class QWidget;

namespace quoven {

// A frameless scroll area over `content` that scrolls up and down only and
// lets the page behind show through (neither the viewport nor the content
// paints a background).
QScrollArea *plainVerticalScroll(QWidget *content, const QString &objectName = {});
// The same set-up for a scroll area of a class of its own.
void setUpPlainVerticalScroll(QScrollArea *scroll, QWidget *content, const QString &objectName = {});

}  // namespace quoven
