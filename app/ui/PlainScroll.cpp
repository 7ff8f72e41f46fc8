#include "ui/PlainScroll.h"

#include <QScrollArea>

namespace quoven {

void setUpPlainVerticalScroll(QScrollArea *scroll, QWidget *content, const QString &objectName)
{
    if (!objectName.isEmpty())
        scroll->setObjectName(objectName);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    if (content)
        content->setAutoFillBackground(false);
}

QScrollArea *plainVerticalScroll(QWidget *content, const QString &objectName)
{
    auto *scroll = new QScrollArea;
    setUpPlainVerticalScroll(scroll, content, objectName);
    return scroll;
}

}  // namespace quoven
