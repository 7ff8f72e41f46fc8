#pragma once

#include "core/texts/AppTexts.h"
#include "support/SupportChatRecords.h"

#include <QAbstractListModel>
#include <QHash>
#include <QImage>
#include <QListView>
#include <QSet>
#include <QStyledItemDelegate>
#include <QCoro/QCoroTask>
#include <functional>

namespace quoven {

// A message's picture from its address (only http and https addresses are
// fetched); none when it cannot be shown. Never fails.
QCoro::Task<std::optional<QImage>> loadSupportPicture(QString url);

// How one message is drawn: the store's own on the right in teal, the
// staff's on the left in grey-green with a thin border, announcements light
// amber with their chip; the head line (chip, sender), the picture, the text
// and the time beside the bubble's bottom edge. Painted, not built from
// widgets, so that a conversation of thousands of messages stays quick.
struct SupportMessageBubble
{
    struct Geometry
    {
        QRect head;     // chip and sender name; empty when none
        QRect bubble;
        QRect image;    // inside the bubble; empty when none
        QRect body;     // inside the bubble; empty when none
        QRect time;
        QRect chip;     // inside head; empty when not an announcement
        int height = 0;
    };
    // The message's rectangles in a row `width` px wide.
    static Geometry layout(const SupportMessage &message, int width, const AppLocalizations &texts);
    static void paint(QPainter &painter, const QRect &row, const SupportMessage &message, const QImage *picture,
                      bool pictureBroken, const AppLocalizations &texts);
    static QString chipText(const AppLocalizations &texts);
};

// The shown messages, oldest first, with one row above them for the
// older-messages button while more may exist.
class SupportMessageModel final : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit SupportMessageModel(QObject *parent = nullptr);

    // Takes the controller's list (newest first). Messages added above or
    // below the shown ones become inserted rows; anything else resets.
    void setMessages(const QList<SupportMessage> &newestFirst, bool hasMore);
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    bool hasOlderRow() const { return m_hasMore; }
    // The message of a row; none for the older row.
    const SupportMessage *messageAt(int row) const;
    int rowOfNewest() const { return int(m_messages.size()) - 1 + (m_hasMore ? 1 : 0); }
    const QList<SupportMessage> &messages() const { return m_messages; }  // oldest first

    // Pictures by address, fetched once.
    const QImage *picture(const QString &url) const;
    bool pictureBroken(const QString &url) const { return m_broken.contains(url); }
    void requestPicture(const QString &url);

private:
    QCoro::Task<> fetchPicture(QString url);
    void pictureChanged(const QString &url);

    QList<SupportMessage> m_messages;  // oldest first
    bool m_hasMore = false;
    QHash<QString, QImage> m_pictures;
    QSet<QString> m_broken;
    QSet<QString> m_fetching;
};

class SupportMessageDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
public:
    SupportMessageDelegate(SupportMessageModel *model, AppLocalizations texts, QObject *parent = nullptr);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    SupportMessageModel *m_model;
    AppLocalizations m_texts;
    mutable QHash<QString, std::pair<int, int>> m_heights;  // by message id: width, height
};

// The message list: starts at the bottom, newest lowest; the older-messages
// button (a ring while a page loads) above the oldest message.
class SupportMessageList final : public QListView
{
    Q_OBJECT
public:
    SupportMessageList(const AppLocalizations &texts, std::function<void()> onOlder, QWidget *parent = nullptr);

    void setState(const QList<SupportMessage> &newestFirst, bool hasMore, bool loadingOlder);
    SupportMessageModel *messageModel() const { return m_model; }
    QWidget *olderButton() const { return m_olderButton; }
    QWidget *olderRing() const { return m_olderRing; }
    // The row's rectangles as laid out now (for tests and hit checks).
    SupportMessageBubble::Geometry geometryOf(int row) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeOlderRow();

    SupportMessageModel *m_model;
    AppLocalizations m_texts;
    QWidget *m_olderRow = nullptr;
    QWidget *m_olderButton = nullptr;
    QWidget *m_olderRing = nullptr;
    QString m_newestId;
    bool m_atBottom = true;
};

}  // namespace quoven
