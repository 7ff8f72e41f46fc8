#pragma once

#include "core/texts/AppTexts.h"
#include "ui/AsyncValueView.h"
#include "ui/ChipTone.h"

#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace quoven {

class AppNoticeBanner;
class StatusChip;

// The amber note of the Zalo cards, an info icon before the text; named `key`.
AppNoticeBanner *znsNoticeBox(const QString &key, const QString &text);

// The status chip's tone: success, info, destructive, neutral for any status
// the app does not know.
ChipTone znsStatusTone(const QString &status);
StatusChip *znsStatusChip(const QString &status, const AppLocalizations &texts, bool dense);

// The faces of a Zalo card's load: the failure sentence (friendlyError for a
// request error, "Đã có lỗi xảy ra" for anything else), "Thử lại" running
// `onRetry`, the reconnect note, and `placeholder` while loading.
AsyncViewSettings znsAsyncSettings(const AppLocalizations &texts, std::function<QWidget *()> placeholder,
                                   std::function<void()> onRetry);
// Shimmering placeholder rows (a full bar and a 60 px bar per row).
QWidget *znsPlaceholderRows(int rows);
// One shimmering placeholder block, full width and 64 high.
QWidget *znsPlaceholderBlock();

// A bordered tile: the label on one line (cut with an ellipsis) above the
// value, large and extra bold, shrunk to fit; the value is named `key`.
class ZnsCounterTile final : public QWidget
{
    Q_OBJECT
public:
    ZnsCounterTile(const QString &key, const QString &label, const QString &value, QWidget *parent = nullptr);
    QString key() const { return objectName(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The white card of the Zalo cards (1.5 px border, radius 16) with its
// title row on top; `body` is the column under it.
class ZnsCardFrame : public QWidget
{
    Q_OBJECT
public:
    ZnsCardFrame(const QString &key, QWidget *parent = nullptr);
    QVBoxLayout *body() const { return m_body; }
    // The width the card's content gets.
    int innerWidth() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_body;
};

// The card's title (16 px bold).
QWidget *znsCardTitle(const QString &text);
// A section heading inside a card (14 px semi-bold).
QWidget *znsHeading(const QString &text);

// The time on the store's clock as "HH:mm dd/MM/yyyy" or "HH:mm dd/MM"; "—" for none.
QString znsTimeText(const std::optional<QDateTime> &time, bool withYear);

}  // namespace quoven
