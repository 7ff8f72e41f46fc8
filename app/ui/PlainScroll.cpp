#include "ui/PlainScroll.h"

#include <QScrollArea>

namespace quoven {

QScrollArea *plainVerticalScroll(QWidget *content, const QString &objectName)
{
    auto *scroll = new QScrollArea;
    if (!objectName.isEmpty())
        scroll->setObjectName(objectName);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    return scroll;
}

}  // namespace quoven
