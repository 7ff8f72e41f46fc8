#pragma once

#include <QMargins>
#include <QWidget>
#include <optional>

class QGridLayout;
class QLabel;

namespace quoven {

// White box, radius 16, 1.5 px border, the child inside `padding`.
class AppCard : public QWidget
{
    Q_OBJECT
public:
    explicit AppCard(QWidget *child = nullptr, QMargins padding = {16, 16, 16, 16}, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A card with a header (title 15 bold, optional subtitle 12) and the content
// 14 px below. A trailing control sits beside the title from 640 px of
// width, and below it, stretched, when narrower.
class TitledSection final : public AppCard
{
    Q_OBJECT
public:
    struct Settings
    {
        QString title{};
        std::optional<QString> subtitle{};
        QWidget *trailing = nullptr;
        QWidget *content = nullptr;
        QString key{};  // object name
    };

    explicit TitledSection(Settings settings, QWidget *parent = nullptr);

    bool trailingBeside() const { return m_beside; }
    QLabel *titleLabel() const { return m_title; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeTrailing(bool beside);

    QWidget *m_titleBlock;
    QLabel *m_title;
    QWidget *m_trailing;
    QGridLayout *m_header;
    bool m_beside = false;
    bool m_placed = false;
};

}  // namespace quoven
