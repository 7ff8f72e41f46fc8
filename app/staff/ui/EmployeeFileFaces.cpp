/*
 * Supplies the load settings and the loaded content for tabs that show a column of cards. The
 * settings carry the error, retry and reconnecting texts in the chosen language; the face stacks
 * an action or note over either an empty state or a scrolling list.
 */
#include "staff/ui/EmployeeFileFaces.h"

#include "ui/EmptyState.h"
#include "ui/PlainScroll.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace quoven {

AsyncViewSettings employeeFileViewSettings(const AppLocalizations &t)
{
    AsyncViewSettings settings;
    const QString failed = pickText(t, QStringLiteral("Đã có lỗi xảy ra"), QStringLiteral("Something went wrong"));
    settings.fallbackErrorText = failed;
    // The exception is ignored, so its own text does not reach the user whatever failed.
    settings.errorText = [failed](const std::exception_ptr &) -> std::optional<QString> { return failed; };
    settings.retryLabel = pickText(t, QStringLiteral("Thử lại"), QStringLiteral("Retry"));
    settings.reconnectingText =
        pickText(t, QStringLiteral("Mất kết nối. Đang thử lại…"), QStringLiteral("Connection lost. Retrying…"));
    settings.padding = 8;
    return settings;
}

QWidget *employeeFileFace(QWidget *top, const QList<QWidget *> &cards, const QString &emptyText,
                          const QString &emptyKey)
{
    auto *face = new QWidget;
    auto *column = new QVBoxLayout(face);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(top, 0, Qt::AlignLeft);
    if (cards.isEmpty()) {
        auto *empty = new EmptyState(emptyText, AppIcon::list, true);
        empty->setObjectName(emptyKey);
        column->addWidget(empty, 1);
        return face;
    }
    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    for (QWidget *card : cards)
        rows->addWidget(card);
    // Takes the height left under a short list, so that the cards are not stretched to fill it.
    rows->addStretch(1);
    column->addWidget(plainVerticalScroll(list), 1);
    return face;
}

}  // namespace quoven
