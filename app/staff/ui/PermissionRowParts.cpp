#include "staff/ui/PermissionRowParts.h"

#include "staff/Positions.h"

#include "core/texts/AppTexts.h"
#include "ui/FieldFrame.h"
#include "ui/ProgressRing.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quoven {

QVBoxLayout *permissionTextColumn(const QString &key, const AppLocalizations &t, const QColor &labelColour, QWidget *box)
{
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *label = plainLabel(permissionLabel(key, t.isVietnamese()), 13, 600, labelColour, box);
    label->setWordWrap(true);
    texts->addWidget(label);
    const QString description = permissionDescription(key, t.isVietnamese());
    if (!description.isEmpty()) {
        QLabel *d = plainLabel(description, 11, 400, palette::muted, box);
        d->setWordWrap(true);
        texts->addWidget(d);
    }
    return texts;
}

QScrollArea *permissionRowsScroll(QWidget *rows, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(rows);
    scroll->setMaximumHeight(400);
    scroll->setMinimumHeight(qMin(400, rows->sizeHint().height()));
    return scroll;
}

QWidget *permissionsLoadingFace(const QString &name, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *centre = new QHBoxLayout(box);
    centre->setContentsMargins(16, 16, 16, 16);
    auto *ring = new ProgressRing(28, 3, palette::brandTeal, 1400, box);
    ring->setObjectName(name);
    centre->addWidget(ring, 0, Qt::AlignCenter);
    return box;
}

}  // namespace quoven
